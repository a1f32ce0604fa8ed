/*
 * Writes the consSitNFe request into Gerador, with the key exactly as the caller gave it.
 */
#include "nfe/component/pcnConsSitNFe.h"

#include "dfe/xml/pcnConsCad.h"
#include "platform/ZUZaUtil.h"

bool TConsSitNFe::GerarXML() {
  using enum TpcnTipoCampo;
  Gerador.ArquivoFormatoXML.clear();
  Gerador.wGrupo(std::string("consSitNFe xmlns=\"") + kNamespaceNFe + "\" versao=\"" + Versao +
                 "\"");
  Gerador.wCampo(tcStr, "EP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(tcStr, "EP04", "xServ", 9, 9, 1, "CONSULTAR", "Descrição do serviço");
  Gerador.wCampo(tcEsp, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
  Gerador.wGrupo("/consSitNFe");
  return Gerador.ListaDeAlertas.empty();
}

// Unlike the request, the name takes only the digits, so separators in the key do not reach the
// file system.
std::string TConsSitNFe::ObterNomeArquivo() const { return SomenteNumeros(chNFe) + "-ped-sit.xml"; }
