/*
 * Fills Arquivo with UTF-8 text from a path or a stream, leaving the parsing to a derived LerXml,
 * and reads a party's CNPJ or CPF from a parsed node.
 */
#include "dfe/xml/ZUZaXmlReader.h"

#include <iterator>

#include "platform/TextFile.h"

bool TZUZaXmlReader::CarregarArquivo(const std::string& CaminhoArquivo) {
  try {
    Arquivo = CarregarTextoArquivoCRLF(CaminhoArquivo);
  } catch (const ETextFile& e) {
    throw EZUZaXmlException(e.what());
  }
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
  // A CNPJ of blanks alone counts as absent, so the CPF is read.
  if (Trim(r).empty())
    r = ConteudoNodePorTipo(ANode->Childrens().Find("CPF"), TZUZaTipoCampo::tcStr).AsString();
  return r;
}
