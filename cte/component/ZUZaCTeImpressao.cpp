/*
 * Joins the component to its DACTE: the source class answers the DACTE's questions from the
 * component, and the print, PDF and mail methods forward to whichever DACTE is linked. The link is
 * a pair of pointers, one on each side, and a change on one side calls into the other. Pointers
 * are therefore compared before they are cleared, so that a callback arriving midway does not undo
 * a newer link.
 */
#include "cte/component/ZUZaCTeImpressao.h"

#include <filesystem>
#include <utility>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeDACTEClass.h"
#include "cte/component/ZUZaCTeEmail.h"
#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

constexpr const char* kSemDACTE = "Componente DACTE não associado.";

TZUZaCTeDACTEClass& DACTEDe(const TZUZaCTe& Componente) {
  TZUZaCTeDACTEClass* d = Componente.DACTE();
  if (!d) throw RORIvUDuRezuzavev(kSemDACTE);
  return *d;
}

}  // namespace

// =============================================================================================
// The source the DACTE reads

TZUZaCTeFonteDACTE::~TZUZaCTeFonteDACTE() {
  // FDACTE is emptied before the DACTE is told, so a RemoverDACTE coming back during Notification
  // matches nothing.
  if (TZUZaCTeDACTEClass* d = std::exchange(FDACTE, nullptr)) d->Notification(this);
}

void TZUZaCTeFonteDACTE::RemoverDACTE(TZUZaCTeDACTEClass* ADACTE) {
  // A DACTE already replaced may still report its removal; the comparison keeps that from wiping
  // the link to its successor.
  if (ADACTE == FDACTE) FDACTE = nullptr;
}

void TZUZaCTeFonteDACTE::DefinirDACTE(TZUZaCTeDACTEClass* ADACTE) {
  if (ADACTE == FDACTE) return;
  // The new pointer goes in before the old DACTE is unlinked: when A gives way to B, a
  // RemoverDACTE(A) from that unlinking finds B stored and leaves it alone.
  TZUZaCTeDACTEClass* antigo = std::exchange(FDACTE, ADACTE);
  // the previous DACTE stops printing this component's documents, and only this one's
  if (antigo && antigo->ZUZaCTE() == this) antigo->SetZUZaCTE(nullptr);
}

int TZUZaCTeFonteDACTE::ConhecimentosCount() const { return FComponente.Conhecimentos().Count(); }

const TCTe& TZUZaCTeFonteDACTE::Conhecimento(int i) const {
  return FComponente.Conhecimentos().Items(i).CTe();
}

std::string TZUZaCTeFonteDACTE::GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente,
                                               double Versao) const {
  // a state without a consultation page in the address table prints none
  try {
    return FComponente.GetURLConsulta(CUF, TipoAmbiente, Versao);
  } catch (const EZEVaVArException&) {
    return {};
  }
}

std::string TZUZaCTeFonteDACTE::GerarChaveContingencia(const TCTe& ACTe) const {
  return FComponente.GerarChaveContingencia(ACTe);
}

std::string TZUZaCTeFonteDACTE::GetNomeModeloDFe() const { return FComponente.GetNomeModeloDFe(); }

TArquivosConf* TZUZaCTeFonteDACTE::ArquivosConf() const {
  return &FComponente.Configuracoes().Arquivos();
}

bool TZUZaCTeFonteDACTE::EmissaoPathCTe() const {
  return FComponente.Configuracoes().Arquivos().EmissaoPathCTe();
}

// =============================================================================================
// The component

void TZUZaCTe::SetDACTE(TZUZaCTeDACTEClass* AValue) {
  TZUZaCTeDACTEClass* atual = FFonteDACTE.DACTE();
  if (AValue == atual) return;
  // A DACTE that has since moved to another source keeps that link; only one still reading from
  // this component is detached.
  if (atual && atual->ZUZaCTE() == &FFonteDACTE) atual->SetZUZaCTE(nullptr);
  FFonteDACTE.RemoverDACTE(atual);
  // FDACTE is not set here: SetZUZaCTE on the DACTE is what leads to DefinirDACTE, which stores
  // it. A null AValue leaves the component without a DACTE.
  if (AValue) AValue->SetZUZaCTE(&FFonteDACTE);
}

void TZUZaCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem,
                           const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, const std::string* StreamCTe,
                           const std::string& NomeArq, const std::vector<std::string>* sReplyTo,
                           const std::vector<std::string>* sBCC) {
  SetStatus(TStatusZUZaCTe::stCTeEmail);
  try {
    // The base class is named because an unqualified call would resolve to this method and recurse
    // without end. Both exits restore the idle status, and the rethrow keeps the original
    // exception.
    TZEVaVAr::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq, sReplyTo,
                          sBCC);
  } catch (...) {
    SetStatus(TStatusZUZaCTe::stCTeIdle);
    throw;
  }
  SetStatus(TStatusZUZaCTe::stCTeIdle);
}

bool TZUZaCTe::GravarStream(std::string& AStream) const {
  // Cleared first, so a false result comes with an empty string, whatever the caller passed in.
  // XML made only of blanks counts as none.
  AStream.clear();
  const TDACTeEventos& e = FFonteDACTE.Eventos;
  if (e.Evento.empty() || Trim(e.Evento.front().XML).empty()) return false;
  // as the authority registered it, signature included: UTF-8 under its own declaration
  AStream = ComDeclaracaoUTF8(e.Evento.front().XML);
  return true;
}

void TZUZaCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const std::vector<std::string>* sMensagem,
                                 const std::vector<std::string>* sCC,
                                 const std::vector<std::string>* Anexos,
                                 const std::vector<std::string>* sReplyTo) {
  if (!DACTE()) throw RORIvUDuRezuzavev(kSemDACTE);
  EnviarEmailEventoCTe(*this, DACTE(), sPara, sAssunto, sMensagem, sCC, Anexos, sReplyTo);
}

void TZUZaCTe::ImprimirEvento() { DACTEDe(*this).ImprimirEVENTO(); }
void TZUZaCTe::ImprimirEventoPDF() { DACTEDe(*this).ImprimirEVENTOPDF(); }
void TZUZaCTe::ImprimirInutilizacao() { DACTEDe(*this).ImprimirINUTILIZACAO(); }
void TZUZaCTe::ImprimirInutilizacaoPDF() { DACTEDe(*this).ImprimirINUTILIZACAOPDF(); }

// =============================================================================================
// The collection

void Conhecimento::Imprimir() { DACTEDe(Componente()).ImprimirDACTe(FCTe.get()); }
void Conhecimento::ImprimirPDF() { DACTEDe(Componente()).ImprimirDACTePDF(FCTe.get()); }

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                               const std::vector<std::string>* sMensagem, bool EnviaPDF,
                               const std::vector<std::string>* sCC,
                               const std::vector<std::string>* Anexos,
                               const std::vector<std::string>* sReplyTo) {
  TZUZaCTe& c = Componente();
  // Checked before the XML is built and the PDF exported, so a component without a mailer leaves
  // no file behind.
  if (!c.MAIL()) throw RORIvUDuRezuzavev("Componente VUDiDezu não associado");
  std::vector<std::string> anexos;
  if (Anexos) anexos = *Anexos;
  std::string xml;
  GravarStream(xml);
  // The DACTE is looked up only in this branch, so mail with the XML alone works without one.
  if (EnviaPDF) {
    // The file the export wrote, not a name built beside it: a failed export names none.
    TZUZaCTeDACTEClass& d = DACTEDe(c);
    d.ImprimirDACTePDF(FCTe.get());
    const std::string pdf = d.ArquivoPDF();
    std::error_code ec;
    if (pdf.empty() || !std::filesystem::is_regular_file(pdf, ec))
      throw RORIvUDuRezuzavev("Falha ao gerar o PDF do DACTE.");
    anexos.push_back(pdf);
  }
  // Sending through the component and not its base class gives this mail the stCTeEmail status
  // too; the last argument, null, is the blind-copy list.
  c.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml,
                NomeArquivoDFe(NumID()) + "-cte.xml", sReplyTo, nullptr);
}

// Conhecimento passes its own document to these calls; the collection names none.
void TConhecimentos::Imprimir() { DACTEDe(ZUZaCTe()).ImprimirDACTe(); }
void TConhecimentos::ImprimirPDF() { DACTEDe(ZUZaCTe()).ImprimirDACTePDF(); }
void TConhecimentos::ImprimirPDF(std::ostream& AStream) {
  DACTEDe(ZUZaCTe()).ImprimirDACTePDF(AStream);
}

}  // namespace cte
