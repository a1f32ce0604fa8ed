#pragma once
// TPaginaWeb: what the screens that show an outside web page ask of it: go to an address, tell
// when a document has loaded or the page asks to close its window, find an element by its id,
// give an input a value, click an element, and run a script whose result comes back as JSON.
// The screens read pages only through this, so their reading logic runs against a page of the
// tests as well as against the browser engine (TPaginaWebEngine).
//
// Every call works on the document shown at that moment and raises EPaginaWeb, with the text
// below, when the document cannot answer (EPaginaSemResposta when it gave no answer in time);
// nothing is retried.

#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

class EPaginaWeb : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The page did not answer in time (a busy machine, a renderer that stopped): worth another try.
class EPaginaSemResposta : public EPaginaWeb {
 public:
  EPaginaSemResposta() : EPaginaWeb("A página não respondeu.") {}
};

class TPaginaWeb {
 public:
  static constexpr const char* kDocumentoInvalido = "Documento HTML inválido";
  static constexpr const char* kSemBody = "BODY não encontrado";

  virtual ~TPaginaWeb() = default;

  // The control that shows the page, for the screen's layout.
  virtual QWidget* Widget() = 0;
  virtual void Navega(const std::string& url) = 0;
  // True when the document's body holds an element whose id equals `id`, letter case ignored.
  // Raises kDocumentoInvalido when the document is no HTML document and kSemBody when it has no
  // body.
  virtual bool ExisteElemento(const std::string& id) = 0;
  // Gives the element of that id (or, failing that, the first of that name) the value, as if
  // typed; raises "Elemento não encontrado: " + id.
  virtual void DefineValor(const std::string& id, const std::string& valor) = 0;
  // Clicks the element of that id; raises "Elemento não encontrado: " + id.
  virtual void Clica(const std::string& id) = 0;
  // Runs the script in the page and answers its result as JSON text; "null" when the script
  // gives none. A script that fails raises its error text.
  virtual std::string ExecutaScript(const std::string& script) = 0;

  // A document finished loading (ok false: it could not be loaded).
  std::function<void(bool ok)> OnCarregado;
  // The page asks to close its window.
  std::function<void()> OnPedeFechar;

 protected:
  void Carregado(bool ok) {
    if (OnCarregado) OnCarregado(ok);
  }
  void PedeFechar() {
    if (OnPedeFechar) OnPedeFechar();
  }
};
