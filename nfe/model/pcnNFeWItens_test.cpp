// The writer's items, taxes, totals, transport, billing and payments: a set of small invoices, one
// per tax situation and product group, each checked against the official 4.00 schema, a few
// groups checked as exact text, the count alerts, and the older layouts against golden files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"
#include "nfe/model/testsupport/NFeCasosEscritor.h"
#include "nfe/model/testsupport/NFeExemplo.h"
#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {

// Returns the command's whole standard output as one string. An empty result stands both for a
// command that printed nothing and for one that could not be started, and the exit status is
// dropped, so callers have to judge by the text.
std::string Executar(const std::string& comando) {
  std::string saida;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return saida;
  // Lines longer than the buffer arrive in pieces of at most 511 characters and are joined again
  // by the append, so the buffer size does not limit the line length.
  char buf[512];
  while (fgets(buf, sizeof buf, p)) saida += buf;
  pclose(p);
  return saida;
}

// The element <tag ...>...</tag> (the first one) as written; empty when there is none.
std::string Grupo(const std::string& xml, const std::string& tag) {
  // The character after the name is part of the search, so asking for ICMS does not stop at ICMS00
  // or ICMSTot. The form with attributes is tried only when the plain one occurs nowhere in the
  // text, and a self-closing element is not matched by either.
  std::size_t ini = xml.find("<" + tag + ">");
  if (ini == std::string::npos) ini = xml.find("<" + tag + " ");
  if (ini == std::string::npos) return "";
  const std::string fim = "</" + tag + ">";
  // The search for the closing tag starts at the opening one, so a closing tag further up is not
  // taken. The first one found ends the group, which means that an element nested in another of
  // the same name would cut it short.
  const std::size_t f = xml.find(fim, ini);
  if (f == std::string::npos) return "";
  return xml.substr(ini, f + fim.size() - ini);
}

// Counts the places where the text begins. The callers pass the start of an opening tag, so the
// result is the number of such elements.
int Contar(const std::string& xml, const std::string& texto) {
  int n = 0;
  for (std::size_t p = xml.find(texto); p != std::string::npos; p = xml.find(texto, p + 1)) ++n;
  return n;
}

// Fractional fixture values come from text, so that 4.4 or 99.5 never passes through a binary
// floating-point literal on its way to the decimal type.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// Validates every text at once against the schema; the result maps each text's index to
// xmllint's complaint (absent when it validates).
std::map<int, std::string> ValidarTodos(const std::vector<std::string>& xmls,
                                        const std::string& esquema) {
  // a folder of this call's own: test programs run side by side
  std::string modelo = ::testing::TempDir() + "nfe_itens_XXXXXX";
  // mkdtemp writes the generated name over the six X characters in place. The template must
  // therefore be a modifiable string, and the returned pointer points into it, so it has to live
  // until the path is copied below.
  const char* criada = mkdtemp(modelo.data());
  if (criada == nullptr) return {{-1, "mkdtemp falhou"}};
  const std::string pasta = std::string(criada) + "/";
  std::vector<std::string> arquivos;
  std::string lista;
  for (std::size_t k = 0; k < xmls.size(); ++k) {
    arquivos.push_back(pasta + "nfe_itens_" + std::to_string(k) + ".xml");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before xmllint starts. Binary mode keeps the bytes exactly as the writer produced
    // them.
    std::ofstream(arquivos.back(), std::ios::binary) << xmls[k];
    lista += " " + arquivos.back();
  }
  // One xmllint run takes all the files, so the schema is loaded once and not once per invoice.
  // Its verdicts go to the error stream, and popen reads only standard output, hence the
  // redirection.
  const std::string saida = Executar("xmllint --noout --schema " + std::string(TESSALY_SOURCE_DIR) +
                                     "/Schemas/NFe/" + esquema + lista + " 2>&1");
  std::map<int, std::string> queixas;
  std::istringstream linhas(saida);
  std::string linha;
  while (std::getline(linhas, linha)) {
    for (std::size_t k = 0; k < arquivos.size(); ++k) {
      // rfind with position 0 can match only at the start of the line, which makes it a prefix
      // test. Because the path includes the .xml ending, file 1 is never mistaken for file 10.
      if (linha.rfind(arquivos[k], 0) != 0) continue;
      const std::string resto = linha.substr(arquivos[k].size());
      // A complaint goes on with a colon and the line number, and the closing verdict of an
      // invalid file goes on with a space; both are kept. The one remainder dropped as good news
      // is " validates".
      if (resto == " validates" || (!resto.empty() && resto[0] != ':' && resto[0] != ' ')) continue;
      // A single fault in a document usually yields several lines, so they are gathered under the
      // index of the text they belong to.
      queixas[static_cast<int>(k)] += linha + "\n";
    }
  }
  // The files go first because rmdir removes only an empty folder.
  for (const std::string& a : arquivos) std::remove(a.c_str());
  rmdir(pasta.c_str());
  return queixas;
}

TEST(TNFeWItens, CadaSituacaoEGrupoValidaNoEsquema400) {
  FixarFusoDosTestes();
  // The cases are kept in a vector because their position ties three things together: the case,
  // its XML in xmls and its complaint in queixas.
  const std::vector<TCasoEsquema> casos = CasosDoEsquema();
  std::vector<std::string> xmls;
  for (const TCasoEsquema& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe NFe;
    PreencherDocumento(NFe);
    c.preparar(NFe);
    TNFeW W(NFe);
    // These are EXPECT checks, not ASSERT, so a case that fails still adds its XML below. Leaving
    // the loop body early would shift the indexes, and later complaints would be reported under
    // the wrong case name.
    EXPECT_TRUE(W.GerarXml());
    EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
    xmls.push_back(W.Gerador.ArquivoFormatoXML);
  }
  const std::map<int, std::string> queixas = ValidarTodos(xmls, "nfe_v4.00.xsd");
  for (std::size_t k = 0; k < casos.size(); ++k) {
    SCOPED_TRACE(casos[k].name);
    auto q = queixas.find(static_cast<int>(k));
    // Comparing the complaint with an empty string, and not just testing for its presence, makes a
    // failure print xmllint's own lines.
    EXPECT_EQ(q == queixas.end() ? std::string() : q->second, "");
  }
}

// The quick schema test passes the fixtures without libxml2's validator, all but the ones named
// here: the groups for which an emission still falls back to libxml2's parse and validation.
TEST(TNFeWItens, TesteRapidoDoEsquemaCobreOsGruposDasSituacoes) {
  FixarFusoDosTestes();
  std::string motivo;
  auto esquema =
      CompilarSchema(std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/nfe_v4.00.xsd", &motivo);
  // A null schema must end the test here, since it is dereferenced for every case below.
  ASSERT_TRUE(esquema) << motivo;
  std::map<std::string, std::string> recuos;  // the case, and the element the test gave up at
  for (const TCasoEsquema& c : CasosDoEsquema()) {
    SCOPED_TRACE(c.name);
    TNFe NFe;
    PreencherDocumento(NFe);
    c.preparar(NFe);
    TNFeW W(NFe);
    W.GerarXml();
    // the placeholder signature group has self-closing tags, which the light reader leaves to
    // libxml2: the quick test then runs on the tree
    TXmlDocPtr doc = LerXmlSeguro(W.Gerador.ArquivoFormatoXML);
    ASSERT_TRUE(doc);
    std::string onde;
    // The element where the quick test gave up is recorded and the loop goes on, so one run
    // reports all the cases that fall back.
    if (!DocumentoCertamenteValido(*esquema, doc.get(), &onde)) recuos[c.name] = onde;
  }
  // The expected map is empty, so at present each fixture has to pass the quick test. When a group
  // is meant to fall back, its case name and element belong in this map.
  EXPECT_EQ(recuos, (std::map<std::string, std::string>{}));
}

// ---------------------------------------------------------------------------------------------
// Exact groups

class TNFeWItensTest : public ::testing::Test {
 protected:
  // The document is filled after both members have been built, so the writer was created on a
  // still empty invoice and must see what is filled in later.
  void SetUp() override {
    FixarFusoDosTestes();
    PreencherDocumento(NFe);
  }
  // May be called several times in one test, with changes to NFe in between. The tests count on
  // the alert list starting anew each time: ProdutoCodigosDeBarraENCM expects two alerts after its
  // second call and none after its third.
  std::string Gerar() {
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
  }
  // Has to stay declared before W: members are built in the order of declaration, and W takes this
  // document in its constructor.
  TNFe NFe;
  TNFeW W{NFe};
};

// Every occurrence of <tag>...</tag>, one after the other.
std::string Todos(const std::string& xml, const std::string& tag) {
  // Joins the groups without any separator, so an expected text is simply the elements written one
  // after the other. No match at all gives an empty string, which is how the cases express that a
  // group must be absent.
  std::string r;
  std::size_t p = 0;
  while (true) {
    const std::string g = Grupo(xml.substr(p), tag);
    if (g.empty()) return r;
    r += g;
    // Grupo returns text and not a position, so the group is located again from p. Moving past its
    // whole length lets identical neighbours, such as two equal med groups, be collected one by
    // one.
    p = xml.find(g, p) + g.size();
  }
}

// Common start of the alerts for a CST that has no ICMS group. The path ends at imposto because
// the complaint arises before any ICMS element is opened.
const char kAlertaItem[] =
    "TAG:<det nItem=\"1\"><imposto> ID:N12/CST(Código da situação tributária) - ";

struct TCasoICMS {
  // The case also gets the writer, because the options that force certain tags belong to the
  // writer and not to the invoice. The alert list is compared whole, so an unexpected alert fails
  // a case just as a missing one does.
  const char* name;
  std::function<void(TNFe&, TNFeW&)> preparar;
  const char* esperado;  // the ICMS group; empty: none
  std::vector<std::string> alertas;
};

TEST_F(TNFeWItensTest, GrupoICMSPorSituacaoRegimeELeiaute) {
  using enum TpcnCSTIcms;
  // Wipes the ICMS values given by the fixture (base 100.25, rate 18, tax 18.05) before setting
  // the situation. What then appears in the XML comes from the case or from the defaults of the
  // type.
  auto zerar = [](TNFe& n, TpcnCSTIcms c) {
    TICMS& i = ICMSDe(n);
    i = TICMS();
    i.CST = c;
  };
  const TCasoICMS casos[] = {
      {"ICMS00 com pFCP e vFCP zero escreve os dois e nunca vBCFCP",
       [](TNFe& n, TNFeW&) {
         // Only the rate is set and vFCP stays at zero, so the pair must be written as 2.0000 and
         // 0.00. The base of 100 is there to show that it does not reach the group.
         ICMSDe(n).pFCP = 2;
         ICMSDe(n).vBCFCP = 100;
       },
       "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.25</vBC>"
       "<pICMS>18.0000</pICMS><vICMS>18.05</vICMS><pFCP>2.0000</pFCP><vFCP>0.00</vFCP>"
       "</ICMS00></ICMS>",
       {}},
      {"ICMSPart sem UFST nem pBCOp deixa os dois de fora",
       [](TNFe& n, TNFeW&) { ICMSDe(n).CST = cstPart10; },
       "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.25</vBC>"
       "<pICMS>18.0000</pICMS><vICMS>18.05</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST>"
       "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMSPart></ICMS>",
       {}},
      {"repasse 60 em 3.10: tag ICMS60 com o conteudo de ICMSST",
       [&](TNFe& n, TNFeW&) {
         // In 3.10 this situation shares the tag of an ordinary CST 60 but carries the two
         // destination fields at the end. The next case writes the same situation in 4.00, where
         // the tag itself becomes ICMSST.
         n.infNFe.SetVersao(3.1);
         zerar(n, cstRep60);
         PreencherRetido(ICMSDe(n));
         ICMSDe(n).vBCSTDest = 80;
         ICMSDe(n).vICMSSTDest = 8;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>80.00</vBCSTRet>"
       "<vICMSSTRet>4.40</vICMSSTRet><vBCFCPSTRet>80.00</vBCFCPSTRet>"
       "<pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>1.60</vFCPSTRet><vBCSTDest>80.00</vBCSTDest>"
       "<vICMSSTDest>8.00</vICMSSTDest></ICMS60></ICMS>",
       {}},
      {"repasse 60 em 4.00: tag ICMSST",
       [&](TNFe& n, TNFeW&) {
         // The two destination values are left unset on purpose: in this group they are written as
         // 0.00, whereas the retained FCP fields disappear when they are zero.
         zerar(n, cstRep60);
         ICMSDe(n).vBCSTRet = 80;
         ICMSDe(n).vICMSSTRet = D("4.4");
       },
       "<ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>80.00</vBCSTRet>"
       "<vICMSSTRet>4.40</vICMSSTRet><vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest>"
       "</ICMSST></ICMS>",
       {}},
      {"ICMS60 zerado sem forcar: so orig e CST",
       [&](TNFe& n, TNFeW&) { zerar(n, cst60); },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>",
       {}},
      {"ICMS60 zerado forcando a rejeicao 938",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         // Counterpart of the case above: the same zeroed item, and only the option makes the four
         // retention fields appear as zeros.
         w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
       "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>",
       {}},
      {"938 somente em homologacao nao vale em producao",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         // The document of the fixture is a production one, so an option limited to homologation
         // has no effect and the group is as short as without it.
         w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSomenteHomologacao;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>",
       {}},
      {"ICMS60 zerado forcando a rejeicao 906 para consumidor final",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         // The option and the final consumer flag are both needed. Here they come together and
         // bring in the four effective-tax fields; the next case keeps the option, even as
         // fgtSempre, but not the flag, and gets nothing.
         n.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
         w.Opcoes.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSomenteProducao;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST><pRedBCEfet>0.0000</pRedBCEfet>"
       "<vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet>"
       "</ICMS60></ICMS>",
       {}},
      {"906 nao vale fora do consumidor final",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         w.Opcoes.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSempre;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>",
       {}},
      {"ICMS90 com quatro casas escreve pMVAST com duas",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cst90);
         // The expected figures fit together: 100.25 plus 40 % is 140.35, less 10 % is 126.315,
         // rounded to 126.32; 18 % of that is 22.74, and taking off 18.05 leaves 4.69. The item's
         // own base and tax were wiped by zerar, so those fields stay out.
         PreencherST(ICMSDe(n));
       },
       "<ICMS><ICMS90><orig>0</orig><CST>90</CST><modBCST>4</modBCST><pMVAST>40.00</pMVAST>"
       "<pRedBCST>10.0000</pRedBCST><vBCST>126.32</vBCST><pICMSST>18.0000</pICMSST>"
       "<vICMSST>4.69</vICMSST></ICMS90></ICMS>",
       {}},
      {"ICMS40 em 2.00 com vICMS zero",
       [&](TNFe& n, TNFeW&) {
         // With a zero vICMS nothing follows the CST in this layout.
         n.infNFe.SetVersao(2.0);
         zerar(n, cst40);
       },
       "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>",
       {}},
      {"ICMS51 sem modBC escreve o resto mesmo zerado",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cst51);
         // Without a calculation mode only modBC itself is left out. The reduction, base, rate,
         // deferral and tax are still written, all as zeros.
         ICMSDe(n).modBC = TpcnDeterminacaoBaseIcms::dbiNenhum;
       },
       "<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>0.00</vBC>"
       "<pICMS>0.0000</pICMS><vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif>"
       "<vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></ICMS>",
       {}},
      {"ICMS15 com reducao negativa ainda escreve a reducao",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cst15);
         // The reduction pair depends on the value being different from zero, not on its being
         // positive. A change to a greater-than test would lose it here. The reason code 1 comes
         // from the default, as the case does not set it.
         ICMSDe(n).pRedAdRem = -1;
       },
       "<ICMS><ICMS15><orig>0</orig><CST>15</CST><adRemICMS>0.0000</adRemICMS>"
       "<vICMSMono>0.00</vICMSMono><adRemICMSReten>0.0000</adRemICMSReten>"
       "<vICMSMonoReten>0.00</vICMSMonoReten><pRedAdRem>-1.00</pRedAdRem>"
       "<motRedAdRem>1</motRedAdRem></ICMS15></ICMS>",
       {}},
      {"Simples com CST 61 escreve ICMS61 e ignora o CSOSN",
       [&](TNFe& n, TNFeW&) {
         // CSOSN 500 is given first so that the case shows which of the two wins: the ICMS61 group
         // must come out, with no trace of the CSOSN.
         Simples(n, TpcnCSOSNIcms::csosn500);
         ICMSDe(n).CST = cst61;
       },
       "<ICMS><ICMS61><orig>0</orig><CST>61</CST><adRemICMSRet>0.0000</adRemICMSRet>"
       "<vICMSMonoRet>0.00</vICMSMonoRet></ICMS61></ICMS>",
       {}},
      {"CSOSN 900 sem pCredSN nao escreve o credito",
       [&](TNFe& n, TNFeW&) {
         Simples(n, TpcnCSOSNIcms::csosn900);
         // The credit value alone does not bring the pair into the XML; with pCredSN at zero the
         // amount of 5 is dropped without an alert.
         ICMSDe(n).vCredICMSSN = 5;
       },
       "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900></ICMS>",
       {}},
      {"CSOSN vazio: o grupo sem sufixo e o alerta do campo vazio",
       [&](TNFe& n, TNFeW&) { Simples(n, TpcnCSOSNIcms::csosnVazio); },
       "<ICMS><ICMSSN><orig>0</orig><CSOSN/></ICMSSN></ICMS>",
       {"TAG:<det nItem=\"1\"><imposto><ICMS><ICMSSN> ID:N12a/CSOSN(Código de Situação da "
        "Operação – Simples Nacional) - Nenhum valor informado."}},
      {"CST 45 nao tem grupo: alerta e nada de ICMS dentro de ICMS",
       [&](TNFe& n, TNFeW&) { zerar(n, cst45); },
       "",
       {std::string(kAlertaItem) + "Conteúdo inválido."}},
      {"CST vazio: alerta de valor nao informado",
       [&](TNFe& n, TNFeW&) { zerar(n, cstVazio); },
       "",
       {std::string(kAlertaItem) + "Nenhum valor informado."}},
      {"ICMS devido a outra UF nao tem grupo",
       [&](TNFe& n, TNFeW&) { zerar(n, cstICMSOutraUF); },
       "",
       {std::string(kAlertaItem) + "Conteúdo inválido."}},
      {"CST do Simples com emitente do regime normal",
       [&](TNFe& n, TNFeW&) { zerar(n, cstICMSSN); },
       "",
       {std::string(kAlertaItem) + "Conteúdo inválido."}},
  };
  for (const TCasoICMS& c : casos) {
    SCOPED_TRACE(c.name);
    // Each case gets its own document and writer in place of the fixture's, so that a layout
    // version or an option set by one case does not leak into the next.
    TNFe Documento;
    PreencherDocumento(Documento);
    // The writer is built before preparar, unlike in the other tables, because preparar may set
    // its options. This works because the writer reads the document when GerarXml runs.
    TNFeW Escritor(Documento);
    c.preparar(Documento, Escritor);
    Escritor.GerarXml();
    // The search is narrowed to the first item's taxes, and then to the ICMS element inside them.
    // When no group was written, Grupo returns an empty string, which matches the cases with an
    // empty expectation.
    const std::string imposto = Grupo(Escritor.Gerador.ArquivoFormatoXML, "imposto");
    EXPECT_EQ(Grupo(imposto, "ICMS"), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

struct TCasoGrupo {
  // Shared by several tables below. Here preparar gets just the document, so the loops build the
  // writer after it has run. The expected text is a std::string because one case puts it together
  // at run time.
  const char* name;
  std::function<void(TNFe&)> preparar;
  const char* tag;
  std::string esperado;  // every <tag> group of the document, in order
  std::vector<std::string> alertas;
};

TEST_F(TNFeWItensTest, OutrosImpostosEObservacoesDoItem) {
  const TCasoGrupo casos[] = {
      {"IPI nao tributado recebe o enquadramento 999",
       [](TNFe& n) { n.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi52; },
       "IPI",
       "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>",
       {}},
      {"IPI vazio nao e escrito", [](TNFe&) {}, "IPI", "", {}},
      {"IPI zerado com enquadramento informado",
       [](TNFe& n) { n.Det[0].Imposto.IPI.cEnq = "999"; },
       "IPI",
       "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI>"
       "<vIPI>0.00</vIPI></IPITrib></IPI>",
       {}},
      {"IPI com aliquota e unidade: alerta, vale a unidade",
       [](TNFe& n) {
         // Base with rate and quantity with unit value are both filled, which is a conflict. The
         // quantity pair wins, base and rate are not written, and vIPI goes out as given (2 times
         // 3 makes the 6 used here).
         TIPI& i = n.Det[0].Imposto.IPI;
         i.CST = TpcnCstIpi::ipi50;
         i.vBC = 10;
         i.pIPI = 1;
         i.qUnid = 2;
         i.vUnid = 3;
         i.vIPI = 6;
       },
       "IPI",
       "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>3.0000</vUnid>"
       "<vIPI>6.00</vIPI></IPITrib></IPI>",
       {"TAG:<det nItem=\"1\"><imposto><IPI> ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e "
        "<pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>."}},
      {"importacao sem valores ainda tem II",
       [](TNFe& n) { n.Det[0].Prod.CFOP = "3102"; },
       "II",
       "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>",
       {}},
      {"NFC-e sem valores de PIS tributado nao tem PIS",
       [](TNFe& n) {
         // For this model a taxed PIS whose values are all zero is left out entirely, and without
         // an alert.
         n.Ide.modelo = 65;
         n.Det[0].Imposto.PIS.CST = TpcnCstPis::pis01;
       },
       "PIS",
       "",
       {}},
      {"PISST com os dois pares: alerta e dois grupos",
       [](TNFe& n) {
         // The conflict is solved differently from the IPI one: both pairs are written, each in a
         // PISST group of its own, and both repeat the same vPIS of 6.00.
         TPISST& p = n.Det[0].Imposto.PISST;
         p.vBc = 10;
         p.pPis = 1;
         p.qBCProd = 2;
         p.vAliqProd = 3;
         p.vPIS = 6;
       },
       "PISST",
       "<PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>6.00</vPIS></PISST>"
       "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>3.0000</vAliqProd><vPIS>6.00</vPIS></PISST>",
       {"TAG:<det nItem=\"1\"><imposto> ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> "
        "e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
      {"PISST so com o valor nao e escrito",
       [](TNFe& n) { n.Det[0].Imposto.PISST.vPIS = 1; },
       "PISST",
       "",
       {}},
      {"COFINS outras com os dois pares",
       [](TNFe& n) {
         // A base and a quantity are enough to raise the conflict; neither rate is set. The
         // quantity side is kept, and its missing unit value and tax are written as zeros.
         TCOFINS& c = n.Det[0].Imposto.COFINS;
         c.CST = TpcnCstCofins::cof99;
         c.vBC = 10;
         c.qBCProd = 1;
       },
       "COFINS",
       "<COFINS><COFINSOutr><CST>99</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
       "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>",
       {"TAG:<det nItem=\"1\"><imposto><COFINS> ID:S05/COFINSOutr(Grupo PIS outras operações) - "
        "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
        "<vAliqProd>."}},
      {"ICMSUFDest em 3.10 nao tem vBCFCPUFDest",
       [](TNFe& n) {
         // The expected text also fixes the decimal places: pICMSInter has two (12.00), while the
         // other percentages of the group have four (40.0000).
         n.infNFe.SetVersao(3.1);
         n.Det[0].Imposto.ICMSUFDest.pICMSInterPart = 40;
         n.Det[0].Imposto.ICMSUFDest.pICMSInter = 12;
       },
       "ICMSUFDest",
       "<ICMSUFDest><vBCUFDest>0.00</vBCUFDest><pFCPUFDest>0.0000</pFCPUFDest>"
       "<pICMSUFDest>0.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
       "<pICMSInterPart>40.0000</pICMSInterPart><vFCPUFDest>0.00</vFCPUFDest>"
       "<vICMSUFDest>0.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
       {}},
      {"ISSQN em 2.00 escreve cSitTrib e alerta o codigo longo",
       [](TNFe& n) {
         // Layout 2.00 writes vAliq with two places and ends with cSitTrib. The dotted code is too
         // long for it, yet the alert does not stop the code from being written unchanged.
         n.infNFe.SetVersao(2.0);
         TISSQN& s = n.Det[0].Imposto.ISSQN;
         s.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL;
         s.cMunFG = 3550308;
         s.cListServ = "14.01";
       },
       "ISSQN",
       "<ISSQN><vBC>0.00</vBC><vAliq>0.00</vAliq><vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG>"
       "<cListServ>14.01</cListServ><cSitTrib>N</cSitTrib></ISSQN>",
       {"TAG:<det nItem=\"1\"><imposto><ISSQN> ID:U06/cListServ(Lista Prestação de Serviços) - "
        "Tamanho maior que o máximo permitido [14.01]."}},
      {"observacao do item com campo digitado escapado",
       [](TNFe& n) {
         // The name goes into an attribute, so both kinds of quote have to be escaped besides the
         // ampersand and the angle brackets. The outer spaces are part of the expected value and
         // must not be trimmed.
         n.Det[0].obsCont.xCampo = " A&\"<B>' ";
         n.Det[0].obsCont.xTexto = "T";
       },
       "obsItem",
       "<obsItem><obsCont xCampo=\" A&amp;&quot;&lt;B&gt;&#39; \"><xTexto>T</xTexto></obsCont>"
       "</obsItem>",
       {}},
      {"observacao do item com campo longo e campo vazio",
       [](TNFe& n) {
         // Two alerts, neither of which changes the output: 21 characters exceed the limit but are
         // written in full, and a name made of two spaces counts as empty for the check but is
         // written as typed.
         n.Det[0].obsCont.xCampo = std::string(21, 'C');
         n.Det[0].obsCont.xTexto = "T";
         n.Det[0].obsFisco.xCampo = "  ";
         n.Det[0].obsFisco.xTexto = "F";
       },
       "obsItem",
       "<obsItem><obsCont xCampo=\"" + std::string(21, 'C') +
           "\"><xTexto>T</xTexto></obsCont><obsFisco xCampo=\"  \"><xTexto>F</xTexto>"
           "</obsFisco></obsItem>",
       {"TAG:<det nItem=\"1\"><obsItem> ID:VA03/xCampo(Identificação do Campo) - Tamanho maior "
        "que o máximo permitido.",
        "TAG:<det nItem=\"1\"><obsItem> ID:VA06/xCampo(Identificação do Campo) - Nenhum valor "
        "informado."}},
      {"observacao sem texto nao e escrita",
       [](TNFe& n) { n.Det[0].obsCont.xCampo = "C"; },
       "obsItem",
       "",
       {}},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    // The search stays inside the first item, so a group of the same name elsewhere in the invoice
    // cannot affect the comparison.
    const std::string det = Grupo(Escritor.Gerador.ArquivoFormatoXML, "det");
    EXPECT_EQ(Todos(det, c.tag), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

TEST_F(TNFeWItensTest, ProdutoCodigosDeBarraENCM) {
  // A reference into the document, not a copy. It shows what the writer puts into the model, and
  // what is assigned through it is used by the next Gerar call.
  TProd& p = NFe.Det[0].Prod;
  std::string prod = Grupo(Gerar(), "prod");
  // 4.00: the empty barcodes become "SEM GTIN", in the XML and in the model
  EXPECT_EQ(prod,
            "<prod><cProd>001</cProd><cEAN>SEM GTIN</cEAN><xProd>CAMISETA</xProd>"
            "<NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
            "<vUnCom>50.1250000000</vUnCom><vProd>100.25</vProd><cEANTrib>SEM GTIN</cEANTrib>"
            "<uTrib>UN</uTrib><qTrib>2.0000</qTrib><vUnTrib>50.1250000000</vUnTrib>"
            "<indTot>1</indTot></prod>");
  EXPECT_EQ(p.cEAN, "SEM GTIN");
  EXPECT_EQ(p.cEANTrib, "SEM GTIN");

  // The first twelve digits with weights 1 and 3 give 22 + 3 * 17 = 73, so the digit that
  // completes the next multiple of ten is 7 and not 8.
  p.cEAN = "7891000315508";  // wrong check digit
  // Seven digits are rejected. The two-digit code used further down raises no alert.
  p.NCM = "6109100";
  Gerar();
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            (std::vector<std::string>{
                "TAG:<det nItem=\"1\"><prod> ID:I03/cEAN(Código de Barra do Item) - Dígito "
                "verificador do GTIN inválido.",
                "TAG:<det nItem=\"1\"><prod> ID:I05/NCM(Código NCM) - Conteúdo inválido."}));

  // 3.10 writes an empty barcode as it is and unit values with ten places
  NFe.infNFe.SetVersao(3.1);
  p.cEAN = "";
  // Has to be emptied again because the first run left SEM GTIN in the model. The single space
  // also checks that a blank value counts as empty in 3.10.
  p.cEANTrib = " ";
  p.NCM = "00";
  prod = Grupo(Gerar(), "prod");
  const std::string inicio = "<prod><cProd>001</cProd><cEAN/><xProd>";
  // Only the start and a middle stretch around the barcodes are compared, so this part does not
  // depend on how the unit values are formatted.
  EXPECT_EQ(prod.substr(0, inicio.size()), inicio);
  const std::string meio = "<vProd>100.25</vProd><cEANTrib/><uTrib>UN</uTrib>";
  EXPECT_EQ(prod.substr(prod.find("<vProd>"), meio.size()), meio);
  EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
}

TEST_F(TNFeWItensTest, NFCeEmHomologacaoSoTrocaADescricaoDoPrimeiroItem) {
  NFe.Ide.modelo = 65;
  NFe.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  // The new entry is created before the first one is looked up, because the object of a call is
  // evaluated before its arguments. The source therefore stays valid even if adding an entry were
  // to move the others.
  NFe.Det.New().Assign(NFe.Det[0]);
  // The copy takes over the data of the first item, so it needs a number of its own.
  NFe.Det[1].Prod.nItem = 2;
  const std::string xml = Gerar();
  EXPECT_EQ(Todos(xml, "xProd"),
            "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"
            "<xProd>CAMISETA</xProd>");
}

TEST_F(TNFeWItensTest, ServicoNaoTemICMSNemII) {
  NFe.Det[0].Prod.CFOP = "3102";  // would give II to goods
  NFe.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi53;
  // In 4.00 this code is what turns the item into a service: ICMS and II vanish although the CFOP
  // asks for II, while IPI, PIS and COFINS stay next to the ISSQN group.
  NFe.Det[0].Imposto.ISSQN.cListServ = "14.01";
  NFe.Det[0].Imposto.ISSQN.cMunFG = 3550308;
  std::string imposto = Grupo(Gerar(), "imposto");
  EXPECT_EQ(imposto,
            "<imposto><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI><ISSQN>"
            "<vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG>"
            "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>"
            "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT>"
            "</COFINS></imposto>");
  // layout 3.00: a service-list code alone does not make a service item
  NFe.infNFe.SetVersao(3.0);
  imposto = Grupo(Gerar(), "imposto");
  // The 22 characters are 9 for the imposto tag, 6 for the ICMS tag and 7 for the start of the
  // ICMS00 tag without its closing bracket. A different expected text needs a different length.
  EXPECT_EQ(imposto.substr(0, 22), "<imposto><ICMS><ICMS00");
  EXPECT_NE(Grupo(imposto, "II"), "");
}

// ---------------------------------------------------------------------------------------------
// Count limits: the alert, and every entry still written

struct TCasoLimite {
  const char* name;
  std::function<void(TNFe&)> preparar;
  // Must occur exactly once per entry. For items it includes the attribute name, so that the
  // detPag elements of the payments are not counted with them.
  const char* marca;  // what each entry writes once
  int quantidade;
  std::vector<std::string> alertas;
};

TEST_F(TNFeWItensTest, LimitesAlertamSemCortarAsListas) {
  // These helpers return a function that runs later, from the loop below, so n is captured by
  // value; a reference to the parameter would be dangling by then.
  auto itens = [](int n) {
    return [n](TNFe& d) {
      // Counting starts at 2 because the fixture already has one item, so 990 means 989 copies.
      // Entry k sits at index k - 1 and gets the number k.
      for (int k = 2; k <= n; ++k) {
        d.Det.New().Assign(d.Det[0]);
        d.Det[k - 1].Prod.nItem = k;
      }
    };
  };
  auto dups = [](int n) {
    return [n](TNFe& d) {
      // The fixture has no instalments, so this loop starts at zero and adds all n of them. Number
      // and due date are filled in because leaving them empty raises alerts of its own in 4.00.
      for (int k = 0; k < n; ++k) {
        TDupCollectionItem& u = d.Cobr.Dup.New();
        u.nDup = "001";
        u.dVenc = TDateTime::EncodeDate(2020, 3, 1);
        u.vDup = 1;
      }
    };
  };
  auto reboques = [](int n) {
    return [n](TNFe& d) {
      for (int k = 0; k < n; ++k) d.Transp.Reboque.New().placa = "ABC1234";
    };
  };
  auto pagamentos = [](int n) {
    return [n](TNFe& d) {
      // Starts at 1 because the fixture brings the first payment.
      for (int k = 1; k < n; ++k) d.pag.New().Assign(d.pag[0]);
    };
  };
  // Each message ends with the limit and a full stop. Items, instalments, trailers and payments
  // are tried both at the limit, where the list must be empty, and one above it, where exactly one
  // alert is expected.
  const std::string maximo = "Número de ocorrências maior que o máximo permitido - Máximo ";
  const TCasoLimite casos[] = {
      {"990 itens", itens(990), "<det nItem=", 990, {}},
      {"991 itens",
       itens(991),
       "<det nItem=",
       991,
       {"TAG: ID:H02/nItem(Numero do item) - " + maximo + "990."}},
      {"120 parcelas", dups(120), "<dup>", 120, {}},
      {"121 parcelas",
       dups(121),
       "<dup>",
       121,
       {"TAG:<cobr> ID:Y07/dup(Numero do item) - " + maximo + "120."}},
      {"5 reboques", reboques(5), "<reboque>", 5, {}},
      {"6 reboques",
       reboques(6),
       "<reboque>",
       6,
       {"TAG:<transp> ID:X22/reboque(Reboque) - " + maximo + "5."}},
      {"100 pagamentos", pagamentos(100), "<detPag>", 100, {}},
      {"101 pagamentos",
       pagamentos(101),
       "<detPag>",
       101,
       {"TAG: ID:YA01/pag() - " + maximo + "100."}},
      {"9 codigos NVE",
       [](TNFe& d) {
         for (int k = 0; k < 9; ++k) d.Det[0].Prod.NVE.New().NVE = "AA0001";
       },
       "<NVE>",
       9,
       {"TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Numero do item) - " + maximo + "8."}},
      {"dois medicamentos em 4.00",
       [](TNFe& d) {
         // The limit of one medicine belongs to the newer layout; GruposDoProduto writes two of
         // them in 3.10 without an alert. ISENTO is accepted as a product code, so the count is
         // the sole complaint.
         for (int k = 0; k < 2; ++k) d.Det[0].Prod.med.New().cProdANVISA = "ISENTO";
       },
       "<med>",
       2,
       {"TAG:<det nItem=\"1\"><prod> ID:K01/med(Numero do item) - " + maximo + "1."}},
      {"5001 volumes",
       [](TNFe& d) {
         for (int k = 0; k < 5001; ++k) d.Transp.Vol.New().qVol = 1;
       },
       "<vol>",
       5001,
       {"TAG:<transp> ID:X26/vol(Volumes) - " + maximo + "5000."}},
  };
  for (const TCasoLimite& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    // The count must equal the size of the list even above the limit: an alert never shortens what
    // is written.
    EXPECT_EQ(Contar(Escritor.Gerador.ArquivoFormatoXML, c.marca), c.quantidade);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

TEST_F(TNFeWItensTest, TotaisTransporteCobrancaEPagamentos) {
  const std::string nenhum = "Nenhum valor informado.";
  const TCasoGrupo casos[] = {
      {"cobranca so com parcelas nao tem fatura",
       [](TNFe& n) {
         // Instalments alone must not bring in an invoice group with zeros. The loop variable
         // serves as number and as day, giving 001 on 1 March and 002 on 2 March.
         for (int k = 1; k <= 2; ++k) {
           TDupCollectionItem& d = n.Cobr.Dup.New();
           d.nDup = "00" + std::to_string(k);
           d.dVenc = TDateTime::EncodeDate(2020, 3, k);
           d.vDup = 50;
         }
       },
       "cobr",
       "<cobr><dup><nDup>001</nDup><dVenc>2020-03-01</dVenc><vDup>50.00</vDup></dup>"
       "<dup><nDup>002</nDup><dVenc>2020-03-02</dVenc><vDup>50.00</vDup></dup></cobr>",
       {}},
      {"fatura so com o numero e campos obrigatorios",
       [](TNFe& n) { n.Cobr.Fat.nFat = "F1"; },
       "cobr",
       "<cobr><fat><nFat>F1</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat>"
       "</cobr>",
       {}},
      {"parcela sem numero nem vencimento em 4.00",
       [](TNFe& n) { n.Cobr.Dup.New().vDup = 10; },
       "dup",
       "<dup><nDup/><dVenc/><vDup>10.00</vDup></dup>",
       {"TAG:<cobr><dup> ID:Y08/nDup(Número da duplicata) - " + nenhum,
        "TAG:<cobr><dup> ID:Y09/dVenc(Data de vencimento) - " + nenhum}},
      {"parcela sem numero nem vencimento em 3.10",
       [](TNFe& n) {
         // In 3.10 the missing number and due date are simply left out. The same instalment in
         // 4.00, one case above, writes both as empty elements and raises an alert for each.
         n.infNFe.SetVersao(3.1);
         n.Cobr.Dup.New().vDup = 10;
       },
       "dup",
       "<dup><vDup>10.00</vDup></dup>",
       {}},
      {"pagamento sem integracao nao tem cartao",
       [](TNFe& n) {
         // Card data is filled in, but the integration type is not, and that alone keeps the whole
         // card group out.
         n.pag[0].CNPJ = "11222333000181";
         n.pag[0].tBand = TpcnBandeiraCartao::bcVisa;
         n.pag[0].cAut = "1";
       },
       "pag",
       "<pag><detPag><tPag>01</tPag><vPag>100.25</vPag></detPag></pag>",
       {}},
      {"NFC-e em 3.10: um pag por pagamento, sem troco",
       [](TNFe& n) {
         // In this layout there is no detPag level: the pag element itself is repeated for each
         // payment, and the change of 5 set below has no place in it.
         n.infNFe.SetVersao(3.1);
         n.Ide.modelo = 65;
         n.pag.New().Assign(n.pag[0]);
         // Set after the copy, which would otherwise overwrite it with the cash form of the first
         // payment.
         n.pag[1].tPag = TpcnFormaPagamento::fpCartaoDebito;
         n.pag.vTroco = 5;
       },
       "pag",
       "<pag><tPag>01</tPag><vPag>100.25</vPag></pag><pag><tPag>04</tPag><vPag>100.25</vPag>"
       "</pag>",
       {}},
      {"NF-e em 3.10 nao tem pagamentos", [](TNFe& n) { n.infNFe.SetVersao(3.1); }, "pag", "", {}},
      {"transportadora isenta fica com a palavra",
       [](TNFe& n) {
         n.Transp.Transporta.xNome = "TRANSP";
         // The exact upper-case word is kept. The next case shows that anything else is reduced to
         // its digits, so that isento in lower case leaves nothing and the tag is dropped.
         n.Transp.Transporta.IE = "ISENTO";
       },
       "transporta",
       "<transporta><xNome>TRANSP</xNome><IE>ISENTO</IE></transporta>",
       {}},
      {"isento em minusculas vira digitos, isto e, nada",
       [](TNFe& n) {
         n.Transp.Transporta.xNome = "TRANSP";
         n.Transp.Transporta.IE = "isento";
       },
       "transporta",
       "<transporta><xNome>TRANSP</xNome></transporta>",
       {}},
      {"inscricao com pontos fica com os digitos",
       [](TNFe& n) {
         // Punctuation is removed first, and the eleven digits that remain select the CPF tag. The
         // unknown UF further down raises an alert but is written all the same.
         n.Transp.Transporta.CNPJCPF = "111.444.777-35";
         n.Transp.Transporta.IE = "110.042.490.114";
         n.Transp.Transporta.UF = "SX";
       },
       "transporta",
       "<transporta><CPF>11144477735</CPF><IE>110042490114</IE><UF>SX</UF></transporta>",
       {"TAG:<transp><transporta> ID:X10/UF(Sigla da UF) - Conteúdo inválido."}},
      {"retencao so com o municipio",
       [](TNFe& n) { n.Transp.retTransp.cMunFG = 3550308; },
       "retTransp",
       "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet>"
       "<vICMSRet>0.00</vICMSRet><CFOP/><cMunFG>3550308</cMunFG></retTransp>",
       {"TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - Conteúdo inválido.",
        "TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - " + nenhum}},
      {"seis reboques: o alerta antes dos grupos",
       [](TNFe& n) {
         // The order of the alerts matters: the count is checked before the first trailer is
         // written, so its alert comes ahead of the one for the sixth trailer's UF. The plates
         // differ in the last digit, which shows that the order is kept.
         for (int k = 0; k < 6; ++k) n.Transp.Reboque.New().placa = "ABC123" + std::to_string(k);
         n.Transp.Reboque[5].UF = "XX";
       },
       "reboque",
       "<reboque><placa>ABC1230</placa></reboque><reboque><placa>ABC1231</placa></reboque>"
       "<reboque><placa>ABC1232</placa></reboque><reboque><placa>ABC1233</placa></reboque>"
       "<reboque><placa>ABC1234</placa></reboque><reboque><placa>ABC1235</placa><UF>XX</UF>"
       "</reboque>",
       {"TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo "
        "permitido - Máximo 5.",
        "TAG:<transp><reboque> ID:X24/UF(Sigla da UF) - Conteúdo inválido."}},
      {"volumes com lacres",
       [](TNFe& n) {
         // Weights are written with three places, so 1.5 becomes 1.500. Fields left empty, such as
         // the net weight, are omitted.
         TVolCollectionItem& v = n.Transp.Vol.New();
         v.qVol = 3;
         v.pesoB = D("1.5");
         v.Lacres.New().nLacre = "L1";
       },
       "vol",
       "<vol><qVol>3</qVol><pesoB>1.500</pesoB><lacres><nLacre>L1</nLacre></lacres></vol>",
       {}},
      {"totais de servico em 3.10 sem data de competencia",
       [](TNFe& n) {
         // The competence date is mandatory here: left unset, it is written as an empty element
         // with an alert. The other zero totals and the absent tax regime just disappear.
         n.infNFe.SetVersao(3.1);
         n.Total.ISSQNtot.vServ = 10;
         n.Total.ISSQNtot.cRegTrib = TpcnRegTribISSQN::RTISSNenhum;
       },
       "ISSQNtot",
       "<ISSQNtot><vServ>10.00</vServ><dCompet/></ISSQNtot>",
       {"TAG:<total><ISSQNtot> ID:W22a/dCompet(Data da Prestação do Serviço) - " + nenhum}},
      {"totais em 3.10 sem os campos de 4.00",
       [](TNFe& n) {
         // Values for fields that this layout does not have are dropped silently, so no alert is
         // expected.
         n.infNFe.SetVersao(3.1);
         n.Total.ICMSTot.vFCP = 1;
         n.Total.ICMSTot.qBCMono = 1;
       },
       "ICMSTot",
       "<ICMSTot><vBC>100.25</vBC><vICMS>18.05</vICMS><vICMSDeson>0.00</vICMSDeson>"
       "<vBCST>0.00</vBCST><vST>0.00</vST><vProd>100.25</vProd><vFrete>0.00</vFrete>"
       "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS>"
       "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>100.25</vNF></ICMSTot>",
       {}},
      {"totais em 4.00 com monofasicos com duas casas",
       [](TNFe& n) {
         // Monophase totals appear only when they hold a value, so two of them are written and the
         // rest are not. The FCP totals, in contrast, are always expected in 4.00, even as 0.00.
         n.Total.ICMSTot.qBCMono = D("12.5");
         n.Total.ICMSTot.vICMSMono = 3;
         n.Total.ICMSTot.vTotTrib = D("9.99");
       },
       "ICMSTot",
       "<ICMSTot><vBC>100.25</vBC><vICMS>18.05</vICMS><vICMSDeson>0.00</vICMSDeson>"
       "<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST>"
       "<vFCPSTRet>0.00</vFCPSTRet><qBCMono>12.50</qBCMono><vICMSMono>3.00</vICMSMono>"
       "<vProd>100.25</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
       "<vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS>"
       "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>100.25</vNF>"
       "<vTotTrib>9.99</vTotTrib></ICMSTot>",
       {}},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    // These groups lie outside the items, so the whole document is searched.
    EXPECT_EQ(Todos(Escritor.Gerador.ArquivoFormatoXML, c.tag), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

// ---------------------------------------------------------------------------------------------
// Older layouts: exact golden files (one element per line, so that a change reads as a diff)

std::string UmElementoPorLinha(const std::string& xml) {
  std::string r;
  for (std::size_t k = 0; k < xml.size(); ++k) {
    r += xml[k];
    // A break is added only where one tag directly follows another, so the text inside an element
    // is never altered and an element with a simple value stays on one line.
    if (xml[k] == '>' && k + 1 < xml.size() && xml[k + 1] == '<') r += '\n';
  }
  return r + "\n";
}

// The path leads into the source tree and not the build folder, so a rewritten golden file shows
// up directly as a change to the sources.
std::string CaminhoGolden(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/nfe/model/testdata/" + nome;
}

// A file that cannot be opened gives an empty string. The comparison in ConferirGolden then fails,
// since its text always ends with a line break.
std::string LerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Compares with the golden file; TESSALY_ATUALIZAR_GOLDEN=1 writes it anew instead.
void ConferirGolden(const std::string& xml, const std::string& nome) {
  const std::string texto = UmElementoPorLinha(xml);
  // The mere presence of the variable counts, whatever its value. When it is set, nothing is
  // compared, so the new files have to be checked by reading the diff.
  if (std::getenv("TESSALY_ATUALIZAR_GOLDEN")) {
    std::ofstream(CaminhoGolden(nome), std::ios::binary) << texto;
    return;
  }
  EXPECT_EQ(texto, LerArquivo(CaminhoGolden(nome)));
}

TEST_F(TNFeWItensTest, Leiaute310ConfereComOGoldenEValidaNoEsquema) {
  // A document of its own is used because SetUp has already filled the fixture's one with the
  // basic invoice.
  TNFe Documento;
  PreencherDocumentoGolden310(Documento);
  TNFeW Escritor(Documento);
  EXPECT_TRUE(Escritor.GerarXml());
  EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, std::vector<std::string>{});
  ConferirGolden(Escritor.Gerador.ArquivoFormatoXML, "nfe_v3.10.xml");
  const std::map<int, std::string> queixas =
      ValidarTodos({Escritor.Gerador.ArquivoFormatoXML}, "nfe_v3.10.xsd");
  // Just one text was validated, so the first entry is its complaint. A failure to create the
  // folder, stored under -1, is shown in the same way.
  EXPECT_EQ(queixas.empty() ? std::string() : queixas.begin()->second, "");
}

TEST_F(TNFeWItensTest, Leiaute200ConfereComOGolden) {
  TNFe Documento;
  PreencherDocumentoGolden200(Documento);
  TNFeW Escritor(Documento);
  // For this layout the golden text alone decides; neither the return value nor the alerts are
  // examined.
  Escritor.GerarXml();
  ConferirGolden(Escritor.Gerador.ArquivoFormatoXML, "nfe_v2.00.xml");
}

TEST_F(TNFeWItensTest, GruposDoProduto) {
  // Builds the same import declaration for any transport route. vAFRMM is never set, so the route
  // alone decides whether its zero is written: yes for sea, no for road.
  auto DI = [](TpcnTipoViaTransp via) {
    return [via](TNFe& n) {
      TDICollectionItem& d = n.Det[0].Prod.DI.New();
      d.nDi = "1";
      d.dDi = TDateTime::EncodeDate(2020, 1, 10);
      d.dDesemb = TDateTime::EncodeDate(2020, 1, 12);
      d.xLocDesemb = "SANTOS";
      d.UFDesemb = "SP";
      d.cExportador = "E";
      d.tpViaTransp = via;
    };
  };
  const TCasoGrupo casos[] = {
      {"AFRMM zero com via maritima e escrito",
       DI(TpcnTipoViaTransp::tvMaritima),
       "vAFRMM",
       "<vAFRMM>0.00</vAFRMM>",
       {}},
      {"AFRMM zero com via rodoviaria fica de fora",
       DI(TpcnTipoViaTransp::tvRodoviaria),
       "vAFRMM",
       "",
       {}},
      {"GLP: 100 com duas casas, o resto com quatro",
       [](TNFe& n) {
         TComb& c = n.Det[0].Prod.comb;
         c.cProdANP = 210203001;
         c.descANP = "GLP";
         // A full 100 is written with two places, while 99.5 and 0.5 get four. The value vPart
         // keeps two places in any case.
         c.pGLP = 100;
         c.pGNn = D("99.5");
         c.pGNi = D("0.5");
         c.vPart = D("5.5");
         c.UFcons = "SP";
       },
       "comb",
       "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP>"
       "<pGNn>99.5000</pGNn><pGNi>0.5000</pGNi><vPart>5.50</vPart><UFCons>SP</UFCons></comb>",
       {}},
      {"combustivel do leiaute 1.10 com ICMS proprio",
       [](TNFe& n) {
         // The product code is padded with zeros to nine digits, and a single value other than
         // zero is enough to open the ICMSComb group with all four of its fields.
         n.infNFe.SetVersao(1.1);
         n.Det[0].Prod.comb.cProdANP = 1;
         n.Det[0].Prod.comb.ICMS.vBCICMS = 10;
       },
       "comb",
       "<comb><cProdANP>000000001</cProdANP><ICMSComb><vBCICMS>10.00</vBCICMS>"
       "<vICMS>0.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb>"
       "</comb>",
       {}},
      {"NVE vazio nao e escrito mas alerta",
       [](TNFe& n) { n.Det[0].Prod.NVE.New(); },
       "NVE",
       "",
       {"TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e Estatística) - "
        "Conteúdo inválido."}},
      {"dois medicamentos em 3.10 sem alerta",
       [](TNFe& n) {
         // The older layout describes a medicine by batch, quantity and dates, and accepts several
         // per item. The unset quantity is written with three places, as 0.000.
         n.infNFe.SetVersao(3.1);
         for (int k = 0; k < 2; ++k) {
           TmedCollectionItem& m = n.Det[0].Prod.med.New();
           m.nLote = "L";
           m.dFab = TDateTime::EncodeDate(2020, 1, 1);
           m.dVal = TDateTime::EncodeDate(2021, 1, 1);
         }
       },
       "med",
       "<med><nLote>L</nLote><qLote>0.000</qLote><dFab>2020-01-01</dFab><dVal>2021-01-01</dVal>"
       "<vPMC>0.00</vPMC></med><med><nLote>L</nLote><qLote>0.000</qLote><dFab>2020-01-01</dFab>"
       "<dVal>2021-01-01</dVal><vPMC>0.00</vPMC></med>",
       {}},
      {"codigo ANVISA de seis caracteres que nao e ISENTO",
       [](TNFe& n) { n.Det[0].Prod.med.New().cProdANVISA = "ABCDEF"; },
       "med",
       "<med><cProdANVISA>ABCDEF</cProdANVISA><vPMC>0.00</vPMC></med>",
       {"TAG:<det nItem=\"1\"><prod><med> ID:K01a/cProdANVISA(Código de Produto da ANVISA) - "
        "Valor inválido.."}},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    // Searching inside the first item keeps the comparison to the product groups under test; a
    // missing item would yield an empty text.
    EXPECT_EQ(Todos(Grupo(Escritor.Gerador.ArquivoFormatoXML, "det"), c.tag), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

}  // namespace
