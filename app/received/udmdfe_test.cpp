// The received-document store on a real database made by the suite's scripts: one company's
// rows apart from another's, the XML and last-query records, the events and both lock forms.
#include "app/received/udmdfe.h"

#include <gtest/gtest.h>

#include "app/core/testsupport/SuiteDatabase.h"
#include "app/received/testsupport/ConsultaBanco.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/BaseTeste.h"

namespace {

// A 44-digit NF-e access key. Digits 23 to 25 hold the series (001) and digits 26 to 34 the number
// (000001234), the two values the row tests expect to find in dfe_serie and dfe_numero.
const std::string kChave = "35261211222333000181550010000012341000012346";

// Every test starts from its own copy of the suite's database, with companies 1 and 2 present and
// dm_ working for company 1. Company 2 is there so that a query without its company filter shows
// up as a wrong answer.
class TdmDFeTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = std::make_unique<TBaseTeste>(TTipoBase::Embutida, "TessalyNFe.fdb");
    // The copy has to be in place before Conecta, since the connection opens the file at that
    // path.
    TSuiteFolder::CopySuiteDatabase(base_->Arquivo());
    c_ = base_->Conecta();
    for (int e : {1, 2}) {
      TSQLQuery::Exec(*c_, "insert into empresa (emp_id) values (?)", {TDBValue::Integer(e)});
      TSQLQuery::Exec(*c_, "insert into configuracao_sistema (config_fk_empresa) values (?)",
                      {TDBValue::Integer(e)});
    }
    dm_ = std::make_unique<TdmDFe>(*c_, 1);
    // The clock is fixed, so the dates and times the store writes can be compared as literal text.
    dm_->Agora = [] { return TDateTime::EncodeDateTime(2026, 12, 15, 10, 0, 0); };
  }
  TNovoDFe Novo() {
    TNovoDFe d;
    d.Chave = kChave;
    // Three decimals on purpose: the column keeps two, and 1234.565 has to come back as 1234.57.
    d.Valor = TDecimal::FromString("1234.565");
    d.DataEmissao = TDateTime::EncodeDateTime(2026, 12, 14, 9, 30, 0);
    return d;
  }
  // Members are destroyed from the last to the first, so dm_ goes before the connection it works
  // on, and the connection before its database.
  TSuiteFolder pasta_;
  std::unique_ptr<TBaseTeste> base_;
  std::unique_ptr<TDBConnection> c_;
  std::unique_ptr<TdmDFe> dm_;
};

TEST_F(TdmDFeTeste, OneRowPerKeyAndCompanyNumberAndSeriesFromTheKey) {
  // getTemDFe gives the row's id, or a value that tests as false when the company has no such key.
  EXPECT_FALSE(dm_->getTemDFe(kChave));
  const int64_t id = dm_->InsereDFe(Novo());
  EXPECT_EQ(dm_->getTemDFe(kChave), id);
  TdmDFe outra(*c_, 2);
  outra.Agora = dm_->Agora;
  EXPECT_FALSE(outra.getTemDFe(kChave));  // the same key under another company is another row
  outra.InsereDFe(Novo());
  EXPECT_EQ(Linhas(*c_,
                   "select dfe_fk_empresa, dfe_numero, dfe_serie, dfe_valor, dfe_data_emissao, "
                   "dfe_data_consulta from dfe_manifesto order by dfe_fk_empresa"),
            "1|000001234|001|1234.57|2026-12-14|2026-12-15\n"
            "2|000001234|001|1234.57|2026-12-14|2026-12-15\n");
  // a key of outside text is a value, never part of the statement
  EXPECT_FALSE(dm_->getTemDFe("' or '1'='1"));
}

// A batch reads its keys in a few statements and answers them from memory: the first row of a
// key, never another company's, the documents it stores itself, and nothing of a batch undone.
TEST_F(TdmDFeTeste, ABatchAnswersItsKeysFromOneReading) {
  // Writes n over the last digits of kChave: 100 turns the ending 12346 into 12100. The check
  // digit is not worked out again, so these keys are distinct but serve for lookup only.
  auto chave = [](int n) {
    std::string k = kChave;
    const std::string d = std::to_string(n);
    return k.replace(k.size() - d.size(), d.size(), d);
  };
  // more keys than one statement takes, stored ones on both sides of the boundary
  std::vector<std::string> chaves;
  // Twenty-five keys, 100 to 124. Index 0 and index 23 are stored for company 1 and index 1 for
  // company 2, so each kind of answer is met in one reading.
  for (int n = 100; n < 125; ++n) chaves.push_back(chave(n));
  TNovoDFe d = Novo();
  d.Chave = chaves[0];
  const int64_t primeiro = dm_->InsereDFe(d);
  dm_->InsereDFe(d);  // the same key again, a later row
  d.Chave = chaves[23];
  const int64_t ultimo = dm_->InsereDFe(d);
  TdmDFe outra(*c_, 2);
  outra.Agora = dm_->Agora;
  d.Chave = chaves[1];
  outra.InsereDFe(d);
  {
    // While the batch object lives, lookups are answered from what LerChaves read. Its changes
    // stay after Confirmar; leaving the scope without that call undoes them.
    TLoteDFe lote(*dm_);
    // A repeated key and one of the wrong length must neither disturb the reading nor the answers
    // for the others.
    chaves.push_back(chaves[0]);
    chaves.push_back("123");
    dm_->LerChaves(chaves);
    // Two rows carry this key, and the one inserted first has to win.
    EXPECT_EQ(dm_->getTemDFe(chaves[0]), primeiro);
    EXPECT_EQ(dm_->getTemDFe(chaves[23]), ultimo);
    EXPECT_FALSE(dm_->getTemDFe(chaves[1]));  // the other company's
    EXPECT_FALSE(dm_->getTemDFe(chaves[2]));
    EXPECT_FALSE(dm_->getTemDFe("123"));
    // This key was read as absent. The insert has to correct the answer held in memory, or a
    // document occurring twice in a batch would be stored twice.
    d.Chave = chaves[2];
    d.RazaoEmitente = "Peças & Cia";
    d.SituacaoDocumento = "S";
    d.XMLPendente = true;
    const int64_t novo = dm_->InsereDFe(d);
    EXPECT_EQ(dm_->getTemDFe(chaves[2]), novo);
    d.Chave = chaves[3];
    dm_->InsereDFe(d);
    lote.Confirmar();
    // Confirming the batch must not lose the answer either.
    EXPECT_EQ(dm_->getTemDFe(chaves[2]), novo);
  }
  // the row a batch writes is the row written outside one
  EXPECT_EQ(Linhas(*c_,
                   "select dfe_numero, dfe_serie, dfe_valor, dfe_data_emissao, dfe_data_consulta, "
                   "dfe_razao_emitente, dfe_situacao_documento, dfe_xml_pendente from "
                   "dfe_manifesto where dfe_chave = '" +
                       chaves[2] + "'"),
            "000001234|001|1234.57|2026-12-14|2026-12-15|Peças & Cia|S|S\n");
  {
    // No Confirmar here, so the insert is undone at the closing brace. The next batch reads the
    // same key again and must not find an id left over from this one.
    TLoteDFe desfeito(*dm_);
    dm_->LerChaves({chaves[4]});
    d.Chave = chaves[4];
    dm_->InsereDFe(d);
  }
  TLoteDFe lote(*dm_);
  dm_->LerChaves({chaves[4]});
  EXPECT_FALSE(dm_->getTemDFe(chaves[4]));
}

TEST_F(TdmDFeTeste, XmlAndLastQueryRecords) {
  const int64_t id = dm_->InsereDFe(Novo());
  // The second argument chooses the question: true asks whether the XML is still to be fetched,
  // false whether it is stored. InsereXML therefore flips both answers.
  EXPECT_TRUE(dm_->getXML(id, true));
  EXPECT_FALSE(dm_->getXML(id, false));
  dm_->InsereXML(id, "<nfeProc/>");
  EXPECT_FALSE(dm_->getXML(id, true));
  EXPECT_TRUE(dm_->getXML(id, false));

  TDateTime ultima;
  EXPECT_FALSE(dm_->getUltimaConsulta(ultima));
  dm_->setDataConsutla();
  // The clock moves on a day between the two calls, which shows that the second replaces the time
  // of the first: the later time is read back and the table still has one row.
  dm_->Agora = [] { return TDateTime::EncodeDateTime(2026, 12, 16, 8, 0, 0); };
  dm_->setDataConsutla();
  ASSERT_TRUE(dm_->getUltimaConsulta(ultima));
  EXPECT_EQ(ultima, TDateTime::EncodeDateTime(2026, 12, 16, 8, 0, 0));
  EXPECT_EQ(Linhas(*c_, "select count(*) from dfe_ultima_consulta"), "1\n");
}

// 2147483648 is one more than a signed 32-bit integer holds, and fifteen nines need 50 bits, so a
// narrower type anywhere on the way would change the numbers.
TEST_F(TdmDFeTeste, FifteenDigitNsuStoredExactly) {
  dm_->setNSUConfiguracaoNFe(999999999999999);
  dm_->setNSUConfiguracaoCTe(2147483648);
  TConfiguracaoDFe cfg;
  ASSERT_TRUE(dm_->getConfiguracao(cfg));
  EXPECT_EQ(cfg.NSUNFe, 999999999999999);
  EXPECT_EQ(cfg.NSUCTe, 2147483648);
  // Company 2 has a configuration row too. Both its columns are still null, which prints as a lone
  // separator.
  EXPECT_EQ(Linhas(*c_,
                   "select config_nsu_nfe, config_nsu_cte from configuracao_sistema where "
                   "config_fk_empresa = 2"),
            "|\n");
}

TEST_F(TdmDFeTeste, EventsNewestFirstAndTheListLeavesUnknownTypesOut) {
  const int64_t id = dm_->InsereDFe(Novo());
  int tipo = 0;
  TDateTime quando;
  EXPECT_FALSE(dm_->getUltimoEvento(id, tipo, quando));
  int n = 0;
  // Type and hour pairs, inserted out of time order: ids 1, 2 and 3 get 9, 11 and 10 o'clock.
  // Newest first by time gives types 9, 1, 4, while descending ids would give 1, 9, 4.
  for (auto [t, h] : {std::pair{4, 9}, std::pair{9, 11}, std::pair{1, 10}})
    TSQLQuery::Exec(
        *c_,
        "insert into dfe_eventos (dfevent_id, dfeevent_fk_dfe, dfeevent_fk_tipo_evento, "
        "dfeevent_data_hora) values (?, ?, ?, ?)",
        {TDBValue::Integer(++n), TDBValue::Integer(id), TDBValue::Integer(t),
         TDBValue::DateTime(TDateTime::EncodeDateTime(2026, 12, 15, h, 0, 0))});
  std::vector<TEventoDFe> todos, lista;
  ASSERT_TRUE(dm_->getEventos(id, todos));
  ASSERT_TRUE(dm_->getViewEvento(id, lista));
  auto tipos = [](const std::vector<TEventoDFe>& v) {
    std::string r;
    for (const auto& e : v) r += std::to_string(e.TipoEvento) + ":" + e.Descricao + ";";
    return r;
  };
  // Type 9 has no description. getEventos keeps it with an empty text, getViewEvento drops it, and
  // getUltimoEvento still reports it as the latest.
  EXPECT_EQ(tipos(todos), "9:;1:Confirmação da Operação;4:Ciência da Operação;");
  EXPECT_EQ(tipos(lista), "1:Confirmação da Operação;4:Ciência da Operação;");
  ASSERT_TRUE(dm_->getUltimoEvento(id, tipo, quando));
  EXPECT_EQ(tipo, 9);
  EXPECT_EQ(quando, TDateTime::EncodeDateTime(2026, 12, 15, 11, 0, 0));
}

TEST_F(TdmDFeTeste, LockReadInBothFormsAndKeptApartForCte) {
  TDateTime m;
  EXPECT_FALSE(dm_->getControleConsulta(m));
  // a row of an earlier version with its time cleared: no lock
  TSQLQuery::Exec(*c_,
                  "insert into dfe_controla_hora_consulta (dfecontrol_id, dfecontrol_fk_empresa, "
                  "dfecontrol_data, dfecontrol_hora) values (1, 1, '2026-12-15', '')",
                  {});
  EXPECT_FALSE(dm_->getControleConsulta(m));
  // An hour of one digit has to be read as well, giving 09:05:07.
  TSQLQuery::Exec(*c_, "update dfe_controla_hora_consulta set dfecontrol_hora = '9:05:07'", {});
  ASSERT_TRUE(dm_->getControleConsulta(m));
  EXPECT_EQ(m, TDateTime::EncodeDateTime(2026, 12, 15, 9, 5, 7));
  // Both locks share the company's row: the CT-e one is unset while the NF-e one holds, and
  // setting it later adds no second row.
  EXPECT_FALSE(dm_->getControleConsulta(m, true));
  dm_->setControleConsulta(TDateTime::EncodeDateTime(2026, 12, 15, 23, 30, 0), true);
  ASSERT_TRUE(dm_->getControleConsulta(m, true));
  EXPECT_EQ(m, TDateTime::EncodeDateTime(2026, 12, 15, 23, 30, 0));
  ASSERT_TRUE(dm_->getControleConsulta(m));  // the NF-e lock is untouched
  EXPECT_EQ(m, TDateTime::EncodeDateTime(2026, 12, 15, 9, 5, 7));
  EXPECT_EQ(Linhas(*c_, "select count(*) from dfe_controla_hora_consulta"), "1\n");
}

}  // namespace

namespace {

TEST_F(TdmDFeTeste, CompanyDataWithItsMunicipalityAndState) {
  TSQLQuery::Exec(*c_,
                  "update empresa set emp_razao = 'EMPRESA UM', emp_fk_municipio = 3830 "
                  "where emp_id = 1",
                  {});
  TClientDataSet cds;
  ASSERT_TRUE(dm_->CarregaDadosEmpresa(cds, 1));
  EXPECT_EQ(cds.FieldByName("EMP_RAZAO").AsString(), "EMPRESA UM");
  // The expected text comes from the same tables, so the test does not depend on their contents.
  // Seven digits of municipality code, the bar and two letters of state make the 10 characters
  // kept, which cuts off the line end Linhas adds.
  EXPECT_EQ(cds.FieldByName("MI_CODIGO").AsString() + "|" + cds.FieldByName("UF_SIGLA").AsString(),
            Linhas(*c_,
                   "select m.mi_codigo || '|' || uf.uf_sigla from municipios_ibge m join uf "
                   "on uf.uf_id = m.mi_fk_uf where m.mi_id = 3830")
                .substr(0, 10));
  EXPECT_FALSE(dm_->CarregaDadosEmpresa(cds, 99));
}

// An accepted event is recorded whole or not at all.
TEST_F(TdmDFeTeste, ManifestRecordedAllOrNothing) {
  const int64_t id = dm_->InsereDFe(Novo());
  // The empty justification has to be stored as null, which the last argument of Linhas prints as
  // "nulo".
  dm_->GravaManifesto(id, "F", 1, 7, "");
  EXPECT_EQ(Linhas(*c_, "select dfe_situacao_manifesto from dfe_manifesto"), "F\n");
  EXPECT_EQ(Linhas(*c_,
                   "select dfeevent_fk_tipo_evento, dfeevent_data_hora, "
                   "dfeevent_justificatvia from dfe_eventos",
                   "nulo"),
            "1|2026-12-15T10:00:00|nulo\n");
  EXPECT_EQ(Linhas(*c_,
                   "select dfeusu_fk_usuario, dfeusu_fk_tipo_evento, dfeusu_fk_empresa "
                   "from dfe_usuario_manifestou"),
            "7|1|1\n");
  // the user row's key cannot be made: nothing of the second event stays
  TSQLQuery::Exec(*c_, "drop procedure gera_id_dfe_usu_manifestou", {});
  try {
    dm_->GravaManifesto(id, "N", 3, 7, "Mercadoria devolvida");
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    // rfind with position 0 matches at the start only, so this checks the beginning of the message
    // and accepts whatever detail follows.
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao gera ID. ", 0), 0u) << e.what();
  }
  // A half-recorded second event would show here as "N" or as two event rows.
  EXPECT_EQ(Linhas(*c_, "select dfe_situacao_manifesto from dfe_manifesto"), "F\n");
  EXPECT_EQ(Linhas(*c_, "select count(*) from dfe_eventos"), "1\n");
}

}  // namespace
