#pragma once
// TfrmResumoNFeImportado ("Resumo NF-e"): what the file of an imported invoice holds (recipient,
// number, series, items), read from IMPNF_ARQ_IMPORTADO of the management grid's current row,
// and the two values the operator may correct before the transmission: the purpose and the exit
// date. "Gravar Informação" stores both on that invoice's row at once; "Fechar" drops them, so
// no later apply of the grid can carry an abandoned edit. Only an invoice not issued is changed.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Tdm;
class TZUZaNFe;

class TfrmResumoNFeImportado : public QDialog {
 public:
  explicit TfrmResumoNFeImportado(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmResumoNFeImportado() override;

  // Fills the form from the grid's current row; raises "Não foi possivel carregar o arquivo! "
  // followed by the reason.
  void carregaDados();
  // "Gravar Informação": stores the purpose and the exit date (an empty date stores null); a
  // failure is shown as "Erro ao gravar Finalidade da NF-e. " + reason. Closes in every case.
  void btnOKClick();

  QLabel *lblEmpresa = nullptr, *lblRazao = nullptr, *lblCNPJ = nullptr, *lblIE = nullptr,
         *lblFantasia = nullptr, *lblLogradouro = nullptr, *lblBairro = nullptr,
         *lblMunicipio = nullptr, *lblUF = nullptr, *lblNumero = nullptr, *lblSerie = nullptr;
  // "1: NF-e Normal" .. "4: Devolução / Retorno", values "1".."4".
  QComboBox* cbFinalidade = nullptr;
  // dd/mm/yyyy; empty: no exit date.
  QLineEdit* edtDataSaida = nullptr;
  QTableWidget* gridItens = nullptr;
  QPushButton *btnOK = nullptr, *BitBtn1 = nullptr, *btnFechar = nullptr;

  int64_t IdImpNF() const { return id_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Tdm& dm_;
  std::unique_ptr<TZUZaNFe> nfe_;
  int64_t id_ = -1;
};
