#pragma once
// TNFSeR_ISSGoiania200: the ABRASF 2 reader, whose addresses take their municipality name and
// state from the city file "CidadesISSGoiania.txt" (code;name;state a line, optional, the
// user's to supply) in the program's folder instead of the IBGE table, and read no "Logradouro"
// in place of an empty "Endereco". The file is read anew for each address.

#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_ISSGoiania200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_ISSGoiania200"; }

  // The line whose first field equals the code without its first character (exactly, as
  // written): its name and state, trimmed. The name is empty and the state untouched without
  // a file or a line.
  static void ObterCidadePorCodigo(const std::string& ACodigo, std::string& AUF,
                                   std::string& ANome);
  // The folder of the city file: the program's unless one is set (empty: the program's again).
  static void DefinirPastaArquivoCidades(const std::string& APasta);

 protected:
  void ObterEnderecoPrestador(No ANode, const std::string& AGrupo) override;
  void ObterEnderecoTomador(No ANode) override;
};
