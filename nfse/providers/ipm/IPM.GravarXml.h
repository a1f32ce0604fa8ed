#pragma once
// TNFSeW_IPM: one TNFSe as IPM's own document (root "nfse", no namespace): the RPS, the note
// (values with a decimal comma), the issuer, the taker (domestic or foreign), the items, the
// free fields and the payment. Version 1.00 marks a homologation note with "nfse_teste";
// TNFSeW_IPM101 instead carries the RPS number in the root's identifier attribute and writes the
// activity code when the city asks for it (parameter GerarTag). Bad values become alerts; the
// writer raises nothing of its own.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

namespace ipm {
// The layout's codes: yes/no ("1"/"0"; "S"/"N" read too), payment ("1".."5").
std::string SimNaoToStr(TnfseSimNao t);
TnfseSimNao StrToSimNao(bool& ok, const std::string& s);
std::string CondicaoToStr(TnfseCondicaoPagamento t);
TnfseCondicaoPagamento StrToCondicao(const std::string& s);
// "dd/mm/yyyy" with an optional " hh:mm:ss"; the zero date when it is no such text.
TDateTime DataHora(const std::string& ATexto);
// The TOM code of a 7-digit IBGE code held as text (not a number: 0).
std::string Siafi(const std::string& AIbge);
}  // namespace ipm

class TNFSeW_IPM : public TNFSeWClass {
 public:
  TNFSeW_IPM(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {
    TNFSeW_IPM::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_IPM"; }
  bool GerarXml() override;
  // More items, free fields or instalments than this are still written, with an alert.
  static constexpr int kMaxOcorrencias = 10;

 protected:
  void DefinirRegrasEscrita() override;
  bool FpGerarID = false;
  int FpNrOcorrTagsTomador = 1;
  int FpNrOcorrCodigoAtividade = -1;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(const std::string& ATag, int AOcorr, const TDecimal& AValor,
           const std::string& ADescricao = "", TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2);
  No EscreverRps();
  No EscreverNf();
  No EscreverPrestador();
  No EscreverTomador();
  No EscreverItens();
  No EscreverGenericos();
  No EscreverFormaPagamento();
  void AlertarOcorrencias(int AQuantas, const std::string& ATag);
};

class TNFSeW_IPM101 : public TNFSeW_IPM {
 public:
  TNFSeW_IPM101(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_IPM(std::move(AOwner), ANFSe) {
    TNFSeW_IPM101::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_IPM101"; }

 protected:
  void DefinirRegrasEscrita() override;
};

// TNFSeW_IPM204: the ABRASF 2.04 RPS of IPM's cities on that version (rates with 2 decimals, the
// taker as TomadorServico, a foreign taker's exterior address, no country code).
class TNFSeW_IPM204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_IPM204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_IPM204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_IPM204"; }

 protected:
  void DefinirRegrasEscrita() override;
};
