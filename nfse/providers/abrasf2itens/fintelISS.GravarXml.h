#pragma once
// The fintelISS RPS. 2.00: the ABRASF 2 RPS with the rate and the service's country always and
// the payment date when filled. 2.02: one Servico per service item inside ListaServicos (the
// item's values and description, the note's codes), the retained taxes and totals in
// ValoresServico, no Servico group of the note, the taker as TomadorServico, dates with their
// time, and the identifier "rps" + number + series on the Rps element.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_fintelISS200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_fintelISS200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_fintelISS200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_fintelISS200"; }

 protected:
  void DefinirRegrasEscrita() override;
};

class TNFSeW_fintelISS202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_fintelISS202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_fintelISS202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_fintelISS202"; }

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
  No EscreverServico() override { return nullptr; }
  No EscreverListaServicos() override;
  TListaNos EscreverServicosDaLista() override;
  TListaNos EscreverValoresItem(int AIndice) override;
  No EscreverValoresServico() override;
};
