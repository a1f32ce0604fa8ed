// What every registered provider asks of the operator, against what its code reads: the
// credentials its configuration declares are exactly the members of the issuer's WS* that change
// what its services send or answer, and a service that lacks a declared one is refused in the
// configuration's words, sending nothing. Every municipality of the built-in services table that
// names a provider gets a class.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/registro/RegistroProvedoresNFSe.h"
#include "nfse/providers/registro/testsupport/LinhasRegistro.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace {

using teste_registro::Linhas;
using teste_registro::Preencher;
using teste_registro::Rodar;
using teste_registro::Secoes;
using teste_registro::TCaixa;
using teste_registro::TLinha;

const char* const kLocal = "na Configuração do Sistema, aba NFS-e";

// The pseudo-section of the token request, run for every row.
const char* const kToken = "(token)";

// The kind of service of a section.
TServicoCredencial Tipo(const TLinha& l, const std::string& ASecao) {
  if (ASecao == kToken) return TServicoCredencial::scToken;
  using S = TServicoCredencial;
  static const std::map<std::string, S> kTipos = {
      {"Emite", S::scEmissao},
      {"ConsultaSituacao", S::scConsultaSituacao},
      {"ConsultaLoteRps", S::scConsultaLote},
      {"ConsultaNFSePorRps", S::scConsultaRps},
      {"ConsultaNFSePorChave", S::scConsultaNFSe},
      {"ConsultaNFSePorNumero", S::scConsultaNFSe},
      {"ConsultaNFSePorPeriodo", S::scConsultaNFSe},
      {"ConsultaNFSePorFaixa", S::scConsultaFaixa},
      {"ConsultaNFSeServicoTomadoPorPeriodo", S::scConsultaTomado},
      {"CancelaNFSe", S::scCancelamento},
      {"EnviarEvento", S::scEvento},
      {"ConsultarEvento", S::scConsultaEvento},
      {"ConsultarDFe", S::scConsultaDFe},
  };
  const std::string servico = l.Ini.ReadString(ASecao, "Servico", "");
  const auto i = kTipos.find(servico);
  if (i == kTipos.end()) ADD_FAILURE() << "[" << ASecao << "]: serviço desconhecido " << servico;
  return i == kTipos.end() ? S::scEmissao : i->second;
}

// The sections of a row and the token request.
std::vector<std::string> SecoesETokens(const TLinha& l) {
  std::vector<std::string> r = Secoes(l);
  r.push_back(kToken);
  return r;
}

// Runs a section (or the token request); its reply.
const TNFSeWebserviceResponse& RodarSecao(TRAZeROVaZ& comp, const TLinha& l,
                                          const std::string& ASecao) {
  if (ASecao != kToken) return Rodar(comp, l, ASecao, conformidade::Pedido(l, ASecao, "123"));
  comp.GerarToken();
  return comp.WebService().GerarToken;
}

// Runs of letters, digits and the other characters of Base64 ('+', '/', '='), and every other
// character alone: what differs between two runs of one request (a nonce, a digest) is then a
// list of positions.
std::vector<std::string> Pedacos(const std::string& t) {
  std::vector<std::string> r;
  std::string atual;
  for (char c : t) {
    const bool palavra =
        std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/' || c == '=';
    if (palavra) {
      atual += c;
      continue;
    }
    if (!atual.empty()) r.push_back(std::move(atual));
    atual.clear();
    r.emplace_back(1, c);
  }
  if (!atual.empty()) r.push_back(atual);
  return r;
}

// What a run sends (each request's address, method, MIME type, headers and body, as the HTTP
// client holds it) and answers (the reply's errors and alerts), in pieces.
using TCaptura = std::vector<std::vector<std::string>>;

class CredenciaisProvedores : public ::testing::Test {
 protected:
  void SetUp() override {
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
    DefinirSorteioFronteira([] { return 0x1A2B3C4Du; });
  }
  void TearDown() override {
    DefinirSorteioFronteira(nullptr);
    TDFeSSLHttpClass::DefinirArquivoCA("");
  }

  // One run of a section with every credential set but ASemCredencial (empty from before the
  // provider is made), the provider's declarations set aside (so that only its code decides),
  // the clock at one moment, read AAtraso milliseconds later.
  static TCaptura Capturar(const TLinha& l, const std::string& secao,
                           std::optional<TCredencialWS> ASemCredencial, int AAtraso = 0) {
    DefinirRelogio(1797000000000);  // 2026-12-11T...: the same moment for every run
    if (AAtraso > 0) std::this_thread::sleep_for(std::chrono::milliseconds(AAtraso));
    TCaixa caixa(l, "", "", ASemCredencial);
    TRAZeROVaZ& comp = caixa.Comp;
    TConfigGeral& g = comp.Provider()->ConfigGeral();
    g.Credenciais.clear();
    g.EnderecoDoOperador = false;
    TCaptura c;
    comp.OnTransmit = [&](const std::string& ADados, const std::string& AURL,
                          const std::string& ASoapAction, const std::string& AMime,
                          std::string& ARetorno, int& AHttp, int&) {
      auto& http = dynamic_cast<TDFeSSLHttpClass&>(comp.SSL().SSLHttpClass());
      c.push_back(Pedacos(AURL + "\n" + http.Method + "\n" + AMime + "\n" + ASoapAction + "\n" +
                          http.HeaderReq().Text() + "\n" + ADados));
      ARetorno = caixa.Resposta;
      AHttp = 200;
    };
    // the login of a provider that wants one, as the section's run makes it (the run's own
    // login answers without looking at its request)
    const std::string login = l.Ini.ReadString("Provedor", "Login", "");
    if (!login.empty()) {
      caixa.Resposta = Preencher(l, login, "1");
      comp.GerarToken();
    }
    caixa.Resposta = secao == kToken ? (login.empty() ? std::string() : Preencher(l, login, "1"))
                                     : Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "123");
    try {
      const TNFSeWebserviceResponse& r = RodarSecao(comp, l, secao);
      c.push_back(Pedacos(teste_registro::Mensagens(r)));
    } catch (const std::exception& e) {
      c.push_back(Pedacos(std::string("exceção: ") + e.what()));
    }
    return c;
  }

  // What runs of one section with every credential set send and answer, and where they differ
  // among themselves (the clock goes on between runs, a nonce is drawn anew): a token that
  // differs between any two of them, or a request whose shape does, is no evidence.
  struct TVariacao {
    TCaptura Base;
    std::vector<std::vector<bool>> Instavel;  // per request and token
    std::vector<bool> FormaInstavel;          // per request
    bool Estavel = true;
    bool Confirmada = false;  // a stable section run five more times, still stable
  };
  // Marks what AOutra changes against the base as varying by itself.
  static void Acrescentar(TVariacao& v, const TCaptura& AOutra) {
    if (AOutra == v.Base) return;
    v.Estavel = false;
    for (size_t i = 0; i < v.Base.size(); ++i) {
      if (i >= AOutra.size() || AOutra[i].size() != v.Base[i].size()) {
        v.FormaInstavel[i] = true;
        continue;
      }
      for (size_t k = 0; k < v.Base[i].size(); ++k)
        if (AOutra[i][k] != v.Base[i][k]) v.Instavel[i][k] = true;
    }
  }
  // Five more runs with every credential set, each at another millisecond.
  static void MaisRodadas(const TLinha& l, const std::string& secao, TVariacao& v, int ADe) {
    for (int n = 0; n < 5; ++n) Acrescentar(v, Capturar(l, secao, std::nullopt, ADe + 4 * n));
  }
  static TVariacao Variacao(const TLinha& l, const std::string& secao) {
    TVariacao v;
    v.Base = Capturar(l, secao, std::nullopt);
    for (const auto& r : v.Base) v.Instavel.emplace_back(r.size(), false);
    v.FormaInstavel.assign(v.Base.size(), false);
    // each run reads the clock at another millisecond: what depends on it varies; a section
    // that varies at all is run more times, so that its variation is known
    Acrescentar(v, Capturar(l, secao, std::nullopt, 7));
    if (!v.Estavel) MaisRodadas(l, secao, v, 11);
    return v;
  }

  // Whether AOutra differs from the base in what the base's runs agree on.
  static bool Difere(const TVariacao& v, const TCaptura& AOutra) {
    if (AOutra.size() != v.Base.size()) return true;
    for (size_t i = 0; i < v.Base.size(); ++i) {
      if (v.FormaInstavel[i]) continue;
      if (AOutra[i].size() != v.Base[i].size()) return true;
      for (size_t k = 0; k < v.Base[i].size(); ++k)
        if (!v.Instavel[i][k] && AOutra[i][k] != v.Base[i][k]) return true;
    }
    return false;
  }

  // Whether the section reads the credential: its absence changes what is sent or answered (in a
  // section that varies by itself, in two runs without it).
  // A section that looked stable may only have read the clock at the same millisecond in its two
  // runs (a slow first run): the first difference has it run again, and counts only if it stays.
  static bool Le(const TLinha& l, const std::string& secao, TVariacao& v, TCredencialWS c) {
    if (!Difere(v, Capturar(l, secao, c))) return false;
    if (v.Estavel && v.Confirmada) return true;
    if (v.Estavel) {
      MaisRodadas(l, secao, v, 5);
      v.Confirmada = v.Estavel;
      if (v.Estavel) return true;
      if (!Difere(v, Capturar(l, secao, c))) return false;
    }
    return Difere(v, Capturar(l, secao, c));
  }
};

std::string Nomes(const std::set<TCredencialWS>& s) {
  std::string r;
  for (TCredencialWS c : s) r += (r.empty() ? "" : ", ") + NomeCredencialWS(c);
  return r.empty() ? "(nenhuma)" : r;
}

// Per section that sends (a service the provider has): the credentials declared as needed by its
// kind of service are exactly those whose absence changes what it sends or answers; over all the
// sections, the credentials read are exactly those the configuration shows.
// Run in parts of a few providers each (every kPartes-th row), which the test runs spread over
// their shards.
constexpr int kPartes = 16;
class CredenciaisPorParte : public CredenciaisProvedores,
                            public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Partes, CredenciaisPorParte, ::testing::Range(0, kPartes));

TEST_P(CredenciaisPorParte, EachDeclaresExactlyTheCredentialsItsRequestsRead) {
  int comEnvio = 0;
  const std::vector<TLinha> todas = Linhas();
  for (size_t k = static_cast<size_t>(GetParam()); k < todas.size(); k += kPartes) {
    const TLinha& l = todas[k];
    SCOPED_TRACE(l.Nome + (l.Versao ? " " + VersaoNFSeToStr(*l.Versao) : std::string()));
    if (l.Arquivo.empty()) continue;
    std::vector<TCredencialProvedor> declaracoes;
    {
      TCaixa caixa(l);
      declaracoes = caixa.Comp.Provider()->ConfigGeral().Credenciais;
    }
    std::set<TCredencialWS> declaradas;
    for (const TCredencialProvedor& c : declaracoes) {
      EXPECT_TRUE(declaradas.insert(c.Credencial).second)
          << NomeCredencialWS(c.Credencial) << " declarada duas vezes";
      EXPECT_FALSE(Trim(c.Rotulo).empty()) << NomeCredencialWS(c.Credencial) << " sem rótulo";
    }
    std::set<TCredencialWS> lidas;
    for (const std::string& secao : SecoesETokens(l)) {
      TVariacao v = Variacao(l, secao);
      // a service the provider does not have sends nothing, with every credential set
      if (v.Base.size() < 2) continue;
      ++comEnvio;
      std::set<TCredencialWS> naSecao, pedidas;
      for (TCredencialWS c : kCredenciaisWS)
        if (Le(l, secao, v, c)) naSecao.insert(c);
      for (const TCredencialProvedor& c : declaracoes)
        if (c.Precisa(Tipo(l, secao))) pedidas.insert(c.Credencial);
      // what it reads it must not go without, and what it goes without it must not ask
      EXPECT_EQ(Nomes(pedidas), Nomes(naSecao))
          << "[" << secao << "]: pedidas para o serviço (esquerda) e lidas (direita)";
      lidas.insert(naSecao.begin(), naSecao.end());
    }
    EXPECT_EQ(Nomes(declaradas), Nomes(lidas))
        << "declaradas (esquerda) e lidas pelo código (direita)";
  }
  // the part's rows send (a part of rows that send nothing proves nothing); the declared
  // credentials are counted over the whole table by AServiceWithoutADeclaredCredentialSendsNothing
  EXPECT_GT(comEnvio, 0);
}

// A C++ source without its comments and literals (strings, raw strings, characters).
std::string SoCodigo(const std::string& t) {
  std::string r;
  size_t i = 0;
  auto ate = [&](const std::string& fim, size_t de) {
    const size_t f = t.find(fim, de);
    i = f == std::string::npos ? t.size() : f + fim.size();
    r += ' ';
  };
  while (i < t.size()) {
    if (t.compare(i, 2, "//") == 0) {
      ate("\n", i);
    } else if (t.compare(i, 2, "/*") == 0) {
      ate("*/", i + 2);
    } else if (t.compare(i, 2, "R\"") == 0 &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(t[i - 1])))) {
      const size_t abre = t.find('(', i + 2);
      if (abre == std::string::npos) break;
      ate(")" + t.substr(i + 2, abre - i - 2) + "\"", abre + 1);
    } else if (t[i] == '"' || t[i] == '\'') {
      const char aspa = t[i];
      size_t k = i + 1;
      while (k < t.size() && t[k] != aspa && t[k] != '\n') k += t[k] == '\\' ? 2 : 1;
      i = k + 1;
      r += ' ';
    } else {
      r += t[i++];
    }
  }
  return r;
}

// The members a provider's own sources read, comments and literals aside: the issuer's WS* by
// name, and the component's helpers that read one (the Authorization header, the integrity
// digest, the base client's checks).
std::set<TCredencialWS> LidasNaFonte(const std::filesystem::path& AArquivo) {
  const std::string t = SoCodigo(teste_rede::LerArquivo(AArquivo.string()));
  static const std::map<std::string, TCredencialWS, std::less<>> kNomes = {
      {"WSUser", TCredencialWS::cwUsuario},
      {"UsuarioObrigatorio", TCredencialWS::cwUsuario},
      {"WSSenha", TCredencialWS::cwSenha},
      {"SenhaObrigatoria", TCredencialWS::cwSenha},
      {"WSFraseSecr", TCredencialWS::cwFraseSecreta},
      {"WSChaveAcesso", TCredencialWS::cwChaveAcesso},
      {"GerarIntegridade", TCredencialWS::cwChaveAcesso},
      {"WSChaveAutoriz", TCredencialWS::cwChaveAutorizacao},
  };
  auto palavra = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  };
  auto branco = [&](size_t i) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i])) != 0) ++i;
    return i;
  };
  // word by word: std::regex took half a minute over the providers' folders
  std::set<TCredencialWS> r;
  for (size_t i = 0; i < t.size();) {
    if (!palavra(t[i])) {
      ++i;
      continue;
    }
    size_t fim = i;
    while (fim < t.size() && palavra(t[fim])) ++fim;
    const std::string_view w(t.data() + i, fim - i);
    if (const auto n = kNomes.find(w); n != kNomes.end()) r.insert(n->second);
    // the Authorization header switched on: "UseAuthorizationHeader = true"
    if (w == "UseAuthorizationHeader") {
      const size_t igual = branco(fim);
      if (igual < t.size() && t[igual] == '=') {
        const size_t v = branco(igual + 1);
        if (t.compare(v, 4, "true") == 0 && (v + 4 >= t.size() || !palavra(t[v + 4])))
          r.insert(TCredencialWS::cwChaveAutorizacao);
      }
    }
    i = fim;
  }
  return r;
}

// What a provider reads when it is made (a header built once) or in a service no reply file
// runs escapes the runs above: each source file of a provider folder named after a registered
// provider ("SafeWeb.Provider.cpp") reads only members that provider declares. Helpers shared by
// a folder ("Proprio.Comum.cpp") are left to their callers' runs.
TEST(CredenciaisProvedoresFonte, EachProviderSourceReadsOnlyTheCredentialsItsRowsDeclare) {
  namespace fs = std::filesystem;
  std::map<std::string, std::set<TCredencialWS>> declaradas;  // provider name
  for (const TLinha& l : Linhas()) {
    if (l.Arquivo.empty()) continue;
    TCaixa caixa(l);
    std::set<TCredencialWS>& d = declaradas[l.Nome];
    for (const TCredencialProvedor& c : caixa.Comp.Provider()->ConfigGeral().Credenciais)
      d.insert(c.Credencial);
  }
  int arquivos = 0;
  for (const auto& pasta : fs::directory_iterator(teste_registro::kFonte + "/nfse/providers")) {
    if (!pasta.is_directory()) continue;
    for (const auto& e : fs::directory_iterator(pasta.path())) {
      const fs::path f = e.path();
      const std::string nome = f.filename().string();
      if (!e.is_regular_file() || (f.extension() != ".cpp" && f.extension() != ".h") ||
          nome.find("_test") != std::string::npos)
        continue;
      const auto d = declaradas.find(nome.substr(0, nome.find('.')));
      if (d == declaradas.end()) continue;
      ++arquivos;
      std::set<TCredencialWS> fora;
      for (TCredencialWS c : LidasNaFonte(f))
        if (d->second.count(c) == 0) fora.insert(c);
      EXPECT_EQ(Nomes(fora), "(nenhuma)")
          << f << " lê credenciais que " << d->first << " não declara";
    }
  }
  EXPECT_GT(arquivos, 100);
}

// A declared credential left empty: the service of every section that needs it is refused with
// the configuration's words, and nothing is sent.
TEST_F(CredenciaisProvedores, AServiceWithoutADeclaredCredentialSendsNothing) {
  int casos = 0;
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome + (l.Versao ? " " + VersaoNFSeToStr(*l.Versao) : std::string()));
    if (l.Arquivo.empty()) continue;
    std::vector<TCredencialProvedor> declaradas;
    {
      TCaixa caixa(l);
      declaradas = caixa.Comp.Provider()->ConfigGeral().Credenciais;
    }
    for (const std::string& secao : SecoesETokens(l)) {
      const TServicoCredencial tipo = Tipo(l, secao);
      for (const TCredencialProvedor& c : declaradas) {
        if (!c.Precisa(tipo)) continue;
        SCOPED_TRACE(secao + " sem " + NomeCredencialWS(c.Credencial));
        TCaixa caixa(l);
        TRAZeROVaZ& comp = caixa.Comp;
        comp.Configuracoes().Geral().LocalCredenciais = kLocal;
        comp.Configuracoes().Geral().Emitente.Credencial(c.Credencial).clear();
        int enviados = 0;
        comp.OnTransmit = [&](const std::string&, const std::string&, const std::string&,
                              const std::string&, std::string& ARetorno, int& AHttp, int&) {
          ++enviados;
          ARetorno = caixa.Resposta;
          AHttp = 200;
        };
        if (secao != kToken)
          caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "123");
        const TNFSeWebserviceResponse& r = RodarSecao(comp, l, secao);
        EXPECT_EQ(enviados, 0);
        EXPECT_FALSE(r.Sucesso);
        ASSERT_EQ(r.Erros.Count(), 1) << teste_registro::Mensagens(r);
        EXPECT_EQ(r.Erros[0].Descricao,
                  "Informe \"" + c.Rotulo + "\" " + kLocal + " (provedor " + l.Nome + ").");
        ++casos;
      }
    }
  }
  EXPECT_GE(casos, 60);
}

// The message names the label the provider gives, and without a place only the provider.
TEST_F(CredenciaisProvedores, TheRefusalNamesTheLabelThePlaceAndTheProvider) {
  std::vector<TLinha> linhas = Linhas();
  for (const TLinha& l : linhas) {
    if (l.Provedor != TnfseProvedor::proConam) continue;
    TCaixa caixa(l);
    TRAZeROVaZ& comp = caixa.Comp;
    comp.Configuracoes().Geral().Emitente.WSUser.clear();
    EXPECT_EQ(comp.CredencialFaltando(TServicoCredencial::scEmissao),
              "Informe \"Usuário do WebService\" (provedor Conam).");
    comp.Configuracoes().Geral().LocalCredenciais = kLocal;
    EXPECT_EQ(comp.CredencialFaltando(TServicoCredencial::scEmissao),
              "Informe \"Usuário do WebService\" na Configuração do Sistema, aba NFS-e (provedor "
              "Conam).");
    comp.Configuracoes().Geral().Emitente.WSUser = "  ";  // blanks are no user
    EXPECT_NE(comp.CredencialFaltando(TServicoCredencial::scEmissao), "");
    comp.Configuracoes().Geral().Emitente.WSUser = "u";
    EXPECT_EQ(comp.CredencialFaltando(TServicoCredencial::scEmissao), "");
    // its addresses come from the operator: without the environment's, the same refusal
    comp.Provider()->ConfigWebServices().Homologacao.Recepcionar.clear();
    EXPECT_EQ(comp.CredencialFaltando(TServicoCredencial::scConsultaLote),
              "Informe \"Endereço do WebService (Homologação)\" na Configuração do Sistema, aba "
              "NFS-e (provedor Conam).");
    return;
  }
  FAIL() << "Conam não registrado";
}

// Every municipality of the built-in table that names a provider selects a class of it: the
// lookup of one municipality of each (provider, version) the table names makes its class (what
// the lookup selects depends on those two only).
TEST(TabelaServicosRegistrada, EveryMunicipalityWithAProviderResolvesToAClass) {
  RegistrarProvedoresNFSe();
  TRAZeROVaZ comp;
  comp.LerCidades();
  TIniFile tabela;
  tabela.SetStrings(comp.Configuracoes().WebServices().Params());
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> pares;
  int municipios = 0;
  for (const std::string& secao : tabela.ReadSections()) {
    if (secao.empty() || !std::isdigit(static_cast<unsigned char>(secao[0]))) continue;
    const std::string provedor = tabela.ReadString(secao, "Provedor", "");
    if (provedor.empty()) continue;
    ++municipios;
    pares[{provedor, tabela.ReadString(secao, "Versao", "1.00")}].push_back(secao);
  }
  std::string semClasse;
  for (const auto& [par, cidades] : pares) {
    try {
      comp.Configuracoes().Geral().SetCodigoMunicipio(std::stoi(cidades.front()));
      if (!comp.Provider())
        semClasse += par.first + " " + par.second + " (" + std::to_string(cidades.size()) +
                     " municípios, " + cidades.front() + ")\n";
    } catch (const std::exception& e) {
      semClasse += cidades.front() + ": " + e.what() + "\n";
    }
  }
  EXPECT_EQ(semClasse, "");
  EXPECT_GT(municipios, 3700);
  EXPECT_GT(pares.size(), 60u);
}

}  // namespace
