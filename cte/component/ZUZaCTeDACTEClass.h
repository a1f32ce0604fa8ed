#pragma once
// TZUZaCTeDACTEClass: the DACTE base. It adds to the report settings of TZEVaVArReport the link
// to the CT-e component whose documents, event batch and voiding it prints (any
// IZUZaCTeDACTEFonte), the DACTE print options, the seven print operations of every concrete
// DACTE and the rule of a CT-e's separate PDF folder. The base's print operations raise
// EZEVaVArException whose message is the operation's name ("ImprimirDACTE", "ImprimirDACTEPDF",
// "ImprimirEVENTO", "ImprimirEVENTOPDF", "ImprimirINUTILIZACAO", "ImprimirINUTILIZACAOPDF").
//
// The link is held on both sides: a source left for another (or this DACTE freed) is told through
// RemoverDACTE; a source being freed calls Notification(itself), which clears the link only when
// it is the linked source, so freeing one component never unlinks another's DACTE.

#include <ostream>
#include <string>

#include "cte/component/ZUZaCTeDACTEFonte.h"
#include "cte/model/pcteCTe.h"
#include "dfe/core/ZEVaVArReport.h"
#include "dfe/xml/pcnConversao.h"

class TZUZaCTeDACTEClass : public TZEVaVArReport {
 public:
  TZUZaCTeDACTEClass() = default;
  ~TZUZaCTeDACTEClass() override;

  IZUZaCTeDACTEFonte* ZUZaCTE() const { return FZUZaCTE; }
  void SetZUZaCTE(IZUZaCTeDACTEFonte* Value);
  // A source is going away.
  void Notification(IZUZaCTeDACTEFonte* ARemovido);

  bool ImprimirHoraSaida = false;
  std::string ImprimirHoraSaida_Hora;
  TpcnTipoImpressao TipoDACTE = TpcnTipoImpressao::tiSemGeracao;
  TpcnTamanhoPapel TamanhoPapel = TpcnTamanhoPapel::tpA4;
  // Authorisation (or EPEC registration) protocol printed instead of the document's.
  std::string Protocolo;
  bool Cancelada = false;
  bool ExibeResumoCanhoto = false;
  bool EPECEnviado = false;
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
  bool ImprimeDescPorc = false;

  // A null document means every document of the linked source.
  virtual void ImprimirDACTe(const cte::TCTe* ACTe = nullptr);
  virtual void ImprimirDACTePDF(const cte::TCTe* ACTe = nullptr);
  virtual void ImprimirDACTePDF(std::ostream& AStream, const cte::TCTe* ACTe = nullptr);
  virtual void ImprimirEVENTO(const cte::TCTe* ACTe = nullptr);
  virtual void ImprimirEVENTOPDF(const cte::TCTe* ACTe = nullptr);
  virtual void ImprimirINUTILIZACAO(const cte::TCTe* ACTe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const cte::TCTe* ACTe = nullptr);

  // The folder of the first loaded CT-e under the component's file settings: by issuer and
  // emission date as those settings say, with "CTe" or "CTeOS" when they add the literal (a
  // GTV-e gets none). Without a source, documents or file settings: Folder unchanged.
  std::string MontarPathPDFSeparado(const std::string& Folder) const override;

 private:
  IZUZaCTeDACTEFonte* FZUZaCTE = nullptr;
};
