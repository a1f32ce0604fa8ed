/*
 * Gives each of the six providers a reader type of its own over TNFSeR_ABRASFv1. Only the
 * constructors are inherited and nothing is overridden, so a change in the base reader reaches all
 * six.
 */
#pragma once
// The readers of the six providers: the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

class TNFSeR_ISSSalvador : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_ISSSJP : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_Lexsom : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_MetropolisWeb : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_SpeedGov : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_Tinus : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
