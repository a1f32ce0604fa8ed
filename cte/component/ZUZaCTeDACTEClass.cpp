/*
 * Keeps the link between a DACTE and its document source in step on both sides, gives the print
 * operations their base errors and works out the folder for separate PDFs. Each side clears or
 * replaces its own pointer before it calls the other, so a call back finds the link already
 * changed.
 */
#include "cte/component/ZUZaCTeDACTEClass.h"

#include <utility>

#include "dfe/core/ZEVaVArConfiguracoes.h"
#include "dfe/core/ZEVaVArException.h"
#include "platform/DateTime.h"

TZUZaCTeDACTEClass::~TZUZaCTeDACTEClass() {
  if (IZUZaCTeDACTEFonte* f = std::exchange(FZUZaCTE, nullptr)) f->RemoverDACTE(this);
}

// Both sources are told after the new pointer is in place: one that answers DefinirDACTE by
// setting itself again meets the early return and the exchange does not start over.
void TZUZaCTeDACTEClass::SetZUZaCTE(IZUZaCTeDACTEFonte* Value) {
  if (Value == FZUZaCTE) return;
  IZUZaCTeDACTEFonte* antiga = std::exchange(FZUZaCTE, Value);
  if (antiga) antiga->RemoverDACTE(this);
  if (Value) Value->DefinirDACTE(this);
}

TZUZaCTeDACTeConhecimentos::~TZUZaCTeDACTeConhecimentos() {
  if (TZUZaCTeDACTEClass* d = std::exchange(FDACTE, nullptr)) d->Notification(this);
}

void TZUZaCTeDACTEClass::Notification(IZUZaCTeDACTEFonte* ARemovido) {
  if (ARemovido && ARemovido == FZUZaCTE) FZUZaCTE = nullptr;
}

void TZUZaCTeDACTEClass::ImprimirDACTe(const cte::TCTe*) {
  throw EZEVaVArException("ImprimirDACTE");
}
void TZUZaCTeDACTEClass::ImprimirDACTePDF(const cte::TCTe*) {
  throw EZEVaVArException("ImprimirDACTEPDF");
}
void TZUZaCTeDACTEClass::ImprimirDACTePDF(std::ostream&, const cte::TCTe*) {
  throw EZEVaVArException("ImprimirDACTEPDF");
}
void TZUZaCTeDACTEClass::ImprimirEVENTO(const cte::TCTe*) {
  throw EZEVaVArException("ImprimirEVENTO");
}
void TZUZaCTeDACTEClass::ImprimirEVENTOPDF(const cte::TCTe*) {
  throw EZEVaVArException("ImprimirEVENTOPDF");
}
void TZUZaCTeDACTEClass::ImprimirINUTILIZACAO(const cte::TCTe*) {
  throw EZEVaVArException("ImprimirINUTILIZACAO");
}
void TZUZaCTeDACTEClass::ImprimirINUTILIZACAOPDF(const cte::TCTe*) {
  throw EZEVaVArException("ImprimirINUTILIZACAOPDF");
}

std::string TZUZaCTeDACTEClass::MontarPathPDFSeparado(const std::string& Folder) const {
  if (!FZUZaCTE || FZUZaCTE->ConhecimentosCount() == 0) return Folder;
  TArquivosConf* arquivos = FZUZaCTE->ArquivosConf();
  if (!arquivos) return Folder;
  const cte::TCTe& c = FZUZaCTE->Conhecimento(0);
  // machine clock: a folder name
  TDateTime data = FZUZaCTE->EmissaoPathCTe() ? c.ide.dhEmi : TDateTime::Now();
  std::string literal;
  if (arquivos->AdicionarLiteral()) {
    switch (c.ide.modelo) {
      case 57:
        literal = "CTe";
        break;
      case 67:
        literal = "CTeOS";
        break;
      case 0:
        literal = FZUZaCTE->GetNomeModeloDFe();
        break;
      default:  // 64, the GTV-e
        break;
    }
  }
  // With the literal and CNPJ options on, a CT-e OS of issuer 11222333000181 gives
  // Folder/11222333000181/CTeOS/; an empty literal leaves that last level out.
  return arquivos->GetPath(Folder, literal, c.emit.CNPJ, c.emit.IE, data, literal);
}
