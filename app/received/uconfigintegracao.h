#pragma once
// TfrmConfigIntegracao ("Configuração do processo de integração"): the integration settings,
// one row for the whole database: the folder the XML files are read from, the folder processed
// files go to and the reading interval. The first save creates the row (key from
// GERA_ID_CONF_INTEGRACAO, interval "10" unless another is chosen).
//
// "OK" refuses a folder that does not exist (an empty one included) with its message and the
// focus on its edit, and saves nothing then; a database that refuses the row is reported as
// "Ocorreu um erro ao gravar informações da configuração. " with the reason, and the screen
// stays open. "Fechar" drops what was typed.

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class Tdm;
class TdmCustVerdanta;

class TfrmConfigIntegracao : public QDialog {
 public:
  static constexpr const char* kSemLeitura =
      "Local da leitura do arquivo xml informado não existe!";
  static constexpr const char* kSemProcessados =
      "Local arquivos xml processados informado não existe!";
  static constexpr const char* kErroGravar =
      "Ocorreu um erro ao gravar informações da configuração. ";

  TfrmConfigIntegracao(Tdm& dm, TdmCustVerdanta& dados, QWidget* parent = nullptr);
  ~TfrmConfigIntegracao() override;

  // The interval items and their stored codes ("2 HORAS" is "12", "3 HORAS" "18").
  static const std::vector<std::pair<const char*, const char*>>& Intervalos();

  void FormShow();
  void btnOKClick();
  void btnFecharClick();

  QTabWidget* PageControl1 = nullptr;
  QLineEdit *edtLocalLeituraArquivoXML = nullptr, *edtLocalArquivosProcessados = nullptr;
  QToolButton *btnPastaLeitura = nullptr, *btnPastaProcessados = nullptr;
  QComboBox* edtTempoLeitura = nullptr;
  QPushButton *btnOK = nullptr, *btnFechar = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  Tdm& dm_;
  TdmCustVerdanta& dados_;
  bool mostrou_ = false;
};
