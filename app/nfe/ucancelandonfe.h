#pragma once
// TfrmCancelandoNFe ("Cancelando NF-e"): cancels the authorised invoice that the management
// screen loaded into dmNFe->cdsNF by sending the cancellation event with the operator's
// justification, and stores the event's result with the invoice (NF_EMITIDA,
// NF_PROTOCOLO_CANCELAMENTO, NF_DATA_HORA_REC_CANC, NF_XML_CANCELAMENTO).
//
// The road and its promises are those of TTelaCancelamento: "4" while the event travels, "2"
// with the event file copied to every copy folder when SEFAZ accepts it, the status back on a
// refusal, a consultation after a failed send or a 573. Here the e-mail program also starts after
// an accepted cancellation when the configuration asks for it (CONFIG_ENVIO_AUTOMATICO_XML_C "S").

#include <string>

#include "app/nfe/internal/TTelaCancelamento.h"

class TfrmNFe;

class TfrmCancelandoNFe : public TTelaCancelamento {
 public:
  explicit TfrmCancelandoNFe(TfrmNFe& gerencia, QWidget* parent = nullptr);
  ~TfrmCancelandoNFe() override;

  void btnEmitirClick() { EnviaCancelamento(); }

  TfrmNFe& gerencia;
  QPushButton* btnEmitir = nullptr;  // "Enviar Cancelamento"

 protected:
  void done(int r) override;

 private:
  std::string XmlAutorizado() override;
  void Configura(TpcnTipoEmissao forma) override;
  const TTabelaNota& Tabela() const override { return kTabelaNF; }
  int64_t IdNota() override;
  void Recarrega() override;
  TClientDataSet& Resultados() override;
  void AposAceito() override;
  void AposEnvio() override;
};
