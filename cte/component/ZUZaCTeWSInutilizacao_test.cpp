#include "cte/component/ZUZaCTeWSInutilizacao.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/component/ZUZaCTeImpressao.h"
#include "cte/component/pcteInutCTe.h"
#include "cte/component/testsupport/DACTeFixtures.h"
#include "cte/model/testsupport/CTeExemplo.h"
#include "dfe/core/testsupport/CaixaPostalTeste.h"
#include "dfe/core/testsupport/ErroTeste.h"
#include "dfe/core/testsupport/SefazFixture.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/SaidaComando.h"

namespace cte {
namespace {

using teste::Falha;
using teste_sefaz::TRespostaSefaz;

const std::string kWsdl = "http://www.portalfiscal.inf.br/cte/wsdl/";
// At 37 characters it clears the minimum of 15, so a case that uses it fails for some other
// reason.
const std::string kJust = "Numeracao pulada por falha no sistema";
// A script run with python3 that recomputes the identifier from a saved file and prints "ok" or
// "erro" with it.
const std::string kReferencia =
    std::string(TESSALY_SOURCE_DIR) + "/cte/component/testsupport/inutilizacao_referencia.py";

// The service table, one path for each service and version, so the path of a request shows which
// entry was chosen. The CTeOS section has no addresses and refers to the CTe one. MT lists the
// register query alone, under one path for both versions.
std::vector<std::string> Tabela(const std::string& base) {
  return {"[CTe_SP_H]",
          "CTeInutilizacao_3.00=" + base + "/cte/inut3",
          "CTeInutilizacao_4.00=" + base + "/cte/inut4",
          "CTeConsultaCadastro_3.00=" + base + "/cte/cad3",
          "CTeConsultaCadastro_4.00=" + base + "/cte/cad4",
          "[CTeOS_SP_H]",
          "Usar=CTe_SP_H",
          "[CTe_MT_H]",
          "CTeConsultaCadastro_3.00=" + base + "/cte/cad-mt",
          "CTeConsultaCadastro_4.00=" + base + "/cte/cad-mt"};
}

// The content of the first element `nome` of a request body.
std::string Conteudo(const std::string& corpo, const std::string& nome) {
  // The start tag is matched by its beginning, so attributes such as xmlns do not matter, but a
  // longer name with the same beginning would match too. The end is the last closing tag, which
  // keeps nested content whole. If the element is absent, the positions wrap round and the whole
  // body comes back, so a comparison with the expected content still fails.
  const size_t a = corpo.find("<" + nome);
  const size_t b = corpo.find('>', a);
  const size_t f = corpo.rfind("</" + nome + ">");
  return corpo.substr(b + 1, f - b - 1);
}

class TCTeInutilizacaoTest : public teste_sefaz::TSefazFixture {
 protected:
  // The base SetUp comes first, because Sefaz() is used right after it. The table must be in
  // Params before CarregarParamsServicos reads it.
  void SetUp() override {
    TSefazFixture::SetUp();
    Sefaz().Apontar(c);
    c.Configuracoes().WebServices().Params() = Tabela(Sefaz().Base());
    c.CarregarParamsServicos(false);
    c.Configuracoes().Arquivos().SetPathInu(Sefaz().Pasta() + "/docs/inu");
    // Without this the voiding would still fill NomeArquivo but write no file for the tests to
    // read.
    c.Configuracoes().Arquivos().SetSalvar(true);
  }
  TZUZaCTe c;
};

// Layout 4.00 through the service set: 102 writes a processed voiding that validates against
// its official schema, whose signature verifies and whose identifier and request an independent
// script rebuilds; the same range again answers 682, writes the file and is an error.
TEST_F(TCTeInutilizacaoTest, Inutilizacao102E682Em400) {
  // Version 4.00 is reached through WebServices(), since the component's own Inutilizar refuses
  // it, as the end of this test shows.
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Sefaz().Lembrar();
  TCTeInutilizacao& inu = c.WebServices().Inutilizacao();
  // The punctuated CNPJ, the padded justification and the four-digit year are given on purpose:
  // the request must come out with bare digits, trimmed text and the year 26.
  c.WebServices().Inutiliza("11.222.333/0001-81", "  " + kJust + " ", 2026, 57, 1, 10, 12);
  // Read in pieces: ID, state 35, CNPJ 11222333000181, model 57, series 001, first number
  // 000000010, last number 000000012. That makes 2+2+14+2+3+9+9 = 41 characters, and the year is
  // not among them.
  EXPECT_EQ(inu.ID, "ID351122233300018157001000000010000000012");
  EXPECT_EQ(inu.ID.size(), 41u);
  EXPECT_EQ(inu.cStat, 102);
  EXPECT_EQ(inu.Protocolo, "135260000000001");
  const auto r = Sefaz().Requisicoes("inutCTe");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Caminho, "/cte/inut4");
  EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + kWsdl + "CteInutilizacao/cteInutilizacaoCT\"");
  // In 4.00 the envelope goes out without a SOAP header; the 3.00 test below expects one.
  EXPECT_EQ(r[0].Corpo.find("Header"), std::string::npos);
  // The body must carry exactly the message held by the object, because any change after signing
  // would break the signature.
  EXPECT_EQ(Conteudo(r[0].Corpo, "cteDadosMsg"), inu.DadosMsg());

  const std::string digitos = inu.ID.substr(2);
  std::string pasta = c.Configuracoes().Arquivos().GetPathInu();
  if (pasta.back() != '/') pasta += '/';
  EXPECT_EQ(inu.NomeArquivo, pasta + digitos + "-procInutCTe.xml");
  EXPECT_EQ(teste_rede::LerArquivo(inu.NomeArquivo), inu.XML_procInutCTe);
  // An empty result means that the schema found nothing wrong.
  EXPECT_EQ(ValidarNoEsquemaCTe(inu.XML_procInutCTe, "procInutCTe_v4.00.xsd"), "");
  // xmlsec1 has to be told that Id on infInut is an identifier, or it cannot resolve the
  // signature's reference. Exit code 0 means that the signature verifies against the test
  // authority.
  EXPECT_EQ(teste_rede::Executar({"xmlsec1", "--verify", "--id-attr:Id", "infInut", "--trusted-pem",
                                  teste_rede::Pki().P("ca.pem"), inu.NomeArquivo}),
            0);
  EXPECT_EQ(teste::SaidaDoComando("python3 -S '" + kReferencia + "' '" + inu.NomeArquivo + "'"),
            "ok " + inu.ID + "\n");

  // the referee is no rubber stamp: a file whose Id is one digit off fails it
  const std::string alterado = Sefaz().Pasta() + "/docs/alterado.xml";
  std::string texto = inu.XML_procInutCTe;
  // Keeps the first 40 characters and turns the final 2 into a 3, at the first place where the
  // identifier occurs.
  texto.replace(texto.find(inu.ID), inu.ID.size(), inu.ID.substr(0, 40) + "3");
  teste_rede::GravarArquivo(alterado, texto);
  EXPECT_EQ(teste::SaidaDoComando("python3 -S '" + kReferencia + "' '" + alterado + "'"),
            "erro: Id " + inu.ID.substr(0, 40) + "3, esperado " + inu.ID + "\n");

  // the stored file reads back
  TinutCTe lido;
  ASSERT_TRUE(lido.LerXML(inu.NomeArquivo));
  EXPECT_EQ(lido.ID, inu.ID);
  EXPECT_EQ(lido.nCTIni, 10);
  EXPECT_EQ(lido.nCTFin, 12);
  // The file holds two digits, though 2026 was asked for.
  EXPECT_EQ(lido.ano, 26);
  EXPECT_EQ(lido.xJust, kJust);
  EXPECT_EQ(lido.RetInutCTe.cStat, 102);
  EXPECT_EQ(lido.RetInutCTe.nProt, "135260000000001");

  // Both voidings have the same identifier and thus the same file name. With the first file gone,
  // the read further down can succeed only if the 682 answer wrote it again.
  std::filesystem::remove(inu.NomeArquivo);
  // Bare digits here and punctuation in the first call denote the same CNPJ, so the range counts
  // as a repeat.
  EXPECT_EQ(Falha([&] { c.WebServices().Inutiliza("11222333000181", kJust, 2026, 57, 1, 10, 12); }),
            "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao "
            "[nProt:135260000000001]");
  EXPECT_EQ(inu.cStat, 682);
  EXPECT_EQ(teste_rede::LerArquivo(inu.NomeArquivo), inu.XML_procInutCTe);
  EXPECT_EQ(ValidarNoEsquemaCTe(inu.XML_procInutCTe, "procInutCTe_v4.00.xsd"), "");

  // the component's own operation refuses 4.00 before any call
  Sefaz().Limpar();
  EXPECT_EQ(Falha([&] { c.Inutilizar("11222333000181", kJust, 2026, 1, 20, 21); }),
            "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  EXPECT_TRUE(Sefaz().Requisicoes().empty());
}

// A voiding whose answer was lost may have left; sent again, SEFAZ answers 682 with the first
// protocol, and the processed file holds it.
TEST_F(TCTeInutilizacaoTest, RespostaPerdidaEReenvioCom682) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  Sefaz().Lembrar();
  // Two answers in order for the same request: the voiding is registered but its answer is lost,
  // then the next one is delivered.
  Sefaz().Responder("inutCTe", {TRespostaSefaz::DaMemoria(true), TRespostaSefaz::DaMemoria()});
  TCTeInutilizacao& inu = c.WebServices().Inutilizacao();
  EXPECT_THROW(c.WebServices().Inutiliza("11222333000181", kJust, 26, 57, 1, 30, 31),
               EZEVaVArException);
  // The caller is told that the request may have gone out, which is the cue to send it again
  // rather than assume that nothing happened.
  EXPECT_EQ(inu.FalhaEnvio(), TFalhaEnvio::ffPodeTerSaido);
  // With no answer there is nothing to join to the request, so no processed voiding exists yet.
  EXPECT_TRUE(inu.XML_procInutCTe.empty());
  EXPECT_THROW(c.WebServices().Inutiliza("11222333000181", kJust, 26, 57, 1, 30, 31),
               EZEVaVArException);
  // The second call also raises, but as a rejection that did arrive, so it is not a sending
  // failure.
  EXPECT_EQ(inu.FalhaEnvio(), TFalhaEnvio::ffNenhuma);
  EXPECT_EQ(inu.cStat, 682);
  EXPECT_EQ(inu.xMotivo,
            "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao "
            "[nProt:135260000000001]");
  EXPECT_EQ(teste_rede::LerArquivo(inu.NomeArquivo), inu.XML_procInutCTe);
  // The protocol belongs to the voiding whose answer never came back; the repeat is how it is
  // recovered.
  EXPECT_NE(inu.XML_procInutCTe.find("<nProt>135260000000001</nProt>"), std::string::npos);
}

// In layout 3.00 the component voids the configured model's range with the SOAP header; with
// separation by CNPJ the file goes under the voiding's CNPJ.
TEST_F(TCTeInutilizacaoTest, InutilizarEm300ComCabecalho) {
  // Layout 3.00 is the one in which the component's own Inutilizar is allowed to go out.
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  c.Configuracoes().Arquivos().SetSepararPorCNPJ(true);
  // Inutilizar takes no model argument. This setting is what puts 67 into the identifier and the
  // request.
  c.Configuracoes().Geral().SetModeloDF(TModeloCTe::moCTeOS);
  Sefaz().Lembrar();
  // The year is already in two digits here, and first and last number are equal: a range of one
  // number is valid.
  ASSERT_TRUE(c.Inutilizar("11222333000181", kJust, 26, 2, 5, 5));
  const auto r = Sefaz().Requisicoes("inutCTe");
  ASSERT_EQ(r.size(), 1u);
  // The CTeOS section sends the lookup on to the CTe section, so model 67 uses the same address as
  // model 57.
  EXPECT_EQ(r[0].Caminho, "/cte/inut3");
  EXPECT_EQ(Conteudo(r[0].Corpo, "cteCabecMsg"), "<cUF>35</cUF><versaoDados>3.00</versaoDados>");
  // State 35, the CNPJ, then 67, series 002 and 000000005 twice.
  EXPECT_EQ(c.WebServices().Inutilizacao().ID, "ID351122233300018167002000000005000000005");
  EXPECT_NE(r[0].Corpo.find("<mod>67</mod><serie>2</serie><nCTIni>5</nCTIni><nCTFin>5</nCTFin>"),
            std::string::npos);
  const std::string nome = c.WebServices().Inutilizacao().NomeArquivo;
  // The CNPJ appears as a folder of its own in the path, because separation is on.
  EXPECT_NE(nome.find("/11222333000181/"), std::string::npos) << nome;
  EXPECT_TRUE(std::filesystem::exists(nome)) << nome;
}

// Whatever would not say what the operator asked for is refused before signing and sending:
// a value wider than its field is never cut, a range upside down never leaves.
TEST_F(TCTeInutilizacaoTest, PedidosInvalidosRecusadosAntesDeAssinar) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
  // Each row breaks one rule and gives the exact text expected. " Falha sistema " is 15 characters
  // as typed but 13 once trimmed, so it shows that the trimmed text is what counts. Series 1000
  // and number 1234567890 also stretch the identifier past 41 characters, hence two alerts each.
  // Year 2100 becomes 100, too wide for its field, but gives a single alert as the identifier
  // holds no year. The range from 9 to 3 fits every width and fails on order alone.
  const struct {
    const char* name;
    std::string cnpj, just;
    int ano, modelo, serie, ini, fim;
    std::string erro;
  } casos[] = {
      {"justificativa so de espacos", "11222333000181", "     ", 26, 57, 1, 1, 1,
       "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletrônico"},
      {"justificativa de 14 caracteres", "11222333000181", " Falha sistema ", 26, 57, 1, 1, 1,
       "A Justificativa para Inutilização de numeração do Conhecimento Eletrônico deve ter no "
       "minimo 15 caracteres"},
      {"CNPJ com digito errado", "11.222.333/0001-82", kJust, 26, 57, 1, 1, 1,
       "CNPJ: 11222333000182, inválido."},
      {"modelo que nao e de CT-e", "11222333000181", kJust, 26, 58, 1, 1, 1, "Modelo Inválido: 58"},
      {"final menor que o inicial", "11222333000181", kJust, 26, 57, 1, 9, 3,
       "Inutilização de numeração recusada:\r\n"
       "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut "
       "Id=\"ID351122233300018157001000000009000000003\"> ID:DP13/nCTFin(Numero final) - O numero "
       "final não pode ser menor que o inicial."},
      {"numero com dez digitos", "11222333000181", kJust, 26, 57, 1, 1, 1234567890,
       "Inutilização de numeração recusada:\r\n"
       "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut "
       "Id=\"ID3511222333000181570010000000011234567890\"> ID:DP04/ID() - ID de inutilização "
       "inválido.\r\n"
       "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut "
       "Id=\"ID3511222333000181570010000000011234567890\"> ID:DP13/nCTFin(Numero final) - Tamanho "
       "maior que o máximo permitido [1234567890]."},
      {"serie com quatro digitos", "11222333000181", kJust, 26, 57, 1000, 1, 1,
       "Inutilização de numeração recusada:\r\n"
       "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut "
       "Id=\"ID3511222333000181571000000000001000000001\"> ID:DP04/ID() - ID de inutilização "
       "inválido.\r\n"
       "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut "
       "Id=\"ID3511222333000181571000000000001000000001\"> ID:DP11/serie(Série do Documento "
       "Fiscal) - Tamanho maior que o máximo permitido [1000]."},
      {"ano de tres digitos", "11222333000181", kJust, 2100, 57, 1, 1, 1,
       "Inutilização de numeração recusada:\r\n"
       "TAG:<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut "
       "Id=\"ID351122233300018157001000000001000000001\"> ID:DP08/ano(Ano) - Tamanho maior que o "
       "máximo permitido [100]."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    const std::string erro = Falha(
        [&] { c.WebServices().Inutiliza(k.cnpj, k.just, k.ano, k.modelo, k.serie, k.ini, k.fim); });
    EXPECT_EQ(erro, k.erro);
    // The list is never emptied inside the loop, so each check covers this case and those before
    // it.
    EXPECT_TRUE(Sefaz().Requisicoes().empty());
  }
}

// A register answer with status 111 and one CNPJ. The numeric state follows the letters: 51 for
// MT, 35 for anything else.
std::string RetConsCad(const std::string& uf) {
  return "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
         "<verAplic>SEFAZ-TESTE</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma "
         "ocorrencia</xMotivo><UF>" +
         uf + "</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-12-15T10:00:00-03:00</dhCons><cUF>" +
         (uf == "MT" ? "51" : "35") + "</cUF></infCons></retConsCad>";
}

// The register query has no SOAP header; MT reads its message under consultaCadastro, wrapped
// once in nfeDadosMsg; another state under nfeDadosMsg alone.
TEST_F(TCTeInutilizacaoTest, ConsultaCadastroEmbrulhaUmaVezParaMT) {
  // In this layout the MT wrapping applies; layout 2.00 would send the bare message.
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  const std::string ns = "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4";
  // The expected message, with %UF% replaced in each case. It has no IE element, which also shows
  // that setting the CNPJ dropped the IE.
  const std::string cons =
      "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.00\"><infCons><xServ>"
      "CONS-CAD</xServ><UF>%UF%</UF><CNPJ>11222333000181</CNPJ></infCons></ConsCad>";
  // The state is given once in small letters: it must be recognised as MT for the address and the
  // wrapping, yet go into the message as typed.
  const struct {
    const char* name;
    const char* uf;
    std::string corpo, caminho;
  } casos[] = {
      {"MT em minusculas", "mt",
       "<consultaCadastro xmlns=\"" + ns + "\"><nfeDadosMsg>" +
           SubstituirTexto(cons, "%UF%", "mt") + "</nfeDadosMsg></consultaCadastro>",
       "/cte/cad-mt"},
      {"SP", "SP",
       "<nfeDadosMsg xmlns=\"" + ns + "\">" + SubstituirTexto(cons, "%UF%", "SP") +
           "</nfeDadosMsg>",
       "/cte/cad3"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // Both cases use one component, so the earlier request is dropped to let the count of one
    // below hold for each.
    Sefaz().Limpar();
    // Both cases get an answer from MT. In the SP case cUF must then be 51, which shows that it
    // comes from the answer and not from the configured state.
    Sefaz().Responder("ConsCad", {TRespostaSefaz::ComCorpo(RetConsCad("MT"))});
    TCTeConsultaCadastro& cad = c.WebServices().ConsultaCadastro();
    cad.UF = k.uf;
    // Set first so that SetCNPJ has something to clear.
    cad.SetIE("1234567");
    cad.SetCNPJ("11222333000181");
    EXPECT_TRUE(cad.IE().empty());
    ASSERT_TRUE(cad.Executar());
    EXPECT_EQ(cad.cStat, 111);
    EXPECT_EQ(cad.cUF, 51);
    const auto r = Sefaz().Requisicoes("ConsCad");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Caminho, k.caminho);
    // The table gives no action, so this is the one built by default from the service name.
    EXPECT_EQ(r[0].Cabecalho("SOAPAction"), "\"" + ns + "/consultaCadastro\"");
    EXPECT_EQ(r[0].Corpo.find("Header"), std::string::npos);
    // Compares the entire body, so a second nfeDadosMsg or any stray element would fail.
    EXPECT_EQ(Conteudo(r[0].Corpo, "soap12:Body"), k.corpo);
  }
}

}  // namespace

namespace {

// An answer with no range, CNPJ or protocol, as a refusal looks: status and reason are all that it
// says about the request.
std::string RetInutCTe(int cStat, const std::string& xMotivo) {
  return "<retInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infInut>"
         "<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF></infInut></retInutCTe>";
}

}  // namespace

// The voiding Inutilizar just made is what the component's DACTE prints and what it mails: the
// PDF names the range, the CNPJ, the protocol and the justification; the e-mail carries it with
// the processed voiding. The same range again (682) prints the range asked for with SEFAZ's
// answer; a refused voiding leaves nothing to print, not the earlier one.
TEST_F(TCTeInutilizacaoTest, AInutilizacaoFeitaEImpressaEEnviada) {
  c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
  Sefaz().Lembrar();
  TZUZaCTeDACTEFR dacte;
  // Keeps the print from opening a preview, so the test runs unattended.
  dacte.MostraPreview = false;
  dacte.FastFileInutilizacao = std::string(TESSALY_SOURCE_DIR) + "/Report/DACTE_INUTILIZACAO.fr3";
  dacte.SetPathPDF(Sefaz().Pasta() + "/pdf");
  c.SetDACTE(&dacte);
  ASSERT_TRUE(c.Inutilizar("11.222.333/0001-81", kJust, 2026, 3, 40, 45));
  // A reference to the component's own object, so after each later voiding it shows the new
  // result.
  const TCTeInutilizacao& inu = c.WebServices().Inutilizacao();
  // The digits name the PDF and both attachments, and are looked for in the printed text.
  const std::string digitos = SomenteNumeros(inu.ID);
  ASSERT_TRUE(c.FonteDACTE().Inutilizacao.has_value());
  // The print source must hold the same XML that was saved, since the e-mail below takes its
  // attachment from there.
  EXPECT_EQ(c.FonteDACTE().Inutilizacao->XML, inu.XML_procInutCTe);
  c.ImprimirInutilizacaoPDF();
  const std::string pdf = Sefaz().Pasta() + "/pdf/" + digitos + "-procInutCTe.pdf";
  EXPECT_EQ(dacte.ArquivoPDF(), pdf);
  std::string texto = teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
  // The text is extracted from the PDF, so these checks cover what a reader sees: title,
  // identifier, formatted CNPJ, justification, protocol and the notice of the test environment.
  for (const std::string& t : {std::string("INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E"), digitos,
                               std::string("11.222.333/0001-81"), kJust, inu.Protocolo,
                               std::string("HOMOLOGAÇÃO - SEM VALOR FISCAL")})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  teste_email::TCaixaPostal caixa;
  c.SetMAIL(&caixa.Mail);
  const std::vector<std::string> anexos = {dacte.ArquivoPDF()};
  // The two null arguments leave out optional parts; the PDF goes as a listed file and the XML as
  // text with its own file name.
  c.EnviarEmail("contador@exemplo.com.br", "Inutilização " + digitos, nullptr, nullptr, &anexos,
                &c.FonteDACTE().Inutilizacao->XML, digitos + "-procInutCTe.xml");
  // The listing fixes the order as well: the XML attachment comes before the PDF.
  EXPECT_EQ(caixa.Mensagem(),
            "From: Empresa Teste <nfe@empresa.com.br>\n"
            "To: contador@exemplo.com.br\n"
            "Subject: Inutilização " +
                digitos +
                "\n"
                "multipart/mixed\n"
                "  text/xml attachment " +
                digitos +
                "-procInutCTe.xml\n"
                "  application/pdf attachment " +
                digitos + "-procInutCTe.pdf\n");
  // Content is compared too, as the listing shows just names and types.
  EXPECT_EQ(caixa.Anexo(digitos + "-procInutCTe.xml"), inu.XML_procInutCTe);
  EXPECT_EQ(caixa.Anexo(digitos + "-procInutCTe.pdf"), teste_rede::LerArquivo(pdf));

  // the same range again: SEFAZ says it was voided before
  EXPECT_THROW(c.Inutilizar("11222333000181", kJust, 2026, 3, 40, 45), EZEVaVArException);
  ASSERT_TRUE(c.FonteDACTE().Inutilizacao.has_value());
  // Refers to the value inside the optional, so it must not be used after the next voiding, which
  // empties it.
  const TDACTeInutilizacao& d = *c.FonteDACTE().Inutilizacao;
  EXPECT_EQ(d.cStat, 682);
  EXPECT_EQ(d.Id, inu.ID);
  EXPECT_EQ(d.CNPJ, "11222333000181");
  EXPECT_EQ(d.Serie, 3);
  // The request said 2026; the stored value is 2026 - 2000 = 26.
  EXPECT_EQ(d.ano, 26);
  EXPECT_EQ(d.nCTIni, 40);
  EXPECT_EQ(d.nCTFin, 45);
  EXPECT_EQ(d.xJust, kJust);
  EXPECT_EQ(d.XML, inu.XML_procInutCTe);
  // The second print has the same name, so the old PDF is removed to make sure that the text read
  // next comes from the new one.
  std::filesystem::remove(pdf);
  c.ImprimirInutilizacaoPDF();
  texto = teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
  EXPECT_NE(texto.find("Ja existe pedido de Inutilizacao"), std::string::npos) << texto;

  // a refusal: nothing to print
  Sefaz().Responder(
      "inutCTe",
      {TRespostaSefaz::ComCorpo(RetInutCTe(241, "Rejeicao: Um numero da faixa ja foi utilizado"))});
  // Status 241 is neither 102 nor 682, so nothing is stored after the print source was emptied at
  // the start of the call.
  EXPECT_EQ(Falha([&] { c.Inutilizar("11222333000181", kJust, 2026, 3, 46, 47); }),
            "Rejeicao: Um numero da faixa ja foi utilizado");
  EXPECT_FALSE(c.FonteDACTE().Inutilizacao.has_value());
  // With the source empty, printing raises its own message instead of producing a form for the
  // earlier range.
  EXPECT_EQ(ErroDACTe([&] { c.ImprimirInutilizacaoPDF(); }), "INUTILIZAÇÃO não foi assinalada.");
}
}  // namespace cte
