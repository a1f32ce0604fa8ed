// The authorisation road against a SEFAZ that remembers what it authorised: whatever order the
// faults come in, an invoice SEFAZ authorised ends authorised with SEFAZ's protocol, its files,
// its DANFE and its e-mail; one SEFAZ may still hold stays in processing; a protocol that is not
// the note's is never stored.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/TEmissaoNFe.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::ClonaNotas;
using teste_emissao::kCNPJ;
using teste_emissao::Ler;
using teste_emissao::Prepara;
using teste_emissao::ProtNFe;
using teste_emissao::RetConsReci;
using teste_emissao::RetConsSit;
using teste_emissao::RetEnviNFe103;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;

const std::string kContinua =
    "\rA NF-e continua em processamento: consulte-a na tela de gerenciamento.";

class SefazComMemoriaTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Lembrar();
  }
  std::vector<std::string> Emite(const std::vector<int64_t>& ids = {1}) {
    TEmissaoNFe run(Banco().dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    std::vector<std::string> m;
    for (const auto& e : run.Executa(ids, tpNFeEmissao::tpnfeNormal, "")) m.push_back(e.Motivo);
    return m;
  }
  std::vector<std::string> Completa() {
    TEmissaoNFe run(Banco().dm->caminhoBaseDados, "1");
    Prepara(run, Sefaz());
    std::vector<std::string> m;
    for (const auto& e : run.CompletaEmProcessamento()) m.push_back(e.Motivo);
    return m;
  }
  // Authorised as SEFAZ holds it: its protocol, the nfeProc of the text SEFAZ took, the file,
  // the copy, the DANFE and the e-mail.
  void EsperaAutorizada(int64_t id, const std::string& chave) {
    SCOPED_TRACE("NF " + std::to_string(id));
    const auto sefaz = Sefaz().Estado();
    ASSERT_EQ(sefaz.Notas.count(chave), 1u) << "SEFAZ holds the key";
    const TRow n = Banco().Nota(id);
    EXPECT_EQ(n[0].AsString(), "1");
    EXPECT_EQ(n[3].AsString(), chave);
    EXPECT_EQ(n[4].AsString(), sefaz.Notas.at(chave).nProt);
    const std::string xml = n[6].AsString();
    EXPECT_EQ(mensagens::ErrosXsd(xml, "procNFe_v4.00.xsd"), "");
    EXPECT_NE(xml.find("<nProt>" + sefaz.Notas.at(chave).nProt + "</nProt>"), std::string::npos);
    EXPECT_NE(xml.find("<digVal>" + sefaz.Notas.at(chave).digVal + "</digVal>"), std::string::npos);
    const fs::path p = Banco().pasta.Folder();
    EXPECT_EQ(Ler(p / "NFe" / kCNPJ / (chave + "-NF-e.xml")), xml);
    EXPECT_EQ(Ler(p / "copias-xml" / (chave + "-NF-e.xml")), xml);
    EXPECT_EQ(Ler(p / "copias-danfe" / (chave + "-nfe.pdf")).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Banco().ArgumentosLumeport(), "[" + std::to_string(id) + "]\n[1]\n[-]\n[FALSE]\n");
  }
  // In processing with the signed text that left, no protocol, no outputs.
  void EsperaEmProcessamento(int64_t id, const std::string& chave) {
    SCOPED_TRACE("NF " + std::to_string(id));
    const TRow n = Banco().Nota(id);
    EXPECT_EQ(n[0].AsString(), "4");
    EXPECT_EQ(n[3].AsString(), chave);
    const std::string xml = n[6].AsString();
    EXPECT_EQ(xml.find("<nfeProc"), std::string::npos);
    EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
    const fs::path p = Banco().pasta.Folder();
    EXPECT_FALSE(fs::exists(p / "NFe" / kCNPJ / (chave + "-NF-e.xml")));
    EXPECT_FALSE(fs::exists(p / "copias-danfe" / (chave + "-nfe.pdf")));
    EXPECT_EQ(Banco().ArgumentosLumeport(300), "");
  }
  TBancoEmissao& Banco() { return *banco_; }
  // A database of its own for the next case of a table.
  void NovoBanco() {
    banco_.reset();
    banco_ = std::make_unique<TBancoEmissao>();
  }
  std::unique_ptr<TBancoEmissao> banco_ = std::make_unique<TBancoEmissao>();
};

TEST_F(SefazComMemoriaTest, ADuplicateKeyIsSettledByItsConsultation) {
  const std::string k = Chave(42);
  // SEFAZ authorised the first send, whose reply was lost, and the consultation failed too
  Sefaz().Responder("enviNFe", {TRespostaSefaz::DaMemoria(true)});
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::Queda()});
  const auto primeira = Emite();
  ASSERT_EQ(primeira.size(), 1u);
  EXPECT_EQ(primeira[0].rfind("ID NF: 1  -  \rNão foi possível consultar a NF-e.", 0), 0u)
      << primeira[0];
  EsperaEmProcessamento(1, k);
  // the row as an earlier version of the road left such an invoice: not issued, number and key
  TSQLQuery::Exec(Banco().dm->FDConexao,
                  "update nf set nf_emitida = '0', nf_xml_autorizado = null where nf_id = 1", {});
  Sefaz().Responder("enviNFe", {TRespostaSefaz::DaMemoria()});
  Sefaz().Responder("consSitNFe", {TRespostaSefaz::DaMemoria()});
  // sent again: 204, and the consultation's protocol for this key and digest is stored
  EXPECT_EQ(Emite(), std::vector<std::string>{});
  EsperaAutorizada(1, k);
  EXPECT_EQ(Sefaz().Estado().Recebimentos[k], 2);
  EXPECT_EQ(Banco().UltimoNumero(), "42");
}

TEST_F(SefazComMemoriaTest, ALostReplyOfALateSefazIsSentAgainAndTheDuplicateSettlesIt) {
  const std::string k = Chave(42);
  // SEFAZ took the note and is late: the consultation does not show it once
  Sefaz().Atrasar(1);
  Sefaz().Responder("enviNFe", {TRespostaSefaz::DaMemoria(true), TRespostaSefaz::DaMemoria()});
  EXPECT_EQ(Emite(), std::vector<std::string>{});
  EsperaAutorizada(1, k);
  // the same signed text went twice: the second got 204
  const auto envios = Sefaz().Requisicoes("enviNFe");
  ASSERT_EQ(envios.size(), 2u);
  const std::string nfe0 = envios[0].Corpo.substr(envios[0].Corpo.find("<NFe"));
  const std::string nfe1 = envios[1].Corpo.substr(envios[1].Corpo.find("<NFe"));
  EXPECT_EQ(nfe0.substr(0, nfe0.find("</NFe>")), nfe1.substr(0, nfe1.find("</NFe>")));
  EXPECT_EQ(Sefaz().Estado().Recebimentos[k], 2);
}

TEST_F(SefazComMemoriaTest, AnAcceptedBatchSefazHasNotSettledStaysInDoubtUntilItDoes) {
  const std::string k = Chave(42);
  struct TCaso {
    const char* name;
    std::vector<TRespostaSefaz> recibo;  // the receipt queries; empty: SEFAZ's own (late)
  } casos[] = {
      {"recibo_105_e_consulta_217", {}},
      {"recibo_recusado_248",
       {TRespostaSefaz::ComCorpo(RetConsReci(248,
                                             "Rejeicao: UF do Recibo diverge da UF "
                                             "autorizadora"))}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    NovoBanco();
    Sefaz().Lembrar();
    Sefaz().Atrasar(20);
    if (!caso.recibo.empty()) Sefaz().Responder("consReciNFe", caso.recibo);
    const auto erros = Emite();
    EXPECT_EQ(erros, std::vector<std::string>{MsgLoteEmProcessamento});
    EsperaEmProcessamento(1, k);
    EXPECT_EQ(Sefaz().Estado().Notas.count(k), 1u) << "SEFAZ took it and goes on";
    // SEFAZ settles it; the next start completes it without sending it again
    Sefaz().Concluir();
    EXPECT_EQ(Completa(), std::vector<std::string>{});
    EsperaAutorizada(1, k);
    EXPECT_EQ(Sefaz().Estado().Recebimentos[k], 1);
  }
}

TEST_F(SefazComMemoriaTest, AProtocolThatIsNotTheNotesIsNeverStored) {
  const std::string k = Chave(42);
  const std::string outra = Chave(43);
  // an authorisation of this key for a text that is not the note's
  const std::string protAlheio =
      "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>" +
      k +
      "</chNFe><dhRecbto>2026-12-10T10:05:00-03:00</dhRecbto><nProt>135260000000042</nProt>"
      "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso "
      "da NF-e</xMotivo></infProt></protNFe>";
  struct TCaso {
    const char* name;
    std::vector<std::pair<std::string, std::vector<TRespostaSefaz>>> roteiro;
    std::string erro;
    std::string protocolo;  // the receipt of the batch SEFAZ accepted, when there is one
  } casos[] = {
      {"recibo_com_outro_digest",
       {{"enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())}},
        {"consReciNFe",
         {TRespostaSefaz::ComCorpo(RetConsReci(104, "Lote processado", protAlheio))}}},
       "ID NF: 1  -  DigestValue do documento " + k + " não confere." + kContinua,
       "351000000000042"},
      {"consulta_com_outro_digest",
       {{"enviNFe", {TRespostaSefaz::Queda()}},
        {"consSitNFe",
         {TRespostaSefaz::ComCorpo(RetConsSit(100, "Autorizado o uso da NF-e", k, protAlheio))}}},
       "ID NF: 1  -  DigestValue do documento " + k + " não confere." + kContinua,
       ""},
      {"consulta_com_outra_chave",
       {{"enviNFe", {TRespostaSefaz::Queda()}},
        {"consSitNFe",
         {TRespostaSefaz::ComCorpo(
             RetConsSit(100, "Autorizado o uso da NF-e", k,
                        ProtNFe(outra, 100, "Autorizado o uso da NF-e", "135260000000043")))}}},
       "ID NF: 1  -  Protocolo da consulta é da NF-e " + outra + ", não do documento " + k + "." +
           kContinua,
       ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    NovoBanco();
    Sefaz().Limpar();
    for (const auto& [servico, respostas] : caso.roteiro) Sefaz().Responder(servico, respostas);
    EXPECT_EQ(Emite(), std::vector<std::string>{caso.erro});
    EsperaEmProcessamento(1, k);
    EXPECT_EQ(Banco().Nota()[4].AsString(), caso.protocolo);
  }
}

TEST_F(SefazComMemoriaTest, ANumberSefazHoldsUnderAnotherKeyIsShownAndRenumberedOnlyWhenAsked) {
  // invoice 1 takes number 42 and is authorised; invoice 2 ends up with the same number
  ClonaNotas(Banco().dm->FDConexao, 2, 2);
  ASSERT_EQ(Emite({1}), std::vector<std::string>{});
  const std::string k1 = Chave(42);
  const std::string nProt = Sefaz().Estado().Notas.at(k1).nProt;
  TSQLQuery::Exec(Banco().dm->FDConexao,
                  "update nf set nf_numero = '42', nf_serie = '1' where nf_id = 2", {});
  TEmissaoNFe run(Banco().dm->caminhoBaseDados, "1");
  Prepara(run, Sefaz());
  run.CodigoNumerico = [](int) { return 11112222; };
  const auto erros = run.Executa({2}, tpNFeEmissao::tpnfeNormal, "");
  ASSERT_EQ(erros.size(), 1u);
  char b[64];
  std::snprintf(b, sizeof b, "352612%s55001%09d1%08d", kCNPJ.c_str(), 42, 11112222);
  int dv = 0;
  CalcularDigitoChaveAcesso(dv, b);
  const std::string k2 = std::string(b) + std::to_string(dv);
  EXPECT_EQ(erros[0].Motivo,
            "ID NF: 2  -  Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso [chNFe:" +
                k1 + "][nRec:351000000000001]\rO número desta NF-e é o da NF-e de chave " + k1 +
                ", a NF-e ID 1 deste sistema, autorizada na Sefaz com o protocolo " + nProt +
                ". Para emitir esta NF-e, dê a ela uma nova numeração (Nova Numeração NF-e).");
  const TRow n = Banco().Nota(2);
  EXPECT_EQ(n[0].AsString(), "0");
  EXPECT_EQ(n[1].AsString(), "42") << "never renumbered silently";
  EXPECT_EQ(n[3].AsString(), k2);
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(Banco().dm->FDConexao, "select nf_chave_conflito from nf where nf_id = 2", {},
                   campos, linhas);
  EXPECT_EQ(linhas.at(0).at(0).AsString(), k1);
  // the operator gives it a new number and key: the next run authorises it as 43
  EXPECT_FALSE(NovaNumeracaoNFe(Banco().dm->FDConexao, 1)) << "an authorised one keeps its own";
  ASSERT_TRUE(NovaNumeracaoNFe(Banco().dm->FDConexao, 2));
  ASSERT_EQ(Emite({2}), std::vector<std::string>{});
  EXPECT_EQ(Banco().Nota(2)[1].AsString(), "43");
  EXPECT_EQ(Banco().Nota(2)[0].AsString(), "1");
  EXPECT_EQ(Sefaz().Estado().Notas.at(Chave(43)).cStat, 100);
  EXPECT_EQ(Banco().UltimoNumero(), "43");
}

TEST_F(SefazComMemoriaTest, AnInvoiceClaimedByAnotherLiveRunIsNotSent) {
  // another run of this PC holds it for sending right now
  TReservaNFe outro(Banco().dm->FDConexao, kTabelaNF);
  ASSERT_TRUE(outro.ReservaEnvio(1));
  EXPECT_EQ(Emite(), std::vector<std::string>{"ID NF: 1  -  A NF-e está em processamento em outro "
                                              "programa e não foi enviada."});
  EXPECT_TRUE(Sefaz().Requisicoes("enviNFe").empty());
  EXPECT_EQ(Completa(), std::vector<std::string>{}) << "the sweep leaves a fresh claim alone";
  EXPECT_EQ(Banco().Nota()[0].AsString(), "4");
  // the other run ends having sent nothing: back to not issued, and this one goes
  outro.Libera(1);
  EXPECT_EQ(Banco().Nota()[0].AsString(), "0");
  EXPECT_EQ(Emite(), std::vector<std::string>{});
  EsperaAutorizada(1, Chave(42));
}

TEST_F(SefazComMemoriaTest, AnAuthorisedInvoiceWhoseFileCouldNotBeWrittenGetsItLater) {
  const std::string k = Chave(42);
  // the authorised file cannot be written (as on a full disk): a folder stands in its place
  const fs::path docs = Banco().pasta.Folder() / "NFe" / kCNPJ;
  fs::create_directories(docs / (k + "-NF-e.xml"));
  const auto erros = Emite();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].rfind("ID NF: 1  -  Não foi possível gravar o XML da NF-e. ", 0), 0u)
      << erros[0];
  EXPECT_EQ(Banco().Nota()[0].AsString(), "1");
  // space is back: the file is written from the stored row, once
  fs::remove(docs / (k + "-NF-e.xml"));
  const auto linhas = RegravaXmlAusentes(Banco().dm->FDConexao, "1");
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].Motivo,
            "ID NF: 1  -  O XML da NF-e, que faltava, foi gravado novamente em \"" +
                (docs / (k + "-NF-e.xml")).string() + "\".");
  EXPECT_EQ(Ler(docs / (k + "-NF-e.xml")), Banco().Nota()[6].AsString());
  EXPECT_TRUE(RegravaXmlAusentes(Banco().dm->FDConexao, "1").empty());
  EsperaAutorizada(1, k);
}

}  // namespace
