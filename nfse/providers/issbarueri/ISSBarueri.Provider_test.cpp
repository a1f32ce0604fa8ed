/*
 * Checks the text layouts in both directions, then the provider that carries them over SOAP. The
 * layout tests turn one sample note into remittance records and compare cuts of the text; the
 * reader tests hand return text or XML to the note reader and inspect the note it fills. The
 * fixture tests run the component against a loopback server with prepared replies, and look at the
 * request sent, the response object and the component's notes. The sample note and the sample
 * return record share RPS 123, so a change to either moves the expectations of several tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/issbarueri/ISSBarueri.Provider.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/SaidaComando.h"

// Barueri's remittance file, read back by an independent cut script (widths, trailer count and
// totals, fields by position), written and read back, and the return file's hostile forms.

namespace {

const std::string kPastaBR =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/issbarueri/testdata/";

// Built from text so that a value such as 12.345 does not pass through a binary double, where the
// half cent that the rounding case depends on would not be exact.
TDecimal DBR(const char* s) { return TDecimal::FromString(s); }

// The base note that each layout case changes in one or two places. The expected texts hold its
// values literally: 1234.56 appears as 123456 cents, and the document 11222333000181 at the end of
// its field.
TNFSe NotaBR() {
  TNFSe n;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.IdentificacaoRps.Serie = "1";
  n.IdentificacaoRps.Numero = "123";
  n.DataEmissaoRps = TDateTime::EncodeDateTime(2026, 12, 1, 10, 30, 0, 0);
  n.Servico.CodigoTributacaoMunicipio = "123456789";
  n.Servico.Valores.ValorServicos = DBR("1234.56");
  n.Servico.Discriminacao = "Servico de teste";
  // The four withholding flags are set to no explicitly, so that a case which wants a withholding
  // record has to switch its own flag on.
  for (TnfseSimNao* f : {&n.Servico.Valores.RetidoIr, &n.Servico.Valores.RetidoPis,
                         &n.Servico.Valores.RetidoCofins, &n.Servico.Valores.RetidoCsll})
    *f = TnfseSimNao::snNao;
  n.Tomador.RazaoSocial = "Tomador Ltda";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Tomador.Endereco.UF = "SP";
  return n;
}

// Each record gets a CR LF, the last one included, because RegistrosRemessa returns the lines
// without their ends. The emission test compares its decoded attachment with this same form, byte
// for byte.
std::string Juntar(const std::vector<std::string>& l) {
  std::string r;
  for (const std::string& x : l) r += x + "\r\n";
  return r;
}

// The cut script over the note's file, the fields asked for; "FALHA: ..." when it objects.
std::string Posicoes(const TNFSe& n, const std::string& campos) {
  // The process id keeps test processes that run at the same time from writing over each other's
  // file. Within one process the name is reused, which works because each call removes the file
  // before it returns.
  const std::string f =
      (std::filesystem::temp_directory_path() / ("barueri-" + std::to_string(::getpid()) + ".txt"))
          .string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the script opens the file. Binary mode keeps the CR LF pairs as they were written on any
  // platform.
  std::ofstream(f, std::ios::binary) << Juntar(issbarueri::RegistrosRemessa(n));
  std::string r;
  // If the shell cannot be started the result stays empty, which differs from every expected text,
  // so the case fails instead of passing unnoticed.
  if (FILE* p = ::popen(("bash " + kPastaBR + "posicoes.sh " + f + " " + campos).c_str(), "r")) {
    char b[4096];
    while (std::fgets(b, sizeof b, p)) r += b;
    ::pclose(p);
  }
  std::filesystem::remove(f);
  return r;
}

TEST(ISSBarueriRemessa, FieldsStandWhereTheLayoutPutsThem) {
  // Campos lists cuts as record:first-last, counted from 1 with both ends included, and Esperado
  // holds one line per cut. For example 2:464-478 is the 15 positions of record 2 that carry
  // 1234.56 as 000000000123456. Mudar is a plain function pointer, so the lambdas of the cases
  // cannot capture anything.
  struct TCasoBR {
    const char* Nome;
    void (*Mudar)(TNFSe&);
    std::string Campos, Esperado;
  };
  // Long inputs show where a field ends. The address of 74 x followed by yz starts at position
  // 254, so the y falls on 328, the last of 75 places, the z is dropped and 329 is already blank.
  // In the line break case both CR LF and a bare LF become a single "|". The half cent of 12.345
  // goes up to 1235, in record 2 and in the trailer total alike.
  const std::vector<TCasoBR> casos = {
      {"normal", [](TNFSe&) {}, "1:2-8 1:15-25 2:1-6 2:7-25 2:26-40 2:464-478",
       "1:2-8=1234567\n1:15-25=00000000123\n2:1-6=2RPS  \n2:7-25=1        0000000123\n"
       "2:26-40=20261201000000E\n2:464-478=000000000123456\n"},
      {"RPS de 8 digitos fica inteiro", [](TNFSe& n) { n.IdentificacaoRps.Numero = "12345678"; },
       "1:15-25 2:16-25", "1:15-25=00012345678\n2:16-25=0012345678\n"},
      {"CNPJ", [](TNFSe&) {}, "2:504-518", "2:504-518=211222333000181\n"},
      {"CPF com brancos", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735"; },
       "2:504-518", "2:504-518=1   11144477735\n"},
      {"endereco longo cortado nos dois blocos",
       [](TNFSe& n) { n.Tomador.Endereco.Endereco = std::string(74, 'x') + "yz"; },
       "2:253-254 2:328-329 2:653-654", "2:253-254=2x\n2:328-329=y \n2:653-654=y \n"},
      {"quebra de linha na discriminacao",
       [](TNFSe& n) { n.Servico.Discriminacao = "linha 1\r\nlinha 2\nfim"; }, "2:971-990",
       "2:971-990=linha 1|linha 2|fim \n"},
      {"fracao de centavo arredonda",
       [](TNFSe& n) { n.Servico.Valores.ValorServicos = DBR("12.345"); }, "2:464-478 9:9-23",
       "2:464-478=000000000001235\n9:9-23=000000000001235\n"},
      {"retencao retida e nao retida",
       [](TNFSe& n) {
         // Only the income tax leaves a record: 3, the code 01 and 10.00 as 15 digits of cents.
         // The trailer then reads 94, a 9 followed by the count 4, which covers records 1, 2, the
         // single 3 and the trailer itself.
         n.Servico.Valores.ValorIr = DBR("10");
         n.Servico.Valores.RetidoIr = TnfseSimNao::snSim;
         n.Servico.Valores.ValorPis = DBR("5");                // not withheld: in no total
         n.Servico.Valores.RetidoCofins = TnfseSimNao::snSim;  // withheld but zero: no record
       },
       "3:1-18 9:1-8", "3:1-18=301000000000001000\n9:1-8=94      \n"},
      {"duas linhas de itens: quantidade inteira",
       [](TNFSe& n) {
         // With two items the field takes the whole part of the first quantity: 3.7 gives 000003.
         // Rounding it would give 4, and adding the second item would give 4.7, so this value
         // tells the three ways apart.
         n.Servico.ItemServico.New().Quantidade = DBR("3.7");
         n.Servico.ItemServico.New().Quantidade = DBR("1");
       },
       "2:458-463", "2:458-463=000003\n"},
      {"um item: quantidade 1", [](TNFSe& n) { n.Servico.ItemServico.New().Quantidade = DBR("5"); },
       "2:458-463", "2:458-463=000001\n"},
      {"tomador fora do municipio, vias publicas",
       [](TNFSe& n) {
         // With these two changes position 253 reads 1, where the address case, which touches
         // neither setting, reads 2.
         n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaMunicipio;
         n.Servico.PrestadoEmViasPublicas = true;
       },
       "2:252-253 2:499-503", "2:252-253=21\n2:499-503=2   2\n"},
      {"cancelada",
       [](TNFSe& n) {
         // The cut runs from position 40: C, the code 02 at 41-42, the note number 15 from 43, the
         // series E at 50, the date at 55-62 and the reason from 63, of which the cut shows eight
         // characters. The date is the note's DataEmissao, 30 November, not the RPS date of 1
         // December.
         n.StatusRps = TStatusRPS::srCancelado;
         n.CodigoCancelamento = "02";
         n.Numero = "15";
         n.SeriePrestacao = "E";
         n.DataEmissao = TDateTime::EncodeDate(2026, 11, 30);
         n.MotivoCancelamento = "Dados incorretos";
       },
       "2:40-70", "2:40-70=C0215     E    20261130Dados in\n"},
  };
  // Every case starts from a fresh note, so the order of the table does not matter.
  for (const TCasoBR& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSe n = NotaBR();
    c.Mudar(n);
    EXPECT_EQ(Posicoes(n, c.Campos), c.Esperado);
  }
}

TEST(ISSBarueriRemessa, CancellationHeaderCarriesDateAndMilliseconds) {
  TNFSe n = NotaBR();
  n.StatusRps = TStatusRPS::srCancelado;
  // The first 14 characters are the record type, the 7-digit registration and a 6-character mark;
  // the file number is the rest. For a normal note it is the RPS number padded with zeros to 11
  // digits. Here it comes from the clock, so the test fixes its length, its being all digits and
  // the year.
  const std::string id = issbarueri::RegistrosRemessa(n)[0].substr(14);
  ASSERT_EQ(id.size(), 11u);
  EXPECT_TRUE(EhNumerico(id));
  EXPECT_EQ(id.substr(0, 4), std::to_string(TDateTime::Now().Year()));
}

TEST(ISSBarueriRemessa, AccentedTextCountsCharacters) {
  TNFSe n = NotaBR();
  n.Tomador.RazaoSocial = "Ação" + std::string(70, 'x');
  const std::vector<std::string> l = issbarueri::RegistrosRemessa(n);
  // Widths are in characters, not bytes. The ç and the ã take two bytes each, so a record of 1970
  // characters occupies 1972 bytes; padding by bytes would shift every field after the name by two
  // places.
  EXPECT_EQ(TamanhoUTF8(l[1]), 1970u);
  EXPECT_EQ(l[1].size(), 1972u);
}

// A return record 2 of the municipality: note 654321 of RPS 123, taker and a description with
// the "|" line mark.
std::string Retorno2(const std::string& AHora = "143015") {
  using issbarueri::CampoTexto;
  // The fields are laid end to end, so widening one moves all that follow. The reader finds the
  // note number at 7-12, the date at 13-20, the time at 21-26 and the code at 27-50. The "2SC" at
  // 65-67 stands for taxed outside the municipality, ISS withheld and cancelled, as the reading
  // test expects. The record ends before position 1970, with no error codes.
  std::string l = "2RPS  " + CampoTexto("654321", 6) + "20261201" + CampoTexto(AHora, 6) +
                  CampoTexto("ABCD1234", 24) + CampoTexto("1", 4) + CampoTexto("0000000123", 10) +
                  "2SC" + "20261205" + std::string(18, ' ') + CampoTexto("11222333000181", 14) +
                  CampoTexto("Tomador Ltda", 100) + CampoTexto("Rua A", 100) + CampoTexto("10", 9) +
                  CampoTexto("", 20) + CampoTexto("Centro", 40) + CampoTexto("Barueri", 40) + "SP" +
                  CampoTexto("06401000", 8) + CampoTexto("Brasil", 50) + CampoTexto("a@b.c", 152) +
                  CampoTexto("linha 1|linha 2", 1000);
  return l;
}

// Reads any text, fixed-width or XML, into a new note. Each call also checks that the reader ends
// up classifying the text as an issued note, the hostile ones included. Exceptions pass through to
// the caller, which the tests of bad input rely on.
TNFSe Ler(const std::string& ATexto) {
  TNFSe n;
  TNFSeR_ISSBarueri r(nullptr, n);
  r.Arquivo = ATexto;
  r.LerXml();
  EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
  return n;
}

TEST(ISSBarueriRetorno, ReadsTheRecordsOfAReturnFile) {
  // Record 3 holds quantity 000002, a 60-character description, the service code, the unit price
  // 000000000010000 (100.00) and the rate 0500 (5.00). Each record 4 is a two-digit code with 15
  // digits of cents: 01 brings 10.00 and 99 brings 2.50. The last line has a type the reader
  // passes over.
  const std::string f = "11234567PMB00200000000123\r\n" + Retorno2() + "\r\n" +
                        "3000002Consultoria" + std::string(49, ' ') + "123456789" +
                        "000000000010000" + "0500\r\n" + "401000000000001000\r\n" +
                        "499000000000000250\r\n" + "5 ignorada\r\n";
  const TNFSe n = Ler(f);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "1234567");
  EXPECT_EQ(n.Numero, "654321");
  EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2026, 12, 1, 14, 30, 15, 0));
  EXPECT_EQ(n.CodigoVerificacao, "ABCD1234");
  // The fixed-width form keeps the leading zeros of the RPS number, so whoever matches it with a
  // held note must allow for 0000000123 against 123.
  EXPECT_EQ(n.IdentificacaoRps.Numero, "0000000123");
  EXPECT_EQ(n.TipoTributacaoRPS, TTipoTributacaoRPS::ttTribforaMun);
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.Endereco.xPais, "Brasil");
  EXPECT_EQ(n.Servico.Discriminacao, "linha 1\r\nlinha 2");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico[0].Quantidade, TDecimal(2));
  EXPECT_EQ(n.Servico.ItemServico[0].ValorUnitario, DBR("100"));
  EXPECT_EQ(n.Servico.Valores.Aliquota, DBR("5"));
  // The value of code 01 is stored twice, on the note and on the current item, while that of code
  // 99 is expected in the item's total.
  EXPECT_EQ(n.Servico.Valores.ValorIr, DBR("10"));
  EXPECT_EQ(n.Servico.ItemServico[0].ValorIRRF, DBR("10"));
  EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, DBR("2.5"));
}

TEST(ISSBarueriRetorno, HostileReturnFilesNeverCrash) {
  struct TCasoR {
    const char* Nome;
    std::string Texto;
  };
  const std::vector<TCasoR> casos = {
      {"registro 4 antes do 3", "401000000000001000\r\n"},
      {"linhas vazias", "\r\n\r\n1\r\n"},
      {"registro 2 curto", "2RPS  12"},
      {"hora em branco", Retorno2("")},
      {"valores que nao sao numeros", "3abcdef\r\n4xxyyyy"},
      {"CompNfe sem Nfe", "<CompNfe></CompNfe>"},
      {"resposta sem grupos", "<ConsultarNfeServPrestadoResposta/>"},
  };
  for (const TCasoR& c : casos) {
    SCOPED_TRACE(c.Nome);
    EXPECT_NO_THROW(Ler(c.Texto));
  }
  // Not crashing is not enough: a record 4 with no item before it must still leave its 10.00 on
  // the note, and a blank time must keep the date, at midnight. Text that is completely empty is
  // the one input here that must throw.
  EXPECT_EQ(Ler("401000000000001000").Servico.Valores.ValorIr, DBR("10"));
  EXPECT_EQ(Ler(Retorno2("")).DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_THROW(Ler(""), std::exception);
}

TEST(ISSBarueriRetorno, ReadsAnIssuedNoteInXml) {
  const TNFSe n = Ler(
      "<CompNfe><Nfe><InfNFe><NumeroNfe>15</NumeroNfe><CodigoVerificacao>XYZ</CodigoVerificacao>"
      "<DataEmissao>2026-12-01T14:30:15</DataEmissao><ValoresNfe><Aliquota>2</Aliquota>"
      "<ValorIss>9</ValorIss></ValoresNfe><DeclaracaoPrestacaoServico>"
      "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero> 123 </Numero>"
      "</IdentificacaoRps></Rps><Servico><ValorServicos>100.50</ValorServicos><Discriminacao>"
      "Teste &amp; cia</Discriminacao></Servico><TomadorServico><IdentificacaoTomador><CpfCnpj>"
      "<Cpf>11144477735</Cpf></CpfCnpj></IdentificacaoTomador></TomadorServico>"
      "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico><CancelamentoNFe>"
      "<DataCancelamento>2026-12-02</DataCancelamento><MotivoCancelamento>erro"
      "</MotivoCancelamento></CancelamentoNFe></InfNFe></Nfe></CompNfe>");
  EXPECT_EQ(n.Numero, "15");
  EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDateTime(2026, 12, 1, 14, 30, 15, 0));
  // Blanks around the number in the XML are trimmed.
  EXPECT_EQ(n.IdentificacaoRps.Numero, "123");
  // the service element holds the values: its (missing) rate and tax overwrite ValoresNfe's
  EXPECT_EQ(n.Servico.Valores.ValorServicos, DBR("100.5"));
  EXPECT_EQ(n.Servico.Valores.Aliquota, TDecimal(0));
  EXPECT_EQ(n.Servico.Discriminacao, "Teste & cia");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11144477735");
  // There is no status element in this XML; the note counts as cancelled because the cancellation
  // group is present.
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(n.MotivoCancelamento, "erro");
}

// --- provider against the loopback service -----------------------------------------------------

const teste_provedor::TAlvo kBR{TnfseProvedor::proISSBarueri, TVersaoNFSe::ve100, "ISSBarueri",
                                "br", 3505708};

// Wraps the content in the operation's Response and Result elements. The default namespace is
// declared on the outer one, so the content inherits it without prefixes.
std::string ResultadoBR(const std::string& AOperacao, const std::string& AConteudo) {
  const std::string ns = issbarueri::kNameSpace;
  return "<" + AOperacao + "Response xmlns=\"" + ns + "\"><" + AOperacao + "Result>" + AConteudo +
         "</" + AOperacao + "Result></" + AOperacao + "Response>";
}

class TBarueriTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  // The provider is registered before Preparar receives kBR, which names it. The test environment
  // is the default because there the batch query ends with the return file; in production it goes
  // on to fetch the note's page, which has its own test.
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorISSBarueri();
    Preparar(kBR);
    comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  }
  // Adds a note to the component and returns the held note itself, so a test can go on changing
  // it, as the cancellation test does with Numero. The default RPS is the one that Retorno2
  // answers for. The accents and the awkward text make an escaping or byte-counting error show up
  // in the request.
  TNFSe& Nota(const std::string& ARps = "123") {
    TNotaFiscal& n = comp.NotasFiscais().New();
    n.NFSe() = NotaBR();
    n.NFSe().IdentificacaoRps.Numero = ARps;
    n.NFSe().Tomador.RazaoSocial = std::string("Ação ") + teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    return n.NFSe();
  }
  // The one request of the operation: its message (the CDATA of MensagemXML).
  std::string Mensagem(const std::string& AOperacao) {
    // Counts all requests of the operation so far, so it has to be called before the test sends
    // the same operation again. A test that sends two, such as the cancellation one, reads the
    // list itself. With no request it returns an empty text and lets the test go on to its other
    // checks.
    const auto q = Servidor().Requisicoes(AOperacao);
    EXPECT_EQ(q.size(), 1u);
    return q.empty() ? "" : teste_provedor::Parte(q[0].Corpo, "MensagemXML");
  }
};

TEST_F(TBarueriTeste, EmissionStatusAndDownloadRoundTrip) {
  const std::string ns = issbarueri::kNameSpace;
  Servidor().Responder("NFeLoteEnviarArquivo",
                       {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
                           "NFeLoteEnviarArquivo",
                           "<ListaMensagemRetorno><Codigo>OK200</Codigo></ListaMensagemRetorno>"
                           "<ProtocoloRemessa>P-77</ProtocoloRemessa>"))});
  Nota("123");
  Nota("124");
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeWebserviceResponse& e = comp.WebService().Emite;
  // The reply carries a message with code OK200, which must not count as an error.
  EXPECT_TRUE(e.Sucesso);
  EXPECT_EQ(e.Protocolo, "P-77");
  const std::string m = Mensagem("NFeLoteEnviarArquivo");
  // both files, one after the other, the accent as two UTF-8 bytes
  std::string esperado;
  // The expected file is built with the same RegistrosRemessa that the provider's layout comes
  // from, so this test proves the joining, encoding and transport, while the positions are proved
  // by the cut script.
  for (TNotaFiscal& n : comp.NotasFiscais())
    esperado += Juntar(issbarueri::RegistrosRemessa(n.NFSe()));
  EXPECT_NE(esperado.find("Ação"), std::string::npos);
  EXPECT_EQ(m, "<NFeLoteEnviarArquivo xmlns=\"" + ns +
                   "\"><InscricaoMunicipal>12345</InscricaoMunicipal><CPFCNPJContrib>"
                   "11222333000181</CPFCNPJContrib><NomeArquivoRPS>Rps-0123.txt</NomeArquivoRPS>"
                   "<ApenasValidaArq>false</ApenasValidaArq><ArquivoRPSBase64>" +
                   CodificarBase64(esperado) + "</ArquivoRPSBase64></NFeLoteEnviarArquivo>");
  // Python's decoder gives the files back byte for byte
  const teste_nfse::TArquivoTeste b64(TextoEntre(m, "<ArquivoRPSBase64>", "</ArquivoRPSBase64>"));
  // With validate=True the decoder rejects characters outside the Base64 alphabet, such as line
  // breaks, instead of skipping them.
  EXPECT_EQ(teste::SaidaDoComando("python3 -c 'import base64,sys; sys.stdout.buffer.write("
                                  "base64.b64decode(open(sys.argv[1]).read(), validate=True))' " +
                                  b64.Nome),
            esperado);
  const auto q = Servidor().Requisicoes("NFeLoteEnviarArquivo");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "VersaoSchema"), "1");
  teste_nfse::TArquivoTeste envelope(q[0].Corpo);
  EXPECT_EQ(teste_rede::Executar({"xmllint", "--noout", envelope.Nome}), 0);

  // status: the return file's name
  Servidor().Responder(
      "NFeLoteStatusArquivo",
      {teste_nfse::TRespostaNFSe::ComCorpo(
          ResultadoBR("NFeLoteStatusArquivo",
                      "<ListaNfeArquivosRPS><DataEnvioArq>2026-12-01T10:00:00</DataEnvioArq>"
                      "<CodigoRemessa>123</CodigoRemessa><NomeArqRetorno>RET-1.txt"
                      "</NomeArqRetorno><SituacaoArq>1</SituacaoArq></ListaNfeArquivosRPS>"))});
  comp.ConsultarSituacao("P-77", "");
  const TNFSeWebserviceResponse& s = comp.WebService().ConsultaSituacao;
  EXPECT_TRUE(s.Sucesso);
  // The response's protocol is now the name of the return file rather than the P-77 that was asked
  // about, and it is the value the download below has to be given.
  EXPECT_EQ(s.Protocolo, "RET-1.txt");
  EXPECT_EQ(s.DescSituacao, "Arquivo Importado");
  EXPECT_NE(Mensagem("NFeLoteStatusArquivo").find("<ProtocoloRemessa>P-77</ProtocoloRemessa>"),
            std::string::npos);

  // download: the return file's note goes into the note of its RPS
  const std::string retorno = "11234567PMB00200000000123\r\n" + Retorno2() + "\r\n";
  Servidor().Responder("NFeLoteBaixarArquivo",
                       {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
                           "NFeLoteBaixarArquivo", "<ArquivoRPSBase64>" + CodificarBase64(retorno) +
                                                       "</ArquivoRPSBase64>"))});
  comp.ConsultarLoteRps("RET-1.txt", "");
  const TNFSeWebserviceResponse& b = comp.WebService().ConsultaLoteRps;
  EXPECT_TRUE(b.Sucesso);
  EXPECT_EQ(b.NumeroNota, "654321");
  // Protocolo changes meaning again: after the download it holds the note's verification code. The
  // link is empty because this is the test environment.
  EXPECT_EQ(b.Protocolo, "ABCD1234");
  EXPECT_TRUE(b.Link.empty());
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "654321");
}

TEST_F(TBarueriTeste, ReturnFileErrorsAndRepliesOfEachService) {
  // codes after position 1970, separated by ";": one line each, with the table's texts
  std::string l2 = Retorno2();
  // Pads the record so that the codes start right at position 1971. The text is plain ASCII, so
  // counting bytes gives the same place as counting characters.
  l2.resize(1970, ' ');
  const std::string retorno = "11234567PMB00200000000123\r\n" + l2 + "204;205 999\r\n";
  Servidor().Responder("NFeLoteBaixarArquivo",
                       {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
                           "NFeLoteBaixarArquivo", "<ArquivoRPSBase64>" + CodificarBase64(retorno) +
                                                       "</ArquivoRPSBase64>"))});
  Nota();
  comp.ConsultarLoteRps("RET-1.txt", "");
  const TNFSeWebserviceResponse& b = comp.WebService().ConsultaLoteRps;
  EXPECT_FALSE(b.Sucesso);
  // Three errors come from "204;205 999", so a blank separates codes as well as the semicolon. The
  // last code is not in the table and gets the fallback text.
  ASSERT_EQ(b.Erros.Count(), 3);
  EXPECT_EQ(b.Erros[0].Codigo, "204");
  EXPECT_EQ(b.Erros[1].Descricao, "Número de RPS já enviado");
  EXPECT_EQ(b.Erros[2].Descricao, "Desconhecido");
  // The record does carry note number 654321, but a file with error codes must not be copied into
  // the held note.
  EXPECT_TRUE(comp.NotasFiscais()[0].NFSe().Numero.empty());

  struct TCasoS {
    const char* Nome;
    std::string Corpo;
    bool Sucesso;
    std::string Codigos;
  };
  const std::vector<TCasoS> casos = {
      {"sem lista", "<Outro/>", true, "X201"},
      {"mensagem",
       "<ListaMensagemRetorno><Codigo>E1</Codigo><Mensagem>m</Mensagem>"
       "</ListaMensagemRetorno>",
       false, "E1 X201"},
  };
  for (const TCasoS& c : casos) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder(
        "NFeLoteStatusArquivo",
        {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR("NFeLoteStatusArquivo", c.Corpo))});
    comp.ConsultarSituacao("P-77", "");
    const TNFSeWebserviceResponse& s = comp.WebService().ConsultaSituacao;
    std::string codigos;
    for (const auto& x : s.Erros) codigos += (codigos.empty() ? "" : " ") + x.Codigo;
    // A message from the service does not stop the analysis: in the second case E1 is followed by
    // X201, because the file list is absent there too.
    EXPECT_EQ(codigos, c.Codigos);
  }
}

TEST_F(TBarueriTeste, CancellationChangesTheNoteOnlyWhenAccepted) {
  TInfCancelamento ic;
  comp.CancelarNFSe(ic);
  std::string codigos;
  for (const auto& x : comp.WebService().CancelaNFSe.Erros) codigos += x.Codigo + " ";
  // An empty request reports all its problems at once, in this order, instead of stopping at the
  // first.
  EXPECT_EQ(codigos, "X108 X109 X110 X002 ");

  Nota("7").Numero = "15";
  ic.NumeroNFSe = "99";  // a note the component does not hold
  ic.CodCancelamento = "02";
  ic.MotCancelamento = teste_nfse::kTextoHostil;
  comp.CancelarNFSe(ic);
  EXPECT_FALSE(comp.WebService().CancelaNFSe.Sucesso);
  // The refusal happens before anything is sent, and neither this call nor the empty one counts
  // among the two requests checked at the end.
  EXPECT_TRUE(Servidor().Requisicoes("NFeLoteEnviarArquivo").empty());

  // The two replies are used in order: the first cancellation is refused with E9, the second is
  // accepted with a protocol.
  Servidor().Responder("NFeLoteEnviarArquivo",
                       {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
                            "NFeLoteEnviarArquivo",
                            "<ListaMensagemRetorno><Codigo>E9</Codigo><Mensagem>recusado"
                            "</Mensagem></ListaMensagemRetorno>")),
                        teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
                            "NFeLoteEnviarArquivo", "<ProtocoloRemessa>C-1</ProtocoloRemessa>"))});
  ic.NumeroNFSe = "15";
  comp.CancelarNFSe(ic);
  EXPECT_FALSE(comp.WebService().CancelaNFSe.Sucesso);
  // After the refusal the held note must still be normal, so that the same cancellation can be
  // tried again, as the next call does.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().StatusRps, TStatusRPS::srNormal);
  ic.NumeroRps = 7;
  comp.CancelarNFSe(ic);
  EXPECT_TRUE(comp.WebService().CancelaNFSe.Sucesso);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().StatusRps, TStatusRPS::srCancelado);
  const auto q = Servidor().Requisicoes("NFeLoteEnviarArquivo");
  ASSERT_EQ(q.size(), 2u);
  const std::string m = teste_provedor::Parte(q[1].Corpo, "MensagemXML");
  EXPECT_NE(m.find("<NomeArquivoRPS>Rps-Canc-7.txt</NomeArquivoRPS>"), std::string::npos);
  const std::string b64 = TextoEntre(m, "<ArquivoRPSBase64>", "</ArquivoRPSBase64>");
  const std::string arquivo = DecodificarBase64(b64);
  // Record 1 has 25 characters and a CR LF, so record 2 starts at offset 27; 39 more reach its
  // position 40. There stand the C of a cancelled note and the code 02.
  EXPECT_EQ(arquivo.substr(27 + 39, 3), "C02");
}

TEST_F(TBarueriTeste, NotesReceivedReplaceTheComponentsNotes) {
  Nota("900");
  Servidor().Responder(
      "ConsultaNFeRecebidaPeriodo",
      {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
           "ConsultaNFeRecebidaPeriodo",
           "<ListaMensagemRetorno><Codigo>OK200</Codigo></ListaMensagemRetorno><ListaNfe>"
           "<CompNfe><Nfe><InfNFe><NumeroNfe>31</NumeroNfe></InfNFe></Nfe></CompNfe>"
           "<CompNfe><Nfe><InfNFe><NumeroNfe>32</NumeroNfe></InfNFe></Nfe></CompNfe>"
           "<CompNfe/></ListaNfe>")),
       teste_nfse::TRespostaNFSe::ComCorpo(
           ResultadoBR("ConsultaNFeRecebidaPeriodo",
                       "<ListaMensagemRetorno><Codigo>E5</Codigo><Mensagem>"
                       "sem notas</Mensagem></ListaMensagemRetorno>"))});
  comp.ConsultarNFSeServicoTomadoPorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                                            TDateTime::EncodeDate(2026, 12, 31));
  const TNFSeWebserviceResponse& r = comp.WebService().ConsultaNFSe;
  EXPECT_TRUE(r.Sucesso);
  // Note 900 is gone, and the three notes are 31, 32 and one for the empty CompNfe element, which
  // still counts as an entry.
  ASSERT_EQ(comp.NotasFiscais().Count(), 3);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "31");
  EXPECT_NE(Mensagem("ConsultaNFeRecebidaPeriodo")
                .find("<DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-31</DataFinal>"),
            std::string::npos);
  comp.ConsultarNFSeServicoTomadoPorPeriodo(TDateTime::EncodeDate(2026, 12, 1),
                                            TDateTime::EncodeDate(2026, 12, 31));
  std::string codigos;
  for (const auto& x : comp.WebService().ConsultaNFSe.Erros) codigos += x.Codigo + " ";
  // The service's own message comes first, then X203 for the missing list. The count of zero shows
  // that the notes of the earlier query are dropped even when the new one fails.
  EXPECT_EQ(codigos, "E5 X203 ");
  EXPECT_EQ(comp.NotasFiscais().Count(), 0);
}

TEST_F(TBarueriTeste, InProductionTheNoteIsDownloadedFromItsPage) {
  comp.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  Nota();
  // The new code has eight characters like the one it replaces, so the fields after it keep their
  // positions. Its ampersand and blank are there to test the escaping in the address.
  std::string l2 = SubstituirTexto(Retorno2(), "ABCD1234", "AB&CD 12");
  const std::string retorno = "11234567PMB00200000000123\r\n" + l2 + "\r\n";
  Servidor().Responder("NFeLoteBaixarArquivo",
                       {teste_nfse::TRespostaNFSe::ComCorpo(ResultadoBR(
                           "NFeLoteBaixarArquivo", "<ArquivoRPSBase64>" + CodificarBase64(retorno) +
                                                       "</ArquivoRPSBase64>"))});
  teste_nfse::TRespostaNFSe pagina;
  // The page answers with a bare XML document, so it is set as the whole reply instead of going
  // through ResultadoBR.
  pagina.Envelope =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><ConsultarNfeServPrestadoResposta>"
      "<ListaNfeServPrestado><CompNfeServPrestado><NfeServPrestado><InfNfeServPrestado>"
      "<NumeroNfe>654321</NumeroNfe><CodigoVerificacao>AB&amp;CD 12</CodigoVerificacao>"
      "</InfNfeServPrestado></NfeServPrestado></CompNfeServPrestado></ListaNfeServPrestado>"
      "</ConsultarNfeServPrestadoResposta>";
  Servidor().Responder("xmlNFe.ashx", {pagina});
  comp.ConsultarLoteRps("RET-1.txt", "");
  const TNFSeWebserviceResponse& b = comp.WebService().ConsultaLoteRps;
  std::string erros;
  for (const auto& e : b.Erros) erros += e.Codigo + " " + e.Descricao + "\n";
  EXPECT_TRUE(b.Sucesso) << erros;
  // The code is percent-encoded in the link: the ampersand becomes %26 and the blank %20. Left as
  // it is, the ampersand would end the parameter after AB.
  EXPECT_EQ(b.Link, Servidor().Base() +
                        "/nfe/xmlNFe.ashx?codigoautenticidade=AB%26CD%2012&numdoc=11222333000181");
  const auto q = Servidor().Requisicoes("xmlNFe.ashx");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Metodo, "GET");
  // The page writes the ampersand as an XML entity, and the note must hold the plain character.
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "AB&CD 12");
}

// Barueri's city of the built-in services table selects the provider, with its addresses.
TEST(ISSBarueriTabela, TheCitySelectsTheProviderThroughTheServicesTable) {
  // This test does not use the fixture, so it has to register the provider itself.
  RegistrarProvedorISSBarueri();
  for (const bool producao : {true, false}) {
    SCOPED_TRACE(producao);
    // A new component for each environment keeps the addresses of one pass from reaching the
    // other.
    TRAZeROVaZ comp;
    comp.Configuracoes().WebServices().SetAmbiente(producao ? TpcnTipoAmbiente::taProducao
                                                            : TpcnTipoAmbiente::taHomologacao);
    comp.Configuracoes().Geral().SetCodigoMunicipio(3505708);
    const TGeralConfNFSe& g = comp.Configuracoes().Geral();
    EXPECT_EQ(g.Provedor(), TnfseProvedor::proISSBarueri);
    comp.SetProvedor(g.Provedor(), g.Versao());
    // The cast proves that the city code led to this provider's class and not just to the right
    // enumeration value. The addresses are only read here; no request is sent.
    auto* p = dynamic_cast<TRAVeZAZaProviderISSBarueri*>(comp.Provider().get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ObterUrlServico(TMetodo::tmRecepcionar),
              producao ? "https://www.barueri.sp.gov.br/nfeservice/wsrps.asmx?wsdl"
                       : "https://testeeiss.barueri.sp.gov.br/nfeservice/wsrps.asmx?wsdl");
  }
}

}  // namespace
