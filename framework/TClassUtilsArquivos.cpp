// Folders, files, INI files and settings of the framework's utility class.
#include <fnmatch.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "framework/TClassUtils.h"
#include "framework/internal/Texto.h"
#include "platform/IniFile.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

namespace kv {

namespace {

// `base` + `nome` + "/", created when asked (a folder that cannot be created is returned all
// the same).
std::string Pasta(const std::string& base, const char* nome, bool criar) {
  std::string p = base + nome + "/";
  if (criar) {
    std::error_code ec;
    fs::create_directories(p, ec);
  }
  return p;
}

// A destination that names a folder takes the source's file name.
fs::path Alvo(const std::string& origem, const std::string& destino) {
  std::error_code ec;
  fs::path d(destino);
  if (fs::is_directory(d, ec)) d /= fs::path(origem).filename();
  return d;
}

// The copy goes beside its target and is renamed into place.
void Copia(const fs::path& origem, const fs::path& destino) {
  const fs::path tmp = destino.string() + ".tmp-" + std::to_string(::getpid());
  fs::copy_file(origem, tmp, fs::copy_options::overwrite_existing);
  std::error_code ec;
  fs::rename(tmp, destino, ec);
  if (ec) {
    fs::remove(tmp);
    throw fs::filesystem_error("Não foi possível copiar o arquivo", origem, destino, ec);
  }
}

}  // namespace

std::string TClassUtils::PathEXE() { return TacUtils::PathEXE(); }

std::string TClassUtils::PathTessaly() {
  std::string p = PathEXE();
  p.pop_back();  // the trailing separator
  return p.substr(0, p.rfind('/') + 1);
}

std::string TClassUtils::PathConfig() { return Pasta(PathEXE(), "config", true); }
std::string TClassUtils::PathConfigTela(bool Customizado) {
  return Customizado ? Pasta(PathCustomizado(), "conf_tela", false)
                     : Pasta(PathEXE(), "conf_tela", true);
}
std::string TClassUtils::PathCustomizado() { return Pasta(PathEXE(), "kvCustomizado", false); }
std::string TClassUtils::PathHelp() { return Pasta(PathEXE(), "help", true); }
std::string TClassUtils::PathLogSistema() { return Pasta(PathEXE(), "LOG", true); }
std::string TClassUtils::PathRelatorio() { return Pasta(PathEXE(), "kvrlt", false); }
std::string TClassUtils::PathRelatorioCustomizado() {
  return Pasta(PathCustomizado(), "kvrltcust", false);
}
std::string TClassUtils::PathFotosSistema() { return Pasta(PathEXE(), "FotosSistema", true); }
std::string TClassUtils::PathFotosEquipamentos() {
  return Pasta(PathFotosSistema(), "Equipamento", true);
}
std::string TClassUtils::PathTemp() { return Pasta(PathEXE(), "Temp", true); }
std::string TClassUtils::PathTempNFe() { return Pasta(PathEXE(), "tmp_nfe", true); }
std::string TClassUtils::PathTempNFSe() { return Pasta(PathEXE(), "Temp_NFSe", true); }
std::string TClassUtils::PathTempCTe() { return Pasta(PathEXE(), "Temp_CTe", true); }
std::string TClassUtils::PathTempEnvioArq() { return Pasta(PathEXE(), "Temp_Envio_Arq", true); }
std::string TClassUtils::PathAVI() { return PathEXE() + "bar.avi"; }

std::string TClassUtils::PathWaitGif() {
  const std::string p = PathTemp() + "KvWait.gif";
  std::error_code ec;
  return fs::exists(p, ec) ? p : "";
}

std::string TClassUtils::PathBD(const std::string& NomePrograma) {
  // the one place where every program of the suite keeps the database location
  try {
    return TacUtils::leKey(NomePrograma + "_caminhoBaseDados", "", TacUtils::kAplicacao);
  } catch (const std::exception&) {
    return "";
  }
}

std::string TClassUtils::leKey(const std::string& chave, const std::string& valorDef) {
  try {
    return TacUtils::leKey(chave, valorDef, TacUtils::kAplicacao);
  } catch (const std::exception&) {
    return valorDef;
  }
}

int TClassUtils::FrequenciaIntegracao() {
  std::string valor;
  try {
    valor = Trim(TacUtils::leKey(kFrequenciaIntegracao, "", TacUtils::kAplicacao));
  } catch (const std::exception&) {
    return 0;
  }
  int n = 60000;
  if (!valor.empty()) {
    auto lido = LerNumeroInteiro(valor, false);
    if (!lido) throw EConvertError("'" + valor + "' não é um valor inteiro válido.");
    if (*lido >= 1) n = static_cast<int>(*lido);
  }
  SetaFrequenciaIntegracao(n);
  return n;
}

void TClassUtils::SetaFrequenciaIntegracao(int Valor) {
  try {
    TacUtils::escreveKey(kFrequenciaIntegracao, std::to_string(Valor), TacUtils::kAplicacao);
  } catch (const std::exception&) {
    // a store that cannot be written keeps what it had
  }
}

std::string TClassUtils::LeArquivoIni(const std::string& pCaminho, const std::string& pNomeArquivo,
                                      const std::string& pSecao, const std::string& pCampo) {
  return TIniFile(pCaminho + pNomeArquivo).ReadString(pSecao, pCampo, "NNN");
}

void TClassUtils::EscreveArquivoIni(const std::string& pCaminho, const std::string& pNomeArquivo,
                                    const std::string& pSecao, const std::string& pCampo,
                                    const std::string& pValor) {
  TIniFile ini(pCaminho + pNomeArquivo);
  ini.WriteString(pSecao, pCampo, pValor);
  ini.UpdateFile();
}

std::string TClassUtils::AjustaPath(const std::string& Path) {
  if (Path.empty() || Path.back() == '/') return Path;
  return Path + "/";
}

void TClassUtils::ApagaArquivos(const std::string& pasta, const std::string& tipo) {
  if (pasta.empty()) return;  // never the working folder by accident
  const bool todos = tipo.empty() || tipo == "*.*" || tipo == "*";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pasta, ec)) {
    const std::string nome = e.path().filename().string();
    if (nome.empty() || nome[0] == '.' || !e.is_regular_file(ec)) continue;
    if (!todos && ::fnmatch(tipo.c_str(), nome.c_str(), 0) != 0) continue;
    fs::remove(e.path(), ec);
  }
}

bool TClassUtils::copiaArquivo(const std::string& Origem, const std::string& Destino, bool comMSG) {
  std::error_code ec;
  if (!fs::is_regular_file(Origem, ec)) {
    if (comMSG) throw std::runtime_error("Arquivo não encontrado.");
    return false;
  }
  try {
    Copia(Origem, Alvo(Origem, Destino));
    return true;
  } catch (const std::exception& e) {
    if (comMSG) throw std::runtime_error(e.what());
    return false;
  }
}

bool TClassUtils::MoveArquivo(const std::string& Origem, const std::string& Destino) {
  std::error_code ec;
  if (!fs::is_regular_file(Origem, ec)) {
    TMensagem::Exibe("Erro.", "Arquivo não encontrado.", TMsgIcone::miErro);
    return false;
  }
  const fs::path d = Alvo(Origem, Destino);
  fs::rename(Origem, d, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  try {
    Copia(Origem, d);
    fs::remove(Origem);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TClassUtils::DLLExiste(const std::string& NomeDll, TTipoTela TipoTela) {
  if (NomeDll.find('/') != std::string::npos) return false;
  const std::string nome = NomeDll.find(".so") == std::string::npos ? NomeDll + ".so" : NomeDll;
  std::error_code ec;
  switch (TipoTela) {
    case TTipoTela::ttNormal:
      return fs::is_regular_file(PathEXE() + nome, ec);
    case TTipoTela::ttCustomizada:
      return fs::is_regular_file(PathCustomizado() + nome, ec);
    case TTipoTela::ttNenhum:
      break;
  }
  return false;
}

std::string TClassUtils::MD5Arquivo(const std::string& Value) {
  std::ifstream f(Value, std::ios::binary);
  if (!f) throw std::runtime_error("Não foi possível abrir o arquivo " + Value + ".");
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) throw std::runtime_error("Não foi possível ler o arquivo " + Value + ".");
  return ParaHexa(kv_interno::Resumo(ss.str(), EVP_md5()));
}

}  // namespace kv
