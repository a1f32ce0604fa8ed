/*
 * Drives real emission runs against a scripted SEFAZ and a test database, then compares what the
 * run reports with what it leaves behind: the invoice row, the company's last number, the XML
 * files and copies, the DANFE, the e-mail program's arguments and the requests SEFAZ received.
 * Each test creates its database, scripts the answers and points the run at them with Prepara
 * before calling Executa, ReenviaFSDA or CompletaEmProcessamento. The fixture's SEFAZ keeps both
 * its script and its recorded requests until Limpar, so request counts cover everything since
 * then. The company's state is the global ufEmpresa, which tests change and TearDown puts back.
 */
#include "app/nfe/TEmissaoNFe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::kCNPJ;
using teste_emissao::Ler;
using teste_emissao::Prepara;
using teste_emissao::ProtNFe;
using teste_emissao::RetConsReci;
using teste_emissao::RetConsSit;
using teste_emissao::RetEnviNFe;
using teste_emissao::RetEnviNFe103;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;

// What SEFAZ answers on one service, used up in order: with a 105 followed by a 104 on
// consReciNFe, the first query finds the batch still in process and the next one finds it settled.
struct TRoteiro {
  std::string servico;
  std::vector<TRespostaSefaz> respostas;
};

// One row of the outcome table: the state, timeout and script that go in, then everything the run
// must leave behind. An empty string stands for something that must be absent.
struct TCaso {
  const char* name;
  std::string uf;
  // It only matters against a delayed answer: the rows with 3000 meet a reply held back for 7000
  // ms, so the client gives up first and the send ends with its outcome unknown.
  int timeoutMs;
  std::vector<TRoteiro> roteiro;
  // The values seen here are 0 for refused, 1 for authorised, 4 for in doubt and 5 for denied.
  std::string situacao;   // NF_EMITIDA after the run
  // An invoice in doubt keeps the batch receipt in this same column, so a filled value alone does
  // not mean that SEFAZ authorised it.
  std::string protocolo;  // NF_PROTOCOLO_AUTORIZACAO
  // For a denied invoice this name ends in -Denegada-NF-e.xml while the copy ends in
  // -Denegada-NFe.xml, which is why the two are separate fields.
  std::string arquivo;    // the XML in NFe/<CNPJ>/ ("" none)
  std::string copia;      // the XML in the copy folder ("" none)
  bool pdf;
  std::string lumeport;  // the recorded argument vector ("" not started)
  std::vector<std::string> erros;
  size_t envios;  // enviNFe requests
};

// The text of a PDF as pdftotext reads it.
std::string Pdf(const fs::path& p) {
  // The text is written beside the PDF, so the DANFE copy folder gains a .txt file; the file count
  // in the table test looks only at the XML copy folder.
  const fs::path txt = p.string() + ".txt";
  teste_rede::Executar({"pdftotext", "-layout", p.string(), txt.string()});
  return Ler(txt);
}

// Emits invoice 1 in the normal mode: the progress the run reported ("step/total:id") and the
// reasons it gave, each of them for invoice 1.
std::pair<std::vector<std::string>, std::vector<std::string>> EmiteANota1(TEmissaoNFe& run) {
  std::vector<std::string> progresso, motivos;
  // The callback writes into a local vector by reference, so it is valid only while this function
  // runs.
  run.OnProgresso = [&](int a, int t, int64_t id) {
    progresso.push_back(std::to_string(a) + "/" + std::to_string(t) + ":" + std::to_string(id));
  };
  for (const auto& e : run.Executa({1}, tpNFeEmissao::tpnfeNormal, "")) {
    EXPECT_EQ(e.idNF, 1);
    motivos.push_back(e.Motivo);
  }
  // The run outlives this function. Left in place, the callback would write into a destroyed
  // vector the next time the caller used the same run.
  run.OnProgresso = nullptr;
  return {progresso, motivos};
}

class EmissaoSefazTest : public teste_sefaz::TSefazFixture {
 protected:
  void TearDown() override {
    // The global outlives the test. Without this, a test that set BA would hand that state to the
    // next one, whose expected keys are built for SP.
    ufEmpresa = "SP";
    TSefazFixture::TearDown();
  }
  // The first invoice left in processing: SEFAZ refused the batch as consumed too fast, so
  // whether it holds the invoice is not known.
  void DeixaEmProcessamento(TBancoEmissao& banco) {
    // This script stays on the SEFAZ object after the helper returns, as does the recorded send; a
    // caller that scripts its own answers or counts requests has to call Limpar first.
    Sefaz().Responder("enviNFe",
                      {TRespostaSefaz::ComCorpo(RetEnviNFe(656, "Rejeicao: Consumo Indevido"))});
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    run.Executa({1}, tpNFeEmissao::tpnfeNormal, "");
    // A fatal assertion leaves only this helper, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with an invoice that is not in
    // doubt.
    ASSERT_EQ(banco.Nota()[0].AsString(), "4");
  }
};

// Every row gets a cleared SEFAZ and a new database, so each starts from last number 41 and its
// invoice becomes 42; that is what lets the keys be worked out once, before the table.
TEST_F(EmissaoSefazTest, EveryScriptedOutcomeIsStoredAndGivesItsOutputs) {
  const std::string kSP = Chave(42);
  const std::string& k = kSP;
  const std::string autorizado = ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042");
  const std::string recebido = RetEnviNFe103();
  const std::string arqAut = k + "-NF-e.xml";
  // the company of the synchronous state is in Bahia: its keys begin with 29
  const std::string kBA = Chave(42, 1, 29);
  // The protocol is the same one the SP rows use, because the PDF check further down looks for
  // that single number in every row that has a DANFE.
  const std::string autorizadoBA = ProtNFe(kBA, 100, "Autorizado o uso da NF-e", "135260000000042");
  const std::string lumeAut = "[1]\n[1]\n[-]\n[FALSE]\n";
  // In the BA row the send itself brings the protocol, so no receipt query is scripted. The usual
  // SP row gets a 103 receipt and learns the outcome from consReciNFe. After a timeout consSitNFe
  // decides: 100 settles the invoice without another send, while 217 makes the run send again,
  // giving two sends. A 217 does not cause a resend when a receipt is already held and the batch
  // is still at 105; that invoice stays in doubt.
  const std::vector<TCaso> casos = {
      {"sincrono_BA_100",
       "BA",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", autorizadoBA))}}},
       "1",
       "135260000000042",
       kBA + "-NF-e.xml",
       kBA + "-NF-e.xml",
       true,
       lumeAut,
       {},
       1},
      {"103_105_100",
       "SP",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(recebido)}},
        {"consReciNFe",
         {TRespostaSefaz::ComCorpo(RetConsReci(105, "Lote em processamento")),
          TRespostaSefaz::ComCorpo(RetConsReci(104, "Lote processado", autorizado))}}},
       "1",
       "135260000000042",
       arqAut,
       arqAut,
       true,
       lumeAut,
       {},
       1},
      {"em_processamento_e_217_na_consulta",
       "SP",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(recebido)}},
        {"consReciNFe", {TRespostaSefaz::ComCorpo(RetConsReci(105, "Lote em processamento"))}},
        {"consSitNFe",
         {TRespostaSefaz::ComCorpo(
             RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", k))}}},
       // SEFAZ took the batch and has not processed it: in doubt, with its receipt
       "4",
       "351000000000042",
       "",
       "",
       false,
       "",
       {"Lote em Processamento. Aguarde alguns minutos e consulte a NF-e."},
       1},
      {"denegada_301",
       "SP",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(recebido)}},
        {"consReciNFe",
         {TRespostaSefaz::ComCorpo(
             RetConsReci(104, "Lote processado",
                         ProtNFe(k, 301, "Uso Denegado: Irregularidade fiscal do emitente",
                                 "135260000000043")))}}},
       "5",
       "135260000000043",
       k + "-Denegada-NF-e.xml",
       k + "-Denegada-NFe.xml",
       false,
       "[1]\n[5]\n[-]\n[FALSE]\n",
       {},
       1},
      {"denegada_110",
       "SP",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(recebido)}},
        {"consReciNFe",
         {TRespostaSefaz::ComCorpo(RetConsReci(
             104, "Lote processado", ProtNFe(k, 110, "Uso Denegado", "135260000000044")))}}},
       "5",
       "135260000000044",
       k + "-Denegada-NF-e.xml",
       k + "-Denegada-NFe.xml",
       false,
       "[1]\n[5]\n[-]\n[FALSE]\n",
       {},
       1},
      {"consumo_indevido_656",
       "SP",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(656, "Rejeicao: Consumo Indevido"))}}},
       "4",
       "",
       "",
       "",
       false,
       "",
       {"Consumo Indevido. Aguarde alguns minutos e consulte a NF-e."},
       1},
      {"rejeicao_mantem_numero",
       "SP",
       10000,
       {{"enviNFe", {TRespostaSefaz::ComCorpo(recebido)}},
        {"consReciNFe",
         {TRespostaSefaz::ComCorpo(RetConsReci(
             104, "Lote processado",
             ProtNFe(k, 539, "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso",
                     "")))}}},
       "0",
       "",
       "",
       "",
       false,
       "",
       {"ID NF: 1  -  Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso"},
       1},
      {"tempo_esgotado_consulta_100",
       "SP",
       3000,
       {{"enviNFe", {TRespostaSefaz::Atraso(7000, recebido)}},
        {"consSitNFe",
         {TRespostaSefaz::ComCorpo(RetConsSit(100, "Autorizado o uso da NF-e", k, autorizado))}}},
       "1",
       "135260000000042",
       arqAut,
       arqAut,
       true,
       lumeAut,
       {},
       1},
      {"tempo_esgotado_consulta_217_reenvia",
       "SP",
       3000,
       {{"enviNFe", {TRespostaSefaz::Atraso(7000, recebido), TRespostaSefaz::ComCorpo(recebido)}},
        {"consReciNFe",
         {TRespostaSefaz::ComCorpo(RetConsReci(104, "Lote processado", autorizado))}},
        {"consSitNFe",
         {TRespostaSefaz::ComCorpo(
             RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", k))}}},
       "1",
       "135260000000042",
       arqAut,
       arqAut,
       true,
       lumeAut,
       {},
       2},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    // Hides the outer k, which is always the SP key; the checks below need the key of this row's
    // state.
    const std::string& k = caso.uf == "BA" ? kBA : kSP;
    // Drops the previous row's answers and recorded requests; the count of sends below would
    // otherwise add up over the rows.
    Sefaz().Limpar();
    for (const auto& r : caso.roteiro) Sefaz().Responder(r.servico, r.respostas);
    TBancoEmissao banco(caso.uf);
    ufEmpresa = caso.uf;
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz(), caso.timeoutMs);
    const auto [progresso, motivos] = EmiteANota1(run);
    EXPECT_EQ(motivos, caso.erros);
    // One progress call is expected for the single invoice whatever the outcome, including
    // refusals and invoices left in doubt.
    EXPECT_EQ(progresso, std::vector<std::string>{"1/1:1"});

    const TRow nota = banco.Nota();
    EXPECT_EQ(nota[0].AsString(), caso.situacao);
    EXPECT_EQ(nota[1].AsString(), "42") << "the number stays with the invoice";
    EXPECT_EQ(nota[2].AsString(), "1");
    EXPECT_EQ(nota[3].AsString(), k) << "the key stays with the invoice";
    EXPECT_EQ(nota[4].AsString(), caso.protocolo);
    // The counter moves from 41 to 42 even when the invoice is refused or in doubt: a number once
    // given is not taken back.
    EXPECT_EQ(banco.UltimoNumero(), "42");
    const std::string xmlGravado = nota[6].AsString();
    // Only settled invoices, authorised or denied, have the processed document with SEFAZ's
    // protocol inside; the other rows make no claim about the stored XML.
    if (caso.situacao == "1" || caso.situacao == "5") {
      EXPECT_NE(xmlGravado.find("<nfeProc"), std::string::npos);
      EXPECT_NE(xmlGravado.find("<nProt>" + caso.protocolo + "</nProt>"), std::string::npos);
    }

    const fs::path docs = banco.pasta.Folder() / "NFe" / kCNPJ;
    // Both settled names are tried in every row, so the wrong one must be absent too: a denied
    // invoice has its -Denegada- file and no plain -NF-e.xml, and a row with an empty name has
    // neither.
    for (const char* fim : {"-NF-e.xml", "-Denegada-NF-e.xml"}) {
      const std::string nome = k + fim;
      EXPECT_EQ(fs::exists(docs / nome), nome == caso.arquivo) << nome;
    }
    // the work file of the send stays only while no settled file took its place
    EXPECT_EQ(fs::exists(docs / ("TEMP-" + k + "-NF-e.xml")), caso.arquivo.empty());
    if (!caso.arquivo.empty()) {
      // The file on disk and the XML in the database must be the same text, so either can stand
      // for the other.
      EXPECT_EQ(Ler(docs / caso.arquivo), xmlGravado);
    }
    // Counting as well as comparing names catches extra files: with an empty expected name any
    // file in the folder fails, otherwise exactly one must be there.
    size_t copias = 0;
    for (const auto& e : fs::directory_iterator(banco.pasta.Folder() / "copias-xml")) {
      ++copias;
      EXPECT_EQ(e.path().filename().string(), caso.copia);
      EXPECT_EQ(Ler(e.path()), xmlGravado);
    }
    EXPECT_EQ(copias, caso.copia.empty() ? 0u : 1u);
    const fs::path pdf = banco.pasta.Folder() / "copias-danfe" / (k + "-nfe.pdf");
    EXPECT_EQ(fs::exists(pdf), caso.pdf);
    // Only authorised rows get here. Denied invoices have an XML and its copy but no DANFE.
    if (caso.pdf) {
      const std::string texto = Pdf(pdf);
      EXPECT_NE(texto.find("135260000000042"), std::string::npos) << texto.substr(0, 400);
      EXPECT_NE(texto.find("EMPRESA TESTE LTDA"), std::string::npos);
    }
    EXPECT_EQ(banco.ArgumentosLumeport(caso.lumeport.empty() ? 300 : 3000), caso.lumeport);

    const auto envios = Sefaz().Requisicoes("enviNFe");
    ASSERT_EQ(envios.size(), caso.envios);
    // Every send is checked, so the resend after a timeout must carry the same key as the first
    // one; a new key could leave SEFAZ with two invoices for one sale.
    for (const auto& r : envios) {
      EXPECT_NE(r.Corpo.find("Id=\"NFe" + k + "\""), std::string::npos);
      // BA asks for the answer within the send (indSinc 1) and SP for a receipt (indSinc 0),
      // matching the two kinds of script above.
      EXPECT_NE(r.Corpo.find(caso.uf == "BA" ? "<indSinc>1</indSinc>" : "<indSinc>0</indSinc>"),
                std::string::npos);
    }
  }
}

// What the builder would refuse is told before the invoice gets a number, in the forms' words
// with the field's label, and nothing reaches SEFAZ: an item without its PIS situation, a product
// without NCM.
TEST_F(EmissaoSefazTest, TheLocalCheckTellsWhatIsMissingBeforeAnyNumberOrSend) {
  TBancoEmissao banco;
  banco.Alterar("NF_PRODUTO", "NFPROD_ID", 1, {{"NFPROD_CST_PIS", TDBValue()}});
  banco.Alterar("PRODUTOS", "PROD_ID", 1, {{"PROD_FK_NCM", TDBValue()}});
  Sefaz().Limpar();
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  const auto [progresso, motivos] = EmiteANota1(run);
  // Both problems come back from one run, so the check goes on after the first missing field and
  // the user sees the whole list at once.
  EXPECT_EQ(motivos, (std::vector<std::string>{
                         "ID NF: 1  -  Item 1 (001) - CST PIS: Selecione CST PIS para Item.",
                         "ID NF: 1  -  Item 1 (001) - NCM: Informe o NCM do Produto antes de "
                         "gravar."}));
  // Progress is not reported for an invoice that fails the local check, unlike one that SEFAZ
  // refuses.
  EXPECT_TRUE(progresso.empty());
  EXPECT_TRUE(Sefaz().Requisicoes("").empty());
  const TRow nota = banco.Nota();
  EXPECT_EQ(nota[0].AsString(), "0");
  EXPECT_EQ(nota[1].AsString(), "") << "no number burnt";
  EXPECT_EQ(banco.UltimoNumero(), "41");
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(banco.dm->FDConexao, "select nf_data_hora_emissao from nf where nf_id = 1", {},
                   campos, linhas);
  EXPECT_TRUE(linhas.at(0).at(0).IsNull()) << "no emission time for an invoice never sent";
}

// The automatic e-mail is on and the e-mail program is not beside the main one: the invoice is
// authorised, and the run says that its e-mail did not leave.
TEST_F(EmissaoSefazTest, AMissingEmailProgramIsReported) {
  const std::string k = Chave(42, 1, 29);
  TBancoEmissao banco("BA");
  ufEmpresa = "BA";
  // Takes away the program that the other tests find started with recorded arguments.
  fs::remove(banco.pasta.Folder() / "Lumeport");
  Sefaz().Limpar();
  Sefaz().Responder(
      "enviNFe", {TRespostaSefaz::ComCorpo(
                     RetEnviNFe(104, "Lote processado",
                                ProtNFe(k, 100, "Autorizado o uso da NF-e", "129260000000042")))});
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  const auto erros = run.Executa({1}, tpNFeEmissao::tpnfeNormal, "");
  // The list also carries problems that come after authorisation, so a non-empty result does not
  // mean the invoice was not issued; the stored state below is 1.
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].idNF, 1);
  EXPECT_EQ(erros[0].Motivo,
            "ID NF: 1  -  O e-mail automático não foi enviado. Não foi possível iniciar o programa "
            "de envio de e-mail (Lumeport): ele não foi encontrado na pasta \"" +
                TacUtils::PathEXE() + "\".");
  EXPECT_EQ(banco.Nota()[0].AsString(), "1");
}

TEST_F(EmissaoSefazTest, ARejectedInvoiceGoesAgainUnderItsNumberAndKey) {
  const std::string k = Chave(42);
  TBancoEmissao banco;
  // rejected by the rules of SEFAZ first
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
  // The two answers serve two separate runs: the first gets the refusal, the second the
  // authorisation.
  Sefaz().Responder(
      "consReciNFe",
      {TRespostaSefaz::ComCorpo(RetConsReci(
           104, "Lote processado", ProtNFe(k, 778, "Rejeicao: Informado NCM inexistente", ""))),
       TRespostaSefaz::ComCorpo(
           RetConsReci(104, "Lote processado",
                       ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042")))});
  {
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    const auto erros = run.Executa({1}, tpNFeEmissao::tpnfeNormal, "");
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].Motivo, "ID NF: 1  -  Rejeicao: Informado NCM inexistente");
    // Back to 0, the invoice can be emitted again, and it still holds the number and key from the
    // first attempt.
    EXPECT_EQ(banco.Nota()[0].AsString(), "0");
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(banco.dm->FDConexao, "select nf_data_hora_emissao from nf where nf_id = 1", {},
                     campos, linhas);
    EXPECT_TRUE(linhas.at(0).at(0).IsNull()) << "a refused invoice shows no emission time";
  }
  // the company's last number moved on meanwhile: the invoice keeps its own
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_ultimo_numero_nfe = '50' where "
                  "config_fk_empresa = 1",
                  {});
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  // A different numeric code would change the key, so the comparison with k below would fail if
  // the run built a new one.
  run.CodigoNumerico = [](int) { return 87654321; };  // never asked: the key is the stored one
  EXPECT_TRUE(run.Executa({1}, tpNFeEmissao::tpnfeNormal, "").empty());
  const TRow nota = banco.Nota();
  EXPECT_EQ(nota[0].AsString(), "1");
  EXPECT_EQ(nota[1].AsString(), "42");
  EXPECT_EQ(nota[3].AsString(), k);
  // The counter stays at 50, neither raised to 51 for a fresh number nor set back to the invoice's
  // 42.
  EXPECT_EQ(banco.UltimoNumero(), "50");
  const auto envios = Sefaz().Requisicoes("enviNFe");
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_NE(envios[1].Corpo.find("Id=\"NFe" + k + "\""), std::string::npos);
}

TEST_F(EmissaoSefazTest, AnInvoiceLeftInProcessingIsConsultedBeforeAnythingIsSent) {
  const std::string k = Chave(42);
  TBancoEmissao banco;
  ASSERT_NO_FATAL_FAILURE(DeixaEmProcessamento(banco));
  // Forgets the send made by the helper, so that the final check for no enviNFe request speaks of
  // the second run alone.
  Sefaz().Limpar();
  Sefaz().Responder("consSitNFe",
                    {TRespostaSefaz::ComCorpo(RetConsSit(
                        100, "Autorizado o uso da NF-e", k,
                        ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042")))});
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  EXPECT_TRUE(run.Executa({1}, tpNFeEmissao::tpnfeNormal, "").empty());
  EXPECT_EQ(banco.Nota()[0].AsString(), "1");
  EXPECT_EQ(banco.Nota()[4].AsString(), "135260000000042");
  EXPECT_TRUE(Sefaz().Requisicoes("enviNFe").empty());
}

TEST_F(EmissaoSefazTest, SetUpErrorsStopTheRunBeforeAnyInvoice) {
  TBancoEmissao banco;
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_certificado_digital = null where "
                  "config_fk_empresa = 1",
                  {});
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  bool chamado = false;
  run.OnProgresso = [&](int, int, int64_t) { chamado = true; };
  const auto erros = run.Executa({1}, tpNFeEmissao::tpnfeNormal, "");
  ASSERT_EQ(erros.size(), 1u);
  // An id of 0 marks a problem of the run as a whole, not of one invoice.
  EXPECT_EQ(erros[0].idNF, 0);
  EXPECT_EQ(erros[0].Motivo, MsgCertificadoNaoInformado);
  EXPECT_FALSE(chamado);
  EXPECT_EQ(banco.Nota()[0].AsString(), "0");
  EXPECT_TRUE(banco.Nota()[1].IsNull()) << "no number burnt";
  EXPECT_EQ(banco.UltimoNumero(), "41");
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

TEST_F(EmissaoSefazTest, AFailingCopyIsReportedAndTheRunGoesOn) {
  const std::string k = Chave(42);
  TBancoEmissao banco;
  // a copy folder that cannot be written and a DANFE folder that does not exist
  banco.Inserir("CONFIGURACAO_COPIA_XML",
                {{"CCXML_ID", Int(2)},
                 {"CCXML_FK_CONFIG", Int(1)},
                 {"CCXML_LOCAL", Txt((banco.pasta.Folder() / "nao-existe").string())}});
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
  Sefaz().Responder("consReciNFe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042")))});
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  const auto erros = run.Executa({1}, tpNFeEmissao::tpnfeNormal, "");
  // Only the failed copy is reported. The authorisation, the DANFE copy and the e-mail that follow
  // must not depend on it.
  ASSERT_EQ(erros.size(), 1u);
  const std::string pasta = (banco.pasta.Folder() / "nao-existe").string();
  EXPECT_EQ(erros[0].Motivo, "ID NF: 1  -  Não foi possível gravar a cópia do XML em \"" + pasta +
                                 "\": não foi possível criar o arquivo \"" + pasta + "/" + k +
                                 "-NF-e.xml\"");
  EXPECT_EQ(banco.Nota()[0].AsString(), "1");
  EXPECT_TRUE(fs::exists(banco.pasta.Folder() / "copias-danfe" / (k + "-nfe.pdf")));
  EXPECT_EQ(banco.ArgumentosLumeport(), "[1]\n[1]\n[-]\n[FALSE]\n");
}

TEST_F(EmissaoSefazTest, FsdaIssuesWithoutCallingSefaz) {
  TBancoEmissao banco;
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  EXPECT_TRUE(
      run.Executa({1}, tpNFeEmissao::tpnfeFSDA, "Sefaz fora do ar desde as 9 horas").empty());
  const TRow nota = banco.Nota();
  EXPECT_EQ(nota[0].AsString(), "1");
  EXPECT_EQ(nota[5].AsString(), "2");
  // The emission type is part of the access key, so a contingency invoice has 5 there where a
  // normal one has 1. The column checked just above holds 2 for the same invoice; the two codes
  // are not interchangeable.
  EXPECT_EQ(nota[3].AsString(), Chave(42, 5));
  EXPECT_NE(nota[6].AsString().find("<xJust>Sefaz fora do ar desde as 9 horas</xJust>"),
            std::string::npos);
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

TEST_F(EmissaoSefazTest, AnFsdaInvoiceIsSentLaterAsItWasPrintedAndStaysIssued) {
  const std::string k = Chave(42, 5);
  TBancoEmissao banco;
  {
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    ASSERT_TRUE(
        run.Executa({1}, tpNFeEmissao::tpnfeFSDA, "Sefaz fora do ar desde as 9 horas").empty());
  }
  // refused first: it stays issued on paper, nothing is undone
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
  Sefaz().Responder(
      "consReciNFe",
      {TRespostaSefaz::ComCorpo(RetConsReci(
           104, "Lote processado", ProtNFe(k, 778, "Rejeicao: Informado NCM inexistente", ""))),
       TRespostaSefaz::ComCorpo(
           RetConsReci(104, "Lote processado",
                       ProtNFe(k, 100, "Autorizado o uso da NF-e", "135260000000042")))});
  {
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    const auto erros = run.ReenviaFSDA(1);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].Motivo, "ID NF: 1  -  Rejeicao: Informado NCM inexistente");
    // A normal invoice goes back to 0 when refused, but this one has already been printed and
    // handed over, so the refusal is reported and its state is left alone.
    EXPECT_EQ(banco.Nota()[0].AsString(), "1");
    EXPECT_EQ(banco.Nota()[5].AsString(), "2");
  }
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  EXPECT_TRUE(run.ReenviaFSDA(1).empty());
  const TRow nota = banco.Nota();
  EXPECT_EQ(nota[0].AsString(), "1");
  EXPECT_EQ(nota[5].AsString(), "2");
  EXPECT_EQ(nota[3].AsString(), k);
  EXPECT_EQ(nota[4].AsString(), "135260000000042");
  // The stored XML is now the processed document with SEFAZ's protocol, in place of the one issued
  // without it.
  EXPECT_NE(nota[6].AsString().find("<nfeProc"), std::string::npos);
  const auto envios = Sefaz().Requisicoes("enviNFe");
  ASSERT_EQ(envios.size(), 2u);
  // The key and the justification must be those on the printed paper; building the document afresh
  // as a normal emission would change both.
  EXPECT_NE(envios[1].Corpo.find("Id=\"NFe" + k + "\""), std::string::npos);
  EXPECT_NE(envios[1].Corpo.find("<xJust>Sefaz fora do ar desde as 9 horas</xJust>"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(banco.pasta.Folder() / "NFe" / kCNPJ / (k + "-NF-e.xml")));
  EXPECT_TRUE(fs::exists(banco.pasta.Folder() / "copias-danfe" / (k + "-nfe.pdf")));
  EXPECT_EQ(banco.ArgumentosLumeport(), "[1]\n[1]\n[-]\n[FALSE]\n");
  // once authorised it is not sent again
  const auto erros = run.ReenviaFSDA(1);
  // State 1 is the same before and after SEFAZ authorises an FS-DA invoice, so ReenviaFSDA must
  // tell them apart by something more than that, and it answers with a message instead of a second
  // send.
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].Motivo,
            "ID NF: 1  -  A NF-e não é uma NF-e emitida em contingência FS-DA à espera do envio.");
}

}  // namespace

namespace {

// No network while consulting an invoice in doubt: the reason in words, the invoice still in
// doubt (it may be at SEFAZ).
TEST_F(EmissaoSefazTest, AConsultationWithoutNetworkSaysWhyAndKeepsTheInvoiceInDoubt) {
  TBancoEmissao banco;
  ASSERT_NO_FATAL_FAILURE(DeixaEmProcessamento(banco));
  // Both HTTP engines must give the same words for the same failure. They share one database, so
  // the second pass also relies on the first having left the invoice in doubt.
  for (const TSSLHttpLib motor : {TSSLHttpLib::httpWinHttp, TSSLHttpLib::httpOpenSSL}) {
    SCOPED_TRACE(static_cast<int>(motor));
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    // The .invalid domain is reserved and never resolves, so the lookup fails whether or not the
    // machine has a network.
    Prepara(run, teste_sefaz::TSefazTeste::TabelaServicos("https://sefaz.invalid"));
    // Prepara's own hook is kept and called from the new one, since replacing it outright would
    // lose the service addresses it sets. It is copied by value because the lambda takes its place
    // in the same member.
    auto aponta = run.AposConfigurar;
    run.AposConfigurar = [aponta, motor](TZUZaNFe& z) {
      aponta(z);
      z.Configuracoes().Geral().SetSSLHttpLib(motor);
    };
    std::vector<std::string> desfechos;
    const auto erros = run.CompletaEmProcessamento(nullptr, &desfechos);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].Motivo,
              "ID NF: 1  -  Não foi possível consultar a NF-e: o endereço do serviço não pôde ser "
              "resolvido (sem rede?). Tente consultar novamente.\rServiço: "
              "https://sefaz.invalid/ws/nfeconsultaprotocolo4.asmx");
    // The text after << is evaluated only when the check fails, which is when the list has a first
    // element to show.
    EXPECT_TRUE(desfechos.empty()) << desfechos.front();
    EXPECT_EQ(banco.Nota()[0].AsString(), "4");
  }
}

}  // namespace
