#pragma once
// What the providers of this folder share: the client of the standard's service description
// (operation "<op>Request" with the header and the message escaped, the answer in "outputXML")
// and the writer and reader boilerplate.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasf2descricao {

// The host of GISS's message namespaces ("<host><message>-v2_04.xsd").
inline constexpr const char* kGiss = "http://www.giss.com.br/";

// The client of the service description over SOAP 1.1 or 1.2: the rows of the ABRASF 2 service
// model (every operation as "nfse:<op>Request", SOAPAction of the ABRASF service namespace, the
// answer under "outputXML"), unless a provider gives its own.
template <class TTransporte>
class TClienteDescricao : public TRAZeROVaZWebserviceTabela<TTransporte> {
 public:
  using TRAZeROVaZWebserviceTabela<TTransporte>::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override {
    return abrasf2unico::TabelaModeloAbrasf();
  }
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
