/*
 * Drives TEventoNFe through its whole cycle: fill events, generate the request, sign it, check it
 * against the schemas, and read stored events or INI content back into a batch. NovoEvento
 * supplies the common fields, a test adds the detail, and the checks look at
 * Gerador.ArquivoFormatoXML, the event ids and the alert list. Signing works on the generated
 * text, so it comes after GerarXML, and a signed event can then be cut out and loaded into another
 * batch. The time zone configuration is state shared by the whole process, so tests that compare
 * offsets hold a FusoDoEstado while they generate.
 */
#include "nfe/component/pcnEnvEventoNFe.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/ZUZaUtil.h"

namespace mensagens {
namespace {

using enum TpcnTpEvento;

// A clock time without an offset; the offset is added when the event is written. The literal XML
// texts and the dhEvento of the first section of kIni repeat this value, so they change together.
const TDateTime kMomento = TDateTime::EncodeDateTime(2026, 12, 15, 10, 20, 30);

// The state offsets, not the machine's, so the texts below hold on any machine.
struct FusoDoEstado {
  // Holds the configuration found on entry, so the destructor can put it back even when an ASSERT
  // leaves the test early.
  TTimeZoneConf antes;
  FusoDoEstado() {
    antes.Assign(InstanciaTimeZoneConf());
    // The copy above has to be taken first, otherwise the destructor would restore this mode
    // instead of the previous one.
    InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  }
  ~FusoDoEstado() { InstanciaTimeZoneConf().Assign(antes); }
};

// Appends to the batch rather than resetting it, and returns a reference to the stored event, so
// later changes by the caller reach what GerarXML writes. It sets neither cOrgao nor any detail; a
// test that needs them fills them in afterwards.
TInfEvento& NovoEvento(TEventoNFe& ev, TpcnTpEvento tipo, const std::string& chave = kChave55) {
  TInfEvento& e = ev.Evento.New().InfEvento;
  e.tpEvento = tipo;
  e.chNFe = chave;
  e.CNPJ = "11222333000181";
  e.tpAmb = TpcnTipoAmbiente::taHomologacao;
  e.dhEvento = kMomento;
  e.nSeqEvento = 1;
  return e;
}

// Looks for a fragment because an alert line carries more than the message itself, such as the tag
// and its description. The match is on bytes, so accents and case must agree exactly.
bool TemAlerta(const TGerador& g, const std::string& trecho) {
  for (const auto& a : g.ListaDeAlertas)
    if (a.find(trecho) != std::string::npos) return true;
  return false;
}

// Streamed into failed assertions, so that a false result from GerarXML shows its reasons.
std::string Alertas(const TGerador& g) {
  std::string s;
  for (const auto& a : g.ListaDeAlertas) s += a + "\n";
  return s;
}

// Runs one event per table row through generation, signing and validation. A row's cOrgao of 0
// names no organ, which leaves the code to come from the key: kChave55 starts with 35. A row
// without a fill function has an event type that needs no detail beyond what GerarXML writes
// itself.
TEST(TEventoNFe, EveryEventTypeValidatesAndItsSignatureVerifies) {
  FusoDoEstado fuso;
  struct Caso {
    const char* name;
    TpcnTpEvento tipo;
    std::string chave;
    int cOrgao;
    std::string xsd;
    std::function<void(TDetEvento&)> preencher;
  } casos[] = {
      {"correction letter", teCCe, kChave55, 0, "envCCe_v1.00.xsd",
       [](TDetEvento& d) {
         // The ampersand is deliberate: unescaped, it would make the request malformed and the
         // schema check would fail.
         d.xCorrecao = "Peso bruto correto: 12,5 kg & volumes";
         // The conditions of use count as given only once this setter has been called; without the
         // call GerarXML returns false for a correction letter.
         d.xCondUso("");
       }},
      {"cancellation", teCancelamento, kChave55, 0, "envEventoCancNFe_v1.00.xsd",
       [](TDetEvento& d) {
         d.nProt = "135260000000123";
         d.xJust = "Pedido cancelado pelo cliente";
       }},
      {"confirmation", teManifDestConfirmacao, kChave55, 91, "envConfRecebto_v1.00.xsd", nullptr},
      {"awareness", teManifDestCiencia, kChave55, 91, "envConfRecebto_v1.00.xsd", nullptr},
      {"unknown operation", teManifDestDesconhecimento, kChave55, 91, "envConfRecebto_v1.00.xsd",
       nullptr},
      {"operation not performed", teManifDestOperNaoRealizada, kChave55, 91,
       "envConfRecebto_v1.00.xsd",
       [](TDetEvento& d) { d.xJust = "Mercadoria devolvida ao emitente"; }},
      {"EPEC", teEPECNFe, kChave55, 91, "envEPEC_v1.00.xsd",
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.tpAutor = TpcnTipoAutor::taEmpresaEmitente;
         d.verAplic = "Tessaly 1.0";
         d.dhEmi = kMomento;
         d.tpNF = TpcnTipoNFe::tnSaida;
         d.IE = "110042490114";
         d.dest.UF = "RJ";
         d.dest.CNPJCPF = "11444777000161";
         d.vNF = TDecimal::FromDouble(150.5);
         d.vICMS = TDecimal::FromDouble(18.06);
         // A zero total is still a value: the recipient group carries vST as 0.00 rather than
         // leaving it out.
         d.vST = TDecimal();
       }},
      {"extension request", tePedProrrog1, kChave55, 35, "e111500_v1.00.xsd",
       [](TDetEvento& d) {
         d.nProt = "135260000000123";
         auto& i1 = d.itemPedido.New();
         i1.numItem = 1;
         i1.qtdeItem = TDecimal::FromDouble(10);
         auto& i2 = d.itemPedido.New();
         i2.numItem = 2;
         i2.qtdeItem = TDecimal::FromDouble(2.5);
       }},
      {"extension cancellation", teCanPedProrrog1, kChave55, 35, "e111502_v1.00.xsd",
       [](TDetEvento& d) {
         // Refers to the request being cancelled by its event Id, so it follows the same layout:
         // "ID", the code 111500, the 44-digit key and sequence 01, again 54 characters.
         d.idPedidoCancelado = "ID111500" + kChave55 + "01";
         d.nProt = "135260000000123";
       }},
      {"cancellation by substitution", teCancSubst, kChave65, 35, "envEventoCancSubst_v1.00.xsd",
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "Tessaly 1.0";
         d.nProt = "135260000000125";
         d.xJust = "Emitida em substituicao por falha";
         d.chNFeRef = kChave65;
       }},
      {"delivery proof", teComprEntregaNFe, kChave55, 91, "envEventoEntregaNFe_v1.00.xsd",
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "Tessaly 1.0";
         d.dhEntrega = kMomento;
         d.nDoc = "12345678";
         d.xNome = "Fulano de Tal";
         d.latGPS = -23.550520;
         d.longGPS = -46.633308;
         d.hashComprovante = "Zm9vYmFyZm9vYmFyZm9vYmFyMTI=";
         d.dhHashComprovante = kMomento;
       }},
      {"delivery proof cancellation", teCancComprEntregaNFe, kChave55, 91,
       "envEventoCancEntregaNFe_v1.00.xsd",
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "Tessaly 1.0";
         d.nProtEvento = "135260000000999";
       }},
      {"actor", teAtorInteressadoNFe, kChave55, 91, "envEventoAtorInteressado_v1.00.xsd",
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "Tessaly 1.0";
         d.autXML.New().CNPJCPF = "11444777000161";
         d.tpAutorizacao = TAutorizacao::taPermite;
       }},
  };
  TAssinador assinador;
  for (auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TEventoNFe ev;
    ev.Versao = "1.00";
    ev.idLote = 42;
    // GerarXML stores the id in the event inside the batch, which is why this reference can be
    // asked for it after generation.
    TInfEvento& e = NovoEvento(ev, caso.tipo, caso.chave);
    e.cOrgao(caso.cOrgao);
    // Calling an empty std::function throws std::bad_function_call, so rows with nullptr must skip
    // this.
    if (caso.preencher) caso.preencher(e.detEvento);
    EXPECT_TRUE(ev.GerarXML()) << Alertas(ev.Gerador);
    EXPECT_EQ(e.id.size(), 54u);
    const std::string assinado =
        assinador.Assinar(ev.Gerador.ArquivoFormatoXML, "evento", "infEvento");
    // A starts-with test: "envCCe_v1.00.xsd" describes the whole request, while
    // "e111500_v1.00.xsd" describes only detEvento and takes the other branch.
    if (caso.xsd.rfind("env", 0) == 0) {
      EXPECT_EQ(ErrosXsd(assinado, caso.xsd), "");
    } else {
      // Events whose official schema covers only the detail: the detail on its own.
      const std::size_t ini = assinado.find("<detEvento");
      // 12 is the length of "</detEvento>", so fim lies just past the closing tag.
      const std::size_t fim = assinado.find("</detEvento>") + 12;
      // The detail inherits its namespace from evento and loses it when cut out, so the opening
      // tag is rebuilt with xmlns. 10 is the length of "<detEvento"; the copied remainder starts
      // at the versao attribute.
      const std::string det = "<detEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\"" +
                              assinado.substr(ini + 10, fim - ini - 10);
      EXPECT_EQ(ErrosXsd(det, caso.xsd), "");
    }
    // The general schema is applied to the full signed request in both branches, so rows that
    // validated only their detail have their envelope checked too.
    EXPECT_EQ(ErrosXsd(assinado, "envEvento_v1.00.xsd"), "");
    EXPECT_EQ(ErrosAssinatura(assinado, "infEvento"), "");
  }
}

// Compares the complete text, which pins the element order, the namespace repeated on evento and
// the absence of white space between elements. cOrgao is never set, so the 35 comes from the key,
// and the -03:00 depends on the guard in the first line.
TEST(TEventoNFe, WritesTheCorrectionLetterExactly) {
  FusoDoEstado fuso;
  TEventoNFe ev;
  ev.Versao = "1.00";
  ev.idLote = 7;
  TInfEvento& e = NovoEvento(ev, teCCe);
  e.detEvento.xCorrecao = "Quantidade de volumes: 3";
  e.detEvento.xCondUso("Condicoes");
  ASSERT_TRUE(ev.GerarXML()) << Alertas(ev.Gerador);
  EXPECT_EQ(ev.Gerador.ArquivoFormatoXML,
            "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<idLote>7</idLote>"
            "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<infEvento Id=\"ID110110" +
                kChave55 +
                "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>"
                "<chNFe>" +
                kChave55 +
                "</chNFe><dhEvento>2026-12-15T10:20:30-03:00</dhEvento>"
                "<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
                "<detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>"
                "<xCorrecao>Quantidade de volumes: 3</xCorrecao><xCondUso>Condicoes</xCondUso>"
                "</detEvento></infEvento></evento></envEvento>");
}

// Covers the padding of the sequence (1 becomes 01, 12 stays 12) and the cleaning of the key. With
// an empty key the id shrinks to its fixed parts, "ID" + 110110 + 01, and is still stored in the
// event, but alerts are raised for both the id and the key.
TEST(TEventoNFe, IdRules) {
  struct Caso {
    const char* name;
    std::string chave;
    int nSeq;
    std::string id;
    bool alertaId;
  } casos[] = {
      {"first letter", kChave55, 1, "ID110110" + kChave55 + "01", false},
      {"twelfth letter", kChave55, 12, "ID110110" + kChave55 + "12", false},
      {"key with separators keeps only its digits",
       "3526-1211.2223/3300-0181550010000001231123456780", 1, "ID110110" + kChave55 + "01", false},
      {"empty key", "", 1, "ID11011001", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TEventoNFe ev;
    ev.Versao = "1.00";
    TInfEvento& e = NovoEvento(ev, teCCe, caso.chave);
    e.nSeqEvento = caso.nSeq;
    e.detEvento.xCorrecao = "Correcao do peso liquido";
    e.detEvento.xCondUso("");
    // The result is not asserted because the empty key makes it false; the id and the alerts carry
    // the outcome.
    ev.GerarXML();
    EXPECT_EQ(e.id, caso.id);
    EXPECT_EQ(TemAlerta(ev.Gerador, "ID de Evento inválido"), caso.alertaId);
    if (caso.alertaId) {
      EXPECT_TRUE(TemAlerta(ev.Gerador, "Chave de NFe inválida"));
    }
  }
}

// Both events hold the same clock time. The first names no organ and gets 35 and -03:00 from its
// key; the second names 12 and gets -05:00. The time stays 10:20:30 in both: the offset is
// attached, not used to convert.
TEST(TEventoNFe, OrganAndOffsetComeFromTheKeyWhenNotGiven) {
  FusoDoEstado fuso;
  TEventoNFe ev;
  ev.Versao = "1.00";
  NovoEvento(ev, teManifDestCiencia);
  TInfEvento& acre = NovoEvento(ev, teManifDestCiencia, kChave55b);
  acre.cOrgao(12);
  ASSERT_TRUE(ev.GerarXML()) << Alertas(ev.Gerador);
  const std::string& x = ev.Gerador.ArquivoFormatoXML;
  EXPECT_NE(x.find("<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" +
                   kChave55 + "</chNFe><dhEvento>2026-12-15T10:20:30-03:00</dhEvento>"),
            std::string::npos);
  EXPECT_NE(x.find("<cOrgao>12</cOrgao>"), std::string::npos);
  EXPECT_NE(x.find("<dhEvento>2026-12-15T10:20:30-05:00</dhEvento>"), std::string::npos);
}

// The number of digits left after cleaning selects the tag. With CNPJ empty, the author comes from
// digits 7 to 20 of the key: 35 2612 11222333000181 55... gives 11222333000181. For the series 920
// key, 00011144477735 loses its three leading zeros and becomes the CPF 11144477735, while the
// manifest event writes the 14 digits unchanged.
TEST(TEventoNFe, AuthorDocumentRule) {
  struct Caso {
    const char* name;
    TpcnTpEvento tipo;
    std::string chave;
    std::string cnpj;
    std::string esperado;
  } casos[] = {
      {"CNPJ given", teCCe, kChave55, "11.222.333/0001-81", "<CNPJ>11222333000181</CNPJ>"},
      {"taken from the key", teCCe, kChave55, "", "<CNPJ>11222333000181</CNPJ>"},
      {"CPF given", teCCe, kChave55, "111.444.777-35", "<CPF>11144477735</CPF>"},
      {"series 920 issuer by CPF", teCCe, kChaveCPF, "00011144477735", "<CPF>11144477735</CPF>"},
      {"series 920 from the key", teCancelamento, kChaveCPF, "", "<CPF>11144477735</CPF>"},
      {"manifest keeps 14 digits", teManifDestCiencia, kChaveCPF, "00011144477735",
       "<CNPJ>00011144477735</CNPJ>"},
      {"other count writes nothing", teCCe, kChave55, "123", "<chNFe>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TEventoNFe ev;
    ev.Versao = "1.00";
    TInfEvento& e = NovoEvento(ev, caso.tipo, caso.chave);
    e.CNPJ = caso.cnpj;
    // Only the author element matters here; the detail is left unfilled, so the result is ignored.
    ev.GerarXML();
    const std::string& x = ev.Gerador.ArquivoFormatoXML;
    // The expected text is anchored directly after tpAmb. That is how the "123" row proves that
    // neither CNPJ nor CPF was written: chNFe has to follow at once.
    EXPECT_NE(x.find("<tpAmb>2</tpAmb>" + caso.esperado), std::string::npos) << x;
  }
}

TEST(TEventoNFe, ConditionsOfUseOfTheCorrectionLetter) {
  TEventoNFe ev;
  ev.Versao = "1.00";
  TInfEvento& e = NovoEvento(ev, teCCe);
  e.detEvento.xCorrecao = "Correcao do peso liquido";
  // The setter has not been called yet, so generation reports failure but still writes the tag,
  // empty, in its place.
  EXPECT_FALSE(ev.GerarXML());
  EXPECT_NE(ev.Gerador.ArquivoFormatoXML.find("<xCondUso/>"), std::string::npos);
  EXPECT_TRUE(TemAlerta(ev.Gerador, "xCondUso(Condições de Uso) - Nenhum valor informado"));

  e.detEvento.xCondUso("");
  // After the setter call the getter returns the fixed text. size() counts bytes, so the 525
  // depends on the encoding of kCondUsoCCe as well as on its wording.
  EXPECT_EQ(e.detEvento.xCondUso(), kCondUsoCCe);
  EXPECT_EQ(e.detEvento.xCondUso().size(), 525u);
}

// The model in the key decides the shape of the detail. For 65 there is no dest group and the
// totals sit directly in detEvento, without vST. For 55 the group is written even when nothing was
// filled in, with zero totals inside it and an alert for the missing UF.
TEST(TEventoNFe, EPECRecipientByModel) {
  TEventoNFe ev;
  ev.Versao = "1.00";
  TInfEvento& nfce = NovoEvento(ev, teEPECNFe, kChave65);
  nfce.detEvento.vNF = TDecimal::FromDouble(10);
  nfce.detEvento.vICMS = TDecimal::FromDouble(1.8);
  ev.GerarXML();
  const std::string x65 = ev.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(x65.find("<dest>"), std::string::npos);
  EXPECT_NE(x65.find("<vNF>10.00</vNF><vICMS>1.80</vICMS></detEvento>"), std::string::npos) << x65;

  TEventoNFe ev55;
  ev55.Versao = "1.00";
  NovoEvento(ev55, teEPECNFe, kChave55);
  ev55.GerarXML();
  EXPECT_NE(ev55.Gerador.ArquivoFormatoXML.find(
                "<dest><UF/><vNF>0.00</vNF><vICMS>0.00</vICMS><vST>0.00</vST></dest>"),
            std::string::npos)
      << ev55.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(TemAlerta(ev55.Gerador, "UF(UF do destinatário) - Nenhum valor informado"));

  TEventoNFe estrangeiro;
  estrangeiro.Versao = "1.00";
  TInfEvento& ex = NovoEvento(estrangeiro, teEPECNFe, kChave55);
  ex.detEvento.dest.UF = "EX";
  ex.detEvento.dest.idEstrangeiro = "AB12345";
  // Filled in on purpose next to idEstrangeiro: with UF "EX" the foreign id is written and this
  // document must not appear.
  ex.detEvento.dest.CNPJCPF = "11444777000161";
  estrangeiro.GerarXML();
  EXPECT_NE(estrangeiro.Gerador.ArquivoFormatoXML.find(
                "<dest><UF>EX</UF><idEstrangeiro>AB12345</idEstrangeiro><vNF>"),
            std::string::npos);
}

TEST(TEventoNFe, ActorRegistrationWritesEveryDownloader) {
  for (TAutorizacao aut : {TAutorizacao::taPermite, TAutorizacao::taNaoPermite}) {
    SCOPED_TRACE(AutorizacaoParaTexto(aut));
    TEventoNFe ev;
    ev.Versao = "1.00";
    TInfEvento& e = NovoEvento(ev, teAtorInteressadoNFe);
    e.detEvento.cOrgaoAutor = 35;
    e.detEvento.verAplic = "1.0";
    e.detEvento.autXML.New().CNPJCPF = "11444777000161";
    // Given with separators to show that the digits alone are written and that their count, 11,
    // selects CPF instead of CNPJ.
    e.detEvento.autXML.New().CNPJCPF = "111.444.777-35";
    e.detEvento.autXML.New().CNPJCPF = "11222333000181";
    e.detEvento.tpAutorizacao = aut;
    ev.GerarXML();
    const std::string& x = ev.Gerador.ArquivoFormatoXML;
    std::string esperado =
        "<autXML><CNPJ>11444777000161</CNPJ></autXML><autXML><CPF>11144477735</CPF></autXML>"
        "<autXML><CNPJ>11222333000181</CNPJ></autXML><tpAutorizacao>" +
        AutorizacaoParaTexto(aut) + "</tpAutorizacao>";
    // Permission brings a declaration after tpAutorizacao, of which only the beginning is
    // compared. Without permission the detail has to close right there, which proves that no
    // xCondUso was written.
    if (aut == TAutorizacao::taPermite)
      esperado += "<xCondUso>O emitente ou destinatário da NF-e, declara que permite";
    else
      esperado += "</detEvento>";
    EXPECT_NE(x.find(esperado), std::string::npos) << x;
  }
}

TEST(TEventoNFe, RequestFileNames) {
  struct Caso {
    const char* name;
    TpcnTpEvento tipo;
    std::string nome;
  } casos[] = {
      {"correction letter", teCCe, "15-cce.xml"},
      {"cancellation", teCancelamento, "15-can-eve.xml"},
      {"substitution", teCancSubst, "15-can-eve.xml"},
      {"manifest", teManifDestCiencia, "15-man-des.xml"},
      {"EPEC", teEPECNFe, kChave55 + "-ped-epec.xml"},
      {"extension", tePedProrrog2, kChave55 + "-ped-prorr.xml"},
      {"extension cancellation", teCanPedProrrog1, kChave55 + "-can-prorr.xml"},
  };
  // The batch holds a single correction letter throughout, yet the names follow the argument: the
  // type passed in selects the suffix, while the batch supplies either idLote (15) or the key of
  // its event.
  TEventoNFe ev;
  ev.idLote = 15;
  NovoEvento(ev, teCCe);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    EXPECT_EQ(ev.ObterNomeArquivo(caso.tipo), caso.nome);
  }
  // Event types without a request file name raise an exception rather than returning an empty
  // name; reaching ADD_FAILURE means that none was thrown.
  for (TpcnTpEvento t : {teNaoMapeado, teComprEntregaNFe}) {
    try {
      ev.ObterNomeArquivo(t);
      ADD_FAILURE() << "no exception";
    } catch (const EventoException& err) {
      EXPECT_EQ(err.what(), std::string("Obter nome do arquivo de Evento não Implementado!"));
    }
  }
  // The EPEC name is built from an event's key, so an empty batch has nothing to name the file
  // with and must raise too.
  TEventoNFe vazio;
  EXPECT_THROW(vazio.ObterNomeArquivo(teEPECNFe), EventoException);
}

// A stored, signed event reads back into an item that writes the same evento again, signature
// and all, so xmlsec1 still verifies it.
TEST(TEventoNFe, StoredEventReadsBackWhole) {
  FusoDoEstado fuso;
  TEventoNFe ev;
  ev.Versao = "1.00";
  TInfEvento& e = NovoEvento(ev, teAtorInteressadoNFe);
  e.cOrgao(91);
  e.detEvento.cOrgaoAutor = 35;
  e.detEvento.verAplic = "Tessaly 1.0";
  e.detEvento.autXML.New().CNPJCPF = "11444777000161";
  e.detEvento.autXML.New().CNPJCPF = "11144477735";
  e.detEvento.tpAutorizacao = TAutorizacao::taPermite;
  ASSERT_TRUE(ev.GerarXML());
  TAssinador assinador;
  const std::string assinado =
      assinador.Assinar(ev.Gerador.ArquivoFormatoXML, "evento", "infEvento");
  // "<evento" does not match the envelope, whose tag starts with "<envEvento", so this finds the
  // event itself. The 9 on the next line is the length of "</evento>".
  const std::size_t ini = assinado.find("<evento");
  const std::size_t fim = assinado.find("</evento>") + 9;
  const std::string evento = assinado.substr(ini, fim - ini);

  TEventoNFe lido;
  // The version written comes from the batch, not from the event that was read. It must equal the
  // one signed, because verEvento lies inside infEvento and another value would change the digest.
  lido.Versao = "1.00";
  ASSERT_TRUE(lido.LerXMLFromString(evento));
  ASSERT_EQ(lido.Evento.Count(), 1);
  const TInfEventoCollectionItem& item = lido.Evento.Items(0);
  EXPECT_EQ(item.XML, evento);
  EXPECT_EQ(item.InfEvento.tpEvento, teAtorInteressadoNFe);
  // Reading a stored event yields "1" for version 1.00, whereas an event from an INI without a
  // version gets "1.00".
  EXPECT_EQ(item.InfEvento.versaoEvento, "1");
  EXPECT_EQ(item.InfEvento.detEvento.autXML.Count(), 2);
  EXPECT_EQ(item.signature.URI, "#" + e.id);
  lido.GerarXML();
  const std::string reescrito = lido.Gerador.ArquivoFormatoXML;
  // The requests are compared as text up to the signature, which works because both batches keep
  // the default idLote. The signature itself is checked by verifying it on the next line. Had it
  // been dropped, find would return npos and the whole rewritten text would be compared, and fail.
  EXPECT_EQ(reescrito.substr(0, reescrito.find("<Signature")),
            assinado.substr(0, assinado.find("<Signature")));
  EXPECT_EQ(ErrosAssinatura(lido.Gerador.ArquivoFormatoXML, "infEvento"), "");
}

// Two protocol numbers are kept apart: the one in detEvento is the one sent with the cancellation,
// and the one in RetInfEvento comes from the answer stored beside it.
TEST(TEventoNFe, StoredCancellationReadsTheFixedConditionsAndItsResult) {
  TEventoNFe ev;
  EXPECT_TRUE(ev.LerXMLFromString(LerTestdata("procEventoNFe_cancelamento.xml")));
  ASSERT_EQ(ev.Evento.Count(), 1);
  const auto& item = ev.Evento.Items(0);
  EXPECT_EQ(item.InfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(item.InfEvento.detEvento.nProt, "135260000000123");
  EXPECT_EQ(item.InfEvento.detEvento.xJust, "Pedido cancelado pelo cliente");
  EXPECT_EQ(item.InfEvento.detEvento.xCondUso(), kCondUsoCCe);
  EXPECT_EQ(item.signature.DigestValue, "c2VtIGFzc2luYXR1cmEgcmVhbA==");
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "135260000000456");

  const std::string arq =
      ArquivoTemporario("proc.xml", LerTestdata("procEventoNFe_cancelamento.xml"));
  TEventoNFe doArquivo;
  EXPECT_TRUE(doArquivo.LerXML(arq));
  EXPECT_EQ(doArquivo.Evento.Items(0).RetInfEvento.nProt, "135260000000456");
  std::remove(arq.c_str());
  // The file was removed just above, so the same call now has to raise instead of returning false.
  EXPECT_ANY_THROW(doArquivo.LerXML(arq));

  EXPECT_FALSE(ev.LerXMLFromString("<nada/>"));
  // A false result does not leave the list unchanged: the item stays, holding the raw text. A
  // caller cannot use the count as the number of events successfully read.
  EXPECT_EQ(ev.Evento.Count(), 2) << "appended even when nothing was found";
  EXPECT_EQ(ev.Evento.Items(1).XML, "<nada/>");
}

// Sample with deliberate gaps and mixed formats. EVENTO004 is missing, so EVENTO005 must not be
// read, and autXML03 is missing, so autXML04 must not be either. Dates appear both as
// day/month/year and in ISO form, and decimals with a comma (1234,56) and with a point (12.5).
const char* const kIni =
    "[EVENTO]\n"
    "idLote=33\n"
    "[EVENTO001]\n"
    "chNFe=35261211222333000181550010000001231123456780\n"
    "cOrgao=35\n"
    "CNPJ=11222333000181\n"
    "dhEvento=15/12/2026 10:20:30\n"
    "tpEvento=110111\n"
    "nSeqEvento=1\n"
    "nProt=135260000000123\n"
    "xJust=Pedido cancelado pelo cliente\n"
    "[EVENTO002]\n"
    "chNFe=35261211222333000181550010000001241123456788\n"
    "tpEvento=110140\n"
    "dhEmi=2026-12-14T08:00:00\n"
    "vNF=1234,56\n"
    "vICMS=12.5\n"
    "[DEST]\n"
    "DestUF=RJ\n"
    "DestCNPJCPF=11444777000161\n"
    "[EVENTO003]\n"
    "chNFe=35261211222333000181550010000001241123456788\n"
    "tpEvento=110150\n"
    "tpAutorizacao=1\n"
    "[autXML01]\n"
    "CNPJCPF=11.444.777/0001-61\n"
    "[autXML02]\n"
    "CNPJCPF=111.444.777-35\n"
    "[autXML04]\n"
    "CNPJCPF=11222333000181\n"
    "[EVENTO005]\n"
    "chNFe=35261211222333000181550010000001241123456788\n";

TEST(TEventoNFe, LerFromIniReadsTheNumberedSections) {
  TEventoNFe ev;
  // An event already in the batch, which the INI must replace: the count below is 3, not 4.
  NovoEvento(ev, teCCe);
  ASSERT_TRUE(ev.LerFromIni(kIni));
  EXPECT_EQ(ev.idLote, 33);
  ASSERT_EQ(ev.Evento.Count(), 3) << "reading stops at the missing section 004";
  const TInfEvento& canc = ev.Evento.Items(0).InfEvento;
  EXPECT_EQ(canc.tpEvento, teCancelamento);
  EXPECT_EQ(canc.dhEvento, kMomento);
  // The section gives no version, so this is the default; tpNF and verAplic of the second event
  // are defaults in the same way.
  EXPECT_EQ(canc.versaoEvento, "1.00");
  EXPECT_EQ(canc.detEvento.xJust, "Pedido cancelado pelo cliente");
  EXPECT_EQ(canc.detEvento.xCondUso(), kCondUsoCCe);
  const TInfEvento& epec = ev.Evento.Items(1).InfEvento;
  EXPECT_EQ(epec.tpEvento, teEPECNFe);
  EXPECT_EQ(epec.detEvento.dhEmi, TDateTime::EncodeDateTime(2026, 12, 14, 8, 0, 0));
  EXPECT_EQ(epec.detEvento.tpNF, TpcnTipoNFe::tnSaida);
  EXPECT_EQ(epec.detEvento.verAplic, "1.0");
  EXPECT_EQ(epec.detEvento.dest.UF, "RJ");
  EXPECT_EQ(FormatarDecimal(epec.detEvento.vNF, 2), "1234.56");
  EXPECT_EQ(FormatarDecimal(epec.detEvento.vICMS, 2), "12.50");
  const TInfEvento& ator = ev.Evento.Items(2).InfEvento;
  EXPECT_EQ(ator.detEvento.tpAutorizacao, TAutorizacao::taPermite);
  ASSERT_EQ(ator.detEvento.autXML.Count(), 2);
  EXPECT_EQ(ator.detEvento.autXML.Items(1).CNPJCPF, "11144477735");

  // The flag overrides the tpEvento of the section: 110111, a cancellation, is loaded as a
  // correction letter.
  ASSERT_TRUE(ev.LerFromIni(kIni, true));
  EXPECT_EQ(ev.Evento.Items(0).InfEvento.tpEvento, teCCe);

  // The key "FIM" marks the end, so the valid second section is not reached and the batch becomes
  // empty, which still counts as success. With no EVENTO section, idLote goes back to 0 instead of
  // keeping 33.
  ASSERT_TRUE(ev.LerFromIni("[EVENTO001]\nchNFe=FIM\n[EVENTO002]\nchNFe=" + kChave55 + "\n"));
  EXPECT_EQ(ev.Evento.Count(), 0);
  EXPECT_EQ(ev.idLote, 0);
}

TEST(TEventoNFe, IniContentIsNeverTakenForAPath) {
  const std::string arquivo = ArquivoTemporario("eventos.ini", kIni);
  TEventoNFe ev;
  try {
    // The file exists and holds a valid INI, so a fallback that opened the path would succeed here
    // and reach ADD_FAILURE.
    ev.LerFromIni(arquivo);
    ADD_FAILURE() << "a file name given as content was read as a file";
  } catch (const EventoException& err) {
    EXPECT_EQ(err.what(), std::string("String INI informada não é válida."));
  }
  ASSERT_TRUE(ev.LerFromIniArquivo(arquivo));
  EXPECT_EQ(ev.Evento.Count(), 3);

  try {
    ev.LerFromIniArquivo(arquivo + ".nao-existe");
    ADD_FAILURE();
  } catch (const EventoException& err) {
    EXPECT_EQ(err.what(), "Arquivo: " + arquivo + ".nao-existe não encontrado.");
  }
  std::remove(arquivo.c_str());
}

// 31/02/2026 has the right form but is no calendar day. The error occurs while the second section
// is being read, after its event was added, so the list ends with two events, the second only
// partly filled.
TEST(TEventoNFe, IniDateErrorsPassAndKeepWhatWasRead) {
  TEventoNFe ev;
  const std::string ini = std::string("[EVENTO001]\nchNFe=") + kChave55 +
                          "\ntpEvento=110110\n[EVENTO002]\nchNFe=" + kChave55 +
                          "\ndhEvento=31/02/2026\n";
  try {
    ev.LerFromIni(ini);
    ADD_FAILURE();
  } catch (const EventoException& err) {
    EXPECT_EQ(err.what(), std::string("\"31/02/2026\" não é uma data e hora válida."));
  }
  EXPECT_EQ(ev.Evento.Count(), 2);
}

TEST(TEventoNFe, AssignCopiesTheEventsDeeply) {
  TEventoNFe a;
  a.idLote = 5;
  a.Versao = "1.00";
  TInfEvento& e = NovoEvento(a, teAtorInteressadoNFe);
  e.detEvento.autXML.New().CNPJCPF = "11444777000161";
  TEventoNFe b;
  b.Assign(a);
  // Changes the source after the copy, at the innermost list: if the two batches shared autXML, b
  // would now show "x".
  a.Evento.Items(0).InfEvento.detEvento.autXML.Items(0).CNPJCPF = "x";
  EXPECT_EQ(b.idLote, 5);
  EXPECT_EQ(b.Evento.Items(0).InfEvento.detEvento.autXML.Items(0).CNPJCPF, "11444777000161");
}

// An unmapped type has a readable description from DescricaoTipoEvento but an empty DescEvento.
TEST(TInfEvento, Descriptions) {
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teCCe), "CARTA DE CORREÇÃO ELETRÔNICA");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teCancSubst), "Cancelamento por substituicao");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teNaoMapeado), "Não Definido");
  TInfEvento e;
  e.tpEvento = teNaoMapeado;
  EXPECT_EQ(e.DescEvento(), "");
  EXPECT_EQ(e.cOrgao(), 0);
  // The key does not start with two digits, so no organ can be taken from it; the getter answers 0
  // instead of raising.
  e.chNFe = "x5";
  EXPECT_EQ(e.cOrgao(), 0);
}

}  // namespace

namespace {

// A batch of two events, each signed on its own, written again as one request: the request
// validates and each event's signature verifies.
TEST(TEventoNFe, BatchOfSignedEvents) {
  // The batch is built from events that were generated and signed in separate requests, so the
  // guard has to cover the loop as well as the final GerarXML: both must write the same offset or
  // the signatures no longer match.
  FusoDoEstado fuso;
  TAssinador assinador;
  TEventoNFe lote;
  lote.Versao = "1.00";
  lote.idLote = 9;
  for (const std::string& chave : {kChave55, kChave55b}) {
    TEventoNFe ev;
    ev.Versao = "1.00";
    TInfEvento& e = NovoEvento(ev, teCancelamento, chave);
    e.detEvento.nProt = "135260000000123";
    e.detEvento.xJust = "Pedido cancelado pelo cliente";
    ASSERT_TRUE(ev.GerarXML());
    const std::string assinado =
        assinador.Assinar(ev.Gerador.ArquivoFormatoXML, "evento", "infEvento");
    const std::size_t ini = assinado.find("<evento");
    // The signed text is loaded without its own envelope; the batch provides a new one with its
    // own idLote.
    ASSERT_TRUE(lote.LerXMLFromString(assinado.substr(ini, assinado.find("</evento>") + 9 - ini)));
  }
  // Writes the events again from their fields together with the signatures that were read. Nothing
  // is signed here, so a difference inside infEvento would show up as a failed verification below.
  ASSERT_TRUE(lote.GerarXML());
  const std::string& x = lote.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(ErrosXsd(x, "envEventoCancNFe_v1.00.xsd"), "");
  std::size_t de = 0;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Searching from de, the end of the previous event, makes the second pass find the second
    // event rather than the first again.
    const std::size_t ini = x.find("<evento", de);
    const std::size_t fim = x.find("</evento>", ini) + 9;
    // Each event is verified on its own. The cut-out text needs no repair, unlike detEvento in the
    // first test, because evento declares its namespace itself.
    EXPECT_EQ(ErrosAssinatura(x.substr(ini, fim - ini), "infEvento"), "");
    de = fim;
  }
}

}  // namespace

namespace {

// The generator's options reach every part: an indented batch, signature included, still
// validates.
TEST(TEventoNFe, IndentedRequestStillValidates) {
  FusoDoEstado fuso;
  TEventoNFe lido;
  lido.LerXMLFromString(LerTestdata("procEventoNFe_cancelamento.xml"));
  lido.Versao = "1.00";
  // Has to be set before GerarXML, which lays out the text while writing it.
  lido.Gerador.Opcoes.IdentarXML = true;
  ASSERT_TRUE(lido.GerarXML());
  const std::string& x = lido.Gerador.ArquivoFormatoXML;
  EXPECT_NE(x.find("\n"), std::string::npos);
  // Indentation may go between elements but not into a value: line breaks around the digest would
  // change its content. Only the schema is checked afterwards, since white space inside signed
  // elements counts towards a signature.
  EXPECT_NE(x.find("<DigestValue>c2VtIGFzc2luYXR1cmEgcmVhbA==</DigestValue>"), std::string::npos);
  EXPECT_EQ(ErrosXsd(x, "envEventoCancNFe_v1.00.xsd"), "");
}

}  // namespace
}  // namespace mensagens
