/*
 * Checks two invoice providers at three depths: the documents they write and read, their verdict
 * on a given reply, and the requests they really send. Plain tests call the JSON writers directly,
 * while the two fixtures drive the shared component comp after registering and choosing the
 * provider in SetUp. A reply comes either from an OnTransmit handler that stands in for the
 * transport or from the loopback server, which also records requests for comparison with golden
 * files. The note list, the issuer settings and the handler live in comp and carry over from one
 * call to the next within a test, so cases clear the notes and set their reply again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/prescon/Bauhaus.Provider.h"
#include "nfse/providers/prescon/Prescon.Provider.h"
#include "platform/testsupport/SaidaComando.h"

// Prescon and Bauhaus. Prescon: the JSON invoice (member by member, and through Python's json), the
// note document read, the server's code table, the replies of each service judged, and the token ->
// next number -> emission -> note -> cancellation road over the loopback service with every request
// byte for byte and its body through xmllint. Bauhaus: the RPS object written and read back, its
// replies judged (none raises), and emission, note and cancellation over the loopback service.

namespace {

using teste_provedor::TAlvo;

// Ends in a slash because the golden and conformidade names are appended to it directly.
const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/prescon/testdata/";
// The number at the end is the municipality that the retention cases below give the Prestador as
// text, which makes 3556701 the home municipality in these tests.
const TAlvo kPrescon{TnfseProvedor::proPrescon, TVersaoNFSe::ve100, "Prescon", "prescon", 3556701};

// Amounts are built from text, so an expected 12.34 is that decimal and not the nearest binary
// fraction.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// JsonNota writes an array even for one note, hence at(0), which throws on an empty array. This
// json type sorts its keys, so it serves to look at values; member order needs ordered_json.
nlohmann::json Invoice(TNFSe& n) { return nlohmann::json::parse(prescon::JsonNota(n)).at(0); }

TEST(PresconDocumentos, TheInvoiceHasItsMembersInOrderAndItsRules) {
  {
    // An untouched note still yields every member: absent texts come out as empty strings and
    // absent amounts as zero, not left out.
    TNFSe n;
    const std::string j = prescon::JsonNota(n);
    // ordered_json keeps the members as they stand in the text; the ordinary json type would sort
    // them and make the order checks below meaningless.
    const auto o = nlohmann::ordered_json::parse(j).at(0);
    std::vector<std::string> nomes;
    for (const auto& [k, v] : o.items()) nomes.push_back(k);
    // Fatal on purpose: nomes[16], front and back below would read outside the vector if the list
    // came out short.
    ASSERT_EQ(nomes.size(), 46u);
    EXPECT_EQ(nomes.front(), "im");
    EXPECT_EQ(nomes[16], "CEPTomador");
    EXPECT_EQ(nomes.back(), "hashMd5");
    EXPECT_EQ(o["tipoIss"], "F");
    EXPECT_EQ(o["hashMd5"], "");
    EXPECT_EQ(o["DataEmissao"], "");
    // dump shows the JSON kind as well as the value: a quoted zero would be a string and 0.0 a
    // number written with decimals, so plain 0 pins an integer literal.
    EXPECT_EQ(o["valor"].dump(), "0");
  }
  // One rule of the writer: Mudar alters a default note and one member of the result is compared.
  // Esperado is the dumped JSON, so its quotes matter: "0" in quotes is a text flag, as for
  // devidoNoLocal, while a bare 0 is a number, as for deducaoMaterial.
  struct TCasoMembro {
    const char* Nome;
    std::function<void(TNFSe&)> Mudar;
    const char* Membro;
    std::string Esperado;  // the member as JSON
  };
  // Builds a change for a note with withheld ISS. The lambda it returns outlives the call, so it
  // captures by value. The cases pin that devidoNoLocal is "0" when the Tomador withholds and
  // lives elsewhere (3550308 against 3556701), and "1" when both share the municipality or the
  // Prestador withholds.
  auto retido = [](TnfseResponsavelRetencao r, const char* tomador) {
    return [r, tomador](TNFSe& n) {
      n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
      n.Servico.ResponsavelRetencao = r;
      n.Tomador.Endereco.CodigoMunicipio = tomador;
      n.Prestador.Endereco.CodigoMunicipio = "3556701";
    };
  };
  // The list starts with a subcontracting entry and goes on with materials of 100 and 50. The
  // expected 100 shows that deducaoMaterial takes the first materials entry: not the head of the
  // list, and not the sum of 150. With DeducaoMateriais at snNao the same list gives 0.
  auto deducoes = [](TnfseSimNao s) {
    return [s](TNFSe& n) {
      n.DeducaoMateriais = s;
      n.Servico.Deducao.New().TipoDeducao = TTipoDeducao::tdSubEmpreitada;
      for (const char* v : {"100", "50"}) {
        TDeducaoCollectionItem& d = n.Servico.Deducao.New();
        d.TipoDeducao = TTipoDeducao::tdMateriais;
        d.ValorDeduzir = D(v);
      }
    };
  };
  // Covers the letter for the kind of Tomador: tpPF gives F, tpPJforaPais gives E, and the two
  // remaining kinds tried here both give J.
  auto tipo = [](TTipoPessoa t) {
    return [t](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = t; };
  };
  // The values show the conversions. A service item loses its dot and is filled with zeros to
  // three digits: 1.01 becomes 101, 14.01 stays four digits as 1401, and 7 becomes 007. Amounts
  // lose trailing zeros: 1500.00 is written 1500, since a literal with decimals would dump as
  // 1500.0 after parsing.
  const std::vector<TCasoMembro> casos = {
      {"PF", tipo(TTipoPessoa::tpPF), "tipoDocTomador", "\"F\""},
      {"exterior", tipo(TTipoPessoa::tpPJforaPais), "tipoDocTomador", "\"E\""},
      {"do municipio", tipo(TTipoPessoa::tpPJdoMunicipio), "tipoDocTomador", "\"J\""},
      {"nao identificada", tipo(TTipoPessoa::tpPFNaoIdentificada), "tipoDocTomador", "\"J\""},
      {"retido pelo tomador de fora", retido(TnfseResponsavelRetencao::rtTomador, "3550308"),
       "devidoNoLocal", "\"0\""},
      {"retido pelo tomador de fora: issRetido",
       retido(TnfseResponsavelRetencao::rtTomador, "3550308"), "issRetido", "\"1\""},
      {"retido pelo tomador do municipio", retido(TnfseResponsavelRetencao::rtTomador, "3556701"),
       "devidoNoLocal", "\"1\""},
      {"retido pelo prestador", retido(TnfseResponsavelRetencao::rtPrestador, "3550308"),
       "devidoNoLocal", "\"1\""},
      {"simples", [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snSim; },
       "tipoEnquadramento", "\"N\""},
      {"MEI", [](TNFSe& n) { n.OptanteMEISimei = TnfseSimNao::snSim; }, "tipoEnquadramento",
       "\"E\""},
      {"nenhum", [](TNFSe&) {}, "tipoEnquadramento", "\"\""},
      {"item 1.01", [](TNFSe& n) { n.Servico.ItemListaServico = "1.01"; }, "atividade", "\"101\""},
      {"item 14.01", [](TNFSe& n) { n.Servico.ItemListaServico = "14.01"; }, "atividade",
       "\"1401\""},
      {"item 7", [](TNFSe& n) { n.Servico.ItemListaServico = "7"; }, "atividade", "\"007\""},
      {"materiais", deducoes(TnfseSimNao::snSim), "deducaoMaterial", "100"},
      {"materiais nao", deducoes(TnfseSimNao::snNao), "deducaoMaterial", "0"},
      {"data", [](TNFSe& n) { n.DataEmissao = TDateTime::EncodeDateTime(2023, 5, 2, 9, 1, 0, 0); },
       "DataEmissao", "\"2023-05-02\""},
      {"valor inteiro", [](TNFSe& n) { n.Servico.Valores.ValorServicos = D("1500.00"); }, "valor",
       "1500"},
      {"valor decimal", [](TNFSe& n) { n.Servico.Valores.ValorServicos = D("12.50"); }, "valor",
       "12.5"},
      {"aliquota", [](TNFSe& n) { n.Servico.Valores.Aliquota = D("2.0100"); }, "aliquota", "2.01"},
      {"liquido", [](TNFSe& n) { n.Servico.Valores.ValorLiquidoNfse = D("98.7"); },
       "valorTotalNota", "98.7"},
      {"pais do servico", [](TNFSe& n) { n.ConstrucaoCivil.Endereco.CodigoPais = 1058; },
       "PAISServico", "1058"},
      {"logradouro aparado",
       [](TNFSe& n) {
         // With the street type empty, the member is made of the address alone, and the blank at
         // the end of "Rua A " must not reach the JSON.
         n.Tomador.Endereco.TipoLogradouro = "";
         n.Tomador.Endereco.Endereco = "Rua A ";
       },
       "logradouroTomador", "\"Rua A\""},
  };
  for (const TCasoMembro& c : casos) {
    SCOPED_TRACE(c.Nome);
    // A fresh note for each case, so that no change leaks into the next one.
    TNFSe n;
    c.Mudar(n);
    // A member missing from the invoice does not raise here: the index on a non-const json adds a
    // null, whose dump "null" matches none of the expected texts, so the case fails with its name
    // in the trace.
    EXPECT_EQ(Invoice(n)[c.Membro].dump(), c.Esperado);
  }
}

// Hostile texts stay texts: Python's json reads the invoice back with them unchanged.
TEST(PresconDocumentos, PythonReadsTheInvoiceWithTheHostileTexts) {
  TNFSe n;
  // The tail tries to close the string, open a member x and finish on a lone backslash. If quotes
  // or backslashes went out unescaped, Python would either fail to parse the text or count a
  // member too many.
  n.Tomador.RazaoSocial = std::string(teste_nfse::kTextoHostil) + "\",\"x\":\"\\";
  // Mixes CRLF, a tab, quotes and non-ASCII letters: control characters must be escaped inside a
  // JSON string, and the accented letters must survive as UTF-8.
  n.Servico.Discriminacao = "linha 1\r\nlinha 2\t\"fim\" ção";
  teste_nfse::TArquivoTeste f(prescon::JsonNota(n));
  // The script stands in single quotes for the shell, so Python's own strings use double quotes.
  // Printing the member count first proves that the hostile name added nothing to the object.
  const std::string saida = teste::SaidaDoComando(
      "python3 -c 'import json,sys; o=json.load(open(sys.argv[1]))[0]; "
      "print(len(o), o[\"NomeTomador\"], o[\"descricao\"], sep=\"|\")' " +
      f.Nome);
  EXPECT_EQ(saida, "46|" + n.Tomador.RazaoSocial + "|" + n.Servico.Discriminacao + "\n");
  // echo runs only when json.tool exits with zero, so the output "ok" stands for the exit status.
  EXPECT_EQ(teste::SaidaDoComando("python3 -m json.tool " + f.Nome + " >/dev/null && echo ok"),
            "ok\n");
}

// A note with four marks to fill in. It holds the awkward spots of the format: a prefixed header
// element, endereco and logradouro side by side under the Prestador, 1.234,50 with Brazilian
// separators next to 1234.5 with a point, and an address buried in the obs text.
const char* kDoc =
    "<?xml version=\"1.0\"?><nfe xmlns:p=\"urn:x\"><p:NfeCabecario><numeroNota>77</numeroNota>"
    "<dataEmissao>02/05/2023</dataEmissao><codigoAutenticacao>AB12</codigoAutenticacao>"
    "<notacancelada>%C%</notacancelada></p:NfeCabecario>"
    "<DadosPrestador><razaoSocial>Prest &amp; Cia</razaoSocial><documento>11222333000181"
    "</documento><im>12345</im><endereco>Rua P</endereco><logradouro>Rua da Obra</logradouro>"
    "<cidade>Vinhedo</cidade><pais>Brasil</pais><tel>1999</tel></DadosPrestador>"
    "<DadosTomador><razaoSocial>Tom</razaoSocial><ie>ISENTO</ie><cidade>Campinas</cidade>"
    "<email>a@b.c</email></DadosTomador>"
    "<DetalhesServico><codigo>1401</codigo><descricao>Servico</descricao><valorServico>1.234,50"
    "</valorServico><aliquota>%A%</aliquota>%I%<obs>veja http://nota.exemplo/1 aqui</obs>"
    "</DetalhesServico><Totais><BaseCalculo>1234.5</BaseCalculo><valorLiquidoNota>1200.10"
    "</valorLiquidoNota><deducaoMaterial>%M%</deducaoMaterial></Totais></nfe>";

// Fills the marks with the cancelled flag, the rate, the withholding element and the materials
// deduction. The values go in as raw XML: i is a whole issretido element, or empty to leave it
// out, and anything XML reserves must arrive escaped.
std::string DocPrescon(const std::string& c, const std::string& a, const std::string& i,
                       const std::string& m) {
  std::string d = kDoc;
  const std::vector<std::pair<std::string, std::string>> marcas = {
      {"%C%", c}, {"%A%", a}, {"%I%", i}, {"%M%", m}};
  // The marks are replaced one after the other over the whole text, so a value holding a later
  // mark would itself be replaced. "2.5%" is fine, as its percent sign does not complete a mark.
  for (const auto& [k, v] : marcas) d = SubstituirTexto(d, k, v);
  return d;
}

// Prescon ready for use: registered, with addresses on the loopback server and an issuer whose
// token and password are filled in. Tests of missing input empty these fields again.
class TPresconTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorPrescon();
    Preparar(kPrescon);
    // The insertion point is one past the first entry, so Preparar must have left at least one in
    // the list. Address and link are given under both Pro and Hom, so the tests hold whichever
    // environment is configured. %CodVerif% is the mark that the verification code replaces in the
    // link.
    comp.Configuracoes().WebServices().Params().insert(
        comp.Configuracoes().WebServices().Params().begin() + 1,
        {"ProConsultarNFSeRps=" + Servidor().Base() + "/usuario/nota_fiscal_xml.php",
         "HomConsultarNFSeRps=" + Servidor().Base() + "/usuario/nota_fiscal_xml.php",
         "ProLinkURL=https://nota.exemplo/pdf.php?codigo=%CodVerif%&exibir=1",
         "HomLinkURL=https://nota.exemplo/pdf.php?codigo=%CodVerif%&exibir=1"});
    // Keep this after the insertions: the provider is then chosen with the query address and the
    // link already among the parameters.
    comp.SetProvedor(kPrescon.Provedor, kPrescon.Versao);
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    // Holds characters that XML reserves: wherever it enters a request body as it is, it must be
    // escaped or xmllint refuses the body.
    e.WSSenha = "s&nha<1>";
    e.WSChaveAutoriz = std::string(32, 'a');
  }
  // Every reply of the component is ARetorno (no server).
  void Responder(const std::string& ARetorno) {
    // The reply is captured by value because the handler stays in comp after this call returns.
    // The HTTP status is set to 200, so the verdict rests on the reply text alone, and the handler
    // keeps answering until another one is set.
    comp.OnTransmit = [ARetorno](const std::string&, const std::string&, const std::string&,
                                 const std::string&, std::string& R, int& AHttp, int&) {
      R = ARetorno;
      AHttp = 200;
    };
  }
  // ARetorno goes in unescaped, so a caller must pass text that is valid inside XML. The name of
  // the response element is a parameter because the provider looks for it: passing "outraResponse"
  // yields a well-formed reply that lacks the expected element.
  static std::string Envelope(const std::string& AResposta, const std::string& ARetorno) {
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soapenv:Body><ns1:" +
           AResposta + " xmlns:ns1=\"urn:Servidor\"><retorno>" + ARetorno +
           "</retorno></ns1:" + AResposta + "></soapenv:Body></soapenv:Envelope>";
  }
  // Adds to the notes already in comp, so cases that need a known count clear the list first. The
  // hostile text goes into two fields so that emission has to escape it twice, for JSON and then
  // for XML.
  TNotaFiscal& Nota(const std::string& ANumero) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.NFSe().Numero = ANumero;
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Valores.ValorServicos = D("100");
    return n;
  }
  // Status and number are set before reading, so a test can tell a value that was read from one
  // the reader left alone: "antes" surviving means that no number was read. The note is moved out
  // before Clear, which ends the life of the one in the list.
  TNFSe Ler(const std::string& AXml) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.NFSe().SituacaoNfse = TStatusNFSe::snNormal;
    n.NFSe().Numero = "antes";
    n.LerXML(AXml);
    TNFSe r = std::move(n.NFSe());
    comp.NotasFiscais().Clear();
    return r;
  }
};

TEST_F(TPresconTeste, TheNoteDocumentIsRead) {
  TNFSe n = Ler(DocPrescon("1", "2.5%", "", "35.10"));
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDate(2023, 5, 2));
  // The document has no separate period, so Competencia takes the issue date. The trade name is
  // filled the same way from razaoSocial.
  EXPECT_EQ(n.Competencia, n.DataEmissao);
  EXPECT_EQ(n.CodigoVerificacao, "AB12");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prest & Cia");
  EXPECT_EQ(n.Prestador.NomeFantasia, "Prest & Cia");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua P");
  // Inside DadosPrestador, endereco is the issuer's own address, while logradouro and pais belong
  // to the construction site. Mixing them up would put "Rua da Obra" on the issuer.
  EXPECT_EQ(n.ConstrucaoCivil.Endereco.Endereco, "Rua da Obra");
  EXPECT_EQ(n.ConstrucaoCivil.Endereco.xPais, "Brasil");
  EXPECT_EQ(n.Prestador.Contato.Telefone, "1999");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Campinas");
  EXPECT_EQ(n.Servico.ItemListaServico, "1401");
  // the net value does not overwrite the service value
  EXPECT_EQ(n.Servico.Valores.ValorServicos, D("1234.50"));
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, D("1200.10"));
  EXPECT_EQ(n.Servico.Valores.BaseCalculo, D("1234.5"));
  // Read from "2.5%": the percent sign is dropped before the conversion.
  EXPECT_EQ(n.Servico.Valores.Aliquota, D("2.5"));
  // The document has no issretido element here, and that counts as not withheld.
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  ASSERT_EQ(n.Servico.Deducao.Count(), 1);
  EXPECT_EQ(n.Servico.Deducao[0].TipoDeducao, TTipoDeducao::tdMateriais);
  EXPECT_EQ(n.Servico.Deducao[0].ValorDeduzir, D("35.10"));
  EXPECT_EQ(n.Link, "http://nota.exemplo/1");

  // A document and the expectations on what was read. Conferir runs inside the loop's
  // SCOPED_TRACE, so its failures carry the case name.
  struct TCasoLeitura {
    const char* Nome;
    std::string Xml;
    std::function<void(const TNFSe&)> Conferir;
  };
  const std::vector<TCasoLeitura> casos = {
      {"aliquota com virgula", DocPrescon("0", "2,5", "", "0"),
       [](const TNFSe& x) {
         // The comma counts as decimal separator, 2,5 being 2.5. The same case pins that a flag of
         // 0 leaves the note normal and that a materials deduction of 0 adds no entry to Deducao.
         EXPECT_EQ(x.Servico.Valores.Aliquota, D("2.5"));
         EXPECT_EQ(x.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(x.Servico.Deducao.Count(), 0);
       }},
      {"aliquota que nao e numero", DocPrescon("0", "abc", "", "0"),
       [](const TNFSe& x) { EXPECT_TRUE(x.Servico.Valores.Aliquota.IsZero()); }},
      {"retido N", DocPrescon("0", "2", "<issretido>N</issretido>", "0"),
       [](const TNFSe& x) {
         // The text N in issretido reads as stRetencao, while 0, like a missing element, reads as
         // stNormal. A change to this mapping shows in these two cases.
         EXPECT_EQ(x.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
       }},
      {"retido 0", DocPrescon("0", "2", "<issretido>0</issretido>", "0"),
       [](const TNFSe& x) {
         EXPECT_EQ(x.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
       }},
      {"cabecalho com outro nome",
       SubstituirTexto(DocPrescon("0", "2", "", "0"), "NfeCabecario", "NfeCabecalho"),
       [](const TNFSe& x) { EXPECT_EQ(x.Numero, "77"); }},
      {"sem cabecalho", "<nfe><DadosTomador><razaoSocial>T</razaoSocial></DadosTomador></nfe>",
       [](const TNFSe& x) {
         // Without a header the reader takes nothing at all: the number keeps its earlier value,
         // and the Tomador's name stays empty although the document carries one.
         EXPECT_EQ(x.Numero, "antes");
         EXPECT_EQ(x.Tomador.RazaoSocial, "");
       }},
  };
  for (const TCasoLeitura& c : casos) {
    SCOPED_TRACE(c.Nome);
    c.Conferir(Ler(c.Xml));
  }
  // Empty text, the JSON of an invoice and badly nested XML must raise instead of leaving a
  // half-read note. The list is cleared after each so that the rejected note does not stay in
  // comp.
  for (const char* ruim : {"", "[{\"im\":\"1\"}]", "<a><b></a>"}) {
    TNotaFiscal& x = comp.NotasFiscais().New();
    EXPECT_ANY_THROW(x.LerXML(ruim)) << ruim;
    comp.NotasFiscais().Clear();
  }
}

TEST(PresconDocumentos, TheServerCodesHaveTheirDescriptions) {
  // Covers the ways to a description: S codes from the table, NF and DT codes with their number
  // worked into the sentence (NF57 names note 57), a bare "Erro", and an S code outside the table,
  // which falls back to the format message. XYZ, and NFx with no number after NF, have no
  // description. The texts are compared byte for byte, double blank included.
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"S003-Erro", "Campo DataEmissao não encontrado no arquivo JSON"},
      {"S002", "Campo NumeroNota não encontrado no arquivo JSON"},
      {"S033-x", "Campo descrição não encontrado no arquivo JSON"},
      {"NF57",
       "Erro na sequência das Notas Fiscais onde 57 é o número da NF. Verificar com o responsável "
       "pela geração do  arquivo JSON se a numeração das notas fiscais estão de forma "
       "sequencial."},
      {"DT3-x",
       "Erro na sequência das Data onde 3 é o número da NF. Verificar com o responsável pela "
       "geração do arquivo JSON se data de emissão está de forma sequencial."},
      {"Erro",
       "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor."},
      {"S9999-y",
       "Erro no formato do arquivo enviado. Verificar se o JSON enviado está de acordo, com os "
       "campos definidos na documentação."},
      {"XYZ", ""},
      {"NFx", ""},
  };
  for (const auto& [t, d] : casos) EXPECT_EQ(prescon::ObterDescricaoErro(t), d) << t;
  // The slash is encoded too, as the text is a parameter value and not a path. The accented letter
  // is two bytes in UTF-8, so it gives two escapes, C3 and A9.
  EXPECT_EQ(prescon::CodificarUrlPrescon("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

// Each service's replies, judged without a server.
TEST_F(TPresconTeste, TheRepliesOfEachServiceAreJudged) {
  TWebServices& w = comp.WebService();
  // A reply and the verdict expected on it. Servico picks the component call, and with it the
  // response object and the field that Valor is compared with.
  struct TCasoResposta {
    const char* Nome;
    const char* Servico;  // token, proximo, emitir, cancelar
    std::string Resposta;
    bool Sucesso;
    std::string Erro;   // the first error's code ("" without one)
    std::string Valor;  // Token / NumeroNota / MsgCanc
  };
  // A token is accepted at 32 characters without blanks. The cases around it try 31 characters and
  // a text of 33 with a blank inside; both are refused, and the refused text itself becomes the
  // error code.
  const std::string token(32, 'T');
  const std::vector<TCasoResposta> casos = {
      {"token", "token", Envelope("getTokenResponse", token), true, "", token},
      {"token de 31", "token", Envelope("getTokenResponse", std::string(31, 'T')), false,
       std::string(31, 'T'), ""},
      {"token com branco", "token", Envelope("getTokenResponse", std::string(31, 'T') + " a"),
       false, std::string(31, 'T') + " a", ""},
      {"token L001", "token", Envelope("getTokenResponse", "L001"), false, "L001", ""},
      {"token sem resposta", "token", Envelope("outraResponse", token), false, "X213", ""},
      {"proximo", "proximo", Envelope("getNextInvoiceResponse", "124"), true, "", "124"},
      {"proximo zero", "proximo", Envelope("getNextInvoiceResponse", "0"), false, "0", ""},
      {"emitir", "emitir",
       Envelope("setInvoiceResponse", "Sucesso Nota: 123 cod.Autenticação: AB12CD gravada"), true,
       "", "123"},
      {"emitir S003", "emitir", Envelope("setInvoiceResponse", "S003-Erro"), false, "S003-Erro",
       ""},
      {"emitir sem resposta", "emitir", Envelope("outraResponse", "Sucesso"), false, "X202", ""},
      {"emitir nao XML", "emitir", "Fatal error: <b>PHP", false, "X999", ""},
      {"cancelar", "cancelar", Envelope("setCancelNfeOnlyResponse", "Notas canceladas com sucesso"),
       true, "", "Notas canceladas com sucesso"},
      {"cancelar sem resposta", "cancelar", Envelope("x", "Sucesso"), false, "X209", ""},
  };
  for (const TCasoResposta& c : casos) {
    SCOPED_TRACE(c.Nome);
    Responder(c.Resposta);
    const std::string s = c.Servico;
    // Points at the response held by the component's web services, which outlives the branches
    // below, so the common checks can follow them.
    const TNFSeWebserviceResponse* r = nullptr;
    std::string valor;
    if (s == "token") {
      comp.GerarToken();
      r = &w.GerarToken;
      valor = w.GerarToken.Token;
    } else if (s == "proximo") {
      comp.ConsultarNFSePorFaixa("1", "1");
      r = &w.ConsultaNFSe;
      valor = r->NumeroNota;
    } else if (s == "emitir") {
      // The list outlives each case, so without this the notes of earlier emissions would be sent
      // again along with the new one.
      comp.NotasFiscais().Clear();
      Nota("123");
      comp.Emitir("1", TmodoEnvio::meAutomatico, false);
      r = &w.Emite;
      valor = r->NumeroNota;
      if (c.Sucesso) {
        // Taken from the success text: the code follows "cod.Autenticação:" and ends at the blank
        // before "gravada". It then replaces %CodVerif% in the configured link.
        EXPECT_EQ(r->CodigoVerificacao, "AB12CD");
        EXPECT_EQ(r->Link, "https://nota.exemplo/pdf.php?codigo=AB12CD&exibir=1");
      }
    } else {
      TInfCancelamento ic;
      ic.NumeroNFSe = "123";
      ic.MotCancelamento = "Erro";
      comp.CancelarNFSe(ic);
      r = &w.CancelaNFSe;
      valor = w.CancelaNFSe.RetCancelamento.MsgCanc;
    }
    EXPECT_EQ(r->Sucesso, c.Sucesso);
    // Successful replies leave Erros empty, so the count is checked before the first entry is
    // touched; "" then stands for no error. For S003-Erro the code is the whole text, though its
    // description is looked up by the part before the dash.
    EXPECT_EQ(r->Erros.Count() ? r->Erros[0].Codigo : "", c.Erro);
    EXPECT_EQ(valor, c.Valor);
  }
}

// What is missing is said before anything is sent.
TEST_F(TPresconTeste, MissingInputsStopBeforeSending) {
  Responder("");
  int enviados = 0;
  // Counts transmissions instead of answering them. It captures the local counter by reference, so
  // the handler is valid for the length of this test only.
  comp.OnTransmit = [&](const std::string&, const std::string&, const std::string&,
                        const std::string&, std::string&, int& AHttp, int&) {
    ++enviados;
    AHttp = 200;
  };
  TWebServices& w = comp.WebService();
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  // Emits notes with the given numbers and returns the error as code plus description when there
  // is exactly one. Otherwise it returns a count, which equals none of the expected texts, so each
  // comparison also checks that the failure is reported once.
  auto emitir = [&](std::vector<std::string> numeros, TmodoEnvio m = TmodoEnvio::meAutomatico) {
    comp.NotasFiscais().Clear();
    for (const std::string& n : numeros) Nota(n);
    comp.Emitir("1", m, false);
    return w.Emite.Erros.Count() == 1 ? w.Emite.Erros[0].Codigo + " " + w.Emite.Erros[0].Descricao
                                      : std::to_string(w.Emite.Erros.Count()) + " erros";
  };
  const std::string semNumero =
      "X999 Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o próximo "
      "número do provedor.";
  EXPECT_EQ(emitir({}), "X002 Nenhum RPS adicionado ao componente.");
  // Single emission refuses two notes. Just the four characters of the code are compared, leaving
  // the wording free.
  EXPECT_EQ(emitir({"1", "2"}, TmodoEnvio::meUnitario).substr(0, 4), "X003");
  // The bad number is in the second note, behind a good one, so the check has to go through the
  // list and not stop at the first note. Empty, zero and non-digit numbers give the same message.
  for (const char* ruim : {"", "0", "12A"}) EXPECT_EQ(emitir({"5", ruim}), semNumero) << ruim;
  // From here the checks run into the missing token. A verification code is passed to the note
  // query below so that the token is the one thing it lacks.
  e.WSChaveAutoriz = "";
  EXPECT_EQ(emitir({"5"}), "X125 Informe \"Token de acesso\" (provedor Prescon).");
  comp.ConsultarNFSePorFaixa("1", "1");
  EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, "X125");
  comp.ConsultarNFSePorRps("1", "1", "1", "AB");
  EXPECT_EQ(w.ConsultaNFSeporRps.Erros[0].Codigo, "X125");
  // A short token is enough here: these requests ask for its presence, whereas the length rule
  // applies to the reply of getToken. With it in place, the query gets as far as the missing
  // verification code, X117.
  e.WSChaveAutoriz = "tok";
  comp.ConsultarNFSePorRps("1", "1", "1");
  EXPECT_EQ(w.ConsultaNFSeporRps.Erros[0].Codigo, "X117");
  // Each call fills what the previous one lacked, which fixes the order of the cancellation
  // checks: note number (X108), reason (X110), then the issuer's municipal registration (X129).
  TInfCancelamento ic;
  comp.CancelarNFSe(ic);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X108");
  ic.NumeroNFSe = "1";
  comp.CancelarNFSe(ic);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X110");
  ic.MotCancelamento = "m";
  e.InscMun = "";
  comp.CancelarNFSe(ic);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X129");
  comp.GerarToken();
  EXPECT_EQ(w.GerarToken.Erros[0].Codigo, "X129");
  // The registration is put back so that the token request gets past X129 and reaches the missing
  // password, X120.
  e.InscMun = "12345";
  e.WSSenha = "";
  comp.GerarToken();
  EXPECT_EQ(w.GerarToken.Erros[0].Codigo, "X120");
  // Unlike the failures above, which end up in Erros, the query by number raises with this
  // provider.
  EXPECT_ANY_THROW(comp.ConsultarNFSePorNumero("1"));
  EXPECT_EQ(enviados, 0);
}

// The road over the loopback service: token, next number, the emission of two notes bearing
// numbers, the note by its verification code and the cancellation; each request against its
// golden file and through xmllint, the invoices through Python's json.
TEST_F(TPresconTeste, TokenNextNumberEmissionNoteAndCancellationOverTheService) {
  using teste_nfse::TRespostaNFSe;
  TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
  // The token request has to work with no token configured, as this is the call that obtains it.
  e.WSChaveAutoriz = "";
  const std::string token = "0123456789abcdef0123456789abcdef";
  Servidor().Responder("getToken",
                       {TRespostaNFSe::ComEnvelope(Envelope("getTokenResponse", token))});
  Servidor().Responder("getNextInvoice",
                       {TRespostaNFSe::ComEnvelope(Envelope("getNextInvoiceResponse", "124"))});
  Servidor().Responder("setInvoice",
                       {TRespostaNFSe::ComEnvelope(Envelope(
                           "setInvoiceResponse", "Sucesso Nota: 124 cod.Autenticação: AB12 ok"))});
  // The document is renumbered to 124 so that it belongs to the first emitted note. Its code holds
  // a blank and an ampersand, written as an entity here, to try the encoding in the address as
  // well as the reading back.
  Servidor().Responder("nota_fiscal_xml.php",
                       {TRespostaNFSe::ComEnvelope(SubstituirTexto(
                           SubstituirTexto(DocPrescon("0", "2", "", "0"), ">77<", ">124<"),
                           ">AB12<", ">AB 12&amp;x<"))});
  Servidor().Responder("setCancelNfeOnly",
                       {TRespostaNFSe::ComEnvelope(
                           Envelope("setCancelNfeOnlyResponse", "Notas canceladas com sucesso"))});
  TWebServices& w = comp.WebService();
  comp.GerarToken();
  ASSERT_TRUE(w.GerarToken.Sucesso) << Erros(w.GerarToken);
  // The component does not store the token by itself: the caller copies it into the settings, and
  // without this the next query would stop at X125.
  e.WSChaveAutoriz = w.GerarToken.Token;
  comp.ConsultarNFSePorFaixa("1", "1");
  ASSERT_TRUE(w.ConsultaNFSe.Sucesso) << Erros(w.ConsultaNFSe);
  // The number that the range query returned goes straight into the first note. The second takes
  // 125, keeping the sequence without a gap.
  Nota(w.ConsultaNFSe.NumeroNota);
  Nota("125");
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  ASSERT_TRUE(w.Emite.Sucesso) << Erros(w.Emite);
  EXPECT_EQ(w.Emite.NumeroNota, "124");
  // The verification code alone identifies the note; the three RPS arguments stay empty.
  comp.ConsultarNFSePorRps("", "", "", "AB 12&x");
  ASSERT_TRUE(w.ConsultaNFSeporRps.Sucesso) << Erros(w.ConsultaNFSeporRps);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "AB 12&x");
  // The document was read into the note 124 already in the list, so the count remains the two that
  // were emitted and no third note is added.
  EXPECT_EQ(comp.NotasFiscais().Count(), 2);
  TInfCancelamento ic;
  ic.NumeroNFSe = "124";
  ic.MotCancelamento = teste_nfse::kTextoHostil;
  comp.CancelarNFSe(ic);
  ASSERT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);

  for (const char* op :
       {"getToken", "getNextInvoice", "setInvoice", "nota_fiscal_xml.php", "setCancelNfeOnly"}) {
    SCOPED_TRACE(op);
    const auto q = Servidor().Requisicoes(op);
    // Exactly one request per operation, so that neither a repeat nor a skipped call goes
    // unnoticed, and q[0] below exists.
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/prescon-" + op + ".txt");
    // A GET has no body for xmllint. What matters is its address: "AB 12&x" must arrive as
    // AB%2012%26x, since a bare ampersand would cut the code short and start another parameter.
    if (q[0].Metodo == "GET") {
      EXPECT_NE(q[0].Caminho.find("?codigo=AB%2012%26x&nome=xml"), std::string::npos)
          << q[0].Caminho;
      continue;
    }
    teste_nfse::TArquivoTeste f(q[0].Corpo);
    EXPECT_EQ(teste_rede::Executar({"xmllint", "--noout", "--nonet", f.Nome}), 0) << q[0].Corpo;
  }
  // the invoices, one per line, as the server reads its parameter
  const std::string invoices =
      teste_provedor::Parte(Servidor().Requisicoes("setInvoice")[0].Corpo, "strJsonInvoice");
  std::vector<std::string> linhas;
  // Cuts the parameter at each LF. Text after the last LF would not be collected, which is why the
  // check on back() follows: together they prove two lines and no remainder. The line breaks
  // inside a description must be escaped in its JSON, or they would split an invoice.
  for (size_t i = 0, f; (f = invoices.find('\n', i)) != std::string::npos; i = f + 1)
    linhas.push_back(invoices.substr(i, f - i));
  ASSERT_EQ(linhas.size(), 2u) << invoices;
  EXPECT_EQ(invoices.back(), '\n');
  for (const std::string& l : linhas) {
    teste_nfse::TArquivoTeste f(l);
    // Each line is a JSON array of its own holding one invoice, hence the index 0 before the
    // member.
    EXPECT_EQ(teste::SaidaDoComando("python3 -c 'import json,sys; "
                                    "print(json.load(open(sys.argv[1]))[0][\"NomeTomador\"])' " +
                                    f.Nome),
              std::string(teste_nfse::kTextoHostil) + "\n");
  }
  // Both sides are dumped from the type that sorts its keys, so this compares members and values
  // and not their order. The note number is a text here, "124" in quotes.
  const auto cancel = nlohmann::json::parse(teste_provedor::Parte(
      Servidor().Requisicoes("setCancelNfeOnly")[0].Corpo, "strJsonCancelInvoice"));
  EXPECT_EQ(cancel.dump(),
            nlohmann::json::array({{{"im", "12345"},
                                    {"numeroNota", "124"},
                                    {"motivoCancelamento", teste_nfse::kTextoHostil}}})
                .dump());
}

// Every emission mode goes through the same invoice call: the asynchronous batch and the test
// send ask exactly what the synchronous one does, and one note alone goes the same way.
TEST_F(TPresconTeste, EveryEmissionModeSendsTheInvoiceCall) {
  // the token of the road above, which its golden request carries
  comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = "0123456789abcdef0123456789abcdef";
  for (TmodoEnvio m : {TmodoEnvio::meLoteAssincrono, TmodoEnvio::meTeste, TmodoEnvio::meUnitario}) {
    SCOPED_TRACE(static_cast<int>(m));
    // Without this the requests of the previous mode would still be counted and the size check
    // below would fail. The reply is set again right after.
    Servidor().Limpar();
    Servidor().Responder(
        "setInvoice", {teste_nfse::TRespostaNFSe::ComEnvelope(Envelope(
                          "setInvoiceResponse", "Sucesso Nota: 124 cod.Autenticação: AB12 ok"))});
    comp.NotasFiscais().Clear();
    Nota("124");
    // The same pair of numbers as in the golden request. Single emission gets one note, because it
    // refuses more with X003.
    if (m != TmodoEnvio::meUnitario) Nota("125");
    comp.Emitir("1", m, false);
    EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
    const auto q = Servidor().Requisicoes("setInvoice");
    ASSERT_EQ(q.size(), 1u);
    // A lone note cannot equal the golden request, which carries two, so for single emission just
    // the opening of the body is compared.
    if (m != TmodoEnvio::meUnitario)
      teste_nfse::ConferirGolden(q[0], kPasta + "golden/prescon-setInvoice.txt");
    else
      EXPECT_NE(q[0].Corpo.find("<soapenv:Body><ws:setInvoice xmlns:ws=\"urn:Servidor\""),
                std::string::npos)
          << q[0].Corpo;
  }
}

// --- Bauhaus ----------------------------------------------------------------------------------

const TAlvo kBauhaus{TnfseProvedor::proBauhaus, TVersaoNFSe::ve100, "Bauhaus", "bauhaus", 3123601};

// Inputs are chosen so that their form changes on the way out: 12.345 loses its dot, 000123 and
// 0105 become the numbers 123 and 105, and a foreign Tomador becomes E.
TEST(BauhausDocumentos, TheRpsObjectIsWrittenAndReadBack) {
  TNFSe n;
  n.Prestador.Endereco.CodigoMunicipio = "3123601";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12.345";
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  n.Servico.CodigoTributacaoMunicipio = "0105";
  n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaPais;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "44555666000199";
  n.Tomador.RazaoSocial = teste_nfse::kTextoHostil;
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CEP = "01001000";
  n.IdentificacaoRps.Numero = "000123";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = TDateTime::EncodeDate(2026, 12, 1);
  n.Servico.Valores.ValorServicos = D("100");
  n.Servico.Valores.ValorLiquidoNfse = D("97.5");
  for (const char* d : {"primeiro", "segundo \"item\""}) {
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.Descricao = d;
    i.Quantidade = D("2");
    i.ValorUnitario = D("25.1234");
  }
  const std::string texto = bauhaus::JsonRps(n);
  const nlohmann::json j = nlohmann::json::parse(texto).at("DadosNota");
  EXPECT_EQ(j["IssRetido"], "S");
  EXPECT_EQ(j["Tomador"]["TipoPessoa"], "E");
  EXPECT_EQ(j["Tomador"]["RazaoSocial"], teste_nfse::kTextoHostil);
  // dump tells the kind: 123 without quotes is a number, so the leading zeros are gone. The
  // registration below stays a text in this object.
  EXPECT_EQ(j["Rps"]["Numero"].dump(), "123");
  EXPECT_EQ(j["Rps"]["DataEmissao"], "2026-12-01");
  EXPECT_EQ(j["Atividade"]["Codigo"].dump(), "105");
  EXPECT_EQ(j["Prestador"]["InscricaoMunicipal"], "12345");
  EXPECT_EQ(j["Valores"]["ValorOutrasDeducoes"].dump(), "0");
  // The total of the note is the net value, 97.5, and not the 100 of the services.
  EXPECT_EQ(j["Valores"]["ValorTotalNota"], j["Valores"]["ValorLiquidoNota"]);
  EXPECT_EQ(j["Valores"]["ValorLiquidoNota"].dump(), "97.5");
  EXPECT_EQ(j["Servicos"].size(), 2u);
  // The JSON goes through the shell in single quotes, so each single quote inside it is replaced
  // by the sequence that closes the quoting, adds an escaped quote and opens it again.
  EXPECT_EQ(teste::SaidaDoComando("echo '" + SubstituirTexto(texto, "'", "'\\''") +
                                  "' | python3 -m json.tool >/dev/null && echo ok"),
            "ok\n");
}

// Bauhaus ready for use, with an address per service under /bauhaus/, so that the server's records
// can be asked for by service name.
class TBauhausTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorBauhaus();
    Preparar(kBauhaus, "/bauhaus/outro");
    auto& p = comp.Configuracoes().WebServices().Params();
    // Four services times two environments give eight entries. Each goes in one past the first
    // entry, so the list must not be empty, and SetProvedor follows once they are there.
    for (const char* k : {"GerarNFSe", "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe"})
      for (const char* a : {"Pro", "Hom"})
        p.insert(p.begin() + 1, std::string(a) + k + "=" + Servidor().Base() + "/bauhaus/" + k);
    comp.SetProvedor(kBauhaus.Provedor, kBauhaus.Versao);
    // the loopback service demands a client certificate, which Bauhaus does not send
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = "chave-autoriz";
  }
  // AVezes reads the same text repeatedly into one note, to show that a second reading replaces
  // the lists instead of adding to them. As in the other fixture, the note is moved out before the
  // list is cleared.
  TNFSe Ler(const std::string& AJson, int AVezes = 1) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    for (int i = 0; i < AVezes; ++i) n.LerXML(AJson);
    TNFSe r = std::move(n.NFSe());
    comp.NotasFiscais().Clear();
    return r;
  }
  void Responder(const std::string& ARetorno) {
    comp.OnTransmit = [ARetorno](const std::string&, const std::string&, const std::string&,
                                 const std::string&, std::string& R, int& AHttp, int&) {
      R = ARetorno;
      AHttp = 200;
    };
  }
};

TEST_F(TBauhausTeste, TheReaderReadsRpsAndNote) {
  const std::string rps =
      R"({"DadosNota":{"MunicipioPrestacao":3123601,"NaturezaOperacao":2,"IssRetido":"S",)"
      R"("Atividade":{"Codigo":105,"CodigoCnae":"6201501","CodigoLc116":"01.05"},)"
      R"("Tomador":{"TipoPessoa":"F","NrDocumento":"123456789","Endereco":{"Municipio":"42123"}},)"
      R"("Valores":{"ValorServicos":100,"ValorPis":1.5},"Rps":{"Numero":"45","Serie":"1"},)"
      R"("Servicos":[{"Unidade":"H","Descricao":"a","Quantidade":2,"ValorUnitario":10.12345}]}})";
  TNFSe n = Ler(rps, 2);
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.Servico.CodigoCnae, "6201501");
  EXPECT_EQ(n.Servico.ItemListaServico, "01.05");
  // A person's document is filled to eleven digits: 123456789 gets two zeros in front.
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "00123456789");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
  // The short municipality 42123 is opened after its first two digits and filled to seven: 42,
  // then 123 as 00123.
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "4200123");
  // The text gives no net value, so it is worked out: 100 of services less 1.5 of PIS.
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, D("98.5"));
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);  // read twice, still one item
  // The unit price is rounded to four places first, 10.12345 to 10.1235, and the total is worked
  // out from the rounded price: 2 times 10.1235 is 20.247, where the unrounded one would give
  // 20.2469.
  EXPECT_EQ(n.Servico.ItemServico[0].ValorUnitario, D("10.1235"));
  EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, D("20.247"));
  EXPECT_EQ(Ler(SubstituirTexto(rps, "\"IssRetido\":\"S\"", "\"IssRetido\":\"N\""))
                .Servico.Valores.IssRetido,
            TnfseSituacaoTributaria::stNormal);
  // With the member missing the reader ends at stRetencao; an explicit N is what gives stNormal.
  EXPECT_EQ(Ler(SubstituirTexto(rps, "\"IssRetido\":\"S\",", "")).Servico.Valores.IssRetido,
            TnfseSituacaoTributaria::stRetencao);

  // The sample file has a mark in place of the note number, filled in here with 77.
  TNFSe nota = Ler(SubstituirTexto(
      teste_rede::LerArquivo(kPasta + "conformidade/bauhaus-nfse.json"), "{{NUMERO}}", "77"));
  EXPECT_EQ(nota.Numero, "77");
  EXPECT_EQ(nota.Link, "https://nota.exemplo/v?a=1&b=2");
  EXPECT_EQ(nota.DataEmissao, TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0));
  EXPECT_EQ(nota.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJdoMunicipio);
  EXPECT_EQ(nota.OutrasInformacoes, "ver <nota> & cia");

  // write -> read
  TNotaFiscal& w = comp.NotasFiscais().New();
  w.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
  w.NFSe().IdentificacaoRps.Numero = "45";
  w.NFSe().Servico.Valores.ValorServicos = D("12.34");
  w.NFSe().Servico.ItemServico.New().Descricao = teste_nfse::kTextoHostil;
  // Despite its name, GerarXML returns the provider's JSON text here, which the reader below takes
  // back.
  const std::string escrito = w.GerarXML();
  // Ler clears the whole list, the note behind w included, so w must not be used after this line.
  TNFSe lido = Ler(escrito);
  EXPECT_EQ(lido.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  EXPECT_EQ(lido.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(lido.Servico.Valores.ValorServicos, D("12.34"));
  EXPECT_EQ(lido.Servico.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
  for (const char* ruim : {"", "nao json", "[1,2"}) {
    TNotaFiscal& x = comp.NotasFiscais().New();
    EXPECT_ANY_THROW(x.LerXML(ruim)) << ruim;
    comp.NotasFiscais().Clear();
  }
}

TEST_F(TBauhausTeste, RepliesAreJudgedAndNoneRaises) {
  TWebServices& w = comp.WebService();
  // Resposta is the raw reply. An empty Descricao means that the description is not compared, as
  // with X999, where just the code is pinned.
  struct TCasoBH {
    const char* Nome;
    const char* Servico;
    std::string Resposta, Erro, Descricao;
  };
  // The blanks and the empty DetailDev are deliberate: the code loses its ERRO- prefix and the
  // trailing blank to become 123, and the description joins Message and the trimmed MessageDev
  // with a CR.
  const std::string mensagem =
      R"({"Message":{"Code":"ERRO-123 ","Message":"Falhou","MessageDev":"dev ",)"
      R"("Detail":"d","DetailDev":"","DetailError":["x","y"]}})";
  // The test environment case is a reply that does carry a note number. Its message turns it into
  // a failure, and the number must not be passed on as if a note had been issued. The list "[1]"
  // is valid JSON but not the expected object, so it ends as X999 too.
  const std::vector<TCasoBH> casos = {
      {"mensagem", "emitir", mensagem, "123", "Falhou\rdev"},
      {"nao JSON", "emitir", "<html>502</html>", "X999", ""},
      {"vazia", "emitir", "", "X201", nfse_erros::X201},
      {"ambiente de teste", "emitir",
       R"({"DadosNfse":{"Numero":"5","Mensagem":"NOTA EM AMBIENTE DE TESTE"}})", "X999",
       "NOTA EM AMBIENTE DE TESTE"},
      {"rps vazia", "rps", "", "X201", nfse_erros::X201},
      {"rps lista", "rps", "[1]", "X999", ""},
      {"cancelar nao JSON", "cancelar", "Fatal", "X999", ""},
  };
  for (const TCasoBH& c : casos) {
    SCOPED_TRACE(c.Nome);
    Responder(c.Resposta);
    const TNFSeWebserviceResponse* r = nullptr;
    const std::string s = c.Servico;
    if (s == "emitir") {
      comp.NotasFiscais().Clear();
      comp.NotasFiscais().New().NFSe().IdentificacaoRps.Numero = "45";
      ASSERT_NO_THROW(comp.Emitir("1", TmodoEnvio::meAutomatico, false));
      r = &w.Emite;
    } else if (s == "rps") {
      ASSERT_NO_THROW(comp.ConsultarNFSePorRps("45", "1", "1"));
      r = &w.ConsultaNFSeporRps;
    } else {
      TInfCancelamento ic;
      ic.NumeroNFSe = "123";
      ic.MotCancelamento = "m";
      ASSERT_NO_THROW(comp.CancelarNFSe(ic));
      r = &w.CancelaNFSe;
    }
    EXPECT_FALSE(r->Sucesso);
    // Fatal, because the first entry is read right below.
    ASSERT_GE(r->Erros.Count(), 1);
    EXPECT_EQ(r->Erros[0].Codigo, c.Erro);
    if (!c.Descricao.empty()) EXPECT_EQ(r->Erros[0].Descricao, c.Descricao);
    // The correction joins Detail, DetailDev and the errors with CRs. The empty DetailDev leaves
    // two CRs in a row, and the DetailError list x, y comes out from last to first.
    if (std::string(c.Nome) == "mensagem") EXPECT_EQ(r->Erros[0].Correcao, "d\r\ry\rx");
    if (std::string(c.Nome) == "ambiente de teste") EXPECT_TRUE(r->NumeroNota.empty());
  }
  // The handler of the last case still answers "Fatal", which would give X999, so the codes below
  // show that the missing input was caught before the reply was judged.
  comp.ConsultarNFSePorRps("", "1", "1");
  EXPECT_EQ(w.ConsultaNFSeporRps.Erros[0].Codigo, "X102");
  comp.ConsultarNFSePorNumero("");
  EXPECT_EQ(w.ConsultaNFSe.Erros[0].Codigo, "X108");
  TInfCancelamento ic;
  ic.NumeroNFSe = "1";
  comp.CancelarNFSe(ic);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X110");
}

// Emission, the note by RPS (cancelled) and by number, and the cancellation over the service:
// the Authorization header on each, the bodies as Python's json reads them, the requests byte for
// byte.
TEST_F(TBauhausTeste, EmissionNoteAndCancellationOverTheService) {
  using teste_nfse::TRespostaNFSe;
  // One document serves both queries. Situation 2 reads as "Cancelada", and the cancellation date
  // comes from its own object. Rps 45 is the number of the note emitted below.
  const std::string nota =
      R"({"DadosNfse":{"NumeroNfse":"77","CodigoValidacao":"AB","SituacaoNfse":"2",)"
      R"("DataEmissao":"2026-12-01T10:00:00","Cancelamento":{"Data":"2026-12-02"},)"
      R"("Rps":{"Numero":"45","Serie":"1"}}})";
  Servidor().Responder("GerarNFSe",
                       {TRespostaNFSe::ComEnvelope(R"({"DadosNfse":{"Numero":"77"}})")});
  Servidor().Responder("ConsultarNFSeRps", {TRespostaNFSe::ComEnvelope(nota)});
  Servidor().Responder("ConsultarNFSe", {TRespostaNFSe::ComEnvelope(nota)});
  Servidor().Responder("CancelarNFSe",
                       {TRespostaNFSe::ComEnvelope(
                           R"({"DadosNfse":{"Numero":"77","DataCancelamento":"2026-12-02"}})")});
  TWebServices& w = comp.WebService();
  TNotaFiscal& n = comp.NotasFiscais().New();
  n.NFSe().IdentificacaoRps.Numero = "45";
  n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ASSERT_TRUE(w.Emite.Sucesso) << Erros(w.Emite);
  EXPECT_EQ(w.Emite.NumeroNota, "77");
  // The blank and the ampersand are there for the address, where they must arrive percent-encoded.
  comp.ConsultarNFSePorRps("45 &x", "1", "1");
  ASSERT_TRUE(w.ConsultaNFSeporRps.Sucesso) << Erros(w.ConsultaNFSeporRps);
  EXPECT_EQ(w.ConsultaNFSeporRps.DescSituacao, "Cancelada");
  EXPECT_EQ(w.ConsultaNFSeporRps.DataCanc, TDateTime::EncodeDate(2026, 12, 2));
  // The reply was read into the note with RPS 45 already in the list: still one note, now with
  // number 77.
  EXPECT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "77");
  comp.ConsultarNFSePorNumero("77");
  ASSERT_TRUE(w.ConsultaNFSe.Sucesso) << Erros(w.ConsultaNFSe);
  TInfCancelamento ic;
  ic.NumeroNFSe = "77";
  ic.MotCancelamento = teste_nfse::kTextoHostil;
  comp.CancelarNFSe(ic);
  ASSERT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);
  EXPECT_EQ(w.CancelaNFSe.DataCanc, TDateTime::EncodeDate(2026, 12, 2));

  for (const char* op : {"GerarNFSe", "ConsultarNFSeRps", "ConsultarNFSe", "CancelarNFSe"}) {
    SCOPED_TRACE(op);
    const auto q = Servidor().Requisicoes(op);
    ASSERT_EQ(q.size(), 1u);
    // The configured key goes out as the bare header value, with no scheme word in front, on
    // queries as well as on posts.
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "chave-autoriz");
    teste_nfse::ConferirGolden(q[0], kPasta + "golden/bauhaus-" + op + ".txt");
    // The queries have no body, so the check that the body parses as JSON is limited to POST.
    if (q[0].Metodo == "POST") EXPECT_FALSE(q[0].Json.is_null()) << q[0].Corpo;
  }
  EXPECT_EQ(Servidor().Requisicoes("GerarNFSe")[0].Json["DadosNota"]["Tomador"]["RazaoSocial"],
            teste_nfse::kTextoHostil);
  EXPECT_NE(Servidor().Requisicoes("ConsultarNFSeRps")[0].Caminho.find("?NumeroRps=45%20%26x"),
            std::string::npos);
  // The note number and the registration are JSON numbers in this request, though both are texts
  // in the component. The reason is spelled out with its quotes escaped for JSON, and parsing the
  // expected text gives both sides the same key order.
  EXPECT_EQ(Servidor().Requisicoes("CancelarNFSe")[0].Json.dump(),
            nlohmann::json::parse(R"({"DadosNota":{"Numero":77,"Cancelamento":{"Motivo":")" +
                                  std::string("Tom & Filhos <Ltda> \\\"X\\\" ]]> fim") +
                                  R"("},"Prestador":{"InscricaoMunicipal":12345}}})")
                .dump());
}

}  // namespace
