/*
 * Turns the fields set by the caller into one XML request, written piece by piece through Gerador
 * in document order. GerarXML clears the previous XML, opens the groups, writes the sender's data
 * and one query group, then closes the groups in reverse. NSU texts pass through FormatarNSU,
 * which relies on LerNSU to accept or reject them.
 */
#include "dfe/xml/pcnDistDFeInt.h"

#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsStatServ.h"
#include "platform/ZUZaUtil.h"

std::optional<int64_t> LerNSU(const std::string& Texto) {
  const std::string t = Trim(Texto);
  // The length limit also keeps the loop below from overflowing: 15 digits stay far under the
  // int64_t maximum. A sign counts as non-numeric.
  if (t.empty() || t.size() > 15 || !EhNumerico(t)) return std::nullopt;
  int64_t v = 0;
  for (char c : t) v = v * 10 + (c - '0');
  return v;
}

std::string FormatarNSU(const std::string& Texto) {
  return PreencherEsquerda(std::to_string(LerNSU(Texto).value_or(0)), 15, '0');
}

TDistDFeInt::TDistDFeInt(const std::string& AVersao, const std::string& ANamespace,
                         const std::string& ATagGrupoMsg, const std::string& ATagconsChDFe,
                         const std::string& ATagchDFe, bool AGerarcUFAutor)
    : FVersao(AVersao),
      FNamespace(ANamespace),
      FtagGrupoMsg(ATagGrupoMsg),
      FtagconsChDFe(ATagconsChDFe),
      FtagchDFe(ATagchDFe),
      FGerarcUFAutor(AGerarcUFAutor) {}

bool TDistDFeInt::GerarXML() {
  using enum TpcnTipoCampo;
  Gerador.ArquivoFormatoXML.clear();
  if (!FtagGrupoMsg.empty()) Gerador.wGrupo(FtagGrupoMsg);
  std::string abertura = "distDFeInt";
  // FNamespace is the whole attribute text, xmlns="...", not just the URI.
  if (!FNamespace.empty()) abertura += " " + FNamespace;
  abertura += " versao=\"" + FVersao + "\"";
  Gerador.wGrupo(abertura);

  Gerador.wCampo(tcStr, "A03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                 "Identificação do Ambiente");
  // Zero occurrences make the field optional, so a cUFAutor of 0 is left out.
  if (FGerarcUFAutor) Gerador.wCampo(tcInt, "A04", "cUFAutor", 2, 2, 0, cUFAutor, "Sigla da UF");
  Gerador.wCampoCNPJCPF("A05", "A06", CNPJCPF);

  if (!NSU.empty()) {
    Gerador.wGrupo("consNSU");
    Gerador.wCampo(tcStr, "A10", "NSU", 1, 15, 1, FormatarNSU(NSU), "NSU específico");
    Gerador.wGrupo("/consNSU");
  } else if (!Chave.empty()) {
    Gerador.wGrupo(FtagconsChDFe);
    Gerador.wCampo(tcStr, "A12", FtagchDFe, 44, 44, 1, Chave, "Chave do DFe");
    // Must run before the group closes, because the alert quotes the chain of groups still open.
    if (!ValidarChaveAcesso(Chave)) Gerador.wAlerta("A12", FtagchDFe, "", "Chave do DFe inválida");
    Gerador.wGrupo("/" + FtagconsChDFe);
  } else {
    Gerador.wGrupo("distNSU");
    Gerador.wCampo(tcStr, "A08", "ultNSU", 1, 15, 1, FormatarNSU(ultNSU),
                   "Último NSU recebido pela Empresa");
    Gerador.wGrupo("/distNSU");
  }

  Gerador.wGrupo("/distDFeInt");
  if (!FtagGrupoMsg.empty()) Gerador.wGrupo("/" + FtagGrupoMsg);
  return Gerador.ListaDeAlertas.empty();
}

std::string TDistDFeInt::ObterNomeArquivo() const {
  // machine clock: a file name
  return CarimboNomeArquivo(TDateTime::Now()) + "-con-dist-dfe.xml";
}
