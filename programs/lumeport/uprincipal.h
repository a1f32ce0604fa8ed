#pragma once
// TfrmPrincipal of the Lumeport program: the run, without a window. It reads the database
// location from the suite's settings, loads the one record its arguments name, e-mails that
// record's XML and PDF to the addresses gathered for it, and answers the exit status.
//
// Arguments (as the main program passes them, one value each): the record id; a value that is
// not used; an address or "-"; "TRUE" for a correction letter. Argument 4 "TRUE" (exactly)
// selects the correction letter; otherwise an argument 3 that is not only "-" selects the
// imported invoice, sent to that address; otherwise the invoice.
//
// Every failure writes one line beginning "Erro. " through `OnErro` (standard error and the
// program's log file by default); the password never appears in it.

#include <functional>
#include <string>
#include <vector>

#include "programs/lumeport/udm.h"

namespace lumeport {

// The exit status of the program, one per outcome.
enum TCodigoSaida : int {
  csEnviado = 0,              // every message was delivered
  csErro = 1,                 // any other failure (a report, a file, a query)
  csNadaAEnviar = 2,          // no complete account, no recipient, no document to send
  csIdInvalido = 3,           // the record id is not a number
  csRegistroAusente = 4,      // no record with that id
  csLoginRecusado = 5,        // the mail server refused the login
  csServidorInacessivel = 6,  // the mail server could not be reached or verified
  csEnvioRecusado = 7,        // the server refused a message after the login
  csBancoInacessivel = 8,     // the database could not be opened
};

class TfrmPrincipal {
 public:
  TfrmPrincipal();
  Tdm dm;
  // Where the error lines go.
  std::function<void(const std::string&)> OnErro;

  // The whole run; `args` without the program's name.
  int Executa(const std::vector<std::string>& args);

  // The default error output: the standard error and "Log/Lumeport.log" in the program folder.
  static void EscreveErro(const std::string& linha);

 private:
  int Carrega(const std::vector<std::string>& args);
  void Conecta(const std::string& caminho);
  void Erro(const std::string& linha) {
    if (OnErro) OnErro(linha);
  }
};

}  // namespace lumeport
