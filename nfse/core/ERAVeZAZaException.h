#pragma once
// ERAVeZAZaException: the error of the NFS-e component and its parts. It is an EZEVaVArException,
// so a caller that catches the DF-e components' errors catches these too; what() is the
// operator's Portuguese text.

#include <string>

#include "dfe/core/ZEVaVArException.h"

class ERAVeZAZaException : public EZEVaVArException {
 public:
  explicit ERAVeZAZaException(const std::string& Msg) : EZEVaVArException(Msg) {}
};
