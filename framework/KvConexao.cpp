/*
 * Opens database connections from Name=Value lists, directly or through a pool of named
 * definitions, and guards transactions on them. TKvConexao borrows from TFDManager on Open and
 * must give the connection back on Close, since the manager counts those in use. The manager's
 * maps and active flag are shared by all threads under one mutex, which is released before a
 * connection is opened, rolled back or closed.
 */
#include "framework/KvConexao.h"

#include <algorithm>

#include "app/core/acClassUtils.h"
#include "platform/ZUZaUtil.h"

namespace {

// Names match without regard to case, and the value is returned as written. The equals sign is
// part of the key, so asking for "User" does not match "User_Name=x".
std::string Valor(const std::vector<std::string>& params, const std::string& nome) {
  const std::string chave = Maiusculas(nome) + "=";
  for (const auto& p : params)
    if (Maiusculas(p.substr(0, chave.size())) == chave) return p.substr(chave.size());
  return "";
}

// A missing or unreadable number gives the default.
int Inteiro(const std::vector<std::string>& params, const std::string& nome, int padrao) {
  auto n = LerNumeroInteiro(Valor(params, nome), false);
  return n ? static_cast<int>(*n) : padrao;
}

bool Firebird(const std::string& driver) {
  const std::string d = Maiusculas(driver);
  return d == "FB" || d == "FIREBIRD";
}

// Opens the Firebird connection the list describes; the suite's account and protected password
// where the list names none.
std::unique_ptr<TDBConnection> Abre(const std::string& driver,
                                    const std::vector<std::string>& params) {
  if (!Firebird(driver))
    throw EDatabaseError("Driver " + driver + " não disponível neste sistema.");
  auto c = std::make_unique<TDBConnection>();
  c->Database = Valor(params, "Database");
  c->User_Name = Valor(params, "User_Name");
  c->Password = Valor(params, "Password");
  // Failures to obtain the account or password are rethrown as EDatabaseError, so callers handle
  // one type.
  try {
    if (c->User_Name.empty()) c->User_Name = TacUtils::UsuarioBanco();
    if (c->Password.empty()) c->Password = TacUtils::SenhaBanco();
  } catch (const std::exception& e) {
    throw EDatabaseError(e.what());
  }
  c->Open();
  return c;
}

}  // namespace

TKvConexao::~TKvConexao() { Close(); }

std::string TKvConexao::Param(const std::string& nome) const { return Valor(Params, nome); }

void TKvConexao::Open() {
  if (Connected()) return;
  if (Pooled && !ConnectionDefName.empty()) {
    db_ = TFDManager::Instancia().Obtem(ConnectionDefName);
    // Set only once the pool has delivered; a name here is what tells Close to return the
    // connection instead of destroying it.
    definicao_ = ConnectionDefName;
    return;
  }
  // The driver is looked up in the list as DriverID, then as DriverName, and last in the field.
  std::string driver = Param("DriverID");
  if (driver.empty()) driver = Param("DriverName");
  if (driver.empty()) driver = DriverName;
  db_ = Abre(driver, Params);
}

void TKvConexao::Close() {
  if (!db_) return;
  if (!definicao_.empty()) {
    TFDManager::Instancia().Devolve(definicao_, std::move(db_));
    // Cleared after the call, because Devolve receives this string by reference.
    definicao_.clear();
  } else {
    db_.reset();
  }
}

bool TKvConexao::Connected() const { return db_ && db_->Connected(); }

TKvTransacao::~TKvTransacao() {
  if (Active()) {
    // An exception leaving a destructor would end the program.
    try {
      Rollback();
    } catch (...) {
      // a lost connection has nothing left to undo
    }
  }
}

void TKvTransacao::StartTransaction() {
  if (!Connection) throw EDatabaseError("Transação sem conexão.");
  Connection->StartTransaction();
  // Marked only after the start succeeded, so a failed start leaves nothing to undo.
  iniciada_ = true;
}

void TKvTransacao::Commit() {
  if (!Active()) return;
  iniciada_ = false;
  Connection->Commit();
}

void TKvTransacao::Rollback() {
  if (!Active()) return;
  iniciada_ = false;
  Connection->Rollback();
}

// All three must hold: this object began a transaction, it has a connection, and that connection
// is still in one. Commit and Rollback therefore do nothing for a transaction this object did not
// start.
bool TKvTransacao::Active() const { return iniciada_ && Connection && Connection->InTransaction(); }

TFDManager& TFDManager::Instancia() {
  static TFDManager m;
  return m;
}

void TFDManager::AddConnectionDef(const std::string& nome, const std::string& driver,
                                  const std::vector<std::string>& params) {
  std::lock_guard<std::mutex> l(mutex_);
  if (defs_.count(nome)) throw EDatabaseError("Definição de conexão já registrada: " + nome + ".");
  defs_[nome] = {driver, params, 0};
}

bool TFDManager::IsConnectionDef(const std::string& nome) const {
  std::lock_guard<std::mutex> l(mutex_);
  return defs_.count(nome) > 0;
}

std::vector<std::string> TFDManager::ConnectionDefParams(const std::string& nome) const {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = defs_.find(nome);
  return it == defs_.end() ? std::vector<std::string>{} : it->second.params;
}

void TFDManager::SetActive(bool ativo) {
  std::lock_guard<std::mutex> l(mutex_);
  ativo_ = ativo;
}

bool TFDManager::Active() const {
  std::lock_guard<std::mutex> l(mutex_);
  return ativo_;
}

// Works in two stages: under the lock it clears expired connections, looks for an idle one and
// reserves a place; after the lock it connects if needed.
std::unique_ptr<TDBConnection> TFDManager::Obtem(const std::string& nome) {
  std::string driver;
  std::vector<std::string> params;
  std::vector<std::unique_ptr<TDBConnection>> vencidas;  // closed outside the lock
  std::unique_ptr<TDBConnection> achada;
  {
    std::lock_guard<std::mutex> l(mutex_);
    auto it = defs_.find(nome);
    if (it == defs_.end())
      throw EDatabaseError("Definição de conexão não encontrada: " + nome + ".");
    if (!ativo_) throw EDatabaseError("O gerenciador de conexões não está ativo.");
    const auto agora = std::chrono::steady_clock::now();
    const auto validade =
        std::chrono::milliseconds(Inteiro(it->second.params, "POOL_ExpireTimeout", 90000));
    auto& lista = ociosas_[nome];
    for (auto o = lista.begin(); o != lista.end();) {
      // Expiry applies to idle connections of every thread. With the default of 90000 ms, one idle
      // for 95 seconds is closed and one idle for 30 is kept.
      if (agora - o->desde > validade) {
        vencidas.push_back(std::move(o->c));
        o = lista.erase(o);
      } else if (!achada && o->thread == std::this_thread::get_id()) {
        achada = std::move(o->c);
        o = lista.erase(o);
      } else {
        ++o;
      }
    }
    // Zero, also the default, means no limit.
    const int maximo = Inteiro(it->second.params, "POOL_MaximumItems", 0);
    if (!achada && maximo > 0 && it->second.emUso >= maximo)
      throw EDatabaseError("O número máximo de conexões de " + nome + " foi atingido.");
    // Counted before connecting, so other threads already see the place as taken while this one
    // waits for the server.
    ++it->second.emUso;
    // Copied because the definition may be removed once the lock is released.
    driver = it->second.driver;
    params = it->second.params;
  }
  vencidas.clear();
  try {
    // An idle connection that has dropped is discarded and a new one takes its place.
    if (achada && achada->Connected()) return achada;
    return Abre(driver, params);
  } catch (...) {
    // Gives the reserved place back; the definition is looked up again because Fecha may have
    // removed it meanwhile.
    std::lock_guard<std::mutex> l(mutex_);
    if (auto it = defs_.find(nome); it != defs_.end()) --it->second.emUso;
    throw;
  }
}

void TFDManager::Devolve(const std::string& nome, std::unique_ptr<TDBConnection> c) {
  // The rollback runs before the lock is taken, so a slow server does not hold up other threads.
  if (c && c->InTransaction()) {
    try {
      c->Rollback();
    } catch (...) {
      c.reset();  // a connection that cannot end its transaction is not kept
    }
  }
  std::lock_guard<std::mutex> l(mutex_);
  auto it = defs_.find(nome);
  if (it == defs_.end()) return;  // forgotten meanwhile: the connection just closes
  // The count falls even when the connection is null or lost, as its place is free either way.
  --it->second.emUso;
  if (c && c->Connected())
    ociosas_[nome].push_back(
        {std::move(c), std::this_thread::get_id(), std::chrono::steady_clock::now()});
}

int TFDManager::Ociosas(const std::string& nome) const {
  // Expired connections are still counted until the next Obtem for that name removes them.
  std::lock_guard<std::mutex> l(mutex_);
  auto it = ociosas_.find(nome);
  return it == ociosas_.end() ? 0 : static_cast<int>(it->second.size());
}

void TFDManager::Fecha() {
  // Declared outside the locked block, so the connections swapped into it close after the mutex is
  // released.
  std::map<std::string, std::vector<TOciosa>> fechar;
  {
    std::lock_guard<std::mutex> l(mutex_);
    fechar.swap(ociosas_);
    defs_.clear();
    ativo_ = false;
    AutoLoadDefs = true;
    AutoCommitUpdates = true;
  }
}
