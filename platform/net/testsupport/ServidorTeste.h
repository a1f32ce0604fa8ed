#pragma once
// Test support for the network tests: a throw-away PKI made with the openssl command line (a CA,
// a server certificate for 127.0.0.1 and localhost, a client certificate with its PKCS#12, and
// strangers for the refusal cases) and a server process started from a Python script on
// 127.0.0.1, whose first output line is its port. Header-only so that the tests of other folders
// can use it too.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace teste_rede {

// The system's interpreter when there is one: a per-user shim in front of it costs a second a
// start.
inline std::string Python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

inline int Executar(const std::vector<std::string>& argv, bool silencioso = true) {
  std::vector<char*> a;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (silencioso) {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid;
  int rc = posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Runs a command and returns what it wrote to stdout.
inline std::string Saida(const std::vector<std::string>& argv) {
  int fd[2];
  if (pipe(fd) != 0) return "";
  std::vector<char*> a;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  pid_t pid;
  int rc = posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fd[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while (rc == 0 && (n = read(fd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fd[0]);
  if (rc == 0) {
    int st;
    waitpid(pid, &st, 0);
  }
  return out;
}

inline std::string LerArquivo(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void GravarArquivo(const std::string& p, const std::string& s) {
  std::ofstream f(p, std::ios::binary);
  f << s;
}

// The files of a folder whose names start with `prefixo` and end with `sufixo`, in name order
// (the records a loopback server writes, one a request).
inline std::vector<std::string> ArquivosDaPasta(const std::string& pasta,
                                                const std::string& prefixo,
                                                const std::string& sufixo) {
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(pasta)) {
    std::string n = e.path().filename().string();
    if (n.size() >= prefixo.size() + sufixo.size() && n.rfind(prefixo, 0) == 0 &&
        n.compare(n.size() - sufixo.size(), sufixo.size(), sufixo) == 0)
      nomes.push_back(e.path().string());
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

// The certificates of the tests. Made once per build tree (each test runs in a process of its
// own, and key generation is slow): built in a scratch folder, then renamed into place, so
// parallel test processes never see a half-made set.
class TPkiTeste {
 public:
  std::string Dir;
  std::string SenhaPfx = "senha-teste";

  explicit TPkiTeste(const std::string& pasta = std::string(TESSALY_BINARY_DIR) + "/testpki-v4") {
    if (std::filesystem::exists(pasta + "/pronto")) {
      Dir = pasta;
      return;
    }
    std::string tmpl = pasta + ".XXXXXX";
    Dir = mkdtemp(tmpl.data());
    Gerar();
    GravarArquivo(P("pronto"), "1");
    std::error_code ec;
    std::filesystem::rename(Dir, pasta, ec);
    if (ec) std::filesystem::remove_all(Dir, ec);  // another process made it first
    Dir = pasta;
  }
  std::string P(const std::string& nome) const { return Dir + "/" + nome; }
  std::string PfxBytes(const std::string& nome) const { return LerArquivo(P(nome + ".pfx")); }

 private:
  void Gerar() {
    Ca("ca", "CN=AC Teste Tessaly");
    Ca("outra-ca", "CN=AC Estranha");
    Cert("servidor", "ca", "CN=localhost", "subjectAltName=DNS:localhost,IP:127.0.0.1");
    Cert("servidor-outro-nome", "ca", "CN=outro.exemplo", "subjectAltName=DNS:outro.exemplo");
    Cert("cliente", "ca", "CN=EMPRESA TESTE LTDA:11222333000181,O=ICP-Brasil,C=BR",
         "extendedKeyUsage=clientAuth");
    Cert("cliente-estranho", "outra-ca", "CN=INTRUSO", "extendedKeyUsage=clientAuth");
    Cert("cliente-expirado", "ca", "CN=EMPRESA TESTE LTDA:11222333000181",
         "extendedKeyUsage=clientAuth", "-1");
    // A chain as the tax authorities' servers present it: root, intermediate authority, server
    // (the leaf alone on the wire); "icp-cadeia.pem" is what the installed chain would hold.
    Ca("icp-raiz", "C=BR,O=ICP-Brasil-like test root,CN=AC Raiz Teste");
    Cert("icp-intermediaria", "icp-raiz",
         "C=BR,O=ICP-Brasil-like test root,CN=AC Intermediaria Teste",
         "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign");
    Cert("servidor-icp", "icp-intermediaria", "CN=localhost", "subjectAltName=DNS:localhost");
    GravarArquivo(P("icp-cadeia.pem"),
                  LerArquivo(P("icp-raiz.pem")) + LerArquivo(P("icp-intermediaria.pem")));
    Pfx("cliente");
    Pfx("cliente-estranho");
    Pfx("cliente-expirado");
  }
  void Checar(int rc, const std::string& o) {
    if (rc != 0) throw std::runtime_error("openssl falhou: " + o);
  }
  void Ca(const std::string& n, const std::string& subj) {
    Checar(Executar({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                     P(n + ".key"), "-out", P(n + ".pem"), "-days", "30", "-subj",
                     "/" + Barra(subj), "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                     "keyUsage=critical,keyCertSign,cRLSign"}),
           n);
  }
  void Cert(const std::string& n, const std::string& ca, const std::string& subj,
            const std::string& ext, const std::string& dias = "30") {
    Checar(Executar({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", P(n + ".key"),
                     "-out", P(n + ".csr"), "-subj", "/" + Barra(subj)}),
           n);
    GravarArquivo(P(n + ".ext"), ext + "\n");
    Checar(Executar({"openssl", "x509", "-req", "-in", P(n + ".csr"), "-CA", P(ca + ".pem"),
                     "-CAkey", P(ca + ".key"), "-CAcreateserial", "-out", P(n + ".pem"), "-days",
                     dias, "-extfile", P(n + ".ext")}),
           n);
  }
  void Pfx(const std::string& n) {
    Checar(Executar({"openssl", "pkcs12", "-export", "-inkey", P(n + ".key"), "-in", P(n + ".pem"),
                     "-out", P(n + ".pfx"), "-passout", "pass:" + SenhaPfx}),
           n);
  }
  static std::string Barra(std::string s) {
    std::string r;
    for (char c : s) r += c == ',' ? '/' : c;
    return r;
  }
};

// A server script run with python3; killed and reaped when the object goes.
class TProcessoServidor {
 public:
  int Porta = 0;

  TProcessoServidor(const std::string& script, const std::vector<std::string>& args) {
    int fd[2];
    if (pipe(fd) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> argv = {Python(), "-u", script};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    if (posix_spawnp(&pid_, a[0], &fa, nullptr, a.data(), environ) != 0) {
      throw std::runtime_error("python3 não iniciou");
    }
    posix_spawn_file_actions_destroy(&fa);
    close(fd[1]);
    FILE* f = fdopen(fd[0], "r");
    char linha[64] = {0};
    if (!fgets(linha, sizeof linha, f)) {
      fclose(f);
      throw std::runtime_error("servidor de teste não iniciou: " + script);
    }
    fclose(f);
    Porta = atoi(linha);
  }
  ~TProcessoServidor() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int st;
      waitpid(pid_, &st, 0);
    }
  }
  TProcessoServidor(const TProcessoServidor&) = delete;
  TProcessoServidor& operator=(const TProcessoServidor&) = delete;

 private:
  pid_t pid_ = -1;
};

// The test PKI of this build tree, one per process.
inline TPkiTeste& Pki() {
  static TPkiTeste p;
  return p;
}

// The HTTPS test server script, and the arguments that give it the test server certificate and
// make it ask for a client certificate of the test authority (more may follow).
inline std::string ScriptServidorHttps() {
  return std::string(TESSALY_SOURCE_DIR) + "/platform/net/testdata/servidor_https.py";
}
inline std::vector<std::string> ArgsServidorHttps(const TPkiTeste& pki) {
  return {"--cert",      pki.P("servidor.pem"), "--key", pki.P("servidor.key"),
          "--client-ca", pki.P("ca.pem")};
}

}  // namespace teste_rede
