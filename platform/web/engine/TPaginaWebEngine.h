#pragma once
// TPaginaWebEngine: TPaginaWeb over the Chromium engine of Qt WebEngine. Each call that asks
// the page something runs a script and waits for its answer while the window keeps processing
// its messages (at most kEsperaMs; then "A página não respondeu."). Pages that ask for a new
// window get none; their messages to the console are not shown.
//
// Certificates: the engine trusts what the system trusts. Certificates added with Confia (the
// tests' own authority) and those of the operator's "Certificados confiáveis adicionais"
// (ConfiaArquivo, which every page opened is given) are trusted as issuers too; a name mismatch
// or an expired certificate is refused all the same.
//
// With a data folder the page keeps its cookies and cache there between openings (the human
// checks of outside pages remember the operator); without one nothing is kept.

#include <QList>
#include <QSslCertificate>
#include <QWidget>
#include <memory>

#include "platform/web/TPaginaWeb.h"

class QWebEngineView;
class QWebEngineProfile;

class TPaginaWebEngine : public QWidget, public TPaginaWeb {
 public:
  static constexpr int kEsperaMs = 30000;

  explicit TPaginaWebEngine(const std::string& pastaDados = "", QWidget* parent = nullptr);
  ~TPaginaWebEngine() override;

  QWidget* Widget() override { return this; }
  void Navega(const std::string& url) override;
  bool ExisteElemento(const std::string& id) override;
  void DefineValor(const std::string& id, const std::string& valor) override;
  void Clica(const std::string& id) override;
  std::string ExecutaScript(const std::string& script) override;

  std::string Url() const;
  // Trusts the certificate as an issuer of the certificates pages present (process-wide).
  static void Confia(const QSslCertificate& certificado);
  // The certificates of a PEM file, in place of the file given before ("" none).
  static void ConfiaArquivo(const std::string& arquivo);

 private:
  class TPagina;
  // Runs the script and answers its result as JSON text.
  std::string Avalia(const std::string& script);
  QWebEngineProfile* perfil_ = nullptr;
  TPagina* pagina_ = nullptr;
  QWebEngineView* view_ = nullptr;
};
