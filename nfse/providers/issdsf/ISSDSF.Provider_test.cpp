/*
 * Tests the DSF providers from the inside out: first the two fixed-width strings, the digest and
 * the telephone split as plain functions, then whole notes written, read, sent, queried and
 * cancelled through the component. The fixture registers both providers and starts each test on
 * ISSDSF; the Siat tests call Preparar again to switch. A sending test scripts the loopback
 * service with Responder, runs an operation, then looks at the response object and at the request
 * the service recorded. Recorded requests stay until Limpar and the helpers read the oldest one,
 * so a test that repeats an operation must clear in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/issdsf/ISSDSF.Provider.h"

// The DSF layout (ISSDSF and Siat): its digest and signature strings (checked by sha1sum and by
// openssl with the certificate's public key), the RPS written and read back, and the services
// against the loopback service: the request byte for byte, xmllint, xmlsec1, hostile texts.

namespace {

using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPastaDSF = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/issdsf/testdata/";
const std::string kEsquemasDSF = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/ISSDSF/1.00/";
const TAlvo kDSF{TnfseProvedor::proISSDSF, TVersaoNFSe::ve100, "ISSDSF", "dsf", 3509502};
const TAlvo kSiat{TnfseProvedor::proSiat, TVersaoNFSe::ve100, "Siat", "siat", 3509502};

TDecimal DD(const char* s) { return TDecimal::FromString(s); }

// The base note of the string tests. The blanks around the municipal registration show that it is
// trimmed before padding, and the RPS date (1 May) differs from the note's date (2 May) so that a
// string built from the wrong one fails. No taker is set, which is the case of fourteen zeros for
// the document.
TNFSe NotaDSF() {
  TNFSe n;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = " 4567 ";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Numero = "123";
  n.DataEmissaoRps = TDateTime::EncodeDate(2023, 5, 1);
  n.DataEmissao = TDateTime::EncodeDate(2023, 5, 2);
  n.Servico.CodigoCnae = "620";
  n.Servico.Valores.ValorServicos = DD("1000");
  n.Servico.Valores.ValorDeducoes = DD("150.50");
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
  return n;
}

// What a program outside prints for the text: sha1sum's digest, openssl's verdict.
std::string Sha1sum(const std::string& ATexto) {
  // The text goes through a temporary file so that the shell never has to quote it. The cut keeps
  // the forty hexadecimal digits and drops the file name that sha1sum prints after them.
  teste_nfse::TArquivoTeste dados(ATexto), saida("");
  teste_rede::Executar(
      {"sh", "-c", "sha1sum < '" + dados.Nome + "' | cut -c1-40 > '" + saida.Nome + "'"});
  return Trim(teste_rede::LerArquivo(saida.Nome));
}

// Returns an empty string when the signature verifies, else a text that says which step failed, so
// callers compare with "" and the failure message explains itself. The signature is decoded from
// Base64 first because openssl wants the raw bytes, and the public key is taken from the client
// certificate on each call.
std::string OpensslVerifica(const std::string& ATexto, const std::string& AAssinatura) {
  teste_nfse::TArquivoTeste dados(ATexto), assinatura(DecodificarBase64(AAssinatura)), chave("");
  const std::string pem = teste_rede::Pki().P("cliente.pem");
  if (teste_rede::Executar(
          {"sh", "-c", "openssl x509 -in '" + pem + "' -pubkey -noout > '" + chave.Nome + "'"}) !=
      0)
    return "sem chave pública";
  if (teste_rede::Executar({"openssl", "dgst", "-sha1", "-verify", chave.Nome, "-signature",
                            assinatura.Nome, dados.Nome}) != 0)
    return "openssl recusou \"" + ATexto + "\"";
  return "";
}

// CadeiaResumo feeds the digest and CadeiaAssinatura the RSA signature. They share their outline
// but differ in series, date, first amount and CNAE padding, so each case spells out both in full.
TEST(ISSDSFCadeias, BothStringsHaveTheirFixedWidths) {
  struct TCasoCadeia {
    const char* Nome;
    void (*Mudar)(TNFSe&);
    std::string Resumo, Assinatura;
  };
  const std::string im = "00000004567", num = "000000000123";
  // Amounts are fifteen digits in cents. The digest string opens with services less deductions,
  // 1000.00 - 150.50 = 849.50, hence 84950; the signature string opens with the full 1000.00,
  // hence 100000. Both end with the deductions, 15050.
  const std::string vr = "000000000084950000000000015050", va = "000000000100000000000000015050";
  const std::string z = std::string(14, '0');
  // In the first case CNAE 620 becomes 0620000000 in the digest string (filled with zeros on the
  // right to nine digits, then one zero in front) but 0000000620 in the signature string (zeros on
  // the left). The digest string has NF although the note's series is A. The digit before the
  // taker's document, present in the signature string alone, is 1 for a CPF, 2 for a CNPJ and 3
  // for none.
  const std::vector<TCasoCadeia> casos = {
      {"sem tomador", [](TNFSe&) {}, im + "NF   " + num + "20230501T NN" + vr + "0620000000" + z,
       im + "A    " + num + "20230502T NN" + va + "0000000620" + "3" + z},
      {"CPF, retido, cancelado",
       [](TNFSe& n) {
         // The two letters after the taxation code turn from NN to CS: C for cancelled, S for ISS
         // withheld. Both the RPS status and the note's situation are set, so the case holds
         // whichever of them a string reads.
         n.Tomador.IdentificacaoTomador.CpfCnpj = "111.444.777-35";
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
         n.StatusRps = TStatusRPS::srCancelado;
         n.SituacaoNfse = TStatusNFSe::snCancelado;
       },
       im + "NF   " + num + "20230501T CS" + vr + "0620000000" + "00011144477735",
       im + "A    " + num + "20230502T CS" + va + "0000000620" + "1" + "00011144477735"},
      {"CNPJ, fora do municipio, serie longa",
       [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.CpfCnpj = "44555666000199";
         n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun;
         // Seven letters against a field of five: the signature string keeps ABCDE, and the digest
         // string stays at NF.
         n.IdentificacaoRps.Serie = "ABCDEFG";
       },
       im + "NF   " + num + "20230501T NN" + vr + "0620000000" + "44555666000199",
       im + "ABCDE" + num + "20230502F NN" + va + "0000000620" + "2" + "44555666000199"},
      {"simples nacional: sem codigo; CNAE longo cortado",
       [](TNFSe& n) {
         // This taxation type has no letter in the signature string, and the blank after the
         // letter goes too, so that string is two characters shorter than the usual 95. The digest
         // string keeps its T because the caller passes the code in.
         n.TipoTributacaoRPS = TTipoTributacaoRPS::ttSimplesNacional;
         n.Servico.CodigoCnae = "62019010";
       },
       im + "NF   " + num + "20230501T NN" + vr + "0620190100" + z,
       im + "A    " + num + "20230502NN" + va + "0062019010" + "3" + z},
  };
  for (const TCasoCadeia& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSe n = NotaDSF();
    c.Mudar(n);
    EXPECT_EQ(issdsf::CadeiaResumo(n, "T"), c.Resumo);
    EXPECT_EQ(issdsf::CadeiaAssinatura(n), c.Assinatura);
  }
  // The extra character of the signature string is the digit for the kind of taker document.
  EXPECT_EQ(issdsf::CadeiaResumo(NotaDSF(), "T").size(), 94u);
  EXPECT_EQ(issdsf::CadeiaAssinatura(NotaDSF()).size(), 95u);
  // the digest the RPS carries is sha1sum's, over the text in code page 1252
  for (const std::string& s : {issdsf::CadeiaResumo(NotaDSF(), "T"), std::string("Ação")})
    EXPECT_EQ(issdsf::Sha1Hexa(s), Sha1sum(UTF8ParaWin1252(s))) << s;
  std::string ddd, fone;
  // The number is the last eight digits and the area code is whatever stands before them. An
  // eleven-digit mobile number therefore splits as 119 and 87654321, not as 11 and nine digits.
  // With eight digits or fewer the area code is empty.
  for (const auto& [t, d, f] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"(11) 98765-4321", "119", "87654321"},
           {"1134567890", "11", "34567890"},
           {"34567890", "", "34567890"},
           {"", "", ""}}) {
    issdsf::Telefone(t, ddd, fone);
    EXPECT_EQ(ddd + "|" + fone, std::string(d) + "|" + f) << t;
  }
}

// Shared set-up for the tests that need the component and the loopback service. The base fixture
// must be set up first, since the lines after it already use its component.
class TISSDSFTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorISSDSF();
    RegistrarProvedorSiat();
    Preparar(kDSF);
    comp.Configuracoes().Geral().Emitente.InscMun = "123456";
    // The accent, the ampersand and the angle brackets make an escaping or encoding mistake in the
    // issuer's name show up in the requests.
    comp.Configuracoes().Geral().Emitente.RazSocial = "Prestação & Cia <Ltda>";
    TagRazaoSocial = "RazaoSocialTomador";
    // Adjustment applied to the notes that CarregarNota loads: it brings them to what the layout's
    // schemas accept. Fields tested for empty keep the value of the loaded note. A test that wants
    // other values must change the note after CarregarNota, as the batch test does with the dates.
    AjustarNota = [](TNFSe& n) {
      n.OutrasInformacoes = teste_nfse::kTextoHostil;
      n.DataEmissaoRps = n.DataEmissao;
      n.IdentificacaoRps.Serie = "NF";
      if (n.Tomador.Endereco.CodigoMunicipio.empty())
        n.Tomador.Endereco.CodigoMunicipio = "3509502";
      // the package wants a CNAE of digits, a CEP and the service items
      n.Servico.CodigoCnae = "6201501";
      n.Prestador.RazaoSocial = "Prestadora de Servicos Ltda";
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
      n.Prestador.Endereco.xMunicipio = "Campinas";
      n.Prestador.Contato.Telefone = "1932221111";
      n.Tomador.Endereco.xMunicipio = "Campinas";
      n.Tomador.Endereco.TipoLogradouro = "Rua";
      n.Tomador.Endereco.TipoBairro = "Bairro";
      n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "";
      n.Servico.CodigoMunicipio = "3509502";
      if (n.Tomador.Endereco.CEP.empty()) n.Tomador.Endereco.CEP = "88010000";
      if (n.Servico.ItemServico.Count() == 0) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = "Desenvolvimento";
        i.Quantidade = TDecimal(1);
        // One unit at the full price, so the item's total equals the value of the services.
        i.ValorUnitario = i.ValorTotal = n.Servico.Valores.ValorServicos;
      }
    };
  }
  // The cast to a reference throws std::bad_cast when another provider is active, so this cannot
  // be used after Preparar(kSiat).
  TRAVeZAZaProviderISSDSF& Provedor() {
    return dynamic_cast<TRAVeZAZaProviderISSDSF&>(*comp.Provider());
  }
  // The message inside the oldest recorded request of the operation, taken out of its CDATA or
  // escaping, or an empty string when nothing was sent.
  static std::string Mensagem(const std::string& AOperacao) {
    const auto q = Servidor().Requisicoes(AOperacao);
    return q.empty() ? "" : teste_provedor::Parte(q[0].Corpo, "mensagemXml");
  }
  // The marker for a missing element keeps it apart from one that is present but empty; the
  // layout's rules depend on that difference, as with MotCancelamento.
  static std::string Campo(const std::string& AXml, const std::string& ANome) {
    TZUZaXmlDocument d;
    d.LoadFromXml(AXml);
    const TZUZaXmlNode* f = d.Root()->Childrens().FindAnyNs(ANome);
    return f ? f->Content() : "(ausente)";
  }
};

// Each case changes a freshly loaded note, writes it and compares single elements. An empty series
// falls back to NF and an empty SeriePrestacao to 99; whole amounts go without decimals (150) and
// others with two (150.50); a missing area code leaves an empty element. MotCancelamento is absent
// for a normal RPS but present, even if empty, for a cancelled one.
TEST_F(TISSDSFTeste, TheRpsIsWrittenByTheLayoutsRules) {
  struct TCasoRps {
    const char* Nome;
    void (*Mudar)(TNFSe&);
    std::vector<std::pair<const char*, const char*>> Campos;
  };
  const std::vector<TCasoRps> casos = {
      {"serie vazia e valores",
       [](TNFSe& n) {
         n.IdentificacaoRps.Serie = "";
         n.SeriePrestacao = "";
         n.Servico.Valores.ValorPis = DD("150");
         n.Servico.Valores.ValorCofins = DD("150.5");
         n.Prestador.Contato.Telefone = "(11) 98765-4321";
         n.Tomador.Contato.Telefone = "34567890";
       },
       {{"SerieRPS", "NF"},
        {"SeriePrestacao", "99"},
        {"ValorPIS", "150"},
        {"ValorCOFINS", "150.50"},
        {"DDDPrestador", "119"},
        {"TelefonePrestador", "87654321"},
        {"DDDTomador", ""},
        {"TelefoneTomador", "34567890"},
        {"TipoRPS", "RPS"},
        {"CodigoServico", "(ausente)"},
        {"MotCancelamento", "(ausente)"}}},
      {"cancelado sem motivo, retido",
       [](TNFSe& n) {
         n.StatusRps = TStatusRPS::srCancelado;
         n.MotivoCancelamento = "";
         n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
       },
       {{"SituacaoRPS", "C"}, {"MotCancelamento", ""}, {"TipoRecolhimento", "R"}}},
      {"CNAE curto",
       [](TNFSe& n) { n.Servico.CodigoCnae = "620"; },
       {{"CodigoAtividade", "620000000"}}},
  };
  for (const TCasoRps& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    CarregarNota();
    TNotaFiscal& n = comp.NotasFiscais()[0];
    c.Mudar(n.NFSe());
    const std::string xml = n.GerarXML();
    for (const auto& [tag, valor] : c.Campos) EXPECT_EQ(Campo(xml, tag), valor) << tag << xml;
    // The Assinatura element of a written RPS is the SHA-1 digest of the digest string, not the
    // RSA signature kept in the note's own Assinatura field. The string is rebuilt after the
    // writing, with the provider's taxation code, so it sees the same note that was written.
    const std::string resumo =
        issdsf::CadeiaResumo(n.NFSe(), Provedor().TributacaoToStr(n.NFSe().Servico.Tributacao));
    EXPECT_EQ(Campo(xml, "Assinatura"), Sha1sum(resumo));
  }
  // eleven items are all written, with one alert
  comp.NotasFiscais().Clear();
  CarregarNota();
  TNotaFiscal& n = comp.NotasFiscais()[0];
  n.NFSe().StatusRps = TStatusRPS::srCancelado;
  n.NFSe().MotivoCancelamento = "";
  while (n.NFSe().Servico.ItemServico.Count() < 11)
    n.NFSe().Servico.ItemServico.New().Descricao = "x";
  const std::string xml = n.GerarXML();
  size_t itens = 0;
  // Stepping one character past each hit keeps the search moving; the closing bracket in the
  // pattern keeps longer tag names out of the count.
  for (size_t i = 0; (i = xml.find("<Item>", i)) != std::string::npos; ++i) ++itens;
  EXPECT_EQ(itens, 11u);
}

// Write, then read: the fields the layout carries come back, the deduction types included.
TEST_F(TISSDSFTeste, AnRpsWrittenIsReadBackIntoTheSameNote) {
  CarregarNota();
  TNotaFiscal& n = comp.NotasFiscais()[0];
  TNFSe& a = n.NFSe();
  a.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  // Two deductions of 10.50 with different types: the reader has to return both in order and
  // rebuild the deductions total as their sum, 21.
  a.Servico.Deducao.Clear();
  for (TTipoDeducao t : {TTipoDeducao::tdMateriais, TTipoDeducao::tdSubEmpreitada}) {
    TDeducaoCollectionItem& d = a.Servico.Deducao.New();
    d.DeducaoPor = TDeducaoPor::dpValor;
    d.TipoDeducao = t;
    d.ValorDeduzir = DD("10.5");
  }
  const std::string xml = n.GerarXML();
  TNotaFiscal& b = comp.NotasFiscais().New();
  b.LerXML(xml);
  const TNFSe& r = b.NFSe();
  EXPECT_EQ(r.IdentificacaoRps.Numero, a.IdentificacaoRps.Numero);
  EXPECT_EQ(r.IdentificacaoRps.Serie, "NF");
  EXPECT_EQ(r.StatusRps, TStatusRPS::srNormal);
  EXPECT_EQ(r.OutrasInformacoes, teste_nfse::kTextoHostil);
  EXPECT_EQ(r.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  EXPECT_EQ(r.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(r.Servico.Valores.Aliquota, a.Servico.Valores.Aliquota);
  EXPECT_EQ(r.Servico.Tributacao, a.Servico.Tributacao);
  ASSERT_EQ(r.Servico.Deducao.Count(), 2);
  EXPECT_EQ(r.Servico.Deducao[1].TipoDeducao, TTipoDeducao::tdSubEmpreitada);
  EXPECT_EQ(r.Servico.Valores.ValorDeducoes, DD("21"));
  EXPECT_EQ(r.Tomador.Endereco.CodigoMunicipio, a.Tomador.Endereco.CodigoMunicipio);

  // an empty situation and an unknown collection type: not cancelled, not withheld
  TNotaFiscal& c = comp.NotasFiscais().New();
  // The description holds an element name as mere text. It must not make the reader take the RPS
  // for an issued note, which is why XmlNfse has to stay empty.
  c.LerXML(
      "<RPS><SituacaoRPS/><TipoRecolhimento>X</TipoRecolhimento>"
      "<DescricaoRPS>NumeroNFe</DescricaoRPS></RPS>");
  EXPECT_EQ(c.NFSe().StatusRps, TStatusRPS::srNormal);
  EXPECT_EQ(c.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(c.XmlNfse(), "");
}

// CalcularAssinatura is called directly here, without a batch. The string is built again from the
// signed note, so signing must leave the fields that go into it as they were.
TEST_F(TISSDSFTeste, TheNoteSignatureVerifiesWithTheCertificateKey) {
  TNFSe n = NotaDSF();
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  Provedor().CalcularAssinatura(n);
  EXPECT_EQ(OpensslVerifica(issdsf::CadeiaAssinatura(n), n.Assinatura), "");
}

// Every service against its canned reply: golden request, schema, signature, hostile texts.
TEST_F(TISSDSFTeste, RequestsAreGoldenSignedAndValid) {
  const std::string id = "Id@Lote";
  const std::vector<TCaso> casos = {
      {"consulta-lote", "consultarLote", "lote", "mensagemXml", "ReqConsultaLote.xsd", ""},
      {"por-rps", "consultarNFSeRps", "rps", "mensagemXml", "ReqConsultaNFSeRPS.xsd", ""},
  };
  for (const TCaso& c : casos) {
    // Notes are cleared before each case so that those loaded or read by the previous one cannot
    // reach the next request or its checks.
    comp.NotasFiscais().Clear();
    Conferir(kDSF, c, kPastaDSF + "respostas/", kPastaDSF + "golden/", kEsquemasDSF);
  }
}
// Two notes: the header's dates and totals; the Lote's Id; each RPS signed with its own string.
TEST_F(TISSDSFTeste, TheBatchHeaderSumsItsItemsAndEachRpsCarriesItsSignature) {
  // The later day comes first, so the header is right only if it takes the earliest and latest
  // dates, 2 and 10 May, and not those of the first and last note. The items add up to 1000 +
  // 500.5 = 1500.50.
  const int dias[] = {10, 2};
  const char* totais[] = {"1000", "500.5"};
  for (int k = 0; k < 2; ++k) {
    CarregarNota(k);
    TNFSe& n = comp.NotasFiscais()[k].NFSe();
    n.DataEmissao = TDateTime::EncodeDate(2023, 5, dias[k]);
    n.Servico.ItemServico.Clear();
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.Descricao = "Item";
    i.ValorTotal = DD(totais[k]);
  }
  Servidor().Responder(
      "enviarSincrono",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPastaDSF + "respostas/", "dsf-sincrono"))});
  // Only the synchronous operation has a scripted reply, and the message is read back from it, so
  // this also shows that the automatic mode of ISSDSF sends synchronously. The batch number 77
  // returns in the Lote's Id.
  comp.Emitir("77", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "123");
  EXPECT_EQ(r.CodigoVerificacao, "CV&1");
  const std::string lote = Mensagem("enviarSincrono");
  TZUZaXmlDocument d;
  d.LoadFromXml(lote);
  const TZUZaXmlNode* cab = d.Root()->Childrens().FindAnyNs("Cabecalho");
  ASSERT_NE(cab, nullptr) << lote;
  auto campo = [&](const char* nome) { return cab->Childrens().FindAnyNs(nome)->Content(); };
  EXPECT_EQ(campo("dtInicio"), "2023-05-02");
  EXPECT_EQ(campo("dtFim"), "2023-05-10");
  EXPECT_EQ(campo("ValorTotalServicos"), "1500.50");
  EXPECT_EQ(campo("QtdRPS"), "2");
  EXPECT_NE(lote.find("<Lote Id=\"Lote_77\"><RPS Id=\"Rps_"), std::string::npos) << lote;
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(lote, kEsquemasDSF + "ReqEnvioLoteRPS.xsd"), "");
  int assinaturas = 0;
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(lote, {"Id@Lote"}, assinaturas), "");
  // One XML signature covers the whole Lote. The signatures of the single RPS are plain strings
  // that xmlsec1 does not see, so the loop at the end checks them with openssl, each against its
  // own note's string.
  EXPECT_EQ(assinaturas, 1);
  EXPECT_EQ(teste_provedor::Parte(lote, "DescricaoRPS"), teste_nfse::kTextoHostil);
  EXPECT_EQ(teste_provedor::Parte(lote, "RazaoSocialTomador"), teste_nfse::kTextoHostil);
  teste_nfse::ConferirGolden(Servidor().Requisicoes("enviarSincrono").at(0),
                             kPastaDSF + "golden/dsf-sincrono.txt");
  for (int k = 0; k < 2; ++k) {
    const TNFSe& f = comp.NotasFiscais()[k].NFSe();
    EXPECT_EQ(OpensslVerifica(issdsf::CadeiaAssinatura(f), f.Assinatura), "") << k;
  }
}

// Replies the analyses must not take for a success, and requests refused before sending.
TEST_F(TISSDSFTeste, RepliesAndRefusalsKeepTheirCodes) {
  CarregarNota();
  // A reply with both an alert and an error: each must land in its own list, and the send must not
  // count as a success. The RPS concerned is reported in Correcao.
  Servidor().Responder(
      "enviarSincrono",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPastaDSF + "respostas/", "dsf-alerta"))});
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Alertas.Count(), 1);
  ASSERT_EQ(e.Erros.Count(), 1) << Erros(e);
  EXPECT_EQ(e.Erros[0].Correcao, "RPS 15");
  EXPECT_NE(e.Erros[0].Descricao, "");

  // A reply that confirms no cancellation and carries no message either: the result is a failure
  // with an empty error list, so callers must look at Sucesso and not just count errors.
  Servidor().Responder("cancelar", {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(
                                       kPastaDSF + "respostas/", "dsf-sem-cancelamento"))});
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodVerificacao = "CV1";
  ic.MotCancelamento = "Erro";
  comp.CancelarNFSe(ic);
  EXPECT_FALSE(comp.WebService().CancelaNFSe.Sucesso);
  EXPECT_EQ(comp.WebService().CancelaNFSe.Erros.Count(), 0);
  // Drops the first cancellation request, since the checks below read the oldest one recorded.
  Servidor().Limpar();
  Servidor().Responder(
      "cancelar",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPastaDSF + "respostas/", "dsf-cancelar"))});
  ic.MotCancelamento = teste_nfse::kTextoHostil;
  comp.CancelarNFSe(ic);
  EXPECT_TRUE(comp.WebService().CancelaNFSe.Sucesso) << Erros(comp.WebService().CancelaNFSe);
  const std::string canc = Mensagem("cancelar");
  EXPECT_EQ(teste_provedor::Parte(canc, "MotivoCancelamento"), teste_nfse::kTextoHostil);
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(canc, kEsquemasDSF + "ReqCancelamentoNFSe.xsd"), "");
  teste_nfse::ConferirGolden(Servidor().Requisicoes("cancelar").at(0),
                             kPastaDSF + "golden/dsf-cancelar.txt");

  struct TRecusa {
    const char* Nome;
    // Each lambda names this return type because the responses are of different derived types.
    // Left to deduction, a lambda would return a copy, and the reference handed out by
    // std::function would outlive it.
    std::function<const TNFSeWebserviceResponse&()> Rodar;
    const char* Codigo;
  };
  TWebServices& w = comp.WebService();
  const std::vector<TRecusa> casos = {
      {"unitario",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.Emitir("1", TmodoEnvio::meUnitario, false);
         return w.Emite;
       },
       "X001"},
      {"51 notas",
       [&]() -> const TNFSeWebserviceResponse& {
         // Fifty-one empty notes join the one loaded at the start of the test, more than a batch
         // may hold, so the request is refused for its size.
         for (int k = 0; k < 51; ++k) comp.NotasFiscais().New();
         comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
         return w.Emite;
       },
       "X003"},
      {"lote sem numero",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarLoteRps("", "");
         return w.ConsultaLoteRps;
       },
       "X111"},
      {"rps sem serie",
       [&]() -> const TNFSeWebserviceResponse& {
         comp.ConsultarNFSePorRps("45", "", "1");
         return w.ConsultaNFSeporRps;
       },
       "X103"},
      {"cancelamento sem codigo",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento c;
         // Without a verification code or a reason, X117 has to be the first error. The loop
         // compares just the first code, so changing the order of the provider's checks can break
         // these cases.
         c.NumeroNFSe = "1";
         comp.CancelarNFSe(c);
         return w.CancelaNFSe;
       },
       "X117"},
  };
  for (const TRecusa& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    const TNFSeWebserviceResponse& r = c.Rodar();
    EXPECT_FALSE(r.Sucesso);
    ASSERT_GE(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << Erros(r);
    EXPECT_TRUE(Servidor().Requisicoes().empty());
  }
}

// The operations without a golden request go out as their rows say: no action, the operation
// element with the message in CDATA, its prefix bound by the envelope.
TEST_F(TISSDSFTeste, OtherOperationsGoAsTheirRows) {
  // No reply is scripted for these operations, so nothing is said about their result; the test
  // looks at the outgoing envelope alone.
  struct TCasoLinha {
    const char* Operacao;
    std::function<void()> Rodar;
  };
  const std::vector<TCasoLinha> casos = {
      {"enviar",
       [&] {
         CarregarNota();
         comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
       }},
      {"testeEnviar",
       [&] {
         CarregarNota();
         comp.Emitir("1", TmodoEnvio::meTeste, false);
       }},
      {"consultarNota",
       [&] {
         comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                                      TDateTime::EncodeDate(2026, 12, 31));
       }},
  };
  for (const TCasoLinha& c : casos) {
    SCOPED_TRACE(c.Operacao);
    Servidor().Limpar();
    // CarregarNota adds to the list, so without this the second send would carry the first case's
    // note as well.
    comp.NotasFiscais().Clear();
    c.Rodar();
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), "");
    EXPECT_NE(q[0].Corpo.find(" xmlns:lot=\"http://localhost:8080/WsNFe2/lote\"><soapenv:Header/>"
                              "<soapenv:Body><lot:" +
                              std::string(c.Operacao) + "><mensagemXml><![CDATA["),
              std::string::npos)
        << q[0].Corpo;
  }
}

// Siat: asynchronous by default, the request escaped; no synchronous send nor query by RPS.
TEST_F(TISSDSFTeste, SiatEscapesItsRequestAndRefusesWhatItHasNot) {
  // Switches the component from the ISSDSF provider that SetUp prepared to Siat.
  Preparar(kSiat);
  comp.Configuracoes().Geral().Emitente.InscMun = "123456";
  comp.Configuracoes().Geral().Emitente.RazSocial = "Prestação & Cia <Ltda>";
  CarregarNota();
  Servidor().Responder(
      "enviar",
      {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(kPastaDSF + "respostas/", "dsf-enviar"))});
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "123");
  const auto q = Servidor().Requisicoes("enviar");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NE(q[0].Corpo.find("<mensagemXml>&lt;ns1:ReqEnvioLoteRPS"), std::string::npos)
      << q[0].Corpo;
  EXPECT_EQ(q[0].Corpo.find("CDATA"), std::string::npos);
  int n = 0;
  // The signature is checked on the message after unescaping, which shows that the escaping did
  // not disturb the signed content.
  EXPECT_EQ(teste_provedor::VerificarAssinaturas(Mensagem("enviar"), {"Id@Lote"}, n), "");

  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  ASSERT_GE(comp.WebService().Emite.Erros.Count(), 1);
  EXPECT_EQ(comp.WebService().Emite.Erros[0].Codigo, "X999");
  // Number, series and type are all given, so the refusal can come only from the operation being
  // absent in Siat and not from a missing field such as X103.
  comp.ConsultarNFSePorRps("45", "99", "1");
  ASSERT_GE(comp.WebService().ConsultaNFSeporRps.Erros.Count(), 1);
  EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.Erros[0].Codigo, "X999");
}
// Siat's notes by period and their cancellation with the verification code, against the
// loopback service: the replies' own elements reached through the prefixes Siat keeps.
TEST_F(TISSDSFTeste, SiatQueriesByPeriodAndCancelsWithTheVerificationCode) {
  Preparar(kSiat);
  comp.Configuracoes().Geral().Emitente.InscMun = "123456";
  const std::string respostas = kPastaDSF + "respostas/";
  Servidor().Responder("consultarNota",
                       {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(respostas, "dsf-nfse"))});
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                               TDateTime::EncodeDate(2026, 12, 31));
  const TNFSeConsultaNFSeResponse& c = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  // The list starts empty and the query itself must add the note it finds.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
  const std::string pedido = Mensagem("consultarNota");
  EXPECT_NE(pedido.find("<dtInicio>2026-12-01</dtInicio><dtFim>2026-12-31</dtFim>"),
            std::string::npos)
      << pedido;

  Servidor().Responder(
      "cancelar", {teste_nfse::TRespostaNFSe::ComEnvelope(Resposta(respostas, "dsf-cancelar"))});
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodVerificacao = "CV1";
  ic.MotCancelamento = "Erro na emissao";
  comp.CancelarNFSe(ic);
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  const auto q = Servidor().Requisicoes("cancelar");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NE(q[0].Corpo.find("<mensagemXml>&lt;ns1:ReqCancelamentoNFSe"), std::string::npos)
      << q[0].Corpo;
  // The raw body is escaped, so the elements are looked for in the unescaped message. The search
  // also fixes their order: the code directly after the number.
  EXPECT_NE(Mensagem("cancelar")
                .find("<NumeroNota>123</NumeroNota><CodigoVerificacao>CV1"
                      "</CodigoVerificacao>"),
            std::string::npos);
}

}  // namespace
