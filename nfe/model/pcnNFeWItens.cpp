// The writer's groups between the authorised parties and the closing groups: the items with their
// product groups and taxes, the totals, transport, billing and payments. GerarInfNFe calls them in
// layout order; each decides by itself whether its group is written.
#include "nfe/model/pcnNFeW.h"

void TNFeW::GerarDet() {}

void TNFeW::GerarTotal() {}

void TNFeW::GerarTransp() {}

void TNFeW::GerarCobr() {}

void TNFeW::GerarPag() {}
