/*
 * Exercises the ISSLencois provider in two ways. The first fixture drives a component against a
 * local service that plays back stored replies, and checks both the requests it received and the
 * notes that result. The second works on XML alone, writing a note and reading it back, or reading
 * a hand-made one. The numbers are linked: RPS 45 is sent, comes back as note 123, and that number
 * is what the cancellation looks for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/isslencois/ISSLencois.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

// The source directory comes from the build, so the test data is found whatever the working
// directory.
const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kPasta = kFonte + "/nfse/providers/isslencois/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const std::string kGolden = kPasta + "golden/";

const TAlvo kLencois{TnfseProvedor::proISSLencois, TVersaoNFSe::ve100, "ISSLencois", "ISSLencois",
                     3526803};

// The content type of a request.
std::string TipoConteudo(const teste_nfse::TRequisicaoNFSe& q) {
  // Header names are compared without regard to case, as HTTP requires.
  for (const auto& [k, v] : q.Cabecalhos)
    if (TextoIgualSemCaixa(k, "Content-Type")) return v;
  // A visible text instead of an empty one, so a failed comparison shows that the header was
  // missing.
  return "(ausente)";
}

class TISSLencoisTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    // The provider has to be registered before PrepararLencois selects it.
    RegistrarProvedorISSLencois();
  }
  void PrepararLencois() {
    Preparar(kLencois);
    comp.Configuracoes().Geral().Emitente.WSSenha = "COD-VALIDA";
    comp.SetProvedor(kLencois.Provedor, kLencois.Versao);
    // Must follow SetProvedor: DefinirConfiguracao turns this flag off, and setting it earlier
    // would be undone.
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  void NotaLencois() {
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    // Text awkward for XML, so that an escaping slip in the message or the envelope shows up as a
    // difference.
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  TRespostaNFSe R(const std::string& ANome) {
    return TRespostaNFSe::ComEnvelope(Resposta(kRespostas, "ISSLencois-" + ANome));
  }
  // The default number is the one the stored "gerar" reply issues, so a cancellation after an
  // emission finds its note.
  void Cancelar(const std::string& ANumero = "123") {
    TInfCancelamento c;
    c.NumeroNFSe = ANumero;
    c.NumeroRps = 45;
    c.DataEmissaoNFSe = TDateTime::EncodeDate(2026, 12, 2);
    c.MotCancelamento = teste_nfse::kTextoHostil;
    c.CodCancelamento = "1";
    c.CodVerificacao = "CV123";
    // The provider sets ConsultaNFSe to false, so no query is to follow the cancellation.
    comp.Configuracoes().Geral().ConsultaAposCancelar = false;
    comp.CancelarNFSe(c);
  }
};

// Generation and cancellation: SOAP 1.2 with the action in the content type, the registration
// and code beside the message; the issued note into the RPS sent, the cancellation into it.
TEST_F(TISSLencoisTeste, GenerationAndCancellationOverSoap12) {
  PrepararLencois();
  Servidor().Responder("GerarNotaFiscal", {R("gerar")});
  Servidor().Responder("CancelarNotaFiscal", {R("cancelar")});
  NotaLencois();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "123");
  EXPECT_EQ(e.NumeroRps, "45");
  EXPECT_EQ(e.Link, "https://lencois.exemplo/nfse?n=123");
  // Still one note: the reply went into the RPS that was sent instead of adding another.
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV123");
  EXPECT_EQ(Arquivos("123-nfse.xml").size(), 1u);
  // Depends on the emission above, which gave the held note the number 123.
  Cancelar();
  const TNFSeCancelaNFSeResponse& c = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.RetCancelamento.Situacao, "Nota Cancelada");
  EXPECT_EQ(c.RetCancelamento.DataHora.IsoDateTime(), "2026-12-03T11:00:00");
  // Read from the component's note, not the response, to prove that the cancellation was loaded
  // into it.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().NfseCancelamento.DataHora.IsoDate(), "2026-12-03");
  for (const char* op : {"GerarNotaFiscal", "CancelarNotaFiscal"}) {
    SCOPED_TRACE(op);
    const auto q = Servidor().Requisicoes(op);
    // Exactly one request per operation, so a repeated call fails the test as well.
    ASSERT_EQ(q.size(), 1u);
    teste_nfse::ConferirGolden(q[0], kGolden + "ISSLencois-" + op + ".txt");
    EXPECT_EQ(TipoConteudo(q[0]), std::string("application/soap+xml; charset=utf-8;action=\"") +
                                      isslencois::kServico + op + "\"");
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "validacao"), "COD-VALIDA");
  }
  const auto g = Servidor().Requisicoes("GerarNotaFiscal");
  // The message is escaped once more inside the envelope, so it is taken out first and its fields
  // are read from the result. The awkward text has to survive both layers unchanged.
  const std::string m = teste_provedor::Parte(g[0].Corpo, "xml");
  EXPECT_EQ(teste_provedor::Parte(m, "Descricao"), teste_nfse::kTextoHostil);
  EXPECT_EQ(teste_provedor::Parte(g[0].Corpo, "inscricaoMunicipal"), "12345");
  const auto k = Servidor().Requisicoes("CancelarNotaFiscal");
  const std::string mc = teste_provedor::Parte(k[0].Corpo, "xml");
  EXPECT_EQ(teste_provedor::Parte(mc, "DescricaoCancelamento"), teste_nfse::kTextoHostil);
  // The issue date given to Cancelar, sent without a time.
  EXPECT_EQ(teste_provedor::Parte(mc, "Data"), "2026-12-02");
}

// The cancellation's inputs, in order; a cancelled note the component does not hold is an
// error line, not a crash.
TEST_F(TISSLencoisTeste, TheCancellationChecksAndFindsItsNote) {
  PrepararLencois();
  TWebServices& w = comp.WebService();
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  struct {
    std::function<void(TInfCancelamento&)> Mudar;
    const char* Codigo;
  } casos[] = {
      {[](TInfCancelamento& c) { c.NumeroNFSe.clear(); }, "X108"},
      {[](TInfCancelamento& c) { c.NumeroRps = 0; }, "X102"},
      {[](TInfCancelamento& c) { c.DataEmissaoNFSe = TDateTime(); }, "X122"},
      {[](TInfCancelamento& c) { c.MotCancelamento.clear(); }, "X110"},
      {[](TInfCancelamento& c) { c.CodCancelamento.clear(); }, "X109"},
      {[](TInfCancelamento& c) { c.CodVerificacao.clear(); }, "X117"},
  };
  // Empties the service's record, so that the check after the loop sees only requests made by
  // these cases.
  Servidor().Limpar();
  for (const auto& k : casos) {
    SCOPED_TRACE(k.Codigo);
    TInfCancelamento c;
    // Each round starts from a complete request and Mudar spoils one field, so the code returned
    // can come only from that field.
    c.NumeroNFSe = "123";
    c.NumeroRps = 45;
    c.DataEmissaoNFSe = TDateTime::EncodeDate(2026, 12, 2);
    c.MotCancelamento = "Erro";
    c.CodCancelamento = "1";
    c.CodVerificacao = "CV";
    k.Mudar(c);
    comp.CancelarNFSe(c);
    // Exactly one error, because the checks stop at the first failure.
    ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
    EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, k.Codigo);
  }
  // The refusals are local: a request that reached the service is reported by name.
  for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;

  Servidor().Responder("CancelarNotaFiscal", {R("cancelar")});
  // The service accepts the cancellation here, but the component no longer holds note 123, which
  // leads to X210.
  comp.NotasFiscais().Clear();
  Cancelar();
  EXPECT_FALSE(w.CancelaNFSe.Sucesso);
  ASSERT_EQ(w.CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(w.CancelaNFSe.Erros[0].Codigo, "X210");
  // The cancelled note must not be added to the component either.
  EXPECT_EQ(comp.NotasFiscais().Count(), 0);
}

// The generation's replies: errors are not searched for a note.
TEST_F(TISSLencoisTeste, TheGenerationJudgesItsReplies) {
  PrepararLencois();
  const auto r = [](const std::string& c) {
    // The content is escaped because the real result element carries its XML as text, which
    // PassosLimpeza turns back into markup.
    return teste_proprio::Envelope(std::string("<GerarNotaFiscalResponse xmlns=\"") +
                                   isslencois::kServico + "\"><GerarNotaFiscalResult>" +
                                   EscaparXml(c) +
                                   "</GerarNotaFiscalResult></GerarNotaFiscalResponse>");
  };
  std::vector<teste_proprio::TCasoRetorno> casos = teste_proprio::ComunsDaMoldura();
  // A case holds its name, the reply, whether success is expected, then the error codes and the
  // texts to find.
  casos.push_back({"an error",
                   r("<Erros><Erro><Codigo>10</Codigo><Descricao>Inválido</Descricao>"
                     "<AvisoTecnico>Veja</AvisoTecnico></Erro></Erros>"),
                   false,
                   {"10"},
                   {"Inválido"}});
  // Retorno and Nota are present and readable, yet the error must decide: only 12 is reported.
  casos.push_back({"an error beside the Retorno",
                   r("<Erros><Erro><Codigo>12</Codigo><Descricao>Pendente</Descricao>"
                     "<AvisoTecnico>Veja</AvisoTecnico></Erro></Erros><Retorno><url>x</url>"
                     "<Nota><Numero>7</Numero></Nota></Retorno>"),
                   false,
                   {"12"},
                   {"Pendente"}});
  // Neither errors nor a Retorno: the provider adds X201 itself.
  casos.push_back({"no Retorno", r("<Vazio/>"), false, {"X201"}, {}});
  // The Retorno is accepted here, so the failure comes one step later, at the missing note.
  casos.push_back({"no Nota", r("<Retorno><url>x</url></Retorno>"), false, {"X203"}, {}});
  teste_proprio::ConferirRetornos(comp, casos, [&]() -> const TNFSeWebserviceResponse& {
    // A fresh note for each case, so that nothing loaded by an earlier reply affects the next one.
    NotaLencois();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });
}

// --- writer and reader -----------------------------------------------------------------------

class TISSLencoisEscrita
    : public teste_proprio::TEscrita<RegistrarProvedorISSLencois, TnfseProvedor::proISSLencois> {};

TEST_F(TISSLencoisEscrita, WriterEdgeCases) {
  const std::string ex = Escrever([](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; });
  // A taker whose state is "EX" is written without a document number.
  EXPECT_EQ(ex.find("CPF_CNPJ"), std::string::npos);
  const std::string vazio = Escrever([](TNFSe& n) {
    n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
    n.Tomador.RazaoSocial.clear();
    n.Tomador.Endereco.Endereco.clear();
    n.Tomador.Contato.Telefone.clear();
    n.Tomador.Contato.Email.clear();
  });
  // With its fields emptied the Tomador group is still written, only with nothing inside.
  EXPECT_NE(vazio.find("<Tomador></Tomador>"), std::string::npos) << vazio;
  const std::string normal = Escrever(nullptr);
  EXPECT_EQ(teste_provedor::Parte(normal, "Particular"), "0");
  // PIS appears under both names with the same amount; the reader prefers RetencaoPIS.
  EXPECT_EQ(teste_provedor::Parte(normal, "RetencaoPIS"), "3.25");
  EXPECT_EQ(teste_provedor::Parte(normal, "ValorPIS"), "3.25");
  // The group appears only when the tax is due elsewhere, which the next case brings about by
  // changing MunicipioIncidencia.
  EXPECT_EQ(normal.find("RecolhimentoFora"), std::string::npos);
  const std::string fora = Escrever([](TNFSe& n) {
    n.Servico.MunicipioIncidencia = 3550308;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtPrestador;
  });
  // "0" is the provider and "1" the taker, the same mapping LerRecolhimentoFora reads back.
  EXPECT_EQ(teste_provedor::Parte(fora, "Obrigacao"), "0");
}

TEST_F(TISSLencoisEscrita, WriteThenReadGivesTheSameNote) {
  const std::string xml = Escrever([](TNFSe& n) {
    n.Numero = "77";
    n.DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
    n.Servico.Discriminacao = teste_nfse::kTextoHostil;
    // A different city of incidence brings RecolhimentoFora into the XML, so the round trip also
    // covers the responsible party and the rate held there.
    n.Servico.MunicipioIncidencia = 3550308;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
    n.Servico.Valores.Aliquota = TDecimal::FromString("2.5");
  });
  const TNFSe& a = comp.NotasFiscais()[0].NFSe();
  TNotaFiscal& lida = comp.NotasFiscais().New();
  lida.LerXML(xml);
  const TNFSe& b = lida.NFSe();
  // An empty result means that the listed fields are equal in both notes. The list names what is
  // to survive the RPS layout; fields outside it are not compared here.
  EXPECT_EQ(
      teste_proprio::Diferencas(
          a, b,
          {"DataEmissao", "Prestador.InscricaoMunicipal", "Tomador.CpfCnpj", "Tomador.RazaoSocial",
           "Tomador.Endereco", "Tomador.Numero", "Tomador.Complemento", "Tomador.Bairro",
           "Tomador.CodigoMunicipio", "Tomador.Email", "Servico.CodigoMunicipio",
           "Valores.ValorServicos", "Valores.ValorDeducoes", "Valores.ValorPis",
           "Valores.ValorCofins", "Valores.ValorIr", "Valores.ValorInss", "Valores.ValorCsll"}),
      "");
  // These are checked by value, which also catches a field lost on both sides.
  EXPECT_EQ(b.Numero, "77");
  EXPECT_EQ(b.Servico.Discriminacao, teste_nfse::kTextoHostil);
  EXPECT_EQ(b.Servico.Valores.Aliquota, TDecimal::FromString("2.5"));
  EXPECT_EQ(b.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtTomador);
}

TEST_F(TISSLencoisEscrita, AReturnedNoteIsRead) {
  TNotaFiscal& n = comp.NotasFiscais().New();
  // There is no PASNF under the root, so this goes down the returned-note path.
  n.LerXML(
      "<Nota><Situacao>0</Situacao><Numero>9</Numero><Prestador><Inscricao>1</Inscricao>"
      "<SuperSimples>1</SuperSimples></Prestador><ValorTotal>100.00</ValorTotal>"
      "<ValorPIS>1.00</ValorPIS><Informacoes><Informacao>A</Informacao><Informacao>B"
      "</Informacao></Informacoes><Tomador><Nome>X</Nome><Endereco><TipoPessoa>2"
      "</TipoPessoa></Endereco></Tomador></Nota>");
  const TNFSe& r = n.NFSe();
  EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(r.Numero, "9");
  EXPECT_EQ(r.OptanteSimplesNacional, TnfseSimNao::snSim);
  // 100.00 less the 1.00 of PIS; the other deductions are zero in a new note.
  EXPECT_EQ(r.Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("99"));
  // The two items are joined by one line break, with none left at the start.
  EXPECT_EQ(r.InformacoesComplementares, "A\r\nB");
  // TipoPessoa sits inside Endereco, and "2" is not "1", so the taker reads as tpPF.
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
}

}  // namespace
