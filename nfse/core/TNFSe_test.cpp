/*
 * Checks the note record: the values it starts with, the return to them on Clear, and the link
 * LinkNFSe builds from a URL template. The reset test fills a note through Preencher, clears it
 * and compares it field by field with the starting values, so the defaults test and the reset test
 * have to agree. The link tests show which template is picked, how each placeholder is written and
 * that values set by the caller win over the note's.
 */
#include "nfse/core/TNFSe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A note filled in every part Clear must reset.
void Preencher(TNFSe& n) {
  // The enumerations below take a value other than their default; Producao, for example, becomes
  // snNao because a new note has snSim. With a default value here, a field that Clear skips would
  // go unnoticed.
  n.Situacao = 3;
  n.SituacaoNfse = TStatusNFSe::snCancelado;
  n.NomeArq = "a.xml";
  n.InfID.ID = "Rps_1A";
  n.IdentificacaoRps.Numero = "1";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = TTipoRPS::trCupom;
  n.DataEmissao = TDateTime::EncodeDate(2024, 3, 5);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.Producao = TnfseSimNao::snNao;
  n.Numero = "99";
  n.ChaveAcesso = "CHAVE";
  n.Link = "http://x";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.RazaoSocial = "PRESTADOR";
  n.Tomador.RazaoSocial = "TOMADOR";
  n.Tomador.AtualizaTomador = TnfseSimNao::snNao;
  // The two IssRetido fields start at opposite values, stRetencao for the intermediary and
  // stNormal for the service, so each is filled with the other's default.
  n.Intermediario.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.Valores.ValorServicos = TDecimal::FromString("100.50");
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  n.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador;
  n.Servico.Valores.DocDeducao.New().chNFe = "1";
  n.Servico.ItemServico.New().Descricao = "item";
  n.Servico.Deducao.New();
  n.CondicaoPagamento.Parcelas.New();
  n.Quartos.New();
  n.email.New().emailCC = "a@b";
  n.Despesa.New();
  n.Genericos.New();
  n.subst.chSubstda = "S";
  n.infNFSe.nNFSe = "5";
  n.infNFSe.emit.RazaoSocial = "EMIT";
  n.verAplic = "1.0";
  n.OptanteSN = TOptanteSN::osnOptanteMEI;
}

TEST(TNFSe, DefaultsOfANewNoteAndItsGroups) {
  TNFSe n;
  EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
  EXPECT_EQ(n.OptanteMEISimei, TnfseSimNao::snNao);
  EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snNao);
  // Not every yes/no starts at no: this one, DeducaoMateriais, Tomador.AtualizaTomador and
  // Servico.Valores.RetidoPis start at yes, so a blanket reset to snNao would be wrong.
  EXPECT_EQ(n.Producao, TnfseSimNao::snSim);
  EXPECT_EQ(n.DeducaoMateriais, TnfseSimNao::snSim);
  EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(n.Intermediario.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.Tomador.AtualizaTomador, TnfseSimNao::snSim);
  EXPECT_EQ(n.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiExigivel);
  EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtTomador);
  EXPECT_EQ(n.Servico.Valores.tribFed.tpRetPisCofins, TtpRetPisCofins::trpcRetido);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpRetISSQN, TtpRetISSQN::trNaoRetido);
  EXPECT_EQ(n.Servico.Valores.RetidoPis, TnfseSimNao::snSim);
  EXPECT_EQ(n.TipoEmissao, TTipoEmissao::teNormalNFSe);
  EXPECT_EQ(n.EmpreitadaGlobal, TEmpreitadaGlobal::EgOutros);
  EXPECT_EQ(n.Canhoto, TnfseCanhoto::tcNenhum);
  EXPECT_EQ(n.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalpeloSN);
  EXPECT_EQ(n.SituacaoTrib, TSituacaoTrib::tsTributadaNoPrestador);
  EXPECT_TRUE(n.DataEmissao.IsZero());
  EXPECT_EQ(n.Servico.ItemServico.Count(), 0);

  // Appended items carry defaults of their own, such as the unit "UN", so New does not yield an
  // item that is blank throughout.
  TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
  EXPECT_EQ(item.Unidade, "UN");
  EXPECT_EQ(item.Tributavel, TnfseSimNao::snSim);
  EXPECT_EQ(item.DadosDeducao.TipoDeducao, TTipoDeducao::tdNenhum);

  TDocDeducaoCollectionItem& doc = n.Servico.Valores.DocDeducao.New();
  EXPECT_EQ(doc.tpDedRed, TtpDedRed::drAlimentacao);
  EXPECT_EQ(doc.NFSeMun.nNFSeMun, "");
  EXPECT_EQ(doc.fornec.RazaoSocial, "");
}

TEST(TNFSe, ClearLeavesNothingOfThePreviousDocument) {
  TNFSe n;
  TDadosServico& servico = n.Servico;  // references stay valid across Clear
  Preencher(n);
  n.Clear();

  TNFSe novo;
  // Fails if Clear puts another object in the group's place instead of resetting the one that
  // callers may already refer to.
  EXPECT_EQ(&servico, &n.Servico);
  EXPECT_EQ(n.Situacao, novo.Situacao);
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_EQ(n.NomeArq, "");
  EXPECT_EQ(n.InfID.ID, "");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "");
  EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
  EXPECT_TRUE(n.DataEmissao.IsZero());
  EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
  EXPECT_EQ(n.Producao, TnfseSimNao::snSim);
  EXPECT_EQ(n.Numero, "");
  EXPECT_EQ(n.ChaveAcesso, "");
  EXPECT_EQ(n.Link, "");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "");
  EXPECT_EQ(n.Prestador.RazaoSocial, "");
  EXPECT_EQ(n.Tomador.RazaoSocial, "");
  EXPECT_EQ(n.Tomador.AtualizaTomador, TnfseSimNao::snSim);
  EXPECT_EQ(n.Intermediario.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.Servico.Valores.ValorServicos, TDecimal());
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(n.Servico.Valores.tribMun.tpRetISSQN, TtpRetISSQN::trNaoRetido);
  // Lists must end with no items at all; resetting the items they hold would not be enough.
  EXPECT_EQ(n.Servico.Valores.DocDeducao.Count(), 0);
  EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(n.Servico.Deducao.Count(), 0);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 0);
  EXPECT_EQ(n.Quartos.Count(), 0);
  EXPECT_EQ(n.email.Count(), 0);
  EXPECT_EQ(n.Despesa.Count(), 0);
  EXPECT_EQ(n.Genericos.Count(), 0);
  EXPECT_EQ(n.subst.chSubstda, "");
  EXPECT_EQ(n.infNFSe.nNFSe, "");
  EXPECT_EQ(n.infNFSe.emit.RazaoSocial, "");
  EXPECT_EQ(n.verAplic, "");
  EXPECT_EQ(n.OptanteSN, TOptanteSN::osnNaoOptante);
}

// Both names work on one stored text: what SetCnpj writes is read as CpfCnpj, and the other way
// round.
TEST(TNFSe, CnpjIsTheOldNameOfCpfCnpj) {
  TIdentificacao i;
  i.SetCnpj("123");
  EXPECT_EQ(i.CpfCnpj, "123");
  i.CpfCnpj = "456";
  EXPECT_EQ(i.Cnpj(), "456");
}

TEST(TNFSe, LinkFillsItsPlaceholders) {
  TNFSe n;
  n.Numero = "123";
  // The hyphen and the dot make the two code placeholders differ: one gives "AB-12.c", the other
  // "AB12c".
  n.CodigoVerificacao = "AB-12.c";
  n.ChaveAcesso = "KEY";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "998";
  // This net value is what %ValorServico% prints, despite the placeholder's name. 1234.50 becomes
  // "1234,5": decimal comma, no thousands separator, no trailing zero.
  n.Servico.Valores.ValorLiquidoNfse = TDecimal::FromString("1234.50");
  // The time is set so that its loss can be seen: the format hh:nn prints "00:00", not "14:30".
  n.DataEmissao = TDateTime::EncodeDateTime(2024, 3, 5, 14, 30, 0);

  struct Caso {
    const char* nome;
    int ambiente;
    std::string modelo;
    std::string esperado;
  };
  // For dates, an empty format falls back to day/month/year, and a placeholder without its closing
  // percent stays in the link as plain text.
  const Caso casos[] = {
      {"production template", 0, "p?n=%NumeroNFSe%", "p?n=123"},
      {"homologation template", 1, "p?n=%NumeroNFSe%", "h?n=123"},
      {"verification code as given and alphanumeric", 0, "p?%CodVerif%|%CodVerifSoAlfanum%",
       "p?AB-12.c|AB12c"},
      {"key, value, CNPJ, registration", 0, "p?%ChaveAcesso%&%ValorServico%&%Cnpj%&%InscMunic%",
       "p?KEY&1234,5&11222333000181&998"},
      {"city letters and digits in lower case", 0, "p?%xMunicipio%", "p?sojos"},
      {"every occurrence", 0, "p?%NumeroNFSe%-%NumeroNFSe%", "p?123-123"},
      {"date in a format of its own", 0, "p?d=%DataEmissao:yyyymmdd%", "p?d=20240305"},
      {"empty date format", 0, "p?d=%DataEmissao:%", "p?d=05/03/2024"},
      {"time of day dropped", 0, "p?d=%DataEmissao:hh:nn%", "p?d=00:00"},
      {"every occurrence of the first date format", 0, "p?%DataEmissao:dd%/%DataEmissao:dd%",
       "p?05/05"},
      {"no closing percent", 0, "p?%DataEmissao:dd", "p?%DataEmissao:dd"},
      {"no placeholder", 0, "p?fixo", "p?fixo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new parameter object for each row, since values already filled in it take precedence over
    // the note's.
    TLinkNFSeParam p;
    p.Ambiente = c.ambiente;
    p.ProLinkURL = c.modelo;
    // Swaps the leading "p" for "h", so the first letter of the result tells which template was
    // used. Each modelo must therefore start with "p"; on an empty one substr(1) would throw.
    p.HomLinkURL = "h" + c.modelo.substr(1);
    // Gives "sojos": the accented letters and the space are dropped, not turned into plain
    // letters, which would have given "saojose".
    p.xMunicipio = "São José";
    EXPECT_EQ(n.LinkNFSe(&p), c.esperado);
  }
}

TEST(TNFSe, LinkKeepsWhatTheCallerFilled) {
  TNFSe n;
  n.Numero = "123";
  n.Servico.Valores.ValorLiquidoNfse = 10;
  // Ambiente keeps its default, which selects the production template.
  TLinkNFSeParam p;
  p.ProLinkURL = "%NumeroNFSe%/%ValorServico%";
  p.NumNFSe = "7";
  // Enters the link as it stands, with no formatting, although the note holds 10.
  p.ValorServico = "99,99";
  EXPECT_EQ(n.LinkNFSe(&p), "7/99,99");
  // A null parameter is accepted and gives an empty link.
  EXPECT_EQ(n.LinkNFSe(nullptr), "");
}

}  // namespace
