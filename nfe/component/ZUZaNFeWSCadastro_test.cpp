/*
 * Runs both services against scripted replies and checks the parsed results, the requests sent and
 * the files left on disk. Helper functions build the reply XML, Responder queues it under a
 * service name, and SetUp points nfe at the test server. Replies must be queued before the call,
 * and Requisicoes is read after it to see what was really sent.
 */
#include "nfe/component/ZUZaNFeWSCadastro.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "nfe/component/ZUZaNFe.h"

namespace {

using teste_sefaz::TRespostaSefaz;

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";

// Only the IE and the name vary, so tests can tell records apart by those two fields.
std::string InfCad(const std::string& ie, const std::string& xNome) {
  return "<infCad><IE>" + ie +
         "</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
         "<indCredCTe>4</indCredCTe><xNome>" +
         xNome +
         "</xNome><ender><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>3550308"
         "</cMun><xMun>SAO PAULO</xMun><CEP>1001000</CEP></ender></infCad>";
}

// The cUF follows uf in two cases only: "MT" gives 51 and anything else gives 35. Extend it before
// using a third state.
std::string RetConsCad(int cStat, const std::string& uf, const std::string& cads) {
  return "<retConsCad xmlns=\"" + kNs +
         "\" versao=\"2.00\"><infCons><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Consulta cadastro com ocorrência</xMotivo><UF>" +
         uf + "</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-12-15T10:00:00-03:00</dhCons><cUF>" +
         (uf == "MT" ? "51" : "35") + "</cUF>" + cads + "</infCons></retConsCad>";
}

class CadastroTest : public teste_sefaz::TSefazFixture {
 protected:
  // The base fixture is set up first, because Apontar needs its server to be ready.
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(nfe);
  }
  TZUZaNFe nfe;
};

TEST_F(CadastroTest, SeveralEstablishmentsAreRead) {
  Sefaz().Responder(
      "ConsCad",
      {TRespostaSefaz::ComCorpo(RetConsCad(112, "SP",
                                           InfCad("110042490114", "EMPRESA TESTE LTDA") +
                                               InfCad("110042490115", "EMPRESA TESTE FILIAL")))});
  TNFeConsultaCadastro& c = nfe.WebServices().ConsultaCadastro();
  c.SetIE("110042490114");
  // Setting the CNPJ must drop the IE set just before. The empty CNPJ that follows clears the last
  // identifier, which the scripted reply does not depend on.
  c.SetCNPJ("11222333000181");
  EXPECT_EQ(c.IE(), "");
  c.SetCNPJ("");
  ASSERT_TRUE(c.Executar());
  EXPECT_EQ(c.cStat, 112);
  EXPECT_EQ(c.cUF, 35);
  ASSERT_EQ(c.RetConsCad().InfCad().Count(), 2);
  // Index 1 is the second record, so this fails if the reader stops at the first or repeats it.
  EXPECT_EQ(c.RetConsCad().InfCad().GetItem(1).IE, "110042490115");
  EXPECT_EQ(c.RetConsCad().InfCad().GetItem(1).xNome, "EMPRESA TESTE FILIAL");
  auto r = Sefaz().Requisicoes("ConsCad");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Caminho, "/ws/cadconsultacadastro4.asmx");
  // Outside MT, nfeDadosMsg is itself the body element and carries the namespace.
  EXPECT_NE(r[0].Corpo.find("<nfeDadosMsg xmlns="), std::string::npos);
}

TEST_F(CadastroTest, MatoGrossoTakesItsOwnBodyElementForThatCallOnly) {
  Sefaz().Responder(
      "ConsCad",
      {TRespostaSefaz::ComCorpo(RetConsCad(111, "MT", InfCad("131234567", "EMPRESA MT")))});
  TNFeConsultaCadastro& c = nfe.WebServices().ConsultaCadastro();
  // Lower case on purpose: the MT rule has to match however the state was typed.
  c.UF = "mt";
  c.SetCNPJ("11222333000181");
  ASSERT_TRUE(c.Executar());
  EXPECT_EQ(c.RetConsCad().InfCad().Count(), 1);
  // Checked after the call, when EncerrarServico must have restored the usual element; the request
  // below shows that the other one was sent.
  EXPECT_EQ(c.BodyElement(), "nfeDadosMsg");
  auto r = Sefaz().Requisicoes("ConsCad");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].Corpo.find("<soap12:Body><consultaCadastro xmlns="), std::string::npos);
  // Inside consultaCadastro the wrapper has no namespace of its own, unlike the other states'
  // form. The body is printed on failure.
  EXPECT_NE(r[0].Corpo.find("><nfeDadosMsg><ConsCad"), std::string::npos) << r[0].Corpo;
}

// tpAmb and indOp are fixed whatever the operation; tests vary the status, the text and the
// optional dadosCsc block.
std::string RetAdmCsc(int cStat, const std::string& xMotivo, const std::string& dados = "") {
  return "<retAdmCscNFCe xmlns=\"" + kNs +
         "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo>" + dados + "</retAdmCscNFCe>";
}

TEST_F(CadastroTest, CscQueryNewAndRevokeAreReadAndNoCodeReachesTheDisk) {
  nfe.Configuracoes().Geral().SetModeloDF(TpcnModeloDF::moNFCe);
  nfe.Configuracoes().WebServices().SetUF("AM");
  // Saving is switched on in both places, otherwise finding no code on disk would prove nothing
  // about the empty GravarRequisicao and GravarRetorno.
  nfe.Configuracoes().Geral().SetSalvar(true);
  nfe.Configuracoes().WebServices().SetSalvar(true);
  const std::string codigo = "A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6";
  // One reply for each of the four calls below, in the same order: query, new, revoke, refused
  // revoke.
  Sefaz().Responder("admCscNFCe",
                    {TRespostaSefaz::ComCorpo(RetAdmCsc(150, "CSC consultado",
                                                        "<dadosCsc><idCsc>1</idCsc><codigoCsc>" +
                                                            codigo + "</codigoCsc></dadosCsc>")),
                     TRespostaSefaz::ComCorpo(RetAdmCsc(151, "Novo CSC gerado",
                                                        "<dadosCsc><idCsc>2</idCsc><codigoCsc>" +
                                                            codigo + "</codigoCsc></dadosCsc>")),
                     TRespostaSefaz::ComCorpo(RetAdmCsc(152, "CSC revogado")),
                     TRespostaSefaz::ComCorpo(RetAdmCsc(154, "Rejeição: CSC inexistente"))});
  // The service object is held by reference, but its result is fetched again for each check
  // because Clear replaces it.
  TAdministrarCSCNFCe& a = nfe.WebServices().AdministrarCSCNFCe();
  ASSERT_TRUE(nfe.AdministrarCSC("11222333", TpcnIndOperacao::ioConsultaCSC, 0, ""));
  ASSERT_EQ(a.retAdmCSCNFCe().dadosCsc.Count(), 1);
  EXPECT_EQ(a.retAdmCSCNFCe().dadosCsc.Items(0).codigoCsc, codigo);
  ASSERT_TRUE(nfe.AdministrarCSC("11222333", TpcnIndOperacao::ioNovoCSC, 0, ""));
  EXPECT_EQ(a.retAdmCSCNFCe().dadosCsc.Items(0).idCsc, 2);
  // Here the code travels in the request, so the disk check covers that direction as well as the
  // replies.
  ASSERT_TRUE(nfe.AdministrarCSC("11222333", TpcnIndOperacao::ioRevogaCSC, 2, codigo));
  EXPECT_EQ(a.retAdmCSCNFCe().cStat, 152);
  // Status 154 lies just past the accepted range, so the call fails with the reply's xMotivo as
  // the error text.
  EXPECT_EQ(teste::Falha(
                [&] { nfe.AdministrarCSC("11222333", TpcnIndOperacao::ioRevogaCSC, 9, codigo); }),
            "Rejeição: CSC inexistente");
  EXPECT_EQ(Sefaz().Requisicoes("admCscNFCe").size(), 4u);
  // Walks every subfolder, so a code is found wherever it was written. The iterator throws if the
  // docs folder is absent. The trace names the offending file.
  for (const auto& e : std::filesystem::recursive_directory_iterator(Sefaz().Pasta() + "/docs")) {
    if (!e.is_regular_file()) continue;
    SCOPED_TRACE(e.path().string());
    EXPECT_EQ(teste_rede::LerArquivo(e.path().string()).find(codigo), std::string::npos);
  }
}

}  // namespace
