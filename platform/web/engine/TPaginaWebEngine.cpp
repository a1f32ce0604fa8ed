/*
 * Runs a web page inside a Qt widget and answers questions about it by injecting JavaScript. The
 * query methods each build a self-contained script, quote their arguments through Literal and hand
 * it to Avalia, which turns the engine's asynchronous answer into a blocking return by running a
 * nested event loop. Load and close signals of the page travel back through OnCarregado and
 * OnPedeFechar. Two certificate lists, shared by all pages of the process and guarded by one
 * mutex, are consulted only when the engine reports an unknown authority. The two C functions at
 * the end are the entry points looked up with dlsym.
 */
#include "platform/web/engine/TPaginaWebEngine.h"

#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <mutex>

namespace {

// Guards both lists below; hold it for as long as a reference returned by Confiaveis() or
// Adicionais() is in use.
std::mutex confiaveisMutex;
QList<QSslCertificate>& Confiaveis() {
  static QList<QSslCertificate> l;
  return l;
}
// The operator's "Certificados confiáveis adicionais", as the last page opened found it.
QList<QSslCertificate>& Adicionais() {
  static QList<QSslCertificate> l;
  return l;
}

struct TX509Livre {
  void operator()(X509* x) const { X509_free(x); }
};
using TX509 = std::unique_ptr<X509, TX509Livre>;

// d2i_X509 advances the pointer it is given, so it gets a local one. Bytes that don't parse give
// an empty TX509, which callers must test for.
TX509 DeDer(const QByteArray& der) {
  const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
  return TX509(d2i_X509(nullptr, &p, der.size()));
}

// True when the chain the page presented leads to a certificate given to Confia and names the
// page's host: an authority of our own, everything else checked as the engine checks it.
bool EmitidoPorConfiavel(const QList<QSslCertificate>& cadeia, const QUrl& url) {
  std::lock_guard<std::mutex> trava(confiaveisMutex);
  const QList<QSslCertificate> confiaveis = Confiaveis() + Adicionais();
  if (cadeia.isEmpty() || confiaveis.isEmpty()) return false;
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> loja(X509_STORE_new(), X509_STORE_free);
  // The store takes its own reference to each certificate added; this vector holds ours and frees
  // them on return.
  std::vector<TX509> guardados;
  for (const QSslCertificate& c : confiaveis) {
    guardados.push_back(DeDer(c.toDer()));
    if (guardados.back()) X509_STORE_add_cert(loja.get(), guardados.back().get());
  }
  // The chain starts with the server's own certificate; the rest are possible intermediates.
  TX509 folha = DeDer(cadeia.first().toDer());
  if (!folha) return false;
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> intermediarios(
      sk_X509_new_null(), [](STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); });
  // release() passes ownership to the stack, whose deleter frees the elements along with it.
  for (int i = 1; i < cadeia.size(); ++i)
    if (TX509 x = DeDer(cadeia[i].toDer())) sk_X509_push(intermediarios.get(), x.release());
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                      X509_STORE_CTX_free);
  // The presented intermediates go in as untrusted: they may link the leaf to an issuer, but only
  // what is in `loja` can end the chain.
  if (!X509_STORE_CTX_init(ctx.get(), loja.get(), folha.get(), intermediarios.get())) return false;
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  const std::string host = url.host().toStdString();
  if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1 &&
      X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1)
    return false;
  return X509_verify_cert(ctx.get()) == 1;
}

// A text as a JavaScript string literal.
QString Literal(const std::string& s) {
  // QJsonDocument takes only an array or object at its root, so the text is wrapped in an array
  // and the brackets cut off: p becomes ["p"], 5 bytes, and mid(1, 3) leaves "p" with its quotes.
  // Quotes, backslashes and line breaks come out escaped, so an argument can't end the literal
  // early.
  const QByteArray a = QJsonDocument(QJsonArray{QString::fromStdString(s)})
                           .toJson(QJsonDocument::Compact);  // ["..."]
  return QString::fromUtf8(a.mid(1, a.size() - 2));
}

}  // namespace

class TPaginaWebEngine::TPagina : public QWebEnginePage {
 public:
  TPagina(QWebEngineProfile* perfil, QObject* parent) : QWebEnginePage(perfil, parent) {}

 protected:
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}
};

TPaginaWebEngine::TPaginaWebEngine(const std::string& pastaDados, QWidget* parent)
    : QWidget(parent) {
  setObjectName("TPaginaWebEngine");
  if (pastaDados.empty()) {
    perfil_ = new QWebEngineProfile(this);  // off the record
  } else {
    perfil_ = new QWebEngineProfile(QStringLiteral("TessalyNFe"), this);
    perfil_->setPersistentStoragePath(QString::fromStdString(pastaDados));
    perfil_->setCachePath(QString::fromStdString(pastaDados + "/cache"));
  }
  pagina_ = new TPagina(perfil_, this);
  view_ = new QWebEngineView(this);
  view_->setObjectName("view");
  view_->setPage(pagina_);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(view_);
  connect(pagina_, &QWebEnginePage::loadFinished, this, [this](bool ok) { Carregado(ok); });
  connect(pagina_, &QWebEnginePage::windowCloseRequested, this, [this] { PedeFechar(); });
  // a renderer that died (a busy machine, a page's fault) leaves a blank page: load it again
  connect(pagina_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus estado, int) {
            // The reload waits for the next turn of the event loop, after the engine has finished
            // reporting the termination; with `this` as context it is dropped if the widget is
            // gone by then.
            if (estado != QWebEnginePage::NormalTerminationStatus)
              QTimer::singleShot(0, this,
                                 [this] { pagina_->triggerAction(QWebEnginePage::Reload); });
          });
  connect(pagina_, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError e) {
    // Other errors, such as an expired date or a wrong name, are refused without looking at the
    // lists.
    if (e.type() == QWebEngineCertificateError::CertificateAuthorityInvalid && e.isOverridable() &&
        EmitidoPorConfiavel(e.certificateChain(), e.url()))
      e.acceptCertificate();
    else
      e.rejectCertificate();
  });
}

TPaginaWebEngine::~TPaginaWebEngine() {
  // the page goes before its profile
  view_->setPage(nullptr);
  // Left to QObject's cleanup, perfil_ would go first, being the earlier child, while the page
  // still used it.
  delete pagina_;
  pagina_ = nullptr;
}

void TPaginaWebEngine::Confia(const QSslCertificate& certificado) {
  std::lock_guard<std::mutex> trava(confiaveisMutex);
  if (!Confiaveis().contains(certificado)) Confiaveis().append(certificado);
}

// Replaces the whole list, so an empty path, or a file with no readable certificate, clears it.
// The file is read before the lock is taken, and FixedString keeps characters such as * in the
// path from acting as wildcards.
void TPaginaWebEngine::ConfiaArquivo(const std::string& arquivo) {
  const QList<QSslCertificate> lidos =
      arquivo.empty() ? QList<QSslCertificate>()
                      : QSslCertificate::fromPath(QString::fromStdString(arquivo), QSsl::Pem,
                                                  QSslCertificate::PatternSyntax::FixedString);
  std::lock_guard<std::mutex> trava(confiaveisMutex);
  Adicionais() = lidos;
}

std::string TPaginaWebEngine::Url() const { return pagina_->url().toString().toStdString(); }

void TPaginaWebEngine::Navega(const std::string& url) {
  pagina_->load(QUrl(QString::fromStdString(url)));
}

// Other events run during the wait, so slots and OnCarregado may be called before this returns.
// The answer is read as a string, which is why the scripts passed here return strings.
std::string TPaginaWebEngine::Avalia(const std::string& script) {
  // the answer may come after the wait gave up: it then finds the wait gone
  struct TResposta {
    bool chegou = false;
    QVariant valor;
  };
  auto r = std::make_shared<TResposta>();
  QEventLoop laco;
  QPointer<QEventLoop> ponteiro(&laco);
  pagina_->runJavaScript(QString::fromStdString(script), [r, ponteiro](const QVariant& v) {
    r->chegou = true;
    r->valor = v;
    if (ponteiro) ponteiro->quit();
  });
  QTimer limite;
  limite.setSingleShot(true);
  connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
  limite.start(kEsperaMs);
  // a renderer that stopped never answers: no use waiting for it
  connect(pagina_, &QWebEnginePage::renderProcessTerminated, &laco, &QEventLoop::quit);
  // A quit() issued before exec() has no effect, so an answer already in hand must skip the loop.
  // Leaving the loop without one, by timeout or a dead renderer, raises EPaginaSemResposta.
  if (!r->chegou) laco.exec();
  if (!r->chegou) throw EPaginaSemResposta();
  return r->valor.isValid() && !r->valor.isNull() ? r->valor.toString().toStdString() : "null";
}

// The wrapper returns {"v":...} for a value, {"erro":...} for an exception and null for undefined,
// so a result can't be confused with a failure. A script giving the text ok yields {"v":"ok"},
// then ["ok"], and finally "ok" with its quotes. The indirect eval runs the script in the page's
// global scope.
std::string TPaginaWebEngine::ExecutaScript(const std::string& script) {
  // the engine gives plain values; WebView2's contract is the JSON text of the result, with a
  // failing script's message in place of a value
  const std::string js = "(function(){try{var r=(0,eval)(" + Literal(script).toStdString() +
                         ");return JSON.stringify(r===undefined?null:{v:r});}catch(e){return "
                         "JSON.stringify({erro:String(e&&e.message||e)});}})()";
  const std::string res = Avalia(js);
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(res)).object();
  if (o.contains("erro")) throw EPaginaWeb(o.value("erro").toString().toStdString());
  // Reached for undefined, and for results JSON can't express, such as a function, whose "v"
  // stringify omits.
  if (!o.contains("v")) return "null";
  const QByteArray v =
      QJsonDocument(QJsonArray{o.value("v")}).toJson(QJsonDocument::Compact);  // [value]
  return v.mid(1, v.size() - 2).toStdString();
}

// Scans every element under the body because getElementById respects letter case. The script
// answers with one letter: D not an HTML document, B no body, S found, N not found.
bool TPaginaWebEngine::ExisteElemento(const std::string& id) {
  const std::string js =
      "(function(id){if(!(document instanceof HTMLDocument))return 'D';var b=document.body;"
      "if(!b||!b.getElementsByTagName)return 'B';var l=b.getElementsByTagName('*');"
      "id=id.toLowerCase();for(var i=0;i<l.length;i++)if((l[i].id||'').toLowerCase()===id)"
      "return 'S';return 'N';})(" +
      Literal(id).toStdString() + ")";
  const std::string r = Avalia(js);
  if (r == "D") throw EPaginaWeb(kDocumentoInvalido);
  if (r == "B") throw EPaginaWeb(kSemBody);
  return r == "S";
}

// Assigning `value` from a script fires no events, so input and change are dispatched by hand for
// the page's listeners, bubbling to those set on ancestors. Unlike in ExisteElemento, the id must
// match in letter case.
void TPaginaWebEngine::DefineValor(const std::string& id, const std::string& valor) {
  const std::string js =
      "(function(id,v){var e=document.getElementById(id)||document.getElementsByName(id)[0];"
      "if(!e)return 'N';e.value=v;e.dispatchEvent(new Event('input',{bubbles:true}));"
      "e.dispatchEvent(new Event('change',{bubbles:true}));return 'S';})(" +
      Literal(id).toStdString() + "," + Literal(valor).toStdString() + ")";
  if (Avalia(js) != "S") throw EPaginaWeb("Elemento não encontrado: " + id);
}

// Looks up by id only, with no fallback to the name. A navigation the click starts is reported
// later through OnCarregado.
void TPaginaWebEngine::Clica(const std::string& id) {
  const std::string js =
      "(function(id){var e=document.getElementById(id);if(!e)return 'N';e.click();return 'S';})(" +
      Literal(id).toStdString() + ")";
  if (Avalia(js) != "S") throw EPaginaWeb("Elemento não encontrado: " + id);
}

// What platform/web's NovaPaginaNavegador looks up after loading this library.
extern "C" __attribute__((visibility("default"))) void tessaly_confia_certificados(
    const char* arquivo) {
  // Null counts as no file. The list is process-wide, so pages already open also use the new one
  // for later certificate errors.
  TPaginaWebEngine::ConfiaArquivo(arquivo ? arquivo : "");
}

// The page is created without a parent and the caller owns it; NovaPaginaNavegador puts it in a
// unique_ptr at once.
extern "C" __attribute__((visibility("default"))) TPaginaWeb* tessaly_nova_pagina_web(
    const char* pastaDados) {
  return new TPaginaWebEngine(pastaDados ? pastaDados : "");
}
