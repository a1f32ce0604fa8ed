#pragma once
// TNFSeW_Equiplano: one TNFSe as Equiplano's RPS "rps": identification, taxation, the taker
// (only with document and name), one servico per service line (the note's totals when it has
// fewer than two items), the totals and the withholdings. Rates are written in percent.
// Writing sets NFSe.InfID.ID to the digits of the RPS number and its series. Bad values, a
// service code that cannot be split into item and sub-item among them, become alerts.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace equiplano {
// The dialect's namespace (the default namespace of the RPS and of the NFS-e built from a
// reply) and the namespace of the service's SOAP operations.
inline constexpr const char* kEsquema = "http://www.equiplano.com.br/esnfs";
inline constexpr const char* kServico = "http://www.equiplano.com.br/enfsws/services";

// A service code split into item and sub-item ("1.01" gives 1 and 1, "14.01" 14 and 1); false
// when its digits make a number below 10, which has no sub-item.
bool DividirCodigoServico(const std::string& ACodigo, int& AItem, int& ASubItem);
}  // namespace equiplano

class TNFSeW_Equiplano : public TNFSeWClass {
 public:
  TNFSeW_Equiplano(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Equiplano"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor,
           const std::string& ADescricao = "");
  No Valor(const std::string& ATag, int AMax, const TDecimal& AValor);
  No EscreverTomador();
  No EscreverServico(const std::string& ACodigo, const TDecimal& AValor, const TDecimal& AAliquota,
                     const TDecimal& ABase, const TDecimal& AIss, const std::string& ADescricao);
  No EscreverServicos();
  No EscreverRetencoes();
};
