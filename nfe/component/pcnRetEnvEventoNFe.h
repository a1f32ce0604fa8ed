#pragma once
// TRetEventoNFe: reader of what the event service answers and of what is stored about an event:
// the batch reply retEnvEvento (one retEvento per event), a lone retEvento, and the authorised
// event file procEventoNFe (the signed evento followed by its retEvento). From one text it fills
// the event as sent (InfEvento, signature) and one TRetInfEvento per result, in document order.
//
// The caller puts the text into Leitor.Arquivo and calls LerXml. LerXml never raises: false when
// the text holds neither an evento nor a reply root, or when a field cannot be read (a malformed
// date or number); what was read before stays. An absent or unknown environment code reads as
// production with tpAmbInformado false. Reading twice appends the results twice.

#include <string>

#include "dfe/xml/pcnLeitor.h"
#include "dfe/xml/pcnSignature.h"
#include "nfe/component/pcnEventoNFe.h"

class TRetInfEventoCollectionItem {
 public:
  TRetInfEvento RetInfEvento;
  void Assign(const TRetInfEventoCollectionItem& Source) {
    RetInfEvento.Assign(Source.RetInfEvento);
  }
};
class TRetInfEventoCollection : public TNFeCollection<TRetInfEventoCollectionItem> {};

class TRetEventoNFe {
 public:
  int64_t idLote = 0;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  TLeitor Leitor;
  int cStat = 0;
  int cOrgao = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento InfEvento;
  TSignature signature;
  std::string XML;  // the whole text, when a caller keeps it (the consultation reply does)

  bool LerXml();
};

// The text in UTF-8 under the XML declaration of UTF-8: a text that opens with a UTF-8 declaration
// is returned as it is; any other declaration is replaced (never a second one put in front) and
// the text converted (Windows-1252 where it is not valid UTF-8).
std::string ComDeclaracaoUTF8(const std::string& Texto);
