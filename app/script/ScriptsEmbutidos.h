#pragma once
// The database scripts the programs carry inside them (Script/*.sql at build time): a program
// whose folder lost its Script/ files can still build its database whole.

#include <string>
#include <vector>

namespace script {

struct TScriptEmbutido {
  std::string Nome;   // the file's name, "0001_colacao_padrao.sql"
  std::string Texto;  // its text, UTF-8
};

// In name order; the same every call.
const std::vector<TScriptEmbutido>& ScriptsEmbutidos();

}  // namespace script
