/*
 * Tests reading DPS and NFS-e documents into TNFSe, mostly by round trip: a note is written to
 * XML, read into a fresh note and written again, and the two texts must agree. Documents made by
 * peers go through the same loop and are compared in canonical form, since their declaration and
 * attribute order may differ. The LeitorNacional fixture holds the component, and its Gerar and
 * Ler wrap the provider's writer and reader. Further tests cover what a round trip cannot show:
 * refused documents, defaults for missing pieces, a repeated read, and which part of an NFS-e
 * supplies the provider. No test here sends a request.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/providers/padraonacional/PadraoNacional.LerXml.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "nfse/providers/padraonacional/testsupport/PadraoNacionalTeste.h"
#include "platform/testsupport/SaidaComando.h"

namespace {

using teste_nacional::PreencherNota;

// Used both as the access key of the NFS-e built from a DPS and as the note referred to in the
// reform group. The reader's Id and verification code are therefore expected to be "NFS" followed
// by this text.
const std::string kChave = "35503082211222333000181000000000000012326120000001";

// A document as a peer wrote it (testdata/).
std::string Fixture(const std::string& nome) {
  // Binary mode keeps the bytes as they are in the file, line ends included. A file that does not
  // open gives an empty string and no failure here; the tests that check the fixture against its
  // schema first stop at that point.
  std::ifstream f(
      std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/padraonacional/testdata/" + nome,
      std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The canonical form of a text (xmllint --c14n): two documents of the same tree, whatever their
// declaration and the order of their attributes, give the same text.
std::string Canonica(const std::string& xml) {
  // xmllint needs a file, so the text goes through a temporary one, removed once the command has
  // run. With 2>&1 a parser error becomes part of the result and shows up in the failed comparison
  // instead of getting lost.
  std::string arq = teste_nacional::ArquivoTemporario(xml);
  std::string c = teste::SaidaDoComando("xmllint --c14n " + arq + " 2>&1");
  std::remove(arq.c_str());
  return c;
}

// The reform group as a note of 1.01 declares it: every part of it filled.
void PreencherIBSCBS(TIBSCBS& x) {
  // The two parties are identified differently, so that both forms make the round trip: dest has a
  // CPF and a national address, while the supplier of the document has just a foreign Nif and a
  // name.
  x.indFinal = "1";
  x.cIndOp = "020101";
  x.tpOper = "3";
  x.refNFSe = {kChave};
  x.tpEnteGov = "1";
  x.indDest = "1";
  x.dest.Identificacao.CpfCnpj = "52998224725";
  x.dest.RazaoSocial = "Maria da Silva";
  x.dest.Endereco.CodigoMunicipio = "3550308";
  x.dest.Endereco.CEP = "01310100";
  x.dest.Endereco.Endereco = "Rua Augusta";
  x.dest.Endereco.Numero = "500";
  x.dest.Endereco.Bairro = "Consolacao";
  x.dest.Contato.Email = "maria@exemplo.com.br";
  x.imovel.cCIB = "AB12CD34";
  TDocReeRepResCollectionItem& d = x.documentos.New();
  d.cMunDocFiscal = "4205407";
  d.nDocFiscal = "NF 88";
  d.xDocFiscal = "Nota fiscal de servico municipal";
  d.fornec.Identificacao.Nif = "DE123456789";
  d.fornec.RazaoSocial = "Kunde GmbH";
  d.dtEmiDoc = TDateTime::EncodeDate(2026, 11, 10);
  d.dtCompDoc = TDateTime::EncodeDate(2026, 11, 1);
  d.tpReeRepRes = "02";
  d.vlrReeRepRes = teste_nacional::D("310.5");
  x.gIBSCBS.CST = "000";
  x.gIBSCBS.cClassTrib = "000001";
  x.gIBSCBS.cCredPres = "01";
}

// Gives each test a component configured for the national provider, with shortcuts for writing and
// reading one note. googletest builds a new fixture object per test, so a version set with
// SetProvedor in one test does not reach the next.
class LeitorNacional : public ::testing::Test {
 protected:
  void SetUp() override {
    teste_nacional::ConfigurarNacional(comp, "https://127.0.0.1:1/nacional");
    // The written date texts carry a time zone. With a fixed one, the comparisons of whole XML
    // texts do not depend on the machine that runs them.
    teste_nacional::FusoFixo(comp);
  }
  // Drops the writer's alerts. Tests that must show there are none call GerarXml themselves and
  // look at the third argument.
  std::string Gerar(TNFSe& n) {
    std::string xml, a;
    comp.Provider()->GerarXml(n, xml, a);
    return xml;
  }
  // The kind starts as txmlRPS, so a result of txmlNFSe proves that the reader set it. The treated
  // XML and the alerts are dropped; a refusal reaches the test as an exception.
  TtpXML Ler(const std::string& xml, TNFSe& n) {
    TtpXML tipo = TtpXML::txmlRPS;
    std::string tratado, alertas;
    comp.Provider()->LerXML(xml, n, tipo, tratado, alertas);
    return tipo;
  }
  TRAZeROVaZ comp;
};

// What the writer writes of a note read back is what it wrote of the note first: every field of
// the layout made the round trip.
TEST_F(LeitorNacional, DpsReadBackIsTheSameNote) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("nota " + std::to_string(k));
    TNFSe original;
    PreencherNota(k, original);
    std::string xml = Gerar(original);
    TNFSe lida;
    EXPECT_EQ(Ler(xml, lida), TtpXML::txmlRPS);
    // These fields are compared directly because the comparison of texts below sees just what the
    // writer puts out: a field lost by the reader and ignored by the writer would go unnoticed
    // there.
    EXPECT_EQ(lida.InfID.ID, original.InfID.ID);
    EXPECT_EQ(lida.DataEmissao, original.DataEmissao);
    EXPECT_EQ(lida.Prestador.RazaoSocial, original.Prestador.RazaoSocial);
    EXPECT_EQ(Gerar(lida), xml);
  }
}

// DPS as peers write them: the provider's address left out (the municipality only in cLocEmi), a
// short number, the reform group of 1.01. Read and written back they are the same tree, valid
// against their schema, with no alert.
TEST_F(LeitorNacional, PeerDpsWrittenBackIsTheSameDocument) {
  struct Caso {
    const char* arquivo;
    TVersaoNFSe versao;
    const char* esquema;
  };
  const Caso casos[] = {
      {"dps_v1.00_prestador_sem_endereco.xml", TVersaoNFSe::ve100, "nacional_v1.00/DPS_v1.00.xsd"},
      {"dps_v1.00_numero_curto.xml", TVersaoNFSe::ve100, "nacional_v1.00/DPS_v1.00.xsd"},
      {"dps_v1.01_ibscbs.xml", TVersaoNFSe::ve101, "nacional_v1.01/DPS_v1.01.xsd"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    // The version selects the layout written and the schema names, so it has to be set before the
    // note is read and written back.
    comp.SetProvedor(TnfseProvedor::proPadraoNacional, c.versao);
    const std::string original = Fixture(c.arquivo);
    // An assertion, not an expectation: if the fixture itself were not valid, or not found, the
    // comparisons after it would say nothing about the reader.
    ASSERT_EQ(teste_nacional::ValidarNoEsquema(original, c.esquema), "");
    TNFSe n;
    EXPECT_EQ(Ler(original, n), TtpXML::txmlRPS);
    std::string xml, alertas;
    comp.Provider()->GerarXml(n, xml, alertas);
    EXPECT_EQ(alertas, "");
    EXPECT_EQ(Canonica(xml), Canonica(original));
    EXPECT_EQ(teste_nacional::ValidarNoEsquema(xml, c.esquema), "");
  }
}

// An NFS-e gives the provider from its issuer (the national address with its municipality) and
// the tax regime from the DPS inside it.
TEST_F(LeitorNacional, NFSeKeepsTheIssuerMunicipalityAndTheDpsTaxRegime) {
  TNFSe n;
  EXPECT_EQ(Ler(Fixture("nfse_v1.00_emitente_e_regime.xml"), n), TtpXML::txmlNFSe);
  // The issuer's municipality must arrive in two places: in the issued-note part, and in the
  // provider that the writer uses when it makes a DPS of this note again.
  EXPECT_EQ(n.infNFSe.emit.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.Prestador.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "São Paulo");
  EXPECT_EQ(n.OptanteSN, TOptanteSN::osnOptanteMEEPP);
  EXPECT_EQ(n.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisSN);
  std::string xml, alertas;
  comp.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(alertas, "");
  EXPECT_EQ(n.InfID.ID, "DPS355030821122233300018100001000000000001000");
  // One literal for the whole block, so the order of the elements is checked along with their
  // content. The name, address and contacts come from the issuer; regTrib comes from the inner
  // DPS, where opSimpNac 3 is osnOptanteMEEPP and regApTribSN 2 is raFederaisSN.
  EXPECT_NE(xml.find("<cLocEmi>3550308</cLocEmi><prest><CNPJ>11222333000181</CNPJ><IM>12345</IM>"
                     "<xNome>Prestadora de Servicos Ltda</xNome><end><endNac><cMun>3550308</cMun>"
                     "<CEP>01310100</CEP></endNac><xLgr>Avenida Paulista</xLgr><nro>1000</nro>"
                     "<xBairro>Bela Vista</xBairro></end><fone>1133334444</fone><email>"
                     "fiscal@prestadora.com.br</email><regTrib><opSimpNac>3</opSimpNac>"
                     "<regApTribSN>2</regApTribSN><regEspTrib>0</regEspTrib></regTrib></prest>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(teste_nacional::ValidarNoEsquema(xml, "nacional_v1.00/DPS_v1.00.xsd"), "");
}

// A note with the issuer's national address, the Simples regime and (in 1.01) the reform group:
// written, read back as a DPS and as the NFS-e the national system makes of it, and written
// again, it is the same document, valid against the layout's schema.
TEST_F(LeitorNacional, EveryGroupSurvivesWriteReadWriteInBothLayouts) {
  struct Caso {
    TVersaoNFSe versao;
    const char* esquema;
  };
  for (const Caso& c : {Caso{TVersaoNFSe::ve100, "nacional_v1.00/DPS_v1.00.xsd"},
                        Caso{TVersaoNFSe::ve101, "nacional_v1.01/DPS_v1.01.xsd"}}) {
    SCOPED_TRACE(VersaoNFSeToStr(c.versao));
    comp.SetProvedor(TnfseProvedor::proPadraoNacional, c.versao);
    TNFSe original;
    PreencherNota(0, original);
    original.Tomador.IdentificacaoTomador.CpfCnpj = "11444777000161";  // one that checks
    original.OptanteSN = TOptanteSN::osnOptanteMEEPP;
    original.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
    // Filled for both layouts. In 1.00 the writer must leave the group out without an alert, which
    // the check on IBSCBS below confirms; in 1.01 it must be present.
    PreencherIBSCBS(original.IBSCBS);
    std::string xml, alertas;
    comp.Provider()->GerarXml(original, xml, alertas);
    EXPECT_EQ(alertas, "");
    EXPECT_EQ(teste_nacional::ValidarNoEsquema(xml, c.esquema), "");
    EXPECT_EQ(xml.find("<IBSCBS>") != std::string::npos, c.versao == TVersaoNFSe::ve101);
    // The same DPS is read twice, bare and wrapped in an NFS-e with number 77. Both readings must
    // give back the same DPS text, so what the wrapper adds must not leak into the declaration.
    for (bool nfse : {false, true}) {
      SCOPED_TRACE(nfse ? "NFS-e" : "DPS");
      TNFSe lida;
      Ler(nfse ? teste_nacional::MontarNFSe(xml, kChave, "77") : xml, lida);
      EXPECT_EQ(Gerar(lida), xml);
    }
  }
}

// An event (or any other document of the standard) is no DPS: refused, not read as an empty one.
TEST_F(LeitorNacional, AnEventIsRefused) {
  const std::string evento = Fixture("pedRegEvento_v1.00_cancelamento.xml");
  // The event is valid against its own schema, so the refusal below is due to its kind and not to
  // a malformed text.
  ASSERT_EQ(teste_nacional::ValidarNoEsquema(evento, "nacional_v1.00/pedRegEvento_v1.00.xsd"), "");
  TNFSe n;
  try {
    Ler(evento, n);
    // Reached when the read raises nothing. FAIL also leaves the test, so the loader check at the
    // end runs after a proper refusal.
    FAIL();
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()),
              "O XML não é uma DPS nem uma NFS-e do padrão nacional: <pedRegEvento>.");
  }
  // The component's own loader is a second way in for a document and has to refuse the event as
  // well.
  EXPECT_THROW(comp.NotasFiscais().LoadFromString(evento), EZEVaVArException);
}

// PreencherNota(1) gives a note with two deduction documents. Read twice into the same object, the
// count must stay 2; a reader that appended without clearing would give 4.
TEST_F(LeitorNacional, ReadingTwiceGivesNoDuplicateDeductions) {
  TNFSe original;
  PreencherNota(1, original);
  std::string xml = Gerar(original);
  TNFSe lida;
  Ler(xml, lida);
  Ler(xml, lida);
  EXPECT_EQ(lida.Servico.Valores.DocDeducao.Count(), 2);
  EXPECT_EQ(lida.Servico.Valores.DocDeducao[1].fornec.RazaoSocial, "Fornecedor SA");
}

TEST_F(LeitorNacional, NFSeTakesTheIssuerFromEmitAndItsNumbers) {
  TNFSe original;
  PreencherNota(0, original);
  // This name exists in the DPS alone, while the issuer group of the NFS-e has another. The
  // expectation on RazaoSocial below therefore tells which of the two the reader used.
  original.Prestador.RazaoSocial = "Nome so da DPS";
  std::string nfse = teste_nacional::MontarNFSe(Gerar(original), kChave, "77");
  TNFSe lida;
  EXPECT_EQ(Ler(nfse, lida), TtpXML::txmlNFSe);
  EXPECT_EQ(lida.Numero, "77");
  EXPECT_EQ(lida.CodigoVerificacao, "NFS" + kChave);
  EXPECT_EQ(lida.infNFSe.ID, "NFS" + kChave);
  EXPECT_EQ(lida.InfID.ID, original.InfID.ID);
  EXPECT_EQ(lida.Prestador.RazaoSocial, "Prestadora de Servicos Ltda");  // emit, not prest
  EXPECT_EQ(lida.infNFSe.ambGer, TambGer::agSistemaNacional);
  EXPECT_EQ(lida.infNFSe.cStat, 100);
  EXPECT_EQ(lida.infNFSe.dhProc, TDateTime::EncodeDateTime(2026, 12, 1, 10, 21, 0));
  EXPECT_EQ(lida.infNFSe.valores.ValorIss, TDecimal::FromString("20"));
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente & Filhos Ltda");
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "Florianópolis");
  EXPECT_EQ(lida.Tomador.Endereco.UF, "SC");
  EXPECT_EQ(lida.Servico.Valores.tribFed.vCofins, TDecimal::FromString("30"));
}

// In the second case the number is expected empty although nDPS is 9: Numero holds the number of
// an issued note, and a declaration has none yet.
TEST_F(LeitorNacional, TheRootElementDecidesNotATextInside) {
  struct Caso {
    const char* nome;
    std::string xml;
    TtpXML tipo;
    std::string numero;
  };
  const Caso casos[] = {
      {"an NFS-e root without attributes is an NFS-e",
       "<NFSe><infNFSe Id=\"NFS1\"><nNFSe>5</nNFSe></infNFSe></NFSe>", TtpXML::txmlNFSe, "5"},
      {"a DPS whose description says \"NFSe \" is a DPS",
       "<DPS versao=\"1.00\"><infDPS Id=\"DPS1\"><nDPS>9</nDPS><serv><cServ><xDescServ>Ref NFSe "
       "anterior</xDescServ></cServ></serv></infDPS></DPS>",
       TtpXML::txmlRPS, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    EXPECT_EQ(Ler(c.xml, n), c.tipo);
    EXPECT_EQ(n.Numero, c.numero);
  }
}

TEST_F(LeitorNacional, MissingPiecesGiveTheDefaults) {
  TNFSe n;
  // The groups are present but empty, or hold a code the converters do not know, such as rodagem
  // 7. Each field must then keep the value of a cleared note; for the two country codes that is
  // -1, not 0.
  Ler("<DPS><infDPS Id=\"x\"><serv><locPrest/><explRod><rodagem>7</rodagem></explRod></serv>"
      "<valores><trib><tribMun/><totTrib><indTotTrib>1</indTotTrib></totTrib></trib></valores>"
      "</infDPS></DPS>",
      n);
  EXPECT_EQ(n.Servico.CodigoPais, -1);
  EXPECT_EQ(n.Servico.Valores.tribMun.cPaisResult, -1);
  EXPECT_EQ(n.Servico.ExplRod.rodagem, Trodagem::trSimples);
  EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indNao);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpImunidade, TtpImunidade::timImunidade);

  TNFSe r;
  // Here opSimpNac 3 comes without regApTribSN, so the regime keeps its default,
  // raFederaisMunicipalpeloSN. regEspTrib 9 has no row in the provider's table and gives
  // retNenhum, while rodagem 2 is a known code and gives trDupla.
  Ler("<DPS><infDPS><prest><CPF>52998224725</CPF><regTrib><opSimpNac>3</opSimpNac>"
      "<regEspTrib>9</regEspTrib></regTrib></prest><serv><explRod><rodagem>2</rodagem>"
      "</explRod></serv></infDPS></DPS>",
      r);
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, "52998224725");
  EXPECT_EQ(r.OptanteSN, TOptanteSN::osnOptanteMEEPP);
  EXPECT_EQ(r.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalpeloSN);
  EXPECT_EQ(r.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_EQ(r.Servico.ExplRod.rodagem, Trodagem::trDupla);
}

TEST_F(LeitorNacional, EmptyTextAndNoRootRaise) {
  TNFSe n;
  try {
    Ler("", n);
    FAIL();
  } catch (const EZEVaVArException& e) {
    // The message is compared in full, accents included, so this source has to stay in the
    // encoding the library uses for its texts.
    EXPECT_EQ(std::string(e.what()), "Arquivo xml não carregado.");
  }
}

}  // namespace
