/*
 * Writes the service-status request through Gerador and builds the time stamp used in its file
 * name. GerarXML rebuilds the text on each call, while the alerts in Gerador accumulate and decide
 * its answer.
 */
#include "dfe/xml/pcnConsStatServ.h"

#include "dfe/xml/pcnAuxiliar.h"

TConsStatServ::TConsStatServ(const std::string& AVersao, const std::string& ANamespace,
                             const std::string& ATagGrupoMsg, bool AGerarcUF)
    : FVersao(AVersao), FNamespace(ANamespace), FtagGrupoMsg(ATagGrupoMsg), FGerarcUF(AGerarcUF) {}

bool TConsStatServ::GerarXML() {
  using enum TpcnTipoCampo;
  Gerador.ArquivoFormatoXML.clear();
  const std::string raiz = "consStatServ" + FtagGrupoMsg;
  std::string abertura = raiz;
  if (!FNamespace.empty()) abertura += " " + FNamespace;
  abertura += " versao=\"" + FVersao + "\"";

  Gerador.wGrupo(abertura);
  Gerador.wCampo(tcStr, "FP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                 "Identificação do Ambiente");
  // Without the flag cUF is neither written nor checked, whatever the caller put there.
  if (FGerarcUF)
    Gerador.wCampo(tcInt, "FP04", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  Gerador.wCampo(tcStr, "FP05", "xServ", 6, 6, 1, "STATUS", "Descrição do serviço");
  Gerador.wGrupo("/" + raiz);
  return Gerador.ListaDeAlertas.empty();
}

// Fixed widths make stamps sort by time as plain text: 2026-01-05 07:08:09 gives 20260105070809.
// Milliseconds are decoded but left out, so the stamp resolves to whole seconds.
std::string CarimboNomeArquivo(const TDateTime& DataHora) {
  int a, m, d, h, n, s, ms;
  DataHora.DecodeDate(a, m, d);
  DataHora.DecodeTime(h, n, s, ms);
  return IntParaTextoComZeros(a, 4) + IntParaTextoComZeros(m, 2) + IntParaTextoComZeros(d, 2) +
         IntParaTextoComZeros(h, 2) + IntParaTextoComZeros(n, 2) + IntParaTextoComZeros(s, 2);
}

std::string TConsStatServ::ObterNomeArquivo() const {
  return CarimboNomeArquivo(TDateTime::Now()) + "-ped-sta.xml";  // machine clock: a file name
}
