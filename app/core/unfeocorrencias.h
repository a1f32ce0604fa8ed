#pragma once
// TfrmNFeOcorrencias ("NF-e Ocorrências"): shows the problems of an emission run for one
// invoice, one per row, long texts wrapped. The caller hands over the reasons it filtered.

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

// Which screen's list is shown (only the caption of the status bar differs).
enum class TFormulario { tEmiteNFe, tTransmiteNFe, tNFSe };

class TfrmNFeOcorrencias : public QDialog {
 public:
  explicit TfrmNFeOcorrencias(QWidget* parent = nullptr);

  // Fills the grid with the reasons and shows the dialog modally.
  void ChamaForm(TFormulario iFormulario, const std::vector<std::string>& motivos);
  void Carrega(const std::vector<std::string>& motivos);

  QLabel *lblInfo, *lblEmpresaAtiva;
  QTableWidget* gridOcorrencias;
  QPushButton *btnFechar, *btnFecharTitulo;
  QStatusBar* stbStatus;

 protected:
  void showEvent(QShowEvent* e) override;
};
