#pragma once
// TZEVaVArDANFeReport: the base of every DANFE. It links the report to the notes it prints (an
// NF-e component, or any IZUZaNFeDANFeFonte), declares the printing operations, and holds the
// text rules that turn NF-e fields into the texts of item lines and of the additional-data block.
// Its printing operations raise "<operation> não implementado em: <class>"; a concrete report
// implements them. Item rules given an index outside the note's items return an empty text.

#include <ostream>
#include <string>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArReport.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"
#include "nfe/model/pcnNFe.h"

enum class TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
enum class TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

class TZEVaVArDANFeReport : public TZEVaVArReport {
 public:
  TZEVaVArDANFeReport() = default;
  // Tells the linked source, so a component never keeps a freed report.
  ~TZEVaVArDANFeReport() override;

  // The notes to print; not owned. Null: none linked. A source left for another is told
  // (RemoverDANFE), so a component's link to this report is cleared.
  IZUZaNFeDANFeFonte* ZUZaNFe() const { return FZUZaNFe; }
  void SetZUZaNFe(IZUZaNFeDANFeFonte* Value);

  bool ImprimeTotalLiquido = false;
  std::string Protocolo;
  bool Cancelada = false;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ExibeICMSDesoneradoComoDesconto = false;
  TDecimal vTribFed, vTribEst, vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;
  TpcnTributos ImprimeTributos = TpcnTributos::trbNormal;
  bool QuebraLinhaEmDetalhamentos = true;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
  virtual void SetTipoDANFE(TpcnTipoImpressao v) { FTipoDANFE = v; }

  std::string MontarPathPDFSeparado(const std::string& Folder) const override;

  // Printing. A null note means every note of the linked source.
  virtual void ImprimirDANFE(const TNFe* ANFe = nullptr);
  void ImprimirDANFECancelado(const TNFe* ANFe = nullptr);
  virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr);
  virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr);
  virtual void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
  virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr);
  virtual void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
  virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
  virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
  virtual void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);

  // Text rules.
  virtual std::string SeparadorDetalhamentos() const;
  virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd) const;
  virtual std::string ManterNomeImpresso(const std::string& sXNome,
                                         const std::string& sXFant) const;
  virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib) const;
  virtual std::string ManterQuantidades(const TDecimal& dQCom, const TDecimal& dQTrib) const;
  virtual std::string ManterValoresUnitarios(const TDecimal& dVCom, const TDecimal& dVTrib) const;
  virtual std::string ManterInfAdFisco(const TNFe& ANFe) const;
  virtual std::string TrataDocumento(const std::string& sCNPJCPF) const;
  virtual std::string ManterinfAdProd(const TNFe& aNFE, int inItem) const;
  virtual std::string ManterXPedNItemPed(const TNFe& aNFE, int inItem) const;
  virtual std::string ManterInfCompl(const TNFe& ANFe) const;
  virtual std::string ManterInfContr(const TNFe& ANFe) const;
  virtual std::string ManterObsFisco(const TNFe& ANFe) const;
  virtual std::string ManterProcreferenciado(const TNFe& ANFe) const;
  virtual std::string ManterVprod(const TDecimal& dVProd, const TDecimal& dvDesc) const;
  virtual std::string ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST) const;
  virtual std::string ManterdvTotTrib(const TDecimal& dvTotTrib) const;
  std::string ManterXProd(const TNFe& aNFE, int inItem) const;

 protected:
  [[noreturn]] void NaoImplementado(const std::string& Operacao) const;
  static bool ItemValido(const TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }
  // The class name in error messages.
  virtual std::string NomeClasse() const { return "TZEVaVArDANFeReport"; }

 private:
  IZUZaNFeDANFeFonte* FZUZaNFe = nullptr;
  TpcnTipoImpressao FTipoDANFE = TpcnTipoImpressao::tiRetrato;
};
