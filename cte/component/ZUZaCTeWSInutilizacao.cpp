/*
 * Two calls to the tax authority's services, built by filling in the steps of TCTeWebService: one
 * voids a range of CT-e numbers, the other looks a taxpayer up in a state's register. The steps
 * pass data on through the FP fields: DefinirURL sets the address and the version text,
 * DefinirDadosMsg puts that version into the request, and TratarResposta cuts the answer out of
 * FPRetornoWS and copies it into the public fields. The address must therefore be settled before
 * the message is built. A voiding answered with 102 or 682 also leaves its file name, its XML and
 * the data for the printed form.
 */
#include "cte/component/ZUZaCTeWSInutilizacao.h"

#include <cstdio>
#include <utility>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeImpressao.h"
#include "cte/component/internal/CTeWSTexto.h"
#include "cte/component/pcteInutCTe.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsCad.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

using ctews::DataHoraTexto;
using ctews::kQuebra;

}  // namespace

// =============================================================================================
// TCTeInutilizacao

TCTeInutilizacao::TCTeInutilizacao(TZUZaCTe* AOwner) : TComFalhaEnvio<TCTeWebService>(AOwner) {
  // A virtual call made in a constructor runs this class's own version, even in an object of a
  // derived class.
  Clear();
}

// Resets the state of the call and the answer's fields. The request (Modelo, Serie, CNPJ, the
// range, the justification) stays, and so do ID, Protocolo and NomeArquivo.
void TCTeInutilizacao::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeInutilizacao;
  FPLayout = TLayOutCTe::LayCTeInutilizacao;
  FPArqEnv = "ped-inu";
  FPArqResp = "inu";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  dhRecbto = TDateTime();
  XML_procInutCTe.clear();
  // Until an answer replaces them, the environment and the state are the configured ones.
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

// A refused text raises before the assignment, so the justification held before stays in place.
void TCTeInutilizacao::SetJustificativa(const std::string& AValue) {
  const std::string j = Trim(AValue);
  if (j.empty())
    throw RORIvUDuRezuzavev(
        "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletrônico");
  if (TamanhoUTF8(j) < 15)
    throw RORIvUDuRezuzavev(
        "A Justificativa para Inutilização de numeração do Conhecimento Eletrônico deve ter no "
        "minimo 15 caracteres");
  FJustificativa = j;
}

void TCTeInutilizacao::PrepararServico() {
  // the print never shows an earlier voiding as the outcome of this one
  CTe().FonteDACTE().Inutilizacao.reset();
  TComFalhaEnvio<TCTeWebService>::PrepararServico();
}

// Accepts models 57, 67 and 64 and raises for others, so 58 stops here, before any request is
// built. The model also selects the prefix under which the service table is searched.
void TCTeInutilizacao::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  bool ok = false;
  const TModeloCTe modelo = TextoParaModeloCTe(ok, std::to_string(Modelo));
  if (!ok || (Modelo != 57 && Modelo != 67 && Modelo != 64))
    throw RORIvUDuRezuzavev("Modelo Inválido: " + std::to_string(Modelo));
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  double v = VersaoCTeParaNumero(c.Geral().VersaoDF());
  // The lookup needs somewhere to put the service and the action; both are dropped, as
  // DefinirServicoEAction builds its own.
  std::string servico, acao;
  // a voiding always goes to the state, whatever the emission form
  CTe().TZEVaVAr::LerServicoDeParams(
      ModeloCTeParaPrefixo(modelo), c.WebServices().UF(), c.WebServices().Ambiente(),
      LayOutCTeParaServico(TLayOutCTe::LayCTeInutilizacao), v, FPURL, servico, acao);
  // DefinirDadosMsg writes this text into the request and TratarResposta into the processed
  // voiding, so both carry the version used in the lookup.
  FPVersaoServico = CTe().VersaoParaTexto(v);
}

void TCTeInutilizacao::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + "CteInutilizacao";
  FPSoapAction = FPServico + "/cteInutilizacaoCT";
}

// Copies the request fields into a TinutCTe, generates its XML, and has infInut inside inutCTe
// signed. FPVersaoServico must already be set.
void TCTeInutilizacao::DefinirDadosMsg() {
  TinutCTe inut;
  AplicarOpcoesGerador(inut.Gerador.Opcoes);
  inut.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  inut.cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  inut.ano = Ano;
  inut.CNPJ = CNPJ;
  inut.modelo = Modelo;
  inut.serie = Serie;
  inut.nCTIni = NumeroInicial;
  inut.nCTFin = NumeroFinal;
  inut.xJust = FJustificativa;
  inut.Versao = FPVersaoServico;
  // a request that does not say what the operator asked for is never signed nor sent
  if (!inut.GerarXML()) {
    std::string alertas;
    // The separator goes before the second alert and later ones, so a single alert ends without a
    // line break.
    for (const auto& a : inut.Gerador.ListaDeAlertas)
      alertas += (alertas.empty() ? "" : kQuebra) + a;
    throw RORIvUDuRezuzavev("Inutilização de numeração recusada:" + std::string(kQuebra) + alertas);
  }
  AssinarDadosMsg(inut.Gerador.ArquivoFormatoXML, "inutCTe", "infInut",
                  "Falha ao assinar Inutilização de numeração.");
  // The identifier is built by the generator and reaches ID only after signing. A refused request
  // leaves the previous one there, and CarimboArquivo names files from it.
  ID = inut.ID;
}

// The answer's fields are copied whatever its status, so a rejection can be read from cStat and
// xMotivo. The file and the printed form follow for 102 and 682 alone.
bool TCTeInutilizacao::TratarResposta() {
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "cteInutilizacaoCTResult"));
  ExigirRetorno();
  TRetInutCTe ret;
  ret.Leitor.Arquivo = FPRetWS;
  ret.LerXml();
  versao = ret.versao;
  TpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  dhRecbto = ret.dhRecbto;
  Protocolo = ret.nProt;
  FPMsg = xMotivo;
  if (cStat == 102 || cStat == 682) {
    // the root the published schema of the processed voiding names
    XML_procInutCTe = MontarProcInutilizacao("procInutCTe", FPVersaoServico,
                                             TZUZaCTe::kNameSpaceCTe, FPDadosMsg, FPRetWS);
    TArquivosConfCTe& a = ConfiguracoesCTe().Arquivos();
    // With separation by CNPJ the folder depends on the CNPJ being voided; without it an empty
    // CNPJ is passed.
    const std::string pasta = PastaComBarra(a.GetPathInu(a.SepararPorCNPJ() ? CNPJ : "", ""));
    const std::string nome = NomeArquivoDFe(CarimboArquivo()) + "-procInutCTe.xml";
    // Set even when saving is switched off, in which case it names a file that this call did not
    // write.
    NomeArquivo = pasta + nome;
    if (a.Salvar()) CTe().Gravar(nome, XML_procInutCTe, pasta, true);
    // Must come after the fields and XML_procInutCTe are filled, because the print data is copied
    // from them.
    GuardarParaImpressao(ret);
  }
  return cStat == 102;
}

// An answer 682 carries no range: the request's fields, as sent, stand for it.
void TCTeInutilizacao::GuardarParaImpressao(const TRetInutCTe& Ret) {
  // Zero or an empty text in the answer counts as absent, and the request's value is taken
  // instead.
  TDACTeInutilizacao d;
  d.Id = ID;
  d.CNPJ = !Ret.CNPJ.empty() ? Ret.CNPJ : CNPJ;
  d.nProt = Ret.nProt;
  d.Modelo = Ret.Modelo != 0 ? Ret.Modelo : Modelo;
  d.Serie = Ret.Serie != 0 ? Ret.Serie : Serie;
  // The answer gives the year in two digits while Ano may hold either form: 2026 becomes 26, and
  // 26 stays 26.
  d.ano = Ret.ano != 0 ? Ret.ano : (Ano > 2000 ? Ano - 2000 : Ano);
  d.nCTIni = Ret.nCTIni != 0 ? Ret.nCTIni : NumeroInicial;
  d.nCTFin = Ret.nCTFin != 0 ? Ret.nCTFin : NumeroFinal;
  d.xJust = !Ret.xJust.empty() ? Ret.xJust : FJustificativa;
  d.versao = versao;
  d.tpAmb = TpAmb;
  d.verAplic = verAplic;
  d.cStat = cStat;
  d.xMotivo = xMotivo;
  d.cUF = cUF != 0 ? cUF : ConfiguracoesCTe().WebServices().UFCodigo();
  d.dhRecbto = dhRecbto;
  d.XML = XML_procInutCTe;
  // The print source gets its own copies, so a later Clear of this object does not alter them.
  CTe().FonteDACTE().Inutilizacao = std::move(d);
}

std::string TCTeInutilizacao::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) +
         " " + kQuebra + "Versão Aplicativo: " + verAplic + " " + kQuebra +
         "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + CodigoParaSiglaUF(cUF) + " " +
         kQuebra + "Recebimento: " + DataHoraTexto(dhRecbto) + " " + kQuebra;
}

// The exception is ignored: whatever failed, the operator reads the same text.
std::string TCTeInutilizacao::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Inutilização:") + kQuebra +
         "- Inativo ou Inoperante tente novamente.";
}

// The digits of ID without its letters, 39 of them for an identifier of 41 characters. It has no
// value for a new request until DefinirDadosMsg has run.
std::string TCTeInutilizacao::CarimboArquivo() { return Trim(SomenteNumeros(ID)); }

// =============================================================================================
// TCTeConsultaCadastro

TCTeConsultaCadastro::TCTeConsultaCadastro(TZUZaCTe* AOwner) : TCTeWebService(AOwner) { Clear(); }

// UF and the three keys of the query survive. The result object is replaced, so a reference taken
// earlier from RetConsCad() must not be used after this.
void TCTeConsultaCadastro::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeCadastro;
  FPLayout = TLayOutCTe::LayCTeCadastro;
  FPArqEnv = "ped-cad";
  FPArqResp = "cad";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  DhCons = TDateTime();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  FRetConsCad = std::make_unique<TRetConsCad>();
}

// An empty value clears its own field and leaves the other two: SetCNPJ("") after SetIE("1234567")
// keeps the IE.
void TCTeConsultaCadastro::SetIE(const std::string& AValue) {
  FIE = AValue;
  if (!AValue.empty()) FCNPJ.clear(), FCPF.clear();
}
void TCTeConsultaCadastro::SetCNPJ(const std::string& AValue) {
  FCNPJ = AValue;
  if (!AValue.empty()) FIE.clear(), FCPF.clear();
}
void TCTeConsultaCadastro::SetCPF(const std::string& AValue) {
  FCPF = AValue;
  if (!AValue.empty()) FIE.clear(), FCNPJ.clear();
}

// The state is compared in capitals, so "mt" counts as MT. Layout 2.00 is not wrapped.
bool TCTeConsultaCadastro::MTEmbrulhado() const {
  return ConfiguracoesCTe().Geral().VersaoDF() != TVersaoCTe::ve200 && Maiusculas(UF) == "MT";
}

void TCTeConsultaCadastro::PrepararServico() {
  TCTeWebService::PrepararServico();
  // an envelope of its own: no SOAP header
  FPHeaderElement.clear();
  // Kept so that EncerrarServico can put it back once the call is over.
  FOldBodyElement = FPBodyElement;
  FPBodyElement = MTEmbrulhado() ? "consultaCadastro" : "nfeDadosMsg";
}

void TCTeConsultaCadastro::EncerrarServico() {
  TCTeWebService::EncerrarServico();
  FPBodyElement = FOldBodyElement;
}

// Service and action are emptied before the lookup, so that DefinirServicoEAction can tell what
// the table supplied from what it must fill in.
void TCTeConsultaCadastro::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  // The configured state is stored in UF, and later queries on this object keep it until the
  // caller sets another.
  if (UF.empty()) UF = c.WebServices().UF();
  double v = VersaoCTeParaNumero(c.Geral().VersaoDF());
  CTe().TZEVaVAr::LerServicoDeParams(CTe().GetNomeModeloDFe(), UF, c.WebServices().Ambiente(),
                                     LayOutCTeParaServico(TLayOutCTe::LayCTeCadastro), v, FPURL,
                                     FPServico, FPSoapAction);
  FPVersaoServico = CTe().VersaoParaTexto(v);
}

// Needs DefinirURL to have run. In layout 2.00 the fixed name replaces anything the table gave,
// and serves as the action too.
void TCTeConsultaCadastro::DefinirServicoEAction() {
  const std::string ns = std::string(kNamespaceNFe) + "/wsdl/";
  if (ConfiguracoesCTe().Geral().VersaoDF() == TVersaoCTe::ve200) {
    FPServico = ns + "CadConsultaCadastro2";
    FPSoapAction = FPServico;
    return;
  }
  // What the table gave wins, and the two are judged separately. A table with a service but no
  // action gets that service followed by "/consultaCadastro".
  if (FPServico.empty()) FPServico = ns + "CadConsultaCadastro4";
  if (FPSoapAction.empty()) FPSoapAction = FPServico + "/consultaCadastro";
}

// Unlike the voiding, this message is not signed: the generated XML goes out as it is.
void TCTeConsultaCadastro::DefinirDadosMsg() {
  TConsCad cons;
  cons.UF = UF;
  cons.IE = FIE;
  cons.CNPJ = FCNPJ;
  cons.CPF = FCPF;
  cons.Versao = FPVersaoServico;
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
  // once: the body element is consultaCadastro, the message inside nfeDadosMsg
  if (MTEmbrulhado()) FPDadosMsg = "<nfeDadosMsg>" + FPDadosMsg + "</nfeDadosMsg>";
}

bool TCTeConsultaCadastro::TratarResposta() {
  // The result element's name differs between services. The names are tried in order and the first
  // with content wins; with none, FPRetWS reaches ExigirRetorno empty.
  for (const char* e : {"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"}) {
    FPRetWS = Trim(ConteudoElemento(FPRetornoWS, e));
    if (!FPRetWS.empty()) break;
  }
  ExigirRetorno();
  // The reader stays in FRetConsCad, so the caller can go through the records after the call; the
  // fields below copy its heading.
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

// There is no environment line, as this class keeps no environment of its own.
std::string TCTeConsultaCadastro::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Versão Aplicativo: " + verAplic + " " +
         kQuebra + "Status Código: " + std::to_string(cStat) + " " + kQuebra +
         "Status Descrição: " + xMotivo + " " + kQuebra + "UF: " + CodigoParaSiglaUF(cUF) + " " +
         kQuebra + "Consulta: " + DataHoraTexto(DhCons) + " " + kQuebra;
}

}  // namespace cte
