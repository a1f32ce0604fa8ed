// The recipient register on the suite's database: the save's checks in their order (documents,
// duplicates, state registration by indicator, foreign recipients, delivery and pickup), the
// code from GET_NUMERACAO, the postal-code fill of both addresses, the e-mail rows (a refused one
// is shown and kept), the picker and the hand-off to the CNPJ lookup.
#include "app/core/ucaddestinatario.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "app/core/testsupport/RegistroTeste.h"

namespace {

using TValores = std::vector<std::pair<std::string, std::string>>;

// Seeds three recipients for each test: 1 (active) and 2 (inactive) belong to company 5, and 3
// belongs to company 6. New records saved through the form carry company 5, so recipient 3 must
// never show up in the list or count as a duplicate.
class CadDestinatarioTest : public TRegistroTeste {
 protected:
  void SetUp() override {
    TRegistroTeste::SetUp();
    Exec(
        "insert into destinatario (dest_id, dest_fk_empresa, dest_codigo, dest_situacao, "
        "dest_cnpjcpf, dest_razao, dest_nome_fantasia) values (1, 5, 'C1', 'A', '52998224725', "
        "'Cliente Um', 'Um')");
    // The same company already holds 00000000000191 here, which lets the table below show that
    // this number is still accepted a second time.
    Exec(
        "insert into destinatario (dest_id, dest_fk_empresa, dest_codigo, dest_situacao, "
        "dest_cnpjcpf, dest_razao, dest_nome_fantasia) values (2, 5, 'C2', 'I', "
        "'00000000000191', 'Banco Inativo', 'Banco')");
    // This number is also the one in Valida(), so every save of the unchanged valid set proves
    // that duplicates are looked for within one company only.
    Exec(
        "insert into destinatario (dest_id, dest_fk_empresa, dest_codigo, dest_situacao, "
        "dest_cnpjcpf, dest_razao, dest_nome_fantasia) values (3, 6, 'C3', 'A', '12345678000195', "
        "'De Outra Empresa', 'Outra')");
    // The tests count on the first new recipient getting DEST_ID 11 and code 501, the values after
    // the restart numbers. Seeds stay below 10, so "dest_id >= 10" picks out just what the form
    // inserted.
    Exec("alter sequence gen_destinatario restart with 10");
    Exec("alter sequence gen_numeracao_cliente restart with 500");
  }
  // The caller owns the form. It has to be shown and made the active window because
  // QApplication::focusWidget() reports a control only within the active window, and the focus
  // checks rely on it.
  std::unique_ptr<TfrmCadDestinatario> Abre() {
    auto f = std::make_unique<TfrmCadDestinatario>(dm_);
    f->show();
    QApplication::setActiveWindow(f.get());
    return f;
  }
  // A set of entries that passes every check of the save, to be typed in this order. The state
  // comes before the municipality because changing the state drops the chosen municipality.
  static TValores Valida() {
    return {{"edtCNPJ", "12.345.678/0001-95"},
            {"edtIndicadorIE", "Não Contribuinte"},
            {"edtRazao", "Comércio Novo Ltda"},
            {"edtNomeFantasia", "Novo"},
            {"edtCEP", "01001000"},
            {"edtLogradouro", "Praça da Sé"},
            {"edtNumero", "1"},
            {"edtBairro", "Sé"},
            {"edtUF", "SP"},
            {"edtMunicipio", "São Paulo"}};
  }
};

}  // namespace

TEST_F(CadDestinatarioTest, SaveChecksInTheirOrder) {
  struct Row {
    const char* name;
    // Entries typed after the valid set, in order, so a row states only what differs. An empty
    // value also keeps the valid value from being typed at all. For "no municipality" it is enough
    // to change SP to RJ: São Paulo is dropped and nothing replaces it.
    TValores muda;
    std::string mensagem;  // "" : saved
    std::string foco;      // control focused on failure ("" : none required)
  } rows[] = {
      {"no document", {{"edtCNPJ", ""}}, "Informe o CNPJ antes de gravar.", "edtCNPJ"},
      {"document of another recipient",
       {{"edtCNPJ", "529.982.247-25"}},
       "O CNPJ/CPF já cadastrado.",
       "edtCNPJ"},
      {"a document of another company is free", {{"edtCNPJ", "12345678000195"}}, "", ""},
      {"zeros are never a duplicate", {{"edtCNPJ", "00000000000191"}}, "", ""},
      {"CPF with a wrong digit",
       {{"edtCNPJ", "11144477736"}},
       "O CPF informado é inválido!\rPor favor verifique!",
       "edtCNPJ"},
      {"valid CPF", {{"edtCNPJ", "11144477735"}}, "", ""},
      {"CNPJ with a wrong digit",
       {{"edtCNPJ", "12345678000196"}},
       "O CNPJ informado é inválido!\rPor favor verifique!",
       "edtCNPJ"},
      {"code of another recipient",
       {{"edtCodigo", "C1"}},
       "Código do Destinatário já foi informado em outro registro.",
       "edtCodigo"},
      {"no indicator",
       {{"edtIndicadorIE", ""}},
       "Informe a Inscrição Estadual antes de gravar.",
       ""},
      {"taxpayer without IE",
       {{"edtIndicadorIE", "Contribuinte ICMS"}},
       "Informe a Inscrição Estadual antes de gravar.",
       "edtIE"},
      {"taxpayer with an IE of another state",
       {{"edtIndicadorIE", "Contribuinte ICMS"},
        {"edtIE", "110042490114"},
        {"edtUF", "RJ"},
        {"edtMunicipio", "Niterói"}},
       "A Inscrição Estadual informada é inválida para UF selecionada.",
       "edtIE"},
      {"taxpayer with a valid IE",
       {{"edtIndicadorIE", "Contribuinte ICMS"}, {"edtIE", "110042490114"}},
       "",
       ""},
      {"exempt", {{"edtIndicadorIE", "Contribuinte ISENTO"}}, "", ""},
      {"no name", {{"edtRazao", " "}}, "Informe a Razão Social antes de gravar.", "edtRazao"},
      {"no trade name",
       {{"edtNomeFantasia", ""}},
       "Informe o Nome Fantasia antes de gravar.",
       "edtNomeFantasia"},
      {"no CEP", {{"edtCEP", ""}}, "Defina o CEP antes de gravar.", "edtCEP"},
      {"no district", {{"edtBairro", ""}}, "Defina o Bairro antes de gravar.", "edtBairro"},
      {"no municipality", {{"edtUF", "RJ"}}, "Defina o Município antes de gravar.", "edtMunicipio"},
      {"abroad without city",
       {{"edtUF", "EX"}, {"edtNomePais", "Uruguai"}, {"edtCodPais", "8451"}},
       "Defina o Município antes de gravar.",
       "edtCidade"},
      {"abroad without country code",
       {{"edtUF", "EX"}, {"edtCidade", "Montevideo"}, {"edtNomePais", "Uruguai"}},
       "Defina o Código País (BACEN) antes de gravar.",
       "edtCodPais"},
      {"abroad: the document is not checked",
       {{"edtCNPJ", "98765"},
        {"edtUF", "EX"},
        {"edtCidade", "Montevideo"},
        {"edtNomePais", "Uruguai"},
        {"edtCodPais", "8451"}},
       "",
       ""},
      {"delivery address asked for and empty",
       {{"edtUsarEndereco", "Usar Endereço de Entrega"}},
       "Informe CEP de Entrega.",
       ""},
      {"pickup place asked for and none chosen",
       {{"edtUsarEndereco", "Usar Local de Retirada"}},
       "Informe o Local de Retirada.",
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the seeds alone. Otherwise the 12345678000195 saved by one row would be
    // a duplicate in company 5 for the next, and the counts below would be off. Delivery rows go
    // before the recipients they point to.
    Exec("delete from destinatario_loc_entrega");
    Exec("delete from destinatario where dest_id >= 10");
    auto f = Abre();
    Clica(f->btnNovo);
    for (const auto& [c, v] : Valida()) {
      // Typing a value and clearing it is not the same as never choosing one, so controls that the
      // row wants empty are left out of the first pass.
      bool vazio = false;  // a choice the operator never made
      for (const auto& [cm, vm] : row.muda) vazio = vazio || (cm == c && vm.empty());
      if (!vazio) Preenche(*f, c, v);
    }
    for (const auto& [c, v] : row.muda) Preenche(*f, c, v);
    // Leaves the first page before saving, so that the focus check below also proves that a
    // refused save brings the operator back to the page with the faulty control.
    ASSERT_TRUE(operador::ClicaAba(f->pgcDados, "Lista de E-Mail"));
    // Clica hands back the text of the message shown, or an empty string when there was none,
    // which is why an empty expected message means the save went through.
    EXPECT_EQ(Clica(f->btnGravar), row.mensagem);
    if (!row.mensagem.empty()) {
      // A refused save leaves the insert open, so the operator can correct the entry and save
      // again without retyping the rest.
      EXPECT_EQ(f->DataSet().State(), TDataSetState::dsInsert);
      if (!row.foco.empty()) {
        EXPECT_EQ(f->pgcDados->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), f->Controle(row.foco));
      }
      // The checks run before anything is written: not even the recipient row may exist after a
      // refusal.
      EXPECT_EQ(Valor("select count(*) from destinatario where dest_id >= 10"), "0");
      Clica(f->btnCancelar);
    } else {
      EXPECT_TRUE(f->tsLista->isVisible());
      EXPECT_EQ(Valor("select count(*) from destinatario where dest_id >= 10"), "1");
      // every saved recipient has its delivery row
      EXPECT_EQ(Valor("select count(*) from destinatario_loc_entrega l join destinatario d on "
                      "d.dest_id = l.dlocent_fk_destinatario where d.dest_id >= 10"),
                "1");
    }
  }
}

TEST_F(CadDestinatarioTest, StoresTheCleanNumberTheNextCodeAndAForeignState) {
  auto f = Abre();
  Clica(f->btnNovo);
  // A new recipient starts with no alternative address, and the "N" is what reaches the table when
  // the operator never touches the choice.
  EXPECT_EQ(f->DataSet().FieldByName("DEST_USAR_ENDERECO").AsString(), "N");
  for (const auto& [c, v] : Valida()) Preenche(*f, c, v);
  // The indicator drives the state registration box. Exempt writes "ISENTO" and locks it; going
  // back to taxpayer must clear the word as well as unlock the box, or "ISENTO" would remain as a
  // taxpayer's number. The switch is made in both directions before saving as exempt.
  Preenche(*f, "edtIndicadorIE", "Contribuinte ISENTO");
  EXPECT_EQ(f->TextoControle("edtIE"), "ISENTO");
  EXPECT_TRUE(static_cast<QLineEdit*>(f->Controle("edtIE"))->isReadOnly());
  Preenche(*f, "edtIndicadorIE", "Contribuinte ICMS");
  EXPECT_EQ(f->TextoControle("edtIE"), "");
  EXPECT_FALSE(static_cast<QLineEdit*>(f->Controle("edtIE"))->isReadOnly());
  Preenche(*f, "edtIndicadorIE", "Contribuinte ISENTO");
  EXPECT_EQ(Clica(f->btnGravar), "");
  // The mask is removed on the way to the table: 12.345.678/0001-95 is stored as 12345678000195.
  // The code 501 was never typed; it is assigned by the save. Indicator 2 is the stored form of
  // "Contribuinte ISENTO".
  EXPECT_EQ(Valor("select dest_cnpjcpf || '|' || dest_codigo || '|' || dest_ie || '|' || "
                  "dest_indicador_ie || '|' || dest_cep || '|' || dest_fk_empresa || '|' || "
                  "dest_usar_endereco from destinatario where dest_id = 11"),
            "12345678000195|501|ISENTO|2|01001000|5|N");

  Clica(f->btnNovo);
  for (const auto& [c, v] : Valida()) Preenche(*f, c, v);
  for (const auto& [c, v] : TValores{{"edtCNPJ", "EX-123"},
                                     {"edtUF", "EX"},
                                     {"edtCidade", "Montevideo"},
                                     {"edtNomePais", "Uruguai"},
                                     {"edtCodPais", "8451"}})
    Preenche(*f, c, v);
  // State "EX" swaps the municipality list for a free-text city. isHidden() asks about the control
  // itself, so the answer does not depend on which page is in front.
  EXPECT_FALSE(f->Controle("edtCidade")->isHidden());
  EXPECT_TRUE(f->Controle("edtMunicipio")->isHidden());
  EXPECT_EQ(Clica(f->btnGravar), "");
  // São Paulo had been chosen before the state became "EX", and it must not be stored with the
  // foreign city. The coalesce is needed because one null would turn the whole concatenated text
  // into null. The document loses its dash but keeps its letters: EX-123 becomes EX123.
  EXPECT_EQ(
      Valor("select d.dest_cidade || '|' || u.uf_sigla || '|' || coalesce(d.dest_fk_municipio, "
            "0) || '|' || d.dest_cnpjcpf from destinatario d join uf u on u.uf_id = "
            "d.dest_fk_uf where d.dest_id = 12"),
      "Montevideo|EX|0|EX123");
  ASSERT_TRUE(f->DataSet().Locate("DEST_ID", {TDBValue::Integer(12)}));
  // Reopening a foreign recipient must show "EX" again from the stored state, since the rest of
  // the address page depends on it.
  Clica(f->btnAlterar);
  EXPECT_EQ(f->TextoControle("edtUF"), "EX");
  Clica(f->btnCancelar);
}

TEST_F(CadDestinatarioTest, PostalCodeFillsTheMainAndTheDeliveryAddress) {
  // The city comes back as "maringa", without capital or accent, and must still select "Maringá"
  // in the municipality list.
  cep_.Enderecos["87013000"] = {
      {"87013000", "", "Avenida Brasil", "", "Zona 01", "maringa", "PR", ""}};
  cep_.Enderecos["01001000"] = {
      {"01001000", "", "Praça da Sé", "lado ímpar", "Sé", "São Paulo", "SP", ""}};
  auto f = Abre();
  Clica(f->btnNovo);
  for (const auto& [c, v] : Valida()) Preenche(*f, c, v);
  Preenche(*f, "edtCEP", "87013000");
  EXPECT_EQ(Clica(f->btnBuscarEndereco), "");
  EXPECT_EQ(f->TextoControle("edtLogradouro"), "Avenida Brasil");
  EXPECT_EQ(f->TextoControle("edtUF"), "PR");
  EXPECT_EQ(f->TextoControle("edtMunicipio"), "Maringá");
  Preenche(*f, "edtUsarEndereco", "Usar Endereço de Entrega");
  operador::Digita(f->edtEntregaCEP, "01001000");
  // The second lookup has to fill the delivery boxes and leave the main address alone; the stored
  // row below still has Avenida Brasil as the main street beside Praça da Sé for delivery.
  EXPECT_EQ(Clica(f->btnBuscarEnderecoEntrega), "");
  EXPECT_EQ(f->edtEntregaLogradouro->text().toStdString(), "Praça da Sé");
  EXPECT_EQ(f->edtEntregaUF->currentText().toStdString(), "SP");
  EXPECT_EQ(f->edtEntregaMunicipio->currentText().toStdString(), "São Paulo");
  // A postal code gives no house number, so the save stops here until the operator types one. The
  // "1" from the valid set belongs to the main address and does not stand in for it.
  EXPECT_EQ(Clica(f->btnGravar), "Informe o número do Endereço de Entrega.");
  operador::Digita(f->edtEntregaNumero, "100");
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_EQ(Valor("select d.dest_logradouro || '|' || m.mi_nome || '|' || l.dlocent_logradouro || "
                  "'|' || l.dlocent_complemento || '|' || l.dlocent_numero || '|' || l.dlocent_cep "
                  "|| '|' || ml.mi_nome from destinatario d join municipios_ibge m on m.mi_id = "
                  "d.dest_fk_municipio join destinatario_loc_entrega l on "
                  "l.dlocent_fk_destinatario = d.dest_id join municipios_ibge ml on ml.mi_id = "
                  "l.dlocent_fk_municipio where d.dest_id = 11"),
            "Avenida Brasil|Maringá|Praça da Sé|lado ímpar|100|01001000|São Paulo");

  // editing finds its delivery row again and writes the change into it
  ASSERT_TRUE(f->DataSet().Locate("DEST_ID", {TDBValue::Integer(11)}));
  Clica(f->btnAlterar);
  EXPECT_EQ(f->edtEntregaNumero->text().toStdString(), "100");
  operador::Digita(f->edtEntregaNumero, "200");
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_EQ(Valor("select dlocent_numero from destinatario_loc_entrega where "
                  "dlocent_fk_destinatario = 11"),
            "200");
}

TEST_F(CadDestinatarioTest, EmailRowsAreCheckedAndARefusedOneIsShownAndKept) {
  auto f = Abre();
  ASSERT_TRUE(f->DataSet().Locate("DEST_ID", {TDBValue::Integer(1)}));
  Clica(f->btnAlterar);
  // The seed fills only a few columns, so the other mandatory ones must be typed before this
  // recipient can be saved. Its own document is already valid and stays.
  for (const auto& [c, v] : Valida())
    if (c != "edtCNPJ") Preenche(*f, c, v);
  EXPECT_EQ(Clica(f->btnIncluirEmail), "Informe e-mail antes de incluir.");
  // Two addresses typed together become a single row, stored as typed except for the outer spaces.
  // The refusal for the missing status keeps the text, so the next click succeeds without
  // retyping; only an accepted inclusion empties the box.
  operador::Teclas(f->edtEmailLista, " a@exemplo.com.br; b@exemplo.com.br ");
  EXPECT_EQ(Clica(f->btnIncluirEmail), "Selecione um status antes de incluir.");
  operador::Clica(f->rbEmailAtivo);
  EXPECT_EQ(Clica(f->btnIncluirEmail), "");
  EXPECT_TRUE(f->edtEmailLista->toPlainText().isEmpty());
  operador::Teclas(f->edtEmailLista, "recusado@exemplo.com.br");
  operador::Clica(f->rbEmailInativo);
  EXPECT_EQ(Clica(f->btnIncluirEmail), "");
  EXPECT_EQ(dm_.cdsDestEmail.RecordCount(), 2);
  EXPECT_TRUE(f->btnExcluirEmail->isEnabled());
  // Included rows live in the dataset until "Gravar"; the table is still empty at this point.
  EXPECT_EQ(Valor("select count(*) from destinatario_email"), "0");

  // Makes the database itself refuse one of the two addresses, a failure that the form's own
  // checks cannot foresee.
  Exec(
      "alter table destinatario_email add constraint ck_teste check (destemail_email <> "
      "'recusado@exemplo.com.br')");
  const std::string erro = Clica(f->btnGravar);
  EXPECT_EQ(erro.rfind("Erro ao gravar os dados. ", 0), 0u) << erro;
  // The database's own reason must reach the operator. The constraint name appears in capitals
  // because unquoted names are stored that way.
  EXPECT_NE(erro.find("CK_TESTE"), std::string::npos) << erro;
  EXPECT_TRUE(f->tsDados->isVisible());
  EXPECT_EQ(f->DataSet().State(), TDataSetState::dsEdit);
  // Both rows are still pending, including the one the database would have accepted, while the
  // recipient's new name is already stored. A retry therefore has to write the e-mail rows only
  // once each.
  EXPECT_EQ(dm_.cdsDestEmail.ChangeCount(), 2);
  EXPECT_EQ(Valor("select dest_razao from destinatario where dest_id = 1"), "Comércio Novo Ltda");

  // Removing the refused row and saving again completes the job from the same open edit. The
  // surviving row carries status A and the key of recipient 1.
  ASSERT_TRUE(
      dm_.cdsDestEmail.Locate("DESTEMAIL_EMAIL", {TDBValue::Text("recusado@exemplo.com.br")}));
  EXPECT_EQ(Clica(f->btnExcluirEmail), "");
  EXPECT_EQ(Clica(f->btnGravar), "");
  EXPECT_TRUE(f->tsLista->isVisible());
  EXPECT_EQ(Valor("select destemail_email || '|' || destemail_situacao || '|' || destemail_fk_dest "
                  "from destinatario_email"),
            "a@exemplo.com.br; b@exemplo.com.br|A|1");
}

TEST_F(CadDestinatarioTest, PickerRefusesAnInactiveRecipient) {
  auto f = Abre();
  // The inactive recipient is listed too; it is refused only when picked.
  EXPECT_EQ(f->DataSet().RecordCount(), 2);  // only the active company's
  std::string resultado = "<não terminou>";
  // ChamaForm blocks until the form closes, so the operator's steps are queued beforehand and run
  // inside its event loop. A failed ASSERT in here leaves only the lambda, not the test.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(f->DataSet().Locate("DEST_ID", {TDBValue::Integer(2)}));
    EXPECT_EQ(Clica(f->btnSelecionar), "Selecione um destinatário com a situação ativa.");
    ASSERT_TRUE(f->DataSet().Locate("DEST_ID", {TDBValue::Integer(1)}));
    Clica(f->btnSelecionar);
  });
  // Closes the form after five seconds if no selection did, so a failure cannot hang the suite.
  // With the form as context, the timer is dropped if the form is destroyed first.
  QTimer::singleShot(5000, f.get(), [&] { f->reject(); });
  resultado = f->ChamaForm(true);
  EXPECT_EQ(resultado, "1");
}

TEST_F(CadDestinatarioTest, LookupAtTheTaxAuthorityGetsTheMaskedCNPJOnly) {
  std::vector<std::string> consultados;
  // The callback is static, shared by every form of this type, and captures a local by reference.
  // It must be unset before this test ends, which the nullptr further down does while also serving
  // the "not available" case.
  TfrmCadDestinatario::ConsultaCNPJ = [&](TfrmCadDestinatario&, const std::string& c) {
    consultados.push_back(c);
  };
  auto f = Abre();
  Clica(f->btnNovo);
  EXPECT_EQ(Clica(f->btnBuscarRFB), "Informe o CNPJ antes de pesquisar. ");
  Preenche(*f, "edtCNPJ", "529.982.247-25");
  // A CPF ends the lookup silently: no message and no call.
  EXPECT_EQ(Clica(f->btnBuscarRFB), "");
  EXPECT_TRUE(consultados.empty());           // a CPF
  Preenche(*f, "edtCNPJ", "12345678000195");  // masked when the box is left
  EXPECT_EQ(f->TextoControle("edtCNPJ"), "12.345.678/0001-95");
  EXPECT_EQ(Clica(f->btnBuscarRFB), "");
  EXPECT_EQ(consultados, std::vector<std::string>{"12.345.678/0001-95"});
  TfrmCadDestinatario::ConsultaCNPJ = nullptr;
  EXPECT_EQ(Clica(f->btnBuscarRFB), "A consulta de CNPJ não está disponível.");
  Clica(f->btnCancelar);

  // deleting asks with the names
  ASSERT_TRUE(f->DataSet().Locate("DEST_ID", {TDBValue::Integer(1)}));
  // Queues the "yes" for the confirmation before the click that asks for it.
  msgs_.Respostas = {TMsgResposta::mrSim};
  Clica(f->btnExcluir);
  // Two messages come out of the deletion, so the question is the last but one and the success
  // notice is the last.
  EXPECT_EQ(msgs_.Exibidas[msgs_.Exibidas.size() - 2].Texto,
            "Deseja realmente excluir o Destinatário selecionado?\rRazão Social: Cliente "
            "Um\rNome Fantasia: Um");
  EXPECT_EQ(msgs_.Exibidas.back().Texto, "Registro excluído com sucesso!");
  EXPECT_EQ(Valor("select count(*) from destinatario where dest_id = 1"), "0");
}
