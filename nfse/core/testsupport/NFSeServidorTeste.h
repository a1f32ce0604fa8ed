#pragma once
// The loopback municipal NFS-e service of the tests: the script nfse_teste.py beside this header,
// run on 127.0.0.1 with the test PKI's server certificate (platform/net/testsupport), demanding a
// client certificate of the test CA, answering SOAP 1.1, SOAP 1.2, REST and multipart requests
// from a script the test writes and recording every request (with Python's own reading of a JSON
// or multipart body). Header-only; link nfse_core.
//
//   class MeuTeste : public teste_nfse::TNFSeServidorFixture {};   // one server per suite
//   TEST_F(MeuTeste, Exemplo) {
//     TRAZeROVaZ comp;
//     Servidor().Apontar(comp);  // test CA, client certificate, OpenSSL, files into Pasta()/docs
//     Servidor().Responder("RecepcionarLoteRps", {TRespostaNFSe::ComCorpo("<Resposta/>")});
//     ... a provider's client posts to Servidor().Base() + "/ws" ...
//     auto r = Servidor().Requisicoes("RecepcionarLoteRps");
//     EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "...");
//   }
//
// The service of a request is the first element inside a SOAP Body, else the last path segment;
// under /nacional/ it is the national REST service's route ("nacional-emitir", ...; the script
// says which), with ComJson replies whose GzipB64 members the server compresses.
// Call k of a service takes the k-th answer of its list (the last repeating); "*" answers the
// others; without a script the answer is status 500.
//
// A national service that remembers: Lembrar() makes the server keep the notes it issued (DPS Id
// -> number, key and NFS-e) and the events, and answer the national routes as the service does
// (E0014 for a DPS it holds, 404 for a DPS or key it does not hold, E0840 for a second
// cancellation; nfse_teste.py has the whole list). Routes with a script still answer from it; an
// answer DaMemoria() in a script is the memory's, after which its delay, dropped connection or
// replacing status and body apply (the service did the work, the reply is lost). Estado() reads
// what it holds. LembrarGinfes() is the same for an ABRASF service answering as Ginfes does (RPS
// -> note; E10 for a batch holding an RPS it holds; batch status, batch and RPS queries from
// memory, E4 for an RPS it does not hold); its Estado() is by "number/series/type" of the RPS.
// LembrarAbrasf() sets such a service up in Ginfes' dialect (asynchronous) or Betha's 2.02
// (synchronous) with the behaviours of a real one (TMemoriaAbrasf): a batch taken and processed
// later (ProcessarLotes), refused at processing, a duplicate found at processing, a query by RPS
// that lags behind (AtrasarRps), an RPS it holds for another service's note.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste_nfse {

struct TRespostaNFSe {
  int Status = 200;
  std::string Corpo;        // wrapped in the envelope of the request's SOAP version
  std::string Envelope;     // when set, the whole body as given
  std::string Codificacao;  // empty: utf-8
  std::string ContentType;  // empty: that of the SOAP version, else application/xml
  int AtrasoMs = 0;
  bool Derrubar = false;
  bool Vazia = false;   // a body of no bytes
  nlohmann::json Json;  // the national service's JSON body (see GzipB64)
  std::string Bytes;    // the body's bytes as given (a PDF)

  static TRespostaNFSe ComCorpo(const std::string& c, int status = 200) {
    TRespostaNFSe r;
    r.Corpo = c;
    r.Status = status;
    return r;
  }
  static TRespostaNFSe ComEnvelope(const std::string& e, int status = 200,
                                   const std::string& contentType = "") {
    TRespostaNFSe r;
    r.Envelope = e;
    r.Status = status;
    r.ContentType = contentType;
    return r;
  }
  static TRespostaNFSe SemCorpo(int status = 200) {
    TRespostaNFSe r;
    r.Vazia = true;
    r.Status = status;
    return r;
  }
  static TRespostaNFSe ComJson(const nlohmann::json& j, int status = 200) {
    TRespostaNFSe r;
    r.Json = j;
    r.Status = status;
    return r;
  }
  static TRespostaNFSe ComBytes(const std::string& bytes, int status = 200) {
    TRespostaNFSe r;
    r.Bytes = bytes;
    r.Status = status;
    return r;
  }
  // A member of ComJson whose value the server sends as the Base64 of the gzip of the text;
  // kDPS in it stands for the DPS the request carried (the note the service made of it).
  static constexpr const char* kDPS = "{{DPS}}";
  static nlohmann::json GzipB64(const std::string& texto, int repetir = 1) {
    return {{"$gzip_b64", texto}, {"repetir", repetir}};
  }
  // The same, the text first signed by the service (its own key and certificate, of the test
  // CA) over the element `no` ("namespace:name") by its Id, into the text's empty Signature.
  static nlohmann::json GzipB64Assinado(const std::string& texto, const std::string& no) {
    return {{"$gzip_b64", texto}, {"assinar", no}};
  }
  static TRespostaNFSe Queda() {
    TRespostaNFSe r;
    r.Derrubar = true;
    return r;
  }
  bool Memoria = false;  // answered by the service that remembers (Lembrar)
  // The memory's answer; `derrubar`: the work is done and the connection closed unanswered;
  // `atrasoMs`: the work is done and the answer comes that late. A Status other than 200 with a
  // body (Json, Envelope) set afterwards replaces the memory's answer.
  static TRespostaNFSe DaMemoria(bool derrubar = false, int atrasoMs = 0) {
    TRespostaNFSe r;
    r.Memoria = true;
    r.Derrubar = derrubar;
    r.AtrasoMs = atrasoMs;
    return r;
  }
};

// A refusal of the national service that remembers: a DPS whose text holds `Contem` is refused
// with that code and text.
struct TRegraNacional {
  std::string Contem, Codigo, Descricao;
};
struct TMemoriaNacional {
  int Proximo = 501;  // the number of the first note it issues
  std::vector<TRegraNacional> Regras;
};
// What the national service that remembers holds.
struct TNotaNacional {
  std::string Chave;
  int Numero = 0;
  int Recebimentos = 0;  // times its DPS arrived
};
struct TEventoNacional {
  std::string Chave, Tipo;
  int Seq = 0;
};
struct TEstadoNacional {
  std::map<std::string, TNotaNacional> Notas;  // by DPS Id
  std::map<std::string, int> Recebidas;        // every DPS Id that arrived, refused ones too
  std::vector<TEventoNacional> Eventos;
};

// The ABRASF service that remembers (LembrarAbrasf).
struct TNotaPrevia {
  std::string Rps;  // "number/series/type"
  int Numero = 0;
  std::string Valor;  // of the services, "250.00"
};
struct TMemoriaAbrasf {
  std::string Dialeto = "ginfes";  // or "betha202"
  int Proximo = 501;
  bool Adiar = false;                        // batches wait for ProcessarLotes()
  std::string RecusaCodigo, RecusaMensagem;  // a refusal at processing
  bool DuplicidadeNoProcessamento = false;   // a held RPS found at processing, not at reception
  std::string CodigoDuplicidade = "E10";
  bool RpsAtrasado = false;  // the query by RPS knows no note yet
  std::vector<TNotaPrevia> NotasPrevias;
};

struct TParteNFSe {
  std::string Nome, Arquivo, ContentType, Conteudo;
};

struct TRequisicaoNFSe {
  std::string Metodo, Caminho, Servico, Sujeito, Corpo;
  int Chamada = 0;
  std::vector<std::pair<std::string, std::string>> Cabecalhos;
  nlohmann::json Json;             // the body as Python's json read it; null when it did not
  std::vector<TParteNFSe> Partes;  // the form as Python's email parser read it
  bool Multipart = false;
  // The document of a national JSON body ("...XmlGZipB64"), as Python's gzip decoded it.
  std::string MembroNacional, DocumentoNacional, ErroNacional;

  // The first header of that name (case-blind), or empty.
  std::string Cabecalho(const std::string& nome) const {
    for (const auto& [k, v] : Cabecalhos)
      if (TextoIgualSemCaixa(k, nome)) return v;
    return "";
  }
};

class TNFSeServidorTeste {
 public:
  // `certificadoCliente` false: a service that asks for no client certificate (the providers
  // that send none).
  explicit TNFSeServidorTeste(bool certificadoCliente = true) {
    char tmpl[] = "/tmp/tessaly-nfse-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error("mkdtemp");
    FDir = d;
    std::filesystem::create_directories(FDir + "/docs");
    const auto& pki = teste_rede::Pki();
    FServidor = std::make_unique<teste_rede::TProcessoServidor>(
        std::string(TESSALY_SOURCE_DIR) + "/nfse/core/testsupport/nfse_teste.py",
        std::vector<std::string>{"--cert", pki.P("servidor.pem"), "--key", pki.P("servidor.key"),
                                 "--client-ca", certificadoCliente ? pki.P("ca.pem") : "", "--dir",
                                 FDir});
  }
  ~TNFSeServidorTeste() {
    FServidor.reset();
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  TNFSeServidorTeste(const TNFSeServidorTeste&) = delete;
  TNFSeServidorTeste& operator=(const TNFSeServidorTeste&) = delete;

  std::string Base() const { return "https://127.0.0.1:" + std::to_string(FServidor->Porta); }
  const std::string& Pasta() const { return FDir; }
  std::string Docs() const { return FDir + "/docs/"; }

  void Responder(const std::string& servico, const std::vector<TRespostaNFSe>& respostas) {
    nlohmann::json lista = nlohmann::json::array();
    for (const TRespostaNFSe& r : respostas) {
      nlohmann::json j = {{"atraso_ms", r.AtrasoMs}, {"derrubar", r.Derrubar}};
      if (!r.Memoria || r.Status != 200) j["status"] = r.Status;
      if (r.Memoria) j["memoria"] = true;
      // a memory's answer without a body of its own is the memory's
      const bool corpo = !r.Memoria || !r.Json.is_null() || !r.Envelope.empty() || r.Vazia ||
                         !r.Bytes.empty() || !r.Corpo.empty();
      if (corpo && !r.Bytes.empty())
        j["bytes_b64"] = CodificarBase64(r.Bytes);
      else if (corpo && !r.Json.is_null())
        j["json"] = r.Json;
      else if (corpo && (!r.Envelope.empty() || r.Vazia))
        j["envelope"] = r.Envelope;
      else if (corpo)
        j["corpo"] = r.Corpo;
      if (!r.Codificacao.empty()) j["codificacao"] = r.Codificacao;
      if (!r.ContentType.empty()) j["content_type"] = r.ContentType;
      lista.push_back(j);
    }
    FRoteiro[servico] = lista;
    GravarRoteiro();
  }

  // Turns on the national service that remembers, with nothing in its memory.
  void Lembrar(const TMemoriaNacional& m = {}) {
    nlohmann::json regras = nlohmann::json::array();
    for (const TRegraNacional& r : m.Regras)
      regras.push_back({{"contem", r.Contem}, {"codigo", r.Codigo}, {"descricao", r.Descricao}});
    FMemoria = {{"geracao", ++FGeracaoMemoria}, {"proximo", m.Proximo}, {"regras", regras}};
    std::filesystem::remove(FDir + "/estado.json");
    GravarRoteiro();
  }
  // Turns on the ABRASF service that remembers, as Ginfes answers, with nothing in its memory.
  void LembrarGinfes(int proximo = 501) {
    FMemoria = {{"geracao", ++FGeracaoMemoria}, {"proximo", proximo}, {"abrasf", true}};
    std::filesystem::remove(FDir + "/estado.json");
    GravarRoteiro();
  }
  void LembrarAbrasf(const TMemoriaAbrasf& m) {
    nlohmann::json previas = nlohmann::json::array();
    for (const TNotaPrevia& n : m.NotasPrevias)
      previas.push_back({{"rps", n.Rps}, {"numero", n.Numero}, {"valor", n.Valor}});
    FMemoria = {{"geracao", ++FGeracaoMemoria},
                {"proximo", m.Proximo},
                {"abrasf", m.Dialeto},
                {"adiar", m.Adiar},
                {"duplicidade_no_processamento", m.DuplicidadeNoProcessamento},
                {"codigo_duplicidade", m.CodigoDuplicidade},
                {"rps_atrasado", m.RpsAtrasado},
                {"notas_previas", previas}};
    if (!m.RecusaCodigo.empty())
      FMemoria["recusar_processamento"] = {{"codigo", m.RecusaCodigo},
                                           {"mensagem", m.RecusaMensagem}};
    std::filesystem::remove(FDir + "/estado.json");
    GravarRoteiro();
  }
  // The ABRASF service that remembers processes the batches it took (at its next request).
  void ProcessarLotes() {
    FMemoria["processar"] = true;
    GravarRoteiro();
  }
  // Its query by RPS lags behind (or catches up).
  void AtrasarRps(bool atrasado) {
    FMemoria["rps_atrasado"] = atrasado;
    GravarRoteiro();
  }

  // What the national service that remembers holds now.
  TEstadoNacional Estado() const {
    TEstadoNacional e;
    const std::string texto = teste_rede::LerArquivo(FDir + "/estado.json");
    if (texto.empty()) return e;
    const nlohmann::json j = nlohmann::json::parse(texto);
    for (const auto& [id, n] : j["notas"].items())
      e.Notas[id] = {n["chave"], n["numero"], n["recebimentos"]};
    for (const auto& [id, v] : j["recebidas"].items()) e.Recebidas[id] = v;
    for (const auto& ev : j["eventos"]) e.Eventos.push_back({ev["chave"], ev["tipo"], ev["seq"]});
    return e;
  }

  // Forgets the script, the memory, the counts and the records; empties Docs().
  void Limpar() {
    FRoteiro = nlohmann::json::object();
    FMemoria = nullptr;
    std::filesystem::remove(FDir + "/estado.json");
    GravarRoteiro();
    for (const std::string& n : teste_rede::ArquivosDaPasta(FDir, "req-", ""))
      std::filesystem::remove(n);
    std::filesystem::remove_all(FDir + "/docs");
    std::filesystem::create_directories(FDir + "/docs");
  }

  std::vector<TRequisicaoNFSe> Requisicoes(const std::string& servico = "") const {
    std::vector<TRequisicaoNFSe> r;
    for (const std::string& n : teste_rede::ArquivosDaPasta(FDir, "req-", ".json")) {
      nlohmann::json j = nlohmann::json::parse(teste_rede::LerArquivo(n));
      TRequisicaoNFSe q;
      q.Metodo = j["metodo"];
      q.Caminho = j["caminho"];
      q.Servico = j["servico"];
      q.Chamada = j["chamada"];
      q.Sujeito = j["sujeito"];
      for (const auto& h : j["cabecalhos"]) q.Cabecalhos.emplace_back(h[0], h[1]);
      q.Corpo = DecodificarBase64(j["corpo_b64"].get<std::string>());
      q.Json = j["json"];
      if (j["partes"].is_array()) {
        q.Multipart = true;
        for (const auto& p : j["partes"])
          q.Partes.push_back({p["nome"].is_null() ? "" : p["nome"].get<std::string>(),
                              p["arquivo"].is_null() ? "" : p["arquivo"].get<std::string>(),
                              p["content_type"].get<std::string>(),
                              DecodificarBase64(p["conteudo_b64"].get<std::string>())});
      }
      if (j.contains("nacional") && j["nacional"].is_object()) {
        const nlohmann::json& n = j["nacional"];
        q.MembroNacional = n.value("membro", "");
        q.DocumentoNacional = n.value("documento", "");
        q.ErroNacional = n.value("erro", "");
      }
      if (servico.empty() || q.Servico == servico) r.push_back(std::move(q));
    }
    return r;
  }

  // The test CA trusted (process-wide), OpenSSL crypto and HTTP, libxml2 signing, the test
  // PKI's client certificate, the repository's NFS-e schemas, files into Docs(), homologation.
  void Apontar(TRAZeROVaZ& comp, const std::string& pfx = "cliente") const {
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
    TConfiguracoesNFSe& c = comp.Configuracoes();
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes(pfx));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
    c.Arquivos().SetPathSalvar(Docs());
    c.Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe");
    c.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    c.WebServices().SetTimeOut(10000);
  }

 private:
  void GravarRoteiro() {
    nlohmann::json j = {{"geracao", ++FGeracao}, {"servicos", FRoteiro}};
    if (!FMemoria.is_null()) j["memoria"] = FMemoria;
    std::string tmp = FDir + "/.roteiro.tmp";
    teste_rede::GravarArquivo(tmp, j.dump());
    std::filesystem::rename(tmp, FDir + "/roteiro.json");
  }

  std::string FDir;
  std::unique_ptr<teste_rede::TProcessoServidor> FServidor;
  nlohmann::json FRoteiro = nlohmann::json::object();
  nlohmann::json FMemoria;
  int FGeracao = 0;
  int FGeracaoMemoria = 0;
};

// One server per test suite; each test starts with no script, no records and an empty Docs().
class TNFSeServidorFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FServidor = new TNFSeServidorTeste(); }
  static void TearDownTestSuite() {
    delete FServidor;
    FServidor = nullptr;
  }
  void SetUp() override {
    FServidor->Limpar();
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
  }
  void TearDown() override { TDFeSSLHttpClass::DefinirArquivoCA(""); }

  static TNFSeServidorTeste& Servidor() { return *FServidor; }
  static std::string Doc(const std::string& nome) {
    return teste_rede::LerArquivo(FServidor->Docs() + nome);
  }
  // The files of that name anywhere under the save folder.
  static std::vector<std::string> Arquivos(const std::string& nome) {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(FServidor->Docs()))
      if (e.path().filename() == nome) r.push_back(e.path().string());
    return r;
  }
  // A reply's errors as "code text|" each.
  static std::string Erros(const TNFSeWebserviceResponse& r) {
    std::string s;
    for (const auto& e : r.Erros) s += e.Codigo + " " + e.Descricao + "|";
    return s;
  }

  static inline TNFSeServidorTeste* FServidor = nullptr;
};

}  // namespace teste_nfse
