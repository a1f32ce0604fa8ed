/*
 * Adapts the shared ABRASF 2 provider to a service with two SOAP calls. A signed request is
 * rearranged just before the base's validation step; a reply is cleaned, parsed to a root node,
 * and its notes are matched to the loaded ones and saved. The base calls the overrides for
 * configuration, schema path, operations table and replies. Both reply readers report through the
 * response's Erros and return at the first group they cannot do without, so whatever they read
 * before that point stays in the response.
 */
#include "nfse/providers/abrasf2descricao/ISSGoiania.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

// Cuts out the first signature block, ends the text at the declaration's closing tag and writes
// the tail anew, so anything else that stood after the declaration is dropped. An unsigned request
// gets the same tail with no signature in it.
std::string issgoiania::AssinaturaNoRps(const std::string& AXml) {
  std::string s;
  const size_t ini = AXml.find("<Signature");
  if (ini != std::string::npos) {
    const size_t fim = AXml.find("</Signature>", ini);
    // 12 is the length of the closing tag, so the block includes it. An opening tag without a
    // closing one leaves s empty.
    if (fim != std::string::npos) s = AXml.substr(ini, fim + 12 - ini);
  }
  // The signature goes first because corte must be an offset in t, the text without it, and not in
  // AXml.
  std::string t = s.empty() ? AXml : SubstituirTexto(AXml, s, "");
  const std::string dec = "</InfDeclaracaoPrestacaoServico>";
  const size_t corte = t.find(dec);
  if (corte == std::string::npos) return AXml;  // not a note request: as it is
  return t.substr(0, corte + dec.size()) + s + "</Rps></GerarNfseEnvio>";
}

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

const TLinhaOperacao kISSGoiania[] = {
    {tmConsultarNFSePorRps,
     {.Elemento = "ws:ConsultarNfseRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:ArquivoXML",
      .SoapAction = "http://nfse.goiania.go.gov.br/ws/ConsultarNfseRps",
      .Caminho = {"ConsultarNfseRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ws=\"http://nfse.goiania.go.gov.br/ws/\""}}},
    {tmGerar,
     {.Elemento = "ws:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "ws:ArquivoXML",
      .SoapAction = "http://nfse.goiania.go.gov.br/ws/GerarNfse",
      .Caminho = {"GerarNfseResult", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ws=\"http://nfse.goiania.go.gov.br/ws/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSGoiania200::Tabela() const {
  return kISSGoiania;
}

// The order matters: while the reply is still escaped text, its XML declaration and the blanks
// between its tags cannot be recognised as such.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSGoiania200::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderISSGoiania200::DefinirConfiguracao() {
  // The base fills in its defaults first; the settings below replace some of them and would be
  // lost in the reverse order.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  ConfigAssinar().LoteGerarNFSe = true;
  ConfigAssinar().IncluirURI = false;
  DefinirNameSpaceUnico(issgoiania::kMensagens);
  // Its package (nfse_gyn_v02.xsd) describes the messages; none is validated before it goes.
  DefinirSchemaUnico("nfse_gyn_v02.xsd");
  ConfigSchemas().Validar = false;
}

// With "/dados/Schemas" as the root the result is "/dados/Schemas/ISSGoiania/2.00/". An empty root
// gives the relative "ISSGoiania/2.00/".
std::string TRAVeZAZaProviderISSGoiania200::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "ISSGoiania/2.00/";
}

void TRAVeZAZaProviderISSGoiania200::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                     TMetodo aMetodo) {
  // The message is rewritten in the response itself and before the base call, so the base step
  // already works on the rearranged text.
  if (aMetodo == TMetodo::tmGerar)
    Response.ArquivoEnvio = issgoiania::AssinaturaNoRps(Response.ArquivoEnvio);
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
}

void TRAVeZAZaProviderISSGoiania200::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  using namespace abrasf;
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    R.Data = Data(raiz, "DataRecebimento", TZUZaTipoCampo::tcDatHor);
    R.Protocolo = Texto(raiz, "Protocolo");
    // Other send modes answer with a protocol and no notes yet, so a missing ListaNfse is no error
    // for them. The return leaves the lambda, not the method.
    if (R.ModoEnvio != TmodoEnvio::meLoteSincrono && R.ModoEnvio != TmodoEnvio::meUnitario) return;
    No lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      R.Erros.Adicionar("X202", nfse_erros::X202);
      return;
    }
    ColetarMensagensRetorno(lista, R);
    TZUZaXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    // With several notes, NumeroNota and CodigoVerificacao end up holding those of the last one
    // read.
    for (No comp : comps) {
      No inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      No id = Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "IdentificacaoRps");
      // The notes from here on are not loaded, and the reply is no success.
      if (!id) {
        R.Erros.Adicionar("X215", issgoiania::kX215);
        return;
      }
      R.NumeroNota = Texto(inf, "Numero");
      R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(Texto(id, "Numero"));
      GravarXmlNfse(CarregarXmlNfse(R, nota, comp->OuterXml()));
    }
  });
}

void TRAVeZAZaProviderISSGoiania200::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  using namespace abrasf;
  Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No comp = Filho(raiz, "CompNfse");
    if (!comp) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    // A cancellation is recorded without stopping: the cancelled note is still read and loaded
    // below.
    if (No canc = Filho(comp, "NfseCancelamento")) {
      R.DataCanc = Data(Filho(canc, "Confirmacao"), "DataHora", TZUZaTipoCampo::tcDatHor);
      R.DescSituacao = "Nota Cancelada";
    }
    No inf = Filho(Filho(comp, "Nfse"), "InfNfse");
    if (!inf) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    R.NumeroNota = Texto(inf, "Numero");
    R.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    R.Data = Data(inf, "DataEmissao", TZUZaTipoCampo::tcDatHor);
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(R.NumeroNota);
    No id = Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "IdentificacaoRps");
    // The NFS-e number is tried first; the RPS number serves only when no loaded note has it, as
    // with one that has not received its number yet.
    if (!nota && id) nota = notas.FindByRps(Texto(id, "Numero"));
    // the RPS the reply carries beside the declaration's (which is compared on loading): the
    // note of another RPS is not loaded
    if (id && !ConferirRpsRetornado(R, R.NumeroRps, Texto(id, "Numero"))) return;
    GravarXmlNfse(CarregarXmlNfse(R, nota, comp->OuterXml()));
  });
}

void RegistrarProvedorISSGoiania() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSGoiania, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSGoiania200>);
}
