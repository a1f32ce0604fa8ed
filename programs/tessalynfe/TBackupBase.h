#pragma once
// TBackupBase: the backup taken when the main window closes, through the database engine's own
// online backup (the services manager, as gbak does), never a copy of the open file: one
// consistent snapshot of what was committed when it started, while other programs keep writing.
// The engine streams it to this program, which writes it in the destination folder (on this PC
// also when the database is on a server) as "TessalyNFe_<yyyyMMdd_HHmmss>.fbk".
//
// Executa raises EBackupBase with the engine's message when the backup cannot be taken; a
// partial backup file is removed.

#include <stdexcept>
#include <string>

class EBackupBase : public std::runtime_error {
 public:
  explicit EBackupBase(const std::string& msg) : std::runtime_error(msg) {}
};

class TBackupBase {
 public:
  // `local` is the database location as connected to (a file, or "host:path"); returns the
  // backup file written.
  static std::string Executa(const std::string& local, const std::string& pastaDestino,
                             const std::string& usuario, const std::string& senha);
};
