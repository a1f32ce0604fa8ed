#include "nfse/providers/abrasf2outros/SigCorp.LerXml.h"

#include "platform/ZUZaUtil.h"

namespace sigcorp {

TZUZaTipoCampo TipoDataSigCorp(const TRAZeROVaZConfigParams& AParams, const std::string& ADiaMes,
                               const std::string& AMesDia) {
  const std::string valor = Minusculas(AParams.ValorParametro("FormatoData"));
  TZUZaTipoCampo tipo = TZUZaTipoCampo::tcDatHor;
  if (valor.find(Minusculas(ADiaMes)) != std::string::npos) tipo = TZUZaTipoCampo::tcDatVcto;
  if (valor.find(Minusculas(AMesDia)) != std::string::npos) tipo = TZUZaTipoCampo::tcDatUSA;
  return tipo;
}

}  // namespace sigcorp

TDateTime TNFSeR_SigCorp203::Ler(No ANode, const char* AElemento, const char* ADiaMes,
                                 const char* AMesDia) {
  return abrasf::Data(ANode, AElemento,
                      sigcorp::TipoDataSigCorp(FpAOwner->ConfigGeral().Params, ADiaMes, AMesDia));
}

TDateTime TNFSeR_SigCorp203::ObterDataCancelamento(No ANode) {
  return Ler(ANode, "DataHoraCancelamento", "CancDDMMAAAA", "CancMMDDAAAA");
}
TDateTime TNFSeR_SigCorp203::ObterDataEmissao(No ANode) {
  return Ler(ANode, "DataEmissao", "NFSeDDMMAAAA", "NFSeMMDDAAAA");
}
TDateTime TNFSeR_SigCorp203::ObterDataEmissaoRps(No ANode) {
  return Ler(ANode, "DataEmissao", "RpsDDMMAAAA", "RpsMMDDAAAA");
}
