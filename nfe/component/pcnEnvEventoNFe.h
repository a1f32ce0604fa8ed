#pragma once
// TEventoNFe: a batch of NF-e events and the request envEvento that carries it. The caller fills
// the events (or reads them from an INI text or file, or appends stored events with
// LerXMLFromString), sets Versao, idLote and the generator's options, and calls GerarXML; the
// event service then signs each evento element.
//
// Event Id: "ID" + the six-digit event code + the key's 44 digits + nSeqEvento with at least two
// digits: 54 characters for a well-formed key. Author: the digits of CNPJ, or the issuer's taken
// from the key when CNPJ is empty; written as CPF (11 digits) or CNPJ (14), and a 14-digit value
// on a key of series 910 to 969 is the CPF of an individual issuer (except in the recipient's
// manifest events).
//
// GerarXML never raises for content: problems are alert lines in Gerador.ListaDeAlertas (never
// emptied by it) and the result is false, with the request still complete. ObterNomeArquivo
// raises EventoException for an event type without a file name. LerFromIni and LerFromIniArquivo
// raise EventoException for an INI that is not valid, a missing file or a malformed date; the
// events read before the error stay in the list.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "dfe/core/EventoIni.h"
#include "dfe/xml/pcnGerador.h"
#include "dfe/xml/pcnSignature.h"
#include "nfe/component/pcnEventoNFe.h"

class TInfEventoCollectionItem {
 public:
  TInfEvento InfEvento;
  TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;  // the event's XML as read or as stored by the caller

  void Assign(const TInfEventoCollectionItem& Source) {
    if (this == &Source) return;
    InfEvento.Assign(Source.InfEvento);
    signature.Assign(Source.signature);
    RetInfEvento.Assign(Source.RetInfEvento);
    XML = Source.XML;
  }
};
class TInfEventoCollection : public TNFeCollection<TInfEventoCollectionItem> {};

class TEventoNFe {
 public:
  TGerador Gerador;
  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;  // written into every versao attribute and into verEvento

  // Copies the batch number, the version and the events; not the generator.
  void Assign(const TEventoNFe& Source);

  // Writes envEvento for all events into Gerador.ArquivoFormatoXML and sets each event's id.
  bool GerarXML();
  // The request file name for the event type.
  std::string ObterNomeArquivo(TpcnTpEvento tpEvento) const;

  // Appends the event of a stored event file (an evento or a procEventoNFe).
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);

  // Replaces the events by those of the INI text (sections "EVENTO001", "EVENTO002" ...); CCe
  // makes every one a correction letter. The text is always taken as content, never as a path.
  bool LerFromIni(const std::string& AIniString, bool CCe = false);
  // The same from an INI file.
  bool LerFromIniArquivo(const std::string& CaminhoArquivo, bool CCe = false);

 private:
  void LerIni(const class TIniFile& INI, bool CCe);
};
