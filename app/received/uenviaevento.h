#pragma once
// TfrmEnviaEvento: sends the recipient's event chosen on the received-documents screen for the
// documents of its work list (the store's cdsManifestar), one event per request: the four NF-e
// manifest events or the CT-e disagreement. Each work row ends with its outcome; each accepted
// event is recorded in the store (manifest letter, dfe_eventos, dfe_usuario_manifestou, all or
// nothing) and an NF-e without stored XML gets it downloaded.
//
// Sound behaviour where the documented screen went wrong:
// - the run works on a connection and components of its own; the work list and the error list
//   are changed only on the interface thread, from the outcomes the worker hands over, and the
//   screen neither closes nor opens an error while the run goes on;
// - a refused set-up (schema folder, configuration row, TLS setting) is reported in the
//   "Atenção" box with its reason and the screen is usable again;
// - an event SEFAZ accepted whose recording failed is retried; when it still fails the row reads
//   "aceito. evento não gravado..." (a resend would only get 573) and "Gravar Pendentes" records
//   it again later;
// - CT-e 134 is accepted, NF-e 656 is a rejection with its error entry, and a send that failed
//   before any reply item carries the raised error's message;
// - the homologation band shows whenever the manifest environment is not production.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/data/TClientDataSet.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataSetModel;
class TdmDFe;
class TZUZaNFe;
class TConsultaDistribuicaoDFe;
namespace tela_ferramenta {
class TTrabalhoFundo;
}

// The letter of the event the next opening sends ("F", "D", "N", "C" or "O").
extern std::string TipoEventoManifestacao;

// The CT-e disagreement event (610110) as this screen sends it.
struct TDesacordoCTe {
  bool Producao = false;
  std::string chCTe;
  std::string CNPJ;  // digits
  TDateTime dhEvento;
  int cOrgao = 0;    // the key's state
  std::string UF;    // that state's acronym
  std::string xObs;  // 15 to 255 characters
};

// The CT-e event service: sends one disagreement event with the certificate and TLS settings of
// `componente` (already configured) and returns its reply's status and reason. Raises the
// component's error for a transport, signing or schema failure.
class IEventoCTe {
 public:
  virtual ~IEventoCTe() = default;
  virtual void EnviarDesacordo(TZUZaNFe& componente, const TDesacordoCTe& evento, int& cStat,
                               std::string& xMotivo) = 0;
};
// The CT-e component's event service: each send copies the settings of `componente` onto a CT-e
// component of its own and sends the event signed and checked against the event schemas; a
// refusal returns its status and reason. `tabela`, when given, is the address table in place of
// the CT-e's own.
std::unique_ptr<IEventoCTe> NovoEventoCTeZUZa(std::vector<std::string> tabela = {});
// Makes the service of a run; the default is NovoEventoCTeZUZa(). Tests set a stand-in or point
// the real one at their server.
extern std::function<std::unique_ptr<IEventoCTe>()> NovoEventoCTe;

class TfrmEnviaEvento : public QDialog {
 public:
  explicit TfrmEnviaEvento(TdmDFe& dmDFe, QWidget* parent = nullptr);
  ~TfrmEnviaEvento() override;

  void btnManifestarClick();
  void gridNotasDblClick();
  void btnGravarPendentesClick();
  bool Ocupado() const;

  QLabel *lblTituloEvento = nullptr, *lblEmpresaAtiva = nullptr;
  QFrame *pnAmbiente = nullptr, *pnJustificatvia = nullptr, *pnCarregando = nullptr;
  QPlainTextEdit* edtJustificativa = nullptr;
  QTableView* gridNotas = nullptr;
  QPushButton *btnManifestar = nullptr, *btnCancelar = nullptr, *btnFechar = nullptr,
              *btnGravarPendentes = nullptr;
  QProgressBar* ProgressBar = nullptr;
  // The error list: idDFe and Mesagem.
  TClientDataSet cdsErro;

  // Tests: adjusts the run's components (servers, schemas) after the set-up.
  std::function<void(TConsultaDistribuicaoDFe&)> Preparar;
  // Tests: called before each recording attempt, on the worker; raising makes it fail.
  std::function<void(int64_t idDFe)> AntesDeGravar;

  // One work row as the worker gets it, and what it hands back.
  struct TItem {
    int Linha = 0;  // RecNo in the work list
    int64_t IdDFe = 0;
    std::string Chave;
    int TipoEvento = 0;
  };
  struct TDesfecho {
    std::string Status;  // empty: the row keeps its status
    std::string Erro;    // empty: no error entry
    bool Pendente = false;
  };

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Aplica(const TItem& item, const TDesfecho& d, const std::string& justificativa);
  void Fim(const std::string& erro);
  void AdicionaErro(int64_t idDFe, const std::string& msg);

  TdmDFe& dm_;
  std::unique_ptr<TDataSetModel> model_;
  std::vector<TItem> pendentes_;
  std::string justificativaPendentes_;
  // last: its thread is waited for before anything it uses goes
  std::unique_ptr<tela_ferramenta::TTrabalhoFundo> trabalho_;
};
