/*
 * Gives each provider of the folder a reader type of its own that inherits the constructors of
 * TNFSeR_ABRASFv2 and adds no field or override, so the reading rules are the base's for all of
 * them.
 */
#pragma once
// The readers of this folder's providers: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

// A class and not an alias: an override added here would change this provider's reading and leave
// the others alone.
class TNFSeR_ISSJoinville204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Libre204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSCamacari201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSPortoVelho200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
// MegaSoft needs special rules only for writing; its replies go through the common reader.
class TNFSeR_MegaSoft200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Mitra200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ModernizacaoPublica202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSDigital200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSe201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSVitoria200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_Link3200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
