// Database metadata checks and generic record queries of the framework's utility class.
#include "framework/KvConfigCadastro_FD.h"
#include "framework/TClassUtils.h"
#include "framework/internal/Leitura.h"
#include "framework/internal/Nomes.h"
#include "framework/internal/Pool.h"
#include "framework/internal/Transacao.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace kv {

namespace {

using kv_interno::Le;
using kv_interno::Primeiro;
using kv_interno::TTransacaoPropria;

// Runs the step on the caller's connection in a transaction of its own.
template <class F>
auto NaConexao(TPointerConnection c, F&& passo) {
  TTransacaoPropria t(c);
  auto r = passo(t.Conexao());
  t.Commit();
  return r;
}

// Names longer than the engine allows exist nowhere (and would not fit its columns).
bool NomeCabe(const std::string& nome) { return Trim(nome).size() <= 31; }

bool Tabela(TDBConnection& c, const std::string& nome) {
  if (!NomeCabe(nome)) return false;
  return Primeiro(c,
                  "SELECT COUNT(RDB$RELATION_ID) QTDE FROM RDB$RELATIONS WHERE RDB$FLAGS = 1 and "
                  "RDB$RELATION_NAME = UPPER(?)",
                  {TDBValue::Text(Trim(nome))})
             .AsInteger() > 0;
}

bool Procedimento(TDBConnection& c, const std::string& nome) {
  if (!NomeCabe(nome)) return false;
  return Primeiro(c,
                  "select COUNT(RDB$PROCEDURE_ID) QTDE from RDB$PROCEDURES where "
                  "Upper(RDB$PROCEDURE_NAME) = UPPER(?)",
                  {TDBValue::Text(Trim(nome))})
             .AsInteger() > 0;
}

void Apaga(TDBConnection& c, const std::string& nome) {
  TSQLQuery::ExecDirect(c, "DROP PROCEDURE " + kv_interno::NomeProcedimento(c, nome));
}

int Gatilho(TDBConnection& c, const std::string& nome) {
  const auto linhas = !NomeCabe(nome)
                          ? std::vector<TRow>{}
                          : Le(c,
                               " SELECT RDB$TRIGGER_INACTIVE SitTrigger FROM RDB$TRIGGERS WHERE "
                               "RDB$TRIGGER_NAME = ?",
                               {TDBValue::Text(kv_interno::Dobrado(nome))});
  if (linhas.empty())
    throw std::invalid_argument("Gatilho \"" + nome + "\" não encontrado no banco de dados.");
  return static_cast<int>(linhas[0][0].AsInteger());
}

double Conta(TDBConnection& c, const std::string& chave, const std::string& tabela,
             const std::string& condicao) {
  std::string sql = "select count(" + kv_interno::NomeCampo(c, tabela, chave, true) +
                    ") as Total from " + kv_interno::NomeTabela(c, tabela);
  if (!Trim(condicao).empty()) sql += " where " + condicao;
  return static_cast<double>(Primeiro(c, sql, {}).AsInteger());
}

// The column of the row with the highest key among those the condition (and the company)
// keeps: the condition chooses the rows the highest key is looked for in.
std::string Ultimo(TDBConnection& c, const std::string& campoUltimo, const std::string& campoChave,
                   const std::string& tabela, const std::string& condicao,
                   const std::string& campoEmpresa, int idEmpresa) {
  const std::string t = kv_interno::NomeTabela(c, tabela);
  const std::string k = kv_interno::NomeCampo(c, tabela, campoChave);
  std::string filtro;
  std::vector<TDBValue> v;
  if (!campoEmpresa.empty()) {
    filtro = kv_interno::NomeCampo(c, tabela, campoEmpresa) + " = ?";
    v.push_back(TDBValue::Integer(idEmpresa));
  }
  if (!Trim(condicao).empty()) filtro += (filtro.empty() ? "(" : " and (") + condicao + ")";
  std::string sql = "select " + kv_interno::NomeCampo(c, tabela, campoUltimo) +
                    " ULTIMO_CAMPO from " + t + " where " + k + " = (select max(" + k + ") from " +
                    t + (filtro.empty() ? "" : " where " + filtro) + ")";
  return Primeiro(c, sql, v).AsString();
}

std::string Valor(TDBConnection& c, const std::string& tabela, const std::string& campoPesquisa,
                  const std::string& campoRetorno, const std::string& valor) {
  return Primeiro(c,
                  "select " + kv_interno::NomeCampo(c, tabela, campoRetorno) + " from " +
                      kv_interno::NomeTabela(c, tabela) + "  where " +
                      kv_interno::NomeCampo(c, tabela, campoPesquisa) +
                      " = cast(? as varchar(8000))",
                  {TDBValue::Text(valor)})
      .AsString();
}

bool Existe(TDBConnection& c, const std::string& campo, const std::string& valor,
            const std::string& tabela, const std::string& campoChave, const std::string& valorChave,
            bool numerico, const std::string& campoStatus, bool inativoPermitido,
            const std::string& campoEmpresa, int idEmpresa) {
  const std::string col = kv_interno::NomeCampo(c, tabela, campo);
  std::string v = valor;
  if (campo.find("CNPJ") != std::string::npos || campo.find("CPF") != std::string::npos)
    v = TClassUtils::MascaraCNPJ(v, true);
  std::vector<TDBValue> valores;
  // a text longer than the column matches nothing (instead of raising a truncation)
  std::string sql = "select " + col + " from " + kv_interno::NomeTabela(c, tabela) + " where " +
                    col + (numerico ? " = ?" : " = cast(? as varchar(8000))");
  if (numerico) {
    auto n = LerDecimal(v);
    if (!n) throw std::invalid_argument("Valor numérico inválido: " + valor);
    valores.push_back(TDBValue::Decimal(*n));
  } else {
    valores.push_back(TDBValue::Text(v));
  }
  if (!campoChave.empty() && !valorChave.empty()) {
    sql += " and " + kv_interno::NomeCampo(c, tabela, campoChave) + " <> cast(? as varchar(8000))";
    valores.push_back(TDBValue::Text(valorChave));
  }
  if (!campoEmpresa.empty() && idEmpresa != 0) {
    sql += " and " + kv_interno::NomeCampo(c, tabela, campoEmpresa) + " = ?";
    valores.push_back(TDBValue::Integer(idEmpresa));
  }
  const bool documento =
      campo.find("CNPJ") != std::string::npos || campo.find("IE") != std::string::npos ||
      campo.find("CPF") != std::string::npos || campo.find("RG") != std::string::npos;
  if (inativoPermitido && documento && !campoStatus.empty())
    sql += " and " + kv_interno::NomeCampo(c, tabela, campoStatus) + " <> '2'";
  return !Le(c, sql, valores).empty();
}

}  // namespace

bool TClassUtils::TabelaExiste(TPointerConnection Conexao, const std::string& NomeTabela) {
  return Tabela(kv_interno::TTransacaoPropria::Verifica(Conexao), NomeTabela);
}

bool TClassUtils::TabelaExiste(const std::string& NomeTabela) {
  return kv_interno::Agrupado(false, [&](TDBConnection& c) { return Tabela(c, NomeTabela); });
}

bool TClassUtils::CampoBancoExiste(TPointerConnection Conexao, const std::string& NomeTabela,
                                   const std::string& NomeCampo) {
  if (!NomeCabe(NomeTabela) || !NomeCabe(NomeCampo)) return false;
  return NaConexao(Conexao, [&](TDBConnection& c) {
    return Primeiro(c,
                    " select count(RDB$RELATION_FIELDS.RDB$FIELD_NAME) QTDE  from "
                    "rdb$relation_fields  where RDB$RELATION_FIELDS.rdb$relation_name = UPPER(?) "
                    "and RDB$RELATION_FIELDS.RDB$FIELD_NAME = UPPER(?)",
                    {TDBValue::Text(Trim(NomeTabela)), TDBValue::Text(Trim(NomeCampo))})
               .AsInteger() > 0;
  });
}

bool TClassUtils::StoreProcedureExiste(TPointerConnection Conexao,
                                       const std::string& NomeStoreProcedure) {
  return NaConexao(Conexao, [&](TDBConnection& c) { return Procedimento(c, NomeStoreProcedure); });
}

bool TClassUtils::StoreProcedureExiste(const std::string& NomeStoreProcedure) {
  return kv_interno::Agrupado(
      false, [&](TDBConnection& c) { return Procedimento(c, NomeStoreProcedure); });
}

void TClassUtils::StoreProcedureDrop(TPointerConnection conexao,
                                     const std::string& NomeStoreProcedure) {
  NaConexao(conexao, [&](TDBConnection& c) {
    Apaga(c, NomeStoreProcedure);
    return true;
  });
}

void TClassUtils::StoreProcedureDrop(const std::string& NomeStoreProcedure) {
  kv_interno::Agrupado(false, [&](TDBConnection& c) {
    Apaga(c, NomeStoreProcedure);
    return true;
  });
}

void TClassUtils::AtivaTrigger(TPointerConnection Conexao, const std::string& NomeTrigger) {
  NaConexao(Conexao, [&](TDBConnection& c) {
    TSQLQuery::ExecDirect(c,
                          "ALTER TRIGGER " + kv_interno::NomeGatilho(c, NomeTrigger) + " ACTIVE");
    return true;
  });
}

int TClassUtils::StatusTrigger(TPointerConnection Conexao, const std::string& NomeTrigger) {
  return NaConexao(Conexao, [&](TDBConnection& c) { return Gatilho(c, NomeTrigger); });
}

int TClassUtils::StatusTrigger(const std::string& NomeTrigger) {
  return kv_interno::Agrupado(-1, [&](TDBConnection& c) { return Gatilho(c, NomeTrigger); });
}

double TClassUtils::qtdeRegistro(TPointerConnection Conexao, const std::string& campoChave,
                                 const std::string& Tabela, const std::string& Condicao) {
  return NaConexao(Conexao,
                   [&](TDBConnection& c) { return Conta(c, campoChave, Tabela, Condicao); });
}

double TClassUtils::qtdeRegistro(const std::string& campoChave, const std::string& Tabela,
                                 const std::string& Condicao) {
  return kv_interno::Agrupado(
      0.0, [&](TDBConnection& c) { return Conta(c, campoChave, Tabela, Condicao); });
}

std::string TClassUtils::ultimoRegistroCadastrado(TPointerConnection Conexao,
                                                  const std::string& campoUltimo,
                                                  const std::string& CampoChave,
                                                  const std::string& Tabela,
                                                  const std::string& Condicao) {
  return NaConexao(Conexao, [&](TDBConnection& c) {
    return Ultimo(c, campoUltimo, CampoChave, Tabela, Condicao, "", 0);
  });
}

std::string TClassUtils::ultimoRegistroCadastrado(const std::string& campoUltimo,
                                                  const std::string& CampoChave,
                                                  const std::string& Tabela,
                                                  const std::string& Condicao) {
  return kv_interno::Agrupado(std::string(), [&](TDBConnection& c) {
    return Ultimo(c, campoUltimo, CampoChave, Tabela, Condicao, "", 0);
  });
}

std::string TClassUtils::ultimoRegistroCadastrado(TPointerConnection Conexao,
                                                  const std::string& campoUltimo,
                                                  const std::string& CampoChave,
                                                  const std::string& Tabela,
                                                  const std::string& Condicao,
                                                  const std::string& CampoEmpresa, int IDEmpresa) {
  return NaConexao(Conexao, [&](TDBConnection& c) {
    return Ultimo(c, campoUltimo, CampoChave, Tabela, Condicao, CampoEmpresa, IDEmpresa);
  });
}

std::string TClassUtils::retornaValorStr(TPointerConnection conexao, const std::string& tabela,
                                         const std::string& campoPesquisa,
                                         const std::string& campoRetorno,
                                         const std::string& valorPesquisa) {
  if (Trim(valorPesquisa).empty()) return "";
  return NaConexao(conexao, [&](TDBConnection& c) {
    return Valor(c, tabela, campoPesquisa, campoRetorno, valorPesquisa);
  });
}

std::string TClassUtils::retornaValorStr(const std::string& tabela,
                                         const std::string& campoPesquisa,
                                         const std::string& campoRetorno,
                                         const std::string& valorPesquisa) {
  if (Trim(valorPesquisa).empty()) return "";
  return kv_interno::Agrupado(std::string(), [&](TDBConnection& c) {
    return Valor(c, tabela, campoPesquisa, campoRetorno, valorPesquisa);
  });
}

bool TClassUtils::RegistroExiste(TPointerConnection Conexao, const std::string& Campo,
                                 const std::string& Valor, const std::string& Tabela,
                                 const std::string& CampoChave, const std::string& ValorChave,
                                 bool valorNumerico, const std::string& CampoStatus,
                                 const TConfigCadastro* Config, const std::string& CampoEmpresa,
                                 int IDEmpresa) {
  const bool inativo = Config && Config->PermiteMesmoCNPJInativo();
  return NaConexao(Conexao, [&](TDBConnection& c) {
    return Existe(c, Campo, Valor, Tabela, CampoChave, ValorChave, valorNumerico, CampoStatus,
                  inativo, CampoEmpresa, IDEmpresa);
  });
}

bool TClassUtils::RegistroExisteFD(const std::string& Campo, const std::string& Valor,
                                   const std::string& Tabela, const std::string& CampoChave,
                                   const std::string& ValorChave, bool valorNumerico,
                                   const std::string& CampoStatus, const TConfigCadastroFD* Config,
                                   const std::string& CampoEmpresa, int IDEmpresa) {
  const bool inativo = Config && Config->PermiteMesmoCNPJInativo();
  return kv_interno::Agrupado(false, [&](TDBConnection& c) {
    return Existe(c, Campo, Valor, Tabela, CampoChave, ValorChave, valorNumerico, CampoStatus,
                  inativo, CampoEmpresa, IDEmpresa);
  });
}

}  // namespace kv
