/*
 * Tests the embedded web-service table against the authoriser list kept in the source tree.
 * Autorizadores reads that list with two regular expressions, Secao turns its spellings into
 * section names, and the fixture points a fresh TZEVaVAr at the embedded resource. The first test
 * looks up each state's services and requires the address that its authoriser's section gives, the
 * second pins a handful of known addresses, and the last one, without the fixture, reads and
 * registers resources by name.
 */
#include "dfe/core/ZEVaVArRecursos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "dfe/core/ZEVaVAr.h"

namespace {

// The 27 federative units; the total expected at the end of the first test counts on this number.
const char* const kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                            "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                            "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// State -> authoriser per model, as the tax authority publishes it.
std::map<std::string, std::map<std::string, std::string>> Autorizadores() {
  // A file that does not open gives an empty text and so an empty map, which the size assertions
  // in the first test report.
  std::ifstream in(std::string(TESSALY_SOURCE_DIR) + "/data/sefaz/nfe/autorizadores.json");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string texto = ss.str();
  std::map<std::string, std::map<std::string, std::string>> r;
  // A block body runs to the first closing brace, so the objects under "55" and "65" must stay
  // flat.
  std::regex bloco("\"(55|65)\"\\s*:\\s*\\{([^}]*)\\}");
  std::regex par("\"([A-Z]+)\"\\s*:\\s*\"([A-Z]+)\"");
  for (std::sregex_iterator b(texto.begin(), texto.end(), bloco), fim; b != fim; ++b) {
    // A named copy, because the inner iterator keeps pointing into this string while it runs.
    std::string corpo = (*b)[2];
    for (std::sregex_iterator p(corpo.begin(), corpo.end(), par); p != fim; ++p)
      r[(*b)[1]][(*p)[1]] = (*p)[2];
  }
  return r;
}

// The list writes SVCAN and SVCRS without the dash that the table's section names have; other
// authorisers, and states that serve themselves, pass unchanged.
std::string Secao(const std::string& autorizador) {
  if (autorizador == "SVCAN") return "SVC-AN";
  if (autorizador == "SVCRS") return "SVC-RS";
  return autorizador;
}

class TTabelaEmbutida : public ::testing::Test {
 protected:
  void SetUp() override {
    dfe.Configuracoes().WebServices().SetResourceName("ZUZaNFeServicos");
    dfe.Configuracoes().Arquivos().SetIniServicos("");
  }
  TZEVaVAr dfe;
};

TEST_F(TTabelaEmbutida, EveryStateResolvesItsServicesAtItsAuthoriser) {
  auto autorizadores = Autorizadores();
  // ASSERT rather than EXPECT: with incomplete maps the at() calls below would throw instead of
  // failing with a clear message.
  ASSERT_EQ(autorizadores["55"].size(), 32u);
  ASSERT_EQ(autorizadores["65"].size(), 28u);
  struct Servico {
    const char* nome;
    double versao;
  } servicos[] = {{"NfeAutorizacao", 4.00},   {"NfeRetAutorizacao", 4.00},
                  {"NfeStatusServico", 4.00}, {"NfeConsultaProtocolo", 4.00},
                  {"RecepcaoEvento", 1.00},   {"NfeInutilizacao", 4.00}};
  int resolvidos = 0;
  for (const auto& [codModelo, modelo] : {std::pair{"55", "NFe"}, std::pair{"65", "NFCe"}}) {
    for (TpcnTipoAmbiente amb : {TpcnTipoAmbiente::taProducao, TpcnTipoAmbiente::taHomologacao}) {
      for (const char* uf : kUFs) {
        const std::string aut = Secao(autorizadores[codModelo].at(uf));
        for (const auto& s : servicos) {
          SCOPED_TRACE(std::string(modelo) + " " + uf +
                       (amb == TpcnTipoAmbiente::taProducao ? " P " : " H ") + s.nome);
          // A fresh copy for each lookup, since the check below requires the version to come back
          // as asked.
          double v = s.versao;
          std::string url, ns, acao;
          dfe.LerServicoDeParams(modelo, uf, amb, s.nome, v, url, ns, acao);
          // rfind with position 0 can match only at the start, so this is a prefix test.
          EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
          EXPECT_DOUBLE_EQ(v, s.versao);
          EXPECT_FALSE(ns.empty());
          EXPECT_EQ(acao.rfind(ns + "/", 0), 0u) << acao;
          double va = s.versao;
          std::string urlAut;
          dfe.LerServicoDeParams(modelo, aut, amb, s.nome, va, urlAut);
          // The state and its authoriser's own section must lead to the same address.
          EXPECT_EQ(url, urlAut);
          ++resolvidos;
        }
        if (std::string(modelo) == "NFCe") {
          SCOPED_TRACE(std::string("NFC-e pages of ") + uf);
          for (const char* pagina : {"URL-QRCode", "URL-ConsultaNFCe"}) {
            double v = 2.00;
            std::string url;
            dfe.LerServicoDeParams(modelo, uf, amb, pagina, v, url);
            EXPECT_FALSE(url.empty()) << pagina;
          }
        }
      }
    }
  }
  // 2 models, 2 environments, 27 states and 6 services make 648 lookups; the count shows that no
  // loop was cut short.
  EXPECT_EQ(resolvidos, 2 * 2 * 27 * 6);
}

TEST_F(TTabelaEmbutida, KnownAuthorisers) {
  struct Row {
    const char* name;
    const char* modelo;
    const char* uf;
    TpcnTipoAmbiente amb;
    const char* servico;
    double versao;
    const char* url;
  } rows[] = {
      {"AC production goes to SVRS", "NFe", "AC", TpcnTipoAmbiente::taProducao, "NfeStatusServico",
       4.00, "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
      {"MA goes to SVAN", "NFe", "MA", TpcnTipoAmbiente::taProducao, "NfeStatusServico", 4.00,
       "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
      {"BA has its own", "NFe", "BA", TpcnTipoAmbiente::taProducao, "NfeAutorizacao", 4.00,
       "https://nfe.sefaz.ba.gov.br/webservices/NFeAutorizacao4/NFeAutorizacao4.asmx"},
      {"national environment for distribution", "NFe", "AN", TpcnTipoAmbiente::taProducao,
       "NFeDistribuicaoDFe", 1.01,
       "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"},
      {"contingency SVC-AN", "NFe", "SVC-AN", TpcnTipoAmbiente::taHomologacao, "NfeStatusServico",
       4.00, ""},
      {"NFC-e QR page of AC stays in its own section", "NFCe", "AC", TpcnTipoAmbiente::taProducao,
       "URL-QRCode", 2.00, "http://www.sefaznet.ac.gov.br/nfce/qrcode"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    double v = r.versao;
    std::string url;
    dfe.LerServicoDeParams(r.modelo, r.uf, r.amb, r.servico, v, url);
    // A row with no address asks only that the lookup yields some https address.
    if (std::string(r.url).empty())
      EXPECT_EQ(url.rfind("https://", 0), 0u);
    else
      EXPECT_EQ(url, r.url);
  }
}

TEST(TRecursos, LookupByNameAndRegistration) {
  EXPECT_EQ(LerRecursoEmbutido("zuzanfeservicos").substr(0, 1), ";");
  // 36 characters are the 29 of the header, a line feed and the first six digits of the first row.
  EXPECT_EQ(LerRecursoEmbutido("ZUVoZEDO").substr(0, 36), "codigo_ibge,nome,uf,codigo_uf\n110001");
  EXPECT_EQ(LerRecursoEmbutido("Inexistente"), "");
  // Static, so the text outlives the test even if the registry keeps just the pointer.
  static const char kTabela[] = "[NFe_SP_P]\nX_1.00=https://y\n";
  RegistrarRecurso("MinhaTabela", kTabela);
  // Registered in mixed case and read in capitals: the lookup ignores case.
  EXPECT_EQ(LerRecursoEmbutido("MINHATABELA"), kTabela);
}

}  // namespace
