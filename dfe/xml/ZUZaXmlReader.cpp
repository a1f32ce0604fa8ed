#include "dfe/xml/ZUZaXmlReader.h"

#include <iterator>

#include "platform/TextFile.h"

bool TZUZaXmlReader::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::vector<std::string> linhas;
  try {
    linhas = CarregarLinhasArquivo(CaminhoArquivo);
  } catch (const ETextFile& e) {
    throw EZUZaXmlException(e.what());
  }
  std::string texto;
  for (const auto& l : linhas) texto += l + "\r\n";
  Arquivo = std::move(texto);
  return true;
}

bool TZUZaXmlReader::CarregarArquivo(std::istream& Stream) {
  std::string bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  Arquivo = TextoParaUTF8(bytes);
  return true;
}

std::string TZUZaXmlReader::ObterCNPJCPF(const TZUZaXmlNode* ANode) const {
  if (!ANode) return "";
  std::string r =
      ConteudoNodePorTipo(ANode->Childrens().Find("CNPJ"), TZUZaTipoCampo::tcStr).AsString();
  if (Trim(r).empty())
    r = ConteudoNodePorTipo(ANode->Childrens().Find("CPF"), TZUZaTipoCampo::tcStr).AsString();
  return r;
}
