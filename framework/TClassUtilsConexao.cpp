// Connection builders, pooled connections and keys of the framework's utility class.
#include <filesystem>

#include "app/core/acClassUtils.h"
#include "framework/KvConexao.h"
#include "framework/TClassUtils.h"
#include "framework/internal/Nomes.h"
#include "framework/internal/Pool.h"
#include "framework/internal/Transacao.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TSQLQuery.h"

namespace kv {

namespace {

// Prefix that ConfiguraConexao and ConfiguraConexaoSQLSever hand to Conecta; the engine's message
// is appended right after the line break. The two FireDac builders pass shorter prefixes of their
// own.
constexpr const char* kErroConexao =
    "Ocorreu algum erro ao tentar se conectar ao Banco de dados com a seguinte mensagem:\r\n";

// Keeps at most the first 255 bytes, not characters. A shorter or empty text comes back whole,
// since substr from position 0 does not throw.
std::string Corta(const std::string& s) { return s.substr(0, 255); }

// The suite's account where the caller gives no user name (the framework's builders never fall
// back on an administrator); its password then comes from the secret store when connecting.
std::string Usuario(const std::string& dado) {
  // Blanks count as no name, but a name that has content is returned as given, with its outer
  // spaces kept: "   " becomes the suite's account, " ana " stays " ana ".
  return Trim(dado).empty() ? TacUtils::UsuarioBanco() : dado;
}

// Opens the connection the builder configured; its failure in the builder's own words.
bool Conecta(TKvConexao& c, const std::string& prefixo) {
  // Last step of the four Configura builders. They fill in the settings first, and Conecta then
  // closes and reopens so that the connection is made with them. Anything derived from
  // std::exception leaves here as std::runtime_error, so a caller can tell failures apart only by
  // the text.
  try {
    c.Close();
    c.Open();
    return c.Connected();
  } catch (const std::exception& e) {
    throw std::runtime_error(prefixo + e.what());
  }
}

// Runs the procedure on the given connection and takes its first output as the key. It neither
// commits nor adds the user's context to an error; getID does both around it.
int64_t ChaveDe(TDBConnection& c, const std::string& nome) {
  TStoredProc sp(c);
  sp.StoredProcName = kv_interno::Dobrado(nome);
  // The result is not used: the call matters because it throws when the database has no such
  // procedure. It must stay ahead of ExecProc, so that a text that is not a procedure's name is
  // never executed.
  kv_interno::NomeProcedimento(c, nome);  // only a procedure of the database
  sp.ExecProc();
  const TDBValue& v = sp.FirstOutput();
  // A null output is raised as an error, because otherwise the caller could take it for a usable
  // key.
  if (v.IsNull()) throw std::runtime_error("o procedimento não devolveu a chave.");
  return v.AsInteger();
}

}  // namespace

// Definition of the main pool, registered by conectaPoolConexao under the name the caller chooses.
// The test compares the whole list, so both the entries and their order are fixed.
std::vector<std::string> TClassUtils::ParametrosPool(const std::string& iCaminhoBD) {
  // no password in the list: the suite's protected one is read at each connect
  return {"Database=" + iCaminhoBD,
          "User_Name=" + TacUtils::UsuarioBanco(),
          "Password=",
          "SQLDialect=3",
          "CharacterSet=WIN1252",
          "DriverID=FB",
          "Pooled=True",
          "POOL_CleanupTimeout=45000",
          "POOL_ExpireTimeout=90000",
          "POOL_MaximumItems=100000",
          "AutoCommitUpdates=False"};
}

// Same account and driver as the main pool, but the database is the audit file beside the main
// one. The list has no SQLDialect or AutoCommitUpdates entry, and its POOL_MaximumItems differs.
std::vector<std::string> TClassUtils::ParametrosPoolAuditoria(const std::string& iCaminhoBD) {
  return {"Database=" + CaminhoAuditoria(iCaminhoBD),
          "User_Name=" + TacUtils::UsuarioBanco(),
          "Password=",
          "CharacterSet=WIN1252",
          "DriverID=FB",
          "Pooled=True",
          "POOL_CleanupTimeout=45000",
          "POOL_ExpireTimeout=90000",
          "POOL_MaximumItems=0"};
}

// Swaps the file name after the last separator of either kind and keeps everything before it, host
// included: in "srv:/dados/base.fdb" the last slash is at 10, so the first 11 characters stay and
// the result is "srv:/dados/Auditoria.fdb". Without a separator only the bare file name is
// returned. Unlike ajustaPathDB, it does not look at the disk.
std::string TClassUtils::CaminhoAuditoria(const std::string& iCaminhoBD) {
  const auto barra = iCaminhoBD.find_last_of("/\\");
  if (barra == std::string::npos) return "Auditoria.fdb";
  return iCaminhoBD.substr(0, barra + 1) + "Auditoria.fdb";
}

// Registers both definitions and then activates the manager; getConexao can open a pooled
// connection only after this. The two registrations stand outside the try, so a name already
// registered raises EDatabaseError, while a failure to activate is reported as false.
bool TClassUtils::conectaPoolConexao(TFDManager& iManager, const std::string& iCaminhoBD,
                                     const std::string& iNomePoolConexao) {
  iManager.AutoLoadDefs = false;
  iManager.AddConnectionDef(iNomePoolConexao, "FB", ParametrosPool(iCaminhoBD));
  iManager.AutoCommitUpdates = false;
  iManager.AddConnectionDef(kPoolAuditoria, "FB", ParametrosPoolAuditoria(iCaminhoBD));
  try {
    iManager.SetActive(true);
    return iManager.Active();
  } catch (const std::exception&) {
    return false;
  }
}

// Turns the object into a pooled connection, whatever it was before. Close gives back the one it
// held, and the old Params are cleared so that settings of an earlier direct connection do not mix
// with the definition's. An unknown pool name or a failed connection gives false, not an
// exception.
bool TClassUtils::getConexao(TKvConexao& iConexao, const std::string& iNomePoolConexao) {
  try {
    iConexao.Close();
    iConexao.Params.clear();
    iConexao.Pooled = true;
    iConexao.ConnectionDefName = iNomePoolConexao;
    iConexao.LoginPrompt = false;
    // Each statement commits by itself here; the overload with a transaction switches this off
    // once it has the connection.
    iConexao.AutoCommit = true;
    iConexao.Open();
    return iConexao.Connected();
  } catch (const std::exception&) {
    return false;
  }
}

// Creates whichever of the two objects is still empty and reuses the others. The transaction is
// only bound, not started: the caller calls StartTransaction. On false, iConexao may already have
// been created but is not usable.
bool TClassUtils::getConexao(std::unique_ptr<TKvConexao>& iConexao,
                             std::unique_ptr<TKvTransacao>& iTransacao) {
  try {
    if (!iConexao) iConexao = std::make_unique<TKvConexao>();
    if (!getConexao(*iConexao, kPool)) return false;
    // Must come after the inner getConexao, which sets AutoCommit to true each time.
    iConexao->AutoCommit = false;
    if (!iTransacao) iTransacao = std::make_unique<TKvTransacao>();
    // Bound after opening, because the underlying connection depends on what the pool hands out.
    // The transaction holds a plain pointer to it, so it has to be bound again whenever iConexao
    // is reopened.
    iTransacao->Connection = iConexao->Conexao();
    return iConexao->Connected();
  } catch (const std::exception&) {
    return false;
  }
}

// Direct connection to a database file with the suite's account. It has no try of its own, so a
// failure of Open reaches the caller unchanged, unlike in the pooled forms, which return false.
bool TClassUtils::getConectaFiredac(std::unique_ptr<TKvConexao>& iConn,
                                    const std::string& iCaminhoBD) {
  if (!iConn) iConn = std::make_unique<TKvConexao>();
  iConn->Close();
  iConn->Params = {"User_Name=" + TacUtils::UsuarioBanco(), "Password=", "CharacterSet=WIN1252",
                   "Database=" + iCaminhoBD, "DriverID=FB"};
  iConn->Open();
  return iConn->Connected();
}

// Firebird through the dbExpress-style list. User name and password are cut to 255 bytes, and the
// fallback to the suite's account is decided before the cut. The method returns or throws with
// kErroConexao in front; Params stay filled in after a failure.
bool TClassUtils::ConfiguraConexao(TKvConexao& Conexao, const std::string& pathDB,
                                   const std::string& UserName, const std::string& Psw) {
  Conexao.Close();
  Conexao.ConnectionName = "FBConnection";
  Conexao.DriverName = "Firebird";
  Conexao.LoginPrompt = false;
  Conexao.KeepConnection = false;
  Conexao.Params = {"DriverName=Firebird",
                    "Database=" + pathDB,
                    "RoleName=RoleName",
                    "User_Name=" + Corta(Usuario(UserName)),
                    "Password=" + Corta(Psw),
                    "SQLDialect=3",
                    "ErrorResourceFile=",
                    "LocaleCode=0000",
                    "BlobSize=-1",
                    "CommitRetain=False",
                    "WaitOnLocks=True",
                    "IsolationLevel=ReadCommitted",
                    "Trim Char=False",
                    "VendorLib=gds32.dll",
                    "ServerCharSet=WIN1252",
                    "GetDriverFunc=getSQLDriverINTERBASE",
                    "LibraryName=dbxfb.dll",
                    "LibraryNameOsx=libsqlfb.dylib",
                    "VendorLib=fbclient.dll"};
  return Conecta(Conexao, kErroConexao);
}

// Firebird through the FireDac list. A password made only of blanks is sent as empty, any other is
// sent untrimmed, and nothing is cut to 255 bytes as in ConfiguraConexao.
bool TClassUtils::ConfiguraConexaoFirebirdFireDac(TKvConexao& Conexao, const std::string& DataBase,
                                                  const std::string& UserName,
                                                  const std::string& Psw) {
  Conexao.Close();
  Conexao.DriverName = "FB";
  Conexao.LoginPrompt = false;
  Conexao.Params = {"Database=" + DataBase,           "Password=" + (Trim(Psw).empty() ? "" : Psw),
                    "User_Name=" + Usuario(UserName), "DriverID=FB",
                    "CharacterSet=WIN1252",           "Port=3050"};
  return Conecta(Conexao, "ERRO:\r\n");
}

// The database comes before the host here, while ConfiguraConexaoSQLSeverFireDac takes the server
// first. All are strings, so swapped arguments still compile. The user name is listed as given,
// with no fallback to the suite's account.
bool TClassUtils::ConfiguraConexaoSQLSever(TKvConexao& Conexao, const std::string& DataBase,
                                           const std::string& HostName, bool OSAuthentication,
                                           const std::string& UserName, const std::string& Psw) {
  Conexao.Close();
  Conexao.ConnectionName = "MSSQLConnection";
  Conexao.DriverName = "MSSQL";
  Conexao.LoginPrompt = false;
  // One text for two entries of the list, "OSAuthentication" and "OS Authentication", which
  // therefore cannot disagree.
  const std::string os = OSAuthentication ? "True" : "False";
  Conexao.Params = {"SchemaOverride=%.dbo",
                    "DriverUnit=Data.DBXMSSQL",
                    "DriverPackageLoader=TDBXDynalinkDriverLoader",
                    "DriverAssemblyLoader=TDBXDynalinkDriverLoader",
                    "MetaDataPackageLoader=TDBXMsSqlMetaDataCommandFactory",
                    "MetaDataAssemblyLoader=TDBXMsSqlMetaDataCommandFactory",
                    "GetDriverFunc=getSQLDriverMSSQL",
                    "LibraryName=dbxmss.dll",
                    "VendorLib=sqlncli10.dll",
                    "VendorLibWin64=sqlncli10.dll",
                    "HostName=" + HostName,
                    "Database=" + DataBase,
                    "MaxBlobSize=-1",
                    "LocaleCode=0000",
                    "IsolationLevel=ReadCommitted",
                    "OSAuthentication=" + os,
                    "OS Authentication=" + os,
                    "PrepareSQL=True",
                    "User_Name=" + UserName,
                    "Password=" + Psw,
                    "BlobSize=-1",
                    "ErrorResourceFile=",
                    "Prepare SQL=False"};
  return Conecta(Conexao, kErroConexao);
}

// Builds the short list, with the credentials appended at the end only when the database itself
// checks the user.
bool TClassUtils::ConfiguraConexaoSQLSeverFireDac(
    TKvConexao& Conexao, const std::string& ServerName, const std::string& DataBaseName,
    bool OSAuthentication, const std::string& UserName, const std::string& Psw) {
  Conexao.Close();
  Conexao.DriverName = "MSSQL";
  Conexao.LoginPrompt = false;
  Conexao.Params = {"DriverID=MSSQL", "Database=" + DataBaseName,
                    std::string("OSAuthent=") + (OSAuthentication ? "Yes" : "No"),
                    "Server=" + ServerName};
  if (!OSAuthentication) {
    Conexao.Params.push_back("Password=" + Psw);
    Conexao.Params.push_back("User_Name=" + UserName);
  }
  return Conecta(Conexao, "ERRO: ");
}

// Returns true or throws, never false. Whatever the cause, the message is the same fixed text for
// the user; the engine's own words are dropped.
bool TClassUtils::conecta(TDBConnection& dataBase, const std::string& pCaminhoBd) {
  try {
    dataBase.Close();
    dataBase.Database = pCaminhoBd;
    dataBase.User_Name = TacUtils::UsuarioBanco();
    dataBase.Password = TacUtils::SenhaBanco();
    dataBase.Open();
    return true;
  } catch (const std::exception&) {
    throw std::runtime_error(
        "Não foi possível a conexão com o banco de dados, \rpor favor entre em contato com o "
        "suporte técnico.");
  }
}

// Each data set is closed before its connection changes and is left closed, so the caller must
// open it again. Null entries are skipped, and a null pConexao unbinds the sets.
void TClassUtils::ConectaSQL(const std::vector<TClientDataSet*>& DataModule,
                             TPointerConnection pConexao) {
  for (TClientDataSet* ds : DataModule) {
    if (!ds) continue;
    ds->Close();
    ds->SetConnection(pConexao);
  }
}

void TClassUtils::ConectaFiredac(const std::vector<TClientDataSet*>& DataModule,
                                 TFDPointerConnection pConexao) {
  ConectaSQL(DataModule, pConexao);
}

// Path of the audit file for a path that may start with a host, or "" when the host is local and
// the file is not there. A path with a forward slash is answered at once, without the disk check.
std::string TClassUtils::ajustaPathDB(const std::string& vPathDB) {
  if (vPathDB.find('/') != std::string::npos)
    return vPathDB.substr(0, vPathDB.rfind('/') + 1) + "Auditoria.fdb";
  const auto barra = vPathDB.rfind('\\');
  const std::string r =
      (barra == std::string::npos ? std::string() : vPathDB.substr(0, barra + 1)) + "Auditoria.fdb";
  const std::string maiusculo = Maiusculas(vPathDB);
  if (maiusculo.find("LOCALHOST") != std::string::npos ||
      maiusculo.find("127.0.0.1") != std::string::npos) {
    std::error_code ec;
    if (r.size() <= 10 || !std::filesystem::exists(r.substr(10), ec)) return "";
  }
  return r;
}

// Takes a connection from the pool just for this key. The missing connection is reported here;
// later errors already carry the same prefix from the other overload, so they are not wrapped
// twice.
int64_t TClassUtils::getID(const std::string& NomeGeraID) {
  TKvConexao c;
  if (!getConexao(c, kPool))
    throw std::runtime_error("Erro ao gerar a chave com " + NomeGeraID +
                             ": sem conexão com o banco de dados.");
  return getID(c.Conexao(), NomeGeraID);
}

// Uses a transaction object of its own and commits only once the key has been read. Every error,
// from a missing procedure to a failed commit, is rethrown with the procedure's name in front.
int64_t TClassUtils::getID(TPointerConnection Conexao, const std::string& NomeGeraID) {
  try {
    kv_interno::TTransacaoPropria t(Conexao);
    const int64_t id = ChaveDe(t.Conexao(), NomeGeraID);
    t.Commit();
    return id;
  } catch (const std::exception& e) {
    throw std::runtime_error("Erro ao gerar a chave com " + NomeGeraID + ": " + e.what());
  }
}

}  // namespace kv
