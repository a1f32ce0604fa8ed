#pragma once
// A TPaginaWeb of the tests: a document made of elements (tag, id, name, text, value) that the
// test sets and changes, the values given and the clicks made, and canned answers for the
// scripts the screen runs. Loading a "document" is the test's call to Carrega.

#include <QLabel>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "platform/web/TPaginaWeb.h"

struct TElementoFalso {
  std::string Tag, Id, Nome, Texto, Valor;
};

class TPaginaFalsa : public TPaginaWeb {
 public:
  TPaginaFalsa() : widget_(std::make_unique<QLabel>("página")) {}

  QWidget* Widget() override { return widget_.get(); }
  void Navega(const std::string& url) override { Navegacoes.push_back(url); }
  bool ExisteElemento(const std::string& id) override {
    if (SemResposta > 0) {
      --SemResposta;
      throw EPaginaSemResposta();
    }
    if (!Html) throw EPaginaWeb(kDocumentoInvalido);
    if (!Body) throw EPaginaWeb(kSemBody);
    return std::any_of(Elementos.begin(), Elementos.end(),
                       [&](const TElementoFalso& e) { return Minusculas(e.Id) == Minusculas(id); });
  }
  void DefineValor(const std::string& id, const std::string& valor) override {
    Elemento(id).Valor = valor;
    Valores.emplace_back(id, valor);
  }
  void Clica(const std::string& id) override {
    Elemento(id);
    Cliques.push_back(id);
    if (OnClique) OnClique(id);
  }
  std::string ExecutaScript(const std::string& script) override {
    Scripts.push_back(script);
    auto it = Respostas.find(script);
    if (it == Respostas.end()) throw EPaginaWeb("script sem resposta: " + script);
    return it->second;
  }

  // A document finished loading (the screen's notification).
  void Carrega(bool ok = true) { Carregado(ok); }
  void PedeFechar() { TPaginaWeb::PedeFechar(); }

  bool Html = true, Body = true;
  int SemResposta = 0;  // how many of the next questions the page leaves unanswered
  std::vector<TElementoFalso> Elementos;
  std::map<std::string, std::string> Respostas;
  std::function<void(const std::string& id)> OnClique;
  std::vector<std::string> Navegacoes, Cliques, Scripts;
  std::vector<std::pair<std::string, std::string>> Valores;

 private:
  static std::string Minusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  TElementoFalso& Elemento(const std::string& id) {
    for (auto& e : Elementos)
      if (e.Id == id) return e;
    for (auto& e : Elementos)
      if (e.Nome == id) return e;
    throw EPaginaWeb("Elemento não encontrado: " + id);
  }
  std::unique_ptr<QLabel> widget_;
};
