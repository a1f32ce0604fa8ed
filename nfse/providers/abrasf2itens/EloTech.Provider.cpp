#include "nfse/providers/abrasf2itens/EloTech.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace elotech {
using abrasf::Filho;
using abrasf::Tag;
using abrasf::Texto;

// The namespace of the environment's row of the services table, else the schema's.
std::string NameSpace(const TWebserviceInfo& AInfo) {
  return AInfo.XMLNameSpace.empty() ? kNameSpace : AInfo.XMLNameSpace;
}
}  // namespace elotech

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Every message is the whole body; nfse is declared on the envelope by AjustarLinha.
const TLinhaOperacao kEloTech[] = {
    {tmRecepcionar, {.Forma = TFormaCorpo::SoMensagem}},
    {tmRecepcionarSincrono, {.Forma = TFormaCorpo::SoMensagem}},
    {tmConsultarLote, {.Forma = TFormaCorpo::SoMensagem}},
    {tmConsultarNFSePorRps, {.Forma = TFormaCorpo::SoMensagem}},
    {tmConsultarNFSePorFaixa, {.Forma = TFormaCorpo::SoMensagem}},
    {tmConsultarNFSeServicoPrestado, {.Forma = TFormaCorpo::SoMensagem}},
    {tmConsultarNFSeServicoTomado, {.Forma = TFormaCorpo::SoMensagem}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem}},
    {tmSubstituirNFSe, {.Forma = TFormaCorpo::SoMensagem}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceEloTech203::Tabela() const { return kEloTech; }

void TRAZeROVaZWebserviceEloTech203::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.NameSpaces = {
      abrasf2x::Declaracao("nfse", elotech::NameSpace(abrasf2x::InfoAmbiente(*FPDFeOwner)), false)};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEloTech203::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::PrefixosNamespace,
          TPassoLimpeza::QuebrasDeLinha};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderEloTech203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwSenha)};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.CancPreencherCodVerificacao = true;
  g.DetalharServico = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirNameSpaceUnico(elotech::NameSpace(abrasf2x::InfoAmbiente(*this)));
  DefinirSchemaUnico("nfse_v2_03.xsd");
  ConfigSchemas().Validar = true;
}

std::string TRAVeZAZaProviderEloTech203::TipoDeducaoToStr(TTipoDeducao t) {
  switch (t) {
    case TTipoDeducao::tdMateriais:
      return "M";
    case TTipoDeducao::tdSubEmpreitada:
      return "S";
    case TTipoDeducao::tdEquipamento:
      return "E";
    default:
      return "";
  }
}

TTipoDeducao TRAVeZAZaProviderEloTech203::StrToTipoDeducao(bool& ok, const std::string& s) {
  const std::string c = Maiusculas(Trim(s));
  ok = true;
  if (c == "S") return TTipoDeducao::tdSubEmpreitada;
  if (c == "E") return TTipoDeducao::tdEquipamento;
  ok = c == "M";
  return TTipoDeducao::tdMateriais;
}

std::string TRAVeZAZaProviderEloTech203::MontarIdentificacaoRequerente() {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const bool homologacao = RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2;
  return "<IdentificacaoRequerente><CpfCnpj><Cnpj>" + EscaparXml(e.CNPJ) +
         "</Cnpj></CpfCnpj><InscricaoMunicipal>" + EscaparXml(e.InscMun) +
         "</InscricaoMunicipal><Senha>" + EscaparXml(e.WSSenha) + "</Senha><Homologa>" +
         (homologacao ? "true" : "false") + "</Homologa></IdentificacaoRequerente>";
}

void TRAVeZAZaProviderEloTech203::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                      TNFSeParamsResponse& P) {
  if (R.ModoEnvio != TmodoEnvio::meLoteAssincrono && R.ModoEnvio != TmodoEnvio::meLoteSincrono) {
    R.ArquivoEnvio = abrasf::Envelope(P, P.Xml);
    return;
  }
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  R.ArquivoEnvio = abrasf::Envelope(
      P,
      MontarIdentificacaoRequerente() +
          abrasf::GrupoLoteRps(P, R.NumeroLote, MontarIdentificacao(e.CNPJ, e.InscMun, P.Prefixo2),
                               RAVeZAZa().NotasFiscais().Count()));
}

void TRAVeZAZaProviderEloTech203::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                                                TNFSeParamsResponse& P) {
  R.ArquivoEnvio =
      abrasf::Envelope(P, MontarIdentificacaoRequerente() +
                              elotech::Tag(P.Prefixo, "NumeroLote", EscaparXml(R.NumeroLote)));
}

void TRAVeZAZaProviderEloTech203::MontarMensagemConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio =
      abrasf::Envelope(P, abrasf::IdentificacaoRps(R, P) + MontarIdentificacaoRequerente());
}

namespace elotech {
// A note query: the requester, the base's content and the page.
std::string Consulta(TRAVeZAZaProviderEloTech203& AProvider, const std::string& AEnvio,
                     const TNFSeConsultaNFSeResponse& R, const TNFSeParamsResponse& P,
                     const std::string& AConteudo) {
  const std::string& p1 = P.Prefixo;
  return "<" + p1 + AEnvio + P.NameSpace + ">" + AProvider.MontarIdentificacaoRequerente() +
         AConteudo + Tag(p1, "Pagina", std::to_string(R.InfConsultaNFSe.Pagina)) + "</" + p1 +
         AEnvio + ">";
}
}  // namespace elotech

// The range stands in its Faixa group, as the schema has it.
void TRAVeZAZaProviderEloTech203::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                                     TNFSeParamsResponse& P) {
  R.ArquivoEnvio = elotech::Consulta(*this, "ConsultarNfseFaixaEnvio", R, P,
                                     elotech::Tag(P.Prefixo, "Faixa", P.Xml));
}

void TRAVeZAZaProviderEloTech203::MontarMensagemConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = elotech::Consulta(*this, "ConsultarNfseServicoPrestadoEnvio", R, P, P.Xml);
}

void TRAVeZAZaProviderEloTech203::MontarMensagemConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = elotech::Consulta(*this, "ConsultarNfseServicoTomadoEnvio", R, P, P.Xml);
}

void TRAVeZAZaProviderEloTech203::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                            TNFSeParamsResponse& P) {
  const std::string& p1 = P.Prefixo;
  const std::string& p2 = P.Prefixo2;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const TInfCancelamento& c = R.InfCancelamento;
  const std::string ident =
      elotech::Tag(p2, "Numero", EscaparXml(c.NumeroNFSe)) + P.Serie +
      elotech::Tag(p2, "CpfCnpj", MontarTagCpfCnpj(e.CNPJ, p2)) +
      MontarTagInscricaoMunicipal(e.InscMun, p2) +
      elotech::Tag(p2, "CodigoMunicipio",
                   std::to_string(RAVeZAZa().Configuracoes().Geral().CodigoMunicipio()));
  R.ArquivoEnvio =
      "<" + p1 + "CancelarNfseEnvio" + P.NameSpace + ">" + MontarIdentificacaoRequerente() + "<" +
      p2 + "Pedido><" + p2 + "InfPedidoCancelamento" + P.IdAttr + P.NameSpace2 + ">" +
      elotech::Tag(p2, "IdentificacaoNfse", ident) + "<ChaveAcesso>" +
      EscaparXml(Trim(c.ChaveNFSe)) + "</ChaveAcesso>" +
      elotech::Tag(p2, "CodigoCancelamento", EscaparXml(c.CodCancelamento)) + P.Motivo + "</" + p2 +
      "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

// The cancellation request is cut to its Pedido group (nothing when it has none).
void TRAVeZAZaProviderEloTech203::MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R,
                                                              TNFSeParamsResponse& P) {
  const size_t ini = R.PedCanc.find("<Pedido>");
  const size_t fim = ini == std::string::npos ? ini : R.PedCanc.find("</Pedido>", ini);
  R.PedCanc = ini == std::string::npos   ? ""
              : fim == std::string::npos ? R.PedCanc.substr(ini)
                                         : R.PedCanc.substr(ini, fim + 9 - ini);
  const std::string& p1 = P.Prefixo;
  R.ArquivoEnvio = "<" + p1 + P.TagEnvio + P.NameSpace + ">" + MontarIdentificacaoRequerente() +
                   "<" + p1 + "SubstituicaoNfse" + P.IdAttr + ">" + R.PedCanc + P.Xml + "</" + p1 +
                   "SubstituicaoNfse></" + p1 + P.TagEnvio + ">";
}

void TRAVeZAZaProviderEloTech203::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  abrasf::Analisar(R, [&](abrasf::No raiz) {
    ColetarMensagensRetorno(raiz, R);
    abrasf::No ret = elotech::Filho(raiz, "tcRetCancelamento");
    if (!ret) {
      R.Erros.Adicionar("X209", nfse_erros::X209);
      return;
    }
    abrasf::No nc = elotech::Filho(ret, "NfseCancelamento");
    if (!nc) {
      R.Erros.Adicionar("X210", nfse_erros::X210);
      return;
    }
    abrasf::No conf = elotech::Filho(nc, "ConfirmacaoCancelamento");
    if (!conf) {
      R.Erros.Adicionar("X204", nfse_erros::X204);
      return;
    }
    R.RetCancelamento.DataHora = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
    abrasf::No inf = elotech::Filho(elotech::Filho(conf, "Pedido"), "InfPedidoCancelamento");
    TPedidoCancelamento& pc = R.RetCancelamento.Pedido;
    pc.CodigoCancelamento = elotech::Texto(inf, "CodigoCancelamento");
    abrasf::No idn = elotech::Filho(inf, "IdentificacaoNfse");
    if (!idn) {
      R.Erros.Adicionar("X999", "Pedido do Cancelamento não encontrado na confirmação.");
      return;
    }
    pc.IdentificacaoNfse.Numero = elotech::Texto(idn, "Numero");
    if (abrasf::No cc = elotech::Filho(idn, "CpfCnpj")) {
      pc.IdentificacaoNfse.Cnpj = elotech::Texto(cc, "Cnpj");
      if (pc.IdentificacaoNfse.Cnpj.empty()) pc.IdentificacaoNfse.Cnpj = elotech::Texto(cc, "Cpf");
    } else {
      pc.IdentificacaoNfse.Cnpj = elotech::Texto(idn, "Cnpj");
    }
    pc.IdentificacaoNfse.InscricaoMunicipal = elotech::Texto(idn, "InscricaoMunicipal");
    pc.IdentificacaoNfse.CodigoMunicipio = elotech::Texto(idn, "CodigoMunicipio");
  });
}

void RegistrarProvedorEloTech() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEloTech, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderEloTech203>);
}
