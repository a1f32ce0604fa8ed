#pragma once
// The writer's fixtures, shared by the writer's own tests and by the formats that must carry a
// note whole (the INI form's round trip): the ordinary sale, the small invoices of every tax
// situation and product group of layout 4.00, and the documents of the older layouts whose XML
// the writer keeps as golden files.

#include <functional>
#include <string>
#include <vector>

#include "nfe/model/pcnNFe.h"

// An ordinary sale of one product by a normal-regime issuer in São Paulo, with its totals, no
// freight, one cash payment and a placeholder signature (the schema demands the group).
void PreencherDocumento(TNFe& n, double versao = 4.0);

TICMS& ICMSDe(TNFe& n);
// Fill every amount of one block of the ICMS, so that each block shows.
void PreencherST(TICMS& i);
void PreencherFCPST(TICMS& i);
void PreencherFCP(TICMS& i);
void PreencherRetido(TICMS& i);
void PreencherEfetivo(TICMS& i);
// The issuer in the simplified regime with the item's ICMS under `csosn`.
void Simples(TNFe& n, TpcnCSOSNIcms csosn);

struct TCasoEsquema {
  const char* name;
  std::function<void(TNFe&)> preparar;
};

// Every situation and group the 4.00 layout has, one small invoice each (applied on top of
// PreencherDocumento).
std::vector<TCasoEsquema> CasosDoEsquema();

// The documents of the golden files nfe_v3.10.xml and nfe_v2.00.xml.
void PreencherDocumentoGolden310(TNFe& Documento);
void PreencherDocumentoGolden200(TNFe& Documento);
