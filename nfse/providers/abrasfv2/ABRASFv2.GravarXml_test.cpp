/*
 * Runs the base ABRASF v2 writer and reader against a test provider, comparing their results with
 * stored XML, the layout schemas and expected field values. A shared fixture builds the provider
 * anew for each test; the writing tests go through its helper, which constructs a writer, applies
 * the test's settings and returns the XML. The reading tests hand XML text to a reader, either
 * just written from a sample note, embedded here or loaded from testdata, and check the note it
 * fills. Writing also changes the note passed in, and some tests depend on that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

namespace {

using teste_abrasf::D;
using teste_abrasf::PreencherNota;
using teste_abrasf::TProviderABRASFv2Teste;

// Binary mode keeps line endings as stored, so the comparison with a golden is byte for byte. A
// file that can't be opened gives an empty string and no exception, so a wrong path or working
// directory shows up as a mismatch in the caller.
std::string Ler(const std::string& arq) {
  std::ifstream f(arq, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// GoogleTest creates a new fixture object for each TEST_F, so a data version or namespace that one
// test sets on the provider does not reach the next. Within a test the provider is shared by the
// writers and readers it creates, and such changes last until overwritten.
class TEscritorABRASFv2 : public ::testing::Test {
 protected:
  void SetUp() override {
    prov = std::make_shared<TProviderABRASFv2Teste>(&comp);
    prov->DefinirConfiguracao();
    // Two characters, a backslash and an n, not a newline. The round-trip test expects exactly
    // this pair where the note's description has a semicolon.
    prov->ConfigGeral().QuebradeLinha = "\\n";
  }
  // The RPS of the note with these settings, and the writer's alerts.
  std::string Escrever(TNFSe& n, const std::function<void(TNFSeW_ABRASFv2&)>& regras,
                       std::vector<std::string>* alertas = nullptr) {
    // A new writer for each call, so settings never carry over from one call to the next. The
    // constructor has already run DefinirRegrasEscrita when regras is applied, so what a test sets
    // here overrides the defaults, and it has to happen before GerarXml. The note is held by
    // reference: after the call the caller sees the InfID.ID and DataEmissaoRps that writing set.
    TNFSeW_ABRASFv2 w(prov, n);
    // Callers pass nullptr to keep the default settings; calling an empty std::function would
    // throw std::bad_function_call.
    if (regras) regras(w);
    w.GerarXml();
    if (alertas) *alertas = w.ListaDeAlertas;
    return w.Document().Xml();
  }

  // Declared before prov because prov is given its address: members are destroyed in reverse
  // order, so the fixture lets go of the provider while comp still exists.
  TRAZeROVaZ comp;
  std::shared_ptr<TProviderABRASFv2Teste> prov;
};

// The element order of 2.03 and 2.04: the NBS code between the municipal code and the description.
void LeiauteNbs(TNFSeW_ABRASFv2& w) {
  // The _1 and _2 settings are two positions for the same element. Each pair is switched together,
  // one to -1 and the other to 1, so the element moves after the NBS code; with both at 1 it would
  // be asked for twice, with both at -1 not at all.
  w.NrOcorrCodigoNBS = 0;
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrCodigoMunic_2 = 1;
  w.NrOcorrValTotTrib = 0;
}

// Each case is checked twice: the golden catches any change in the text, and the schema confirms
// that the layout accepts it. A new case needs its own golden, named after nome.
TEST_F(TEscritorABRASFv2, GoldenValidoNoEsquemaDeCadaVersao) {
  struct Caso {
    const char* nome;
    int nota;
    const char* esquema;
    std::function<void(TNFSeW_ABRASFv2&)> regras;
  };
  const std::vector<Caso> casos = {
      {"v201-nota0-padrao", 0, "abrasf_v2.01/nfse_v2_01.xsd", nullptr},
      {"v202-nota1-valores-sempre", 1, "abrasf_v2.02/nfse_v2_02.xsd",
       [](TNFSeW_ABRASFv2& w) {
         // 1 means always, so these elements are written even where the note's value is zero, and
         // the 2.02 schema gets to judge them.
         w.NrOcorrAliquota = w.NrOcorrValorDeducoes = w.NrOcorrDescCond = 1;
         w.NrOcorrOutrasRet = 1;
       }},
      {"v203-nota2-nbs", 2, "abrasf_v2.03/nfse_v2_03.xsd", LeiauteNbs},
      {"v204-nota0-tomadorservico", 0, "abrasf_v2.04/nfse_v2_04.xsd",
       [](TNFSeW_ABRASFv2& w) {
         LeiauteNbs(w);
         w.TagTomador = "TomadorServico";
         // 0 means written when filled, so the element depends on the text the loop puts into the
         // note for this case.
         w.NrOcorrInformacoesComplemetares = 0;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    PreencherNota(c.nota, n);
    // The case is recognised by the start of its name, so renaming it would drop the two
    // adjustments below.
    if (std::string(c.nome).rfind("v204", 0) == 0) {
      n.InformacoesComplementares = "Obs 1";
      n.Intermediario = TDadosIntermediario();  // 2.04 wants a municipality the layout lacks
    }
    std::string xml = Escrever(n, c.regras);
    const std::string golden = std::string("testdata/") + c.nome + ".xml";
    // Only the presence of the variable counts, so even the value 0 turns recording on. The
    // temporary stream closes at the end of the statement, before Ler opens the same file. While
    // recording, the comparison therefore matches what was just written, and the schema check is
    // the one that still judges the output.
    if (std::getenv("TESSALY_GRAVAR_GOLDEN")) std::ofstream(golden, std::ios::binary) << xml;
    EXPECT_EQ(xml, Ler(golden));
    // The golden holds the Rps alone. For validation it is wrapped in a request element whose
    // default namespace the unprefixed elements inherit.
    std::string envio =
        "<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + xml + "</GerarNfseEnvio>";
    EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(envio, c.esquema), "");
  }
}

// The intermediary's city goes from the data version 2.03 on, as those layouts require it, and
// never before (2.01 and 2.02 have no such element); the note's own field first, else its
// address's city.
TEST_F(TEscritorABRASFv2, CidadeDoIntermediarioConformeAVersao) {
  struct Caso {
    const char* versao;
    const char* esquema;
    bool cidade;
  };
  const std::vector<Caso> casos = {
      {"2.00", "", false},
      {"2.01", "abrasf_v2.01/nfse_v2_01.xsd", false},
      {"2.02", "abrasf_v2.02/nfse_v2_02.xsd", false},
      {"2.03", "abrasf_v2.03/nfse_v2_03.xsd", true},
      {"2.04", "abrasf_v2.04/nfse_v2_04.xsd", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.versao);
    // Set before Escrever constructs the writer, since the choice by version is among the rules
    // its constructor establishes.
    prov->ConfigWebServices().VersaoDados = c.versao;
    const bool v204 = std::string(c.versao) == "2.04";
    // Each pass fills one of the two possible sources: first the intermediary's own field, then
    // the city of its address. Both must give the same element.
    for (bool doEndereco : {false, true}) {
      TNFSe n;
      PreencherNota(0, n);
      (doEndereco ? n.Intermediario.Endereco.CodigoMunicipio : n.Intermediario.CodigoMunicipio) =
          "4205407";
      const std::string xml = Escrever(n, [&](TNFSeW_ABRASFv2& w) {
        // The versions that carry the city also use the later element order, and 2.04 renames the
        // taker's element as well; without these settings the schema check would fail for reasons
        // unrelated to the city.
        if (c.cidade) LeiauteNbs(w);
        if (v204) w.TagTomador = "TomadorServico";
      });
      // Compares found with expected, so one check covers presence and absence. The searched text
      // also fixes the position: right after RazaoSocial and last in the group.
      EXPECT_EQ(xml.find("<RazaoSocial>Joao Intermediario</RazaoSocial><CodigoMunicipio>4205407"
                         "</CodigoMunicipio></Intermediario>") != std::string::npos,
                c.cidade)
          << xml;
      if (*c.esquema)
        EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(
                      "<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + xml +
                          "</GerarNfseEnvio>",
                      c.esquema),
                  "");
    }
  }
  // a provider's writer may still leave it out
  prov->ConfigWebServices().VersaoDados = "2.03";
  TNFSe n;
  PreencherNota(0, n);
  n.Intermediario.CodigoMunicipio = "4205407";
  // The setting is changed after construction, and the version's rule must not be applied again
  // during GerarXml, or the -1 would be lost.
  EXPECT_EQ(Escrever(n, [](TNFSeW_ABRASFv2& w) { w.NrOcorrCodigoMunicInterm = -1; })
                .find("</RazaoSocial><CodigoMunicipio>"),
            std::string::npos);
}

TEST_F(TEscritorABRASFv2, IdsDatasEAlertas) {
  TNFSe n;
  PreencherNota(2, n);
  // The letter and hyphen are there to be dropped: N-7 with series A gives the suffix 7A, and
  // Numero is written as 7.
  n.IdentificacaoRps.Numero = "N-7";
  std::vector<std::string> alertas;
  std::string xml = Escrever(n, nullptr, &alertas);
  EXPECT_EQ(n.InfID.ID, "Rps_7A");
  EXPECT_EQ(n.DataEmissaoRps, n.DataEmissao);
  // Two identifiers result from one write: the note keeps the Rps_ form, while the declaration
  // element carries Dec_ with the same suffix.
  EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico Id=\"Dec_7A\"><Rps><IdentificacaoRps>"
                     "<Numero>7</Numero>"),
            std::string::npos);
  // tcDat dates are shorter than the 19 characters the base declares.
  ASSERT_EQ(alertas.size(), 2u);
  EXPECT_EQ(alertas[0],
            "TAG:<DataEmissao> ID:#4/DataEmissao(Data de emissão) - Tamanho menor que o mínimo "
            "permitido [01/12/2026].");

  // With no number the inner Rps is not written, so the identifier changes to the Dec_ form and
  // only the series is left after it. The same note is written again, which shows that an earlier
  // InfID.ID is replaced.
  n.IdentificacaoRps.Numero.clear();
  Escrever(n, nullptr);
  EXPECT_EQ(n.InfID.ID, "Dec_A");
}

TEST_F(TEscritorABRASFv2, CargaTributariaComPontoEPrefixo) {
  TNFSe n;
  PreencherNota(2, n);
  n.PercentualCargaTributaria = D("13.45");
  // A prefix needs a namespace to bind to; the check below expects the declaration on the root
  // element, with the children using the prefix alone.
  prov->ConfigMsgDados().XmlRps.xmlns = "http://ns";
  std::string xml = Escrever(n, [](TNFSeW_ABRASFv2& w) {
    w.NrOcorrPercCargaTrib = 0;
    w.PrefixoPadrao = "ns4";
    w.GerarTagServicos = false;
  });
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(xml.rfind("<ns4:Rps xmlns:ns4=\"http://ns\"><ns4:InfDeclaracaoPrestacaoServico ", 0),
            0u);
  EXPECT_NE(xml.find("<ns4:PercentualCargaTributaria>13.45</ns4:PercentualCargaTributaria>"),
            std::string::npos);
  // With GerarTagServicos off, Servico is expected to end right after Valores, which for this note
  // holds just ValorServicos.
  EXPECT_NE(xml.find("<ns4:Servico><ns4:Valores><ns4:ValorServicos>50.00</ns4:ValorServicos>"
                     "</ns4:Valores></ns4:Servico>"),
            std::string::npos);
}

// --- reader ---

TEST_F(TEscritorABRASFv2, IdaEVoltaDoRps) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    TNFSe n;
    PreencherNota(k, n);
    std::string xml = Escrever(n, nullptr);
    TNFSe lida;
    TNFSeR_ABRASFv2 r(prov, lida);
    // Arquivo takes the XML text itself, not a file name.
    r.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_TRUE(r.ListaDeAlertas.empty());
    EXPECT_EQ(lida.IdentificacaoRps.Numero, n.IdentificacaoRps.Numero);
    EXPECT_EQ(lida.IdentificacaoRps.Serie, "A");
    EXPECT_EQ(lida.IdentificacaoRps.Tipo, n.IdentificacaoRps.Tipo);
    EXPECT_EQ(lida.StatusRps, TStatusRPS::srNormal);
    // The issue date in an RPS belongs to DataEmissaoRps. DataEmissao is that of an issued NFS-e
    // and stays zero here.
    EXPECT_EQ(lida.DataEmissao, TDateTime());
    EXPECT_EQ(lida.DataEmissaoRps, n.DataEmissao);
    EXPECT_EQ(lida.Competencia, n.Competencia);
    const TValores& a = n.Servico.Valores;
    const TValores& b = lida.Servico.Valores;
    EXPECT_EQ(b.ValorServicos, a.ValorServicos);
    EXPECT_EQ(b.ValorPis, a.ValorPis);
    EXPECT_EQ(b.ValorIss, a.ValorIss);
    EXPECT_EQ(b.Aliquota, a.Aliquota);
    EXPECT_EQ(b.IssRetido, a.IssRetido);
    // The expected net value is the gross amount less the federal withholdings, the withheld ISS
    // and the unconditional discount. The withheld ISS comes from the note as read, the other
    // terms from the original.
    EXPECT_EQ(b.ValorLiquidoNfse, a.ValorServicos - a.ValorPis - a.ValorCofins - a.ValorInss -
                                      a.ValorIr - a.ValorCsll - b.ValorIssRetido -
                                      a.DescontoIncondicionado);
    // The original goes through the same normalisation as the writer's item codes, because the
    // sample notes need not hold them in that form.
    EXPECT_EQ(lida.Servico.ItemListaServico,
              TNFSeWClass::PadronizarItemServico(n.Servico.ItemListaServico));
    EXPECT_EQ(lida.Servico.Discriminacao, SubstituirTexto(n.Servico.Discriminacao, ";", "\\n"));
    EXPECT_EQ(lida.Servico.CodigoMunicipio, "4205407");
    EXPECT_EQ(lida.Servico.MunicipioPrestacaoServico, "Florianópolis/SC");
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj,
              SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj));
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(lida.Tomador.Endereco.Endereco, n.Tomador.Endereco.Endereco);
    EXPECT_EQ(lida.Tomador.Endereco.CEP, SomenteNumeros(n.Tomador.Endereco.CEP));
    EXPECT_EQ(lida.Tomador.Contato.Email, n.Tomador.Contato.Email);
    EXPECT_EQ(lida.OptanteSimplesNacional, n.OptanteSimplesNacional);
    EXPECT_EQ(lida.RegimeEspecialTributacao, n.RegimeEspecialTributacao);
  }
}

// An issued and later cancelled note with irregularities on purpose: prefixed and unprefixed
// elements in one namespace, a twice-escaped ampersand, an HTML entity, a rate given as a
// fraction, an unknown ISS code, and neither ValorServicos nor ItemListaServico. The next test
// relies on each of these, so an edit here changes its expectations.
const char* const kCompNfse =
    "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.04\">"
    "<ns2:InfNfse xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\" Id=\"N55\">"
    "<ns2:Numero>55</ns2:Numero><ns2:CodigoVerificacao>AB-12</ns2:CodigoVerificacao>"
    "<ns2:DataEmissao>2026-12-02T10:11:12</ns2:DataEmissao>"
    "<ns2:OutrasInformacoes>Consulte em http://nfse.cidade.gov.br/?n=55&amp;c=AB-12 agora"
    "</ns2:OutrasInformacoes>"
    "<ns2:ValoresNfse><ns2:BaseCalculo>1000.00</ns2:BaseCalculo><ns2:Aliquota>0.05</ns2:Aliquota>"
    "<ns2:ValorIss>5.00</ns2:ValorIss><ns2:ValorLiquidoNfse>950.01</ns2:ValorLiquidoNfse>"
    "</ns2:ValoresNfse>"
    "<ns2:PrestadorServico><ns2:IdentificacaoPrestador><ns2:CpfCnpj><ns2:Cnpj>11222333000181"
    "</ns2:Cnpj></ns2:CpfCnpj><ns2:InscricaoMunicipal>12345</ns2:InscricaoMunicipal>"
    "</ns2:IdentificacaoPrestador><ns2:RazaoSocial>Prestador &amp;amp; Cia</ns2:RazaoSocial>"
    "<ns2:Endereco><ns2:Logradouro>Av. Beira Mar</ns2:Logradouro>"
    "<ns2:CodigoMunicipio>4205407</ns2:CodigoMunicipio></ns2:Endereco></ns2:PrestadorServico>"
    "<ns2:DeclaracaoPrestacaoServico><ns2:InfDeclaracaoPrestacaoServico><ns2:Rps>"
    "<ns2:IdentificacaoRps><ns2:Numero>101</ns2:Numero><ns2:Serie>A</ns2:Serie>"
    "<ns2:Tipo>1</ns2:Tipo></ns2:IdentificacaoRps><ns2:DataEmissao>2026-12-01</ns2:DataEmissao>"
    "<ns2:Status>1</ns2:Status></ns2:Rps><ns2:Competencia>2026-12-01</ns2:Competencia>"
    "<ns2:Servico><ns2:Valores><ns2:ValorPis>10.00</ns2:ValorPis><ns2:ValorIss>5.00</ns2:ValorIss>"
    "<ns2:Aliquota>0.05</ns2:Aliquota></ns2:Valores><ns2:IssRetido>9</ns2:IssRetido>"
    "<ns2:CodigoTributacaoMunicipio>0107</ns2:CodigoTributacaoMunicipio>"
    "<ns2:Discriminacao>Servi&ccedil;o</ns2:Discriminacao>"
    "<ns2:CodigoMunicipio>4205407</ns2:CodigoMunicipio></ns2:Servico>"
    "<ns2:TomadorServico><ns2:IdentificacaoTomador><ns2:CpfCnpj><ns2:Cpf>98765432100</ns2:Cpf>"
    "</ns2:CpfCnpj></ns2:IdentificacaoTomador><ns2:RazaoSocial>Maria</ns2:RazaoSocial>"
    "<ns2:EnderecoExterior><ns2:CodigoPais>249</ns2:CodigoPais>"
    "<ns2:EnderecoCompletoExterior>5th Av</ns2:EnderecoCompletoExterior></ns2:EnderecoExterior>"
    "</ns2:TomadorServico></ns2:InfDeclaracaoPrestacaoServico></ns2:DeclaracaoPrestacaoServico>"
    "</ns2:InfNfse></Nfse>"
    "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
    "<Numero>55</Numero></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
    "</InfPedidoCancelamento></Pedido><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
    "<DataHora>2026-12-03T08:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao>"
    "</NfseCancelamento></CompNfse>";

TEST_F(TEscritorABRASFv2, LeNfseEmitidaComoAPrefeituraCalculou) {
  TNFSe n;
  TNFSeR_ABRASFv2 r(prov, n);
  r.Arquivo = kCompNfse;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.InfID.ID, "N55");
  EXPECT_EQ(n.Numero, "55");
  EXPECT_EQ(n.CodigoVerificacao, "AB-12");
  EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2026, 12, 2, 10, 11, 12, 0));
  // The link is cut out of the free text of OutrasInformacoes: it ends at the space before the
  // next word, and its escaped ampersand is decoded.
  EXPECT_EQ(n.Link, "http://nfse.cidade.gov.br/?n=55&c=AB-12");
  // The rate and the net value as the municipality issued them, a rate written as a fraction
  // kept as the note's percentage.
  EXPECT_EQ(n.ValoresNfse.Aliquota.ToString(), "5");
  // 0.05 in the XML becomes 5, in the declaration's values as well as in those of the NFS-e.
  EXPECT_EQ(n.Servico.Valores.Aliquota.ToString(), "5");
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse.ToString(), "950.01");
  // Taken from the issued values, not recalculated: a base of 1000.00 less the PIS of 10.00 would
  // give 990.00.
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse.ToString(), "950.01");
  // The XML has no ValorServicos, so the issued net value stands in for it.
  EXPECT_EQ(n.Servico.Valores.ValorServicos.ToString(), "950.01");
  EXPECT_EQ(n.Servico.Valores.ValorPis.ToString(), "10");
  // With no ItemListaServico in the XML, the item comes from the municipal code: 0107 becomes
  // 01.07.
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Servico.Discriminacao, "Serviço");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestador & Cia");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Av. Beira Mar");
  // State and city name are not in the XML; both are found from the municipality code 4205407.
  EXPECT_EQ(n.Prestador.Endereco.UF, "SC");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Florianópolis");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "101");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "98765432100");
  // A foreign address has no Brazilian state, so UF gets EX and the complete foreign address goes
  // into the street field.
  EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "5th Av");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);
  EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2");
  // An ISS code the converter does not know: an alert, the field as a new note has it.
  EXPECT_EQ(r.ListaDeAlertas, (std::vector<std::string>{"IssRetido: código \"9\" desconhecido."}));
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);
}

// Municipal systems write the competence as a year and month: the first day of that month.
TEST_F(TEscritorABRASFv2, CompetenciaEmAnoEMes) {
  TNFSe n;
  TNFSeR_ABRASFv2 r(prov, n);
  r.Arquivo = Ler("testdata/v204-compnfse-competencia-ano-mes.xml");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(n.Competencia, TDateTime::EncodeDate(2012, 1, 1));
  EXPECT_EQ(n.Numero, "55");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "101");
}

// A whole batch or reply where one note is expected is reported, not read as an empty note.
TEST_F(TEscritorABRASFv2, LoteInteiroNoLugarDeUmaNotaERecusado) {
  struct Caso {
    const char* arquivo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"testdata/v204-consultar-lote-resposta.xml",
       "O XML é um lote ou uma resposta (<ConsultarLoteRpsResposta>) com 2 NFS-e: esperava-se um "
       "só documento."},
      {"testdata/v204-enviar-lote-rps.xml",
       "O XML é um lote ou uma resposta (<EnviarLoteRpsSincronoEnvio>) com 2 RPS: esperava-se um "
       "só documento."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const std::string xml = Ler(c.arquivo);
    // Proves the input valid first, so the refusal can only come from its being a batch and not
    // from a malformed file.
    ASSERT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(xml, "abrasf_v2.04/nfse_v2_04.xsd"), "");
    TNFSe n;
    TNFSeR_ABRASFv2 r(prov, n);
    EXPECT_EQ(teste_abrasf::ErroDaLeitura(r, xml), c.mensagem);
  }
}

TEST_F(TEscritorABRASFv2, FalhasDeLeitura) {
  TNFSe n;
  TNFSeR_ABRASFv2 r(prov, n);
  // EXPECT_THROW would check only the type; the try block lets the message be compared too.
  // Reaching FAIL means that reading without any XML was accepted.
  try {
    r.LerXml();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Arquivo xml não carregado.");
  }
  // The same reader is used again after its failure. The elements are left unclosed, and just the
  // exception type is checked.
  r.Arquivo = "<Rps><a>";
  EXPECT_THROW(r.LerXml(), std::exception);
}

}  // namespace
