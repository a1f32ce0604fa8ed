#include "app/script/udm.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/TSQLScript.h"

namespace fs = std::filesystem;

namespace script {

bool Tdm::VerificaConexaoBancoDados() {
  Log("INICIANDO CONEXÃO COM O BANCO DE DADOS...");
  try {
    std::string caminho = TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN");
    Log("CAMINHO DO BANCO DE DADOS... " + caminho);
    if (caminho == "NNN") {
      // a new installation: the default database beside the program is made here
      caminho = TacUtils::PathEXE() + "Base/TessalyNFe.fdb";
      if (!fs::exists(caminho)) {
        fs::create_directories(fs::path(caminho).parent_path());
        TDBConnection::CreateDatabase(caminho, TacUtils::UsuarioBanco(), TacUtils::SenhaBanco());
        Log("BANCO DE DADOS CRIADO... " + caminho);
      }
    }
    bool ok = TacUtils::conecta(FDConexao, caminho);
    Log("BANCO DE DADOS CONECTADO... ");
    return ok;
  } catch (const std::exception&) {
    return false;
  }
}

std::string Tdm::PastaScripts() const { return TacUtils::PathEXE() + "Script"; }

int Tdm::ExecutaScripts() {
  std::vector<fs::path> arquivos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PastaScripts(), ec)) {
    const fs::path& p = e.path();
    std::string nome = p.filename().string();
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    // ordinary files of this folder only: no folders, hidden files or links to elsewhere
    if (ext != ".sql" || nome.empty() || nome[0] == '.') continue;
    if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
    arquivos.push_back(p);
  }
  std::sort(arquivos.begin(), arquivos.end());
  // The scripts are numbered changes, each building on the ones before: after a failed one the
  // later ones wait for the next run instead of meeting a structure they were not written for.
  for (const auto& a : arquivos)
    if (!ExecutaArquivo(a.string())) return 1;
  return 0;
}

bool Tdm::ExecutaArquivo(const std::string& caminho) {
  const std::string nome = fs::path(caminho).filename().string();
  Log("PROCESSANDO ARQUIVO: " + nome);
  if (!fs::exists(caminho)) return false;
  try {
    std::ifstream in(caminho, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível ler o arquivo.");
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> comandos = TSQLScript::Split(ss.str());
    FDConexao.StartTransaction();
    try {
      for (const auto& c : comandos) TSQLQuery::ExecDirect(FDConexao, c);
      FDConexao.Commit();
    } catch (...) {
      FDConexao.Rollback();
      throw;
    }
  } catch (const std::exception& e) {
    Log("ERRO AO EXECUTAR SCRIPT: " + nome + " - " + e.what());
    return false;
  }
  Log("SUCESSO NO PROCESSO DO SCRIPT: " + nome);
  std::error_code ec;
  if (!fs::remove(caminho, ec)) {
    Log("ARQUIVO NÃO PÔDE SER EXCLUÍDO: " + nome);
  }
  return true;
}

}  // namespace script
