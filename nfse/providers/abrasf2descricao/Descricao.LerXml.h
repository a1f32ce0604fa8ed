/*
 * Gives the readers' side of eight providers one type apiece, each taking over the ABRASF 2
 * reader's constructors and adding no rule, so that a provider's factory template has a class to
 * name and a reading rule for one of them can be added without touching the others.
 */
#pragma once
// The readers of this folder but ISSGoiania's: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"

class TNFSeR_Futurize202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_GestaoISS202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Giss204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_GovDigital200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Etherium203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Etherium204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Fiorilli200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Fisco203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
