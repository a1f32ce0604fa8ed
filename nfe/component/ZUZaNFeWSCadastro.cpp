/*
 * Builds the requests and reads the replies of two services on top of TNFeWebService. Each class
 * sets its status, layout and file names in Clear, puts the service, action and message into
 * inherited FP fields, and parses FPRetWS into a result object it owns. TratarResposta leaves the
 * service's text in FPMsg and returns whether the status counts as success. Clear replaces the
 * result object, so a reference taken from its getter is good only until the next Clear.
 */
#include "nfe/component/ZUZaNFeWSCadastro.h"

#include <cstdio>

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsCad.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "nfe/component/pcnAdmCSCNFCe.h"
#include "platform/ZUZaUtil.h"

namespace {

using nfews::DataHoraTexto;
using nfews::kQuebra;

// Changes ASCII a to z only and leaves other bytes alone; it works on a copy, so the caller's text
// keeps its case.
std::string Maiusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// =============================================================================================
// TNFeConsultaCadastro

TNFeConsultaCadastro::TNFeConsultaCadastro(TZUZaNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

// UF and the three identifiers are not reset here, so they carry over into the next query until
// the caller changes them.
void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeCadastro;
  FPLayout = TLayOut::LayNfeCadastro;
  FPArqEnv = "ped-cad";
  FPArqResp = "cad";
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  versao.clear();
  DhCons = TDateTime();
  cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  FRetConsCad = std::make_unique<TRetConsCad>();
}

// An empty value empties this field alone. After an IE, a CNPJ clears the IE, and a later
// SetCNPJ("") does not bring it back: all three are then empty.
void TNFeConsultaCadastro::SetIE(const std::string& AValue) {
  FIE = AValue;
  if (!AValue.empty()) FCNPJ.clear(), FCPF.clear();
}
void TNFeConsultaCadastro::SetCNPJ(const std::string& AValue) {
  FCNPJ = AValue;
  if (!AValue.empty()) FIE.clear(), FCPF.clear();
}
void TNFeConsultaCadastro::SetCPF(const std::string& AValue) {
  FCPF = AValue;
  if (!AValue.empty()) FIE.clear(), FCNPJ.clear();
}

// Both the body element and the message wrapper hang on this test, so they change together. The
// state is compared without regard to case: "mt" at ve400 matches.
static bool MTNa400(const TConfiguracoesNFe& c, const std::string& uf) {
  return c.Geral().VersaoDF() == TpcnVersaoDF::ve400 && Maiusculas(uf) == "MT";
}

// The old element is saved before the swap so that EncerrarServico can put it back. Without that,
// a later query for another state on this object would go out under consultaCadastro.
void TNFeConsultaCadastro::PrepararServico() {
  TNFeWebService::PrepararServico();
  FOldBodyElement = FPBodyElement;
  if (MTNa400(ConfiguracoesNFe(), UF)) FPBodyElement = "consultaCadastro";
}

void TNFeConsultaCadastro::EncerrarServico() {
  TNFeWebService::EncerrarServico();
  FPBodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  // This local hides the member versao, which holds the version read from the reply.
  double versao = VersaoDFParaNumero(c.Geral().VersaoDF());
  // The configured state is stored in the member itself, so the message, the cUF element and the
  // MT test that run after this see the same state as the lookup.
  if (UF.empty()) UF = c.WebServices().UF();
  NFe().TZEVaVAr::LerServicoDeParams(NFe().GetNomeModeloDFe(), UF, c.WebServices().Ambiente(),
                                     LayOutParaServico(TLayOut::LayNfeCadastro), versao, FPURL,
                                     FPServico, FPSoapAction);
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", versao);
  FPVersaoServico = b;
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  DefinirServicoEActionNFe("CadConsultaCadastro4", "/consultaCadastro", "CadConsultaCadastro2", "");
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  TConsCad cons;
  cons.UF = UF;
  cons.IE = FIE;
  cons.CNPJ = FCNPJ;
  cons.CPF = FCPF;
  // The message has its own fixed version, independent of the configured layout that goes into
  // FPVersaoServico.
  cons.Versao = "2.00";
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
  // With the body element taken by consultaCadastro, nfeDadosMsg has to be supplied inside it as
  // part of the message.
  if (MTNa400(ConfiguracoesNFe(), UF)) FPDadosMsg = "<nfeDadosMsg>" + FPDadosMsg + "</nfeDadosMsg>";
}

std::string TNFeConsultaCadastro::MontarElementoUF() {
  return "<cUF>" + std::to_string(CodigoDaSiglaUF(UF)) + "</cUF>";
}

// The reply's header values are copied to members for callers and TextoLog. They and FPMsg are set
// before the status is judged, so a refused query still carries its reason.
bool TNFeConsultaCadastro::TratarResposta() {
  LocalizarRetorno({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
  ExigirRetorno();
  FRetConsCad->Leitor.Arquivo = FPRetWS;
  FRetConsCad->LerXML();
  versao = FRetConsCad->versao;
  verAplic = FRetConsCad->verAplic;
  cStat = FRetConsCad->cStat;
  xMotivo = FRetConsCad->xMotivo;
  DhCons = FRetConsCad->dhCons;
  cUF = FRetConsCad->cUF;
  FPMsg = xMotivo;
  return cStat == 111 || cStat == 112;
}

std::string TNFeConsultaCadastro::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Versão Aplicativo: " + verAplic + " " +
         kQuebra + "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + SiglaDoCodigoUF(cUF) + " " +
         kQuebra + "Consulta: " + DataHoraTexto(DhCons) + " " + kQuebra;
}

// =============================================================================================
// TAdministrarCSCNFCe

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TZUZaNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

// RaizCNPJ, indOP, idCsc and codigoCsc keep their values, so set all four before each call.
void TAdministrarCSCNFCe::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stAdmCSCNFCe;
  FPLayout = TLayOut::LayAdministrarCSCNFCe;
  FPArqEnv = "ped-csc";
  FPArqResp = "csc";
  FRetAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  // The action is built from FPServico, so the service name must be set first.
  FPServico = NameSpaceWsdl() + "CscNFCe";
  FPSoapAction = FPServico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe adm;
  adm.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  adm.raizCNPJ = RaizCNPJ;
  adm.indOP = indOP;
  adm.idCsc = idCsc;
  adm.codigoCsc = codigoCsc;
  // FPVersaoServico is not set in this class and must already be filled when the message is built.
  adm.Versao = FPVersaoServico;
  AplicarOpcoesGerador(adm.Gerador.Opcoes);
  adm.GerarXML();
  FPDadosMsg = adm.Gerador.ArquivoFormatoXML;
}

bool TAdministrarCSCNFCe::TratarResposta() {
  LocalizarRetorno({"cscNFCeResult", "nfeResultMsg"});
  ExigirRetorno();
  FRetAdmCSCNFCe->Leitor.Arquivo = FPRetWS;
  FRetAdmCSCNFCe->LerXml();
  FPMsg = FRetAdmCSCNFCe->xMotivo;
  // Both ends count: 150 and 153 succeed, 154 does not.
  return FRetAdmCSCNFCe->cStat >= 150 && FRetAdmCSCNFCe->cStat <= 153;
}

// Leaves the dadosCsc entries out, which keeps the codes they hold out of the log text.
std::string TAdministrarCSCNFCe::TextoLog() {
  const TRetAdmCSCNFCe& r = *FRetAdmCSCNFCe;
  return "Versão Layout: " + r.versao + " " + kQuebra +
         "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " " + kQuebra +
         "Status Código: " + std::to_string(r.cStat) + " " + kQuebra +
         "Status Descrição: " + r.xMotivo + " " + kQuebra;
}

// The text is the same whatever the exception was.
std::string TAdministrarCSCNFCe::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Administrar CSC da NFC-e:") + kQuebra +
         "- Inativo ou Inoperante tente novamente.";
}
