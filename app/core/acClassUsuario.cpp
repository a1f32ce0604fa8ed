/*
 * Loads one user row into a query that stays open, from which the getters read until the next
 * find. The static methods handle the first login: the initial password lives in the settings, is
 * compared there in plain form and is removed at the end, while the table receives only its hash.
 */
#include "app/core/acClassUsuario.h"

#include "app/core/acClassUtils.h"
#include "app/core/acSenha.h"

TacUsuario::TacUsuario(TDBConnection& conexao, const std::string& id)
    : conn_(conexao), query_(conexao) {
  carregaPorId(id.empty() ? "0" : id);
}

bool TacUsuario::carregaPorId(const std::string& id) {
  int64_t n = 0;
  try {
    n = std::stoll(id);
  } catch (...) {
    n = 0;  // not a number: no user has it
  }
  return find("u.usu_id = :id", {{"id", TDBValue::Integer(n)}});
}

bool TacUsuario::find(const std::string& condicao,
                      const std::vector<std::pair<std::string, TDBValue>>& params) {
  query_.Close();
  query_.SetSQL("select u.* from usuario u where " + condicao);
  for (const auto& [nome, valor] : params) query_.Params.ParamByName(nome) = valor;
  query_.Open();
  return !query_.IsEmpty();
}

std::string TacUsuario::Campo(const std::string& nome) const {
  // A field that cannot be read yields "" like a missing row, so the getters do not throw.
  try {
    if (!query_.Active() || query_.IsEmpty()) return "";
    return query_.FieldByName(nome).AsString();
  } catch (...) {
    return "";
  }
}

void TacUsuario::gravaSenha(const std::string& senha) {
  std::string id = getIdUsuario();
  // No row is loaded, so there is no user to update.
  if (id.empty()) return;
  TSQLQuery::Exec(conn_, "update usuario set usu_senha = ? where usu_id = ?",
                  {TDBValue::Text(TacSenha::Gera(senha)), TDBValue::Integer(std::stoll(id))});
}

bool TacUsuario::CriaUsuarioPadrao(TDBConnection& conexao) {
  TSQLQuery q(conexao);
  q.SetSQL("select count(*) from usuario");
  q.Open();
  if (q.Rows().at(0).at(0).AsInteger() > 0) return false;
  std::string senha = TacUtils::leKey(kSenhaInicial, "");
  if (senha.empty()) {
    senha = TacSenha::Aleatoria(10);
    // Saved before the insert: if that fails, the next attempt finds this password in the settings
    // and uses it again.
    TacUtils::escreveKey(kSenhaInicial, senha);
  }
  // The new id comes from the procedure's first output, which the insert below takes as its first
  // value.
  TStoredProc sp(conexao);
  sp.StoredProcName = "GERA_ID_USUARIO";
  sp.ExecProc();
  TSQLQuery::Exec(conexao,
                  "insert into usuario (usu_id, usu_nome, usu_login, usu_senha, usu_status) "
                  "values (?, ?, ?, ?, 'A')",
                  {sp.FirstOutput(), TDBValue::Text("ADMINISTRADOR"), TDBValue::Text(kLoginPadrao),
                   TDBValue::Text(TacSenha::Gera(senha))});
  return true;
}

bool TacUsuario::SenhaInicialEmUso(const std::string& login, const std::string& senha) {
  if (login != kLoginPadrao) return false;
  const std::string inicial = TacUtils::leKey(kSenhaInicial, "");
  // Once the setting is gone it reads as "", and the first test keeps an empty password from
  // matching it.
  return !inicial.empty() && inicial == senha;
}

void TacUsuario::EncerraSenhaInicial() { TacUtils::apagaKey(kSenhaInicial); }
