#pragma once
// TfrmConfigBase: the modal dialog "Configuração da Base de Dados" that the start-up opens when
// the database cannot be found or opened. The operator chooses a local file or a server ("IP /
// Nome Servidor" plus the file on the server); OK stores the location in the suite's settings
// (also when the connection then fails, so that the next start tries it again) and connects.
// A failed connection keeps the dialog open with its message; "Cancelar" rejects the dialog,
// after which the start-up ends the program.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

class TfrmConfigBase : public QDialog {
 public:
  TfrmConfigBase(Tdm& dm, QWidget* parent = nullptr);

  QComboBox* cbServidor = nullptr;  // "Local" / "Remoto"
  QLabel* lblServidor = nullptr;
  QLineEdit* edtServidor = nullptr;  // "IP / Nome Servidor"
  QLineEdit* edtArquivo = nullptr;   // "Arquivo do Banco de Dados"
  QPushButton* btnProcurar = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  // The OK button: true when connected (the dialog is then accepted).
  bool Confirma();
  // The location OK stores: the file as typed, or host ":" file with nothing trimmed.
  std::string Local() const;
  // Shows a stored location ("/path/file.fdb", "host:/path", "host/port:/path") for the operator
  // to correct; the settings' "NNN" (none) leaves the dialog empty.
  void MostraLocal(const std::string& local);

 private:
  void ServidorMudou();
  void Procura();
  Tdm& dm_;
};
