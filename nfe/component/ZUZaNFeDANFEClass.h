/*
 * Holds the NF-e options of a DANFE together with the methods that turn a note into text under
 * those options. Most options are plain public fields with a default; the const Manter methods
 * read them at the time of the call, so a change takes effect from the next call on. The tax
 * percentage mode and its custom figure are private because their setters keep the two consistent.
 * A report asks for one item's text through ManterinfAdProd and for the note's text through
 * ManterInformacoesDadosAdicionais.
 */
#pragma once
// TZUZaNFeDANFEClass: the DANFE base of NF-e and NFC-e. It adds the options only the NF-e DANFE
// has (receipt stub, invoice and ISSQN blocks, discount column, approximate-tax percentage,
// payments) and the texts of an item's detail groups (vehicle, medicine, weapon, fuel,
// traceability), of the approximate taxes, referenced documents, contingency, protocol,
// SUFRAMA registration and payments. It prints nothing itself.

#include <set>
#include <string>

#include "nfe/component/ZEVaVArDANFeReport.h"
#include "nfe/model/pcnConversaoNFe.h"

// Each value selects one field of the vehicle text. The order here does not set the printed order,
// which is fixed in ManterVeiculos.
enum class TDetVeiculo {
  dv_tpOp,
  dv_chassi,
  dv_cCor,
  dv_xCor,
  dv_pot,
  dv_cilin,
  dv_pesoL,
  dv_pesoB,
  dv_nSerie,
  dv_tpComb,
  dv_nMotor,
  dv_CMT,
  dv_dist,
  dv_anoMod,
  dv_anoFab,
  dv_tpPint,
  dv_tpVeic,
  dv_espVeic,
  dv_VIN,
  dv_condVeic,
  dv_cMod,
  dv_cCorDENATRAN,
  dv_lota,
  dv_tpRest
};
// All but dm_vPMC matter only for layouts before 4.00; later ones take lot data from the
// traceability group.
enum class TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel {
  dc_cProdANP,
  dc_CODIF,
  dc_qTemp,
  dc_UFCons,
  dc_CIDE,
  dc_qBCProd,
  dc_vAliqProd,
  dc_vCIDE
};
enum class TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

// The virtual methods may be replaced by a derived report, and the two joining methods then pick
// up the replacement. The non-virtual ones keep their wording and conditions for every report.
class TZUZaNFeDANFEClass : public TZEVaVArDANFeReport {
 public:
  TZUZaNFeDANFEClass() = default;

  // When on, ManterVDesc returns the discount as a percentage of unit price times quantity instead
  // of the amount.
  bool ImprimeDescPorPercentual = false;
  TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
  // Covers the vehicle, medicine, traceability, weapon and fuel texts together; the sets below
  // then choose the fields within each.
  bool ImprimeDetalhamentoEspecifico = true;
  // Read by ManterColunaDesconto: by default the column is there even when the discount is zero.
  TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = TpcnImprimeDescAcrescItem::idaiSempre;
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
  bool ExibeResumoCanhoto = true;
  std::string TextoResumoCanhoto;
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  bool ExibeDadosInscricaoSuframa = true;
  // Starts with the identifying fields only, while the other detail sets start with every value of
  // their enum.
  std::set<TDetVeiculo> DetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor,
                                    TDetVeiculo::dv_nSerie, TDetVeiculo::dv_tpComb,
                                    TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                                    TDetVeiculo::dv_anoFab};
  std::set<TDetMedicamento> DetMedicamentos{TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote,
                                            TDetMedicamento::dm_dFab, TDetMedicamento::dm_dVal,
                                            TDetMedicamento::dm_vPMC};
  std::set<TDetArmamento> DetArmamentos{TDetArmamento::da_tpArma, TDetArmamento::da_nSerie,
                                        TDetArmamento::da_nCano, TDetArmamento::da_descr};
  std::set<TDetCombustivel> DetCombustiveis{
      TDetCombustivel::dc_cProdANP,  TDetCombustivel::dc_CODIF, TDetCombustivel::dc_qTemp,
      TDetCombustivel::dc_UFCons,    TDetCombustivel::dc_CIDE,  TDetCombustivel::dc_qBCProd,
      TDetCombustivel::dc_vAliqProd, TDetCombustivel::dc_vCIDE};
  std::set<TDetRastro> DetRastros{TDetRastro::dr_nLote, TDetRastro::dr_qLote, TDetRastro::dr_dFab,
                                  TDetRastro::dr_dVal, TDetRastro::dr_cAgreg};
  bool ExpandirDadosAdicionaisAuto = false;
  // ManterPagamentos writes the payments only for eipAdicionais, so the default adds none to the
  // additional data.
  TpcnInformacoesDePagamento ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipNunca;

  TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
  void SetTributosPercentual(TpcnPercentualTributos v);
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  // Keeps the figure only while the mode is ptPersonalizado, so call SetTributosPercentual first.
  void SetTributosPercentualPersonalizado(double v);

  std::string ManterinfAdProd(const TNFe& aNFE, int inItem) const override;
  virtual std::string ManterVeiculos(const TNFe& aNFE, int inItem) const;
  virtual std::string ManterMedicamentos(const TNFe& aNFE, int inItem) const;
  virtual std::string ManterArma(const TNFe& aNFE, int inItem) const;
  virtual std::string ManterCombustivel(const TNFe& aNFE, int inItem) const;
  virtual std::string ManterRastro(const TNFe& aNFE, int inItem) const;
  virtual TDecimal ManterVDesc(const TDecimal& dvDesc, const TDecimal& dVUnCom,
                               const TDecimal& dQCom) const;
  virtual std::string ManterDocreferenciados(const TNFe& aNFE) const;
  virtual std::string ManterContingencia(const TNFe& aNFE) const;
  virtual TDecimal ManterVTribPerc(const TDecimal& dVTotTrib, const TDecimal& dVProd,
                                   const TDecimal& dVNF) const;
  virtual std::string ManterValAprox(const TNFe& aNFE, int inItem) const;

  bool ManterColunaDesconto(const TDecimal& Value) const;
  std::string ManterProtocolo(const TNFe& aNFE) const;
  std::string ManterSuframa(const TNFe& aNFE) const;
  std::string ManterPagamentos(const TNFe& aNFE) const;
  std::string ManterInformacoesDadosAdicionais(const TNFe& aNFE) const;

 protected:
  std::string NomeClasse() const override { return "TZUZaNFeDANFEClass"; }

 private:
  // This mode also picks the base for the percentage shown on each item by ManterValAprox.
  TpcnPercentualTributos FTributosPercentual = TpcnPercentualTributos::ptValorProdutos;
  // Stays 0 in every mode but ptPersonalizado; both setters keep to this.
  double FTributosPercentualPersonalizado = 0;
};
