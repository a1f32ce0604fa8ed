/*
 * Exercises the collection of CT-e documents end to end: splitting loaded text into items,
 * signing, schema validation, business rules and file naming. The fixture TConhecimentosTest
 * points one component at the test schemas, the test certificates and a temporary folder, and
 * Documento adds ready-filled items to its collection. The tests then change fields of an item and
 * call the component, so where GerarXML or Assinar stands relative to those changes decides which
 * text is judged.
 */
#include "cte/component/ZUZaCTeConhecimentos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cte/component/ZUZaCTe.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "cte/model/testsupport/CTeExemplo.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace cte {
namespace {

using teste::Falha;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Drops a leading XML declaration so that fixtures can be glued together or saved in another
// encoding. With kDecl in front, "?>" is found at 36 and the text from 38 on is kept, trimmed;
// text that does not start with "<?xml" comes back as it is.
std::string SemDeclaracao(const std::string& xml) {
  const std::size_t p = xml.find("?>");
  return xml.rfind("<?xml", 0) == 0 ? Trim(xml.substr(p + 2)) : xml;
}

class TConhecimentosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixarFusoDosTestesCTe();
    TConfiguracoesCTe& conf = c.Configuracoes();
    conf.Arquivos().SetIniServicos("");
    conf.Arquivos().SetPathSchemas(kFonte + "/Schemas/CTe");
    conf.Arquivos().SetPathSalvar(pasta.Texto());
    // Set without a trailing slash; NomesDeArquivoEGravacao expects "ctes/" in the full name, so
    // the separator is added when the path is built.
    conf.Arquivos().SetPathCTe(pasta.Texto() + "ctes");
    conf.Geral().SetVersaoDF(TVersaoCTe::ve400);
    conf.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    conf.Certificados().SetArquivoPFX(teste::Certificados().EmpresaPfx);
    conf.Certificados().SetSenha(teste::Certificados().Senha);
    conf.WebServices().SetUF("SP");
    conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  }
  // A new item holding the writer's fixture document of that name (the road CT-e when empty).
  Conhecimento& Documento(const std::string& caso = "") {
    // Add must keep earlier items at their address: tests hold the reference to a first document
    // while a second call adds another.
    Conhecimento& k = c.Conhecimentos().Add();
    PreencherCTeRodoviario(k.CTe(), 4);
    if (!caso.empty()) PreparacaoDoCasoCTe(caso)(k.CTe());
    return k;
  }
  // Declared before the component, so it is built first and destroyed last, and the folder
  // outlives the object that writes into it.
  teste::TPastaTemporaria pasta{"cte_conhecimentos_"};
  TZUZaCTe c;
};

// Each document is cut by its own closing tag, with its envelope when the envelope opened before
// it; every item's text is UTF-8 under the declaration.
TEST_F(TConhecimentosTest, CargaSeparaCadaDocumentoPeloSeuTipo) {
  const std::string proc = SemDeclaracao(LerFixtureCTe("leitor_cteProc_v4.00.xml"));
  const std::string os = SemDeclaracao(LerFixtureCTe("cteOS_v4.00.xml"));
  const std::string cte = SemDeclaracao(LerFixtureCTe("cte_v4.00.xml"));
  const std::string gtve = SemDeclaracao(LerFixtureCTe("GTVe_v4.00.xml"));
  const struct {
    const char* name;
    std::string texto;
    std::vector<std::string> pecas;
  } casos[] = {
      {"dois cteProc separados por quebras de linha", proc + "\r\n\r\n" + proc, {proc, proc}},
      {"CT-e OS e CT-e no mesmo texto: os dois", os + "\n" + cte, {os, cte}},
      {"documento solto seguido de um envelopado: dois", cte + proc, {cte, proc}},
      {"duas GTV-e coladas", gtve + gtve, {gtve, gtve}},
      {"nenhum documento", "<outro>nada</outro>", {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // Loads append to the collection, so it is emptied before each case; otherwise the counts
    // would add up, 2 after the first case and 4 after the second.
    c.Conhecimentos().Clear();
    EXPECT_EQ(c.Conhecimentos().LoadFromString(k.texto), !k.pecas.empty());
    ASSERT_EQ(c.Conhecimentos().Count(), static_cast<int>(k.pecas.size()));
    for (int i = 0; i < c.Conhecimentos().Count(); ++i)
      EXPECT_EQ(c.Conhecimentos()[i].XMLOriginal(), kDecl + k.pecas[static_cast<std::size_t>(i)]);
  }
  // a load that adds nothing is false, also when the collection already holds documents
  EXPECT_TRUE(c.Conhecimentos().LoadFromString(cte));
  EXPECT_FALSE(c.Conhecimentos().LoadFromString("<CTe>sem fim"));
  EXPECT_EQ(c.Conhecimentos().Count(), 1);
}

// A file saved with a byte-order mark (as some editors and web clients do) loads as the same
// document without one.
TEST_F(TConhecimentosTest, ArquivoComMarcaDeOrdemDeBytes) {
  const std::string arquivo = kFonte + "/cte/component/testdata/cte_bom_v4.00.xml";
  ASSERT_TRUE(c.Conhecimentos().LoadFromFile(arquivo));
  ASSERT_EQ(c.Conhecimentos().Count(), 1);
  EXPECT_EQ(c.Conhecimentos()[0].XMLOriginal(), Trim(LerFixtureCTe("cte_v4.00.xml")));
  // The number sits in digits 26 to 34 of the key checked below, 000000123, so both checks must
  // agree.
  EXPECT_EQ(c.Conhecimentos()[0].CTe().ide.nCT, 123);
  EXPECT_EQ(c.Conhecimentos()[0].NumID(), "35240111222333000181570010000001231123456702");
}

TEST_F(TConhecimentosTest, ArquivoEmUTF8EEmWindows1252DaoOMesmoDocumento) {
  // With accent removal on, the text could lose the very characters that differ between the two
  // encodings, and the test would prove nothing.
  c.Configuracoes().Geral().SetRetirarAcentos(false);
  Conhecimento& k = Documento();
  k.CTe().Compl.xObs = "ENTREGA NO PORTÃO Nº 2";
  // Copied out before the Clear below, which drops the item that k refers to.
  const std::string utf8 = k.GerarXML();
  const std::string a = pasta.Texto() + "utf8.xml", b = pasta.Texto() + "cp1252.xml";
  std::ofstream(a, std::ios::binary) << utf8;
  // The declaration is removed because it names UTF-8 and these bytes are Windows-1252; the loader
  // has no declared encoding to go by.
  std::ofstream(b, std::ios::binary) << UTF8ParaWin1252(SemDeclaracao(utf8));
  c.Conhecimentos().Clear();
  ASSERT_TRUE(c.Conhecimentos().LoadFromFile(a));
  ASSERT_TRUE(c.Conhecimentos().LoadFromFile(b));
  EXPECT_EQ(c.Conhecimentos()[0].NomeArq(), a);
  EXPECT_EQ(c.Conhecimentos()[1].NomeArq(), b);
  EXPECT_EQ(c.Conhecimentos()[0].XMLOriginal(), c.Conhecimentos()[1].XMLOriginal());
  EXPECT_EQ(c.Conhecimentos()[1].CTe().Compl.xObs, "ENTREGA NO PORTÃO Nº 2");
}

// Signed, the document verifies with xmlsec1 and with the signer; the element signed is the
// document's own model's, whatever model the component is set to.
TEST_F(TConhecimentosTest, AssinarVerificaComXmlsec1PeloModeloDoDocumento) {
  Conhecimento& cte = Documento();
  Conhecimento& os = Documento("CT-e OS de passageiros 4.00");
  c.Conhecimentos().Assinar();
  for (Conhecimento* k : {&cte, &os}) {
    EXPECT_EQ(VerificarAssinaturaCTe(k->XMLAssinado()), "");
    EXPECT_TRUE(k->VerificarAssinatura()) << k->ErroValidacao();
    EXPECT_EQ(k->XMLOriginal(), k->XMLAssinado());
    // Signing also fills the QR code address from the document's own key; tpAmb=2 is the test
    // environment set in SetUp.
    EXPECT_EQ(k->CTe().infCTeSupl.qrCodCTe,
              "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + k->NumID() +
                  "&tpAmb=2");
  }
  // The root element follows the declaration directly, and it is CTeOS although SetUp chose no
  // model on the component.
  EXPECT_EQ(os.XMLAssinado().find("<CTeOS "), kDecl.size());
  std::string erros;
  EXPECT_TRUE(c.Conhecimentos().VerificarAssinatura(erros)) << erros;
}

// The certificate of another company never signs, also when a before-signing hook is set and
// hands the text back unchanged.
TEST_F(TConhecimentosTest, CertificadoDeOutraEmpresaNaoAssinaNemComGancho) {
  c.Configuracoes().Certificados().SetArquivoPFX(teste::Certificados().OutraEmpresaPfx);
  Conhecimento& k = Documento();
  const std::string esperado = "O CNPJ do Documento é diferente do CNPJ do Certificado Digital";
  EXPECT_EQ(Falha([&] { k.Assinar(); }), esperado);
  int chamadas = 0;
  c.SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&,
                            const std::string&) { ++chamadas; });
  EXPECT_EQ(Falha([&] { k.Assinar(); }), esperado);
  // One call proves that the hook ran on the second attempt and that the refusal came all the
  // same.
  EXPECT_EQ(chamadas, 1);
  EXPECT_FALSE(ContemAssinaturaXml(k.XMLOriginal()));
}

// Validation with the modal part, which xmllint also refuses on its own; a CT-e OS of valuables
// has no modal part to check.
TEST_F(TConhecimentosTest, ValidarComAParteModalComoOXmllint) {
  Conhecimento& k = Documento();
  k.Assinar();
  k.Validar();
  // an RNTRC of letters: only the modal schema refuses it
  k.CTe().infCTeNorm.rodo.RNTRC = "ABCDEFGH";
  // Signing again rebuilds the text from the fields; without it the checks below would still see
  // the valid RNTRC.
  k.Assinar();
  std::string modal;
  const std::string esquema = EsquemaDoModal(k.XMLAssinado(), modal);
  EXPECT_NE(ValidarLoteNoEsquemaCTe({{"modal", modal, esquema}})[0], "");
  const std::string erro = Falha([&] { k.Validar(); });
  EXPECT_EQ(k.ErroValidacao(),
            "Falha na validação do Modal do Conhecimento: 123\r\n" + k.Alertas());
  EXPECT_EQ(erro, k.ErroValidacaoCompleto());
  // The full message opens with the short one and a line break, then carries the detail that names
  // the field.
  EXPECT_EQ(k.ErroValidacaoCompleto().rfind(k.ErroValidacao() + "\r\n", 0), 0u);
  EXPECT_NE(k.ErroValidacaoCompleto().find("RNTRC"), std::string::npos)
      << k.ErroValidacaoCompleto();

  Conhecimento& valores = Documento("CT-e OS de valores 4.00");
  valores.Assinar();
  valores.Validar();
}

TEST_F(TConhecimentosTest, RegrasDeNegocioCadaUmaComSuaFalha) {
  const std::string inicio = "Erro(s) nas Regras de negócios do Conhecimento: 123\r\n";
  const struct {
    const char* name;
    std::function<void(TCTe&)> mudar;
    std::string mensagens;
  } casos[] = {
      {"tudo certo", [](TCTe&) {}, ""},
      {"502: chave de outra serie", [](TCTe& d) { d.ide.serie = 2; },
       "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
       "campos correspondentes\r\n"},
      {"252: ambiente de producao", [](TCTe& d) { d.ide.tpAmb = TpcnTipoAmbiente::taProducao; },
       "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do "
       "CT-e difere do ambiente do Web Service)\r\n"},
      {"226: emitente do Rio", [](TCTe& d) { d.emit.enderEmit.cMun = 3304557; },
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora\r\n"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    c.Conhecimentos().Clear();
    Conhecimento& d = Documento();
    // The key is built before the field is changed. The series is part of the key, so series 2
    // against a key made with the old one breaks rule 502; the environment and the issuer's
    // municipality are not in the key, so those cases fail their own rule alone.
    d.GerarXML();
    k.mudar(d.CTe());
    EXPECT_EQ(d.ValidarRegrasdeNegocios(), k.mensagens.empty());
    EXPECT_EQ(d.ErroRegrasdeNegocios(), k.mensagens.empty() ? "" : inicio + k.mensagens);
  }
}

TEST_F(TConhecimentosTest, RegrasDoCodigoNumericoEDaSerie) {
  // A code of 1234567 fills eight digits as 01234567, hence the first case's name. Series 889 and
  // 890 sit on either side of the limit in the message of rule 503.
  const struct {
    const char* name;
    int cCT, serie;
    bool ok;
    std::string mensagens;
  } casos[] = {
      {"01234567 proibido", 1234567, 1, false,
       "897-Rejeição: Código numérico em formato inválido \r\n"},
      {"igual ao numero", 123, 1, false, "897-Rejeição: Código numérico em formato inválido \r\n"},
      {"serie 889", 10203040, 889, true, ""},
      {"serie 890", 10203040, 890, false,
       "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)\r\n"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    c.Conhecimentos().Clear();
    Conhecimento& d = Documento();
    d.CTe().ide.cCT = k.cCT;
    d.CTe().ide.serie = k.serie;
    d.GerarXML();  // the key follows the fields: rule 502 passes
    EXPECT_EQ(d.ValidarRegrasdeNegocios(), k.ok);
    EXPECT_EQ(d.ErroRegrasdeNegocios(),
              k.ok ? "" : "Erro(s) nas Regras de negócios do Conhecimento: 123\r\n" + k.mensagens);
  }
}

TEST_F(TConhecimentosTest, NomesDeArquivoEGravacao) {
  Conhecimento& a = Documento();
  // No key exists until GerarXML has run, and the default file name is made of the key.
  EXPECT_EQ(Falha([&] { a.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  a.GerarXML();
  Conhecimento& b = Documento("CT-e OS de passageiros 4.00");
  b.GerarXML();
  // A name that is already a full path wins over the folder argument; a bare name is joined to
  // that folder; with neither, the configured folder and the key are used.
  EXPECT_EQ(a.CalcularNomeArquivoCompleto("/outra/pasta/x.xml", "/ignorada"), "/outra/pasta/x.xml");
  EXPECT_EQ(a.CalcularNomeArquivoCompleto("x.xml", "/dada"), "/dada/x.xml");
  EXPECT_EQ(a.CalcularNomeArquivoCompleto(), pasta.Texto() + "ctes/" + a.NumID() + "-cte.xml");

  // one file name for two documents is refused before anything is written
  EXPECT_EQ(Falha([&] { c.Conhecimentos().GravarXML(pasta.Texto() + "um.xml"); }),
            "Um nome de arquivo só serve para um CT-e: há 2 carregados.");
  EXPECT_FALSE(std::filesystem::exists(pasta.Texto() + "um.xml"));
  // The trailing slash makes this a folder, so each document gets its own key-based name.
  ASSERT_TRUE(c.Conhecimentos().GravarXML(pasta.Texto() + "lote/"));
  for (Conhecimento* k : {&a, &b}) {
    EXPECT_EQ(k->NomeArq(), pasta.Texto() + "lote/" + k->NumID() + "-cte.xml");
    std::ifstream f(k->NomeArq(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), k->XMLOriginal());
  }
}

}  // namespace
}  // namespace cte
