#include "nfse/providers/prescon/Bauhaus.Provider.h"

#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/prescon/Prescon.Provider.h"
#include "platform/ZUZaUtil.h"

namespace bauhaus {
namespace {

using json = nlohmann::json;

inline constexpr const char* kTeste = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
inline constexpr const char* kTesteCorrecao =
    "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ "
    "DO EMISSOR";

std::string TextoBH(const json& o, const char* nome) {
  if (!o.is_object() || !o.contains(nome) || o.at(nome).is_null()) return "";
  const json& v = o.at(nome);
  return v.is_string() ? v.get<std::string>() : v.dump();
}

const json* ObjetoBH(const json& o, const char* nome) {
  return o.is_object() && o.contains(nome) && o.at(nome).is_object() ? &o.at(nome) : nullptr;
}

std::string SemFinal(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\r' || t.back() == '\n')) t.pop_back();
  return t;
}

// The server's "Message" object: one error line.
void ColetarMensagensJson(const json& AJson, TNFSeWebserviceResponse& R) {
  const json* m = ObjetoBH(AJson, "Message");
  if (!m) return;
  const std::string codigo = TextoBH(*m, "Code");
  std::string correcao = TextoBH(*m, "Detail") + "\r" + TextoBH(*m, "DetailDev") + "\r";
  if (m->contains("DetailError") && m->at("DetailError").is_array())
    for (auto it = m->at("DetailError").rbegin(); it != m->at("DetailError").rend(); ++it)
      correcao += (it->is_string() ? it->get<std::string>() : it->dump()) + "\r";
  R.Erros.Adicionar(Trim(codigo.size() > 5 ? codigo.substr(5, 3) : ""),
                    SemFinal(TextoBH(*m, "Message") + "\r" + TextoBH(*m, "MessageDev")),
                    SemFinal(correcao));
}

// The reply parsed, its messages taken, then APasso when there was no error. "X201" for an
// empty reply, "X999" for one that is no JSON object or whose reading raises.
template <class F>
void AnalisarBH(TNFSeWebserviceResponse& R, F APasso) {
  if (Trim(R.ArquivoRetorno).empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    R.Sucesso = false;
    return;
  }
  try {
    const json j = json::parse(R.ArquivoRetorno);
    if (!j.is_object()) throw std::runtime_error("a resposta não é um objeto JSON");
    ColetarMensagensJson(j, R);
    if (R.Erros.Count() == 0) APasso(j);
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  R.Sucesso = R.Erros.Count() == 0;
}

}  // namespace
}  // namespace bauhaus

// --- client ----------------------------------------------------------------------------------

void TRAZeROVaZWebserviceBauhaus::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  TRAZeROVaZWebserviceRest::IncluirCabecalhosHttp(AHeaders);
  AHeaders.Add("Authorization", FPConfiguracoes->Geral().Emitente.WSChaveAutoriz);
}

std::string TRAZeROVaZWebserviceBauhaus::TratarXmlRetornado(const std::string& ARetorno) {
  if (ARetorno.rfind("<?xml", 0) != 0) return ARetorno;
  const size_t fim = ARetorno.find("?>");
  return fim == std::string::npos ? ARetorno : ARetorno.substr(fim + 2);
}

std::string TRAZeROVaZWebserviceBauhaus::Chamar(const std::string& AMSG) {
  FPMsgOrig = AMSG;
  return Executar("", AMSG, {}, {});
}

std::string TRAZeROVaZWebserviceBauhaus::ConsultarNFSePorRps(const std::string&,
                                                             const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceBauhaus::ConsultarNFSe(const std::string&,
                                                       const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceBauhaus::Cancelar(const std::string&, const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceBauhaus::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceBauhaus::SubstituirNFSe(const std::string&,
                                                        const std::string& AMSG) {
  return Chamar(AMSG);
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderBauhaus::DefinirConfiguracao() {
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAutorizacao)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().ModoEnvio = TmodoEnvio::meUnitario;
  ConfigGeral().ConsultaNFSe = false;
  DefinirNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRAVeZAZaProviderBauhaus::InstanciarEscritorXml(TNFSe& aNFSe) {
  return std::make_unique<TNFSeW_Bauhaus>(shared_from_this(), aNFSe);
}

std::unique_ptr<TNFSeRClass> TRAVeZAZaProviderBauhaus::InstanciarLeitorXml(TNFSe& aNFSe) {
  return std::make_unique<TNFSeR_Bauhaus>(shared_from_this(), aNFSe);
}

std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderBauhaus::InstanciarClienteWebService(
    TMetodo AMetodo) {
  const std::string url = ObterUrlServico(AMetodo);
  if (!UrlAbsoluta(url)) throw EZEVaVArException(TextoSemUrl(*this));
  return std::make_unique<TRAZeROVaZWebserviceBauhaus>(&RAVeZAZa(), AMetodo, url + FpPath,
                                                       FpMethod.empty() ? "POST" : FpMethod);
}

void TRAVeZAZaProviderBauhaus::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = P.Xml;
  FpMethod = "POST";
  FpPath.clear();
}

void TRAVeZAZaProviderBauhaus::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  bauhaus::AnalisarBH(R, [&](const nlohmann::json& j) {
    const nlohmann::json* d = bauhaus::ObjetoBH(j, "DadosNfse");
    if (!d) return;
    R.NumeroNota = bauhaus::TextoBH(*d, "Numero");
    if (R.NumeroNota.empty()) R.NumeroNota = bauhaus::TextoBH(*d, "NumeroNfse");
    const std::string mensagem = bauhaus::TextoBH(*d, "Mensagem");
    if (mensagem.find("AMBIENTE DE TESTE") != std::string::npos) {
      R.NumeroNota.clear();
      R.DescSituacao = bauhaus::kTeste;
      R.Erros.Adicionar("X999", mensagem, bauhaus::kTesteCorrecao);
    }
  });
}

void TRAVeZAZaProviderBauhaus::LerNota(TNFSeWebserviceResponse& R) {
  bauhaus::AnalisarBH(R, [&](const nlohmann::json& j) {
    const nlohmann::json* d = bauhaus::ObjetoBH(j, "DadosNfse");
    if (!d) return;
    const nlohmann::json* rps = bauhaus::ObjetoBH(*d, "Rps");
    const std::string numeroRps = rps ? bauhaus::TextoBH(*rps, "Numero") : "";
    R.NumeroNota = bauhaus::TextoBH(*d, "NumeroNfse");
    R.SerieNota = rps ? bauhaus::TextoBH(*rps, "Serie") : "";
    R.Data = bauhaus::DataIsoBauhaus(bauhaus::TextoBH(*d, "DataEmissao"));
    R.Link = SubstituirTexto(bauhaus::TextoBH(*d, "LinkNfse"), "&amp;", "&");
    R.Protocolo = bauhaus::TextoBH(*d, "CodigoValidacao");
    R.Situacao = bauhaus::TextoBH(*d, "SituacaoNfse");
    R.NumeroLote = numeroRps;
    if (R.Situacao == "2") {
      R.DescSituacao = "Cancelada";
      if (const nlohmann::json* c = bauhaus::ObjetoBH(*d, "Cancelamento"))
        R.DataCanc = bauhaus::DataIsoBauhaus(bauhaus::TextoBH(*c, "Data"));
    } else {
      R.DescSituacao = "Normal";
    }
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    TNotaFiscal* nota = numeroRps.empty() ? nullptr : notas.FindByRps(numeroRps);
    if (!nota && !R.NumeroNota.empty()) nota = notas.FindByNFSe(R.NumeroNota);
    GravarXmlNfse(CarregarXmlNfse(R, nota, R.ArquivoRetorno));
  });
}

void TRAVeZAZaProviderBauhaus::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  R.ArquivoEnvio = FpPath = "?NumeroRps=" + prescon::CodificarUrlPrescon(R.NumeroRps);
  FpMethod = "GET";
}

void TRAVeZAZaProviderBauhaus::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  LerNota(R);
}

void TRAVeZAZaProviderBauhaus::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (R.InfConsultaNFSe.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  R.ArquivoEnvio = FpPath =
      "?NumeroNfse=" + prescon::CodificarUrlPrescon(R.InfConsultaNFSe.NumeroIniNFSe);
  FpMethod = "GET";
}

void TRAVeZAZaProviderBauhaus::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (R.InfConsultaNFSe.tpRetorno != TtpRetorno::trXml && !R.ArquivoRetorno.empty()) {
    R.Sucesso = R.Erros.Count() == 0;
    return;
  }
  LerNota(R);
}

void TRAVeZAZaProviderBauhaus::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  auto inteiro = [](const std::string& t) {
    return LerNumeroInteiro(SomenteNumeros(t)).value_or(0);
  };
  nlohmann::ordered_json o;
  o["DadosNota"]["Numero"] = inteiro(c.NumeroNFSe);
  o["DadosNota"]["Cancelamento"]["Motivo"] = c.MotCancelamento;
  o["DadosNota"]["Prestador"]["InscricaoMunicipal"] =
      inteiro(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun);
  R.ArquivoEnvio = o.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  FpMethod = "POST";
  FpPath.clear();
}

void TRAVeZAZaProviderBauhaus::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  bauhaus::AnalisarBH(R, [&](const nlohmann::json& j) {
    if (const nlohmann::json* d = bauhaus::ObjetoBH(j, "DadosNfse")) {
      R.NumeroNota = bauhaus::TextoBH(*d, "Numero");
      R.DataCanc = bauhaus::DataIsoBauhaus(bauhaus::TextoBH(*d, "DataCancelamento"));
    }
  });
}

void RegistrarProvedorBauhaus() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBauhaus, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderBauhaus>);
}
