#pragma once
// What the reshaping providers share: the request reshaped before it is signed (a provider
// names its changes in Remodelar; the signature then covers exactly what is sent), the text
// edits those changes are made of, each of which reports a missing marker as an error line
// instead of sending a malformed or shrunken request.

#include <string>
#include <vector>

#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "platform/ZUZaUtil.h"

namespace remodelados {

// A request whose shape is not the one the provider's changes expect.
inline constexpr const char* X802 = "Pedido fora do formato esperado pelo provedor: ";

// Each edit returns false, and adds "X802" with the marker it missed to R, leaving the text as
// it was, when the marker is not in the text.
// The first element <ANome>...</ANome> wrapped in <AEnvoltorio>...</AEnvoltorio>.
bool EnvolverPrimeiro(std::string& ATexto, const std::string& ANome, const std::string& AEnvoltorio,
                      TNFSeWebserviceResponse& R);
// AInserir right before the first AMarcador.
bool InserirAntes(std::string& ATexto, const std::string& AMarcador, const std::string& AInserir,
                  TNFSeWebserviceResponse& R);
// The content strictly between the first AInicio and the first AFim after it, into AConteudo.
bool Conteudo(const std::string& ATexto, const std::string& AInicio, const std::string& AFim,
              std::string& AConteudo, TNFSeWebserviceResponse& R);
// The text from the first ADe up to (not including) the first AAte after it taken out; nothing
// when either is missing (an element the request may lack).
std::string RetirarTrecho(const std::string& ATexto, const std::string& ADe,
                          const std::string& AAte);

// A provider's own code table of an enumeration: value, code, display text.
template <class E>
struct TCodigo {
  E Valor;
  const char* Codigo;
  const char* Descricao;
};
template <class E>
using TTabelaCodigos = std::vector<TCodigo<E>>;
// The code (or text) of a value; empty for a value the table does not hold.
template <class E>
std::string CodigoDe(const TTabelaCodigos<E>& t, E v, bool ADescricao = false) {
  for (const TCodigo<E>& l : t)
    if (l.Valor == v) return ADescricao ? l.Descricao : l.Codigo;
  return "";
}
// The value of a code (case-blind), AOk true; else the table's first value, AOk false.
template <class E>
E ValorDe(const TTabelaCodigos<E>& t, bool& AOk, const std::string& ACodigo) {
  for (const TCodigo<E>& l : t)
    if (TextoIgualSemCaixa(l.Codigo, Trim(ACodigo))) {
      AOk = true;
      return l.Valor;
    }
  AOk = false;
  return t.front().Valor;
}

// The three converters of a provider's code table: <Nome>ToStr, StrTo<Nome>, <Nome>Descricao.
#define REMODELADOS_CODIGOS(Classe, Nome, Enum, Tabela)                                \
  std::string Classe::Nome##ToStr(Enum t) { return remodelados::CodigoDe(Tabela, t); } \
  Enum Classe::StrTo##Nome(bool& ok, const std::string& s) {                           \
    return remodelados::ValorDe(Tabela, ok, s);                                        \
  }                                                                                    \
  std::string Classe::Nome##Descricao(Enum t) { return remodelados::CodigoDe(Tabela, t, true); }

// The method of an emission's send mode.
TMetodo MetodoEmissao(TmodoEnvio AModo);

// A provider base whose requests are reshaped by Remodelar right before their signing hook (and
// so before validation and sending); errors it adds stop the service before anything is signed
// or sent. Unsigned requests are reshaped at the same point.
template <class TBase>
class TRemodelarAntesDeAssinar : public TBase {
 public:
  using TBase::TBase;

 protected:
  virtual void Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) = 0;

#define REMODELADOS_ANTES(Servico, TResposta, Metodo)           \
  void AssinarPedido##Servico(TResposta& R) override {          \
    if (R.Erros.Count() == 0) Remodelar(R, Metodo);             \
    if (R.Erros.Count() == 0) TBase::AssinarPedido##Servico(R); \
  }
  REMODELADOS_ANTES(Emite, TNFSeEmiteResponse, MetodoEmissao(R.ModoEnvio))
  REMODELADOS_ANTES(ConsultaSituacao, TNFSeConsultaSituacaoResponse, TMetodo::tmConsultarSituacao)
  REMODELADOS_ANTES(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, TMetodo::tmConsultarLote)
  REMODELADOS_ANTES(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse,
                    TMetodo::tmConsultarNFSePorRps)
  REMODELADOS_ANTES(ConsultaNFSe, TNFSeConsultaNFSeResponse, R.Metodo)
  REMODELADOS_ANTES(CancelaNFSe, TNFSeCancelaNFSeResponse, TMetodo::tmCancelarNFSe)
  REMODELADOS_ANTES(SubstituiNFSe, TNFSeSubstituiNFSeResponse, TMetodo::tmSubstituirNFSe)
#undef REMODELADOS_ANTES
};

}  // namespace remodelados
