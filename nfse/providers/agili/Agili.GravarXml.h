#pragma once
// TNFSeW_Agili: one TNFSe as Agili's RPS: "Rps" in the provider's namespace holding
// "InfDeclaracaoPrestacaoServico" (the issuer with its digital key, the RPS, the taker, the
// intermediary, the construction, the tax regime and retention codes, the totals and one
// "DadosServico" per item). The city parameters name the economic-activity element
// ("NomeTagAtividadeEconomica") and may drop the items' CNAE or service item ("NaoGerarTag").
// Codes are the provider's (Agili.Provider). Bad values become alerts; nothing raises.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace agili {
// "62.0.1-5.01" for seven digits, the digits as they are otherwise.
std::string FormatarCnae(const std::string& ACodigo);
// The digits as a whole number, a point before its last two digits (1401 -> "14.01", 7 -> "7").
std::string FormatarItemLei116(const std::string& ACodigo);
// The element of the economic activity when a city names none.
inline constexpr const char* kAtividadePadrao = "CodigoAtividadeEconomica";
}  // namespace agili

class TNFSeW_Agili : public TNFSeWClass {
 public:
  TNFSeW_Agili(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {
    TNFSeW_Agili::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Agili"; }
  bool GerarXml() override;
  static constexpr int kMaxServicos = 10;

 protected:
  void DefinirRegrasEscrita() override;
  std::string FpAtividadeEconomica;
  int FpNrOcorrCodigoCnae = 1;
  int FpNrOcorrItemLei116 = 1;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(const std::string& ATag, int AMax, int AOcorr, const TDecimal& AValor,
           TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2);
  // "Codigo" with the code and "Descricao", which is never written.
  No Codigo(const std::string& AGrupo, const std::string& ACodigo);
  No EscreverPrestador();
  No EscreverRps();
  No EscreverTomador();
  No EscreverEndereco();
  No EscreverPais();
  No EscreverIntermediario();
  No EscreverConstrucaoCivil();
  No EscreverMunicipioIncidencia();
  No EscreverServicos();
};
