#include "nfse/providers/abrasfconfig/Sintese.Provider.h"

#include <cctype>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSintese204::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  // the message's document element: the reply's name with Envio for Resposta
  const std::string documento = SubstituirTexto(n->Resposta, "Resposta", "Envio");
  const bool recepcao = n->Operacao.rfind("Recepcionar", 0) == 0;
  const std::string acao =
      recepcao ? n->Operacao : documento.substr(0, documento.size() - std::string("Envio").size());
  return abrasf2x::Linha("nfse:" + documento, "", std::string(sintese::kAcoes) + "/" + acao,
                         {"outputXML", n->Resposta},
                         {abrasf2unico::DeclaracaoEnvelope("nfse", abrasf2unico::kServicoABRASF)});
}

std::string sintese::EscaparEComercialSolto(const std::string& ATexto) {
  std::string r;
  r.reserve(ATexto.size());
  for (size_t i = 0; i < ATexto.size(); ++i) {
    r += ATexto[i];
    if (ATexto[i] != '&') continue;
    size_t j = i + 1;
    if (j < ATexto.size() && ATexto[j] == '#') ++j;
    const size_t inicio = j;
    while (j < ATexto.size() && std::isalnum(static_cast<unsigned char>(ATexto[j]))) ++j;
    if (!(j > inicio && j < ATexto.size() && ATexto[j] == ';')) r += "amp;";
  }
  return r;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSysISS202::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  // the service's names: the reply's without "Resposta", in upper case or capitalised
  std::string nome = SubstituirTexto(n->Resposta, "Resposta", "");
  const std::string maiusculo = configurados::Maiusculas(nome);
  for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  nome[0] = maiusculo[0];
  TOperacaoSoap o =
      abrasf2x::Linha("ws:ws." + maiusculo, "", "wsaction/AWS." + maiusculo,
                      {nome + "out", n->Resposta}, {abrasf2unico::DeclaracaoEnvelope("ws", "ws")});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "ws:" + nome + "in";
  return o;
}

std::string TRAZeROVaZWebserviceSysISS202::TratarXmlRetornado(const std::string& ARetorno) {
  const std::string r =
      Trim(sintese::EscaparEComercialSolto(TCliente::TratarXmlRetornado(ARetorno)));
  return LimparRetorno(r, {TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags,
                           TPassoLimpeza::QuebrasDeLinha});
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSisPMJP202::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  return abrasf2x::Linha("nfse:" + n->Operacao + "Request", "",
                         std::string(abrasf2unico::kServicoABRASF) + "/" + n->Operacao,
                         {"outputXML", n->Resposta},
                         {abrasf2unico::DeclaracaoEnvelope("nfse", abrasf2unico::kServicoABRASF)});
}

void TRAVeZAZaProviderSintese204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderSintese204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

void TRAVeZAZaProviderSysISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigAssinar().LoteRps = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderSysISS202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderSisPMJP202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderSisPMJP202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void RegistrarProvedoresSintese() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSintese, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSintese204>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSysISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSysISS202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSisPMJP, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSisPMJP202>);
}
