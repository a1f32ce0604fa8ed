/*
 * Lets the operator point the program at its database, either a local file or a file on a server.
 * The two boxes and the combo are joined into one text by Local and taken apart again by
 * MostraLocal. Confirma stores that text in the settings, reads it back into dm_.caminhoBaseDados
 * and connects with it; the OK button closes the dialog only when Confirma returns true.
 */
#include "app/core/uconfigbase.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "platform/ui/TMensagem.h"

TfrmConfigBase::TfrmConfigBase(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName("frmConfigBase");
  setWindowTitle(QString::fromUtf8("Configuração da Base de Dados"));
  setModal(true);
  auto* form = new QFormLayout;
  cbServidor = new QComboBox(this);
  cbServidor->addItems({"Local", "Remoto"});
  form->addRow("Servidor", cbServidor);
  lblServidor = new QLabel("IP / Nome Servidor", this);
  edtServidor = new QLineEdit(this);
  form->addRow(lblServidor, edtServidor);
  edtArquivo = new QLineEdit(this);
  // room for a whole path such as /home/<user>/TessalyNFe/Base/TessalyNFe.fdb
  edtArquivo->setMinimumWidth(edtArquivo->fontMetrics().horizontalAdvance(QString(60, 'x')));
  edtArquivo->setMaxLength(500);
  btnProcurar = new QPushButton("...", this);
  auto* arquivo = new QHBoxLayout;
  arquivo->addWidget(edtArquivo);
  arquivo->addWidget(btnProcurar);
  form->addRow("Arquivo do Banco de Dados", arquivo);
  btnOK = new QPushButton("OK", this);
  btnCancelar = new QPushButton("Cancelar", this);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(botoes);
  lblServidor->setVisible(false);
  edtServidor->setVisible(false);

  // Connected after the items are added, so filling the combo does not run ServidorMudou; that is
  // why the server row is hidden by hand just above.
  connect(cbServidor, &QComboBox::currentIndexChanged, this, [this] { ServidorMudou(); });
  connect(btnProcurar, &QPushButton::clicked, this, [this] { Procura(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (Confirma()) accept();
  });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmConfigBase::ServidorMudou() {
  const bool remoto = cbServidor->currentText() == "Remoto";
  lblServidor->setVisible(remoto);
  edtServidor->setVisible(remoto);
  // Each change to "Remoto" starts with an empty server name, so a caller that fills the box must
  // do it after choosing the item.
  if (remoto) edtServidor->clear();
}

void TfrmConfigBase::Procura() {
  QString f = QFileDialog::getOpenFileName(
      this, QString(), QString(), "Arquivo de banco de dados (*.fdb);;Todos os arquivos (*)");
  if (!f.isEmpty()) edtArquivo->setText(f);
}

std::string TfrmConfigBase::Local() const {
  if (cbServidor->currentText() == "Remoto")
    return edtServidor->text().toStdString() + ":" + edtArquivo->text().toStdString();
  return edtArquivo->text().toStdString();
}

void TfrmConfigBase::MostraLocal(const std::string& local) {
  if (local.empty() || local == "NNN") return;
  // The first colon parts server and file: in "srv/3050:/dados/a.fdb" it is at 8, giving
  // "srv/3050" and "/dados/a.fdb".
  const size_t dois = local.find(':');
  // a local file starts with "/" (a server's name never does)
  const bool remoto = local[0] != '/' && dois != std::string::npos && dois > 0;
  cbServidor->setCurrentIndex(remoto ? 1 : 0);  // "Remoto" clears the server's box
  if (remoto) {
    edtServidor->setText(QString::fromStdString(local.substr(0, dois)));
    edtArquivo->setText(QString::fromStdString(local.substr(dois + 1)));
  } else {
    edtArquivo->setText(QString::fromStdString(local));
  }
}

// Storing and connecting have separate try blocks, because a failure in each needs its own
// message. The location is written before the connection is tried, so a failed connection does not
// undo it.
bool TfrmConfigBase::Confirma() {
  try {
    TacUtils::escreveKey(dm_.NomeValorCaminho(), Local());
    dm_.caminhoBaseDados = TacUtils::leKey(dm_.NomeValorCaminho(), "NNN");
  } catch (const std::exception& e) {
    TMensagem::Atencao(std::string("Erro. ") + e.what(), TMsgIcone::miErro);
    return false;
  }
  try {
    return TacUtils::conecta(dm_.FDConexao, dm_.caminhoBaseDados);
  } catch (const std::exception&) {
    TMensagem::Atencao(
        "Não foi possivel fazer a conexão com o banco de dados.\rPor favor verifique o caminho "
        "informado.",
        TMsgIcone::miErro);
    edtArquivo->setFocus();
    return false;
  }
}
