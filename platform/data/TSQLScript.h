#pragma once
// TSQLScript: the script runner of the data layer. Split gives the statements of an SQL
// script as the engine's database tool reads them: statements end with the terminator (";" at
// first); "SET TERM <new> <old>" changes it so that procedure and block bodies can hold ";".
// Comments ("--", "/* */") and quoted texts never end a statement. Control commands of the tool
// (SET AUTODDL, SET NAMES, SET SQL DIALECT) are dropped; a script that commits or rolls back on its
// own cannot run as one transaction and is refused with ESQLScript.

#include <stdexcept>
#include <string>
#include <vector>

class ESQLScript : public std::runtime_error {
 public:
  explicit ESQLScript(const std::string& msg) : std::runtime_error(msg) {}
};

class TDBConnection;

class TSQLScript {
 public:
  static std::vector<std::string> Split(const std::string& text);
  // Runs every statement of the text in order on the connection's current transaction (or each
  // on its own without one); the first failure raises EDatabaseError and stops.
  static void Execute(TDBConnection& c, const std::string& text);
};
