/*
 * Gives each provider layout a reader type of its own, which the provider classes name beside
 * their writer and client as template arguments. The base follows the layout: 1.x readers extend
 * the ABRASF 1 reader, 2.x readers the ABRASF 2 one. They inherit the constructors and override
 * nothing, so a change in either base reaches all the readers built on it, while a provider's own
 * reading rule belongs in its class here.
 */
#pragma once
// The readers of this folder's providers: the ABRASF 1 or 2 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

// Serves layouts 1.00 and 1.01 alike, because the 1.01 provider derives from the 1.00 provider and
// names no reader of its own.
class TNFSeR_Abaco : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_Abaco204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SilTecnologia : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_SilTecnologia203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Tributus204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Virtual202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
// Extends the ABRASF 2 reader directly, whereas the 2.01 writer extends the 2.00 writer: a rule
// added to TNFSeR_VersaTecnologia200 would reach neither this reader nor the 2.02 one.
class TNFSeR_VersaTecnologia201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SSInformatica203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Sudoeste202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SystemPro201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Sintese204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SisPMJP202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Sistemas4R200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_TcheInfo204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SysISS202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Tiplan : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
class TNFSeR_Tiplan203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
