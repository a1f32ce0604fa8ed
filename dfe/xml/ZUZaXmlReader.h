#pragma once
// TZUZaXmlReader: the base of the service-invoice readers that load and walk replies with the
// XML object model, converting element contents by field type (ConteudoNodePorTipo).
// Loading raises EZUZaXmlException for a file that cannot be read; conversions raise it for an
// integer or date content that is not one.

#include <istream>
#include <string>

#include "dfe/xml/ValorCampo.h"
#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"

class TZUZaXmlReader {
 public:
  TZUZaXmlReader() = default;
  virtual ~TZUZaXmlReader() = default;
  TZUZaXmlReader(const TZUZaXmlReader&) = delete;
  TZUZaXmlReader& operator=(const TZUZaXmlReader&) = delete;

  std::string Arquivo;  // the XML to read
  TZUZaXmlDocument& Document() { return FDocument; }

  // The file as UTF-8 text (byte-order mark honoured, Windows-1252 only when not UTF-8), lines
  // joined with CR LF after each.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  bool CarregarArquivo(std::istream& Stream);  // from its position on

  TValorCampo ObterConteudo(const TZUZaXmlNode* ANode, TZUZaTipoCampo Tipo) const {
    return ConteudoNodePorTipo(ANode, Tipo);
  }
  // The child CNPJ of the node, or its CPF when that is empty.
  std::string ObterCNPJCPF(const TZUZaXmlNode* ANode) const;

  virtual bool LerXml() = 0;

 private:
  TZUZaXmlDocument FDocument;
};
