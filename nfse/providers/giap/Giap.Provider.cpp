/*
 * Connects the Giap service to the common NFS-e flow for three operations: sending, query and
 * cancellation. For each, a Montar method puts the request text in ArquivoEnvio or records an
 * error, the web service class adds the headers, and an Analisar method reads the reply into the
 * response object. The three readers first gather the server's messages through
 * ColetarMensagensRetorno, so refusals are in R.Erros before any field is judged. Sending also
 * changes the loaded notes, which take their numbers from the reply.
 */
#include "nfse/providers/giap/Giap.Provider.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// Every message is posted as it is.
const TLinhaOperacao kGiap[] = {
    {tmRecepcionar, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSePorRps, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
};

}  // namespace

// The span views an array with static storage, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceGiap::Tabela() const { return kGiap; }

// The registration is sent here as configured, whereas the query by verification code reduces it
// to digits.
void TRAZeROVaZWebserviceGiap::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  AHeaders.Add("Authorization", e.InscMun + "-" + e.WSChaveAutoriz);
  AHeaders.Add("postman-token", e.WSChaveAutoriz);
}

// The base class handles the failure first; if it throws, nothing below runs. Otherwise the reply
// is searched for the server's messages, and two of them become one text such as "10 - first; 20 -
// second". With no messages the method returns without raising.
void TRAZeROVaZWebserviceGiap::LevantarExcecaoHttp() {
  TRAZeROVaZWebserviceNoSoap::LevantarExcecaoHttp();
  TZUZaXmlDocument d;
  // The try covers just the parsing, so the exception raised at the end is not swallowed by this
  // handler.
  try {
    d.LoadFromXml(FPRetorno);
  } catch (const std::exception&) {
    return;  // not XML after all: the status speaks
  }
  std::string texto;
  for (proprio::No nota : proprio::Filhos(d.Root(), "notaFiscal"))
    for (proprio::No m : proprio::Filhos(nota, "messages"))
      texto += (texto.empty() ? "" : "; ") + ConteudoAtributo(m->Attributes().Items("code")) +
               " - " + ConteudoAtributo(m->Attributes().Items("message"));
  if (!texto.empty()) throw EZEVaVArException(texto);
}

// The base configuration runs first, because the assignments below replace what it sets.
void TRAVeZAZaProviderGiap::DefinirConfiguracao() {
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAutorizacao)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  // The C++ literal stands for two backslash characters. TNFSeW_Giap uses this value both as its
  // line break option and in place of each semicolon in the service description.
  g.QuebradeLinha = "\\\\";
  g.UseCertificateHTTP = false;
  g.UseAuthorizationHeader = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  // Both queries are switched off in line with the operation table, which has a query by RPS and
  // no other.
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  DefinirNameSpaceUnico("");
  TConfigMsgDados& m = ConfigMsgDados();
  // These names have to agree with the root that TNFSeW_Giap creates and with the wrapper that
  // MontarMensagemEmite puts around the notes.
  m.XmlRps.InfElemento = m.LoteRps.InfElemento = "notaFiscal";
  m.XmlRps.DocElemento = m.LoteRps.DocElemento = "nfe";
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorGiap() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGiap, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGiap>);
}

// The writer puts this text in issRetido, so a status other than the two known ones reaches the
// field as empty text.
std::string TRAVeZAZaProviderGiap::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  if (t == TnfseSituacaoTributaria::stNormal) return "0";
  if (t == TnfseSituacaoTributaria::stRetencao) return "1";
  return "";
}

// Spaces around the code are ignored: " 1 " gives withheld with ok true. "2" or empty text gives
// normal with ok false, so the caller must look at ok to tell a real "0" from an unknown code.
TnfseSituacaoTributaria TRAVeZAZaProviderGiap::StrToSituacaoTributaria(bool& ok,
                                                                       const std::string& s) {
  const std::string c = Trim(s);
  ok = c == "0" || c == "1";
  return c == "1" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
}

std::string TRAVeZAZaProviderGiap::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  if (t == TnfseSituacaoTributaria::stNormal) return "0 - Não";
  if (t == TnfseSituacaoTributaria::stRetencao) return "1 - Sim";
  return "";
}

// ANode must be the parent of the notaFiscal elements. The last two parameters stay unnamed
// because the element names are fixed here.
void TRAVeZAZaProviderGiap::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                    TNFSeWebserviceResponse& R, const std::string&,
                                                    const std::string&) {
  // a refusal is one whatever status it comes with: the status says nothing of the messages
  for (proprio::No nota : proprio::Filhos(ANode, "notaFiscal"))
    for (proprio::No m : proprio::Filhos(nota, "messages"))
      R.Erros.Adicionar(ConteudoAtributo(m->Attributes().Items("code")),
                        ConteudoAtributo(m->Attributes().Items("message")), "");
}

// P.Xml is inserted as markup, without escaping, so it must already hold complete notaFiscal
// elements.
void TRAVeZAZaProviderGiap::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = "<nfe>" + P.Xml + "</nfe>";
}

// The lambda returns true when the reply has at least one notaFiscal, even a refused one. A note
// that cannot be matched adds an error and the loop goes on, so the rest of the batch is still
// updated.
void TRAVeZAZaProviderGiap::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    const std::vector<proprio::No> notas = proprio::Filhos(raiz, "notaFiscal");
    for (proprio::No e : notas) {
      const std::string numero = proprio::Texto(e, "numeroNota");
      const std::string codigo = proprio::Texto(e, "codigoVerificacao");
      const std::string situacao = proprio::Texto(e, "statusEmissao");
      // A link whose text still holds "a=1&amp;b=2" becomes "a=1&b=2", so that it can be opened.
      const std::string link = SubstituirTexto(proprio::Texto(e, "link"), "&amp;", "&");
      const std::string rps = proprio::Texto(e, "numeroRps");
      // R has room for one note, so with several the last one wins: after notes 101 and 102,
      // R.NumeroNota is 102, while R.Resumos keeps both.
      if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono) {
        R.NumeroNota = numero;
        R.CodigoVerificacao = codigo;
        R.Situacao = situacao;
        R.Link = link;
        R.NumeroRps = rps;
      }
      // The summary is added before the number is checked, so refused notes appear in it too.
      TNFSeResumoCollectionItem& s = R.Resumos.New();
      s.NumeroNota = numero;
      s.CodigoVerificacao = codigo;
      s.Situacao = situacao;
      s.Link = link;
      s.NumeroRps = rps;
      // a refused note has no number: nothing to issue
      if (numero.empty()) continue;
      // the note sent for that RPS, from its own data: never another note's of the batch
      TNotaFiscal* nota = rps.empty() ? nullptr : RAVeZAZa().NotasFiscais().FindByRps(rps);
      if (!nota) {
        R.Erros.Adicionar("X203", nfse_erros::X203 + std::string(" (RPS ") + rps + ")");
        continue;
      }
      TNFSe& n = nota->NFSe();
      n.Numero = numero;
      n.CodigoVerificacao = codigo;
      n.Link = link;
      n.IdentificacaoRps.Numero = rps;
      // The document is generated from the note's data, so the number, code and link must be set
      // before this call to appear in it. Saving comes last, once the new XML is in place.
      nota->SetXmlNfse(nota->GerarXMLEnvio());
      GravarXmlNfse(*nota);
    }
    return !notas.empty();
  });
}

// Without a verification code there is nothing to ask by: the error is recorded and ArquivoEnvio
// is left untouched.
void TRAVeZAZaProviderGiap::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.CodigoVerificacao.empty()) {
    R.Erros.Adicionar("X117", nfse_erros::X117);
    return;
  }
  R.ArquivoEnvio =
      "<consulta>" +
      proprio::Tag("inscricaoMunicipal",
                   SomenteNumeros(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun)) +
      proprio::Tag("codigoVerificacao", R.CodigoVerificacao) + "</consulta>";
}

void TRAVeZAZaProviderGiap::AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    // Without notaExiste the reply says nothing about the note, so it counts as understood just
    // when there are errors to report.
    if (!proprio::Filho(raiz, "notaExiste")) return R.Erros.Count() > 0;
    // the query names the note by its verification code: a reply of another note is no answer
    const std::string codigo = Trim(proprio::Texto(raiz, "codigoVerificacao"));
    // Case and outer spaces do not matter: "ab12 " matches "AB12". On a mismatch the method leaves
    // before any status or number of the other note is copied into R.
    if (!codigo.empty() && !TextoIgualSemCaixa(codigo, Trim(R.CodigoVerificacao))) {
      R.RecusarNota("A NFS-e devolvida tem o código de verificação " + codigo + ", não " +
                    Trim(R.CodigoVerificacao) + ".");
      return true;
    }
    R.CodigoVerificacao = codigo;
    const std::string existe = proprio::Texto(raiz, "notaExiste");
    // The comparison is exact, so any text other than "Sim" or "Cancelada", an empty one included,
    // ends as not found. The lambda still returns true then, as the query itself was answered.
    if (existe == "Sim") {
      R.DescSituacao = "Nota Autorizada";
    } else if (existe == "Cancelada") {
      R.DescSituacao = "Nota Cancelada";
      R.Cancelamento.DataHora = proprio::Data(raiz, "dataCancelamento", TZUZaTipoCampo::tcDatVcto);
      R.Cancelamento.Motivo = "Nota Cancelada";
    } else {
      R.DescSituacao = "Nota não Encontrada";
    }
    R.NumeroNota = proprio::Texto(raiz, "numeroNota");
    return true;
  });
}

// The reason code is checked before the note number, so a request lacking both reports X109 alone.
void TRAVeZAZaProviderGiap::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.CodCancelamento.empty()) {
    R.Erros.Adicionar("X109", nfse_erros::X109);
    return;
  }
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.ArquivoEnvio = "<nfe><cancelaNota>" + proprio::Tag("codigoMotivo", c.CodCancelamento) +
                   proprio::Tag("numeroNota", c.NumeroNFSe) + "</cancelaNota></nfe>";
}

void TRAVeZAZaProviderGiap::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    R.NumeroLote = proprio::Texto(raiz, "NumeroLote");
    // A returned notaFiscal or a recorded error is enough for the reply to count as understood;
    // true therefore does not mean that the note was cancelled, and R.Erros has to be checked as
    // well.
    return !proprio::Filhos(raiz, "notaFiscal").empty() || R.Erros.Count() > 0;
  });
}
