#pragma once
// A print service of the test's own: a CUPS scheduler on a local socket in a temporary folder,
// with queues whose device is a file (nothing reaches a real printer). The process's clients
// (lp, Qt Print Support) find it through CUPS_SERVER, which is set before the first one asks.
// Jobs keep their document in the folder, and the scheduler answers what each job was (printer,
// copies, title). Header-only; the test links libcups.

#include <cups/cups.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace teste {

struct TTrabalhoCups {
  int Id = 0;
  std::string Impressora, Titulo;
  int Copias = 0;
  std::string Paginas;    // "page-ranges" as "2-3" (several joined by commas); "" none
  std::string Opcoes;     // "page-set" and "outputorder", "name=value" joined by blanks
  std::string Documento;  // the spooled file
};

class TServidorCups {
 public:
  explicit TServidorCups(const std::filesystem::path& pasta) : pasta_(pasta) {
    namespace fs = std::filesystem;
    for (const char* p : {"spool", "cache", "log", "state", "saida"})
      fs::create_directories(pasta_ / p);
    socket_ = (pasta_ / "cups.sock").string();
    std::ofstream(pasta_ / "cupsd.conf") << "Listen " << socket_ << "\nLogLevel warn\n"
                                         << "Browsing No\nWebInterface No\n"
                                         << "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                         << "<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n<Policy default>\n  <Limit All>\n"
                                            "    Order deny,allow\n  </Limit>\n</Policy>\n";
    std::ofstream(pasta_ / "cups-files.conf")
        << "FileDevice Yes\nServerRoot " << pasta_.string() << "\nRequestRoot "
        << (pasta_ / "spool").string() << "\nCacheDir " << (pasta_ / "cache").string()
        << "\nStateDir " << (pasta_ / "state").string() << "\nTempDir "
        << (pasta_ / "spool").string() << "\nErrorLog " << (pasta_ / "log/error_log").string()
        << "\nAccessLog " << (pasta_ / "log/access_log").string() << "\nPageLog "
        << (pasta_ / "log/page_log").string() << "\nUser lp\nGroup lp\nSandboxing Relaxed\n";
    // the scheduler drops to the lp account: the folders are its too
    fs::permissions(pasta_, fs::perms::all);
    for (const auto& e : fs::recursive_directory_iterator(pasta_))
      fs::permissions(e.path(), fs::perms::all);
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());  // also when a client of this process asked before
    std::string c = (pasta_ / "cupsd.conf").string(), s = (pasta_ / "cups-files.conf").string();
    std::vector<std::string> args = {"cupsd", "-f", "-c", c, "-s", s};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "cupsd", nullptr, nullptr, argv.data(), environ) != 0 &&
        posix_spawn(&pid_, "/usr/sbin/cupsd", nullptr, nullptr, argv.data(), environ) != 0)
      pid_ = 0;
    // ready once it answers on its socket
    for (int i = 0; pid_ && i < 500 && !Responde(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~TServidorCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  TServidorCups(const TServidorCups&) = delete;
  TServidorCups& operator=(const TServidorCups&) = delete;

  bool Pronto() const { return pid_ > 0 && Responde(); }

  // The queue stops taking jobs (the print service refuses what comes).
  bool RecusaTrabalhos(const std::string& nome) { return Executa({"cupsreject", nome}) == 0; }

  // A queue whose pages go to a file; true when the scheduler took it.
  bool CriaFila(const std::string& nome, bool padrao = false) {
    const std::string uri = "file://" + (pasta_ / "saida" / nome).string();
    if (Executa({"lpadmin", "-p", nome, "-E", "-v", uri}) != 0) return false;
    return !padrao || Executa({"lpadmin", "-d", nome}) == 0;
  }

  // Every job the scheduler had, oldest first.
  std::vector<TTrabalhoCups> Trabalhos() const {
    std::vector<TTrabalhoCups> r;
    http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) return r;
    ipp_t* req = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // a job's name is shown to its owner only
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const char* pedidos[] = {"job-id",      "job-printer-uri", "copies",     "job-name",
                             "page-ranges", "page-set",        "outputorder"};
    ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 7, nullptr,
                  pedidos);
    ipp_t* resp = cupsDoRequest(http, req, "/");
    TTrabalhoCups t;
    auto fecha = [&] {
      if (t.Id) {
        char nome[32];
        std::snprintf(nome, sizeof nome, "d%05d-001", t.Id);
        t.Documento = (pasta_ / "spool" / nome).string();
        r.push_back(t);
      }
      t = TTrabalhoCups();
    };
    for (ipp_attribute_t* a = resp ? ippFirstAttribute(resp) : nullptr; a;
         a = ippNextAttribute(resp)) {
      if (!ippGetName(a)) {
        fecha();
        continue;
      }
      const std::string n = ippGetName(a);
      if (n == "job-id") t.Id = ippGetInteger(a, 0);
      if (n == "copies") t.Copias = ippGetInteger(a, 0);
      if (n == "job-name") t.Titulo = ippGetString(a, 0, nullptr);
      if (n == "page-ranges")
        for (int i = 0; i < ippGetCount(a); ++i) {
          int ate = 0;
          const int de = ippGetRange(a, i, &ate);
          t.Paginas += (i ? "," : "") + std::to_string(de) + "-" + std::to_string(ate);
        }
      if (n == "page-set" || n == "outputorder")
        t.Opcoes += (t.Opcoes.empty() ? "" : " ") + n + "=" + ippGetString(a, 0, nullptr);
      if (n == "job-printer-uri") {
        std::string u = ippGetString(a, 0, nullptr);
        t.Impressora = u.substr(u.rfind('/') + 1);
      }
    }
    fecha();
    ippDelete(resp);
    httpClose(http);
    std::sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
    return r;
  }

 private:
  bool Responde() const {
    http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                200, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
  }
  static int Executa(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t p;
    const std::string sbin = "/usr/sbin/" + args[0];
    if (posix_spawnp(&p, argv[0], nullptr, nullptr, argv.data(), environ) != 0 &&
        posix_spawn(&p, sbin.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return -1;
    int st = 0;
    ::waitpid(p, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::filesystem::path pasta_;
  std::string socket_;
  pid_t pid_ = 0;
};

}  // namespace teste
