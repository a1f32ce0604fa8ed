// The modal block of the CT-e writer: infModal with the group of the document's modal (road for
// the CT-e or the CT-e OS, air, waterway, rail, pipeline, multimodal).
#include "cte/model/internal/pcteCTeWTextos.h"
#include "cte/model/pcteCTeW.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using namespace pcteCTeW;
using T = TpcnTipoCampo;

namespace {

// A field holding just blanks counts as absent. Optional groups are opened on this test, so a
// value of spaces in the model does not produce an element with no content.
bool Preenchido(const std::string& s) { return !Trim(s).empty(); }

// The RNTRC: its digits, or the word "ISENTO" as such.
void GerarRNTRC(TGerador& Gerador, const char* ID, const std::string& RNTRC) {
  // The match is exact and comes before the digits are extracted, because SomenteNumeros would
  // leave nothing of the word. Any other spelling, such as "isento", takes the second branch,
  // where its digits are none and the field is still a required one of width 8.
  if (RNTRC == "ISENTO")
    Gerador.wCampo(T::tcStr, ID, "RNTRC", 6, 6, 1, RNTRC, kDscRNTRC);
  else
    Gerador.wCampo(T::tcStr, ID, "RNTRC", 8, 8, 1, SomenteNumeros(RNTRC), kDscRNTRC);
}

// A code of a table as the number an integer field writes; 0 (left out) when there is none.
int CodigoComoNumero(const std::string& codigo) {
  // The numeric test has to come first, since std::stoi throws on text that does not start with a
  // number. A leading zero is lost here: "05" becomes 5, so a field that needs the zero must ask
  // for it through its minimum width.
  return TextoNumerico(codigo) ? std::stoi(codigo) : 0;
}

}  // namespace

// Wraps the single group chosen by ide.modal. VersaoDF must already hold the layout being written,
// because it decides the versaoModal attribute here and, through De300 and Em400, which fields the
// modal groups write and in what order.
void TCTeW::GerarInfModal() {
  const TpcteModal modal = CTe.ide.modal;
  // The attribute travels inside the opening text, while the closing call passes the bare name.
  // The version depends on both the layout and the modal, so two documents of one layout may
  // differ here.
  Gerador.wGrupo("infModal versaoModal=\"" + VersaoModalParaTexto(VersaoDF, modal) + "\"", "#366");
  // The switch runs on the number of the official modal code rather than on the enum's position,
  // so reordering the enum would not change the choice. A modal without a numeric code yields 0
  // and reaches default, which leaves infModal with no group inside.
  switch (CodigoComoNumero(ModalParaCodigo(modal))) {
    case 1:
      // Only the road modal has a separate group for model 67. For the other modals the model
      // plays no part in this choice.
      if (Modelo() == 67)
        GerarRodoOS();
      else
        GerarRodo();
      break;
    case 2:
      GerarAereo();
      break;
    case 3:
      GerarAquav();
      break;
    case 4:
      GerarFerrov();
      break;
    case 5:
      GerarDuto();
      break;
    case 6:
      GerarMultimodal();
      break;
    default:
      break;
  }
  Gerador.wGrupo("/infModal");
}

// ---------------------------------------------------------------------------------------------
// Road
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarRodo() {
  // From 3.00 this group is reduced to the RNTRC and the collection orders. The dates, CIOT, toll
  // vouchers, vehicles, seals and drivers of the model are written under 2.00 alone and otherwise
  // ignored without an alert.
  const TRodo& r = CTe.infCTeNorm.rodo;
  const bool v200 = !De300();
  Gerador.wGrupo("rodo", "#01");
  GerarRNTRC(Gerador, "#02", r.RNTRC);
  if (v200) {
    Gerador.wCampo(T::tcDat, "#03", "dPrev", 10, 10, 1, r.dPrev, "Data prevista de entrega");
    Gerador.wCampo(T::tcStr, "#04", "lota", 1, 1, 1, LotacaoParaTexto(r.lota),
                   "Indicador de lotação");
    Gerador.wCampo(T::tcStr, "#05", "CIOT", 12, 12, 0, r.CIOT,
                   "Código Identificador da Operação de Transporte");
  }
  // The collection orders stand between the 2.00 header fields and the 2.00 lists, which is why
  // the version is tested twice. Merging the two blocks would put elements out of layout order.
  GerarOcc();
  if (v200) {
    // The layout takes vehicles and drivers with any load, as carriers write them.
    GerarValePed();
    GerarVeic();
    GerarLacRodo();
    GerarMoto();
  }
  Gerador.wGrupo("/rodo");
}

// Writes one occ for each collection order of the model, and nothing at all for an empty list. The
// number, the issue date and the issuer's IE and UF are required in each entry, while the series,
// internal code and telephone may be left blank.
void TCTeW::GerarOcc() {
  const TOccCollection& lista = CTe.infCTeNorm.rodo.occ;
  for (const TOccCollectionItem& o : lista) {
    const TEmiOCC& e = o.emiOcc;
    Gerador.wGrupo("occ", "#06");
    Gerador.wCampo(T::tcStr, "#07", "serie", 1, 3, 0, o.serie, "Série da OCC");
    Gerador.wCampo(T::tcInt, "#08", "nOcc", 1, 6, 1, o.nOcc, "Número da Ordem de coleta");
    Gerador.wCampo(T::tcDat, "#09", "dEmi", 10, 10, 1, o.dEmi,
                   "Data de emissão da ordem de coleta");
    Gerador.wGrupo("emiOcc", "#10");
    Gerador.wCampoCNPJ("#11", e.CNPJ, 1058, true);
    Gerador.wCampo(T::tcStr, "#12", "cInt", 1, 10, 0, e.cInt,
                   "Código interno de uso da transportadora");
    Gerador.wCampo(T::tcStr, "#13", "IE", 2, 14, 1, SomenteNumeros(e.IE), kDscIE);
    // Receives the IE as the model holds it, not the stripped digits, together with the state it
    // belongs to. It raises an alert only when Opcoes.ValidarInscricoes is on, so by default the
    // number is checked for length alone.
    ConferirIE("#13", e.IE, e.UF);
    Gerador.wCampo(T::tcStr, "#14", "UF", 2, 2, 1, e.UF, kDscUF);
    // The width of 2 says nothing about whether the state exists, so the code itself is checked
    // separately. The field has been written by then, and the alert just makes GerarXml return
    // false.
    if (!UFValida(e.UF)) Gerador.wAlerta("#14", "UF", kDscUF, kInvalido);
    Gerador.wCampo(T::tcStr, "#15", "fone", 7, 12, 0, SomenteNumeros(e.fone), kDscFone);
    Gerador.wGrupo("/emiOcc");
    Gerador.wGrupo("/occ");
  }
  // Counted after the loop so that an overlong list is still written whole: 10 orders raise
  // nothing, while 11 orders give 11 occ groups and one alert. The other lists in this block
  // follow the same pattern with their own limits.
  ConferirOcorrencias(lista.Count(), 10, "10", "#06", "occ", "Ordens de Coleta associados");
}

// Called only for layout 2.00. Both CNPJ fields go to wCampo as stored, without the SomenteNumeros
// used for other numbers here, so the model is expected to hold the 14 digits without punctuation.
// CNPJPg may be blank; the supplier, the receipt number and the value may not.
void TCTeW::GerarValePed() {
  const TValePedCollection& lista = CTe.infCTeNorm.rodo.valePed;
  for (const TValePedCollectionItem& v : lista) {
    Gerador.wGrupo("valePed", "#16");
    Gerador.wCampo(T::tcStr, "#17", "CNPJForn", 14, 14, 1, v.CNPJForn,
                   "CNPJ da Empresa Fornecedora do Vale-Pedágio");
    Gerador.wCampo(T::tcStr, "#18", "nCompra", 1, 20, 1, v.nCompra,
                   "Número do comprovante de compra");
    Gerador.wCampo(T::tcStr, "#19", "CNPJPg", 14, 14, 0, v.CNPJPg,
                   "CNPJ do responsável pelo pagamento do Vale-Pedágio");
    Gerador.wCampo(T::tcDe2, "#20", "vValePed", 1, 15, 1, v.vValePed, "Valor do Vale-Pedagio");
    Gerador.wGrupo("/valePed");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#16", "valePed", "Valor do Vale-Pedagio");
}

// Called only for layout 2.00. Each vehicle carries its own data and, nested inside it, an
// optional owner group. The enumerated fields (tpProp, tpVeic, tpRod, tpCar) are converted to
// their layout codes on the way, so the model never holds the code text.
void TCTeW::GerarVeic() {
  const TVeicCollection& lista = CTe.infCTeNorm.rodo.veic;
  for (const TVeicCollectionItem& v : lista) {
    Gerador.wGrupo("veic", "#21");
    Gerador.wCampo(T::tcStr, "#22", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
    Gerador.wCampo(T::tcStr, "#23", "RENAVAM", 9, 11, 1, v.RENAVAM, "RENAVAM do veículo");
    Gerador.wCampo(T::tcStr, "#24", "placa", 1, 7, 1, v.placa, "Placa do veículo");
    Gerador.wCampo(T::tcInt, "#25", "tara", 1, 6, 1, v.tara, "Tara em KG");
    Gerador.wCampo(T::tcInt, "#26", "capKG", 1, 6, 1, v.capKG, "Capacidade em KG");
    Gerador.wCampo(T::tcInt, "#27", "capM3", 1, 3, 1, v.capM3, "Capacidade em M3");
    Gerador.wCampo(T::tcStr, "#28", "tpProp", 1, 1, 1, TipoPropriedadeParaTexto(v.tpProp),
                   "Tipo de Propriedade do veículo");
    Gerador.wCampo(T::tcStr, "#29", "tpVeic", 1, 1, 1, TipoVeiculoParaTexto(v.tpVeic),
                   "Tipo do veículo");
    Gerador.wCampo(T::tcStr, "#30", "tpRod", 2, 2, 1, TipoRodadoParaCodigo(v.tpRod),
                   "Tipo do Rodado");
    Gerador.wCampo(T::tcStr, "#31", "tpCar", 2, 2, 1, TipoCarroceriaParaCodigo(v.tpCar),
                   "Tipo de Carroceria");
    Gerador.wCampo(T::tcStr, "#32", "UF", 2, 2, 1, v.UF, kDscUF);
    if (!UFValida(v.UF)) Gerador.wAlerta("#32", "UF", kDscUF, kInvalido);
    const TProp& p = v.Prop;
    // Any one of these three texts opens the owner group, and the group then requires all three,
    // so a half-filled owner ends in alerts instead of vanishing. The IE, UF and tpProp do not
    // open it: an owner given by those alone is left out.
    if (Preenchido(p.CNPJCPF) || Preenchido(p.RNTRC) || Preenchido(p.xNome)) {
      Gerador.wGrupo("prop", "#33");
      Gerador.wCampoCNPJCPF("#34", "#35", p.CNPJCPF, true, true);
      GerarRNTRC(Gerador, "#36", p.RNTRC);
      Gerador.wCampo(T::tcStr, "#37", "xNome", 2, 60, 1, p.xNome, kDscXNome);
      // The IE is optional, but once given it is written as a required field. "ISENTO" needs its
      // own branch because reducing it to digits would leave an empty value, and a blank IE skips
      // the state check as well.
      if (Preenchido(p.IE)) {
        if (p.IE == "ISENTO")
          Gerador.wCampo(T::tcStr, "#38", "IE", 0, 14, 1, p.IE, kDscIE);
        else
          Gerador.wCampo(T::tcStr, "#38", "IE", 2, 14, 1, SomenteNumeros(p.IE), kDscIE);
        ConferirIE("#38", p.IE, p.UF);
      }
      Gerador.wCampo(T::tcStr, "#39", "UF", 2, 2, 1, p.UF, kDscUF);
      if (!UFValida(p.UF)) Gerador.wAlerta("#39", "UF", kDscUF, kInvalido);
      Gerador.wCampo(T::tcStr, "#40", "tpProp", 1, 1, 1, TipoProprietarioParaCodigo(p.tpProp),
                     "Tipo Proprietário");
      Gerador.wGrupo("/prop");
    }
    Gerador.wGrupo("/veic");
  }
  // The limit is 4 vehicles per document, far below the 990 of the other 2.00 road lists; a fifth
  // is written and brings the alert.
  ConferirOcorrencias(lista.Count(), 4, "4", "#21", "veic", "Veiculos");
}

void TCTeW::GerarLacRodo() {
  const TLacreCollection& lista = CTe.infCTeNorm.rodo.lacRodo;
  for (const TLacreCollectionItem& l : lista) {
    Gerador.wGrupo("lacRodo", "#41");
    Gerador.wCampo(T::tcStr, "#42", "nLacre", 1, 20, 1, l.nLacre, "Número do Lacre");
    Gerador.wGrupo("/lacRodo");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#41", "lacRodo", "Grupo de lacres");
}

// Called only for layout 2.00, as the last list of rodo. Name and CPF are both required, and the
// CPF is passed as stored, so the model is expected to hold its 11 digits bare.
void TCTeW::GerarMoto() {
  const TMotoCollection& lista = CTe.infCTeNorm.rodo.moto;
  for (const TMotoCollectionItem& m : lista) {
    Gerador.wGrupo("moto", "#43");
    Gerador.wCampo(T::tcStr, "#44", "xNome", 2, 60, 1, m.xNome, "Nome do Motorista");
    Gerador.wCampo(T::tcStr, "#45", "CPF", 11, 11, 1, m.CPF, "CPF do Motorista");
    Gerador.wGrupo("/moto");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#43", "moto", "Informações do(s) Motorista(s)");
}

// Road group of the CT-e OS. Unlike GerarRodo it does not depend on the layout version, and it
// takes its data from infCTeNorm.rodoOS, so values filled in under rodo have no effect on a model
// 67 document.
void TCTeW::GerarRodoOS() {
  const TRodoOS& r = CTe.infCTeNorm.rodoOS;
  Gerador.wGrupo("rodoOS", "#01");
  // Exactly one of the two registrations is written. The TAF wins when both are filled in, and the
  // state register is then dropped without an alert. With neither, the required NroRegEstadual is
  // the field that gets reported.
  if (!r.TAF.empty())
    Gerador.wCampo(T::tcStr, "#02", "TAF", 12, 12, 1, r.TAF, "Termo de Autorização de Fretamento");
  else
    Gerador.wCampo(T::tcStr, "#03", "NroRegEstadual", 25, 25, 1, r.NroRegEstadual,
                   "Número do Registro Estadual");
  const TVeicOS& v = r.veic;
  // The plate decides whether there is a vehicle at all. Without it the RENAVAM, the owner and the
  // state are skipped too, even if they are filled in.
  if (Preenchido(v.placa)) {
    Gerador.wGrupo("veic", "#04");
    Gerador.wCampo(T::tcStr, "#05", "placa", 1, 7, 1, v.placa, "Placa do veículo");
    Gerador.wCampo(T::tcStr, "#06", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM do veículo");
    const TPropOS& p = v.prop;
    // Narrower than the test in GerarVeic, since this owner has no RNTRC: a document number or a
    // name opens the group. An owner known only by TAF, state register or IE is not written.
    if (Preenchido(p.CNPJCPF) || Preenchido(p.xNome)) {
      Gerador.wGrupo("prop", "#07");
      Gerador.wCampoCNPJCPF("#08", "#09", p.CNPJCPF, true, true);
      // the owner's one registration: the chartering term when given, else the state register
      if (!p.TAF.empty())
        Gerador.wCampo(T::tcStr, "#10", "TAF", 12, 12, 1, p.TAF,
                       "Termo de Autorização de Fretamento");
      else
        Gerador.wCampo(T::tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual,
                       "Número do Registro Estadual");
      Gerador.wCampo(T::tcStr, "#12", "xNome", 2, 60, 1, p.xNome, kDscXNome);
      // the layout holds the owner's state only as the state of its registration
      if (Preenchido(p.IE)) {
        if (p.IE == "ISENTO")
          Gerador.wCampo(T::tcStr, "#13", "IE", 0, 14, 1, p.IE, kDscIE);
        else
          Gerador.wCampo(T::tcStr, "#13", "IE", 2, 14, 1, SomenteNumeros(p.IE), kDscIE);
        ConferirIE("#13", p.IE, p.UF);
        Gerador.wCampo(T::tcStr, "#14", "UF", 2, 2, 1, p.UF, kDscUF);
        if (!UFValida(p.UF)) Gerador.wAlerta("#14", "UF", kDscUF, kInvalido);
      }
      Gerador.wCampo(T::tcStr, "#15", "tpProp", 1, 1, 1, TipoProprietarioParaCodigo(p.tpProp),
                     "Tipo Proprietário");
      Gerador.wGrupo("/prop");
    }
    Gerador.wCampo(T::tcStr, "#16", "UF", 2, 2, 0, v.UF, kDscUF);
    // The state of this vehicle is optional, so a blank one must pass without an alert; only a
    // filled one is checked. In the owner group above the state is required, hence the
    // unconditional check there.
    if (Preenchido(v.UF) && !UFValida(v.UF)) Gerador.wAlerta("#16", "UF", kDscUF, kInvalido);
    Gerador.wGrupo("/veic");
  }
  const TinfFretamento& f = r.infFretamento;
  // Both conditions must hold: the service is transport of people and a charter type has been
  // chosen. A charter type left in the model for another kind of service is ignored.
  if (CTe.ide.tpServ == TpcteTipoServico::tsTranspPessoas &&
      f.tpFretamento != TtpFretamento::tfNenhum) {
    Gerador.wGrupo("infFretamento", "#17");
    Gerador.wCampo(T::tcStr, "#18", "tpFretamento", 1, 1, 1, TpFretamentoParaTexto(f.tpFretamento),
                   "Tipo Fretamento");
    // Only an occasional charter has a trip date. The value is already formatted text with its
    // zone offset, which explains the string type and the fixed width: 2024-01-31T10:00:00-03:00
    // has 10 + 1 + 8 + 6 = 25 characters. The issuer's state code selects the zone.
    if (f.tpFretamento == TtpFretamento::tfEventual)
      Gerador.wCampo(T::tcStr, "#19", "dhViagem", 25, 25, 0,
                     DataHoraComFusoDoCodigoUF(CTe.ide.cUF, f.dhViagem), "Data e hora da viagem");
    Gerador.wGrupo("/infFretamento");
  }
  Gerador.wGrupo("/rodoOS");
}

// ---------------------------------------------------------------------------------------------
// Air
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarAereo() {
  // The tariff and the cargo nature are lambdas because the layouts hold them in opposite orders:
  // 2.00 has tarifa and then natCarga, while from 3.00 natCarga comes first. Their contents are
  // thus kept in one place, and the calls at the end set the order.
  const TAereo& a = CTe.infCTeNorm.aereo;
  const bool v200 = !De300();
  Gerador.wGrupo("aereo", "#01");
  Gerador.wCampo(T::tcInt, "#02", "nMinu", 9, 9, 0, a.nMinu, "Número da Minuta");
  Gerador.wCampo(T::tcStr, "#03", "nOCA", 11, 11, 0, a.nOCA,
                 "Número Operacional do Conhecimento Aéreo");
  // from 3.00 the layout asks for the expected date
  Gerador.wCampo(T::tcDat, "#04", "dPrevAereo", 10, 10, v200 ? 0 : 1, a.dPrevAereo,
                 "Data prevista da entrega");
  auto tarifa = [&] {
    Gerador.wGrupo("tarifa", "#07");
    Gerador.wCampo(T::tcStr, "#08", "CL", 1, 2, 1, a.tarifa.CL, "Classe");
    Gerador.wCampo(T::tcStr, "#09", "cTar", 1, 4, 0, a.tarifa.cTar, "Código da Tarifa");
    Gerador.wCampo(T::tcDe2, "#10", "vTar", 1, 15, 1, a.tarifa.vTar, "Valor da Tarifa");
    Gerador.wGrupo("/tarifa");
  };
  auto natCarga = [&] {
    const TNatCarga& n = a.natCarga;
    Gerador.wGrupo("natCarga", "#11");
    Gerador.wCampo(T::tcStr, "#12", "xDime", 5, 14, 0, n.xDime, "Dimensão");
    for (const TpInfManuCollectionItem& i : n.cinfManu) {
      // The 2.00 layout and the later ones have separate code tables for the same enum, so the
      // conversion must follow the version; using one table for both would write the wrong codes.
      const std::string codigo =
          v200 ? InfManuV200ParaTexto(i.nInfManu) : InfManuParaTexto(i.nInfManu);
      // The code passes through a number and loses any leading zero, so the minimum width of 2
      // from 3.00 is what asks for the two-digit form. An item without a numeric code becomes 0,
      // which an optional field leaves out.
      Gerador.wCampo(T::tcInt, "#13", "cInfManu", v200 ? 1 : 2, 2, 0, CodigoComoNumero(codigo),
                     "Informações de manuseio");
    }
    if (v200) Gerador.wCampo(T::tcStr, "#14", "cIMP", 3, 3, 1, n.cIMP, "Carga especial");
    Gerador.wGrupo("/natCarga");
  };
  if (v200) {
    Gerador.wCampo(T::tcStr, "#05", "xLAgEmi", 1, 20, 0, a.xLAgEmi, "Lotação Agência Emissora");
    Gerador.wCampo(T::tcStr, "#06", "IdT", 1, 14, 0, a.IdT, "Identificação Interna do Tomador");
    tarifa();
    const TNatCarga& n = a.natCarga;
    // In 2.00 the group is optional and is opened by a dimension, a handling item or a cIMP. Once
    // open, it requires the cIMP, so a dimension on its own leads to an alert for the missing
    // code.
    if (Preenchido(n.xDime) || n.cinfManu.Count() > 0 || Preenchido(n.cIMP)) natCarga();
  } else {
    // the layout asks for the group, even with none of its optional fields
    natCarga();
    tarifa();
    GerarPeri();
  }
  Gerador.wGrupo("/aereo");
}

// ---------------------------------------------------------------------------------------------
// Waterway
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarAquav() {
  // The layouts differ in fields and in the place of tpNav. Under 2.00 it is required and comes
  // before irin; from 3.00 it is optional and closes the group, after the containers. Booking,
  // control number and the three ports exist only in 2.00.
  const TAquav& a = CTe.infCTeNorm.aquav;
  const bool v200 = !De300();
  Gerador.wGrupo("aquav", "#01");
  Gerador.wCampo(T::tcDe2, "#02", "vPrest", 1, 15, 1, a.vPrest,
                 "Valor da Prestação Base de Cálculo do AFRMM");
  Gerador.wCampo(T::tcDe2, "#03", "vAFRMM", 1, 15, 1, a.vAFRMM, "AFRMM");
  if (v200) {
    Gerador.wCampo(T::tcStr, "#04", "nBooking", 1, 10, 0, a.nBooking, "Número do booking");
    Gerador.wCampo(T::tcStr, "#05", "nCtrl", 1, 10, 0, a.nCtrl, "Número de controle");
  }
  Gerador.wCampo(T::tcStr, "#06", "xNavio", 1, 60, 1, a.xNavio, "Identificação do Navio");
  for (const TBalsaCollectionItem& b : a.balsa) {
    Gerador.wGrupo("balsa", "#07");
    Gerador.wCampo(T::tcStr, "#08", "xBalsa", 1, 60, 1, b.xBalsa, "Identificador da Balsa");
    Gerador.wGrupo("/balsa");
  }
  ConferirOcorrencias(a.balsa.Count(), 3, "3", "#07", "balsa", "Identificador da Balsa");
  Gerador.wCampo(T::tcStr, "#09", "nViag", 1, 10, 0, a.nViag, "Número da Viagem");
  Gerador.wCampo(T::tcStr, "#10", "direc", 1, 1, 1, DirecaoParaTexto(a.direc), "Direção");
  if (v200) {
    Gerador.wCampo(T::tcStr, "#11", "prtEmb", 1, 60, 0, a.prtEmb, "Porto de Embarque");
    Gerador.wCampo(T::tcStr, "#12", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo");
    Gerador.wCampo(T::tcStr, "#13", "prtDest", 1, 60, 0, a.prtDest, "Porto de Destino");
    Gerador.wCampo(T::tcStr, "#14", "tpNav", 1, 1, 1, TipoNavegacaoParaCodigo(a.tpNav),
                   "Tipo de Navegação");
  }
  Gerador.wCampo(T::tcStr, "#15", "irin", 1, 10, 1, a.irin, "Irin do navio");
  // Each container nests its seals and then its documents. The limits inside the loop therefore
  // apply per container: two containers with 3 seals each are accepted, while one container with 4
  // raises an alert.
  for (const TdetContCollectionItem& c : a.detCont) {
    Gerador.wGrupo("detCont", "#16");
    Gerador.wCampo(T::tcStr, "#17", "nCont", 1, 20, 1, c.nCont, "Identificação do Container");
    for (const TLacreCollectionItem& l : c.Lacre) {
      Gerador.wGrupo("lacre", "#18");
      Gerador.wCampo(T::tcStr, "#19", "nLacre", 1, 20, 1, l.nLacre, "Número do Lacre");
      Gerador.wGrupo("/lacre");
    }
    ConferirOcorrencias(c.Lacre.Count(), 3, "3", "#18", "lacre", "Número dos Lacres");
    const TInfDocAquav& d = c.infDoc;
    // infDoc is opened only when there is something to put in it, so a container without documents
    // does not produce an empty group. If both lists are filled, both are written in full before
    // the alert on the mixture is raised.
    if (d.infNF.Count() > 0 || d.infNFe.Count() > 0) {
      Gerador.wGrupo("infDoc", "#20");
      for (const TInfNFAquavCollectionItem& n : d.infNF) {
        Gerador.wGrupo("infNF", "#21");
        Gerador.wCampo(T::tcStr, "#22", "serie", 1, 3, 1, n.serie, "Série");
        Gerador.wCampo(T::tcEsp, "#23", "nDoc", 1, 20, 1, SomenteNumeros(n.nDoc), "Número");
        Gerador.wCampo(T::tcDe2, "#24", "unidRat", 1, 5, 0, n.unidRat, "Unidade de medida rateada");
        Gerador.wGrupo("/infNF");
      }
      ConferirOcorrencias(d.infNF.Count(), 999, "999", "#21", "infNF",
                          "Informações da Nota Fiscal");
      for (const TInfNFeAquavCollectionItem& n : d.infNFe) {
        Gerador.wGrupo("infNFe", "#25");
        Gerador.wCampo(T::tcStr, "#26", "chave", 44, 44, 1, SomenteNumeros(n.chave), kDscChaveNFe);
        // The width of 44 checks only the length; this call validates the content of the key. It
        // stays silent on an empty key, which the required field just written covers.
        ConferirChave("#26", "chave", n.chave, kDscChaveNFe);
        Gerador.wCampo(T::tcDe2, "#27", "unidRat", 1, 5, 0, n.unidRat, "Unidade de medida rateada");
        Gerador.wGrupo("/infNFe");
      }
      ConferirOcorrencias(d.infNFe.Count(), 999, "999", "#25", "infNFe",
                          "Informações da Nota Fiscal");
      // a container carries either paper invoices or NF-e
      if (d.infNF.Count() > 0 && d.infNFe.Count() > 0)
        Gerador.wAlerta("#20", "infDoc", "Informações dos documentos do container", kInvalido);
      Gerador.wGrupo("/infDoc");
    }
    Gerador.wGrupo("/detCont");
  }
  ConferirOcorrencias(a.detCont.Count(), 999, "999", "#16", "detCont",
                      "Detalhamento dos Containers");
  // Written last because the layouts from 3.00 place it after the containers; moving it up beside
  // the 2.00 branch would break the element order.
  if (!v200)
    Gerador.wCampo(T::tcStr, "#28", "tpNav", 1, 1, 0, TipoNavegacaoParaCodigo(a.tpNav),
                   "Tipo de Navegação");
  Gerador.wGrupo("/aquav");
}

// ---------------------------------------------------------------------------------------------
// Rail
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarFerrov() {
  // The freight value and the railways involved move with the version. Under 2.00 they stand
  // directly in ferrov for any kind of traffic. From 3.00 they belong to trafMut, so a document
  // whose traffic is not mutual carries neither, even when the model has them filled in.
  const TFerrov& f = CTe.infCTeNorm.ferrov;
  const bool v200 = !De300();
  Gerador.wGrupo("ferrov", "#01");
  Gerador.wCampo(T::tcStr, "#02", "tpTraf", 1, 1, 1, TipoTrafegoParaTexto(f.tpTraf),
                 "Tipo de Tráfego");
  if (f.tpTraf == TpcteTipoTrafego::ttMutuo) {
    const TTrafMut& t = f.trafMut;
    Gerador.wGrupo("trafMut", "#03");
    Gerador.wCampo(T::tcStr, "#04", "respFat", 1, 1, 1, TrafegoMutuoParaTexto(t.respFat),
                   "Responsável pelo Faturamento");
    Gerador.wCampo(T::tcStr, "#05", "ferrEmi", 1, 1, 1, TrafegoMutuoParaTexto(t.ferrEmi),
                   "Ferrovia Emitente do CTe");
    // In 2.00 trafMut holds just the two responsibility codes. The freight value still comes from
    // the ferrov object in both layouts, not from trafMut, so the caller fills in one field
    // regardless of version.
    if (!v200) {
      Gerador.wCampo(T::tcDe2, "#06", "vFrete", 1, 15, 1, f.vFrete,
                     "Valor do Frete do Tráfego Mútuo");
      Gerador.wCampo(T::tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, t.chCTeFerroOrigem,
                     "Chave de acesso do CT-e emitido pelo ferrovia de origem");
      ConferirChave("#07", "chCTeFerroOrigem", t.chCTeFerroOrigem,
                    "Chave de acesso do CT-e emitido pelo ferrovia de origem");
      GerarFerroEnv();
    }
    Gerador.wGrupo("/trafMut");
  }
  Gerador.wCampo(T::tcStr, "#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário");
  if (v200) {
    Gerador.wCampo(T::tcStr, "#07", "idTrem", 1, 7, 0, f.idTrem, "Identificação do trem");
    Gerador.wCampo(T::tcDe2, "#08", "vFrete", 1, 15, 1, f.vFrete, "Valor do Frete");
    GerarFerroEnv();
    GerarDetVag();
  }
  Gerador.wGrupo("/ferrov");
}

// Called from inside trafMut from 3.00 and directly from ferrov in 2.00, so it writes complete
// groups and relies on the caller for the enclosing one.
void TCTeW::GerarFerroEnv() {
  for (const TFerroEnvCollectionItem& f : CTe.infCTeNorm.ferrov.ferroEnv) {
    // An entry with neither CNPJ nor name is taken as unused and skipped without an alert. With
    // just one of them the group is written, and the missing one is reported as a required field.
    if (!Preenchido(f.CNPJ) && !Preenchido(f.xNome)) continue;
    const TEnderFerro& e = f.enderFerro;
    int cMun = 0;
    std::string xMun, UF;
    // Country 1058 is passed as a constant, so the address is treated as Brazilian and never
    // turned into "EXTERIOR". With NormatizarMunicipios this can fill in a missing code or name,
    // and it may raise; it runs before ferroEnv is opened. The adjusted values, not those of e,
    // must be written below.
    AjustarEndereco(e.cMun, e.xMun, e.UF, 1058, cMun, xMun, UF);
    Gerador.wGrupo("ferroEnv", "#09");
    Gerador.wCampoCNPJ("#10", f.CNPJ, 1058, true);
    Gerador.wCampo(T::tcStr, "#11", "cInt", 1, 10, 0, f.cInt,
                   "Código interno da Ferrovia envolvida");
    if (Preenchido(f.IE)) {
      Gerador.wCampo(T::tcStr, "#12", "IE", 2, 14, 1, SomenteNumeros(f.IE), kDscIE);
      ConferirIE("#12", f.IE, e.UF);
    }
    Gerador.wCampo(T::tcStr, "#13", "xNome", 2, 60, 1, f.xNome, kDscXNome);
    Gerador.wGrupo("enderFerro", "#14");
    Gerador.wCampo(T::tcStr, "#15", "xLgr", 2, 255, 1, e.xLgr, kDscXLgr);
    Gerador.wCampo(T::tcStr, "#16", "nro", 1, 60, 0, e.nro, kDscNro);
    Gerador.wCampo(T::tcStr, "#17", "xCpl", 1, 60, 0, e.xCpl, kDscXCpl);
    Gerador.wCampo(T::tcStr, "#18", "xBairro", 2, 60, 0, e.xBairro, kDscXBairro);
    Gerador.wCampo(T::tcInt, "#19", "cMun", 7, 7, 1, cMun, kDscCMun);
    if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta("#19", "cMun", kDscCMun, kInvalido);
    Gerador.wCampo(T::tcStr, "#20", "xMun", 2, 60, 1, xMun, kDscXMun);
    // the 4.00 layout asks for the railway's postal code, and eight zeros are none
    Gerador.wCampo(T::tcInt, "#21", "CEP", 8, 8, Em400() ? 1 : 0, e.CEP, kDscCEP);
    // The requirement alone does not catch a zero, hence this explicit alert. With CEP 0 a 4.00
    // document is reported, while under 2.00 and 3.00 the field is optional and raises nothing
    // here.
    if (Em400() && e.CEP == 0) Gerador.wAlerta("#21", "CEP", kDscCEP, kNenhumValor);
    Gerador.wCampo(T::tcStr, "#22", "UF", 2, 2, 1, UF, kDscUF);
    if (!UFValida(UF)) Gerador.wAlerta("#22", "UF", kDscUF, kInvalido);
    Gerador.wGrupo("/enderFerro");
    Gerador.wGrupo("/ferroEnv");
  }
}

// Called only for layout 2.00, after the railways. The wagon number and the two weights are
// required; capacity and wagon type may be left out. Weights and capacity are in tonnes with two
// decimals, so a model filled in kilograms would be wrong by a factor of 1000.
void TCTeW::GerarDetVag() {
  const TDetVagCollection& lista = CTe.infCTeNorm.ferrov.detVag;
  for (const TDetVagCollectionItem& v : lista) {
    Gerador.wGrupo("detVag", "#23");
    Gerador.wCampo(T::tcInt, "#24", "nVag", 8, 8, 1, v.nVag, "Número de Identificação do vagão");
    Gerador.wCampo(T::tcDe2, "#25", "cap", 1, 5, 0, v.cap, "Capacidade em Toneladas do Vagão");
    Gerador.wCampo(T::tcStr, "#26", "tpVag", 3, 3, 0, v.tpVag, "Tipo de Vagão");
    Gerador.wCampo(T::tcDe2, "#27", "pesoR", 1, 5, 1, v.pesoR, "Peso Real em Toneladas");
    Gerador.wCampo(T::tcDe2, "#28", "pesoBC", 1, 5, 1, v.pesoBC,
                   "Peso Base de Cálculo de Frete em Toneladas");
    Gerador.wGrupo("/detVag");
  }
  ConferirOcorrencias(lista.Count(), 990, "990", "#23", "detVag", "Identificação do vagão");
}

// ---------------------------------------------------------------------------------------------
// Pipeline and multimodal
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarDuto() {
  // Identical in all layouts. The tariff is optional and is the one amount of this block written
  // with six decimals, so rounding it to cents beforehand would lose precision. Both service dates
  // are required.
  const TDuto& d = CTe.infCTeNorm.duto;
  Gerador.wGrupo("duto", "#01");
  Gerador.wCampo(T::tcDe6, "#02", "vTar", 1, 15, 0, d.vTar, "Valor da tarifa");
  Gerador.wCampo(T::tcDat, "#03", "dIni", 10, 10, 1, d.dIni,
                 "Data de Início da prestação do serviço");
  Gerador.wCampo(T::tcDat, "#04", "dFim", 10, 10, 1, d.dFim, "Data de Fim da prestação do serviço");
  Gerador.wGrupo("/duto");
}

void TCTeW::GerarMultimodal() {
  const TMultimodal& m = CTe.infCTeNorm.multimodal;
  Gerador.wGrupo("multimodal", "#01");
  // the 4.00 layout gives the operator's certificate 20 characters
  Gerador.wCampo(T::tcStr, "#02", "COTM", 1, Em400() ? 20 : 255, 1, m.COTM,
                 "Número do Certificado do Operador de Transporte Multimodal");
  Gerador.wCampo(T::tcStr, "#03", "indNegociavel", 1, 1, 1, IndNegociavelParaTexto(m.indNegociavel),
                 "Indicador Negociável");
  // The insurer's name acts as the switch: without it the CNPJ, policy and endorsement are left
  // out even if filled in. With it, policy and endorsement become required. Layout 2.00 never gets
  // the group.
  if (De300() && !m.xSeg.empty()) {
    Gerador.wGrupo("seg", "#04");
    Gerador.wGrupo("infSeg", "#05");
    Gerador.wCampo(T::tcStr, "#06", "xSeg", 1, 30, 0, m.xSeg, "Nome da Seguradora");
    Gerador.wCampoCNPJ("#07", m.CNPJ, 1058, true);
    Gerador.wGrupo("/infSeg");
    // the insurance group of the layout names its policy and its endorsement
    Gerador.wCampo(T::tcStr, "#08", "nApol", 1, 20, 1, m.nApol, "Número da Apólice");
    Gerador.wCampo(T::tcStr, "#09", "nAver", 1, 20, 1, m.nAver, "Número da Averbação");
    Gerador.wGrupo("/seg");
  }
  Gerador.wGrupo("/multimodal");
}

}  // namespace cte
