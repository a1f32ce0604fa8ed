/*
 * Runs the ABRASF 1.00 provider, writer and reader against a local test server that gives prepared
 * replies by operation name. The fixture registers a test provider, points the component at that
 * server and records waits instead of sleeping. The tests then call the component's public methods
 * and check three things: the exact text sent, the response fields and the state of the note list.
 * Messages and notes are also validated against the 1.00 schema by the tests themselves, since the
 * provider's own validation is switched off. Sample files are opened by relative path, so the
 * tests depend on the working directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1/testsupport/ABRASFv1Teste.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"
#include "nfse/tables/UtilNFSe.h"

namespace {

using teste_abrasf::PreencherNota;
using teste_nfse::TRespostaNFSe;

// A std::string and not a char pointer, so that string literals can be joined to it with +.
const std::string kNs = kNameSpaceABRASFv1;
const char* const kEsquema = "abrasf_v1.00/nfse.xsd";

using teste_abrasf::TProviderABRASFv1Teste;

// Binary mode keeps the line ends as they are, because golden files are compared byte by byte. A
// file that cannot be opened gives an empty string, which then shows up as a failed comparison and
// not as a read error.
std::string Ler(const std::string& arq) {
  std::ifstream f(arq, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Puts the reply's root in the ABRASF namespace by a default xmlns, so the elements inside
// conteudo belong to it without prefixes.
std::string Resposta(const std::string& raiz, const std::string& conteudo) {
  return "<" + raiz + " xmlns=\"" + kNs + "\">" + conteudo + "</" + raiz + ">";
}

// An empty rps is used for notes that should be matched by NFS-e number; series A is the one the
// sample notes carry.
std::string CompNfse(const std::string& nfse, const std::string& rps,
                     const std::string& serie = "A") {
  return teste_abrasf::CompNfseV1(nfse, rps, serie);
}

// Each test gets a fresh component and provider. The order in SetUp matters: the factory is
// registered before SetProvedor asks for it, and prov can be used only after that call.
class TABRASFv1 : public teste_nfse::TNFSeServidorFixture {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    // The lambda captures this fixture and the registry outlives it, so TearDown has to remove the
    // entry; otherwise a later test could call into a destroyed object.
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [this](TRAZeROVaZ& c) {
                                           auto p = std::make_shared<TProviderABRASFv1Teste>(&c);
                                           p->DefinirConfiguracao();
                                           // prov only borrows the provider: the shared_ptr
                                           // returned to the component owns it. The raw pointer is
                                           // good while the component keeps this provider.
                                           prov = p.get();
                                           return p;
                                         });
    Servidor().Apontar(comp);
    // The municipality's table is given inline, under the same code that SetCodigoMunicipio
    // receives below, so no table file has to know it.
    comp.Configuracoes().WebServices().Params() = {"[4205407]", "Nome=Florianópolis", "UF=SC",
                                                   "Provedor=Betha"};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(4205407);
    g.SetSalvar(false);
    comp.Configuracoes().WebServices().SetSalvar(false);
    comp.Configuracoes().Arquivos().SetSalvar(true);
    // Takes the place of the real sleep: the milliseconds asked for are stored, so polling tests
    // run at once and can check how long the component would have waited.
    comp.Aguardar = [this](unsigned ms) { esperas.push_back(ms); };
    comp.SetProvedor(TnfseProvedor::proBetha, TVersaoNFSe::ve100);
    prov->Url = Servidor().Base() + "/abrasf1";
    // The tests call the schema validation themselves, where its message can be compared with an
    // empty string.
    prov->ConfigSchemas().Validar = false;
    prov->ConfigGeral().Identificador = "id";  // as the 1.00 schema names it
  }
  // The registration is undone before the base fixture is torn down, in the reverse order of
  // SetUp.
  void TearDown() override {
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TNFSeServidorFixture::TearDown();
  }
  // Joins code and text with a bar after each error, so one comparison checks the number of
  // errors, their order and their wording.
  static std::string Erros(const TNFSeWebserviceResponse& r) {
    std::string s;
    for (const auto& e : r.Erros) s += e.Codigo + " " + e.Descricao + "|";
    return s;
  }
  // The schema describes whole messages, so a single RPS is put in a batch to be validated.
  // QuantidadeRps is fixed at 1: pass exactly one RPS.
  std::string Lote(const std::string& rps) {
    return "<EnviarLoteRpsEnvio xmlns=\"" + kNs +
           "\"><LoteRps id=\"L1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
           "<InscricaoMunicipal>12345</InscricaoMunicipal>"
           "<QuantidadeRps>1</QuantidadeRps><ListaRps>" +
           rps + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  }

  TRAZeROVaZ comp;
  TProviderABRASFv1Teste* prov = nullptr;
  // Waits in milliseconds, in the order asked; empty means the component never paused.
  std::vector<unsigned> esperas;
};

// Writes three sample notes, compares them with stored files, validates them and reads them back.
// The golden comparison catches any change in the text, the schema check catches text that is
// stable but not valid, and the reading catches a field that writer and reader treat differently.
TEST_F(TABRASFv1, GoldenDasTresNotasValidoNoEsquema100EIdaEVolta) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    TNFSe n;
    PreencherNota(k, n);
    n.ConstrucaoCivil = TDadosConstrucaoCivil();  // the 1.00 schema spells the group otherwise
    // A fixed moment keeps the generated XML the same from run to run; the golden files depend on
    // it.
    n.DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    TNFSeW_ABRASFv1 w(comp.Provider(), n);
    ASSERT_TRUE(w.GerarXml());
    std::string xml = w.Document().Xml();
    EXPECT_TRUE(w.ListaDeAlertas.empty()) << w.ListaDeAlertas[0];
    const std::string golden = "testdata/v100-nota" + std::to_string(k) + ".xml";
    // With the variable set, the golden file is rewritten before it is read. The temporary stream
    // is closed at the end of the statement, so the comparison below sees the new text and passes;
    // the new files have to be looked over by hand.
    if (std::getenv("TESSALY_GRAVAR_GOLDEN")) std::ofstream(golden, std::ios::binary) << xml;
    EXPECT_EQ(xml, Ler(golden));
    EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(Lote(xml), kEsquema), "");
    // The writer stores the identifier in the note as well as in the XML: number 101 with series A
    // gives Rps_101A. A signature refers to this value, so both places have to agree.
    EXPECT_EQ(n.InfID.ID, "Rps_" + n.IdentificacaoRps.Numero + "A");
    EXPECT_NE(xml.find("<InfRps id=\"" + n.InfID.ID + "\">"), std::string::npos);

    // A separate, new note receives the data, so a field the reader skips stays at its default and
    // does not match by accident.
    TNFSe lida;
    TNFSeR_ABRASFv1 r(comp.Provider(), lida);
    r.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_TRUE(r.ListaDeAlertas.empty());
    EXPECT_EQ(lida.IdentificacaoRps.Numero, n.IdentificacaoRps.Numero);
    EXPECT_EQ(lida.DataEmissao, n.DataEmissao);
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, n.Servico.Valores.ValorServicos);
    EXPECT_EQ(lida.Servico.Valores.Aliquota, n.Servico.Valores.Aliquota);
    EXPECT_EQ(lida.Servico.Valores.IssRetido, n.Servico.Valores.IssRetido);
    // The writer normalises the service item, so the value read back is compared with the
    // normalised form and not with the one typed in. The Tomador's document is likewise compared
    // by digits alone.
    EXPECT_EQ(lida.Servico.ItemListaServico,
              TNFSeWClass::PadronizarItemServico(n.Servico.ItemListaServico));
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj,
              SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj));
    EXPECT_EQ(lida.Intermediario.RazaoSocial, n.Intermediario.RazaoSocial);
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
    EXPECT_EQ(lida.RegimeEspecialTributacao, n.RegimeEspecialTributacao);
  }
}

// A note whose competence a municipal system wrote as a year and month, and whole batches or
// replies where one note is expected (reported, never read as an empty note).
TEST_F(TABRASFv1, CompetenciaEmAnoEMesELoteNoLugarDeUmaNota) {
  TNFSe n;
  TNFSeR_ABRASFv1 r(comp.Provider(), n);
  r.Arquivo = Ler("testdata/v100-compnfse-competencia-ano-mes.xml");
  ASSERT_TRUE(r.LerXml());
  // The file gives only year and month; the reader has to supply day 1.
  EXPECT_EQ(n.Competencia, TDateTime::EncodeDate(2012, 1, 1));
  EXPECT_EQ(n.Numero, "201200000000012");

  // The expected text names the root element and counts the documents inside, so a caller can tell
  // which file was handed over by mistake.
  struct Caso {
    const char* arquivo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"testdata/v100-consultar-lote-resposta.xml",
       "O XML é um lote ou uma resposta (<ConsultarLoteRpsResposta>) com 2 NFS-e: esperava-se um "
       "só documento."},
      {"testdata/v100-enviar-lote-rps.xml",
       "O XML é um lote ou uma resposta (<EnviarLoteRpsEnvio>) com 2 RPS: esperava-se um só "
       "documento."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const std::string xml = Ler(c.arquivo);
    // The sample is checked against the schema first: a refusal then comes from its being a batch
    // or reply, not from a malformed file.
    ASSERT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(xml, kEsquema), "");
    TNFSe lida;
    TNFSeR_ABRASFv1 leitor(comp.Provider(), lida);
    EXPECT_EQ(teste_abrasf::ErroDaLeitura(leitor, xml), c.mensagem);
  }
}

// An issued note keeps the municipality's own figures. The net value 99.99 is expected exactly as
// the service wrote it, so a reader that worked it out again from the other values would be
// noticed here.
TEST_F(TABRASFv1, NotaEmitidaGuardaOsValoresDaPrefeitura) {
  TNFSe n;
  TNFSeR_ABRASFv1 r(comp.Provider(), n);
  r.Arquivo = CompNfse("55", "101");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.Numero, "55");
  // the layout's fraction kept as the note's percentage
  EXPECT_EQ(n.Servico.Valores.Aliquota.ToString(), "5");
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse.ToString(), "99.99");
  EXPECT_EQ(n.Servico.ItemListaServico, "01.05");
}

// Follows one batch through sending, two status queries and the batch query, all from a single
// call to Emitir. The protocol PR-3 links the steps: it is read from the first reply and must
// appear in both later requests.
TEST_F(TABRASFv1, EmissaoAssincronaDeInicioAFimPeloEmitir) {
  // The references a and b are used after Emitir, so New and the loading of returned notes must
  // not move notes already in the list.
  TNotaFiscal& a = comp.NotasFiscais().New();
  PreencherNota(0, a.NFSe());
  a.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
  TNotaFiscal& b = comp.NotasFiscais().New();
  PreencherNota(1, b.NFSe());
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  comp.Configuracoes().WebServices().SetTentativas(5);
  // Deliberately below the component's minimum of 1000 ms, to show that the minimum wins.
  comp.Configuracoes().WebServices().SetIntervaloTentativas(200);
  Servidor().Responder(
      "RecepcionarLoteRps",
      {TRespostaNFSe::ComCorpo(Resposta(
          "EnviarLoteRpsResposta",
          "<NumeroLote>3</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
          "<Protocolo>PR-3</Protocolo><ListaMensagemRetorno><MensagemRetorno><Codigo>L000"
          "</Codigo><Mensagem>Lote "
          "recebido</Mensagem></MensagemRetorno></ListaMensagemRetorno>"))});
  // Replies are given in the order listed: status 2 keeps the polling going and status 4 ends it.
  // That makes the two requests counted further down, fewer than the five attempts allowed.
  Servidor().Responder(
      "ConsultarSituacaoLoteRps",
      {TRespostaNFSe::ComCorpo(Resposta("ConsultarSituacaoLoteRpsResposta",
                                        "<NumeroLote>3</NumeroLote><Situacao>2</Situacao>")),
       TRespostaNFSe::ComCorpo(Resposta("ConsultarSituacaoLoteRpsResposta",
                                        "<NumeroLote>3</NumeroLote><Situacao>4</Situacao>"))});
  Servidor().Responder("ConsultarLoteRps",
                       {TRespostaNFSe::ComCorpo(Resposta(
                           "ConsultarLoteRpsResposta",
                           "<SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse>" +
                               CompNfse("501", "101") + CompNfse("502", "102") + "</ListaNfse>"))});
  comp.Emitir("3", TmodoEnvio::meAutomatico, false);

  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "PR-3");
  // The L000 message came in the ordinary message list, yet it has to end up as an alert and leave
  // Sucesso true.
  ASSERT_EQ(e.Alertas.Count(), 1);
  EXPECT_EQ(e.Alertas[0].Codigo, "L000");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(e.ArquivoEnvio, kEsquema), "");
  // rfind with position 0 looks only at the start of the text, so a result of 0 means the message
  // begins with this prefix. The batch number 3 gives both the id Lote_3 and NumeroLote.
  EXPECT_EQ(e.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNs +
                                     "\"><LoteRps id=\"Lote_3\"><NumeroLote>3</NumeroLote><Cnpj>"
                                     "11222333000181</Cnpj><InscricaoMunicipal>12345"
                                     "</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
                                     "<ListaRps><Rps><InfRps id=\"Rps_101A\">",
                                 0),
            0u);
  EXPECT_TRUE(e.ArquivoEnvio.ends_with("</Rps></ListaRps></LoteRps></EnviarLoteRpsEnvio>"));

  const TNFSeConsultaSituacaoResponse& s = comp.WebService().ConsultaSituacao;
  EXPECT_EQ(s.Situacao, "4");
  EXPECT_EQ(s.ArquivoEnvio, "<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + kNs +
                                "\"><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>"
                                "12345</InscricaoMunicipal></Prestador><Protocolo>PR-3</Protocolo>"
                                "</ConsultarSituacaoLoteRpsEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(s.ArquivoEnvio, kEsquema), "");
  EXPECT_EQ(Servidor().Requisicoes("ConsultarSituacaoLoteRps").size(), 2u);
  // Polling waits at least 1000 ms between queries, whatever the settings ask.
  EXPECT_EQ(std::vector<unsigned>(esperas.begin() + 1, esperas.end()),
            (std::vector<unsigned>{1000, 1000}));

  const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.Situacao, "4");
  EXPECT_EQ(l.ArquivoEnvio, "<ConsultarLoteRpsEnvio xmlns=\"" + kNs +
                                "\"><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>"
                                "12345</InscricaoMunicipal></Prestador><Protocolo>PR-3</Protocolo>"
                                "</ConsultarLoteRpsEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(l.ArquivoEnvio, kEsquema), "");
  // Still two notes: the returned ones were paired by RPS, 501 with 101 and 502 with 102, and
  // loaded into the caller's notes instead of being added to the list.
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(a.NFSe().Numero, "501");
  EXPECT_EQ(b.NFSe().Numero, "502");
  EXPECT_TRUE(a.Confirmada);
  EXPECT_FALSE(a.XmlRps().empty());
}

// A batch reply with neither a protocol nor a message says nothing was taken: no success, and
// no batch to query.
TEST_F(TABRASFv1, LoteSemProtocoloNemMensagemNaoEhSucesso) {
  TNotaFiscal& a = comp.NotasFiscais().New();
  PreencherNota(0, a.NFSe());
  a.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
  // The follow-up query is switched on so that its absence means something: the error has to stop
  // the sequence after the one request counted below.
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  Servidor().Responder("RecepcionarLoteRps",
                       {TRespostaNFSe::ComCorpo(
                           Resposta("EnviarLoteRpsResposta",
                                    "<NumeroLote>3</NumeroLote><DataRecebimento>2026-12-02T10:00:00"
                                    "</DataRecebimento>"))});
  comp.Emitir("3", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  EXPECT_EQ(Erros(e), "X212 Não foi retornado o número do Protocolo do lote.|");
  EXPECT_EQ(Servidor().Requisicoes().size(), 1u);
  EXPECT_TRUE(esperas.empty());
}

// Goes through the refusals that need no server: modes and queries the layout does not offer, then
// requests with a missing field. No replies are prepared, and the check near the end confirms that
// nothing was sent.
TEST_F(TABRASFv1, ChecagensEServicosAusentes) {
  // The list is still empty, so the unsupported mode and the missing RPS are reported by the same
  // call.
  comp.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X001 Serviço não implementado pelo Provedor.|X002 Nenhum RPS adicionado ao "
            "componente.|");
  comp.ConsultarNFSePorFaixa("1", "2");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
  // What a request lacks is found before anything is sent.
  comp.ConsultarSituacao("");
  EXPECT_EQ(Erros(comp.WebService().ConsultaSituacao), "X101 Número do Protocolo não informado.|");
  comp.ConsultarLoteRps("");
  EXPECT_EQ(Erros(comp.WebService().ConsultaLoteRps), "X101 Número do Protocolo não informado.|");
  comp.ConsultarNFSePorRps("", "A", "1");
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSeporRps), "X102 Número do RPS não informado.|");
  struct Caso {
    TInfCancelamento pedido;
    bool motivo;
    std::string erro;
  };
  // Each request lacks one thing: semNumero the note number, semCodigo the cancellation code,
  // semMotivo the reason.
  TInfCancelamento semNumero, semCodigo, semMotivo;
  semNumero.CodCancelamento = semMotivo.CodCancelamento = "1";
  semCodigo.NumeroNFSe = semMotivo.NumeroNFSe = "501";
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  for (const Caso& c : {Caso{semNumero, false, "X108 Número da NFSe não informado.|"},
                        Caso{semCodigo, false, "X109 Código de Cancelamento não informado.|"},
                        Caso{semMotivo, true, "X110 Motivo do Cancelamento não informado.|"}}) {
    SCOPED_TRACE(c.erro);
    // The reason is demanded only with this setting on, so the first two cases keep it off and the
    // third turns it on.
    prov->ConfigGeral().CancPreencherMotivo = c.motivo;
    comp.CancelarNFSe(c.pedido);
    EXPECT_EQ(Erros(comp.WebService().CancelaNFSe), c.erro);
  }
  prov->ConfigGeral().CancPreencherMotivo = false;
  EXPECT_TRUE(Servidor().Requisicoes().empty());
  PreencherNota(2, comp.NotasFiscais().New().NFSe());
  // Substitution differs from the refusals above: it raises instead of only filling the error
  // list, so the message is checked in the handler. FAIL is reached only if nothing was raised.
  try {
    comp.SubstituirNFSe("1", "", "2");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
  }
}

// Checks how returned notes join a list that already has an unsent one: one from the query by RPS,
// then two from the query by period.
TEST_F(TABRASFv1, ConsultasPorRpsEDeNotas) {
  TNotaFiscal& minha = comp.NotasFiscais().New();
  PreencherNota(2, minha.NFSe());  // RPS 103, not sent: it stays
  // The cancellation group is inserted beside Nfse, inside the same CompNfse, where both the reply
  // analysis and the note reader have to find it.
  Servidor().Responder(
      "ConsultarNfsePorRps",
      {TRespostaNFSe::ComCorpo(
          Resposta("ConsultarNfseRpsResposta",
                   SubstituirTexto(CompNfse("601", "9"), "</Nfse>",
                                   "</Nfse><NfseCancelamento><Confirmacao><DataHoraCancelamento>"
                                   "2026-12-03T09:00:00</DataHoraCancelamento></Confirmacao>"
                                   "</NfseCancelamento>")))});
  comp.ConsultarNFSePorRps("9", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& q = comp.WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.ArquivoEnvio, "<ConsultarNfseRpsEnvio xmlns=\"" + kNs +
                                "\"><IdentificacaoRps><Numero>9</Numero><Serie>A</Serie><Tipo>1"
                                "</Tipo></IdentificacaoRps><Prestador><Cnpj>11222333000181</Cnpj>"
                                "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
                                "</ConsultarNfseRpsEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(q.ArquivoEnvio, kEsquema), "");
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(q.idNota, "n601");
  // RPS 9 does not match the caller's 103, so the returned note is added after it. The cancelled
  // state shows that the group beside Nfse was part of the XML loaded.
  ASSERT_EQ(comp.NotasFiscais().Count(), 2);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero, "103");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().Numero, "601");
  EXPECT_EQ(comp.NotasFiscais()[1].NFSe().SituacaoNfse, TStatusNFSe::snCancelado);

  // The second shape of a list: a single CompNfse holding two tcCompNfse. The notes are built
  // without an RPS number, so they are looked up by NFS-e number.
  Servidor().Responder("ConsultarNfse",
                       {TRespostaNFSe::ComCorpo(Resposta(
                           "ConsultarNfseResposta",
                           "<ListaNfse><CompNfse><tcCompNfse>" +
                               ExtrairConteudoTag(CompNfse("701", ""), "CompNfse", false, true) +
                               "</tcCompNfse><tcCompNfse>" +
                               ExtrairConteudoTag(CompNfse("702", ""), "CompNfse", false, true) +
                               "</tcCompNfse></CompNfse></ListaNfse>"))});
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                               TDateTime::EncodeDate(2026, 12, 31));
  const TNFSeConsultaNFSeResponse& c = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.ArquivoEnvio, "<ConsultarNfseEnvio xmlns=\"" + kNs +
                                "\"><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>"
                                "12345</InscricaoMunicipal></Prestador><PeriodoEmissao>"
                                "<DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-31"
                                "</DataFinal></PeriodoEmissao></ConsultarNfseEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(c.ArquivoEnvio, kEsquema), "");
  // Two wrapped notes give two summaries, and the list grows from 2 to 4, because neither 701 nor
  // 702 was in it.
  ASSERT_EQ(c.Resumos.Count(), 2);
  ASSERT_EQ(comp.NotasFiscais().Count(), 4);
  EXPECT_EQ(comp.NotasFiscais()[3].NFSe().Numero, "702");
}

// A code the reader does not know must not cost the caller the note: IssRetido 5 leaves Sucesso
// true and becomes one alert. The alert names the note, so it can be traced in a reply with
// several, and has no code because it does not come from the service.
TEST_F(TABRASFv1, CodigosQueOLeitorNaoConheceSaoAlertasDaResposta) {
  Servidor().Responder("ConsultarNfsePorRps",
                       {TRespostaNFSe::ComCorpo(Resposta(
                           "ConsultarNfseRpsResposta",
                           SubstituirTexto(CompNfse("601", "9"), "<IssRetido>2</IssRetido>",
                                           "<IssRetido>5</IssRetido>")))});
  comp.ConsultarNFSePorRps("9", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& q = comp.WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  ASSERT_EQ(q.Alertas.Count(), 1);
  EXPECT_EQ(q.Alertas[0].Codigo, "");
  EXPECT_EQ(q.Alertas[0].Descricao, "NFS-e 601: IssRetido: código \"5\" desconhecido.");
}

// One cancellation is sent three times and meets a full confirmation, an empty cancellation group
// and a reply without the group.
TEST_F(TABRASFv1, CancelamentoEVariantes) {
  Servidor().Responder(
      "CancelarNfse",
      {TRespostaNFSe::ComCorpo(Resposta(
           "CancelarNfseResposta",
           "<Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento id=\"C1\">"
           "<IdentificacaoNfse><Numero>501</Numero><Cnpj>11222333000181</Cnpj>"
           "<CodigoMunicipio>4205407</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
           "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHoraCancelamento>"
           "2026-12-03T08:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>")),
       TRespostaNFSe::ComCorpo(Resposta("CancelarNfseResposta", "<Cancelamento/>")),
       TRespostaNFSe::ComCorpo(Resposta("CancelarNfseResposta", "<Outro/>"))});
  TInfCancelamento i;
  i.NumeroNFSe = "501";
  i.CodCancelamento = "1";
  comp.CancelarNFSe(i);
  // A reference to the component's own response object, so after each later CancelarNFSe the same
  // r shows the newest result.
  const TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  // The request's id is made of Canc_, the issuer's CNPJ, the registration 12345 and the note
  // number 501, run together. No reason is written, as the setting that demands one is off.
  EXPECT_EQ(r.ArquivoEnvio,
            "<CancelarNfseEnvio xmlns=\"" + kNs +
                "\"><Pedido><InfPedidoCancelamento id=\"Canc_1122233300018112345501\">"
                "<IdentificacaoNfse><Numero>501</Numero><Cnpj>11222333000181</Cnpj>"
                "<InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>4205407"
                "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");
  EXPECT_EQ(teste_abrasf::ValidarNoEsquemaNFSe(r.ArquivoEnvio, kEsquema), "");
  EXPECT_EQ(r.RetCancelamento.DataHora, TDateTime::EncodeDateTime(2026, 12, 3, 8, 0, 0, 0));
  // The reply spells the attribute "id"; it is found because SetUp gave the provider's identifier
  // that same name.
  EXPECT_EQ(r.RetCancelamento.Pedido.InfID.ID, "C1");
  EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Numero, "501");

  // The group is present but empty, so the reply gets as far as X204; the third one, without the
  // group, stops earlier at X209.
  comp.CancelarNFSe(i);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Erros(r), "X204 Confirmação do Cancelamento não encontrada.|");
  comp.CancelarNFSe(i);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Erros(r), "X209 Retorno do Cancelamento não encontrado.|");
}

}  // namespace
