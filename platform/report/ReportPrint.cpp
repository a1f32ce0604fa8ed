/*
 * Turns a report's prepared pages into a PDF and hands it to the lp command or to a folder, or
 * shows a preview through an installed handler or a PDF file. TReport::Print picks a sink, fills
 * one TReportPrintJob, lets the set-up handler change or cancel it, exports the PDF and passes
 * both to the sink; the printed handler runs last. Settings, sink and handlers are process-wide
 * and share one mutex, and the sink is built from the settings on first use. Handlers are copied
 * under the lock and called after its release, so they may call the setters here.
 */
#include "platform/report/ReportPrint.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportExport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Guards the settings, the sink and the handlers below. It is not recursive, so code holding it
// must not call the setters or ReportPrintSink.
std::mutex gMutex;
TReportPrintSettings gSettings;
std::shared_ptr<IReportPrintSink> gSink;
TReportPreviewHandler gPreview;
TReportPrintSetupHandler gSetup;
TReportPrintedHandler gPrinted;
// Atomic because NomeArquivo raises it without holding gMutex.
std::atomic<int> gSeq{0};

bool NoPath(const std::string& cmd) {
  // A command with a slash is a path and is not searched for on the PATH, the same rule
  // posix_spawnp follows.
  if (cmd.find('/') != std::string::npos) return ::access(cmd.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream ss(path);
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty()) continue;
    if (::access((fs::path(dir) / cmd).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string PastaOuTemp(const std::string& folder, const char* name) {
  if (!folder.empty()) return folder;
  return (fs::temp_directory_path() / name).string();
}

// Unique, readable file name: <title>-<pid>-<seq>.pdf, with only safe characters.
std::string NomeArquivo(const std::string& title, const char* suffix) {
  std::string safe;
  // Works byte by byte: with process id 812 and sequence 3, "Nota 1/2" becomes
  // "Nota_1_2-812-3.pdf" when the suffix is empty.
  for (char c : RemoverAcentos(title)) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      safe += c;
    else
      safe += '_';
  }
  // Unsafe characters are replaced, not dropped, so this is only for a title with no characters
  // left at all.
  if (safe.empty()) safe = "Relatorio";
  return safe + "-" + std::to_string(::getpid()) + "-" + std::to_string(++gSeq) + suffix + ".pdf";
}

void CriarPasta(const std::string& folder) {
  std::error_code ec;
  // A folder that already exists is not an error, so this can run before every job.
  fs::create_directories(folder, ec);
  if (ec)
    throw EReportError("Não foi possível criar a pasta \"" + folder + "\": " + ec.message() + ".");
}

// A CUPS word: letters, digits and the few signs of page lists and option values.
bool PalavraCups(const std::string& s) {
  if (s.empty() || s.size() > 200) return false;
  // strchr also finds the closing zero of its string, so a zero byte has to be refused by its own
  // test.
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && (c == 0 || !std::strchr("-_.,=:", c)))
      return false;
  return true;
}

}  // namespace

// The PDF already holds the wanted copies, so job.Copies is not read; Queue and Number are left as
// they came.
void TReportSpoolPrintSink::Print(const std::string& pdf, TReportPrintJob& job) {
  CriarPasta(Folder);
  std::string name = (fs::path(Folder) / NomeArquivo(job.Title, "")).string();
  GravarArquivoAtomico(name, pdf, "de impressão");
  Written.push_back(name);
}

std::vector<std::string> TReportLpPrintSink::Arguments(const TReportPrintJob& job,
                                                       const std::string& file) const {
  std::vector<std::string> args = {Command};
  // Without -d, lp chooses the default destination itself.
  if (!Trim(job.Printer).empty() && job.Printer != "Padrão") {
    args.push_back("-d");
    args.push_back(job.Printer);
  }
  args.push_back("-n");
  args.push_back(std::to_string(job.Copies < 1 ? 1 : job.Copies));
  if (!job.Title.empty()) {
    args.push_back("-t");
    args.push_back(job.Title);
  }
  if (PalavraCups(job.Pages)) {
    args.push_back("-P");
    args.push_back(job.Pages);
  }
  // Words that fail the test are skipped without an error: "page-set=odd" is passed on, while
  // "odd" and "media=A4 x" are not.
  for (const std::string& o : job.Options) {
    if (!PalavraCups(o) || o.find('=') == std::string::npos) continue;
    args.push_back("-o");
    args.push_back(o);
  }
  // Ends the options, so the file argument is never read as one.
  args.push_back("--");
  args.push_back(file);
  return args;
}

std::string TReportLpPrintSink::MotivoRecusa(const std::string& saidaLp) {
  const std::string t = Trim(saidaLp);
  // Plain case-sensitive searches, where the first group that fits decides. They rely on the
  // LC_ALL=C that Print sets for lp.
  auto tem = [&](const char* s) { return t.find(s) != std::string::npos; };
  if (tem("not accepting jobs"))
    return "a impressora não está aceitando trabalhos (foi pausada ou passou a recusá-los no "
           "serviço de impressão)";
  if (tem("does not exist") || tem("not found"))
    return "a impressora não existe no serviço de impressão deste computador";
  if (tem("no default destination"))
    return "nenhuma impressora padrão está definida neste computador";
  if (tem("Unable to connect") || tem("Scheduler is not running") || tem("connect to server"))
    return "o serviço de impressão (CUPS) não está em funcionamento neste computador";
  if (tem("document-format") || tem("Unsupported format"))
    return "a impressora não aceita documentos PDF (instale os filtros do cups-filters)";
  if (tem("Forbidden") || tem("not authorized") || tem("Unauthorized"))
    return "este usuário não tem permissão para imprimir nessa impressora";
  return "o serviço de impressão recusou o trabalho" + (t.empty() ? std::string() : " (" + t + ")");
}

void TReportLpPrintSink::Print(const std::string& pdf, TReportPrintJob& job) {
  fs::path tmp = fs::temp_directory_path() / NomeArquivo(job.Title, "-lp");
  GravarArquivoAtomico(tmp.string(), pdf, "de impressão");
  auto args = Arguments(job, tmp.string());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the process is
  // spawned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // lp's messages come back through a pipe so the operator sees why a job failed.
  int pipefd[2];
  // O_CLOEXEC closes both pipe ends in the child, while the copies made on descriptors 1 and 2
  // stay open. It also keeps other child processes from holding the write end, which would delay
  // end of file.
  if (::pipe2(pipefd, O_CLOEXEC) != 0) {
    fs::remove(tmp);
    throw EReportError(std::string("Falha ao iniciar a impressão: ") + std::strerror(errno) + ".");
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
  // lp speaks in the C locale, whose answers are read below
  std::vector<std::string> ambiente;
  // The old locale variables are dropped, not just overridden, so that the LC_ALL added below is
  // the only one lp sees.
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("LC_ALL=", 0) == 0 || v.rfind("LC_MESSAGES=", 0) == 0 || v.rfind("LANG=", 0) == 0 ||
        v.rfind("LANGUAGE=", 0) == 0)
      continue;
    ambiente.push_back(v);
  }
  ambiente.push_back("LC_ALL=C");
  std::vector<char*> envp;
  for (auto& v : ambiente) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
  int rc = posix_spawnp(&pid, Command.c_str(), &fa, nullptr, argv.data(), envp.data());
  // The parent's own write end must be closed before the read loop, or read would never report end
  // of file.
  posix_spawn_file_actions_destroy(&fa);
  ::close(pipefd[1]);
  if (rc != 0) {
    ::close(pipefd[0]);
    fs::remove(tmp);
    throw EReportError("Não foi possível executar \"" + Command +
                       "\" para imprimir: " + std::strerror(rc) + ".");
  }
  std::string output;
  char buf[512];
  for (;;) {
    ssize_t n = ::read(pipefd[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Reading goes on after the limit so that lp never blocks on a full pipe. The size is tested
    // before appending, so output can reach 4095 + 512 = 4607 bytes.
    if (output.size() < 4096) output.append(buf, static_cast<size_t>(n));
  }
  ::close(pipefd[0]);
  int status = 0;
  // Waiting comes after the pipe is drained; the other way round, lp could hang on a full pipe
  // while this process waits for it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::error_code ec;
  // Removed only once lp has ended, since lp reads the file while it runs. The error code form
  // keeps a failed removal from hiding the print result.
  fs::remove(tmp, ec);
  const std::string impressora =
      Trim(job.Printer).empty() || job.Printer == "Padrão" ? "padrão" : "\"" + job.Printer + "\"";
  // An lp ended by a signal counts as a refusal too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw EReportError("A impressão na impressora " + impressora +
                       " foi recusada: " + MotivoRecusa(output) + ".");
  // "request id is Fiscal-12 (1 file(s))": the queue and the job's number
  static const std::regex pedido("request id is (\\S+)-([0-9]+)");
  std::smatch m;
  // The greedy first group leaves only the last number apart: "request id is Fiscal-2-12" gives
  // queue "Fiscal-2" and number 12. Without a match the job's answer stays as it was.
  if (std::regex_search(output, m, pedido)) {
    job.Queue = m[1];
    job.Number = std::stoi(m[2]);
  }
}

void SetReportPrintSettings(const TReportPrintSettings& s) {
  std::lock_guard<std::mutex> lk(gMutex);
  gSettings = s;
  // The next ReportPrintSink call builds a sink from the new settings; one installed by
  // SetReportPrintSink is dropped as well.
  gSink.reset();
}

TReportPrintSettings ReportPrintSettings() {
  std::lock_guard<std::mutex> lk(gMutex);
  return gSettings;
}

void SetReportPrintSink(std::shared_ptr<IReportPrintSink> sink) {
  std::lock_guard<std::mutex> lk(gMutex);
  // A null sink brings back the one made from the settings.
  gSink = std::move(sink);
}

std::shared_ptr<IReportPrintSink> ReportPrintSink() {
  std::lock_guard<std::mutex> lk(gMutex);
  if (gSink) return gSink;
  // "lp" is taken without looking for the command, and a value other than "lp" or "spool" acts
  // like "auto".
  bool lp =
      gSettings.Destino == "lp" || (gSettings.Destino != "spool" && NoPath(gSettings.ComandoLp));
  if (lp)
    gSink = std::make_shared<TReportLpPrintSink>(gSettings.ComandoLp);
  else
    gSink =
        std::make_shared<TReportSpoolPrintSink>(PastaOuTemp(gSettings.PastaSpool, "tessaly-spool"));
  return gSink;
}

void SetReportPreviewHandler(TReportPreviewHandler handler) {
  std::lock_guard<std::mutex> lk(gMutex);
  gPreview = std::move(handler);
}

void SetReportPrintSetupHandler(TReportPrintSetupHandler handler) {
  std::lock_guard<std::mutex> lk(gMutex);
  gSetup = std::move(handler);
}

void SetReportPrintedHandler(TReportPrintedHandler handler) {
  std::lock_guard<std::mutex> lk(gMutex);
  gPrinted = std::move(handler);
}

std::string NomeTrabalhoImpressao(const TReport& report) {
  std::string stem = fs::path(report.FileName).stem().string();
  return stem.empty() ? "Relatorio" : stem;
}

bool TReport::Print() {
  if (PreparedPageCount() == 0) throw EReportError("Não há páginas preparadas para imprimir.");
  // The report's own sink goes before the process-wide one. The shared pointer keeps it alive even
  // if the global sink is replaced during the job.
  auto sink = PrintSink ? PrintSink : ReportPrintSink();
  TReportPrintJob job;
  job.Title = NomeTrabalhoImpressao(*this);
  job.Printer = PrinterName;
  job.Copies = Copies < 1 ? 1 : Copies;
  // Decided by the sink's type, not by the settings, so a custom sink counts as a printer and gets
  // both handlers.
  const bool spool = dynamic_cast<TReportSpoolPrintSink*>(sink.get()) != nullptr;
  if (!spool) {
    TReportPrintSetupHandler setup;
    {
      std::lock_guard<std::mutex> lk(gMutex);
      setup = gSetup;
    }
    if (setup && !setup(*this, job)) return false;
    // The handler may have changed the copies, so the lower limit is applied again.
    if (job.Copies < 1) job.Copies = 1;
  }
  TReportPDFExport pdf;
  pdf.Title = job.Title;
  // The spool keeps every copy in its one file; lp makes the copies itself.
  if (spool) pdf.Copies = job.Copies;
  sink->Print(pdf.ExportToString(*this), job);
  // Reached only when the sink did not throw, so the printed handler never hears of a refused job.
  if (!spool) {
    TReportPrintedHandler printed;
    {
      std::lock_guard<std::mutex> lk(gMutex);
      printed = gPrinted;
    }
    if (printed) printed(*this, job);
  }
  return true;
}

void TReport::ShowPreparedReport() {
  if (PreparedPageCount() == 0) throw EReportError("Não há páginas preparadas para visualizar.");
  TReportPreviewHandler handler;
  TReportPrintSettings s;
  {
    std::lock_guard<std::mutex> lk(gMutex);
    handler = gPreview;
    s = gSettings;
  }
  // With a handler installed, no PDF is written and the preview folder is not created.
  if (handler) {
    handler(*this);
    return;
  }
  std::string folder = PastaOuTemp(s.PastaPreview, "tessaly-preview");
  CriarPasta(folder);
  TReportPDFExport pdf;
  pdf.FileName =
      (fs::path(folder) / NomeArquivo(NomeTrabalhoImpressao(*this), "-visualizacao")).string();
  pdf.Title = NomeTrabalhoImpressao(*this);
  pdf.Export(*this);
}
