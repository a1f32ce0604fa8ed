#pragma once
// The framework's connections over the suite's one data layer.
//
// TKvConexao: a connection as the framework's builders configure it, in the terms of the
// data-access layers its callers know: connection and driver names, login prompt, the parameter
// list in the order it was written, and the name of a pooled connection definition. Open reads
// the Firebird entries of the list (Database, User_Name, Password) or takes a connection of the
// named definition from the manager's pool; Close hands a pooled one back. The connection is
// always UTF8 (the engine converts to the WIN1252 columns); other drivers (SQL Server) have no
// client here and raise EDatabaseError("Driver <name> não disponível neste sistema.").
//
// TKvTransacao: a transaction of its own on a connection (the connection runs one at a time).
//
// TFDManager: the process's connection manager, with its named connection definitions and their
// pools. A definition lists no password: its connections log in with the suite's account and the
// protected password of the settings (TacUtils), read at each connect. Idle connections are kept
// per thread (a connection is used by the thread that opened it) and closed when they have been
// idle longer than POOL_ExpireTimeout; POOL_MaximumItems (above 0) bounds the connections of a
// definition in use at once.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/TDBConnection.h"

class TKvConexao {
 public:
  TKvConexao() = default;
  ~TKvConexao();
  TKvConexao(const TKvConexao&) = delete;
  TKvConexao& operator=(const TKvConexao&) = delete;

  std::string ConnectionName;
  std::string DriverName;
  std::string ConnectionDefName;  // with Pooled: the manager's definition
  bool Pooled = false;
  bool LoginPrompt = true;
  bool KeepConnection = true;
  bool AutoCommit = true;           // statements outside a transaction commit on their own
  std::vector<std::string> Params;  // "Name=Value"

  // The value of the first entry of that name ("" when there is none).
  std::string Param(const std::string& nome) const;

  void Open();  // raises EDatabaseError
  void Close();
  bool Connected() const;
  // The open connection; null while closed.
  TDBConnection* Conexao() const { return db_.get(); }

 private:
  std::unique_ptr<TDBConnection> db_;
  std::string definicao_;  // the definition it came from, when pooled
};

class TKvTransacao {
 public:
  explicit TKvTransacao(TDBConnection* conexao = nullptr) : Connection(conexao) {}
  ~TKvTransacao();
  TKvTransacao(const TKvTransacao&) = delete;
  TKvTransacao& operator=(const TKvTransacao&) = delete;

  TDBConnection* Connection;
  void StartTransaction();
  void Commit();
  void Rollback();
  bool Active() const;

 private:
  bool iniciada_ = false;
};

class TFDManager {
 public:
  static TFDManager& Instancia();

  bool AutoLoadDefs = true;       // connection-definition files: none are read here
  bool AutoCommitUpdates = true;  // the manager's update option
  // Raises EDatabaseError("Definição de conexão já registrada: <name>.").
  void AddConnectionDef(const std::string& nome, const std::string& driver,
                        const std::vector<std::string>& params);
  bool IsConnectionDef(const std::string& nome) const;
  std::vector<std::string> ConnectionDefParams(const std::string& nome) const;
  void SetActive(bool ativo);
  bool Active() const;

  // A connection of the definition: an idle one of this thread, or a new one. Raises
  // EDatabaseError when the definition is unknown, the manager is not active, the pool is full
  // or the connection cannot be made.
  std::unique_ptr<TDBConnection> Obtem(const std::string& nome);
  // Back to the pool (an open transaction is rolled back first).
  void Devolve(const std::string& nome, std::unique_ptr<TDBConnection> c);
  // Idle connections of the definition (of every thread).
  int Ociosas(const std::string& nome) const;
  // Closes every idle connection and forgets every definition (the end of a test).
  void Fecha();

 private:
  struct TDefinicao {
    std::string driver;
    std::vector<std::string> params;
    int emUso = 0;
  };
  struct TOciosa {
    std::unique_ptr<TDBConnection> c;
    std::thread::id thread;
    std::chrono::steady_clock::time_point desde;
  };
  mutable std::mutex mutex_;
  std::map<std::string, TDefinicao> defs_;
  std::map<std::string, std::vector<TOciosa>> ociosas_;
  bool ativo_ = false;
};
