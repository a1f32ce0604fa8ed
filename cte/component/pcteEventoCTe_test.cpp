/*
 * Drives the CT-e event batch through both of its directions: filled objects to XML, and XML or
 * INI text back to objects. Most generating cases start from one helper that adds an event with
 * valid common fields, so a case sets just what its event type needs. The generated text is then
 * compared as a string, searched for fragments, or signed and checked against the schemas. The
 * reading cases start from fixtures or inline text and also cover what a batch holds after a
 * second or failed read.
 */
#include "cte/component/pcteEventoCTe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/pcteRetEventoCTe.h"
#include "cte/component/testsupport/CTeEventosFixtures.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace cte {
namespace {

using enum TpcnTpEvento;
namespace fx = teste_cte_eventos;

// The argument has 43 digits and the helper supplies the rest of the key; the size check of 54 on
// the event Id below holds only with a 44-character key. The leading 35 matters as well, because
// an event without a stored cOrgao takes its value from there.
const std::string kChave = fx::Chave("3526121122233300018157001000000123110203040");
const std::string kChaveNFe = "35261211222333000181550010000001231123456780";
const std::string kHash = "aGFzaGhhc2hoYXNoaGFzaGhhc2g=";
const TDateTime kDh = TDateTime::EncodeDateTime(2026, 12, 11, 9, 0, 0);

// Adds an event to the batch and returns a reference into it, not a copy, so later changes by the
// caller reach the next GerarXML and the Id that GerarXML builds can be read through it. The CNPJ
// is the one inside kChave and the sequence is 1, values that raise no alert. cOrgao is left unset
// on purpose for the tests: the message must then derive it from the key.
TInfEvento& Novo(TEventoCTe& lote, TpcnTpEvento tipo, const std::string& chave = kChave) {
  TInfEvento& e = lote.Evento.New().InfEvento;
  e.tpEvento = tipo;
  e.chCTe = chave;
  e.CNPJ = "11222333000181";
  e.tpAmb = TpcnTipoAmbiente::taHomologacao;
  e.dhEvento = kDh;
  e.nSeqEvento = 1;
  return e;
}

// Every detail group, filled as its event needs: the message generates without alerts, its
// signed text validates against the event schema and its detail against the group's own schema.
TEST(TEventoCTeTest, CadaGrupoDeDetalheValida) {
  // One row per detail group. The function receives the detail of a fresh event, so nothing set
  // for one row can hide a field that another row forgot.
  const struct {
    const char* name;
    TpcnTpEvento tipo;
    std::function<void(TDetEvento&)> preencher;
  } casos[] = {
      {"B1 carta de correcao", teCCe,
       [](TDetEvento& d) {
         auto& c = d.infCorrecao.New();
         c.grupoAlterado = "ide";
         c.campoAlterado = "natOp";
         c.valorAlterado = "PRESTACAO DE SERVICO DE TRANSPORTE";
         auto& c2 = d.infCorrecao.New();
         c2.grupoAlterado = "infQ";
         c2.campoAlterado = "qCarga";
         c2.valorAlterado = "10.0000";
         // Only the second correction names an item; the first leaves the number at its default,
         // so one message covers both forms.
         c2.nroItemAlterado = 2;
       }},
      {"B2 cancelamento", teCancelamento,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         d.xJust = "Erro na emissao do conhecimento";
       }},
      {"B3 EPEC", teEPEC,
       [](TDetEvento& d) {
         // The EPEC row fills the values, the taker and the route because this event stands in for
         // a document that has not been authorised yet; a missing one would show up as an alert or
         // a schema error.
         d.xJust = "Falha de comunicacao com a SEFAZ";
         d.vICMS = TDecimal::FromString("12.50");
         d.vTPrest = TDecimal::FromString("100.00");
         d.vCarga = TDecimal::FromString("1000.00");
         d.toma = TpcteTomador::tmRemetente;
         d.UF = "SP";
         d.CNPJCPF = "11222333000181";
         d.modal = TpcteModal::mdRodoviario;
         d.UFIni = "SP";
         d.UFFim = "RJ";
         d.dhEmi = kDh;
       }},
      {"B4 registro multimodal", teMultiModal,
       [](TDetEvento& d) {
         d.xRegistro = "Registro do multimodal numero 123";
         d.nDoc = "123";
       }},
      {"B5 prestacao em desacordo", tePrestDesacordo,
       [](TDetEvento& d) { d.xOBS = "Servico nao contratado pela empresa"; }},
      {"B6 cancelamento do desacordo", teCancPrestDesacordo,
       [](TDetEvento& d) { d.nProt = "135260000000077"; }},
      {"B7 GTV", teGTV,
       [](TDetEvento& d) {
         auto& g = d.infGTV.New();
         g.nDoc = "00000000000000000001";
         g.id = "00000000000000000002";
         g.serie = "001";
         g.subserie = "001";
         g.dEmi = TDateTime::EncodeDate(2026, 12, 10);
         g.nDV = 1;
         g.qCarga = TDecimal::FromString("1.5");
         auto& s = g.infEspecie.New();
         s.tpEspecie = TEspecie::teNumerario;
         s.vEspecie = TDecimal::FromString("100.00");
         // The parties are filled by position, so the order of the members in their type matters
         // here: reordering them would still compile, as all four are strings. One party has an
         // empty second value and the other ISENTO, which sends both forms through the schema.
         g.rem = {"11222333000181", "", "SP", "REMETENTE TESTE"};
         g.dest = {"11222333000181", "ISENTO", "SP", "DESTINATARIO TESTE"};
         g.placa = "ABC1234";
         g.UF = "SP";
         g.RNTRC = "12345678";
       }},
      {"B8 comprovante de entrega", teComprEntrega,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         d.UF = "SP";
         d.dhEntrega = kDh;
         d.nDoc = "12345678900";
         d.xNome = "RECEBEDOR TESTE";
         // Both coordinates are exact in binary (46.625 is 46 + 5/8), so converting them to text
         // cannot bring in rounding digits.
         d.latitude = -23.5;
         d.longitude = -46.625;
         d.hashEntrega = kHash;
         d.dhHashEntrega = kDh;
         d.infEntrega.New().chNFe = kChaveNFe;
       }},
      {"B9 cancelamento do comprovante", teCancComprEntrega,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         // Two protocols are needed here and they differ in the last digit: nProt is the one also
         // used in the delivery receipt row, nProtCE a second one. Different values keep a swap
         // visible to someone reading the failing text.
         d.nProtCE = "135260000000002";
       }},
      {"B10 insucesso na entrega", teInsucessoEntregaCTe,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         d.UF = "SP";
         d.dhTentativaEntrega = kDh;
         d.nTentativa = 2;
         // With refusal as the reason no justification is filled, and the message must still
         // generate without alerts.
         d.tpMotivo = TtpMotivo::tmRecusa;
         d.latitude = -23.5;
         d.longitude = -46.625;
         d.hashTentativaEntrega = kHash;
         d.dhHashTentativaEntrega = kDh;
         d.infEntrega.New().chNFe = kChaveNFe;
       }},
      {"B11 cancelamento do insucesso", teCancInsucessoEntregaCTe,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         d.nProtIE = "135260000000003";
       }},
  };
  // One configured component signs for every row; the batch, in contrast, is created anew inside
  // the loop.
  TZUZaCTe c;
  fx::ConfigurarAssinatura(c);
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    TEventoCTe lote;
    lote.Versao = "4.00";
    k.preencher(Novo(lote, k.tipo).detEvento);
    // A failed assertion ends the whole test, not just this row, since signing an incomplete
    // message would only add misleading errors. The alerts are printed because the boolean alone
    // does not tell which field was refused.
    ASSERT_TRUE(lote.GerarXML()) << ::testing::PrintToString(lote.Gerador.ListaDeAlertas);
    const std::string assinado =
        c.SSL().Assinar(lote.Gerador.ArquivoFormatoXML, "eventoCTe", "infEvento");
    EXPECT_EQ(fx::ErrosXsdCTe(assinado, "eventoCTe_v4.00.xsd"), "");
    const std::string grupo = TEventoCTe::GrupoDetalhe(k.tipo);
    // The event schema and the group schema are separate files, so the detail is lifted out of the
    // signed text and validated as a document of its own. The group name returned for the event
    // type also gives the schema's file name, which means a wrong name fails here too.
    EXPECT_EQ(fx::ErrosXsdCTe(fx::DetalheComoDocumento(assinado, grupo), grupo + "_v4.00.xsd"), "");
    EXPECT_EQ(fx::ErrosAssinaturaEvento(assinado), "");
  }
}

// The disagreement event of layout 3.00, as the authority expects it before signing.
TEST(TEventoCTeTest, DesacordoEm300TextoExato) {
  TEventoCTe lote;
  lote.Versao = "3.00";
  TInfEvento& e = Novo(lote, tePrestDesacordo);
  e.detEvento.xOBS = "Servico nao contratado pela empresa";
  ASSERT_TRUE(lote.GerarXML());
  // The whole text is compared, so element order, the missing accents and the -03:00 offset are
  // all fixed by this test. The cOrgao of 35 was never set: it comes from the first two digits of
  // the key.
  EXPECT_EQ(lote.Gerador.ArquivoFormatoXML,
            "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><infEvento "
            "Id=\"ID610110" +
                kChave +
                "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" +
                kChave +
                "</chCTe><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>610110"
                "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\">"
                "<evPrestDesacordo><descEvento>Prestacao do Servico em Desacordo</descEvento>"
                "<indDesacordoOper>1</indDesacordoOper><xObs>Servico nao contratado pela empresa"
                "</xObs></evPrestDesacordo></detEvento></infEvento></eventoCTe>");
  // 54 is 2 for "ID", 6 for the event type, 44 for the key and 2 for the sequence. Layout 4.00
  // below pads the sequence to three digits, so the same event gets 55 characters with "001" at
  // the end.
  EXPECT_EQ(e.Id.size(), 54u);
  lote.Versao = "4.00";
  // Generating again on the same batch must rebuild the Id for the new layout instead of keeping
  // the one stored by the first call.
  ASSERT_TRUE(lote.GerarXML());
  EXPECT_EQ(e.Id, "ID610110" + kChave + "001");
}

TEST(TEventoCTeTest, OrgaoAutorEAlertas) {
  struct {
    const char* name;
    TpcnTpEvento tipo;
    std::string prefixo;
    // guardado is the value put into cOrgao and esperado the value read back. For an EPEC the
    // stored value is ignored and the key's state decides: 12 stored with a key starting in 35
    // reads as 43. For a disagreement 0 means not set, so the key's 51 is used, while a stored 91
    // wins over it.
    int guardado, esperado;
  } orgaos[] = {
      {"EPEC de SP vai ao SVC-RS", teEPEC, "35", 12, 43},
      {"EPEC do PR vai ao SVC-SP", teEPEC, "41", 0, 35},
      {"EPEC de estado desconhecido", teEPEC, "99", 0, 0},
      {"desacordo sem orgao: o da chave", tePrestDesacordo, "51", 0, 51},
      {"desacordo com orgao guardado", tePrestDesacordo, "51", 91, 91},
  };
  for (const auto& k : orgaos) {
    SCOPED_TRACE(k.name);
    TInfEvento e;
    e.tpEvento = k.tipo;
    // Only the two state digits are replaced, which leaves the check digit of the original key in
    // place; this test reads cOrgao alone and never generates the message.
    e.chCTe = k.prefixo + kChave.substr(2);
    e.cOrgao(k.guardado);
    EXPECT_EQ(e.cOrgao(), k.esperado);
  }

  TEventoCTe lote;
  lote.Versao = "4.00";
  TInfEvento& e = Novo(lote, tePrestDesacordo);
  e.detEvento.xOBS = "Servico nao contratado pela empresa";
  e.CNPJ = "1122233300018";  // 13 digits
  EXPECT_FALSE(lote.GerarXML());
  // The alert quotes the text written so far, which is why it ends at the opening of infEvento.
  // Changing what is written before the CNPJ changes this expected string as well.
  EXPECT_EQ(lote.Gerador.ListaDeAlertas,
            (std::vector<std::string>{
                "TAG:<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                "<infEvento Id=\"ID610110" +
                kChave + "001\"> ID:EP07/CNPJ(CNPJ/CPF) - Conteúdo inválido."}));
  // A refused value is left out of the message altogether, not written in its wrong form.
  EXPECT_EQ(lote.Gerador.ArquivoFormatoXML.find("<CNPJ>"), std::string::npos);
  // old alerts do not stay once the value is right
  e.CNPJ = "11222333000181";
  EXPECT_TRUE(lote.GerarXML());
  EXPECT_TRUE(lote.Gerador.ListaDeAlertas.empty());
  // an empty batch is an alert, not a crash
  TEventoCTe vazio;
  EXPECT_FALSE(vazio.GerarXML());
  // Exactly one alert is expected: with no events there are no fields to complain about.
  EXPECT_EQ(vazio.Gerador.ListaDeAlertas.size(), 1u);
}

TEST(TEventoCTeTest, CorrecaoEPECEVersaoDesconhecida) {
  TEventoCTe lote;
  // This is not one of the layout names used elsewhere here, and it must fall back to ve200. The
  // fallback shows in the text: dhEvento has no offset, unlike in layout 3.00, and tpCTe is
  // absent.
  lote.Versao = "3.1";
  TInfEvento& e = Novo(lote, teEPEC);
  TDetEvento& d = e.detEvento;
  d.xJust = "Falha de comunicacao com a SEFAZ";
  d.UF = "SP";
  d.UFIni = "SP";
  d.UFFim = "RJ";
  d.CNPJCPF = "11222333000181";
  // The spaces around the word must go before it is written. A numeric registration is cleaned in
  // another way further down, where the dots are dropped.
  d.IE = "  ISENTO ";
  // The result is not asserted, because several EPEC values are left unfilled and only fragments
  // of the text matter in this part.
  lote.GerarXML();
  // This is a reference to the generator's text, so after the second GerarXML it shows the new
  // message without being fetched again.
  const std::string& x = lote.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(lote.VersaoDF, TVersaoCTe::ve200);
  EXPECT_NE(x.find("<toma04><toma>0</toma><UF>SP</UF><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE>"
                   "</toma04>"),
            std::string::npos)
      << x;
  EXPECT_EQ(x.find("<tpCTe>"), std::string::npos);
  EXPECT_NE(x.find("<dhEvento>2026-12-11T09:00:00</dhEvento>"), std::string::npos);
  d.IE = "111.222.333.444";
  lote.GerarXML();
  EXPECT_NE(x.find("<IE>111222333444</IE>"), std::string::npos);

  TEventoCTe cce;
  cce.Versao = "4.00";
  auto& c = Novo(cce, teCCe).detEvento.infCorrecao.New();
  c.grupoAlterado = "ide";
  c.campoAlterado = "natOp";
  c.valorAlterado = "X";
  c.nroItemAlterado = 5;
  // The text given here must not survive: the conditions of use read back as the fixed constant,
  // whatever was stored. Its length is pinned at 572 below so that an accidental edit of the
  // constant, even of one space, is noticed.
  cce.Evento.Items(0).InfEvento.detEvento.xCondUso("qualquer coisa");
  ASSERT_TRUE(cce.GerarXML());
  // The item number is padded to two digits, so 5 is written as 05.
  EXPECT_NE(cce.Gerador.ArquivoFormatoXML.find("<nroItemAlterado>05</nroItemAlterado>"),
            std::string::npos);
  EXPECT_EQ(cce.Evento.Items(0).InfEvento.detEvento.xCondUso(), std::string(kCondUsoCCeCTe));
  EXPECT_EQ(std::string(kCondUsoCCeCTe).size(), 572u);

  TEventoCTe enc;
  enc.Versao = "4.00";
  // No detail group is written for this event type: the batch still generates, with an empty
  // detEvento that carries the version.
  Novo(enc, teEncerramento);
  enc.GerarXML();
  EXPECT_NE(enc.Gerador.ArquivoFormatoXML.find("<detEvento versaoEvento=\"4.00\"></detEvento>"),
            std::string::npos);
}

// A processed event read back: the event, its signature and the authority's result; a text with
// neither event nor reply adds nothing.
TEST(TEventoCTeTest, LerXMLDoEventoProcessado) {
  TZUZaCTe c;
  fx::ConfigurarAssinatura(c);
  TEventoCTe lote;
  // The batch has no Versao set before reading; the version checked below comes from the text
  // itself.
  ASSERT_TRUE(lote.LerXMLFromString(fx::ProcEventoCTeAssinado(c, kChave)));
  ASSERT_EQ(lote.Evento.Count(), 1);
  const TInfEventoCollectionItem& item = lote.Evento.Items(0);
  EXPECT_EQ(item.InfEvento.Id, "ID610110" + kChave + "001");
  EXPECT_EQ(item.InfEvento.tpEvento, tePrestDesacordo);
  EXPECT_EQ(item.InfEvento.cOrgao(), 35);
  EXPECT_EQ(item.InfEvento.CNPJ, "11222333000181");
  // The moment is compared without an offset: reading keeps the local clock time as written.
  EXPECT_EQ(item.InfEvento.dhEvento.IsoDateTime(), "2026-12-11T09:00:00");
  EXPECT_EQ(item.InfEvento.versaoEvento, "4.00");
  EXPECT_EQ(item.InfEvento.detEvento.xOBS, "Servico nao contratado pela empresa");
  EXPECT_EQ(item.signature.URI, "#ID610110" + kChave + "001");
  EXPECT_FALSE(item.signature.DigestValue.empty());
  // The authority's answer lands in the same item as the event it belongs to, so a caller needs no
  // lookup by key to pair them.
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "135260000000077");
  EXPECT_EQ(item.RetInfEvento.dhRegEvento.IsoDateTime(), "2026-12-11T09:00:05");

  EXPECT_FALSE(lote.LerXMLFromString("<outra><coisa/></outra>"));
  // The count is still 1 because a failed read does not clear the event loaded before it.
  EXPECT_EQ(lote.Evento.Count(), 1);
}

TEST(TEventoCTeTest, RetornoSemInfEventoEDuasLeituras) {
  TRetEventoCTe r;
  r.Leitor.Arquivo = "<retEventoCTe versao=\"4.00\"></retEventoCTe>";
  // A reply with the right root but no infEvento counts as read and adds one item with status 0.
  // Callers therefore cannot take a true result, or a non-empty list, as proof that the event was
  // registered.
  EXPECT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.cStat, 0);
  EXPECT_EQ(r.cStat, 0);
  r.Leitor.Arquivo = fx::RetEventoCTe(kChave, 135, "Evento registrado");
  EXPECT_TRUE(r.LerXml());
  // Reading twice with the same object appends instead of replacing: the item from the empty reply
  // stays at index 0 and the new one is at index 1.
  ASSERT_EQ(r.retEvento.Count(), 2);
  EXPECT_EQ(r.cStat, 135);
  // Searching backwards from position 0 can match only at the start, so this checks that the kept
  // XML begins with the infEvento element.
  EXPECT_EQ(r.retEvento.Items(1).RetInfEvento.XML.rfind("<infEvento>", 0), 0u);
}

// The INI form: the common keys, a correction letter's items (shared by every letter of the
// file), a GTV with its species and parties, and a delivery's NF-e keys.
TEST(TEventoCTeTest, LerFromIni) {
  // Numbered sections are read in sequence until an end mark: chCTe=FIM stops the events at four,
  // grupoAlterado=FIM stops the corrections at one. Species sections carry two numbers, so
  // infEspecie001002 is the second species of the first GTV. Decimals appear with a comma (1,5)
  // and with a point (10.50), and both must be accepted.
  const std::string ini =
      "[EVENTO]\nidLote=42\n"
      "[EVENTO001]\nchCTe=" +
      kChave +
      "\ncOrgao=35\nCNPJ=11222333000181\ndhEvento=11/12/2026 09:00:00\ntpEvento=110110\n"
      "[EVENTO002]\nchCTe=" +
      kChave +
      "\ntpEvento=110110\nnSeqEvento=2\n"
      "[EVENTO003]\nchCTe=" +
      kChave +
      "\ntpEvento=110170\n"
      "[EVENTO004]\nchCTe=" +
      kChave +
      "\ntpEvento=110180\nnProt=135260000000001\nUF=SP\nlatitude=-23,5\n"
      "[EVENTO005]\nchCTe=FIM\n"
      "[DETEVENTO001]\ngrupoAlterado=ide\ncampoAlterado=natOp\nvalorAlterado=X\n"
      "nroItemAlterado=3\n"
      "[DETEVENTO002]\ngrupoAlterado=FIM\n"
      "[infGTV001]\nnDoc=00000000000000000001\nqCarga=1,5\ndEmi=10/12/2026\n"
      "[infEspecie001001]\ntpEspecie=2\nvEspecie=10.50\n"
      "[infEspecie001002]\ntpEspecie=1\n"
      "[rem001]\nCNPJCPF=11222333000181\nUF=SP\nxNome=REM\n"
      "[dest001]\nCNPJCPF=11222333000181\nxNome=DEST\n"
      "[infGTV002]\nnDoc=00000000000000000002\n"
      "[infEntrega0001]\nchNFe=" +
      kChaveNFe + "\n";
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerFromIni(ini));
  EXPECT_EQ(lote.idLote, 42);
  ASSERT_EQ(lote.Evento.Count(), 4);
  const TInfEvento& a = lote.Evento.Items(0).InfEvento;
  EXPECT_EQ(a.tpEvento, teCCe);
  EXPECT_EQ(a.cOrgao(), 35);
  // The first event has no nSeqEvento key, so 1 is its default; the second sets 2 and must keep
  // it.
  EXPECT_EQ(a.nSeqEvento, 1);
  EXPECT_EQ(a.dhEvento.IsoDateTime(), "2026-12-11T09:00:00");
  // The correction sections carry no event number, so both letters must end up with the same
  // single correction.
  for (int i = 0; i < 2; ++i) {
    const TDetEvento& d = lote.Evento.Items(i).InfEvento.detEvento;
    ASSERT_EQ(d.infCorrecao.Count(), 1);
    EXPECT_EQ(d.infCorrecao.Items(0).nroItemAlterado, 3);
  }
  EXPECT_EQ(lote.Evento.Items(1).InfEvento.nSeqEvento, 2);
  const TDetEvento& gtv = lote.Evento.Items(2).InfEvento.detEvento;
  // the second GTV item has no parties: the list ends there, keeping what was read of it
  ASSERT_EQ(gtv.infGTV.Count(), 2);
  const TInfGTVCollectionItem& g = gtv.infGTV.Items(0);
  EXPECT_EQ(g.qCarga.ToString(), "1.5");
  EXPECT_EQ(g.dEmi.IsoDate(), "2026-12-10");
  ASSERT_EQ(g.infEspecie.Count(), 2);
  // The file's code 2 maps to the cheque species. The second species has no value at all and is
  // still counted.
  EXPECT_EQ(g.infEspecie.Items(0).tpEspecie, TEspecie::teCheque);
  EXPECT_EQ(g.infEspecie.Items(0).vEspecie.ToString(), "10.5");
  EXPECT_EQ(g.rem.xNome, "REM");
  EXPECT_EQ(g.dest.xNome, "DEST");
  const TDetEvento& ce = lote.Evento.Items(3).InfEvento.detEvento;
  EXPECT_EQ(ce.UF, "SP");
  // Exact comparison of a floating-point value works here because -23.5 has an exact binary form.
  EXPECT_EQ(ce.latitude, -23.5);
  ASSERT_EQ(ce.infEntrega.Count(), 1);
  EXPECT_EQ(ce.infEntrega.Items(0).chNFe, kChaveNFe);

  // Each row names the complete message, because the same argument can be INI text or a file name
  // and the message is what tells the user how it was understood.
  const struct {
    const char* name;
    std::string entrada, msg;
  } erros[] = {
      {"nem INI nem arquivo", "", "String INI informada não é válida."},
      {"arquivo ausente", "/nao/existe.ini", "Arquivo: /nao/existe.ini não encontrado."},
      {"data malformada", "[EVENTO001]\nchCTe=1\ndhEvento=31/02/2026\n",
       "\"31/02/2026\" não é uma data e hora válida."},
  };
  for (const auto& k : erros) {
    SCOPED_TRACE(k.name);
    try {
      lote.LerFromIni(k.entrada);
      // Reached only when nothing was raised; without it a silent success would pass the test.
      ADD_FAILURE() << "no error";
    } catch (const EventoCTeException& e) {
      EXPECT_EQ(std::string(e.what()), k.msg);
    }
  }
}

// The file forms: an event file read back and an INI file by its name.
TEST(TEventoCTeTest, LerDeArquivos) {
  TZUZaCTe c;
  fx::ConfigurarAssinatura(c);
  const std::string xml =
      mensagens::ArquivoTemporario("evento-cte.xml", fx::ProcEventoCTeAssinado(c, kChave));
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerXML(xml));
  ASSERT_EQ(lote.Evento.Count(), 1);
  EXPECT_EQ(lote.Evento.Items(0).InfEvento.chCTe, kChave);
  std::remove(xml.c_str());

  const std::string ini = mensagens::ArquivoTemporario(
      "evento-cte.ini",
      "[EVENTO001]\nchCTe=" + kChave + "\ntpEvento=610110\nxObs=Servico nao contratado\n");
  ASSERT_TRUE(lote.LerFromIni(ini));
  // The batch still held the event from the XML file, yet the count is 1: reading an INI replaces
  // the events.
  ASSERT_EQ(lote.Evento.Count(), 1);
  EXPECT_EQ(lote.Evento.Items(0).InfEvento.tpEvento, tePrestDesacordo);
  EXPECT_EQ(lote.Evento.Items(0).InfEvento.detEvento.xOBS, "Servico nao contratado");
  std::remove(ini.c_str());
  try {
    // A text of 255 characters with no INI content gets the message for invalid text, not the one
    // for a missing file that the short path got in the INI test.
    lote.LerFromIni(std::string(255, 'a'));
    ADD_FAILURE() << "no error";
  } catch (const EventoCTeException& e) {
    EXPECT_EQ(std::string(e.what()), "String INI informada não é válida.");
  }
}

TEST(TEventoCTeTest, NomeDoArquivo) {
  TEventoCTe lote;
  lote.idLote = 7;
  // The "../" in front of the key must not reach the file names below, or a file could be written
  // outside its folder.
  Novo(lote, teCancelamento, "../" + kChave);
  // The correction letter is named after the batch number, 7, while the cancellation and the EPEC
  // are named after the key of the event.
  EXPECT_EQ(lote.ObterNomeArquivo(teCCe), "7-cce.xml");
  EXPECT_EQ(lote.ObterNomeArquivo(teCancelamento), kChave + "-can-eve.xml");
  EXPECT_EQ(lote.ObterNomeArquivo(teEPEC), kChave + "-ped-epec.xml");
  try {
    lote.ObterNomeArquivo(tePrestDesacordo);
    ADD_FAILURE();
  } catch (const EventoCTeException& e) {
    EXPECT_EQ(std::string(e.what()), "Obter nome do arquivo de Evento não Implementado!");
  }
  // These descriptions have accents, unlike the descEvento written to the message; the two texts
  // are not interchangeable.
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(tePrestDesacordo), "Prestação do Serviço em Desacordo");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teComprEntrega), "Comprovante de Entrega do CT-e");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teNaoMapeado), "Não Definido");
}

}  // namespace
}  // namespace cte
