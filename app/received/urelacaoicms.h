#pragma once
// TfrmRelacaoICMS ("ICMS - UF Origem x UF Destino"): the interstate ICMS rate of every stored
// pair of states as a matrix, states of origin down and of destination across (ascending
// abbreviation, "EX" left out), edited in place and written back. Only the rates of pairs the
// table already holds are written; the screen creates and deletes no pair, and a value typed
// into the cell of a pair that is not stored is not saved.
//
// "Atualizar" reads the states and pairs, "Grava Dados" writes the changed rates; each runs in
// the background on a connection of its own while the wait panel shows, one at a time (the
// buttons and closing wait for it). A save writes all changed rates in one transaction or none:
// an emptied cell of a stored pair is refused before anything is written, and a rate that
// someone else changed since the matrix was read is reported by its pair (the matrix must be
// read again) instead of being overwritten or dropped. Failures read "Erro. " and the reason.

#include <QDialog>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"

class QPushButton;
class QTableView;
class QLabel;
class TDataSetModel;
class Tdm;
namespace tela_ferramenta {
class TEspera;
class TTrabalhoFundo;
}  // namespace tela_ferramenta

class TfrmRelacaoICMS : public QDialog {
 public:
  explicit TfrmRelacaoICMS(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmRelacaoICMS() override;

  void btnAtualizarClick();
  void btnGravarClick();
  // The load and the save themselves (run in the background by the buttons); they work on
  // the connection given.
  void setColunasClient(TDBConnection& c);
  void GravaDados(TDBConnection& c);
  bool Aguarde() const { return aguarde_; }
  void SetAguarde(bool on);
  bool Ocupado() const;

  // The working table: "UF" and one rate column per state; null before the first load.
  TClientDataSet* cdsTempICMS() { return temp_.get(); }

  QLabel* lblEmpresaAtiva = nullptr;
  QPushButton *btnGravar = nullptr, *btnAtualizar = nullptr, *btnSair = nullptr,
              *btnMinimizar = nullptr, *btnMaximizar = nullptr;
  QTableView* gridRelacao = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  struct TPar {
    int64_t id = 0;
    TDecimal aliquota;
    bool nula = true;
  };
  void Inicia(bool gravar);
  void Liga();
  void Desliga();
  void AtualizaBotoes();
  Tdm& dm_;
  // the states and stored pairs read by the last load ("SP" + "RJ" -> pair)
  std::vector<std::string> ufs_;
  std::map<std::pair<std::string, std::string>, TPar> pares_;
  // the rates the save writes, gathered on the interface thread
  std::vector<std::pair<std::pair<std::string, std::string>, TDecimal>> mudancas_;
  std::unique_ptr<TClientDataSet> temp_;
  std::unique_ptr<TDataSetModel> model_;
  std::unique_ptr<tela_ferramenta::TEspera> espera_;
  bool aguarde_ = false;
  bool mostrou_ = false;
  std::unique_ptr<tela_ferramenta::TTrabalhoFundo> trabalho_;
};
