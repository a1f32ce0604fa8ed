#include "nfse/providers/el/EL.Provider.h"

#include <iterator>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace el {

std::string IdLote(const std::string& ANumeroLote) {
  if (ANumeroLote.size() > 12) return ANumeroLote;
  return std::string(13 - ANumeroLote.size(), '0') + ANumeroLote;
}

namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

// A request of EL's own layout: the operation element (its prefix bound by the envelope)
// around the fields.
std::string Pedido(const std::string& AOperacao, const std::string& ACampos) {
  return "<el:" + AOperacao + ">" + ACampos + "</el:" + AOperacao + ">";
}

// The children of an element, as markup.
std::string Interno(No ANo) {
  std::string r;
  for (int i = 0; i < ANo->Childrens().Count(); ++i) r += ANo->Childrens()[i].OuterXml();
  return r;
}

// The regimes EL has a code for, in the order of their codes "0" to "6".
constexpr TnfseRegimeEspecialTributacao kRegimes[] = {
    TnfseRegimeEspecialTributacao::retNenhum,
    TnfseRegimeEspecialTributacao::retMicroempresaMunicipal,
    TnfseRegimeEspecialTributacao::retEstimativa,
    TnfseRegimeEspecialTributacao::retSociedadeProfissionais,
    TnfseRegimeEspecialTributacao::retCooperativa,
    TnfseRegimeEspecialTributacao::retMicroempresarioIndividual,
    TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP};

}  // namespace
}  // namespace el

// --- client of layout 1.00 --------------------------------------------------------------------

namespace {

using enum TMetodo;

// Each message is the whole body; the envelope binds its "el:" prefix.
const TLinhaOperacao kEL[] = {
    {tmAbrirSessao,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmRecepcionar,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmFecharSessao,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmConsultarSituacao,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmConsultarLote,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmConsultarNFSePorRps,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmConsultarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .NameSpaces = {"xmlns:el=\"http://www.el.com.br/el-issonline/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceEL::Tabela() const { return kEL; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEL::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// --- provider of layout 1.00 ------------------------------------------------------------------

void TRAVeZAZaProviderEL::DefinirConfiguracao() {
  TRAVeZAZaProviderProprioSessao::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  // (the password opens the session of the emission)
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwSenha, "", {TServicoCredencial::scEmissao})};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.NumMaxRpsEnviar = 5;
  g.DetalharServico = true;
  DefinirNameSpaceUnico(el::kEsquema);
  DefinirSchemaUnico("el-nfse.xsd");
  // the package describes the batch document, not the SOAP messages around it
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderEL::AjustarTagRps(const std::string& AXml) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  el::No rps = doc.Root();
  if (rps && !TextoIgualSemCaixa(rps->LocalName(), "Rps")) {
    el::No achado = nullptr;
    for (int i = 0; i < rps->Childrens().Count() && !achado; ++i)
      if (TextoIgualSemCaixa(rps->Childrens()[i].LocalName(), "Rps")) achado = &rps->Childrens()[i];
    rps = achado;
  }
  return "<Rps>" + (rps ? el::Interno(rps) : std::string()) + "</Rps>";
}

void TRAVeZAZaProviderEL::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const std::string cnpj = proprio::CnpjEmitente(*this);
  const std::string& L = R.NumeroLote;
  const std::string lote =
      std::string("<LoteRps xmlns=\"") + el::kEsquema +
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xsi:schemaLocation=\"" +
      el::kEsquema + " el-nfse.xsd \">" + proprio::Tag("Id", el::IdLote(L)) +
      proprio::Tag("NumeroLote", L) +
      proprio::Tag("QuantidadeRps", std::to_string(RAVeZAZa().NotasFiscais().Count())) +
      "<IdentificacaoPrestador>" + proprio::Tag("CpfCnpj", cnpj) +
      proprio::Tag("IndicacaoCpfCnpj", cnpj.size() == 14 ? "2" : "1") +
      proprio::Tag("InscricaoMunicipal", SomenteNumeros(e.InscMun)) +
      "</IdentificacaoPrestador><ListaRps>" + P.Xml + "</ListaRps></LoteRps>";
  R.ArquivoEnvio =
      el::Pedido("EnviarLoteRpsEnvio", proprio::Tag("identificacaoPrestador", cnpj) +
                                           proprio::Tag("hashIdentificador", FPHash) + "<arquivo>" +
                                           EnvolverEmCDATASeguro(lote) + "</arquivo>");
}

void TRAVeZAZaProviderEL::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                  TNFSeWebserviceResponse& R,
                                                  const std::string& ALista,
                                                  const std::string& AItem) {
  proprio::TListaMensagens l;
  l.Grupo = ALista.empty() ? "return" : ALista;
  l.Item = AItem.empty() ? "mensagens" : AItem;
  l.Descricao = "mensagens";
  proprio::ColetarMensagens(ANode, R, l);
}

void TRAVeZAZaProviderEL::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](el::No raiz) {
    el::No ret = el::Filho(raiz, "return");
    if (!ret) return false;
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    R.Data = proprio::Data(ret, "dataRecebimento");
    const std::string lote = el::Texto(ret, "numeroLote");
    if (!lote.empty()) R.NumeroLote = lote;
    R.Protocolo = el::Texto(ret, "numeroProtocolo");
    return !R.Protocolo.empty();
  });
}

void TRAVeZAZaProviderEL::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio = el::Pedido("ConsultarSituacaoLoteRpsEnvio",
                              proprio::Tag("identificacaoPrestador", proprio::CnpjEmitente(*this)) +
                                  proprio::Tag("numeroProtocolo", R.Protocolo));
}

void TRAVeZAZaProviderEL::AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  proprio::Analisar(R, proprio::kSemSituacao, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    el::No ret = el::Filho(raiz, "return");
    if (!ret) return false;
    const std::string lote = el::Texto(ret, "numeroLote");
    if (!lote.empty()) R.NumeroLote = lote;
    R.Situacao = el::Texto(ret, "situacaoLoteRps");
    return !R.Situacao.empty();
  });
}

void TRAVeZAZaProviderEL::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio = el::Pedido("ConsultarLoteRpsEnvio",
                              proprio::Tag("identificacaoPrestador", proprio::CnpjEmitente(*this)) +
                                  proprio::Tag("numeroProtocolo", R.Protocolo));
}

bool TRAVeZAZaProviderEL::LerNotas(TNFSeWebserviceResponse& R, proprio::No ARetorno,
                                   const std::string& AParte, const std::string& ARpsPedido) {
  std::vector<el::No> partes = proprio::Filhos(ARetorno, AParte);
  if (partes.empty()) partes.push_back(ARetorno);
  bool alguma = false;
  for (el::No p : partes) {
    const std::string numero = el::Texto(p, "numero");
    if (numero.empty()) continue;
    const std::string rps = el::Texto(p, "rpsNumero");
    TNFSeResumoCollectionItem& s = R.Resumos.New();
    s.NumeroNota = numero;
    s.NumeroRps = rps;
    s.Situacao = el::Texto(p, "situacao");
    s.Data = proprio::Data(p, "dataProcessamento");
    s.CodigoVerificacao = el::Texto(p, "idNota");
    if (!alguma) {
      R.NumeroNota = numero;
      R.Data = s.Data;
      R.idNota = s.CodigoVerificacao;
      R.Situacao = s.Situacao;
    }
    alguma = true;
    // the note of another RPS is not loaded
    if (!ARpsPedido.empty() && !abrasf::ConferirRpsRetornado(R, ARpsPedido, rps)) continue;
    // the note is the RPS's when the component has it
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(numero);
    if (!nota && !rps.empty()) nota = notas.FindByRps(rps);
    // the reply names the note and no more: its document is that part beside the RPS it
    // answers, so the note keeps what the RPS said
    const std::string parte =
        p->LocalName() == "notasFiscais" || p->LocalName() == "nfeRpsNotaFiscal"
            ? p->OuterXml()
            : "<nfeRpsNotaFiscal>" + el::Interno(p) + "</nfeRpsNotaFiscal>";
    const std::string doc = "<Nota>" + parte +
                            (nota ? abrasf::SemDeclaracao(nota->XmlRps()) : std::string()) +
                            "</Nota>";
    GravarXmlNfse(CarregarXmlNfse(R, nota, doc));
  }
  return alguma;
}

void TRAVeZAZaProviderEL::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    el::No ret = el::Filho(raiz, "return");
    return ret && LerNotas(R, ret, "notasFiscais", "");
  });
}

void TRAVeZAZaProviderEL::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  R.ArquivoEnvio =
      el::Pedido("ConsultarNfseRpsEnvio",
                 proprio::Tag("identificacaoRps", R.NumeroRps) +
                     proprio::Tag("identificacaoPrestador", proprio::CnpjEmitente(*this)));
}

void TRAVeZAZaProviderEL::AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    el::No ret = el::Filho(raiz, "return");
    return ret && LerNotas(R, ret, "nfeRpsNotaFiscal", R.NumeroRps);
  });
}

void TRAVeZAZaProviderEL::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (R.InfConsultaNFSe.tpConsulta != TtpConsulta::tcPorNumero) {
    TRAVeZAZaProviderProprioSessao::MontarPedidoConsultaNFSe(R);
    return;
  }
  if (R.InfConsultaNFSe.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = el::Pedido("ConsultarNfseEnvio",
                              proprio::Tag("identificacaoPrestador", proprio::CnpjEmitente(*this)) +
                                  proprio::Tag("numeroNfse", R.InfConsultaNFSe.NumeroIniNFSe));
}

void TRAVeZAZaProviderEL::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    el::No ret = el::Filho(raiz, "return");
    return ret && LerNotas(R, ret, "notasFiscais", "");
  });
}

void TRAVeZAZaProviderEL::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  if (R.InfCancelamento.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.ArquivoEnvio = el::Pedido("CancelarNfseEnvio",
                              proprio::Tag("identificacaoPrestador", proprio::CnpjEmitente(*this)) +
                                  proprio::Tag("numeroNfse", R.InfCancelamento.NumeroNFSe));
}

void TRAVeZAZaProviderEL::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    el::No ret = el::Filho(raiz, "return");
    if (!ret) return false;
    el::No nota = el::Filho(ret, "nfeRpsNotaFiscal");
    if (!nota) nota = ret;
    R.Data = proprio::Data(nota, "dataProcessamento");
    R.idNota = el::Texto(nota, "idNota");
    R.NumeroNota = el::Texto(nota, "numero");
    R.Situacao = el::Texto(nota, "situacao");
    R.RetCancelamento.Situacao = R.Situacao;
    R.RetCancelamento.DataHora = R.Data;
    return true;
  });
}

void TRAVeZAZaProviderEL::MontarPedidoAbrirSessao(TNFSeAbreSessaoResponse& R) {
  if (R.NumeroLote.empty()) {
    R.Erros.Adicionar("X111", "Número do Lote não informado.");
    return;
  }
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  R.ArquivoEnvio = el::Pedido("autenticarContribuinte",
                              proprio::Tag("identificacaoPrestador", proprio::CnpjEmitente(*this)) +
                                  proprio::Tag("senha", e.WSSenha));
}

void TRAVeZAZaProviderEL::AnalisarRetornoAbrirSessao(TNFSeAbreSessaoResponse& R) {
  const proprio::TFalta semHash{"X220",
                                "Sessão não aberta: o WebService não retornou o identificador "
                                "da sessão."};
  proprio::Analisar(R, semHash, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    el::No ret = el::Filho(raiz, "return");
    // the identifier is the text of a return that holds nothing else
    if (ret && ret->Childrens().Count() == 0) R.HashIdent = Trim(ret->Content());
    return !R.HashIdent.empty();
  });
}

void TRAVeZAZaProviderEL::MontarPedidoFecharSessao(TNFSeFechaSessaoResponse& R) {
  R.ArquivoEnvio = el::Pedido("finalizarSessao", proprio::Tag("hashIdentificador", R.HashIdent));
}

void TRAVeZAZaProviderEL::AnalisarRetornoFecharSessao(TNFSeFechaSessaoResponse& R) {
  proprio::Analisar(R, {}, [&](el::No raiz) {
    ColetarMensagensRetorno(raiz, R, "return", "mensagens");
    return true;
  });
}

std::string TRAVeZAZaProviderEL::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  for (size_t i = 0; i < std::size(el::kRegimes); ++i)
    if (el::kRegimes[i] == t) return std::to_string(i);
  return "";
}

TnfseRegimeEspecialTributacao TRAVeZAZaProviderEL::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  const std::string c = Trim(s);
  ok = c.size() == 1 && c[0] >= '0' && c[0] < static_cast<char>('0' + std::size(el::kRegimes));
  return ok ? el::kRegimes[c[0] - '0'] : TnfseRegimeEspecialTributacao::retNenhum;
}

std::string TRAVeZAZaProviderEL::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stNormal:
      return "1";
    case TnfseSituacaoTributaria::stRetencao:
      return "2";
    default:
      return "";
  }
}

TnfseSituacaoTributaria TRAVeZAZaProviderEL::StrToSituacaoTributaria(bool& ok,
                                                                     const std::string& s) {
  const std::string c = Trim(s);
  ok = c == "1" || c == "2";
  return c == "2" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
}

std::string TRAVeZAZaProviderEL::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao:
      return "Retido";
    case TnfseSituacaoTributaria::stNormal:
      return "Não Retido";
    default:
      return "";
  }
}

// --- layout 2.04 ------------------------------------------------------------------------------

namespace {

// The operation's reply element is the document element: the path starts below it.
const TLinhaOperacao kEL204[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .Envoltorio = "nfse:RecepcionarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincrono",
      .Envoltorio = "nfse:RecepcionarLoteRpsSincronoRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfse",
      .Envoltorio = "nfse:GerarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .Envoltorio = "nfse:ConsultarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixa",
      .Envoltorio = "nfse:ConsultarNfsePorFaixaRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .Envoltorio = "nfse:ConsultarNfsePorRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestado",
      .Envoltorio = "nfse:ConsultarNfseServicoPrestadoRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomado",
      .Envoltorio = "nfse:ConsultarNfseServicoTomadoRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .Envoltorio = "nfse:CancelarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfse",
      .Envoltorio = "nfse:SubstituirNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceEL204::Tabela() const { return kEL204; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceEL204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

void TRAVeZAZaProviderEL204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // no package of EL's own: its messages are ABRASF 2.04's
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderEL204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void RegistrarProvedoresEL() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEL, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderEL>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proEL, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderEL204>);
}
