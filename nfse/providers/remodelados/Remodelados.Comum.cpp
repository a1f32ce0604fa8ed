/*
 * Edits request text as plain strings, without parsing XML, so markers must match byte for byte.
 * The edits that can fail look up every marker before they change anything. A miss goes through
 * one helper that records the error and supplies their false result.
 */
#include "nfse/providers/remodelados/Remodelados.Comum.h"

namespace remodelados {

namespace {

// Returns false in every case, so a caller can report the miss and leave in one statement.
bool Faltou(const std::string& AMarcador, TNFSeWebserviceResponse& R) {
  R.Erros.Adicionar("X802", std::string(X802) + "\"" + AMarcador + "\" não encontrado.");
  return false;
}

}  // namespace

bool EnvolverPrimeiro(std::string& ATexto, const std::string& ANome, const std::string& AEnvoltorio,
                      TNFSeWebserviceResponse& R) {
  // The bare opening tag is matched, so an element carrying attributes or a prefix not given in
  // ANome is not found.
  const std::string abre = "<" + ANome + ">", fecha = "</" + ANome + ">";
  const size_t i = ATexto.find(abre);
  if (i == std::string::npos) return Faltou(abre, R);
  const size_t f = ATexto.find(fecha, i);
  if (f == std::string::npos) return Faltou(fecha, R);
  // The later position goes first: inserting at i would shift f.
  ATexto.insert(f + fecha.size(), "</" + AEnvoltorio + ">");
  ATexto.insert(i, "<" + AEnvoltorio + ">");
  return true;
}

bool InserirAntes(std::string& ATexto, const std::string& AMarcador, const std::string& AInserir,
                  TNFSeWebserviceResponse& R) {
  const size_t i = ATexto.find(AMarcador);
  if (i == std::string::npos) return Faltou(AMarcador, R);
  ATexto.insert(i, AInserir);
  return true;
}

bool Conteudo(const std::string& ATexto, const std::string& AInicio, const std::string& AFim,
              std::string& AConteudo, TNFSeWebserviceResponse& R) {
  const size_t i = ATexto.find(AInicio);
  if (i == std::string::npos) return Faltou(AInicio, R);
  // Searching past AInicio keeps the markers from overlapping; in "<a>xy</a>" i is 0, f is 5 and
  // the length is 5 - 0 - 3 = 2.
  const size_t f = ATexto.find(AFim, i + AInicio.size());
  if (f == std::string::npos) return Faltou(AFim, R);
  AConteudo = ATexto.substr(i + AInicio.size(), f - i - AInicio.size());
  return true;
}

std::string RetirarTrecho(const std::string& ATexto, const std::string& ADe,
                          const std::string& AAte) {
  const size_t i = ATexto.find(ADe);
  if (i == std::string::npos) return ATexto;
  // The search starts at i itself, so an AAte matching there removes nothing.
  const size_t f = ATexto.find(AAte, i);
  if (f == std::string::npos) return ATexto;
  return ATexto.substr(0, i) + ATexto.substr(f);
}

TMetodo MetodoEmissao(TmodoEnvio AModo) {
  switch (AModo) {
    case TmodoEnvio::meLoteAssincrono:
      return TMetodo::tmRecepcionar;
    case TmodoEnvio::meLoteSincrono:
      return TMetodo::tmRecepcionarSincrono;
    case TmodoEnvio::meTeste:
      return TMetodo::tmTeste;
    // Every other mode, meAutomatico included, counts as a unit emission.
    default:
      return TMetodo::tmGerar;
  }
}

}  // namespace remodelados
