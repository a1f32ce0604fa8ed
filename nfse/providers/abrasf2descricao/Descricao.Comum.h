#pragma once
// What the providers of this folder share: the ABRASF service namespace, the client of the
// standard's service description (operation "<op>Request" with the header and the message
// escaped, the answer in "outputXML") and the writer and reader boilerplate.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasf2descricao {

// The target namespace of the ABRASF 2 service description (nfse.wsdl).
inline constexpr const char* kServicoABRASF = "http://nfse.abrasf.org.br";
// The host of GISS's message namespaces ("<host><message>-v2_04.xsd").
inline constexpr const char* kGiss = "http://www.giss.com.br/";

// The client of the service description over SOAP 1.1 or 1.2: every ABRASF 2 operation as
// "nfse:<op>Request" with the SOAPAction S + "/<op>", its answer under "outputXML" (after the
// elements of PrefixoResposta); a provider changes an answer's name in Resposta.
template <class TTransporte>
class TClienteDescricao : public TRAZeROVaZWebserviceTabela<TTransporte> {
 public:
  using TRAZeROVaZWebserviceTabela<TTransporte>::TRAZeROVaZWebserviceTabela;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override {
    const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
    if (!op) return std::nullopt;
    std::vector<std::string> caminho = PrefixoResposta();
    caminho.push_back("outputXML");
    caminho.push_back(Resposta(AMetodo, op->Resposta));
    const std::string s = kServicoABRASF;
    return abrasf2x::Linha("nfse:" + op->Op + "Request", "", s + "/" + op->Op, caminho,
                           {abrasf2x::Declaracao("nfse", s, false)});
  }
  virtual std::vector<std::string> PrefixoResposta() const { return {}; }
  virtual std::string Resposta(TMetodo, const std::string& APadrao) const { return APadrao; }
};

// An operation's name with its first letter in lower case ("recepcionarLoteRps").
inline std::string Minuscula(std::string ANome) {
  if (!ANome.empty() && ANome[0] >= 'A' && ANome[0] <= 'Z')
    ANome[0] = static_cast<char>(ANome[0] - 'A' + 'a');
  return ANome;
}

// The versions of the messages, and the header rebuilt for them without a namespace.
inline void DefinirVersao(TRAZeROVaZProvider& AProvider, const std::string& AVersao) {
  TConfigWebServices& w = AProvider.ConfigWebServices();
  w.VersaoDados = w.VersaoAtrib = AVersao;
  AProvider.ConfigMsgDados().DadosCabecalho = AProvider.MontarDadosCabecalho("");
}

}  // namespace abrasf2descricao
