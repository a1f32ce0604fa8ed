#pragma once
// The writers of this folder but ISSGoiania's: the ABRASF 2 RPS under each provider's rules.

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/frame/Classes.h"

// Futurize and GovDigital: the ABRASF 2 rules as they are.
class TNFSeW_Futurize202 final : public TEscritorRegras<TNFSeW_Futurize202, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_GovDigital200 final : public TEscritorRegras<TNFSeW_GovDigital200, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// GestaoISS: the item code by its digits; the rate always for an issuer in the Simples Nacional
// (the writer is made for one note, so the rule stays on it).
class TNFSeW_GestaoISS202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_GestaoISS202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_GestaoISS202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_GestaoISS202"; }
  bool GerarXml() override {
    if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
    return TNFSeW_ABRASFv2::GerarXml();
  }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  }
};

// Giss: the RPS in GISS's types namespace (prefix "tipos"), rates in the four decimals of its
// package, every value of the services written as its published example writes them (zeros
// too), the taker as TomadorServico with an address abroad, no country codes.
class TNFSeW_Giss204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Giss204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Giss204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Giss204"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    PrefixoPadrao = "tipos";
    FormatoAliq = TZUZaTipoCampo::tcDe4;
    NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
    NrOcorrValorIr = NrOcorrValorCsll = NrOcorrOutrasRet = NrOcorrValorIss = 1;
    NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = 1;
    GerarEnderecoExterior = true;
    NrOcorrNIFTomador = 0;
    NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
    TagTomador = "TomadorServico";
  }
};

// Etherium 2.03: the item code with its dot, rates in two decimals.
class TNFSeW_Etherium203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Etherium203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Etherium203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Etherium203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
    FormatoAliq = TZUZaTipoCampo::tcDe2;
  }
};

// Etherium 2.04: rates in two decimals and always, the taker as TomadorServico with its CEP
// always, its NIF and the complementary information when filled, no taker country code.
class TNFSeW_Etherium204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Etherium204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Etherium204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Etherium204"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    NrOcorrInformacoesComplemetares = 0;
    NrOcorrNIFTomador = 0;
    NrOcorrCepTomador = 1;
    NrOcorrAliquota = 1;
    NrOcorrCodigoPaisTomador = -1;
    TagTomador = "TomadorServico";
    GerarEnderecoExterior = true;
  }
};

// Fiorilli: the competence as a date, no taker country code.
class TNFSeW_Fiorilli200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Fiorilli200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Fiorilli200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Fiorilli200"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoCompetencia = TZUZaTipoCampo::tcDat;
    NrOcorrCodigoPaisTomador = -1;
  }
};

// Fisco: rates in two decimals.
class TNFSeW_Fisco203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Fisco203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Fisco203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Fisco203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
  }
};
