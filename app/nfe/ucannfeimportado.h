#pragma once
// TfrmCancNFeImportado ("Cancelamento NF-e"): cancels the authorised imported invoice of the
// imported-invoice screen's current row (IMPORT_NF, by its IMPNF_ID) by sending the cancellation
// event with the operator's justification, and stores the event's result on that row
// (IMPNF_SITUACAO, IMPNF_PROTOCOLO_CANCELAMENTO, IMPNF_DATA_HORA_CANCELAMENTO,
// IMPNF_XML_CANCELADO, IMPNF_JUST_CANCELAMENTO).
//
// The road and its promises are those of TTelaCancelamento, with the result rows in
// Tdm::cdsNFImpErro. The invoice is read again from the database when the event is sent, and
// only one still authorised ("1") is sent: a stale grid never cancels an invoice twice. Every
// write is one statement on the row's id with bound values. No e-mail program starts here (its
// automatic line names an invoice of table NF).

#include <cstdint>
#include <string>

#include "app/nfe/internal/TTelaCancelamento.h"

class TfrmGerArqNFe;

class TfrmCancNFeImportado : public TTelaCancelamento {
 public:
  explicit TfrmCancNFeImportado(TfrmGerArqNFe& gerencia, QWidget* parent = nullptr);
  ~TfrmCancNFeImportado() override;

  void btnCancelarNFeClick() { EnviaCancelamento(); }

  QPushButton* btnCancelarNFe = nullptr;  // "Enviar Cancelamento"
  int64_t IdImpNF() const { return id_; }

 private:
  std::string XmlAutorizado() override;
  void Configura(TpcnTipoEmissao forma) override;
  const TTabelaNota& Tabela() const override { return kTabelaImpNF; }
  int64_t IdNota() override { return id_; }
  TClientDataSet& Resultados() override;

  TfrmGerArqNFe& gerencia_;
  int64_t id_ = -1;
};
