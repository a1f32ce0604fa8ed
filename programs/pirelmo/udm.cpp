/*
 * Loads a company's e-mail account and name into the fields the test message is built from.
 */
#include "programs/pirelmo/udm.h"

#include "platform/data/TSQLQuery.h"

namespace pirelmo {

bool Tdm::CarregaDadosConfiguracao(const std::string& idEmpresa) {
  // Both fields are reset first, so a failed call cannot leave an earlier company's name behind.
  cdsConfigEmail = TContaEmail();
  NomeEmpresa.clear();
  if (!cdsConfigEmail.Carrega(FDConexao, idEmpresa) || !cdsConfigEmail.Completa()) return false;
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(FDConexao, "select emp_razao from empresa where emp_id = ?",
                   {TDBValue::Integer(std::stoll(idEmpresa))}, campos, linhas);
  if (!linhas.empty() && !linhas[0][0].IsNull()) NomeEmpresa = linhas[0][0].AsString();
  return true;
}

}  // namespace pirelmo
