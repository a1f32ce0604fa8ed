#include "cte/model/pcteCTeW.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "cte/model/testsupport/CTeExemplo.h"

namespace {

using namespace cte;

const char kCSRT[] = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

// Writes a fixture document as the collection does: once for the key, then with its QR code.
std::string Escrever(TCTe& c, TCTeW& W) {
  W.IdCSRT = 1;
  W.CSRT = kCSRT;
  W.GerarXml();
  if (c.infCTe.versao == 4) {
    c.infCTeSupl.qrCodCTe = QRCodeDeTeste(W.ChaveCTe());
    W.GerarXml();
  }
  return W.Gerador.ArquivoFormatoXML;
}

TEST(TCTeWFixtures, CadaModeloModalELayoutGeraAssinaEValida) {
  FixarFusoDosTestesCTe();
  std::vector<TDocumentoEsquema> lote;
  for (const TCasoCTe& caso : CasosDoEscritorCTe()) {
    SCOPED_TRACE(caso.name);
    TCTe c;
    PreencherCTeRodoviario(c, caso.versao);
    caso.preparar(c);
    TCTeW W(c);
    const std::string xml = Escrever(c, W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
    const std::string golden = LerFixtureCTe(std::string("escritor/") + caso.golden);
    EXPECT_EQ(LinhasXml(xml), LinhasXml(golden));
    const std::string assinado = AssinarCTeDeTeste(xml);
    EXPECT_EQ(VerificarAssinaturaCTe(assinado), "");
    // The repository holds the 4.00 schemas: the older layouts are held to their golden files,
    // and the modal groups of 3.00, which 4.00 kept as they were, to the modal schemas as well.
    if (caso.versao == 4) lote.push_back({caso.name, assinado, EsquemaDoCTe(assinado)});
    std::string modal;
    const std::string esquemaModal = EsquemaDoModal(assinado, modal);
    if (!esquemaModal.empty() && caso.versao >= 3)
      lote.push_back({std::string(caso.name) + " (modal)", modal, esquemaModal});
  }
  const std::vector<std::string> relatos = ValidarLoteNoEsquemaCTe(lote);
  for (std::size_t i = 0; i < lote.size(); ++i) EXPECT_EQ(relatos[i], "") << lote[i].nome;
}

}  // namespace
