/*
 * Writes the receipt query through Gerador: a root named from the suffix, then environment and
 * receipt number. Field problems gather in its alert list, which decides the result.
 */
#include "dfe/xml/pcnConsReciDFe.h"

#include "platform/ZUZaUtil.h"

TConsReciDFe::TConsReciDFe(const std::string& AVersao, const std::string& ANamespace,
                           const std::string& ATagGrupoMsg)
    : FVersao(AVersao), FNamespace(ANamespace), FtagGrupoMsg(ATagGrupoMsg) {}

bool TConsReciDFe::GerarXML() {
  using enum TpcnTipoCampo;
  // Only the text is reset; alerts from an earlier call remain and keep the answer false.
  Gerador.ArquivoFormatoXML.clear();
  // Kept apart from abertura because the closing tag must not carry the attributes.
  const std::string raiz = "consReci" + FtagGrupoMsg;
  std::string abertura = raiz;
  if (!FNamespace.empty()) abertura += " " + FNamespace;
  abertura += " versao=\"" + FVersao + "\"";

  Gerador.wGrupo(abertura);
  Gerador.wCampo(tcStr, "BP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(tcEsp, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
  Gerador.wGrupo("/" + raiz);
  return Gerador.ListaDeAlertas.empty();
}

std::string TConsReciDFe::ObterNomeArquivo() const { return SomenteNumeros(nRec) + "-ped-rec.xml"; }
