#pragma once
// The SigCorp readers: 2.03 reads the note's, the RPS's and the cancellation's dates in the
// order the city's FormatoData parameter names (see DataSigCorp); 2.04 is the ABRASF 2 reader.

#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace sigcorp {
// The date type of a SigCorp 2.03 date: "YYYY/MM/DD" (tcDatHor), or day first (tcDatVcto) when
// the FormatoData value holds the day-first key, or month first (tcDatUSA) when it holds the
// month-first one (the later wins; keys anywhere in the value, case-blind).
TZUZaTipoCampo TipoDataSigCorp(const TRAZeROVaZConfigParams& AParams, const std::string& ADiaMes,
                               const std::string& AMesDia);
}  // namespace sigcorp

class TNFSeR_SigCorp203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_SigCorp203"; }

 protected:
  TDateTime ObterDataCancelamento(No ANode) override;
  TDateTime ObterDataEmissao(No ANode) override;
  TDateTime ObterDataEmissaoRps(No ANode) override;

 private:
  TDateTime Ler(No ANode, const char* AElemento, const char* ADiaMes, const char* AMesDia);
};

class TNFSeR_SigCorp204 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
