/*
 * Runs one e-mail job from its arguments to an exit status. Executa wraps Carrega, which checks
 * the id, connects through Conecta, loads one kind of record, takes the company from that record,
 * loads the company's settings and sends. The steps share `dm`: its queries hold the loaded record
 * and its Envios list holds the result of the messages. The order matters, because the company is
 * known only after the record has been loaded.
 */
#include "programs/lumeport/uprincipal.h"

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/core/TArgumentosLumeport.h"
#include "app/core/acClassUtils.h"
#include "programs/lumeport/CNUtils.h"

namespace lumeport {

namespace {

// Surrounding spaces are ignored, so " 42 " passes; empty text, "42a" or a number beyond 64 bits
// fails.
bool Numero(const std::string& s) {
  bool ok = false;
  QString::fromStdString(s).trimmed().toLongLong(&ok);
  return ok;
}

std::string Trim(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// A database failure carries its own code, so the caller can tell it from the rest.
struct EConexao : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// The data module reports through Erro and not straight to the default writer, so replacing OnErro
// later redirects its lines too. The hook captures `this`, so the form must not be moved or copied
// while `dm` can still report.
TfrmPrincipal::TfrmPrincipal() : OnErro(&TfrmPrincipal::EscreveErro) {
  dm.OnErro = [this](const std::string& l) { Erro(l); };
}

void TfrmPrincipal::EscreveErro(const std::string& linha) {
  std::cerr << linha << std::endl;
  // With an error code the folder's creation does not throw. If the log cannot be opened, its line
  // is dropped, but standard error already has it.
  std::error_code ec;
  const std::string pasta = TacUtils::PathEXE() + "Log";
  std::filesystem::create_directories(pasta, ec);
  std::ofstream log(pasta + "/Lumeport.log", std::ios::app);
  // machine clock: the log's own lines
  log << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() << " " << linha << "\n";
}

void TfrmPrincipal::Conecta(const std::string& caminho) {
  try {
    dm.Conexao.Close();
    // the installation's database account, as the main program uses it
    dm.Conexao.User_Name = TacUtils::UsuarioBanco();
    dm.Conexao.Password = TacUtils::SenhaBanco();
    dm.Conexao.Database = caminho;
    dm.Conexao.CharacterSet = "UTF8";
    dm.Conexao.Open();
  } catch (const std::exception& e) {
    // Rethrown as its own type so that Executa can answer csBancoInacessivel instead of csErro.
    throw EConexao(std::string("Erro ao conectar com o banco de dados. ") + e.what());
  }
}

int TfrmPrincipal::Carrega(const std::vector<std::string>& args) {
  const TArgumentosLumeport lidos = TArgumentosLumeport::Le(args);
  const std::string &id = lidos.Id, &endereco = lidos.Endereco;
  const bool cartaCorrecao = lidos.Documento == TArgumentosLumeport::TDocumento::dCartaCorrecao;
  const bool importada = lidos.Documento == TArgumentosLumeport::TDocumento::dImportada;
  if (!Numero(id)) {
    Erro("Erro. Identificador do registro inválido: \"" + id + "\".");
    return csIdInvalido;
  }
  const std::string caminho =
      TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN", TacUtils::kAplicacao);
  Conecta(caminho);
  if (!dm.Conexao.Connected()) return csBancoInacessivel;

  std::string empresa;
  if (cartaCorrecao) {
    if (!dm.GetCartaCorrecao(id)) {
      Erro("Erro. Carta de correção " + Trim(id) + " não encontrada.");
      return csRegistroAusente;
    }
    empresa = dm.queryCC.FieldByName("NFCC_FK_EMPRESA").AsString();
    // The correction letter needs both the account and the company data; in the other two branches
    // only the account's result decides.
    if (!dm.GetConfiguracaoEmail(empresa) || !dm.GetDadosEmpresa(empresa)) return csNadaAEnviar;
    dm.GeConfiguracao(empresa);
    dm.EnviaCC(endereco);
  } else if (importada) {
    if (!dm.CarregaDadosImpNF(id)) {
      Erro("Erro. Nota fiscal importada " + Trim(id) + " não encontrada.");
      return csRegistroAusente;
    }
    empresa = dm.queryImpNF.FieldByName("IMPNF_FK_EMPRESA").AsString();
    if (!dm.GetConfiguracaoEmail(empresa)) return csNadaAEnviar;
    dm.GetDadosEmpresa(empresa);
    dm.GeConfiguracao(empresa);
    if (!dm.EnviaEmailImpNF(endereco)) return csNadaAEnviar;
  } else {
    if (!dm.CarregaDadosNFe(id)) {
      Erro("Erro. Nota fiscal " + Trim(id) + " não encontrada.");
      return csRegistroAusente;
    }
    empresa = dm.queryNF.FieldByName("NF_FK_EMPRESA").AsString();
    if (!dm.GetConfiguracaoEmail(empresa)) return csNadaAEnviar;
    const std::string doc =
        TCNUtils::RemoveCaracter(dm.queryNF.FieldByName("NF_DEST_CNPJCPF").AsString(), "./-");
    const std::string cad =
        TCNUtils::RemoveCaracter(dm.queryNF.FieldByName("DEST_CNPJCPF").AsString(), "./-");
    if (doc != cad) return csNadaAEnviar;  // the invoice's recipient is not the registered one
    dm.GetDadosEmpresa(empresa);
    dm.GeConfiguracao(empresa);
    if (!dm.EnviaEmailNF()) return csNadaAEnviar;
  }
  // the worst outcome of the messages
  bool login = false, inacessivel = false, recusado = false;
  // One failure outranks any number of deliveries, in the order login, unreachable, refused. A
  // delivered message beside a refused one gives 7; a refused login beside an unreachable server
  // gives 5. An empty list leaves the flags false and ends as 2.
  for (const auto& e : dm.Envios) {
    login |= e.Resultado == TResultadoEnvio::reLoginRecusado;
    inacessivel |= e.Resultado == TResultadoEnvio::reServidorInacessivel;
    recusado |= e.Resultado == TResultadoEnvio::reEnvioRecusado;
  }
  if (login) return csLoginRecusado;
  if (inacessivel) return csServidorInacessivel;
  if (recusado) return csEnvioRecusado;
  return dm.Envios.empty() ? csNadaAEnviar : csEnviado;
}

int TfrmPrincipal::Executa(const std::vector<std::string>& args) {
  int codigo = csErro;
  try {
    // EConexao derives from std::runtime_error, so its handler must stand before the general one,
    // or a failed connection would end as csErro.
    codigo = Carrega(args);
  } catch (const EConexao& e) {
    Erro(std::string("Erro. ") + e.what());
    codigo = csBancoInacessivel;
  } catch (const std::exception& e) {
    Erro(std::string("Erro. ") + e.what());
    codigo = csErro;
  }
  // Reached after a normal return and after either handler, so the early returns in Carrega need
  // no closing of their own.
  dm.Conexao.Close();
  return codigo;
}

}  // namespace lumeport
