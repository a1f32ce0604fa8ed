/*
 * Runs the distribution query against a test server and checks the request sent, the files written
 * and the error raised for a bad status. RetDist builds a reply with its documents compressed and
 * encoded, the fixture points the component at the server with saving on, and Salvos reads back
 * the saved names. Each test queues its reply with Responder before it makes the call, then looks
 * at the service object, the recorded requests or the error text.
 */
#include "nfe/component/ZUZaNFeWSDistribuicao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

namespace {

using mensagens::kChave55;
using mensagens::kChave55b;
using teste_sefaz::TRespostaSefaz;

std::string Fixture(const std::string& nome) {
  return teste_rede::LerArquivo(std::string(TESSALY_SOURCE_DIR) + "/dfe/xml/testdata/" + nome);
}

std::string Trocar(std::string s, const std::string& de, const std::string& para) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, since an empty string matches at
  // every position.
  for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size())
    s.replace(p, de.size(), para);
  return s;
}

struct Doc {
  std::string NSU, schema, xml;
};

// An empty list leaves the lote element out altogether, as the 137 and 656 replies here do. The
// two counters, 5 and 9, are fixed and do not follow the documents passed.
std::string RetDist(const std::vector<Doc>& docs, int cStat = 138) {
  std::string r =
      "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2"
      "</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
      std::to_string(cStat) +
      "</cStat><xMotivo>Documento(s) localizado(s)</xMotivo><dhResp>2026-12-15T10:20:30-03:00"
      "</dhResp><ultNSU>000000000000005</ultNSU><maxNSU>000000000000009</maxNSU>";
  if (!docs.empty()) {
    r += "<loteDistDFeInt>";
    // Compression comes first and Base64 second, because raw gzip bytes could not stand inside an
    // XML element.
    for (const auto& d : docs)
      r += "<docZip NSU=\"" + d.NSU + "\" schema=\"" + d.schema + "\">" +
           CodificarBase64(CompactarGZip(d.xml)) + "</docZip>";
    r += "</loteDistDFeInt>";
  }
  return r + "</retDistDFeInt>";
}

class DistribuicaoTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(nfe);
    // Both switches are needed: two of the four files the first test expects are events, which the
    // second one governs.
    nfe.Configuracoes().Arquivos().SetSalvar(true);
    nfe.Configuracoes().Arquivos().SetSalvarEvento(true);
  }
  // Walks the subfolders too and returns bare names, so tests need not know the folder layout. The
  // iterator throws if the docs folder does not exist.
  std::vector<std::string> Salvos() {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Sefaz().Pasta() + "/docs"))
      // The request and reply files of the call itself are not documents.
      if (e.is_regular_file() && e.path().string().find("dist-dfe") == std::string::npos)
        r.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to make them comparable.
    std::sort(r.begin(), r.end());
    return r;
  }
  TZUZaNFe nfe;
};

// The key the first test swaps for kChave55b in two fixtures, so that the expected names carry two
// different keys.
const std::string kChaveFixture = "35261211222333000181550010000001241123456796";

TEST_F(DistribuicaoTest, FourKindsSavedUnderNamesFromCheckedKeysHostileOnesRefused) {
  const std::string resNFe = Fixture("dist_resNFe.xml");
  const std::string procNFe = Trocar(Fixture("dist_procNFe.xml"), kChaveFixture, kChave55b);
  const std::string resEvento = Trocar(Fixture("dist_resEvento.xml"), kChaveFixture, kChave55b);
  const std::string procEvento = Fixture("dist_procEventoNFe.xml");
  // A relative path in place of the key: it would climb out of the download folder if it ever
  // reached a file name.
  const std::string hostil = Trocar(resNFe, kChave55, "../../../../tmp/tessaly-hostil");
  // Keeps the first 43 digits and changes the last, so the length is right and only the check
  // digit fails.
  const std::string hostil2 = Trocar(resNFe, kChave55, kChave55.substr(0, 43) + "9");
  // One refused document is second and the other last, so NSU 3 to 5 prove that a refusal does not
  // stop the ones after it.
  Sefaz().Responder("distDFeInt", {TRespostaSefaz::ComCorpo(RetDist({
                                      {"000000000000001", "resNFe_v1.01.xsd", resNFe},
                                      {"000000000000002", "resNFe_v1.01.xsd", hostil},
                                      {"000000000000003", "procNFe_v4.00.xsd", procNFe},
                                      {"000000000000004", "resEvento_v1.01.xsd", resEvento},
                                      {"000000000000005", "procEventoNFe_v1.00.xsd", procEvento},
                                      {"000000000000006", "resNFe_v1.01.xsd", hostil2},
                                  }))});
  ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  TDistribuicaoDFe& d = nfe.WebServices().DistribuicaoDFe();
  // Names keep the order of the reply (NSU 1, 3, 4, 5). Only the events put digits around the key.
  EXPECT_EQ(d.ListaArqs, (std::vector<std::string>{kChave55 + "-resNFe.xml", kChave55b + "-nfe.xml",
                                                   "110111" + kChave55b + "01-resEventoNFe.xml",
                                                   "210210" + kChave55 + "01-procEventoNFe.xml"}));
  EXPECT_EQ(d.Recusados,
            (std::vector<std::string>{
                "NSU 000000000000002: chave de acesso inválida, documento não gravado",
                "NSU 000000000000006: chave de acesso inválida, documento não gravado"}));
  std::vector<std::string> esperado = d.ListaArqs;
  std::sort(esperado.begin(), esperado.end());
  // Equality also proves that no extra document was written under docs; the next check looks
  // outside it.
  EXPECT_EQ(Salvos(), esperado);
  EXPECT_FALSE(std::filesystem::exists("/tmp/tessaly-hostil-resNFe.xml"));
  // Refused documents stay in the parsed reply: six items against four names.
  EXPECT_EQ(d.retDistDFeInt().docZip().Count(), 6);

  auto r = Sefaz().Requisicoes("distDFeInt");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Caminho, "/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
  // The caller's "0" goes out padded with zeros to 15 digits, as "42" does in the next test.
  EXPECT_NE(r[0].Corpo.find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"),
            std::string::npos);
}

TEST_F(DistribuicaoTest, QueryByNsuAndByKeyAndAnEmptyReply) {
  Sefaz().Responder("distDFeInt", {TRespostaSefaz::ComCorpo(RetDist({}, 137))});
  ASSERT_TRUE(nfe.DistribuicaoDFePorNSU(35, "11222333000181", "42"));
  EXPECT_TRUE(nfe.WebServices().DistribuicaoDFe().ListaArqs.empty());
  ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
  ASSERT_TRUE(nfe.DistribuicaoDFePorChaveNFe(35, "11222333000181", kChave55));
  auto r = Sefaz().Requisicoes("distDFeInt");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NE(r[0].Corpo.find("<consNSU><NSU>000000000000042</NSU></consNSU>"), std::string::npos);
  EXPECT_NE(r[1].Corpo.find("<consChNFe><chNFe>" + kChave55 + "</chNFe></consChNFe>"),
            std::string::npos);
  // The queries, which may go twice, share a connection; the status between them does not.
  EXPECT_EQ(r[1].Porta, r[0].Porta);
  auto st = Sefaz().Requisicoes("consStatServ");
  ASSERT_EQ(st.size(), 1u);
  EXPECT_NE(st[0].Porta, r[0].Porta);
}

TEST_F(DistribuicaoTest, AFailureRaisesTheReason) {
  // 656 is neither 137 nor 138, so the call raises, and the message is the reply's reason with
  // nothing added.
  Sefaz().Responder("distDFeInt",
                    {TRespostaSefaz::ComCorpo(Trocar(RetDist({}, 656), "Documento(s) localizado(s)",
                                                     "Rejeição: Consumo Indevido"))});
  EXPECT_EQ(teste::Falha([&] { nfe.DistribuicaoDFePorUltNSU(35, "11222333000181", "0"); }),
            "Rejeição: Consumo Indevido");
}

}  // namespace
