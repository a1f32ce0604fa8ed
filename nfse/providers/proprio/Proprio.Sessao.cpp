#include "nfse/providers/proprio/Proprio.Sessao.h"

#include <memory>

#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

template <class TResposta>
bool TRAVeZAZaProviderProprioSessao::Passo(
    TResposta& R, TStatusRAVeZAZa AStatus, TMetodo AMetodo,
    void (TRAVeZAZaProviderProprioSessao::*AMontar)(TResposta&),
    void (TRAVeZAZaProviderProprioSessao::*AAnalisar)(TResposta&), TOperacaoCliente AChamar,
    bool AComoAlertas) {
  TNFSeEmiteResponse& emite = EmiteResponse();
  auto fim = [&](bool ok) {
    for (const TNFSeEventoCollectionItem& e : R.Erros)
      (AComoAlertas ? emite.Alertas : emite.Erros).Adicionar(e.Codigo, e.Descricao, e.Correcao);
    for (const TNFSeEventoCollectionItem& a : R.Alertas)
      emite.Alertas.Adicionar(a.Codigo, a.Descricao, a.Correcao);
    RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeIdle);
    return ok && R.Erros.Count() == 0;
  };
  RAVeZAZa().SetStatus(AStatus);
  (this->*AMontar)(R);
  if (R.Erros.Count() > 0 || R.ArquivoEnvio.empty()) return fim(false);
  try {
    RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeEnvioWebService);
    std::unique_ptr<TRAZeROVaZWebservice> cliente = InstanciarClienteWebService(AMetodo);
    cliente->Prefixo = R.NumeroLote;
    try {
      R.ArquivoRetorno = ((*cliente).*AChamar)(ConfigMsgDados().DadosCabecalho, R.ArquivoEnvio);
    } catch (...) {
      R.EnvelopeEnvio = cliente->Envio();
      R.EnvelopeRetorno = cliente->Retorno();
      throw;
    }
    R.EnvelopeEnvio = cliente->Envio();
    R.EnvelopeRetorno = cliente->Retorno();
    R.Sucesso = true;
  } catch (const std::exception& e) {
    R.Sucesso = false;
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
    return fim(false);
  }
  RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeAguardaProcesso);
  (this->*AAnalisar)(R);
  return fim(R.Sucesso);
}

bool TRAVeZAZaProviderProprioSessao::ExecutarAbrirSessao(const std::string& ANumeroLote) {
  FPHash.clear();
  RAVeZAZa().SegredoSessao.clear();
  TNFSeAbreSessaoResponse R;
  R.NumeroLote = ANumeroLote;
  const bool aberta =
      Passo<TNFSeAbreSessaoResponse>(R, TStatusRAVeZAZa::stNFSeAbrirSessao, TMetodo::tmAbrirSessao,
                                     &TRAVeZAZaProviderProprioSessao::MontarPedidoAbrirSessao,
                                     &TRAVeZAZaProviderProprioSessao::AnalisarRetornoAbrirSessao,
                                     &TRAZeROVaZWebservice::AbrirSessao, false);
  if (!aberta) return false;
  if (Trim(R.HashIdent).empty()) {
    EmiteResponse().Erros.Adicionar(
        "X220", "Sessão não aberta: o WebService não retornou o identificador da sessão.");
    return false;
  }
  FPHash = R.HashIdent;
  RAVeZAZa().SegredoSessao = FPHash;
  return true;
}

bool TRAVeZAZaProviderProprioSessao::ExecutarFecharSessao(const std::string& ANumeroLote) {
  TNFSeFechaSessaoResponse R;
  R.NumeroLote = ANumeroLote;
  R.HashIdent = FPHash;
  const bool fechada = Passo<TNFSeFechaSessaoResponse>(
      R, TStatusRAVeZAZa::stNFSeFecharSessao, TMetodo::tmFecharSessao,
      &TRAVeZAZaProviderProprioSessao::MontarPedidoFecharSessao,
      &TRAVeZAZaProviderProprioSessao::AnalisarRetornoFecharSessao,
      &TRAZeROVaZWebservice::FecharSessao, true);
  FPHash.clear();
  RAVeZAZa().SegredoSessao.clear();
  return fechada;
}

void TRAVeZAZaProviderProprioSessao::Emite() {
  TNFSeEmiteResponse& R = EmiteResponse();
  if (!ExecutarAbrirSessao(R.NumeroLote)) {
    FPHash.clear();
    RAVeZAZa().SegredoSessao.clear();
    R.Sucesso = false;
    RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeIdle);
    return;
  }
  TRAVeZAZaProviderProprio::Emite();
  // the batch's verdict stands: a session that did not close says so among the alerts
  ExecutarFecharSessao(R.NumeroLote);
}
