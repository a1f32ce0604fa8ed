/*
 * Resets a note and builds its public query link. The link starts from the template of the chosen
 * environment, and its markers are replaced one after another with values from the parameters,
 * which are first completed from the note.
 */
#include "nfse/core/TNFSe.h"

#include <cctype>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"

void TNFSe::Clear() {
  // A fresh note moved over this one: every group keeps its address, none keeps its content.
  *this = TNFSe();
}

namespace {

// The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 letters can be
// where char is signed.
std::string SoAlfanumericos(std::string_view s) {
  std::string r;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) r += c;
  return r;
}

}  // namespace

std::string TNFSe::LinkNFSe(TLinkNFSeParam* P) const {
  if (!P) return "";
  if (P->CodVerificacao.empty()) P->CodVerificacao = CodigoVerificacao;
  if (P->NumNFSe.empty()) P->NumNFSe = Numero;
  if (P->ChaveAcesso.empty()) P->ChaveAcesso = ChaveAcesso;
  // Taken from the service block's net value, not from ValoresNfse, and written as Brazilian
  // number text.
  if (P->ValorServico.empty())
    P->ValorServico = NumeroParaTextoBR(Servico.Valores.ValorLiquidoNfse);
  if (P->CNPJ.empty()) P->CNPJ = Prestador.IdentificacaoPrestador.CpfCnpj;
  if (P->InscMun.empty()) P->InscMun = Prestador.IdentificacaoPrestador.InscricaoMunicipal;

  std::string texto = P->Ambiente == 0 ? P->ProLinkURL : P->HomLinkURL;
  texto = SubstituirTexto(texto, "%CodVerif%", P->CodVerificacao);
  // The closing "%" keeps the previous replacement from touching this longer marker.
  texto = SubstituirTexto(texto, "%CodVerifSoAlfanum%", SoAlfanumericos(P->CodVerificacao));
  texto = SubstituirTexto(texto, "%NumeroNFSe%", P->NumNFSe);
  texto = SubstituirTexto(texto, "%ChaveAcesso%", P->ChaveAcesso);
  texto = SubstituirTexto(texto, "%ValorServico%", P->ValorServico);
  texto = SubstituirTexto(texto, "%Cnpj%", P->CNPJ);
  texto = SubstituirTexto(texto, "%InscMunic%", P->InscMun);
  // Only the ASCII letters and digits of the city's name, in lower case ("São José": "sojos").
  texto = SubstituirTexto(texto, "%xMunicipio%", Minusculas(SoAlfanumericos(P->xMunicipio)));

  const std::string marca = "%DataEmissao:";
  size_t ini = texto.find(marca);
  if (ini != std::string::npos) {
    // With "%DataEmissao:yyyy-mm-dd%" at 0, the marker is 13 long and the closing "%" is at 23, so
    // the format is the 10 characters between. Without a closing "%" the text stays as it is.
    size_t fim = texto.find('%', ini + marca.size());
    if (fim != std::string::npos) {
      std::string formato = texto.substr(ini + marca.size(), fim - ini - marca.size());
      std::string data =
          FormatarDataHoraMascara(DataEmissao.DateOnly(), formato.empty() ? "dd/mm/yyyy" : formato);
      // Uses the format as found, even when empty, so "%DataEmissao:%" is matched and gets the
      // default dd/mm/yyyy date.
      texto = SubstituirTexto(texto, marca + formato + "%", data);
    }
  }
  return texto;
}
