/*
 * Builds the emission and cancellation documents and turns the replies into response fields,
 * summaries and stored notes. For each request the provider takes one time stamp, hashes it with
 * the issuer's data into a key and writes the same stamp into the document. On the way back the
 * web service class reduces the reply to XML without a declaration, wrapping plain text as a
 * message, and the analysis methods read that XML. The response object R carries the state from
 * building to analysis: the document to send, then the errors, numbers and summaries.
 */
#include "nfse/providers/cta/CTA.Provider.h"

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/tables/UtilNFSe.h"
#include "platform/ZUZaUtil.h"

namespace cta {

std::string TextoChave(const std::string& ACnpj, const std::string& AChaveAcesso,
                       const std::string& ACarimbo) {
  // The parts are joined without separators, in this order: "1", "k" and "2026-12-01T09:30:00"
  // give "1k2026-12-01T09:30:00". Another order or any cleaning of the CNPJ would change both
  // keys.
  return ACnpj + AChaveAcesso + ACarimbo;
}

std::string ChaveEmissao(TDFeSSL& ASSL, const std::string& ATexto) {
  // Base64 is applied to the hexadecimal characters, not to the raw digest, so their case matters
  // and is set to lower first. 64 characters make 22 groups of three, the last one padded, hence
  // 22 x 4 = 88.
  const std::string hexa =
      ASSL.CalcHash(UTF8ParaWin1252(ATexto), TSSLDgst::dgstSHA256, TSSLHashOutput::outHexa);
  return CodificarBase64(Minusculas(hexa));
}

std::string ChaveCancelamento(TDFeSSL& ASSL, const std::string& ATexto) {
  // Here the raw digest goes straight into Base64, with no hexadecimal step: 20 bytes make 7
  // groups, hence 7 x 4 = 28 characters.
  return ASSL.CalcHash(UTF8ParaWin1252(ATexto), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64);
}

std::string TratarRetorno(const std::string& ARetorno) {
  const std::string t = Trim(ARetorno);
  // The first non-blank character decides, and XML or a blank reply goes back untouched. The
  // wrapper uses the names "a" and "mensagem" because the analyses pass these to
  // ColetarMensagensRetorno.
  if (t.empty() || t[0] == '<') return ARetorno;
  // a refusal in plain text: one message line, its text never markup
  return "<a><mensagem><codigo></codigo><Mensagem>" + EscaparConteudo(Trim(ARetorno)) +
         "</Mensagem><Correcao></Correcao></mensagem></a>";
}

}  // namespace cta

namespace {

using enum TMetodo;

// Each message is the whole upload.
const TLinhaOperacao kCTA200[] = {
    {tmRecepcionar,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"Informacoes"}}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"GerarNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceCTA200::Tabela() const { return kCTA200; }

std::string TRAZeROVaZWebserviceCTA200::TratarXmlRetornado(const std::string& ARetorno) {
  if (Trim(ARetorno).empty()) return "";
  // a fault in an envelope reaches the frame's check as the envelope's body
  const std::string r = cta::TratarRetorno(TRAZeROVaZWebservice::ObterCorpoSoap(ARetorno));
  // Cleaning comes last, so it works on the body or on the wrapped refusal, not on the envelope.
  return LimparRetorno(r, {TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags,
                           TPassoLimpeza::QuebrasDeLinha});
}

void TRAVeZAZaProviderCTA200::DefinirConfiguracao() {
  // The base configuration runs first, so the settings below replace its values.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.DetalharServico = true;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  TConfigWebServices& w = ConfigWebServices();
  // The emission document writes VersaoAtrib and the cancellation document VersaoDados, so the two
  // are set together.
  w.VersaoDados = w.VersaoAtrib = "2.00";
  w.AtribVerLote = "versao";
  DefinirNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorCTA() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCTA, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCTA200>);
}

std::string TRAVeZAZaProviderCTA200::AjustarTagRps(const std::string& AXml) {
  // Whatever surrounds the element, such as an XML declaration, is dropped, since the result is
  // nested inside ListaRps.
  return "<Rps>" + ExtrairConteudoTag(AXml, "Rps", false, true) + "</Rps>";
}

std::string TRAVeZAZaProviderCTA200::Producao() {
  // The layout numbers the environments the other way round: code 1 of the configuration becomes
  // "2", and any other code becomes "1".
  return RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 1 ? "2" : "1";
}

std::string TRAVeZAZaProviderCTA200::Carimbo() {
  return DataHoraAtualNoFusoConfigurado(RAVeZAZa()).IsoDateTime();
}

void TRAVeZAZaProviderCTA200::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The stamp is taken once and used for both the key and DataEmissao. Two calls could fall on
  // different seconds, and the key would no longer match the document.
  const std::string carimbo = Carimbo();
  const std::string chave =
      cta::ChaveEmissao(RAVeZAZa().SSL(), cta::TextoChave(e.CNPJ, e.WSChaveAcesso, carimbo));
  // The batch has one Prestador group, so the state registration and the two yes/no flags of the
  // first note stand for all notes in it.
  const TNFSe& primeira = RAVeZAZa().NotasFiscais()[0].NFSe();
  const std::string prestador =
      "<Prestador>" + proprio::Tag("DataEmissao", carimbo) + proprio::Tag("Cnpj", e.CNPJ) +
      proprio::Tag("InscricaoEstadual",
                   primeira.Prestador.IdentificacaoPrestador.InscricaoEstadual) +
      proprio::Tag("InscricaoMunicipal", e.InscMun) +
      proprio::Tag("OptanteSimplesNacional", SimNaoToStr(primeira.OptanteSimplesNacional)) +
      proprio::Tag("IncentivoFiscal", SimNaoToStr(primeira.IncentivadorCultural)) + "</Prestador>";
  // P.IdAttr follows the closing quote directly, so it must bring its own leading space. P.Xml is
  // markup already and is not escaped.
  R.ArquivoEnvio = ConverterXmlParaUtf8(
      "<RpsNfse versao=\"" + EscaparXml(ConfigWebServices().VersaoAtrib) + "\"" + P.IdAttr + ">" +
      proprio::Tag("ChaveSeguranca", chave) + proprio::Tag("Producao", Producao()) + prestador +
      "<ListaRps>" + P.Xml + "</ListaRps></RpsNfse>");
}

void TRAVeZAZaProviderCTA200::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string& ALista,
                                                      const std::string& AItem) {
  if (!ANode) return;
  proprio::No lista = proprio::Filho(ANode, ALista);
  if (!lista) lista = proprio::Filho(ANode, "Rps");
  // When ANode is itself the list, neither child is found and its own items are read.
  if (!lista) lista = ANode;
  std::vector<proprio::No> itens = proprio::Filhos(lista, AItem);
  if (itens.empty()) itens = proprio::Filhos(lista, "ListadeErros");
  for (proprio::No m : itens) {
    // Content is the text of the whole item, so the empty codigo and Correcao of a wrapped refusal
    // add nothing to the message.
    const std::string texto = Trim(m->Content());
    if (!texto.empty()) R.Erros.Adicionar("", texto, "");
  }
}

void TRAVeZAZaProviderCTA200::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemSituacao, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "a", "mensagem");
    proprio::No rps = proprio::Filho(raiz, "Rps");
    // Without an Rps element the reply counts as understood only if it brought a message.
    if (!rps) return R.Erros.Count() > 0;
    R.NumeroRps = proprio::Texto(rps, "NumeroRPS");
    R.DescSituacao = proprio::Texto(rps, "EstadoDoRPS");
    TNFSeResumoCollectionItem& s = R.Resumos.New();
    s.NumeroRps = R.NumeroRps;
    s.DescSituacao = R.DescSituacao;
    return !R.NumeroRps.empty() || !R.DescSituacao.empty() || R.Erros.Count() > 0;
  });
}

void TRAVeZAZaProviderCTA200::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  // The number is tested before the reason and the first failure returns, so a request lacking
  // both reports X108 alone and ArquivoEnvio is not filled.
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // As in the emission, one stamp serves the key and DataEmissao, but the key is the SHA-1 one.
  // Attribute values are escaped here by hand.
  const std::string carimbo = Carimbo();
  const std::string chave =
      cta::ChaveCancelamento(RAVeZAZa().SSL(), cta::TextoChave(e.CNPJ, e.WSChaveAcesso, carimbo));
  const TConfigWebServices& w = ConfigWebServices();
  R.ArquivoEnvio =
      "<CancelaNfse " + w.AtribVerLote + "=\"" + EscaparXml(w.VersaoDados) + "\" Id=\"" +
      EscaparXml(c.NumeroNFSe) + "\">" + proprio::Tag("ChaveSeguranca", chave) +
      proprio::Tag("Producao", Producao()) + "<Prestador>" + proprio::Tag("DataEmissao", carimbo) +
      proprio::Tag("Cnpj", e.CNPJ) + "</Prestador><Nfse><IdentificacaoNfse>" +
      proprio::Tag("Numero", c.NumeroNFSe) + proprio::Tag("Justificativa", c.MotCancelamento) +
      "</IdentificacaoNfse></Nfse></CancelaNfse>";
}

void TRAVeZAZaProviderCTA200::LerNota(TNFSeWebserviceResponse& R, const TZUZaXmlNode* E) {
  proprio::No rps = proprio::Filho(E, "rps");
  proprio::No nf = proprio::Filho(E, "nf");
  // The rps group may be absent, while both calls in AnalisarRetornoCancelaNFSe come after nf was
  // found.
  const std::string numeroRps = rps ? proprio::Texto(rps, "nro_recibo_provisorio") : "";
  R.NumeroNota = proprio::Texto(nf, "numero_nfse");
  R.SerieNota = proprio::Texto(nf, "serie_nfse");
  R.Link = SubstituirTexto(proprio::Texto(nf, "link_nfse"), "&amp;", "&");
  R.Protocolo = proprio::Texto(nf, "cod_verificador_autenticidade");
  R.Situacao = proprio::Texto(nf, "situacao_codigo_nfse");
  R.DescSituacao = proprio::Texto(nf, "situacao_descricao_nfse");
  // With several notes in one reply, R ends up holding the last one, and Resumos keeps an entry
  // for each.
  TNFSeResumoCollectionItem& s = R.Resumos.New();
  s.NumeroNota = R.NumeroNota;
  s.SerieNota = R.SerieNota;
  s.Link = R.Link;
  s.Protocolo = R.Protocolo;
  s.Situacao = R.Situacao;
  s.DescSituacao = R.DescSituacao;
  s.NumeroRps = numeroRps;
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  TNotaFiscal* nota = nullptr;
  // The RPS number has priority. The note number is tried only when the reply has no RPS number,
  // not when the search by RPS finds nothing.
  if (!numeroRps.empty())
    nota = notas.FindByRps(numeroRps);
  else if (!R.NumeroNota.empty())
    nota = notas.FindByNFSe(R.NumeroNota);
  // The element's own XML is loaded through the reader, so the date can be taken from the note
  // only after this call.
  TNotaFiscal& n = CarregarXmlNfse(R, nota, E->OuterXml());
  R.Data = n.NFSe().DataEmissao;
  GravarXmlNfse(n);
}

void TRAVeZAZaProviderCTA200::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "a", "mensagem");
    // A root with its own nf group is the note itself; otherwise the notes are its nfse children.
    if (proprio::Filho(raiz, "nf")) {
      LerNota(R, raiz);
      return true;
    }
    const std::vector<proprio::No> notas = proprio::Filhos(raiz, "nfse");
    bool lida = false;
    for (proprio::No e : notas) {
      // a note element without its nf group is no note
      if (!proprio::Filho(e, "nf")) continue;
      LerNota(R, e);
      lida = true;
    }
    // X203 is added only when no message explains the failure. The reply then still counts as
    // recognised, because it did hold note elements.
    if (!notas.empty() && !lida && R.Erros.Count() == 0)
      R.Erros.Adicionar("X203", nfse_erros::X203);
    return lida || !notas.empty() || R.Erros.Count() > 0;
  });
}
