#include "app/script/udm.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/script/ScriptsEmbutidos.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/TSQLScript.h"

namespace fs = std::filesystem;

namespace script {

bool Tdm::VerificaConexaoBancoDados() {
  Log("INICIANDO CONEXÃO COM O BANCO DE DADOS...");
  try {
    std::string caminho = TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN");
    Log("CAMINHO DO BANCO DE DADOS... " + caminho);
    const std::string padrao = TacUtils::PathEXE() + "Base/TessalyNFe.fdb";
    if (caminho == "NNN" || caminho == padrao) {
      // a new installation, or its default file removed: the database beside the program is
      // made here
      caminho = padrao;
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

namespace {

// The ordinary "*.sql" files of the folder, in name order.
std::vector<fs::path> ArquivosDeScript(const std::string& pasta) {
  std::vector<fs::path> arquivos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pasta, ec)) {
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
  return arquivos;
}

}  // namespace

int Tdm::ExecutaScripts() {
  // The scripts are numbered changes, each building on the ones before: after a failed one the
  // later ones wait for the next run instead of meeting a structure they were not written for.
  for (const auto& a : ArquivosDeScript(PastaScripts()))
    if (!ExecutaArquivo(a.string())) return 1;
  return 0;
}

int Tdm::ExecutaScriptsDoPrograma() {
  std::map<std::string, fs::path> daPasta;
  for (const auto& a : ArquivosDeScript(PastaScripts())) daPasta[a.filename().string()] = a;
  std::map<std::string, const std::string*> embutidos;
  for (const TScriptEmbutido& s : ScriptsEmbutidos()) embutidos[s.Nome] = &s.Texto;
  std::set<std::string> nomes;
  for (const auto& [n, _] : daPasta) nomes.insert(n);
  for (const auto& [n, _] : embutidos) nomes.insert(n);
  for (const std::string& n : nomes) {
    // a file of the folder may be newer than the program's copy: it wins
    const auto a = daPasta.find(n);
    if (a != daPasta.end()) {
      if (!ExecutaArquivo(a->second.string())) return 1;
      continue;
    }
    Log("PROCESSANDO SCRIPT DO PROGRAMA: " + n);
    if (!ExecutaTexto(n, *embutidos[n])) return 1;
  }
  return 0;
}

bool Tdm::ExecutaTexto(const std::string& nome, const std::string& texto) {
  try {
    std::vector<std::string> comandos = TSQLScript::Split(texto);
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
  return true;
}

bool Tdm::ExecutaArquivo(const std::string& caminho) {
  const std::string nome = fs::path(caminho).filename().string();
  Log("PROCESSANDO ARQUIVO: " + nome);
  if (!fs::exists(caminho)) return false;
  std::string texto;
  {
    std::ifstream in(caminho, std::ios::binary);
    if (!in) {
      Log("ERRO AO EXECUTAR SCRIPT: " + nome + " - Não foi possível ler o arquivo.");
      return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    texto = ss.str();
  }
  if (!ExecutaTexto(nome, texto)) return false;
  std::error_code ec;
  if (!fs::remove(caminho, ec)) {
    Log("ARQUIVO NÃO PÔDE SER EXCLUÍDO: " + nome);
  }
  return true;
}

}  // namespace script
