/*
 * Runs a CT-e document through the writer TCTeW and checks the XML text, the alert list and what
 * the writer stores back into the document. Most tests fill a TCTe with the road fixture, change a
 * few fields, call GerarXml and compare with golden files, literal groups or exact alert lines.
 * The fixture tests go further: the text is signed, verified, checked against the schemas, read
 * back with TCTeR and written again. Check digits of both kinds of key are recomputed by small
 * Python programs, so the expected values do not come from the C++ code under test. Writer and
 * document are tied together: GerarXml also fills the key, the check digit and a drawn numeric
 * code in the TCTe, and later steps rely on them.
 */
#include "cte/model/pcteCTeW.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cte/model/pcteCTeR.h"
#include "cte/model/testsupport/CTeDespejo.h"
#include "cte/model/testsupport/CTeDespejoResumo.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "cte/model/testsupport/CTeExemplo.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/testsupport/SaidaComando.h"

namespace cte {
namespace {

// Both writers of a round trip need this same value: the hash in infRespTec is filled in by the
// writer, so another code on the second pass would give a different tree.
const char kCSRT[] = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
const char kNS[] = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// Writes a fixture document as the collection does: once for the key, then with its QR code.
std::string Escrever(TCTe& c, TCTeW& W) {
  // The id and the code must be in place before the first GerarXml, since they belong to the
  // writer and not to the fixture document.
  W.IdCSRT = 1;
  W.CSRT = kCSRT;
  W.GerarXml();
  if (c.infCTe.versao == 4) {
    // The QR text contains the access key, and ChaveCTe has it only after a first GerarXml. The
    // second call then writes the same document with its supplement; the key does not move,
    // because nothing it is built from changed in between.
    c.infCTeSupl.qrCodCTe = QRCodeDeTeste(W.ChaveCTe());
    W.GerarXml();
  }
  return W.Gerador.ArquivoFormatoXML;
}

// The fields of a document read back that hold something else than the document written, apart
// from what the writer puts in its own form (digits of CNPJ, IE and phone; the homologation
// name of the parties), fills itself (hashCSRT, idCSRT) or leaves out (the delivery of a model
// without one), and the signature added after writing.
std::vector<std::string> CamposLidosDiferentes(const TCTe& Escrito, const TCTe& Lido) {
  // Names are compared whole, as they stand before the '=' in a dump line, index included: veic[0]
  // is excused here but a veic[1] would not be.
  static const std::set<std::string> normalizados = {"emit.CNPJ",
                                                     "emit.IE",
                                                     "emit.enderEmit.fone",
                                                     "dest.CNPJCPF",
                                                     "infCTeNorm.rodo.veic[0].Prop.CNPJCPF",
                                                     "rem.xNome",
                                                     "dest.xNome",
                                                     "infRespTec.idCSRT",
                                                     "infRespTec.hashCSRT",
                                                     "Compl.Entrega.TipoData",
                                                     "Compl.Entrega.TipoHora"};
  // The comparison goes one way: lines of the document read back are looked up among the lines of
  // the document written. A line found only in the written document is therefore not reported.
  std::set<std::string> escrito;
  std::istringstream e(DespejarCTe(Escrito));
  for (std::string l; std::getline(e, l);) escrito.insert(l);
  std::vector<std::string> diferentes;
  std::istringstream l(DespejarCTeResumo(Lido));
  for (std::string linha; std::getline(l, linha);) {
    // A dump line has the form field=value. Cutting at the first '=' gives the field name even
    // when the value holds another '='.
    const std::string campo = linha.substr(0, linha.find('='));
    // rfind with position 0 is a prefix test, so the whole signature branch is skipped while a
    // field that merely contains the word further on is still compared.
    if (!escrito.count(linha) && !normalizados.count(campo) && campo.rfind("signature.", 0) != 0)
      diferentes.push_back(linha);
  }
  return diferentes;
}

using TCampos = std::vector<std::string>;

// What a few lines of Python print for each set of fields (one line each, one process for all):
// the independent referee of the keys' check digits.
std::vector<std::string> Python(const std::string& programa, const std::vector<TCampos>& casos) {
  // The program and the arguments go to the shell between single quotes, so neither may contain
  // one. That is why the Python texts below use double quotes only.
  std::string comando = "python3 -S -c '" + programa + "'";
  for (const TCampos& campos : casos) {
    std::string arg;
    // The separator is added once something has been gathered, so the first field of a set must
    // not be empty. Later fields may be: "0", "EX", "2", "" starts as 0|EX|2| and keeps its place
    // when Python splits it.
    for (const std::string& c : campos) arg += (arg.empty() ? "" : "|") + c;
    comando += " '" + arg + "'";
  }
  const std::string saida = teste::SaidaDoComando(comando);
  std::vector<std::string> linhas;
  for (std::size_t p = 0; p < saida.size();) {
    const std::size_t f = saida.find('\n', p);
    // On a last line without a newline, f is npos and substr simply runs to the end of the text;
    // the next line then ends the loop.
    linhas.push_back(saida.substr(p, f - p));
    p = f == std::string::npos ? saida.size() : f + 1;
  }
  // Gives one entry per case even when Python printed less or nothing. Callers index by case, and
  // a missing line becomes an empty string that fails the comparison instead of reading past the
  // end.
  linhas.resize(casos.size());
  return linhas;
}

// The access keys from their fields, modulus 11 with weights 2 to 9 from the right.
std::vector<std::string> ChavesPython(const std::vector<TCampos>& casos) {
  // The fields are padded to 2+4+14+2+3+9+1+8 = 43 digits and the check digit makes 44. For
  // 3524011122233300018157001000000123112345670 the weighted sum is 460; 460 % 11 is 9, so the
  // digit is 11 - 9 = 2. Remainders 0 and 1 would give 11 and 10, which are not single digits, and
  // become 0.
  return Python(
      "import sys, itertools\n"
      "for a in sys.argv[1:]:\n"
      "  uf, aamm, doc, mod, serie, nct, tpemis, cct = a.split(\"|\")\n"
      "  c = uf.zfill(2) + aamm + doc.zfill(14) + mod.zfill(2) + serie.zfill(3) + nct.zfill(9) + "
      "tpemis + cct.zfill(8)\n"
      "  s = sum(int(d) * w for d, w in zip(reversed(c), itertools.cycle(range(2, 10))))\n"
      "  print(c + str(0 if s % 11 < 2 else 11 - s % 11))\n",
      casos);
}

// Shared ground for the tests that vary one road CT-e 4.00. The same document and writer serve the
// whole test, so in a loop over cases a field changed by one case stays changed for the next
// unless that case sets it again.
class TCTeWTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The zone is fixed before anything is written, because dates come out with an offset such as
    // -03:00 and the expected texts contain it.
    FixarFusoDosTestesCTe();
    PreencherCTeRodoviario(c, 4);
  }
  std::string Gerar() {
    // The result of GerarXml is dropped on purpose of the callers that look only at the text;
    // tests about alerts call W.GerarXml directly.
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
  }
  // W refers to c, it does not copy it. The order of the two members matters: c is built before
  // the writer that points to it and destroyed after it.
  TCTe c;
  TCTeW W{c};
};

// ---------------------------------------------------------------------------------------------
// The fixture documents

TEST(TCTeWFixtures, CadaModeloModalELayoutGeraAssinaEValida) {
  FixarFusoDosTestesCTe();
  std::vector<TDocumentoEsquema> lote;
  // The table supplies the layout version, the change to make to the road fixture and the golden
  // file, so a new case there is covered here without another test.
  for (const TCasoCTe& caso : CasosDoEscritorCTe()) {
    SCOPED_TRACE(caso.name);
    TCTe c;
    PreencherCTeRodoviario(c, caso.versao);
    // The case works on a document already filled for its version, so it has to state only what
    // differs from the road CT-e.
    caso.preparar(c);
    TCTeW W(c);
    const std::string xml = Escrever(c, W);
    EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
    // LinhasXml is applied to both sides, so what is compared is the tree line by line rather than
    // the raw bytes, and a mismatch shows the line that differs.
    EXPECT_EQ(LinhasXml(xml), LinhasXml(LerFixtureCTe(std::string("escritor/") + caso.golden)));
    const std::string assinado = AssinarCTeDeTeste(xml);
    EXPECT_EQ(VerificarAssinaturaCTe(assinado), "");
    // The reader gives back the tree the writer wrote: written again, the signed document is the
    // same tree (its signature and QR text included), and read again, the same document.
    TCTe lido;
    TCTeR R(lido);
    R.Leitor.Arquivo = assinado;
    // ASSERT and not EXPECT: everything after this point works on the document read, and would
    // only add noise if reading had failed.
    ASSERT_TRUE(R.LerXml());
    TCTeW W2(lido);
    // Same id and code as in Escrever. No second signing is needed: the signature values were read
    // into lido, and by default a document that carries them gets its Signature group written.
    W2.IdCSRT = 1;
    W2.CSRT = kCSRT;
    EXPECT_TRUE(W2.GerarXml());
    EXPECT_EQ(LinhasXml(W2.Gerador.ArquivoFormatoXML), LinhasXml(assinado));
    TCTe relido;
    TCTeR R2(relido);
    R2.Leitor.Arquivo = W2.Gerador.ArquivoFormatoXML;
    ASSERT_TRUE(R2.LerXml());
    EXPECT_EQ(DespejarCTe(relido), DespejarCTe(lido));
    EXPECT_EQ(CamposLidosDiferentes(c, lido), std::vector<std::string>{});
    // The repository holds the 4.00 schemas: the older layouts are held to their golden files,
    // and the modal groups of 3.00, which 4.00 kept as they were, to the modal schemas as well.
    if (caso.versao == 4) lote.push_back({caso.name, assinado, EsquemaDoCTe(assinado)});
    std::string modal;
    // EsquemaDoModal returns the schema's name and puts the modal part in its second argument. An
    // empty name means there is no modal part to validate on its own.
    const std::string esquemaModal = EsquemaDoModal(assinado, modal);
    if (!esquemaModal.empty() && caso.versao >= 3)
      lote.push_back({std::string(caso.name) + " (modal)", modal, esquemaModal});
  }
  const std::vector<std::string> relatos = ValidarLoteNoEsquemaCTe(lote);
  // Reports come back in the order of the batch, one per document, and an empty report means
  // valid; nome tells which case a failure belongs to, as SCOPED_TRACE no longer applies here.
  for (std::size_t i = 0; i < lote.size(); ++i) EXPECT_EQ(relatos[i], "") << lote[i].nome;
}

// The signed documents with their protocol, in the envelope of each model: the Signature group
// the writer rebuilds from the signature's values still verifies, and the envelope is valid.
TEST(TCTeWFixtures, DocumentoProcessadoDeCadaModeloValidaEVerifica) {
  FixarFusoDosTestesCTe();
  struct Caso {
    const char* name;
    std::function<void(TCTe&)> preparar;
    const char* envelope;
  };
  auto caso = PreparacaoDoCasoCTe;
  const Caso tabela[] = {
      {"rodoviario 4.00", caso("rodoviario 4.00"), "cteProc"},
      {"CT-e OS de passageiros 4.00", caso("CT-e OS de passageiros 4.00"), "cteOSProc"},
      {"GTV-e 4.00", caso("GTV-e 4.00"), "GTVeProc"}};
  auto entre = [](const std::string& s, const std::string& tag) {
    // The tag must be present and without attributes. The + 2 covers the '<' and the '>', so a is
    // the first character of the content.
    const std::size_t a = s.find("<" + tag + ">") + tag.size() + 2;
    return s.substr(a, s.find("</" + tag + ">") - a);
  };
  std::vector<TDocumentoEsquema> lote;
  for (const Caso& t : tabela) {
    SCOPED_TRACE(t.name);
    TCTe c;
    PreencherCTeRodoviario(c, 4);
    t.preparar(c);
    TCTeW W(c);
    const std::string assinado = AssinarCTeDeTeste(Escrever(c, W));
    // Signing works on the text and leaves the tree untouched, so the values are copied into c by
    // hand. The next GerarXml builds its own Signature group from them, and it verifies only if
    // the signed part is written again exactly as before.
    c.signature.DigestValue = entre(assinado, "DigestValue");
    c.signature.SignatureValue = entre(assinado, "SignatureValue");
    c.signature.X509Certificate = entre(assinado, "X509Certificate");
    c.procCTe.tpAmb = TpcnTipoAmbiente::taHomologacao;
    c.procCTe.verAplic = "SP-CTe-2024";
    // The protocol names the key the writer has just built, and digVal below repeats the digest of
    // the signature, so the envelope refers to this very document.
    c.procCTe.chCTe = W.ChaveCTe();
    c.procCTe.dhRecbto = TDateTime::EncodeDateTime(2024, 1, 15, 10, 31, 5);
    c.procCTe.nProt = "135240000000001";
    c.procCTe.digVal = c.signature.DigestValue;
    c.procCTe.cStat = 100;
    c.procCTe.xMotivo = "Autorizado o uso do CT-e";
    c.procCTe.Id = "CTe135240000000001";
    // The alert is read only when the assertion fails, since gtest evaluates the message just
    // then; a false result goes with at least one line in the list, so index 0 exists.
    ASSERT_TRUE(W.GerarXml()) << W.Gerador.ListaDeAlertas[0];
    const std::string proc = W.Gerador.ArquivoFormatoXML;
    // Prefix test: the envelope must be the root, with its version and namespace in this order.
    EXPECT_EQ(proc.rfind(std::string("<") + t.envelope + " versao=\"4.00\" " + kNS + ">", 0), 0u);
    EXPECT_EQ(VerificarAssinaturaCTe(proc), "");
    lote.push_back({t.name, proc, EsquemaDoCTe(proc)});
    // and the referee refuses a document changed after signing
    std::string alterado = proc;
    // The replaced text is 14 characters long, as is the new one. The document stays well formed
    // and just one digit of its content changes, so the refusal comes from the signature check.
    alterado.replace(alterado.find("<nCT>123</nCT>"), 14, "<nCT>124</nCT>");
    EXPECT_NE(VerificarAssinaturaCTe(alterado), "");
  }
  const std::vector<std::string> relatos = ValidarLoteNoEsquemaCTe(lote);
  for (std::size_t i = 0; i < lote.size(); ++i) EXPECT_EQ(relatos[i], "") << lote[i].nome;
}

// Documents as other systems wrote them, read and written again: a component of value 0.00 and,
// in a 2.00 road CT-e without full load, the vehicles and drivers stay (the layout takes them);
// a key with a wrong check digit is mended with an alert, never silently.
TEST(TCTeWFixtures, DocumentoDeOutroSistemaReescrito) {
  FixarFusoDosTestesCTe();
  // The key both 4.00 fixtures must end up with. Its last digit is 2, from a weighted sum of 460
  // (460 % 11 = 9, 11 - 9 = 2); the third fixture carries 7 instead.
  const std::string chave = "35240111222333000181570010000001231123456702";
  struct Caso {
    const char* arquivo;
    const char* grupo;
    std::vector<std::string> alertas;
  };
  const Caso casos[] = {
      {"cte_comp_zero_v4.00.xml", "vPrest", {}},
      {"cte_rodo_lota0_v2.00.xml", "rodo", {}},
      {"cte_dv_errado_v4.00.xml",
       "vPrest",
       {"TAG: ID:#016/cDV(Digito Verificador da chave) - Dígito verificador inválido na chave de "
        "acesso 35240111222333000181570010000001231123456707 (cDV 7): o correto é 2."}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.arquivo);
    const std::string original = LerFixtureCTe(k.arquivo);
    TCTe c;
    TCTeR R(c);
    R.Leitor.Arquivo = original;
    ASSERT_TRUE(R.LerXml());
    TCTeW W(c);
    // The returned value is not checked, because the third case is expected to give an alert and
    // so to return false. The text is written all the same and compared below.
    W.GerarXml();
    const std::string xml = W.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(W.Gerador.ListaDeAlertas, k.alertas);
    // Only the group the case is about is compared; the rest of a document from another system may
    // take the writer's own form.
    EXPECT_EQ(LinhasXml(GrupoXml(xml, k.grupo)), LinhasXml(GrupoXml(original, k.grupo)));
    if (c.infCTe.versao == 4) {
      // The Id is read from the tree, not from the text: the writer stores the mended key back
      // into the document.
      EXPECT_EQ(c.infCTe.Id, "CTe" + chave);
      EXPECT_EQ(ValidarNoEsquemaCTe(xml, "cte_v4.00.xsd"), "");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Writer and options

TEST(TCTeWOpcoes, PadroesDoEscritor) {
  TCTe c;
  TCTeW W(c);
  // The later tests lean on these defaults: expected alert lists leave out registration checks and
  // table lookups unless a case turns them on.
  EXPECT_FALSE(W.Opcoes.NormatizarMunicipios);
  EXPECT_EQ(W.Opcoes.GerarTagAssinatura, TpcnTagAssinatura::taSomenteSeAssinada);
  EXPECT_EQ(W.Opcoes.PathArquivoMunicipios, "");
  EXPECT_FALSE(W.Opcoes.ValidarInscricoes);
  // Levels that begin with one of these entries are left out of the location in an alert. So an
  // alert in emit reads TAG:<emit> and not TAG:<CTe ...><infCte ...><emit>. The roots CTeOS and
  // GTVe are not in the list, which is why they appear in full in the alerts expected further
  // down.
  EXPECT_EQ(W.Gerador.FIgnorarTagNivel, "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|");
  // A line break inside a text field is written as this string; the xObs case near the end turns
  // "LINHA 1\r\nLINHA 2" into "LINHA 1;LINHA 2".
  EXPECT_EQ(W.Gerador.Opcoes.QuebraLinha, ";");
  EXPECT_EQ(W.IdCSRT, 0);
  EXPECT_EQ(W.CSRT, "");
  // Addresses are compared: the writer works on the caller's document, so changes made after its
  // construction are seen by the next GerarXml.
  EXPECT_EQ(&W.CTe, &c);
}

// One writer is used three times: good, faulty, good again. If the alerts or the text of an
// earlier call were kept, the third call would return false or give a longer text than the first.
TEST_F(TCTeWTest, ResultadoDizSeHouveAlertaECadaChamadaRecomeca) {
  EXPECT_TRUE(W.GerarXml());
  const std::string primeiro = W.Gerador.ArquivoFormatoXML;
  c.emit.IE = "";
  EXPECT_FALSE(W.GerarXml());
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            std::vector<std::string>{
                "TAG:<emit> ID:#099/IE(Inscrição Estadual) - Nenhum valor informado."});
  c.emit.IE = "110042490114";
  EXPECT_TRUE(W.GerarXml());
  EXPECT_EQ(W.Gerador.ArquivoFormatoXML, primeiro);
}

// ---------------------------------------------------------------------------------------------
// Access key and frame

TEST_F(TCTeWTest, ChaveDeAcessoConfereComOModulo11) {
  struct Caso {
    const char* name;
    int modelo;
    TpcnTipoEmissao tpEmis;
    int serie, nCT, cCT;
    // The emission digit is written out for each case instead of being derived from tpEmis, so a
    // wrong conversion in the writer cannot be copied into the expected key.
    const char* tpEmisChave;
  };
  // The values go to the ends of the ranges: series 999 and number 999999999 fill their widths,
  // while series 0, number 1 and code 1 must be padded with zeros, the last to 00000001.
  const Caso casos[] = {
      {"CT-e normal", 57, TpcnTipoEmissao::teNormal, 1, 123, 10203040, "1"},
      {"CT-e OS em FS-DA", 67, TpcnTipoEmissao::teFSDA, 999, 999999999, 1, "5"},
      {"GTV-e em SVC-SP", 64, TpcnTipoEmissao::teSVCSP, 0, 1, 98765432, "8"},
  };
  std::vector<TCampos> campos;
  // State, year and month, and CNPJ are those of the road fixture, which is issued in January 2024
  // (2401); only the other five fields vary.
  for (const Caso& k : casos)
    campos.push_back({"35", "2401", "11222333000181", std::to_string(k.modelo),
                      std::to_string(k.serie), std::to_string(k.nCT), k.tpEmisChave,
                      std::to_string(k.cCT)});
  const std::vector<std::string> chaves = ChavesPython(campos);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& k = casos[i];
    SCOPED_TRACE(k.name);
    // Each case sets every field of the key that varies, as c still holds the values of the case
    // before.
    c.ide.modelo = k.modelo;
    c.ide.tpEmis = k.tpEmis;
    c.ide.serie = k.serie;
    c.ide.nCT = k.nCT;
    c.ide.cCT = k.cCT;
    const std::string xml = Gerar();
    const std::string& chave = chaves[i];
    // Stops the test when Python gave no usable line; the substr calls and chave[43] below need
    // all 44 characters.
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(W.ChaveCTe(), chave);
    EXPECT_EQ(c.infCTe.Id, "CTe" + chave);
    EXPECT_EQ(c.ide.cDV, chave[43] - '0');
    // The numeric code starts at offset 35 = 2+4+14+2+3+9+1 and has 8 digits; the check digit is
    // the last character, at 43.
    EXPECT_EQ(GrupoXml(xml, "cCT"), "<cCT>" + chave.substr(35, 8) + "</cCT>");
    EXPECT_EQ(GrupoXml(xml, "cDV"), "<cDV>" + chave.substr(43) + "</cDV>");
  }
}

TEST_F(TCTeWTest, CodigoNumericoSorteadoFicaNoDocumento) {
  std::vector<std::string> chaves;
  std::vector<TCampos> campos;
  // Zero and a negative value both ask the writer to draw a code.
  for (int pedido : {0, -1}) {
    SCOPED_TRACE(pedido);
    c.ide.cCT = pedido;
    const std::string xml = Gerar();
    const std::string chave = W.ChaveCTe();
    chaves.push_back(chave);
    // The drawn number cannot be known beforehand, so it is taken from the key itself; Python then
    // confirms the other fields and the check digit around it.
    campos.push_back({"35", "2401", "11222333000181", "57", "1", "123", "1", chave.substr(35, 8)});
    // The draw is stored in the document. If it stayed in the writer's text alone, the next
    // GerarXml would draw again and the same document would get another key.
    EXPECT_EQ(c.ide.cCT, std::stoi(chave.substr(35, 8)));
    EXPECT_EQ(GrupoXml(xml, "cCT"), "<cCT>" + chave.substr(35, 8) + "</cCT>");
    // written again, the document keeps its key and its text
    EXPECT_EQ(Gerar(), xml);
    EXPECT_EQ(W.ChaveCTe(), chave);
  }
  EXPECT_EQ(ChavesPython(campos), chaves);
}

TEST_F(TCTeWTest, CampoQueNaoCabeNaChaveERecusadoSemTexto) {
  // A first good run leaves an Id in the document, so that the checks below can show that the
  // refused run did not touch it.
  Gerar();
  const std::string id = c.infCTe.Id;
  // Ten digits, one more than the nine the key has room for. The code is set to 0 as well, to show
  // that nothing is drawn for a document that is refused.
  c.ide.nCT = 1000000000;
  c.ide.cCT = 0;
  EXPECT_FALSE(W.GerarXml());
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            std::vector<std::string>{
                "Campo nCT inválido para a chave de acesso: 1000000000 (deve ter até 9 dígitos)"});
  // Unlike the other alerts in these tests, which go along with a written document, a key that
  // cannot be built gives no text at all.
  EXPECT_EQ(W.Gerador.ArquivoFormatoXML, "");
  EXPECT_EQ(c.infCTe.Id, id);
  EXPECT_EQ(c.ide.cCT, 0);
}

TEST_F(TCTeWTest, RaizEVersaoPorModelo) {
  struct Caso {
    const char* name;
    int modelo;
    double versao;
    const char* inicio;
  };
  const std::string id = "Id=\"CTe";
  // Each expected start ends at Id="CTe, just before the digits of the key, since those change
  // with the model.
  const Caso casos[] = {
      {"CT-e: a raiz so com o namespace", 57, 4,
       "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe"},
      {"CT-e OS: namespace e versao", 67, 4,
       "<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte "
       "versao=\"4.00\" Id=\"CTe"},
      {"GTV-e: namespace e versao", 64, 4,
       "<GTVe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte "
       "versao=\"4.00\" Id=\"CTe"},
      {"versao 0: forma 2.00", 57, 0,
       "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"2.00\" Id=\"CTe"},
      {"versao 3.5: forma 2.00 com o atributo 3.50", 57, 3.5,
       "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.50\" Id=\"CTe"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.name);
    c.ide.modelo = k.modelo;
    c.infCTe.versao = k.versao;
    const std::string xml = Gerar();
    EXPECT_EQ(xml.substr(0, std::string(k.inicio).size()), k.inicio);
    // Only 3 and 4 select a layout of their own here; 0 and 3.5 fall back to the 2.00 form, though
    // 3.5 still shows as 3.50 in the attribute. These doubles are exact, so comparing with != is
    // sound.
    if (k.versao != 4 && k.versao != 3) {
      EXPECT_EQ(W.VersaoDF, TVersaoCTe::ve200);
      // Marks of the 2.00 form: the date has no offset, the payer's group is toma03 rather than
      // toma3, and forPag is present.
      EXPECT_EQ(GrupoXml(xml, "dhEmi"), "<dhEmi>2024-01-15T10:30:00</dhEmi>");
      EXPECT_EQ(GrupoXml(xml, "toma03"), "<toma03><toma>0</toma></toma03>");
      EXPECT_NE(GrupoXml(xml, "forPag"), "");
    }
  }
}

TEST_F(TCTeWTest, QuandoEscreverAAssinatura) {
  struct Caso {
    const char* name;
    TpcnTagAssinatura opcao;
    bool assinada;
    bool escreve;
  };
  // The fourth case holds a digest but no signature value or certificate, and must be treated as
  // not signed.
  const Caso casos[] = {
      {"sempre", TpcnTagAssinatura::taSempre, false, true},
      {"nunca", TpcnTagAssinatura::taNunca, true, false},
      {"so assinada, sem assinatura", TpcnTagAssinatura::taSomenteSeAssinada, false, false},
      {"so assinada, so o digest", TpcnTagAssinatura::taSomenteSeAssinada, false, false},
      {"so assinada, assinada", TpcnTagAssinatura::taSomenteSeAssinada, true, true},
      {"so nao assinada, assinada", TpcnTagAssinatura::taSomenteParaNaoAssinada, true, false},
      {"so nao assinada, sem assinatura", TpcnTagAssinatura::taSomenteParaNaoAssinada, false, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.name);
    // Needed on each turn: c is shared, so the values of a signed case would otherwise make the
    // next one look signed.
    c.signature.Clear();
    if (k.assinada) {
      c.signature.DigestValue = "AAAA";
      c.signature.SignatureValue = "BBBB";
      c.signature.X509Certificate = "CCCC";
    } else if (std::string(k.name).find("digest") != std::string::npos) {
      c.signature.DigestValue = "AAAA";
    }
    W.Opcoes.GerarTagAssinatura = k.opcao;
    const std::string xml = Gerar();
    // The trailing space in the search matches the opening tag with its attributes and not
    // SignatureValue or the closing tag.
    EXPECT_EQ(xml.find("<Signature ") != std::string::npos, k.escreve);
    if (k.escreve) {
      // The writer also fills the reference in the tree: '#' followed by the Id of the signed
      // element.
      EXPECT_EQ(c.signature.URI, "#CTe" + W.ChaveCTe());
      // the group closes the document, after infCte and its supplement
      EXPECT_EQ(xml.substr(xml.size() - 18), "</Signature></CTe>");
    }
  }
}

TEST_F(TCTeWTest, SemProtocoloNaoHaEnvelope) {
  // Blanks count as no protocol number, so the root stays the bare CTe.
  c.procCTe.nProt = "   ";
  const std::string xml = Gerar();
  EXPECT_EQ(xml.rfind("<CTe ", 0), 0u);
  EXPECT_EQ(xml.find("protCTe"), std::string::npos);
}

// The protocol's texts come from the authority's reply: a quote, an ampersand or a bracket in
// them gives well-formed text, never an element or an attribute of its own.
TEST_F(TCTeWTest, ProtocoloEscapadoENoFusoDoEstado) {
  c.procCTe.tpAmb = TpcnTipoAmbiente::taHomologacao;
  // Three places are attacked by special characters: an element's text here and in xMotivo, and an
  // attribute's value through Id, where an unescaped quote would end the attribute and start a new
  // one.
  c.procCTe.verAplic = "SP\"<x>";
  c.procCTe.chCTe = "35240111222333000181570010000001231102030404";
  c.procCTe.dhRecbto = TDateTime::EncodeDateTime(2024, 1, 15, 10, 31, 5);
  c.procCTe.nProt = "135240000000001";
  c.procCTe.digVal = "AAAA";
  c.procCTe.cStat = 100;
  c.procCTe.xMotivo = "Autorizado & <ok>";
  c.procCTe.Id = "ID\" falso=\"1";
  const std::string xml = Gerar();
  EXPECT_EQ(GrupoXml(xml, "protCTe"),
            "<protCTe versao=\"4.00\"><infProt Id=\"ID&quot; falso=&quot;1\"><tpAmb>2</tpAmb>"
            "<verAplic>SP&quot;&lt;x&gt;</verAplic>"
            "<chCTe>35240111222333000181570010000001231102030404</chCTe>"
            "<dhRecbto>2024-01-15T10:31:05-03:00</dhRecbto><nProt>135240000000001</nProt>"
            "<digVal>AAAA</digVal><cStat>100</cStat><xMotivo>Autorizado &amp; &lt;ok&gt;"
            "</xMotivo></infProt></protCTe>");
  // The 20 characters are the two closing tags of 10 each; the protocol comes last inside the
  // envelope.
  EXPECT_EQ(xml.substr(xml.size() - 20), "</protCTe></cteProc>");
  // A tree that does not parse is reported by a text starting with "malformado", so this confirms
  // the escaped document as a whole is well formed.
  EXPECT_EQ(LinhasXml(xml).rfind("malformado", 0), std::string::npos);
  // a fiscal message adds infFisco
  c.procCTe.cMsg = 0;
  c.procCTe.xMsg = "Mensagem";
  EXPECT_EQ(GrupoXml(Gerar(), "infFisco"),
            "<infFisco><cMsg>0</cMsg><xMsg>Mensagem</xMsg></infFisco>");
}

// The offsets come from the writing thread's own settings: an emission in one zone and a
// download in another, side by side, each write their own.
TEST(TCTeWFuso, CadaThreadEscreveComOSeuFuso) {
  auto escrever = [](const char* fuso, std::string& dhEmi) {
    // The settings are made inside the lambda because they hold for the calling thread only; set
    // in the test's own thread they would not reach t1 or t2.
    InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    InstanciaTimeZoneConf().SetTimeZoneStr(fuso);
    // Many rounds give the two threads time to overlap. A round with a foreign offset returns at
    // once and leaves the wrong value in dhEmi, so a single slip among the 50 reaches the
    // comparisons at the end.
    for (int i = 0; i < 50; ++i) {
      TCTe c;
      PreencherCTeRodoviario(c, 4);
      TCTeW W(c);
      W.GerarXml();
      dhEmi = GrupoXml(W.Gerador.ArquivoFormatoXML, "dhEmi");
      if (dhEmi.find(fuso) == std::string::npos) return;
    }
  };
  std::string a, b;
  // std::thread copies its arguments, so the result string is passed with std::ref. Each thread
  // has its own string, and both are read only after the joins.
  std::thread t1(escrever, "-03:00", std::ref(a));
  std::thread t2(escrever, "-05:00", std::ref(b));
  t1.join();
  t2.join();
  EXPECT_EQ(a, "<dhEmi>2024-01-15T10:30:00-03:00</dhEmi>");
  EXPECT_EQ(b, "<dhEmi>2024-01-15T10:30:00-05:00</dhEmi>");
}

// ---------------------------------------------------------------------------------------------
// Contingency key

// The 36 digits from the document's fields, weights 4 3 2 9 8 7 6 5 ... from the left.
std::vector<std::string> ChavesContingenciaPython(const std::vector<TCampos>& casos) {
  // The body has 2+1+14+14+1+1+2 = 35 digits. For the first case below it is 35, 5,
  // 11444777000161, 00000000123456, 1, 2, 15; the weighted sum is 392, 392 % 11 is 7 and the digit
  // is 4. The two flags are 1 when the value is not zero and 2 when it is. As 35 = 4*8 + 3,
  // weights starting 4 3 2 are the same 2 to 9 counted from the right.
  return Python(
      "import sys, re\n"
      "for a in sys.argv[1:]:\n"
      "  cmun, uf, tpemis, doc, vtprest, vicms, voutra, dia = a.split(\"|\")\n"
      "  fora = uf == \"EX\"\n"
      "  c = (\"99\" if fora else cmun[:2]) + tpemis\n"
      "  c += \"0\" * 14 if fora else re.sub(r\"\\D\", \"\", doc).zfill(14)\n"
      "  c += (\"%.2f\" % float(vtprest)).replace(\".\", \"\").zfill(14)\n"
      "  c += (\"1\" if float(vicms) else \"2\") + (\"1\" if float(voutra) else \"2\") + "
      "dia.zfill(2)\n"
      "  s = sum(int(d) * int(p) for d, p in zip(c, \"43298765432987654329876543298765432\"))\n"
      "  print(c + str(0 if s % 11 < 2 else 11 - s % 11))\n",
      casos);
}

TEST_F(TCTeWTest, ChaveDeContingenciaConfereComOModulo11) {
  struct Caso {
    const char* name;
    std::function<void(TCTe&)> preparar;
    // In the order the Python program splits them: city, state, emission digit, payer's document,
    // service value, ICMS, ICMS of another state, day of issue.
    std::vector<std::string> campos;
  };
  // The cases differ mostly in where the payer comes from. The emission digit also has its own
  // codes here: normal gives 0, not the 1 of the access key, and both teDPEC and teContingencia
  // give 2.
  const Caso casos[] = {
      {"remetente em FS-DA",
       [](TCTe& d) { d.ide.tpEmis = TpcnTipoEmissao::teFSDA; },
       {"3550308", "SP", "5", "11444777000161", "1234.56", "148.15", "0", "15"}},
      {"destinatario com CPF em EPEC",
       [](TCTe& d) {
         d.ide.tpEmis = TpcnTipoEmissao::teDPEC;
         // The payer is now the recipient, whose document is a CPF with punctuation:
         // 111.444.777-35 loses its dots and dash and is padded to 00011144477735.
         d.ide.toma03.Toma = TpcteTomador::tmDestinatario;
       },
       {"3304557", "RJ", "2", "111.444.777-35", "1234.56", "148.15", "0", "15"}},
      {"tomador estrangeiro com ICMS de outra UF",
       [](TCTe& d) {
         d.ide.tpEmis = TpcnTipoEmissao::teContingencia;
         d.ide.toma03.Toma = TpcteTomador::tmRecebedor;
         d.receb.CNPJCPF = "11444777000161";
         // A payer abroad gives 99 for the state and fourteen zeros for the document, even though
         // receb has a CNPJ filled in.
         d.receb.enderReceb.UF = "EX";
         // With the own ICMS at zero and the other state's at 10 the flags turn to 2 and 1, the
         // reverse of the other cases.
         d.imp.ICMS.ICMS00.vICMS = TDecimal();
         d.imp.ICMS.ICMSOutraUF.vICMSOutraUF = TDecimal::FromString("10");
         // A day below 10 shows the padding: 5 is written as 05.
         d.ide.dhEmi = TDateTime::EncodeDateTime(2024, 1, 5, 10, 0, 0);
       },
       {"0", "EX", "2", "", "1234.56", "0", "10", "5"}},
      {"outro tomador sem documento",
       [](TCTe& d) {
         // toma4 gives only city and state here; without a document the fourteen positions are
         // zeros, yet the state digits still come from the city, 41.
         d.ide.toma03.Toma = TpcteTomador::tmOutros;
         d.ide.toma4.enderToma.cMun = 4106902;
         d.ide.toma4.enderToma.UF = "PR";
       },
       {"4106902", "PR", "0", "", "1234.56", "148.15", "0", "15"}},
      {"CT-e OS: o seu tomador",
       [](TCTe& d) {
         // For model 67 the payer is d.toma, and the toma03 choice left by the fixture has no say.
         d.ide.modelo = 67;
         d.toma.CNPJCPF = "11222333000181";
         d.toma.enderToma.cMun = 3106200;
         d.toma.enderToma.UF = "MG";
       },
       {"3106200", "MG", "0", "11222333000181", "1234.56", "148.15", "0", "15"}},
  };
  std::vector<TCampos> campos;
  for (const Caso& k : casos) campos.push_back(k.campos);
  const std::vector<std::string> esperadas = ChavesContingenciaPython(campos);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& k = casos[i];
    SCOPED_TRACE(k.name);
    // A new document per case, so the changes of one payer do not leak into the next.
    TCTe d;
    PreencherCTeRodoviario(d, 4);
    k.preparar(d);
    const std::string chave = GerarChaveContingencia(d);
    ASSERT_EQ(chave.size(), 36u);
    EXPECT_EQ(chave, esperadas[i]);
    // the service value of 1234.56 in cents, fourteen digits
    EXPECT_EQ(chave.substr(17, 14), "00000000123456");
  }
  TCTe d;
  PreencherCTeRodoviario(d, 4);
  d.rem.enderReme.UF = "EX";
  // 99 for abroad, 0 for normal emission and fourteen zeros make the 17 characters, now with the
  // sender as the payer abroad.
  EXPECT_EQ(GerarChaveContingencia(d).substr(0, 17), "99000000000000000");
  // the digit is only that of a body of 35 digits
  const std::string corpo = esperadas[0].substr(0, 35);
  EXPECT_EQ(CalcularDVChaveContingencia(corpo), esperadas[0][35] - '0');
  // A body of the wrong length or with a letter gives 0. As 0 is also a possible digit, a caller
  // cannot tell a refused body by the result alone.
  EXPECT_EQ(CalcularDVChaveContingencia(corpo + "1"), 0);
  EXPECT_EQ(CalcularDVChaveContingencia(corpo.substr(0, 34) + "A"), 0);
}

// ---------------------------------------------------------------------------------------------
// Faulty documents: their exact alert lines, and the schema refusing what the alerts announce

TEST(TCTeWFalhas, DocumentosComFalhaDaoSuasLinhasDeAlerta) {
  FixarFusoDosTestesCTe();
  struct Caso {
    const char* name;
    std::function<void(TCTe&)> preparar;
    // Compared as a whole list, in order, so a case must leave the rest of its document in order
    // or extra lines will fail it.
    std::vector<std::string> alertas;
    bool esquemaRecusa;  // the 4.00 schema refuses the signed document (or its modal part)
  };
  auto obs = [](TObsContCollection& l, const std::string& xCampo) {
    TObsContCollectionItem& o = l.New();
    o.xCampo = xCampo;
    o.xTexto = "TEXTO";
  };
  const Caso casos[] = {
      {"onze observacoes do contribuinte",
       [&](TCTe& c) {
         // Eleven observations, one above the limit of 10; names CAMPO0 to CAMPO10 are themselves
         // acceptable.
         for (int i = 0; i < 11; ++i) obs(c.Compl.ObsCont, "CAMPO" + std::to_string(i));
       },
       {"TAG:<compl> ID:#091/ObsCont(Observações de interesse do contribuite) - Número de "
        "ocorrências maior que o máximo permitido - Máximo 10."},
       true},
      {"xCampo longo e xCampo vazio",
       [&](TCTe& c) {
         // This name has 23 characters, more than the field takes. The second one, of blanks,
         // counts as empty rather than as too short.
         obs(c.Compl.ObsCont, "CAMPO COM MAIS DE VINTE");
         obs(c.Compl.ObsFisco, "  ");
       },
       {"TAG:<compl> ID:#092/xCampo(Identificação do campo) - Tamanho maior que o máximo "
        "permitido.",
        "TAG:<compl> ID:#095/xCampo(Identificação do campo) - Nenhum valor informado."},
       true},
      {"situacao do ICMS sem grupo",
       [](TCTe& c) { c.imp.ICMS.SituTrib = TpcnCSTIcms::cst10; },
       {"TAG:<imp><ICMS> ID:#215/CST(Classificação Tributária do serviço) - Conteúdo inválido."},
       true},
      {"CST do grupo que nao e o dele",
       [](TCTe& c) {
         // SituTrib selects the ICMS20 group, but nothing here sets the CST inside that group. The
         // alert is therefore located within ICMS20, while the case before, which has no group to
         // go to, is reported at ICMS.
         c.imp.ICMS.SituTrib = TpcnCSTIcms::cst20;
         c.imp.ICMS.ICMS20.pRedBC = TDecimal::FromString("10");
       },
       {"TAG:<imp><ICMS><ICMS20> ID:#222/CST(Classificação Tributária do serviço) - Conteúdo "
        "inválido."},
       true},
      {"anulacao em 4.00",
       [](TCTe& c) {
         c.ide.tpCTe = TpcteTipoCTe::tcAnulacao;
         // A key taken from the fixture fills the annulment group, so the one alert left is about
         // the type of CT-e.
         c.infCteAnu.chCTe = c.infCTeNorm.infDoc.infNFe[0].chave;
       },
       {"TAG:<ide> ID:#018/tpCTe(Tipo do CT-e) - Conteúdo inválido."},
       true},
      {"complemento sem o CT-e complementado",
       [](TCTe& c) { c.ide.tpCTe = TpcteTipoCTe::tcComplemento; },
       {"TAG: ID:#382/infCteComp() - Nenhum valor informado."},
       true},
      {"toma4 de um tomador que nao e outro",
       [](TCTe& c) {
         // All of toma4 is filled except toma itself, so the group is written and only the code of
         // the payer is at fault. Compare the cases further down that set it to tmOutros.
         TToma4& t = c.ide.toma4;
         t.CNPJCPF = "11444777000161";
         t.xNome = "OUTRO TOMADOR";
         t.enderToma = c.rem.enderReme;
       },
       {"TAG:<ide><toma4> ID:#038/toma(Tomador do Serviço) - Conteúdo inválido."},
       true},
      {"emitente no exterior",
       [](TCTe& c) { c.emit.enderEmit.UF = "EX"; },
       {"TAG:<emit><enderEmit> ID:#110/UF(Sigla da UF) - Conteúdo inválido."},
       true},
      {"UF de envio desconhecida",
       [](TCTe& c) { c.ide.UFEnv = "XX"; },
       {"TAG:<ide> ID:#024/UFEnv(Sigla da UF de envio do CT-e) - Conteúdo inválido."},
       true},
      {"documentos de dois tipos",
       [](TCTe& c) { c.infCTeNorm.infDoc.infOutros.New().descOutros = "DECLARACAO"; },
       {"TAG:<infCTeNorm><infDoc> ID:#261/infDoc(Informações dos documentos transportados) - "
        "Conteúdo inválido."},
       true},
      {"carga sem quantidade",
       [](TCTe& c) { c.infCTeNorm.infCarga.infQ.Clear(); },
       {"TAG:<infCTeNorm><infCarga> ID:#257/infQ(Informações de quantidades da Carga) - Nenhum "
        "valor informado."},
       true},
      {"tres documentos anteriores de um emissor",
       [](TCTe& c) {
         TEmiDocAntCollectionItem& e = c.infCTeNorm.docAnt.emiDocAnt.New();
         e.CNPJCPF = "11444777000161";
         e.IE = "110042490114";
         e.UF = "SP";
         e.xNome = "TRANSPORTADORA ANTERIOR";
         // Three entries where an issuer may have two. Issuer and keys are complete, which keeps
         // the list down to the one line about the count.
         for (int i = 0; i < 3; ++i)
           e.idDocAnt.New().idDocAntEle.New().chCTe =
               "35240111222333000181570010000001001102030400";
       },
       {"TAG:<infCTeNorm><docAnt><emiDocAnt> ID:#351/idDocAnt(Documentos de transporte anterior) - "
        "Número de ocorrências maior que o máximo permitido - Máximo 02."},
       true},
      {"onze ordens de coleta",
       [](TCTe& c) {
         // Ten orders are added to what the fixture already holds, which takes the list past its
         // limit of 10. Their issuer is copied from the first order so that no other field raises
         // an alert.
         for (int i = 0; i < 10; ++i) {
           TOccCollectionItem& o = c.infCTeNorm.rodo.occ.New();
           o.nOcc = 100 + i;
           o.dEmi = TDateTime::EncodeDate(2024, 1, 14);
           o.emiOcc = c.infCTeNorm.rodo.occ[0].emiOcc;
         }
       },
       {"TAG:<infCTeNorm><infModal versaoModal=\"4.00\"><rodo> ID:#06/occ(Ordens de Coleta "
        "associados) - Número de ocorrências maior que o máximo permitido - Máximo 10."},
       true},
      {"GTV-e sem especie nem veiculo",
       [](TCTe& c) {
         c.ide.modelo = 64;
         c.ide.tpCTe = TpcteTipoCTe::tcGTVe;
         c.ide.tpServ = TpcteTipoServico::tsGTV;
         // Departure and arrival are filled because the GTV-e is meant to lack only its species
         // and vehicle. The root GTVe shows in the location of both alerts, as it is not among the
         // ignored levels.
         c.ide.dhSaidaOrig = c.ide.dhEmi;
         c.ide.dhChegadaDest = c.ide.dhEmi;
         c.detGTV.qCarga = TDecimal::FromString("1");
       },
       {"TAG:<GTVe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><detGTV> "
        "ID:#138/infEspecie() - Nenhum valor informado.",
        "TAG:<GTVe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><detGTV> "
        "ID:#144/infVeiculo() - Nenhum valor informado."},
       true},
      {"chave de NF-e com o digito errado",
       [](TCTe& c) {
         std::string& chave = c.infCTeNorm.infDoc.infNFe[0].chave;
         // Picks a digit that surely differs and is still a digit: 9 becomes 0, another one goes
         // up by one. The key keeps its 44 digits, so the schema accepts it; only the writer's
         // modulus 11 check catches it, hence esquemaRecusa is false.
         chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);
       },
       {"TAG:<infCTeNorm><infDoc><infNFe> ID:#298/chave(Chave de acesso das NF-e referenciadas) - "
        "Conteúdo inválido."},
       false},
  };
  std::vector<TDocumentoEsquema> lote;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.name);
    TCTe c;
    PreencherCTeRodoviario(c, 4);
    k.preparar(c);
    TCTeW W(c);
    // False means alerts, not absence of text: the faulty document is still written, and it is
    // signed below so that the schema judges its content and not a missing signature.
    EXPECT_FALSE(W.GerarXml());
    EXPECT_EQ(W.Gerador.ListaDeAlertas, k.alertas);
    const std::string assinado = AssinarCTeDeTeste(W.Gerador.ArquivoFormatoXML);
    lote.push_back({k.name, assinado, EsquemaDoCTe(assinado)});
    std::string modal;
    const std::string esquemaModal = EsquemaDoModal(assinado, modal);
    // Cases with a modal part add two entries to the batch and the others one, so positions in
    // lote and casos do not match.
    if (!esquemaModal.empty())
      lote.push_back({std::string(k.name) + " (modal)", modal, esquemaModal});
  }
  const std::vector<std::string> relatos = ValidarLoteNoEsquemaCTe(lote);
  // Walks the batch in step with the cases. It moves by one for the document and by one more when
  // a modal entry follows.
  std::size_t j = 0;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.name);
    bool recusado = !relatos[j].empty();
    // The modal entry is known by the name given to it above, so the suffix must be the same in
    // both places. The document counts as refused if either schema refuses it; the increment
    // stands on the left of the || so that it always happens.
    if (j + 1 < lote.size() && lote[j + 1].nome == std::string(k.name) + " (modal)")
      recusado = !relatos[++j].empty() || recusado;
    ++j;
    EXPECT_EQ(recusado, k.esquemaRecusa);
  }
}

// ---------------------------------------------------------------------------------------------
// Identification, parties, values and taxes

// A CT-e OS of passengers written without alerts, to change one thing at a time.
void CTeOS(TCTe& c) {
  c.ide.modelo = 67;
  c.ide.tpServ = TpcteTipoServico::tsTranspPessoas;
  // A payer identified by CPF, that is a natural person, which is what keeps infTribFed out of the
  // document in the case below.
  c.toma.CNPJCPF = "111.444.777-35";
  c.toma.xNome = "PASSAGEIRO";
  c.toma.enderToma = c.rem.enderReme;
  c.infCTeNorm.infServico.xDescServ = "TRANSPORTE";
  c.infCTeNorm.rodoOS.TAF = "123456789012";
}

TDateTime Hora(int h, int m, int s) {
  // A time of day without a date: Hora(8, 5, 9) is 29109 seconds, or 29109000 milliseconds. The LL
  // constants keep the arithmetic in 64 bits.
  return TDateTime::FromMilliseconds((h * 3600LL + m * 60LL + s) * 1000LL);
}

// In homologation this text replaces the names of sender and recipient; the case in production
// shows the real name, and toma4 keeps its own in both.
const char kHomolog[] = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

TEST(TCTeWGrupos, IdentificacaoPartesValoresEImpostos) {
  // The beginning shared by the sender's address in several expected texts, and by toma4 where
  // that address is copied.
  const std::string enderReme =
      "<xLgr>RUA DO REMETENTE</xLgr><nro>10</nro><xBairro>CENTRO</xBairro>";
  // Each case gives a name, the layout version, a change to document or writer, the group to look
  // at, its expected text and the exact alerts. An empty expected text means the group must not be
  // in the document.
  ConferirGrupos({
      {"remetente no exterior",
       4,
       [](TCTe& c, TCTeW&) {
         // A country other than Brazil (1058) is enough: CNPJ, city and state filled by the
         // fixture give way to zeros, 9999999, EXTERIOR and EX.
         c.rem.enderReme.cPais = 1030;
         c.rem.enderReme.xPais = "BERMUDAS";
       },
       "rem",
       "<rem><CNPJ>00000000000000</CNPJ><IE>110042490114</IE><xNome>" + std::string(kHomolog) +
           "</xNome><enderReme>" + enderReme +
           "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>01310100</CEP><UF>EX</UF><cPais>1030"
           "</cPais><xPais>BERMUDAS</xPais></enderReme></rem>",
       {}},
      {"em producao a parte leva o seu nome; IE isenta",
       4,
       [](TCTe& c, TCTeW&) {
         c.ide.tpAmb = TpcnTipoAmbiente::taProducao;
         // The blanks around ISENTO are dropped, and the word is kept instead of being reduced to
         // digits as a numeric IE is.
         c.rem.IE = " ISENTO ";
       },
       "rem",
       "<rem><CNPJ>11444777000161</CNPJ><IE>ISENTO</IE><xNome>REMETENTE TESTE LTDA</xNome>"
       "<enderReme>" +
           enderReme +
           "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>01310100</CEP><UF>SP</UF><cPais>1058"
           "</cPais><xPais>BRASIL</xPais></enderReme></rem>",
       {}},
      {"IE com pontos, pais zero vira Brasil, CEP zero nao e escrito",
       4,
       [](TCTe& c, TCTeW&) { c.dest.IE = "12.345.678-9"; },
       "dest",
       "<dest><CPF>11144477735</CPF><IE>123456789</IE><xNome>" + std::string(kHomolog) +
           "</xNome><enderDest><xLgr>RUA DO DESTINO</xLgr><nro>10</nro><xBairro>CENTRO</xBairro>"
           "<cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF><cPais>1058</cPais>"
           "</enderDest></dest>",
       {}},
      {"toma4 com IE e sem nome: tambem o toma3",
       4,
       [](TCTe& c, TCTeW&) {
         // A missing name has two effects: the alert about xNome, and toma3 written with the payer
         // code of toma03.
         c.ide.toma4.toma = TpcteTomador::tmOutros;
         c.ide.toma4.CNPJCPF = "11444777000161";
         c.ide.toma4.IE = "110042490114";
         c.ide.toma4.enderToma = c.rem.enderReme;
       },
       "toma3",
       "<toma3><toma>0</toma></toma3>",
       {"TAG:<ide><toma4> ID:#042/xNome(Razão Social ou Nome) - Nenhum valor informado."}},
      {"toma4 com nome: so ele, com o nome mesmo em homologacao",
       4,
       [](TCTe& c, TCTeW&) {
         c.ide.toma4.toma = TpcteTomador::tmOutros;
         c.ide.toma4.CNPJCPF = "11444777000161";
         c.ide.toma4.xNome = "OUTRO TOMADOR";
         c.ide.toma4.enderToma = c.rem.enderReme;
       },
       "toma4",
       "<toma4><toma>4</toma><CNPJ>11444777000161</CNPJ><xNome>OUTRO TOMADOR</xNome><enderToma>" +
           enderReme +
           "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>01310100</CEP><UF>SP</UF><cPais>1058"
           "</cPais><xPais>BRASIL</xPais></enderToma></toma4>",
       {}},
      {"componente sem nome fica de fora; valores zero escritos, tambem o de um componente",
       4,
       [](TCTe& c, TCTeW&) {
         c.vPrest.vTPrest = TDecimal();
         c.vPrest.vRec = TDecimal();
         // A zero value does not remove a component, but a blank name does: of the two in the
         // fixture the first stays with 0.00 and the second is left out.
         c.vPrest.Comp[0].vComp = TDecimal();
         c.vPrest.Comp[1].xNome = "  ";
       },
       "vPrest",
       "<vPrest><vTPrest>0.00</vTPrest><vRec>0.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>"
       "0.00</vComp></Comp></vPrest>",
       {}},
      {"Simples Nacional em 2.00: so o indicador",
       2,
       [](TCTe& c, TCTeW&) {
         // With dPrev filled, the road group of the 2.00 layout is expected to raise no alert.
         c.infCTeNorm.rodo.dPrev = TDateTime::EncodeDate(2024, 1, 17);
         c.imp.ICMS.SituTrib = TpcnCSTIcms::cstICMSSN;
         c.imp.ICMS.ICMSSN.indSN = 1;
       },
       "ICMSSN",
       "<ICMSSN><indSN>1</indSN></ICMSSN>",
       {}},
      {"Simples Nacional em 4.00: o CST 90 antes",
       4,
       [](TCTe& c, TCTeW&) {
         // Same data as in the 2.00 case; only the layout version decides whether CST 90 precedes
         // the indicator.
         c.imp.ICMS.SituTrib = TpcnCSTIcms::cstICMSSN;
         c.imp.ICMS.ICMSSN.indSN = 1;
       },
       "ICMSSN",
       "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>",
       {}},
      {"interestadual para nao contribuinte: partilha mesmo zerada",
       4,
       [](TCTe& c, TCTeW&) { c.ide.indIEToma = TpcnindIEDest::inNaoContribuinte; },
       "ICMSUFFim",
       "<ICMSUFFim><vBCUFFim>0.00</vBCUFFim><pFCPUFFim>0.00</pFCPUFFim><pICMSUFFim>0.00"
       "</pICMSUFFim><pICMSInter>0.00</pICMSInter><vFCPUFFim>0.00</vFCPUFFim><vICMSUFFim>0.00"
       "</vICMSUFFim><vICMSUFIni>0.00</vICMSUFIni></ICMSUFFim>",
       {}},
      {"interestadual para contribuinte: sem partilha",
       4,
       [](TCTe&, TCTeW&) {},
       "ICMSUFFim",
       "",
       {}},
      {"CT-e OS de pessoa fisica: sem tributos federais",
       4,
       [](TCTe& c, TCTeW&) { CTeOS(c); },
       "infTribFed",
       "",
       {}},
      {"CT-e OS: o percurso conta ate 25",
       4,
       [](TCTe& c, TCTeW&) {
         CTeOS(c);
         // One entry above the limit of 25. The expected text shows a single infPercurso, as one
         // group is compared and not the whole run.
         for (int i = 0; i < 26; ++i) c.ide.infPercurso.New().UFPer = "MG";
       },
       "infPercurso",
       "<infPercurso><UFPer>MG</UFPer></infPercurso>",
       {"TAG:<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><ide> "
        "ID:#023/infPercurso() - Número de ocorrências maior que o máximo permitido - Máximo "
        "25."}},
      {"CT-e OS: rota opcional, sem alertas quando falta",
       4,
       [](TCTe& c, TCTeW&) {
         CTeOS(c);
         // City, name and state of the start are emptied together; in a CT-e OS the fields are
         // then simply not written.
         c.ide.cMunIni = 0;
         c.ide.xMunIni = "";
         c.ide.UFIni = "";
       },
       "cMunIni",
       "",
       {}},
      {"entrega nao informada e nada mais: sem compl",
       4,
       [](TCTe& c, TCTeW&) { c.Compl.Entrega.TipoData = TpcteTipoDataPeriodo::tdNaoInformado; },
       "compl",
       "",
       {}},
      {"entrega na data, no intervalo de horas",
       4,
       [](TCTe& c, TCTeW&) {
         TEntrega& e = c.Compl.Entrega;
         // TipoData and TipoHora choose which groups are written, while tpPer and tpHor inside
         // them give the codes, so both have to be set. Here the codes are 1 for the date and 4
         // for the interval.
         e.TipoData = TpcteTipoDataPeriodo::tdNaData;
         e.comData.tpPer = TpcteTipoDataPeriodo::tdNaData;
         e.comData.dProg = TDateTime::EncodeDate(2024, 1, 20);
         e.TipoHora = TpcteTipoHorarioIntervalo::thNoIntervalo;
         e.noInter.tpHor = TpcteTipoHorarioIntervalo::thNoIntervalo;
         e.noInter.hIni = Hora(8, 5, 9);
         e.noInter.hFim = Hora(17, 30, 0);
       },
       "Entrega",
       "<Entrega><comData><tpPer>1</tpPer><dProg>2024-01-20</dProg></comData><noInter><tpHor>4"
       "</tpHor><hIni>08:05:09</hIni><hFim>17:30:00</hFim></noInter></Entrega>",
       {}},
      {"entrega no periodo, ate a hora",
       4,
       [](TCTe& c, TCTeW&) {
         TEntrega& e = c.Compl.Entrega;
         e.TipoData = TpcteTipoDataPeriodo::tdNoPeriodo;
         e.noPeriodo.tpPer = TpcteTipoDataPeriodo::tdNoPeriodo;
         e.noPeriodo.dIni = TDateTime::EncodeDate(2024, 1, 20);
         e.noPeriodo.dFim = TDateTime::EncodeDate(2024, 1, 22);
         e.TipoHora = TpcteTipoHorarioIntervalo::thAteHorario;
         e.comHora.tpHor = TpcteTipoHorarioIntervalo::thAteHorario;
         // Carries a full date on purpose of the format check: only 09:00:00 may come out.
         e.comHora.hProg = TDateTime::EncodeDateTime(2024, 1, 20, 9, 0, 0);
       },
       "Entrega",
       "<Entrega><noPeriodo><tpPer>4</tpPer><dIni>2024-01-20</dIni><dFim>2024-01-22</dFim>"
       "</noPeriodo><comHora><tpHor>2</tpHor><hProg>09:00:00</hProg></comHora></Entrega>",
       {}},
      {"quebra de linha em xObs",
       4,
       [](TCTe& c, TCTeW&) { c.Compl.xObs = "LINHA 1\r\nLINHA 2"; },
       "xObs",
       "<xObs>LINHA 1;LINHA 2</xObs>",
       {}},
      {"e comercial em natOp",
       4,
       [](TCTe& c, TCTeW&) { c.ide.natOp = "PRESTACAO & TRANSPORTE"; },
       "natOp",
       "<natOp>PRESTACAO &amp; TRANSPORTE</natOp>",
       {}},
      {"aspas, e comercial e sinal de menor em xCampo",
       4,
       [](TCTe& c, TCTeW&) {
         TObsContCollectionItem& o = c.Compl.ObsCont.New();
         // The name goes into an attribute, so the quote must be escaped as well as the ampersand
         // and the bracket.
         o.xCampo = "A\"B&C<D";
         o.xTexto = "T";
       },
       "ObsCont",
       "<ObsCont xCampo=\"A&quot;B&amp;C&lt;D\"><xTexto>T</xTexto></ObsCont>",
       {}},
      {"FS-DA: entrada em contingencia",
       4,
       [](TCTe& c, TCTeW&) {
         c.ide.tpEmis = TpcnTipoEmissao::teFSDA;
         // Emission in FS-DA writes the moment and the reason of the contingency, so both are
         // filled; the next case fills the reason under SVC-SP and expects it to be left out.
         c.ide.dhCont = TDateTime::EncodeDateTime(2024, 1, 15, 10, 0, 0);
         c.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
       },
       "dhCont",
       "<dhCont>2024-01-15T10:00:00-03:00</dhCont>",
       {}},
      {"SVC-SP: sem os campos de contingencia",
       4,
       [](TCTe& c, TCTeW&) {
         c.ide.tpEmis = TpcnTipoEmissao::teSVCSP;
         c.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
       },
       "xJust",
       "",
       {}},
      {"CT-e globalizado",
       4,
       [](TCTe& c, TCTeW&) { c.ide.indGlobalizado = TIndicador::tiSim; },
       "indGlobalizado",
       "<indGlobalizado>1</indGlobalizado>",
       {}},
      {"codigos que o layout 4.00 nao tem",
       4,
       [](TCTe& c, TCTeW&) {
         // Neither code exists in the 4.00 layout. They are reported but still written, as the 0
         // in tpImp shows.
         c.ide.tpImp = TpcnTipoImpressao::tiSemGeracao;
         c.ide.procEmi = TpcnProcessoEmissao::peAvulsaFisco;
       },
       "tpImp",
       "<tpImp>0</tpImp>",
       {"TAG:<ide> ID:#014/tpImp(Formato de impressão do DACTE) - Conteúdo inválido.",
        "TAG:<ide> ID:#019/procEmi(Identificador do processo de emissão do CT-e) - Conteúdo "
        "inválido."}},
      {"inscricoes conferidas quando pedido",
       4,
       [](TCTe& c, TCTeW& W) {
         // The option is off by default, so other cases do not have their registrations checked.
         // Wrong numbers are written as given, with an alert for each of the two.
         W.Opcoes.ValidarInscricoes = true;
         c.rem.IE = "123";
         c.dest.ISUF = "123456780";
       },
       "ISUF",
       "<ISUF>123456780</ISUF>",
       {"TAG:<rem> ID:#115/IE(Inscrição Estadual) - Conteúdo inválido.",
        "TAG:<dest> ID:#184/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido."}},
      {"municipios completados pela tabela",
       4,
       [](TCTe& c, TCTeW& W) {
         W.Opcoes.NormatizarMunicipios = true;
         // With the option on, a code of 0 is looked up from the city's name and becomes 3550308.
         // The match ignores case against the fixture's capitals, and the name is written as the
         // document has it.
         c.rem.enderReme.cMun = 0;
         c.rem.enderReme.xMun = "Sao Paulo";
       },
       "enderReme",
       "<enderReme>" + enderReme +
           "<cMun>3550308</cMun><xMun>Sao Paulo</xMun><CEP>01310100</CEP><UF>SP</UF><cPais>1058"
           "</cPais><xPais>BRASIL</xPais></enderReme>",
       {}},
  });
}

}  // namespace
}  // namespace cte
