/*
 * Checks the CTe document tree, its owning lists and its version text, using the filler
 * PreencherCTeCompleto and the dump DespejarCTe from the test support code. The first tests fix
 * what a new TCTe holds and how lists create, reject, replace and release items. The last one
 * compares the dump of a new document with that of a filled one, through the map built by Linhas.
 * Each test builds its own documents, so the tests share no state and can run in any order.
 */
#include "cte/model/pcteCTe.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "cte/model/testsupport/CTeDespejo.h"
#include "cte/model/testsupport/CTeExemplo.h"

namespace cte {
namespace {

TEST(TCTe, NovoDocumentoTemOsPadroes) {
  TCTe CTe;
  // The raw version stays 0 while the text already reads 2.00, so the fallback lives in VersaoStr
  // and not in the field.
  EXPECT_EQ(CTe.infCTe.versao, 0.0);
  EXPECT_EQ(CTe.infCTe.VersaoStr(), "versao=\"2.00\"");
  EXPECT_EQ(CTe.infCTe.Id, "");

  const TIde& ide = CTe.ide;
  EXPECT_EQ(ide.modelo, 0);
  EXPECT_EQ(ide.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(ide.tpEmis, TpcnTipoEmissao::teNormal);
  EXPECT_EQ(ide.tpImp, TpcnTipoImpressao::tiSemGeracao);
  EXPECT_EQ(ide.tpCTe, TpcteTipoCTe::tcNormal);
  EXPECT_EQ(ide.tpServ, TpcteTipoServico::tsNormal);
  EXPECT_EQ(ide.modal, TpcteModal::mdRodoviario);
  EXPECT_EQ(ide.forPag, TpcteFormaPagamento::fpPago);
  EXPECT_EQ(ide.retira, TpcteRetira::rtSim);
  EXPECT_EQ(ide.procEmi, TpcnProcessoEmissao::peAplicativoContribuinte);
  EXPECT_EQ(ide.indIEToma, TpcnindIEDest::inContribuinte);
  EXPECT_EQ(ide.indGlobalizado, TIndicador::tiNao);
  EXPECT_EQ(ide.toma03.Toma, TpcteTomador::tmRemetente);
  EXPECT_EQ(ide.toma4.toma, TpcteTomador::tmRemetente);
  EXPECT_TRUE(ide.dhEmi.IsZero());
  EXPECT_EQ(ide.infPercurso.Count(), 0);

  // A delivery group is written until a caller sets a selector to its not-informed value.
  EXPECT_EQ(CTe.Compl.Entrega.TipoData, TpcteTipoDataPeriodo::tdSemData);
  EXPECT_EQ(CTe.Compl.Entrega.TipoHora, TpcteTipoHorarioIntervalo::thSemHorario);
  EXPECT_EQ(CTe.Compl.ObsCont.Count(), 0);
  EXPECT_EQ(CTe.Compl.ObsFisco.Count(), 0);

  const TICMS& ICMS = CTe.imp.ICMS;
  // The selector SituTrib and the CST inside each group are separate fields. All start at cst00,
  // even in ICMS45 and ICMSSN, so a group's CST has to be set along with the selector.
  EXPECT_EQ(ICMS.SituTrib, TpcnCSTIcms::cst00);
  EXPECT_EQ(ICMS.ICMS00.CST, TpcnCSTIcms::cst00);
  EXPECT_EQ(ICMS.ICMS45.CST, TpcnCSTIcms::cst00);
  EXPECT_EQ(ICMS.ICMSSN.CST, TpcnCSTIcms::cst00);
  EXPECT_EQ(CTe.emit.CRT, TCRT::crtNenhum);

  // No country default anywhere.
  for (const TEndereco* e : std::initializer_list<const TEndereco*>{
           &CTe.rem.enderReme, &CTe.exped.enderExped, &CTe.receb.enderReceb, &CTe.dest.enderDest,
           &CTe.toma.enderToma, &ide.toma4.enderToma}) {
    EXPECT_EQ(e->cPais, 0);
    EXPECT_EQ(e->xPais, "");
  }

  const TInfCTeNorm& n = CTe.infCTeNorm;
  EXPECT_EQ(n.infCteSub.indAlteraToma, TIndicador::tiNao);
  EXPECT_EQ(n.rodoOS.infFretamento.tpFretamento, TtpFretamento::tfNenhum);
  EXPECT_EQ(n.ferrov.tpTraf, TpcteTipoTrafego::ttProprio);
  EXPECT_EQ(n.multimodal.indNegociavel, TpcnindNegociavel::inNaoNegociavel);
  EXPECT_EQ(n.infCarga.infQ.Count(), 0);
  // Counts cannot cancel each other out, so a sum of zero proves that every list in it is empty.
  EXPECT_EQ(n.infDoc.infNF.Count() + n.infDoc.infNFe.Count() + n.infDoc.infOutros.Count(), 0);
  EXPECT_EQ(n.seg.Count() + n.peri.Count() + n.veicNovos.Count() + n.infGTVe.Count(), 0);
  EXPECT_TRUE(n.infCarga.vCarga.IsZero());
  EXPECT_EQ(CTe.infCteComp10.Count() + CTe.autXML.Count(), 0);
  EXPECT_EQ(CTe.detGTV.infEspecie.Count() + CTe.detGTV.infVeiculo.Count(), 0);

  EXPECT_EQ(CTe.procCTe.nProt, "");
  EXPECT_EQ(CTe.procCTe.cStat, 0);
  EXPECT_EQ(CTe.procCTe.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(CTe.signature.DigestValue, "");
}

// Positive versions are written with two decimals, so 3.1 becomes 3.10. Zero, a negative number
// and infinity, which 1e300 * 1e300 overflows to, all fall back to 2.00. One TInfCTe serves all
// the rows, so the text must follow the current versao and not an earlier one.
TEST(TCTe, VersaoStr) {
  const struct {
    double versao;
    const char* texto;
  } casos[] = {{4, "versao=\"4.00\""},
               {3, "versao=\"3.00\""},
               {3.1, "versao=\"3.10\""},
               {2, "versao=\"2.00\""},
               {-1, "versao=\"2.00\""},
               {0, "versao=\"2.00\""},
               {1e300 * 1e300, "versao=\"2.00\""}};
  TInfCTe inf;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    inf.versao = c.versao;
    EXPECT_EQ(inf.VersaoStr(), c.texto);
  }
}

TEST(TCTe, NewEAddCriamItensVaziosComSuasListas) {
  TCTe CTe;
  TInfNFeCollection& l = CTe.infCTeNorm.infDoc.infNFe;
  // The reference to the first item is taken before the second is added, so the address checks
  // below also show that growing the list leaves existing items where they were.
  TInfNFeCollectionItem& a = l.New();
  TInfNFeCollectionItem& b = l.Add();
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(&l.Items(0), &a);
  EXPECT_EQ(&l.GetItem(1), &b);
  EXPECT_EQ(a.infUnidTransp.Count(), 0);
  EXPECT_EQ(a.infUnidCarga.Count(), 0);

  TinfUnidTranspCollectionItem& u = CTe.infCTeNorm.infDoc.infNF.New().infUnidTransp.New();
  EXPECT_EQ(u.lacUnidTransp.Count(), 0);
  EXPECT_EQ(u.infUnidCarga.Count(), 0);
  EXPECT_TRUE(u.qtdRat.IsZero());
}

// Seals hang at four places in the tree. Each gets a different number, so a list shared by two
// places would show up as a wrong count or a wrong nLacre.
TEST(TCTe, CadaLugarTemSuaListaDeLacres) {
  TCTe CTe;
  TInfCTeNorm& n = CTe.infCTeNorm;
  TinfUnidTranspCollectionItem& u = n.infDoc.infNF.New().infUnidTransp.New();
  u.lacUnidTransp.New().nLacre = "1";
  u.infUnidCarga.New().lacUnidCarga.New().nLacre = "2";
  n.rodo.lacRodo.New().nLacre = "3";
  n.aquav.detCont.New().Lacre.New().nLacre = "4";
  EXPECT_EQ(u.lacUnidTransp.Count(), 1);
  EXPECT_EQ(u.infUnidCarga.Items(0).lacUnidCarga.Items(0).nLacre, "2");
  EXPECT_EQ(n.rodo.lacRodo.Count(), 1);
  EXPECT_EQ(n.aquav.detCont.Items(0).Lacre.Items(0).nLacre, "4");
}

TEST(TCTe, IndiceForaDaListaLevantaErro) {
  TCTe CTe;
  TObsContCollection& l = CTe.Compl.ObsCont;
  l.New().xCampo = "a";
  try {
    // With one item the only valid index is 0, so 1 is the first one past the end. The message
    // carries the rejected index.
    l.Items(1);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(std::string(e.what()), "Índice da lista fora dos limites (1)");
  }
  EXPECT_THROW(l.GetItem(-1), EListError);
  // SetItem replaces and does not append: an index beyond the end throws and the count stays at 1.
  EXPECT_THROW(l.SetItem(2, std::make_unique<TObsContCollectionItem>()), EListError);
  EXPECT_EQ(l.Count(), 1);
}

TEST(TCTe, SetItemTrocaEListaFicaDonaDoNovo) {
  TCTe CTe;
  TVeicNovosCollection& l = CTe.infCTeNorm.veicNovos;
  l.New().chassi = "velho";
  auto novo = std::make_unique<TVeicNovosCollectionItem>();
  novo->chassi = "novo";
  // The raw pointer is kept because novo is empty after the move. Comparing it with the stored
  // item proves that the list took over this very object and not a copy.
  TVeicNovosCollectionItem* p = novo.get();
  l.SetItem(0, std::move(novo));  // the old item is freed (LeakSanitizer would tell)
  EXPECT_EQ(&l.Items(0), p);
  EXPECT_EQ(l.Items(0).chassi, "novo");
  try {
    l.SetItem(0, nullptr);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "Item nulo não pode ser colocado na lista");
  }
  // The rejected null must leave the slot as it was, still holding the item set before.
  EXPECT_EQ(&l.Items(0), p);
}

// Every list filled, down to the seals inside the cargo units inside the transport units of the
// invoices; LeakSanitizer and AddressSanitizer check the release of the whole tree.
TEST(TCTe, DocumentoCompletoEhLiberadoPorInteiro) {
  auto CTe = std::make_unique<TCTe>();
  PreencherCTeCompleto(*CTe);
  const TInfNFCollectionItem& nf = CTe->infCTeNorm.infDoc.infNF.Items(1);
  EXPECT_EQ(nf.infUnidTransp.Items(1).infUnidCarga.Items(1).lacUnidCarga.Count(), 2);
  EXPECT_EQ(CTe->infCTeNorm.docAnt.emiDocAnt.Items(1).idDocAnt.Items(1).idDocAntEle.Count(), 2);
  EXPECT_EQ(CTe->infCTeNorm.aquav.detCont.Items(1).infDoc.infNFe.Count(), 2);
  EXPECT_EQ(CTe->infCTeNorm.infGTVe.Items(1).Comp.Count(), 2);
  // Releases one branch by Delete and one list by Clear before reset frees the rest, so an item
  // freed twice or forgotten on any of the three paths is reported.
  CTe->infCTeNorm.infDoc.infNF.Delete(0);
  CTe->Compl.ObsFisco.Clear();
  EXPECT_EQ(CTe->infCTeNorm.infDoc.infNF.Count(), 1);
  CTe.reset();
}

std::map<std::string, std::string> Linhas(const std::string& despejo) {
  std::map<std::string, std::string> m;
  std::istringstream in(despejo);
  std::string l;
  while (std::getline(in, l)) {
    // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". A line without
    // one becomes both key and value, because npos + 1 wraps to 0. A repeated key keeps its last
    // value.
    const auto i = l.find('=');
    m[l.substr(0, i)] = l.substr(i + 1);
  }
  return m;
}

// The filled tree of the test helpers sets every field the dump lists, and the dump lists every
// field the filler sets: no field outside the lists is what a new document holds, and no field of
// a list item is empty or zero.
TEST(TCTe, DespejoEPreenchimentoCobremTodosOsCampos) {
  TCTe novo;
  auto cheio = std::make_unique<TCTe>();
  PreencherCTeCompleto(*cheio);
  const auto vazio = Linhas(DespejarCTe(novo));
  const auto todos = Linhas(DespejarCTe(*cheio));
  EXPECT_EQ(vazio.at("ide.toma03.Toma"), "0");
  EXPECT_EQ(vazio.at("infCTeNorm.infDoc.infNF#"), "0");
  EXPECT_EQ(
      todos.at("infCTeNorm.infDoc.infNF[1].infUnidTransp[1].lacUnidTransp[1].nLacre").substr(0, 28),
      "infNF.lacUnidTransp.nLacre -");
  // A field found in both dumps must have changed. One found only in the filled dump belongs to a
  // list item, so there is no default to compare with and it is tested against blank and zero
  // instead.
  for (const auto& [campo, valor] : todos) {
    SCOPED_TRACE(campo);
    const auto v = vazio.find(campo);
    if (v != vazio.end()) {
      // ICMS00 carries its own situation, which is the default one
      if (campo != "imp.ICMS.ICMS00.CST") EXPECT_NE(v->second, valor);
    } else {
      EXPECT_NE(valor, "");
      EXPECT_NE(valor, "0");
    }
  }
  // The reverse direction: a field that the filled dump lost would go unnoticed in the loop above.
  for (const auto& [campo, valor] : vazio) EXPECT_TRUE(todos.count(campo)) << campo;
}

}  // namespace
}  // namespace cte
