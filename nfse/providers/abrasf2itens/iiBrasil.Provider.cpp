#include "nfse/providers/abrasf2itens/iiBrasil.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"
#include "platform/ZUZaUtil.h"

namespace iibrasil {

namespace {

// The content between the first start tag of ANome (ignoring case, followed by a blank or ">")
// and the first end tag; false when either is missing.
bool Cortar(const std::string& t, const std::string& ANome, std::string& AConteudo) {
  const std::string tl = Minusculas(t), nl = Minusculas(ANome);
  size_t ini = std::string::npos;
  for (size_t p = 0; (p = tl.find("<" + nl, p)) != std::string::npos; ++p) {
    const size_t depois = p + 1 + nl.size();
    if (depois < tl.size() && (tl[depois] == ' ' || tl[depois] == '>')) {
      ini = p;
      break;
    }
  }
  const size_t fim = tl.find("/" + nl + ">");
  if (ini == std::string::npos || fim == std::string::npos || fim == 0) return false;
  const size_t abre = t.find('>', ini);
  const size_t ate = fim - 1;  // the "<" of the end tag
  AConteudo = abre == std::string::npos || ate < abre + 1 ? "" : t.substr(abre + 1, ate - abre - 1);
  return true;
}

}  // namespace

std::string ConteudoDoElemento(const std::string& AXml, const std::string& ANome) {
  std::string c;
  if (Cortar(AXml, ANome, c)) return c;
  const size_t dois = AXml.find(":" + ANome);
  if (dois == std::string::npos || dois == 0) return "";
  const size_t lt = AXml.rfind('<', dois);
  if (lt == std::string::npos) return "";
  const std::string prefixo = AXml.substr(lt + 1, dois - lt - 1);
  return Cortar(AXml, prefixo + ":" + ANome, c) ? c : "";
}

std::string DecodificarLink(const std::string& ATexto) {
  try {
    return TextoParaUTF8(DecodificarBase64(Trim(UTF8ParaWin1252(ATexto))));
  } catch (const std::exception&) {
    return ATexto;
  }
}

}  // namespace iibrasil

// --- client ----------------------------------------------------------------------------------

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceiiBrasil204::Tabela() const {
  return abrasf2unico::TabelaModeloAbrasf();
}

// The service model's rows but the range query's answer element.
void TRAZeROVaZWebserviceiiBrasil204::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  if (AMetodo == TMetodo::tmConsultarNFSePorFaixa)
    AOp.Caminho = {"outputXML", "ConsultarNfsePorFaixaResposta"};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceiiBrasil204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::EspacosEntreTags};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProvideriiBrasil204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page (the
  // query of a batch goes without the key)
  std::vector<TServicoCredencial> comChave = ServicosSemToken();
  std::erase(comChave, TServicoCredencial::scConsultaLote);
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso, "", comChave)};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.CancPreencherSerieNfse = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProvideriiBrasil204::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                   TMetodo aMetodo) {
  std::string elemento;
  switch (aMetodo) {
    case TMetodo::tmGerar:
      elemento = "GerarNfseEnvio";
      break;
    case TMetodo::tmConsultarNFSePorRps:
      elemento = "ConsultarNfseRpsEnvio";
      break;
    case TMetodo::tmCancelarNFSe:
      elemento = "CancelarNfseEnvio";
      break;
    case TMetodo::tmSubstituirNFSe:
      elemento = "SubstituirNfseEnvio";
      break;
    default:
      break;
  }
  std::string& t = Response.ArquivoEnvio;
  const std::string fim = "</" + elemento + ">";
  const size_t p = elemento.empty() ? std::string::npos : t.find(fim);
  // no end tag to put it before: the text is left whole rather than broken
  if (p != std::string::npos)
    t = t.substr(0, p) + "<Integridade>" +
        RAVeZAZa().GerarIntegridade(iibrasil::ConteudoDoElemento(t, elemento)) + "</Integridade>" +
        fim;
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
}

void TRAVeZAZaProvideriiBrasil204::LerInformacoesNfse(TNFSeWebserviceResponse& R,
                                                      std::string& ACodigoVerificacao) {
  try {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(R.ArquivoRetorno);
    abrasf::No raiz = doc.Root();
    ColetarMensagensRetorno(raiz, R);
    abrasf::No inf = abrasf::Filho(raiz, "InformacoesNfse");
    if (!inf) {
      R.Erros.Adicionar("X202", nfse_erros::X202);
    } else {
      R.NumeroNota = abrasf::Texto(inf, "NumeroNfse");
      R.SerieNota = abrasf::Texto(inf, "SerieNfse");
      ACodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
      R.Link = iibrasil::DecodificarLink(abrasf::Texto(inf, "LinkNfse"));
    }
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  R.Sucesso = R.Erros.Count() == 0;
}

// An empty reply fails to load ("X999"): the unit send has no emptiness check of its own.
void TRAVeZAZaProvideriiBrasil204::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  if (R.ModoEnvio != TmodoEnvio::meUnitario) {
    TRAVeZAZaProviderABRASFv2::AnalisarRetornoEmite(R);
    return;
  }
  LerInformacoesNfse(R, R.CodigoVerificacao);
}

void TRAVeZAZaProvideriiBrasil204::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    R.Sucesso = false;
    return;
  }
  LerInformacoesNfse(R, R.CodigoVerificacao);
}

void RegistrarProvedoriiBrasil() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proiiBrasil, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvideriiBrasil204>);
}
