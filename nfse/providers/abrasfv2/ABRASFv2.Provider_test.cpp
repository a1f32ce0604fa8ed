/*
 * Runs the ABRASF 2.04 provider end to end: the component builds a message, the test client posts
 * it to a loopback server, and the canned reply is read back into the response objects, the notes
 * list and the saved files. The fixture registers a test provider under the Betha id and sets up
 * issuer, municipality and address before a test starts. A typical test queues replies under an
 * operation name, calls the component and then compares the XML sent with what came back. Replies
 * queued for one operation are used in order, one per call, so the calls must follow the queue.
 * The response references stay bound to objects inside the component, so a second call of the same
 * kind shows its result through the same reference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/LeitorRecusas.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

namespace {

using teste_abrasf::PreencherNota;
using teste_abrasf::TProviderABRASFv2Teste;
using teste_nfse::TRespostaNFSe;

// Default namespace of the messages sent as well as of the replies, so the expected XML and the
// canned XML are both built from it.
const std::string kNs = "http://www.abrasf.org.br/nfse.xsd";

// A returned note: NFS-e number, RPS number, series and type.
std::string CompNfse(const std::string& nfse, const std::string& rps,
                     const std::string& serie = "A", const std::string& tipo = "1") {
  // Without an RPS number the whole Rps block is left out, so such a note cannot be matched to an
  // RPS of the caller. ConsultasDeNotas uses this for NFS-e 901.
  std::string id = rps.empty()
                       ? ""
                       : "<Rps><IdentificacaoRps><Numero>" + rps + "</Numero><Serie>" + serie +
                             "</Serie><Tipo>" + tipo + "</Tipo></IdentificacaoRps></Rps>";
  // The NFS-e number also gives the Id and the verification code: 501 yields Id n501 and code
  // CV501. The amounts are fixed, so tests tell notes apart by number alone.
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"n" + nfse + "\"><Numero>" + nfse +
         "</Numero><CodigoVerificacao>CV" + nfse +
         "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao>"
         "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>5</Aliquota>"
         "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
         "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>" +
         id +
         "<Competencia>2026-12-01</Competencia><Servico><Valores><ValorServicos>100.00"
         "</ValorServicos></Valores><Discriminacao>x</Discriminacao></Servico>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></"
         "CompNfse>";
}

// Wraps the content in the root element of a reply. The default namespace sits on the root, and
// the elements inside inherit it, which is why CompNfse declares none.
std::string Resposta(const std::string& raiz, const std::string& conteudo) {
  return "<" + raiz + " xmlns=\"" + kNs + "\">" + conteudo + "</" + raiz + ">";
}

// Fixture shared by the tests below: one component, one test provider and the loopback server of
// the base class.
class TProviderABRASFv2Loopback : public teste_nfse::TNFSeServidorFixture {
 protected:
  // The order matters: the base class starts first because the server's address is needed, the
  // factory is registered before the provider is chosen, and prov is used only after SetProvedor
  // has made the factory run.
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    // The factory captures this fixture and leaves a plain pointer to the new provider in prov.
    // The provider has to be created as a shared_ptr, since it calls shared_from_this when it
    // makes readers and writers.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [this](TRAZeROVaZ& c) {
                                           auto p = std::make_shared<TProviderABRASFv2Teste>(&c);
                                           p->DefinirConfiguracao();
                                           prov = p.get();
                                           return p;
                                         });
    Servidor().Apontar(comp);
    // The section name [4205407] is the same municipality code that SetCodigoMunicipio receives
    // below; keep the two equal.
    comp.Configuracoes().WebServices().Params() = {"[4205407]", "Nome=Florianópolis", "UF=SC",
                                                   "Provedor=Betha", "Versao=2.04"};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    // CNPJ and municipal registration come back in the expected messages: in Prestador, in
    // Consulente and inside the Id of a cancellation. Changing them here means changing those
    // texts too.
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(4205407);
    g.SetSalvar(false);
    g.ConsultaLoteAposEnvio = false;
    comp.Configuracoes().WebServices().SetSalvar(false);
    // Saving is on for the notes' files, because the tests look for names such as 501-nfse.xml,
    // while the two general saving switches above are off.
    comp.Configuracoes().Arquivos().SetSalvar(true);
    // Waits requested through this hook return at once, so the tests do not sleep.
    comp.Aguardar = [](unsigned) {};
    // From here on prov is set; the lines below dereference it.
    comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve204);
    // The client receives this address when it is created, so it must be set before the first call
    // to the service.
    prov->Url = Servidor().Base() + "/abrasf";
    // The provider's own schema check is off; the tests pass the sent text to xmllint themselves
    // and can then show its report.
    prov->ConfigSchemas().Validar = false;
    // Puts the Prestador block inside LoteRps, directly after NumeroLote, as the expected start of
    // the synchronous batch shows.
    prov->ConfigMsgDados().GerarPrestadorLoteRps = true;
    // Applied to each writer the provider creates. The occurrence counts and the taker's tag
    // decide which elements an RPS carries, and the schema checks of the emission and substitution
    // tests depend on them.
    prov->AjustarEscritor = [](TNFSeW_ABRASFv2& w) {
      w.NrOcorrCodigoNBS = 0;
      w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
      w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
      w.TagTomador = "TomadorServico";
    };
  }
  // The registration is static and its factory holds a pointer to this fixture, so it must be
  // removed before the fixture goes away. Otherwise a later SetProvedor could call into a
  // destroyed object.
  void TearDown() override {
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TNFSeServidorFixture::TearDown();
  }

  // Adds fixture note k to the component and returns a reference to it in the list. The RPS number
  // is 101 + k in series A, so k = 0 answers to the RPS 101 that most replies carry.
  TNotaFiscal& Nota(int k) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    PreencherNota(k, n.NFSe());
    n.NFSe().Intermediario = TDadosIntermediario();  // 2.04 wants its municipality
    return n;
  }

  TRAZeROVaZ comp;
  // Not owned, and null until the factory has run. Should the component create another provider,
  // prov would move to it, but the address, writer adjustment and settings made in SetUp would not
  // be on the new one.
  TProviderABRASFv2Teste* prov = nullptr;
};

// Shows how returned notes find their way into the list: a match on RPS number and series fills
// the existing note, anything else is added as a new one.
TEST_F(TProviderABRASFv2Loopback, EmissaoSincronaCarregaAsNotasEGuardaOXml) {
  Nota(0);
  // These references are read again after the reply has added a fourth note, so the test also
  // relies on the list keeping its notes in place while it grows.
  TNotaFiscal& n1 = Nota(1);
  TNotaFiscal& n2 = Nota(2);
  n2.NFSe().IdentificacaoRps.Serie = "B";  // the reply's RPS 103 A is not this one
  // The alert list is nested inside ListaNfse, next to the notes, and must still be collected as
  // an alert without turning the reply into a failure.
  Servidor().Responder(
      "RecepcionarLoteRpsSincrono",
      {TRespostaNFSe::ComCorpo(Resposta(
          "EnviarLoteRpsSincronoResposta",
          "<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
          "<Protocolo>P-7</Protocolo><ListaNfse>" +
              CompNfse("501", "101") + CompNfse("502", "102") + CompNfse("503", "103") +
              "<ListaMensagemAlertaRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>aviso"
              "</Mensagem></MensagemRetorno></ListaMensagemAlertaRetorno></ListaNfse>"))});
  // The batch number "7" shows up in the message twice, as NumeroLote and as the Id Lote_7.
  comp.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_EQ(Erros(r), "");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P-7");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas[0].Descricao, "aviso");

  // The message: valid against the 2.04 schema, with the batch as the layout wants it.
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(r.ArquivoEnvio, "abrasf_v2.04/nfse_v2_04.xsd"), "");
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the message begins with this text.
  EXPECT_EQ(r.ArquivoEnvio.rfind(
                "<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps "
                "Id=\"Lote_7\" versao=\"2.00\"><NumeroLote>7</NumeroLote><Prestador><CpfCnpj><Cnpj>"
                "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                "</Prestador><QuantidadeRps>3</QuantidadeRps><ListaRps><Rps><InfD",
                0),
            0u);
  EXPECT_TRUE(r.ArquivoEnvio.ends_with("</Rps></ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>"));
  ASSERT_EQ(Servidor().Requisicoes("RecepcionarLoteRpsSincrono").size(), 1u);

  // Notes 101 and 102 get their NFS-e; 103 A went into a new note, 103 B stays unsent.
  TNotasFiscais& l = comp.NotasFiscais();
  // Three notes sent plus one for RPS 103 A, which found no partner because the caller's 103 is in
  // series B.
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[0].NFSe().Numero, "501");
  EXPECT_TRUE(l[0].Confirmada);
  EXPECT_EQ(n1.NFSe().Numero, "502");
  EXPECT_FALSE(n2.Confirmada);
  EXPECT_TRUE(n2.XmlNfse().empty());
  EXPECT_EQ(n2.NFSe().IdentificacaoRps.Serie, "B");
  EXPECT_EQ(l[3].NFSe().Numero, "503");
  // The XML of the RPS stays in the note after the NFS-e has been read into it.
  EXPECT_FALSE(n1.XmlRps().empty());
  // One file per returned note, named after the NFS-e number and holding only that note's CompNfse
  // element, not the whole reply. That includes 503, whose note was not in the list before.
  for (const char* f : {"501-nfse.xml", "502-nfse.xml", "503-nfse.xml"}) {
    SCOPED_TRACE(f);
    ASSERT_EQ(Arquivos(f).size(), 1u);
    TZUZaXmlDocument doc;
    doc.LoadFromFile(Arquivos(f)[0]);
    EXPECT_EQ(doc.Root()->Name(), "CompNfse");
  }
  EXPECT_EQ(l[0].NomeArq, Arquivos("501-nfse.xml")[0]);
}

// Two unitary emissions of the same note: the first reply brings an NFS-e, the second only
// messages.
TEST_F(TProviderABRASFv2Loopback, EmissaoUnitariaEErrosDoServidor) {
  Nota(0);
  // The three messages of the second reply go different ways: L000 becomes an alert, E1 has an
  // empty text and is dropped, and E160 is an error.
  Servidor().Responder(
      "GerarNfse",
      {TRespostaNFSe::ComCorpo(
           Resposta("GerarNfseResposta", "<ListaNfse>" + CompNfse("601", "101") + "</ListaNfse>")),
       TRespostaNFSe::ComCorpo(Resposta(
           "GerarNfseResposta",
           "<ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Lote ok"
           "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem></Mensagem>"
           "</MensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ invalido"
           "</Mensagem><Correcao>Corrija</Correcao></MensagemRetorno></ListaMensagemRetorno>"))});
  // In unitary mode the note travels in GerarNfseEnvio without a LoteRps around it, and its number
  // and verification code are copied to the response itself.
  comp.Emitir("8", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "601");
  EXPECT_EQ(r.CodigoVerificacao, "CV601");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(r.ArquivoEnvio, "abrasf_v2.04/nfse_v2_04.xsd"), "");
  EXPECT_EQ(r.ArquivoEnvio.rfind("<GerarNfseEnvio xmlns=\"" + kNs + "\"><Rps><InfDeclaracao", 0),
            0u);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "601");
  EXPECT_EQ(Arquivos("601-nfse.xml").size(), 1u);

  comp.Emitir("9", TmodoEnvio::meUnitario, false);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Erros(r), "E160 CNPJ invalido|X202 Lista de NFSe não encontrada! (ListaNfse)|");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas[0].Codigo, "L000");
}

// Preconditions are tested before anything is sent, so this test queues no replies and ends by
// asserting that the server saw no request.
TEST_F(TProviderABRASFv2Loopback, ChecagensAntesDeEnviar) {
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X002 Nenhum RPS adicionado ao componente.|");
  // The fixture number 103 is overwritten with 1 to 51, which gives distinct RPS and one more than
  // the limit of 50.
  for (int i = 0; i < 51; ++i) Nota(2).NFSe().IdentificacaoRps.Numero = std::to_string(i + 1);
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: "
            "51|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  try {
    // This query is reported by an exception, unlike the checks above, which leave their error in
    // the response.
    comp.ConsultarSituacao("P1");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
  }
}

// Follows one RPS through three queries: a batch without notes yet, the same batch with its notes,
// and a query by RPS that returns the note as cancelled.
TEST_F(TProviderABRASFv2Loopback, ConsultaDeLoteEPorRps) {
  Servidor().Responder(
      "ConsultarLoteRps",
      {TRespostaNFSe::ComCorpo(Resposta("ConsultarLoteRpsResposta", "<Situacao>2</Situacao>")),
       TRespostaNFSe::ComCorpo(
           Resposta("ConsultarLoteRpsResposta", "<Situacao>3</Situacao><ListaNfse>" +
                                                    CompNfse("701", "101") + CompNfse("702", "9") +
                                                    "</ListaNfse>"))});
  Nota(0);
  // The protocol contains markup characters to show that it is escaped when the message is built:
  // P<1> must be sent as P&lt;1&gt;.
  comp.ConsultarLoteRps("P<1>");
  const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
  EXPECT_EQ(r.ArquivoEnvio,
            "<ConsultarLoteRpsEnvio xmlns=\"" + kNs +
                "\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>"
                "12345</InscricaoMunicipal></Prestador><Protocolo>P&lt;1&gt;</Protocolo>"
                "</ConsultarLoteRpsEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(SubstituirTexto(r.ArquivoEnvio, "P&lt;1&gt;", "P1"),
                                               "abrasf_v2.04/nfse_v2_04.xsd"),
            "");
  // The situation is read even though the call fails for lack of a notes list.
  EXPECT_EQ(r.Situacao, "2");
  EXPECT_EQ(Erros(r), "X202 Lista de NFSe não encontrada! (ListaNfse)|");
  EXPECT_FALSE(r.Sucesso);

  comp.ConsultarLoteRps("P1");
  EXPECT_TRUE(r.Sucesso);
  // The reply said 3, yet the response ends with 4 once the notes have been read. Code that looks
  // at Situacao sees the adjusted value.
  EXPECT_EQ(r.Situacao, "4");
  // There is one summary per returned note, whether or not the caller had its RPS. RPS 101 fills
  // the note already in the list and RPS 9 is added, giving two notes in all.
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[1].NumeroRps, "9");
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "701");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "702");

  // The cancellation is placed after the closing Nfse tag, still inside CompNfse. Its presence
  // alone makes the response say that the note is cancelled.
  Servidor().Responder(
      "ConsultarNfsePorRps",
      {TRespostaNFSe::ComCorpo(Resposta(
          "ConsultarNfseRpsResposta",
          SubstituirTexto(CompNfse("801", "101"), "</Nfse>",
                          "</Nfse><NfseCancelamento><Confirmacao><DataHora>2026-12-03T09:00:00"
                          "</DataHora></Confirmacao></NfseCancelamento>")))});
  comp.ConsultarNFSePorRps("101", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& q = comp.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(q.ArquivoEnvio, "<ConsultarNfseRpsEnvio xmlns=\"" + kNs +
                                "\"><IdentificacaoRps><Numero>101</Numero><Serie>A</Serie><Tipo>1"
                                "</Tipo></IdentificacaoRps><Prestador><CpfCnpj><Cnpj>"
                                "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
                                "</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(q.ArquivoEnvio, "abrasf_v2.04/nfse_v2_04.xsd"), "");
  EXPECT_TRUE(q.Sucesso);
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(q.NumeroNota, "801");
  // The note of NFS-e 701 is the caller's RPS 101 A: it gets the newer reply, no new note.
  EXPECT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "801");
}

// A note number of the reply that cannot name a file names none: nothing is written outside the
// notes' folder, and the reply says which number it refused.
TEST_F(TProviderABRASFv2Loopback, UmNumeroQueNaoNomeiaArquivoESoAlerta) {
  const std::string pasta = comp.Configuracoes().Arquivos().GetPathNFSe();
  // With the suffix -nfse.xml, the first value would climb two folders, the second would be an
  // absolute path and the third would need a subfolder a.
  for (const std::string& numero :
       {std::string("../../x"), std::string("/x"), std::string("a/b")}) {
    SCOPED_TRACE(numero);
    Servidor().Responder("ConsultarNfsePorRps",
                         {TRespostaNFSe::ComCorpo(Resposta(
                             "ConsultarNfseRpsResposta",
                             SubstituirTexto(CompNfse("801", "101"), "<Numero>801</Numero>",
                                             "<Numero>" + numero + "</Numero>")))});
    comp.ConsultarNFSePorRps("101", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& q = comp.WebService().ConsultaNFSeporRps;
    // The refused number is still reported as received; only the file is missing. The note is kept
    // in the list with an empty file name.
    EXPECT_EQ(q.NumeroNota, numero);
    ASSERT_EQ(q.Alertas.Count(), 1);
    EXPECT_EQ(q.Alertas[0].Codigo, "X214");
    EXPECT_EQ(q.Alertas[0].Descricao, "Nome de arquivo inválido: \"" + numero + "\"");
    EXPECT_EQ(comp.NotasFiscais()[0].NomeArq, "");
  }
  // The folder may be absent or present but empty; both mean that no file was written.
  EXPECT_FALSE(std::filesystem::exists(pasta) && !std::filesystem::is_empty(pasta));
  EXPECT_FALSE(std::filesystem::exists(Servidor().Docs() + "x-nfse.xml"));
  EXPECT_FALSE(std::filesystem::exists("/x-nfse.xml"));
}

// The reader refuses what libxml2 refuses: an unknown encoding, a NUL byte.
TEST_F(TProviderABRASFv2Loopback, OLeitorRecusaCodificacaoDesconhecidaEByteNulo) {
  const std::string nota = CompNfse("801", "101");
  // The position points into the NFS-e number: the tag has 8 characters, so adding 9 lands on the
  // 0 of 801. The search cannot hit the RPS number, which is 101.
  teste_nfse::ConferirRecusasDoLeitor(comp, nota, nota.find("<Numero>801") + 9);
}

// An unrecognised code in one field must not cost the whole note: the query succeeds, and each
// such code becomes an alert naming the NFS-e, the field and the value.
TEST_F(TProviderABRASFv2Loopback, CodigosQueOLeitorNaoConheceSaoAlertasDaResposta) {
  // Inserts an extra field right after Discriminacao, inside Servico. The parameter comp is the
  // text of a note and hides the fixture's component within the lambda.
  auto com = [](const std::string& comp, const std::string& campo) {
    return SubstituirTexto(comp, "<Discriminacao>x</Discriminacao>",
                           "<Discriminacao>x</Discriminacao>" + campo);
  };
  Servidor().Responder(
      "ConsultarLoteRps",
      {TRespostaNFSe::ComCorpo(
          Resposta("ConsultarLoteRpsResposta",
                   "<Situacao>4</Situacao><ListaNfse>" +
                       com(CompNfse("701", "101"), "<ExigibilidadeISS>9</ExigibilidadeISS>") +
                       com(CompNfse("702", "9"), "<ResponsavelRetencao>7</ResponsavelRetencao>") +
                       CompNfse("703", "10") + "</ListaNfse>"))});
  Nota(0);  // RPS 101: the first note comes into it, the others are new
  comp.ConsultarLoteRps("P1");
  const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(Erros(r), "");
  // Two alerts for three notes, since 703 has no odd code. The alerts carry an empty code of their
  // own and follow the order of the notes.
  ASSERT_EQ(r.Alertas.Count(), 2);
  EXPECT_EQ(r.Alertas[0].Codigo, "");
  EXPECT_EQ(r.Alertas[0].Descricao, "NFS-e 701: ExigibilidadeISS: código \"9\" desconhecido.");
  EXPECT_EQ(r.Alertas[1].Descricao, "NFS-e 702: ResponsavelRetencao: código \"7\" desconhecido.");
  ASSERT_EQ(comp.NotasFiscais().Count(), 3);
  // The field the code was for keeps the value of a new note.
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Servico.ResponsavelRetencao,
            TnfseResponsavelRetencao::rtNenhum);
}

// Table test of the note queries: each row gives the call, the operation it must reach and the
// exact message. The two requests the provider does not offer follow at the end.
TEST_F(TProviderABRASFv2Loopback, ConsultasDeNotas) {
  const std::string prestador =
      "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
      "</InscricaoMunicipal></Prestador>";
  Servidor().Responder(
      "*", {TRespostaNFSe::ComCorpo(Resposta(
               "ConsultarNfseResposta", "<ListaNfse>" + CompNfse("901", "") + "</ListaNfse>"))});
  Nota(1);  // an unsent RPS of the caller: the queries keep it
  struct Caso {
    const char* nome;
    std::function<void()> consultar;
    std::string servico, envio;
    bool valido = true;  // the schema wants a final number and a period the row leaves out
  };
  // Rules shown by the rows: the range limits are compared as text, so 000123 and 123 both go out
  // while two equal texts send only the first; a period without an end date is left out entirely;
  // an 11-digit document becomes Cpf and a 14-digit one Cnpj; an empty registration is omitted.
  const std::vector<Caso> casos = {
      {"faixa com numeros diferentes", [&] { comp.ConsultarNFSePorFaixa("000123", "123"); },
       "ConsultarNfsePorFaixa",
       "<ConsultarNfseFaixaEnvio xmlns=\"" + kNs + "\">" + prestador +
           "<Faixa><NumeroNfseInicial>000123</NumeroNfseInicial><NumeroNfseFinal>123"
           "</NumeroNfseFinal></Faixa><Pagina>1</Pagina></ConsultarNfseFaixaEnvio>"},
      {"faixa de um numero", [&] { comp.ConsultarNFSePorFaixa("123", "123", 2); },
       "ConsultarNfsePorFaixa",
       "<ConsultarNfseFaixaEnvio xmlns=\"" + kNs + "\">" + prestador +
           "<Faixa><NumeroNfseInicial>123</NumeroNfseInicial></Faixa><Pagina>2</Pagina>"
           "</ConsultarNfseFaixaEnvio>",
       false},
      {"periodo vai como servicos prestados",
       [&] {
         comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                                      TDateTime::EncodeDate(2026, 12, 31));
       },
       "ConsultarNfseServicoPrestado",
       "<ConsultarNfseServicoPrestadoEnvio xmlns=\"" + kNs + "\">" + prestador +
           "<PeriodoEmissao><DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-31"
           "</DataFinal></PeriodoEmissao><Pagina>1</Pagina></ConsultarNfseServicoPrestadoEnvio>"},
      {"prestados por tomador sem data final",
       [&] {
         comp.ConsultarNFSeServicoPrestadoPorTomador("98765432100", "", 1,
                                                     TDateTime::EncodeDate(2026, 12, 1));
       },
       "ConsultarNfseServicoPrestado",
       "<ConsultarNfseServicoPrestadoEnvio xmlns=\"" + kNs + "\">" + prestador +
           "<Tomador><CpfCnpj><Cpf>98765432100</Cpf></CpfCnpj></Tomador><Pagina>1</Pagina>"
           "</ConsultarNfseServicoPrestadoEnvio>",
       false},
      {"tomados por prestador",
       [&] {
         // Here the component's own company asks as Consulente, and the document passed in goes
         // into Prestador after the period. In the other rows Prestador is the company itself.
         comp.ConsultarNFSeServicoTomadoPorPrestador("44555666000199", "77", 1,
                                                     TDateTime::EncodeDate(2026, 11, 1),
                                                     TDateTime::EncodeDate(2026, 11, 30));
       },
       "ConsultarNfseServicoTomado",
       "<ConsultarNfseServicoTomadoEnvio xmlns=\"" + kNs +
           "\"><Consulente><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>"
           "12345</InscricaoMunicipal></Consulente><PeriodoEmissao><DataInicial>2026-11-01"
           "</DataInicial><DataFinal>2026-11-30</DataFinal></"
           "PeriodoEmissao><Prestador><CpfCnpj><Cnpj>44555666000199"
           "</Cnpj></CpfCnpj><InscricaoMunicipal>77</InscricaoMunicipal></Prestador><Pagina>1"
           "</Pagina></ConsultarNfseServicoTomadoEnvio>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Earlier requests must be dropped before each row: two rows use ConsultarNfsePorFaixa, and
    // the check below expects exactly one request. The reply is then given anew.
    Servidor().Limpar();
    Servidor().Responder(
        "*", {TRespostaNFSe::ComCorpo(Resposta(
                 "ConsultarNfseResposta", "<ListaNfse>" + CompNfse("901", "") + "</ListaNfse>"))});
    c.consultar();
    const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
    EXPECT_EQ(r.ArquivoEnvio, c.envio);
    if (c.valido)
      EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(r.ArquivoEnvio, "abrasf_v2.04/nfse_v2_04.xsd"),
                "");
    EXPECT_EQ(Servidor().Requisicoes(c.servico).size(), 1u);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos[0].NumeroNota, "901");
  }
  // The caller's RPS is still there, the returned note beside it, once.
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero, "102");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "901");

  Servidor().Limpar();
  // A default TDateTime counts as no end date. For this query that is an error, while the query by
  // taker above just leaves the period out.
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1), TDateTime());
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
  comp.ConsultarNFSePorNumero("5");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// One accepted cancellation, then three replies that fail at different depths, then two requests
// refused for missing data.
TEST_F(TProviderABRASFv2Loopback, Cancelamento) {
  const std::string confirmacao =
      "<RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento "
      "Id=\"Canc_1\"><IdentificacaoNfse><Numero>501</Numero><CpfCnpj><Cnpj>11222333000181"
      "</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>4205407"
      "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
      "</InfPedidoCancelamento></Pedido><DataHora>2026-12-03T08:09:10</DataHora></Confirmacao>"
      "</NfseCancelamento></RetCancelamento>";
  // The last three replies match the rows of the table further down one by one; reorder both or
  // neither.
  Servidor().Responder(
      "CancelarNfse",
      {TRespostaNFSe::ComCorpo(Resposta("CancelarNfseResposta", confirmacao)),
       TRespostaNFSe::ComCorpo(Resposta("CancelarNfseResposta", "<Outra/>")),
       TRespostaNFSe::ComCorpo(Resposta("CancelarNfseResposta", "<RetCancelamento/>")),
       TRespostaNFSe::ComCorpo("<CancelarNfseResposta><a>")});
  TInfCancelamento c;
  c.NumeroNFSe = "501";
  c.CodCancelamento = "2";
  comp.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  // The Id is Canc_ followed by CNPJ 11222333000181, registration 12345 and note number 501,
  // joined without separators.
  EXPECT_EQ(r.ArquivoEnvio,
            "<CancelarNfseEnvio xmlns=\"" + kNs +
                "\"><Pedido><InfPedidoCancelamento Id=\"Canc_1122233300018112345501\" xmlns=\"" +
                kNs +
                "\"><IdentificacaoNfse><Numero>501</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj>"
                "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>"
                "4205407</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2"
                "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(r.ArquivoEnvio, "abrasf_v2.04/nfse_v2_04.xsd"), "");
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.RetCancelamento.DataHora, TDateTime::EncodeDateTime(2026, 12, 3, 8, 9, 10, 0));
  // This Id comes from the confirmation in the reply, so it differs from the longer one that was
  // sent.
  EXPECT_EQ(r.RetCancelamento.Pedido.InfID.ID, "Canc_1");
  EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Numero, "501");
  EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");

  struct Caso {
    const char* nome;
    std::string erro;
  };
  for (const Caso& k :
       std::vector<Caso>{{"sem RetCancelamento", "X209 Retorno do Cancelamento não encontrado.|"},
                         {"sem NfseCancelamento", "X210 Nfse do Cancelamento não encontrada.|"},
                         {"xml quebrado", "X999 Erro de Conexão: "}}) {
    SCOPED_TRACE(k.nome);
    comp.CancelarNFSe(c);
    EXPECT_FALSE(r.Sucesso);
    // Only the beginning is compared, because the X999 text goes on with a message that depends on
    // the parse failure.
    EXPECT_EQ(Erros(r).substr(0, k.erro.size()), k.erro);
  }

  c.NumeroNFSe.clear();
  comp.CancelarNFSe(c);
  EXPECT_EQ(Erros(r), "X108 Número da NFSe não informado.|");
  // The number has to be restored first, or the X108 check would answer again instead of the one
  // for the reason.
  c.NumeroNFSe = "501";
  // Changes the live provider for the rest of the test, so a cancellation without a reason placed
  // after this line would be refused.
  prov->ConfigGeral().CancPreencherMotivo = true;
  comp.CancelarNFSe(c);
  EXPECT_EQ(Erros(r), "X110 Motivo do Cancelamento não informado.|");
}

TEST_F(TProviderABRASFv2Loopback, Substituicao) {
  // The RPS number 15 gives the Id Sub_15 and also ties the replacing note in the reply to this
  // one.
  Nota(0).NFSe().IdentificacaoRps.Numero = "15";
  Servidor().Responder(
      "SubstituirNfse",
      {TRespostaNFSe::ComCorpo(Resposta(
           "SubstituirNfseResposta", "<RetSubstituicao><NfseSubstituida>" + CompNfse("501", "90") +
                                         "</NfseSubstituida><NfseSubstituidora>" +
                                         CompNfse("502", "15") +
                                         "</NfseSubstituidora></RetSubstituicao>")),
       TRespostaNFSe::ComCorpo(Resposta("SubstituirNfseResposta",
                                        "<RetSubstituicao><NfseSubstituida/></RetSubstituicao>"))});
  comp.SubstituirNFSe("501", "", "2");
  const TNFSeSubstituiNFSeResponse& r = comp.WebService().SubstituiNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(r.ArquivoEnvio, "abrasf_v2.04/nfse_v2_04.xsd"), "");
  EXPECT_EQ(r.ArquivoEnvio.rfind("<SubstituirNfseEnvio xmlns=\"" + kNs +
                                     "\"><SubstituicaoNfse Id=\"Sub_15\"><Pedido>"
                                     "<InfPedidoCancelamento Id=\"Canc_1122233300018112345501\"",
                                 0),
            0u);
  EXPECT_EQ(r.NumNotaSubstituida, "501");
  EXPECT_EQ(r.NumNotaSubstituidora, "502");
  // The verification code is that of the replaced note 501; the replacing note's would be CV502.
  EXPECT_EQ(r.CodigoVerificacao, "CV501");
  // The replacing note is the caller's RPS 15; the replaced one came in as a note of its own.
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "502");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "501");

  // Takes out the note that the first reply added, so the second call starts with the caller's
  // single note, as the first did.
  comp.NotasFiscais().Delete(1);
  comp.SubstituirNFSe("501", "", "2");
  // An empty NfseSubstituida and no NfseSubstituidora count as no note at all.
  EXPECT_EQ(Erros(r), "X203 Não foi retornado nenhuma NFSe.|");
}

}  // namespace
