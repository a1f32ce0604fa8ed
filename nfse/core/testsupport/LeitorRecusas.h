#pragma once
// What every NFS-e reader refuses as libxml2 does: a note declared in an encoding libxml2 does
// not know, and the note with a NUL byte. Header-only, for the tests of the providers.

#include <gtest/gtest.h>

#include <string>

#include "nfse/core/TRAZeROVaZ.h"

namespace teste_nfse {

// ADoc (a note the component's provider reads) reads; with an unknown encoding declared, or a NUL
// byte at APosicao (0-based), reading it raises the document layer's message.
inline void ConferirRecusasDoLeitor(TRAZeROVaZ& comp, const std::string& ADoc, size_t APosicao) {
  EXPECT_NO_THROW(comp.NotasFiscais().New().LerXML(ADoc));
  struct Caso {
    const char* nome;
    std::string xml, erro;
  } casos[] = {
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-DESCONHECIDA\"?>" + ADoc,
       "Erro ao ler o XML: codificação não suportada: \"X-DESCONHECIDA\""},
      {"NUL byte", ADoc.substr(0, APosicao) + std::string(1, '\0') + ADoc.substr(APosicao),
       "Erro ao ler o XML: caractere nulo na posição " + std::to_string(APosicao + 1)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      comp.NotasFiscais().New().LerXML(c.xml);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
  }
}

}  // namespace teste_nfse
