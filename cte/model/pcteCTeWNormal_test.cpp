// The groups of the normal content, the documents carried, complement, annulment, substitution,
// autXML, infRespTec and the GTV-e.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/model/pcteCTeW.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"

namespace cte {
namespace {

// Keys that validate (state 35, January 2024).
const char kChaveCTe[] = "35240111222333000181570010000001001102030400";
// Shared start of the alert for a group that occurs too often. A case appends the limit and a full
// stop, so the text ends in "Máximo 990." for the insurance entries and "Máximo 999." for the
// multimodal ones.
const char kMaximo[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

// The preparation of a fixture document by its name.
std::function<void(TCTe&)> Caso(const std::string& nome) {
  // An unknown name gives an empty function. The failure is recorded here, yet a preparation that
  // does nothing is still returned: the cases call the result without checking it, and calling an
  // empty std::function throws, which would end the test before the remaining cases ran.
  auto preparar = PreparacaoDoCasoCTe(nome);
  if (!preparar) ADD_FAILURE() << "sem o caso " << nome;
  return preparar ? preparar : [](TCTe&) {};
}

// Each case in layout 2.00 calls this before its own changes; the cases in 3.00 and 4.00 do
// without it.
void Prazo200(TCTe& c) { PrazoDeEntrega200(c); }

// A row holds a description, the layout version, the change made to the document, the tag looked
// for, the text expected for it and the alerts expected. Empty expected text means that the group
// must not be written, and an empty list means that no alert may be raised.
TEST(TCTeWNormal, GruposDoConteudoNormalEDosDocumentos) {
  // The preparations are looked up once and captured by value, so the lambdas that use them own a
  // copy and do not depend on these locals.
  const auto os = Caso("CT-e OS de passageiros 4.00");
  const auto valores = Caso("CT-e OS de valores 4.00");
  ConferirGrupos({
      {"complemento em 2.00 sem a chave: o grupo, vazio, com os alertas",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         // Only the type changes and the key stays empty. The group is still written, as an empty
         // chave, and the single missing key raises two alerts, one for invalid content and one
         // for no value.
         c.ide.tpCTe = TpcteTipoCTe::tcComplemento;
       },
       "infCteComp",
       "<infCteComp><chave/></infCteComp>",
       {"TAG:<infCteComp> ID:#411/chave(Chave de acesso do CT-e) - Conteúdo inválido.",
        "TAG:<infCteComp> ID:#411/chave(Chave de acesso do CT-e) - Nenhum valor informado."}},
      {"complemento em 3.00: chCTe",
       3,
       [](TCTe& c, TCTeW&) {
         c.ide.tpCTe = TpcteTipoCTe::tcComplemento;
         // The field that 2.00 writes as chave comes out as chCTe in 3.00. In 4.00 the complement
         // uses the infCteComp10 list instead, as the next case does.
         c.infCteComp.chave = kChaveCTe;
       },
       "infCteComp",
       std::string("<infCteComp><chCTe>") + kChaveCTe + "</chCTe></infCteComp>",
       {}},
      {"complemento: sem infCTeNorm",
       4,
       [](TCTe& c, TCTeW&) {
         c.ide.tpCTe = TpcteTipoCTe::tcComplemento;
         c.infCteComp10.New().chCTe = kChaveCTe;
       },
       "infCTeNorm",
       "",
       {}},
      {"anulacao em 4.00: nem infCteAnu",
       4,
       [](TCTe& c, TCTeW&) { c.ide.tpCTe = TpcteTipoCTe::tcAnulacao; },
       "infCteAnu",
       "",
       {"TAG:<ide> ID:#018/tpCTe(Tipo do CT-e) - Conteúdo inválido."}},
      {"intermediario: sem infDoc",
       4,
       [](TCTe& c, TCTeW&) { c.ide.tpServ = TpcteTipoServico::tsIntermediario; },
       "infDoc",
       "",
       {}},
      {"nenhum documento: infDoc de fora",
       4,
       [](TCTe& c, TCTeW&) { c.infCTeNorm.infDoc.infNFe.Clear(); },
       "infDoc",
       "",
       {}},
      {"991 seguros em 2.00: todos e um alerta",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         // One entry past the limit of 990. The excess is reported, not cut off, and the expected
         // text shows one entry: only xSeg is set, so respSeg comes out with its default, 0.
         for (int i = 0; i < 991; ++i) c.infCTeNorm.seg.New().xSeg = "S";
       },
       "seg",
       "<seg><respSeg>0</respSeg><xSeg>S</xSeg></seg>",
       {"TAG:<infCTeNorm> ID:#360/seg(Informações de seguro da carga) - " + std::string(kMaximo) +
        "990."}},
      {"990 seguros em 2.00: sem alerta",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         // Exactly at the limit, so no alert. Together with the case of 991 this pins the
         // comparison to "more than 990".
         for (int i = 0; i < 990; ++i) c.infCTeNorm.seg.New().xSeg = "S";
       },
       "seg",
       "<seg><respSeg>0</respSeg><xSeg>S</xSeg></seg>",
       {}},
      {"documento referenciado com BP-e e numero: so o BP-e",
       4,
       [os](TCTe& c, TCTeW&) {
         // The fixture preparation runs first, and the lines after it add to the document it
         // leaves.
         os(c);
         TinfDocRefCollectionItem& d = c.infCTeNorm.infDocRef.New();
         d.chBPe = kChaveCTe;
         // Number and date are filled on purpose beside the key: the expected group has chBPe
         // alone, which shows that the key takes precedence over both.
         d.nDoc = "123";
         d.dEmi = TDateTime::EncodeDate(2024, 1, 10);
       },
       "infDocRef",
       std::string("<infDocRef><chBPe>") + kChaveCTe + "</chBPe></infDocRef>",
       {}},
      {"servico sem quantidade: sem infQ",
       4,
       [os](TCTe& c, TCTeW&) {
         os(c);
         // A default TDecimal stands for no quantity. The description of the service is still
         // written, while infQ is left out whole and not written with a zero.
         c.infCTeNorm.infServico.qCarga = TDecimal();
       },
       "infServico",
       "<infServico><xDescServ>FRETAMENTO DE ONIBUS</xDescServ></infServico>",
       {}},
      {"sem fatura nem duplicata: sem cobr", 4, [](TCTe&, TCTeW&) {}, "cobr", "", {}},
      {"so duplicatas: cobr sem fat",
       4,
       [](TCTe& c, TCTeW&) {
         TDupCollectionItem& d = c.infCTeNorm.cobr.dup.New();
         d.nDup = "1";
         d.dVenc = TDateTime::EncodeDate(2024, 2, 15);
         // Given without decimals, the value must come out with two: "100" becomes 100.00.
         d.vDup = TDecimal::FromString("100");
       },
       "cobr",
       "<cobr><dup><nDup>1</nDup><dVenc>2024-02-15</dVenc><vDup>100.00</vDup></dup></cobr>",
       {}},
      {"fatura: fat com os valores acima de zero",
       4,
       [](TCTe& c, TCTeW&) {
         c.infCTeNorm.cobr.fat.nFat = "F1";
         c.infCTeNorm.cobr.fat.vOrig = TDecimal::FromString("1234.56");
         c.infCTeNorm.cobr.fat.vLiq = TDecimal::FromString("1234.56");
       },
       "cobr",
       "<cobr><fat><nFat>F1</nFat><vOrig>1234.56</vOrig><vLiq>1234.56</vLiq></fat></cobr>",
       {}},
      {"substituto em 4.00 sem troca de tomador: so a chave",
       4,
       [](TCTe& c, TCTeW&) {
         c.ide.tpCTe = TpcteTipoCTe::tcSubstituto;
         c.infCTeNorm.infCteSub.chCte = kChaveCTe;
         // Filled although 4.00 does not write it: the expected group has chCte alone. The same
         // assignment in 3.00 gives a refCteAnu directly after chCte.
         c.infCTeNorm.infCteSub.refCteAnu = kChaveCTe;
       },
       "infCteSub",
       std::string("<infCteSub><chCte>") + kChaveCTe + "</chCte></infCteSub>",
       {}},
      {"substituto em 3.00 com a anulacao: refCteAnu direto",
       3,
       [](TCTe& c, TCTeW&) {
         c.ide.tpCTe = TpcteTipoCTe::tcSubstituto;
         c.infCTeNorm.infCteSub.chCte = kChaveCTe;
         c.infCTeNorm.infCteSub.refCteAnu = kChaveCTe;
       },
       "infCteSub",
       std::string("<infCteSub><chCte>") + kChaveCTe + "</chCte><refCteAnu>" + kChaveCTe +
           "</refCteAnu></infCteSub>",
       {}},
      {"substituto em 3.00 com nota do tomador: refNF",
       3,
       [](TCTe& c, TCTeW&) {
         c.ide.tpCTe = TpcteTipoCTe::tcSubstituto;
         c.infCTeNorm.infCteSub.chCte = kChaveCTe;
         TRefNF& r = c.infCTeNorm.infCteSub.tomaICMS.refNF;
         // Fourteen digits in this combined field come out under the CNPJ tag. The series and the
         // number below are written without leading zeros, as 1 and 4567.
         r.CNPJCPF = "11444777000161";
         r.modelo = "01";
         r.serie = 1;
         r.nro = 4567;
         r.valor = TDecimal::FromString("1234.56");
         r.dEmi = TDateTime::EncodeDate(2024, 1, 10);
       },
       "tomaICMS",
       "<tomaICMS><refNF><CNPJ>11444777000161</CNPJ><mod>01</mod><serie>1</serie><nro>4567</nro>"
       "<valor>1234.56</valor><dEmi>2024-01-10</dEmi></refNF></tomaICMS>",
       {}},
      {"substituto em 2.00 com a anulacao: tomaNaoICMS",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         c.ide.tpCTe = TpcteTipoCTe::tcSubstituto;
         c.infCTeNorm.infCteSub.chCte = kChaveCTe;
         // In 2.00 the annulment key is taken from tomaNaoICMS and written inside that element,
         // not from the refCteAnu of infCteSub itself that the 3.00 case fills.
         c.infCTeNorm.infCteSub.tomaNaoICMS.refCteAnu = kChaveCTe;
         // Set to yes, yet the group expected for 2.00 has no element for it.
         c.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiSim;
       },
       "infCteSub",
       std::string("<infCteSub><chCte>") + kChaveCTe + "</chCte><tomaNaoICMS><refCteAnu>" +
           kChaveCTe + "</refCteAnu></tomaNaoICMS></infCteSub>",
       {}},
      {"rateio de 1,5 em 4.00: tres casas",
       4,
       [](TCTe& c, TCTeW&) {
         // Indexing the first infNFe relies on the fixture document already carrying at least one.
         TinfUnidCargaCollectionItem& u = c.infCTeNorm.infDoc.infNFe[0].infUnidCarga.New();
         u.tpUnidCarga = TpcnUnidCarga::ucPallet;
         u.idUnidCarga = "PALETE1";
         u.lacUnidCarga.New().nLacre = "L1";
         // The apportioned quantity has three decimals in 4.00, so 1.5 becomes 1.500; in 3.00 the
         // same 1.5 becomes 1.50.
         u.qtdRat = TDecimal::FromString("1.5");
       },
       "infUnidCarga",
       "<infUnidCarga><tpUnidCarga>3</tpUnidCarga><idUnidCarga>PALETE1</idUnidCarga>"
       "<lacUnidCarga><nLacre>L1</nLacre></lacUnidCarga><qtdRat>1.500</qtdRat></infUnidCarga>",
       {}},
      {"rateio de 1,5 em 3.00: duas casas",
       3,
       [](TCTe& c, TCTeW&) {
         TinfUnidTranspCollectionItem& u = c.infCTeNorm.infDoc.infNFe[0].infUnidTransp.New();
         u.tpUnidTransp = TpcnUnidTransp::utRodoReboque;
         u.idUnidTransp = "ABC1234";
         u.qtdRat = TDecimal::FromString("1.5");
       },
       "infUnidTransp",
       "<infUnidTransp><tpUnidTransp>2</tpUnidTransp><idUnidTransp>ABC1234</idUnidTransp>"
       "<qtdRat>1.50</qtdRat></infUnidTransp>",
       {}},
      {"unidades de carga e de transporte na mesma nota",
       4,
       [](TCTe& c, TCTeW&) {
         // Both kinds of unit go on the same note. The cargo unit is still written, with its type
         // left at the default that comes out as 1, and the conflict is reported against
         // infUnidTransp.
         TInfNFeCollectionItem& n = c.infCTeNorm.infDoc.infNFe[0];
         n.infUnidCarga.New().idUnidCarga = "PALETE1";
         n.infUnidTransp.New().idUnidTransp = "ABC1234";
       },
       "infUnidCarga",
       "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>PALETE1"
       "</idUnidCarga></infUnidCarga>",
       {"TAG:<infCTeNorm><infDoc><infNFe> ID:#301/infUnidTransp(Informações das Unidades de "
        "Transporte) - Conteúdo inválido."}},
      {"documento anterior em 2.00: a chave se chama chave",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         TEmiDocAntCollectionItem& e = c.infCTeNorm.docAnt.emiDocAnt.New();
         e.CNPJCPF = "11444777000161";
         e.IE = "ISENTO";
         e.UF = "SP";
         e.xNome = "TRANSPORTADORA ANTERIOR";
         e.idDocAnt.New().idDocAntEle.New().chave = kChaveCTe;
       },
       "docAnt",
       std::string("<docAnt><emiDocAnt><CNPJ>11444777000161</CNPJ><IE>ISENTO</IE><UF>SP</UF>"
                   "<xNome>TRANSPORTADORA ANTERIOR</xNome><idDocAnt><idDocAntEle><chave>") +
           kChaveCTe + "</chave></idDocAntEle></idDocAnt></emiDocAnt></docAnt>",
       {}},
      {"transporte de valores sem CT-e cancelado: sem refCTeCanc",
       4,
       [valores](TCTe& c, TCTeW&) { valores(c); },
       "refCTeCanc",
       "",
       {}},
      {"transporte de valores com o CT-e cancelado",
       4,
       [valores](TCTe& c, TCTeW&) {
         valores(c);
         c.infCTeNorm.refCTeCanc = kChaveCTe;
       },
       "refCTeCanc",
       std::string("<refCTeCanc>") + kChaveCTe + "</refCTeCanc>",
       {}},
      {"globalizado com observacao",
       3,
       [](TCTe& c, TCTeW&) { c.infCTeNorm.infGlobalizado.xObs = "REGIME ESPECIAL DE TESTE"; },
       "infGlobalizado",
       "<infGlobalizado><xObs>REGIME ESPECIAL DE TESTE</xObs></infGlobalizado>",
       {}},
      {"mil CT-e multimodais vinculados: todos e um alerta",
       4,
       [](TCTe& c, TCTeW&) {
         // One past the limit of 999, so a single alert is expected, ending in "Máximo 999.".
         for (int i = 0; i < 1000; ++i)
           c.infCTeNorm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = kChaveCTe;
       },
       "infCTeMultimodal",
       std::string("<infCTeMultimodal><chCTeMultimodal>") + kChaveCTe +
           "</chCTeMultimodal></infCTeMultimodal>",
       {"TAG:<infCTeNorm><infServVinc> ID:#389/infCTeMultimodal(Informações do CT-e Multimodal) "
        "- " +
        std::string(kMaximo) + "999."}},
      {"2.00: sem responsavel tecnico",
       2,
       [](TCTe& c, TCTeW&) { Prazo200(c); },
       "infRespTec",
       "",
       {}},
      {"responsavel tecnico sem CNPJ: sem o grupo",
       4,
       [](TCTe& c, TCTeW&) { c.infRespTec.CNPJ = ""; },
       "infRespTec",
       "",
       {}},
      {"sem CSRT: sem idCSRT nem hashCSRT",
       4,
       [](TCTe& c, TCTeW&) { c.infRespTec.fone = "(11) 4004-1234"; },
       "infRespTec",
       "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE TESSALY</xContato><email>"
       "suporte@example.com</email><fone>1140041234</fone></infRespTec>",
       {}},
  });
}

TEST(TCTeWNormal, GruposDaGTVe) {
  const auto gtve = Caso("GTV-e 4.00");
  ConferirGrupos({
      {"origem sem rua: sem origem",
       4,
       [gtve](TCTe& c, TCTeW&) {
         gtve(c);
         // The street decides for the whole group: with it blank, no origem is written, and no
         // alert is expected either.
         c.origem.xLgr = "";
       },
       "origem",
       "",
       {}},
      {"destino com o municipio completado pela tabela",
       4,
       [gtve](TCTe& c, TCTeW& W) {
         gtve(c);
         // The only case that changes the writer and not just the document. With the option on,
         // the emptied xMun is filled from the code 3304557, giving Rio de Janeiro.
         W.Opcoes.NormatizarMunicipios = true;
         c.destino.xMun = "";
       },
       "destino",
       "<destino><xLgr>AV DA AGENCIA</xLgr><nro>2</nro><xBairro>CENTRO</xBairro><cMun>3304557"
       "</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF></destino>",
       {}},
      {"sem emitente de regime: a GTV-e nao tem CRT",
       4,
       [gtve](TCTe& c, TCTeW&) { gtve(c); },
       "CRT",
       "",
       {}},
  });
}

// An autXML entry that repeats a party is dropped from the document, which a second writing
// then finds as it left it.
TEST(TCTeWNormal, AutXMLDeUmaParteSaiDoDocumento) {
  FixarFusoDosTestesCTe();
  TCTe c;
  PreencherCTeRodoviario(c, 4);
  // Two of the five entries must survive. The CPF with punctuation has to match a party written as
  // bare digits, 11444777000161 is also a party, and the blank entry goes too.
  for (const char* d : {"11222333000181", "111.444.777-35", "11444777000161", "", "99999999000191"})
    c.autXML.New().CNPJCPF = d;
  // The writer works on this document and not on a copy, which is why the entries removed while
  // writing can be checked in c afterwards.
  TCTeW W(c);
  W.GerarXml();
  // Copied before the second writing replaces the generator's text; a reference would compare that
  // text with itself.
  const std::string xml = W.Gerador.ArquivoFormatoXML;
  std::vector<std::string> restantes;
  for (const TautXMLCollectionItem& a : c.autXML) restantes.push_back(a.CNPJCPF);
  EXPECT_EQ(restantes, (std::vector<std::string>{"11222333000181", "99999999000191"}));
  // The slice runs from the first autXML up to infRespTec, so a surplus entry or any other element
  // between them makes the comparison fail. If no autXML was written, substr throws and the test
  // fails as well.
  const std::size_t p = xml.find("<autXML>");
  EXPECT_EQ(xml.substr(p, xml.find("<infRespTec>") - p),
            "<autXML><CNPJ>11222333000181</CNPJ></autXML>"
            "<autXML><CNPJ>99999999000191</CNPJ></autXML>");
  // Dropping the entries is silent: neither the repeated parties nor the blank one leaves an
  // alert.
  EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
  // Writing again with the same object must start from empty text and find nothing more to remove;
  // otherwise the two results would differ.
  W.GerarXml();
  EXPECT_EQ(W.Gerador.ArquivoFormatoXML, xml);
}

}  // namespace
}  // namespace cte
