// Outside programs, add-on libraries and web pages of the framework's utility class.
#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QTextBrowser>
#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/core/TArgumentosLumeport.h"
#include "framework/KvAddOn.h"
#include "framework/TClassUtils.h"
#include "platform/ZUZaUtil.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

// Size of the answer buffer in UTF-16 units, also told to the routine so that it knows how far it
// may write.
constexpr int kCapacidadeResposta = 1024;
// The largest length one unsigned byte can hold, which is what Tamanho stores.
constexpr int kTamanhoCurto = 255;

// Builds the length-prefixed text the add-ons take. The bytes after the text stay zero because the
// structure is value-initialised.
TKvTextoCurto Curto(const std::string& utf8) {
  TKvTextoCurto t{};
  // Converting before cutting matters: in Windows-1252 a character is one byte, so the cut cannot
  // split one, as it could in UTF-8. A text of 300 characters keeps its first 255, and Tamanho is
  // 255.
  const std::string bytes = UTF8ParaWin1252(utf8).substr(0, kTamanhoCurto);
  t.Tamanho = static_cast<unsigned char>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), t.Texto);
  return t;
}

// At most 255 characters of the answer.
std::string Resposta(const char16_t* texto, int unidades) {
  // The count comes from the add-on, so it is held to the buffer: 5000 would read 1024 units, and
  // a negative count none.
  const int n = std::clamp(unidades, 0, kCapacidadeResposta);
  return QString::fromUtf16(texto, n).left(kTamanhoCurto).toStdString();
}

// A routine that answered with a failure, as the add-on raised it.
struct EAddOn : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An add-on library loaded by its plain file name from the program folder, unloaded at the end.
class TBiblioteca {
 public:
  // A refused name and a failed load both leave h_ null, which callers see through Carregada or a
  // null Rotina. Blanks around the name are dropped, and a slash is refused so that the path
  // cannot leave the program folder.
  explicit TBiblioteca(const std::string& nome) {
    const std::string n = Trim(nome);
    if (n.empty() || n.find('/') != std::string::npos || n == "." || n == "..") return;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a call; RTLD_LOCAL
    // keeps the add-on's symbols from being used by libraries loaded later.
    h_ = ::dlopen((TClassUtils::PathEXE() + n).c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // Pointers obtained from Rotina are dead after this, so the object must outlive every call
  // through them.
  ~TBiblioteca() {
    if (h_) ::dlclose(h_);
  }
  // A copy would close the same handle twice.
  TBiblioteca(const TBiblioteca&) = delete;
  TBiblioteca& operator=(const TBiblioteca&) = delete;
  bool Carregada() const { return h_ != nullptr; }
  // The null test is needed: on Linux dlsym takes a null handle as the default search, and could
  // return a routine of the same name from the program itself.
  void* Rotina(const char* nome) const { return h_ ? ::dlsym(h_, nome) : nullptr; }

 private:
  void* h_ = nullptr;
};

// Loads the library, finds the export and calls it with the answer buffer; the answer of a
// missing library or routine is its message.
template <class F>
std::string Chama(const std::string& nomeDll, const char* exportacao,
                  const std::function<int(F, char16_t*, int)>& chamada) {
  // Stays in scope until the answer has been copied into a string, so the library is loaded for
  // the whole call.
  TBiblioteca b(nomeDll);
  if (!b.Carregada()) return "Dll não encontrada [ " + nomeDll + " ]";
  // The cast is unchecked: F must match the signature the add-on exports under this name.
  auto rotina = reinterpret_cast<F>(b.Rotina(exportacao));
  if (!rotina) return "Função não encontrada na Dll [ " + nomeDll + " ]";
  // Zeroed because a failing routine gives no length, and the end of its message is then found by
  // the first zero.
  char16_t resposta[kCapacidadeResposta] = {};
  // A negative result is a failure with its reason in the buffer; otherwise it is the number of
  // units written.
  const int n = chamada(rotina, resposta, kCapacidadeResposta);
  // The text built here may carry trailing zeros from the buffer; what() ends at the first one.
  if (n < 0) throw EAddOn(Resposta(resposta, kCapacidadeResposta));
  return Resposta(resposta, n);
}

std::string Dll(const std::string& nome, const std::string& caminhoBD, const std::string& usr,
                const std::string& emp, const std::string& aux, bool pesquisa) {
  // The path goes as a plain zero-terminated string, so it is not cut to 255 bytes as the three
  // short texts are.
  const std::string caminho = UTF8ParaWin1252(caminhoBD);
  const TKvTextoCurto u = Curto(usr), e = Curto(emp), a = Curto(aux);
  return Chama<TKvRotinaDll>(nome, "dll", [&](TKvRotinaDll f, char16_t* r, int n) {
    return f(r, n, &u, &e, &a, pesquisa ? 1 : 0, caminho.c_str());
  });
}

std::string DllXE(const std::string& nome, const std::string& caminhoBD, const std::string& usr,
                  const std::string& emp, const std::string& aux, bool pesquisa) {
  // Unlike in Dll, the path is itself a short text here and keeps at most 255 bytes.
  const TKvTextoCurto c = Curto(caminhoBD), u = Curto(usr), e = Curto(emp), a = Curto(aux);
  return Chama<TKvRotinaDllXE>(nome, "DllXE", [&](TKvRotinaDllXE f, char16_t* r, int n) {
    return f(r, n, &c, &u, &e, &a, pesquisa ? 1 : 0);
  });
}

// The first routine; when it fails, the second; when that fails too, its reason as an error.
std::string ComReserva(const std::function<std::string()>& primeira,
                       const std::function<std::string()>& segunda) {
  // EAddOn is the one error that leads to the second routine. A missing library or export comes
  // back as an ordinary text, so it is returned at once and nothing else is tried.
  try {
    return primeira();
  } catch (const EAddOn&) {
    try {
      return segunda();
    } catch (const EAddOn& e) {
      // Leaves as a plain runtime_error, since EAddOn is private to this unit. Going through
      // what() also drops the zeros after the message.
      throw std::runtime_error(e.what());
    }
  }
}

// Starts the program with its arguments (no shell reads them) and waits for its end while the
// interface goes on; false when it cannot start.
bool ExecutaEEspera(const std::string& programa, const std::vector<std::string>& argumentos,
                    const std::string& pasta) {
  QProcess p;
  QStringList args;
  for (const auto& a : argumentos) args << QString::fromStdString(a);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  if (!pasta.empty()) p.setWorkingDirectory(QString::fromStdString(pasta));
  p.start(QString::fromStdString(programa), args);
  // Waits up to ten seconds for the start; a missing or non-executable program ends here.
  if (!p.waitForStarted(10000)) return false;
  // Waits in slices of 50 ms and handles pending events between them, so windows keep repainting.
  // Those events can run other program code before this call returns.
  while (p.state() != QProcess::NotRunning) {
    if (p.waitForFinished(50)) break;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
  // Says that the program ran, not that it succeeded: the exit code is not looked at.
  return true;
}

}  // namespace

// Tries the "dll" export first and "DllXE" when that one reports a failure; carregaDllXE uses the
// opposite order.
std::string TClassUtils::carregaDll(const std::string& nomeDll, const std::string& caminhoBD,
                                    const std::string& usr, const std::string& emp,
                                    const std::string& aux, bool ehPesquisa) {
  return ComReserva([&] { return Dll(nomeDll, caminhoBD, usr, emp, aux, ehPesquisa); },
                    [&] { return DllXE(nomeDll, caminhoBD, usr, emp, aux, ehPesquisa); });
}

std::string TClassUtils::carregaDll(QWidget*, const std::string&, const std::string&,
                                    const std::string&, const std::string&, const std::string&,
                                    bool) {
  return "";
}

std::string TClassUtils::carregaDllXE(const std::string& NomeDLL,
                                      const std::string& CaminhoBancoDados,
                                      const std::string& IDUsuario, const std::string& IDEmpresa,
                                      const std::string& StrAuxiliar, bool Pesquisa) {
  return ComReserva(
      [&] {
        return DllXE(NomeDLL, CaminhoBancoDados, IDUsuario, IDEmpresa, StrAuxiliar, Pesquisa);
      },
      [&] { return Dll(NomeDLL, CaminhoBancoDados, IDUsuario, IDEmpresa, StrAuxiliar, Pesquisa); });
}

std::string TClassUtils::carregaDllXE(const std::string& NomeDLL,
                                      const std::string& CaminhoBancoDados,
                                      const std::string& IDUsuario, const std::string& IDEmpresa,
                                      const std::string& StrAuxiliar, TClientDataSet* iCDS) {
  // the add-ons keep their files in the user's own folder
  std::error_code ec;
  // The error code keeps a failure from throwing; the add-on is called either way.
  fs::create_directories(QDir::homePath().toStdString() + "/Tessaly", ec);
  const TKvTextoCurto c = Curto(CaminhoBancoDados), u = Curto(IDUsuario), e = Curto(IDEmpresa),
                      a = Curto(StrAuxiliar);
  try {
    return Chama<TKvRotinaDllXEClient>(NomeDLL, "DllXEClient",
                                       [&](TKvRotinaDllXEClient f, char16_t* r, int n) {
                                         // The add-on receives the caller's own data set as a bare
                                         // pointer, so both sides must agree on its type.
                                         return f(r, n, &c, &u, &e, &a, static_cast<void*>(iCDS));
                                       });
  } catch (const EAddOn&) {
    // There is no second routine here and a failure becomes an empty text, while a missing library
    // or export still answers its message.
    return "";
  }
}

int TClassUtils::Mensagem(TTipoMensagem TipoMensagem, const std::string& Mensagem01,
                          const std::string& Mensagem02, const std::string& Mensagem03) {
  TBiblioteca b(kBibliotecaMensagem);
  auto rotina = reinterpret_cast<TKvRotinaDllMsg>(b.Rotina("DllMsg"));
  // Covers a missing library too, because Rotina answers null when nothing was loaded. A -1 thus
  // means that no message was shown.
  if (!rotina) return -1;
  const TKvTextoCurto l1 = Curto(Mensagem01), l2 = Curto(Mensagem02), l3 = Curto(Mensagem03);
  return rotina(static_cast<int>(TipoMensagem), &l1, &l2, &l3);
}

bool TClassUtils::ImprimeDanfe(const std::string& caminhoBD, const std::string& IDEmpresa,
                               const std::string& ChaveNFe, const std::string& EmPDF,
                               const std::string& ComPreview, const std::string& path) {
  // The folder is joined as it stands, so it must end with a slash.
  const std::string programa = path + kImprimeDanfe;
  const std::vector<std::string> args = {caminhoBD, IDEmpresa, ChaveNFe, EmPDF, ComPreview};
  // With "S" the call returns after the printer has ended; with any other value the printer is
  // started on its own and the call returns at once.
  if (EmPDF == "S") return ExecutaEEspera(programa, args, "");
  QStringList a;
  for (const auto& s : args) a << QString::fromStdString(s);
  return QProcess::startDetached(QString::fromStdString(programa), a);
}

std::vector<std::string> TClassUtils::ArgumentosEnviaEMail(char aTipoDocumento, int IDNfe,
                                                           int IDEmpresa) {
  // 'C' selects the correction letter; any other letter gives the invoice arguments.
  return TArgumentosLumeport::Monta(std::to_string(IDNfe), std::to_string(IDEmpresa), "-",
                                    aTipoDocumento == 'C');
}

bool TClassUtils::ExecutaEnviaEMail(const std::string&, char aTipoDocumento, int IDNfe,
                                    int IDEmpresa) {
  const std::string programa = PathEXE() + kEnviaEMail;
  std::error_code ec;
  // A missing sender answers false without an exception, thanks to the error code.
  if (!fs::is_regular_file(programa, ec)) return false;
  // The sender runs with the program folder as its working directory.
  return ExecutaEEspera(programa, ArgumentosEnviaEMail(aTipoDocumento, IDNfe, IDEmpresa),
                        PathEXE());
}

bool TClassUtils::ExecutaArquivoBAT(const std::string& Arquivo) {
  int codigo = 0;
  // errno is read straight after access, before another call can change it. A missing file gives
  // ENOENT, shown as "Erro 2".
  if (::access(Arquivo.c_str(), X_OK) != 0)
    codigo = errno;
  else if (!ExecutaEEspera(Arquivo, {}, ""))
    codigo = ENOEXEC;
  // Code 0 means the file was started and has ended; a script that exits with 3 still counts as
  // done.
  if (codigo == 0) return true;
  Mensagem(TTipoMensagem::tmErro, "Erro " + std::to_string(codigo), "", "");
  return false;
}

bool TClassUtils::navegaWeb(const std::string& URL) {
  const QUrl u(QString::fromStdString(Trim(URL)), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty() || (u.scheme() != "http" && u.scheme() != "https"))
    return false;
  return QDesktopServices::openUrl(u);
}

void TClassUtils::LoadWebBrowser(QTextBrowser* aWebBrowser, const std::string& aXML) {
  if (!aWebBrowser) return;
  const QString t = QString::fromStdString(aXML);
  // Matched without the closing bracket so that a tag with attributes counts, and anywhere in the
  // text, so a leading doctype does not matter.
  if (t.contains("<html", Qt::CaseInsensitive))
    aWebBrowser->setHtml(t);
  else
    aWebBrowser->setPlainText(t);  // an XML text is shown as written
}

}  // namespace kv
