#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/nfsebrasil/NFSeBrasil.Provider.h"

// NFSeBrasil against the loopback service: each operation's request byte for byte (no package
// of its own is at hand for xmllint, and it signs nothing), the issuer's identification on
// every call with the hash kept out of saved files, its reply dialect (errors, alerts, notes),
// the RPS written and read back, and its notes read (dates day first, both amount forms). No
// city of the services table names it yet, so no test selects it through the table.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;
using teste_provedor::TCaso;

const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/nfsebrasil/testdata/";
const std::string kRespostas = kPasta + "respostas/";
const TAlvo kAlvo{TnfseProvedor::proNFSeBrasil, TVersaoNFSe::ve100, "NFSeBrasil", "nfsebrasil",
                  4205407};
const std::string kChave = "Hash&ABC<9F>";
const std::string kOp = "tm_lote_rps_service.";

class TNFSeBrasilTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorNFSeBrasil();
    Preparar(kAlvo);
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = kChave;
    // the loopback service demands a client certificate; the request's bytes do not change
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // One reply for every operation.
  void Responder(const std::string& ATexto) {
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(ATexto)});
  }
  std::string Arquivo(const std::string& ANome) {
    return Resposta(kRespostas, "nfsebrasil-" + ANome);
  }
  // The reply of that operation with its return text replaced (escaped as the server does).
  std::string Envelope(const std::string& AOp, const std::string& ATexto) {
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><ns1:" +
           kOp + AOp + "Response xmlns:ns1=\"urn:loterpswsdl\"><return>" + EscaparXml(ATexto) +
           "</return></ns1:" + kOp + AOp + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  }
  void Emitir(int ARps, TmodoEnvio AModo = TmodoEnvio::meLoteAssincrono) {
    comp.NotasFiscais().Clear();
    for (int i = 0; i < ARps; ++i) CarregarNota(i % 3);
    comp.Emitir("1", AModo, false);
  }
};

// Each operation: its request byte for byte, the bare value or the escaped batch in its
// parameter, the issuer's identification after it (the hash in lower case, escaped), the
// SOAPAction of the operation; no saved file holds the hash in any case.
TEST_F(TNFSeBrasilTeste, RequestsAreGoldenAndCarryTheIssuer) {
  const std::vector<std::pair<TCaso, std::string>> casos = {
      {{"lote", kOp + "importarLoteRPS", "enviar", "xml", "", ""}, ""},
      {{"consulta-lote", kOp + "consultarLoteRPS", "lote", "protocolo", "", ""}, "1234567"},
      {{"por-rps", kOp + "consultarRPS", "rps", "numeroRPS", "", ""}, "45"},
      {{"nfse", kOp + "consultarNFSE", "nfse", "numeroNFSE", "", ""}, "123"},
      {{"cancelar", kOp + "cancelarNFSE", "cancelar", "numeroNFSE", "", ""}, "123"},
  };
  for (const auto& [c, valor] : casos) {
    const std::string m = Conferir(kAlvo, c, kRespostas, kPasta + "golden/", "");
    const auto q = Servidor().Requisicoes(c.Operacao);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(teste_provedor::Acao(q[0]), "urn:loterpswsdl#" + c.Operacao);
    if (!valor.empty()) EXPECT_EQ(m, valor);
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "codMunicipio"), "4205407");
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "cnpjPrestador"), "11222333000181");
    EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "hashValidador"), Minusculas(kChave));
  }
  for (const auto& e : fs::recursive_directory_iterator(Servidor().Docs())) {
    if (!e.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(e.path().string());
    for (const std::string& s : {kChave, Minusculas(kChave), EscaparXml(Minusculas(kChave))})
      EXPECT_EQ(t.find(s), std::string::npos) << e.path();
  }
}

// Only the asynchronous batch goes, within the batch size; LoteRps carries version 1 whatever
// the settings say; the protocol keeps its zeros and is dropped when it holds no digit.
TEST_F(TNFSeBrasilTeste, EmissionRules) {
  Responder(Arquivo("enviar"));
  Emitir(1, TmodoEnvio::meLoteSincrono);
  EXPECT_EQ(Erros(comp.WebService().Emite), "X001 Serviço não implementado pelo Provedor.|");
  comp.Provider()->ConfigGeral().NumMaxRpsEnviar = 2;
  Emitir(3);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  comp.Provider()->ConfigWebServices().VersaoDados = "9.99";
  Emitir(2);
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.Protocolo, "0001234567");
  EXPECT_EQ(r.Situacao, "1");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas[0].Descricao, "Lote em fila");
  const std::string m = teste_provedor::Parte(Servidor().Requisicoes().at(0).Corpo, "xml");
  EXPECT_EQ(m.rfind(std::string("<EnviarLoteRpsEnvio xmlns:xs=\"") + nfsebrasil::kEsquema +
                        "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><LoteRps "
                        "codMunicipio=\"4205407\" versao=\"1\" Id=\"1\"><NumeroLote>1</NumeroLote>"
                        "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                        "<QuantidadeRps>2</QuantidadeRps><ListaRps><Rps><InfRps Id=\"101\">",
                    0),
            0u)
      << m;

  Responder(Envelope("importarLoteRPS",
                     "<RespostaLoteRps><status>1</status><protocolo>---"
                     "</protocolo></RespostaLoteRps>"));
  Emitir(1);
  EXPECT_TRUE(comp.WebService().Emite.Sucesso);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "");
}

// The reply dialect: every "erro" of every "erros" an error line without code, "aviso"s alerts
// only; a batch query loads the notes until one without "xml"; the server's texts stay as
// they are after the cleaning.
TEST_F(TNFSeBrasilTeste, ReplyDialect) {
  const std::string nota =
      "<nota><xml>" + teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml") + "</xml></nota>";
  auto lote = [](const std::string& miolo) {
    return "<RespostaLoteRps><status>4</status>" + miolo + "</RespostaLoteRps>";
  };
  struct {
    const char* Nome;
    std::string Resposta, Erros;
    int Notas, Alertas;
  } casos[] = {
      {"two lists of one error",
       lote("<erros><erro>E um</erro></erros><erros><erro>E dois</erro></erros>"),
       " E um| E dois|X202 Lista de NFSe não encontrada! (ListaNfse)|", 0, 0},
      {"one list of two errors",
       lote("<erros><erro>E um</erro><erro>E dois</erro></erros><notas/>"),
       " E um| E dois|X203 Não foi retornado nenhuma NFSe.|", 0, 0},
      {"alerts are no errors",
       lote("<avisos><aviso>Atenção</aviso></avisos><notas>" +
            SubstituirTexto(nota, "{{NUMERO}}", "123") + "</notas>"),
       "", 1, 1},
      {"a note without xml stops the list",
       lote("<notas>" + SubstituirTexto(nota, "{{NUMERO}}", "201") + "<nota/>" +
            SubstituirTexto(nota, "{{NUMERO}}", "203") + "</notas>"),
       "X203 Não foi retornado nenhuma NFSe.|", 1, 0},
      {"no notes", lote(""), "X202 Lista de NFSe não encontrada! (ListaNfse)|", 0, 0},
      {"no reply element", "<Outra/>", "X201 WebService retornou um XML vazio.|", 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Responder(Envelope("consultarLoteRPS", c.Resposta));
    comp.NotasFiscais().Clear();
    comp.ConsultarLoteRps("1234567", "1");
    const TNFSeConsultaLoteRpsResponse& r = comp.WebService().ConsultaLoteRps;
    std::string erros;
    for (int i = 0; i < r.Erros.Count(); ++i)
      erros += r.Erros[i].Codigo + " " + r.Erros[i].Descricao + "|";
    EXPECT_EQ(erros, c.Erros);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    EXPECT_EQ(comp.NotasFiscais().Count(), c.Notas);
    EXPECT_EQ(r.Alertas.Count(), c.Alertas);
  }

  // the batch query of the canned reply: the note of its number, with the server's texts
  Responder(Arquivo("lote"));
  comp.NotasFiscais().Clear();
  comp.ConsultarLoteRps("1234567", "1");
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.Servico.Discriminacao, "Desenvolvimento & testes R$ 10 ]] fim");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestador &amp; Cia");
  EXPECT_EQ(comp.WebService().ConsultaLoteRps.Situacao, "4");
}

// The query by RPS: the note's number, code and day-first date; a note of another RPS is no
// success; the note query and the cancellation are read as ABRASF 1.00's.
TEST_F(TNFSeBrasilTeste, QueriesAndCancellation) {
  Responder(Arquivo("rps"));
  comp.ConsultarNFSePorRps("45", "1", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumeroNota, "123");
  EXPECT_EQ(r.CodigoVerificacao, "CV123");
  EXPECT_EQ(r.idNota, "n123");
  EXPECT_EQ(r.Protocolo, "0001234567");
  EXPECT_EQ(r.Data, TDateTime::EncodeDate(2026, 12, 2));
  comp.ConsultarNFSePorRps("46", "1", "1");
  EXPECT_FALSE(comp.WebService().ConsultaNFSeporRps.Sucesso);

  Responder(Arquivo("nfse"));
  comp.ConsultarNFSePorNumero("123");
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  Responder(Arquivo("cancelar"));
  TInfCancelamento ic;
  ic.NumeroNFSe = "123";
  ic.CodCancelamento = "1";
  comp.CancelarNFSe(ic);
  const TNFSeCancelaNFSeResponse& c = comp.WebService().CancelaNFSe;
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.RetCancelamento.DataHora, TDateTime::EncodeDateTime(2026, 12, 3, 10, 0, 0, 0));
}

// The batch end to end: sent, queried at once (no status service), the note loaded and saved.
TEST_F(TNFSeBrasilTeste, BatchEndToEnd) {
  Servidor().Responder(kOp + "importarLoteRPS", {TRespostaNFSe::ComEnvelope(Arquivo("enviar"))});
  Servidor().Responder(kOp + "consultarLoteRPS", {TRespostaNFSe::ComEnvelope(Arquivo("lote"))});
  comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  CarregarNota();
  comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(comp.WebService().Emite.Protocolo, "0001234567");
  EXPECT_EQ(Servidor().Requisicoes(kOp + "consultarLoteRPS").size(), 1u);
  EXPECT_TRUE(comp.WebService().ConsultaLoteRps.Sucesso)
      << Erros(comp.WebService().ConsultaLoteRps);
  bool salva = false;
  for (const auto& f : fs::recursive_directory_iterator(Servidor().Docs()))
    if (f.path().filename().string().find("-nfse.xml") != std::string::npos) salva = true;
  EXPECT_TRUE(salva);
}

// --- writer and reader -----------------------------------------------------------------------

// The RPS written and read back: every field the layout carries equal; the identifier is the
// RPS number as it is; the taker's name is not changed; the description's ";" become the
// marker and it is escaped for every municipality.
TEST_F(TNFSeBrasilTeste, RpsWrittenAndReadBack) {
  for (const char* cidade : {"4205407", "3304557"}) {
    SCOPED_TRACE(cidade);
    comp.NotasFiscais().Clear();
    CarregarNota();
    TNFSe& n = comp.NotasFiscais()[0].NFSe();
    n.IdentificacaoRps.Numero = "00101";
    n.Prestador.Endereco.CodigoMunicipio = cidade;
    n.Servico.Discriminacao = "linha 1;linha 2 & <3>";
    const std::string xml = comp.NotasFiscais()[0].GerarXML();
    EXPECT_EQ(n.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
    EXPECT_NE(xml.find("<InfRps Id=\"00101\">"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("xmlns="), std::string::npos) << xml;
    for (const char* ausente :
         {"<OptanteSimplesNacional>", "<IncentivadorCultural>", "<BaseCalculo>",
          "<ValorLiquidoNfse>", "<ValorIssRetido>", "<ItemListaServico>", "<Contato>"})
      EXPECT_EQ(xml.find(ausente), std::string::npos) << ausente;
    for (const char* presente : {"<ValorDeducoes>0.00</ValorDeducoes>", "<Aliquota>5.00</Aliquota>",
                                 "<DescontoCondicionado>0.00</DescontoCondicionado>",
                                 "</Endereco><Email>fiscal@cliente.com.br</Email><Telefone>"})
      EXPECT_NE(xml.find(presente), std::string::npos) << presente << "\n" << xml;

    TRAZeROVaZ outro;
    outro.SetProvedor(TnfseProvedor::proNFSeBrasil, TVersaoNFSe::ve100);
    outro.NotasFiscais().LoadFromString(xml);
    ASSERT_EQ(outro.NotasFiscais().Count(), 1);
    const TNFSe& l = outro.NotasFiscais()[0].NFSe();
    EXPECT_EQ(l.IdentificacaoRps.Numero, "00101");
    EXPECT_EQ(l.IdentificacaoRps.Serie, n.IdentificacaoRps.Serie);
    EXPECT_EQ(l.DataEmissao, n.DataEmissao);
    EXPECT_EQ(l.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(l.Servico.Discriminacao,
              "linha 1" + comp.Provider()->ConfigGeral().QuebradeLinha + "linha 2 & <3>");
    EXPECT_EQ(l.Servico.Valores.ValorServicos, n.Servico.Valores.ValorServicos);
    EXPECT_EQ(l.Servico.Valores.ValorPis, n.Servico.Valores.ValorPis);
    EXPECT_EQ(l.Servico.Valores.Aliquota, n.Servico.Valores.Aliquota);
    EXPECT_EQ(l.Servico.CodigoCnae, SomenteNumeros(n.Servico.CodigoCnae));
    EXPECT_EQ(l.Prestador.IdentificacaoPrestador.CpfCnpj,
              SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj));
    EXPECT_EQ(l.Tomador.IdentificacaoTomador.CpfCnpj,
              SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj));
    EXPECT_EQ(l.Tomador.Endereco.Endereco, n.Tomador.Endereco.Endereco);
    EXPECT_EQ(l.Tomador.Endereco.CEP, SomenteNumeros(n.Tomador.Endereco.CEP));
  }
}

// The taker group's edge cases; a name holding "&amp;" is left as the note has it.
TEST_F(TNFSeBrasilTeste, TakerGroup) {
  struct {
    const char* Nome;
    std::function<void(TDadosTomador&)> Ajuste;
    std::vector<std::string> Tem, NaoTem;
  } casos[] = {
      {"only an e-mail",
       [](TDadosTomador& t) {
         const std::string e = t.Contato.Email;
         t = TDadosTomador();
         t.Contato.Email = e;
       },
       {"<Tomador><Email>fiscal@cliente.com.br</Email><Telefone></Telefone></Tomador>"},
       {"<Endereco>", "<IdentificacaoTomador>"}},
      {"only a complement in the address",
       [](TDadosTomador& t) {
         t.Endereco = TEndereco();
         t.Endereco.Complemento = "Sala 2";
       },
       {"<IdentificacaoTomador>"},
       {"<Endereco>", "Sala 2"}},
      {"abroad",
       [](TDadosTomador& t) { t.Endereco.UF = "EX"; },
       {"<Uf>EX</Uf>"},
       {"<IdentificacaoTomador>"}},
      {"a name with an entity's text",
       [](TDadosTomador& t) { t.RazaoSocial = "Tom &amp; Cia"; },
       {"<RazaoSocial>Tom &amp;"},
       {"&amp;amp;amp;"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    comp.NotasFiscais().Clear();
    CarregarNota();
    c.Ajuste(comp.NotasFiscais()[0].NFSe().Tomador);
    const std::string xml = comp.NotasFiscais()[0].GerarXML();
    for (const std::string& t : c.Tem)
      EXPECT_NE(xml.find(t), std::string::npos) << t << "\n" << xml;
    for (const std::string& t : c.NaoTem) EXPECT_EQ(xml.find(t), std::string::npos) << t;
    if (std::string(c.Nome) == "a name with an entity's text")
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Tomador.RazaoSocial, "Tom &amp; Cia");
  }
}

// A returned note: dates day first, the competence of six digits, amounts in both forms, the
// series it carries, a zero net amount and an absent service city leaving their fields alone;
// a competence that is no year and month is refused.
TEST_F(TNFSeBrasilTeste, ReturnedNotesAreRead) {
  const std::string doc =
      SubstituirTexto(teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml"), "{{NUMERO}}", "77");
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().LoadFromString(doc);
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  const TNFSe& n = comp.NotasFiscais()[0].NFSe();
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.DataEmissao, TDateTime::EncodeDate(2026, 12, 2));
  EXPECT_EQ(n.DataEmissaoRps, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_EQ(n.Competencia, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, TDecimal::FromString("1234.56"));
  EXPECT_EQ(n.Servico.Valores.ValorPis, TDecimal::FromString("12.50"));
  EXPECT_EQ(n.Servico.Valores.ValorCofins, TDecimal::FromString("3.70"));
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, TDecimal::FromString("1218.36"));
  EXPECT_EQ(n.Servico.Valores.Aliquota, TDecimal::FromString("5"));
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Florianópolis");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "44555666000199");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Florianópolis");

  EXPECT_EQ(TNFSeR_NFSeBrasil::LerValor(""), TDecimal());
  EXPECT_EQ(TNFSeR_NFSeBrasil::LerValor("abc"), TDecimal());
  EXPECT_EQ(TNFSeR_NFSeBrasil::LerValor("1.234.567,8"), TDecimal::FromString("1234567.8"));

  const std::string serie =
      SubstituirTexto(doc, "<NumeroRps>", "<SerieRps>B</SerieRps><NumeroRps>");
  const std::string zero =
      SubstituirTexto(SubstituirTexto(doc, "1.218,36", "0,00"),
                      "<MunicipioPrestacaoServico>4205407</MunicipioPrestacaoServico>", "");
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().LoadFromString(serie);
  EXPECT_EQ(comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Serie, "B");
  // a zero net amount and no service city are not taken for values
  TNotaFiscal& z = comp.NotasFiscais().New();
  EXPECT_NO_THROW(z.LerXML(zero));
  EXPECT_EQ(z.NFSe().Servico.Valores.ValorLiquidoNfse, TDecimal());
  EXPECT_EQ(z.NFSe().Servico.MunicipioPrestacaoServico, "");
  EXPECT_THROW(z.LerXML(SubstituirTexto(doc, "202612", "2026-12")), std::exception);
}

}  // namespace
