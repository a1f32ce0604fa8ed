#include "nfse/providers/abrasf2outros/SigCorp.Provider.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace {

// The ABRASF operation with the names of a SigCorp version.
std::optional<abrasf2x::TOpAbrasf> OpSigCorp(TMetodo AMetodo, bool A203) {
  auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  switch (AMetodo) {
    case TMetodo::tmRecepcionarSincrono:
      if (A203) op->Resposta = "EnviarLoteRpsResposta";
      break;
    case TMetodo::tmConsultarNFSePorFaixa:
      if (!A203) op->Op = "ConsultarNfseFaixa";
      break;
    case TMetodo::tmCancelarNFSe:
      if (A203) op->Op = "CancelaNota";
      break;
    default:
      break;
  }
  return op;
}

const std::vector<TPassoLimpeza> kLimpeza = {
    TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::QuebrasDeLinha};

}  // namespace

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSigCorp203::Operacao(TMetodo AMetodo) const {
  const auto op = OpSigCorp(AMetodo, true);
  if (!op) return std::nullopt;
  const std::string ns = abrasf2outros::kTempuri;
  TOperacaoSoap o =
      abrasf2x::Linha("tem:" + op->Op, "", ns + op->Op, {op->Op + "Result", op->Resposta},
                      {abrasf2x::Declaracao("tem", ns, false)});
  o.ParteCabecalho = "tem:nfseCabecMsg";
  o.ParteDados = "tem:nfseDadosMsg";
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSigCorp203::PassosLimpeza() const {
  return kLimpeza;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSigCorp204::Operacao(TMetodo AMetodo) const {
  const auto op = OpSigCorp(AMetodo, false);
  if (!op) return std::nullopt;
  const std::string ns = abrasf2x::InfoAmbiente(Componente()).NameSpace;
  TOperacaoSoap o =
      abrasf2x::Linha("ws:" + op->Op, "", ns + "#" + op->Op, {op->Op + "Result", op->Resposta},
                      {abrasf2x::Declaracao("ws", ns, false)});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "xml";
  o.Tratamento = TTratamento::CDATA;
  return o;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSigCorp204::PassosLimpeza() const {
  return kLimpeza;
}

void TRAVeZAZaProviderSigCorp203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  FpFormatoDataRecebimento = TZUZaTipoCampo::tcDatUSA;
  FpFormatoDataEmissao = sigcorp::TipoDataSigCorp(g.Params, "NFSeDDMMAAAA", "NFSeMMDDAAAA");
  FpFormatoDataHora = sigcorp::TipoDataSigCorp(g.Params, "CancDDMMAAAA", "CancMMDDAAAA");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
}

std::string TRAVeZAZaProviderSigCorp203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

// RetCancelamento / NfseCancelamento / Cancelamento / Confirmacao, each required, after the
// server's messages; the date in the city's order.
void TRAVeZAZaProviderSigCorp203::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  using abrasf::Filho;
  using abrasf::No;
  using abrasf::Texto;
  abrasf::Analisar(R, [&](No raiz) {
    ColetarMensagensRetorno(raiz, R);
    No ret = Filho(raiz, "RetCancelamento");
    if (!ret) {
      R.Erros.Adicionar("X209", nfse_erros::X209);
      return;
    }
    No nc = Filho(ret, "NfseCancelamento");
    if (!nc) {
      R.Erros.Adicionar("X210", nfse_erros::X210);
      return;
    }
    No conf = Filho(Filho(nc, "Cancelamento"), "Confirmacao");
    if (!conf) {
      R.Erros.Adicionar("X204", nfse_erros::X204);
      return;
    }
    R.RetCancelamento.DataHora = abrasf::Data(conf, "DataHoraCancelamento", FpFormatoDataHora);
    No inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
    if (!inf) return;
    TPedidoCancelamento& pc = R.RetCancelamento.Pedido;
    const std::string id = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    if (const TZUZaXmlAttribute* a = inf->Attributes().Items(id)) pc.InfID.ID = a->Content();
    pc.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    No idn = Filho(inf, "IdentificacaoNfse");
    pc.IdentificacaoNfse.Numero = Texto(idn, "Numero");
    pc.IdentificacaoNfse.Cnpj = Texto(idn, "Cnpj");
    pc.IdentificacaoNfse.InscricaoMunicipal = Texto(idn, "InscricaoMunicipal");
    pc.IdentificacaoNfse.CodigoMunicipio = Texto(idn, "CodigoMunicipio");
  });
}

void TRAVeZAZaProviderSigCorp204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // rebuilt with the version, though this service takes no header
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderSigCorp204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

// The service namespace is the city's, per environment: without it no request is built.
std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderSigCorp204::InstanciarClienteWebService(
    TMetodo AMetodo) {
  if (Trim(abrasf2x::InfoAmbiente(*this).NameSpace).empty())
    throw EZEVaVArException(
        std::string("Não informado o NameSpace de ") +
        (RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2 ? "Homologação"
                                                                        : "Produção") +
        " do município (HomNameSpace / ProNameSpace), favor entrar em contato com a Prefeitura "
        "ou Provedor.");
  return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
}

void RegistrarProvedorSigCorp() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigCorp, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderSigCorp203>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigCorp, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderSigCorp204>);
}
