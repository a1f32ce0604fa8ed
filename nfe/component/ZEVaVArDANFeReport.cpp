/*
 * Gives the DANFE base its default behaviour: printing operations that raise until overridden, a
 * link to the source of the notes that is undone when either side changes, and the rules that turn
 * note fields into printed text. ManterXProd joins a product's description with the results of
 * ManterinfAdProd and ManterXPedNItemPed, which both break their text with SeparadorDetalhamentos.
 * The rules read the report's options and leave them alone, while ImprimirDANFECancelado sets
 * Cancelada for the length of one print.
 */
#include "nfe/component/ZEVaVArDANFeReport.h"

#include <utility>

#include "dfe/core/DANFeFormatacao.h"
#include "platform/ZUZaUtil.h"

// NomeClasse is virtual, so a concrete report that overrides it is named in the message instead of
// this base.
void TZEVaVArDANFeReport::NaoImplementado(const std::string& Operacao) const {
  throw EZEVaVArException(Operacao + " não implementado em: " + NomeClasse());
}

std::string TZEVaVArDANFeReport::MontarPathPDFSeparado(const std::string& Folder) const {
  if (!FZUZaNFe || FZUZaNFe->NotasCount() == 0) return Folder;
  // Folder rules of the component's file settings are the component's; without them the PDF
  // goes under the issuer's document, then the model.
  const TNFe& n = FZUZaNFe->Nota(0);
  // Model 0 is a note whose model was not filled in, so the component's own model name stands in;
  // any other unknown model adds no folder level.
  std::string modelo = n.Ide.modelo == 55   ? "NFe"
                       : n.Ide.modelo == 65 ? "NFCe"
                       : n.Ide.modelo == 0  ? FZUZaNFe->GetNomeModeloDFe()
                                            : std::string();
  // The first note alone decides the path: folder /pdf, issuer digits 123 and model 65 give
  // /pdf/123/NFCe/. An issuer without digits leaves its level out.
  std::string f = Folder;
  if (!f.empty() && f.back() != '/') f += '/';
  std::string doc = SomenteNumeros(n.Emit.CNPJCPF);
  if (!doc.empty()) f += doc + "/";
  if (!modelo.empty()) f += modelo + "/";
  return f;
}

TZEVaVArDANFeReport::~TZEVaVArDANFeReport() {
  // The link is cleared before the source is told, so a SetZUZaNFe(nullptr) coming back from
  // RemoverDANFE finds nothing to change and returns.
  if (IZUZaNFeDANFeFonte* f = std::exchange(FZUZaNFe, nullptr)) f->RemoverDANFE(this);
}

void TZEVaVArDANFeReport::SetZUZaNFe(IZUZaNFeDANFeFonte* Value) {
  if (Value == FZUZaNFe) return;
  // The new link is stored before the old source is told, so a call back into this report sees the
  // final state. The new source is not notified from here; TZUZaNFe::SetDANFE sets both ends.
  IZUZaNFeDANFeFonte* antiga = std::exchange(FZUZaNFe, Value);
  if (antiga) antiga->RemoverDANFE(this);
}

void TZEVaVArDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }
void TZEVaVArDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
  // Cancelada has to be cleared on both ways out: left set after an exception, it would mark the
  // next ordinary print as cancelled.
  Cancelada = true;
  try {
    ImprimirDANFE(ANFe);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}
void TZEVaVArDANFeReport::ImprimirDANFEResumido(const TNFe*) {
  NaoImplementado("ImprimirDANFEResumido");
}
void TZEVaVArDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TZEVaVArDANFeReport::ImprimirDANFEPDF(std::ostream&, const TNFe*) {
  NaoImplementado("ImprimirDANFEPDF");
}
void TZEVaVArDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TZEVaVArDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, const TNFe*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TZEVaVArDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TZEVaVArDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TZEVaVArDANFeReport::ImprimirEVENTOPDF(std::ostream&, const TNFe*) {
  NaoImplementado("ImprimirEVENTOPDF");
}
void TZEVaVArDANFeReport::ImprimirINUTILIZACAO(const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAO");
}
void TZEVaVArDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}
void TZEVaVArDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}

std::string TZEVaVArDANFeReport::SeparadorDetalhamentos() const {
  return QuebraLinhaEmDetalhamentos ? "\r\n" : " - ";
}

std::string TZEVaVArDANFeReport::ManterCodigo(const std::string& scEAN,
                                              const std::string& scProd) const {
  std::string e = Trim(scEAN);
  // The literal "SEM GTIN" fills the bar-code field of products without one, so it counts as no
  // code and the product's own code is printed.
  if (ImprimeCodigoEan && !e.empty() && e != "SEM GTIN") return e;
  return Trim(scProd);
}

std::string TZEVaVArDANFeReport::ManterNomeImpresso(const std::string& sXNome,
                                                    const std::string& sXFant) const {
  return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

std::string TZEVaVArDANFeReport::ManterUnidades(const std::string& sUCom,
                                                const std::string& sUTrib) const {
  std::string r = Trim(sUCom);
  std::string t = Trim(sUTrib);
  // The taxable unit goes on a second line, in step with the second lines of ManterQuantidades and
  // ManterValoresUnitarios: "CX" and "UN" give two lines, "CX" and blanks give one.
  if (!t.empty()) r += "\r\n" + t;
  return r;
}

std::string TZEVaVArDANFeReport::ManterQuantidades(const TDecimal& dQCom,
                                                   const TDecimal& dQTrib) const {
  std::string r = FormatarQuantidade(dQCom, true);
  // A zero or negative taxable quantity adds no second line.
  if (dQTrib.Sign() > 0) r += "\r\n" + FormatarQuantidade(dQTrib, true);
  return r;
}

std::string TZEVaVArDANFeReport::ManterValoresUnitarios(const TDecimal& dVCom,
                                                        const TDecimal& dVTrib) const {
  std::string r = FormatarValorUnitario(dVCom);
  if (dVTrib.Sign() > 0) r += "\r\n" + FormatarValorUnitario(dVTrib);
  return r;
}

std::string TZEVaVArDANFeReport::ManterInfAdFisco(const TNFe& ANFe) const {
  const std::string& f = ANFe.InfAdic.infAdFisco;
  if (f.empty()) return {};
  std::string r = f;
  // The separator is added only when complementary text follows, and not after a closing
  // semicolon: "A" becomes "A; " while "A;" stays as it is. The early return on empty text is what
  // allows back() here.
  if (!ANFe.InfAdic.infCpl.empty() && r.back() != ';') r += "; ";
  return r;
}

std::string TZEVaVArDANFeReport::TrataDocumento(const std::string& sCNPJCPF) const {
  if (sCNPJCPF.empty()) return {};
  // Told by its digits: a formatted CNPJ (18 characters) is still a CNPJ.
  std::string d = SomenteNumeros(sCNPJCPF);
  // Fourteen digits make a CNPJ and any other count is labelled CPF. Both results begin with a
  // space, so they can be appended straight to a name.
  if (d.size() == 14) return " CNPJ: " + DANFeCNPJ(d);
  return " CPF: " + DANFeCPF(d);
}

std::string TZEVaVArDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) const {
  // Only infDescricao puts this text in the description; infSeparadamente gives an empty result
  // here, as infNenhum does.
  if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || !ItemValido(aNFE, inItem)) return {};
  std::string S = SeparadorDetalhamentos();
  // Semicolons act as line marks: with the " - " separator, "azul;lote 7" becomes " - azul - lote
  // 7". The leading separator detaches it from the description.
  std::string r = SubstituirTodos(Trim(aNFE.Det[inItem].infAdProd), ";", S);
  if (!r.empty()) r = S + r;
  return r;
}

std::string TZEVaVArDANFeReport::ManterXPedNItemPed(const TNFe& aNFE, int inItem) const {
  // An index outside the items gives nothing, like the other item rules.
  if (!ImprimeXPedNItemPed || !ItemValido(aNFE, inItem)) return {};
  const TProd& p = aNFE.Det[inItem].Prod;
  if (p.xPed.empty() && p.nItemPed.empty()) return {};
  // The leading semicolon turns into the separator after the description. One filled field is
  // enough to print both labels, the other with no value.
  std::string r = ";N.Pedido = " + p.xPed + "  N.Item = " + p.nItemPed;
  return SubstituirTodos(r, ";", SeparadorDetalhamentos());
}

std::string TZEVaVArDANFeReport::ManterInfCompl(const TNFe& ANFe) const {
  return ANFe.InfAdic.infCpl;
}

std::string TZEVaVArDANFeReport::ManterInfContr(const TNFe& ANFe) const {
  if (!ImprimeInfContr || ANFe.InfAdic.obsCont.Count() == 0) return {};
  std::string r;
  int n = ANFe.InfAdic.obsCont.Count();
  for (int i = 0; i < n; ++i) {
    const auto& o = ANFe.InfAdic.obsCont[i];
    r += o.xCampo + ": " + o.xTexto;
    // Semicolons go between entries and "; " after the last, so two entries read "A: 1;B: 2; " and
    // the next text of the block can follow directly.
    if (i + 1 < n) r += ";";
  }
  return r + "; ";
}

std::string TZEVaVArDANFeReport::ManterObsFisco(const TNFe& ANFe) const {
  if (ANFe.InfAdic.obsFisco.Count() == 0) return {};
  std::string r;
  int n = ANFe.InfAdic.obsFisco.Count();
  for (int i = 0; i < n; ++i) {
    const auto& o = ANFe.InfAdic.obsFisco[i];
    r += o.xCampo + ": " + o.xTexto;
    if (i + 1 < n) r += ";";
  }
  return r + "; ";
}

std::string TZEVaVArDANFeReport::ManterProcreferenciado(const TNFe& ANFe) const {
  int n = ANFe.InfAdic.procRef.Count();
  if (n == 0) return {};
  std::string r;
  for (int i = 0; i < n; ++i) {
    const auto& p = ANFe.InfAdic.procRef[i];
    r += "PROCESSO OU ATO CONCESSÓRIO Nº: " + p.nProc +
         " - ORIGEM: " + IndicadorProcessoParaDescricao(p.indProc);
    if (i + 1 < n) r += ";";
  }
  return r + "; ";
}

std::string TZEVaVArDANFeReport::ManterVprod(const TDecimal& dVProd, const TDecimal& dvDesc) const {
  return DANFeMoeda(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TZEVaVArDANFeReport::ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN,
                                           TpcnCSTIcms dCST) const {
  // The CSOSN is printed only under crtSimplesNacional, and even there these four CST values win
  // over it.
  if (dCRT != TpcnCRT::crtSimplesNacional || dCST == TpcnCSTIcms::cst02 ||
      dCST == TpcnCSTIcms::cst15 || dCST == TpcnCSTIcms::cst53 || dCST == TpcnCSTIcms::cst61)
    return CSTIcmsParaCodigo(dCST);
  return CSOSNIcmsParaCodigo(dCSOSN);
}

std::string TZEVaVArDANFeReport::ManterdvTotTrib(const TDecimal& dvTotTrib) const {
  // With the option off the result is a formatted zero, not an empty text.
  return DANFeMoeda(ExibeTotalTributosItem ? dvTotTrib : TDecimal(0));
}

std::string TZEVaVArDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  return aNFE.Det[inItem].Prod.xProd + ManterinfAdProd(aNFE, inItem) +
         ManterXPedNItemPed(aNFE, inItem);
}
