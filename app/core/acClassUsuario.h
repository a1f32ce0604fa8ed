#pragma once
// TacUsuario: the user record of table USUARIO that the login looks up and the rest of the
// program reads as the logged-in user. It owns one query on the main connection and holds the
// row last loaded; the getters answer "" when no row is loaded.
//
// Conditions of `find` are texts of the program's own with ":name" markers; the values always
// go as bound parameters. Database failures raise EDatabaseError.

#include <string>
#include <utility>
#include <vector>

#include "platform/data/TSQLQuery.h"

class TacUsuario {
 public:
  // Loads the user with that id; no id loads "0", which finds no row.
  explicit TacUsuario(TDBConnection& conexao, const std::string& id = "");

  bool carregaPorId(const std::string& id);
  bool find(const std::string& condicao,
            const std::vector<std::pair<std::string, TDBValue>>& params = {});

  std::string getIdUsuario() const { return Campo("USU_ID"); }
  std::string getLoginUsuario() const { return Campo("USU_LOGIN"); }
  std::string getNomeUsuario() const { return Campo("USU_NOME"); }
  std::string getSenhaUsuario() const { return Campo("USU_SENHA"); }
  std::string getSituacaoUsuario() const { return Campo("USU_STATUS"); }

  // Stores the password of the loaded user as a salted hash (TacSenha).
  void gravaSenha(const std::string& senha);

  // A database without users gets the default login "ADMIN" (active), whose first password is
  // the installation setting "senhaInicialAdmin"; when that setting is missing, a random one
  // is drawn and written to it, so the operator reads it from the owner-only settings file.
  // Returns true when the user was created.
  static bool CriaUsuarioPadrao(TDBConnection& conexao);
  static constexpr const char* kLoginPadrao = "ADMIN";
  static constexpr const char* kSenhaInicial = "senhaInicialAdmin";

  // The first password is for one login only: true when `login` is the default login and
  // `senha` is still the initial password of the settings (the login then asks for a new one).
  static bool SenhaInicialEmUso(const std::string& login, const std::string& senha);
  // Once the default login has a password of its own, the initial one leaves the settings.
  static void EncerraSenhaInicial();

 private:
  std::string Campo(const std::string& nome) const;
  TDBConnection& conn_;
  TSQLQuery query_;
};
