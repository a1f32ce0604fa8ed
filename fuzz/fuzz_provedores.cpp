// Every registered NFS-e provider on any reply: the first bytes choose the row of the registry
// (provider and version) and the service of one of its conformance sections, the rest is what
// the transport hook gives back. Either "@<row> <section>\n" (the seeds' form) or three bytes
// (row: the first two, little-endian; section: the third) choose.
// Oracles: no crash, no exception out of a service, never Sucesso with an error line, never a
// note that was not asked for in the component's list (another RPS than a query by RPS asked
// for, another number or key than a query by number or key).
// With TESSALY_SEMENTES=<folder>, the start writes into that folder the seeds of every
// provider's testdata/: each section's reply, its replies of another note, the conformance
// replies (tools/fuzz.sh does so into the run's corpus); with TESSALY_SEMENTES_RESUMIDAS set as
// well, one a row (a short run's).
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/registro/testsupport/Conformidade.h"

namespace {

namespace fs = std::filesystem;
using conformidade::SemZeros;
using conformidade::TServico;

// A self-signed certificate of the issuer with its key, as PKCS#12 under ASenha: what the
// providers sign with.
std::string GerarPfx(const std::string& ASenha) {
  EVP_PKEY* chave = EVP_RSA_gen(2048);
  X509* c = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  X509_gmtime_adj(X509_getm_notBefore(c), -86400L);
  X509_gmtime_adj(X509_getm_notAfter(c), 86400L * 3650);
  X509_set_pubkey(c, chave);
  X509_NAME* nome = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(
      nome, "CN", MBSTRING_ASC,
      reinterpret_cast<const unsigned char*>("EMPRESA TESTE LTDA:11222333000181"), -1, -1, 0);
  X509_set_issuer_name(c, nome);
  X509_sign(c, chave, EVP_sha256());
  PKCS12* p12 = PKCS12_create(ASenha.c_str(), "fuzz", chave, c, nullptr, 0, 0, 0, 0, 0);
  unsigned char* der = nullptr;
  const int n = i2d_PKCS12(p12, &der);
  std::string r(reinterpret_cast<const char*>(der), n > 0 ? static_cast<size_t>(n) : 0);
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(c);
  EVP_PKEY_free(chave);
  return r;
}

struct TLinhaFuzz {
  conformidade::TLinha Linha;
  std::vector<std::string> Secoes;
  // the row's component, set once (setting one up costs more than most runs): every run starts
  // it with an empty list of notes and its reply
  std::unique_ptr<TRAZeROVaZ> Comp;
  bool Configurado = false;
};

struct TEstado {
  std::vector<TLinhaFuzz> Linhas;
  conformidade::TAmbiente Ambiente;
  unsigned Execucoes = 0;
};

TEstado& Estado() {
  static TEstado e;
  return e;
}

std::string NomeDeArquivo(std::string s) {
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  return s;
}

void Semear(const std::string& APasta) {
  fs::create_directories(APasta);
  int k = 0;
  auto gravar = [&](const TLinhaFuzz& l, const std::string& s, const std::string& AResposta) {
    const std::string nome =
        APasta + "/" + NomeDeArquivo(l.Linha.Rotulo() + "_" + s) + "_" + std::to_string(++k);
    std::ofstream(nome, std::ios::binary) << "@" << l.Linha.Rotulo() << " " << s << "\n"
                                          << AResposta;
  };
  const bool resumidas = std::getenv("TESSALY_SEMENTES_RESUMIDAS") != nullptr;
  for (const TLinhaFuzz& l : Estado().Linhas) {
    const TIniFile& i = l.Linha.Ini;
    if (resumidas) {
      // one a row: the reply of its conformance query (or of its first section)
      std::string s = i.ReadString("Conformidade", "Secao", "");
      if (!i.SectionExists(s)) s = l.Secoes.front();
      gravar(l, s, conformidade::Preencher(l.Linha, i.ReadString(s, "Resposta", ""), "555"));
      continue;
    }
    for (const std::string& s : l.Secoes) {
      const std::string resposta =
          conformidade::Preencher(l.Linha, i.ReadString(s, "Resposta", ""), "555");
      gravar(l, s, resposta);
      // its replies of another note: files, and its reply with another RPS ("texto|troca")
      std::istringstream outras(i.ReadString(s, "OutraNota", ""));
      for (std::string f; outras >> f;) gravar(l, s, conformidade::Preencher(l.Linha, f, "556"));
      for (const std::string& k : i.ReadSection(s)) {
        const std::string troca = i.ReadString(s, k, "");
        const size_t barra = troca.find('|');
        if (k.rfind("OutraRps", 0) == 0 && barra != std::string::npos)
          gravar(l, s, SubstituirTexto(resposta, troca.substr(0, barra), troca.substr(barra + 1)));
      }
    }
    const std::string secao = i.ReadString("Conformidade", "Secao", "");
    for (const char* chave : {"ErroENota", "OutraNota"}) {
      const std::string arquivo = i.ReadString("Conformidade", chave, "");
      if (!secao.empty() && !arquivo.empty())
        gravar(l, secao, conformidade::Preencher(l.Linha, arquivo, "555"));
    }
  }
}

[[noreturn]] void Achado(const TLinhaFuzz& l, const std::string& s, const std::string& AOque,
                         const std::string& AMensagens = "") {
  std::fprintf(stderr, "%s [%s]: %s\n%s", l.Linha.Rotulo().c_str(), s.c_str(), AOque.c_str(),
               AMensagens.c_str());
  std::abort();
}

// The notes of the list that the service did not ask for.
void ConferirNotas(const TLinhaFuzz& l, const std::string& s, TRAZeROVaZ& comp) {
  const TIniFile& i = l.Linha.Ini;
  const TServico servico = conformidade::ServicoDe(i.ReadString(s, "Servico", ""));
  for (const TNotaFiscal& n : comp.NotasFiscais()) {
    const TNFSe& f = n.NFSe();
    const std::string rps = SemZeros(f.IdentificacaoRps.Numero);
    const std::string numero = SemZeros(f.Numero);
    switch (servico) {
      case TServico::PorRps:
        if (!rps.empty() && rps != SemZeros(i.ReadString(s, "NumeroRps", "")))
          Achado(l, s, "nota do RPS " + f.IdentificacaoRps.Numero + " na lista");
        break;
      case TServico::PorNumero:
        if (!numero.empty() && numero != "555" && SemZeros(f.ChaveAcesso) != "555" &&
            SemZeros(f.infNFSe.ID) != "555")
          Achado(l, s, "nota de número " + f.Numero + " na lista");
        break;
      case TServico::PorChave: {
        const std::string chave = SemZeros(i.ReadString(s, "Chave", ""));
        if (!numero.empty() && SemZeros(f.infNFSe.ID) != chave && SemZeros(f.InfID.ID) != chave &&
            SemZeros(f.ChaveAcesso) != chave)
          Achado(l, s, "nota " + f.Numero + " de outra chave na lista");
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TEstado& e = Estado();
  const std::string fonte = TESSALY_SOURCE_DIR;
  char modelo[] = "/tmp/fuzz_provedores_XXXXXX";
  const char* pasta = mkdtemp(modelo);
  if (!pasta) std::abort();
  // the copies of the runs go with the run (a finding's abort leaves them for the finding)
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Estado().Ambiente.Salvar, ec);
  });
  e.Ambiente = {fonte,
                GerarPfx("senha-fuzz"),
                "senha-fuzz",
                std::string(pasta) + "/",
                "https://127.0.0.1:9/nfse",
                {},
                {}};
  for (conformidade::TLinha& l : conformidade::Linhas(fonte)) {
    if (l.Arquivo.empty()) continue;
    TLinhaFuzz f{std::move(l), {}, nullptr, false};
    f.Secoes = conformidade::Secoes(f.Linha);
    if (!f.Secoes.empty()) e.Linhas.push_back(std::move(f));
  }
  if (const char* sementes = std::getenv("TESSALY_SEMENTES")) Semear(sementes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEstado& e = Estado();
  if (e.Linhas.empty()) return 0;
  const std::string entrada(reinterpret_cast<const char*>(data), size);
  const TLinhaFuzz* linha = nullptr;
  std::string secao, resposta;
  if (!entrada.empty() && entrada[0] == '@') {
    const size_t fim = entrada.find('\n');
    const std::string cabeca = entrada.substr(1, fim == std::string::npos ? fim : fim - 1);
    const size_t branco = cabeca.find(' ');
    if (branco == std::string::npos || fim == std::string::npos) return 0;
    for (const TLinhaFuzz& l : e.Linhas)
      if (l.Linha.Rotulo() == cabeca.substr(0, branco)) linha = &l;
    secao = cabeca.substr(branco + 1);
    if (!linha || !linha->Linha.Ini.SectionExists(secao)) return 0;
    resposta = entrada.substr(fim + 1);
  } else {
    if (size < 3) return 0;
    linha = &e.Linhas[(data[0] | (data[1] << 8)) % e.Linhas.size()];
    secao = linha->Secoes[data[2] % linha->Secoes.size()];
    resposta = entrada.substr(3);
  }
  // the copies of the runs, emptied now and then
  if (++e.Execucoes % 256 == 0) {
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(e.Ambiente.Salvar, ec)) fs::remove_all(f, ec);
  }
  static const std::string* atual = nullptr;
  atual = &resposta;
  try {
    TLinhaFuzz& l = const_cast<TLinhaFuzz&>(*linha);
    if (!l.Comp) {
      l.Comp = std::make_unique<TRAZeROVaZ>();
      l.Configurado = conformidade::Configurar(*l.Comp, l.Linha, e.Ambiente);
      l.Comp->OnTransmit = [](const std::string&, const std::string&, const std::string&,
                              const std::string&, std::string& ARetorno, int& AHttp, int&) {
        ARetorno = *atual;
        AHttp = 200;
      };
    }
    if (!l.Configurado) return 0;
    TRAZeROVaZ& comp = *l.Comp;
    comp.NotasFiscais().Clear();
    TNFSeWebserviceResponse* r = conformidade::Rodar(comp, linha->Linha, secao, "555", e.Ambiente);
    if (!r) return 0;
    if (r->Sucesso && r->Erros.Count() > 0)
      Achado(*linha, secao, "Sucesso com linha de erro", conformidade::Mensagens(*r));
    ConferirNotas(*linha, secao, comp);
  } catch (const std::exception& x) {
    Achado(*linha, secao, std::string("exceção: ") + x.what());
  } catch (...) {
    Achado(*linha, secao, "exceção desconhecida");
  }
  return 0;
}
