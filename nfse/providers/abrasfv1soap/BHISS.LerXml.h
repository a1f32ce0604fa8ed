#pragma once
// The BHISS reader: the ABRASF 1.00 reader, a stray "&>" of the server read as a blank. CIGA's
// is the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

class TNFSeR_BHISS : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

 protected:
  std::string NormalizarEntidades(const std::string& ATexto) override;
};

class TNFSeR_CIGA : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
