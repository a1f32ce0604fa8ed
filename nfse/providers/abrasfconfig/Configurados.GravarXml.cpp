#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_Abaco::DefinirIdRps() {
  NFSe().InfID.ID = SomenteNumeros(NFSe().IdentificacaoRps.Numero) + NFSe().IdentificacaoRps.Serie;
}
