/*
 * Turns the configured model, layout version, emission form and environment into schema paths,
 * service addresses, QR-code text and calls to the CT-e services. Schema lookup goes from layout
 * to service name to schema name, while address lookup pairs the same service name with the
 * section chosen by ObterSecaoUF. Sending clears the previous results, checks the number of
 * documents, signs, validates, transmits and only then prints, each step relying on the one
 * before. The settings are read again at each call, so a change made between two calls affects the
 * second.
 */
#include "cte/component/ZUZaCTe.h"

#include <utility>

#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeWSEnvio.h"
#include "cte/component/ZUZaCTeWebServices.h"
#include "cte/component/pcteEventoCTe.h"
#include "cte/model/pcteCTeW.h"
#include "dfe/xml/pcnConversao.h"
#include "platform/ZUZaUtil.h"

namespace cte {

TZUZaCTe::TZUZaCTe() {
  // The settings are made here, where the virtual factory already is this class's.
  Configuracoes();
  // Both parts receive this component, so they are built after the settings they may ask it for
  // exist.
  FConhecimentos = std::make_unique<TConhecimentos>(this);
  FEventoCTe = std::make_unique<TEventoCTe>();
  FWebServices = std::make_unique<TWebServices>(this);
}

TZUZaCTe::~TZUZaCTe() {
  FConhecimentos.reset();
  FWebServices.reset();
  FEventoCTe.reset();
}

// Configuracoes() downcasts the base's object with static_cast, so this must return a
// TConfiguracoesCTe or a class derived from it; any other type would make that cast undefined.
std::unique_ptr<TConfiguracoes> TZUZaCTe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesCTe>(this);
}

// FStatus changes before the callback runs, so a handler that reads Status() sees the new value,
// and one that sets the same status again returns at once instead of recursing.
void TZUZaCTe::SetStatus(TStatusZUZaCTe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(this);
}

bool TZUZaCTe::cStatConfirmado(int AValue) const { return AValue == 100 || AValue == 150; }

// Holds both confirmed codes plus 110, 301 and 302. Cancelled codes are not included: 101 gives
// false here and true only in cStatCancelado, so a caller that accepts either must ask both.
bool TZUZaCTe::cStatProcessado(int AValue) const {
  switch (AValue) {
    case 100:
    case 110:
    case 150:
    case 301:
    case 302:
      return true;
    default:
      return false;
  }
}

bool TZUZaCTe::cStatCancelado(int AValue) const {
  return AValue == 101 || AValue == 151 || AValue == 155;
}

// ---------------------------------------------------------------------------------------------
// Schemas

std::string TZUZaCTe::SchemaDoServico(const std::string& NomeServico) const {
  bool ok = false;
  const TLayOutCTe l = ServicoParaLayOutCTe(ok, NomeServico);
  // The empty string is the signal for "no schema", which GerarNomeArqSchema tests. An unknown
  // service name and a layout mapped to schErro both end that way, so the text of schErro never
  // becomes part of a file name.
  if (!ok) return "";
  const TSchemaCTe s = LayOutCTeParaSchemaCTe(l);
  return s == TSchemaCTe::schErro ? "" : SchemaCTeParaTexto(s);
}

TSchemaCTe TZUZaCTe::IdentificaSchema(const std::string& AXML) const {
  TSchemaCTe documento = TSchemaCTe::schCTe;
  switch (Configuracoes().Geral().ModeloDF()) {
    case TModeloCTe::moCTeOS:
      documento = TSchemaCTe::schCTeOS;
      break;
    case TModeloCTe::moGTVe:
      documento = TSchemaCTe::schGTVe;
      break;
    default:
      break;
  }
  // The tags are searched without their closing bracket because attributes may follow the name.
  // The order decides when a text holds more than one group: infCte wins over infInut, and infInut
  // over infEvento.
  if (AXML.find("<infCte") != std::string::npos) return documento;
  if (AXML.find("<infInut") != std::string::npos) return TSchemaCTe::schInutCTe;
  if (AXML.find("<infEvento") == std::string::npos) return TSchemaCTe::schErro;
  bool ok = false;
  switch (TextoParaTipoEventoCTe(ok, Trim(TextoEntre(AXML, "<tpEvento>", "</tpEvento>")))) {
    case TpcnTpEvento::teCCe:
    case TpcnTpEvento::teCancelamento:
    case TpcnTpEvento::teEPEC:
    case TpcnTpEvento::teMultiModal:
    case TpcnTpEvento::tePrestDesacordo:
    case TpcnTpEvento::teGTV:
    case TpcnTpEvento::teComprEntrega:
    case TpcnTpEvento::teCancComprEntrega:
    case TpcnTpEvento::teCancPrestDesacordo:
      // The conversion returns some event type even when it does not recognise the text, so a
      // listed type counts only if ok was set as well.
      return ok ? TSchemaCTe::schEventoCTe : TSchemaCTe::schErro;
    default:
      return TSchemaCTe::schErro;
  }
}

TSchemaCTe TZUZaCTe::IdentificaSchemaModal(const std::string& AXML) const {
  // The opening tag is given without its bracket because infModal carries a version attribute.
  // Searching only inside this group keeps a tag of the same name elsewhere in the document from
  // choosing the modal.
  const std::string modal = Trim(TextoEntre(AXML, "<infModal", "</infModal>"));
  // The closing bracket is part of each entry, so rodo cannot match rodoOS and the order of the
  // table does not matter.
  static const std::pair<const char*, TSchemaCTe> kModais[] = {
      {"<rodo>", TSchemaCTe::schcteModalRodoviario},
      {"<rodoOS>", TSchemaCTe::schcteModalRodoviarioOS},
      {"<aereo>", TSchemaCTe::schcteModalAereo},
      {"<aquav>", TSchemaCTe::schcteModalAquaviario},
      {"<duto>", TSchemaCTe::schcteModalDutoviario},
      {"<ferrov>", TSchemaCTe::schcteModalFerroviario},
      {"<multimodal>", TSchemaCTe::schcteMultiModal}};
  for (const auto& [tag, schema] : kModais)
    if (modal.find(tag) != std::string::npos) return schema;
  return TSchemaCTe::schErro;
}

TSchemaCTe TZUZaCTe::IdentificaSchemaEvento(const std::string& /*AXML*/) const {
  return TSchemaCTe::schErro;
}

std::string TZUZaCTe::GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico) {
  // The layout becomes a service name, which SchemaDoServico converts back to a layout, so only a
  // layout whose name survives both conversions gets a path.
  const std::string nome = SchemaDoServico(LayOutCTeParaServico(ALayOut));
  if (nome.empty()) return "";
  double v = VersaoServico;
  return CaminhoArquivoSchema(nome, v);
}

namespace {

// Builds folder, schema name and version into one path: folder "/x/Schemas" and version "3.00"
// give "/x/Schemas/", the schema's text and "_v3.00.xsd". An empty folder gets no slash, which
// leaves the path relative instead of pointing at the root.
std::string ArquivoDeSchema(const std::string& pastaSchemas, TSchemaCTe schema,
                            const std::string& versao) {
  std::string pasta = pastaSchemas;
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta + SchemaCTeParaTexto(schema) + "_v" + versao + ".xsd";
}

}  // namespace

std::string TZUZaCTe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) const {
  if (VersaoServico == 0) return "";
  return ArquivoDeSchema(Configuracoes().Arquivos().PathSchemas(), IdentificaSchemaModal(AXML),
                         VersaoParaTexto(VersaoServico));
}

std::string TZUZaCTe::GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe,
                                               double VersaoServico) const {
  if (VersaoServico == 0) return "";
  return ArquivoDeSchema(Configuracoes().Arquivos().PathSchemas(), ASchemaEventoCTe,
                         VersaoParaTexto(VersaoServico));
}

// ---------------------------------------------------------------------------------------------
// Service-address table

std::string TZUZaCTe::ObterSecaoUF() const {
  const TConfiguracoesCTe& c = Configuracoes();
  switch (c.Geral().FormaEmissao()) {
    case TpcnTipoEmissao::teSVCAN:
      return "SVC-AN";
    case TpcnTipoEmissao::teSVCRS:
      return "SVC-RS";
    case TpcnTipoEmissao::teSVCSP:
      return "SVC-SP";
    case TpcnTipoEmissao::teDPEC: {
      const int uf = c.WebServices().UFCodigo();
      // For example, 35 gives "SVC-RS" and 41 gives "SVC-SP".
      if (uf == 26 || uf == 35 || uf == 50 || uf == 51) return "SVC-RS";
      // The state's abbreviation is looked up only to learn whether the code exists; its text is
      // not used.
      return CodigoParaSiglaUF(uf).empty() ? "" : "SVC-SP";
    }
    default:
      return c.WebServices().UF();
  }
}

void TZUZaCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL,
                                  std::string& Servico, std::string& SoapAction) {
  TConfiguracoesCTe& c = Configuracoes();
  // Versao goes in as the configured layout version and comes back as the version found; whatever
  // the caller had in it is lost. The three texts are emptied first so that a lookup that raises
  // cannot leave an earlier service's address behind.
  Versao = VersaoCTeParaNumero(c.Geral().VersaoDF());
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  TZEVaVAr::LerServicoDeParams(GetNomeModeloDFe(), ObterSecaoUF(), c.WebServices().Ambiente(),
                               LayOutCTeParaServico(LayOutServico), Versao, URL, Servico,
                               SoapAction);
}

void TZUZaCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL) {
  std::string servico, acao;
  LerServicoDeParams(LayOutServico, Versao, URL, servico, acao);
}

std::string TZUZaCTe::LerVersaoDeParams(TLayOutCTe LayOutServico) {
  TConfiguracoesCTe& c = Configuracoes();
  // This reads the state's own section, so in contingency the result can differ from the version
  // LerServicoDeParams finds in the SVC section.
  const double v = TZEVaVAr::LerVersaoDeParams(
      GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente(),
      LayOutCTeParaServico(LayOutServico), VersaoCTeParaNumero(c.Geral().VersaoDF()));
  return VersaoParaTexto(v);
}

std::string TZUZaCTe::GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double /*Versao*/) {
  // The prefix is fixed at "CTe" and the version at 0, so one table entry serves all models and
  // layouts.
  return LerURLDeParams("CTe", CodigoParaSiglaUF(CUF), TipoAmbiente, "URL-ConsultaCTe", 0);
}

std::string TZUZaCTe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente,
                                   TpcnTipoEmissao TipoEmissao, const std::string& AChaveCTe,
                                   double /*Versao*/) {
  // the SVC-SP of these states has a QR page of its own in homologation
  const bool svcsp = TipoAmbiente == TpcnTipoAmbiente::taHomologacao &&
                     TipoEmissao == TpcnTipoEmissao::teSVCSP &&
                     (CUF == 41 || CUF == 50 || CUF == 51);
  // ObterSecaoUF reads the configured emission form, not the TipoEmissao argument, so the SVC-SP
  // page is found only when the two agree.
  std::string url = LerURLDeParams("CTe", svcsp ? ObterSecaoUF() : CodigoParaSiglaUF(CUF),
                                   TipoAmbiente, "URL-QRCode", 0);
  if (url.find('?') == std::string::npos) url += '?';
  const std::string chave = SomenteNumeros(AChaveCTe);
  url += "chCTe=" + chave + "&tpAmb=" + TipoAmbienteParaCodigo(TipoAmbiente);
  // The certificate must be loaded before CalcHash can sign. What is signed is the key reduced to
  // its digits, the same text sent as chCTe, so punctuation in AChaveCTe changes neither.
  if (TipoEmissao == TpcnTipoEmissao::teDPEC || TipoEmissao == TpcnTipoEmissao::teFSDA) {
    SSL().CarregarCertificadoSeNecessario();
    url += "&sign=" + SSL().CalcHash(chave, TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true);
  }
  return url;
}

std::string TZUZaCTe::GerarChaveContingencia(const TCTe& FCTe) const {
  // The taker is compared as a number because the field may hold a value outside the enumeration.
  // It matters only when the model is not 67 and toma4 has no CNPJ or CPF; otherwise the check is
  // skipped.
  const auto toma = static_cast<int>(FCTe.ide.toma03.Toma);
  if (FCTe.ide.modelo != 67 && Trim(FCTe.ide.toma4.CNPJCPF).empty() &&
      (toma < 0 || toma > static_cast<int>(TpcteTomador::tmOutros)))
    throw RORIvUDuRezuzavev(
        "Tomador do serviço inválido: não é possível gerar a chave de "
        "contingência do CT-e.");
  // The namespace must be written out: the bare name would find this method and call it without
  // end.
  return cte::GerarChaveContingencia(FCTe);
}

// ---------------------------------------------------------------------------------------------

std::string TZUZaCTe::GetNomeModeloDFe() const {
  // The result selects the model's entries in the service-address table and also names the
  // document folder when GetPathCTe gets model 0.
  return ModeloCTeParaPrefixo(Configuracoes().Geral().ModeloDF());
}

std::string TZUZaCTe::GetNameSpaceURI() const { return kNameSpaceCTe; }

// ---------------------------------------------------------------------------------------------
// Sending and voiding

bool TZUZaCTe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
  return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

bool TZUZaCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
  // Cleared before any check, so a call refused below does not leave the previous batch's reply or
  // printing error to be read as its own.
  FErroImpressao.clear();
  WebServices().Enviar().Clear();
  WebServices().Retorno().Clear();
  const int n = Conhecimentos().Count();
  if (n == 0) GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
  // Layout 4.00 overrides ASincrono. Two documents are therefore refused in 4.00 but accepted in
  // an earlier layout with ASincrono false, where 50 pass and 51 do not.
  const bool sincrono = Configuracoes().Geral().VersaoDF() == TVersaoCTe::ve400 || ASincrono;
  if (sincrono && n > 1)
    GerarException(
        "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
        std::to_string(n));
  if (!sincrono && n > 50)
    GerarException(
        "ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
        std::to_string(n));
  // Signing comes first because the schema used in validation expects the signature in the XML.
  Conhecimentos().Assinar();
  Conhecimentos().Validar();
  // EnviaOS takes no synchronous flag, but the limits above have already been applied to its
  // documents.
  const bool enviado = Configuracoes().Geral().ModeloDF() == TModeloCTe::moCTeOS
                           ? WebServices().EnviaOS(ALote)
                           : WebServices().Envia(ALote, sincrono);
  if (Imprimir && DACTE()) {
    // The documents are authorised and saved by now: a printer or template fault must not read
    // as a failed emission, or the caller could issue the same CT-e again.
    for (int i = 0; i < Conhecimentos().Count(); ++i) {
      Conhecimento& doc = Conhecimentos()[i];
      if (!doc.Confirmado()) continue;
      // Caught per document, so one failure does not keep the remaining ones from printing.
      try {
        doc.Imprimir();
      } catch (const std::exception& E) {
        const std::string linha =
            "Falha ao imprimir o DACTE do CT-e " + doc.NumID() + ": " + E.what();
        // Failures are joined one per line, without a leading line break.
        FErroImpressao += (FErroImpressao.empty() ? "" : "\n") + linha;
        bool tratado = false;
        FazerLog("ERRO: " + linha, tratado);
      }
    }
  }
  return enviado;
}

bool TZUZaCTe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno,
                          int ASerie, int ANumInicial, int ANumFinal) {
  if (Configuracoes().Geral().VersaoDF() == TVersaoCTe::ve400)
    GerarException("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  // ModeloDFCodigo gives the model as a number, such as 57, which SetModeloDF keeps in step with
  // the enumeration.
  WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(),
                          ASerie, ANumInicial, ANumFinal);
  return true;
}

}  // namespace cte
