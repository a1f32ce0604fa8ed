/*
 * Checks the Script window's run when the configured database path lies in a folder that does not
 * exist.
 */
#include "programs/script/uprincipal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "app/script/testsupport/ScriptTeste.h"
#include "platform/data/TSQLQuery.h"

TEST_F(ScriptTest, WithoutAConnectionNoFileIsTouched) {
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, (dir_ / "nao" / "existe.fdb").string());
  Write("0001_a.sql", "CREATE TABLE A (A_ID INTEGER);\n");
  script::TfrmPrincipal form;
  // The quit that Executa schedules needs no reading time here.
  form.EsperaFinalMs = 0;
  EXPECT_EQ(form.Executa(), -1);
  EXPECT_EQ(form.edtScript->toPlainText().toStdString(),
            "INICIANDO CONEXÃO COM O BANCO DE DADOS...\nCAMINHO DO BANCO DE DADOS... " +
                (dir_ / "nao" / "existe.fdb").string());
  EXPECT_EQ(Left(), std::vector<std::string>{"0001_a.sql"});
  // The failed connection must not create the missing folder on the way.
  EXPECT_FALSE(fs::exists(dir_ / "nao"));
}
