#pragma once
// Test support of the registers with an address: a program folder with the suite's database,
// the company 5 selected (CNPJ 11.222.333/0001-81, São Paulo - SP), the postal-code fake
// installed, and the operator's hands: filling a control as typing or choosing does, and
// clicking a button, which answers the text of the "Atenção" box it showed.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/CEPFalso.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/ucadastro.h"
#include "app/core/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

class TRegistroTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    TSuiteFolder::CopySuiteDatabase(pasta_.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta_.Folder() / "t.fdb").string());
    ASSERT_TRUE(dm_.VerificaConexaoBancoDados());
    Exec(
        "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao, "
        "emp_fk_municipio) values (5, '11222333000181', 'Razão', 'Fantasia', 'A', " +
        Municipio("São Paulo", "SP") + ")");
    Exec("alter sequence gen_empresa restart with 10");
    dm = &dm_;
    idEmpresa = dm_.idEmpresa = "5";
    cnpjEmpresa = "11.222.333/0001-81";
    ufEmpresa = "SP";
    tituloEmpresa = "[ Razão ] | [ Fantasia ]";
  }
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
  // MI_ID of a municipality as SQL text.
  std::string Municipio(const std::string& nome, const std::string& uf) {
    return Valor(
        "select m.mi_id from municipios_ibge m join uf on uf.uf_id = m.mi_fk_uf where "
        "m.mi_nome = '" +
        nome + "' and uf.uf_sigla = '" + uf + "'");
  }
  static void Preenche(TfrmCadastro& f, const std::string& controle, const std::string& valor) {
    QWidget* w = f.Controle(controle);
    if (!w) w = f.findChild<QWidget*>(QString::fromStdString(controle));
    ASSERT_NE(w, nullptr) << controle;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setText(QString::fromStdString(valor));
      emit e->textEdited(e->text());
      emit e->editingFinished();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      m->setPlainText(QString::fromStdString(valor));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      int i = valor.empty() ? -1 : c->findText(QString::fromStdString(valor));
      ASSERT_TRUE(valor.empty() || i >= 0) << controle << ": " << valor;
      c->setCurrentIndex(i);
      if (i >= 0) emit c->activated(i);
    }
  }
  // Clicks as the operator does; the text of the "Atenção" OK box it showed, or "".
  std::string Clica(QPushButton* b) {
    size_t antes = msgs_.Exibidas.size();
    b->setEnabled(true);
    b->click();
    for (size_t i = antes; i < msgs_.Exibidas.size(); ++i)
      if (msgs_.Exibidas[i].Titulo == "Atenção" && msgs_.Exibidas[i].Botoes == TMsgBotoes::mbOK)
        return msgs_.Exibidas[i].Texto;
    return "";
  }

  TSuiteFolder pasta_;
  Tdm dm_{"TessalyNFe"};
  TMensagensGravadas msgs_;
  TCEPFalso cep_;
};
