#pragma once
// What the ABRASF 2 providers of abrasf2outros, Infisc and SmarAPD share: a client whose rows may
// carry a SOAP header of the provider's own (credentials, a token) and a body built the
// provider's way, and the rows of the operations sent as "nfse:" + operation + "Request".

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasf2outros {

// The ABRASF message namespace.
inline constexpr const char* kMensagemABRASF = "http://www.abrasf.org.br/nfse.xsd";

// The family client: each row's call goes through Chamar, which sends the SOAP header of
// CabecalhoSoap when the provider has one and the body of Corpo.
class TCliente : public abrasf2x::TCliente {
 public:
  using abrasf2x::TCliente::TCliente;

#define NFSE_OPERACAO_OUTROS(Metodo, TM)                                          \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override { \
    if (auto op = Operacao(TMetodo::TM)) return Chamar(*op, ACab, AMSG);          \
    return abrasf2x::TCliente::Metodo(ACab, AMSG);                                \
  }
  NFSE_OPERACAO_OUTROS(Recepcionar, tmRecepcionar)
  NFSE_OPERACAO_OUTROS(ConsultarLote, tmConsultarLote)
  NFSE_OPERACAO_OUTROS(ConsultarNFSePorRps, tmConsultarNFSePorRps)
  NFSE_OPERACAO_OUTROS(ConsultarNFSePorFaixa, tmConsultarNFSePorFaixa)
  NFSE_OPERACAO_OUTROS(ConsultarNFSeServicoPrestado, tmConsultarNFSeServicoPrestado)
  NFSE_OPERACAO_OUTROS(ConsultarNFSeServicoTomado, tmConsultarNFSeServicoTomado)
  NFSE_OPERACAO_OUTROS(Cancelar, tmCancelarNFSe)
  NFSE_OPERACAO_OUTROS(GerarNFSe, tmGerar)
  NFSE_OPERACAO_OUTROS(RecepcionarSincrono, tmRecepcionarSincrono)
  NFSE_OPERACAO_OUTROS(SubstituirNFSe, tmSubstituirNFSe)
  NFSE_OPERACAO_OUTROS(GerarToken, tmGerarToken)
#undef NFSE_OPERACAO_OUTROS

 protected:
  // The provider's own SOAP header (empty: the header of the row, if any).
  virtual std::string CabecalhoSoap() { return ""; }
  // The operation element of the row for this header and message.
  virtual std::string Corpo(const TOperacaoSoap& AOp, const std::string& ACab,
                            const std::string& AMSG) {
    return MontarCorpoOperacao(AOp, ACab, AMSG);
  }
  std::string Chamar(const TOperacaoSoap& AOp, const std::string& ACab, const std::string& AMSG);
  // The provider's component.
  TRAZeROVaZ& Componente() const { return *FPDFeOwner; }
};

// The text of the first element of that local name (any prefix, any case), or none.
std::optional<std::string> PrimeiroTexto(const std::string& AXml, const std::string& ANome);

// The text without any copy of its first XML declaration ("<?" up to "?>").
std::string SemCopiasDaDeclaracao(const std::string& ATexto);

// The ten ABRASF 2 operations as "nfse:" + operation + "Request" under the ABRASF web-service
// namespace, the escaped header and message in nfseCabecMsg and nfseDadosMsg, the SOAPAction that
// namespace, "/" and the operation, the reply under outputXML.
std::span<const TLinhaOperacao> LinhasRequestAbrasf();
// ' xmlns="<ns>"' (without the blank when not AEspaco).
std::string DeclaracaoPadrao(const std::string& ANameSpace, bool AEspaco = true);
}  // namespace abrasf2outros
