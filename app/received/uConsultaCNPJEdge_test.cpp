/*
 * Checks the screen at three depths: the static cutter and decoder alone, the whole dialog over a
 * fake page with prepared answers, and the dialog over a browser engine reading from a test
 * server. The dialog tests run inside exec(), driven by timers started beforehand, and then read
 * what reached the recipient register kept by the fixture. The cards built here have the label and
 * bold-value shape the cutter looks for.
 */
#include "app/received/uConsultaCNPJEdge.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucaddestinatario.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/ui/TMensagem.h"
#include "platform/web/testsupport/ServidorPaginas.h"
#include "platform/web/testsupport/TPaginaFalsa.h"

namespace {

// The fake page's answers are registered under the script's text, so this must equal the screen's
// own constant character by character.
const char* const kScript = "encodeURI(document.documentElement.outerHTML)";

std::string Cartao(const std::string& corpo) { return "<html><body>" + corpo + "</body></html>"; }
std::string Campo(const std::string& rotulo, const std::string& valor) {
  return "<font>" + rotulo + "</font><br><font><b>" + valor + "</b></font>";
}
// The script's answer for a page, as the engine gives it: the JSON string of encodeURI's text.
std::string Resposta(const std::string& html) {
  // The excluded characters are ones encodeURI leaves alone, "+" among them. Quotes and
  // backslashes do become escapes, so the text needs no JSON escaping.
  return "\"" +
         QUrl::toPercentEncoding(QString::fromStdString(html), ";,/?:@&=+$-_.!~*'()#")
             .toStdString() +
         "\"";
}

// The telephone has outer blanks to show that values are trimmed.
const std::string kCompleto =
    Campo("NOME EMPRESARIAL", "ALFA LTDA") + Campo("(NOME DE FANTASIA)", "ALFA") +
    Campo("LOGRADOURO", "R DAS FLORES") + Campo("NÚMERO", "10") + Campo("COMPLEMENTO", "SALA 2") +
    Campo("CEP", "01.001-000") + Campo("BAIRRO/DISTRITO", "CENTRO") +
    Campo("MUNICÍPIO", "São Paulo") + Campo("UF", "SP") + Campo("ENDEREÇO ELETRÔNICO", "a@b.com") +
    Campo("TELEFONE", " (11) 3333-4444 ");

TEST(ConsultaCNPJ, TheFieldCutterTakesEachValueAfterItsLabel) {
  using C = TfrmConsultaCNPJEdge::TCampos;
  // Fields that must not be touched are expected with their starting letters. Without a street the
  // number's search starts at 0 and finds nothing, and so does the telephone's without an e-mail.
  // In the last row the first "UF" lies inside "FUFU" and the next bold value is "RJ", so the
  // later "SP" is not reached.
  struct Row {
    const char* name;
    std::string html;
    C esperado;
  } rows[] = {
      {"a whole card",
       Cartao(kCompleto),
       {"ALFA LTDA", "ALFA", "R DAS FLORES", "10", "SALA 2", "01.001-000", "CENTRO", "São Paulo",
        "SP", "a@b.com", "(11) 3333-4444"}},
      {"no street: number and complement stay",
       Cartao(Campo("NÚMERO", "10") + Campo("COMPLEMENTO", "SALA 2")),
       {"r", "f", "e", "n", "c", "p", "b", "m", "u", "m@", "t"}},
      {"asterisks and punctuation only leave the edit",
       Cartao(Campo("NOME EMPRESARIAL", "** ( ) . - / , **") + Campo("CEP", "01.001-000")),
       {"r", "f", "e", "n", "c", "01.001-000", "b", "m", "u", "m@", "t"}},
      {"no e-mail: no telephone",
       Cartao(Campo("TELEFONE", "1133334444")),
       {"r", "f", "e", "n", "c", "p", "b", "m", "u", "m@", "t"}},
      {"a value without its closing marker",
       Cartao("<font>LOGRADOURO</font><b>RUA SEM FIM"),
       {"r", "f", "e", "n", "c", "p", "b", "m", "u", "m@", "t"}},
      {"UF inside a longer word counts first",
       Cartao("<b>x</b>FUFU<b>RJ</b>" + Campo("UF", "SP")),
       {"r", "f", "e", "n", "c", "p", "b", "m", "RJ", "m@", "t"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A different text in each field shows both a field wrongly written and two fields exchanged.
    C c{"r", "f", "e", "n", "c", "p", "b", "m", "u", "m@", "t"};
    TfrmConsultaCNPJEdge::CortaCampos(r.html, c);
    EXPECT_EQ(c.RazaoSocial, r.esperado.RazaoSocial);
    EXPECT_EQ(c.Fantasia, r.esperado.Fantasia);
    EXPECT_EQ(c.Endereco, r.esperado.Endereco);
    EXPECT_EQ(c.Numero, r.esperado.Numero);
    EXPECT_EQ(c.Complemento, r.esperado.Complemento);
    EXPECT_EQ(c.CEP, r.esperado.CEP);
    EXPECT_EQ(c.Bairro, r.esperado.Bairro);
    EXPECT_EQ(c.Cidade, r.esperado.Cidade);
    EXPECT_EQ(c.UF, r.esperado.UF);
    EXPECT_EQ(c.Email, r.esperado.Email);
    EXPECT_EQ(c.Telefone, r.esperado.Telefone);
  }
  EXPECT_EQ(TfrmConsultaCNPJEdge::HtmlDaResposta("null"), "");
  EXPECT_EQ(TfrmConsultaCNPJEdge::HtmlDaResposta(Resposta("<b>+55 \"é\"</b>")), "<b>+55 \"é\"</b>")
      << "a plus sign stays one";
}

class ConsultaCNPJTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    cadastro = std::make_unique<TfrmCadDestinatario>(*banco.dm);
    cadastro->show();
    cadastro->btnNovoClick();
  }
  // Hides the free Campo, which the fixture's tests therefore call as ::Campo.
  std::string Campo(const char* nome) { return cadastro->DataSet().FieldByName(nome).AsString(); }
  std::string Combo(const char* nome) {
    return static_cast<QComboBox*>(cadastro->Controle(nome))->currentText().toStdString();
  }
  // Declared before the register that uses it: members are destroyed in reverse order, so the
  // register goes first.
  TNFeBanco banco;
  TMensagensGravadas msgs;
  std::unique_ptr<TfrmCadDestinatario> cadastro;
};

TEST_F(ConsultaCNPJTest, ExtractedFieldsGoIntoTheRecipientWithItsStateAndMunicipality) {
  auto pagina = std::make_unique<TPaginaFalsa>();
  // Taken before the move; the dialog then owns the page, so the reference holds as long as `f`
  // does.
  TPaginaFalsa& p = *pagina;
  TfrmConsultaCNPJEdge f(*banco.dm, cadastro.get(), std::move(pagina));
  f.SetCNPJConsultar("11.222.333/0001-81");
  // The card has no street, so its number must not be taken, and its trade name is only asterisks.
  const std::string cartao =
      Cartao(::Campo("NOME EMPRESARIAL", "ALFA LTDA") + ::Campo("(NOME DE FANTASIA)", "********") +
             ::Campo("NÚMERO", "99") + ::Campo("CEP", "01.001-000") +
             ::Campo("MUNICÍPIO", "São Paulo") + ::Campo("UF", "SP") +
             ::Campo("ENDEREÇO ELETRÔNICO", "a@b.com") + ::Campo("TELEFONE", "(11) 3333-4444"));
  p.Respostas[kScript] = Resposta(cartao);
  int r = -1;
  // The zero timer fires once exec() turns the event loop, after the first show has already run
  // FormShow and navigated.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(p.Navegacoes,
              std::vector<std::string>{"https://solucoes.receita.fazenda.gov.br/Servicos/cnpjreva/"
                                       "Cnpjreva_Solicitacao.asp?cnpj=11.222.333/0001-81"});
    EXPECT_FALSE(f.pnCNPJ->isVisible());
    EXPECT_FALSE(f.pnBotaoExtrairDados->isVisible());
    p.Carrega();
    EXPECT_TRUE(f.pnBotaoExtrairDados->isVisible());
    f.btnExtrairDados->click();
    EXPECT_TRUE(f.pnDadosparaImport->isVisible());
    EXPECT_FALSE(f.pnBotaoExtrairDados->isVisible());
    EXPECT_EQ(f.edtRazaoSocial->text().toStdString(), "ALFA LTDA");
    EXPECT_EQ(f.edtFantasia->text().toStdString(), "") << "asterisks leave it";
    EXPECT_EQ(f.edtNumero->text().toStdString(), "") << "no street, no number";
    // the operator corrects a field before copying
    f.edtFantasia->setFocus();
    QTest::keyClicks(f.edtFantasia, "ALFA");
    f.btnAtualizarDados->click();
  });
  r = f.exec();
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_TRUE(msgs.Exibidas.empty());
  EXPECT_EQ(Campo("DEST_RAZAO"), "ALFA LTDA");
  EXPECT_EQ(Campo("DEST_NOME_FANTASIA"), "ALFA");
  EXPECT_EQ(Campo("DEST_LOGRADOURO"), "");
  // The postal code loses its punctuation in the copy; the telephone below keeps it.
  EXPECT_EQ(Campo("DEST_CEP"), "01001000");
  EXPECT_EQ(Campo("DEST_EMAIL"), "a@b.com");
  EXPECT_EQ(Campo("DEST_TELEFONE"), "(11) 3333-4444");
  EXPECT_EQ(Combo("edtUF"), "SP");
  EXPECT_EQ(Combo("edtMunicipio"), "São Paulo");
  EXPECT_FALSE(Campo("DEST_FK_MUNICIPIO").empty());
}

TEST_F(ConsultaCNPJTest, AStateOrCityNotInTheRegisterLeavesItsChoiceAndANullAnswerFillsNothing) {
  auto pagina = std::make_unique<TPaginaFalsa>();
  TPaginaFalsa& p = *pagina;
  TfrmConsultaCNPJEdge f(*banco.dm, cadastro.get(), std::move(pagina));
  f.SetCNPJConsultar("11.222.333/0001-81");
  int r = -1;
  QTimer::singleShot(0, [&] {
    // A null answer changes neither the edits nor the extract button, so the same dialog can be
    // given a second answer.
    p.Respostas[kScript] = "null";
    p.Carrega();
    f.btnExtrairDados->click();
    EXPECT_FALSE(f.pnDadosparaImport->isVisible());
    EXPECT_EQ(f.edtRazaoSocial->text().toStdString(), "");
    // "XX" matches no state, and "SAO PAULO" differs from "São Paulo" in accent and case. The copy
    // still ends in acceptance.
    p.Respostas[kScript] =
        Resposta(Cartao(::Campo("MUNICÍPIO", "SAO PAULO") + ::Campo("UF", "XX")));
    f.btnExtrairDados->click();
    EXPECT_EQ(f.edtCidade->text().toStdString(), "SAO PAULO");
    f.btnAtualizarDados->click();
  });
  r = f.exec();
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(Combo("edtUF"), "");
  EXPECT_EQ(Combo("edtMunicipio"), "");
  EXPECT_TRUE(Campo("DEST_FK_UF").empty());
}

TEST_F(ConsultaCNPJTest, NavegadorReadsTheFixtureCardOverHttps) {
  EXIGE_NAVEGADOR();
  TServidorPaginas srv("testdata/receita", (banco.pasta.Folder() / "pedidos.log").string());
  // Must come before the dialog is shown, when the address is built from this setting.
  TacUtils::escreveKey("hostReceitaCNPJ", srv.Host());
  // Keeps the browser's data out of the user's own folder; declared before the dialog, it is
  // destroyed after the page.
  teste::TPastaTemporaria dados;
  auto pagina = std::make_unique<TPaginaWebEngine>(dados.Pasta().string());
  TPaginaWebEngine& p = *pagina;
  TfrmConsultaCNPJEdge f(*banco.dm, cadastro.get(), std::move(pagina));
  f.SetCNPJConsultar("11.222.333/0001-81");
  int passo = 0;
  QTimer operador;
  // Plays the operator by polling. Step 0 waits for the loaded form and submits it; step 1 waits
  // until the "consultar" element is gone, because the extract button, visible since the first
  // load, does not tell the two pages apart.
  QObject::connect(&operador, &QTimer::timeout, [&] {
    // An EPaginaWeb raised while a step is still waiting is dropped, and the next tick, 200 ms
    // later, tries again.
    try {
      if (passo == 0 && f.pnBotaoExtrairDados->isVisible() && p.ExisteElemento("consultar")) {
        // Advanced before the call, so a tick that arrives during it does not submit twice.
        passo = 1;
        p.Clica("consultar");  // the operator's submission
      } else if (passo == 1 && p.ExisteElemento("consultar") == false &&
                 f.pnBotaoExtrairDados->isVisible()) {
        passo = 2;
        f.btnExtrairDados->click();
        EXPECT_EQ(f.edtRazaoSocial->text().toStdString(), "ALFA COMÉRCIO DE PEÇAS LTDA");
        EXPECT_EQ(f.edtFantasia->text().toStdString(), "");
        EXPECT_EQ(f.edtNumero->text().toStdString(), "1.250");
        EXPECT_EQ(f.edtComplemento->text().toStdString(), "SALA 2");
        if (const char* captura = std::getenv("TESSALY_CAPTURA"))
          f.grab().save(QString("%1/cnpj-extraido.png").arg(captura));
        f.btnAtualizarDados->click();
      }
    } catch (const EPaginaWeb&) {
    }
  });
  operador.start(200);
  // Ends a run that hangs for 120 seconds with a code other than Accepted, so the test fails
  // instead of waiting on.
  QTimer::singleShot(120000, &f, [&] { f.done(99); });
  EXPECT_EQ(f.exec(), QDialog::Accepted);
  // One request for the form and one for the card, in that order; extracting and copying ask the
  // server for nothing.
  EXPECT_EQ(srv.Pedidos(),
            "/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp?cnpj=11.222.333/0001-81\n"
            "/Servicos/cnpjreva/Cnpjreva_Comprovante.asp\n");
  EXPECT_EQ(Campo("DEST_RAZAO"), "ALFA COMÉRCIO DE PEÇAS LTDA");
  EXPECT_EQ(Campo("DEST_LOGRADOURO"), "R DAS FLORES");
  EXPECT_EQ(Campo("DEST_NUMERO"), "1.250");
  EXPECT_EQ(Campo("DEST_CEP"), "01001000");
  EXPECT_EQ(Campo("DEST_BAIRRO"), "CENTRO");
  EXPECT_EQ(Campo("DEST_EMAIL"), "contato@alfa.com.br");
  EXPECT_EQ(Campo("DEST_TELEFONE"), "(11) 3333-4444");
  EXPECT_EQ(Combo("edtUF"), "SP");
  EXPECT_EQ(Combo("edtMunicipio"), "São Paulo");
  EXPECT_TRUE(msgs.Exibidas.empty());
}

}  // namespace
