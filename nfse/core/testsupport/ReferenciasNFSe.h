#pragma once
// The outside referees every provider's tests use (header-only): the golden request (what the
// loopback service received, kept as a file in the provider's testdata/), xmllint against a
// schema of the repository, xmlsec1 against the test authority, and the fixture texts every
// request must carry through unchanged. See nfse/providers/README.md.
//
//   teste_nfse::ConferirGolden(Servidor().Requisicoes("RecepcionarLoteRpsV3").at(0),
//                              kFonte + "/nfse/providers/ginfes/testdata/golden/lote.txt");
// With TESSALY_GRAVAR_GOLDEN set, the files are written instead of compared.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste_nfse {

// Characters every encoder treats apart, for the taker's name, the description and the reason.
inline constexpr const char* kTextoHostil = "Tom & Filhos <Ltda> \"X\" ]]> fim";

// The test PKI's certificate and signature values vary from run to run (its keys are made by each
// build), and so do the RSA signatures of a layout's fixed strings; the rest does not.
inline std::string SemValoresDaPki(const std::string& ATexto) {
  static const std::regex kVariavel(
      "(SignatureValue|X509Certificate|Assinatura|AssinaturaCancelamento)(>|&gt;)[^<&]*");
  return std::regex_replace(ATexto, kVariavel, "$1$2...");
}

// A digest over content that holds an inner signature (a batch of signed RPS) varies with the
// keys too: compared without digests, which xmlsec1 checks on every signed request anyway.
inline std::string SemDigestos(const std::string& ATexto) {
  static const std::regex kDigesto("(DigestValue)(>|&gt;)[^<&]*");
  return std::regex_replace(ATexto, kDigesto, "$1$2...");
}

// A request as the server received it: method, path, the headers that matter (SOAPAction shown
// even when empty, "(ausente)" when not sent), the content type and the body.
inline std::string PedidoComoTexto(const TRequisicaoNFSe& r) {
  std::string acao = "(ausente)";
  for (const auto& [k, v] : r.Cabecalhos)
    if (TextoIgualSemCaixa(k, "SOAPAction")) acao = "\"" + v + "\"";
  return r.Metodo + " " + r.Caminho + "\nSOAPAction: " + acao +
         "\nContent-Type: " + r.Cabecalho("Content-Type") + "\n\n" + SemValoresDaPki(r.Corpo) +
         "\n";
}

inline void ConferirGolden(const TRequisicaoNFSe& r, const std::string& AArquivo) {
  const std::string texto = PedidoComoTexto(r);
  if (std::getenv("TESSALY_GRAVAR_GOLDEN")) {
    std::ofstream(AArquivo, std::ios::binary) << texto;
    return;
  }
  EXPECT_EQ(SemDigestos(texto), SemDigestos(teste_rede::LerArquivo(AArquivo))) << AArquivo;
}

// A text in a file of the test's own; removed with the object.
struct TArquivoTeste {
  explicit TArquivoTeste(const std::string& ATexto) {
    std::string modelo = ::testing::TempDir() + "nfse_ref_XXXXXX";
    const int fd = mkstemp(modelo.data());
    if (fd >= 0) close(fd);
    Nome = modelo;
    std::ofstream(Nome, std::ios::binary) << ATexto;
  }
  ~TArquivoTeste() { std::remove(Nome.c_str()); }
  TArquivoTeste(const TArquivoTeste&) = delete;
  TArquivoTeste& operator=(const TArquivoTeste&) = delete;
  std::string Nome;
};

// Empty when xmllint validates the text against the schema (an absolute path), else its report.
inline std::string ValidarNoEsquema(const std::string& AXml, const std::string& AEsquema) {
  TArquivoTeste f(AXml);
  std::string saida;
  const int rc =
      teste_rede::Executar({"xmllint", "--noout", "--nonet", "--schema", AEsquema, f.Nome});
  if (rc == 0) return "";
  const std::string comando =
      "xmllint --noout --nonet --schema '" + AEsquema + "' " + f.Nome + " 2>&1";
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) saida += buf;
    pclose(p);
  }
  return saida.empty() ? "xmllint recusou" : saida;
}

// Empty when the request of ours equals a municipality's published message after canonical
// XML, without signatures and the attributes named (Ids); else the differences, published
// first (nfse/core/testsupport/c14n_comparar.py).
inline std::string DiferencaC14N(const std::string& ANosso, const std::string& APublicado,
                                 const std::vector<std::string>& ASemAtributos = {"Id", "id"}) {
  TArquivoTeste nosso(ANosso), publicado(APublicado);
  std::string comando = std::string("python3 ") + TESSALY_SOURCE_DIR +
                        "/nfse/core/testsupport/c14n_comparar.py " + nosso.Nome + " " +
                        publicado.Nome;
  for (const std::string& a : ASemAtributos) comando += " --sem-atributo '" + a + "'";
  std::string saida;
  int rc = -1;
  if (FILE* p = popen((comando + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) saida += buf;
    rc = pclose(p);
  }
  return rc == 0 ? "" : saida.empty() ? "c14n_comparar.py falhou" : saida;
}

// Empty when xmlsec1 verifies every signature of the text against the test authority, the
// references resolved through the Id attribute of the element ANo ("namespace:name" or name).
inline std::string VerificarAssinatura(const std::string& AXml, const std::string& ANo) {
  TArquivoTeste f(AXml);
  const int rc = teste_rede::Executar({"xmlsec1", "--verify", "--id-attr:Id", ANo, "--trusted-pem",
                                       teste_rede::Pki().P("ca.pem"), f.Nome});
  return rc == 0 ? "" : "xmlsec1 recusou:\n" + AXml;
}

}  // namespace teste_nfse
