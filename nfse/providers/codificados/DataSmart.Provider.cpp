#include "nfse/providers/codificados/DataSmart.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace datasmart {

std::string UsuarioPrefeitura(const std::string& AUsuario, const std::string& ASenha,
                              const std::string& APrefeitura) {
  return "<Username>" + EscaparXml(AUsuario) + "</Username><Password>" + EscaparXml(ASenha) +
         "</Password><Prefeitura>" + EscaparXml(APrefeitura) + "</Prefeitura>";
}

std::string Corpo(const std::string& AOp, const std::string& AEnv, const std::string& ACab,
                  const std::string& AMsg, const std::string& AUsuario) {
  return "<dat:" + AOp + "><parameters href=\"#1\"/></dat:" + AOp + "><nfse:" + AEnv +
         " id=\"1\"><nfseCabecMsg>" + EscaparConteudo(ACab) + "</nfseCabecMsg><nfseDadosMsg>" +
         EscaparConteudo(AMsg) + "</nfseDadosMsg>" + AUsuario + "</nfse:" + AEnv + ">";
}

}  // namespace datasmart

namespace {
// The emission date of a reply is a day: its time goes.
TDateTime SoData(TDateTime AData) {
  int a = 0, m = 0, d = 0;
  AData.DecodeDate(a, m, d);
  return a > 1899 ? TDateTime::EncodeDate(a, m, d) : AData;
}

// The number, verification code and day of a CompNfse into the reply.
template <class TResposta>
void LerCampos(abrasf::No AComp, TResposta& R) {
  abrasf::No inf = abrasf::Filho(abrasf::Filho(AComp, "Nfse"), "InfNfse");
  R.NumeroNota = abrasf::Texto(inf, "Numero");
  R.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
  R.Data = SoData(abrasf::Data(inf, "DataEmissao", TZUZaTipoCampo::tcDat));
}

// The CompNfse children of the document element; none: "X203".
TZUZaXmlNodeArray Notas(abrasf::No ARaiz, TNFSeWebserviceResponse& R) {
  TZUZaXmlNodeArray comps = ARaiz->Childrens().FindAllAnyNs("CompNfse");
  if (comps.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
  return comps;
}
}  // namespace

std::string TRAZeROVaZWebserviceDataSmart202::MontarUsuarioPrefeitura() const {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  const std::string prefeitura =
      Homologacao() ? std::string(datasmart::kDemonstracao)
                    : FPDFeOwner->Provider()->ConfigGeral().Params.ValorParametro("AliasCidade");
  return datasmart::UsuarioPrefeitura(e.WSUser, e.WSSenha, prefeitura);
}

// The operation element points (href) at its request element, which holds the header, the
// message and the user data: a body no row describes.
#define NFSE_DATASMART(Metodo, Op, Env)                                           \
  std::string TRAZeROVaZWebserviceDataSmart202::Metodo(const std::string& ACab,   \
                                                       const std::string& AMSG) { \
    return TRAZeROVaZWebserviceTabela::Metodo(                                    \
        ACab, datasmart::Corpo(Op, Env, ACab, AMSG, MontarUsuarioPrefeitura()));  \
  }
NFSE_DATASMART(GerarNFSe, "GerarNfse", "GerarNfseEnvio")
NFSE_DATASMART(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio")
NFSE_DATASMART(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio")
NFSE_DATASMART(Cancelar, "CancelarNfse", "CancelarNfseEnvio")
#undef NFSE_DATASMART

namespace {

using enum TMetodo;

// The body is built by the operation methods (the operation element, and the request element it
// points at); the row gives the action, the reply's path (the range query's error reply too is
// read by its analysis, from the document element) and the envelope's declarations.
const TLinhaOperacao kDataSmart202[] = {
    {tmGerar,
     {.Elemento = "dat:GerarNfse",
      .Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.datasmart.com.br/GerarNfse",
      .Caminho = {"return", "outputXML"},
      .NameSpaces = {"xmlns:dat=\"http://nfse.datasmart.com.br/\"",
                     "xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "dat:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.datasmart.com.br/ConsultarNfsePorRps",
      .Caminho = {"return", "outputXML"},
      .NameSpaces = {"xmlns:dat=\"http://nfse.datasmart.com.br/\"",
                     "xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "dat:ConsultarNfseFaixa",
      .Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.datasmart.com.br/ConsultarNfseFaixa",
      .Caminho = {"return", "outputXML"},
      .NameSpaces = {"xmlns:dat=\"http://nfse.datasmart.com.br/\"",
                     "xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "dat:CancelarNfse",
      .Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://nfse.datasmart.com.br/CancelarNfse",
      .Caminho = {"return", "outputXML"},
      .NameSpaces = {"xmlns:dat=\"http://nfse.datasmart.com.br/\"",
                     "xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDataSmart202::Tabela() const {
  return kDataSmart202;
}

void TRAVeZAZaProviderDataSmart202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().ModoEnvio = TmodoEnvio::meUnitario;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v2_02.xsd");
}

// No package of its own: its messages are ABRASF 2.02's.
std::string TRAVeZAZaProviderDataSmart202::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "abrasf_v2.02/";
}

bool TRAVeZAZaProviderDataSmart202::RespostaDeErro(const TZUZaXmlNode* ARaiz,
                                                   TNFSeWebserviceResponse& R) {
  abrasf::No erro = abrasf::Filho(ARaiz, "gerarNfseResponse");
  if (!erro) return false;
  ColetarMensagensRetorno(abrasf::Filho(erro, "GerarNfseResposta"), R);
  return true;
}

std::string TRAVeZAZaProviderDataSmart202::CarregarComp(const TZUZaXmlNode* AComp,
                                                        TNFSeWebserviceResponse& R) {
  using abrasf::Filho;
  abrasf::No inf = Filho(Filho(AComp, "Nfse"), "InfNfse");
  abrasf::No ident = Filho(
      Filho(Filho(Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico"),
                  "Rps"),
            "IdentificacaoRps"),
      "Numero");
  if (!inf || !ident) throw EZEVaVArException("CompNfse sem a identificação da nota ou do RPS.");
  const std::string rps = Trim(ident->Content());
  TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(rps);
  GravarXmlNfse(CarregarXmlNfse(R, nota, AComp->OuterXml()));
  return rps;
}

void TRAVeZAZaProviderDataSmart202::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    if (RespostaDeErro(raiz, R)) return;
    for (abrasf::No c : Notas(raiz, R)) {
      LerCampos(c, R);
      CarregarComp(c, R);
    }
  });
}

void TRAVeZAZaProviderDataSmart202::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    if (RespostaDeErro(raiz, R)) return;
    abrasf::No c = abrasf::Filho(raiz, "CompNfse");
    if (!c) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    if (abrasf::No canc = abrasf::Filho(c, "NfseCancelamento")) {
      R.DataCanc =
          abrasf::Data(abrasf::Filho(canc, "Confirmacao"), "DataHora", TZUZaTipoCampo::tcDatHor);
      R.DescSituacao = "Nota Cancelada";
    }
    LerCampos(c, R);
    // the note of another RPS is loaded but is not the answer asked for
    abrasf::ConferirRpsRetornado(R, R.NumeroRps, CarregarComp(c, R));
  });
}

void TRAVeZAZaProviderDataSmart202::AnalisarRetornoConsultaNFSePorFaixa(
    TNFSeConsultaNFSeResponse& R) {
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    if (RespostaDeErro(raiz, R)) return;
    for (abrasf::No c : Notas(raiz, R)) CarregarComp(c, R);
  });
}

void TRAVeZAZaProviderDataSmart202::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  using abrasf::Filho;
  using abrasf::Texto;
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    if (RespostaDeErro(raiz, R)) return;
    abrasf::No resp = Filho(raiz, "cancelarNfseResponse");
    if (!resp) {
      R.Erros.Adicionar("X209", nfse_erros::X209);
      return;
    }
    abrasf::No nc =
        Filho(Filho(Filho(resp, "CancelarNfseResposta"), "RetCancelamento"), "NfseCancelamento");
    if (!nc) {
      R.Erros.Adicionar("X210", nfse_erros::X210);
      return;
    }
    abrasf::No conf = Filho(nc, "Confirmacao");
    if (!conf) {
      R.Erros.Adicionar("X204", nfse_erros::X204);
      return;
    }
    R.RetCancelamento.DataHora = abrasf::Data(conf, "DataHora", TZUZaTipoCampo::tcDatHor);
    abrasf::No inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
    if (!inf) throw EZEVaVArException("Pedido do Cancelamento não encontrado.");
    TPedidoCancelamento& p = R.RetCancelamento.Pedido;
    p.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    abrasf::No id = Filho(inf, "IdentificacaoNfse");
    if (!id) throw EZEVaVArException("Identificação da Nfse do Cancelamento não encontrada.");
    p.IdentificacaoNfse.Numero = Texto(id, "Numero");
    p.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    p.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
    if (abrasf::No doc = Filho(id, "CpfCnpj")) {
      p.IdentificacaoNfse.Cnpj = Texto(doc, "Cnpj");
      if (p.IdentificacaoNfse.Cnpj.empty()) p.IdentificacaoNfse.Cnpj = Texto(doc, "Cpf");
    }
  });
}

void RegistrarProvedorDataSmart() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDataSmart, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDataSmart202>);
}
