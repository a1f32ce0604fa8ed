#pragma once
// The EloTech reader: the ABRASF 2 reader, with the note's items (and their deduction data) read
// from ListaItensServico.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_EloTech203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_EloTech203"; }

 protected:
  void ObterListaServicos(No ANode) override;
  void ObterServicosDaLista(No ANode) override;
  void LerDadosDeducao(No ANode, TDadosDeducao& ADeducao);
};
