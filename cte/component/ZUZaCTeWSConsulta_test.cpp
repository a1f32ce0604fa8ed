/*
 * Runs Consultar against scripted answers and checks the request sent, the query's fields, the
 * loaded document and the files on disk. Each test queues its answers with Sefaz().Responder
 * before calling Consultar, then compares exact texts. Whether a CT-e is loaded decides the path
 * under test: with one, the document is updated or refused; without one, only the query's fields
 * and the extracted events matter.
 */
#include "cte/component/ZUZaCTeWSConsulta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/testsupport/CTeEventosFixtures.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"

namespace cte {
namespace {

using teste::Falha;
using teste_sefaz::TRespostaSefaz;
namespace fs = std::filesystem;
namespace fx = teste_cte_eventos;

// The key must satisfy ValidarChaveAcesso, or SetCTeChave would raise before a request is sent.
const std::string kChave = fx::Chave("3526121122233300018157001000000123110203040");
const std::string kNsCTe = "http://www.portalfiscal.inf.br/cte";
const std::string kNsDSig = "http://www.w3.org/2000/09/xmldsig#";
using fx::Entre;
using fx::RetConsSitCTe;

std::string ProtCTe(const std::string& digVal) { return fx::ProtCTe(kChave, digVal); }

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" ends instead of growing forever. The searched text must not be
// empty, since it would match at every step without end.
std::string TrocarTodos(std::string s, const std::string& de, const std::string& para) {
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
    s.replace(p, de.size(), para);
  return s;
}

// GoogleTest builds a new fixture for each test, so documents, settings and query results in c do
// not pass from one test to the next.
class TConsultaCTeTest : public teste_sefaz::TSefazFixture {
 protected:
  // The base SetUp runs first because Sefaz() is used right after it. Version 4.00 selects the
  // CTeConsultaV4 service that the first test expects. Turning off Salvar under Geral does not
  // stop the document files, which depend on Salvar under Arquivos.
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(c);
    c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
    c.Configuracoes().Geral().SetSalvar(false);
  }
  // Returns the digest of the signed document so that a test can put the same value in the
  // protocol and pass the digest check.
  std::string CarregarCTe() {
    EXPECT_TRUE(c.Conhecimentos().LoadFromString(fx::CTeAssinado(c, kChave)));
    return c.Conhecimentos().Items(0).CTe().signature.DigestValue;
  }
  // Directory order is unspecified, so the names are sorted before comparison. Folders are dropped
  // from the result, and the "docs" folder must exist, since the iterator throws otherwise.
  std::vector<std::string> Arquivos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(Sefaz().Pasta() + "/docs"))
      if (e.is_regular_file()) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
  TZUZaCTe c;
};

// 100 for a loaded CT-e: the query goes in the environment of that document, keeps it loaded,
// gives it the protocol and the processed-document text, and saves it.
TEST_F(TConsultaCTeTest, Status100AtualizaODocumentoDaChave) {
  const std::string digest = CarregarCTe();
  // the document is of homologation whatever the settings say
  c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  Sefaz().Responder(
      "consSitCTe",
      {TRespostaSefaz::ComCorpo(RetConsSitCTe(100, "Autorizado o uso do CT-e", ProtCTe(digest)))});
  ASSERT_TRUE(c.Consultar(kChave));
  ASSERT_EQ(c.Conhecimentos().Count(), 1);
  auto r = Sefaz().Requisicoes("consSitCTe");
  ASSERT_EQ(r.size(), 1u);
  const std::string ns = "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4";
  // The whole body is compared, so order, namespaces and spacing count too. The tpAmb of 2 is the
  // document's environment, which shows that the production setting was not used.
  EXPECT_EQ(r[0].Corpo, fx::kDecl + fx::kSoap + "<soap12:Body><cteDadosMsg xmlns=\"" + ns +
                            "\"><consSitCTe xmlns=\"" + kNsCTe +
                            "\" versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chCTe>" +
                            kChave +
                            "</chCTe></consSitCTe></cteDadosMsg></soap12:Body>"
                            "</soap12:Envelope>");
  EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + ns + "/cteConsultaCT\"");

  const TCTeConsulta& q = c.WebServices().Consulta();
  EXPECT_EQ(q.Protocolo(), "135260000000001");
  EXPECT_EQ(q.cStat(), 100);
  Conhecimento& doc = c.Conhecimentos().Items(0);
  EXPECT_EQ(doc.CTe().procCTe.nProt, "135260000000001");
  EXPECT_EQ(doc.CTe().procCTe.cStat, 100);
  // The protocol alone would not prove the wrapping: the stored text must now have cteProc as its
  // wrapper, with version and namespace.
  EXPECT_EQ(Entre(doc.XMLOriginal(), "<cteProc", ">"), " versao=\"4.00\" xmlns=\"" + kNsCTe + "\"");
  EXPECT_NE(doc.XMLOriginal().find(ProtCTe(digest)), std::string::npos) << doc.XMLOriginal();
  // A single file is expected because the answer holds no event, so no "-CTeDFe.xml" is built.
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{kChave + "-cte.xml"}));
  EXPECT_EQ(teste_rede::LerArquivo(doc.CalcularNomeArquivoCompleto()), doc.XMLOriginal());
}

// A digest other than the document's is refused and the document stays as it was.
TEST_F(TConsultaCTeTest, DigestDiferenteLevantaSemAlterar) {
  CarregarCTe();
  // Both digests are non-empty and differ, which the check needs in order to raise. The test also
  // relies on ValidarDigest being on, without setting it.
  Sefaz().Responder("consSitCTe", {TRespostaSefaz::ComCorpo(RetConsSitCTe(
                                      100, "Autorizado o uso do CT-e", ProtCTe("outro=")))});
  // The expected text starts with what TextoErro returns; the reason raised in AtualizarDocumento
  // follows on its own line.
  EXPECT_EQ(Falha([&] { c.Consultar(kChave); }),
            "WebService Consulta Situação CT-e:\r\n- Inativo ou Inoperante tente novamente.\r\n"
            "DigestValue do documento " +
                kChave + " não confere.");
  // An empty protocol and an empty folder show that the check came before both the update and the
  // saving.
  EXPECT_TRUE(c.Conhecimentos().Items(0).CTe().procCTe.nProt.empty());
  EXPECT_TRUE(Arquivos().empty());
}

// The old-style cancellation and a cancellation event both give the cancellation's protocol;
// a status neither processed nor cancelled changes nothing.
TEST_F(TConsultaCTeTest, ProtocoloDoCancelamentoEStatusNaoProcessado) {
  // No CT-e is loaded, so the "x=" digest is never compared. The three answers serve the three
  // queries below in order: retCancCTe, a cancellation event, then a rejection.
  Sefaz().Responder(
      "consSitCTe",
      {TRespostaSefaz::ComCorpo(RetConsSitCTe(
           101, "Cancelamento de CT-e homologado",
           ProtCTe("x=") +
               "<retCancCTe versao=\"4.00\"><infCanc><tpAmb>2</tpAmb><cStat>101</cStat><xMotivo>"
               "Cancelamento homologado</xMotivo><chCTe>" +
               kChave +
               "</chCTe><dhRecbto>2026-12-12T10:00:00-03:00</dhRecbto><nProt>135260000000099"
               "</nProt></infCanc></retCancCTe>")),
       TRespostaSefaz::ComCorpo(
           RetConsSitCTe(101, "Cancelamento de CT-e homologado",
                         ProtCTe("x=") +
                             "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento "
                             "Id=\"ID110111" +
                             kChave + "01\"><tpEvento>110111</tpEvento></infEvento></eventoCTe>" +
                             fx::RetEventoCTe(kChave, 135, "Cancelamento registrado", "110111",
                                              "135260000000055") +
                             "</procEventoCTe>")),
       TRespostaSefaz::ComCorpo(
           RetConsSitCTe(217, "Rejeicao: CT-e nao consta na base de dados da SEFAZ", ""))});
  ASSERT_TRUE(c.Consultar(kChave));
  // The answer also carries an authorisation protocol; the one ending in 099 shows that the
  // cancellation takes precedence.
  EXPECT_EQ(c.WebServices().Consulta().Protocolo(), "135260000000099");
  // The time is kept as written, 10:00:00, with no conversion from the -03:00 offset.
  EXPECT_EQ(c.WebServices().Consulta().DhRecbto().IsoDateTime(), "2026-12-12T10:00:00");
  ASSERT_TRUE(c.Consultar(kChave));
  EXPECT_EQ(c.WebServices().Consulta().Protocolo(), "135260000000055");
  EXPECT_EQ(c.WebServices().Consulta().DhRecbto().IsoDateTime(), "2026-12-11T09:00:05");
  // For a cancellation event the message is the event's own reason, not the "homologado" text of
  // the answer.
  EXPECT_EQ(c.WebServices().Consulta().Msg(), "Cancelamento registrado");
  // Status 217 is neither processed nor cancelled, so the result is false, yet the message is
  // still available.
  EXPECT_FALSE(c.Consultar(kChave));
  EXPECT_EQ(c.WebServices().Consulta().Msg(),
            "Rejeicao: CT-e nao consta na base de dados da SEFAZ");
  // The second answer held an event, but AExtrairEventos was not passed as true, so nothing is
  // written.
  EXPECT_TRUE(Arquivos().empty());

  // Both calls raise before Executar, so they use up no queued answer. The second message quotes
  // the key as it was typed.
  EXPECT_EQ(Falha([&] { c.Consultar(""); }), "ERRO: Nenhum CT-e ou Chave Informada!");
  EXPECT_EQ(Falha([&] { c.Consultar("123"); }), "Chave \"123\" inválida.");
}

// The processed events of the answer are saved as received: a signature written with the "ds:"
// prefix keeps it (its declaration carried along), the file is well-formed, and an event whose
// Id is not the checked digits is not saved.
TEST_F(TConsultaCTeTest, EventosExtraidosMantemONamespaceDaAssinatura) {
  fx::ConfigurarAssinatura(c);
  std::string ev = fx::ProcEventoCTeAssinado(c, kChave);
  // Both namespace declarations are removed from the event, leaving it dependent on the ones
  // further out; the default and ds: ones must be restored when it is saved alone.
  ev = fx::Substituir(ev, " xmlns=\"" + kNsCTe + "\"", "");
  ev = fx::Substituir(ev, "<Signature xmlns=\"" + kNsDSig + "\">", "<Signature>");
  // Names match as prefixes: "Signature" also changes SignatureValue and SignatureMethod, and
  // "Transform" also changes Transforms. The assertion after the loop confirms this for
  // SignatureValue.
  for (const char* n :
       {"Signature", "SignedInfo", "CanonicalizationMethod", "Reference", "Transform",
        "DigestMethod", "DigestValue", "KeyInfo", "X509Data", "X509Certificate"}) {
    ev = TrocarTodos(ev, std::string("<") + n, std::string("<ds:") + n);
    ev = TrocarTodos(ev, std::string("</") + n, std::string("</ds:") + n);
  }
  ASSERT_NE(ev.find("<ds:SignatureValue>"), std::string::npos);
  // The second event is the same except for an Id holding path parts instead of the key, so it
  // must be refused and not become a file name.
  const std::string fuga =
      fx::Substituir(ev, "Id=\"ID610110" + kChave, "Id=\"ID610110../../../../../../../../x");
  // The ds: declaration is passed separately from the events, so neither event declares the prefix
  // it uses.
  Sefaz().Responder("consSitCTe", {TRespostaSefaz::ComCorpo(RetConsSitCTe(
                                      100, "Autorizado o uso do CT-e", ProtCTe("x=") + ev + fuga,
                                      " xmlns:ds=\"" + kNsDSig + "\""))});
  ASSERT_TRUE(c.Consultar(kChave, true));
  const TCTeConsulta& q = c.WebServices().Consulta();
  const std::string nome = "610110" + kChave + "001-procEventoCTe.xml";
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{nome}));
  ASSERT_EQ(q.ArquivosEventos().size(), 1u);
  const std::string salvo = teste_rede::LerArquivo(q.ArquivosEventos()[0]);
  // The added declarations come after the existing version attribute, the default one before ds:.
  // The rest of the event must be unchanged.
  EXPECT_EQ(salvo, fx::kDecl + fx::Substituir(ev, "<procEventoCTe versao=\"4.00\">",
                                              "<procEventoCTe versao=\"4.00\" xmlns=\"" + kNsCTe +
                                                  "\" xmlns:ds=\"" + kNsDSig + "\">"));
  const std::string arq = mensagens::ArquivoTemporario("evento.xml", salvo);
  std::string saida;
  // Needs xmllint on the machine; exit code 0 means the file parses, which an undeclared prefix or
  // broken tag would put at risk.
  EXPECT_EQ(mensagens::Rodar("xmllint --noout --nonet " + arq, saida), 0) << saida;
  EXPECT_EQ(q.Recusados(),
            (std::vector<std::string>{"Evento 2: Id do evento inválido, documento não gravado"}));
  // The refused event is only left unsaved; it remains in the parsed answer beside the saved one.
  EXPECT_EQ(q.procEventoCTe().Count(), 2);
  // the declaration in scope changes what the author's digest covered: the check says so, the
  // file stays
  ASSERT_EQ(q.Eventos().size(), 1u);
  // NomeArq holds the bare file name, while ArquivosEventos includes the folder.
  EXPECT_EQ(q.Eventos()[0].NomeArq, nome);
  EXPECT_FALSE(q.Eventos()[0].AssinaturaValida);
  EXPECT_EQ(q.Eventos()[0].MsgAssinatura,
            "DigestValue não confere. Conteúdo de \"infEvento\" foi alterado");
}

}  // namespace
}  // namespace cte
