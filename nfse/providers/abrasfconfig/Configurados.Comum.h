#pragma once
// What this folder's providers share: the client over a table of rows with the reply cleaning
// its provider lists, the rows of the ABRASF 2 service model, the server's own error elements
// and the few encodings their logins need.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/providers/frame/ABRASF2Unico.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace configurados {

using abrasf2unico::TCliente;

// The ten operations of the ABRASF 2 service model itself: nfse:<operation>Request, SOAPAction
// of the ABRASF service namespace, the result under outputXML.
std::span<const TLinhaOperacao> LinhasModeloAbrasf();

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
