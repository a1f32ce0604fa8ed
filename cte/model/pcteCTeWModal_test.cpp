// The modal groups: road (CT-e and CT-e OS), air, waterway, rail, pipeline and multimodal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/model/pcteCTeW.h"
#include "cte/model/testsupport/CTeEscritorCasos.h"

namespace cte {
namespace {

// The preparation of a fixture document by its name.
std::function<void(TCTe&)> Caso(const std::string& nome) {
  // PreparacaoDoCasoCTe may hand back an empty function when it does not know the name. Calling an
  // empty std::function would throw, so that case is caught here, once, rather than in the rows.
  auto preparar = PreparacaoDoCasoCTe(nome);
  // ADD_FAILURE marks the test as failed but lets it go on, so one misspelt fixture name does not
  // hide the results of the other rows.
  if (!preparar) ADD_FAILURE() << "sem o caso " << nome;
  return preparar ? preparar : [](TCTe&) {};
}

// The rows with layout 2 that do not start from "rodoviario 2.00" call this first, then load their
// fixture or set their fields.
void Prazo200(TCTe& c) { PrazoDeEntrega200(c); }

// Appends a complete vehicle to the road group and returns a reference to it, so that a row can go
// on to fill its owner. The type fields are not set: their defaults come out as tpProp P, tpVeic
// 0, tpRod 00 and tpCar 00 in the expected text.
TVeicCollectionItem& Veiculo(TCTe& c) {
  TVeicCollectionItem& v = c.infCTeNorm.rodo.veic.New();
  v.RENAVAM = "123456789";
  v.placa = "ABC1234";
  v.tara = 8000;
  v.capKG = 20000;
  v.capM3 = 90;
  v.UF = "SP";
  return v;
}

// Expected XML of one collection order. Both rows that compare the whole rodo group splice it in,
// so a change to the order in the fixture has to be made here as well.
const char kOcc[] =
    "<occ><serie>1</serie><nOcc>77</nOcc><dEmi>2024-01-14</dEmi><emiOcc><CNPJ>11222333000181"
    "</CNPJ><IE>110042490114</IE><UF>SP</UF></emiOcc></occ>";

// A row gives its title, the layout (2, 3 or 4, seen in the alerts as versaoModal 2.00, 3.00 or
// 4.00), the change to the document, the tag to compare, the expected XML and the expected alerts.
// An empty expected XML stands for a group that must not be written, and an empty alert list for a
// document that raises none.
TEST(TCTeWModal, GruposRodoviarios) {
  const auto os = Caso("CT-e OS de passageiros 4.00");
  const auto r200 = Caso("rodoviario 2.00");
  ConferirGrupos({
      {"3.00: so RNTRC e ordens de coleta, mesmo com os campos de 2.00",
       3,
       [r200](TCTe& c, TCTeW&) { r200(c); },
       "rodo",
       std::string("<rodo><RNTRC>12345678</RNTRC>") + kOcc + "</rodo>",
       {}},
      {"RNTRC isento",
       4,
       [](TCTe& c, TCTeW&) { c.infCTeNorm.rodo.RNTRC = "ISENTO"; },
       "RNTRC",
       "<RNTRC>ISENTO</RNTRC>",
       {}},
      {"RNTRC com separadores",
       4,
       [](TCTe& c, TCTeW&) { c.infCTeNorm.rodo.RNTRC = "1234.567-8"; },
       "RNTRC",
       "<RNTRC>12345678</RNTRC>",
       {}},
      {"2.00 sem lotacao e sem veiculos nem motoristas: vale-pedagio e lacres",
       2,
       [r200](TCTe& c, TCTeW&) {
         // The fixture is loaded before the changes, because the lines below take away parts that
         // it brings in.
         r200(c);
         // With ltNao the lota tag reads 0, and the expected group goes from the collection order
         // straight to valePed and lacRodo, with no veic or moto.
         c.infCTeNorm.rodo.lota = TpcteLotacao::ltNao;
         c.infCTeNorm.rodo.veic.Clear();
         c.infCTeNorm.rodo.moto.Clear();
       },
       "rodo",
       std::string("<rodo><RNTRC>12345678</RNTRC><dPrev>2024-01-17</dPrev><lota>0</lota><CIOT>"
                   "123456789012</CIOT>") +
           kOcc +
           "<valePed><CNPJForn>11444777000161</CNPJForn><nCompra>VP1</nCompra><vValePed>35.50"
           "</vValePed></valePed><lacRodo><nLacre>LACRE1</nLacre></lacRodo></rodo>",
       {}},
      {"cinco veiculos em 2.00: todos e um alerta",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         c.infCTeNorm.rodo.lota = TpcteLotacao::ltSim;
         // Five is one more than the 4 that the alert names. The limit is reported and not
         // enforced by cutting the list, although the compared text shows a single veic.
         for (int i = 0; i < 5; ++i) Veiculo(c);
       },
       "veic",
       "<veic><RENAVAM>123456789</RENAVAM><placa>ABC1234</placa><tara>8000</tara><capKG>20000"
       "</capKG><capM3>90</capM3><tpProp>P</tpProp><tpVeic>0</tpVeic><tpRod>00</tpRod><tpCar>00"
       "</tpCar><UF>SP</UF></veic>",
       {"TAG:<infCTeNorm><infModal versaoModal=\"2.00\"><rodo> ID:#21/veic(Veiculos) - Número "
        "de ocorrências maior que o máximo permitido - Máximo 4."}},
      {"onze ordens de coleta: todas e um alerta",
       3,
       [](TCTe& c, TCTeW&) {
         // Ten orders are added to the one already in the document, which makes eleven, one above
         // the maximum of 10 in the alert.
         for (int i = 0; i < 10; ++i) c.infCTeNorm.rodo.occ.New();
         // The loop goes over the whole list, the order that was there before included, so that
         // all eleven read the same whichever one is compared.
         for (TOccCollectionItem& o : c.infCTeNorm.rodo.occ) {
           o.nOcc = 77;
           o.dEmi = TDateTime::EncodeDate(2024, 1, 14);
           o.emiOcc.CNPJ = "11222333000181";
           o.emiOcc.IE = "110042490114";
           o.emiOcc.UF = "SP";
         }
       },
       "occ",
       "<occ><serie>1</serie><nOcc>77</nOcc><dEmi>2024-01-14</dEmi><emiOcc><CNPJ>11222333000181"
       "</CNPJ><IE>110042490114</IE><UF>SP</UF></emiOcc></occ>",
       {"TAG:<infCTeNorm><infModal versaoModal=\"3.00\"><rodo> ID:#06/occ(Ordens de Coleta "
        "associados) - Número de ocorrências maior que o máximo permitido - Máximo 10."}},
      {"proprietario sem documento, RNTRC nem nome: sem prop",
       2,
       [](TCTe& c, TCTeW&) {
         Prazo200(c);
         c.infCTeNorm.rodo.lota = TpcteLotacao::ltSim;
         // An IE alone does not make an owner. The group needs a document, an RNTRC or a name, so
         // no prop is expected here.
         Veiculo(c).Prop.IE = "110042490114";
       },
       "prop",
       "",
       {}},
      {"fretamento continuo: sem data da viagem",
       4,
       [os](TCTe& c, TCTeW&) {
         // The passenger fixture carries a trip charter. The rows built on it change one thing
         // each and leave the rest as the fixture has it.
         os(c);
         c.infCTeNorm.rodoOS.infFretamento.tpFretamento = TtpFretamento::tpContinuo;
       },
       "infFretamento",
       "<infFretamento><tpFretamento>2</tpFretamento></infFretamento>",
       {}},
      {"sem fretamento: sem o grupo",
       4,
       [os](TCTe& c, TCTeW&) {
         os(c);
         c.infCTeNorm.rodoOS.infFretamento.tpFretamento = TtpFretamento::tfNenhum;
       },
       "infFretamento",
       "",
       {}},
      {"excesso de bagagem: sem fretamento",
       4,
       [os](TCTe& c, TCTeW&) {
         os(c);
         // The charter data stays in the document. The service type alone must keep infFretamento
         // out.
         c.ide.tpServ = TpcteTipoServico::tsExcessoBagagem;
       },
       "infFretamento",
       "",
       {}},
      {"proprietario do onibus sem IE: sem a UF",
       4,
       [os](TCTe& c, TCTeW&) {
         os(c);
         // Clearing the IE removes two tags from the expected group, IE and UF, since the state is
         // written only beside a registration.
         c.infCTeNorm.rodoOS.veic.prop.IE = "";
       },
       "prop",
       "<prop><CNPJ>11444777000161</CNPJ><TAF>210987654321</TAF><xNome>PROPRIETARIO DO ONIBUS"
       "</xNome><tpProp>2</tpProp></prop>",
       {}},
      {"proprietario do onibus com registro estadual",
       4,
       [os](TCTe& c, TCTeW&) {
         os(c);
         // TAF is emptied first because the row checks the state registration that is given in its
         // place. All 25 digits must come through uncut.
         c.infCTeNorm.rodoOS.veic.prop.TAF = "";
         c.infCTeNorm.rodoOS.veic.prop.NroRegEstadual = "1234567890123456789012345";
       },
       "NroRegEstadual",
       "<NroRegEstadual>1234567890123456789012345</NroRegEstadual>",
       {}},
  });
}

// The fixtures are named after 4.00 but are also run with layouts 2 and 3. The layout in the row
// decides which of their fields are written and in what order, so the same air data gives tarifa
// before natCarga in 2.00 and after it in 4.00.
TEST(TCTeWModal, GruposAereoAquaviarioFerroviarioDutoviarioEMultimodal) {
  const auto aereo = Caso("aereo 4.00");
  const auto aquav = Caso("aquaviario 4.00");
  const auto ferrov = Caso("ferroviario 4.00");
  const auto multimodal = Caso("multimodal 4.00");
  ConferirGrupos({
      {"aereo 2.00: tarifa antes da natureza, com cIMP; codigo sem forma 2.00 de fora",
       2,
       [aereo](TCTe& c, TCTeW&) {
         Prazo200(c);
         aereo(c);
         c.infCTeNorm.peri.Clear();
         c.infCTeNorm.aereo.xLAgEmi = "AGENCIA";
         c.infCTeNorm.aereo.natCarga.cIMP = "GEN";
         // This handling code joins the two of the fixture, 1 and 99. It has no 2.00 form, so the
         // expected text still shows just those two and no alert.
         c.infCTeNorm.aereo.natCarga.cinfManu.New().nInfManu = TpInfManu::imPI965;
       },
       "aereo",
       "<aereo><nMinu>000000123</nMinu><nOCA>12345678901</nOCA><dPrevAereo>2024-01-16"
       "</dPrevAereo><xLAgEmi>AGENCIA</xLAgEmi><tarifa><CL>G</CL><cTar>1</cTar><vTar>1234.56"
       "</vTar></tarifa><natCarga><xDime>0100X0200X0300</xDime><cInfManu>1</cInfManu><cInfManu>"
       "99</cInfManu><cIMP>GEN</cIMP></natCarga></aereo>",
       {}},
      {"aereo 4.00 sem minuta e sem natureza: natCarga vazia, que o leiaute pede",
       4,
       [aereo](TCTe& c, TCTeW&) {
         aereo(c);
         // Zero counts as no number, so nMinu disappears. A real one is padded to nine digits, as
         // 000000123 in the row above.
         c.infCTeNorm.aereo.nMinu = 0;
         // A fresh TNatCarga wipes what the fixture set. The 4.00 group is still expected, as an
         // empty pair of tags.
         c.infCTeNorm.aereo.natCarga = TNatCarga();
         c.infCTeNorm.peri.Clear();
       },
       "aereo",
       "<aereo><nOCA>12345678901</nOCA><dPrevAereo>2024-01-16</dPrevAereo><natCarga></natCarga>"
       "<tarifa>"
       "<CL>G</CL><cTar>1</cTar><vTar>1234.56</vTar></tarifa></aereo>",
       {}},
      {"aereo 4.00 sem data prevista: o leiaute a pede",
       4,
       [aereo](TCTe& c, TCTeW&) {
         aereo(c);
         // A default TDateTime means no date. The tag is expected empty along with an alert, not
         // left out in silence.
         c.infCTeNorm.aereo.dPrevAereo = TDateTime();
       },
       "dPrevAereo",
       "<dPrevAereo/>",
       {"TAG:<infCTeNorm><infModal versaoModal=\"4.00\"><aereo> ID:#04/dPrevAereo(Data prevista "
        "da entrega) - Nenhum valor informado."}},
      {"aquaviario 2.00: tpNav antes de irin; container sem documentos sem infDoc",
       2,
       [aquav](TCTe& c, TCTeW&) {
         Prazo200(c);
         aquav(c);
         // With its only kind of document gone, the container must lose the whole infDoc group and
         // not keep an empty one.
         c.infCTeNorm.aquav.detCont[0].infDoc.infNFe.Clear();
       },
       "aquav",
       "<aquav><vPrest>1234.56</vPrest><vAFRMM>25.00</vAFRMM><xNavio>NAVIO TESTE</xNavio><balsa>"
       "<xBalsa>BALSA 1</xBalsa></balsa><nViag>10</nViag><direc>S</direc><tpNav>1</tpNav><irin>"
       "PP1234</irin><detCont><nCont>ABCU1234567</nCont><lacre><nLacre>L1</nLacre></lacre>"
       "</detCont></aquav>",
       {}},
      {"container com notas e NF-e: as duas e um alerta",
       4,
       [aquav](TCTe& c, TCTeW&) {
         aquav(c);
         // The fixture already has an NF-e in this container. Adding a paper note mixes the two
         // kinds: both are written and the alert falls on infDoc, as GerarInfDoc does for the
         // whole document.
         TInfNFAquavCollectionItem& n = c.infCTeNorm.aquav.detCont[0].infDoc.infNF.New();
         n.serie = "1";
         n.nDoc = "123";
       },
       "detCont",
       "<detCont><nCont>ABCU1234567</nCont><lacre><nLacre>L1</nLacre></lacre><infDoc><infNF><serie>"
       "1</serie><nDoc>123</nDoc></"
       "infNF><infNFe><chave>35240111444777000161550010000000011123456788"
       "</chave><unidRat>1.00</unidRat></infNFe></infDoc></detCont>",
       {"TAG:<infCTeNorm><infModal versaoModal=\"4.00\"><aquav><detCont><infDoc> ID:#20/infDoc("
        "Informações dos documentos do container) - Conteúdo inválido."}},
      {"ferroviario 3.00 de trafego proprio: tipo e fluxo",
       3,
       [ferrov](TCTe& c, TCTeW&) {
         ferrov(c);
         // The mutual traffic data of the fixture stays filled, so this shows that tpTraf 0 keeps
         // trafMut out.
         c.infCTeNorm.ferrov.tpTraf = TpcteTipoTrafego::ttProprio;
       },
       "ferrov",
       "<ferrov><tpTraf>0</tpTraf><fluxo>FLX123</fluxo></ferrov>",
       {}},
      {"ferroviario 2.00: trem, frete, ferrovias e vagoes apos o fluxo",
       2,
       [ferrov](TCTe& c, TCTeW&) {
         Prazo200(c);
         ferrov(c);
         c.infCTeNorm.ferrov.idTrem = "TREM1";
         c.infCTeNorm.ferrov.ferroEnv.New();  // neither CNPJ nor name: left out
         TDetVagCollectionItem& v = c.infCTeNorm.ferrov.detVag.New();
         // The wagon number is padded to eight digits, 1234 becoming 00001234, and the weights get
         // two decimals, 30 becoming 30.00.
         v.nVag = 1234;
         v.pesoR = TDecimal::FromString("30");
         v.pesoBC = TDecimal::FromString("30");
       },
       "ferrov",
       "<ferrov><tpTraf>1</tpTraf><trafMut><respFat>1</respFat><ferrEmi>2</ferrEmi></trafMut>"
       "<fluxo>FLX123</fluxo><idTrem>TREM1</idTrem><vFrete>500.00</vFrete><ferroEnv><CNPJ>"
       "11444777000161</CNPJ><xNome>FERROVIA PARCEIRA SA</xNome><enderFerro><xLgr>RUA DOS TRILHOS"
       "</xLgr><cMun>4106902</cMun><xMun>CURITIBA</xMun><CEP>80010000</CEP><UF>PR</UF>"
       "</enderFerro></ferroEnv><detVag><nVag>00001234</nVag><pesoR>30.00</pesoR><pesoBC>30.00"
       "</pesoBC></detVag></ferrov>",
       {}},
      {"ferrovia envolvida sem CEP em 4.00: o leiaute o pede",
       4,
       [ferrov](TCTe& c, TCTeW&) {
         ferrov(c);
         // A zero CEP in 4.00 is written as 00000000 and reported. It is not dropped like the zero
         // nMinu of the air group.
         c.infCTeNorm.ferrov.ferroEnv[0].enderFerro.CEP = 0;
       },
       "enderFerro",
       "<enderFerro><xLgr>RUA DOS TRILHOS</xLgr><cMun>4106902</cMun><xMun>CURITIBA</xMun><CEP>"
       "00000000</CEP><UF>PR</UF></enderFerro>",
       {"TAG:<infCTeNorm><infModal versaoModal=\"4.00\"><ferrov><trafMut><ferroEnv><enderFerro> "
        "ID:#21/CEP(CEP) - Nenhum valor informado."}},
      {"dutoviario sem tarifa",
       4,
       [](TCTe& c, TCTeW&) {
         // There is no pipeline fixture, so the row switches the modal itself and sets the two
         // dates. The rate stays unset and must give no tag.
         c.ide.modal = TpcteModal::mdDutoviario;
         c.infCTeNorm.duto.dIni = TDateTime::EncodeDate(2024, 1, 15);
         c.infCTeNorm.duto.dFim = TDateTime::EncodeDate(2024, 1, 20);
       },
       "duto",
       "<duto><dIni>2024-01-15</dIni><dFim>2024-01-20</dFim></duto>",
       {}},
      {"multimodal 3.00 sem seguradora: sem seg",
       3,
       [multimodal](TCTe& c, TCTeW&) {
         multimodal(c);
         // The insurer's name decides about the seg group: without it the policy number of the
         // fixture is not written either.
         c.infCTeNorm.multimodal.xSeg = "";
       },
       "multimodal",
       "<multimodal><COTM>COTM12345</COTM><indNegociavel>1</indNegociavel></multimodal>",
       {}},
      {"multimodal com seguradora e sem apolice: o leiaute a pede",
       4,
       [multimodal](TCTe& c, TCTeW&) {
         multimodal(c);
         // Here the insurer stays, so seg is opened, and the policy number becomes a field that
         // must be reported when empty.
         c.infCTeNorm.multimodal.nApol = "";
       },
       "nApol",
       "<nApol/>",
       {"TAG:<infCTeNorm><infModal versaoModal=\"4.00\"><multimodal><seg> ID:#08/nApol(Número da "
        "Apólice) - Nenhum valor informado."}},
  });
}

}  // namespace
}  // namespace cte
