#pragma once
// Tdm of the Script program: its connection to the suite's database and the application of the
// update scripts. Every step is reported through the log callback with the program's texts.
//
// A script file runs in one transaction: when one of its statements fails, the whole file is
// rolled back, the failure is logged with the file's name and the engine's message, and the
// file stays for a later run, and so do the files after it; a file that ran is deleted. Only
// ordinary "*.sql" files of the program's own "Script" folder run, in name order. The scripts
// are written so that running one again changes nothing.

#include <functional>
#include <string>

#include "platform/data/TDBConnection.h"

namespace script {

class Tdm {
 public:
  using TLog = std::function<void(const std::string&)>;
  explicit Tdm(TLog log) : log_(std::move(log)) {}

  TDBConnection FDConexao;

  // Connects to the location of the suite's settings; with none set (or that one set), to the
  // default file "Base/TessalyNFe.fdb" beside the program, which is created when missing. False
  // when no connection could be made.
  bool VerificaConexaoBancoDados();

  // Applies the script files up to the first that fails; returns 1 after a failure, else 0.
  int ExecutaScripts();
  // The same for a new database of the main program: the folder's files and, for every name
  // the folder lacks, the script the program carries (ScriptsEmbutidos.h), all in name order; a
  // folder emptied by an earlier update still builds the database whole.
  int ExecutaScriptsDoPrograma();
  // One file; true when it ran and was deleted.
  bool ExecutaArquivo(const std::string& caminho);

  std::string PastaScripts() const;

 private:
  void Log(const std::string& s) {
    if (log_) log_(s);
  }
  // One script's statements in one transaction; true when they all ran.
  bool ExecutaTexto(const std::string& nome, const std::string& texto);
  TLog log_;
};

}  // namespace script
