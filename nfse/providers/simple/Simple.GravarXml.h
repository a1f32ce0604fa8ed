#pragma once
// TNFSeW_Simple: one TNFSe as Simple's "Nota": the RPS, its totals, the taker (tTomador), the
// items (tItens) and the remarks in up to ten slices of 100 characters (sObservacao1 to 10).

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace simple {
// The most characters of remarks the ten slices carry.
inline constexpr size_t kMaxObservacao = 1000;
// The characters of a UTF-8 text.
size_t Caracteres(const std::string& ATexto);
}  // namespace simple

class TNFSeW_Simple : public TNFSeWClass {
 public:
  TNFSeW_Simple(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Simple"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(TZUZaTipoCampo ATipo, const char* AId, const std::string& ATag, int AMin, int AMax,
           int AOcorr, const TValorCampo& AValor, const std::string& ADescricao = "");
  No EscreverTomador();
  No EscreverItens();
};
