#include "nfse/providers/registro/RegistroProvedoresNFSe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/LeitorRecusas.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "nfse/providers/registro/testsupport/LinhasRegistro.h"
#include "platform/IniFile.h"
#include "platform/NomeArquivo.h"
#include "platform/TextFile.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/PicoMemoria.h"
#include "platform/testsupport/SaidaComando.h"

// Every provider the manager registers, through the same tables: its replies come from
// nfse/providers/<folder>/testdata/conformidade/<provider>.ini (or <provider>-<version>.ini for
// a row of one version; see the national provider's for
// the form), so a provider is covered the day it is registered, and a registered provider
// without replies fails here.

namespace {

namespace fs = std::filesystem;

using teste_registro::Configurar;
using teste_registro::kCredenciais;
using teste_registro::kFonte;
using teste_registro::kUsuario;
using teste_registro::Linhas;
using teste_registro::Mensagens;
using teste_registro::Preencher;
using teste_registro::Rodar;
using teste_registro::Secoes;
using teste_registro::TCaixa;
using teste_registro::TCredencial;
using teste_registro::TLinha;

std::set<std::string> Raiz() {
  std::set<std::string> r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/", ec)) r.insert(e.path().string());
  return r;
}

class ProvedoresRegistrados : public ::testing::Test {
 protected:
  void SetUp() override { TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem")); }
  void TearDown() override { TDFeSSLHttpClass::DefinirArquivoCA(""); }
};

TEST_F(ProvedoresRegistrados, EachHasItsReplies) {
  const std::vector<TLinha> linhas = Linhas();
  EXPECT_FALSE(linhas.empty());
  for (const TLinha& l : linhas) {
    SCOPED_TRACE(l.Nome);
    EXPECT_FALSE(l.Arquivo.empty()) << "provedor registrado sem respostas de conformidade: "
                                       "nfse/providers/<pasta>/testdata/conformidade/"
                                    << l.Nome << ".ini";
    if (l.Arquivo.empty()) continue;
    // a provider whose replies never carry a note ([Provedor] SemNota=S) names no file by one
    if (l.Ini.ReadString("Provedor", "SemNota", "N") == "S") continue;
    EXPECT_FALSE(Secoes(l, "Numero").empty()) << "nenhuma resposta que nomeie uma nota";
  }
}

// A reply naming a note "../../x", "/x", "a/b" or a 300-character number: nothing is written
// outside the save folder (here eight folders down a box, so that climbing out stays visible),
// nor at the root, and the reply reports the value.
TEST_F(ProvedoresRegistrados, ANoteNumberOfAReplyNamesNoFileOutsideTheSaveFolder) {
  const std::vector<std::string> numeros = {"../../x", "/x", "a/b", std::string(300, '7')};
  const std::set<std::string> raiz = Raiz();
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    for (const std::string& secao : Secoes(l, "Numero")) {
      for (const std::string& numero : numeros) {
        SCOPED_TRACE(secao + " " + numero.substr(0, 12));
        TCaixa caixa(l, "a/b/c/d/e/f/g/h");
        caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), numero);
        const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
        int dentro = 0;
        for (const auto& e : fs::recursive_directory_iterator(caixa.Pasta.Pasta())) {
          if (!e.is_regular_file()) continue;
          const std::string rel = e.path().lexically_relative(caixa.Salvar).string();
          EXPECT_FALSE(rel.rfind("..", 0) == 0) << "gravado fora: " << e.path();
          ++dentro;
        }
        EXPECT_GT(dentro, 0) << "nenhuma cópia gravada";
        // The value as an error line shows it (a long one cut), in the reply.
        std::string valor = ValorParaMensagem(numero);
        valor.pop_back();
        if (valor.size() > 3 && valor.compare(valor.size() - 3, 3, "...") == 0)
          valor.resize(valor.size() - 3);
        EXPECT_NE(Mensagens(r).find("Nome de arquivo inválido: " + valor), std::string::npos)
            << Mensagens(r);
      }
    }
  }
  EXPECT_EQ(Raiz(), raiz);
}

// With every credential set and replies that echo them, no copy of any operation holds one in
// any form (Python's encoders give the forms).
TEST_F(ProvedoresRegistrados, NoSavedFileHoldsACredential) {
  std::vector<std::pair<std::string, std::string>> formas;  // credential, form
  std::vector<std::string> segredos = {teste_rede::Pki().SenhaPfx};
  for (const TCredencial& c : kCredenciais) segredos.push_back(c.Valor);
  for (const std::string& s : segredos) {
    const std::string saida =
        teste::SaidaDoComando("python3 " + kFonte + "/nfse/core/testdata/formas_segredo.py " +
                              CodificarBase64(kUsuario) + " " + CodificarBase64(s));
    for (const std::string& linha : DividirLinhas(saida))
      formas.emplace_back(s, DecodificarBase64(linha));
  }
  ASSERT_GT(formas.size(), 5 * 28u);
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    TCaixa caixa(l);
    for (const std::string& secao : Secoes(l)) {
      caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "123");
      Rodar(caixa.Comp, l, secao);
    }
    int arquivos = 0;
    for (const auto& e : fs::recursive_directory_iterator(caixa.Pasta.Pasta())) {
      if (!e.is_regular_file()) continue;
      ++arquivos;
      const std::string conteudo = teste_rede::LerArquivo(e.path().string());
      for (const auto& [segredo, forma] : formas)
        EXPECT_EQ(conteudo.find(forma), std::string::npos)
            << e.path() << " guarda \"" << segredo << "\" como \"" << forma << "\"";
    }
    EXPECT_GE(arquivos, 2 * static_cast<int>(Secoes(l).size()));
  }
}

// The provider's reader refuses a note in an encoding libxml2 does not know and one holding a
// NUL byte, and reads the same note without them.
TEST_F(ProvedoresRegistrados, ReadersRefuseWhatLibxml2Refuses) {
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    TCaixa caixa(l);
    TRAZeROVaZ& comp = caixa.Comp;
    const std::string doc = Preencher(l, l.Ini.ReadString("Provedor", "Documento", ""), "123");
    ASSERT_NE(doc.find('<'), std::string::npos) << "[Provedor] Documento= (a note's XML)";
    teste_nfse::ConferirRecusasDoLeitor(comp, doc, doc.size() / 2);
  }
}

// A 512 MiB reply (the server declares it and streams it) and a reply carrying a decompression
// bomb are refused, within 200 MB of the test's own memory.
TEST_F(ProvedoresRegistrados, HugeRepliesAndBombsAreRefusedInBoundedMemory) {
  teste_rede::TProcessoServidor servidor(teste_rede::ScriptServidorHttps(),
                                         teste_rede::ArgsServidorHttps(teste_rede::Pki()));
  const std::string grande =
      "https://127.0.0.1:" + std::to_string(servidor.Porta) + "/grande/536870912";
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    {
      TCaixa caixa(l, "", grande);
      teste::TPicoMemoria memoria;
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, Secoes(l).front());
      EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
      EXPECT_NE(Mensagens(r).find("Resposta do servidor maior que o limite de 67108864 bytes"),
                std::string::npos)
          << Mensagens(r);
      EXPECT_FALSE(r.Sucesso);
    }
    for (const std::string& secao : Secoes(l, "Bomba")) {
      SCOPED_TRACE(secao);
      TCaixa caixa(l);
      caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "1");
      teste::TPicoMemoria memoria;
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
      EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
      EXPECT_NE(Mensagens(r).find("Conteúdo descompactado maior que o limite"), std::string::npos)
          << Mensagens(r);
      EXPECT_FALSE(r.Sucesso);
    }
  }
}

// --- the conformance table ---------------------------------------------------------------------

// What a row does wrong on the table of replies every provider must judge alike (empty when
// nothing): an empty reply (exactly one error), an HTML error page and a SOAP fault (no success,
// an error line), a reply with a server error line beside the note asked for (no success, the
// server's code kept), and, where the replies file has one, the note of another RPS or key (no
// success: it is not the note asked for). [Conformidade] of the row's replies file names the
// query (Secao), the two replies (ErroENota, OutraNota) and the server's code in the first
// (Codigo).
std::vector<std::string> ProblemasDeConformidade(const TLinha& l) {
  const TIniFile& i = l.Ini;
  const std::string secao = i.ReadString("Conformidade", "Secao", "");
  if (secao.empty()) return {"[Conformidade] sem Secao="};
  struct TCaso {
    std::string Nome, Resposta, Codigo;
  };
  std::vector<TCaso> casos = {
      {"resposta vazia", "", ""},
      {"página HTML", "<html><body><h1>502 Bad Gateway</h1><p>nginx</p></body></html>", ""},
      {"falha SOAP",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Falha interna</faultstring>"
       "</soap:Fault></soap:Body></soap:Envelope>",
       "X999"},
      {"linha de erro e a nota", Preencher(l, i.ReadString("Conformidade", "ErroENota", ""), "555"),
       i.ReadString("Conformidade", "Codigo", "")},
  };
  const std::string outra = i.ReadString("Conformidade", "OutraNota", "");
  if (!outra.empty()) casos.push_back({"outra nota", Preencher(l, outra, "556"), ""});
  std::vector<std::string> problemas;
  for (const TCaso& c : casos) {
    TCaixa caixa(l);
    caixa.Resposta = c.Resposta;
    const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
    const std::string onde = l.Nome + " [" + c.Nome + "]: ";
    if (r.Sucesso) problemas.push_back(onde + "Sucesso\n" + Mensagens(r));
    if (r.Erros.Count() == 0) problemas.push_back(onde + "nenhuma linha de erro");
    if (c.Nome == "resposta vazia" && r.Erros.Count() != 1)
      problemas.push_back(onde + "mais de um erro\n" + Mensagens(r));
    if (!c.Codigo.empty()) {
      bool achou = false;
      for (int k = 0; k < r.Erros.Count(); ++k) achou = achou || r.Erros[k].Codigo == c.Codigo;
      if (!achou) problemas.push_back(onde + "sem o código " + c.Codigo + "\n" + Mensagens(r));
    }
  }
  return problemas;
}

TEST_F(ProvedoresRegistrados, EveryProviderJudgesTheConformanceRepliesAlike) {
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    for (const std::string& p : ProblemasDeConformidade(l)) ADD_FAILURE() << p;
  }
}

// A provider that reports success with an error line of the server (taking it for an alert
// once a note came back) fails the table.
class TGinfesFalho : public TRAVeZAZaProviderGinfes {
 public:
  using TRAVeZAZaProviderGinfes::TRAVeZAZaProviderGinfes;

 protected:
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override {
    TRAVeZAZaProviderGinfes::AnalisarRetornoConsultaNFSeporRps(R);
    if (R.NumeroNota.empty()) return;
    for (const TNFSeEventoCollectionItem& e : R.Erros)
      R.Alertas.Adicionar(e.Codigo, e.Descricao, e.Correcao);
    R.Erros.Clear();
    R.Sucesso = true;
  }
};

TEST_F(ProvedoresRegistrados, TheTableFailsAProviderThatReportsSuccessWithAnErrorLine) {
  std::vector<TLinha> linhas = Linhas();
  auto it = std::find_if(linhas.begin(), linhas.end(),
                         [](const TLinha& l) { return l.Provedor == TnfseProvedor::proGinfes; });
  ASSERT_NE(it, linhas.end());
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGinfes, std::nullopt,
                                       CriarProvider<TGinfesFalho>);
  const std::vector<std::string> problemas = ProblemasDeConformidade(*it);
  RegistrarProvedoresGinfes();
  std::string todos;
  for (const std::string& p : problemas) todos += p + "\n";
  EXPECT_NE(todos.find("Ginfes [linha de erro e a nota]: Sucesso"), std::string::npos) << todos;
  EXPECT_NE(todos.find("Ginfes [outra nota]: Sucesso"), std::string::npos) << todos;
  EXPECT_EQ(todos.find("[resposta vazia]"), std::string::npos) << todos;
}

}  // namespace
