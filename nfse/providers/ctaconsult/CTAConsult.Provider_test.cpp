/*
 * Runs the component end to end with canned replies and checks what it writes, sends and
 * concludes. The fixture registers and configures the provider, and its helpers build the note and
 * the cancellation that the tests pass on. One test goes through a loopback HTTP server and reads
 * back the requests it received; two others hand replies straight to the component, which is
 * enough where only the verdict matters. The remaining tests use the writer and the reader alone,
 * with no transport.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/ctaconsult/CTAConsult.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"

// CTAConsult: the RPS groups as the layout asks (quantities with their fractions), the lot and
// the cancellation through xmllint with CTAConsult's schemas, the lot dated by one clock reading
// and marked intermediated by the note, the token in no saved file nor in the note's RPS, the
// replies judged, emission and cancellation over the loopback service byte for byte, and the
// reader leaving the note as it is but for its link.

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// This path and the next start at the source directory fixed at build time, so the tests do not
// depend on the working directory. Both end in a slash because file names are appended to them
// directly.
const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/ctaconsult/testdata/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/CTAConsult/1.00/";
const TAlvo kCTAConsult{TnfseProvedor::proCTAConsult, TVersaoNFSe::ve100, "CTAConsult",
                        "ctaconsult", 3550308};
// The tests search XML and saved files for this text as a substring. It has to stay long and
// distinctive, or a chance match would fail the search.
const char* const kToken = "0123456789abcdef0123456789ABCDEF";

// Wraps a result the way the service does: the inner document sits in the return element as
// escaped text, not as child elements. AConteudo is inserted raw and escaped once together with
// its element, so callers pass plain XML.
std::string Retorno(const std::string& AElemento, const std::string& AConteudo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<ns2:executarResponse xmlns:ns2=\"http://nfse.ws.ctaconsult.com/\"><return>" +
         EscaparXml("<" + AElemento + " xmlns=\"http://www.ctaconsult.com/nfse\">" + AConteudo +
                    "</" + AElemento + ">") +
         "</return></ns2:executarResponse></soap:Body></soap:Envelope>";
}

// Each test gets a component already set to this provider and pointed at the fixture's server,
// plus builders for a note and a cancellation.
class TCTAConsultTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The order matters: the provider is registered before Preparar selects it, and comp.Provider()
  // is used only after that.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorCTAConsult();
    Preparar(kCTAConsult, "/cta/ws");
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
    // The token belongs to the issuer's configuration and not to the note. The lot is later
    // expected to carry it in its "autenticacao" group.
    comp.Configuracoes().Geral().Emitente.WSChaveAutoriz = kToken;
    comp.Configuracoes().Geral().Emitente.DadosEmitente.UF = "SP";
  }
  // Empties the list first, so exactly one note is there after each call. The reference points
  // into the component's list; do not use one from an earlier call after calling this again.
  TNotaFiscal& NotaParaEmitir(bool AIntermediario = false) {
    comp.NotasFiscais().Clear();
    TNotaFiscal& nf = comp.NotasFiscais().New();
    TNFSe& n = nf.NFSe();
    teste_proprio::PreencherNota(n);
    // The shared filler gives the note an intermediary. Putting a default one in its place is what
    // makes "intermediador" disappear from the XML.
    if (!AIntermediario) n.Intermediario = TDadosIntermediario();
    n.Prestador.Contato.DDD = "69";
    n.Prestador.Contato.Telefone = "32221111";
    n.Tomador.Contato.Telefone = "35411234";
    n.Tomador.Endereco.Complemento = "Galpao 3";
    n.Servico.ItemListaServico = "1705";
    n.Servico.CodigoCnae = "620150100";
    n.Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.Servico.Descricao = "Desenvolvimento";
    n.Servico.UFPrestacao = "RO";
    n.Servico.Tributacao = TTributacao::ttTributavel;
    n.TipoRecolhimento = "1";
    n.Servico.Valores.Aliquota = teste_proprio::D("5");
    return nf;
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento c;
    c.NumeroNFSe = "77";
    c.ChaveNFSe = "ABCDEFGH";
    // Month, day, hour, minute and second each have one digit or need care with padding, so the
    // expected text 2024-03-05T14:07:09 also shows that zeros are filled in.
    c.DataEmissaoNFSe = TDateTime::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    return c;
  }
};

TEST_F(TCTAConsultTeste, TheRpsGroupsAreWrittenAsTheLayoutAsks) {
  TNotaFiscal& nf = NotaParaEmitir();
  // GerarXML writes a fraction as it is; the refusal of fractions happens in Emitir, which another
  // test covers. Only the first item is changed, so the second still shows how a whole quantity is
  // written.
  nf.NFSe().Servico.ItemServico[0].Quantidade = teste_proprio::D("1.5");
  TZUZaXmlDocument d;
  d.LoadFromXml(nf.GerarXML());
  proprio::No r = d.Root();
  ASSERT_EQ(r->LocalName(), "nfse");
  proprio::No p = proprio::Filho(r, "prestador");
  // The type follows the length of the document: the 14-digit CNPJ gives "2" here, and the
  // 11-digit CPF set further down gives "1".
  EXPECT_EQ(proprio::Texto(p, "tipoPessoa"), "2");
  EXPECT_EQ(proprio::Texto(p, "cnpj"), "11222333000181");
  EXPECT_EQ(proprio::Texto(proprio::Filho(p, "endereco"), "logradouro"), "das Palmeiras, 10");
  EXPECT_EQ(proprio::Texto(proprio::Filho(p, "endereco"), "codigoMunipio"), "3");
  EXPECT_EQ(proprio::Filho(r, "intermediador"), nullptr);
  proprio::No at = proprio::Filho(r, "atividadeExecutada");
  EXPECT_EQ(proprio::Texto(at, "codigoServico"), "1705");
  // The rate was set as 5 and is written with four decimals, unlike the totals below, which have
  // two.
  EXPECT_EQ(proprio::Texto(at, "aliquota"), "5.0000");
  EXPECT_EQ(proprio::Texto(at, "tipoTributacao"), "4");
  EXPECT_EQ(proprio::Texto(proprio::Filho(at, "localPrestacao"), "descricaoMunicipio"),
            "Porto Velho");
  proprio::No det = proprio::Filho(r, "detalhamentoNota");
  std::vector<proprio::No> itens = proprio::Filhos(proprio::Filho(det, "itensServico"), "item");
  // Stops the test here if the count is wrong, since the lines below index both items.
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0]->Attributes().Items("nItem")->Content(), "1");
  EXPECT_EQ(proprio::Texto(itens[0], "quantidade"), "1.5");  // its fraction kept
  EXPECT_EQ(proprio::Texto(itens[1], "quantidade"), "1");
  EXPECT_EQ(proprio::Texto(itens[0], "descricao"), teste_nfse::kTextoHostil);
  proprio::No tot = proprio::Filho(det, "totais");
  EXPECT_EQ(proprio::Texto(tot, "valorTotalDeducao"), "10.00");
  EXPECT_EQ(proprio::Texto(tot, "valorReducaoBC"), "10.00");

  // a taker without CPF/CNPJ is only "not identified"; an 11-digit provider is a person
  nf.NFSe().Tomador.IdentificacaoTomador.CpfCnpj.clear();
  nf.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = "12345678901";
  // Loading again replaces the tree, so r, p and the other nodes taken above must not be used from
  // here on; the checks start from d.Root() again.
  d.LoadFromXml(nf.GerarXML());
  // The whole element is compared, so one extra child, such as an empty name, would fail the test.
  EXPECT_EQ(proprio::Filho(d.Root(), "tomador")->OuterXml(),
            "<tomador><tomadorIdentificado>2</tomadorIdentificado></tomador>");
  EXPECT_EQ(proprio::Texto(proprio::Filho(d.Root(), "prestador"), "tipoPessoa"), "1");
  EXPECT_EQ(proprio::Texto(proprio::Filho(d.Root(), "prestador"), "cpf"), "12345678901");
}

// The lot: validated by xmllint, dated by one reading of the clock, intermediated as the note
// says, the token in it but not in the note's RPS nor in any saved file; the cancellation:
// validated, dated by the note. Over the loopback service, byte for byte.
TEST_F(TCTAConsultTeste, EmissionAndCancellationOverTheService) {
  // Saving is switched on so that the token search at the end has files to read.
  comp.Configuracoes().Geral().SetSalvar(true);
  comp.Configuracoes().WebServices().SetSalvar(true);
  // Two replies serve three calls: the second emission is refused before it is sent and uses none,
  // so the cancellation receives the second reply.
  Servidor().Responder(
      "executar",
      {TRespostaNFSe::ComEnvelope(Retorno(
           "retornoNfseLote", "<protocolo>9001</protocolo><codigoStatus>100</codigoStatus>")),
       TRespostaNFSe::ComEnvelope(Retorno("retornoCancelamentoNfseLote",
                                          "<protocolo>9003</protocolo><codigoStatus>100"
                                          "</codigoStatus>"))});
  TWebServices& w = comp.WebService();
  NotaParaEmitir();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  ASSERT_TRUE(w.Emite.Sucesso) << Erros(w.Emite);
  EXPECT_EQ(w.Emite.Protocolo, "9001");
  EXPECT_EQ(w.Emite.Situacao, "100");
  // This has to be checked before the next NotaParaEmitir, which clears the list and this note's
  // RPS with it.
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find(kToken), std::string::npos);
  // The layout's schema asks for both "cpf" and "cnpj" of an intermediary while one of them is
  // written: such a lot is refused by the validation before it leaves, with the group in it.
  NotaParaEmitir(true);
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_FALSE(w.Emite.Sucesso);
  // X800 shows that validation made the refusal. ArquivoEnvio still holds the refused lot, which
  // is why its content can be read just below.
  EXPECT_NE(Erros(w.Emite).find("X800"), std::string::npos) << Erros(w.Emite);
  TZUZaXmlDocument di;
  di.LoadFromXml(w.Emite.ArquivoEnvio);
  EXPECT_EQ(proprio::Texto(di.Root(), "notaIntermediada"), "1");
  EXPECT_NE(proprio::Filho(di.Root(), "intermediador"), nullptr);
  comp.CancelarNFSe(Cancelamento());
  ASSERT_TRUE(w.CancelaNFSe.Sucesso) << Erros(w.CancelaNFSe);
  EXPECT_EQ(w.CancelaNFSe.Protocolo, "9003");

  const auto q = Servidor().Requisicoes("executar");
  // Two requests for three calls prove that the refused lot never left. The assertion also guards
  // the indexing of q[0] and q[1].
  ASSERT_EQ(q.size(), 2u);
  const std::string lote = teste_provedor::Parte(q[0].Corpo, "arg1");
  // An empty result means the document passed; otherwise the text returned shows up in the failure
  // message.
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(lote, kEsquemas + "RecepcaoNFSe_v1.00.xsd"), "");
  TZUZaXmlDocument d;
  d.LoadFromXml(lote);
  const std::string data = proprio::Texto(d.Root(), "dtEmissao");
  // regex_match must cover the whole text, so a fraction of a second or a zone suffix such as
  // -03:00 would fail.
  EXPECT_TRUE(std::regex_match(data, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:"
                                                "[0-5][0-9]:[0-5][0-9]")))
      << data;
  // "2" stands for a note without an intermediary, against the "1" found in the refused lot above.
  EXPECT_EQ(proprio::Texto(d.Root(), "notaIntermediada"), "2");
  EXPECT_EQ(proprio::Texto(d.Root(), "codigoMunicipio"), "7107");
  EXPECT_EQ(proprio::Texto(proprio::Filho(d.Root(), "autenticacao"), "token"), kToken);
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "arg0"),
            "<cabecalhoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao>"
            "<ambiente>2</ambiente></cabecalhoNfseLote>");
  const std::string canc = teste_provedor::Parte(q[1].Corpo, "arg1");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(canc, kEsquemas + "CancelamentoNFSe_v1.00.xsd"), "");
  EXPECT_EQ(teste_provedor::Parte(q[1].Corpo, "arg0"),
            "<cabecalhoCancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00"
            "</versao><ambiente>2</ambiente></cabecalhoCancelamentoNfseLote>");
  d.LoadFromXml(canc);
  EXPECT_EQ(proprio::Texto(d.Root(), "dtEmissao"), "2024-03-05T14:07:09");
  // the lot's date varies: the golden file has it fixed
  teste_nfse::TRequisicaoNFSe g = q[0];
  // The lot is escaped text inside the envelope, so the pattern looks for escaped brackets. The
  // date between the tags becomes three dots. The end of the closing tag matches too when another
  // tag follows at once, with nothing in between, so dots appear there as well and the golden file
  // has to agree. Only the copy g is changed.
  g.Corpo =
      std::regex_replace(g.Corpo, std::regex("dtEmissao&gt;[^&]*&lt;"), "dtEmissao&gt;...&lt;");
  teste_nfse::ConferirGolden(g, kPasta + "golden/ctaconsult-executar-lote.txt");
  teste_nfse::ConferirGolden(q[1], kPasta + "golden/ctaconsult-executar-cancelamento.txt");
  int arquivos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    ++arquivos;
    EXPECT_EQ(teste_rede::LerArquivo(e.path().string()).find(kToken), std::string::npos)
        << e.path();
  }
  // Without a minimum number of files, the token search would pass on an empty folder.
  EXPECT_GE(arquivos, 4);
}

// The layout has whole quantities only: a fraction is refused in words, never cut, and nothing
// is sent.
TEST_F(TCTAConsultTeste, AFractionalQuantityIsRefusedBeforeSending) {
  TWebServices& w = comp.WebService();
  teste_proprio::TRespostasDiretas d;
  // This reply would count as a success, so a failed emission can only come from the check made
  // before sending.
  d.Respostas = {Retorno("retornoNfseLote", "<protocolo>1</protocolo>")};
  d.Instalar(comp);
  // Index 1 in the list is reported as item 2, because the message counts from one.
  NotaParaEmitir().NFSe().Servico.ItemServico[1].Quantidade = teste_proprio::D("2.5");
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_FALSE(w.Emite.Sucesso);
  ASSERT_EQ(w.Emite.Erros.Count(), 1);
  EXPECT_EQ(w.Emite.Erros[0].Codigo, "X130");
  EXPECT_EQ(w.Emite.Erros[0].Descricao,
            "Quantidade fracionada não aceita pelo provedor: item 2 (2.5).");
  EXPECT_TRUE(d.Enviados.empty());
  // d is a local while comp belongs to the fixture and lives longer, so the handler is taken off
  // before d is destroyed.
  comp.OnTransmit = nullptr;
}

TEST_F(TCTAConsultTeste, RepliesAreJudged) {
  TWebServices& w = comp.WebService();
  // With validation off, the reply alone decides each case.
  comp.Provider()->ConfigSchemas().Validar = false;
  // Each case gives a name, the reply, the expected success, and the expected error codes and
  // texts. The protocol decides: status 100 without one fails with X212, while a protocol without
  // any status succeeds. A reply whose XML cannot be parsed gives X999.
  const std::vector<teste_proprio::TCasoRetorno> emissao = {
      {"vazia", "", false, {"X201"}, {nfse_erros::X201}},
      {"sem protocolo",
       Retorno("retornoNfseLote", "<codigoStatus>100</codigoStatus>"),
       false,
       {"X212"},
       {}},
      {"erro",
       Retorno("retornoNfseLote",
               "<erros><erro><codigo>E12</codigo><descricao>Token "
               "invalido</descricao></erro></erros>"),
       false,
       {"E12"},
       {"Token invalido"}},
      {"não analisa", teste_proprio::Envelope("<resposta>"), false, {"X999"}, {}},
      {"protocolo", Retorno("retornoNfseLote", "<protocolo>1</protocolo>"), true, {}, {}},
  };
  // The lambda builds a new note for each reply, so no case sees what an earlier one left behind.
  // The return type is spelled out because a lambda would otherwise return a copy of the response
  // instead of a reference to it.
  teste_proprio::ConferirRetornos(comp, emissao, [&]() -> const TNFSeWebserviceResponse& {
    NotaParaEmitir();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return w.Emite;
  });
  // The same rule holds for cancelling: an empty status without a protocol is no result (X209),
  // and a protocol alone is enough.
  const std::vector<teste_proprio::TCasoRetorno> cancelamento = {
      {"vazia", "", false, {"X201"}, {}},
      {"sem resultado",
       Retorno("retornoCancelamentoNfseLote", "<codigoStatus/>"),
       false,
       {"X209"},
       {}},
      {"cancelada",
       Retorno("retornoCancelamentoNfseLote", "<protocolo>1</protocolo>"),
       true,
       {},
       {}},
  };
  // No note is rebuilt here, since the cancellation works from the values in Cancelamento.
  teste_proprio::ConferirRetornos(comp, cancelamento, [&]() -> const TNFSeWebserviceResponse& {
    comp.CancelarNFSe(Cancelamento());
    return w.CancelaNFSe;
  });
}

TEST_F(TCTAConsultTeste, ReadingLeavesTheNoteAsItIsButForItsLink) {
  TNotaFiscal& nf = NotaParaEmitir();
  const std::string rps = nf.GerarXML();
  // Copied by value, because the reads below work on this same note and a reference would always
  // compare equal.
  const std::string antes = nf.NFSe().Tomador.RazaoSocial;
  ASSERT_TRUE(nf.LerXML(rps));
  EXPECT_EQ(nf.NFSe().Tomador.RazaoSocial, antes);
  EXPECT_EQ(nf.NFSe().IdentificacaoRps.Numero, "123");
  // The placeholder becomes 5, a value unlike the RPS number 123, so a reader that copied it over
  // the RPS number would be noticed below.
  ASSERT_TRUE(nf.LerXML(SubstituirTexto(teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml"),
                                        "{{NUMERO}}", "5")));
  EXPECT_EQ(nf.NFSe().IdentificacaoRps.Numero, "123");
  EXPECT_EQ(nf.NFSe().Tomador.RazaoSocial, antes);
}

}  // namespace
