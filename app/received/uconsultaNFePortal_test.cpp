#include "app/received/uconsultaNFePortal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/received/testsupport/ConsultaBanco.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/web/testsupport/ServidorPaginas.h"
#include "platform/web/testsupport/TPaginaFalsa.h"

namespace {

const std::string kChave = "35230911222333000181550010000000021000000021";

std::vector<TElementoPortal> Evento(const std::string& texto, const std::string& rotulo,
                                    const std::string& data) {
  return {{"SPAN", "", texto}, {"TABLE", "", ""},     {"TBODY", "", ""}, {"TR", "", ""},
          {"TD", "", rotulo},  {"LABEL", "", rotulo}, {"TD", "", data},  {"SPAN", "", data}};
}

TEST(ConsultaNFePortal, EventTextsGiveTheirCodesInTheTablesOrder) {
  struct Row {
    const char* texto;
    const char* codigo;
  } rows[] = {{"  Ciência da Operação\t", "210210"},
              {"Confirmação da Operação", "210200"},
              {"Desconhecimento da Operação", "210220"},
              {"Operação não Realizada", "210240"},
              {"Operação Não Realizada", ""},
              {"Cancelamento Comprovante de Entrega do CT-e (Órgão Autor: SP)", ""},
              {"Cancelamento Comprovante de Entrega do CT-e (Órgão Autor: RJ)", "110111"},
              {"Cancelamento", "110111"},
              {"Cancelamento da Ciência", "210210"},
              {"Autorização de Uso", ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.texto);
    EXPECT_EQ(TfrmConsultaNFePortal::CodigoEvento(r.texto), r.codigo);
  }
  EXPECT_EQ(TfrmConsultaNFePortal::TipoEventoPorCodigo("210200"), 1);
  EXPECT_EQ(TfrmConsultaNFePortal::TipoEventoPorCodigo("210220"), 2);
  EXPECT_EQ(TfrmConsultaNFePortal::TipoEventoPorCodigo("210240"), 3);
  EXPECT_EQ(TfrmConsultaNFePortal::TipoEventoPorCodigo("210210"), 4);
  EXPECT_EQ(TfrmConsultaNFePortal::TipoEventoPorCodigo("110111"), 0);
}

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
    banco.Inserir("DFE_MANIFESTO", {{"DFE_ID", Int(7)},
                                    {"DFE_FK_EMPRESA", Int(1)},
                                    {"DFE_CHAVE", Txt(kChave)},
                                    {"DFE_SITUACAO_MANIFESTO", Txt("S")}});
    // awareness stored earlier by the manifest screen
    Exec(
        "insert into dfe_eventos (dfevent_id, dfeevent_fk_dfe, dfeevent_fk_tipo_evento, "
        "dfeevent_data_hora, dfeevent_data_cadastro) values (900, 7, 4, '2023-09-10 08:00:00', "
        "'2023-09-10')");
  }
  void Exec(const std::string& sql) { TSQLQuery::Exec(banco.dm->FDConexao, sql, {}); }
  std::string Valor(const std::string& sql) { return Linhas(banco.dm->FDConexao, sql); }
  std::string Eventos() {
    return Valor("select dfeevent_fk_tipo_evento, dfeevent_data_hora, dfeevent_data_cadastro = '" +
                 AgoraDoEmitente().DateOnly().IsoDate() +
                 "' from dfe_eventos where dfeevent_fk_dfe = 7 order by dfeevent_fk_tipo_evento");
  }
  std::string Situacao() {
    return Valor("select dfe_situacao_manifesto from dfe_manifesto where dfe_id = 7");
  }
  static void Espera(TfrmConsultaNFePortal& f) {
    QElapsedTimer t;
    t.start();
    while (f.Ocupado() && t.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  TNFeBanco banco;
  TMensagensGravadas msgs;
};

TEST_F(PortalTest, ReadingFindsEachEventsDateLabelAndRefusesABadDate) {
  TfrmConsultaNFePortal f(*banco.dm, std::make_unique<TPaginaFalsa>());
  auto le = [&](const std::vector<TElementoPortal>& el) {
    f.LeEventos(el);
    std::string r;
    TClientDataSet& c = f.cdsConsulta;
    for (c.First(); !c.Eof(); c.Next())
      r += c.FieldByName("codevento").AsString() + "@" +
           c.FieldByName("dataevento").AsDateTime().IsoDate() + " ";
    return r;
  };
  auto junta = [](std::vector<std::vector<TElementoPortal>> partes) {
    std::vector<TElementoPortal> r;
    for (auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
  };
  EXPECT_EQ(
      le(junta({Evento("Ciência da Operação", "Data / Hora. Autorização",
                       " 10/09/2023 às 09:15:00-03:00 "),
                Evento("Cancelamento Comprovante de Entrega do CT-e (Órgão Autor: SP)", "x", "y"),
                Evento("Cancelamento", "Data/Hora Autorização", "11/09/2023 às 10:00:00"),
                Evento("Operação não Realizada", "Data/Hora\u00a0Autorização",
                       "12/09/2023 às 23:59:59")})),
      "210210@2023-09-10 110111@2023-09-11 210240@2023-09-12 ");
  struct Row {
    const char* name;
    std::vector<TElementoPortal> el;
    const char* erro;
  } rows[] = {
      {"malformed date",
       Evento("Confirmação da Operação", "Data/Hora Autorização", "31/02/2023 às 25:00:00"),
       "'31/02/2023às25:00:00' não é uma data e hora válida."},
      {"empty date", Evento("Confirmação da Operação", "Data/Hora Autorização", ""),
       "'' não é uma data e hora válida."},
      {"no label", Evento("Ciência da Operação", "Data/Hora Recebimento", "10/09/2023 às 09:15:00"),
       "A data de autorização do evento \"Ciência da Operação\" não foi encontrada na página."},
      {"the label is sought from three places after the text",
       {{"SPAN", "", "Ciência"},
        {"LABEL", "", "Data/Hora Autorização"},
        {"TD", "", "10/09/2023 às 09:15:00"}},
       "A data de autorização do evento \"Ciência\" não foi encontrada na página."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    try {
      le(r.el);
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), r.erro);
    }
  }
}

TEST_F(PortalTest, FillsTheKeyMovesOnReadsAndStoresOnceThenCloses) {
  auto pagina = std::make_unique<TPaginaFalsa>();
  TPaginaFalsa& p = *pagina;
  TfrmConsultaNFePortal f(*banco.dm, std::move(pagina));
  // a type stored later by another screen: the newest event decides
  Exec(
      "insert into dfe_eventos (dfevent_id, dfeevent_fk_dfe, dfeevent_fk_tipo_evento, "
      "dfeevent_data_hora) values (901, 7, 2, '2023-09-20 10:00:00')");
  std::vector<TElementoPortal> completa =
      Evento("Ciência da Operação", "Data/Hora Autorização", "10/09/2023 às 09:15:00");
  const auto conf =
      Evento("Confirmação da Operação", "Data/Hora Autorização", "12/09/2023 às 14:30:05");
  completa.insert(completa.end(), conf.begin(), conf.end());
  QJsonArray json;
  for (const auto& e : completa)
    json.append(QJsonArray{QString::fromStdString(e.Tag), QString::fromStdString(e.Id),
                           QString::fromStdString(e.Texto)});
  p.Respostas[TfrmConsultaNFePortal::kScriptElementos] =
      QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
  int resultado = -1;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(p.Navegacoes,
              std::vector<std::string>{"https://hom.nfe.fazenda.gov.br/Portal/"
                                       "consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo="
                                       "7PhJ+gAVw2g="});
    EXPECT_EQ(f.lblEmpresaAtiva->text().toStdString(),
              "Empresa ativa: [ EMPRESA TESTE LTDA ] | [ TESTE ]");
    // the query page: the key goes in
    p.Elementos = {{"INPUT", TfrmConsultaNFePortal::kCampoChave, "", "", ""}};
    p.Carrega();
    EXPECT_EQ(p.Valores.size(), 1u);
    EXPECT_EQ(p.Elementos[0].Valor, kChave);
    // the summary page: on to the complete consultation
    p.Elementos = {{"INPUT", TfrmConsultaNFePortal::kBotaoCompleta, "", "", ""}};
    p.Carrega();
    EXPECT_EQ(p.Cliques, std::vector<std::string>{TfrmConsultaNFePortal::kBotaoCompleta});
    // the complete page, notified once per frame: one reading, one storing run
    p.Elementos = {{"A", "ctl00_contentplaceholder1_hplexibirautorizacao", "", "", ""}};
    p.Carrega();
    EXPECT_TRUE(f.aguarde());
    p.Carrega();
    p.Carrega();
  });
  resultado = f.ChamaForm("7", kChave);
  EXPECT_EQ(resultado, QDialog::Accepted);
  EXPECT_EQ(f.edtChaveAcesso->text().toStdString(), kChave);
  EXPECT_EQ(std::count(p.Scripts.begin(), p.Scripts.end(), TfrmConsultaNFePortal::kScriptElementos),
            1);
  EXPECT_EQ(Eventos(),
            "1|2023-09-12T14:30:05|True\n2|2023-09-20T10:00:00|\n"
            "4|2023-09-10T09:15:00|True\n")
      << "the stored awareness is updated, not doubled";
  EXPECT_EQ(Valor("select count(*) from dfe_eventos where dfevent_id = 900"), "1\n");
  EXPECT_EQ(Situacao(), "D\n") << "the newest event of the document";
  EXPECT_TRUE(msgs.Exibidas.empty());
}

TEST_F(PortalTest, APageThatDoesNotAnswerAtOnceStillGetsTheKey) {
  auto pagina = std::make_unique<TPaginaFalsa>();
  TPaginaFalsa& p = *pagina;
  TfrmConsultaNFePortal f(*banco.dm, std::move(pagina));
  QTimer::singleShot(0, [&] {
    p.Elementos = {{"INPUT", TfrmConsultaNFePortal::kCampoChave, "", "", ""}};
    p.SemResposta = 2;  // this notification's question, then the first new try's
    p.Carrega();
    EXPECT_TRUE(p.Valores.empty());
    QElapsedTimer t;
    t.start();
    while (p.Valores.empty() && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(p.Elementos[0].Valor, kChave);
    // a page that never answers is given up after a few tries
    p.Valores.clear();
    p.SemResposta = 1000;
    p.Carrega();
    t.restart();
    while (t.elapsed() < 7000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(p.SemResposta, 1000 - 3 * 6) << "three questions: the notification, five new tries";
    EXPECT_TRUE(p.Valores.empty());
    f.btnFecharClick();
  });
  EXPECT_EQ(f.ChamaForm("7", kChave), QDialog::Rejected);
  EXPECT_TRUE(msgs.Exibidas.empty());
}

TEST_F(PortalTest, AReadingOrStoringFailureIsShownAndLeavesTheDatabaseAsItWas) {
  auto pagina = std::make_unique<TPaginaFalsa>();
  TPaginaFalsa& p = *pagina;
  TfrmConsultaNFePortal f(*banco.dm, std::move(pagina));
  const auto ev = Evento("Confirmação da Operação", "Data/Hora Autorização", "");
  QJsonArray invalida;
  for (const auto& e : ev)
    invalida.append(QJsonArray{QString::fromStdString(e.Tag), "", QString::fromStdString(e.Texto)});
  // the stored awareness is updated first, then the new confirmation fails
  auto ok = Evento("Ciência da Operação", "Data/Hora Autorização", "11/09/2023 às 14:30:05");
  const auto conf =
      Evento("Confirmação da Operação", "Data/Hora Autorização", "12/09/2023 às 14:30:05");
  ok.insert(ok.end(), conf.begin(), conf.end());
  QJsonArray boa;
  for (const auto& e : ok)
    boa.append(QJsonArray{QString::fromStdString(e.Tag), "", QString::fromStdString(e.Texto)});
  int resultado = -1;
  QTimer::singleShot(0, [&] {
    p.Elementos = {{"A", TfrmConsultaNFePortal::kLinkAutorizacao, "", "", ""}};
    p.Respostas[TfrmConsultaNFePortal::kScriptElementos] =
        QJsonDocument(invalida).toJson().toStdString();
    p.Carrega();
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(msgs.Exibidas[0].Texto,
              "*** ERRO - No processo de Consulta da Nota na Sefaz\n'' não é uma data e hora "
              "válida.");
    EXPECT_FALSE(f.Ocupado());
    // a document that is no HTML document: nothing happens, nothing is said
    p.Html = false;
    p.Carrega();
    EXPECT_EQ(msgs.Exibidas.size(), 1u);
    p.Html = true;
    // a good reading whose storing fails halfway (the database refuses the new row): said,
    // and the update before it is undone
    TSQLQuery::ExecDirect(banco.dm->FDConexao, "create exception e_teste 'gravação recusada'");
    TSQLQuery::ExecDirect(banco.dm->FDConexao,
                          "create trigger t_teste for dfe_eventos before insert as begin "
                          "exception e_teste; end");
    p.Respostas[TfrmConsultaNFePortal::kScriptElementos] =
        QJsonDocument(boa).toJson().toStdString();
    p.Carrega();
    Espera(f);
    ASSERT_EQ(msgs.Exibidas.size(), 2u);
    EXPECT_EQ(msgs.Exibidas[1].Texto.rfind(TfrmConsultaNFePortal::kErroGravacao, 0), 0u)
        << msgs.Exibidas[1].Texto;
    EXPECT_NE(msgs.Exibidas[1].Texto.find("gravação recusada"), std::string::npos);
    EXPECT_TRUE(f.isVisible()) << "the screen stays open";
    f.btnFecharClick();
  });
  resultado = f.ChamaForm("7", kChave);
  EXPECT_EQ(resultado, QDialog::Rejected);
  EXPECT_EQ(Eventos(), "4|2023-09-10T08:00:00|False\n");
  EXPECT_EQ(Situacao(), "S\n");
}

TEST_F(PortalTest, ProductionEnvironmentOpensTheProductionPage) {
  EXPECT_EQ(TfrmConsultaNFePortal::UrlConsulta("P"),
            "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&"
            "tipoConteudo=7PhJ%20gAVw2g=");
  TacUtils::escreveKey("hostPortalNFeHomologacao", "127.0.0.1:9");
  for (const char* ambiente : {"", "H", "p"})
    EXPECT_EQ(TfrmConsultaNFePortal::UrlConsulta(ambiente),
              "https://127.0.0.1:9/Portal/consultaRecaptcha.aspx?tipoConsulta=resumo&"
              "tipoConteudo=7PhJ+gAVw2g=")
        << ambiente;
}

TEST_F(PortalTest, NavegadorReadsTheFixturePortalOverHttpsAndStoresItsEvents) {
  EXIGE_NAVEGADOR();
  TServidorPaginas srv("testdata/portal", (banco.pasta.Folder() / "pedidos.log").string());
  TacUtils::escreveKey("hostPortalNFeHomologacao", srv.Host());
  auto pagina = std::make_unique<TPaginaWebEngine>();
  TPaginaWebEngine& p = *pagina;
  TfrmConsultaNFePortal f(*banco.dm, std::move(pagina));
  // the operator answers the page's check and submits it once the key is in
  bool enviou = false;
  QTimer operador;
  QObject::connect(&operador, &QTimer::timeout, [&] {
    if (enviou) return;
    try {
      if (p.ExisteElemento("btnConsultar") &&
          p.ExecutaScript("document.getElementById('" +
                          std::string(TfrmConsultaNFePortal::kCampoChave) + "').value") ==
              "\"" + kChave + "\"") {
        enviou = true;
        if (const char* captura = std::getenv("TESSALY_CAPTURA"))
          f.grab().save(QString("%1/portal-consulta.png").arg(captura));
        p.Clica("btnConsultar");
      }
    } catch (const EPaginaWeb&) {
    }
  });
  operador.start(200);
  std::string naDesistencia;  // what the page showed when the test gave up
  QTimer::singleShot(120000, &f, [&] {
    try {
      naDesistencia = p.Url() + "\n" + p.ExecutaScript("document.documentElement.outerHTML");
    } catch (const std::exception& e) {
      naDesistencia = p.Url() + "\n" + e.what();
    }
    f.done(99);
  });
  EXPECT_EQ(f.ChamaForm("7", kChave), QDialog::Accepted) << naDesistencia;
  EXPECT_TRUE(enviou);
  EXPECT_EQ(srv.Pedidos(),
            "/Portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ+gAVw2g=\n"
            "/resumo.html?chave=" +
                kChave + "\n/completa.html\n");
  EXPECT_EQ(Eventos(), "1|2023-09-12T14:30:05|True\n4|2023-09-10T09:15:00|True\n");
  EXPECT_EQ(Situacao(), "F\n");
  EXPECT_TRUE(msgs.Exibidas.empty());
  // a malformed date on the real page fails the reading with its text
  TPaginaWebEngine outra;
  std::optional<bool> carregou;
  outra.OnCarregado = [&](bool ok) { carregou = ok; };
  outra.Navega(srv.Url("/data-invalida.html"));
  QElapsedTimer t;
  t.start();
  while (!carregou && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(carregou, std::optional<bool>(true));
  TfrmConsultaNFePortal g(*banco.dm, std::make_unique<TPaginaFalsa>());
  try {
    g.LeEventos(TfrmConsultaNFePortal::Elementos(outra));
    ADD_FAILURE() << "read";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "'31/02/2023às25:00:00' não é uma data e hora válida.");
  }
}

}  // namespace
