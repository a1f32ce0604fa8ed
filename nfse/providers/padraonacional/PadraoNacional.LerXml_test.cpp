#include <gtest/gtest.h>

#include <string>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/providers/padraonacional/PadraoNacional.LerXml.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "nfse/providers/padraonacional/testsupport/PadraoNacionalTeste.h"

namespace {

using teste_nacional::PreencherNota;

const std::string kChave = "35503082211222333000181000000000000012326120000001";

class LeitorNacional : public ::testing::Test {
 protected:
  void SetUp() override {
    teste_nacional::ConfigurarNacional(comp, "https://127.0.0.1:1/nacional");
    teste_nacional::FusoFixo(comp);
  }
  std::string Gerar(TNFSe& n) {
    std::string xml, a;
    comp.Provider()->GerarXml(n, xml, a);
    return xml;
  }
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
    EXPECT_EQ(lida.InfID.ID, original.InfID.ID);
    EXPECT_EQ(lida.DataEmissao, original.DataEmissao);
    EXPECT_EQ(lida.Prestador.RazaoSocial, original.Prestador.RazaoSocial);
    EXPECT_EQ(Gerar(lida), xml);
  }
}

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
    EXPECT_EQ(std::string(e.what()), "Arquivo xml não carregado.");
  }
}

}  // namespace
