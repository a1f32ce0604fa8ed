#pragma once
// EZEVaVArException: the one error the DF-e core and every document component built on it raise
// for configuration and local faults. what() is the operator-facing Portuguese text, unchanged.
// Tratado() is true when the component's log handler already dealt with the error (the message
// need not be shown again); the operation has failed all the same.

#include <stdexcept>
#include <string>

class EZEVaVArException : public std::runtime_error {
 public:
  explicit EZEVaVArException(const std::string& Msg) : std::runtime_error(Msg) {}
  // The second argument is ignored; kept so callers written for the two-argument form compile.
  EZEVaVArException(const std::string& Msg, int /*Dummy*/) : std::runtime_error(Msg) {}

  static EZEVaVArException CreateDef(const std::string& Msg, int Dummy = 0) {
    return EZEVaVArException(Msg, Dummy);
  }

  bool Tratado() const { return FTratado; }
  void SetTratado(bool AValue) { FTratado = AValue; }

 private:
  bool FTratado = false;
};
