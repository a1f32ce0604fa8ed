// The NFS-e page of the system configuration for municipalities of the built-in services table,
// typed as the operator does, on the embedded database and on the run's server: a Conam city and
// an IPM city ask for their provider's user and password and for the address the table lacks;
// after the program starts again the emission sends what was typed to the loopback service,
// which receives it; no secret is kept in the clear in the settings file or the database; an
// empty field refuses the run with the page's words and sends nothing.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "app/nfse/testsupport/NFSeBanco.h"
#include "app/nfse/uconfigurandonfse.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/providers/conam/Conam.Provider.h"
#include "nfse/providers/ipm/IPM.Provider.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

using teste_nfse::TNFSeServidorTeste;
using teste_nfse::TRequisicaoNFSe;
using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::NoXml;
using teste_nfse_telas::TNFSeBanco;

// A reply file of a provider's table test, its marks filled in.
std::string Resposta(const std::string& pasta, const std::string& nome, const std::string& numero) {
  return SubstituirTexto(
      teste_rede::LerArquivo(std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/" + pasta +
                             "/testdata/conformidade/" + nome),
      "{{NUMERO}}", numero);
}

class CredenciaisNFSeTest : public ::testing::TestWithParam<TTipoBase> {
 protected:
  // the providers of these cities send no client certificate: a service that asks for none
  static void SetUpTestSuite() { servidor_ = new TNFSeServidorTeste(false); }
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
  }
  void SetUp() override {
    if (GetParam() == TTipoBase::Servidor && !servidor_teste::Disponivel())
      GTEST_SKIP() << servidor_teste::kSemServidor;
    servidor_->Limpar();
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
    banco = std::make_unique<TNFSeBanco>(GetParam());
    // the built-in table decides
    std::filesystem::remove(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini");
    RegistrarProvedorConam();
    RegistrarProvedoresIPM();
    RegistraPaginaNFSe();
  }
  void TearDown() override {
    TfrmConfigSistema::PaginaNFSe = nullptr;
    TfrmConfigSistema::EnderecoNFSeRecusado = nullptr;
    banco.reset();
    TDFeSSLHttpClass::DefinirArquivoCA("");
  }
  static TNFSeServidorTeste& Servidor() { return *servidor_; }

  // The company moves to that municipality (IBGE code).
  void Municipio(int codigo) {
    banco->Exec(
        "update empresa set emp_fk_municipio = (select mi_id from municipios_ibge where "
        "mi_codigo = ?) where emp_id = 1",
        {TDBValue::Text(std::to_string(codigo))});
  }
  // What the main menu does before opening the configuration.
  void Prepara() {
    ASSERT_TRUE(banco->dm->CarregaConfiguracao());
    banco->dm->cdsConfig.Edit();
  }
  static std::string Rotulo(QWidget* campo) {
    auto* form = qobject_cast<QFormLayout*>(campo->parentWidget()->layout());
    auto* l = form ? qobject_cast<QLabel*>(form->labelForField(campo)) : nullptr;
    return l ? l->text().toStdString() : std::string();
  }
  // Types the page as the operator does and saves it; the message the save showed.
  std::string Configura(const std::string& usuario, const std::string& senha,
                        const std::string& endereco) {
    Prepara();
    TfrmConfigSistema f(*banco->dm);
    EXPECT_TRUE(operador::ExibeAtiva(&f));
    EXPECT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "NFS-e"));
    pagina = f.lblProvedorNFSe->text().toStdString();
    rotulos.clear();
    for (QLineEdit* e : f.edtWSNFSe) rotulos.push_back(e->isVisible() ? Rotulo(e) : "");
    enderecoVisivel = f.edtURLProducaoNFSe->isVisible() && f.edtURLHomologacaoNFSe->isVisible();
    soapVisivel = f.edtSoapActionProducaoNFSe->isVisible();
    if (usuario.empty()) {  // the field emptied: its text selected and deleted
      operador::Digita(f.edtWSNFSe[0], "", false);
      operador::Tecla(Qt::Key_Delete);
      operador::Tecla(Qt::Key_Tab);
    } else {
      operador::Digita(f.edtWSNFSe[0], QString::fromStdString(usuario));
    }
    if (!senha.empty()) operador::Digita(f.edtWSNFSe[1], QString::fromStdString(senha));
    if (!endereco.empty())
      operador::Digita(f.edtURLHomologacaoNFSe, QString::fromStdString(endereco));
    operador::Clica(f.btnGravar);
    return msgs.Exibidas.empty() ? "" : msgs.Exibidas.back().Texto;
  }
  // The program starts again: a new connection, and the page shows what was stored.
  void Reinicia(const std::string& usuario) {
    banco->Fecha();
    banco->Abre();
    Prepara();
    TfrmConfigSistema f(*banco->dm);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    EXPECT_EQ(f.edtWSNFSe[0]->text().toStdString(), usuario);
    EXPECT_TRUE(f.edtWSNFSe[1]->text().isEmpty());
    EXPECT_EQ(f.edtWSNFSe[1]->placeholderText().toStdString(),
              "(senha gravada: digite para trocar)");
    f.reject();
    banco->dm->cdsConfig.Cancel();
  }
  // No column of the configuration and no setting holds the secret as typed.
  void SemSegredoAberto(const std::string& segredo) {
    const std::string base = banco->Valor(
        "select coalesce(config_nfse_ws_usuario, '') || '|' || coalesce(config_nfse_ws_senha, "
        "'') || '|' || coalesce(config_nfse_url_homologacao, '') from configuracao_sistema "
        "where config_fk_empresa = 1");
    EXPECT_EQ(base.find(segredo), std::string::npos) << base;
    EXPECT_EQ(teste_rede::LerArquivo(TacUtils::ArquivoConfiguracao()).find(segredo),
              std::string::npos);
    const std::string cifrada = banco->Valor(
        "select config_nfse_ws_senha from configuracao_sistema where config_fk_empresa = 1");
    EXPECT_EQ(TfrmConfigSistema::DecifraSenhaCertificado(cifrada), segredo);
  }
  std::vector<TErroNFSe> Emite(const std::vector<int64_t>& ids) {
    TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
    run.AposConfigurar = [](TRAZeROVaZ& c) { c.Aguardar = [](unsigned) {}; };
    return run.Executa(ids);
  }
  static std::string Motivos(const std::vector<TErroNFSe>& erros) {
    std::string s;
    for (const auto& e : erros) s += std::to_string(e.idNFS) + ": " + e.Motivo + "|";
    return s;
  }
  std::string Nota(int64_t id, const std::string& coluna) {
    return banco->Valor("select " + coluna + " from nfs where nfs_id = ?", {TDBValue::Integer(id)});
  }

  std::unique_ptr<TNFSeBanco> banco;
  TMensagensGravadas msgs;
  std::string pagina;
  std::vector<std::string> rotulos;
  bool enderecoVisivel = false, soapVisivel = false;
  static inline TNFSeServidorTeste* servidor_ = nullptr;
};

TEST_P(CredenciaisNFSeTest, AConamCityIssuesWithTheUserAndTaxpayerCodeTypedOnThePage) {
  Municipio(3506102);  // Bebedouro/SP
  const std::string usuario = "usuario.conam";
  const std::string contribuinte = "C0d&<9>\"x'";
  const std::string endereco = Servidor().Base() + "/conam/ws";
  EXPECT_EQ(Configura(usuario, contribuinte, endereco), "Configuração gravada com sucesso!");
  EXPECT_EQ(pagina, "Provedor do município (Bebedouro/SP): Conam, versão 2.00.");
  EXPECT_EQ(rotulos, (std::vector<std::string>{"Usuário do WebService", "Código do contribuinte",
                                               "", "", ""}));
  // the table has no address for the city
  EXPECT_TRUE(enderecoVisivel);
  EXPECT_FALSE(soapVisivel);
  SemSegredoAberto(contribuinte);
  Reinicia(usuario);

  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder("ws_nfe.PROCESSARPS",
                       {TRespostaNFSe::ComEnvelope(Resposta("conam", "Conam-enviar.xml", ""))});
  Servidor().Responder(
      "ws_nfe.CONSULTAPROTOCOLO",
      {TRespostaNFSe::ComEnvelope(
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
          "<ws_nfe.CONSULTAPROTOCOLOResponse xmlns=\"NFe\"><Sdt_consultaprotocoloout>"
          "<PrtCSerRps>5</PrtCSerRps></Sdt_consultaprotocoloout>"
          "</ws_nfe.CONSULTAPROTOCOLOResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>")});
  std::string lote = Resposta("conam", "Conam-lote.xml", "701");
  lote = SubstituirTexto(lote, "<NumRps>45</NumRps><SerRps>A1</SerRps>",
                         "<NumRps>42</NumRps><SerRps>A</SerRps>");
  Servidor().Responder("ws_nfe.CONSULTANOTASPROTOCOLO", {TRespostaNFSe::ComEnvelope(lote)});
  EXPECT_EQ(Motivos(Emite({id})), "");
  EXPECT_EQ(Nota(id, "nfs_emitida || '|' || nfs_numero"), "1|701");
  // the service received what was typed, at the address typed
  const auto envios = Servidor().Requisicoes("ws_nfe.PROCESSARPS");
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_EQ(envios[0].Caminho, "/conam/ws");
  EXPECT_EQ(NoXml(envios[0].Corpo, {"Login", "CodigoUsuario"}), usuario);
  EXPECT_EQ(NoXml(envios[0].Corpo, {"Login", "CodigoContribuinte"}), contribuinte);

  // the user emptied on the page: the next run is refused in the page's words, nothing sent
  Servidor().Limpar();
  EXPECT_EQ(Configura("", "", ""), "Configuração gravada com sucesso!");
  const int64_t outra = banco->NovaNota({{"1", "100", "5"}});
  EXPECT_EQ(Motivos(Emite({outra})),
            "0: Informe \"Usuário do WebService\" na Configuração do Sistema, aba NFS-e (provedor "
            "Conam).|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  EXPECT_EQ(Nota(outra, "nfs_emitida || '|' || coalesce(nfs_rps_reservado, '-')"), "0|-");
}

TEST_P(CredenciaisNFSeTest, AnIpmCityIssuesWithTheUserAndPasswordTypedOnThePage) {
  Municipio(3107406);  // Bom Despacho/MG
  const std::string usuario = "11222333000181";
  const std::string senha = "S3nh@&<1>:x";
  // the table's own plain-http address is accepted; another one is not
  Prepara();
  {
    TfrmConfigSistema f(*banco->dm);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "NFS-e"));
    operador::Digita(f.edtURLProducaoNFSe, "http://ipm.exemplo/ws");
    operador::Clica(f.btnGravar);
    ASSERT_FALSE(msgs.Exibidas.empty());
    EXPECT_EQ(msgs.Exibidas.back().Texto,
              "Erro ao gravar configuração. O endereço do WebService da NFS-e de produção "
              "\"http://ipm.exemplo/ws\" não pode ser usado: informe o endereço completo, "
              "começando por \"https://\".");
    operador::Digita(
        f.edtURLProducaoNFSe,
        "http://sync.nfs-e.net/datacenter/include/nfw/importa_nfw/nfw_import_upload.php?eletron=1");
    operador::Clica(f.btnGravar);
    EXPECT_EQ(msgs.Exibidas.back().Texto, "Configuração gravada com sucesso!");
  }
  const std::string endereco = Servidor().Base() + "/ipm/nfw_import_upload.php";
  EXPECT_EQ(Configura(usuario, senha, endereco), "Configuração gravada com sucesso!");
  EXPECT_EQ(pagina, "Provedor do município (Bom Despacho/MG): IPM, versão 1.00.");
  EXPECT_EQ(rotulos,
            (std::vector<std::string>{"Usuário do WebService", "Senha do WebService", "", "", ""}));
  // the table has the production address only
  EXPECT_TRUE(enderecoVisivel);
  SemSegredoAberto(senha);
  Reinicia(usuario);

  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  std::string enviar = Resposta("ipm", "IPM-enviar.xml", "801");
  enviar = SubstituirTexto(enviar, "<nro_recibo_provisorio>45</nro_recibo_provisorio>",
                           "<nro_recibo_provisorio>42</nro_recibo_provisorio>");
  enviar = SubstituirTexto(enviar, "<serie_recibo_provisorio>1</serie_recibo_provisorio>",
                           "<serie_recibo_provisorio>A</serie_recibo_provisorio>");
  TRespostaNFSe r = TRespostaNFSe::ComEnvelope(enviar, 200, "text/xml; charset=ISO-8859-1");
  r.Codificacao = "latin-1";
  Servidor().Responder("*", {r});
  const std::string motivos = Motivos(Emite({id}));
  const auto envios = Servidor().Requisicoes();
  ASSERT_FALSE(envios.empty()) << motivos;
  EXPECT_EQ(envios[0].Caminho.rfind("/ipm/nfw_import_upload.php", 0), 0u) << envios[0].Caminho;
  // the login fields of the upload
  auto parte = [&](const std::string& nome) {
    for (const auto& p : envios[0].Partes)
      if (p.Nome == nome) return Trim(p.Conteudo);
    return std::string("<sem parte>");
  };
  EXPECT_EQ(parte("login"), usuario);
  EXPECT_EQ(parte("senha"), senha);
  EXPECT_EQ(motivos, "");
  EXPECT_EQ(Nota(id, "nfs_emitida || '|' || nfs_numero"), "1|801");
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(CredenciaisNFSeTest);

}  // namespace
