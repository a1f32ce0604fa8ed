/*
 * Checks that a service note written as INI text reads back equal, and that the reader refuses bad
 * dates and sources without touching the note. The fixture registers a test provider and selects
 * it on a component, because both directions go through the provider's codes. Preencher builds a
 * note full of awkward values for the round trip, while the other tests feed short handwritten
 * forms to LerArqIni. Failures are compared by their exact message through Erro.
 */
#include <gtest/gtest.h>

#include <string>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

// The provider base's converters (ABRASF codes) stand for a municipality's.
class IniTeste : public ::testing::Test {
 protected:
  // Registration has to come before SetProvedor, which selects by the same provider value. The
  // factory calls DefinirConfiguracao itself, so the provider it hands out is already configured.
  void SetUp() override {
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proIPM, std::nullopt, [](TRAZeROVaZ& c) {
      auto p = std::make_shared<teste_nfse::TProviderTeste>(&c);
      p->DefinirConfiguracao();
      return p;
    });
    comp.SetProvedor(TnfseProvedor::proIPM, TVersaoNFSe::ve100);
  }
  // Registrar works on the class, not on comp, so the entry would outlive this fixture and reach
  // later tests in the same process.
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proIPM); }

  // Fills the note with values that would show a loss on the way out or back: control characters,
  // edge spaces, INI punctuation, four-decimal prices and enum values. A field added to the form
  // needs a value here and in nota.ini to be covered by RoundTrip.
  static void Preencher(TNFSe& n) {
    n.Numero = "2026000123";
    n.IdentificacaoRps.Numero = "45";
    n.IdentificacaoRps.Serie = "A1";
    n.IdentificacaoRps.Tipo = TTipoRPS::trCupom;
    n.DataEmissao = TDateTime::EncodeDateTime(2026, 3, 5, 0, 0, 0);
    n.Competencia = TDateTime::EncodeDateTime(2026, 3, 1, 0, 0, 0);
    n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
    n.StatusRps = TStatusRPS::srCancelado;
    // Holds a real CR LF and, further on, the four literal characters \x41. If the writer left
    // that backslash alone, the reader would decode it and return the letter A.
    n.OutrasInformacoes = "Linha 1\r\nLinha 2 \\x41 fica";
    n.ValorCargaTributaria = TDecimal::FromString("12.34");
    n.RpsSubstituido.Numero = "44";
    n.RpsSubstituido.Serie = "A1";
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retEstimativa;
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
    n.IncentivadorCultural = TnfseSimNao::snNao;
    TDadosPrestador& p = n.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    p.IdentificacaoPrestador.InscricaoMunicipal = "998877";
    p.RazaoSocial = "SERVIÇOS TESTE LTDA";
    p.Endereco.UF = "RJ";
    p.Endereco.CodigoPais = 1058;
    p.Endereco.CEP = "20040020";
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
    t.IdentificacaoTomador.CpfCnpj = "98765432000110";
    // Semicolon, equals sign and brackets all have a meaning in INI syntax, so this name shows
    // that they survive inside a value.
    t.RazaoSocial = "CLIENTE; = [X]";
    // The outer spaces disappear if the value is trimmed on reading and was not escaped on
    // writing.
    t.Endereco.Endereco = "  RUA A  ";
    t.AtualizaTomador = TnfseSimNao::snNao;
    n.Intermediario.Identificacao.CpfCnpj = "11122233344";
    n.Intermediario.RazaoSocial = "INTERMEDIARIO";
    n.ConstrucaoCivil.CodigoObra = "OB1";
    n.ConstrucaoCivil.Art = "ART9";
    n.Servico.ItemListaServico = "1401";
    // A lone LF, unlike the CR LF in OutrasInformacoes, must not come back as CR LF.
    n.Servico.Discriminacao = "Manutenção\nmensal";
    n.Servico.MunicipioIncidencia = 3304557;
    n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiIsencao;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
    // Both items carry the same figures and differ by description. 2.5 x 1234.5678 is 3086.4195,
    // which gives the total 3086.42; the unit price keeps four decimals, so cutting it to two
    // would be noticed.
    for (const char* d : {"Peça", "Mão de obra"}) {
      auto& i = n.Servico.ItemServico.New();
      i.Descricao = d;
      i.Quantidade = TDecimal::FromString("2.5");
      i.ValorUnitario = TDecimal::FromString("1234.5678");
      i.ValorTotal = TDecimal::FromString("3086.42");
      i.Tributavel = TnfseSimNao::snNao;
    }
    n.Servico.Valores.ValorServicos = TDecimal::FromString("3086.42");
    n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    n.Servico.Valores.Aliquota = TDecimal::FromString("0.5");
    n.CondicaoPagamento.QtdParcela = 2;
    n.CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpAPrazo;
    // Two instalments of 1543.21 add up to the 3086.42 of the service. With k of 1 and 2 the due
    // dates are 10 April and 10 May 2026.
    for (int k = 1; k <= 2; ++k) {
      auto& pa = n.CondicaoPagamento.Parcelas.New();
      pa.Parcela = std::to_string(k);
      pa.DataVencimento = TDateTime::EncodeDateTime(2026, 3 + k, 10, 0, 0, 0);
      pa.Valor = TDecimal::FromString("1543.21");
    }
  }

  // GoogleTest builds a new fixture for each test, so the list of notes starts empty and indexes
  // can be counted from 0.
  TRAZeROVaZ comp;
};

// Turns the outcome into text, so one EXPECT_EQ checks both that something was thrown and what it
// said. The fallback text equals no expected message, so a call that does not throw fails the
// comparison.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nenhuma falha)";
}

}  // namespace

// What GerarNFSeIni writes, LerArqIni reads back into an equal note, under the provider's codes.
TEST_F(IniTeste, RoundTrip) {
  TNotaFiscal& origem = comp.NotasFiscais().New();
  Preencher(origem.NFSe());
  const std::string ini = comp.NotasFiscais().GerarIni();
  // Every key in its place, escapes where the line format would lose a value, CR LF lines and
  // no blank line.
  EXPECT_EQ(ini, teste_rede::LerArquivo(std::string(TESSALY_SOURCE_DIR) +
                                        "/nfse/core/testdata/nota.ini"));

  // Loading appends: the source note stays at index 0 and the one read back is at index 1.
  ASSERT_TRUE(comp.NotasFiscais().LoadFromIni(ini));
  TNFSe& lida = comp.NotasFiscais()[1].NFSe();
  // Writing the read note again covers the fields that have no check of their own below.
  EXPECT_EQ(comp.NotasFiscais()[1].GerarNFSeIni(), ini);
  EXPECT_EQ(lida.OutrasInformacoes, "Linha 1\r\nLinha 2 \\x41 fica");
  EXPECT_EQ(lida.Servico.Discriminacao, "Manutenção\nmensal");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "CLIENTE; = [X]");
  EXPECT_EQ(lida.Tomador.Endereco.Endereco, "  RUA A  ");
  EXPECT_EQ(lida.IdentificacaoRps.Tipo, TTipoRPS::trCupom);
  // Preencher leaves DataEmissaoRps and cUF unset, so these values have to be supplied by the
  // reading.
  EXPECT_EQ(lida.DataEmissaoRps, lida.DataEmissao);
  EXPECT_EQ(lida.Prestador.cUF, 33);
  EXPECT_EQ(lida.Servico.Valores.Aliquota, TDecimal::FromString("0.5"));
  EXPECT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(lida.Servico.ItemServico[0].ValorUnitario, TDecimal::FromString("1234.5678"));
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
  // No exact value is expected for cNFSe, so it is checked by bounds.
  EXPECT_NE(lida.cNFSe, 0);
  EXPECT_LT(lida.cNFSe, 99999999);

  // No substituted RPS, intermediary, works or payment condition: no sections for them.
  lida.RpsSubstituido.Numero.clear();
  lida.Intermediario.Identificacao.CpfCnpj.clear();
  lida.ConstrucaoCivil.CodigoObra.clear();
  lida.CondicaoPagamento.QtdParcela = 0;
  const std::string outra = comp.NotasFiscais()[1].GerarNFSeIni();
  for (const char* secao : {"[RpsSubstituido]", "[Intermediario]", "[ConstrucaoCivil]",
                            "[CondicaoPagamento]", "[Parcelas01]"})
    EXPECT_EQ(outra.find(secao), std::string::npos) << secao;
}

// An escape is decoded in its own value: an escaped line break starts no key or section.
TEST_F(IniTeste, EscapesStayInTheirValue) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  // A starting value that a leaked [Prestador] section would replace with 999.
  n.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = "111";
  // The doubled backslashes are C++ escapes, so the reader receives \x0D\x0A as plain text.
  // Decoding before splitting into lines would create a section and a Numero key here.
  ASSERT_TRUE(
      n.LerArqIni("[IdentificacaoRps]\nDataEmissao=05/03/2026\n"
                  "OutrasInformacoes=A\\x0D\\x0A[Prestador]\\x0D\\x0ACNPJ=999\n"
                  "Serie=\\x0D\\x0ANumero=77\n"));
  EXPECT_EQ(n.NFSe().OutrasInformacoes, "A\r\n[Prestador]\r\nCNPJ=999");
  EXPECT_EQ(n.NFSe().IdentificacaoRps.Serie, "\r\nNumero=77");
  // The form has no Numero key of its own, so the default "0" is expected, not the 77 inside
  // Serie.
  EXPECT_EQ(n.NFSe().IdentificacaoRps.Numero, "0");
  EXPECT_EQ(n.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj, "111");
}

// Reading a form twice gives its items once; sections absent leave their fields; the yes/no
// fields left out are no; numbers take either separator.
TEST_F(IniTeste, DefaultsAndRepeatedReads) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  // The form has no [Tomador] section, so this name must survive, while the snSim below must turn
  // into snNao because its yes/no key is missing.
  n.NFSe().Tomador.RazaoSocial = "FICA";
  n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
  // Item sections are read by consecutive number: with 003 missing, 004 is not reached and the
  // count is 2. "1.234,56" and "1234.56" must give the same price, and 5/3/26 means 5 March 2026.
  const std::string ini =
      "[IdentificacaoRps]\r\nNumero=15\r\nDataEmissao=5/3/26\r\n"
      "[Prestador]\r\nCNPJ=1\r\n"
      "[Itens001]\r\nDescricao=Um\r\nValorUnitario=1.234,56\r\n"
      "[Itens002]\r\nDescricao=Dois\r\nValorUnitario=1234.56\r\nTributavel=1\r\n"
      "[Itens004]\r\nDescricao=Depois do buraco\r\n";
  ASSERT_TRUE(n.LerArqIni(ini));
  // The second read must replace the items; appending would give 4.
  ASSERT_TRUE(n.LerArqIni(ini));
  const TNFSe& f = n.NFSe();
  EXPECT_EQ(f.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(f.IdentificacaoRps.Serie, "0");
  EXPECT_EQ(f.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
  EXPECT_EQ(f.DataEmissao, TDateTime::EncodeDateTime(2026, 3, 5, 0, 0, 0));
  EXPECT_TRUE(f.Competencia.IsZero());
  EXPECT_EQ(f.Tomador.RazaoSocial, "FICA");
  EXPECT_EQ(f.OptanteSimplesNacional, TnfseSimNao::snNao);
  EXPECT_EQ(f.IncentivadorCultural, TnfseSimNao::snNao);
  ASSERT_EQ(f.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(f.Servico.ItemServico[0].ValorUnitario, f.Servico.ItemServico[1].ValorUnitario);
  EXPECT_EQ(f.Servico.ItemServico[0].ValorUnitario, TDecimal::FromString("1234.56"));
  EXPECT_EQ(f.Servico.ItemServico[0].Tributavel, TnfseSimNao::snNao);
  EXPECT_EQ(f.Servico.ItemServico[1].Tributavel, TnfseSimNao::snSim);
  EXPECT_EQ(f.Servico.ItemServico[0].Unidade, "");
}

// A date that is none is refused by kind, section and key, and the note stays as it was.
TEST_F(IniTeste, BadDatesAreRefused) {
  // Number "9" and item "antes" are the state that has to survive every refusal below.
  TNotaFiscal& n = comp.NotasFiscais().New();
  n.NFSe().IdentificacaoRps.Numero = "9";
  n.NFSe().Servico.ItemServico.New().Descricao = "antes";
  // Goes into each form, so a reader that changed the note before checking its dates would leave
  // "novo" behind.
  const std::string itens = "[Itens001]\nDescricao=novo\n";
  // A missing key and an empty value share the "não informada" message, while text that is no date
  // gives "inválida" and quotes it. The last row fails late, after the identification and the
  // items, where a partial update would be easiest to see.
  struct Row {
    const char* nome;
    std::string ini, erro;
  } rows[] = {
      {"an impossible date", "[IdentificacaoRps]\nNumero=1\nDataEmissao=31/02/2026\n" + itens,
       "Data inválida: [IdentificacaoRps] DataEmissao=31/02/2026"},
      {"no emission date", "[IdentificacaoRps]\nNumero=1\n" + itens,
       "Data não informada: [IdentificacaoRps] DataEmissao"},
      {"an empty emission date", "[IdentificacaoRps]\nNumero=1\nDataEmissao=\n" + itens,
       "Data não informada: [IdentificacaoRps] DataEmissao"},
      {"a competence that is text",
       "[IdentificacaoRps]\nDataEmissao=01/03/2026\nCompetencia=março\n" + itens,
       "Data inválida: [IdentificacaoRps] Competencia=março"},
      {"an instalment without its due date",
       "[IdentificacaoRps]\nNumero=1\nDataEmissao=01/03/2026\n" + itens +
           "[CondicaoPagamento]\nQtdParcela=1\n[Parcelas01]\nParcela=1\nValor=10\n",
       "Data não informada: [Parcelas01] DataVencimento"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    EXPECT_EQ(Erro([&] { n.LerArqIni(r.ini); }), r.erro);
    EXPECT_EQ(n.NFSe().IdentificacaoRps.Numero, "9");
    ASSERT_EQ(n.NFSe().Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.NFSe().Servico.ItemServico[0].Descricao, "antes");
    // Through the list, a refused form must not leave a new note behind either, so the count stays
    // at 1.
    EXPECT_EQ(Erro([&] { comp.NotasFiscais().LoadFromIni(r.ini); }), r.erro);
    EXPECT_EQ(comp.NotasFiscais().Count(), 1);
  }
}

// LerArqIni accepts the form's text or the path of a file holding it. Text that is neither a form
// nor a plausible path gets one message, and a plausible path with no file behind it gets another
// that names the path.
TEST_F(IniTeste, SourcesOfTheForm) {
  teste::TPastaTemporaria pasta;
  const std::string arquivo = pasta.Texto() + "nota.ini";
  teste_rede::GravarArquivo(arquivo,
                            "[IdentificacaoRps]\r\nNumero=33\r\nDataEmissao=01/03/2026\r\n");
  TNotaFiscal& n = comp.NotasFiscais().New();
  ASSERT_TRUE(n.LerArqIni(arquivo));
  EXPECT_EQ(n.NFSe().IdentificacaoRps.Numero, "33");
  struct Row {
    const char* nome;
    std::string fonte, erro;
  } rows[] = {
      {"empty", "", "String INI informada não é válida."},
      {"markup", "<a>b</a>", "String INI informada não é válida."},
      {"too long a name", std::string(255, 'a'), "String INI informada não é válida."},
      {"no such file", pasta.Texto() + "falta.ini",
       "Arquivo: " + pasta.Texto() + "falta.ini não encontrado."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nome);
    EXPECT_EQ(Erro([&] { n.LerArqIni(r.fonte); }), r.erro);
  }
  // proIPM is still registered, but this component never selected it. The form also lacks its
  // emission date, so the expected message shows that the provider is checked before the dates.
  TRAZeROVaZ semProvedor;
  TNotaFiscal& sem = semProvedor.NotasFiscais().New();
  EXPECT_EQ(Erro([&] { sem.LerArqIni("[IdentificacaoRps]\nNumero=1\n"); }),
            "Nenhum provedor selecionado");
  EXPECT_EQ(Erro([&] { sem.GerarNFSeIni(); }), "Nenhum provedor selecionado");
}
