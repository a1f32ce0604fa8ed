/*
 * Drives the NF-e transmission from the import grid against a loopback SEFAZ and a test database,
 * then checks what was stored, written, sent and e-mailed. A test inserts invoices with Importada,
 * queues replies in Sefaz() or gives it a memory of what it received, runs the emission through
 * the screens or TEmissaoNFe directly, and reads the rows back with Linha. Replies are matched to
 * requests by service name and position, so the order of the queued replies has to follow the
 * order of the invoices. Numbering starts at 42 in these tests, which is why Chave(42) is the key
 * of the first invoice issued.
 */
#include "app/nfe/utransmitirnfe.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfe/ugerarqnfe.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/preview/TfrmPreview.h"
#include "platform/report/preview/testsupport/DialogoImpressao.h"
#include "platform/report/preview/testsupport/ServidorCups.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::kCNPJ;
using teste_emissao::Ler;
using teste_emissao::Prepara;
using teste_emissao::ProtNFe;
using teste_emissao::RetConsReci;
using teste_emissao::RetConsSit;
using teste_emissao::RetEnviNFe103;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;
using teste_tela::Espera;

// Read once, while the program's globals are initialised, and shared by the rows Importada
// inserts. Those invoices therefore start from the same document, and differences between the sent
// texts come from the row's columns and from the run.
const std::string kArquivo =
    Ler(std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/importar_nfe.xml");

// googletest builds a new fixture object for each test, so banco and msgs start afresh and the
// numbering starts at 42 again each time.
class TransmissaoTest : public teste_sefaz::TSefazFixture {
 protected:
  // The base fixture is set up first. The company id set here as text has to match the
  // IMPNF_FK_EMPRESA of 1 that Importada writes, and the "1" handed to TEmissaoNFe in the tests
  // that build a run themselves.
  void SetUp() override {
    TSefazFixture::SetUp();
    tituloEmpresa = "[ EMPRESA TESTE LTDA ] | [ TESTE ]";
    idEmpresa = "1";
  }
  // An imported invoice of company 1, not issued, holding the fixture's file.
  void Importada(int64_t id, const TColunas& extra = {}) {
    // These defaults describe an invoice still to be sent: situation "0", environment "H", normal
    // emission type "1", and no number, key or protocol. A test names only the columns that matter
    // to it.
    TColunas c = {{"IMPNF_ID", Int(id)},
                  {"IMPNF_FK_EMPRESA", Int(1)},
                  {"IMPNF_SITUACAO", Txt("0")},
                  {"IMPNF_AMBIENTE", Txt("H")},
                  {"IMPNF_TIPO_EMISSAO", Txt("1")},
                  {"IMPNF_FINALIDADE_NFE", Txt("1")},
                  {"IMPNF_NATUREZA_OPERACAO", Txt("VENDA DE MERCADORIA")},
                  {"IMPNF_DEST_RAZAO", Txt("CONSUMIDOR")},
                  {"IMPNF_VALOR_TOTAL_NF", Num("10.00")},
                  {"IMPNF_DATA_LANCAMENTO", TDBValue::Date(TDateTime::Today())},
                  {"IMPNF_ARQ_IMPORTADO", TDBValue::Bytes(kArquivo)}};
    // A column already among the defaults has its value replaced and a new one is appended, so no
    // default appears twice in the insert. IMPNF_FINALIDADE_NFE "4" takes the place of "1", for
    // example, while IMPNF_SERIE is added at the end.
    for (const auto& par : extra) {
      auto it =
          std::find_if(c.begin(), c.end(), [&](const auto& p) { return p.first == par.first; });
      if (it != c.end())
        it->second = par.second;
      else
        c.emplace_back(par.first, par.second);
    }
    banco.Inserir("IMPORT_NF", c);
  }
  // Holds the columns as text, with a null read as an empty string. An expected protocol of ""
  // therefore means that none was stored.
  struct TLinha {
    std::string situacao, numero, chave, protocolo, tipo, ambiente, xml;
  };
  // Queries the table itself and not the grid's dataset, so it shows what was stored and not what
  // a screen still holds. The select list, the indexes below and the members of TLinha share one
  // order and must change together. An id without a row makes l.at(0) throw.
  TLinha Linha(int64_t id) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> l;
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select impnf_situacao, impnf_numero, impnf_chave_nfe, "
                     "impnf_protocolo_autorizacao, impnf_tipo_emissao, impnf_ambiente, "
                     "impnf_xml_autorizado from import_nf where impnf_id = ?",
                     {Int(id)}, campos, l);
    const TRow& r = l.at(0);
    auto t = [&](int i) { return r[i].IsNull() ? std::string() : r[i].AsString(); };
    return {t(0), t(1), t(2), t(3), t(4), t(5), t(6)};
  }
  // The grid marks the invoices and opens the transmission, which runs against the loopback.
  std::vector<TErroEmissao> TransmiteDaGrade(const std::vector<int64_t>& ids) {
    TfrmGerArqNFe grade(*banco.dm);
    grade.show();
    TClientDataSet& g = banco.dm->cdsGridImpNF;
    // MarcaLinhaAtual works on the current record, so each id has to be located before it is
    // marked.
    for (int64_t id : ids) {
      EXPECT_TRUE(g.Locate("IMPNF_ID", {Int(id)}));
      grade.MarcaLinhaAtual();
    }
    std::vector<TErroEmissao> erros;
    grade.OnTransmitir = [&](TfrmTransmitirNFe& t) {
      // The preparation must be in place before btnEmitirClick below, since that click starts the
      // run that uses it.
      t.PreparaEmissao = [](TEmissaoNFe& run) { Prepara(run, Sefaz(), 3000); };
      t.show();
      t.btnEmitirClick();
      // An ASSERT inside a lambda leaves only the lambda. On a timeout erros stays empty and the
      // caller carries on, with the failure already recorded.
      ASSERT_TRUE(Espera([&] { return t.Concluida(); }));
      EXPECT_EQ(t.windowTitle().toStdString(), "Transmitir NF-e");
      erros = t.Erros();
    };
    grade.btnEmitirClick();
    return erros;
  }

  TBancoEmissao banco;
  TMensagensGravadas msgs;
};

// One batch carries five different outcomes, so an answer stored on the wrong row would show.
// Invoices 11 to 15 take numbers 42 to 46 in the order they are sent, and 11 loses the number 900
// and series 9 it was imported with.
TEST_F(TransmissaoTest, ABatchIsRenumberedAndEachOutcomeIsStoredOnItsOwnRow) {
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_num_nf_import = 'S' where "
                  "config_fk_empresa = 1",
                  {});
  // authorised, rejected, denied (110), authorised late (150), and one whose reply never comes
  Importada(11, {{"IMPNF_NUMERO", Txt("900")},
                 {"IMPNF_SERIE", Txt("9")},
                 {"IMPNF_DEST_EMAIL", Txt("cliente@exemplo.com.br")},
                 {"IMPNF_DATA_SAIDA", Data(2026, 12, 20)},
                 {"IMPNF_FINALIDADE_NFE", Txt("4")}});
  // This exit date lies before the day of the run, unlike the one of invoice 11, so the two
  // invoices cover both ways of filling dhSaiEnt.
  Importada(12, {{"IMPNF_DATA_SAIDA", Data(2023, 1, 1)}});
  Importada(13);
  Importada(14);
  Importada(15);
  // Key 99 is outside the 42 to 46 this batch uses, so finding it in the sent text can only come
  // from the reference row and not from the invoice's own key.
  const std::string kRef = Chave(99);
  banco.Inserir("IMPORT_NF_REF", {{"IMPNFREF_ID", Int(1)},
                                  {"IMPNFREF_FK_IMPORTNF", Int(11)},
                                  {"IMPNFREF_CHAVE_ACESSO", Txt(kRef)}});
  const std::string recebido = RetEnviNFe103();
  // One reply per invoice, in sending order. The fifth is delayed by 7000 against the 3000 that
  // TransmiteDaGrade passes to Prepara, so invoice 15 gets no receipt to ask about.
  Sefaz().Responder("enviNFe",
                    {TRespostaSefaz::ComCorpo(recebido), TRespostaSefaz::ComCorpo(recebido),
                     TRespostaSefaz::ComCorpo(recebido), TRespostaSefaz::ComCorpo(recebido),
                     TRespostaSefaz::Atraso(7000, recebido)});
  auto lote = [](const std::string& prot) {
    return TRespostaSefaz::ComCorpo(RetConsReci(104, "Lote processado", prot));
  };
  // Only four entries, because only the first four invoices have a receipt. Each protocol carries
  // the key of the number its invoice was given: 11 goes with 42, 12 with 43, 13 with 44 and 14
  // with 45.
  Sefaz().Responder(
      "consReciNFe",
      {lote(ProtNFe(Chave(42), 100, "Autorizado o uso da NF-e", "135260000000042")),
       lote(ProtNFe(Chave(43), 778, "Rejeicao: Informado NCM inexistente", "")),
       lote(ProtNFe(Chave(44), 110, "Uso Denegado", "135260000000044")),
       lote(ProtNFe(Chave(45), 150, "Autorizado o uso da NF-e, autorizacao fora de prazo",
                    "135260000000045"))});
  // The consultation that follows the lost reply is late as well. Its content would say 100, but
  // it does not arrive in time, and so the row has to stay in doubt.
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::Atraso(7000, RetConsSit(100, "x", Chave(46)))});

  const auto erros = TransmiteDaGrade({11, 12, 13, 14, 15});
  // Joined only so that a failing check below prints the errors of the run beside it.
  std::string todos;
  for (const auto& e : erros) todos += std::to_string(e.idNF) + ": " + e.Motivo + "\n";
  SCOPED_TRACE(todos);

  struct TEsperado {
    int64_t id;
    std::string situacao, numero, chave, protocolo;
  };
  // Situation "1" covers both the normal authorisation (100) and the late one (150), "6" the
  // denial and "4" the unknown outcome. The rejected and the doubtful invoice keep their number
  // and key too, since a later attempt has to use them again.
  const std::vector<TEsperado> esperados = {
      {11, "1", "42", Chave(42), "135260000000042"},
      {12, "0", "43", Chave(43), ""},  // rejected: the next run sends it under its number
      {13, "6", "44", Chave(44), "135260000000044"},
      {14, "1", "45", Chave(45), "135260000000045"},
      {15, "4", "46", Chave(46), ""},  // SEFAZ may hold it: in doubt, never "not sent"
  };
  for (const auto& e : esperados) {
    SCOPED_TRACE("IMPNF_ID " + std::to_string(e.id));
    const TLinha l = Linha(e.id);
    EXPECT_EQ(l.situacao, e.situacao);
    EXPECT_EQ(l.numero, e.numero);
    EXPECT_EQ(l.chave, e.chave);
    EXPECT_EQ(l.protocolo, e.protocolo);
    EXPECT_EQ(l.tipo, "1");
    EXPECT_EQ(l.ambiente, "H");
    // A denial is a final answer with a protocol of its own, so its document is stored just as an
    // authorised one is.
    if (e.situacao == "1" || e.situacao == "6") {
      EXPECT_NE(l.xml.find("<nProt>" + e.protocolo + "</nProt>"), std::string::npos);
      EXPECT_NE(l.xml.find("Id=\"NFe" + e.chave + "\""), std::string::npos);
      // Cuts the NFe element out of the stored text, leaving the protocol around it aside, and
      // validates that element alone. The 6 is the length of "</NFe>", which keeps the closing tag
      // in the piece. An empty result means the schema found nothing to report.
      EXPECT_EQ(ValidaEsquema(l.xml.substr(l.xml.find("<NFe "),
                                           l.xml.find("</NFe>") + 6 - l.xml.find("<NFe "))),
                "");
    }
  }
  // Five invoices used five numbers, 42 to 46, with no gap and none taken twice.
  EXPECT_EQ(banco.UltimoNumero(), "46");

  // Only the rejection and the lost reply are reported. The denial of 13 and the late
  // authorisation of 14 are stored results, not errors of the run.
  ASSERT_EQ(erros.size(), 2u);
  EXPECT_EQ(erros[0].idNF, 12);
  EXPECT_EQ(erros[0].Motivo, "ID NF: 12  -  Rejeicao: Informado NCM inexistente");
  EXPECT_EQ(erros[1].idNF, 15);
  EXPECT_NE(erros[1].Motivo.find("Não foi possível consultar a NF-e"), std::string::npos)
      << erros[1].Motivo;

  // the outputs of the composed road: files, copies, DANFE, e-mail to the file's recipient
  const fs::path docs = banco.pasta.Folder() / "NFe" / kCNPJ;
  EXPECT_TRUE(fs::exists(docs / (Chave(42) + "-NF-e.xml")));
  EXPECT_TRUE(fs::exists(banco.pasta.Folder() / "copias-xml" / (Chave(45) + "-NF-e.xml")));
  // The denied document is spelt "-Denegada-NF-e" in the company's folder and "-Denegada-NFe" in
  // the copies folder; both spellings are pinned here.
  EXPECT_TRUE(fs::exists(docs / (Chave(44) + "-Denegada-NF-e.xml")));
  EXPECT_TRUE(fs::exists(banco.pasta.Folder() / "copias-xml" / (Chave(44) + "-Denegada-NFe.xml")));
  EXPECT_TRUE(fs::exists(banco.pasta.Folder() / "copias-danfe" / (Chave(42) + "-nfe.pdf")));
  // A rejected invoice gets no DANFE, even though it already has a number and a key.
  EXPECT_FALSE(fs::exists(banco.pasta.Folder() / "copias-danfe" / (Chave(43) + "-nfe.pdf")));
  // The text must match in full, so it also shows that the e-mail program was called just once:
  // invoice 11 is the only one with an address.
  EXPECT_EQ(banco.ArgumentosLumeport(), "[11]\n[1]\n[cliente@exemplo.com.br]\n[FALSE]\n");

  // what left for SEFAZ: the completed document, renumbered, with the added reference
  const auto envios = Sefaz().Requisicoes("enviNFe");
  // One request per invoice: the lost reply of the fifth did not make the run send it again by
  // itself.
  ASSERT_EQ(envios.size(), 5u);
  const std::string& primeiro = envios[0].Corpo;
  EXPECT_NE(primeiro.find("Id=\"NFe" + Chave(42) + "\""), std::string::npos);
  EXPECT_NE(primeiro.find("<serie>1</serie><nNF>42</nNF>"), std::string::npos);
  EXPECT_NE(primeiro.find("<NFref><refNFe>" + kRef + "</refNFe></NFref>"), std::string::npos);
  EXPECT_NE(primeiro.find("<finNFe>4</finNFe>"), std::string::npos);
  EXPECT_NE(primeiro.find("<verProc>3.18 - TessalyNFe</verProc>"), std::string::npos);
  // 20/12/2026 is later than the run's day, 10/12/2026, so the date typed in the row is the one
  // sent.
  EXPECT_NE(primeiro.find("<dhSaiEnt>2026-12-20T"), std::string::npos) << primeiro;
  // 01/01/2023 is not later than the fixed day: the run's time is the exit
  EXPECT_NE(envios[1].Corpo.find("<dhSaiEnt>2026-12-10T"), std::string::npos);
  // The reference belongs to invoice 11 alone and must not carry over into the next document of
  // the batch.
  EXPECT_EQ(envios[1].Corpo.find("<NFref>"), std::string::npos);

  // the one left in doubt is settled by a consultation from the grid
  Sefaz().Limpar();
  // The requests recorded during the batch were cleared just above. Without that the last check of
  // this test, that nothing was sent again, would find the five earlier ones.
  Sefaz().Responder("consSitNFe",
                    {TRespostaSefaz::ComCorpo(RetConsSit(
                        100, "Autorizado o uso da NF-e", Chave(46),
                        ProtNFe(Chave(46), 100, "Autorizado o uso da NF-e", "135260000000046")))});
  TfrmGerArqNFe grade(*banco.dm);
  grade.show();
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(15)}));
  // Gives the run 20000 here instead of the 3000 used for the batch, as this consultation is meant
  // to be answered.
  grade.PreparaConsulta = [](TEmissaoNFe& run) { Prepara(run, Sefaz(), 20000); };
  msgs.Exibidas.clear();
  grade.popConsultarNFeClick();
  EXPECT_EQ(Linha(15).situacao, "1");
  EXPECT_EQ(Linha(15).protocolo, "135260000000046");
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Autorizado o uso da NF-e");
  // SEFAZ already knew the invoice, so its protocol was taken from the consultation and the
  // document did not go out a second time.
  EXPECT_TRUE(Sefaz().Requisicoes("enviNFe").empty());
}

// Follows two invoices through repeated attempts against a SEFAZ that remembers what it received.
// Invoice 21 is rejected and then accepted under number 42; invoice 22 is taken by SEFAZ but its
// replies are lost, and it must end authorised under 43 and not under a new number.
TEST_F(TransmissaoTest, AFailureBurnsNoNumberAndA217IsNeverTakenForUnsent) {
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_num_nf_import = 'S' where "
                  "config_fk_empresa = 1",
                  {});
  Importada(21);
  Importada(22);
  // SEFAZ refuses the first transmission of 21: it keeps the number the run gave it
  Sefaz().Lembrar({0, {{"<NFe", 778, "Rejeicao: Informado NCM inexistente"}}});
  auto erros = TransmiteDaGrade({21});
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].Motivo, "ID NF: 21  -  Rejeicao: Informado NCM inexistente");
  EXPECT_EQ(Linha(21).situacao, "0");
  EXPECT_EQ(Linha(21).numero, "42");
  EXPECT_EQ(Linha(21).chave, Chave(42));
  // the next transmission goes under the same number and key, and no number is left unused
  Sefaz().Lembrar();
  // Lembrar without a rule replaces the one that rejected the document, so the same invoice is now
  // accepted.
  EXPECT_TRUE(TransmiteDaGrade({21}).empty());
  EXPECT_EQ(Linha(21).situacao, "1");
  EXPECT_EQ(Linha(21).numero, "42");
  // The protocol is issued by the loopback's memory, so it is compared with what that memory holds
  // under the key and not with a fixed text.
  EXPECT_EQ(Linha(21).protocolo, Sefaz().Estado().Notas.at(Chave(42)).nProt);
  EXPECT_EQ(banco.UltimoNumero(), "42");

  // 22: SEFAZ takes it and is late, the reply and the consultation are lost
  Sefaz().Atrasar(1);
  // Both queues span two steps. TransmiteDaGrade uses up the first entry of each, the lost reply
  // and the dropped consultation; the second entries serve the consultation made later from the
  // grid and the re-send it leads to.
  Sefaz().Responder("enviNFe", {TRespostaSefaz::DaMemoria(true), TRespostaSefaz::DaMemoria()});
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::Queda(), TRespostaSefaz::DaMemoria()});
  erros = TransmiteDaGrade({22});
  ASSERT_EQ(erros.size(), 1u);
  // SEFAZ has the document although the program got no answer. Situation "4" keeps the row apart
  // from the unsent ones, and its number 43 stays reserved for it.
  EXPECT_EQ(Linha(22).situacao, "4");
  EXPECT_EQ(Linha(22).numero, "43");
  // the grid's consultation: SEFAZ does not show it yet (217), the same text goes again, SEFAZ
  // says it holds it (204) and its protocol is stored
  TfrmGerArqNFe grade(*banco.dm);
  grade.show();
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(22)}));
  grade.PreparaConsulta = [](TEmissaoNFe& run) { Prepara(run, Sefaz(), 20000); };
  msgs.Exibidas.clear();
  grade.popConsultarNFeClick();
  // Taken after the click, so that it includes the re-send made during the consultation.
  const auto sefaz = Sefaz().Estado();
  EXPECT_EQ(Linha(22).situacao, "1");
  EXPECT_EQ(Linha(22).numero, "43");
  EXPECT_EQ(Linha(22).chave, Chave(43));
  EXPECT_EQ(Linha(22).protocolo, sefaz.Notas.at(Chave(43)).nProt);
  // Received twice under one key: the first transmission and the re-send after the 217. A new
  // number would have produced a second invoice for the same sale.
  EXPECT_EQ(sefaz.Recebimentos.at(Chave(43)), 2);
  EXPECT_EQ(banco.UltimoNumero(), "43");
}

// Issues two invoices offline, then re-sends one of them from the grid while the grid's working
// set holds the other. The two ids are kept different on purpose, so that a re-send taking the
// working set instead of the current row fails.
TEST_F(TransmissaoTest, TheFSDAResendSendsTheInvoiceOfTheGridRow) {
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_num_nf_import = 'S' where "
                  "config_fk_empresa = 1",
                  {});
  Importada(21);
  Importada(22);
  {
    // printed on security paper: issued without SEFAZ
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    EXPECT_TRUE(run.TransmiteImportadas({21, 22}, tpNFeEmissao::tpnfeFSDA,
                                        "Sefaz fora do ar desde as 10h da manha")
                    .empty());
  }
  // The offline emission stores the invoices as issued without any transmission; the request
  // expected further down is therefore the re-send.
  EXPECT_TRUE(Sefaz().Requisicoes("enviNFe").empty());
  for (int64_t id : {21, 22}) {
    SCOPED_TRACE(id);
    // Issued, yet with no protocol: that pair, with emission type "2", marks an invoice SEFAZ has
    // still to receive.
    EXPECT_EQ(Linha(id).situacao, "1");
    EXPECT_EQ(Linha(id).tipo, "2");
    EXPECT_EQ(Linha(id).protocolo, "");
  }
  const std::string k21 = Chave(42, 5);  // FS-DA is form 5 of the key
  EXPECT_EQ(Linha(21).chave, k21);
  EXPECT_NE(Linha(21).xml.find("<xJust>Sefaz fora do ar desde as 10h da manha</xJust>"),
            std::string::npos);

  // Just one reply of each kind is queued, for the key of invoice 21 alone.
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
  Sefaz().Responder("consReciNFe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtNFe(k21, 100, "Autorizado o uso da NF-e", "135260000000142")))});
  TfrmGerArqNFe grade(*banco.dm);
  grade.show();
  // the working set holds another invoice; the re-send must not take it
  grade.CarregaImpNF({22});
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(21)}));
  // The click method is called directly below, which would work on a disabled action as well. This
  // check is what shows that the operator can really choose it on this row.
  ASSERT_TRUE(grade.popEnviarNFeemitidaFDSa->isEnabled());
  // Set on the hook's last line. If the hook did not run, or an ASSERT left it early, the checks
  // inside it would be skipped, and this flag makes that fail.
  bool enviado = false;
  grade.OnTransmitir = [&](TfrmTransmitirNFe& t) {
    EXPECT_EQ(t.IdsNF(), std::vector<int64_t>{21});
    t.PreparaEmissao = [](TEmissaoNFe& run) { Prepara(run, Sefaz()); };
    t.show();
    t.btnEnviarNFeClick();
    ASSERT_TRUE(Espera([&] { return t.Concluida(); }));
    EXPECT_TRUE(t.Erros().empty());
    enviado = true;
  };
  grade.popEnviarNFeemitidaFDSaClick();
  EXPECT_TRUE(enviado);
  const auto envios = Sefaz().Requisicoes("enviNFe");
  ASSERT_EQ(envios.size(), 1u);
  // The re-send keeps the key given when the paper was printed, with number 42 and form 5. A new
  // key would no longer match the printed DANFE.
  EXPECT_NE(envios[0].Corpo.find("Id=\"NFe" + k21 + "\""), std::string::npos);
  EXPECT_EQ(Linha(21).situacao, "1");
  EXPECT_EQ(Linha(21).tipo, "2");
  EXPECT_EQ(Linha(21).protocolo, "135260000000142");
  // Invoice 22, the one in the working set, is still waiting for its own transmission.
  EXPECT_EQ(Linha(22).protocolo, "");
}

// Records the state visible from outside at each step of a single emission, so the order of the
// effects is tested and not just the final result.
TEST_F(TransmissaoTest, AnAuthorisedInvoiceGetsItsFilesBeforeItsRowAndItsEmailAfterIt) {
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_num_nf_import = 'S' where "
                  "config_fk_empresa = 1",
                  {});
  Importada(41, {{"IMPNF_DEST_EMAIL", Txt("cliente@exemplo.com.br")}});
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
  Sefaz().Responder("consReciNFe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtNFe(Chave(42), 100, "Autorizado o uso da NF-e", "135260000000042")))});
  const fs::path copia = banco.pasta.Folder() / "copias-xml" / (Chave(42) + "-NF-e.xml");
  const fs::path pdf = banco.pasta.Folder() / "copias-danfe" / (Chave(42) + "-nfe.pdf");
  // what another PC finds at each step: the row's situation, the XML copy, the DANFE, the e-mail
  std::vector<std::string> vistos;
  // The run opens the database from its path, while Linha reads through banco.dm. What Linha sees
  // during a step is thus what the run has already committed.
  TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  run.AoPasso = [&](const char* passo) {
    if (std::string(passo) == "gravando") return;  // not committed: the kill test looks there
    // Builds one line per step from the step's name, the stored situation and the outputs that
    // exist by then: "danfe 4 xml pdf" means that at step danfe the row was still "4" and both
    // files were there.
    vistos.push_back(std::string(passo) + " " + Linha(41).situacao +
                     (fs::exists(copia) ? " xml" : "") + (fs::exists(pdf) ? " pdf" : "") +
                     (banco.ArgumentosLumeport(0).empty() ? "" : " e-mail"));
  };
  EXPECT_TRUE(run.TransmiteImportadas({41}, tpNFeEmissao::tpnfeNormal, "").empty());
  // The row is "4" from the moment the document is sent, so an interruption leaves it in doubt and
  // open to a consultation, not looking unsent. It becomes "1" only once the XML copy and the
  // DANFE exist. The last entry shows no e-mail; that goes out after the commit and is found
  // further down.
  EXPECT_EQ(vistos,
            (std::vector<std::string>{"enviada 4", "consultada 4", "xml 4", "copias-xml 4 xml",
                                      "danfe 4 xml pdf", "gravada 1 xml pdf"}));
  // The copy in the folder and the text in the row must be identical.
  EXPECT_EQ(Ler(copia), Linha(41).xml);
  EXPECT_EQ(banco.ArgumentosLumeport(), "[41]\n[1]\n[cliente@exemplo.com.br]\n[FALSE]\n");
}

}  // namespace

namespace {

// Works on a row that is already authorised, so SEFAZ has no part here: the grid's menu only saves
// what is stored or passes the invoice on.
TEST_F(TransmissaoTest, TheGridSavesTheXmlAndHandsTheInvoiceToTheEmailProgram) {
  // A short text that is not a complete NF-e, enough to show that saving writes the stored text
  // unchanged.
  const std::string xml = "<nfeProc versao=\"4.00\">autorizada</nfeProc>";
  Importada(31, {{"IMPNF_SITUACAO", Txt("1")},
                 {"IMPNF_CHAVE_NFE", Txt(Chave(31))},
                 {"IMPNF_DEST_EMAIL", Txt("compras@cliente.com.br")},
                 {"IMPNF_XML_AUTORIZADO", Txt(xml)}});
  TfrmGerArqNFe grade(*banco.dm);
  grade.show();
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(31)}));
  const fs::path destino = banco.pasta.Folder() / "salvo.xml";
  std::string proposto;
  // Takes the place of the file dialog: it notes the name the grid proposes, which is the bare
  // key, and answers with a path in the test folder.
  grade.PerguntaArquivo = [&](const std::string& p) {
    proposto = p;
    return destino.string();
  };
  grade.SalvarXML1Click();
  EXPECT_EQ(proposto, Chave(31));
  EXPECT_EQ(Ler(destino), xml);
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Arquivo salvo com sucesso!");

  // No twice: nothing starts and nothing is said
  msgs.Exibidas.clear();
  // The first No says the address is wrong, the second declines to correct it.
  msgs.Respostas = {TMsgResposta::mrNao, TMsgResposta::mrNao};
  grade.EnivarXMLporEMail1Click();
  ASSERT_EQ(msgs.Exibidas.size(), 2u);
  EXPECT_EQ(msgs.Exibidas[0].Texto, "O E-Mail informado está correto?\rcompras@cliente.com.br");
  EXPECT_EQ(msgs.Exibidas[1].Texto, "Deseja corrigir o e-mail?");
  EXPECT_EQ(banco.ArgumentosLumeport(300), "");

  msgs.Exibidas.clear();
  msgs.Respostas = {TMsgResposta::mrSim};
  grade.EnivarXMLporEMail1Click();
  // Three arguments, where the e-mail sent after an authorisation passes a fourth, "FALSE".
  EXPECT_EQ(banco.ArgumentosLumeport(), "[31]\n[1]\n[compras@cliente.com.br]\n");
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Sucesso...\rRequisição para envio de e-mail.");
}

// "Imprimir Danfe" of the import screen opens the preview, and the preview's "Imprimir" the
// printer dialog every time: the job goes to the print service as chosen there and is confirmed
// with its printer and number; a second "Imprimir" cancelled in its dialog prints nothing.
TEST_F(TransmissaoTest, TheImportScreensPrintingAsksThePrinterEveryTime) {
  teste::TServidorCups cups(banco.pasta.Folder() / "cups");
  if (!cups.Pronto()) GTEST_SKIP() << "no CUPS scheduler (cupsd) here";
  ASSERT_TRUE(cups.CriaFila("Fiscal"));
  // The second queue is the preselected one, as checked below. Choosing "Fiscal" in the dialog
  // therefore proves that the choice is respected and not merely the default used.
  ASSERT_TRUE(cups.CriaFila("Expedicao", true));
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update configuracao_sistema set config_num_nf_import = 'S' where "
                  "config_fk_empresa = 1",
                  {});
  Importada(51);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
  Sefaz().Responder("consReciNFe",
                    {TRespostaSefaz::ComCorpo(RetConsReci(
                        104, "Lote processado",
                        ProtNFe(Chave(42), 100, "Autorizado o uso da NF-e", "135260000000051")))});
  {
    // The invoice has to be authorised first, so that the grid has a DANFE to print. The run ends
    // with this block, before any screen opens.
    TEmissaoNFe run(banco.dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    const auto erros = run.TransmiteImportadas({51}, tpNFeEmissao::tpnfeNormal, "");
    ASSERT_TRUE(erros.empty()) << erros.front().Motivo;
  }
  ASSERT_EQ(Linha(51).situacao, "1");

  SetReportPrintSink(std::make_shared<TReportLpPrintSink>());
  InstalaPreviewRelatorios();
  // The report handlers and settings are global. A destructor resets them on every way out of the
  // test, including a failed ASSERT, so that they do not reach the next test.
  struct TRestaura {
    ~TRestaura() {
      SetReportPreviewHandler(nullptr);
      SetReportPrintSetupHandler(nullptr);
      SetReportPrintedHandler(nullptr);
      SetReportPrintSettings(TReportPrintSettings());
    }
  } restaura;
  TfrmGerArqNFe grade(*banco.dm);
  ASSERT_TRUE(operador::ExibeAtiva(&grade));
  ASSERT_TRUE(banco.dm->cdsGridImpNF.Locate("IMPNF_ID", {Int(51)}));
  // RecNo counts from 1 and the table's rows from 0, so record 1 is row 0.
  grade.gridPrincipal->selectRow(banco.dm->cdsGridImpNF.RecNo() - 1);

  TRespostasDialogos dialogos;
  teste::TRespostaImpressao resposta("Fiscal", "1");
  int previas = 0, dialogosImpressao = 0;
  // Runs for each dialog shown. The preview's branch presses "Imprimir" twice, and each press
  // opens a printer dialog that enters this same function before the press returns.
  dialogos.AoExibir = [&](QDialog& d) {
    if (auto* f = dynamic_cast<TfrmPreview*>(&d)) {
      ++previas;
      operador::Clica(f->btnImprimir);
      operador::Clica(f->btnImprimir);
      return;
    }
    // the first dialog is answered, the second one closed
    if (++dialogosImpressao == 1) {
      teste_tela::Captura(d, "impressao-dialogo");
      resposta(d);
    }
  };
  // "Fechar" comes last because the preview stays open beneath both printer dialogs and closes
  // after them.
  dialogos.Respostas = {"", "", "Fechar"};
  msgs.Exibidas.clear();
  operador::Clica(grade.btnImprimirDanfe);
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(dialogosImpressao, 2);
  EXPECT_EQ(resposta.preescolhida, "Expedicao");
  EXPECT_TRUE(dialogos.Falhas.empty()) << dialogos.Falhas.front();
  const auto jobs = cups.Trabalhos();
  // Two printer dialogs, one job: the one that was closed sent nothing to the queue.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Impressora, "Fiscal");
  EXPECT_EQ(jobs[0].Copias, 1);
  ASSERT_FALSE(msgs.Exibidas.empty());
  // CUPS assigns the job number, so the expected message is built from the job found in the queue.
  EXPECT_EQ(msgs.Exibidas.back().Texto, "Documento enviado à impressora \"Fiscal\" (trabalho nº " +
                                            std::to_string(jobs[0].Id) + ").");
}

}  // namespace
