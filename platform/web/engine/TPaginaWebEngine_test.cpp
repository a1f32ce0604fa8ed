/*
 * Drives a real TPaginaWebEngine against local HTTPS servers, first through a full page visit and
 * then against a certificate with the wrong name. Loads finish asynchronously, so each test starts
 * one and then pumps Qt events in EsperaCarga until the page reports back. The servers log the
 * paths requested, which lets the tests check what reached them as well as what the page shows.
 */
#include "platform/web/engine/TPaginaWebEngine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "platform/testsupport/PastaTemporaria.h"
#include "platform/web/testsupport/ServidorPaginas.h"

namespace {

// Waits for the next load notification; its success flag, or nothing after a minute.
std::optional<bool> EsperaCarga(TPaginaWebEngine& p) {
  std::optional<bool> r;
  p.OnCarregado = [&](bool ok) { r = ok; };
  QElapsedTimer t;
  t.start();
  while (!r && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // The handler refers to the local r, so it must be gone before this function returns, timeout
  // included.
  p.OnCarregado = nullptr;
  return r;
}

TEST(PaginaWebNavegador, FindsTypesClicksAndRunsScriptsOnAPageServedOverHttps) {
  // Skipping or failing returns from the test body, so this comes before the server and the page
  // are created.
  EXIGE_NAVEGADOR();
  teste::TPastaTemporaria pasta;
  TServidorPaginas srv("testdata/paginas", (pasta.Pasta() / "pedidos.log").string());
  TPaginaWebEngine p;
  p.resize(800, 600);
  p.show();
  p.Navega(srv.Url("/pagina.html"));
  ASSERT_EQ(EsperaCarga(p), std::optional<bool>(true));
  EXPECT_TRUE(p.ExisteElemento("campo")) << "the id is compared without letter case";
  EXPECT_TRUE(p.ExisteElemento("BOTAO"));
  EXPECT_FALSE(p.ExisteElemento("inexistente"));
  // Results come back as JSON text, hence the quotes around a plain string.
  EXPECT_EQ(p.ExecutaScript("document.getElementById('texto').innerText"),
            "\"Ciência da Operação\"");
  EXPECT_EQ(p.ExecutaScript("({a: [1, 'x\"y'], b: null})"), "{\"a\":[1,\"x\\\"y\"],\"b\":null}");
  EXPECT_EQ(p.ExecutaScript("undefined"), "null");
  EXPECT_EQ(p.ExecutaScript("encodeURI('a b')"), "\"a%20b\"");
  try {
    p.ExecutaScript("naoExiste.x");
    ADD_FAILURE() << "no error";
  } catch (const EPaginaWeb& e) {
    EXPECT_EQ(std::string(e.what()), "naoExiste is not defined");
  }
  try {
    p.Clica("inexistente");
    ADD_FAILURE() << "no error";
  } catch (const EPaginaWeb& e) {
    EXPECT_EQ(std::string(e.what()), "Elemento não encontrado: inexistente");
  }
  // The space and slash show the form encoding: 11 22/33 reaches the log as v=11+22%2F33.
  p.DefineValor("Campo", "11 22/33");
  EXPECT_EQ(p.ExecutaScript("document.getElementById('Campo').value"), "\"11 22/33\"");
  p.Clica("Botao");
  ASSERT_EQ(EsperaCarga(p), std::optional<bool>(true));
  EXPECT_EQ(p.ExecutaScript("document.title"), "\"Segunda\"");
  EXPECT_EQ(srv.Pedidos(), "/pagina.html\n/segunda.html?v=11+22%2F33\n");
}

TEST(PaginaWebNavegador, RefusesACertificateOfAnotherNameEvenFromTheTrustedAuthority) {
  EXIGE_NAVEGADOR();
  teste::TPastaTemporaria pasta;
  const std::string log = (pasta.Pasta() / "pedidos.log").string();
  teste_rede::TProcessoServidor outro(
      std::string(TESSALY_SOURCE_DIR) + "/platform/web/testdata/servidor_paginas.py",
      {"--cert", teste_rede::Pki().P("servidor-outro-nome.pem"), "--key",
       teste_rede::Pki().P("servidor-outro-nome.key"), "--pasta", "testdata/paginas", "--log",
       log});
  // Without this the load would fail for an unknown authority and prove nothing about the name.
  TServidorPaginas confiavel("testdata/paginas", log);  // trusts the tests' authority
  TPaginaWebEngine p;
  p.show();
  p.Navega("https://127.0.0.1:" + std::to_string(outro.Porta) + "/pagina.html");
  const auto ok = EsperaCarga(p);
  // A timeout is not a refusal, and ok is dereferenced next.
  ASSERT_TRUE(ok.has_value());
  EXPECT_FALSE(*ok);
  EXPECT_EQ(teste_rede::LerArquivo(log), "") << "no request got through";
}

}  // namespace
