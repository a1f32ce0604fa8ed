/*
 * Exercises the provider table through a real component and factories that build named fake
 * providers, so that a provider's name tells which factory was chosen. The fixture fills the table
 * before a test and removes both of its providers afterwards, because the table is static and
 * would carry rows into the next test. The tests cover the choice by version, the listing, the
 * making of new objects and what the component does with the result.
 */
#include "nfse/core/TRAZeROVaZProviderManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/ProviderFalso.h"

namespace {

using teste_nfse::TProviderFalso;

TFabricaProviderNFSe Fabrica(const std::string& nome) {
  return [nome](TRAZeROVaZ&) { return std::make_shared<TProviderFalso>(nome); };
}

class TRAZeROVaZProviderManagerTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, TVersaoNFSe::ve202,
                                         Fabrica("Betha202"));
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, TVersaoNFSe::ve100,
                                         Fabrica("Betha"));
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proABase, std::nullopt,
                                         Fabrica("ABase201"));
  }
  void TearDown() override {
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proABase);
  }
  // Gives the name of the provider chosen for the pair, or "(nenhum)" for an empty pointer. The
  // cast relies on the factories registered here building TProviderFalso.
  std::string Escolha(TnfseProvedor p, TVersaoNFSe v) {
    comp.Configuracoes().Geral().SetProvedor(p);
    comp.Configuracoes().Geral().SetVersao(v);
    auto prov = TRAZeROVaZProviderManager::GetProvider(comp);
    return prov ? static_cast<TProviderFalso&>(*prov).Nome : "(nenhum)";
  }
  TRAZeROVaZ comp;
};

TEST_F(TRAZeROVaZProviderManagerTeste, SelectsTheClassOfProviderAndVersion) {
  struct Caso {
    const char* nome;
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    const char* esperado;
  };
  const Caso casos[] = {
      {"versioned provider, version 2.02", TnfseProvedor::proBetha, TVersaoNFSe::ve202, "Betha202"},
      {"versioned provider, version 1.00", TnfseProvedor::proBetha, TVersaoNFSe::ve100, "Betha"},
      {"a version the provider lacks", TnfseProvedor::proBetha, TVersaoNFSe::ve201, "(nenhum)"},
      {"a provider of every version, 1.00", TnfseProvedor::proABase, TVersaoNFSe::ve100,
       "ABase201"},
      {"a provider of every version, 2.04", TnfseProvedor::proABase, TVersaoNFSe::ve204,
       "ABase201"},
      {"a provider nobody registered", TnfseProvedor::proTinus, TVersaoNFSe::ve101, "(nenhum)"},
      {"no provider", TnfseProvedor::proNenhum, TVersaoNFSe::ve100, "(nenhum)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Escolha(c.provedor, c.versao), c.esperado);
  }
}

TEST_F(TRAZeROVaZProviderManagerTeste, ListsWhatIsRegistered) {
  // Registered rows as "name version" ("*": every version), in name order.
  std::vector<std::string> lista;
  // The table is shared by the whole process, so rows of other providers are skipped rather than
  // assumed absent.
  for (const auto& [provedor, versao] : TRAZeROVaZProviderManager::Registrados())
    if (provedor == TnfseProvedor::proBetha || provedor == TnfseProvedor::proABase)
      lista.push_back(ProvedorToStr(provedor) + " " + (versao ? VersaoNFSeToStr(*versao) : "*"));
  // Registrados follows the order of the enum values; sorting the texts frees the check from that
  // order.
  std::sort(lista.begin(), lista.end());
  EXPECT_EQ(lista, (std::vector<std::string>{"ABase *", "Betha 1.00", "Betha 2.02"}));
}

TEST_F(TRAZeROVaZProviderManagerTeste, AVersionOfItsOwnWinsOverEveryVersion) {
  // Joins the every-version row instead of replacing it: 2.04 now finds its own row, while 2.03
  // finds none and falls back. TearDown's Remover drops both.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proABase, TVersaoNFSe::ve204,
                                       Fabrica("ABase204"));
  EXPECT_EQ(Escolha(TnfseProvedor::proABase, TVersaoNFSe::ve204), "ABase204");
  EXPECT_EQ(Escolha(TnfseProvedor::proABase, TVersaoNFSe::ve203), "ABase201");
}

TEST_F(TRAZeROVaZProviderManagerTeste, EachCallMakesANewProvider) {
  comp.Configuracoes().Geral().SetProvedor(TnfseProvedor::proABase);
  auto a = TRAZeROVaZProviderManager::GetProvider(comp);
  auto b = TRAZeROVaZProviderManager::GetProvider(comp);
  ASSERT_TRUE(a && b);
  // Both pointers are still held here, so the second object cannot have reused the first one's
  // address.
  EXPECT_NE(a.get(), b.get());
}

TEST_F(TRAZeROVaZProviderManagerTeste, TheComponentHoldsWhatTheManagerGives) {
  comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve202);
  ASSERT_TRUE(comp.Provider());
  auto antes = comp.Provider();
  comp.SetProvedor(TnfseProvedor::proNenhum, TVersaoNFSe::ve100);  // keeps the provider
  EXPECT_EQ(comp.Provider(), antes);
  // Betha has rows for 1.00 and 2.02 and no every-version row, so the lookup comes back empty and
  // the component is left without a provider.
  comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve201);  // none for that version
  EXPECT_FALSE(comp.Provider());
  try {
    comp.ConsultarSituacao("1");
    FAIL() << "ran without a provider";
  } catch (const ERAVeZAZaException& e) {
    EXPECT_STREQ(e.what(), "Nenhum provedor selecionado");
  }
}

}  // namespace
