/*
 * Tests the e-mail tester end to end: the real form runs against a copied database and a local
 * SMTP server process, while recorded dialogs stand in for the operator. The fixture holds the
 * shared state, and a test normally calls Servidor, then Conta, then Roda, because the account
 * stores the port of the running server. Results are read from the exit status, the recorded boxes
 * and the files the server leaves in its mailbox folder. The last test needs no fixture and checks
 * only where the window is placed.
 */
#include "programs/pirelmo/uprincipal.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <filesystem>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uCertificadosConfiaveis.h"
#include "app/core/uContaEmail.h"
#include "platform/data/TSQLQuery.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;
using teste_rede::Pki;

namespace {

const std::string kTestdata = std::string(TESSALY_SOURCE_DIR) + "/dfe/core/testdata/";

class PirelmoTest : public ::testing::Test {
 protected:
  // Gives each test its own database copy, settings and mailbox folder. The test authority is
  // trusted from the start, so a test about trust has to replace or remove that setting itself.
  void SetUp() override {
    base_ = folder_.Folder() / "Base" / "TessalyNFe.fdb";
    TSuiteFolder::CopySuiteDatabase(base_);
    TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, base_.string());
    TacUtils::escreveKey("chaveSenhaCertificado", "chave-da-instalacao");
    TacUtils::escreveKey(TCertificadosConfiaveis::kChave, Pki().P("ca.pem"));
    caixa_ = (folder_.Folder() / "caixa").string();
    fs::create_directories(caixa_);
  }
  // Extra arguments follow the defaults, which is how the wrong-name case passes a second
  // certificate and key. A test that starts several servers resets `servidor_` first, so that the
  // old process object is gone before the new one is built.
  void Servidor(std::vector<std::string> extra = {}) {
    std::vector<std::string> a = {
        "--cert", Pki().P("servidor.pem"), "--key", Pki().P("servidor.key"), "--dir", caixa_};
    a.insert(a.end(), extra.begin(), extra.end());
    servidor_ = std::make_unique<teste_rede::TProcessoServidor>(kTestdata + "servidor_smtp.py", a);
  }
  // Inserts the account of company 7, the company Roda uses by default. The password is encrypted
  // with the same key that SetUp stores, since the program has to decrypt it. The mixed-case
  // address lets the tests see that the sender is lowercased. With no server running the port is
  // 1, where the connection is expected to be refused.
  void Conta(const std::string& autent = "S", const std::string& cript = "T",
             const std::string& senha = "segredo") {
    TDBConnection c;
    TacUtils::conecta(c, base_.string());
    TSQLQuery::Exec(c,
                    "INSERT INTO CONFIGURACAO_CONTA_EMAIL (CONFIGEMAIL_FK_CONFIG, "
                    "CONFIGEMAIL_NOME_USUARIO, CONFIGEMAIL_CONTA_EMAIL, CONFIGEMAIL_SENHA, "
                    "CONFIGEMAIL_POP3, CONFIGEMAIL_SMTP, CONFIGEMAIL_SMTP_PORTA, "
                    "CONFIGEMAIL_SERV_REQUER_AUTENT, CONFIGEMAIL_SERV_REQUER_CRIPT) "
                    "VALUES (7, ?, ?, ?, 'pop', '127.0.0.1', ?, ?, ?)",
                    {TDBValue::Text("usuario"), TDBValue::Text("NFe@Empresa.com.br"),
                     TDBValue::Text(TacUtils::CriptDecript("E", senha, "chave-da-instalacao")),
                     TDBValue::Integer(servidor_ ? servidor_->Porta : 1), TDBValue::Text(autent),
                     TDBValue::Text(cript)});
  }
  // Runs the program's form for company `id`, answering the address box with `email`.
  int Roda(std::optional<std::string> email, const std::string& id = "7") {
    // Without an address no answer is queued, and the address box then counts as cancelled; an
    // empty string is an answer and takes another path in the form.
    if (email) msgs_.Textos.push_back(email);
    TfrmPrincipal f(id);
    f.PausaMs = 0;
    // Called directly and not through Inicia, so the whole run is over when it returns and no
    // event loop is needed.
    f.Executa();
    // The records add up across calls, so a test that calls Roda twice must clear Entradas in
    // between.
    EXPECT_EQ(msgs_.Entradas.size(), 1u);
    if (!msgs_.Entradas.empty()) {
      EXPECT_EQ(msgs_.Entradas[0].Titulo, "Envio teste para E-Mail.");
      EXPECT_EQ(msgs_.Entradas[0].Prompt, "Informe o E-Mail");
      EXPECT_EQ(msgs_.Entradas[0].Inicial, "Informe aqui!");
    }
    // Copied out because the form is destroyed when this function returns.
    ultimoTitulo_ = f.lblTitulo->text().toStdString();
    botaoAtivo_ = f.btnOK->isEnabled();
    return f.Resultado;
  }
  // Turns a stored message into text through a Python script, so that headers and parts can be
  // compared as plain strings.
  std::string Arvore(const std::string& eml) {
    return teste_rede::Saida({teste_rede::Python(), kTestdata + "ler_email.py", eml});
  }

  // Members are destroyed in reverse order, so the server object goes before the folder that holds
  // its mailbox.
  TSuiteFolder folder_;
  fs::path base_;
  std::string caixa_;
  std::unique_ptr<teste_rede::TProcessoServidor> servidor_;
  TMensagensGravadas msgs_;
  std::string ultimoTitulo_;
  bool botaoAtivo_ = false;
};

TEST_F(PirelmoTest, SendsTheFixedTestMessageOverStartTlsAndReportsSuccess) {
  Servidor();
  // The server must already be running here, because Conta stores its port.
  Conta("S", "S");
  EXPECT_EQ(Roda(std::string("Operador@Exemplo.com.br")), 0);
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Confirmação");
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "E-Mail enviado com sucesso!");
  EXPECT_EQ(msgs_.Exibidas[0].Icone, TMsgIcone::miInformacao);
  EXPECT_EQ(ultimoTitulo_, "SUCESSO. E-Mail enviado para o destinatário informado.");
  EXPECT_EQ(teste_rede::LerArquivo(caixa_ + "/msg-1.env"),
            "<nfe@empresa.com.br>\n<operador@exemplo.com.br>\n");
  const std::string arvore = Arvore(caixa_ + "/msg-1.eml");
  // No company name is found for id 7 in this test, so the sender's name falls back to the
  // account's user name. The text is cut before X-Mailer and taken up again at X-Priority, which
  // leaves what lies between them uncompared.
  EXPECT_EQ(arvore.substr(0, arvore.find("X-Mailer")),
            "From: usuario <nfe@empresa.com.br>\n"
            "To: operador@exemplo.com.br\n"
            "Subject: Teste de E-mail Tessaly NF-e\n");
  // Priority 1 comes from the MP_high set in ConfiguraEmail.
  EXPECT_EQ(arvore.substr(arvore.find("X-Priority")),
            "X-Priority: 1\n"
            "multipart/mixed\n"
            "  text/plain disp=inline charset=utf-8 descr=Message text "
            "'SUCESSO!!!  E-MAIL TESTE TESSALY NF-E.\\r\\n'\n");
  // the password travels only inside TLS and never reaches the command log
  const std::string log = teste_rede::LerArquivo(caixa_ + "/comandos.log");
  EXPECT_EQ(log.find("segredo"), std::string::npos);
  EXPECT_NE(log.find("STARTTLS"), std::string::npos) << log;
}

TEST_F(PirelmoTest, FailuresAreReportedInOneBoxWithTheReason) {
  // One failure per entry. The members with defaults stand last, so most entries can leave them
  // out; an entry that sets semServidor has to name the authority too.
  struct Caso {
    const char* name;
    std::vector<std::string> servidor;
    std::optional<std::string> email;
    std::string senha;
    std::string caminho;                 // empty: the suite's database
    std::string inicio;                  // the box text starts so
    std::string ca = Pki().P("ca.pem");  // the authorities the tester trusts
    bool semServidor = false;            // nothing listens on the account's port
  };
  // The form puts this text before the reason, so each expected start joins it to the reason of
  // its case.
  const std::string prefixo = "Ocorreu um erro ao enviar e-mail teste. ";
  // The cases fail at different steps: the login, the certificate's issuer, the certificate's
  // name, the TCP connection and the database. 535 is the SMTP reply code for failed
  // authentication, and it shows that the server's own reply reaches the box.
  const std::vector<Caso> casos = {
      {"refused login", {}, std::string("a@b.com"), "errada", "", prefixo + "535"},
      {"server's certificate from an authority not trusted",
       {},
       std::string("a@b.com"),
       "segredo",
       "",
       prefixo + "O certificado do servidor SMTP \"127.0.0.1\" não é confiável. O servidor "
                 "127.0.0.1 apresentou um certificado emitido por \"CN=AC Teste Tessaly\", "
                 "autoridade certificadora em que este computador não confia. Se o endereço está "
                 "certo, obtenha o certificado dessa autoridade (arquivo PEM, publicado pela "
                 "ICP-Brasil, pelo órgão ou pelo responsável pelo servidor) e informe-o em "
                 "\"Certificados confiáveis adicionais\", na Configuração do Sistema.",
       Pki().P("outra-ca.pem")},
      {"server's certificate for another name",
       {"--cert", Pki().P("servidor-outro-nome.pem"), "--key", Pki().P("servidor-outro-nome.key")},
       std::string("a@b.com"),
       "segredo",
       "",
       prefixo + "O certificado do servidor SMTP não é do nome \"127.0.0.1\": confira o nome do "
                 "SMTP. O certificado apresentado pelo servidor 127.0.0.1 é de outro nome ("},
      {"connection refused",
       {},
       std::string("a@b.com"),
       "segredo",
       "",
       prefixo + "O servidor SMTP \"127.0.0.1\" recusou a conexão: confira o SMTP e a porta.",
       Pki().P("ca.pem"),
       true},
      {"database unreachable",
       {},
       std::string("a@b.com"),
       "segredo",
       "NNN",
       prefixo + "Não foi possível a conexão com o banco de dados, \rpor favor entre em contato "
                 "com o suporte técnico. "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, because Roda expects exactly one prompt and the checks below exactly
    // one box.
    msgs_.Exibidas.clear();
    msgs_.Entradas.clear();
    // Done even when no new server follows: with `servidor_` empty, Conta stores port 1.
    servidor_.reset();
    if (!c.semServidor) Servidor(c.servidor);
    // Written for each case, since an earlier one may have left another authority in the setting.
    TacUtils::escreveKey(TCertificadosConfiaveis::kChave, c.ca);
    {
      // The inner block closes this connection before the form opens its own. The old account is
      // deleted because Conta inserts the row for company 7 again in every case.
      TDBConnection db;
      TacUtils::conecta(db, base_.string());
      TSQLQuery::Exec(db, "DELETE FROM CONFIGURACAO_CONTA_EMAIL", {});
    }
    Conta("S", "T", c.senha);
    // Changed last, just before the run. The fixture's own connections use `base_` and not this
    // setting, so an unusable path affects only the form.
    TacUtils::escreveKey(TacUtils::kCaminhoBaseDados,
                         c.caminho.empty() ? base_.string() : c.caminho);
    EXPECT_EQ(Roda(c.email), 1);
    ASSERT_EQ(msgs_.Exibidas.size(), 1u);
    EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Atenção");
    EXPECT_EQ(msgs_.Exibidas[0].Icone, TMsgIcone::miErro);
    // rfind with position 0 looks only at the beginning, so a result of 0 means "starts with". The
    // rest of the text is left open, as after "535", where the server's wording follows.
    EXPECT_EQ(msgs_.Exibidas[0].Texto.rfind(c.inicio, 0), 0u) << msgs_.Exibidas[0].Texto;
    EXPECT_EQ(ultimoTitulo_, "Erro. Não foi possível realizar teste.");
    // The form disables the button at the start and enables it again only in its error handler.
    EXPECT_TRUE(botaoAtivo_);
    EXPECT_FALSE(fs::exists(caixa_ + "/msg-1.eml"));
    EXPECT_EQ(msgs_.Exibidas[0].Texto.find("segredo"), std::string::npos);
    // the operator's words only: none of the transport library's English
    for (const char* ingles : {"SSL certificate", "certificate problem", "Failed to connect",
                               "Couldn't", "unable to get"})
      EXPECT_EQ(msgs_.Exibidas[0].Texto.find(ingles), std::string::npos) << msgs_.Exibidas[0].Texto;
  }
}

// The mail server's private authority is trusted through the one setting every connection
// reads; an installation that kept it in the e-mail's old setting has it taken over once.
TEST_F(PirelmoTest, TheMailServersAuthorityIsTheSharedTrustSetting) {
  struct TCaso {
    const char* name;
    std::string compartilhado, antigo;  // the settings before the test
  } casos[] = {
      {"named in Certificados confiaveis adicionais", Pki().P("ca.pem"), ""},
      {"named in the old e-mail setting only", "", Pki().P("ca.pem")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    msgs_.Exibidas.clear();
    msgs_.Entradas.clear();
    // SetUp has already stored the authority here; without this removal the second case would pass
    // without reading the old setting.
    TacUtils::apagaKey(TCertificadosConfiaveis::kChave);
    if (!c.compartilhado.empty())
      TacUtils::escreveKey(TCertificadosConfiaveis::kChave, c.compartilhado);
    // The second case must run after the first, which expects the old setting to be absent and
    // does not remove it itself.
    if (!c.antigo.empty())
      TacUtils::escreveKey(TCertificadosConfiaveis::kChaveEmailAntiga, c.antigo);
    servidor_.reset();
    Servidor();
    {
      TDBConnection db;
      TacUtils::conecta(db, base_.string());
      TSQLQuery::Exec(db, "DELETE FROM CONFIGURACAO_CONTA_EMAIL", {});
    }
    Conta("S", "S");  // STARTTLS on the server's port
    EXPECT_EQ(Roda(std::string("operador@exemplo.com.br")), 0);
    ASSERT_EQ(msgs_.Exibidas.size(), 1u);
    EXPECT_EQ(msgs_.Exibidas[0].Texto, "E-Mail enviado com sucesso!");
    EXPECT_NE(teste_rede::LerArquivo(caixa_ + "/comandos.log").find("STARTTLS"), std::string::npos);
    // Both cases must end alike: the path stands in the shared setting, whichever setting it
    // started in.
    EXPECT_EQ(TacUtils::leKey(TCertificadosConfiaveis::kChave, ""), Pki().P("ca.pem"));
    // The fallback text comes back only when the key is absent, so the old setting must be gone
    // and not merely copied.
    EXPECT_EQ(TacUtils::leKey(TCertificadosConfiaveis::kChaveEmailAntiga, "ausente"), "ausente");
  }
}

TEST_F(PirelmoTest, CancellingTheAddressBoxCancelsTheTest) {
  Servidor();
  Conta("S", "T");
  // Server and account are both ready, so the cancelled prompt is the one thing that stops the
  // message.
  EXPECT_EQ(Roda(std::nullopt), 2);
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_FALSE(fs::exists(caixa_ + "/msg-1.eml"));
  // not even a connection was made
  EXPECT_FALSE(fs::exists(caixa_ + "/comandos.log") &&
               teste_rede::LerArquivo(caixa_ + "/comandos.log").find("EHLO") != std::string::npos);
}

TEST_F(PirelmoTest, NothingToSendEndsQuietlyOrWithTheNoAddressBox) {
  // No account is inserted in this test. The first run ends at the empty address, before the
  // database is opened; the second gets as far as looking for the account.
  Servidor();
  // an empty answer: one box, nothing else
  EXPECT_EQ(Roda(std::string("")), 2);
  ASSERT_EQ(msgs_.Exibidas.size(), 1u);
  EXPECT_EQ(msgs_.Exibidas[0].Texto, "Nenhum e-mail informado.");
  EXPECT_EQ(msgs_.Exibidas[0].Titulo, "Atenção");
  EXPECT_EQ(msgs_.Exibidas[0].Icone, TMsgIcone::miErro);
  // no account for the company: no box at all
  msgs_.Exibidas.clear();
  // Roda checks for exactly one prompt, and the first run has already recorded one.
  msgs_.Entradas.clear();
  // The missing account makes CarregaDadosConfiguracao return false without an exception, so
  // Resultado keeps the 2 set before the attempt.
  EXPECT_EQ(Roda(std::string("a@b.com"), "8"), 2);
  EXPECT_TRUE(msgs_.Exibidas.empty());
  EXPECT_FALSE(fs::exists(caixa_ + "/msg-1.eml"));
}

TEST_F(PirelmoTest, NoAuthenticationWithoutTlsEvenWhenTheAccountAsksForNone) {
  // an account without encryption still upgrades with STARTTLS before it logs in
  Servidor();
  // "N" is stored as the account's encryption choice; the default would be "T".
  Conta("S", "N");
  EXPECT_EQ(Roda(std::string("a@b.com")), 0);
  const std::string log = teste_rede::LerArquivo(caixa_ + "/comandos.log");
  // Stops the test with the log shown, because the comparison of positions below means nothing
  // without a STARTTLS entry.
  ASSERT_NE(log.find("STARTTLS"), std::string::npos) << log;
  // The log keeps the commands in the order they came, so a smaller position means an earlier
  // command.
  EXPECT_LT(log.find("STARTTLS"), log.find("AUTH")) << log;
}

// The sender is the account's address under the company's name.
TEST_F(PirelmoTest, TheSenderIsTheAccountsAddressUnderTheCompanysName) {
  Servidor();
  Conta("S", "S");
  {
    // The company row takes id 7 to match the account and Roda's default. The block closes the
    // connection before the form opens its own.
    TDBConnection c;
    TacUtils::conecta(c, base_.string());
    TSQLQuery::Exec(c, "INSERT INTO EMPRESA (EMP_ID, EMP_RAZAO, EMP_CNPJ) VALUES (7, ?, ?)",
                    {TDBValue::Text("Empresa Teste Ltda"), TDBValue::Text("11222333000181")});
  }
  EXPECT_EQ(Roda(std::string("operador@exemplo.com.br")), 0);
  const std::string arvore = Arvore(caixa_ + "/msg-1.eml");
  // Only the first line, the From header, is compared. The name now comes from the company row,
  // while the address is still the account's in lower case.
  EXPECT_EQ(arvore.substr(0, arvore.find("\n")), "From: Empresa Teste Ltda <nfe@empresa.com.br>");
}

// The progress box stands centred on the window that started it (the configuration's place
// comes as an argument), on the screen without one, and always inside the screen.
TEST(PirelmoJanela, TheProgressBoxIsCentredOnItsCallersWindow) {
  EXPECT_EQ(TfrmPrincipal::JanelaChamadora({"Pirelmo", "7", "--janela=100,50,800,600"}),
            QRect(100, 50, 800, 600));
  EXPECT_TRUE(TfrmPrincipal::JanelaChamadora({"Pirelmo", "7"}).isEmpty());
  // One value that is not a number empties the whole rectangle; the readable ones are not used.
  EXPECT_TRUE(TfrmPrincipal::JanelaChamadora({"Pirelmo", "7", "--janela=1,2,x,4"}).isEmpty());
  TfrmPrincipal f("7");
  const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
  // Placed so that the box fits without being pushed: on a screen starting at 0,0 the caller's
  // centre is x 409, y 219, and a box 612 wide then spans x 104 to 715. On a screen too small for
  // that, the centres would differ.
  const QRect chamadora(tela.x() + 60, tela.y() + 20, 700, 400);
  f.CentralizaEm(chamadora);
  f.show();
  EXPECT_EQ(f.frameGeometry().center(), chamadora.center());
  f.CentralizaEm(QRect());
  // One pixel of difference is allowed, because whole-pixel centres are rounded when a size is
  // even.
  EXPECT_LE(std::abs(f.frameGeometry().center().x() - tela.center().x()), 1);
  EXPECT_LE(std::abs(f.frameGeometry().center().y() - tela.center().y()), 1);
  // a caller at the screen's corner: the box stays whole on the screen
  f.CentralizaEm(QRect(tela.right() - 10, tela.bottom() - 10, 20, 20));
  // Centred on that corner, most of the box would lie outside, so this passes only if the right
  // and bottom edges are pulled back in.
  EXPECT_TRUE(tela.contains(f.frameGeometry())) << f.frameGeometry().x();
}

}  // namespace
