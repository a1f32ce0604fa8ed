#pragma once
// TNFSeW_AssessorPublico: one TNFSe as AssessorPublico's RPS "NOTA" (upper case, no namespace,
// "." as the decimal separator): the note's values, the taker, the federal taxes with their
// withholding flags and one SERVICO per service item. Bad values become alerts.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

namespace assessorpublico {
// "dd/MM/yyyy" and "hh:nn:ss" of a moment; empty for no date.
std::string DataBR(const TDateTime& AData);
std::string Hora(const TDateTime& AData);
}  // namespace assessorpublico

class TNFSeW_AssessorPublico : public TNFSeWClass {
 public:
  TNFSeW_AssessorPublico(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_AssessorPublico"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Campo(const std::string& ATag, int AMax, const std::string& AValor);
  No Valor(const std::string& ATag, int AMax, const TDecimal& AValor,
           TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2);
  No EscreverGrupoServicos();
};
