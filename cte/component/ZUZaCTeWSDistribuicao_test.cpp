#include "cte/component/ZUZaCTeWSDistribuicao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/testsupport/CTeEventosFixtures.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"

namespace cte {
namespace {

using teste::Falha;
using teste_sefaz::TDistribuicaoSefaz;
using teste_sefaz::TRespostaSefaz;
namespace fs = std::filesystem;
namespace fx = teste_cte_eventos;

const std::string kCNPJ = "11222333000181";
using fx::Entre;

class TDistribuicaoCTeTest : public teste_sefaz::TSefazFixture {
 protected:
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(c);
    c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
    // only the documents, not the request and reply logs
    c.Configuracoes().Geral().SetSalvar(false);
  }
  // Every file under Pasta()/docs, by name without folder.
  std::vector<std::string> Arquivos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(Sefaz().Pasta()))
      if (e.is_regular_file()) {
        const std::string n = e.path().filename().string();
        if (n.rfind("req-", 0) != 0 && n != "roteiro.json" && n != "estado.txt" && n[0] != '.')
          r.push_back(fs::relative(e.path(), Sefaz().Pasta() + "/docs").string());
      }
    std::sort(r.begin(), r.end());
    return r;
  }
  TZUZaCTe c;
};

// The screen's loop: after the last NSU, again from the reply's last NSU, until the maximum.
// Every docZip was gzipped and Base64-encoded by the loopback SEFAZ (Python); each layout sends
// its envelope (header in 3.00, none in 4.00); the processed CT-e and the processed event land in
// their folders under their names, the summary is not saved, and both signatures hold.
TEST_F(TDistribuicaoCTeTest, LacoAteMaxNSUGravaDocumentosEEventos) {
  const std::string chave = fx::Chave("3526121122233300018157001000000123110203040");
  const std::string outra = fx::Chave("3526121122233300018157001000000124110203041");
  const std::string proc = fx::ProcCTeAssinado(c, chave);
  const std::string evento = fx::ProcEventoCTeAssinado(c, chave);
  const std::string idEvento = "610110" + chave + "001";
  const struct {
    const char* name;
    TVersaoCTe versao;
    std::string cabecalho;
  } casos[] = {
      {"3.00", TVersaoCTe::ve300,
       "<soap12:Header><cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/"
       "CTeDistribuicaoDFe\"><cUF>35</cUF><versaoDados>1.00</versaoDados></cteCabecMsg>"
       "</soap12:Header>"},
      {"4.00", TVersaoCTe::ve400, ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    Sefaz().Limpar();
    c.Configuracoes().Geral().SetVersaoDF(k.versao);
    Sefaz().Responder("cte:distDFeInt",
                      {TDistribuicaoSefaz(138, "000000000000002", "000000000000003")
                           .Doc("000000000000001", "procCTe_v4.00.xsd", proc)
                           .Doc("000000000000002", "resCTe_v1.00.xsd", fx::ResCTe(outra))
                           .Resposta(),
                       TDistribuicaoSefaz(138, "000000000000003", "000000000000003")
                           .Doc("000000000000003", "procEventoCTe_v4.00.xsd", evento)
                           .Resposta()});
    std::string ult = "0";
    std::vector<std::string> nomes;
    TDistribuicaoDFe& d = c.WebServices().DistribuicaoDFe();
    for (int volta = 0; volta < 5; ++volta) {
      ASSERT_TRUE(c.DistribuicaoDFePorUltNSU(35, kCNPJ, ult));
      EXPECT_EQ(d.retDistDFeInt().cStat, 138);
      nomes.insert(nomes.end(), d.ListaArqs().begin(), d.ListaArqs().end());
      for (const auto& doc : d.Documentos()) {
        EXPECT_TRUE(doc.AssinaturaValida) << doc.NomeArq << ": " << doc.MsgAssinatura;
      }
      ult = d.retDistDFeInt().ultNSU;
      if (ult >= d.retDistDFeInt().maxNSU) break;
    }
    EXPECT_EQ(nomes,
              (std::vector<std::string>{chave + "-cte.xml", idEvento + "-procEventoCTe.xml"}));
    EXPECT_EQ(d.NomeArq(), idEvento + "-procEventoCTe.xml");

    auto r = Sefaz().Requisicoes("cte:distDFeInt");
    ASSERT_EQ(r.size(), 2u);
    const std::string ns = "http://www.portalfiscal.inf.br/cte/wsdl/CTeDistribuicaoDFe";
    EXPECT_EQ(r[0].Corpo,
              fx::kDecl + fx::kSoap + k.cabecalho + "<soap12:Body><cteDistDFeInteresse xmlns=\"" +
                  ns +
                  "\"><cteDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" "
                  "versao=\"1.00\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181"
                  "</CNPJ><distNSU><ultNSU>000000000000000</ultNSU></distNSU></distDFeInt>"
                  "</cteDadosMsg></cteDistDFeInteresse></soap12:Body></soap12:Envelope>");
    EXPECT_EQ(Entre(r[1].Corpo, "<ultNSU>", "</ultNSU>"), "000000000000002");
    EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + ns + "/cteDistDFeInteresse\"");

    // the documents as they were compressed, each in its download folder
    EXPECT_EQ(Arquivos(),
              (std::vector<std::string>{chave + "-cte.xml", idEvento + "-procEventoCTe.xml"}));
    EXPECT_EQ(Doc(chave + "-cte.xml"), fx::kDecl + proc);
    EXPECT_EQ(Doc(idEvento + "-procEventoCTe.xml"), fx::kDecl + evento);
  }
}

// The download folders: by the document's own date (October and November, whatever today is)
// with the month separation, and the literals of documents and events with the event's short
// name. (The dates were changed after signing; the folders do not depend on the signature.)
TEST_F(TDistribuicaoCTeTest, PastasPorDataDeEmissaoELiterais) {
  const std::string chave = fx::Chave("3526121122233300018157001000000123110203040");
  TArquivosConfCTe& arq = c.Configuracoes().Arquivos();
  arq.SetEmissaoPathCTe(true);
  arq.SetSepararPorMes(true);
  arq.SetAdicionarLiteral(true);
  const std::string outubro =
      fx::Substituir(fx::ProcCTeAssinado(c, chave), "<dhEmi>2026-12-10", "<dhEmi>2026-10-10");
  const std::string novembro = fx::Substituir(fx::ProcEventoCTeAssinado(c, chave),
                                              "<dhEvento>2026-12-11", "<dhEvento>2026-11-11");
  Sefaz().Responder("cte:distDFeInt", {TDistribuicaoSefaz(138, "2", "2")
                                           .Doc("1", "procCTe_v4.00.xsd", outubro)
                                           .Doc("2", "procEventoCTe_v4.00.xsd", novembro)
                                           .Resposta()});
  ASSERT_TRUE(c.DistribuicaoDFePorUltNSU(35, kCNPJ, ""));
  std::vector<std::string> caminhos;
  for (const auto& e : fs::recursive_directory_iterator(Sefaz().Pasta() + "/docs"))
    if (e.is_regular_file())
      caminhos.push_back(fs::relative(e.path(), Sefaz().Pasta() + "/docs").string());
  std::sort(caminhos.begin(), caminhos.end());
  EXPECT_EQ(caminhos, (std::vector<std::string>{"202610/Down/" + chave + "-cte.xml",
                                                "202611/Evento/PrestDesacordo/610110" + chave +
                                                    "001-procEventoCTe.xml"}));
}

// A refusal for improper use raises its reason; the reply stays readable.
TEST_F(TDistribuicaoCTeTest, Status656LevantaComRespostaLegivel) {
  Sefaz().Responder("cte:distDFeInt", {TDistribuicaoSefaz(656, "000000000000000", "000000000000000",
                                                          "Rejeicao: Consumo Indevido")
                                           .Resposta()});
  EXPECT_EQ(Falha([&] { c.DistribuicaoDFePorUltNSU(35, kCNPJ, "7"); }),
            "Rejeicao: Consumo Indevido");
  const TDistribuicaoDFe& d = c.WebServices().DistribuicaoDFe();
  EXPECT_EQ(d.retDistDFeInt().cStat, 656);
  EXPECT_EQ(d.retDistDFeInt().xMotivo, "Rejeicao: Consumo Indevido");
  EXPECT_TRUE(d.ListaArqs().empty());
  EXPECT_EQ(c.Status(), TStatusZUZaCTe::stCTeIdle);
}

// Keys and Ids from outside never become paths: a document whose key or event Id is not the
// checked digits is refused (and listed), the documents around it are saved as usual, and no
// file appears anywhere but under its own name.
TEST_F(TDistribuicaoCTeTest, ChaveEIdHostisNaoSaemDaPasta) {
  const std::string chave = fx::Chave("3526121122233300018157001000000123110203040");
  const std::string boa = fx::ProcCTeAssinado(c, chave);
  // 44 characters that climb out of the folder; a key with a wrong check digit
  const std::string fuga = "../../../../../../../../tmp/cte-fuga-teste-x";
  ASSERT_EQ(fuga.size(), 44u);
  std::string ruim = fx::Substituir(boa, "Id=\"CTe" + chave, "Id=\"CTe" + fuga);
  std::string digito = chave;
  digito[43] = digito[43] == '9' ? '0' : static_cast<char>(digito[43] + 1);
  std::string semDigito = fx::Substituir(boa, "Id=\"CTe" + chave, "Id=\"CTe" + digito);
  std::string eventoRuim = fx::Substituir(fx::ProcEventoCTeAssinado(c, chave),
                                          "Id=\"ID610110" + chave, "Id=\"ID610110" + fuga);
  Sefaz().Responder("cte:distDFeInt", {TDistribuicaoSefaz(138, "4", "4")
                                           .Doc("1", "procCTe_v4.00.xsd", ruim)
                                           .Doc("2", "procCTe_v4.00.xsd", semDigito)
                                           .Doc("3", "procEventoCTe_v4.00.xsd", eventoRuim)
                                           .Doc("4", "procCTe_v4.00.xsd", boa)
                                           .Resposta()});
  ASSERT_TRUE(c.DistribuicaoDFePorUltNSU(35, kCNPJ, ""));
  const TDistribuicaoDFe& d = c.WebServices().DistribuicaoDFe();
  EXPECT_EQ(d.ListaArqs(), (std::vector<std::string>{chave + "-cte.xml"}));
  EXPECT_EQ(d.Recusados(),
            (std::vector<std::string>{"NSU 1: chave de acesso inválida, documento não gravado",
                                      "NSU 2: chave de acesso inválida, documento não gravado",
                                      "NSU 3: Id do evento inválido, documento não gravado"}));
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{chave + "-cte.xml"}));
  EXPECT_FALSE(fs::exists("/tmp/cte-fuga-teste-x-cte.xml"));
}

// A document whose signature fails is saved (it is what the authority delivered) but flagged,
// and the reply's message says so.
TEST_F(TDistribuicaoCTeTest, AssinaturaQueFalhaFicaMarcada) {
  const std::string chave = fx::Chave("3526121122233300018157001000000123110203040");
  const std::string alterado =
      fx::Substituir(fx::ProcCTeAssinado(c, chave), "TRANSPORTADORA TESTE", "TRANSPORTADORA OUTRA");
  Sefaz().Responder(
      "cte:distDFeInt",
      {TDistribuicaoSefaz(138, "1", "1").Doc("1", "procCTe_v4.00.xsd", alterado).Resposta()});
  ASSERT_TRUE(c.DistribuicaoDFePorUltNSU(35, kCNPJ, ""));
  const TDistribuicaoDFe& d = c.WebServices().DistribuicaoDFe();
  ASSERT_EQ(d.Documentos().size(), 1u);
  EXPECT_FALSE(d.Documentos()[0].AssinaturaValida);
  EXPECT_EQ(d.Documentos()[0].MsgAssinatura,
            "DigestValue não confere. Conteúdo de \"infCte\" foi alterado");
  EXPECT_EQ(d.Msg(), "Documento(s) localizado(s)\r\n" + chave +
                         "-cte.xml: assinatura não confere (DigestValue não confere. Conteúdo de "
                         "\"infCte\" foi alterado)");
  EXPECT_TRUE(ExisteDoc(chave + "-cte.xml"));
}

// One NSU goes as consNSU, 15 digits; with saving off nothing is written but the names are
// listed; the key is not served yet.
TEST_F(TDistribuicaoCTeTest, PorNSUSemGravarEPorChave) {
  const std::string chave = fx::Chave("3526121122233300018157001000000123110203040");
  c.Configuracoes().Arquivos().SetSalvar(false);
  Sefaz().Responder("cte:distDFeInt",
                    {TDistribuicaoSefaz(138, "123", "200")
                         .Doc("123", "procCTe_v4.00.xsd", fx::ProcCTeAssinado(c, chave))
                         .Resposta()});
  ASSERT_TRUE(c.DistribuicaoDFePorNSU(35, kCNPJ, "123"));
  auto r = Sefaz().Requisicoes("cte:distDFeInt");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Entre(r[0].Corpo, "<CNPJ>11222333000181</CNPJ>", "</distDFeInt>"),
            "<consNSU><NSU>000000000000123</NSU></consNSU>");
  EXPECT_EQ(c.WebServices().DistribuicaoDFe().ListaArqs(),
            (std::vector<std::string>{chave + "-cte.xml"}));
  EXPECT_TRUE(Arquivos().empty());

  EXPECT_EQ(Falha([&] { c.DistribuicaoDFePorChaveCTe(35, kCNPJ, chave); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  EXPECT_EQ(Falha([&] { c.DistribuicaoDFe(35, kCNPJ, "", "", chave); }),
            "Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
  EXPECT_EQ(Sefaz().Requisicoes("cte:distDFeInt").size(), 1u);
}

}  // namespace
}  // namespace cte
