/*
 * Exercises the AssessorPublico provider from the component's public calls down to the bytes sent,
 * and its reader and date parser directly. The batch test goes through a loopback service and a
 * golden file, while the query and missing-input tests install canned replies and look at what
 * would have been sent. Retorno and Nota build the replies, and NotaPropria the note to emit. The
 * fixture's SetUp registers and configures the provider before each test that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/assessorpublico/AssessorPublico.Provider.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/ZUZaUtil.h"

namespace {

using teste_nfse::TRespostaNFSe;
using teste_proprio::TCasoRetorno;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kGolden = kFonte + "/nfse/providers/assessorpublico/testdata/golden/";
const teste_provedor::TAlvo kAssessor{TnfseProvedor::proAssessorPublico, TVersaoNFSe::ve100,
                                      "AssessorPublico", "AssessorPublico", 4321501};
const char* const kOperacao = "Nfse.Execute";
// Holds accented letters, mixed case and XML's special characters, so a fault in the encoding or
// the escaping would change the digest or break the message.
const char* const kSenha = "S3nh@ção&<1>";

// The reply of the one operation: the result escaped inside it, as the service sends it.
std::string Retorno(const std::string& AResultado) {
  // Escaping the result here is what makes the client's DesfazerEscape step necessary in the tests
  // too.
  return teste_proprio::Envelope("<Nfse.ExecuteResponse xmlns=\"nfse\"><Retorno>" +
                                 EscaparConteudo(AResultado) + "</Retorno></Nfse.ExecuteResponse>");
}

// The amounts are chosen so the derived fields can be told apart: 500.00 less 25.00 withheld nets
// 475, ICMS and IPI add up to 3, and 2 x 250.00 gives the item's 500. LINK is escaped twice, to
// exercise the reader's extra unescaping.
std::string Nota(const std::string& ACod) {
  return "<NOTA><LOTE>15</LOTE><COD>" + ACod + "</COD><SEQUENCIA>45</SEQUENCIA><RPS>CV" + ACod +
         "</RPS><MESCOMP>12</MESCOMP><ANOCOMP>2026</ANOCOMP><DATA>02/12/2026</DATA>"
         "<HORA>10:00:00</HORA><RETIDO>S</RETIDO><VALORTOTALSERVICOS>500.00</VALORTOTALSERVICOS>"
         "<RETENCAO>25.00</RETENCAO><ICMS>1.00</ICMS><IPI>2.00</IPI>"
         "<TOMNOMERAZAO>Tom &amp; Filhos</TOMNOMERAZAO><TOMPREFIXODESC>Rua</TOMPREFIXODESC>"
         "<TOMLOGDESC>Brasil</TOMLOGDESC><LINK>http://x/?a=1&amp;amp;b=2</LINK>"
         "<SERVICOS><SERVICO><CODIGO>105</CODIGO><DESCRICAO>Dev</DESCRICAO>"
         "<QUANTIDADE>2.00</QUANTIDADE><VALOR>250.00</VALOR></SERVICO></SERVICOS></NOTA>";
}

class TAssessorTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    // Registration precedes Preparar, which selects this provider; the settings after it reach the
    // provider through comp.Provider(), so they must come last.
    RegistrarProvedorAssessorPublico();
    Preparar(kAssessor);
    comp.Configuracoes().Geral().Emitente.WSUser = "usuario";
    comp.Configuracoes().Geral().Emitente.WSSenha = kSenha;
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;  // the loopback service demands it
  }
  void NotaPropria() {
    // Clearing first means that a repeated call leaves exactly one note, whatever an earlier
    // emission or query loaded.
    comp.NotasFiscais().Clear();
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_proprio::PreencherNota(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = "45";
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    n.NFSe().Servico.MunicipioIncidencia = 1100205;  // where the service is
    // The source of the MESCOMP 11 and ANOCOMP 2026 that the batch test expects.
    n.NFSe().Competencia = TDateTime::EncodeDateTime(2026, 11, 1, 0, 0, 0, 0);
  }
  void Consultar(const std::string& ANumero, const std::string& ALote) {
    TInfConsultaNFSe c;
    c.NumeroIniNFSe = ANumero;
    c.NumeroLote = ALote;
    comp.ConsultarNFSeGenerico(c);
  }
  // The message a request carried, parsed.
  static std::string Mensagem(const teste_nfse::TRequisicaoNFSe& q) {
    // Webxml is the element Executar puts the message in, so this gives the document without the
    // login around it.
    return teste_provedor::Parte(q.Corpo, "Webxml");
  }
};

// RFC 1321's test suite; the password as its Windows-1252 bytes, its case kept.
TEST_F(TAssessorTeste, ThePasswordDigestIsMd5InLowerCaseHex) {
  // The lengths matter as well: the 62 and 80 byte texts do not fit, with MD5's padding, in one
  // 64-byte block, so they check the handling of more than one. Comparing whole strings also
  // checks that the digits are in lower case.
  const struct {
    const char *Texto, *Md5;
  } vetores[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : vetores) EXPECT_EQ(assessorpublico::DigestSenha(comp, v.Texto), v.Md5);
  // Guards against lowering the password along with the digest.
  EXPECT_NE(assessorpublico::DigestSenha(comp, "Senha"),
            assessorpublico::DigestSenha(comp, "senha"));
  // "ç" is one byte in Windows-1252: the digest of 0xE7, not of its two UTF-8 bytes
  EXPECT_EQ(assessorpublico::DigestSenha(comp, "\xc3\xa7"), "9d5a273e0fb6aebca825009ee2363e2c");
}

// The batch over the loopback service: golden, the operation's number, the user, the digest,
// the competence of the notes, the hostile texts unchanged; the saved copies mask the password
// and its digest.
TEST_F(TAssessorTeste, TheBatchIsGoldenAndItsCopiesMaskTheDigest) {
  // Both switches are on so that copies are written to disk; the masking checks at the end need
  // files to look at.
  comp.Configuracoes().WebServices().SetSalvar(true);
  comp.Configuracoes().Geral().SetSalvar(true);
  // The blanks around 987 check that the protocol is trimmed.
  Servidor().Responder(kOperacao,
                       {TRespostaNFSe::ComEnvelope(Retorno("<Mensagem> 987 </Mensagem>"))});
  NotaPropria();
  // The notes are written before they have a batch number; the 15 given here has to show up in
  // their LOTE further down.
  comp.Emitir("15", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "987");
  const auto q = Servidor().Requisicoes(kOperacao);
  // Fatal on purpose: the lines below index q[0].
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kGolden + "AssessorPublico-lote.txt");
  EXPECT_EQ(teste_provedor::Acao(q[0]), "nfseaction/ANFSE.Execute");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "Operacao"), "1");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "Usuario"), "usuario");
  // Computed by the same function as the request's, so this shows only that the digest is sent;
  // its correctness rests on the test of the MD5 vectors.
  const std::string digest = assessorpublico::DigestSenha(comp, kSenha);
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "Senha"), digest);
  TZUZaXmlDocument d;
  // Parsing the message before comparing shows that the hostile texts survive the escaping and
  // come back identical.
  d.LoadFromXml(Mensagem(q[0]));
  proprio::No id = proprio::Filho(d.Root(), "IDENTIFICACAO");
  EXPECT_EQ(proprio::Texto(id, "MESCOMP"), "11");
  EXPECT_EQ(proprio::Texto(id, "ANOCOMP"), "2026");
  EXPECT_EQ(proprio::Texto(id, "INSCRICAO"), "12345");
  proprio::No nota = proprio::Filho(proprio::Filho(d.Root(), "NOTAS"), "NOTA");
  EXPECT_EQ(proprio::Texto(nota, "LOTE"), "15");
  EXPECT_EQ(proprio::Texto(nota, "HORAEMISSAO"), "09:30:00");
  EXPECT_EQ(proprio::Texto(nota, "LOCAL"), "D");
  EXPECT_EQ(proprio::Texto(nota, "OBSERVACAO"), teste_nfse::kTextoHostil);
  EXPECT_EQ(proprio::Texto(nota, "NOMERAZAO"), teste_nfse::kTextoHostil);
  // every saved copy: no password, no digest
  int copias = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    // Files that hold neither the envelope nor the batch are skipped, so copias counts only copies
    // of the request.
    if (t.find("Webxml") == std::string::npos && t.find("NOTAS") == std::string::npos) continue;
    ++copias;
    EXPECT_EQ(t.find(digest), std::string::npos) << e.path();
    EXPECT_EQ(t.find(Minusculas(digest)), std::string::npos) << e.path();
    // The mask is demanded only where a Senha element was saved: Executar stores the message
    // alone, without the login, so a copy may rightly have neither.
    if (t.find("Senha") != std::string::npos)
      EXPECT_NE(t.find(TRAZeROVaZ::kMascaraSegredo), std::string::npos) << e.path();
  }
  // Without this the loop would also pass when nothing had been saved.
  EXPECT_GE(copias, 1);
}

// How each service's replies are judged.
TEST_F(TAssessorTeste, RepliesAreJudged) {
  NotaPropria();
  // Two inconsistencies must give two errors, both with an empty code, since the service sends
  // only a text. The first text also checks that the escaped "&" is decoded.
  const std::string erros =
      "<Mensagem><NFSE><INCONSISTENCIA><ERRO>Inscrição &amp; inválida</ERRO></INCONSISTENCIA>"
      "<INCONSISTENCIA><ERRO>Lote repetido</ERRO></INCONSISTENCIA></NFSE></Mensagem>";
  // The cases common to the providers come first, then those of this dialect. The last two lists
  // in a case are the expected error codes and descriptions.
  std::vector<TCasoRetorno> emite = teste_proprio::ComunsDaMoldura();
  emite.push_back({"protocolo", Retorno("<Mensagem>987</Mensagem>"), true, {}, {}});
  emite.push_back({"inconsistências",
                   Retorno(erros),
                   false,
                   {"", ""},
                   {"Inscrição & inválida", "Lote repetido"}});
  // a message that is no protocol is no success
  emite.push_back(
      {"outra mensagem", Retorno("<Mensagem><AVISO>x</AVISO></Mensagem>"), false, {"X212"}, {}});
  // Here the protocol-like number stands outside a Mensagem, so it must not be taken as one.
  emite.push_back({"sem Mensagem", Retorno("<Outra>987</Outra>"), false, {"X212"}, {}});
  // The note is rebuilt for each case, so no case depends on what the emission before it left
  // behind.
  teste_proprio::ConferirRetornos(comp, emite, [&]() -> const TNFSeWebserviceResponse& {
    NotaPropria();
    comp.Emitir("15", TmodoEnvio::meAutomatico, false);
    return comp.WebService().Emite;
  });

  std::vector<TCasoRetorno> lote = teste_proprio::ComunsDaMoldura();
  lote.push_back(
      {"notas", Retorno("<Mensagem><NFSE>" + Nota("1") + "</NFSE></Mensagem>"), true, {}, {}});
  // Mensagem and NFSE are there but hold no NOTA and no inconsistency, so the provider adds its
  // own X203.
  lote.push_back({"sem NOTA",
                  Retorno("<Mensagem><NFSE></NFSE></Mensagem>"),
                  false,
                  {"X203"},
                  {"Não foi retornado nenhuma NFSe."}});
  // The same reply has no NOTA either, yet X203 must not appear beside the service's two errors.
  lote.push_back({"inconsistências", Retorno(erros), false, {"", ""}, {}});
  // X999 comes from the exception CarregarNotas throws when there is no Mensagem, unlike the X212
  // of the emission.
  lote.push_back({"sem Mensagem", Retorno("<Outra/>"), false, {"X999"}, {}});
  teste_proprio::ConferirRetornos(comp, lote, [&]() -> const TNFSeWebserviceResponse& {
    comp.ConsultarLoteRps("", "15");
    return comp.WebService().ConsultaLoteRps;
  });

  std::vector<TCasoRetorno> cancela = teste_proprio::ComunsDaMoldura();
  // Success needs only an NFSE without INCONSISTENCIA; the OK element itself is not looked at.
  cancela.push_back(
      {"cancelada", Retorno("<Mensagem><NFSE><OK>1</OK></NFSE></Mensagem>"), true, {}, {}});
  cancela.push_back({"recusada", Retorno(erros), false, {"", ""}, {}});
  // Mensagem is present without an NFSE, so nothing confirms the cancellation and the generic X209
  // is reported.
  cancela.push_back({"nada", Retorno("<Mensagem>?</Mensagem>"), false, {"X209"}, {}});
  // Switched off so that a cancellation is judged by its own reply, with no query following it.
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  teste_proprio::ConferirRetornos(comp, cancela, [&]() -> const TNFSeWebserviceResponse& {
    TInfCancelamento c;
    c.NumeroNFSe = "1";
    // The RPS number, batch and reason are all given because the request is not built if any is
    // missing, and no reply would be judged.
    c.NumeroRps = 45;
    c.NumeroLote = "15";
    c.MotCancelamento = teste_nfse::kTextoHostil;
    comp.CancelarNFSe(c);
    return comp.WebService().CancelaNFSe;
  });
}

// Three notes of a query reply loaded, each matched by its number, and saved.
TEST_F(TAssessorTeste, TheQueryLoadsEveryNote) {
  // The list starts empty, so the three notes counted below can only come from the reply.
  comp.NotasFiscais().Clear();
  teste_proprio::TRespostasDiretas d;
  d.Respostas = {
      Retorno("<Mensagem><NFSE>" + Nota("1") + Nota("2") + Nota("3") + "</NFSE></Mensagem>")};
  d.Instalar(comp);
  // Asks for number 2 but is answered with three notes: all are loaded, not just the one asked
  // for.
  Consultar("2", "15");
  const TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  ASSERT_EQ(comp.NotasFiscais().Count(), 3);
  // The second note in document order, whose number gives the verification code CV2.
  const TNFSe& n = comp.NotasFiscais()[1].NFSe();
  EXPECT_EQ(n.Numero, "2");
  EXPECT_EQ(n.CodigoVerificacao, "CV2");
  EXPECT_EQ(n.DataEmissao.IsoDateTime(), "2026-12-02T10:00:00");
  EXPECT_EQ(n.Competencia.IsoDateTime(), "2026-12-01T00:00:00");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Tom & Filhos");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua Brasil");
  // Two unescapings are at work: the XML parser leaves "&amp;" in the text and the reader turns it
  // into "&".
  EXPECT_EQ(n.Link, "http://x/?a=1&b=2");
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.Servico.Valores.OutrasRetencoes, teste_proprio::D("3"));
  // 500 less the 25 withheld; the 3 of other withholdings does not reduce it.
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, teste_proprio::D("475"));
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, teste_proprio::D("500"));
  ASSERT_EQ(d.Enviados.size(), 1u);
  // Operation 4 is the note query; the batch query, with the same reply format, would send 3.
  EXPECT_EQ(teste_provedor::Parte(d.Enviados[0], "Operacao"), "4");
  TZUZaXmlDocument m;
  m.LoadFromXml(teste_provedor::Parte(d.Enviados[0], "Webxml"));
  EXPECT_EQ(proprio::Texto(proprio::Filho(m.Root(), "IDENTIFICACAO"), "SEQUENCIA"), "2");
  // The replies object is local to the test, so the hook must be released before it goes out of
  // scope.
  comp.OnTransmit = nullptr;
}

// Missing inputs: their error, nothing sent.
TEST_F(TAssessorTeste, MissingInputsSendNothing) {
  // No reply is prepared because none should be needed; Enviados records whatever would have gone
  // out.
  teste_proprio::TRespostasDiretas d;
  d.Instalar(comp);
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  comp.ConsultarLoteRps("", "");
  EXPECT_EQ(Erros(comp.WebService().ConsultaLoteRps), "X111 Número do Lote não informado.|");
  // Each call lacks one input, so each of the two checks is reached on its own: first the batch,
  // then the number.
  Consultar("2", "");
  EXPECT_EQ(comp.WebService().ConsultaNFSe.Erros[0].Codigo, "X111");
  Consultar("", "15");
  EXPECT_EQ(comp.WebService().ConsultaNFSe.Erros[0].Codigo, "X108");
  const struct {
    // Each row leaves out one input and fills the others, so the code expected can come only from
    // that input's check.
    int Rps;
    const char *Lote, *Motivo, *Codigo;
  } cancelamentos[] = {{0, "15", "Erro", "X102"}, {45, "", "Erro", "X111"}, {45, "15", "", "X110"}};
  for (const auto& c : cancelamentos) {
    TInfCancelamento i;
    i.NumeroNFSe = "1";
    i.NumeroRps = c.Rps;
    i.NumeroLote = c.Lote;
    i.MotCancelamento = c.Motivo;
    comp.CancelarNFSe(i);
    // Fatal, because the next line reads the first error.
    ASSERT_GE(comp.WebService().CancelaNFSe.Erros.Count(), 1) << c.Codigo;
    EXPECT_EQ(comp.WebService().CancelaNFSe.Erros[0].Codigo, c.Codigo);
  }
  // Checked once at the end, so it covers the batch query, the note queries and the cancellations
  // together.
  EXPECT_TRUE(d.Enviados.empty());
  comp.OnTransmit = nullptr;
}

// The writer's edge cases, then the RPS read back.
TEST_F(TAssessorTeste, WriterEdgeCasesAndReadBack) {
  NotaPropria();
  TNFSe& n = comp.NotasFiscais()[0].NFSe();
  n.DataEmissao = TDateTime::EncodeDateTime(2026, 3, 1, 0, 0, 0, 0);
  // Zero and missing are different things: PIS is written as 0.00 but gets no withholding flag,
  // while the 1.5 of COFINS is written as 1.50 and flagged "S".
  n.Servico.Valores.ValorPis = teste_proprio::D("0");
  n.Servico.Valores.ValorCofins = teste_proprio::D("1.5");
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  // Ten items are added to the two the note already has, hence the 12 SERVICO elements expected
  // below.
  for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New().Descricao = "Item";
  comp.NotasFiscais()[0].GerarXML();
  // A copy is kept because the note is generated again further down, and this first text is the
  // one read back at the end.
  const std::string x = comp.NotasFiscais()[0].XmlRps();
  TZUZaXmlDocument d;
  d.LoadFromXml(x);
  proprio::No r = d.Root();
  EXPECT_EQ(proprio::Texto(r, "DATAEMISSAO"), "01/03/2026");
  EXPECT_EQ(proprio::Texto(r, "HORAEMISSAO"), "00:00:00");  // midnight is a time
  EXPECT_EQ(proprio::Texto(r, "PIS"), "0.00");
  EXPECT_EQ(proprio::Filho(r, "RETPIS"), nullptr);
  EXPECT_EQ(proprio::Texto(r, "COFINS"), "1.50");
  EXPECT_EQ(proprio::Texto(r, "RETCOFINS"), "S");
  EXPECT_EQ(proprio::Texto(r, "RETIDO"), "S");
  // With the service in the municipality set by NotaPropria, the elements for a service elsewhere
  // are left out; the next block covers the opposite case.
  EXPECT_EQ(proprio::Filho(r, "UFFORA"), nullptr);
  EXPECT_EQ(proprio::Filhos(proprio::Filho(r, "SERVICOS"), "SERVICO").size(), 12u);
  const std::string alertas = comp.NotasFiscais()[0].Alertas();
  EXPECT_NE(alertas.find("#54"), std::string::npos) << alertas;
  // A zero time must not be taken for a missing one, so midnight raises no alert for the field.
  EXPECT_EQ(alertas.find("HORAEMISSAO"), std::string::npos) << alertas;
  // elsewhere: the place of service written
  n.Servico.MunicipioIncidencia = 4205407;
  // The state goes with the new municipality; together they turn LOCAL from "D" into "F" and bring
  // in MUNICIPIOFORA.
  n.Servico.UFPrestacao = "SC";
  comp.NotasFiscais()[0].GerarXML();
  d.LoadFromXml(comp.NotasFiscais()[0].XmlRps());
  EXPECT_EQ(proprio::Texto(d.Root(), "LOCAL"), "F");
  EXPECT_EQ(proprio::Texto(d.Root(), "MUNICIPIOFORA"), "4205407");
  // read back: the note's path (the text holds NOTA), the shared elements come back
  TNotaFiscal& lida = comp.NotasFiscais().New();
  // x predates the change of municipality, but none of the fields compared below was touched by
  // it.
  ASSERT_TRUE(lida.LerXML(x));
  EXPECT_EQ(lida.NFSe().NumeroLote, n.NumeroLote);
  EXPECT_EQ(lida.NFSe().IdentificacaoRps.Numero, "45");
  EXPECT_EQ(lida.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(lida.NFSe().Servico.Valores.ValorCofins, teste_proprio::D("1.5"));
  // Only elements with the same name in the RPS and the note are compared. The taker's, for
  // example, are CPFCNPJ in one and TOMCPFCNPJ in the other, so they would not come back by this
  // path.
  EXPECT_EQ(lida.NFSe().Servico.Valores.ValorDeducoes, n.Servico.Valores.ValorDeducoes);
}

// Dates in the dialect's own format, whatever the machine's locale.
TEST(AssessorPublicoDatas, DatesAreReadInTheirOwnFormat) {
  // Day and month are both valid as either, so swapping them would give February 12th and fail
  // here.
  EXPECT_EQ(assessorpublico::LerDataHora("02/12/2026", "10:05:09").IsoDateTime(),
            "2026-12-02T10:05:09");
  EXPECT_EQ(assessorpublico::LerDataHora("02/12/2026", "").IsoDateTime(), "2026-12-02T00:00:00");
  // Each text fails at a different point: no slashes at the fixed positions, a two-digit year, day
  // 32, month 13 and no text at all. The time is good throughout, so only the date can cause the
  // zero.
  for (const char* d : {"2026-12-02", "12/02/26", "32/01/2026", "01/13/2026", ""})
    EXPECT_TRUE(assessorpublico::LerDataHora(d, "10:00:00").IsZero()) << d;
  // The reverse case: a good date is given up when the time beside it is malformed, instead of
  // falling back to midnight.
  EXPECT_TRUE(assessorpublico::LerDataHora("02/12/2026", "10h00").IsZero());
}

}  // namespace
