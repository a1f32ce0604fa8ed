#include "platform/data/TDBConnection.h"

#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/data/internal/BuscaICU.h"
#include "platform/data/internal/QtValue.h"

namespace {

std::atomic<int> g_connectionSerial{0};

std::string ErrorText(const QSqlError& e) {
  std::string s = e.databaseText().toStdString();
  if (s.empty()) s = e.text().toStdString();
  if (s.empty()) s = e.driverText().toStdString();
  return s;
}

std::string StatusText(const ISC_STATUS* status) {
  std::string out;
  char buf[1024];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!out.empty()) out += " - ";
    out += buf;
  }
  return out;
}

void CheckName(const std::string& name) {
  // savepoint names are written into the statement: identifiers of our own only
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
      throw EDatabaseError("Nome de savepoint inválido: " + name);
}

}  // namespace

TDBConnection::TDBConnection() : name_("tessaly-db-" + std::to_string(++g_connectionSerial)) {}

TDBConnection::~TDBConnection() {
  Close();
  if (QSqlDatabase::contains(QString::fromStdString(name_)))
    QSqlDatabase::removeDatabase(QString::fromStdString(name_));
}

namespace {

// The installed engine's root (where its character-set library lives).
std::string SystemEngineRoot() {
  for (const char* dir :
       {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
        "/usr/lib64/firebird", "/usr/lib/firebird", "/opt/firebird"}) {
    std::error_code ec;
    if (std::filesystem::exists(std::string(dir) + "/intl/fbintl.conf", ec)) return dir;
  }
  return {};
}

// Writes `content` to `path` unless it already holds exactly that; through a temporary file and a
// rename, so a process starting beside us never reads half a file.
void WriteIfDifferent(const std::filesystem::path& path, const std::string& content) {
  std::error_code ec;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == content) return;
    }
  }
  auto tmp = path;
  tmp += "." + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) return;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

void CopyIfDifferent(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (std::filesystem::exists(to, ec) &&
      std::filesystem::file_size(to, ec) == std::filesystem::file_size(from, ec) &&
      std::filesystem::last_write_time(to, ec) >= std::filesystem::last_write_time(from, ec))
    return;
  auto tmp = to;
  tmp += "." + std::to_string(getpid()) + ".tmp";
  std::filesystem::copy_file(from, tmp, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(tmp, to, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

// The engine's configuration for this user: the installed engine with ServerMode SuperClassic, in
// which every process shares the database file through the lock folder (the default mode locks the
// file for one process). The engine reads its configuration and character sets from the folder
// FIREBIRD names; the character-set library must lie inside that folder itself, so it is copied.
std::string PrepareEngineRoot(const std::string& lockDir) {
  const std::string system = SystemEngineRoot();
  if (system.empty()) return {};
  namespace fs = std::filesystem;
  const fs::path root = fs::path(lockDir) / "motor";
  std::error_code ec;
  fs::create_directories(root / "intl", ec);
  if (ec) return {};
  WriteIfDifferent(root / "firebird.conf",
                   "# Written by TessalyNFe: every program of the suite opens the same file.\n"
                   "ServerMode = SuperClassic\n");
  CopyIfDifferent(fs::path(system) / "intl" / "fbintl.conf", root / "intl" / "fbintl.conf");
  CopyIfDifferent(fs::path(system) / "intl" / "libfbintl.so", root / "intl" / "libfbintl.so");
  for (const char* name : {"firebird.msg", "plugins.conf"}) {
    if (!fs::exists(root / name, ec) && fs::exists(fs::path(system) / name, ec))
      fs::create_symlink(fs::path(system) / name, root / name, ec);
  }
  return root.string();
}

}  // namespace

std::string TDBConnection::ConfigureEmbeddedEngine() {
  BuscaIcuLigada();
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  // The engine keeps its lock files in FIREBIRD_LOCK (default /tmp/firebird, which the first
  // user creates for himself only). One folder per user keeps every program and test of that
  // user on the same lock files without root.
  std::string dir;
  if (const char* set = std::getenv("FIREBIRD_LOCK"); set && *set) {
    dir = set;
  } else {
    dir = QDir::tempPath().toStdString() + "/tessaly-firebird-" + std::to_string(getuid());
    ::mkdir(dir.c_str(), 0700);
    ::setenv("FIREBIRD_LOCK", dir.c_str(), 1);
  }
  // A FIREBIRD set by the installation is its own engine configuration: left as it is.
  static bool rootDone = false;
  if (!rootDone) {
    rootDone = true;
    const char* fb = std::getenv("FIREBIRD");
    if (!fb || !*fb) {
      std::string root = PrepareEngineRoot(dir);
      if (!root.empty()) ::setenv("FIREBIRD", root.c_str(), 1);
    }
  }
  return dir;
}

bool TDBConnection::IsRemoteLocation(const std::string& location) {
  auto colon = location.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  // "C:\..." and "C:/..." are drive letters, not hosts
  if (colon == 1 && std::isalpha(static_cast<unsigned char>(location[0]))) return false;
  auto slash = location.find_first_of("\\");
  if (slash != std::string::npos && slash < colon) return false;
  // an absolute local path never starts with a host name
  return location[0] != '/' && location[0] != '.';
}

void TDBConnection::CreateDatabase(const std::string& location, const std::string& user,
                                   const std::string& password, bool forcedWrites) {
  ConfigureEmbeddedEngine();
  // Built as a parameter block, not as an SQL text: nothing from outside is parsed.
  std::vector<char> dpb;
  dpb.push_back(isc_dpb_version1);
  auto addString = [&](char tag, const std::string& v) {
    if (v.size() > 255) throw EDatabaseError("Parâmetro de conexão muito longo.");
    dpb.push_back(tag);
    dpb.push_back(static_cast<char>(v.size()));
    dpb.insert(dpb.end(), v.begin(), v.end());
  };
  auto addInt = [&](char tag, uint32_t v) {
    dpb.push_back(tag);
    dpb.push_back(4);
    for (int i = 0; i < 4; ++i) dpb.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  if (!user.empty()) addString(isc_dpb_user_name, user);
  if (!password.empty()) addString(isc_dpb_password, password);
  addString(isc_dpb_set_db_charset, "WIN1252");
  addString(isc_dpb_lc_ctype, "UTF8");
  addInt(isc_dpb_page_size, 8192);
  addInt(isc_dpb_sql_dialect, 3);
  addInt(isc_dpb_force_write, forcedWrites ? 1 : 0);

  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  if (isc_create_database(status, static_cast<short>(location.size()), location.c_str(), &db,
                          static_cast<short>(dpb.size()), dpb.data(), 0)) {
    throw EDatabaseError(StatusText(status));
  }
  isc_detach_database(status, &db);
}

void TDBConnection::Open() {
  if (Connected()) return;
  ConfigureEmbeddedEngine();
  internal::EnsureQtApplication();
  const QString qname = QString::fromStdString(name_);
  QSqlDatabase db = QSqlDatabase::contains(qname) ? QSqlDatabase::database(qname, false)
                                                  : QSqlDatabase::addDatabase("QIBASE", qname);
  if (!db.isValid()) throw EDatabaseError("Driver do banco de dados Firebird não encontrado.");
  db.setDatabaseName(QString::fromStdString(Database));
  db.setUserName(QString::fromStdString(User_Name));
  db.setPassword(QString::fromStdString(Password));
  QString opts = "ISC_DPB_LC_CTYPE=" + QString::fromStdString(CharacterSet);
  if (!Role.empty()) opts += ";ISC_DPB_SQL_ROLE_NAME=" + QString::fromStdString(Role);
  db.setConnectOptions(opts);
  if (Database.empty()) throw EDatabaseError("Local do banco de dados não informado.");
  if (!db.open()) {
    std::string msg = ErrorText(db.lastError());
    db.close();
    throw EDatabaseError(msg);
  }
  inTransaction_ = false;
}

void TDBConnection::Close() {
  const QString qname = QString::fromStdString(name_);
  if (!QSqlDatabase::contains(qname)) return;
  QSqlDatabase db = QSqlDatabase::database(qname, false);
  if (db.isOpen()) {
    if (inTransaction_) db.rollback();
    db.close();
  }
  inTransaction_ = false;
}

bool TDBConnection::Connected() const {
  const QString qname = QString::fromStdString(name_);
  return QSqlDatabase::contains(qname) && QSqlDatabase::database(qname, false).isOpen();
}

QSqlDatabase TDBConnection::Handle() const {
  return QSqlDatabase::database(QString::fromStdString(name_), false);
}

void TDBConnection::StartTransaction() {
  if (!Connected()) throw EDatabaseError("Conexão com o banco de dados não está aberta.");
  if (inTransaction_) throw EDatabaseError("Já existe uma transação ativa.");
  QSqlDatabase db = Handle();
  if (!db.transaction()) throw EDatabaseError(ErrorText(db.lastError()));
  inTransaction_ = true;
  ++transactionNumber_;
}

void TDBConnection::Commit() {
  if (!inTransaction_) throw EDatabaseError("Nenhuma transação ativa.");
  QSqlDatabase db = Handle();
  if (!db.commit()) {
    std::string msg = ErrorText(db.lastError());
    db.rollback();
    inTransaction_ = false;
    throw EDatabaseError(msg);
  }
  inTransaction_ = false;
}

void TDBConnection::Rollback() {
  if (!inTransaction_) return;
  QSqlDatabase db = Handle();
  inTransaction_ = false;
  if (!db.rollback()) throw EDatabaseError(ErrorText(db.lastError()));
}

void TDBConnection::Savepoint(const std::string& name) {
  CheckName(name);
  QSqlQuery q(Handle());
  if (!q.exec(QString::fromStdString("SAVEPOINT " + name)))
    throw EDatabaseError(ErrorText(q.lastError()));
}

void TDBConnection::RollbackToSavepoint(const std::string& name) {
  CheckName(name);
  QSqlQuery q(Handle());
  if (!q.exec(QString::fromStdString("ROLLBACK TO SAVEPOINT " + name)))
    throw EDatabaseError(ErrorText(q.lastError()));
}

void TDBConnection::ReleaseSavepoint(const std::string& name) {
  CheckName(name);
  QSqlQuery q(Handle());
  if (!q.exec(QString::fromStdString("RELEASE SAVEPOINT " + name)))
    throw EDatabaseError(ErrorText(q.lastError()));
}
