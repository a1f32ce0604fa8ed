// The writer's note-level groups after the items: totals, transport with its volumes and trailers,
// billing with its instalments, and the payments. Count limits raise alerts and never cut a list.
#include <string>

#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/ZUZaUtil.h"

namespace {

using T = TpcnTipoCampo;

// The message texts carry no final full stop. The alert lists expected by the tests end in one,
// for example "Conteúdo inválido.", so it is added when the alert is stored, and a stop written
// here would appear twice.
const char kInvalido[] = "Conteúdo inválido";
// Ends in a space because Maximo appends the number straight after it: Maximo(5) gives "... -
// Máximo 5".
const char kMaximo[] = "Número de ocorrências maior que o máximo permitido - Máximo ";
const char kDscUF[] = "Sigla da UF";
const char kDscPlaca[] = "Placa do Veículo";
const char kDscRNTC[] = "Registro Nacional de Transportador de Carga (ANTT)";
const char kDscCMunFG[] = "Código do Município FG";
// Shared by the service total of ISSQNtot (W18) and the freight service of retTransp (X12). A
// change of wording alters the alerts of both groups.
const char kDscVServ[] =
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço";

const char kNegativo[] = "Valor negativo";

std::string Maximo(int Limite) { return kMaximo + std::to_string(Limite); }

// Strictly above zero, so zero and negative amounts both count as not filled. The optional groups
// below use it to decide whether they exist at all: a group whose deciding amounts are 0 or -5 is
// not opened.
bool Positivo(const TDecimal& v) { return v.Sign() > 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Totals

void TNFeW::GerarTotal() {
  // A group is opened by name and ID and closed by the same name with a leading slash. The alerts
  // quote the path of open groups, such as <total><ICMSTot>, so a missing or misplaced close would
  // shift the path of later alerts as well as the nesting. ICMSTot is written for every note; the
  // two groups after it may leave themselves out.
  Gerador.wGrupo("total", "W01");
  GerarICMSTot();
  GerarISSQNtot();
  GerarRetTrib();
  Gerador.wGrupo("/total");
}

// Writes the fields in the order of the layout, which the schema checks as a sequence, so a new
// field has to go in at its place and not at the end. The version flags mean "from this version
// on": a 4.00 note passes both, a 3.10 note only the first, and a 3.00 note neither.
void TNFeW::GerarICMSTot() {
  const TICMSTot& t = NFe.Total.ICMSTot;
  const bool v310 = VersaoMaiorIgual(3.10);
  const bool v400 = VersaoMaiorIgual(4.00);
  // Fixes what the totals have in common, two decimals and a size of 1 to 15, and leaves occ open:
  // 1 marks a required field, 0 an optional one.
  auto v = [this](const char* ID, const char* TAG, int occ, const TDecimal& valor,
                  const char* Dsc) { Gerador.wCampo(T::tcDe2, ID, TAG, 1, 15, occ, valor, Dsc); };
  // The same description serves several fields, so in an alert it is the ID and the tag that tell
  // them apart.
  const char* dscVICMS = "Valor do ICMS";
  const char* dscFCPST = "Valor do FCP retido por Substituição Tributária";
  Gerador.wGrupo("ICMSTot", "W02");
  v("W03", "vBC", 1, t.vBC, "Valor da BC do ICMS");
  v("W04", "vICMS", 1, t.vICMS, dscVICMS);
  if (v310) {
    v("W04a", "vICMSDeson", 1, t.vICMSDeson, "Valor do ICMS Desoneração");
    v("W04c", "vFCPUFDest", 0, t.vFCPUFDest, dscVICMS);
    v("W04e", "vICMSUFDest", 0, t.vICMSUFDest, dscVICMS);
    v("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet, dscVICMS);
  }
  if (v400)
    v("W04h", "vFCP", 1, t.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  v("W05", "vBCST", 1, t.vBCST, "Valor da BC do ICMS ST");
  v("W06", "vST", 1, t.vST, "Valor TOTAL Icms substituição Tributária");
  if (v400) {
    v("W06a", "vFCPST", 1, t.vFCPST, dscFCPST);
    v("W06b", "vFCPSTRet", 1, t.vFCPSTRet, dscFCPST);
    // The single-phase quantities and amounts are optional, unlike the two FCP totals just before
    // them, so a note without such goods is not asked for them.
    v("W06b1", "qBCMono", 0, t.qBCMono, "Quantidade tributada");
    v("W06c", "vICMSMono", 0, t.vICMSMono, "Valor do ICMS próprio");
    v("W06c1", "qBCMonoReten", 0, t.qBCMonoReten, "Quantidade tributada sujeita a retenção");
    v("W06d", "vICMSMonoReten", 0, t.vICMSMonoReten, "Valor do ICMS com retenção");
    v("W06d1", "qBCMonoRet", 0, t.qBCMonoRet, "Quantidade tributada retida anteriormente");
    v("W06e", "vICMSMonoRet", 0, t.vICMSMonoRet, "Valor do ICMS retido anteriormente");
  }
  // A negative total is still written and then reported, which makes GerarXml return false while
  // the text stays available. Among the totals of this group only vProd and vNF get this sign
  // check.
  v("W07", "vProd", 1, t.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  if (t.vProd.Sign() < 0)
    Gerador.wAlerta("W07", "vProd", "Valor Total Bruto dos Produtos ou Serviços", kNegativo);
  v("W08", "vFrete", 1, t.vFrete, "Valor Total do Frete");
  v("W09", "vSeg", 1, t.vSeg, "Valor Total do Seguro");
  v("W10", "vDesc", 1, t.vDesc, "Valor do desconto");
  v("W11", "vII", 1, t.vII, "Valor do Imposto de Importação");
  v("W12", "vIPI", 1, t.vIPI, "Valor do Imposto sobre Produtos Industrializados");
  if (v400) v("W12a", "vIPIDevol", 1, t.vIPIDevol, "Valor do IPI Devolvido");
  v("W13", "vPIS", 1, t.vPIS, "Valor do PIS");
  v("W14", "vCOFINS", 1, t.vCOFINS, "Valor do COFINS");
  v("W15", "vOutro", 1, t.vOutro, "Outras Despesas Acessórias");
  v("W16", "vNF", 1, t.vNF, "Valor Total do DF-e");
  // Zero passes and the smallest negative does not: a vNF of -0.01 has a negative sign and raises
  // the alert with ID W16.
  if (t.vNF.Sign() < 0) Gerador.wAlerta("W16", "vNF", "Valor Total do DF-e", kNegativo);
  v("W16a", "vTotTrib", 0, t.vTotTrib, "Valor Aproximado Total de Tributos");
  Gerador.wGrupo("/ICMSTot");
}

// Five amounts decide whether the group exists: services, base, ISS, PIS and COFINS. The
// deductions, discounts and withheld ISS of the 3.10 block are written only inside a group that
// one of those five has already opened.
void TNFeW::GerarISSQNtot() {
  const TISSQNtot& t = NFe.Total.ISSQNtot;
  if (!Positivo(t.vServ) && !Positivo(t.vBC) && !Positivo(t.vISS) && !Positivo(t.vPIS) &&
      !Positivo(t.vCOFINS))
    return;
  auto v = [this](const char* ID, const char* TAG, const TDecimal& valor, const char* Dsc) {
    Gerador.wCampo(T::tcDe2, ID, TAG, 1, 15, 0, valor, Dsc);
  };
  Gerador.wGrupo("ISSQNtot", "W17");
  v("W18", "vServ", t.vServ, kDscVServ);
  v("W19", "vBC", t.vBC, "Valor da BC do ICMS");
  v("W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço");
  v("W21", "vPIS", t.vPIS, "Valor do PIS");
  v("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS");
  if (VersaoMaiorIgual(3.10)) {
    // The one required field here: once the group is open from 3.10 on, the date of the service is
    // expected, while the amounts around it stay optional.
    Gerador.wCampo(T::tcDat, "W22a", "dCompet", 10, 10, 1, t.dCompet,
                   "Data da Prestação do Serviço");
    v("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
    v("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
    v("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
    v("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
    v("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
    // The "none" regime is kept away from the conversion, so no tag is written for it.
    if (t.cRegTrib != TpcnRegTribISSQN::RTISSNenhum)
      Gerador.wCampo(T::tcStr, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNParaCodigo(t.cRegTrib),
                     "Código do Regime Especial de Tributação");
  }
  Gerador.wGrupo("/ISSQNtot");
}

// Same pattern as ISSQNtot, but here the seven amounts tested are exactly the seven written, so
// one positive value anywhere opens the group. A field added below must be added to the test too,
// or it would be lost when it is the only one filled.
void TNFeW::GerarRetTrib() {
  const TretTrib& r = NFe.Total.retTrib;
  if (!Positivo(r.vRetPIS) && !Positivo(r.vRetCOFINS) && !Positivo(r.vRetCSLL) &&
      !Positivo(r.vBCIRRF) && !Positivo(r.vIRRF) && !Positivo(r.vBCRetPrev) &&
      !Positivo(r.vRetPrev))
    return;
  auto v = [this](const char* ID, const char* TAG, const TDecimal& valor, const char* Dsc) {
    Gerador.wCampo(T::tcDe2, ID, TAG, 1, 15, 0, valor, Dsc);
  };
  Gerador.wGrupo("retTrib", "W23");
  v("W24", "vRetPIS", r.vRetPIS, "Valor Retido do PIS");
  v("W25", "vRetCOFINS", r.vRetCOFINS, "Valor Retido do COFINS");
  v("W26", "vRetCSLL", r.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  v("W27", "vBCIRRF", r.vBCIRRF, "Base de Cálculo do IRRF");
  v("W28", "vIRRF", r.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  v("W29", "vBCRetPrev", r.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
  v("W30", "vRetPrev", r.vRetPrev, "Valor da Retenção da Previdência Social");
  Gerador.wGrupo("/retTrib");
}

// ---------------------------------------------------------------------------------------------
// Transport

void TNFeW::GerarTransp() {
  // The group and modFrete are written for every note, even one without freight. The carrier,
  // withholding, vehicle, trailer and volume methods decide for themselves whether they add
  // something. They must run between the open and the close, and in this order, with wagon and
  // barge (X25a, X25b) between trailers (X22) and volumes (X26).
  const TTransp& t = NFe.Transp;
  Gerador.wGrupo("transp", "X01");
  Gerador.wCampo(T::tcStr, "X02", "modFrete", 1, 1, 1, ModalidadeFreteParaTexto(t.modFrete),
                 "Modalidade do Frete");
  GerarTransporta();
  GerarRetTransp();
  GerarVeicTransp();
  GerarReboque();
  Gerador.wCampo(T::tcStr, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
  Gerador.wCampo(T::tcStr, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
  GerarVol();
  Gerador.wGrupo("/transp");
}

// The group exists if at least one of its six texts holds more than blanks. Trim matters here: a
// name of three spaces must not open an otherwise empty group.
void TNFeW::GerarTransporta() {
  const TTransporta& t = NFe.Transp.Transporta;
  if (Trim(t.CNPJCPF).empty() && Trim(t.xNome).empty() && Trim(t.IE).empty() &&
      Trim(t.xEnder).empty() && Trim(t.xMun).empty() && Trim(t.UF).empty())
    return;
  Gerador.wGrupo("transporta", "X03");
  // The document is optional for a carrier, so one known by name alone is written without it. The
  // two IDs are for the two tags the value can take, CNPJ or CPF.
  if (!Trim(t.CNPJCPF).empty()) Gerador.wCampoCNPJCPF("X04", "X05", t.CNPJCPF, true, true);
  Gerador.wCampo(T::tcStr, "X06", "xNome", 1, 60, 0, t.xNome, "Razão Social ou Nome");
  // Only the exact word keeps its letters; anything else is a registration number.
  if (Trim(t.IE) != "ISENTO")
    Gerador.wCampo(T::tcStr, "X07", "IE", 2, 14, 0, SomenteNumeros(t.IE), "Inscrição Estadual");
  else
    Gerador.wCampo(T::tcStr, "X07", "IE", 2, 14, 0, t.IE, "Inscrição Estadual");
  Gerador.wCampo(T::tcStr, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
  Gerador.wCampo(T::tcStr, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do Município");
  // The state is checked only when filled, because a carrier may lack one. An unknown code is
  // written as it came, followed by the alert.
  if (!Trim(t.UF).empty()) {
    Gerador.wCampo(T::tcStr, "X10", "UF", 1, 2, 0, t.UF, kDscUF);
    if (!UFValida(t.UF)) Gerador.wAlerta("X10", "UF", kDscUF, kInvalido);
  }
  Gerador.wGrupo("/transporta");
}

// The group opens on a positive amount, a filled CFOP or a municipality code above zero. From then
// on its six fields are required, so filling cMunFG alone also calls for the four amounts and the
// CFOP.
void TNFeW::GerarRetTransp() {
  const TretTransp& r = NFe.Transp.retTransp;
  if (!Positivo(r.vServ) && !Positivo(r.vBCRet) && !Positivo(r.pICMSRet) && !Positivo(r.vICMSRet) &&
      Trim(r.CFOP).empty() && r.cMunFG <= 0)
    return;
  Gerador.wGrupo("retTransp", "X11");
  Gerador.wCampo(T::tcDe2, "X12", "vServ", 1, 15, 1, r.vServ, kDscVServ);
  Gerador.wCampo(T::tcDe2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
  Gerador.wCampo(T::tcDe2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
  Gerador.wCampo(T::tcDe2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
  Gerador.wCampo(T::tcEsp, "X16", "CFOP", 4, 4, 1, SomenteNumeros(r.CFOP), "CFOP");
  Gerador.wCampo(T::tcStr, "X17", "cMunFG", 7, 7, 1, std::to_string(r.cMunFG), kDscCMunFG);
  // Checked without a test for empty, unlike the optional UF fields: the code is required as soon
  // as the group exists, so a code left at 0 goes through the check too.
  if (!CodigoMunicipioValido(r.cMunFG)) Gerador.wAlerta("X17", "cMunFG", kDscCMunFG, kInvalido);
  Gerador.wGrupo("/retTransp");
}

void TNFeW::GerarVeicTransp() {
  const TveicTransp& v = NFe.Transp.veicTransp;
  // One filled field is enough to open the group, and then the plate is required: a vehicle given
  // only by its RNTC still has placa requested.
  if (Trim(v.placa).empty() && Trim(v.UF).empty() && Trim(v.RNTC).empty()) return;
  Gerador.wGrupo("veicTransp", "X18");
  Gerador.wCampo(T::tcStr, "X19", "placa", 6, 7, 1, v.placa, kDscPlaca);
  Gerador.wCampo(T::tcStr, "X20", "UF", 2, 2, 0, v.UF, kDscUF);
  if (!v.UF.empty() && !UFValida(v.UF)) Gerador.wAlerta("X20", "UF", kDscUF, kInvalido);
  Gerador.wCampo(T::tcStr, "X21", "RNTC", 1, 20, 0, v.RNTC, kDscRNTC);
  Gerador.wGrupo("/veicTransp");
}

void TNFeW::GerarReboque() {
  const TreboqueCollection& lista = NFe.Transp.Reboque;
  // Raised before the first trailer opens its group, so the alert's path stops at transp. Six
  // trailers give one alert and six reboque groups.
  if (lista.Count() > 5) Gerador.wAlerta("X22", "reboque", "Reboque", Maximo(5));
  for (const TreboqueCollectionItem& r : lista) {
    Gerador.wGrupo("reboque", "X22");
    Gerador.wCampo(T::tcStr, "X23", "placa", 6, 7, 1, r.placa, kDscPlaca);
    Gerador.wCampo(T::tcStr, "X24", "UF", 2, 2, 0, r.UF, kDscUF);
    if (!r.UF.empty() && !UFValida(r.UF)) Gerador.wAlerta("X24", "UF", kDscUF, kInvalido);
    Gerador.wCampo(T::tcStr, "X25", "RNTC", 1, 20, 0, r.RNTC, kDscRNTC);
    Gerador.wGrupo("/reboque");
  }
}

void TNFeW::GerarVol() {
  const TVolCollection& lista = NFe.Transp.Vol;
  // Runs by index because GerarLacres takes the position of the volume and looks up its seals in
  // the model again.
  for (int i = 0; i < lista.Count(); ++i) {
    const TVolCollectionItem& v = lista[i];
    Gerador.wGrupo("vol", "X26");
    Gerador.wCampo(T::tcInt, "X27", "qVol", 1, 15, 1, v.qVol,
                   "Quantidade de volumes transportados");
    Gerador.wCampo(T::tcStr, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
    Gerador.wCampo(T::tcStr, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
    Gerador.wCampo(T::tcStr, "X30", "nVol", 1, 60, 0, v.nVol,
                   "Numeração dos volumes transportados");
    Gerador.wCampo(T::tcDe3, "X31", "pesoL", 1, 15, 0, v.pesoL, "Peso Líquido (em kg)");
    Gerador.wCampo(T::tcDe3, "X32", "pesoB", 1, 15, 0, v.pesoB, "Peso Bruto (em kg)");
    // Must come before the close of vol, since the seals are nested inside their own volume.
    GerarLacres(i);
    Gerador.wGrupo("/vol");
  }
  // The layout takes at most 5000 volumes, and as many seals per volume.
  if (lista.Count() > 5000) Gerador.wAlerta("X26", "vol", "Volumes", Maximo(5000));
}

// Expects i to be a valid position in the volume list, which the loop in GerarVol guarantees; it
// makes no check itself. The limit counts the seals of this one volume, so two volumes with 3000
// seals each raise nothing.
void TNFeW::GerarLacres(int i) {
  const TLacresCollection& lista = NFe.Transp.Vol[i].Lacres;
  for (const TLacresCollectionItem& l : lista) {
    Gerador.wGrupo("lacres", "X33");
    Gerador.wCampo(T::tcStr, "X34", "nLacre", 1, 60, 1, l.nLacre, "Número dos Lacres");
    Gerador.wGrupo("/lacres");
  }
  if (lista.Count() > 5000) Gerador.wAlerta("X33", "lacres", "Lacres", Maximo(5000));
}

// ---------------------------------------------------------------------------------------------
// Billing

void TNFeW::GerarCobr() {
  // Repeats the four conditions of GerarFat and adds the instalments, so cobr is never opened
  // empty. With instalments and no invoice data, GerarFat returns at once and cobr holds only the
  // dup groups. A change to the test in one method has to be made in the other.
  const TCobr& c = NFe.Cobr;
  if (Trim(c.Fat.nFat).empty() && !Positivo(c.Fat.vOrig) && !Positivo(c.Fat.vDesc) &&
      !Positivo(c.Fat.vLiq) && c.Dup.Count() == 0)
    return;
  Gerador.wGrupo("cobr", "Y01");
  GerarFat();
  GerarDup();
  Gerador.wGrupo("/cobr");
}

void TNFeW::GerarFat() {
  const TFat& f = NFe.Cobr.Fat;
  if (Trim(f.nFat).empty() && !Positivo(f.vOrig) && !Positivo(f.vDesc) && !Positivo(f.vLiq)) return;
  // Evaluated as (option and version) ? 1 : 0. With the option on, a 4.00 note requires all four
  // fields, even a discount of zero; a 3.10 note leaves them optional whatever the option says.
  const int occ = Opcoes.CamposFatObrigatorios && VersaoMaiorIgual(4.00) ? 1 : 0;
  Gerador.wGrupo("fat", "Y02");
  Gerador.wCampo(T::tcStr, "Y03", "nFat", 1, 60, occ, f.nFat, "Número da fatura");
  Gerador.wCampo(T::tcDe2, "Y04", "vOrig", 1, 15, occ, f.vOrig, "Valor Original da Fatura");
  Gerador.wCampo(T::tcDe2, "Y05", "vDesc", 1, 15, occ, f.vDesc, "Valor do desconto");
  Gerador.wCampo(T::tcDe2, "Y06", "vLiq", 1, 15, occ, f.vLiq, "Valor Líquido da Fatura");
  Gerador.wGrupo("/fat");
}

void TNFeW::GerarDup() {
  const TDupCollection& lista = NFe.Cobr.Dup;
  // Number and due date are required from 4.00 on and optional before, while the amount is
  // required in both.
  const int occ = VersaoMaiorIgual(4.00) ? 1 : 0;
  for (const TDupCollectionItem& d : lista) {
    Gerador.wGrupo("dup", "Y07");
    Gerador.wCampo(T::tcStr, "Y08", "nDup", 1, 60, occ, d.nDup, "Número da duplicata");
    Gerador.wCampo(T::tcDat, "Y09", "dVenc", 10, 10, occ, d.dVenc, "Data de vencimento");
    Gerador.wCampo(T::tcDe2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
    Gerador.wGrupo("/dup");
  }
  if (lista.Count() > 120) Gerador.wAlerta("Y07", "dup", "Numero do item", Maximo(120));
}

// ---------------------------------------------------------------------------------------------
// Payments

void TNFeW::GerarPag() {
  // From 4.00 on, two payments give one pag with two detPag and then vTroco; in older layouts they
  // give two pag groups side by side and no change amount.
  const TpagCollection& lista = NFe.pag;
  const bool v400 = VersaoMaiorIgual(4.00);
  // From 4.00 one pag holds every payment as a detPag; before, each payment is a pag of its own.
  if (v400) Gerador.wGrupo("pag", "YA01");
  // the schema wants at least one payment in the group
  if (v400 && lista.Count() == 0)
    Gerador.wAlerta("YA01a", "detPag", "Grupo Detalhamento do Pagamento", "Nenhum valor informado");
  for (const TpagCollectionItem& p : lista) {
    if (v400) {
      Gerador.wGrupo("detPag", "YA01a");
      // Belongs to the 4.00 layout of the payment. In 3.10 notes the indicator is written in the
      // identification group instead.
      Gerador.wCampo(T::tcStr, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoParaCodigo(p.indPag),
                     "Indicador da forma de pagamento");
    } else {
      Gerador.wGrupo("pag", "YA01");
    }
    Gerador.wCampo(T::tcStr, "YA02", "tPag", 2, 2, 1, FormaPagamentoParaCodigo(p.tPag),
                   "Forma de Pagamento");
    Gerador.wCampo(T::tcStr, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    Gerador.wCampo(T::tcDe2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
    if (p.vPag.Sign() < 0) Gerador.wAlerta("YA03", "vPag", "Valor do Pagamento", kNegativo);
    // The card group depends on tpIntegra alone: a CNPJ, card brand or authorisation number is not
    // written while the integration type is not informed.
    if (p.tpIntegra != TtpIntegra::tiNaoInformado) {
      Gerador.wGrupo("card", "YA04");
      Gerador.wCampo(T::tcStr, "YA04a", "tpIntegra", 1, 1, 1, TpIntegraParaCodigo(p.tpIntegra),
                     "Tipo de Integração para pagamento");
      Gerador.wCampo(T::tcStr, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
      Gerador.wCampo(T::tcStr, "YA06", "tBand", 2, 2, 0, BandeiraCartaoParaCodigo(p.tBand),
                     "Bandeira da Operadora de Cartão");
      Gerador.wCampo(T::tcStr, "YA07", "cAut", 1, 20, 0, p.cAut, "Número da Autorização");
      Gerador.wGrupo("/card");
    }
    // Has to close whichever group the top of the loop opened, so it uses the same flag.
    Gerador.wGrupo(v400 ? "/detPag" : "/pag");
  }
  if (v400) {
    // The change belongs to the list and not to a single payment, so it is written once, after the
    // last detPag and before pag closes.
    Gerador.wCampo(T::tcDe2, "YA09", "vTroco", 1, 15, 0, lista.vTroco, "Valor do Pagamento");
    if (lista.vTroco.Sign() < 0) Gerador.wAlerta("YA09", "vTroco", "Valor do troco", kNegativo);
    Gerador.wGrupo("/pag");
  }
  // Applies to both layouts, counting detPag groups or pag groups, and is raised after the groups
  // are closed.
  if (lista.Count() > 100) Gerador.wAlerta("YA01", "pag", "", Maximo(100));
}
