// The carrier and pickup-place registers on the suite's database: the document checks of the
// carrier, its state registration box, carriers abroad, the picker's refusal of an inactive
// carrier, the postal-code fill, and the pickup place's required fields and hidden CNPJ.
#include "app/core/ucadtransportadora.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>

#include "app/core/testsupport/RegistroTeste.h"
#include "app/core/ucadlocalretirada.h"

namespace {

// Runs on the TRegistroTeste fixture, from which the tests take the database, the recorded
// messages and the postal-code answers.
class CadTransportadoraTest : public TRegistroTeste {
 protected:
  // The window is shown and made active because Qt gives the keyboard focus to widgets of the
  // active window, and the checks on leaving a box depend on focus. The caller owns the form,
  // which is destroyed at the end of its scope.
  std::unique_ptr<TfrmCadTransportadora> Abre() {
    auto f = std::make_unique<TfrmCadTransportadora>(dm_);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
  }
};

}  // namespace

TEST_F(CadTransportadoraTest, DocumentsAreCheckedByTheirLength) {
  // An empty mensagem means the row must be saved; otherwise it is the exact text expected from
  // the save button.
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> valores;
    std::string mensagem;
    std::string documento;  // stored TRANS_CNPJ_CPF when saved
  } rows[] = {
      {"no name", {{"edtCNPJ", "11222333000181"}}, "Informe a Razão Social antes de gravar.", ""},
      {"name only", {{"edtRazaoSocial", "Só Nome"}}, "", ""},
      {"CPF typed with its punctuation",
       {{"edtRazaoSocial", "Pessoa"}, {"edtCNPJ", "529.982.247-25"}},
       "",
       "529.982.247-25"},
      {"CPF with a wrong digit",
       {{"edtRazaoSocial", "Pessoa"}, {"edtCNPJ", "52998224726"}},
       "O CPF informado é inválido!\rPor favor verifique!",
       ""},
      {"fourteen digits are a CNPJ",
       {{"edtRazaoSocial", "Empresa"}, {"edtCNPJ", "11222333000181"}},
       "",
       "11.222.333/0001-81"},
      {"CNPJ with a wrong digit",
       {{"edtRazaoSocial", "Empresa"}, {"edtCNPJ", "11222333000182"}},
       "O CNPJ informado é inválido!\rPor favor verifique!",
       ""},
      {"IE valid in SP",
       {{"edtRazaoSocial", "Empresa"}, {"edtUF", "SP"}, {"edtIE", "110042490114"}},
       "",
       ""},
      {"IE of SP for RJ",
       {{"edtRazaoSocial", "Empresa"}, {"edtUF", "RJ"}, {"edtIE", "110042490114"}},
       "A Inscrição Estadual informada é inválida para UF selecionada.",
       ""},
      {"isento in lower case",
       {{"edtRazaoSocial", "Empresa"}, {"edtUF", "PR"}, {"edtIE", "isento"}},
       "",
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Emptying the table for each row lets the queries below expect one carrier or none.
    Exec("delete from transportadora");
    auto f = Abre();
    Clica(f->btnNovo);
    for (const auto& [c, v] : row.valores) Preenche(*f, c, v);
    // Moving to the address tab first gives the later check its meaning: a refusal has to bring
    // the form back to tab 0.
    ASSERT_TRUE(operador::ClicaAba(f->pgcDados, "Endereço"));
    EXPECT_EQ(Clica(f->btnGravar), row.mensagem);
    if (row.mensagem.empty()) {
      // The coalesce is needed because joining text with null gives null in SQL. For the name-only
      // row the result is |A|5: no document, an active carrier, company 5.
      EXPECT_EQ(Valor("select coalesce(trans_cnpj_cpf, '') || '|' || trans_situacao || '|' || "
                      "trans_fk_empresa from transportadora"),
                row.documento + "|A|5");
    } else {
      EXPECT_EQ(f->pgcDados->currentIndex(), 0);
      EXPECT_EQ(Valor("select count(*) from transportadora"), "0");
    }
  }
}

TEST_F(CadTransportadoraTest, StateRegistrationBoxTakesDigitsOrIsento) {
  // The backspace character and the empty text stand for keys that must get through although they
  // are neither digits nor letters of ISENTO.
  for (const char* tecla : {"1", "I", "s", "o", "\b", ""})
    EXPECT_TRUE(TfrmCadTransportadora::edtIEKeyPress(tecla)) << tecla;
  for (const char* tecla : {"X", "-", ".", "a"})
    EXPECT_FALSE(TfrmCadTransportadora::edtIEKeyPress(tecla)) << tecla;
  EXPECT_TRUE(TfrmCadTransportadora::SomenteNumeros(""));
  EXPECT_FALSE(TfrmCadTransportadora::SomenteNumeros("12a"));

  auto f = Abre();
  f->btnNovoClick();
  auto* ie = static_cast<QLineEdit*>(f->Controle("edtIE"));
  ie->setFocus();
  // The event is sent straight to the box, so it passes through the form's eventFilter: X must
  // leave the box empty and show the message, while 1 must arrive.
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
  QApplication::sendEvent(ie, &x);
  EXPECT_TRUE(ie->text().isEmpty());
  ASSERT_FALSE(msgs_.Exibidas.empty());
  EXPECT_EQ(msgs_.Exibidas.back().Texto, TfrmCadTransportadora::kSoNumerosOuIsento);
  QKeyEvent um(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(ie, &um);
  EXPECT_EQ(ie->text().toStdString(), "1");

  // the blank cannot be typed: it comes pasted over the text
  ie->selectAll();
  ie->insert("12 34");
  ASSERT_EQ(ie->text().toStdString(), "12 34");
  // A try block is used so that the text of the exception can be compared as well as its type.
  try {
    f->edtIEExit();
    ADD_FAILURE() << "accepted";
  } catch (const ECadastro& e) {
    EXPECT_EQ(std::string(e.what()), TfrmCadTransportadora::kSoNumerosOuIsento);
  }
  // Blanks around the word and lower case are accepted, since edtIEExit trims and upper-cases
  // before it compares.
  Preenche(*f, "edtIE", " isento ");
  EXPECT_NO_THROW(f->edtIEExit());
}

TEST_F(CadTransportadoraTest, CarrierAbroadKeepsItsCityAndState) {
  auto f = Abre();
  f->btnNovoClick();
  Preenche(*f, "edtRazaoSocial", "Transportes del Sur");
  Preenche(*f, "edtUF", "EX");
  // isHidden is asked because the address tab is not in front: isVisible would be false for both
  // boxes, whichever one the form had hidden.
  EXPECT_FALSE(f->Controle("edtCidade")->isHidden());
  EXPECT_TRUE(f->Controle("edtMunicipio")->isHidden());
  Preenche(*f, "edtCidade", "Montevideo");
  EXPECT_EQ(Clica(f->btnGravar), "");
  // The missing municipality reads as 0 through coalesce, and the inner join to uf proves that the
  // state key was stored with the city.
  EXPECT_EQ(
      Valor(
          "select t.trans_cidade || '|' || u.uf_sigla || '|' || coalesce(t.trans_fk_municipio, 0) "
          "from transportadora t join uf u on u.uf_id = t.trans_fk_uf"),
      "Montevideo|EX|0");
  ASSERT_FALSE(f->DataSet().IsEmpty());
  // Opening the saved record again takes the second path to the state: with no municipality UF_ID
  // is empty, so the form must fall back on TRANS_FK_UF to show EX.
  f->btnAlterarClick();
  EXPECT_EQ(f->TextoControle("edtUF"), "EX");
  EXPECT_FALSE(f->Controle("edtCidade")->isHidden());
  f->btnCancelarClick();
}

// Of the three carriers the last belongs to company 6, so the form, working for company 5, must
// list two.
TEST_F(CadTransportadoraTest, PickerRefusesAnInactiveCarrierAndReturnsTheKeyOfAnActiveOne) {
  Exec(
      "insert into transportadora (trans_id, trans_fk_empresa, trans_situacao, trans_razao) "
      "values (1, 5, 'I', 'Parada')");
  Exec(
      "insert into transportadora (trans_id, trans_fk_empresa, trans_situacao, trans_razao) "
      "values (2, 5, 'A', 'Ativa')");
  Exec(
      "insert into transportadora (trans_id, trans_fk_empresa, trans_situacao, trans_razao) "
      "values (3, 6, 'A', 'De outra empresa')");
  auto f = Abre();
  EXPECT_EQ(f->DataSet().RecordCount(), 2);
  std::string resultado = "<não terminou>";
  // ChamaForm does not return until the form closes, so the clicks are queued beforehand and run
  // inside its event loop. The refused carrier must leave the form open; the second click then
  // closes it.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(f->DataSet().Locate("TRANS_ID", {TDBValue::Integer(1)}));
    EXPECT_EQ(Clica(f->btnSelecionar), "A transportadora selecionada está inativa!");
    EXPECT_TRUE(f->isVisible());
    ASSERT_TRUE(f->DataSet().Locate("TRANS_ID", {TDBValue::Integer(2)}));
    Clica(f->btnSelecionar);
  });
  // Closes the form after five seconds if the steps above failed, so the test cannot hang. With
  // f.get() as context, the timer is dropped when the form is destroyed.
  QTimer::singleShot(5000, f.get(), [&] { f->reject(); });
  resultado = f->ChamaForm(true);
  EXPECT_EQ(resultado, "2");
}

TEST_F(CadTransportadoraTest, PostalCodeFillsTheCarrierAddressAndState) {
  // The prepared answer spells the city Maringa without the accent, and the form still has to find
  // Maringá in the municipality table.
  cep_.Enderecos["87013000"] = {
      {"87013000", "", "Avenida Brasil", "", "Zona 01", "Maringa", "PR", ""}};
  auto f = Abre();
  f->btnNovoClick();
  Preenche(*f, "edtRazaoSocial", "Transportes Maringá");
  Preenche(*f, "edtCEP", "87013000");
  EXPECT_EQ(Clica(f->btnBuscaEndereco), "");
  EXPECT_EQ(f->TextoControle("edtMunicipio"), "Maringá");
  EXPECT_EQ(Clica(f->btnGravar), "");
  // The inner joins return no row unless both the state and the municipality keys were stored, so
  // one comparison covers the address text and the two keys.
  EXPECT_EQ(Valor("select t.trans_logradouro || '|' || t.trans_bairro || '|' || t.trans_cep || "
                  "'|' || u.uf_sigla || '|' || m.mi_nome from transportadora t join uf u on "
                  "u.uf_id = t.trans_fk_uf join municipios_ibge m on m.mi_id = "
                  "t.trans_fk_municipio"),
            "Avenida Brasil|Zona 01|87013000|PR|Maringá");
}

TEST_F(CadTransportadoraTest, PickupPlaceRequiresItsAddressAndCarriesTheCompanyCNPJ) {
  auto f = std::make_unique<TfrmCadLocalRetirada>(dm_);
  f->show();
  f->btnNovoClick();
  const std::vector<std::pair<std::string, std::string>> valores = {
      {"edtCEP", "01001-000"},    {"edtEntregaLogradouro", "Rua da Sé"},
      {"edtEntregaNumero", "10"}, {"edtEntregaBairro", "Sé"},
      {"edtEntregaUF", "SP"},     {"edtEntregaMunicipio", "São Paulo"}};
  const std::vector<std::string> mensagens = {
      "Informe o CEP antes de gravar.",    "Informe o Logradouro antes de gravar.",
      "Informe o Número antes de gravar.", "Informe o Bairro antes de gravar.",
      "Informe a UF antes de gravar.",     "Informe o Município antes de gravar."};
  // Each turn saves first and fills one more box afterwards, so the two lists must stay in the
  // same order: at i = 0 nothing is filled and the CEP is asked for, at i = 1 the CEP is there and
  // the street is missing.
  for (size_t i = 0; i < valores.size(); ++i) {
    SCOPED_TRACE(mensagens[i]);
    EXPECT_EQ(Clica(f->btnGravar), mensagens[i]);
    Preenche(*f, valores[i].first, valores[i].second);
  }
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_TRUE(f->tsLista->isVisible());
  // No CNPJ was typed, so the value stored here has to come from the form itself; the CEP typed as
  // 01001-000 is kept as digits.
  EXPECT_EQ(Valor("select l.locret_cnpj_cpf || '|' || l.locret_cep || '|' || l.locret_fk_empresa "
                  "|| '|' || m.mi_nome from local_retirada l join municipios_ibge m on m.mi_id = "
                  "l.locret_fk_municipio"),
            "11222333000181|01001000|5|São Paulo");

  // the postal code fills another place, state and municipality included
  cep_.Enderecos["87013000"] = {
      {"87013000", "", "Avenida Brasil", "", "Zona 01", "MARINGÁ", "PR", ""}};
  f->btnNovoClick();
  Preenche(*f, "edtCEP", "87013000");
  EXPECT_EQ(Clica(f->ntnBuscaCEp), "");
  EXPECT_EQ(f->TextoControle("edtEntregaUF"), "PR");
  EXPECT_EQ(f->TextoControle("edtEntregaMunicipio"), "Maringá");
  Preenche(*f, "edtEntregaNumero", "5");
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_EQ(Valor("select count(*) from local_retirada"), "2");

  // deleting asks with the place's CEP and street
  ASSERT_TRUE(f->DataSet().Locate("LOCRET_CEP", {TDBValue::Text("87013000")}));
  msgs_.Respostas = {TMsgResposta::mrSim};
  f->btnExcluirClick();
  // The question is the last message but one because another message is shown after the deletion.
  EXPECT_EQ(msgs_.Exibidas[msgs_.Exibidas.size() - 2].Texto,
            "Deseja realmente excluir o registro selecionado?\rCEP: 87013000\rLogradouro: Avenida "
            "Brasil");
  EXPECT_EQ(Valor("select count(*) from local_retirada"), "1");
}

TEST_F(CadTransportadoraTest, DeletingAsksWithTheNamesAndNoKeepsTheCarrier) {
  Exec(
      "insert into transportadora (trans_id, trans_fk_empresa, trans_situacao, trans_razao, "
      "trans_nome_fantasia) values (1, 5, 'A', 'Rápido Sul Ltda', 'Rápido')");
  auto f = Abre();
  ASSERT_EQ(f->DataSet().RecordCount(), 1);
  const std::string pergunta =
      "Deseja realmente excluir o registro selecionado?\rRazão Social: Rápido Sul Ltda\rNome "
      "Fantasia: Rápido";
  // After No the question is the last message and the row remains. After Yes the success message
  // follows it, so back() then holds a different text.
  msgs_.Respostas = {TMsgResposta::mrNao};
  f->btnExcluirClick();
  EXPECT_EQ(msgs_.Exibidas.back().Texto, pergunta);
  EXPECT_EQ(Valor("select count(*) from transportadora"), "1");
  msgs_.Respostas = {TMsgResposta::mrSim};
  f->btnExcluirClick();
  EXPECT_EQ(msgs_.Exibidas.back().Texto, "Registro excluído com sucesso!");
  EXPECT_EQ(Valor("select count(*) from transportadora"), "0");
}
