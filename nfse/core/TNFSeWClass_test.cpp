#include "nfse/core/TNFSeWClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/ProviderTeste.h"

namespace {

using F = TFormatoItemListaServico;

TEST(TNFSeWClass, FormatarItemServico) {
  struct Caso {
    const char* nome;
    std::string codigo;
    F formato;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"sem formatacao sem zero", "1.05", F::filsSemFormatacaoSemZeroEsquerda, "105"},
      {"com formatacao sem zero", "1.05", F::filsComFormatacaoSemZeroEsquerda, "1.05"},
      {"sem formatacao", "1.05", F::filsSemFormatacao, "0105"},
      {"com formatacao", "1.05", F::filsComFormatacao, "01.05"},
      {"nao se aplica", "1.05", F::filsNaoSeAplica, "1.05"},
      {"codigo longo mantido", "14.01.01", F::filsComFormatacao, "14.01.01"},
      {"codigo longo so digitos", "14.01.01", F::filsSemFormatacao, "140101"},
      {"quatro digitos", "1401", F::filsComFormatacao, "14.01"},
      {"um digito", "7", F::filsComFormatacao, "00.07"},
      {"vazio", "", F::filsComFormatacao, "00.00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TNFSeWClass::FormatarItemServico(c.codigo, c.formato), c.esperado);
  }
}

// A rate below 1 is a fraction (read from a layout that writes one): its percentage first.
TEST(TNFSeWClass, AjustarAliquotaTakesAFractionAsItsPercentage) {
  struct Caso {
    const char* nome;
    const char* aliquota;
    bool dividir;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {"percentual", "5", false, "5"},
      {"fracao lida vira percentual", "0.05", false, "5"},
      {"fracao pedida", "5", true, "0.05"},
      {"fracao lida e pedida", "0.05", true, "0.05"},
      {"dois e meio em fracao", "2.5", true, "0.025"},
      {"dois e meio", "2.5", false, "2.5"},
      {"zero", "0", true, "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TNFSeWClass::AjustarAliquota(TDecimal::FromString(c.aliquota), c.dividir).ToString(),
              c.esperado);
  }
}

class TEscritorBase : public TNFSeWClass {
 public:
  using TNFSeWClass::DefinirIdDeclaracao;
  using TNFSeWClass::DefinirIdRps;
  using TNFSeWClass::EscreverCpfCnpj;
  using TNFSeWClass::TNFSeWClass;
};

class TNFSeWClassFixture : public ::testing::Test {
 protected:
  TRAZeROVaZ comp;
  std::shared_ptr<teste_nfse::TProviderTeste> prov =
      std::make_shared<teste_nfse::TProviderTeste>(&comp);
  TNFSe nfse;
  TEscritorBase w{prov, nfse};
};

TEST_F(TNFSeWClassFixture, IdsENomeDoArquivo) {
  nfse.IdentificacaoRps.Numero = "1231";
  nfse.IdentificacaoRps.Serie = "A";
  w.DefinirIdRps();
  EXPECT_EQ(nfse.InfID.ID, "Rps_1231A");
  EXPECT_EQ(w.ObterNomeArquivo(), "1231.xml");
  nfse.IdentificacaoRps.Numero = "N-7";
  w.DefinirIdDeclaracao();
  EXPECT_EQ(nfse.InfID.ID, "Dec_7A");
  EXPECT_THROW(
      {
        try {
          w.GerarXml();
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "TNFSeWClass.GerarXml, não implementado");
          throw;
        }
      },
      std::exception);
}

TEST_F(TNFSeWClassFixture, EscreverCpfCnpj) {
  struct Caso {
    const char* nome;
    std::string numero;
    std::string xml;
    size_t alertas;
  };
  const std::vector<Caso> casos = {
      {"cpf com mascara", "123.456.789-09", "<CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>", 0},
      {"cnpj", "12.345.678/0001-95", "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>", 0},
      {"vazio", "", "<CpfCnpj><Cpf></Cpf></CpfCnpj>", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    w.ListaDeAlertas.clear();
    auto no = w.EscreverCpfCnpj(c.numero);
    EXPECT_EQ(no->OuterXml(), c.xml);
    EXPECT_EQ(w.ListaDeAlertas.size(), c.alertas);
  }
}

// --- reader base ---

class TLeitorBase : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
};

TEST(TNFSeRClass, ContemInfNfse) {
  EXPECT_TRUE(
      TNFSeRClass::ContemInfNfse("<ns2:CompNfse><ns2:Nfse><ns2:InfNfse/></ns2:Nfse>"
                                 "<ns2:InfNfse></ns2:InfNfse></ns2:CompNfse>"));
  EXPECT_TRUE(TNFSeRClass::ContemInfNfse("<a><INFNFSE></INFNfse></a>"));
  EXPECT_FALSE(TNFSeRClass::ContemInfNfse("<Rps><InfDeclaracaoPrestacaoServico/></Rps>"));
}

TEST(TNFSeRClass, FormatarItemServicoENormalizarAliquota) {
  struct Caso {
    std::string codigo, esperado;
  };
  for (const Caso& c : std::vector<Caso>{{"7", "07.01"},
                                         {"14.01", "14.01"},
                                         {"101", "01.01"},
                                         {"140101", "14.01"},
                                         {"", "00.01"}}) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(TNFSeRClass::FormatarItemServico(c.codigo), c.esperado);
  }
  // a fraction becomes its percentage, a percentage stays, 0 stays 0
  for (const auto& [lido, nota] : std::vector<std::pair<const char*, const char*>>{
           {"0.05", "5"}, {"0.0211", "2.11"}, {"5", "5"}, {"2.5", "2.5"}, {"1", "1"}, {"0", "0"}}) {
    SCOPED_TRACE(lido);
    EXPECT_EQ(TNFSeRClass::NormalizarAliquota(TDecimal::FromString(lido)).ToString(), nota);
  }
}

TEST(TNFSeRClass, NormalizarEntidadesNaoViraMarcacao) {
  TRAZeROVaZ comp;
  auto prov = std::make_shared<teste_nfse::TProviderTeste>(&comp);
  TNFSe n;
  TLeitorBase r(prov, n);
  struct Caso {
    const char* nome;
    std::string entrada, esperado;
  };
  const std::vector<Caso> casos = {
      {"entidade xml fica", "<a>&lt;b&gt; &amp; &quot;</a>", "<a>&lt;b&gt; &amp; &quot;</a>"},
      {"letra html vira caractere", "<a>servi&ccedil;o &Atilde;</a>", "<a>serviço Ã</a>"},
      {"e comercial solto", "<a>A & B</a>", "<a>A &amp; B</a>"},
      {"referencia numerica fica", "<a>&#45;&#x41;</a>", "<a>&#45;&#x41;</a>"},
      {"entidade desconhecida", "<a>&foo;</a>", "<a>&amp;foo;</a>"},
      {"acentos utf8 ficam", "<a>ação €</a>", "<a>ação €</a>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(r.NormalizarEntidades(c.entrada), c.esperado);
  }
}

TEST(TNFSeRClass, LerItensDaDiscriminacao) {
  TRAZeROVaZ comp;
  auto prov = std::make_shared<teste_nfse::TProviderTeste>(&comp);
  TNFSe n;
  TLeitorBase r(prov, n);
  n.Servico.Discriminacao =
      "{[Descricao=A][ItemServico=1.01][Quantidade=2.5][ValorUnitario=10][ValorServico=25]"
      "[ValorBaseCalculo=25][Aliquota=2][Descricao=B][ItemServico=1.02][Quantidade=1]"
      "[ValorUnitario=3,5][ValorServico=3.5][ValorBaseCalculo=3.5][Aliquota=5]}";
  r.LerItensDaDiscriminacao();
  EXPECT_TRUE(prov->ConfigGeral().DetalharServico);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "A");
  EXPECT_EQ(n.Servico.ItemServico[0].Quantidade.ToString(), "2.5");
  EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal.ToString(), "25");
  EXPECT_EQ(n.Servico.ItemServico[1].Descricao, "B");
  EXPECT_EQ(n.Servico.ItemServico[1].ValorUnitario.ToString(), "3.5");
  EXPECT_EQ(n.Servico.ItemServico[1].Aliquota.ToString(), "5");

  n.Servico.ItemServico.Clear();
  n.Servico.Discriminacao =
      "[{\"Descricao\":\"X\",\"Quantidade\":2,\"ValorUnitario\":\"1.5\","
      "\"ValorTotal\":3}]";
  r.LerItensDaDiscriminacao();
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "X");
  EXPECT_EQ(n.Servico.ItemServico[0].ValorUnitario.ToString(), "1.5");
  EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal.ToString(), "3");

  n.Servico.ItemServico.Clear();
  n.Servico.Discriminacao = "{[sem campos]}";
  r.LerItensDaDiscriminacao();
  EXPECT_TRUE(prov->ConfigGeral().DetalharServico);
  EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
}

TEST(TNFSeRClass, LerCampoLink) {
  TRAZeROVaZ comp;
  auto prov = std::make_shared<teste_nfse::TProviderTeste>(&comp);
  TNFSe n;
  TLeitorBase r(prov, n);
  n.OutrasInformacoes = "Veja HTTP://Cidade.gov.br/nota?x=1 para conferir";
  r.LerCampoLink();
  EXPECT_EQ(n.Link, "HTTP://Cidade.gov.br/nota?x=1");
  n.Link.clear();
  n.OutrasInformacoes = "fim https://a.b/c";
  r.LerCampoLink();
  EXPECT_EQ(n.Link, "https://a.b/c");
  n.Link.clear();
  n.OutrasInformacoes.clear();
  n.Numero = "77";
  prov->ConfigGeral().Ambiente = TZUZaTipoAmbiente::taHomologacao;
  prov->ConfigWebServices().Homologacao.LinkURL = "https://hom/%NumeroNFSe%";
  r.LerCampoLink();
  EXPECT_EQ(n.Link, "https://hom/77");
}

}  // namespace
