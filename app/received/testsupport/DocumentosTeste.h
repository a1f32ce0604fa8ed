#pragma once
// Test helpers of the received-document tests: access keys with their check digit and the
// event service's reply with one result.

#include <cstdio>
#include <string>

#include "dfe/core/testsupport/SefazTeste.h"
#include "dfe/xml/pcnAuxiliar.h"

namespace teste_recebidos {

// The key of document `numero` of model `modelo` issued by `cnpj` in December 2026 (SP).
inline std::string Chave(const std::string& modelo, const std::string& cnpj, int numero) {
  char b[64];
  std::snprintf(b, sizeof b, "352612%s%s001%09d1%08d", cnpj.c_str(), modelo.c_str(), numero,
                numero);
  int dv = 0;
  CalcularDigitoChaveAcesso(dv, b);
  return b + std::to_string(dv);
}

// An event batch processed (128) with one result of status `cStat` for `chave`, whose reason
// is "Resultado " and the status.
inline teste_sefaz::TRespostaSefaz RetEvento(int cStat, const std::string& chave) {
  return teste_sefaz::TRespostaSefaz::ComCorpo(
      "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1"
      "</idLote><tpAmb>2</tpAmb><verAplic>AN</verAplic><cOrgao>91</cOrgao><cStat>128</cStat>"
      "<xMotivo>Lote de evento processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>2"
      "</tpAmb><verAplic>AN</verAplic><cOrgao>91</cOrgao><cStat>" +
      std::to_string(cStat) + "</cStat><xMotivo>Resultado " + std::to_string(cStat) +
      "</xMotivo><chNFe>" + chave +
      "</chNFe><tpEvento>210210</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
      "2026-12-15T10:00:05-03:00</dhRegEvento><nProt>891260000000077</nProt></infEvento>"
      "</retEvento></retEnvEvento>");
}

}  // namespace teste_recebidos
