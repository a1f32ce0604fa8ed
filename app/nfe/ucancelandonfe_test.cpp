#include "app/nfe/ucancelandonfe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/NotaAutorizada.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "app/nfe/unfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace fs = std::filesystem;
using teste_sefaz::TRespostaSefaz;

namespace {

using teste_emissao::Ler;
using teste_emissao::RetEnvEventoCanc;

class CancelamentoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    banco.Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt("11222333000181")}});
    cnpjEmpresa = "11.222.333/0001-81";
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update configuracao_sistema set config_ambiente = 'H', "
                    "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = 'SP') "
                    "where config_fk_empresa = 1",
                    {});
    teste_sefaz::GravarCertificadoNoBanco(*banco.dm, 1);
    nota = AutorizaNotaNoBanco(banco, Sefaz(), 1);
    gerencia = std::make_unique<TfrmNFe>(*banco.dm);
    gerencia->AposConfigurandoZuza = [](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(Sefaz(), z); };
    gerencia->CarregandoNFe("1");
  }
  void TearDown() override {
    gerencia.reset();
    TSefazFixture::TearDown();
  }
  std::string Coluna(const std::string& coluna) {
    std::vector<TFieldDef> defs;
    std::vector<TRow> rows;
    TSQLQuery::Fetch(banco.dm->FDConexao, "select " + coluna + " from nf where nf_id = 1", {}, defs,
                     rows);
    return rows.empty() ? "" : rows[0][0].AsString();
  }
  // Sends with the justification; the processing window, when it opens, is read and closed.
  void Envia(const std::string& justificativa) {
    TfrmCancelandoNFe tela(*gerencia);
    EXPECT_TRUE(operador::ExibeAtiva(&tela));
    operador::Reescreve(tela.memJustificativa, QString::fromStdString(justificativa));
    QObject guarda;  // no timer outlives the send
    QTimer::singleShot(0, &guarda, [this, g = &guarda] { LeProcessamento(g); });
    try {
      tela.btnEmitirClick();
    } catch (const std::exception& e) {
      erro = e.what();
    }
  }
  void LeProcessamento(QObject* guarda) {
    if (auto* p = dynamic_cast<TfrmProcessamentoNFe*>(QApplication::activeModalWidget())) {
      QAbstractItemModel* m = p->grid->model();
      for (int r = 0; r < m->rowCount(); ++r) {
        std::string linha;
        for (int c = 0; c < m->columnCount(); ++c)
          linha += m->data(m->index(r, c)).toString().toStdString() + "|";
        processamento.push_back(linha);
      }
      titulos = m->headerData(2, Qt::Horizontal).toString().toStdString();
      p->accept();
    } else {
      QTimer::singleShot(10, guarda, [this, guarda] { LeProcessamento(guarda); });
    }
  }

  TNFeBanco banco;
  TMensagensGravadas msgs;
  TNotaTeste nota;
  std::unique_ptr<TfrmNFe> gerencia;
  std::string erro;
  std::vector<std::string> processamento;
  std::string titulos;
};

TEST_F(CancelamentoTest, AShortOrMissingJustificationSendsNothing) {
  struct TCaso {
    const char* nome;
    const char* texto;
    const char* erro;
  } casos[] = {
      {"vazia", "   ", "Informe a justificativa do cancelamento da NF-e."},
      {"catorze_com_brancos", "  abcdefghijklmn  ",
       "Defina uma justificativa com no mínimo 15 caracter."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    erro.clear();
    Envia(c.texto);
    EXPECT_EQ(erro, c.erro);
  }
  EXPECT_TRUE(Sefaz().Requisicoes("envEvento").empty());
  EXPECT_EQ(Coluna("nf_emitida"), "1");
}

TEST_F(CancelamentoTest, AcceptedCancellationIsStoredCopiedAndMailed) {
  for (const char* p : {"copia1", "copia2"}) {
    fs::create_directories(banco.pasta.Folder() / p);
    static int id = 1;
    banco.Inserir("CONFIGURACAO_COPIA_XML",
                  {{"CCXML_ID", Int(id++)},
                   {"CCXML_FK_CONFIG", Int(1)},
                   {"CCXML_LOCAL", Txt((banco.pasta.Folder() / p).string())}});
  }
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_envio_automatico_xml_c = 'S'", {});
  const fs::path prog = banco.pasta.Folder() / "Lumeport";
  const fs::path out = banco.pasta.Folder() / "args.txt";
  {
    std::ofstream f(prog);
    f << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" << out.string() << ".tmp\"\n"
      << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  fs::permissions(prog, fs::perms::owner_all);
  Sefaz().Responder(
      "envEvento",
      {TRespostaSefaz::ComCorpo(RetEnvEventoCanc(
          nota.Chave, 135, "Evento registrado e vinculado a NF-e", "135260000000457"))});
  // exactly 15 characters after trimming, sent with its blanks
  Envia(" abcdefghijklmno ");
  EXPECT_EQ(erro, "");
  EXPECT_EQ(Coluna("nf_emitida"), "2");
  EXPECT_EQ(Coluna("nf_protocolo_cancelamento"), "135260000000457");
  EXPECT_EQ(Coluna("nf_justificativa_cancelamento"), " abcdefghijklmno ");
  const std::string xml = Coluna("nf_xml_cancelamento");
  EXPECT_EQ(mensagens::ErrosXsd(xml, "procEventoCancNFe_v1.00.xsd"), "");
  auto r = Sefaz().Requisicoes("envEvento");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].Corpo.find("abcdefghijklmno</xJust>"), std::string::npos) << r[0].Corpo;
  EXPECT_NE(r[0].Corpo.find("<nProt>" + nota.Protocolo + "</nProt>"), std::string::npos);
  for (const char* p : {"copia1", "copia2"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Ler(banco.pasta.Folder() / p / (nota.Chave + "-CancelamentoNF-e.xml")), xml);
  }
  EXPECT_EQ(processamento, (std::vector<std::string>{
                               "1|1|Cancelamento enviado com sucesso. Evento vinculado à NF-e.|"}));
  EXPECT_EQ(titulos, "Mensagem");
  for (int i = 0; i < 100 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Ler(out), "[1]\n[2]\n[-]\n[FALSE]\n");
}

TEST_F(CancelamentoTest, ADuplicateEventIsSettledByAConsultation) {
  for (const auto& c : ConsultasAposDuplicidade(nota)) {
    SCOPED_TRACE(c.nome);
    banco.Alterar("NF", "NF_ID", 1,
                  {{"NF_EMITIDA", Txt("1")},
                   {"NF_PROTOCOLO_CANCELAMENTO", TDBValue()},
                   {"NF_XML_CANCELAMENTO", TDBValue()}});
    gerencia->CarregandoNFe("1");
    Sefaz().Limpar();
    msgs.Exibidas.clear();
    processamento.clear();
    Sefaz().Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEventoCanc(
                                       nota.Chave, 573, "Rejeicao: Duplicidade de evento", ""))});
    Sefaz().Responder("consSitNFe", c.consulta);
    erro.clear();
    Envia("Nota emitida com valores errados");
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Coluna("nf_emitida"), c.situacao);
    if (std::string(c.situacao) == "2") {
      // SEFAZ's cancellation, as the consultation brought it
      EXPECT_EQ(Coluna("nf_protocolo_cancelamento"), "135260000000999");
      EXPECT_EQ(Coluna("nf_xml_cancelamento"),
                ProcEventoCancelamentoTeste(nota.Chave, nota.Protocolo, "135260000000999"));
      EXPECT_TRUE(msgs.Exibidas.empty());
      EXPECT_EQ(processamento, (std::vector<std::string>{
                                   "1|1|Cancelamento já registrado na Sefaz: a NF-e foi gravada "
                                   "como cancelada.|"}));
    } else {
      EXPECT_EQ(Coluna("nf_protocolo_cancelamento"), "");
      ASSERT_EQ(msgs.Exibidas.size(), 1u);
      EXPECT_EQ(msgs.Exibidas[0].Texto, std::string("Rejeicao: Duplicidade de evento\r") + c.fim);
      EXPECT_TRUE(processamento.empty());
    }
  }
}

TEST_F(CancelamentoTest, ACancellationLeftInDoubtStaysCancelled) {
  // SEFAZ holds the invoice authorised; the cancellation reaches it, its reply is lost and so is
  // the consultation after it
  Sefaz().Lembrar();
  AutorizaNaSefaz(banco, Sefaz(), 1, nota);
  gerencia->CarregandoNFe("1");
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_envio_automatico_xml_c = 'S', "
                  "config_envio_danfe = 'S'",
                  {});
  const fs::path prog = banco.pasta.Folder() / "Lumeport";
  const fs::path out = banco.pasta.Folder() / "lumeport.log";
  {
    std::ofstream f(prog);
    f << "#!/bin/sh\necho \"$*\" >> \"" << out.string() << "\"\n";
  }
  fs::permissions(prog, fs::perms::owner_all);
  Sefaz().Responder("envEvento", {TRespostaSefaz::DaMemoria(true)});
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::Queda()});
  Envia("Nota emitida com valores errados");
  EXPECT_EQ(erro.rfind("Erro ao cancelar NF-e: ", 0), 0u) << erro;
  EXPECT_EQ(erro.substr(erro.rfind('\r') + 1),
            "A NF-e ficou em processamento: consulte-a no gerenciamento.");
  EXPECT_EQ(Coluna("nf_emitida"), "4");
  const std::string autorizado = Coluna("nf_xml_autorizado");

  // the management screen opens: the invoice is settled as SEFAZ holds it, cancelled
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::DaMemoria()});
  gerencia->show();
  for (int i = 0; i < 600 && gerencia->ConsultaEmAndamento(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(gerencia->ConsultaEmAndamento());
  const auto sefaz = Sefaz().Estado();
  ASSERT_EQ(sefaz.Eventos.size(), 1u);
  EXPECT_TRUE(sefaz.Notas.at(nota.Chave).Cancelada);
  EXPECT_EQ(Coluna("nf_emitida"), "2");
  EXPECT_EQ(Coluna("nf_protocolo_cancelamento"), sefaz.Eventos[0].nProt);
  EXPECT_EQ(mensagens::ErrosXsd(Coluna("nf_xml_cancelamento"), "procEventoCancNFe_v1.00.xsd"), "");
  EXPECT_EQ(Coluna("nf_xml_autorizado"), autorizado) << "the authorisation is not stored again";
  // the customer hears of the cancellation, never of an authorisation again
  std::string linhas;
  for (int i = 0; i < 100 && linhas.empty(); ++i) {
    linhas = Ler(out);
    if (linhas.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(linhas, "1 2 - FALSE\n");

  // a second attempt sends nothing: the invoice is cancelled
  gerencia->CarregandoNFe("1");
  erro.clear();
  Envia("Nota emitida com valores errados");
  EXPECT_EQ(erro, "Erro ao cancelar NF-e: Somente uma NF-e autorizada pode ser cancelada.");
  EXPECT_EQ(Sefaz().Requisicoes("envEvento").size(), 1u);
  EXPECT_EQ(Coluna("nf_emitida"), "2");
}

TEST_F(CancelamentoTest, AFailedSendIsSettledByAConsultation) {
  for (const auto& c : ConsultasAposFalha(nota)) {
    SCOPED_TRACE(c.nome);
    banco.Alterar("NF", "NF_ID", 1, {{"NF_EMITIDA", Txt("1")}});
    gerencia->CarregandoNFe("1");
    Sefaz().Limpar();
    Sefaz().Responder("envEvento", {TRespostaSefaz::Queda()});
    Sefaz().Responder("consSitNFe", c.consulta);
    erro.clear();
    Envia("Nota emitida com valores errados");
    EXPECT_EQ(erro.rfind("Erro ao cancelar NF-e: ", 0), 0u) << erro;
    EXPECT_EQ(erro.substr(erro.size() - std::string(c.fim).size()), c.fim) << erro;
    EXPECT_EQ(Coluna("nf_emitida"), c.situacao);
  }
}

}  // namespace
