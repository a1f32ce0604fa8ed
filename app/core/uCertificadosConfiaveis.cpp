#include "app/core/uCertificadosConfiaveis.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/core/acClassUtils.h"
#include "dfe/core/TDFeSSLHttpClass.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/TConfiancaTLS.h"

namespace fs = std::filesystem;

namespace {

std::string LerTexto(const std::string& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The e-mail's own setting of an earlier installation, taken into the shared one.
void TrazConfiancaDoEmail() {
  const std::string antigo = Trim(TacUtils::leKey(TCertificadosConfiaveis::kChaveEmailAntiga, ""));
  if (antigo.empty()) {
    TacUtils::apagaKey(TCertificadosConfiaveis::kChaveEmailAntiga);
    return;
  }
  const std::string atual = Trim(TacUtils::leKey(TCertificadosConfiaveis::kChave, ""));
  std::string novo = antigo;
  if (!atual.empty() && atual != antigo) {
    // both trusted until now: one file with the certificates of the two
    const fs::path unido = fs::path(TacUtils::ArquivoConfiguracao()).parent_path() /
                           TCertificadosConfiaveis::kArquivoUnido;
    std::string texto = LerTexto(atual);
    if (!texto.empty() && texto.back() != '\n') texto += '\n';
    texto += LerTexto(antigo);
    // written whole before it is named: a failed write leaves both settings as they were
    const fs::path temporario = unido.string() + ".novo";
    {
      std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
      f << texto;
      f.close();
      if (!f) throw std::runtime_error("Não foi possível gravar " + unido.string() + ".");
    }
    fs::rename(temporario, unido);
    novo = unido.string();
  }
  TacUtils::escreveKey(TCertificadosConfiaveis::kChave, novo);
  TacUtils::apagaKey(TCertificadosConfiaveis::kChaveEmailAntiga);
}

}  // namespace

std::string TCertificadosConfiaveis::Arquivo() {
  try {
    TrazConfiancaDoEmail();
  } catch (const std::exception&) {
    // a settings file that cannot be written keeps its old value; the shared one still holds
  }
  try {
    return TacUtils::leKey(kChave, "");
  } catch (const std::exception&) {
    return "";
  }
}

void TCertificadosConfiaveis::Conferir(const std::string& AArquivo) {
  if (Trim(AArquivo).empty()) return;
  try {
    TConfiancaTLS::Conteudo(AArquivo);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Certificados confiáveis adicionais: ") + e.what() + ".");
  }
}

void TCertificadosConfiaveis::Gravar(const std::string& AArquivo) {
  const std::string a = Trim(AArquivo);
  Conferir(a);
  // a save that leaves it as it was changes nothing of what the process trusts
  if (a == Arquivo()) return;
  TacUtils::escreveKey(kChave, a);
  TDFeSSLHttpClass::DefinirArquivoCA(a);
}

void TCertificadosConfiaveis::Aplicar() {
  const std::string a = Arquivo();
  if (!a.empty()) TDFeSSLHttpClass::DefinirArquivoCA(a);
}
