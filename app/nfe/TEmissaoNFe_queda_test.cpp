// A program killed (SIGKILL) while it stores an authorisation, at each step of the storing, on
// the embedded file and on the server: the invoice is found either before the step (in
// processing with its signed XML) or after it (authorised with everything), never in between;
// the next start consults SEFAZ by key and completes every invoice left in processing.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/uconfigsistema.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::ClonaNotas;
using teste_emissao::kCNPJ;
using teste_emissao::Ler;
using teste_emissao::Prepara;
using teste_emissao::ProtNFe;
using teste_emissao::RetConsSit;
using teste_emissao::RetEnviNFe;
using teste_emissao::TBancoEmissao;
using teste_sefaz::TRespostaSefaz;

// The steps of the storing, in their order (TPassoGravacao).
const std::vector<std::string> kPassos = {"enviada", "consultada", "xml",    "copias-xml",
                                          "danfe",   "gravando",   "gravada"};

// What a job gets in TTarefa::Extra: program folder | certificate-password key | SEFAZ | step.
struct TExtra {
  std::string pasta, chave, sefaz, passo;
  std::string Texto() const { return pasta + "|" + chave + "|" + sefaz + "|" + passo; }
  static TExtra De(const std::string& s) {
    std::vector<std::string> v;
    std::stringstream in(s);
    for (std::string c; std::getline(in, c, '|');) v.push_back(c);
    v.resize(4);
    return {v[0], v[1], v[2], v[3]};
  }
};

// One PC of the installation: the program folder shared with the test (documents, copy folders,
// report templates, the e-mail stand-in), settings of its own, the suite's account, and the
// working context of company 1.
TEmissaoNFe PreparaProcesso(const TTarefa& t, const TExtra& x) {
  TacUtils::SetPathEXE(x.pasta);
  TacUtils::SetPastaConfiguracao(x.pasta + "/config-" + std::to_string(getpid()));
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, t.Local);
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, t.Usuario);
  TacUtils::GravaSenhaBanco(t.Senha);
  TacUtils::escreveKey("chaveSenhaCertificado", x.chave);
  idEmpresa = "1";
  regimeTributarioEmpresa = "N";
  ufEmpresa = "SP";
  TEmissaoNFe run(t.Local, "1");
  Prepara(run, teste_sefaz::TSefazTeste::TabelaServicos(x.sefaz));
  return run;
}

// Emits invoice `Quantidade`, reporting each step of the storing, and kills itself at the step
// named in Extra: no handler, no clean-up, as a power cut of the program.
const bool kEmiteECai = RegistraTrabalho("emite-e-cai", [](const TTarefa& t) {
  const TExtra x = TExtra::De(t.Extra);
  TEmissaoNFe run = PreparaProcesso(t, x);
  run.AoPasso = [&x](const char* passo) {
    Relata(passo);
    if (x.passo == passo) raise(SIGKILL);
  };
  for (const auto& e : run.Executa({t.Quantidade}, tpNFeEmissao::tpnfeNormal, ""))
    Relata("ERRO " + e.Motivo);
  Relata("fim");
  LimpaContexto();
});

// The next start: completes the invoices left in processing.
const bool kCompleta = RegistraTrabalho("completa", [](const TTarefa& t) {
  TEmissaoNFe run = PreparaProcesso(t, TExtra::De(t.Extra));
  for (const auto& e : run.CompletaEmProcessamento()) Relata("ERRO " + e.Motivo);
  Relata("fim");
  LimpaContexto();
});

// The files of a folder, by name.
void RelataArquivos(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta))
    if (e.path().filename() != "enche") nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  for (const auto& n : nomes) Relata("ARQUIVO " + n);
}

// Emits invoice `Quantidade` with the document folder on a small tmpfs of its own (a private
// mount namespace, gone with the process) that is filled up just before the authorised file is
// written; then frees the space and starts a run with nothing to send, as the operator's next.
const bool kDiscoCheio = RegistraTrabalho("emite-disco-cheio", [](const TTarefa& t) {
  const TExtra x = TExtra::De(t.Extra);
  const fs::path docs = fs::path(x.pasta) / "NFe" / kCNPJ;
  fs::create_directories(docs);
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", docs.c_str(), "tmpfs", 0, "size=512k") != 0) {
    Relata(std::string("SEM-TMPFS ") + std::strerror(errno));
    return;
  }
  TEmissaoNFe run = PreparaProcesso(t, x);
  const fs::path enche = docs / "enche";
  run.AoPasso = [&](const char* passo) {
    if (std::string(passo) != "consultada") return;
    std::ofstream f(enche, std::ios::binary);
    const std::string bloco(4096, 'x');
    while (f.write(bloco.data(), static_cast<std::streamsize>(bloco.size())) && f.flush()) {
    }
  };
  for (const auto& e : run.Executa({t.Quantidade}, tpNFeEmissao::tpnfeNormal, ""))
    Relata("ERRO " + e.Motivo);
  RelataArquivos(docs);
  fs::remove(enche);
  run.AoPasso = nullptr;
  for (const auto& e : run.Executa({}, tpNFeEmissao::tpnfeNormal, "")) Relata("ERRO " + e.Motivo);
  RelataArquivos(docs);
  TDBConnection c;
  c.User_Name = t.Usuario;
  c.Password = t.Senha;
  c.Database = t.Local;
  c.Open();
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, "select nf_chave_nfe, nf_xml_autorizado from nf where nf_id = ?",
                   {TDBValue::Integer(t.Quantidade)}, campos, linhas);
  const std::string arquivo = Ler(docs / (linhas.at(0)[0].AsString() + "-NF-e.xml"));
  Relata(!arquivo.empty() && arquivo == linhas.at(0)[1].AsString() ? "IDENTICO" : "DIFERENTE");
  LimpaContexto();
});

std::string Protocolo(int nNF) {
  char p[32];
  std::snprintf(p, sizeof p, "1352600%08d", nNF);
  return p;
}

class QuedaBases : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    if (IsSkipped()) return;
    banco_ = std::make_unique<TBancoEmissao>();
    const fs::path p = banco_->pasta.Folder();
    // the e-mail stand-in keeps one line per start
    {
      std::ofstream f(p / "Lumeport");
      f << "#!/bin/sh\necho \"$*\" >> \"" << (p / "lumeport.log").string() << "\"\n";
    }
    ClonaNotas(banco_->dm->FDConexao, 2, 7);
    chave_ = TfrmConfigSistema::ChaveSenhaCertificado();
    const std::string arquivo = (p / "Base" / "TessalyNFe.fdb").string();
    banco_->dmNFe.reset();
    banco_->dm.reset();
    base_ = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
    base_->CopiaDe(arquivo);
  }
  TTarefa Tarefa(int64_t idNF, const std::string& passo) const {
    TTarefa t;
    t.Local = base_->Local();
    t.Usuario = base_->Usuario();
    t.Senha = base_->Senha();
    t.Quantidade = static_cast<int>(idNF);
    t.Extra = TExtra{banco_->pasta.Folder().string(), chave_, sefaz_.Base(), passo}.Texto();
    return t;
  }
  // situation, number, key, protocol, XML
  TRow Nota(int64_t id) {
    auto c = base_->Conecta();
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(*c,
                     "select nf_emitida, nf_numero, nf_chave_nfe, nf_protocolo_autorizacao, "
                     "nf_xml_autorizado from nf where nf_id = ?",
                     {TDBValue::Integer(id)}, campos, linhas);
    return linhas.at(0);
  }
  // Authorised with its protocol and XML, and every file of it whole in its folder.
  void EsperaCompleta(int64_t id) {
    SCOPED_TRACE("NF " + std::to_string(id));
    const int numero = static_cast<int>(40 + id);
    const std::string chave = Chave(numero);
    const TRow n = Nota(id);
    EXPECT_EQ(n[0].AsString(), "1");
    EXPECT_EQ(n[1].AsString(), std::to_string(numero));
    EXPECT_EQ(n[2].AsString(), chave);
    EXPECT_EQ(n[3].AsString(), Protocolo(numero));
    const std::string xml = n[4].AsString();
    EXPECT_EQ(mensagens::ErrosXsd(xml, "procNFe_v4.00.xsd"), "");
    EXPECT_NE(xml.find("<nProt>" + Protocolo(numero) + "</nProt>"), std::string::npos);
    EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
    const fs::path p = banco_->pasta.Folder();
    EXPECT_EQ(Ler(p / "NFe" / kCNPJ / (chave + "-NF-e.xml")), xml);
    EXPECT_EQ(Ler(p / "copias-xml" / (chave + "-NF-e.xml")), xml);
    const std::string pdf = Ler(p / "copias-danfe" / (chave + "-nfe.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0), std::string::npos);
  }
  std::vector<std::string> LinhasLumeport(size_t esperadas) {
    const fs::path log = banco_->pasta.Folder() / "lumeport.log";
    std::vector<std::string> v;
    for (int i = 0; i < 60; ++i) {
      v.clear();
      std::istringstream in(Ler(log));
      for (std::string l; std::getline(in, l);) v.push_back(l);
      if (v.size() >= esperadas) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::sort(v.begin(), v.end());
    return v;
  }

  teste_sefaz::TSefazTeste sefaz_;
  std::unique_ptr<TBancoEmissao> banco_;
  std::unique_ptr<TBaseTeste> base_;
  std::string chave_;
};

TEST_P(QuedaBases, AKilledStoringLeavesTheInvoiceBeforeOrAfterAndTheNextStartCompletesIt) {
  struct TCaso {
    const char* passo;
    int64_t idNF;
    const char* situacao;  // right after the kill
  } casos[] = {
      {"enviada", 2, "4"},     // SEFAZ answered; nothing of the answer stored
      {"copias-xml", 3, "4"},  // files written, the row not yet
      {"gravando", 4, "4"},    // the row's update sent, not committed
      {"gravada", 5, "1"},     // committed; the e-mail program not started
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.passo);
    const int numero = static_cast<int>(40 + c.idNF);
    const std::string chave = Chave(numero);
    const std::string prot = ProtNFe(chave, 100, "Autorizado o uso da NF-e", Protocolo(numero));
    sefaz_.Responder("enviNFe",
                     {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", prot))});
    sefaz_.Responder(
        "consSitNFe",
        {TRespostaSefaz::ComCorpo(RetConsSit(100, "Autorizado o uso da NF-e", chave, prot))});
    auto r = ExecutaTrabalhadores("emite-e-cai", 1, Tarefa(c.idNF, c.passo));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Codigo, -1) << "killed at its step\n" << r[0].Saida;
    const auto ate = std::find(kPassos.begin(), kPassos.end(), c.passo) + 1;
    EXPECT_EQ(r[0].Linhas, std::vector<std::string>(kPassos.begin(), ate)) << r[0].Saida;
    if (c.situacao == std::string("1")) {
      EsperaCompleta(c.idNF);
      continue;
    }
    // before: in processing under its number and key, with the text that left, no protocol
    const TRow n = Nota(c.idNF);
    EXPECT_EQ(n[0].AsString(), "4");
    EXPECT_EQ(n[1].AsString(), std::to_string(numero));
    EXPECT_EQ(n[2].AsString(), chave);
    EXPECT_TRUE(n[3].IsNull() || n[3].AsString().empty()) << n[3].AsString();
    const std::string xml = n[4].AsString();
    EXPECT_EQ(xml.find("<nfeProc"), std::string::npos);
    EXPECT_NE(xml.find("Id=\"NFe" + chave + "\""), std::string::npos);
    EXPECT_NE(xml.find("<Signature"), std::string::npos);
  }
  // no file was left half-written under its own name or as a temporary
  for (const auto& e : fs::recursive_directory_iterator(banco_->pasta.Folder()))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();

  EXPECT_EQ(sefaz_.Requisicoes("enviNFe").size(), 4u);
  sefaz_.Limpar();

  // the next start: SEFAZ knows the three invoices left in processing
  std::vector<TRespostaSefaz> consultas;
  for (int numero : {42, 43, 44})
    consultas.push_back(TRespostaSefaz::ComCorpo(
        RetConsSit(100, "Autorizado o uso da NF-e", Chave(numero),
                   ProtNFe(Chave(numero), 100, "Autorizado o uso da NF-e", Protocolo(numero)))));
  sefaz_.Responder("consSitNFe", consultas);
  auto r = ExecutaTrabalhadores("completa", 1, Tarefa(0, ""));
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].Codigo, 0) << r[0].Saida;
  EXPECT_EQ(r[0].Linhas, std::vector<std::string>{"fim"}) << r[0].Saida;
  const auto consultadas = sefaz_.Requisicoes("consSitNFe");
  ASSERT_EQ(consultadas.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(consultadas[i].Corpo.find("<chNFe>" + Chave(42 + static_cast<int>(i)) + "</chNFe>"),
              std::string::npos);
  EXPECT_TRUE(sefaz_.Requisicoes("enviNFe").empty()) << "nothing is sent twice";
  for (int64_t id = 2; id <= 5; ++id) EsperaCompleta(id);
  // one e-mail per completed invoice; the one killed after its commit lost only its e-mail
  EXPECT_EQ(LinhasLumeport(3),
            (std::vector<std::string>{"2 1 - FALSE", "3 1 - FALSE", "4 1 - FALSE"}));
}

// A full disk when the authorised file is due: the invoice is authorised and told, the file is
// written byte for byte from the stored XML by the next run once space is back, and the work
// file of the send is not left beside the documents.
TEST_P(QuedaBases, AFullDiskLeavesTheAuthorisedFileToTheNextRunAndNoWorkFile) {
  const int64_t id = 2;
  const std::string chave = Chave(42);
  const std::string prot = ProtNFe(chave, 100, "Autorizado o uso da NF-e", Protocolo(42));
  sefaz_.Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe(104, "Lote processado", prot))});
  sefaz_.Responder(
      "consSitNFe",
      {TRespostaSefaz::ComCorpo(RetConsSit(100, "Autorizado o uso da NF-e", chave, prot))});
  auto r = ExecutaTrabalhadores("emite-disco-cheio", 1, Tarefa(id, ""));
  ASSERT_EQ(r.size(), 1u);
  if (!r[0].Linhas.empty() && r[0].Linhas[0].rfind("SEM-TMPFS", 0) == 0)
    GTEST_SKIP() << "a tmpfs in a private mount namespace needs CAP_SYS_ADMIN (" << r[0].Linhas[0]
                 << ")";
  ASSERT_EQ(r[0].Codigo, 0) << r[0].Saida;
  // the error, the folder while the disk is full, the folder after the next run, the comparison
  const std::vector<std::string> esperadas = {
      "ERRO ID NF: 2  -  Não foi possível gravar o XML da NF-e. ",
      // the consultation's own copy of the reply, the work file of the send
      "ARQUIVO " + chave + "-nfe.xml", "ARQUIVO TEMP-" + chave + "-NF-e.xml",
      // space back: the authorised file, and no work file
      "ARQUIVO " + chave + "-NF-e.xml", "ARQUIVO " + chave + "-nfe.xml", "IDENTICO"};
  const std::vector<std::string>& l = r[0].Linhas;
  ASSERT_EQ(l.size(), esperadas.size()) << testing::PrintToString(l) << r[0].Saida;
  EXPECT_EQ(l[0].rfind(esperadas[0], 0), 0u) << l[0];
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.end()),
            std::vector<std::string>(esperadas.begin() + 1, esperadas.end()));
  EXPECT_EQ(Nota(id)[0].AsString(), "1");
  EXPECT_EQ(sefaz_.Requisicoes("enviNFe").size(), 1u);
}

TEST_P(QuedaBases, ADroppedDatabaseConnectionIsOpenedAgainOnceBeforeTheRunGivesUp) {
  // this process runs the emission, on the test's database
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, base_->Usuario());
  TacUtils::GravaSenhaBanco(base_->Senha());
  idEmpresa = "1";
  regimeTributarioEmpresa = "N";
  ufEmpresa = "SP";
  sefaz_.Lembrar();
  // the server drops the run's connection (as a restart does) before the invoices named
  auto derruba = [this] {
    auto c = base_->Conecta();
    TSQLQuery::Exec(*c,
                    "delete from mon$attachments where mon$attachment_id <> current_connection "
                    "and mon$system_flag = 0",
                    {});
  };
  struct TCaso {
    const char* name;
    std::vector<int64_t> ids;
    std::set<int64_t> quedas;
    std::vector<std::string> situacoes;
  } casos[] = {
      {"uma_queda", {2, 3}, {3}, {"1", "1"}},
      {"duas_quedas", {4, 5, 6, 7}, {5, 6}, {"1", "1", "0", "0"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TEmissaoNFe run(base_->Local(), "1");
    Prepara(run, sefaz_);
    run.OnProgresso = [&](int, int, int64_t id) {
      if (c.quedas.count(id)) derruba();
    };
    const auto erros = run.Executa(c.ids, tpNFeEmissao::tpnfeNormal, "");
    for (size_t i = 0; i < c.ids.size(); ++i)
      EXPECT_EQ(Nota(c.ids[i])[0].AsString(), c.situacoes[i]) << "NF " << c.ids[i];
    if (c.quedas.size() == 1) {
      EXPECT_TRUE(erros.empty()) << erros.front().Motivo;
      continue;
    }
    // the second drop ends the run: the invoice it hit and the rest are reported
    ASSERT_EQ(erros.size(), 2u);
    EXPECT_EQ(erros[0].idNF, 6);
    EXPECT_EQ(erros[0].Motivo.rfind("ID NF: 6  -  ", 0), 0u);
    EXPECT_EQ(erros[1].idNF, 7);
    EXPECT_EQ(erros[1].Motivo,
              "ID NF: 7  -  A conexão com o banco de dados foi perdida: a NF-e não foi enviada.");
  }
  const auto sefaz = sefaz_.Estado();
  for (int64_t id : {2, 3, 4, 5}) {
    SCOPED_TRACE("NF " + std::to_string(id));
    const std::string chave = Chave(static_cast<int>(40 + id));
    ASSERT_EQ(sefaz.Notas.count(chave), 1u);
    EXPECT_EQ(Nota(id)[2].AsString(), chave);
    EXPECT_EQ(Nota(id)[3].AsString(), sefaz.Notas.at(chave).nProt);
    EXPECT_EQ(sefaz.Recebimentos.at(chave), 1) << "sent once";
  }
  EXPECT_EQ(sefaz_.Requisicoes("enviNFe").size(), 4u);
  LimpaContexto();
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(QuedaBases);

}  // namespace
