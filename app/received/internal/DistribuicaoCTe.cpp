// Qt's keyword macro would swallow the document models' "emit" groups.
#undef emit
#include "app/received/internal/DistribuicaoCTe.h"

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnDistDFeInt.h"
#include "nfe/component/ZUZaNFe.h"
#include "platform/ZUZaUtil.h"

namespace recebidos_interno {

namespace {

constexpr const char* kNameSpaceCTe = "http://www.portalfiscal.inf.br/cte";

// The key must be 44 characters that SomenteNumeros leaves unchanged, and its last digit must
// equal the one calculated from the first 43. Starting digito at -1 means an unset result can
// match no digit.
bool ChaveConferida(const std::string& chave) {
  if (chave.size() != 44 || SomenteNumeros(chave) != chave) return false;
  int digito = -1;
  return CalcularDigitoChaveAcesso(digito, chave.substr(0, 43)) && digito == chave[43] - '0';
}

}  // namespace

TDistribuicaoCTeNacional::TDistribuicaoCTeNacional(TZUZaNFe* AOwner) : TNFeWebService(AOwner) {
  // While the base constructor runs, a virtual call cannot reach this class's override, so Clear
  // is called here. It also creates FretDistDFeInt, which retDistDFeInt() dereferences without a
  // null check.
  Clear();
}

void TDistribuicaoCTeNacional::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stDistDFeInt;
  FPLayout = TLayOut::LayDistDFeInt;
  FPArqEnv = "con-dist-dfe-cte";
  FPArqResp = "dist-dfe-cte";
  FPBodyElement = "cteDistDFeInteresse";
  FPHeaderElement = "cteCabecMsg";
  // Each Clear replaces the reply object, so a reference obtained earlier from retDistDFeInt() is
  // no longer valid. The request fields, such as ultNSU and PathDownload, keep their values.
  FretDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");
}

void TDistribuicaoCTeNacional::PrepararServico() {
  TNFeWebService::PrepararServico();
  // the NF-e layout 4.00 drops the header; CT-e layout 3.00 sends it
  FPHeaderElement = "cteCabecMsg";
}

void TDistribuicaoCTeNacional::DefinirURL() {
  FPVersaoServico = "1.00";
  // An address set by the caller wins. Otherwise only taProducao selects the production address,
  // and any other environment value selects kURLHomologacao.
  FPURL = URLServico;
  if (FPURL.empty())
    FPURL = ConfiguracoesNFe().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao
                ? kURLProducao
                : kURLHomologacao;
}

void TDistribuicaoCTeNacional::DefinirServicoEAction() {
  FPServico = std::string(kNameSpaceCTe) + "/wsdl/CTeDistribuicaoDFe";
  // Built from FPServico, so it must come after the assignment above.
  FPSoapAction = FPServico + "/cteDistDFeInteresse";
}

std::string TDistribuicaoCTeNacional::GerarVersaoDadosSoap() {
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

void TDistribuicaoCTeNacional::DefinirDadosMsg() {
  TDistDFeInt dist(FPVersaoServico, std::string("xmlns=\"") + kNameSpaceCTe + "\"", "cteDadosMsg",
                   "consChCTe", "chCTe", true);
  dist.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  dist.cUFAutor = cUFAutor;
  dist.CNPJCPF = Trim(CNPJCPF);
  dist.ultNSU = Trim(ultNSU);
  // The options have to be in place before GerarXML, which produces the text copied to FPDadosMsg.
  AplicarOpcoesGerador(dist.Gerador.Opcoes);
  dist.GerarXML();
  FPDadosMsg = dist.Gerador.ArquivoFormatoXML;
}

bool TDistribuicaoCTeNacional::TratarResposta() {
  LocalizarRetorno({"cteDistDFeInteresseResult", "cteResultMsg", "nfeResultMsg"});
  ExigirRetorno();
  FretDistDFeInt->Leitor.Arquivo = FPRetWS;
  FretDistDFeInt->LerXml();
  TdocZipCollection& docs = FretDistDFeInt->docZip();
  for (int i = 0; i < docs.Count(); ++i) {
    TdocZipCollectionItem& d = docs.GetItem(i);
    const bool completo = d.schema == TSchemaDFe::schprocCTe ||
                          d.schema == TSchemaDFe::schprocCTeOS ||
                          d.schema == TSchemaDFe::schprocGTVe;
    // A document that fails any of these tests is passed over without ending the loop. It stays in
    // the collection, where retDistDFeInt() still shows it.
    if (!completo || d.XML.empty() || !ChaveConferida(d.resDFe.chDFe)) continue;
    d.NomeArq = d.resDFe.chDFe + "-cte.xml";
    NFe().Gravar(d.NomeArq, d.XML, PathDownload);
  }
  FPMsg = FretDistDFeInt->xMotivo;
  // Saving is already done by now, so a false result does not remove files written above. FPMsg
  // carries the reply's reason in both outcomes.
  return FretDistDFeInt->cStat == 137 || FretDistDFeInt->cStat == 138;
}

// The exception is ignored: every failure gets this same text, so its cause does not appear here.
std::string TDistribuicaoCTeNacional::TextoErro(const std::exception& /*E*/) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace recebidos_interno
