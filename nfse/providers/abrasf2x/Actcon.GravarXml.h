#pragma once
// The Actcon RPS: 2.01 with dates only and the taker as TomadorServico; 2.02 with the emission's
// time of day (unless the city's "DataEmissao" parameter asks for a date), rates as fractions and
// the taker as Tomador.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Actcon200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Actcon200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Actcon200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Actcon200"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDat;
    TagTomador = "TomadorServico";
  }
};

class TNFSeW_Actcon201 : public TNFSeW_Actcon200 {
 public:
  using TNFSeW_Actcon200::TNFSeW_Actcon200;
  std::string NomeClasse() const override { return "TNFSeW_Actcon201"; }
};

class TNFSeW_Actcon202 : public TNFSeW_Actcon200 {
 public:
  TNFSeW_Actcon202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_Actcon200(std::move(AOwner), ANFSe) {
    TNFSeW_Actcon202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Actcon202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_Actcon200::DefinirRegrasEscrita();
    const bool data =
        FpAOwner && FpAOwner->ConfigGeral().Params.ParamTemValor("DataEmissao", "Date");
    FormatoEmissao = data ? TZUZaTipoCampo::tcDat : TZUZaTipoCampo::tcDatHor;
    FormatoCompetencia = TZUZaTipoCampo::tcDat;
    DivAliq100 = true;
    TagTomador = "Tomador";
  }
};
