#pragma once
// TNFSeW_EL: one TNFSe as the RPS of EL's own layout (version 1.00): "Rps" holding the
// identification, the issuer, the taker, the intermediary (IdentificacaoIntermediario, as EL's
// package names it), one Servico per service item, the totals and the substituted RPS. Rates are
// written as fractions (5 % as 0.0500). Writing sets NFSe.InfID.ID to the RPS identifier (the last
// 15 characters of the number's digits and the series, zeros in front). Bad values become alerts;
// the writer raises nothing of its own.
//
// TNFSeW_EL204: the ABRASF 2.04 RPS of EL's municipalities on that version.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_EL : public TNFSeWClass {
 public:
  TNFSeW_EL(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {
    TNFSeW_EL::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_EL"; }
  bool GerarXml() override;

  // The RPS identifier of a number and series; the Id of a substituted RPS keeps the first 15
  // characters instead.
  static std::string IdRps(const std::string& ANumero, const std::string& ASerie);
  static std::string IdRpsSubstituido(const std::string& ANumero, const std::string& ASerie);
  // More items than this are still written, with an alert.
  static constexpr int kMaxServicos = 50;

 protected:
  void DefinirRegrasEscrita() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADescricao = "");
  No Decimal(TZUZaTipoCampo ATipo, const std::string& ATag, int AOcorr, const TDecimal& AValor);
  No EscreverIdentificacaoRps();
  No EscreverIdentificacao(const std::string& AElemento, const TIdentificacao& AId);
  No EscreverEndereco(const TEndereco& AEndereco);
  No EscreverContato(const TContato& AContato);
  No EscreverDadosPrestador();
  No EscreverDadosTomador();
  No EscreverIntermediarioServico();
  No EscreverServicos();
  No EscreverValores();
  No EscreverRpsSubstituido();
};

class TNFSeW_EL204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_EL204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_EL204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_EL204"; }

 protected:
  void DefinirRegrasEscrita() override;
};
