#include "app/core/uCertificadosConfiaveis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "dfe/core/TDFeSSLHttpClass.h"
#include "platform/net/TConfiancaTLS.h"

namespace {

namespace fs = std::filesystem;

// The first `n` certificates of the installed ICP-Brasil chain, from certificate `de` on.
std::string Certificados(int de, int n) {
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/data/icp-brasil/icp-brasil.pem");
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string todo = ss.str(), fim = "-----END CERTIFICATE-----\n";
  std::string r;
  size_t p = 0;
  for (int i = 0; i < de + n; ++i) {
    const size_t a = todo.find("-----BEGIN CERTIFICATE-----", p);
    const size_t b = todo.find(fim, a) + fim.size();
    if (i >= de) r += todo.substr(a, b - a);
    p = b;
  }
  return r;
}

// An earlier installation kept the e-mail's authorities in a setting of its own: the first
// reading takes it into the one setting, so the e-mail keeps the trust it had and every other
// connection trusts the same.
TEST(CertificadosConfiaveis, TheOldEmailSettingIsTakenIntoTheSharedOneOnce) {
  struct TCaso {
    const char* name;
    bool compartilhado, antigo, iguais;
    size_t certificados;  // trusted after the reading
  } casos[] = {
      {"only the e-mail's", false, true, false, 2},
      {"both, the same file", true, true, true, 1},
      {"both, different files: joined", true, true, false, 3},
      {"only the shared one", true, false, false, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TSuiteFolder pasta;
    const std::string um = (pasta.Folder() / "um.pem").string();
    const std::string dois = (pasta.Folder() / "dois.pem").string();
    std::ofstream(um) << Certificados(0, 1);
    std::ofstream(dois) << Certificados(1, 2);
    if (c.compartilhado) TacUtils::escreveKey(TCertificadosConfiaveis::kChave, um);
    if (c.antigo)
      TacUtils::escreveKey(TCertificadosConfiaveis::kChaveEmailAntiga, c.iguais ? um : dois);
    const std::string arquivo = TCertificadosConfiaveis::Arquivo();
    EXPECT_EQ(TacUtils::leKey(TCertificadosConfiaveis::kChaveEmailAntiga, "ausente"), "ausente");
    EXPECT_EQ(TacUtils::leKey(TCertificadosConfiaveis::kChave, ""), arquivo);
    ASSERT_FALSE(arquivo.empty());
    EXPECT_EQ(TConfiancaTLS::Conteudo(arquivo).size(), c.certificados);
    // read again: the same, nothing joined twice
    EXPECT_EQ(TCertificadosConfiaveis::Arquivo(), arquivo);
    EXPECT_EQ(TConfiancaTLS::Conteudo(arquivo).size(), c.certificados);
    // the files named are left as they were
    EXPECT_EQ(TConfiancaTLS::Conteudo(um).size(), 1u);
    EXPECT_EQ(TConfiancaTLS::Conteudo(dois).size(), 2u);
  }
}

// The one setting reaches every client of the process: the HTTPS engines and, through the same
// store, the e-mail and the postal-code lookup.
TEST(CertificadosConfiaveis, AppliedOnceForEveryClientOfTheProcess) {
  TSuiteFolder pasta;
  const std::string um = (pasta.Folder() / "um.pem").string();
  std::ofstream(um) << Certificados(0, 1);
  TDFeSSLHttpClass::DefinirArquivoCA("");
  TCertificadosConfiaveis::Gravar(um);
  EXPECT_EQ(TConfiancaTLS::Adicional(), um);
  EXPECT_EQ(TDFeSSLHttpClass::ArquivoCA(), um);
  TDFeSSLHttpClass::DefinirArquivoCA("");
  TCertificadosConfiaveis::Aplicar();
  EXPECT_EQ(TConfiancaTLS::Adicional(), um);
  TCertificadosConfiaveis::Gravar("");
  EXPECT_EQ(TConfiancaTLS::Adicional(), "");
}

}  // namespace
