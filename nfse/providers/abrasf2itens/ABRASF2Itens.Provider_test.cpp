/*
 * Drives the three providers end to end: a test picks a target with Alvo, queues canned replies on
 * the loopback server, calls the component, then inspects both the captured request and the parsed
 * response. ComItens is the shared source of data, used to fill the notes that are sent and to
 * state what must be read back. Replies have to be queued before the call that consumes them, and
 * Limpar separates rounds so that each round counts its own requests. Other tests skip the server
 * and look at the generated XML directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasf2itens/ABRASF2Itens.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "platform/testsupport/SaidaComando.h"

// EloTech, iiBrasil and fintelISS (2.00 and 2.02) against the loopback service: every
// operation's request byte for byte (testdata/golden), EloTech's messages through xmllint with
// its package (iiBrasil and fintelISS have none here; fintelISS is never validated), fintelISS's
// signatures through xmlsec1, the hostile texts read back; then each provider's own rules: the
// itemised RPS read back, the requester block, the integrity digest against sha512sum, the
// Base64 link against base64 -d, the per-item service list, and the replies that are no success.

namespace {

using teste_abrasf::D;
using teste_nfse::TRespostaNFSe;
using teste_provedor::Parte;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/abrasf2itens/testdata/";
const std::string kRespostas = kPasta + "conformidade/";
const std::string kEsquemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/";
// Holds the five characters that XML escapes, so a password inserted raw or escaped twice shows up
// in the comparisons.
const std::string kSenha = "S3nh@&<1>\"x'";
// The accented letters matter to iiBrasil's digest: they take one byte each in Windows-1252 and
// two in UTF-8, so hashing the wrong encoding gives another value.
const std::string kChaveAcesso = "Chave-Acesso-ção-9f8e";
const std::string kNsFintel = "http://nfse.fintel.exemplo/nfse.xsd";
constexpr const char* kServicoFintel = "http://nfse.fintel.exemplo/WebService";

// The last number is the municipality code, the same one that the services-table test at the end
// resolves to this provider.
const TAlvo kEloTech{TnfseProvedor::proEloTech, TVersaoNFSe::ve203, "EloTech", "elotech", 4102109};
const TAlvo kiiBrasil{TnfseProvedor::proiiBrasil, TVersaoNFSe::ve204, "iiBrasil", "iibrasil",
                      3526902};
const TAlvo kFintel200{TnfseProvedor::profintelISS, TVersaoNFSe::ve200, "fintelISS", "fintel",
                       3136702};
const TAlvo kFintel202{TnfseProvedor::profintelISS, TVersaoNFSe::ve202, "fintelISS", "fintel",
                       3136702};

// Two service items (the first with the hostile text and a deduction) and one room.
void ComItens(TNFSe& n) {
  // The amounts agree with one another: 2 × 300 = 600, less the deduction of 10 gives a base of
  // 590, and 5% of that is 29.5. Change one and the expected strings in the tests change too.
  TItemServicoCollectionItem& a = n.Servico.ItemServico.New();
  a.ItemListaServico = "01.05";
  a.CodigoCnae = "6201501";
  a.Descricao = teste_nfse::kTextoHostil;
  a.Quantidade = D("2");
  a.ValorUnitario = D("300");
  a.ValorTotal = D("600");
  a.ValorDeducoes = D("10");
  a.ValorISS = D("29.5");
  a.Aliquota = D("5");
  a.BaseCalculo = D("590");
  a.DescontoCondicionado = D("5");
  a.DadosDeducao.TipoDeducao = TTipoDeducao::tdMateriais;
  a.DadosDeducao.CpfCnpj = "44.555.666/0001-99";
  a.DadosDeducao.NumeroNotaFiscalReferencia = "77";
  a.DadosDeducao.ValorTotalNotaFiscal = D("100");
  a.DadosDeducao.PercentualADeduzir = D("10");
  a.DadosDeducao.ValorADeduzir = D("10");
  // This item has no deduction data and is marked as not taxable, so tests can tell the two items
  // apart. The semicolon in its description is the line-break mark that the fintelISS 2.02 test
  // sees replaced.
  TItemServicoCollectionItem& b = n.Servico.ItemServico.New();
  b.ItemListaServico = "17.01";
  b.CodigoCnae = "7020400";
  b.Descricao = "Implantacao;fase 2";
  b.Quantidade = D("1");
  b.ValorUnitario = D("400");
  b.ValorTotal = D("400");
  b.ValorISS = D("8");
  b.Aliquota = D("2");
  b.BaseCalculo = D("400");
  b.Tributavel = TnfseSimNao::snNao;
  TQuartoCollectionItem& q = n.Quartos.New();
  q.CodigoInternoQuarto = 12;
  q.QtdHospedes = 2;
  q.CheckIn = TDateTime::EncodeDate(2026, 11, 30);
  q.QtdDiarias = 3;
  q.ValorDiaria = D("250.5");
}

// The number of start tags of an element (any prefix) in a text.
int Contar(const std::string& AXml, const std::string& ANome) {
  int n = 0;
  // Looks at the characters on both sides of each hit, so a name inside a longer one does not
  // count: in ItemListaServico the text Servico follows an "a" and is passed over.
  for (size_t p = 0; (p = AXml.find(ANome, p)) != std::string::npos; p += ANome.size()) {
    // At either end of the text a space stands in for the missing neighbour, so nothing is read
    // out of bounds.
    const char antes = p ? AXml[p - 1] : ' ';
    const char depois = p + ANome.size() < AXml.size() ? AXml[p + ANome.size()] : ' ';
    if ((antes == '<' || antes == ':') && (depois == '>' || depois == ' ' || depois == '/') &&
        (p < 2 || AXml.substr(p - 2, 2) != "</"))
      ++n;
  }
  return n;
}

// Adds the itemised note, the credentials and direct XML generation to the shared SOAP fixture.
// The provider lives in the inherited component, so Alvo has to run before Rps or any service
// call.
class TItensTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedoresABRASF2Itens();
    // The hook makes the fixture's own note carry the items and the room too, not just the notes
    // that Rps builds.
    AjustarNota = ComItens;
  }
  // The provider on the loopback service, with the credentials that an encoder treats apart and
  // the client certificate the service asks for (EloTech and iiBrasil send none of their own).
  void Alvo(const TAlvo& a, const std::vector<std::string>& AChaves = {}) {
    // Preparar selects the provider before the extra keys exist, which is why SetProvedor is
    // called again once they are in Params: the provider is then set up with them in place.
    Preparar(a);
    if (!AChaves.empty()) {
      auto& p = comp.Configuracoes().WebServices().Params();
      p.insert(p.end(), AChaves.begin(), AChaves.end());
      comp.SetProvedor(a.Provedor, a.Versao);
    }
    TEmitenteConfNFSe& e = comp.Configuracoes().Geral().Emitente;
    e.WSSenha = kSenha;
    e.WSChaveAcesso = kChaveAcesso;
    // ASSERT_NE returns from Alvo alone, not from the test that called it; it keeps the next line
    // from using a null provider.
    ASSERT_NE(comp.Provider(), nullptr);
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // The argument is a file-name prefix, not a folder: "v202-" gives a path ending in
  // "golden/v202-", to which the case's file name is appended.
  std::string Golden(const std::string& AVersao = "") { return kPasta + "golden/" + AVersao; }
  // The note of the fixture as the provider writes it.
  std::string Rps(const std::function<void(TNFSe&)>& AAjuste, std::string* AAlertas = nullptr) {
    // The adjustment runs last, after the base note and the items are filled in, so a test can
    // change, add to or clear either. An empty function leaves the note as it is.
    TNFSe n;
    teste_abrasf::PreencherNota(0, n);
    ComItens(n);
    if (AAjuste) AAjuste(n);
    std::string xml, alertas;
    EXPECT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
    if (AAlertas) *AAlertas = alertas;
    return xml;
  }
};

// --- EloTech ---------------------------------------------------------------------------------

TEST_F(TItensTeste, EloTechRequestsAreGoldenValidAndCarryTheRequester) {
  SemIntermediario = true;  // the base writer leaves out the intermediary's city that 2.03 wants
  Alvo(kEloTech);
  const std::string e = "EloTech/2.03/nfse_v2_03.xsd";
  // The second field is the name under which the loopback server files the request. Here it equals
  // the fourth, the element that holds the message, because EloTech puts the message straight into
  // the SOAP body. The fifth is the schema, relative to kEsquemas.
  const std::vector<TCaso> casos = {
      {"lote", "EnviarLoteRpsEnvio", "enviar", "EnviarLoteRpsEnvio", e, ""},
      {"sincrono", "EnviarLoteRpsSincronoEnvio", "sincrono", "EnviarLoteRpsSincronoEnvio", e, ""},
      {"consulta-lote", "ConsultarLoteRpsEnvio", "lote", "ConsultarLoteRpsEnvio", e, ""},
      {"por-rps", "ConsultarNfseRpsEnvio", "rps", "ConsultarNfseRpsEnvio", e, ""},
      {"faixa", "ConsultarNfseFaixaEnvio", "faixa", "ConsultarNfseFaixaEnvio", e, ""},
      {"prestado", "ConsultarNfseServicoPrestadoEnvio", "prestado",
       "ConsultarNfseServicoPrestadoEnvio", e, ""},
      {"tomado", "ConsultarNfseServicoTomadoEnvio", "tomado", "ConsultarNfseServicoTomadoEnvio", e,
       ""},
  };
  std::string lote;
  for (const TCaso& c : casos) {
    const std::string m = Conferir(kEloTech, c, kRespostas, Golden(), kEsquemas);
    // This reply brings a note back, so its loading is checked here. The message is kept because
    // it carries the RPS, whose items are counted after the loop.
    if (c.Nome == "sincrono") {
      ConferirNotaCarregada();
      lote = m;
    }
    const auto q = Servidor().Requisicoes(c.Operacao);
    // Stops the test unless exactly one request arrived, which also makes q[0] valid below.
    ASSERT_EQ(q.size(), 1u);
    // no SOAPAction, no header: the message is the body
    EXPECT_EQ(teste_provedor::Acao(q[0]), "");
    EXPECT_EQ(q[0].Corpo.find("Header>"), std::string::npos) << q[0].Corpo;
    // the password as it is, escaped on the way; homologation
    EXPECT_EQ(Parte(m, "Senha"), kSenha);
    EXPECT_EQ(Parte(m, "Homologa"), "true");
    EXPECT_NE(m.find("<IdentificacaoRequerente><CpfCnpj><Cnpj>11222333000181</Cnpj>"),
              std::string::npos)
        << m;
  }
  // Two items but one deduction group: the second item has no deduction data, and the writer
  // leaves the group out for it.
  EXPECT_EQ(Contar(lote, "ItemServico"), 2) << lote;
  EXPECT_EQ(Contar(lote, "DadosDeducao"), 1) << lote;
}

// A cancellation carries the key and no verification code; its reply without the confirmation
// is no success, whatever else it holds.
TEST_F(TItensTeste, EloTechCancellationAndItsRepliesThatAreNoSuccess) {
  Alvo(kEloTech);
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodCancelamento = "1";
  ic.CodVerificacao = "CV123";
  // The blanks around the key are deliberate: the request must carry it trimmed, as checked
  // against ChaveAcesso further down.
  ic.ChaveNFSe = " 0123456789abcdef0123456789ABCDEF ";
  struct TCancela {
    std::string Resposta, Codigo;
  };
  const std::string ns = elotech::kNameSpace;
  // Wraps a reply body in the SOAP envelope and the response element, with the provider's
  // namespace as the default one, so a case only has to give the inner part.
  auto env = [&](const std::string& corpo) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<CancelarNfseResposta xmlns=\"" +
           ns + "\">" + corpo + "</CancelarNfseResposta></soap:Body></soap:Envelope>";
  };
  // Each case reaches one level deeper before something is missing: no tcRetCancelamento gives
  // X209, an empty one X210, and a NfseCancelamento without its confirmation X204.
  const std::vector<TCancela> casos = {
      {"<DataHora>2026-12-02T11:00:00</DataHora>", "X209"},
      {"<tcRetCancelamento/>", "X210"},
      {"<tcRetCancelamento><NfseCancelamento/></tcRetCancelamento>", "X204"},
  };
  for (const TCancela& c : casos) {
    SCOPED_TRACE(c.Codigo);
    // Without this, requests and replies of the previous round would still be there for the next
    // one.
    Servidor().Limpar();
    Servidor().Responder("CancelarNfseEnvio", {TRespostaNFSe::ComEnvelope(env(c.Resposta))});
    comp.CancelarNFSe(ic);
    const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
    EXPECT_FALSE(r.Sucesso);
    // Exactly one error: the reader stops at the first missing level and does not add the codes of
    // the deeper ones.
    ASSERT_EQ(r.Erros.Count(), 1) << Erros(r);
    EXPECT_EQ(r.Erros[0].Codigo, c.Codigo);
  }
  // Clears the three failed rounds, so the single request expected below is that of the successful
  // cancellation.
  Servidor().Limpar();
  Servidor().Responder("CancelarNfseEnvio",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "elotech-cancelar"))});
  comp.CancelarNFSe(ic);
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(r.RetCancelamento.Pedido.CodigoCancelamento, "1");
  const auto q = Servidor().Requisicoes("CancelarNfseEnvio");
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], Golden() + "elotech-cancelar.txt");
  // The message is validated apart from its envelope. ValidarNoEsquema gives back the validator's
  // complaints, so an empty text means valid.
  const std::string m = Parte(q[0].Corpo, "CancelarNfseEnvio");
  EXPECT_EQ(teste_nfse::ValidarNoEsquema(m, kEsquemas + "EloTech/2.03/nfse_v2_03.xsd"), "");
  EXPECT_EQ(Parte(m, "ChaveAcesso"), "0123456789abcdef0123456789ABCDEF");
  // The verification code was set in ic and yet must not appear in the request; the key identifies
  // the note instead.
  EXPECT_EQ(m.find("CodigoVerificacao"), std::string::npos) << m;
  // without the verification code the request does not go
  ic.CodVerificacao.clear();
  // Erros writes each error as code, space, text and a bar, so the first five characters hold the
  // code and its space.
  comp.CancelarNFSe(ic);
  EXPECT_EQ(Erros(comp.WebService().CancelaNFSe).substr(0, 5), "X117 ");
}

// A substitution carries the requester once, then the cancellation's Pedido alone and the RPS.
TEST_F(TItensTeste, EloTechSubstitutionCarriesTheCancellationRequestOnly) {
  SemIntermediario = true;
  Alvo(kEloTech);
  comp.Provider()->ConfigSchemas().Validar = false;  // the component's call gives no key
  // A cancellation reply is enough here: the test looks at the request that went out and does not
  // assert that the substitution succeeded.
  Servidor().Responder("SubstituirNfseEnvio",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "elotech-cancelar"))});
  CarregarNota();
  comp.SubstituirNFSe("123", "", "1", "", "", "CV123");
  const auto q = Servidor().Requisicoes("SubstituirNfseEnvio");
  ASSERT_EQ(q.size(), 1u) << Erros(comp.WebService().SubstituiNFSe);
  teste_nfse::ConferirGolden(q[0], Golden() + "elotech-substituir.txt");
  const std::string m = Parte(q[0].Corpo, "SubstituirNfseEnvio");
  EXPECT_EQ(Contar(m, "IdentificacaoRequerente"), 1) << m;
  // The space that ends the searched text requires an attribute on InfPedidoCancelamento. The
  // cancellation's own root element must not stand between SubstituicaoNfse and Pedido.
  EXPECT_NE(m.find("</IdentificacaoRequerente><SubstituicaoNfse><Pedido><InfPedidoCancelamento "),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("</Pedido><Rps>"), std::string::npos) << m;
}

// The RPS's items and deductions read back as written; an empty list stays an empty element;
// more than ten items are all written, with one alert; the deduction codes both ways.
TEST_F(TItensTeste, EloTechItemsAndDeductionsReadBackAsWritten) {
  Alvo(kEloTech);
  const std::string xml = Rps({});
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado, alertas;
  ASSERT_TRUE(comp.Provider()->LerXML(xml, lida, tipo, tratado, alertas)) << alertas;
  // A second note filled by the same function gives the expected values, so they cannot drift from
  // what was written. Only the items are compared, so the rest of the note stays empty.
  TNFSe n;
  ComItens(n);
  // Stops here on a wrong count, because the loop indexes both lists up to 1.
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2) << xml;
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const TItemServicoCollectionItem& a = n.Servico.ItemServico[k];
    const TItemServicoCollectionItem& b = lida.Servico.ItemServico[k];
    EXPECT_EQ(b.ItemListaServico, a.ItemListaServico);
    EXPECT_EQ(b.CodigoCnae, a.CodigoCnae);
    EXPECT_EQ(b.Descricao, a.Descricao);
    EXPECT_EQ(b.Tributavel, a.Tributavel);
    EXPECT_EQ(b.Quantidade, a.Quantidade);
    EXPECT_EQ(b.ValorUnitario, a.ValorUnitario);
    EXPECT_EQ(b.DescontoCondicionado, a.DescontoCondicionado);
    EXPECT_EQ(b.ValorTotal, a.ValorTotal);
    EXPECT_EQ(b.DadosDeducao.TipoDeducao, a.DadosDeducao.TipoDeducao);
    // The document number comes back as digits only: "44.555.666/0001-99" is read as
    // "44555666000199".
    EXPECT_EQ(b.DadosDeducao.CpfCnpj, SomenteNumeros(a.DadosDeducao.CpfCnpj));
    EXPECT_EQ(b.DadosDeducao.NumeroNotaFiscalReferencia, a.DadosDeducao.NumeroNotaFiscalReferencia);
    EXPECT_EQ(b.DadosDeducao.ValorTotalNotaFiscal, a.DadosDeducao.ValorTotalNotaFiscal);
    EXPECT_EQ(b.DadosDeducao.PercentualADeduzir, a.DadosDeducao.PercentualADeduzir);
    EXPECT_EQ(b.DadosDeducao.ValorADeduzir, a.DadosDeducao.ValorADeduzir);
  }
  // the list ends Servico; no item code, CNAE or declaration identifier outside it
  EXPECT_NE(xml.find("</ListaItensServico></Servico>"), std::string::npos) << xml;
  // One code per item and none at the level of Servico, which would make it three.
  EXPECT_EQ(Contar(xml, "ItemListaServico"), 2) << xml;
  EXPECT_EQ(xml.find("<InfDeclaracaoPrestacaoServico "), std::string::npos) << xml;

  const std::string vazia = Rps([](TNFSe& x) { x.Servico.ItemServico.Clear(); });
  EXPECT_NE(vazia.find("<ListaItensServico></ListaItensServico></Servico>"), std::string::npos)
      << vazia;
  std::string avisos;
  const std::string onze = Rps(
      [](TNFSe& x) {
        // Nine copies of the second item plus the two originals make eleven, one above the limit.
        // They are taken before the next line changes that item, so the copies do not get its
        // deduction type.
        for (int k = 0; k < 9; ++k) x.Servico.ItemServico.New() = x.Servico.ItemServico[1];
        x.Servico.ItemServico[1].DadosDeducao.TipoDeducao = TTipoDeducao::tdValor;
      },
      &avisos);
  EXPECT_EQ(Contar(onze, "ItemServico"), 11);
  // Going over the limit is reported through the alerts and does not make GerarXml fail; Rps has
  // already checked that it returned true.
  EXPECT_NE(avisos.find("Máximo 10"), std::string::npos) << avisos;
  // tdValor has no code in this provider, so its TipoDeducao is written as an empty element.
  EXPECT_NE(onze.find("<DadosDeducao><TipoDeducao></TipoDeducao>"), std::string::npos) << onze;

  auto& p = *comp.Provider();
  bool ok = true;
  // Letters are accepted in lower case as well.
  EXPECT_EQ(p.StrToTipoDeducao(ok, "e"), TTipoDeducao::tdEquipamento);
  EXPECT_TRUE(ok);
  // An unknown letter still returns a usable type, tdMateriais, so a caller can tell it from a
  // real "M" only by looking at ok.
  EXPECT_EQ(p.StrToTipoDeducao(ok, "X"), TTipoDeducao::tdMateriais);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.TipoDeducaoToStr(TTipoDeducao::tdSubEmpreitada), "S");
}

// Production says false; an 11-digit issuer still stands in Cnpj there, in Cpf in the batch.
TEST_F(TItensTeste, EloTechRequesterInProductionAndForACpf) {
  Alvo(kEloTech);
  // Environment and issuer are changed after the provider was set up: the block is built from the
  // configuration as it stands at the time of the call.
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  comp.Configuracoes().Geral().Emitente.CNPJ = "12345678909";
  // MontarIdentificacaoRequerente is reached through the concrete class, so the cast also checks
  // that EloTech 2.03 got the class meant for it.
  auto* p = dynamic_cast<TRAVeZAZaProviderEloTech203*>(comp.Provider().get());
  ASSERT_NE(p, nullptr);
  const std::string r = p->MontarIdentificacaoRequerente();
  EXPECT_NE(r.find("<Cnpj>12345678909</Cnpj>"), std::string::npos) << r;
  EXPECT_NE(r.find("<Homologa>false</Homologa>"), std::string::npos) << r;
  EXPECT_NE(r.find("<Senha>S3nh@&amp;&lt;1&gt;&quot;x&#39;</Senha>"), std::string::npos) << r;
}

// --- iiBrasil --------------------------------------------------------------------------------

// The integrity digest of a message as sha512sum computes it: the visible characters of the
// document element's content and the access key, in Windows-1252.
std::string DigestoReferencia(const std::string& AMensagem, const std::string& AElemento) {
  // Starts just after the document element's opening tag, so its name and attributes stay out of
  // the digest.
  const size_t ini = AMensagem.find('>', AMensagem.find("<" + AElemento)) + 1;
  // Ends before the digest element, which cannot be part of its own input.
  const size_t fim = AMensagem.find("<Integridade>");
  std::string visivel;
  // Keeps the bytes 33 to 126: blanks, line breaks and every byte of an accented letter drop out,
  // so "São Paulo" counts as "SoPaulo".
  for (char ch : AMensagem.substr(ini, fim - ini))
    if (static_cast<unsigned char>(ch) >= 33 && static_cast<unsigned char>(ch) <= 126)
      visivel += ch;
  // The access key is appended after the filter, so its accented letters stay and go through the
  // conversion to Windows-1252. Filtering key and content together would give another digest.
  teste_nfse::TArquivoTeste f(UTF8ParaWin1252(visivel + kChaveAcesso));
  const std::string s = teste::SaidaDoComando("sha512sum " + f.Nome);
  // sha512sum prints the digest, blanks and the file name; the cut at the first blank keeps the
  // digest.
  return s.substr(0, s.find(' '));
}

// The unit send: the numbers and the link that base64 -d reads from the reply, and the room
// with its five children in order.
void ConferirUnitario(const TNFSeEmiteResponse& g, const std::string& AMensagem) {
  EXPECT_TRUE(g.Sucesso);
  EXPECT_EQ(g.NumeroNota, "123");
  EXPECT_EQ(g.SerieNota, "E");
  EXPECT_EQ(g.CodigoVerificacao, "CV123");
  const std::string link = "aHR0cHM6Ly9uZnNlLmV4ZW1wbG8vbm90YT9uPTEyMyZjPUNWMTIz";
  // The link is checked twice: against an independent decoder, and against the plain address in
  // case that command yields the same wrong or empty text.
  teste_nfse::TArquivoTeste f(link);
  EXPECT_EQ(g.Link, teste::SaidaDoComando("base64 -d " + f.Nome));
  EXPECT_EQ(g.Link, "https://nfse.exemplo/nota?n=123&c=CV123");
  // Shows the formats along with the order: the date without a time and the daily rate with two
  // decimals, 250.5 becoming 250.50. The field QtdDiarias is written as QtdDiaria.
  EXPECT_NE(AMensagem.find("<Quartos><Quarto><CodigoInternoQuarto>12</CodigoInternoQuarto>"
                           "<QtdHospedes>2</QtdHospedes><CheckIn>2026-11-30</CheckIn><QtdDiaria>3"
                           "</QtdDiaria><ValorDiaria>250.50</ValorDiaria></Quarto></Quartos>"),
            std::string::npos)
      << AMensagem;
}

// Of the operations in this table, the unit send and the query by RPS must carry the digest, and
// the other requests must not have the element at all. The cancellation, which has it too, is
// tested on its own below.
TEST_F(TItensTeste, iiBrasilRequestsAreGoldenWithTheIntegrityDigestOfSha512sum) {
  Alvo(kiiBrasil);
  // The schema and signature fields are empty: there is no package to validate against, and these
  // messages are not signed.
  const std::vector<TCaso> casos = {
      {"gerar", "GerarNfseRequest", "gerar", "nfseDadosMsg", "", ""},
      {"lote", "RecepcionarLoteRpsRequest", "enviar", "nfseDadosMsg", "", ""},
      {"sincrono", "RecepcionarLoteRpsSincronoRequest", "sincrono", "nfseDadosMsg", "", ""},
      {"consulta-lote", "ConsultarLoteRpsRequest", "lote", "nfseDadosMsg", "", ""},
      {"por-rps", "ConsultarNfsePorRpsRequest", "rps", "nfseDadosMsg", "", ""},
      {"faixa", "ConsultarNfsePorFaixaRequest", "faixa", "nfseDadosMsg", "", ""},
      {"prestado", "ConsultarNfseServicoPrestadoRequest", "prestado", "nfseDadosMsg", "", ""},
      {"tomado", "ConsultarNfseServicoTomadoRequest", "tomado", "nfseDadosMsg", "", ""},
  };
  for (const TCaso& c : casos) {
    const std::string m = Conferir(kiiBrasil, c, kRespostas, Golden(), kEsquemas);
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    // "GerarNfseRequest" becomes "GerarNfse", the last part of the SOAPAction.
    const std::string acao = c.Operacao.substr(0, c.Operacao.size() - 7);  // less "Request"
    EXPECT_EQ(teste_provedor::Acao(q[0]), "http://nfse.abrasf.org.br/" + acao);
    if (c.Nome == "gerar") ConferirUnitario(comp.WebService().Emite, m);
    const bool integra = c.Nome == "gerar" || c.Nome == "por-rps";
    EXPECT_EQ(Contar(m, "Integridade"), integra ? 1 : 0) << m;
    if (!integra) continue;
    // The document element is named apart from the operation: ConsultarNfsePorRps carries a
    // ConsultarNfseRpsEnvio.
    const std::string raiz = c.Nome == "gerar" ? "GerarNfseEnvio" : "ConsultarNfseRpsEnvio";
    const std::string digesto = Parte(m, "Integridade");
    // 512 bits in hexadecimal make 128 characters.
    EXPECT_EQ(digesto.size(), 128u);
    EXPECT_EQ(digesto, DigestoReferencia(m, raiz)) << m;
    // The digest must be the last child, right before the root closes; DigestoReferencia also
    // relies on everything that counts standing before it.
    EXPECT_NE(m.find("</Integridade></" + raiz + ">"), std::string::npos) << m;
    if (c.Nome == "por-rps")
      EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.CodigoVerificacao, "CV123");
  }
}

// The cancellation carries the series and the digest; its digest changes with the access key.
TEST_F(TItensTeste, iiBrasilCancellationCarriesTheSeriesAndTheDigest) {
  Alvo(kiiBrasil);
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.SerieNFSe = "E";
  ic.CodCancelamento = "1";
  std::string digestos[2];
  // Both rounds send the same cancellation. The access key is replaced at the end of the first, so
  // it alone can account for a different digest.
  for (int k = 0; k < 2; ++k) {
    Servidor().Limpar();
    Servidor().Responder("CancelarNfseRequest",
                         {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "iibrasil-cancelar"))});
    comp.CancelarNFSe(ic);
    EXPECT_TRUE(comp.WebService().CancelaNFSe.Sucesso) << Erros(comp.WebService().CancelaNFSe);
    const auto q = Servidor().Requisicoes("CancelarNfseRequest");
    ASSERT_EQ(q.size(), 1u);
    // The stored request was made with the first key, so the second round cannot match it.
    if (k == 0) teste_nfse::ConferirGolden(q[0], Golden() + "iibrasil-cancelar.txt");
    const std::string m = Parte(q[0].Corpo, "nfseDadosMsg");
    digestos[k] = Parte(m, "Integridade");
    // The reference always uses kChaveAcesso, so it holds for the first round only.
    if (k == 0) EXPECT_EQ(digestos[0], DigestoReferencia(m, "CancelarNfseEnvio"));
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = "outra";
  }
  EXPECT_NE(digestos[0], digestos[1]);
}

// A reply without InformacoesNfse is no success, with or without server messages; an empty
// query reply is X201, an empty unit-send reply fails to load.
TEST_F(TItensTeste, iiBrasilRepliesWithoutTheNoteAreNoSuccess) {
  Alvo(kiiBrasil);
  // The service returns its message as text inside outputXML, hence the escaping: the provider has
  // to undo it before there is any XML to read.
  auto env = [](const std::string& op, const std::string& corpo) {
    return TRespostaNFSe::ComEnvelope(
        "<soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><nfse:" +
        op + "Response xmlns:nfse=\"http://nfse.abrasf.org.br\"><outputXML>" + EscaparXml(corpo) +
        "</outputXML></nfse:" + op + "Response></soap:Body></soap:Envelope>");
  };
  const std::string erro =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já informado."
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
  struct TRetorno {
    std::string Corpo, Erros;
  };
  auto em = [](const std::string& raiz, const std::string& corpo) {
    return "<" + raiz + ">" + corpo + "</" + raiz + ">";
  };
  // The same content answers both the unit send and the query by RPS, each under its own response
  // root, and both must end in the same errors. A message from the server comes first and X202
  // follows it; a receipt date alone does not stand for a note.
  for (const TRetorno& c : std::vector<TRetorno>{
           {erro, "E10 RPS já informado.|X202 Lista de NFSe não encontrada! (ListaNfse)|"},
           {"<DataRecebimento>2026-12-02T10:00:00</DataRecebimento>",
            "X202 Lista de NFSe não encontrada! (ListaNfse)|"}}) {
    Servidor().Limpar();
    Servidor().Responder("GerarNfseRequest", {env("GerarNfse", em("GerarNfseResposta", c.Corpo))});
    Servidor().Responder("ConsultarNfsePorRpsRequest",
                         {env("ConsultarNfsePorRps", em("ConsultarNfseRpsResposta", c.Corpo))});
    // Each round loads the note afresh; without this the second one would send two notes.
    comp.NotasFiscais().Clear();
    CarregarNota();
    comp.Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(comp.WebService().Emite.Sucesso);
    EXPECT_EQ(Erros(comp.WebService().Emite), c.Erros);
    comp.ConsultarNFSePorRps("45", "1", "1");
    EXPECT_FALSE(comp.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_EQ(Erros(comp.WebService().ConsultaNFSeporRps), c.Erros);
  }
  Servidor().Limpar();
  // An empty outputXML is caught before any parsing and so gives a single X201, not the
  // missing-list error X202.
  Servidor().Responder("ConsultarNfsePorRpsRequest", {env("ConsultarNfsePorRps", "")});
  comp.ConsultarNFSePorRps("45", "1", "1");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSeporRps), "X201 WebService retornou um XML vazio.|");
}

// The identifier keeps the number's digits and the whole series; no rooms, no Quartos.
TEST_F(TItensTeste, iiBrasilIdentifierAndRooms) {
  Alvo(kiiBrasil);
  // Filled without ComItens, so this note has no rooms and the Quartos group must be missing
  // altogether, not written empty.
  TNFSe n;
  teste_abrasf::PreencherNota(0, n);
  n.IdentificacaoRps.Numero = "1-2";
  n.IdentificacaoRps.Serie = "B";
  std::string xml, alertas;
  ASSERT_TRUE(comp.Provider()->GerarXml(n, xml, alertas));
  // "1-2" keeps its digits "12", and the series "B" follows. GerarXml stores the identifier in the
  // note it is given, which is why n is looked at and not the XML.
  EXPECT_EQ(n.InfID.ID, "Rps12B");
  EXPECT_EQ(xml.find("Quartos"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("ExigibilidadeISS"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<TomadorServico>"), std::string::npos) << xml;
}

// --- fintelISS -------------------------------------------------------------------------------

TEST_F(TItensTeste, fintelISSRequestsAreGoldenAndSignedInBothLayouts) {
  // One body serves both layouts; v202 picks what differs between them: the keys, the signed
  // elements, the stored requests and the batch's attributes.
  for (const TAlvo& a : {kFintel200, kFintel202}) {
    const bool v202 = a.Versao == TVersaoNFSe::ve202;
    SCOPED_TRACE(v202 ? "2.02" : "2.00");
    std::vector<std::string> chaves = {std::string("HomNameSpace=") + kServicoFintel};
    if (v202) chaves.insert(chaves.end(), {"ProXMLNameSpace=" + kNsFintel});
    Alvo(a, chaves);
    // The namespace and a colon go before an element name to tell xmlsec1 which elements own the
    // Id that a signature refers to. In 2.02 that is the fintel namespace, not the ABRASF one.
    const std::string ns = (v202 ? kNsFintel : std::string(kNameSpaceABRASFv2)) + ":";
    // In 2.00 the declaration is signed as well as the batch, so its name is put first, with a
    // blank to separate the two. In 2.02 the list has the batch alone.
    const std::string rps = v202 ? "" : ns + "InfDeclaracaoPrestacaoServico ";
    const std::vector<TCaso> casos = {
        {"lote", "RecepcionarLoteRps", "enviar", "xml", "", rps + ns + "LoteRps"},
        {"sincrono", "RecepcionarLoteRpsSincrono", "sincrono", "xml", "", rps + ns + "LoteRps"},
        // 2.02's generated RPS is signed without a reference Id (its declaration has none): the
        // signature covers the RPS document alone, so xmlsec1 cannot check it in the message
        {"gerar", "GerarNfse", "gerar", "xml", "", v202 ? "" : rps},
        {"consulta-lote", "ConsultarLoteRps", "lote", "xml", "", ""},
        {"por-rps", "ConsultarNfsePorRps", "rps", "xml", "", ""},
        {"faixa", "ConsultarNfseFaixa", "faixa", "xml", "", ""},
        {"prestado", "ConsultarNfseServicoPrestado", "prestado", "xml", "", ""},
        {"tomado", "ConsultarNfseServicoTomado", "tomado", "xml", "", ""},
        {"cancelar", "CancelarNfse", "cancelar", "xml", "", ns + "InfPedidoCancelamento"},
    };
    // Both layouts use the same case names, so the prefix keeps their stored requests apart.
    const std::string prefixo = v202 ? "v202-" : "v200-";
    for (const TCaso& c : casos) {
      const std::string m = Conferir(a, c, kRespostas, Golden(prefixo), kEsquemas);
      const auto q = Servidor().Requisicoes(c.Operacao);
      ASSERT_EQ(q.size(), 1u);
      // The SOAPAction is the namespace given in HomNameSpace, a slash and the operation.
      EXPECT_EQ(teste_provedor::Acao(q[0]), std::string(kServicoFintel) + "/" + c.Operacao);
      EXPECT_NE(q[0].Corpo.find("<web:cabecalho>"), std::string::npos) << q[0].Corpo;
      EXPECT_EQ(comp.WebService().ConsultaNFSeporRps.ArquivoRetorno.find("xsi:nil"),
                std::string::npos);
      if (c.Nome != "lote") continue;
      // the batch's version attribute in 2.00 only; 2.02's RPS in its own namespace
      EXPECT_NE(
          m.find(v202 ? "<LoteRps Id=\"Lote_1\"><" : "<LoteRps Id=\"Lote_1\" versao=\"2.02\">"),
          std::string::npos)
          << m;
      // The comparison with v202 works both ways: the fintel namespace must be present in 2.02 and
      // absent in 2.00.
      EXPECT_EQ(m.find(kNsFintel) != std::string::npos, v202) << m;
    }
  }
}

// Without a NameSpace in the services table the service namespace is the address's host's.
TEST_F(TItensTeste, fintelISSServiceNamespaceDefaultsToTheHost) {
  // No keys are passed, unlike in the test above, so the namespace has to come from the address.
  Alvo(kFintel200);
  Servidor().Responder("ConsultarLoteRps",
                       {TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "fintel-lote"))});
  comp.ConsultarLoteRps("1234567", "1");
  EXPECT_TRUE(comp.WebService().ConsultaLoteRps.Sucesso)
      << Erros(comp.WebService().ConsultaLoteRps);
  const auto q = Servidor().Requisicoes("ConsultarLoteRps");
  ASSERT_EQ(q.size(), 1u);
  // The server's own base address is used because the default follows the host that the request
  // goes to: base, "/WebService", then the operation.
  EXPECT_EQ(teste_provedor::Acao(q[0]), Servidor().Base() + "/WebService/ConsultarLoteRps");
}

// 2.02: one Servico per item in ListaServicos, the note's codes repeated, the item's values and
// description; the totals in ValoresServico, all eight even when zero; "rps" + number + series.
TEST_F(TItensTeste, fintelISS202WritesOneServicoPerItem) {
  Alvo(kFintel202);
  // Sets a visible line-break mark, so the semicolon in the second description must come out as a
  // bar.
  comp.Provider()->ConfigGeral().QuebradeLinha = "|";
  // The letter in "0A7" must survive in the identifier: iiBrasil keeps only the number's digits,
  // and this layout keeps the number whole.
  const std::string xml = Rps([](TNFSe& n) {
    n.IdentificacaoRps.Numero = "0A7";
    n.IdentificacaoRps.Serie = "X";
    // The third item is a copy of the second with another description, so three Servico elements
    // are expected.
    n.Servico.ItemServico.New() = n.Servico.ItemServico[1];
    n.Servico.ItemServico[2].Descricao = "Terceiro";
    // These four are cleared so that the totals below show zeros being written and not left out.
    n.Servico.Valores.ValorPis = n.Servico.Valores.ValorCofins = TDecimal();
    n.Servico.Valores.ValorIr = n.Servico.Valores.ValorCsll = TDecimal();
  });
  EXPECT_NE(xml.find("<Rps Id=\"rps0A7X\">"), std::string::npos) << xml;
  EXPECT_EQ(Contar(xml, "ListaServicos"), 1);
  // Contar matches whole names, so ItemListaServico, ListaServicos and ValoresServico do not add
  // to the three.
  EXPECT_EQ(Contar(xml, "Servico"), 3) << xml;
  EXPECT_EQ(Contar(xml, "ItemListaServico"), 3);
  EXPECT_NE(xml.find("<Discriminacao>Implantacao|fase 2</Discriminacao>"), std::string::npos)
      << xml;
  // These are the first item's own values, not the note's totals. The rate has four decimals, the
  // amounts two.
  EXPECT_NE(xml.find("<Valores><ValorServicos>600.00</ValorServicos><ValorDeducoes>10.00"
                     "</ValorDeducoes><ValorIss>29.50</ValorIss><Aliquota>5.0000</Aliquota>"
                     "<BaseCalculo>590.00</BaseCalculo></Valores>"),
            std::string::npos)
      << xml;
  // The totals come from the note and are not added up from the items: the items' ISS is 29.50 +
  // 8.00 + 8.00 = 45.50, while the note says 50.00.
  EXPECT_NE(xml.find("<ValoresServico><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins>"
                     "<ValorInss>0.00</ValorInss><ValorIr>0.00</ValorIr><ValorCsll>0.00"
                     "</ValorCsll><ValorIss>50.00</ValorIss><ValorLiquidoNfse>"),
            std::string::npos)
      << xml;
  // Without items the list stays as an empty element, and no Servico is made up from the note's
  // own values.
  const std::string vazia = Rps([](TNFSe& n) { n.Servico.ItemServico.Clear(); });
  EXPECT_NE(vazia.find("<ListaServicos></ListaServicos>"), std::string::npos) << vazia;
  EXPECT_EQ(Contar(vazia, "Servico"), 0) << vazia;
  // the description is escaped for every issuer's municipality
  for (const char* cidade : {"3304557", "3136702"}) {
    // The adjustment sets the issuer's city and a description with markup characters; both cities
    // must give the same escaped text.
    const std::string x = Rps([&](TNFSe& n) {
      n.Prestador.Endereco.CodigoMunicipio = cidade;
      n.Servico.ItemServico[0].Descricao = "a < b & c";
    });
    EXPECT_NE(x.find("<Discriminacao>a &lt; b &amp; c</Discriminacao>"), std::string::npos)
        << cidade << x;
  }
}

// --- the services table ----------------------------------------------------------------------

// EloTech's and iiBrasil's cities select their classes and addresses; fintelISS's cities name it
// without a layout version (so 1.00, which it has not): with 2.02 the city takes its class.
TEST(ABRASF2ItensTabela, CitiesSelectTheirProvidersThroughTheServicesTable) {
  // This test does not use the fixture, so it has to register the providers itself before a city
  // can lead to one.
  RegistrarProvedoresABRASF2Itens();
  struct TCidade {
    int Codigo;
    TnfseProvedor Provedor;
  };
  for (const TCidade& c : std::vector<TCidade>{{4102109, TnfseProvedor::proEloTech},
                                               {3526902, TnfseProvedor::proiiBrasil},
                                               {3136702, TnfseProvedor::profintelISS}}) {
    SCOPED_TRACE(c.Codigo);
    // A new component for each city, so no provider or setting carries over from the one before.
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    // Setting the city code is what fills in the provider and the layout version that are read
    // right below.
    g.SetCodigoMunicipio(c.Codigo);
    EXPECT_EQ(g.Provedor(), c.Provedor);
    // The table's version is taken as it is except for fintelISS, which is given 2.02 explicitly.
    comp.SetProvedor(g.Provedor(),
                     c.Provedor == TnfseProvedor::profintelISS ? TVersaoNFSe::ve202 : g.Versao());
    ASSERT_NE(comp.Provider(), nullptr);
    if (c.Provedor == TnfseProvedor::proEloTech)
      EXPECT_NE(dynamic_cast<TRAVeZAZaProviderEloTech203*>(comp.Provider().get()), nullptr);
    if (c.Provedor == TnfseProvedor::profintelISS)
      EXPECT_NE(dynamic_cast<TRAVeZAZaProviderfintelISS202*>(comp.Provider().get()), nullptr);
    // The address is checked for iiBrasil alone; for the others the test ends with the class.
    if (c.Provedor != TnfseProvedor::proiiBrasil) continue;
    auto* p = dynamic_cast<TRAVeZAZaProvideriiBrasil204*>(comp.Provider().get());
    ASSERT_NE(p, nullptr);
    // The homologation address is expected because that environment was set before the city was
    // chosen.
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmGerar),
              "https://limeira.iibrasil.com.br/api/soap/homologacao_notafiscal.php?wsdl");
  }
}

}  // namespace
