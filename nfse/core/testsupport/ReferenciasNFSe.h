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
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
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

// Empty when xmlsec1 verifies each of the ANumero signatures of the text (every xmldsig
// Signature element, one run each: xmlsec1 checks only the first it finds) against the test
// authority, the references resolved through the Id or id attribute of the elements ANos; else
// what failed, or how many signatures the text holds. A negative ANumero: every signature the
// text holds, at least one.
inline std::string VerificarAssinaturas(const std::string& AXml,
                                        const std::vector<std::string>& ANos, int ANumero = -1) {
  const char* const kDsig = "http://www.w3.org/2000/09/xmldsig#";
  int n = 0;
  {
    TZUZaXmlDocument d;
    d.LoadFromXml(AXml);
    std::function<void(xmlNodePtr)> contar = [&](xmlNodePtr no) {
      for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE) continue;
        if (no->ns && no->ns->href &&
            std::string(reinterpret_cast<const char*>(no->name)) == "Signature" &&
            std::string(reinterpret_cast<const char*>(no->ns->href)) == kDsig)
          ++n;
        contar(no->children);
      }
    };
    contar(d.Root()->Internal());
  }
  if (ANumero < 0 ? n == 0 : n != ANumero)
    return std::to_string(n) + " assinaturas, esperadas " + std::to_string(ANumero) + ":\n" + AXml;
  TArquivoTeste f(AXml);
  for (int k = 1; k <= n; ++k) {
    std::vector<std::string> args = {
        "xmlsec1", "--verify", "--node-xpath",
        std::string("(//*[local-name()='Signature' and namespace-uri()='") + kDsig + "'])[" +
            std::to_string(k) + "]"};
    for (const std::string& no : ANos)
      for (const char* a : {"--id-attr:Id", "--id-attr:id"}) {
        args.push_back(a);
        args.push_back(no);
      }
    args.insert(args.end(), {"--trusted-pem", teste_rede::Pki().P("ca.pem"), f.Nome});
    if (teste_rede::Executar(args) != 0)
      return "xmlsec1 recusou a assinatura " + std::to_string(k) + ":\n" + AXml;
  }
  return "";
}

// Empty when xmlsec1 verifies every signature of the text (at least one) against the test
// authority, the references resolved through the Id attribute of the element ANo
// ("namespace:name" or name).
inline std::string VerificarAssinatura(const std::string& AXml, const std::string& ANo) {
  return VerificarAssinaturas(AXml, {ANo});
}

// Empty when a municipality's published message and ours say the same after C14N, signatures,
// Id attributes and the elements ASem left out (amostra_c14n.py: decimals compared as numbers);
// else the lines that differ.
inline std::string DiferencasDaPublicada(const std::string& APublicada, const std::string& ANossa,
                                         const std::vector<std::string>& ASem = {}) {
  TArquivoTeste publicada(APublicada), nossa(ANossa);
  std::vector<std::string> args = {
      "python3", std::string(TESSALY_SOURCE_DIR) + "/nfse/core/testsupport/amostra_c14n.py",
      publicada.Nome, nossa.Nome};
  for (const std::string& s : ASem) args.insert(args.end(), {"--sem", s});
  const std::string saida = teste_rede::Saida(args);
  return saida == "iguais\n" ? "" : saida.empty() ? "amostra_c14n.py falhou" : saida;
}

}  // namespace teste_nfse
