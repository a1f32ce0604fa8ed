#pragma once
// The loopback SEFAZ of the NF-e and CT-e service tests: a process of our own on 127.0.0.1 (the
// script sefaz_teste.py beside this header) that serves HTTPS with the test PKI's server
// certificate, demands a client certificate of the test CA, answers SOAP 1.2 on any path, records
// every request and answers from a script the test writes. Header-only: any folder's tests (and
// the benchmarks) include it; they must link dfe_core. The Google Test fixture TSefazFixture is
// in SefazFixture.h beside it.
//
// Use, in a test of any folder:
//
//   #include "dfe/core/testsupport/SefazFixture.h"
//   using teste_sefaz::TRespostaSefaz;
//
//   // One server per suite; each test starts with no script, no records, empty Pasta()/docs.
//   class MeuTeste : public teste_sefaz::TSefazFixture {};
//
//   TEST_F(MeuTeste, Exemplo) {
//     TZUZaNFe nfe;
//     // Address table -> 127.0.0.1 (paths kept), test CA trusted, the test PKI's client
//     // certificate, OpenSSL + libxml2 back ends, the repository's schemas, files into
//     // Pasta()/docs, SP, homologation.
//     Sefaz().Apontar(nfe);
//     Sefaz().Responder("consStatServ",
//                       {TRespostaSefaz::ComCorpo(teste_sefaz::RetConsStatServ(108, "Parado")),
//                        TRespostaSefaz::ComCorpo(teste_sefaz::RetConsStatServ(107, "Ok"))});
//     EXPECT_FALSE(nfe.WebServices().StatusServico().Executar());   // call 1
//     EXPECT_TRUE(nfe.WebServices().StatusServico().Executar());    // call 2 (and later ones)
//     auto r = Sefaz().Requisicoes("consStatServ");  // what the server received, in order
//     EXPECT_EQ(r[0].Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
//     EXPECT_EQ(r[0].Corpo, "<?xml ...");            // byte for byte; r[0].Sujeito: client cert
//   }
//
// Other answers: TRespostaSefaz::ComEnvelope(body, 500) (a whole body, any status),
// Atraso(ms, corpo) (answers late, for time-outs), Queda() (closes without answering). A
// benchmark or a non-gtest program uses TSefazTeste directly (it starts the server when made
// and stops it when destroyed).
//
// The service of a request is the root element of the message inside nfeDadosMsg (consStatServ,
// enviNFe, consReciNFe, consSitNFe, envEvento, inutNFe, ConsCad, admCscNFCe, distDFeInt). Call k
// of a service gets the k-th answer of its list, the last one repeating; the service "*" serves
// the ones without a list. An answer is a status, a body (Corpo: the reply element, wrapped by the
// server in the SOAP 1.2 envelope and the nfeResultMsg of the request's namespace; Envelope: the
// whole body as given), a delay, or a dropped connection. Without a script, consStatServ answers
// 107 and everything else 500.
//
// A SEFAZ that remembers: Lembrar() makes the server keep the notes it authorised (key, number,
// digest, protocol), the events and the voided ranges, and answer the NF-e services as SEFAZ does
// (204 for a key it holds, 539 for a number it holds under another key, 217 for a key it does not
// hold, 101 once cancelled, 573 for a second cancellation, 241/563 for voidings; sefaz_teste.py
// has the whole list). Services with a script still answer from it; an answer DaMemoria() in a
// script is the memory's, after which its delay or dropped connection applies (SEFAZ did the work,
// the reply is lost). TMemoriaSefaz::Atraso makes it late: a note it took answers 217 to the
// consultation and 105 to the receipt for that many calls (Concluir ends every delay). Estado()
// reads what it holds.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArRecursos.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste_sefaz {

struct TRespostaSefaz {
  int Status = 200;
  std::string Corpo;        // the reply element; the server wraps it
  std::string Envelope;     // when set, the whole body as given (Corpo is not used)
  std::string ContentType;  // empty: "application/soap+xml; charset=utf-8"
  int AtrasoMs = 0;
  bool Derrubar = false;  // close the connection without answering
  bool Memoria = false;   // answered by the SEFAZ that remembers (Lembrar)
  // When set, a JSON object {"cStat", "xMotivo", "ultNSU", "maxNSU", "docs": [{"NSU", "schema",
  // "xml"}]}: the server answers a retDistDFeInt whose docZip items it gzips and Base64-encodes
  // (TDistribuicaoSefaz builds one).
  std::string Distribuicao;

  static TRespostaSefaz ComCorpo(const std::string& c, int status = 200) {
    TRespostaSefaz r;
    r.Corpo = c;
    r.Status = status;
    return r;
  }
  static TRespostaSefaz ComEnvelope(const std::string& e, int status = 200) {
    TRespostaSefaz r;
    r.Envelope = e;
    r.Status = status;
    return r;
  }
  static TRespostaSefaz Atraso(int ms, const std::string& c) {
    TRespostaSefaz r = ComCorpo(c);
    r.AtrasoMs = ms;
    return r;
  }
  static TRespostaSefaz Queda() {
    TRespostaSefaz r;
    r.Derrubar = true;
    return r;
  }
  // The memory's answer; `derrubar`: the work is done and the connection closed unanswered;
  // `atrasoMs`: the work is done and the answer comes that late.
  static TRespostaSefaz DaMemoria(bool derrubar = false, int atrasoMs = 0) {
    TRespostaSefaz r;
    r.Memoria = true;
    r.Derrubar = derrubar;
    r.AtrasoMs = atrasoMs;
    return r;
  }
};

// A rule of the SEFAZ that remembers: a note whose text holds `Contem` gets that status (110, 301
// and 302 deny it and hold its number; any other code refuses it).
struct TRegraSefaz {
  std::string Contem;
  int cStat = 0;
  std::string xMotivo;
};
struct TMemoriaSefaz {
  int Atraso = 0;  // calls a note taken is late for (217 / 105)
  std::vector<TRegraSefaz> Regras;
};

// What the SEFAZ that remembers holds.
struct TNotaSefaz {
  int cStat = 0;
  std::string nProt, digVal;
  int Recebimentos = 0;
  bool Cancelada = false;
};
struct TEventoSefaz {
  std::string Chave, tpEvento, nProt;
  int cStat = 0;
};
struct TInutilizacaoSefaz {
  int Serie = 0, Inicial = 0, Final = 0;
  std::string nProt;
};
struct TEstadoSefaz {
  std::map<std::string, TNotaSefaz> Notas;  // the keys it holds
  std::map<std::string, int> Recebimentos;  // every key that arrived: how many times
  std::vector<TEventoSefaz> Eventos;        // registered, in order
  std::vector<TInutilizacaoSefaz> Inutilizacoes;
};

struct TRequisicaoSefaz {
  std::string Metodo, Caminho, Servico, Sujeito;
  int Chamada = 0;  // 1 for the first call of its service
  int Porta = 0;    // the client's: one port, one connection
  std::vector<std::pair<std::string, std::string>> Cabecalhos;
  std::string Corpo;  // the body bytes as received
  // The value of the first header of that name (case-blind), or empty.
  std::string Cabecalho(const std::string& nome) const {
    auto baixo = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    for (const auto& [k, v] : Cabecalhos)
      if (baixo(k) == baixo(nome)) return v;
    return "";
  }
};

// A status reply (retConsStatServ 4.00) with the given code and reason.
inline std::string RetConsStatServ(int cStat, const std::string& xMotivo, int cUF = 35,
                                   const std::string& dhRecbto = "2026-12-15T10:00:00-03:00",
                                   int tMed = 1, const std::string& xObs = "") {
  return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
         "</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>" +
         std::to_string(cUF) + "</cUF><dhRecbto>" + dhRecbto + "</dhRecbto><tMed>" +
         std::to_string(tMed) + "</tMed>" + (xObs.empty() ? "" : "<xObs>" + xObs + "</xObs>") +
         "</retConsStatServ>";
}

// A distribution reply for TRespostaSefaz::Distribuicao, documents added in NSU order.
class TDistribuicaoSefaz {
 public:
  TDistribuicaoSefaz(int cStat, const std::string& ultNSU, const std::string& maxNSU,
                     const std::string& xMotivo = "Documento(s) localizado(s)")
      : FcStat(cStat), FultNSU(ultNSU), FmaxNSU(maxNSU), FxMotivo(xMotivo) {}
  TDistribuicaoSefaz& Doc(const std::string& NSU, const std::string& schema,
                          const std::string& xml) {
    FDocs.push_back({NSU, schema, xml});
    return *this;
  }
  TRespostaSefaz Resposta() const;

 private:
  struct TDoc {
    std::string NSU, schema, xml;
  };
  int FcStat;
  std::string FultNSU, FmaxNSU, FxMotivo;
  std::vector<TDoc> FDocs;
};

class TSefazTeste {
 public:
  // `certificado`: the test PKI's server certificate it presents (with its key).
  explicit TSefazTeste(const std::string& certificado = "servidor") {
    char tmpl[] = "/tmp/tessaly-sefaz-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error("mkdtemp");
    FDir = d;
    std::filesystem::create_directories(FDir + "/docs");
    const auto& pki = teste_rede::Pki();
    FServidor = std::make_unique<teste_rede::TProcessoServidor>(
        std::string(TESSALY_SOURCE_DIR) + "/dfe/core/testsupport/sefaz_teste.py",
        std::vector<std::string>{"--cert", pki.P(certificado + ".pem"), "--key",
                                 pki.P(certificado + ".key"), "--client-ca", pki.P("ca.pem"),
                                 "--dir", FDir});
  }
  ~TSefazTeste() {
    FServidor.reset();
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  TSefazTeste(const TSefazTeste&) = delete;
  TSefazTeste& operator=(const TSefazTeste&) = delete;

  int Porta() const { return FServidor->Porta; }
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(Porta()); }
  // A scratch folder of this server's life; Apontar sends the component's files to Pasta()/docs.
  const std::string& Pasta() const { return FDir; }

  // The answers of one service, call by call (the last one repeats). Call counts start again.
  void Responder(const std::string& servico, std::vector<TRespostaSefaz> respostas) {
    FRoteiro.erase(std::remove_if(FRoteiro.begin(), FRoteiro.end(),
                                  [&](const auto& p) { return p.first == servico; }),
                   FRoteiro.end());
    FRoteiro.emplace_back(servico, std::move(respostas));
    GravarRoteiro();
  }
  // Turns on the SEFAZ that remembers, with nothing in its memory.
  void Lembrar(const TMemoriaSefaz& m = {}) {
    FMemoria = m;
    FComMemoria = true;
    ++FGeracaoMemoria;
    GravarRoteiro();
    std::filesystem::remove(FDir + "/estado.txt");
  }
  // Notes taken from now on are late for `chamadas` calls; the memory stays.
  void Atrasar(int chamadas) {
    FMemoria.Atraso = chamadas;
    GravarRoteiro();
  }
  // SEFAZ catches up: every note it took is processed now (no more 217 / 105 for them).
  void Concluir() {
    ++FConclusao;
    GravarRoteiro();
  }
  // What the SEFAZ that remembers holds now.
  TEstadoSefaz Estado() const {
    TEstadoSefaz e;
    std::istringstream in(teste_rede::LerArquivo(FDir + "/estado.txt"));
    for (std::string l; std::getline(in, l);) {
      std::istringstream c(l);
      std::string tipo;
      c >> tipo;
      auto semTraco = [](std::string v) { return v == "-" ? std::string() : v; };
      if (tipo == "nota") {
        std::string k, prot, dig;
        TNotaSefaz n;
        int canc = 0;
        c >> k >> n.cStat >> prot >> dig >> n.Recebimentos >> canc;
        n.nProt = semTraco(prot);
        n.digVal = semTraco(dig);
        n.Cancelada = canc != 0;
        e.Notas[k] = n;
      } else if (tipo == "recebida") {
        std::string k;
        int v = 0;
        c >> k >> v;
        e.Recebimentos[k] = v;
      } else if (tipo == "evento") {
        TEventoSefaz ev;
        std::string prot;
        c >> ev.Chave >> ev.tpEvento >> ev.cStat >> prot;
        ev.nProt = semTraco(prot);
        e.Eventos.push_back(ev);
      } else if (tipo == "inut") {
        TInutilizacaoSefaz i;
        c >> i.Serie >> i.Inicial >> i.Final >> i.nProt;
        e.Inutilizacoes.push_back(i);
      }
    }
    return e;
  }

  // Forgets the script, the memory, the call counts and the records; empties Pasta()/docs.
  void Limpar() {
    FRoteiro.clear();
    FComMemoria = false;
    std::filesystem::remove(FDir + "/estado.txt");
    GravarRoteiro();
    for (const auto& e : std::filesystem::directory_iterator(FDir)) {
      std::string n = e.path().filename().string();
      if (n.rfind("req-", 0) == 0) std::filesystem::remove(e.path());
    }
    std::filesystem::remove_all(FDir + "/docs");
    std::filesystem::create_directories(FDir + "/docs");
  }

  // Every request received since the last Limpar, in arrival order.
  std::vector<TRequisicaoSefaz> Requisicoes(const std::string& servico = "") const {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(FDir)) {
      std::string n = e.path().filename().string();
      if (n.rfind("req-", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".txt")
        nomes.push_back(e.path().string());
    }
    std::sort(nomes.begin(), nomes.end());
    std::vector<TRequisicaoSefaz> r;
    for (const auto& n : nomes) {
      TRequisicaoSefaz q = Ler(teste_rede::LerArquivo(n));
      if (servico.empty() || q.Servico == servico) r.push_back(std::move(q));
    }
    return r;
  }

  // The built-in NF-e address table with every https address moved to this server (the path
  // is kept, so a test may also tell services apart by it).
  std::vector<std::string> TabelaServicos() const { return TabelaServicos(Base()); }
  // The same for a server known by its base address (one another process started).
  static std::vector<std::string> TabelaServicos(const std::string& base) {
    return TabelaDeServicos(base, "ZUZaNFeServicos");
  }
  // The same for the built-in table of another component (its resource name).
  static std::vector<std::string> TabelaDeServicos(const std::string& base,
                                                   const std::string& recurso) {
    std::string texto = LerRecursoEmbutido(recurso);
    std::vector<std::string> linhas;
    size_t ini = 0;
    while (ini <= texto.size()) {
      size_t fim = texto.find('\n', ini);
      std::string l = texto.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      size_t igual = l.find("=https://");
      if (igual != std::string::npos) {
        size_t host = igual + 9;
        size_t barra = l.find('/', host);
        l = l.substr(0, igual + 1) + base + (barra == std::string::npos ? "/" : l.substr(barra));
      }
      linhas.push_back(l);
      if (fim == std::string::npos) break;
      ini = fim + 1;
    }
    return linhas;
  }

  // Points a component at this server: its own address table (by its resource name), the test CA
  // trusted (process-wide), the test PKI's client certificate, OpenSSL crypto and HTTP, libxml2
  // signing, the repository's schemas of its documents (NF-e or CT-e), request/reply files saved
  // into Pasta()/docs, state SP, homologation.
  void Apontar(TZEVaVAr& comp) const {
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
    TConfiguracoes& c = comp.Configuracoes();
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
    c.Arquivos().SetPathSalvar(FDir + "/docs");
    const std::string recurso = c.WebServices().ResourceName();
    c.Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) +
                                (recurso == "ZUZaCTeServicos" ? "/Schemas/CTe" : "/Schemas/NFe"));
    c.WebServices().SetUF("SP");
    c.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().Params() = TabelaDeServicos(Base(), recurso);
    comp.CarregarParamsServicos(false);
  }

 private:
  friend class TDistribuicaoSefaz;
  static std::string Json(const std::string& s) {
    std::string r = "\"";
    for (unsigned char c : s) {
      switch (c) {
        case '"':
          r += "\\\"";
          break;
        case '\\':
          r += "\\\\";
          break;
        case '\n':
          r += "\\n";
          break;
        case '\r':
          r += "\\r";
          break;
        case '\t':
          r += "\\t";
          break;
        default:
          if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            r += b;
          } else {
            r += static_cast<char>(c);
          }
      }
    }
    return r + "\"";
  }
  void GravarRoteiro() {
    std::string j = "{\"geracao\": " + std::to_string(++FGeracao) + ", \"servicos\": {";
    bool primeiro = true;
    for (const auto& [servico, lista] : FRoteiro) {
      if (!primeiro) j += ", ";
      primeiro = false;
      j += Json(servico) + ": [";
      for (size_t i = 0; i < lista.size(); ++i) {
        const TRespostaSefaz& r = lista[i];
        if (i) j += ", ";
        j += "{\"status\": " + std::to_string(r.Status) +
             ", \"atraso_ms\": " + std::to_string(r.AtrasoMs) +
             ", \"derrubar\": " + (r.Derrubar ? "true" : "false") +
             ", \"memoria\": " + (r.Memoria ? "true" : "false");
        if (!r.Distribuicao.empty()) j += ", \"distribuicao\": " + r.Distribuicao;
        if (!r.Envelope.empty())
          j += ", \"envelope\": " + Json(r.Envelope);
        else
          j += ", \"corpo\": " + Json(r.Corpo);
        if (!r.ContentType.empty()) j += ", \"content_type\": " + Json(r.ContentType);
        j += "}";
      }
      j += "]";
    }
    j += "}";
    if (FComMemoria) {
      j += ", \"memoria\": {\"geracao\": " + std::to_string(FGeracaoMemoria) +
           ", \"atraso\": " + std::to_string(FMemoria.Atraso) +
           ", \"conclusao\": " + std::to_string(FConclusao) + ", \"regras\": [";
      for (size_t i = 0; i < FMemoria.Regras.size(); ++i) {
        const TRegraSefaz& r = FMemoria.Regras[i];
        j += std::string(i ? ", " : "") + "{\"contem\": " + Json(r.Contem) +
             ", \"cStat\": " + std::to_string(r.cStat) + ", \"xMotivo\": " + Json(r.xMotivo) + "}";
      }
      j += "]}";
    }
    j += "}";
    std::string tmp = FDir + "/.roteiro.tmp";
    teste_rede::GravarArquivo(tmp, j);
    std::filesystem::rename(tmp, FDir + "/roteiro.json");
  }
  static TRequisicaoSefaz Ler(const std::string& s) {
    TRequisicaoSefaz q;
    size_t sep = s.find("\n\n");
    std::string cab = s.substr(0, sep);
    q.Corpo = sep == std::string::npos ? "" : s.substr(sep + 2);
    size_t ini = 0;
    while (ini < cab.size()) {
      size_t fim = cab.find('\n', ini);
      std::string l = cab.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
      ini = fim == std::string::npos ? cab.size() : fim + 1;
      auto valor = [&](const std::string& chave) { return l.substr(chave.size()); };
      if (l.rfind("H: ", 0) == 0) {
        std::string h = l.substr(3);
        size_t dp = h.find(": ");
        q.Cabecalhos.emplace_back(h.substr(0, dp), dp == std::string::npos ? "" : h.substr(dp + 2));
      } else if (l.rfind("Metodo: ", 0) == 0) {
        q.Metodo = valor("Metodo: ");
      } else if (l.rfind("Caminho: ", 0) == 0) {
        q.Caminho = valor("Caminho: ");
      } else if (l.rfind("Servico: ", 0) == 0) {
        q.Servico = valor("Servico: ");
      } else if (l.rfind("Chamada: ", 0) == 0) {
        q.Chamada = std::atoi(valor("Chamada: ").c_str());
      } else if (l.rfind("Sujeito: ", 0) == 0) {
        q.Sujeito = valor("Sujeito: ");
      } else if (l.rfind("Porta: ", 0) == 0) {
        q.Porta = std::atoi(valor("Porta: ").c_str());
      }
    }
    return q;
  }

  std::string FDir;
  std::unique_ptr<teste_rede::TProcessoServidor> FServidor;
  std::vector<std::pair<std::string, std::vector<TRespostaSefaz>>> FRoteiro;
  int FGeracao = 0;
  bool FComMemoria = false;
  TMemoriaSefaz FMemoria;
  int FGeracaoMemoria = 0;
  int FConclusao = 0;
};

inline TRespostaSefaz TDistribuicaoSefaz::Resposta() const {
  std::string j = "{\"cStat\": " + std::to_string(FcStat) +
                  ", \"xMotivo\": " + TSefazTeste::Json(FxMotivo) +
                  ", \"ultNSU\": " + TSefazTeste::Json(FultNSU) +
                  ", \"maxNSU\": " + TSefazTeste::Json(FmaxNSU) + ", \"docs\": [";
  for (size_t i = 0; i < FDocs.size(); ++i)
    j += std::string(i ? ", " : "") + "{\"NSU\": " + TSefazTeste::Json(FDocs[i].NSU) +
         ", \"schema\": " + TSefazTeste::Json(FDocs[i].schema) +
         ", \"xml\": " + TSefazTeste::Json(FDocs[i].xml) + "}";
  TRespostaSefaz r;
  r.Distribuicao = j + "]}";
  return r;
}

}  // namespace teste_sefaz
