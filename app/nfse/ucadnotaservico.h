#pragma once
// TfrmCadNotaServico ("Nota Serviço"): composes one service invoice in cdsCadNFSe: the taker
// (chosen from the customer register, searched by a typed text that is bound, never joined into
// the statement), taxation type, competence, company activity, state and municipality where the
// service was rendered, the description, and its service lines in cdsCadNFSeServico: several
// through the line form when the provider of the company's municipality takes a list of items,
// else one line on the "Serviço / Impostos" tab, computed as the line form computes, with the
// line form's "ISS Devido no Destino" (the taker withholds the ISS).
//
// "RESUMO" checks the taker, taxation, municipality, activity and description (each refusal in an
// "Atenção" box, nothing written), then writes the note and its lines and stores the note's
// totals as the sums of its stored lines. Failures of the database are shown with the prefix
// "Ocorreu um erro ao gravar os dados da nota! " and leave the note open.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "app/nfse/internal/RegistroNFSe.h"
#include "platform/ui/TRotuloResumido.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Tdm;
class TDataSetModel;
class TDBControles;
class TfrmServicoNFSe;

class TfrmCadNotaServico : public QDialog {
 public:
  explicit TfrmCadNotaServico(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCadNotaServico() override;

  // "I" a new note, "A" the note `idNota`; prepares and shows the form modally.
  int ChamaForm(const std::string& iOperacao, int64_t idNota = 0);
  void Prepara(const std::string& iOperacao, int64_t idNota = 0);

  // The customers whose CNPJ/CPF, name, trade name or municipality contain the text.
  void CarregaDestinatario(const std::string& texto);
  void IncluiDadosDestinatario(const nfse_interno::TRegistro& d);
  void LimpaDadosDestinatario();
  void edtComboDestinatarioChange();
  void edtUFNFSeChange();
  void edtServicoChange();
  void btnIncluirClick();
  void btnAlterarClick();
  void btnResumoNFeClick();  // raises with the operator's text
  bool ListaDeServicos() const { return lista_; }
  // Opens the line form (tests drive it); set by the form while it runs.
  TfrmServicoNFSe* frmServico = nullptr;

  QLabel *lblEmpresaAtiva, *pnAmbiente;
  // "Provedor: ..." on one line, cut to the form's width; the whole text in its tool tip.
  TRotuloResumido* lblProvedor;
  QLineEdit *edtPesquisaDestinatario, *edtNomeFantasia, *edtRazaoSocial, *edtCidade;
  QComboBox *edtComboDestinatario, *edtTributacao, *edtAtividade, *edtUFNFSe, *edtMuincipioNFSe,
      *edtServico;
  QDateEdit* edtCompetencia;
  QPlainTextEdit* memoDetalhamento;
  QTabWidget* pgcServicos;
  QWidget *tbsListaServico, *tbsServicoUnitario;
  QTableView* gridServicos;
  QLineEdit *edtValorServico, *edtAliqISS, *edtAliqPIS, *edtAliqCOFINS, *edtAliqINSS, *edtAliqCSLL,
      *edtAliqIR, *edtValorISS, *edtValorPIS, *edtValorCOFINS, *edtValorINSS, *edtValorCSLL,
      *edtValorIR;
  QCheckBox* chkIssDevido;  // "ISS Devido no Destino" of the single line
  QPushButton *btnIncluir, *btnAlterar, *btnExcluir, *btnResumoNFe, *btnFechar, *btnFecharTopo;

 protected:
  void reject() override;

 private:
  void AbreNota(int64_t id);
  void AbreServicosNota(int64_t id);
  void CarregaLookups();
  void CarregaMunicipios();
  void GravaLinhaUnica();
  void AbreLinha(const std::string& tipo);
  void Descarta();
  Tdm& dm_;
  std::unique_ptr<TDBControles> ctlNota_, ctlLinha_;
  std::unique_ptr<TDataSetModel> modelo_;
  std::vector<nfse_interno::TRegistro> destinatarios_;
  nfse_interno::TRegistro empresa_;
  bool lista_ = false;
  bool carregando_ = false;
};
