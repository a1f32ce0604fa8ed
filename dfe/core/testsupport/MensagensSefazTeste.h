#pragma once
// Helpers of the SEFAZ message tests: fixtures, the official schemas through xmllint, signing
// with the test company's certificate and xmlsec1 as the outside referee of the signatures.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "dfe/core/ZEVaVArSSL.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"

namespace mensagens {

// Valid access keys of the test company (CNPJ 11222333000181), state 35, December 2026.
inline const std::string kChave55 = "35261211222333000181550010000001231123456780";
inline const std::string kChave55b = "35261211222333000181550010000001241123456788";
inline const std::string kChave65 = "35261211222333000181650010000001251123456788";
// Series 920: an issuer identified by CPF (11144477735), "000" in front of it in the key.
inline const std::string kChaveCPF = "35261200011144477735559200000001261123456783";

inline std::string LerTestdata(const std::string& Nome) {
  std::ifstream f("testdata/" + Nome, std::ios::binary);
  EXPECT_TRUE(f.good()) << "fixture ausente: " << Nome;
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline std::string ArquivoTemporario(const std::string& Nome, const std::string& Conteudo) {
  const std::string caminho =
      ::testing::TempDir() + "mensagens_" + std::to_string(getpid()) + "_" + Nome;
  std::ofstream(caminho, std::ios::binary | std::ios::trunc) << Conteudo;
  return caminho;
}

// Exit status and output (both streams) of a command.
inline int Rodar(const std::string& Comando, std::string& Saida) {
  Saida.clear();
  FILE* p = popen((Comando + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) Saida.append(buf.data(), n);
  const int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Empty when xmllint validates the text against the official schema; else its complaint.
inline std::string ErrosXsd(const std::string& Xml, const std::string& Xsd) {
  const std::string arq = ArquivoTemporario("xsd.xml", Xml);
  std::string saida;
  const int rc = Rodar("xmllint --noout --nonet --schema " + std::string(TESSALY_SOURCE_DIR) +
                           "/Schemas/NFe/" + Xsd + " " + arq,
                       saida);
  std::remove(arq.c_str());
  return rc == 0 ? "" : saida;
}

// Empty when xmlsec1 verifies every signature of the element named by IdNo against the test
// authority (or the one given); else its output.
inline std::string ErrosAssinatura(const std::string& Xml, const std::string& IdNo,
                                   const std::string& Autoridade = teste::Certificados().CaCrt) {
  const std::string arq = ArquivoTemporario("sig.xml", Xml);
  std::string saida;
  const int rc = Rodar(
      "xmlsec1 --verify --id-attr:Id " + IdNo + " --trusted-pem " + Autoridade + " " + arq, saida);
  std::remove(arq.c_str());
  return rc == 0 ? "" : saida;
}

// A facade loaded with the test company's certificate, signing with libxml2.
struct TAssinador {
  TDFeSSL ssl;
  TAssinador() {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetArquivoPFX(teste::Certificados().EmpresaPfx);
    ssl.SetSenha(teste::Certificados().Senha);
  }
  std::string Assinar(const std::string& Xml, const std::string& Doc, const std::string& Inf) {
    return ssl.Assinar(Xml, Doc, Inf);
  }
};

}  // namespace mensagens
