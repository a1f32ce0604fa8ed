#pragma once
// Test support of the register forms. TBaseRegistroTeste: a program folder with the suite's
// database, connected, company 5 as the working context (its row is not stored), and the
// operator's hands: typing into a control key by key, filling one by typing or by choosing with
// the mouse, and clicking a button with the mouse, which answers the text of the "Atenção" box
// it showed. TRegistroTeste, for the registers with an address, adds the company's row (CNPJ
// 11.222.333/0001-81, São Paulo - SP) and the postal-code fake.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <string>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/CEPFalso.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

class TBaseRegistroTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta_.Folder() / "t.fdb").string());
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
    dm = &dm_;
    idEmpresa = dm_.idEmpresa = "5";
    tituloEmpresa = "[ Razão ] | [ Fantasia ]";
    Cadastros();
  }
  // The rows a fixture starts from, stored once the database is open.
  virtual void Cadastros() {}
  void TearDown() override {
    dm = nullptr;
    LimpaContexto();
  }
  void Exec(const std::string& sql) { TSQLQuery::Exec(dm_.FDConexao, sql, {}); }
  std::string Valor(const std::string& sql) {
    TSQLQuery q(dm_.FDConexao);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<nenhuma linha>" : q.Rows().at(0).at(0).AsString();
  }
  // Types the text into a line edit key by key, over what it held, without leaving it.
  static void Digita(QWidget* w, const std::string& v) {
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr);
    operador::Digita(e, QString::fromStdString(v), false);
  }
  // Fills a control as the operator does: a line edit typed over and left with Tab, a memo
  // typed over, a combo's entry chosen with the mouse in its open list.
  static void Preenche(TfrmCadastro& f, const std::string& controle, const std::string& valor) {
    QWidget* w = f.Controle(controle);
    if (!w) w = f.findChild<QWidget*>(QString::fromStdString(controle));
    ASSERT_NE(w, nullptr) << controle;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      operador::Digita(e, QString::fromStdString(valor));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      operador::Reescreve(m, QString::fromStdString(valor));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (valor.empty()) {
        // no entry at all: the list offers none to click, the combo is emptied
        c->setCurrentIndex(-1);
        return;
      }
      ASSERT_GE(c->findText(QString::fromStdString(valor)), 0) << controle << ": " << valor;
      ASSERT_TRUE(operador::EscolheComMouse(c, QString::fromStdString(valor)))
          << controle << ": " << valor;
      ASSERT_EQ(c->currentText().toStdString(), valor) << controle;
    }
  }
  // A click on row `linha` of a list, as the operator picks it.
  static void ClicaLinha(QTableView* grade, int linha) {
    const QModelIndex i = grade->model()->index(linha, 0);
    grade->scrollTo(i);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grade->visualRect(i).center());
  }
  // The text of the first "Atenção" OK box shown since `antes` messages, or "".
  std::string Ultima(size_t antes) {
    for (size_t i = antes; i < msgs_.Exibidas.size(); ++i)
      if (msgs_.Exibidas[i].Titulo == "Atenção" && msgs_.Exibidas[i].Botoes == TMsgBotoes::mbOK)
        return msgs_.Exibidas[i].Texto;
    return "";
  }
  // Clicks as the operator does; the text of the "Atenção" OK box it showed, or "" (a postal
  // code search the click started is waited for).
  std::string Clica(QPushButton* b) {
    size_t antes = msgs_.Exibidas.size();
    operador::Clica(b);
    EsperaCEP();
    return Ultima(antes);
  }
  // Runs the event loop until no postal-code search runs.
  static void EsperaCEP() {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (TZUZaCEP::BuscasEmAndamento() > 0 && std::chrono::steady_clock::now() < fim) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  TSuiteFolder pasta_;
  Tdm dm_{"TessalyNFe"};
  TMensagensGravadas msgs_;
};

class TRegistroTeste : public TBaseRegistroTeste {
 protected:
  void Cadastros() override {
    Exec(
        "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao, "
        "emp_fk_municipio) values (5, '11222333000181', 'Razão', 'Fantasia', 'A', " +
        Municipio("São Paulo", "SP") + ")");
    Exec("alter sequence gen_empresa restart with 10");
    cnpjEmpresa = "11.222.333/0001-81";
    ufEmpresa = "SP";
  }
  // MI_ID of a municipality as SQL text.
  std::string Municipio(const std::string& nome, const std::string& uf) {
    return Valor(
        "select m.mi_id from municipios_ibge m join uf on uf.uf_id = m.mi_fk_uf where "
        "m.mi_nome = '" +
        nome + "' and uf.uf_sigla = '" + uf + "'");
  }

  TCEPFalso cep_;
};
