#pragma once
// Text helpers and the outside referee shared by the tests of the XML-signing back ends.

#include <cstddef>
#include <string>

#include "platform/crypto/testsupport/CertificadosTeste.h"

namespace teste {

// The text with the first occurrence of `de` replaced (unchanged when there is none).
inline std::string Substituir(std::string s, const std::string& de, const std::string& para) {
  size_t p = s.find(de);
  if (p != std::string::npos) s.replace(p, de.size(), para);
  return s;
}

// How many times `sub` starts in the text (overlaps counted).
inline size_t Contar(const std::string& s, const std::string& sub) {
  size_t n = 0;
  for (size_t p = s.find(sub); p != std::string::npos; p = s.find(sub, p + 1)) ++n;
  return n;
}

// xmlsec1 verifies the signed NF-e in the file against the test authority; raises
// std::runtime_error (with xmlsec1's output) when it does not.
inline void VerificarNFeComXmlsec1(const std::string& arquivo) {
  Executar("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + Certificados().CaCrt + " " +
           arquivo);
}

}  // namespace teste
