#include "app/nfe/ucannfeimportado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/NotaAutorizada.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Ler;
using teste_emissao::RetEnvEventoCanc;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;

class CancImportadoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    tituloEmpresa = "[ EMPRESA TESTE LTDA ] | [ TESTE ]";
    idEmpresa = "1";
    cnpjEmpresa = "11.222.333/0001-81";
    // the imported file stands for invoice 1 of the test database, authorised
    banco.Alterar("NF", "NF_ID", 1, {{"NF_NUMERO", Txt("1")}, {"NF_SERIE", Txt("1")}});
    nota = MontaNotaTeste(banco, Sefaz(), 1);
    Importada(6, "0", "", "");
    Importada(7, "1", nota.Chave, nota.Autorizado);
    grade = std::make_unique<TfrmGerArqNFe>(*banco.dm);
    grade->AposConfigurandoZuza = [](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(Sefaz(), z); };
    grade->show();
    ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(7)}));
  }
  void TearDown() override {
    grade.reset();
    TSefazFixture::TearDown();
  }
  void Importada(int64_t id, const std::string& situacao, const std::string& chave,
                 const std::string& xml) {
    banco.Inserir("IMPORT_NF",
                  {{"IMPNF_ID", Int(id)},
                   {"IMPNF_FK_EMPRESA", Int(1)},
                   {"IMPNF_NUMERO", Txt("1")},
                   {"IMPNF_SERIE", Txt("1")},
                   {"IMPNF_CHAVE_NFE", Txt(chave)},
                   {"IMPNF_SITUACAO", Txt(situacao)},
                   {"IMPNF_AMBIENTE", Txt("H")},
                   {"IMPNF_TIPO_EMISSAO", Txt("1")},
                   {"IMPNF_FINALIDADE_NFE", Txt("1")},
                   {"IMPNF_NATUREZA_OPERACAO", Txt("VENDA DE MERCADORIA")},
                   {"IMPNF_DEST_RAZAO", Txt("CLIENTE TESTE LTDA")},
                   {"IMPNF_DEST_EMAIL", Txt("cliente@exemplo.com.br")},
                   {"IMPNF_VALOR_TOTAL_NF", Num("100.00")},
                   {"IMPNF_DATA_LANCAMENTO", TDBValue::Date(TDateTime::Today())},
                   {"IMPNF_PROTOCOLO_AUTORIZACAO", Txt(xml.empty() ? "" : nota.Protocolo)},
                   {"IMPNF_XML_AUTORIZADO", Txt(xml)}});
  }
  std::string Coluna(const std::string& coluna, int64_t id = 7) {
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    TSQLQuery::Fetch(banco.dm->FDConexao, "select " + coluna + " from import_nf where impnf_id = ?",
                     {Int(id)}, defs, rows);
    return rows.empty() || rows[0][0].IsNull() ? "" : rows[0][0].AsString();
  }
  // "Cancelar NF-e" on the grid's current row, answering Yes; the screen gets the justification
  // and is sent; the processing window, when one is expected, is read and closed.
  void Cancela(const std::string& justificativa, bool processamento = false) {
    msgs.Respostas.push_back(TMsgResposta::mrSim);
    grade->OnTela = [&](QDialog& d) {
      auto& tela = dynamic_cast<TfrmCancNFeImportado&>(d);
      cancelandoDurante = grade->Cancelando;
      EXPECT_EQ(tela.windowTitle().toStdString(), "Cancelamento NF-e");
      EXPECT_EQ(tela.edtRazao->text().toStdString(), "CLIENTE TESTE LTDA");
      operador::Reescreve(tela.memJustificativa, QString::fromStdString(justificativa));
      TRoteiro r;
      if (processamento) {
        r.Quando<TfrmProcessamentoNFe>("processamento", [this](TfrmProcessamentoNFe& p) {
          QAbstractItemModel* m = p.grid->model();
          for (int i = 0; i < m->rowCount(); ++i) {
            std::string linha;
            for (int c = 0; c < m->columnCount(); ++c)
              linha += m->data(m->index(i, c)).toString().toStdString() + "|";
            linhas.push_back(linha);
          }
          p.accept();
        });
        r.Inicia();
      }
      tela.btnCancelarNFe->click();
      EXPECT_TRUE(r.Completo()) << (r.Falhas.empty() ? "" : r.Falhas[0]);
      fechou = tela.result() == QDialog::Accepted;
    };
    grade->btnCancelarClick();
  }
  // Invoice 7 authorised again at the grid's current row, SEFAZ's script and the boxes empty.
  void DeNovoAutorizada() {
    banco.Alterar("IMPORT_NF", "IMPNF_ID", 7, {{"IMPNF_SITUACAO", Txt("1")}});
    grade->FiltraDados();
    ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(7)}));
    Sefaz().Limpar();
    msgs.Exibidas.clear();
  }
  std::string Mensagens() const {
    std::string r;
    for (const auto& m : msgs.Exibidas) r += m.Texto + "\n";
    return r;
  }

  TBancoEmissao banco;
  TMensagensGravadas msgs;
  TNotaTeste nota;
  std::unique_ptr<TfrmGerArqNFe> grade;
  std::vector<std::string> linhas;
  bool cancelandoDurante = false;
  bool fechou = false;
};

TEST_F(CancImportadoTest, AnAcceptedCancellationIsStoredOnItsRowCopiedAndShown) {
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_envio_automatico_xml_c = 'S'", {});
  Sefaz().Responder(
      "envEvento",
      {TRespostaSefaz::ComCorpo(RetEnvEventoCanc(
          nota.Chave, 135, "Evento registrado e vinculado a NF-e", "135260000000457"))});
  // exactly 15 characters after trimming, sent with its blanks
  Cancela(" abcdefghijklmno ", true);
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas[0].Texto, "Deseja realmente cancelar a NF-e Selecionada?");
  EXPECT_EQ(msgs.Exibidas.size(), 1u) << Mensagens();
  EXPECT_TRUE(cancelandoDurante);
  EXPECT_FALSE(grade->Cancelando);
  EXPECT_TRUE(fechou);
  EXPECT_EQ(Coluna("impnf_situacao"), "2");
  EXPECT_EQ(Coluna("impnf_protocolo_cancelamento"), "135260000000457");
  EXPECT_EQ(Coluna("impnf_just_cancelamento"), " abcdefghijklmno ");
  EXPECT_NE(Coluna("impnf_data_hora_cancelamento"), "");
  EXPECT_EQ(Coluna("impnf_situacao", 6), "0");  // the other row is untouched
  const std::string xml = Coluna("impnf_xml_cancelado");
  EXPECT_EQ(mensagens::ErrosXsd(xml, "procEventoCancNFe_v1.00.xsd"), "");
  EXPECT_EQ(mensagens::ErrosAssinatura(xml, "infEvento", teste_rede::Pki().P("ca.pem")), "");
  auto r = Sefaz().Requisicoes("envEvento");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].Corpo.find("abcdefghijklmno</xJust>"), std::string::npos) << r[0].Corpo;
  EXPECT_NE(r[0].Corpo.find("<nProt>" + nota.Protocolo + "</nProt>"), std::string::npos);
  EXPECT_EQ(Ler(banco.pasta.Folder() / "copias-xml" / (nota.Chave + "-CancelamentoNF-e.xml")), xml);
  EXPECT_EQ(linhas, (std::vector<std::string>{
                        "1|1|Cancelamento enviado com sucesso. Evento vinculado à NF-e.|"}));
  // the e-mail program's automatic line names an invoice of table NF: never started here
  EXPECT_EQ(banco.ArgumentosLumeport(500), "");

  // the grid came back on the same filter and row, with the buttons of a cancelled invoice
  EXPECT_EQ(grade->cbSituacao->currentIndex(), 0);
  TClientDataSet& g = banco.dm->cdsGridImpNF;
  EXPECT_EQ(g.FieldByName("IMPNF_ID").AsInteger(), 7);
  EXPECT_EQ(g.FieldByName("IMPNF_SITUACAO").AsString(), "2");
  EXPECT_FALSE(grade->btnCancelar->isEnabled());
  EXPECT_TRUE(grade->btnImprimirDanfe->isEnabled());
  EXPECT_TRUE(grade->SalvarXMLCancelado1->isEnabled());
  EXPECT_TRUE(grade->popConsultarNFe->isEnabled());
  EXPECT_FALSE(grade->SalvarXML1->isEnabled());

  const fs::path saida = banco.pasta.Folder() / "saida";
  fs::create_directories(saida);
  std::string proposto;
  grade->PerguntaArquivo = [&](const std::string& p) {
    proposto = p;
    return (saida / "canc.xml").string();
  };
  grade->SalvarXMLCancelado1Click();
  EXPECT_EQ(proposto, nota.Chave + "-NFe_Canc");
  EXPECT_EQ(Ler(saida / "canc.xml"), xml);
  grade->PerguntaArquivoPDF = [&](const std::string& p) {
    proposto = p;
    return (saida / p).string();
  };
  // "Salvar Danfe" of a cancelled row saves its DANFE
  ASSERT_TRUE(grade->SalvarDanfe1->isEnabled());
  grade->SalvarDanfe1->trigger();
  EXPECT_EQ(proposto, nota.Chave + "-NFe.pdf");
  const std::string danfe =
      teste_rede::Saida({"pdftotext", "-layout", (saida / proposto).string(), "-"});
  EXPECT_NE(danfe.find("DANFE"), std::string::npos) << danfe;
  // and the event, printed with the event template, has its own entry
  ASSERT_TRUE(grade->SalvarCancelamentoPDF1->isEnabled());
  grade->SalvarCancelamentoPDF1->trigger();
  EXPECT_EQ(proposto, nota.Chave + "-NFe_Canc.pdf");
  ASSERT_TRUE(fs::exists(saida / proposto));
  const std::string texto =
      teste_rede::Saida({"pdftotext", "-layout", (saida / proposto).string(), "-"});
  EXPECT_NE(texto.find("135260000000457"), std::string::npos) << texto;
  EXPECT_NE(texto.find("abcdefghijklmno"), std::string::npos) << texto;
}

TEST_F(CancImportadoTest, ARefusedEventKeepsTheInvoiceAuthorisedAndShowsTheReason) {
  struct TCaso {
    const char* nome;
    int cStat;
    const char* xMotivo;
  } casos[] = {
      {"prazo", 501, "Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"},
      {"protocolo", 222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Sefaz().Limpar();
    msgs.Exibidas.clear();
    Sefaz().Responder(
        "envEvento",
        {TRespostaSefaz::ComCorpo(RetEnvEventoCanc(nota.Chave, c.cStat, c.xMotivo, ""))});
    Cancela("Nota emitida com valores errados");
    EXPECT_EQ(Coluna("impnf_situacao"), "1");
    EXPECT_EQ(Coluna("impnf_protocolo_cancelamento"), "");
    EXPECT_EQ(Coluna("impnf_xml_cancelado"), "");
    ASSERT_EQ(msgs.Exibidas.size(), 2u) << Mensagens();
    EXPECT_EQ(msgs.Exibidas[1].Texto, c.xMotivo);
    EXPECT_TRUE(linhas.empty());
    EXPECT_TRUE(grade->btnCancelar->isEnabled());
    EXPECT_FALSE(
        fs::exists(banco.pasta.Folder() / "copias-xml" / (nota.Chave + "-CancelamentoNF-e.xml")));
  }
}

TEST_F(CancImportadoTest, ADuplicateEventIsSettledByAConsultation) {
  for (const auto& c : ConsultasAposDuplicidade(nota)) {
    SCOPED_TRACE(c.nome);
    DeNovoAutorizada();
    linhas.clear();
    Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEventoCanc(
                                       nota.Chave, 573, "Rejeicao: Duplicidade de evento", ""))});
    Sefaz().Responder("consSitNFe", c.consulta);
    const bool cancelada = std::string(c.situacao) == "2";
    Cancela("Nota emitida com valores errados", cancelada);
    EXPECT_EQ(Coluna("impnf_situacao"), c.situacao);
    if (cancelada) {
      EXPECT_EQ(Coluna("impnf_protocolo_cancelamento"), "135260000000999");
      EXPECT_EQ(linhas, (std::vector<std::string>{"1|1|Cancelamento já registrado na Sefaz: a "
                                                  "NF-e foi gravada como cancelada.|"}));
    } else {
      ASSERT_EQ(msgs.Exibidas.size(), 2u) << Mensagens();
      EXPECT_EQ(msgs.Exibidas[1].Texto, std::string("Rejeicao: Duplicidade de evento\r") + c.fim);
    }
  }
}

TEST_F(CancImportadoTest, AFailedSendIsSettledByAConsultation) {
  for (const auto& c : ConsultasAposFalha(nota)) {
    SCOPED_TRACE(c.nome);
    DeNovoAutorizada();
    Sefaz().Responder("envEvento", {TRespostaSefaz::Queda()});
    Sefaz().Responder("consSitNFe", c.consulta);
    Cancela("Nota emitida com valores errados");
    ASSERT_EQ(msgs.Exibidas.size(), 2u) << Mensagens();
    const std::string erro = msgs.Exibidas[1].Texto;
    EXPECT_EQ(erro.rfind("Erro ao cancelar NF-e: ", 0), 0u) << erro;
    EXPECT_EQ(erro.substr(erro.size() - std::string(c.fim).size()), c.fim) << erro;
    EXPECT_EQ(Coluna("impnf_situacao"), c.situacao);
    EXPECT_FALSE(fechou);  // the operator sees the screen with the message
    EXPECT_EQ(grade->btnCancelar->isEnabled(), std::string(c.situacao) == "1");
  }
}

TEST_F(CancImportadoTest, NothingIsSentWithoutAJustificationOrForAnInvoiceNoLongerAuthorised) {
  struct TCaso {
    const char* nome;
    const char* texto;
    const char* situacaoNoBanco;
    const char* erro;
  } casos[] = {
      {"vazia", "   ", "1", "Informe a justificativa do cancelamento da NF-e."},
      {"catorze_com_brancos", "  abcdefghijklmn  ", "1",
       "Defina uma justificativa com no mínimo 15 caracter."},
      {"cancelada_por_outra_tela", "Nota emitida com valores errados", "2",
       "Erro ao carregar XML. Somente uma NF-e autorizada pode ser cancelada."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // the grid still shows the row authorised
    banco.Alterar("IMPORT_NF", "IMPNF_ID", 7, {{"IMPNF_SITUACAO", Txt(c.situacaoNoBanco)}});
    msgs.Exibidas.clear();
    Cancela(c.texto);
    ASSERT_EQ(msgs.Exibidas.size(), 2u) << Mensagens();
    EXPECT_EQ(msgs.Exibidas[1].Texto, c.erro);
    EXPECT_EQ(Coluna("impnf_situacao"), c.situacaoNoBanco);
    EXPECT_EQ(Coluna("impnf_just_cancelamento"), "");
    grade->FiltraDados();
    banco.Alterar("IMPORT_NF", "IMPNF_ID", 7, {{"IMPNF_SITUACAO", Txt("1")}});
    grade->FiltraDados();
    ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(7)}));
  }
  EXPECT_TRUE(Sefaz().Requisicoes("envEvento").empty());

  // answering No opens nothing; a row not authorised is refused before any screen
  int telas = 0;
  grade->OnTela = [&](QDialog&) { ++telas; };
  msgs.Respostas.push_back(TMsgResposta::mrNao);
  grade->btnCancelarClick();
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(6)}));
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  try {
    grade->btnCancelarClick();
    ADD_FAILURE() << "a row not authorised is not cancelled";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Somente uma NF-e autorizada pode ser cancelada.");
  }
  EXPECT_EQ(telas, 0);
  EXPECT_FALSE(grade->Cancelando);
}

}  // namespace
