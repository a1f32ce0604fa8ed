/*
 * Checks the São Paulo provider from the inside out. Plain tests first compare the signature
 * strings and the rate text with literal expectations. The fixture tests then drive the component
 * against a loopback service that records requests and hands out replies prepared beforehand. Most
 * of them register a reply, call one operation, then read the recorded request, the response
 * object or the component's notes. Server, response objects and note list are shared within a
 * test, so steps that must start fresh clear them first. The last tests replay sample replies and
 * compare whole notes through a table that pairs XML paths with note fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/NotaInteira.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.GravarXml.h"
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.Provider.h"

// São Paulo's layout and provider: the two signature strings (and their signatures checked by
// openssl with the certificate's public key), the RPS written and read back, and every service
// against the loopback service: the request byte for byte, its message through xmllint with the
// city's package and its signature through xmlsec1.

namespace {

using teste_provedor::TAlvo;
using teste_provedor::TCaso;

// Replies, golden requests and samples are found below the source tree, so the tests do not depend
// on the working directory. The trailing slash matters, because the file names are simply
// appended.
const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/isssaopaulo/testdata/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/ISSSaoPaulo/1.00/";
// The target that Preparar and Conferir work on: provider, layout version, name, the "sp" with
// which the reply files' names begin (sp-cancelar, sp-nfse) and the city code.
const TAlvo kSP{TnfseProvedor::proISSSaoPaulo, TVersaoNFSe::ve100, "ISSSaoPaulo", "sp", 3550308};

TDecimal D(const char* s) { return TDecimal::FromString(s); }

// The note of the signature-string table before its change.
TNFSe NotaBase() {
  // The values are deliberately untidy so that the signature string has to normalize them: " 12345
  // " must become "00012345", "01.05" must become "00105", and 1234.5 must become 123450 cents.
  // The cases change a copy of this note, so altering a value here shifts nearly all expected
  // strings.
  TNFSe n;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = " 12345 ";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Numero = "101";
  n.DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
  n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.Valores.ValorServicos = D("1234.5");
  n.Servico.ItemListaServico = "01.05";
  return n;
}

// The taker part when there is no document: indicator 3 and fourteen zeros, 15 characters.
// Indicator 1 announces a CPF and 2 a CNPJ, and the number after it has the same 14 digits, so the
// width does not change.
const std::string kSemTomador = "3" + std::string(14, '0');

// The string has no separators, so a position alone tells what a character means. The expectations
// are therefore spelled out instead of being computed by the same rules as the code under test.
TEST(ISSSaoPauloCadeias, TheRpsStringHasItsFixedWidths) {
  // Mudar is a plain function pointer, so the lambdas of the table cannot capture anything; each
  // receives the note and changes it in place.
  struct TCasoCadeia {
    const char* Nome;
    void (*Mudar)(TNFSe&);
    std::string Esperada;
  };
  // The first 33 characters: inscription in 8 digits, series in 5 characters padded on the right
  // with spaces, number in 12 digits, date as yyyymmdd. After them come the taxation code, the
  // status and the withholding flag, so "TNN" means taxed in the city, normal, not withheld.
  const std::string ini = "00012345A    00000000010120261201";
  // Two amounts of 15 digits in cents, then the service code in 5 digits. 1234.5 gives
  // 000000000123450, the absent deduction gives fifteen zeros, and "01.05" loses its dot and gains
  // a leading zero.
  const std::string valores =
      "000000000123450000000000000000"
      "00105";
  const std::vector<TCasoCadeia> casos = {
      {"sem tomador", [](TNFSe&) {}, ini + "TNN" + valores + kSemTomador},
      {"tomador CPF", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "111.444.777-35"; },
       ini + "TNN" + valores + "1000" + "11144477735"},
      {"intermediario CNPJ retido",
       [](TNFSe& n) {
         // With an intermediary the string grows by 16 characters: the document indicator, 14
         // digits and its own withholding flag. That final S comes from Intermediario.IssRetido,
         // while the S in "TNS" comes from the service's values. An intermediary number that is
         // neither a CPF nor a CNPJ, such as the 12 digits of the next case, adds nothing at all.
         n.Tomador.IdentificacaoTomador.CpfCnpj = "44555666000199";
         n.Intermediario.Identificacao.CpfCnpj = "11.222.333/0001-81";
         n.Intermediario.IssRetido = TnfseSituacaoTributaria::stRetencao;
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
       },
       ini + "TNS" + valores + "244555666000199" + "211222333000181S"},
      {"intermediario de 12 digitos fica fora",
       [](TNFSe& n) { n.Intermediario.Identificacao.CpfCnpj = "123456789012"; },
       ini + "TNN" + valores + kSemTomador},
      {"simples nacional sem codigo",
       [](TNFSe& n) { n.TipoTributacaoRPS = TTipoTributacaoRPS::ttSimplesNacional; },
       ini + "NN" + valores + kSemTomador},
      {"cancelada, fora do municipio",
       [](TNFSe& n) {
         // The status letter follows the note's situation, so a cancelled note gives C. The
         // taxation code stands before it, hence "FCN". A regime without a code, as in the case
         // above, leaves out its character and the string is one shorter.
         n.SituacaoNfse = TStatusNFSe::snCancelado;
         n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun;
       },
       ini + "FCN" + valores + kSemTomador},
      {"numero longo e serie longa cortados",
       [](TNFSe& n) {
         // Values that are too long keep their leading characters: number 1234567890123 becomes
         // 123456789012, series ABCDEFG becomes ABCDE, inscription 123456789 becomes 12345678.
         // Without the cut everything behind them would move.
         n.IdentificacaoRps.Numero = "1234567890123";
         n.IdentificacaoRps.Serie = "ABCDEFG";
         n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456789";
       },
       "12345678ABCDE12345678901220261201TNN" + valores + kSemTomador},
      {"valor negativo e deducao",
       [](TNFSe& n) {
         // The sign is dropped, as the fixed field has no place for it: -10.5 is written as 1050
         // cents. The deduction of 2 becomes 200 in its own 15 digits and is not subtracted from
         // the service value.
         n.Servico.Valores.ValorServicos = D("-10.5");
         n.Servico.Valores.ValorDeducoes = D("2");
       },
       ini + "TNN" + "000000000001050" + "000000000000200" + "00105" + kSemTomador},
  };
  // Each pass starts from a new NotaBase, so one case cannot leak into the next. The trace puts
  // the case's name into a failure message.
  for (const TCasoCadeia& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSe n = NotaBase();
    c.Mudar(n);
    EXPECT_EQ(isssaopaulo::CadeiaAssinaturaRps(n), c.Esperada);
  }
  // 33 characters of key and date, 3 of codes, 30 of amounts, 5 of service code and 15 of taker
  // make 86.
  EXPECT_EQ(isssaopaulo::CadeiaAssinaturaRps(NotaBase()).size(), 86u);
  // The cancellation string is 20 digits: inscription in 8 and note number in 12. Anything but
  // digits is removed before padding, so "1.234-5" gives 00012345 and "NF 77" gives 000000000077.
  // An empty inscription still fills its 8 places with zeros, and a number of 13 digits loses its
  // last one.
  EXPECT_EQ(isssaopaulo::CadeiaAssinaturaCancelamento("1.234-5", "NF 77"), "00012345000000000077");
  EXPECT_EQ(isssaopaulo::CadeiaAssinaturaCancelamento("", "1234567890123"), "00000000123456789012");
}

TEST(ISSSaoPauloCadeias, TheRateIsWrittenAsAFraction) {
  const std::vector<std::pair<const char*, const char*>> casos = {
      {"5", "0.05"}, {"2.5", "0.025"}, {"0", "0"},
      {"-1", "0"},   {"10", "0.10"},   {"1.2345", "0.0123"}};
  for (const auto& [p, f] : casos) EXPECT_EQ(isssaopaulo::AliquotaFracao(D(p)), f) << p;
}

// Adds the city's provider to the common SOAP fixture, along with helpers that take a recorded
// message, a written RPS or a signature apart. The component, the server and the note loader are
// inherited.
class TISSSaoPauloTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The base must be set up first, since the later steps use what it creates, and the provider has
  // to be registered before Preparar selects it for the component. TagRazaoSocial is the element
  // in which this layout carries the taker's name.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorISSSaoPaulo();
    Preparar(kSP);
    TagRazaoSocial = "RazaoSocialTomador";
  }
  // The cast is to a reference, so if another provider were active it would throw std::bad_cast
  // instead of giving a null pointer. The concrete type is needed because CalcularAssinatura is
  // declared on it.
  TRAVeZAZaProviderISSSaoPaulo& Provedor() {
    return dynamic_cast<TRAVeZAZaProviderISSSaoPaulo&>(*comp.Provider());
  }
  // The message a request of that operation carried (the first one).
  static std::string Mensagem(const std::string& AOperacao) {
    // Requests pile up on the server until Limpar, and the oldest of the operation is the one
    // returned. A test that sends the same operation twice has to clear in between or look at the
    // list itself. With no request the result is empty, and the checks on it then fail.
    const auto q = Servidor().Requisicoes(AOperacao);
    return q.empty() ? "" : teste_provedor::Parte(q[0].Corpo, "MensagemXML");
  }
  // The note's RPS as the provider writes it, parsed.
  std::string Rps(TNotaFiscal& n) { return n.GerarXML(); }
  // The text of the direct child of the RPS root ("(ausente)" when there is none).
  static std::string Campo(const std::string& AXml, const std::string& ANome) {
    // Looks only at direct children, so an element of the same name deeper in the RPS is not found
    // by mistake. The marker "(ausente)" keeps a missing element apart from one that is present
    // but empty, which the layout treats differently.
    TZUZaXmlDocument d;
    d.LoadFromXml(AXml);
    const TZUZaXmlNode* f = d.Root()->Childrens().FindAnyNs(ANome);
    return f ? f->Content() : "(ausente)";
  }
  // Empty when openssl verifies the Base64 signature of the text with the client certificate.
  static std::string VerificarComOpenssl(const std::string& ATexto,
                                         const std::string& AAssinatura) {
    // openssl reads files, so text, signature and key each get a temporary one, whose objects must
    // live until the last command has run. The signature is decoded first because openssl expects
    // its raw bytes. The text is written as it stands, which equals the signed code page 1252
    // bytes as long as the string is plain ASCII.
    teste_nfse::TArquivoTeste dados(ATexto);
    teste_nfse::TArquivoTeste assinatura(DecodificarBase64(AAssinatura));
    teste_nfse::TArquivoTeste chave("");
    const std::string pem = teste_rede::Pki().P("cliente.pem");
    // The verify option takes a public key and not a certificate, so the key is extracted first.
    // This command goes through a shell because its output is redirected into the key file.
    if (teste_rede::Executar(
            {"sh", "-c", "openssl x509 -in '" + pem + "' -pubkey -noout > '" + chave.Nome + "'"}) !=
        0)
      return "sem chave pública";
    // openssl leaves with a status other than 0 when the signature does not match as well as when
    // it cannot read its input. The message returned quotes the text, and an empty result means
    // success, so a failed comparison with "" prints the reason.
    if (teste_rede::Executar({"openssl", "dgst", "-sha1", "-verify", chave.Nome, "-signature",
                              assinatura.Nome, dados.Nome}) != 0)
      return "openssl recusou a assinatura de \"" + ATexto + "\"";
    return "";
  }
};

// Verifies with an outside tool instead of the provider's own code, so an error common to signing
// and checking could not go unnoticed. The RPS is signed by a direct call and the cancellation by
// a real send, whose signature is then taken from the recorded message.
TEST_F(TISSSaoPauloTeste, BothStringsAreSignedWithTheCertificateKey) {
  TNFSe n = NotaBase();
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  Provedor().CalcularAssinatura(n);
  EXPECT_EQ(VerificarComOpenssl(isssaopaulo::CadeiaAssinaturaRps(n), n.Assinatura), "");

  // The reply must be registered before the call, because CancelarNFSe sends and analyses within
  // the one call.
  Servidor().Responder(
      "CancelamentoNFeRequest",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPasta + "respostas/", "sp-cancelar"))});
  TInfCancelamento ic;
  ic.NumeroNFSe = "77";
  comp.CancelarNFSe(ic);
  ASSERT_TRUE(comp.WebService().CancelaNFSe.Sucesso) << Erros(comp.WebService().CancelaNFSe);
  const std::string m = teste_provedor::Parte(
      Servidor().Requisicoes("CancelamentoNFeRequest").at(0).Corpo, "MensagemXML");
  // Only the note number 77 was given to the call. The 00012345 in front is the issuer's
  // inscription from the component set up by the fixture, and it is brought to 8 digits as in the
  // RPS string.
  EXPECT_EQ(VerificarComOpenssl("00012345000000000077",
                                teste_provedor::Parte(m, "AssinaturaCancelamento")),
            "");
}

// The writer's edge cases, each on a note of the fixtures.
TEST_F(TISSSaoPauloTeste, TheRpsIsWrittenByTheLayoutsRules) {
  // Campos lists only the elements a case is about; the rest of the RPS is not compared here.
  struct TCasoRps {
    const char* Nome;
    void (*Mudar)(TNFSe&);
    std::vector<std::pair<const char*, const char*>> Campos;  // element, text or "(ausente)"
  };
  const std::vector<TCasoRps> casos = {
      {"valores inteiros e quebrados",
       [](TNFSe& n) {
         // A whole amount is written without decimals and a broken one with two: 1500 stays
         // "1500", 1500.5 becomes "1500.50". An optional tax of zero is left out, and 2.5 per cent
         // is written as 0.025.
         n.Servico.Valores.ValorServicos = D("1500");
         n.Servico.Valores.ValorDeducoes = D("1500.5");
         n.Servico.Valores.ValorPis = D("0");
         n.Servico.Valores.Aliquota = D("2.5");
       },
       {{"ValorServicos", "1500"},
        {"ValorDeducoes", "1500.50"},
        {"ValorPIS", "(ausente)"},
        {"AliquotaServicos", "0.025"},
        {"ISSRetido", "false"}}},
      {"valor zero e aliquota zero",
       [](TNFSe& n) {
         // Unlike the optional taxes, the service value and the rate are written even at zero.
         n.Servico.Valores.ValorServicos = D("0");
         n.Servico.Valores.Aliquota = D("0");
       },
       {{"ValorServicos", "0"}, {"AliquotaServicos", "0"}}},
      {"sem tomador nem intermediario",
       [](TNFSe& n) {
         // Clearing the intermediary must take its whole group along. The withholding flag and the
         // e-mail may not stay behind without the document they belong to.
         n.Tomador.IdentificacaoTomador.CpfCnpj = "";
         n.Intermediario = TDadosIntermediario();
       },
       {{"CPFCNPJTomador", "(ausente)"},
        {"CPFCNPJIntermediario", "(ausente)"},
        {"ISSRetidoIntermediario", "(ausente)"},
        {"EmailIntermediario", "(ausente)"}}},
      {"tomador CPF",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "111.444.777-35"; },
       {{"CPFCNPJTomador", "11144477735"}, {"TipoRPS", "RPS"}, {"StatusRPS", "N"}}},
      {"no municipio: sem local",
       [](TNFSe& n) { n.Servico.CodigoMunicipio = "3550308"; },
       {{"MunicipioPrestacao", "(ausente)"}, {"TributacaoRPS", "T"}}},
      {"fora do municipio: com local",
       [](TNFSe& n) {
         // The place of service depends on the taxation kind and the city code: plain taxation in
         // São Paulo leaves it out, service outside the city writes it. The suspended kind of the
         // next case writes it even though the code is São Paulo's own.
         n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun;
         n.Servico.CodigoMunicipio = "3304557";
       },
       {{"MunicipioPrestacao", "3304557"}, {"TributacaoRPS", "F"}}},
      {"suspensa no municipio: com local",
       [](TNFSe& n) {
         n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMunSuspensa;
         n.Servico.CodigoMunicipio = "3550308";
       },
       {{"MunicipioPrestacao", "3550308"}, {"TributacaoRPS", "X"}}},
      {"simples nacional: codigo vazio",
       [](TNFSe& n) { n.TipoTributacaoRPS = TTipoTributacaoRPS::ttSimplesNacional; },
       {{"TributacaoRPS", ""}}},
  };
  // The list is cleared and loaded again so that index 0 is an unchanged note of the fixture,
  // whatever the previous case did to its own.
  for (const TCasoRps& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    CarregarNota();
    TNotaFiscal& n = comp.NotasFiscais()[0];
    c.Mudar(n.NFSe());
    const std::string xml = Rps(n);
    for (const auto& [tag, valor] : c.Campos) EXPECT_EQ(Campo(xml, tag), valor) << tag << xml;
  }
}

// Write, then read: every field the layout carries comes back.
TEST_F(TISSSaoPauloTeste, AnRpsWrittenIsReadBackIntoTheSameNote) {
  // The values set below are those that would otherwise be left out or would look the same as a
  // default after reading, so that a field lost on the way shows up. Fields compared but not set
  // here keep what CarregarNota put into them.
  CarregarNota();
  TNotaFiscal& n = comp.NotasFiscais()[0];
  TNFSe& a = n.NFSe();
  a.Assinatura = "QUJD";
  a.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun;
  // The place is written because the taxation above is outside the city; with ttTribnoMun and São
  // Paulo's code it would be omitted and could not be read back.
  a.Servico.CodigoMunicipio = "3304557";
  a.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  a.Intermediario.IssRetido = TnfseSituacaoTributaria::stNormal;
  a.Servico.Valores.ValorPis = D("1.25");
  a.Servico.ValorCargaTributaria = D("12.34");
  a.Servico.PercentualCargaTributaria = D("1.2345");
  a.Servico.FonteCargaTributaria = "IBPT";
  a.ConstrucaoCivil.nCei = "123456789012";
  a.Tomador.Contato.Email = "a@b.com";
  const std::string xml = Rps(n);
  // The written text is read into a second, new note, so nothing left over from the first can
  // satisfy the checks. The reference a still points to the first note and is read after this
  // insertion.
  TNotaFiscal& b = comp.NotasFiscais().New();
  b.LerXML(xml);
  const TNFSe& r = b.NFSe();
  EXPECT_EQ(r.Assinatura, "QUJD");
  EXPECT_EQ(r.IdentificacaoRps.Numero, a.IdentificacaoRps.Numero);
  EXPECT_EQ(r.IdentificacaoRps.Serie, "A");
  // Some values return in their written form and not as they were entered: the inscription comes
  // back padded to 8 digits and the service item as "0105", without its dot.
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "00012345");
  EXPECT_EQ(r.DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_EQ(r.TipoTributacaoRPS, TTipoTributacaoRPS::ttTribforaMun);
  EXPECT_EQ(r.StatusRps, TStatusRPS::srNormal);
  EXPECT_EQ(r.Servico.ItemListaServico, "0105");
  EXPECT_EQ(r.Servico.Discriminacao, teste_nfse::kTextoHostil);
  EXPECT_EQ(r.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
  EXPECT_EQ(r.Servico.Valores.ValorPis, D("1.25"));
  EXPECT_EQ(r.Servico.Valores.Aliquota, a.Servico.Valores.Aliquota);
  EXPECT_EQ(r.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(r.Servico.ValorCargaTributaria, D("12.34"));
  EXPECT_EQ(r.Servico.PercentualCargaTributaria, D("1.2345"));
  EXPECT_EQ(r.Servico.FonteCargaTributaria, "IBPT");
  EXPECT_EQ(r.Servico.MunicipioIncidencia, 3304557);
  EXPECT_EQ(r.Servico.CodigoMunicipio, "3304557");
  EXPECT_EQ(r.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, "44555666000199");
  EXPECT_EQ(r.Tomador.Contato.Email, "a@b.com");
  EXPECT_EQ(r.Tomador.Endereco.Numero, a.Tomador.Endereco.Numero);
  EXPECT_EQ(r.Intermediario.Identificacao.CpfCnpj, "12345678909");
  EXPECT_EQ(r.Intermediario.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(r.ConstrucaoCivil.nCei, "123456789012");
}

// The reader's choices: the document element decides the kind; an absent withholding flag is
// no withholding; a cancelled note; the service item of a group.
TEST_F(TISSSaoPauloTeste, TheReaderFollowsTheDocumentElement) {
  // The description deliberately contains "NFe" and "NFSe". A reader that searched the text for
  // those words would take this RPS for an issued note; the empty XmlNfse shows that it did not.
  const std::string ns = isssaopaulo::kNameSpace;
  TNotaFiscal& rps = comp.NotasFiscais().New();
  rps.LerXML("<RPS xmlns=\"" + ns +
             "\"><ChaveRPS><InscricaoPrestador>1</InscricaoPrestador><SerieRPS>A</SerieRPS>"
             "<NumeroRPS>7</NumeroRPS></ChaveRPS><StatusRPS>N</StatusRPS>"
             "<Discriminacao>Manutencao NFe e NFSe</Discriminacao></RPS>");
  EXPECT_EQ(rps.XmlNfse(), "");
  EXPECT_EQ(rps.NFSe().IdentificacaoRps.Numero, "7");
  EXPECT_EQ(rps.NFSe().Servico.Discriminacao, "Manutencao NFe e NFSe");
  EXPECT_EQ(rps.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);

  // The canned reply carries its document as escaped text. Once unescaped, the single note is cut
  // out from "<NFe" up to and including its closing tag, whose length is the 6 added below.
  const std::string resposta =
      teste_rede::LerArquivo(kPasta + "respostas/sp-nfse.xml");  // escaped inside RetornoXML
  const std::string doc = teste_provedor::Parte(resposta, "RetornoXML");
  const size_t i = doc.find("<NFe"), f = doc.find("</NFe>");
  ASSERT_NE(i, std::string::npos);
  std::string nfe = doc.substr(i, f + 6 - i);
  TNotaFiscal& nota = comp.NotasFiscais().New();
  nota.LerXML(nfe);
  const TNFSe& n = nota.NFSe();
  EXPECT_NE(nota.XmlNfse(), "");
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.CodigoVerificacao, "CV123");
  // One issued note covers several conversions: status and cancellation date, the service code
  // padded to five digits, the fraction turned back into a percentage of 5, and texts whose
  // ampersand must arrive unescaped.
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, TDateTime::EncodeDate(2026, 12, 2));
  EXPECT_EQ(n.Servico.ItemListaServico, "00701");
  EXPECT_EQ(n.Servico.Valores.Aliquota, D("5"));
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, D("1000"));
  EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
  EXPECT_EQ(n.Servico.Discriminacao, "Desenvolvimento & testes");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Tomador & Cia");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "São Paulo");
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");

  // without the flag the note is not withheld either
  TNotaFiscal& semFlag = comp.NotasFiscais().New();
  // The same note with just the flag's element removed, so a difference in the result could come
  // from nothing else.
  semFlag.LerXML(SubstituirTexto(nfe, "<ISSRetido>false</ISSRetido>", ""));
  EXPECT_EQ(semFlag.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
}

// Every service against its canned reply: golden request, schema, signature, hostile texts.
TEST_F(TISSSaoPauloTeste, RequestsAreGoldenSignedAndValid) {
  const std::string id = "ID@RPS";
  // Each row gives a label, the request element, the reply to serve, the element that holds the
  // message, the schema and the signature argument. Query by RPS and query by number share the
  // operation and the schema, and differ in reply and golden file.
  const std::vector<TCaso> casos = {
      {"lote", "EnvioLoteRPSRequest", "enviar", "MensagemXML", "PedidoEnvioLoteRPS_v01.xsd", id},
      {"gerar", "EnvioRPSRequest", "gerar", "MensagemXML", "PedidoEnvioRPS_v01.xsd", id},
      {"situacao", "ConsultaInformacoesLoteRequest", "situacao", "MensagemXML",
       "PedidoInformacoesLote_v01.xsd", id},
      {"consulta-lote", "ConsultaLoteRequest", "lote", "MensagemXML", "PedidoConsultaLote_v01.xsd",
       id},
      {"por-rps", "ConsultaNFeRequest", "rps", "MensagemXML", "PedidoConsultaNFe_v01.xsd", id},
      {"nfse", "ConsultaNFeRequest", "nfse", "MensagemXML", "PedidoConsultaNFe_v01.xsd", id},
      {"cancelar", "CancelamentoNFeRequest", "cancelar", "MensagemXML",
       "PedidoCancelamentoNFe_v01.xsd", id},
  };
  // Conferir is given the same component each time, so the notes of the previous service are
  // dropped first; otherwise they would take part in the next request.
  for (const TCaso& c : casos) {
    comp.NotasFiscais().Clear();
    Conferir(kSP, c, kPasta + "respostas/", kPasta + "golden/", kEsquemas);
  }
  // the SOAPAction of each is the namespace and its path
  EXPECT_EQ(teste_provedor::Acao(Servidor().Requisicoes("CancelamentoNFeRequest").at(0)),
            std::string(isssaopaulo::kNameSpace) + "/ws/cancelamentoNFe");
}

// The period query, then a query by number: each signed over its own root.
TEST_F(TISSSaoPauloTeste, ThePeriodQueryAndTheQueryByNumberSignTheirOwnRoots) {
  // Both replies are registered in advance because they belong to different operations and do not
  // disturb each other.
  Servidor().Responder(
      "ConsultaNFeRecebidasRequest",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPasta + "respostas/", "sp-tomado"))});
  Servidor().Responder(
      "ConsultaNFeRequest",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPasta + "respostas/", "sp-nfse"))});
  comp.ConsultarNFSeServicoTomadoPorTomador("44.555.666/0001-99", "", 2,
                                            TDateTime::EncodeDate(2026, 11, 1),
                                            TDateTime::EncodeDate(2026, 11, 30));
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  const auto q = Servidor().Requisicoes("ConsultaNFeRecebidasRequest");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kPasta + "golden/sp-tomado.txt");
  const std::string periodo = Mensagem("ConsultaNFeRecebidasRequest");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(periodo, kEsquemas + "PedidoConsultaNFePeriodo_v01.xsd"),
            "");
  // VerificarAssinaturas returns an error text and leaves the number of signatures in n. The count
  // matters: a message without a signature has nothing that could fail, so an empty error text
  // alone would prove little.
  int n = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(periodo, {"ID@RPS"}, n), "");
  EXPECT_EQ(n, 1);

  // The second query goes through the same component and the same response object as the first.
  // Its root name and its three children show that nothing of the period request is carried over.
  comp.ConsultarNFSePorNumero("123");
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  const std::string numero = Mensagem("ConsultaNFeRequest");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(numero, kEsquemas + "PedidoConsultaNFe_v01.xsd"), "");
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(numero, {"ID@RPS"}, n), "");
  TZUZaXmlDocument d;
  d.LoadFromXml(numero);
  EXPECT_EQ(d.Root()->LocalName(), "PedidoConsultaNFe");
  EXPECT_EQ(d.Root()->Childrens().Count(), 3);  // Cabecalho, Detalhe, Signature
}

// A batch of three notes: its header's dates and totals, the test send to its own operation
// with the same message, every RPS's own signature under the batch's.
TEST_F(TISSSaoPauloTeste, TheBatchHeaderSumsItsNotesAndTheTestSendCarriesTheSameMessage) {
  // The amounts mix whole, broken and zero values. Their sum is 1000 + 500.5 + 0 = 1500.50, while
  // deductions of zero give a plain "0" in the header.
  const char* valores[] = {"1000", "500.5", "0"};
  for (int k = 0; k < 3; ++k) {
    CarregarNota(k);
    TNFSe& n = comp.NotasFiscais()[k].NFSe();
    // The days are out of order on purpose: the first note has the latest date and the second the
    // earliest. A header that took the first and last notes would give 3 and 2 May instead of 1
    // and 3 May.
    const int dias[] = {3, 1, 2};
    n.DataEmissao = TDateTime::EncodeDate(2023, 5, dias[k]);
    n.Servico.Valores.ValorServicos = D(valores[k]);
    n.Servico.Valores.ValorDeducoes = D("0");
  }
  // The first letter of the operation picks the reply, since only the test operation begins with
  // T.
  for (const char* op : {"EnvioLoteRPSRequest", "TesteEnvioLoteRPSRequest"})
    Servidor().Responder(op, {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(
                                 kPasta + "respostas/", op[0] == 'T' ? "sp-teste" : "sp-enviar"))});
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.NumeroLote, "1234567");
  const std::string lote = Mensagem("EnvioLoteRPSRequest");
  TZUZaXmlDocument d;
  d.LoadFromXml(lote);
  const TZUZaXmlNode* cab = d.Root()->Childrens().FindAnyNs("Cabecalho");
  ASSERT_NE(cab, nullptr);
  auto campo = [&](const char* nome) { return cab->Childrens().FindAnyNs(nome)->Content(); };
  EXPECT_EQ(campo("dtInicio"), "2023-05-01");
  EXPECT_EQ(campo("dtFim"), "2023-05-03");
  EXPECT_EQ(campo("QtdRPS"), "3");
  EXPECT_EQ(campo("ValorTotalServicos"), "1500.50");
  EXPECT_EQ(campo("ValorTotalDeducoes"), "0");
  EXPECT_EQ(campo("transacao"), "false");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(lote, kEsquemas + "PedidoEnvioLoteRPS_v01.xsd"), "");
  // Here only the validity of the signatures is asked for, not their number. The RPS signatures
  // are Base64 text in an element of their own, not XML signatures, so they are checked separately
  // below.
  int n = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(lote, {"ID@RPS"}, n), "");
  // each RPS carries the signature of its own string
  for (int k = 0; k < 3; ++k) {
    // Sending stored the signature on the component's note. Checking it against the string of that
    // same note, and then looking for its text in the batch, ties each signature to its own RPS.
    const TNFSe& f = comp.NotasFiscais()[k].NFSe();
    EXPECT_EQ(VerificarComOpenssl(isssaopaulo::CadeiaAssinaturaRps(f), f.Assinatura), "") << k;
    EXPECT_NE(lote.find("<Assinatura>" + f.Assinatura + "</Assinatura>"), std::string::npos);
  }

  comp.Emitir("1", TmodoEnvio::meTeste, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.NumeroLote, "1234567");
  EXPECT_EQ(comp.WebService().Emite.Alertas.Count(), 0);  // an alert without text is skipped
  const auto t = Servidor().Requisicoes("TesteEnvioLoteRPSRequest");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(teste_provedor::Acao(t[0]), std::string(isssaopaulo::kNameSpace) + "/ws/testeenvio");
  // Digests and values that depend on the test certificate are removed on both sides before
  // comparing. What remains must be equal character by character, so the test send differs only in
  // its operation and action.
  EXPECT_EQ(
      teste_nfse::SemValoresDaPki(teste_nfse::SemDigestos(Mensagem("TesteEnvioLoteRPSRequest"))),
      teste_nfse::SemValoresDaPki(teste_nfse::SemDigestos(lote)));
}

// What a request lacks is a reply error, and nothing is sent.
TEST_F(TISSSaoPauloTeste, MissingValuesRefuseTheRequestBeforeSending) {
  // Rodar makes the call and hands back the response to inspect, which lets calls with different
  // response types share one loop. The reference stays valid because the responses belong to the
  // component and not to the lambda.
  struct TRecusa {
    const char* Nome;
    std::function<const TNFSeWebserviceResponse&()> Rodar;
    std::vector<std::string> Codigos;
  };
  TWebServices& w = comp.WebService();
  const TDateTime d1 = TDateTime::EncodeDate(2026, 11, 1);
  const std::vector<TRecusa> casos = {
      {"sincrono sem notas",
       [&]() -> const TNFSeWebserviceResponse& {
         // Both problems are reported together: the check goes on after the first one, and the
         // order of the codes is compared too.
         comp.NotasFiscais().Clear();
         comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
         return w.Emite;
       },
       {"X001", "X002"}},
      {"51 notas",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.NotasFiscais().Clear();
         // One more than the maximum of 50. The notes are empty, which shows that the count alone
         // is enough to refuse the batch.
         for (int k = 0; k < 51; ++k) comp.NotasFiscais().New();
         comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
         return w.Emite;
       },
       {"X003"}},
      {"situacao sem lote",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarSituacao("1", "");
         return w.ConsultaSituacao;
       },
       {"X111"}},
      {"lote sem lote",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarLoteRps("1", "");
         return w.ConsultaLoteRps;
       },
       {"X111"}},
      {"rps sem numero",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorRps("", "A", "1");
         return w.ConsultaNFSeporRps;
       },
       {"X102"}},
      {"rps sem serie",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorRps("45", "", "1");
         return w.ConsultaNFSeporRps;
       },
       {"X103"}},
      {"nota sem numero",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorNumero("");
         return w.ConsultaNFSe;
       },
       {"X108"}},
      {"periodo sem tomador",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSeServicoTomadoPorTomador("", "", 1, d1, d1);
         return w.ConsultaNFSe;
       },
       {"X127"}},
      {"periodo sem inicio",
       [&]() -> const TNFSeWebserviceResponse& {
         // A default TDateTime counts as a date not given. The taker is filled in here so that the
         // missing start is the only error, and the next case does the same for the end.
         comp.ConsultarNFSeServicoTomadoPorTomador("11144477735", "", 1, TDateTime(), d1);
         return w.ConsultaNFSe;
       },
       {"X115"}},
      {"periodo sem fim",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSeServicoTomadoPorTomador("11144477735", "", 1, d1, TDateTime());
         return w.ConsultaNFSe;
       },
       {"X116"}},
      {"cancelamento sem numero",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.CancelarNFSe(TInfCancelamento());
         return w.CancelaNFSe;
       },
       {"X108"}},
  };
  for (const TRecusa& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Clearing the recorded requests before each call makes the empty list at the end of the loop
    // a statement about this case alone.
    Servidor().Limpar();
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_FALSE(r.Sucesso);
    std::vector<std::string> codigos;
    for (const auto& e : r.Erros) codigos.push_back(e.Codigo);
    EXPECT_EQ(codigos, c.Codigos) << Erros(r);
    EXPECT_TRUE(Servidor().Requisicoes().empty());
  }
  // The operation ran twice, first with two errors and then with one. A count of 1 shows that a
  // new call discards the errors of the one before; had they added up, it would be 3.
  EXPECT_EQ(w.Emite.Erros.Count(), 1);
}

TEST_F(TISSSaoPauloTeste, TheMissingMessageOfX003NamesTheMaximum) {
  // 51 empty notes again, this time to check that both the limit and the actual quantity are put
  // into the text.
  for (int k = 0; k < 51; ++k) comp.NotasFiscais().New();
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  ASSERT_EQ(comp.WebService().Emite.Erros.Count(), 1);
  EXPECT_EQ(comp.WebService().Emite.Erros[0].Descricao,
            "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
}

// Server messages, notes of a batch query matched to the component's, an empty query reply and
// an address missing in homologation.
TEST_F(TISSSaoPauloTeste, RepliesFillTheResponseAndTheNotes) {
  // The asterisk answers any operation, so the reply does not depend on which request is sent.
  Servidor().Responder(
      "*", {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPasta + "respostas/", "sp-erro"))});
  comp.ConsultarLoteRps("1", "1234567");
  const TNFSeConsultaLoteRpsResponse& e = comp.WebService().ConsultaLoteRps;
  EXPECT_FALSE(e.Sucesso);
  // The server's messages come first. The analysis then still looks for notes, finds none and adds
  // X203 behind them. An alert goes to its own list and is not counted as an error.
  ASSERT_EQ(e.Erros.Count(), 2);  // the server's, and no note
  EXPECT_EQ(e.Erros[1].Codigo, "X203");
  EXPECT_EQ(e.Erros[0].Codigo, "1203");
  EXPECT_EQ(e.Erros[0].Descricao, "RPS já informado: A & B.");
  // The layout's message has no correction text of its own here; the field is filled with the key
  // of the RPS concerned, as number/series.
  EXPECT_EQ(e.Erros[0].Correcao, "Numero/Série Rps: 101/A");
  ASSERT_EQ(e.Alertas.Count(), 1);
  EXPECT_EQ(e.Alertas[0].Codigo, "201");
  EXPECT_EQ(e.Situacao, "false");

  Servidor().Limpar();
  Servidor().Responder(
      "*", {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPasta + "respostas/", "sp-lote"))});
  // The reply holds two notes and the component only RPS 101. The first is therefore loaded into
  // the existing note, and the second, of RPS 102, gets a new one, which makes two and not three.
  CarregarNota();  // RPS 101
  comp.ConsultarLoteRps("1", "1234567");
  EXPECT_TRUE(comp.WebService().ConsultaLoteRps.Sucesso)
      << Erros(comp.WebService().ConsultaLoteRps);
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "124");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().IdentificacaoRps.Numero, "102");
  // The saved file may be named after the note or the RPS, with or without the series. Adding up
  // the three searches demands exactly one file without fixing which name is used.
  EXPECT_EQ(Arquivos("123A-nfse.xml").size() + Arquivos("123-nfse.xml").size() +
                Arquivos("101A-nfse.xml").size(),
            1u);

  Servidor().Limpar();
  Servidor().Responder(
      "*", {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPasta + "respostas/", "sp-vazia"))});
  comp.ConsultarNFSePorNumero("123");
  ASSERT_EQ(comp.WebService().ConsultaNFSe.Erros.Count(), 1);
  EXPECT_EQ(comp.WebService().ConsultaNFSe.Erros[0].Codigo, "X203");

  // Prepares the component again without an address. The failure then happens before a connection
  // is tried and appears as a reply error, not as an exception to the caller.
  Preparar(kSP, "");
  comp.ConsultarLoteRps("1", "1234567");
  const TNFSeConsultaLoteRpsResponse& h = comp.WebService().ConsultaLoteRps;
  ASSERT_EQ(h.Erros.Count(), 1);
  EXPECT_EQ(h.Erros[0].Codigo, "X999");
  EXPECT_EQ(h.Erros[0].Descricao,
            "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com a "
            "Prefeitura ou Provedor.");
}

// The city of the services table selects the provider and its reception address.
TEST_F(TISSSaoPauloTeste, SaoPauloOfTheServicesTableSelectsTheProvider) {
  // A new component, not the fixture's, so the provider can only have come from the city code set
  // on the next line. The pointer is asserted first because the later checks go through it.
  TRAZeROVaZ c;
  c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderISSSaoPaulo*>(c.Provider().get()), nullptr);
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.Recepcionar,
            "https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx");
  EXPECT_EQ(c.Provider()->ConfigMsgDados().LoteRps.xmlns, isssaopaulo::kNameSpace);
}

// --- the city's own replies -----------------------------------------------------------------

const std::string kAmostras = kPasta + "amostras/";

// A reply the source kept as the bare document, put as the service sends it: escaped inside
// RetornoXML of the operation's response.
std::string Envelopado(const std::string& AOperacao, const std::string& AArquivo) {
  // The document must start with its XML declaration: the cut begins two characters after the
  // first "?>" and so drops it. A declaration may stand only at the very start of a document, and
  // would be wrong once the provider reads the text from inside RetornoXML.
  std::string doc = teste_rede::LerArquivo(kAmostras + AArquivo);
  doc = doc.substr(doc.find("?>") + 2);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         AOperacao + "Response xmlns=\"" + isssaopaulo::kNameSpace + "\"><RetornoXML>" +
         EscaparXml(doc) + "</RetornoXML></" + AOperacao + "Response></soap:Body></soap:Envelope>";
}

// Builds one row of the comparison table: the element's path, how to read its value from the note
// and, optionally, how to bring the XML text to the same form. Without the third argument no
// conversion is given. Inside the fixture's tests the name Campo means the static helper of the
// class, which hides this one.
teste_nfse::TCampoNota Campo(const std::string& c, std::function<std::string(const TNFSe&)> v,
                             std::function<std::string(const std::string&)> s = nullptr) {
  return {c, std::move(v), std::move(s)};
}
std::string Dec(const TDecimal& v) { return v.ToString(); }
std::string Dia(TDateTime d) { return teste_nfse::Iso(d); }

// Adds the eight address rows for one group. The lambdas capture e by value because the rows
// outlive this call; a captured reference to the parameter would dangle by the time the table is
// used. Cidade holds a code and is therefore compared with CodigoMunicipio.
void Endereco(std::vector<teste_nfse::TCampoNota>& c, const std::string& g,
              const std::function<const TEndereco&(const TNFSe&)>& e) {
  c.push_back(Campo(g + "/TipoLogradouro", [=](const TNFSe& n) { return e(n).TipoLogradouro; }));
  c.push_back(Campo(g + "/Logradouro", [=](const TNFSe& n) { return e(n).Endereco; }));
  c.push_back(Campo(g + "/NumeroEndereco", [=](const TNFSe& n) { return e(n).Numero; }));
  c.push_back(Campo(g + "/ComplementoEndereco", [=](const TNFSe& n) { return e(n).Complemento; }));
  c.push_back(Campo(g + "/Bairro", [=](const TNFSe& n) { return e(n).Bairro; }));
  c.push_back(Campo(g + "/Cidade", [=](const TNFSe& n) { return e(n).CodigoMunicipio; }));
  c.push_back(Campo(g + "/UF", [=](const TNFSe& n) { return e(n).UF; }));
  c.push_back(Campo(g + "/CEP", [=](const TNFSe& n) { return e(n).CEP; }));
}

// Every element of the layout's issued note and where it reaches the note; codes in the
// layout's own terms (the writer's tables), the rate a fraction of the note's percentage.
const std::vector<teste_nfse::TCampoNota>& CamposNFe() {
  // The table is built on the first call and then reused, since it holds only paths and functions
  // and no data of a note.
  static const std::vector<teste_nfse::TCampoNota> c = [] {
    using N = const TNFSe&;
    // These readers serve more than one element. CNPJ and CPF both end up in a single field of the
    // note, and the issuer's inscription appears in the key of the note as well as in that of the
    // RPS.
    auto im = [](N n) { return n.Prestador.IdentificacaoPrestador.InscricaoMunicipal; };
    auto prestador = [](N n) { return n.Prestador.IdentificacaoPrestador.CpfCnpj; };
    auto tomador = [](N n) { return n.Tomador.IdentificacaoTomador.CpfCnpj; };
    auto intermediario = [](N n) { return n.Intermediario.Identificacao.CpfCnpj; };
    // Three rows convert the XML side because the note keeps the value differently: a service code
    // 0701 becomes 00701, a rate of 0.05 becomes 5, and the options 1 to 4 of the simple regime
    // collapse to "optante", as the note only knows yes or no.
    std::vector<teste_nfse::TCampoNota> r = {
        Campo("Assinatura", [](N n) { return n.Assinatura; }),
        Campo("ChaveNFe/InscricaoPrestador", im),
        Campo("ChaveNFe/NumeroNFe", [](N n) { return n.Numero; }),
        Campo("ChaveNFe/CodigoVerificacao", [](N n) { return n.CodigoVerificacao; }),
        Campo("DataEmissaoNFe", [](N n) { return Dia(n.DataEmissao); }),
        Campo("NumeroLote", [](N n) { return n.NumeroLote; }),
        Campo("ChaveRPS/InscricaoPrestador", im),
        Campo("ChaveRPS/SerieRPS", [](N n) { return n.IdentificacaoRps.Serie; }),
        Campo("ChaveRPS/NumeroRPS", [](N n) { return n.IdentificacaoRps.Numero; }),
        Campo("TipoRPS", [](N n) { return isssaopaulo::TipoRps(n.IdentificacaoRps.Tipo); }),
        Campo("DataEmissaoRPS", [](N n) { return Dia(n.DataEmissaoRps); }),
        Campo("CPFCNPJPrestador/CNPJ", prestador),
        Campo("CPFCNPJPrestador/CPF", prestador),
        Campo("RazaoSocialPrestador", [](N n) { return n.Prestador.RazaoSocial; }),
        Campo("EmailPrestador", [](N n) { return n.Prestador.Contato.Email; }),
        Campo("StatusNFe",
              [](N n) { return n.SituacaoNfse == TStatusNFSe::snCancelado ? "C" : "N"; }),
        Campo("DataCancelamento", [](N n) { return Dia(n.NfseCancelamento.DataHora); }),
        Campo("TributacaoNFe", [](N n) { return isssaopaulo::Tributacao(n.TipoTributacaoRPS); }),
        // 0: not an opter; 1 to 4: one of the simple regimes
        Campo(
            "OpcaoSimples",
            [](N n) { return n.OptanteSimplesNacional == TnfseSimNao::snSim ? "optante" : "não"; },
            [](const std::string& x) { return x == "0" ? "não" : "optante"; }),
        Campo("NumeroGuia",
              [](N n) {
                // The note has no field of its own for this number, so it is kept among the
                // generic entries and found by its title. If there is none the result is an empty
                // string, the same type as the other return, which the lambda's deduced return
                // type requires.
                for (const TGenericosCollectionItem& g : n.Genericos)
                  if (g.Titulo == "NumeroGuia") return g.Descricao;
                return std::string();
              }),
        Campo("DataQuitacaoGuia", [](N n) { return Dia(n.DataPagamento); }),
        Campo("ValorServicos", [](N n) { return Dec(n.Servico.Valores.ValorServicos); }),
        Campo("ValorDeducoes", [](N n) { return Dec(n.Servico.Valores.ValorDeducoes); }),
        Campo("ValorPIS", [](N n) { return Dec(n.Servico.Valores.ValorPis); }),
        Campo("ValorCOFINS", [](N n) { return Dec(n.Servico.Valores.ValorCofins); }),
        Campo("ValorINSS", [](N n) { return Dec(n.Servico.Valores.ValorInss); }),
        Campo("ValorIR", [](N n) { return Dec(n.Servico.Valores.ValorIr); }),
        Campo("ValorCSLL", [](N n) { return Dec(n.Servico.Valores.ValorCsll); }),
        // the city's four-digit code, kept with the zero of the five-digit form
        Campo(
            "CodigoServico", [](N n) { return n.Servico.ItemListaServico; },
            [](const std::string& x) { return PreencherEsquerda(x, 5, '0'); }),
        Campo(
            "AliquotaServicos", [](N n) { return Dec(n.Servico.Valores.Aliquota); },
            [](const std::string& x) { return Dec(*TDecimal::Parse(x) * TDecimal(100)); }),
        Campo("ValorISS", [](N n) { return Dec(n.Servico.Valores.ValorIss); }),
        Campo("ValorCredito", [](N n) { return Dec(n.ValorCredito); }),
        Campo("ISSRetido", [](N n) { return isssaopaulo::Retido(n.Servico.Valores.IssRetido); }),
        Campo("CPFCNPJTomador/CNPJ", tomador),
        Campo("CPFCNPJTomador/CPF", tomador),
        Campo("InscricaoMunicipalTomador",
              [](N n) { return n.Tomador.IdentificacaoTomador.InscricaoMunicipal; }),
        Campo("InscricaoEstadualTomador",
              [](N n) { return n.Tomador.IdentificacaoTomador.InscricaoEstadual; }),
        Campo("RazaoSocialTomador", [](N n) { return n.Tomador.RazaoSocial; }),
        Campo("EmailTomador", [](N n) { return n.Tomador.Contato.Email; }),
        Campo("CPFCNPJIntermediario/CNPJ", intermediario),
        Campo("CPFCNPJIntermediario/CPF", intermediario),
        Campo("InscricaoMunicipalIntermediario",
              [](N n) { return n.Intermediario.Identificacao.InscricaoMunicipal; }),
        Campo("ISSRetidoIntermediario",
              [](N n) { return isssaopaulo::Retido(n.Intermediario.IssRetido); }),
        Campo("EmailIntermediario", [](N n) { return n.Intermediario.Contato.Email; }),
        Campo("Discriminacao", [](N n) { return n.Servico.Discriminacao; }),
        Campo("ValorCargaTributaria", [](N n) { return Dec(n.Servico.ValorCargaTributaria); }),
        Campo("PercentualCargaTributaria",
              [](N n) { return Dec(n.Servico.PercentualCargaTributaria); }),
        Campo("FonteCargaTributaria", [](N n) { return n.Servico.FonteCargaTributaria; }),
        Campo("CodigoCEI", [](N n) { return n.ConstrucaoCivil.nCei; }),
        Campo("MatriculaObra", [](N n) { return n.ConstrucaoCivil.nMatri; }),
        Campo("MunicipioPrestacao", [](N n) { return n.Servico.CodigoMunicipio; }),
        Campo("NumeroEncapsulamento", [](N n) { return n.ConstrucaoCivil.nNumeroEncapsulamento; }),
        Campo("ValorTotalRecebido", [](N n) { return Dec(n.Servico.Valores.ValorTotalRecebido); }),
    };
    // The explicit reference return type is needed. Without it the lambda would return a copy of
    // the address, and the std::function that promises a reference would refer to a temporary
    // already destroyed.
    Endereco(r, "EnderecoPrestador", [](N n) -> const TEndereco& { return n.Prestador.Endereco; });
    Endereco(r, "EnderecoTomador", [](N n) -> const TEndereco& { return n.Tomador.Endereco; });
    return r;
  }();
  return c;
}

// Each reply of the city that carries notes, through the service that receives it: every note
// loaded, each read whole.
TEST_F(TISSSaoPauloTeste, TheCitysNoteRepliesAreReadWhole) {
  // Hides the fixture's TCaso within this test. An empty entry in Numeros means that the note must
  // exist but its number is not compared; an empty Alerta means that no alert may arrive.
  struct TCaso {
    const char* Arquivo;
    const char* Operacao;  // the request the reply answers
    std::function<const TNFSeWebserviceResponse&()> Rodar;
    std::vector<std::string> Numeros;
    std::string Alerta = "";  // the server's alert, "code text correction"
  };
  TWebServices& w = comp.WebService();
  // The calls use different services, but the notes pass through the same loading. In the second
  // case the reply carries an alert together with a note, and the query still has to succeed,
  // because alerts do not count as errors.
  const std::vector<TCaso> casos = {
      {"RetornoConsulta.xml",
       "ConsultaLoteRequest",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarLoteRps("1", "42686544");
         return w.ConsultaLoteRps;
       },
       {"17943", "17944"}},
      {"response_consultaNFSe.xml",
       "ConsultaNFeRequest",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorNumero("577");
         return w.ConsultaNFSe;
       },
       {"577"},
       "1106 NFS-e não encontrada. Numero/Série Rps: 12/1"},
      {"response_consultaNFSeEmitidas.xml",
       "ConsultaLoteRequest",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarLoteRps("1", "1");
         return w.ConsultaLoteRps;
       },
       {"576", "577"}},
      {"response_consultaNFSeRecebidas.xml",
       "ConsultaNFeRecebidasRequest",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSeServicoTomadoPorTomador("08894935000170", "", 1,
                                                   TDateTime::EncodeDate(2016, 7, 1),
                                                   TDateTime::EncodeDate(2016, 7, 31));
         return w.ConsultaNFSe;
       },
       {"1157", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Arquivo);
    Servidor().Limpar();
    comp.NotasFiscais().Clear();
    const std::string resposta = teste_rede::LerArquivo(kAmostras + c.Arquivo);
    // Samples that already contain RetornoXML are served as they are, and a bare document is
    // wrapped first. The wrapper's operation name is the same for any bare file in this loop.
    Servidor().Responder(
        c.Operacao,
        {teste_nfse::TRespostaNFSe::ComEnvelope(resposta.find("RetornoXML") != std::string::npos
                                                    ? resposta
                                                    : Envelopado("ConsultaLote", c.Arquivo))});
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    std::string alertas;
    for (const auto& a : r.Alertas) alertas += a.Codigo + " " + a.Descricao + " " + a.Correcao;
    EXPECT_EQ(alertas, c.Alerta);
    // Must be an assertion that stops the test: the loop below indexes Numeros by the position of
    // the note, and a surplus note would read beyond its end.
    ASSERT_EQ(comp.NotasFiscais().Count(), static_cast<int>(c.Numeros.size()));
    for (int i = 0; i < comp.NotasFiscais().Count(); ++i) {
      const TNotaFiscal& nota = comp.NotasFiscais()[i];
      SCOPED_TRACE(nota.NFSe().Numero);
      if (!c.Numeros[i].empty()) EXPECT_EQ(nota.NFSe().Numero, c.Numeros[i]);
      // Compares the XML kept with the note against the loaded fields, row by row of the table. An
      // empty text means agreement, otherwise it says what differs.
      EXPECT_EQ(teste_nfse::ConferirNotaInteira(nota.XmlNfse(), nota.NFSe(), CamposNFe()), "");
    }
  }
}

// The deductions lower the tax's base and the credit reaches the note; of a reply with two
// notes the query takes the one asked for, by RPS or by number, and none of another RPS.
TEST_F(TISSSaoPauloTeste, OfSeveralNotesTheQueryTakesTheOneAsked) {
  // The reply contains both 17943 and 17944 whatever was asked, so it is the provider that must
  // choose. The same registered reply serves all three queries of this test.
  Servidor().Responder(
      "ConsultaNFeRequest",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Envelopado("ConsultaNFe", "RetornoConsulta.xml"))});
  comp.ConsultarNFSePorRps("4106", "BB", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "17944");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "4106");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, D("20501"));
  EXPECT_EQ(n.Servico.Valores.ValorDeducoes, D("5000"));
  // 20501 of services less 5000 of deductions gives 15501. The net value below starts from the
  // full 20501 and loses only the withheld taxes, 5 x 10, which gives 20451; the deductions do not
  // reduce it.
  EXPECT_EQ(n.Servico.Valores.BaseCalculo, D("15501"));
  EXPECT_EQ(n.ValoresNfse.BaseCalculo, D("15501"));
  EXPECT_EQ(n.ValorCredito, D("139.5"));
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, D("20451"));  // the five withheld taxes of 10
  EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trNFConjugada);

  // The list is emptied so that a count of 1 proves a single note was taken in and was not there
  // from the query before.
  comp.NotasFiscais().Clear();
  comp.ConsultarNFSePorNumero("17943");
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero, "4105");

  comp.NotasFiscais().Clear();
  // RPS 4107 is in neither note. The query fails with one error, whose correction names the first
  // RPS returned, and the list stays empty: a foreign note is never loaded in place of the one
  // asked for.
  comp.ConsultarNFSePorRps("4107", "BB", "1");
  const TNFSeConsultaNFSeporRpsResponse& o = comp.WebService().ConsultaNFSeporRps;
  EXPECT_FALSE(o.Sucesso);
  EXPECT_EQ(Erros(o), "X203 Não foi retornado nenhuma NFSe.|");
  EXPECT_EQ(o.Erros[0].Correcao, "A NFS-e devolvida é do RPS 4105, não do RPS 4107.");
  EXPECT_EQ(comp.NotasFiscais().Count(), 0);
}

// The city's replies to an issue: the key of each note reaches the note of its RPS at once,
// the single RPS's as much as a lot's.
TEST_F(TISSSaoPauloTeste, AnIssueGivesEachNoteItsNumberAndCode) {
  Servidor().Responder(
      "EnvioRPSRequest",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Envelopado("EnvioRPS", "RetornoEnvioRPS.xml"))});
  CarregarNota();
  // The fixture's note must bear the number and series found in the reply, because that key is
  // what links the returned note number to the component's note.
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero = "4105";
  comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Serie = "BB";
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  // This reference is used again after the batch further down. It names the component's one Emite
  // response, which the second send fills anew.
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "17943");
  EXPECT_EQ(e.CodigoVerificacao, "PH5GL6XU");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "17943");
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "PH5GL6XU");
  // The inscription comes from the key in the reply and replaces the one the note was loaded with.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Prestador.IdentificacaoPrestador.InscricaoMunicipal,
            "39616924");

  Servidor().Limpar();
  Servidor().Responder("EnvioLoteRPSRequest", {teste_nfse::TRespostaNFSe::ComEnvelope(Envelopado(
                                                  "EnvioLoteRPS", "RetornoEnvioLoteRPS.xml"))});
  comp.NotasFiscais().Clear();
  // The two RPS differ in number and series, and the notes are loaded in this order so that
  // position k here matches position k in the expected numbers and codes below.
  const char* rps[][2] = {{"4102", "BB"}, {"4103", "BC"}};
  for (int k = 0; k < 2; ++k) {
    CarregarNota(k);
    comp.NotasFiscais()[k].NFSe().IdentificacaoRps.Numero = rps[k][0];
    comp.NotasFiscais()[k].NFSe().IdentificacaoRps.Serie = rps[k][1];
  }
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroLote, "42686544");
  // The moment the batch was received is read with its time of day, not just its date.
  EXPECT_EQ(e.Data, TDateTime::EncodeDateTime(2015, 1, 26, 15, 42, 44, 0));
  const char* nfe[][2] = {{"3", "2QFFXUMK"}, {"4", "G9TBE9PR"}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(rps[k][0]);
    const TNFSe& n = comp.NotasFiscais()[k].NFSe();
    EXPECT_EQ(n.Numero, nfe[k][0]);
    EXPECT_EQ(n.CodigoVerificacao, nfe[k][1]);
    // The batch number reaches the response and also each note of the batch.
    EXPECT_EQ(n.NumeroLote, "42686544");
  }
}

// The city's error replies and its cancellation: every code and text reaches the response.
TEST_F(TISSSaoPauloTeste, TheCitysErrorAndCancellationRepliesAreRead) {
  // The three replies are registered for different operations, so the server need not be cleared
  // between the steps.
  Servidor().Responder("ConsultaInformacoesLoteRequest",
                       {teste_nfse::TRespostaNFSe::ComEnvelope(teste_rede::LerArquivo(
                           kAmostras + "response_consultaInformacoesLoteErro.xml"))});
  comp.ConsultarSituacao("1", "99");
  const TNFSeConsultaSituacaoResponse& s = comp.WebService().ConsultaSituacao;
  EXPECT_FALSE(s.Sucesso);
  // Situacao carries the success flag of the reply as text, "false" here and "true" for the
  // cancellation at the end.
  EXPECT_EQ(s.Situacao, "false");
  EXPECT_EQ(Erros(s), "1105 Lote não encontrado.|");

  Servidor().Responder("ConsultaLoteRequest",
                       {teste_nfse::TRespostaNFSe::ComEnvelope(
                           teste_rede::LerArquivo(kAmostras + "response_consultaLoteErro.xml"))});
  comp.ConsultarLoteRps("1", "99");
  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_FALSE(l.Sucesso);
  // At least one and not exactly one, since a reply without notes can add X203 behind the server's
  // messages. The server's own error has to stay in first place.
  ASSERT_GE(l.Erros.Count(), 1);
  EXPECT_EQ(l.Erros[0].Codigo, "1107");
  EXPECT_EQ(l.Erros[0].Descricao,
            "O CPF/CNPJ da assinatura da mensagem XML não corresponde ao CPF/CNPJ do Prestador de "
            "Serviços.");

  Servidor().Responder("CancelamentoNFeRequest",
                       {teste_nfse::TRespostaNFSe::ComEnvelope(teste_rede::LerArquivo(
                           kAmostras + "response_retornoCancelamentoNFe.xml"))});
  TInfCancelamento ic;
  // Only the number is filled in; the cancellation takes the issuer's inscription from the
  // component.
  ic.NumeroNFSe = "577";
  comp.CancelarNFSe(ic);
  const TNFSeCancelaNFSeResponse& c = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.Situacao, "true");
}

}  // namespace
