/*
 * Turns SEFAZ status codes and the component's parsed replies into one TVeredito, and a verdict
 * into the status text of the invoice row. Batch replies enter by VereditoDaNota, which takes the
 * component's situation first and falls back to the code; consultations enter by
 * VereditoDaConsulta, which looks for a cancellation, then the loaded note, then the bare
 * protocol. No state is kept between calls. A code that settles nothing ends as vPendente, which
 * keeps the invoice in processing.
 */
#include "app/nfe/TDesfechoNFe.h"

#include <cctype>

#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/pcnRetConsSitNFe.h"

namespace {

bool Entre(int v, int a, int b) { return v >= a && v <= b; }

bool Cancelada(int c) { return c == 101 || c == 135 || c == 151 || c == 155; }

}  // namespace

bool CstatRejeicao(int c) {
  // The codes left out need another treatment than a refusal: 204 and 539 are duplicates, 301 to
  // 303 denials, 656 a consumption limit. So 205 gives true and 204 false.
  return Entre(c, 201, 203) || Entre(c, 205, 299) || Entre(c, 304, 399) ||
         (Entre(c, 404, 599) && c != 539) || Entre(c, 601, 655) || Entre(c, 657, 799);
}

namespace {

// A status SEFAZ gave one note, with no protocol merged.
TVeredito VereditoDoStatus(int c) {
  if (c == 204) return TVeredito::vDuplicidade;
  if (c == 539) return TVeredito::vNumeroEmUso;
  // 217 lies inside the refusal range 205..299, so it is tested before CstatRejeicao; after it, a
  // key SEFAZ does not know would be stored as a refused invoice.
  if (c == 217) return TVeredito::vDesconhecida;
  if (CstatRejeicao(c)) return TVeredito::vRejeitada;
  // 103, 104, 105, 656, none, or a status that settles nothing
  return TVeredito::vPendente;
}

}  // namespace

TVeredito VereditoDaNota(const TResultadoNota& r) {
  switch (r.Situacao) {
    case TSituacaoNota::snAutorizada:
      return TVeredito::vAutorizada;
    case TSituacaoNota::snDenegada:
      return TVeredito::vDenegada;
    case TSituacaoNota::snDigestDivergente:
    case TSituacaoNota::snChaveDivergente:
      return TVeredito::vDivergente;
    case TSituacaoNota::snRejeitada:
    case TSituacaoNota::snSemProtocolo:
      break;
  }
  return VereditoDoStatus(r.cStat);
}

TVeredito VereditoDaConsulta(const TNFeConsulta& q, const std::string& chave, int* evento,
                             int* retorno) {
  // cancelled is cancelled, whatever else the reply holds
  int i = 0;
  // i and j count along with the loops because callers use the positions to fetch the event's
  // data. Without a match the outputs are left untouched, so a caller presets them to -1 to tell
  // the two cases apart.
  for (const auto& ev : q.procEventoNFe()) {
    int j = 0;
    for (const auto& ri : ev.RetEventoNFe.retEvento) {
      const TRetInfEvento& inf = ri.RetInfEvento;
      if ((inf.tpEvento == TpcnTpEvento::teCancelamento ||
           inf.tpEvento == TpcnTpEvento::teCancSubst) &&
          Cancelada(inf.cStat) && inf.chNFe == chave) {
        if (evento) *evento = i;
        if (retorno) *retorno = j;
        return TVeredito::vCancelada;
      }
      ++j;
    }
    ++i;
  }
  for (const auto& r : q.Resultados())
    if (r.Chave == chave) {
      if (Cancelada(r.cStat) || Cancelada(q.cStat)) {
        // cancelled without its event in the reply: the protocol of the key still decides whose
        return r.Situacao == TSituacaoNota::snDigestDivergente ||
                       r.Situacao == TSituacaoNota::snChaveDivergente
                   ? TVeredito::vDivergente
                   : TVeredito::vCancelada;
      }
      return VereditoDaNota(r);
    }
  // no note loaded for the key (a consultation by key only): the protocol of that key, with
  // no digest to compare
  if (q.cStat == 217) return TVeredito::vDesconhecida;
  if (Cancelada(q.cStat)) return TVeredito::vCancelada;
  const TProcNFe& p = q.protNFe();
  if (p.chNFe == chave) {
    if (p.cStat == 100 || p.cStat == 150) return TVeredito::vAutorizada;
    if (p.cStat == 110 || (p.cStat >= 301 && p.cStat <= 303)) return TVeredito::vDenegada;
  }
  return TVeredito::vPendente;
}

std::string SituacaoDoVeredito(TVeredito v, const std::string& denegada) {
  switch (v) {
    case TVeredito::vAutorizada:
      return "1";
    case TVeredito::vDenegada:
      return denegada;
    case TVeredito::vCancelada:
      return "2";
    case TVeredito::vRejeitada:
    case TVeredito::vNaoEnviada:
    case TVeredito::vNumeroEmUso:
      return "0";
    case TVeredito::vPendente:
    case TVeredito::vSemResposta:
    case TVeredito::vDivergente:
      return "4";
    case TVeredito::vDuplicidade:
    case TVeredito::vDesconhecida:
      break;
  }
  return "";
}

std::string ChaveDaDuplicidade(const std::string& xMotivo) {
  const std::string marca = "[chNFe:";
  const size_t p = xMotivo.find(marca);
  if (p == std::string::npos) return "";
  std::string k;
  // The cap of 45 lets an overlong run of digits be noticed: 45 digits fail the size test below,
  // while a cap of 44 would accept a cut key.
  for (size_t i = p + marca.size(); i < xMotivo.size() && k.size() < 45; ++i) {
    // std::isdigit needs an unsigned char value: a negative char, as in an accented letter, would
    // be undefined behaviour.
    const unsigned char ch = static_cast<unsigned char>(xMotivo[i]);
    if (std::isdigit(ch))
      k += static_cast<char>(ch);
    else if (ch == ']' || ch == ' ')
      break;
    else
      return "";
  }
  return k.size() == 44 ? k : "";
}
