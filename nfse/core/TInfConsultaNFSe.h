#pragma once
// The request records of the services that take more than a number: what to query
// (TInfConsultaNFSe), what to cancel and why (TInfCancelamento), and the event request of the
// national standard (TInfEvento with its TpedRegEvento). Each reply object owns one; the
// component copies the caller's values into it and the provider reads them.
//
// LerFromIni loads a record from an INI text, or from a file when the argument is a file name.
// It raises ERAVeZAZaException with "String INI informada não é válida." for a text that is
// neither, "Arquivo: <name> não encontrado." for a missing file, and, for an event, "Tipo de
// Evento não informado." or "Tipo de Evento inválido: <code>" (an event type is never guessed:
// a cancellation is sent only when asked for by its code). An unreadable period date raises
// "Data inválida: <text>"; other unreadable numbers and dates read as zero.

#include <optional>
#include <string>

#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/ConversaoPadraoNacional.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

class TInfConsultaNFSe {
 public:
  bool LerFromIni(const std::string& AIniStr);

  std::string NumeroIniNFSe;
  std::string NumeroFinNFSe;
  std::string NumeroLote;
  TDateTime DataInicial;
  TDateTime DataFinal;
  std::string CNPJPrestador;
  std::string IMPrestador;
  std::string CNPJTomador;
  std::string IMTomador;
  std::string CNPJInter;
  std::string IMInter;
  std::string RazaoInter;
  int Pagina = 1;
  TtpConsulta tpConsulta = TtpConsulta::tcPorNumero;
  TtpPeriodo tpPeriodo = TtpPeriodo::tpEmissao;
  TtpDocumento tpDocumento = TtpDocumento::tdNFSe;
  std::string CadEconomico;
  std::string SerieNFSe;
  std::string CodServ;
  std::string CodVerificacao;
  TtpRetorno tpRetorno = TtpRetorno::trXml;
};

class TInfCancelamento {
 public:
  bool LerFromIni(const std::string& AIniStr);

  std::string NumeroNFSe;
  std::string SerieNFSe;
  std::string ChaveNFSe;
  TDateTime DataEmissaoNFSe;
  std::string CodCancelamento;
  std::string MotCancelamento;
  std::string NumeroLote;
  int NumeroRps = 0;
  std::string SerieRps;
  TDecimal ValorNFSe;
  std::string CodVerificacao;
  std::string email;
  std::string NumeroNFSeSubst;
  std::string SerieNFSeSubst;
  std::string CodServ;
  TtpDocumento tpDocumento = TtpDocumento::tdNFSe;
};

class TpedRegEvento {
 public:
  std::string ID;
  int tpAmb = 0;
  std::string verAplic;
  TDateTime dhEvento;
  std::string chNFSe;
  int nPedRegEvento = 0;
  TtpEvento tpEvento = TtpEvento::teCancelamento;
  int cMotivo = 0;
  std::string xMotivo;
  std::string chSubstituta;
};

// In a namespace of its own: the NF-e model has a class of the same name, and both live in the
// main program.
namespace nfse {
class TInfEvento {
 public:
  // Reads section "Evento" into pedRegEvento only.
  bool LerFromIni(const std::string& AIniStr);

  const std::string& ID() const { return FID; }
  std::string verAplic;
  int ambGer = 0;
  int nSeqEvento = 0;
  TDateTime dhProc;
  std::string nDFe;
  TpedRegEvento pedRegEvento;

 private:
  std::string FID;  // nothing sets it
};
}  // namespace nfse
using nfse::TInfEvento;

// Helpers of the INI readers of this folder (the note's INI form uses them too).
namespace nfse_ini {
// The INI text of AIniStr: the text itself, or the file it names (errors as above).
std::string TextoIni(const std::string& AIniStr);
// "1.234,56", "10.5", "10,5": the last "." or "," is the decimal separator, the others are
// dropped; empty or unreadable gives zero.
TDecimal LerValor(const std::string& Texto);
// Day, month and year with "/", "-" or "." (the one found), optionally a blank and hh:nn[:ss].
// Empty or "0" gives the zero date; an unreadable text gives nullopt.
std::optional<TDateTime> LerDataHora(const std::string& Texto);
}  // namespace nfse_ini
