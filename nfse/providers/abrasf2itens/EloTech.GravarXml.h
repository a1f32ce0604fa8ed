#pragma once
// The EloTech RPS: ABRASF 2.03 whose Servico ends with the note's items (ListaItensServico, each
// item with its deduction data), the service item and CNAE only per item, no identifier on the
// declaration, the retained taxes with their rates always.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Elotech203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Elotech203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Elotech203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Elotech203"; }

 protected:
  void DefinirRegrasEscrita() override;
  No EscreverListaItensServico() override;
  TListaNos EscreverItensServico() override;
  No EscreverDadosDeducao(const TDadosDeducao& ADeducao);
};
