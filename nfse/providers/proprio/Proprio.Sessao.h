#pragma once
// TRAVeZAZaProviderProprioSessao: a provider of its own layout whose emission runs inside a
// login session: the session is opened (the server hands an identifier, FPHash), the batch goes
// with that identifier, and the session is closed with it. The provider writes the two requests
// and reads the two replies (the hooks below); the steps, their statuses and their failures are
// here, the same for every such provider.
//
// An opening that fails stops the batch: no request is built and nothing more is sent. It
// fails on a missing batch number (the request hook's error), a transport failure or SOAP fault
// ("X999"), an empty reply ("X201"), a server message in the reply (reported as the server
// wrote it) or a reply without the identifier ("X220"): the emission's reply carries the reason.
// The identifier is only ever this session's: emptied before each opening, kept only from a
// reply that opened the session, emptied again after the closing. The closing is sent only for
// a session that was opened; its failure does not undo a batch the service took: it stands
// among the emission's alerts. The opening's reply is never saved (it is a credential), and
// while the session is open its identifier is one of the component's secrets (SegredoSessao):
// masked in every saved copy of the batch and of the closing.

#include <string>

#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

class TRAVeZAZaProviderProprioSessao : public TRAVeZAZaProviderProprio {
 public:
  using TRAVeZAZaProviderProprio::TRAVeZAZaProviderProprio;
  // Open, the base's emission, close.
  void Emite() override;
  // The identifier of the session now open; empty outside an emission.
  const std::string& HashSessao() const { return FPHash; }

 protected:
  // The opening request into R.ArquivoEnvio (R.NumeroLote is the batch's number); an error of
  // R instead when it cannot be built.
  virtual void MontarPedidoAbrirSessao(TNFSeAbreSessaoResponse& R) = 0;
  // The reply: R.HashIdent the identifier, the server's messages in R.Erros (the frame of
  // Proprio.Comum.h, so Sucesso is set).
  virtual void AnalisarRetornoAbrirSessao(TNFSeAbreSessaoResponse& R) = 0;
  // The closing request for R.HashIdent.
  virtual void MontarPedidoFecharSessao(TNFSeFechaSessaoResponse& R) = 0;
  virtual void AnalisarRetornoFecharSessao(TNFSeFechaSessaoResponse& R) = 0;

  // The steps; true when the session was opened (closed).
  bool ExecutarAbrirSessao(const std::string& ANumeroLote);
  bool ExecutarFecharSessao(const std::string& ANumeroLote);

  std::string FPHash;

 private:
  // One session request: the hook's request sent through the operation of AMetodo, the reply
  // analysed; every error (the hook's, the transport's, the server's) copied into the
  // emission's reply (as alerts with AComoAlertas). True when no error was found.
  template <class TResposta>
  bool Passo(TResposta& R, TStatusRAVeZAZa AStatus, TMetodo AMetodo,
             void (TRAVeZAZaProviderProprioSessao::*AMontar)(TResposta&),
             void (TRAVeZAZaProviderProprioSessao::*AAnalisar)(TResposta&),
             TOperacaoCliente AChamar, bool AComoAlertas);
};
