#pragma once
// What this folder's providers share: the client over a table of rows with the reply cleaning
// its provider lists, rows built from an operation's names, the server's own error elements and
// the few encodings their logins need.

#include <optional>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.Comum.h"
#include "nfse/providers/abrasf2x/ABRASF2x.Comum.h"

namespace configurados {

using abrasf2unico::TCliente;

// The names of one operation of a provider: the method, the operation element's local name,
// the name its SOAPAction ends with and the reply element (empty: the first name alone).
struct TNomes {
  TMetodo Metodo;
  std::string Operacao, Acao, Resposta;
};
// The row of AMetodo in ANomes, or none.
const TNomes* Procurar(const std::vector<TNomes>& ANomes, TMetodo AMetodo);

// The six ABRASF 1 services with their reply elements (operation and action: the ABRASF names).
const std::vector<TNomes>& NomesABRASFv1();
// The ten ABRASF 2 services (operation and action: the ABRASF names).
const std::vector<TNomes>& NomesABRASFv2();

// The text in upper case (ASCII letters).
std::string Maiusculas(std::string ATexto);

// The server's "Erro" items under the list element of ANode (or under ANode itself) as error
// lines: Codigo, Mensagem and Correcao, or ErroID, ErroMensagem and ErroSolucao where those are
// empty.
void ColetarErrosProprios(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                          const std::string& ALista);

// Percent-encoding of a query value: every byte but the unreserved ones as %XX.
std::string CodificarParaUrl(const std::string& ATexto);

}  // namespace configurados
