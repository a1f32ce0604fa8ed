#pragma once
// TNFSeW_CTA200: one TNFSe as CTA's RPS (root "Rps", no namespace): the RPS identification,
// exactly five service lines (the note's first five items, the rest zero), the totals, the
// tax information, the withholdings, the remarks, the taker and the taker's address. A line's
// quantity keeps its fraction ("1.5"); its total is quantity times unit value, and the totals'
// ValorTotalDosServicos is the sum of the five. Bad values become alerts; nothing raises.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace cta {
// The layout's codes of the taxation type ("0" to "5"; empty for export) and of the taker
// ("1" a company, "2" a person, empty when unidentified).
std::string TipoTributacaoToStr(TTipoTributacaoRPS t);
TTipoTributacaoRPS StrToTipoTributacao(bool& ok, const std::string& s);
std::string TipoTomadorToStr(TTipoPessoa t);
TTipoPessoa StrToTipoTomador(bool& ok, const std::string& s);
// A quantity as the layout writes it: whole numbers without decimals, a fraction with its
// significant decimals and a point.
std::string Quantidade(const TDecimal& AQuantidade);
}  // namespace cta

class TNFSeW_CTA200 : public TNFSeWClass {
 public:
  TNFSeW_CTA200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_CTA200"; }
  bool GerarXml() override;
  static constexpr int kServicos = 5;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(const std::string& ATag, int AMax, const TDecimal& AValor,
           const std::string& ADescricao = "");
  No EscreverIdentificacaoRps();
  No EscreverServico(int ANumero);
  No EscreverValores();
  No EscreverInformacoes();
  No EscreverRetencoes();
  No EscreverTomador();
  No EscreverEndereco();
  TDecimal FpValorTotalDosServicos;
};
