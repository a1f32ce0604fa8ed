#pragma once
// TDBConnection: the connection to the suite's Firebird database, through Qt Sql's Firebird
// driver. A location is a local file path (served by the embedded engine in this process, no
// server needed) or "host:path" / "host/port:path" (a Firebird server). The connection always
// talks UTF-8 to the engine, which converts to and from the WIN1252 columns, so every text inside
// the program is UTF-8.
//
// Transactions: without StartTransaction every statement commits on its own; between
// StartTransaction and Commit/Rollback every statement of this connection runs in that one
// transaction. Failures raise EDatabaseError with the driver's message; Open never leaves a half
// open connection behind.

#include <memory>
#include <string>

#include "platform/data/TDBValue.h"

class QSqlDatabase;

class TDBConnection {
 public:
  TDBConnection();
  ~TDBConnection();
  TDBConnection(const TDBConnection&) = delete;
  TDBConnection& operator=(const TDBConnection&) = delete;

  // The five connection parameters, as the suite's connection routine sets them.
  std::string User_Name;
  std::string Password;
  std::string Database;               // location
  std::string CharacterSet = "UTF8";  // connection character set
  std::string Role;

  void Open();   // raises EDatabaseError with the driver's message
  void Close();  // also rolls back an open transaction
  bool Connected() const;

  void StartTransaction();  // raises when one is already open
  void Commit();
  void Rollback();
  bool InTransaction() const { return inTransaction_; }
  // Counts the transactions started on this connection: a statement prepared in one is tied to
  // it by the driver (TSQLPreparado).
  unsigned long TransactionNumber() const { return transactionNumber_; }

  // Savepoints inside the open transaction (used to undo one unit of work only).
  void Savepoint(const std::string& name);
  void RollbackToSavepoint(const std::string& name);
  void ReleaseSavepoint(const std::string& name);

  // The Qt connection (for the query helpers of this folder).
  QSqlDatabase Handle() const;

  // Sets up this process for the embedded engine: the lock folder per user (FIREBIRD_LOCK, unless
  // already set) so that no root-owned folder is needed, and, unless FIREBIRD is already set, an
  // engine configuration in that folder with ServerMode SuperClassic, so that several processes
  // (the main program, the e-mail programs, the updater) open the same database file at once.
  // Called by Open and CreateDatabase before the engine's first use; idempotent. Returns the
  // lock folder in use.
  static std::string ConfigureEmbeddedEngine();

  // Creates an empty database at the location (local file or server), dialect 3, default
  // character set WIN1252. Raises EDatabaseError with the engine's message (for example when
  // the file exists already). Without forced writes the engine leaves flushing to the system:
  // for throw-away databases of tests only.
  static void CreateDatabase(const std::string& location, const std::string& user,
                             const std::string& password, bool forcedWrites = true);

  // True when the location names a server ("host:path", "host/port:path").
  static bool IsRemoteLocation(const std::string& location);

 private:
  std::string name_;  // the Qt connection name, unique per object
  bool inTransaction_ = false;
  unsigned long transactionNumber_ = 0;
};
