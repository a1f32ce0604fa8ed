#pragma once
// Tdm of the Pirelmo program: its connection to the suite's database and the company's e-mail
// account. It only reads the database.

#include <string>

#include "app/core/uContaEmail.h"
#include "platform/data/TDBConnection.h"

namespace pirelmo {

class Tdm {
 public:
  TDBConnection FDConexao;
  TContaEmail cdsConfigEmail;

  // The company's name (EMP_RAZAO), the test message's sender name.
  std::string NomeEmpresa;

  // Loads the company's account and name; true when a row exists and the account is complete.
  bool CarregaDadosConfiguracao(const std::string& idEmpresa);
};

}  // namespace pirelmo
