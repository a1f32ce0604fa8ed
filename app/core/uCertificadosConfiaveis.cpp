#include "app/core/uCertificadosConfiaveis.h"

#include <stdexcept>

#include "app/core/acClassUtils.h"
#include "dfe/core/TDFeSSLHttpClass.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/TConfiancaTLS.h"

std::string TCertificadosConfiaveis::Arquivo() {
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
