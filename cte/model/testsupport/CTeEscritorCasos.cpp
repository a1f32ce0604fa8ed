/*
 * Builds small CT-e trees in code and judges the XML written from them with independent tools.
 * PreencherCTeRodoviario fills a complete road document; a case then applies its own preparation
 * on top, which adds to or overwrites the base and clears nothing. The resulting XML can be
 * signed, verified by xmlsec1, checked by xmllint against the schema its root element or modal
 * selects, or flattened into lines for comparison. The command-line checks work on temporary files
 * and return an empty string on success, so any text is a failure report. The signer is shared and
 * set up once.
 */
#include "cte/model/testsupport/CTeEscritorCasos.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"

namespace {

using namespace cte;

TDecimal D(const char* s) { return TDecimal::FromString(s); }
TDateTime Dia(int mes, int dia) { return TDateTime::EncodeDate(2024, mes, dia); }

// A key of 43 given digits and its modulus-11 digit, computed here on its own.
std::string Chave(const std::string& corpo) {
  // The weights run from 2 to 9 and start again at 2, beginning with the rightmost digit. For the
  // NF-e body below the weighted sum is 553; 553 modulo 11 leaves 3, so the check digit is 11 - 3
  // = 8. Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
  int soma = 0, peso = 2;
  for (auto it = corpo.rbegin(); it != corpo.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return corpo + std::to_string(resto < 2 ? 0 : 11 - resto);
}

// Keys of documents this company issued or received: state 35, January 2024.
const std::string kChaveNFe = Chave("3524011144477700016155001000000001112345678");
const std::string kChaveCTe = Chave("3524011122233300018157001000000100110203040");
const std::string kChaveGTVe = Chave("3524011122233300018164001000000077110203040");

void Endereco(TEndereco& e, const char* xLgr, int cMun, const char* xMun, const char* UF) {
  e.xLgr = xLgr;
  e.nro = "10";
  e.xBairro = "CENTRO";
  e.cMun = cMun;
  e.xMun = xMun;
  e.UF = UF;
}

// The base calls this for every document, whatever its modal becomes later. The other modal
// preparations change ide.modal and fill their own group but leave rodo as it is, so such a tree
// holds two modal groups and only ide.modal says which one counts.
void Rodoviario(TCTe& c) {
  TRodo& r = c.infCTeNorm.rodo;
  r.RNTRC = "12345678";
  TOccCollectionItem& o = r.occ.New();
  o.serie = "1";
  o.nOcc = 77;
  o.dEmi = Dia(1, 14);
  o.emiOcc.CNPJ = "11222333000181";
  o.emiOcc.IE = "110042490114";
  o.emiOcc.UF = "SP";
}

void Aereo(TCTe& c) {
  c.ide.modal = TpcteModal::mdAereo;
  TAereo& a = c.infCTeNorm.aereo;
  a.nMinu = 123;
  a.nOCA = "12345678901";
  a.dPrevAereo = Dia(1, 16);
  a.natCarga.xDime = "0100X0200X0300";
  a.natCarga.cinfManu.New().nInfManu = TpInfManu::imCEEAV;
  a.natCarga.cinfManu.New().nInfManu = TpInfManu::imOUTRO;
  a.tarifa.CL = "G";
  a.tarifa.cTar = "1";
  a.tarifa.vTar = D("1234.56");
  TPeriCollectionItem& p = c.infCTeNorm.peri.New();
  p.nONU = "1234";
  p.qTotEmb = "2";
  p.qTotProd = "10";
  p.uniAP = TpUniMed::umKG;
}

void Aquaviario(TCTe& c) {
  c.ide.modal = TpcteModal::mdAquaviario;
  TAquav& a = c.infCTeNorm.aquav;
  a.vPrest = D("1234.56");
  a.vAFRMM = D("25");
  a.xNavio = "NAVIO TESTE";
  a.balsa.New().xBalsa = "BALSA 1";
  a.nViag = "10";
  a.direc = TpcteDirecao::drSul;
  a.irin = "PP1234";
  a.tpNav = TTipoNavegacao::tnCabotagem;
  TdetContCollectionItem& d = a.detCont.New();
  d.nCont = "ABCU1234567";
  d.Lacre.New().nLacre = "L1";
  TInfNFeAquavCollectionItem& n = d.infDoc.infNFe.New();
  n.chave = kChaveNFe;
  n.unidRat = D("1");
}

void Ferroviario(TCTe& c) {
  c.ide.modal = TpcteModal::mdFerroviario;
  TFerrov& f = c.infCTeNorm.ferrov;
  f.tpTraf = TpcteTipoTrafego::ttMutuo;
  f.trafMut.respFat = TpcteTrafegoMutuo::tmOrigem;
  f.trafMut.ferrEmi = TpcteTrafegoMutuo::tmDestino;
  f.vFrete = D("500");
  f.fluxo = "FLX123";
  TFerroEnvCollectionItem& e = f.ferroEnv.New();
  e.CNPJ = "11444777000161";
  e.xNome = "FERROVIA PARCEIRA SA";
  e.enderFerro.xLgr = "RUA DOS TRILHOS";
  e.enderFerro.cMun = 4106902;
  e.enderFerro.xMun = "CURITIBA";
  e.enderFerro.CEP = 80010000;
  e.enderFerro.UF = "PR";
}

void Dutoviario(TCTe& c) {
  c.ide.modal = TpcteModal::mdDutoviario;
  TDuto& d = c.infCTeNorm.duto;
  d.vTar = D("0.123456");
  d.dIni = Dia(1, 15);
  d.dFim = Dia(1, 20);
}

void Multimodal(TCTe& c) {
  c.ide.modal = TpcteModal::mdMultimodal;
  c.ide.tpServ = TpcteTipoServico::tsMultimodal;  // no documents carried of its own
  TMultimodal& m = c.infCTeNorm.multimodal;
  m.COTM = "COTM12345";
  m.indNegociavel = TpcnindNegociavel::inNegociavel;
  m.xSeg = "SEGURADORA TESTE";
  m.CNPJ = "11444777000161";
  m.nApol = "APOLICE1";
  m.nAver = "AVERB1";
}

// The 2.00 road groups: lotação with vehicle and driver, toll vouchers, seals, insurance and
// dangerous goods under infCTeNorm.
void Rodoviario200(TCTe& c) {
  c.ide.forPag = TpcteFormaPagamento::fpAPagar;
  TRodo& r = c.infCTeNorm.rodo;
  r.dPrev = Dia(1, 17);
  r.lota = TpcteLotacao::ltSim;
  r.CIOT = "123456789012";
  TValePedCollectionItem& v = r.valePed.New();
  v.CNPJForn = "11444777000161";
  v.nCompra = "VP1";
  v.vValePed = D("35.5");
  TVeicCollectionItem& ve = r.veic.New();
  ve.RENAVAM = "123456789";
  ve.placa = "ABC1234";
  ve.tara = 8000;
  ve.capKG = 20000;
  ve.capM3 = 90;
  ve.tpProp = TpcteTipoPropriedade::tpTerceiro;
  ve.tpRod = TpcteTipoRodado::trTruck;
  ve.tpCar = TpcteTipoCarroceria::tcFechada;
  ve.UF = "SP";
  ve.Prop.CNPJCPF = "111.444.777-35";
  ve.Prop.RNTRC = "ISENTO";
  ve.Prop.xNome = "PROPRIETARIO DO VEICULO";
  ve.Prop.IE = "ISENTO";
  ve.Prop.UF = "SP";
  ve.Prop.tpProp = TpcteProp::tpTACIndependente;
  r.lacRodo.New().nLacre = "LACRE1";
  TMotoCollectionItem& m = r.moto.New();
  m.xNome = "MOTORISTA TESTE";
  m.CPF = "11144477735";
  TSegCollectionItem& s = c.infCTeNorm.seg.New();
  s.respSeg = TpcteRspSeg::rsEmitenteCTe;
  s.xSeg = "SEGURADORA TESTE";
  s.nApol = "APOLICE1";
  s.nAver = "AVERB1";
  s.vCarga = D("5000");
  TPeriCollectionItem& p = c.infCTeNorm.peri.New();
  p.nONU = "1234";
  p.xNomeAE = "PRODUTO PERIGOSO";
  p.xClaRisco = "3";
  p.qTotProd = "10 KG";
}

// Shared start of both CT-e OS cases, to be called before their own settings. The customer goes
// into the root group toma, while the base's ide.toma03, sender and addressee stay filled.
void OSComum(TCTe& c) {
  c.ide.modelo = 67;
  c.ide.CFOP = 5357;
  c.ide.natOp = "TRANSPORTE DE PASSAGEIROS";
  TToma& t = c.toma;
  t.CNPJCPF = "11444777000161";
  t.IE = "110042490114";
  t.xNome = "TOMADOR TESTE LTDA";
  Endereco(t.enderToma, "RUA DO TOMADOR", 3550308, "SAO PAULO", "SP");
  c.infCTeNorm.infServico.xDescServ = "FRETAMENTO DE ONIBUS";
}

void Passageiros(TCTe& c) {
  OSComum(c);
  c.ide.tpServ = TpcteTipoServico::tsTranspPessoas;
  c.ide.infPercurso.New().UFPer = "MG";
  c.infCTeNorm.infServico.qCarga = D("40");
  TSegCollectionItem& s = c.infCTeNorm.seg.New();
  s.respSeg = TpcteRspSeg::rsEmitenteCTe;
  s.xSeg = "SEGURADORA TESTE";
  s.nApol = "APOLICE1";
  TRodoOS& r = c.infCTeNorm.rodoOS;
  r.TAF = "123456789012";
  r.veic.placa = "ABC1D23";
  r.veic.RENAVAM = "123456789";
  r.veic.UF = "SP";
  r.veic.prop.CNPJCPF = "11444777000161";
  r.veic.prop.TAF = "210987654321";
  r.veic.prop.xNome = "PROPRIETARIO DO ONIBUS";
  r.veic.prop.IE = "110042490114";
  r.veic.prop.UF = "SP";
  r.veic.prop.tpProp = TpcteProp::tpOutros;
  r.infFretamento.tpFretamento = TtpFretamento::tfEventual;
  r.infFretamento.dhViagem = TDateTime::EncodeDateTime(2024, 1, 20, 8, 0, 0);
}

void Valores(TCTe& c) {
  // Must come first: OSComum sets natOp and xDescServ for passenger transport, and the lines below
  // replace both.
  OSComum(c);
  c.ide.natOp = "TRANSPORTE DE VALORES";
  c.ide.tpServ = TpcteTipoServico::tsTranspValores;
  c.infCTeNorm.infServico.xDescServ = "TRANSPORTE DE VALORES";
  TinfGTVeCollectionItem& g = c.infCTeNorm.infGTVe.New();
  g.chCTe = kChaveGTVe;
  TinfGTVeCompCollectionItem& comp = g.Comp.New();
  comp.tpComp = TtpComp::tcCustodia;
  comp.vComp = D("100");
  comp.xComp = "CUSTODIA";
}

// Starts straight from the base, not from OSComum, so its sender, addressee and CFOP 5353 remain
// in the tree.
void GTVe(TCTe& c) {
  c.ide.modelo = 64;
  c.ide.natOp = "GUIA DE TRANSPORTE DE VALORES";
  c.ide.tpCTe = TpcteTipoCTe::tcGTVe;
  c.ide.tpServ = TpcteTipoServico::tsGTV;
  c.ide.dhSaidaOrig = TDateTime::EncodeDateTime(2024, 1, 15, 11, 0, 0);
  c.ide.dhChegadaDest = TDateTime::EncodeDateTime(2024, 1, 15, 17, 30, 0);
  TEnderEmit& o = c.origem;
  o.xLgr = "AV DO BANCO";
  o.nro = "1";
  o.xBairro = "CENTRO";
  o.cMun = 3550308;
  o.xMun = "SAO PAULO";
  o.UF = "SP";
  TEnderEmit& d = c.destino;
  d.xLgr = "AV DA AGENCIA";
  d.nro = "2";
  d.xBairro = "CENTRO";
  d.cMun = 3304557;
  d.xMun = "RIO DE JANEIRO";
  d.UF = "RJ";
  TinfEspecieCollectionItem& e = c.detGTV.infEspecie.New();
  e.tpEspecie = TEspecie::teNumerario;
  e.vEspecie = D("10000");
  e.tpNumerario = TtpNumerario::tnNacional;
  c.detGTV.qCarga = D("2");
  TinfVeiculoCollectionItem& v = c.detGTV.infVeiculo.New();
  v.placa = "ABC1234";
  v.UF = "SP";
  v.RNTRC = "12345678";
}

void Complemento(TCTe& c) {
  c.ide.tpCTe = TpcteTipoCTe::tcComplemento;
  // The key goes into the list infCteComp10 and into the single infCteComp as well, so the case
  // does not depend on which of the two the writer reads.
  c.infCteComp10.New().chCTe = kChaveCTe;
  c.infCteComp.chave = kChaveCTe;
}

void Anulacao(TCTe& c) {
  c.ide.tpCTe = TpcteTipoCTe::tcAnulacao;
  c.infCteAnu.chCTe = kChaveCTe;
  c.infCteAnu.dEmi = Dia(1, 12);
}

void Substituto(TCTe& c) {
  c.ide.tpCTe = TpcteTipoCTe::tcSubstituto;
  c.infCTeNorm.infCteSub.chCte = kChaveCTe;
  c.infCTeNorm.infCteSub.tomaICMS.refNFe = kChaveNFe;
  c.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiSim;
}

}  // namespace

// Needs a freshly built tree. Plain fields are overwritten, but Comp, infQ, infNFe and occ grow
// through New, so a second call on the same tree would give four price components instead of two.
// infCTe.Id and the check digit cDV are not set here.
void PreencherCTeRodoviario(TCTe& c, double versao) {
  c.infCTe.versao = versao;
  TIde& i = c.ide;
  i.cUF = 35;
  i.cCT = 10203040;
  i.CFOP = 5353;
  i.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  i.modelo = 57;
  i.serie = 1;
  i.nCT = 123;
  i.dhEmi = TDateTime::EncodeDateTime(2024, 1, 15, 10, 30, 0);
  i.tpImp = TpcnTipoImpressao::tiRetrato;
  i.tpEmis = TpcnTipoEmissao::teNormal;
  i.tpAmb = TpcnTipoAmbiente::taHomologacao;
  i.tpCTe = TpcteTipoCTe::tcNormal;
  i.procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
  i.verProc = "TessalyNFe 1.0";
  i.cMunEnv = 3550308;
  i.xMunEnv = "SAO PAULO";
  i.UFEnv = "SP";
  i.modal = TpcteModal::mdRodoviario;
  i.tpServ = TpcteTipoServico::tsNormal;
  i.cMunIni = 3550308;
  i.xMunIni = "SAO PAULO";
  i.UFIni = "SP";
  i.cMunFim = 3304557;
  i.xMunFim = "RIO DE JANEIRO";
  i.UFFim = "RJ";
  i.retira = TpcteRetira::rtNao;
  i.indIEToma = TpcnindIEDest::inContribuinte;
  i.toma03.Toma = TpcteTomador::tmRemetente;

  TEmit& e = c.emit;
  e.CNPJ = "11.222.333/0001-81";
  e.IE = "110.042.490.114";
  e.xNome = "TRANSPORTADORA TESTE LTDA";
  e.xFant = "TRANSTESTE";
  e.enderEmit.xLgr = "RUA DAS CARGAS";
  e.enderEmit.nro = "100";
  e.enderEmit.xBairro = "CENTRO";
  e.enderEmit.cMun = 3550308;
  e.enderEmit.xMun = "SAO PAULO";
  // CEP is an integer and cannot hold a leading zero: 1001000 is the postal code 01001-000.
  e.enderEmit.CEP = 1001000;
  e.enderEmit.UF = "SP";
  e.enderEmit.fone = "(11) 3333-4444";
  e.CRT = TCRT::crtRegimeNormal;

  c.rem.CNPJCPF = "11444777000161";
  c.rem.IE = "110042490114";
  c.rem.xNome = "REMETENTE TESTE LTDA";
  Endereco(c.rem.enderReme, "RUA DO REMETENTE", 3550308, "SAO PAULO", "SP");
  c.rem.enderReme.CEP = 1310100;
  c.rem.enderReme.cPais = 1058;
  c.rem.enderReme.xPais = "BRASIL";
  c.dest.CNPJCPF = "111.444.777-35";
  c.dest.xNome = "DESTINATARIO TESTE";
  Endereco(c.dest.enderDest, "RUA DO DESTINO", 3304557, "RIO DE JANEIRO", "RJ");

  c.vPrest.vTPrest = D("1234.56");
  c.vPrest.vRec = D("1234.56");
  // The two components add up to vTPrest: 1000 + 234.56 = 1234.56. Keep the sum when one of them
  // changes.
  TCompCollectionItem& peso = c.vPrest.Comp.New();
  peso.xNome = "FRETE PESO";
  peso.vComp = D("1000");
  TCompCollectionItem& pedagio = c.vPrest.Comp.New();
  pedagio.xNome = "PEDAGIO";
  pedagio.vComp = D("234.56");
  // 12 percent of 1234.56 is 148.1472, which gives the 148.15 below. Only the amounts are set;
  // ICMS.SituTrib keeps its default.
  TCST00& icms = c.imp.ICMS.ICMS00;
  icms.vBC = D("1234.56");
  icms.pICMS = D("12");
  icms.vICMS = D("148.15");

  TInfCarga& carga = c.infCTeNorm.infCarga;
  carga.vCarga = D("5000");
  carga.proPred = "PECAS";
  TInfQCollectionItem& q = carga.infQ.New();
  q.cUnid = TUnidMed::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = D("150");
  c.infCTeNorm.infDoc.infNFe.New().chave = kChaveNFe;
  Rodoviario(c);

  c.infRespTec.CNPJ = "11222333000181";
  c.infRespTec.xContato = "SUPORTE TESSALY";
  c.infRespTec.email = "suporte@example.com";
  c.infRespTec.fone = "1140041234";
}

// Each call builds the table anew. Names have to be unique, because PreparacaoDoCasoCTe stops at
// the first match. An entry with nada writes the base document unchanged.
std::vector<TCasoCTe> CasosDoEscritorCTe() {
  auto nada = [](TCTe&) {};
  return {
      {"rodoviario 4.00", 4, nada, "cte57_rodo_v4.00.xml"},
      {"aereo 4.00", 4, Aereo, "cte57_aereo_v4.00.xml"},
      {"aquaviario 4.00", 4, Aquaviario, "cte57_aquav_v4.00.xml"},
      {"ferroviario 4.00", 4, Ferroviario, "cte57_ferrov_v4.00.xml"},
      {"dutoviario 4.00", 4, Dutoviario, "cte57_duto_v4.00.xml"},
      {"multimodal 4.00", 4, Multimodal, "cte57_multimodal_v4.00.xml"},
      {"rodoviario 3.00", 3, nada, "cte57_rodo_v3.00.xml"},
      {"aereo 3.00", 3, Aereo, "cte57_aereo_v3.00.xml"},
      {"aquaviario 3.00", 3, Aquaviario, "cte57_aquav_v3.00.xml"},
      {"ferroviario 3.00", 3, Ferroviario, "cte57_ferrov_v3.00.xml"},
      {"dutoviario 3.00", 3, Dutoviario, "cte57_duto_v3.00.xml"},
      {"multimodal 3.00", 3, Multimodal, "cte57_multimodal_v3.00.xml"},
      {"rodoviario 2.00", 2, Rodoviario200, "cte57_rodo_v2.00.xml"},
      {"CT-e OS de passageiros 4.00", 4, Passageiros, "cte67_passageiros_v4.00.xml"},
      {"CT-e OS de valores 4.00", 4, Valores, "cte67_valores_v4.00.xml"},
      {"GTV-e 4.00", 4, GTVe, "gtve64_v4.00.xml"},
      {"complemento 4.00", 4, Complemento, "cte57_complemento_v4.00.xml"},
      {"anulacao 3.00", 3, Anulacao, "cte57_anulacao_v3.00.xml"},
      {"substituto 4.00", 4, Substituto, "cte57_substituto_v4.00.xml"},
      {"substituto 3.00", 3, Substituto, "cte57_substituto_v3.00.xml"},
  };
}

void ConferirGrupos(const std::vector<TCasoGrupo>& Casos) {
  FixarFusoDosTestesCTe();
  for (const TCasoGrupo& k : Casos) {
    SCOPED_TRACE(k.name);
    TCTe c;
    PreencherCTeRodoviario(c, k.versao);
    // The writer is made before the preparation because a row may set the writer's options. The
    // preparation changes the tree afterwards, so this works only while the writer reads the tree
    // in GerarXml and not in its constructor.
    TCTeW W(c);
    k.preparar(c, W);
    W.GerarXml();
    EXPECT_EQ(GrupoXml(W.Gerador.ArquivoFormatoXML, k.tag), k.grupo);
    EXPECT_EQ(W.Gerador.ListaDeAlertas, k.alertas);
  }
}

void FixarFusoDosTestesCTe() {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
}

// The returned function is a copy and outlives the table. Calling the empty one returned for an
// unknown name raises std::bad_function_call, so a caller tests it first.
std::function<void(cte::TCTe&)> PreparacaoDoCasoCTe(const std::string& Nome) {
  for (const TCasoCTe& c : CasosDoEscritorCTe())
    if (Nome == c.name) return c.preparar;
  return {};
}

void PrazoDeEntrega200(cte::TCTe& CTe) {
  CTe.infCTeNorm.rodo.dPrev = TDateTime::EncodeDate(2024, 1, 17);
}

std::string QRCodeDeTeste(const std::string& ChaveCTe) {
  return "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + ChaveCTe +
         "&tpAmb=2";
}

namespace {

// The document element of a text and the element the schema of its envelope names.
std::string Raiz(const std::string& Xml) {
  // The envelopes come first because their text also contains the document inside: a cteProc would
  // otherwise be taken for a CTe. The space after the name keeps CTe from matching CTeOS, and it
  // means that the root must carry at least one attribute to be found.
  for (const char* r : {"GTVeProc", "cteOSProc", "cteProc", "GTVe", "CTeOS", "CTe"})
    if (Xml.find(std::string("<") + r + " ") != std::string::npos) return r;
  return "";
}

// The configuration runs once, in the initializer of the second static, which uses ssl and so must
// stay after it. Every call returns the same object.
TDFeSSL& Assinador() {
  static TDFeSSL ssl;
  static const bool pronto = [] {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetArquivoPFX(teste::Certificados().EmpresaPfx);
    ssl.SetSenha(teste::Certificados().Senha);
    return true;
  }();
  (void)pronto;
  return ssl;
}

}  // namespace

std::string AssinarCTeDeTeste(const std::string& Xml) {
  const std::string raiz = Raiz(Xml);
  return Assinador().Assinar(Xml, raiz, "infCte");
}

std::string VerificarAssinaturaCTe(const std::string& Xml) {
  teste::TPastaTemporaria pasta("cte_assinatura_");
  const std::string arquivo = pasta.Texto() + "assinado.xml";
  // The stream is a temporary, closed and flushed at the end of this statement, so the command
  // below reads the complete file.
  std::ofstream(arquivo, std::ios::binary) << Xml;
  // Without a DTD xmlsec1 does not know that Id is an identifier, so the option declares it for
  // infCte; otherwise the signature's reference could not be resolved.
  std::string saida =
      teste::SaidaDoComando("xmlsec1 --verify --id-attr:Id infCte --trusted-pem '" +
                            teste::Certificados().CaCrt + "' '" + arquivo + "' 2>&1");
  // xmlsec1 ends a good verification with "OK" on a line of its own
  if (saida.find("\nOK\n") != std::string::npos || saida.rfind("OK\n", 0) == 0) return "";
  return saida.empty() ? "xmlsec1 não respondeu" : saida;
}

std::string EsquemaDoCTe(const std::string& Xml) {
  // The names are those of the 4.00 schemas whatever version the text carries, so this table does
  // not suit a 3.00 document.
  static const std::map<std::string, std::string> esquemas = {{"CTe", "cte_v4.00.xsd"},
                                                              {"CTeOS", "cteOS_v4.00.xsd"},
                                                              {"GTVe", "GTVe_v4.00.xsd"},
                                                              {"cteProc", "procCTe_v4.00.xsd"},
                                                              {"cteOSProc", "procCTeOS_v4.00.xsd"},
                                                              {"GTVeProc", "procGTVe_v4.00.xsd"}};
  const auto it = esquemas.find(Raiz(Xml));
  return it == esquemas.end() ? "" : it->second;
}

std::string EsquemaDoModal(const std::string& Xml, std::string& Modal) {
  static const std::map<std::string, std::string> esquemas = {
      {"rodo", "cteModalRodoviario_v4.00.xsd"},    {"rodoOS", "cteModalRodoviarioOS_v4.00.xsd"},
      {"aereo", "cteModalAereo_v4.00.xsd"},        {"aquav", "cteModalAquaviario_v4.00.xsd"},
      {"ferrov", "cteModalFerroviario_v4.00.xsd"}, {"duto", "cteModalDutoviario_v4.00.xsd"},
      {"multimodal", "cteMultiModal_v4.00.xsd"}};
  Modal.clear();
  const std::size_t inf = Xml.find("<infModal ");
  if (inf == std::string::npos) return "";
  // The first closing bracket ends the start tag of infModal, and the next opening bracket begins
  // the modal element. With a rodo child the loop below stops at the first character that is not a
  // letter or digit and yields the name rodo.
  const std::size_t ini = Xml.find('<', Xml.find('>', inf));
  std::size_t fimNome = ini + 1;
  while (fimNome < Xml.size() && std::isalnum(static_cast<unsigned char>(Xml[fimNome]))) ++fimNome;
  const std::string nome = Xml.substr(ini + 1, fimNome - ini - 1);
  const auto it = esquemas.find(nome);
  if (it == esquemas.end()) return "";
  // The end tag includes its bracket, so rodo does not match the end of rodoOS. An element written
  // in the short form without an end tag is not found and gives an empty result.
  const std::string fecha = "</" + nome + ">";
  const std::size_t fim = Xml.find(fecha, ini);
  if (fim == std::string::npos) return "";
  // the modal element alone, in the CT-e namespace it has in the document
  Modal = "<" + nome + " xmlns=\"http://www.portalfiscal.inf.br/cte\"" +
          Xml.substr(fimNome, fim + fecha.size() - fimNome);
  return it->second;
}

std::vector<std::string> ValidarLoteNoEsquemaCTe(const std::vector<TDocumentoEsquema>& Docs) {
  teste::TPastaTemporaria pasta("cte_lote_");
  // The results keep the order of Docs although the documents run grouped by schema. The index
  // ties both together and also names the file.
  std::vector<std::string> arquivos, resultado(Docs.size());
  std::map<std::string, std::vector<std::size_t>> porEsquema;
  for (std::size_t i = 0; i < Docs.size(); ++i) {
    arquivos.push_back(pasta.Texto() + std::to_string(i) + ".xml");
    std::ofstream(arquivos[i], std::ios::binary) << Docs[i].xml;
    porEsquema[Docs[i].esquema].push_back(i);
  }
  for (const auto& [esquema, indices] : porEsquema) {
    std::string comando = "xmllint --noout --nonet --schema '" + std::string(TESSALY_SOURCE_DIR) +
                          "/Schemas/CTe/" + esquema + "'";
    for (std::size_t i : indices) comando += " '" + arquivos[i] + "'";
    const std::string saida = teste::SaidaDoComando(comando + " 2>&1");
    // each line of the report starts with the file it is about
    for (std::size_t i : indices) {
      std::string relato;
      std::size_t p = 0;
      bool valido = false;
      while (p < saida.size()) {
        std::size_t fim = saida.find('\n', p);
        if (fim == std::string::npos) fim = saida.size();
        const std::string linha = saida.substr(p, fim - p);
        p = fim + 1;
        if (linha.rfind(arquivos[i], 0) != 0) continue;
        // What follows the path decides the line: a bare validates is success, and a colon or a
        // space opens a message. A line such as path:7: element x becomes name:7: element x in the
        // report.
        const std::string resto = linha.substr(arquivos[i].size());
        if (resto == " validates")
          valido = true;
        else if (!resto.empty() && (resto[0] == ':' || resto[0] == ' '))
          relato += Docs[i].nome + resto + "\n";
      }
      // A validates line wins over messages collected for the document. Without any line for it,
      // for example when the schema cannot be loaded, the result says so and is not empty, so
      // silence is not read as success.
      resultado[i] = valido ? "" : (relato.empty() ? Docs[i].nome + ": sem resposta\n" : relato);
    }
  }
  return resultado;
}

std::string GrupoXml(const std::string& Xml, const std::string& Tag) {
  // Every place where the text starts like the tag is tried in turn: for the tag imp, an element
  // whose name only begins with imp is passed over. The end is the first end tag of that name, so
  // the element must not contain another of the same name.
  for (std::size_t p = Xml.find("<" + Tag); p != std::string::npos;
       p = Xml.find("<" + Tag, p + 1)) {
    const char depois = p + Tag.size() + 1 < Xml.size() ? Xml[p + Tag.size() + 1] : '\0';
    if (depois == '/') return "<" + Tag + "/>";
    if (depois != '>' && depois != ' ') continue;  // another tag that starts alike
    const std::string fecha = "</" + Tag + ">";
    const std::size_t f = Xml.find(fecha, p);
    return f == std::string::npos ? "" : Xml.substr(p, f + fecha.size() - p);
  }
  return "";
}

namespace {

void Linhas(const xmlNode* no, const std::string& caminho, std::string& saida) {
  // Siblings are walked in a loop and children by recursion, which keeps document order. Repeated
  // elements give the same path with no index, so only the order and number of their lines tell
  // them apart. Comments and other node types are skipped.
  for (const xmlNode* n = no; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      const std::string aqui = caminho + "/" + reinterpret_cast<const char*>(n->name);
      // Namespace declarations are not among the properties in libxml2, so the one declared on the
      // element is written separately; elements that merely inherit it get no such line.
      if (n->nsDef && n->nsDef->href)
        saida += aqui + "@xmlns=" + reinterpret_cast<const char*>(n->nsDef->href) + "\n";
      for (const xmlAttr* a = n->properties; a; a = a->next) {
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
        saida += aqui + "@" + reinterpret_cast<const char*>(a->name) + "=" +
                 (v ? reinterpret_cast<const char*>(v) : "") + "\n";
        xmlFree(v);
      }
      // An element with child elements gets no value line of its own. One without any gets a line
      // even when empty, so a missing element and an empty one differ.
      bool filhos = false;
      for (const xmlNode* f = n->children; f; f = f->next)
        filhos = filhos || f->type == XML_ELEMENT_NODE;
      if (!filhos) {
        xmlChar* v = xmlNodeGetContent(n);
        saida += aqui + "=" + (v ? reinterpret_cast<const char*>(v) : "") + "\n";
        xmlFree(v);
      } else {
        Linhas(n->children, aqui, saida);
      }
    }
  }
}

}  // namespace

std::string LinhasXml(const std::string& Xml) {
  // Dropping blank nodes makes indentation irrelevant. The parser prints nothing itself; the
  // message is taken from xmlGetLastError, right after the failure. The unique_ptr frees the
  // document through xmlFreeDoc on every path.
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
      xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "documento.xml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    return std::string("malformado: ") + (e && e->message ? e->message : "");
  }
  std::string saida;
  Linhas(xmlDocGetRootElement(doc.get()), "", saida);
  return saida;
}
