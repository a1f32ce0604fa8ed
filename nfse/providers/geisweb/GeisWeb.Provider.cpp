/*
 * Builds the GeisWeb request messages and turns the replies into notes or errors. A Montar method
 * fills ArquivoEnvio, and the ones for queries and cancellation add an error instead when their
 * key number is missing. The client's table then names the SOAP operation that carries the
 * message, and AjustarLinha moves its action and namespace to the production path. On the way back
 * an Analisar method collects the Msg errors before it looks for notes. Each note goes through
 * CarregarNota, which matches it to an RPS of the component by number, and is then saved with
 * GravarXmlNfse.
 */
#include "nfse/providers/geisweb/GeisWeb.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace geisweb {
namespace {

// The first element named ANome (case and prefix ignored), the root included.
proprio::No ProcurarGeis(proprio::No ANo, const std::string& ANome) {
  // A null node ends the search with null, so a document without a root can be passed straight in.
  if (!ANo) return nullptr;
  if (TextoIgualSemCaixa(ANo->LocalName(), ANome)) return ANo;
  // Depth first, in document order: a match inside an earlier child wins over a later sibling,
  // however deep it lies. The pointer returned belongs to the caller's document and dies with it.
  for (int i = 0; i < ANo->Childrens().Count(); ++i)
    if (proprio::No r = ProcurarGeis(&ANo->Childrens()[i], ANome)) return r;
  return nullptr;
}

// An element that is present but has no value. The note query uses it to keep every criterion in
// its place when just some of them are filled.
std::string Vazio(const char* ANome) { return std::string("<") + ANome + "/>"; }

}  // namespace
}  // namespace geisweb

// --- client ------------------------------------------------------------------------------------

std::string TRAZeROVaZWebserviceGeisWeb::ObterAliasCidade() const {
  // Without an owner, or with an owner that has no provider yet, the alias is empty instead of a
  // null access.
  auto p = this->FPDFeOwner ? this->FPDFeOwner->Provider() : nullptr;
  return p ? p->ConfigGeral().Params.ValorParametro("AliasCidade") : "";
}

namespace {

using enum TMetodo;

// The homologation's model service; production goes to the municipality's (AjustarLinha).
const TLinhaOperacao kGeisWeb[] = {
    {tmRecepcionarSincrono,
     {.Elemento = "geis:EnviaLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "EnviaLoteRps",
      .SoapAction = "urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                    "GeisWebServiceImpl.php#EnviaLoteRps",
      .Caminho = {"EnviaLoteRpsResposta", "EnviaLoteRpsResposta"},
      .NameSpaces = {"xmlns:geis=\"urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                     "GeisWebServiceImpl.php\""},
      .Rpc = true}},
    {tmConsultarLote,
     {.Elemento = "geis:ConsultaLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultaLoteRps",
      .SoapAction = "urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                    "GeisWebServiceImpl.php#ConsultaLoteRps",
      .Caminho = {"ConsultaLoteRpsResposta", "ConsultaLoteRpsResposta"},
      .NameSpaces = {"xmlns:geis=\"urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                     "GeisWebServiceImpl.php\""},
      .Rpc = true}},
    {tmConsultarNFSe,
     {.Elemento = "geis:ConsultaNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ConsultaNfse",
      .SoapAction = "urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                    "GeisWebServiceImpl.php#ConsultaNfse",
      .Caminho = {"ConsultaNfseResposta", "ConsultaNfseResposta"},
      .NameSpaces = {"xmlns:geis=\"urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                     "GeisWebServiceImpl.php\""},
      .Rpc = true}},
    {tmCancelarNFSe,
     {.Elemento = "geis:CancelaNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "CancelaNfse",
      .SoapAction = "urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                    "GeisWebServiceImpl.php#CancelaNfse",
      .Caminho = {"CancelaNfseResposta", "CancelaNfseResposta"},
      .NameSpaces = {"xmlns:geis=\"urn:https://www.geisweb.net.br/homologacao/modelo/webservice/"
                     "GeisWebServiceImpl.php\""},
      .Rpc = true}},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid after the return.
// The rows hold the homologation paths and cannot be changed; AjustarLinha works on the operation
// it is handed.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceGeisWeb::Tabela() const { return kGeisWeb; }

void TRAZeROVaZWebserviceGeisWeb::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // The table is already written for homologation, so its rows go out as they are.
  if (Homologacao()) return;
  // With the alias "bofete" the path "homologacao/modelo/webservice" becomes
  // "producao/bofete/webservice", and the part after "#" in the action stays the same.
  const std::string producao = "producao/" + ObterAliasCidade();
  AOp.SoapAction = SubstituirTexto(AOp.SoapAction, "homologacao/modelo", producao);
  // The action and the namespace must name the same path, so both are rewritten. Index 0 relies on
  // every row of the table having a namespace; a second one added to a row would be dropped here,
  // because the list is replaced by this single entry.
  AOp.NameSpaces = {SubstituirTexto(AOp.NameSpaces[0], "homologacao/modelo", producao)};
}

// The inner document is plain text until its escape is undone, so that step stands ahead of the
// ones that deal with blanks between tags and line breaks.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGeisWeb::PassosLimpeza() const {
  return {TPassoLimpeza::TiposSoap, TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::QuebrasDeLinha};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderGeisWeb::DefinirConfiguracao() {
  // The base configuration comes first, so that the values below replace its defaults and not the
  // other way round.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  // A send in automatic mode therefore uses the synchronous batch, the one sending operation in
  // the table.
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  ConfigAssinar().Rps = true;
  DefinirNameSpaceUnico(geisweb::kNameSpace);
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = true;
  // Both names are "Rps" because the layout has no inner information element: the RPS is signed
  // whole, as its own document, without an Id to refer to.
  m.XmlRps.DocElemento = "Rps";
  m.XmlRps.InfElemento = "Rps";
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  // The file names are set after the call that gives all services one schema, so each of these
  // four operations keeps its own.
  s.RecepcionarSincrono = "envio_lote_rps.xsd";
  s.ConsultarLote = "consulta_lote_rps.xsd";
  s.ConsultarNFSe = "consulta_nfse.xsd";
  s.CancelarNFSe = "cancela_nfse.xsd";
  // the batch's schema imports its signature schema from the provider's site, which a
  // validation without network cannot load: every batch would be refused before it goes
  s.Validar = false;
}

std::string TRAVeZAZaProviderGeisWeb::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  // Must stay the mirror of StrToRegimeEspecialTributacao. A regime outside the four gives an
  // empty code, and the RPS is then written with an empty Regime element and an alert.
  switch (t) {
    case TnfseRegimeEspecialTributacao::retSimplesNacional:
      return "1";
    case TnfseRegimeEspecialTributacao::retMicroempresarioIndividual:
      return "2";
    case TnfseRegimeEspecialTributacao::retImune:
      return "4";
    case TnfseRegimeEspecialTributacao::retOutros:
      return "6";
    default:
      return "";
  }
}

TnfseRegimeEspecialTributacao TRAVeZAZaProviderGeisWeb::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  ok = true;
  // Blanks around the code are ignored, so " 4 " reads as immune.
  const std::string c = Trim(s);
  if (c == "1") return TnfseRegimeEspecialTributacao::retSimplesNacional;
  if (c == "2") return TnfseRegimeEspecialTributacao::retMicroempresarioIndividual;
  if (c == "4") return TnfseRegimeEspecialTributacao::retImune;
  if (c == "6") return TnfseRegimeEspecialTributacao::retOutros;
  // An unknown code, such as "3" or an empty text, still returns a regime, because the function
  // has to return something. It means nothing there: callers must look at ok before they use the
  // result.
  ok = false;
  return TnfseRegimeEspecialTributacao::retSimplesNacional;
}

std::string TRAVeZAZaProviderGeisWeb::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  // The number in each text repeats the code of RegimeEspecialTributacaoToStr, so a change of code
  // has to be made in both.
  switch (t) {
    case TnfseRegimeEspecialTributacao::retSimplesNacional:
      return "1 - Simples Nacional";
    case TnfseRegimeEspecialTributacao::retMicroempresarioIndividual:
      return "2 - Microempresário Individual (MEI)";
    case TnfseRegimeEspecialTributacao::retImune:
      return "4 - Imune";
    case TnfseRegimeEspecialTributacao::retOutros:
      return "6 - Outros/Sem Vinculo";
    default:
      return "";
  }
}

std::string TRAVeZAZaProviderGeisWeb::AjustarTagRps(const std::string& AXml) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  // The search starts at the root itself, so the RPS is found whether it is the document element
  // or lies inside another one.
  proprio::No rps = geisweb::ProcurarGeis(doc.Root(), "Rps");
  std::string r;
  // Just the children are copied, the signature among them, and the start tag is rebuilt with the
  // namespace alone. Declaring that namespace again matters: the signature was made over an Rps in
  // it, and it has to verify once the element sits in the batch. Without an Rps the loop does not
  // run and an empty element results.
  for (int i = 0; rps && i < rps->Childrens().Count(); ++i) r += rps->Childrens()[i].OuterXml();
  return std::string("<Rps xmlns=\"") + geisweb::kNameSpace + "\">" + r + "</Rps>";
}

std::string TRAVeZAZaProviderGeisWeb::CnpjCpf() {
  // Opens each of the four messages. The queries and the cancellation repeat the same number as
  // CnpjCpfPrestador, so sender and provider are always the issuer here.
  return proprio::Tag("CnpjCpf", proprio::CnpjEmitente(*this));
}

void TRAVeZAZaProviderGeisWeb::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // P.NameSpace is joined directly to the element's name, so it has to bring its own leading
  // blank. P.Xml holds the RPS already signed and passed through AjustarTagRps; nothing may be
  // altered in it from here on.
  R.ArquivoEnvio = "<EnviaLoteRps" + P.NameSpace + ">" + CnpjCpf() +
                   proprio::Tag("NumeroLote", R.NumeroLote) + P.Xml + "</EnviaLoteRps>";
}

void TRAVeZAZaProviderGeisWeb::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                       TNFSeWebserviceResponse& R,
                                                       const std::string&, const std::string&) {
  // The group and item arguments are ignored, since the reply has one fixed form; the callers in
  // this class pass empty texts. There is no element for a correction, so that field of the error
  // stays empty.
  proprio::ColetarMensagens(ANode, R, {"", "Msg", "Erro", "Status", ""});
}

TNotaFiscal& TRAVeZAZaProviderGeisWeb::CarregarNota(TNFSeWebserviceResponse& R, proprio::No ANota,
                                                    const std::string& ANumeroRps) {
  // Looking up an empty number is avoided, so a reply without an RPS number is not matched to any
  // note of the component.
  TNotaFiscal* nota =
      ANumeroRps.empty() ? nullptr : RAVeZAZa().NotasFiscais().FindByRps(ANumeroRps);
  // The element is passed with its own tag, because the reader tells an RPS from a note by the
  // document element.
  return CarregarXmlNfse(R, nota, ANota->OuterXml());
}

void TRAVeZAZaProviderGeisWeb::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    // Errors are judged before the notes, so a reply with both leaves the component's notes as
    // they were.
    if (R.Erros.Count() > 0) return false;  // an error reply is no note
    const std::vector<proprio::No> respostas = proprio::Filhos(raiz, "EnviaLoteRPSResposta");
    // False without an error added lets Analisar report kSemNota, which is X203.
    if (respostas.empty()) return false;
    for (proprio::No resp : respostas) {
      proprio::No nfse = proprio::Filho(resp, "Nfse");
      if (!nfse) {
        // A result without its note fails the whole reply, even when an earlier one was already
        // loaded and saved.
        R.Erros.Adicionar("X203", nfse_erros::X203);
        return false;
      }
      R.Data = proprio::Data(nfse, "DataLancamento", TZUZaTipoCampo::tcDatVcto);
      // The link arrives escaped once more than the XML needs, so after parsing it still reads
      // "?n=123&amp;c=1"; this makes it "?n=123&c=1".
      R.Link = SubstituirTexto(proprio::Texto(nfse, "LinkConsulta"), "&amp;", "&");
      if (proprio::No id = proprio::Filho(nfse, "IdentificacaoNfse")) {
        // With several results in one reply, R keeps the number, code, date and link of the last,
        // while each note gets its own.
        R.NumeroNota = proprio::Texto(id, "NumeroNfse");
        R.CodigoVerificacao = proprio::Texto(id, "CodigoVerificacao");
        TNotaFiscal& n = CarregarNota(R, nfse, proprio::Texto(id, "NumeroRps"));
        n.NFSe().Numero = R.NumeroNota;
        n.NFSe().CodigoVerificacao = R.CodigoVerificacao;
        // Saved after the number and verification code are set, so the note is complete by then.
        GravarXmlNfse(n);
      }
    }
    return true;
  });
}

void TRAVeZAZaProviderGeisWeb::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // The batch number is the one key of this query; a protocol alone does not replace it and gives
  // X111.
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  const std::string cnpj = proprio::CnpjEmitente(*this);
  R.ArquivoEnvio = "<ConsultaLoteRps>" + CnpjCpf() + "<Consulta>" +
                   proprio::Tag("CnpjCpfPrestador", cnpj) +
                   proprio::Tag("NumeroLote", R.NumeroLote) + "</Consulta></ConsultaLoteRps>";
}

void TRAVeZAZaProviderGeisWeb::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, {"X208", "Não foi retornado nenhum Rps."}, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    if (R.Erros.Count() > 0) return false;
    const std::vector<proprio::No> notas = proprio::Filhos(raiz, "Rps");
    for (proprio::No x : notas) {
      // An entry that already became a note carries the RPS number in IdentificacaoNfse. One that
      // is still an RPS has it in IdentificacaoRps, so that is the fallback.
      std::string rps = proprio::Texto(proprio::Filho(x, "IdentificacaoNfse"), "NumeroRps");
      if (rps.empty()) rps = proprio::Texto(proprio::Filho(x, "IdentificacaoRps"), "NumeroRps");
      GravarXmlNfse(CarregarNota(R, x, rps));
    }
    // An empty list becomes X208 here, not X203, since this reply is made of Rps elements.
    return !notas.empty();
  });
}

bool TRAVeZAZaProviderGeisWeb::CarregarNotas(TNFSeWebserviceResponse& R, proprio::No ARaiz) {
  // Shared by the note query and the cancellation. Errors stop it before any note is loaded, also
  // when the reply brings notes beside them.
  ColetarMensagensRetorno(ARaiz, R, "", "");
  if (R.Erros.Count() > 0) return false;
  const std::vector<proprio::No> notas = proprio::Filhos(ARaiz, "Nfse");
  for (proprio::No x : notas)
    GravarXmlNfse(
        CarregarNota(R, x, proprio::Texto(proprio::Filho(x, "IdentificacaoNfse"), "NumeroRps")));
  return !notas.empty();
}

void TRAVeZAZaProviderGeisWeb::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  TInfConsultaNFSe& c = R.InfConsultaNFSe;
  // Tests the text as given, before it is reduced to digits, so "x" passes this check and ends up
  // without a number below.
  if (c.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  // A range of one is asked for as a single number: "15" to "15" clears the end and takes the
  // NumeroNfse form.
  if (SomenteNumeros(c.NumeroIniNFSe) == SomenteNumeros(c.NumeroFinNFSe)) c.NumeroFinNFSe.clear();
  const std::string ini = SomenteNumeros(c.NumeroIniNFSe), fin = SomenteNumeros(c.NumeroFinNFSe);
  // One date is enough to rule out both number forms, while the period form needs the two.
  const bool datas = !c.DataInicial.IsZero() || !c.DataFinal.IsZero();
  using geisweb::Vazio;
  // Each form writes the same five elements in the same order and leaves the unused ones empty.
  // When no form applies the text stays empty and the request carries the page alone.
  std::string criterios;
  if (!ini.empty() && fin.empty() && !datas)
    criterios = proprio::Tag("NumeroNfse", ini) + Vazio("DtInicial") + Vazio("DtFinal") +
                Vazio("NumeroInicial") + Vazio("NumeroFinal");
  else if (!ini.empty() && !fin.empty() && !datas)
    criterios = Vazio("NumeroNfse") + Vazio("DtInicial") + Vazio("DtFinal") +
                proprio::Tag("NumeroInicial", ini) + proprio::Tag("NumeroFinal", fin);
  else if (ini.empty() && fin.empty() && !c.DataInicial.IsZero() && !c.DataFinal.IsZero())
    criterios = Vazio("NumeroNfse") + proprio::Tag("DtInicial", abrasf::DataIso(c.DataInicial)) +
                proprio::Tag("DtFinal", abrasf::DataIso(c.DataFinal)) + Vazio("NumeroInicial") +
                Vazio("NumeroFinal");
  R.ArquivoEnvio = "<ConsultaNfse>" + CnpjCpf() + "<Consulta>" +
                   proprio::Tag("CnpjCpfPrestador", proprio::CnpjEmitente(*this)) + criterios +
                   proprio::Tag("Pagina", std::to_string(c.Pagina)) + "</Consulta></ConsultaNfse>";
}

void TRAVeZAZaProviderGeisWeb::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) { return CarregarNotas(R, raiz); });
}

void TRAVeZAZaProviderGeisWeb::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  // Checked before anything is built, so a cancellation without a note number sends nothing.
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.ArquivoEnvio = "<CancelaNfse>" + CnpjCpf() + "<Cancela>" +
                   proprio::Tag("CnpjCpfPrestador", proprio::CnpjEmitente(*this)) +
                   proprio::Tag("NumeroNfse", c.NumeroNFSe) + "</Cancela></CancelaNfse>";
}

void TRAVeZAZaProviderGeisWeb::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    // Read before the notes are judged, so the batch number is kept even when the reply ends in an
    // error.
    R.NumeroLote = proprio::Texto(raiz, "NumeroLote");
    return CarregarNotas(R, raiz);
  });
}

void RegistrarProvedorGeisWeb() {
  // The empty version makes the registration hold for every version. It has to run before a
  // component selects this provider.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGeisWeb, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGeisWeb>);
}
