#pragma once
// The INI form of one NF-e: the integration format in which another program hands a whole note
// to the system, or gets it back, as named sections of "key=value" lines. Most keys are the
// layout's own tags; the reader also takes the older descriptive key and section names.
//
// The collection's note plugs these in: its INI writer is GerarNFeIni on its model, its INI
// reader LerNFeIniTexto or LerNFeIniArquivo followed by its own XML generation.
//
// Promises:
// - Names of sections and keys match without regard to case; of a section that occurs twice only
//   the first block counts, of a key only the first line.
// - Dates and decimals have one fixed form in both directions, whatever the machine: decimal
//   comma, no thousands separator ("1234,5"), dates "dd/mm/yyyy", date-times
//   "dd/mm/yyyy hh:nn:ss". The reader also takes a point as separator.
// - What the writer writes, the reader reads back; a few fields are written only for the reader
//   of the other side (the Id, item numbers, the recipient's IM, the protocol).
// - Lists are numbered in three digits (autXML and origComb in two); the writer refuses a list
//   longer than its numbers reach and the reader never reads past them. Entries without the
//   field that the reader's list test looks at are left out, so they hide no later entry.
// - Values that the line format would lose (line breaks, blanks at either end, a backslash
//   before "x" and two hex digits) are written as "\xHH"; text and files both decode "\xHH"
//   (HH a Windows-1252 code).
// - The change (vTroco) goes into the last payment section; a note without payments writes it
//   in the section "pag" without a number, which the reader reads before the payment sections.
//
// How it fails (nothing is half-written; a read that fails leaves the note as far as it got):
// - ENFeIniException for the reader's content faults, naming section, key and value: a code the
//   field does not know, a date or a required whole number that does not convert; and for INI
//   text that is not one, or a file name that cannot be one or is not there.
// - ENFeIniChaveInvalida from GerarNFeIni when the note's Id is no valid access key.
// - ENFeIniException from GerarNFeIni for a list longer than its numbering allows.

#include <stdexcept>
#include <string>

#include "dfe/core/NFeIniCampos.h"  // ENFeIniException
#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/pcnConversao.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnNFe.h"

// The component's own fault: the note cannot be written without its access key.
class ENFeIniChaveInvalida : public EZEVaVArException {
 public:
  explicit ENFeIniChaveInvalida(const std::string& Msg) : EZEVaVArException(Msg) {}
};

// What the INI form takes from the component's configuration.
struct TNFeIniConfig {
  // Model of the component: the prefix of the message on an invalid key ("NFe", "NFCe").
  TpcnModeloDF ModeloDF = TpcnModeloDF::moNFe;
  // Default of infNFe's Versao when the INI has none.
  TpcnVersaoDF VersaoDF = TpcnVersaoDF::ve400;
  // Defaults of tpAmb and tpEmis when the INI has none.
  TpcnTipoAmbiente Ambiente = TpcnTipoAmbiente::taHomologacao;
  TpcnTipoEmissao FormaEmissao = TpcnTipoEmissao::teNormal;
};

// The INI text of the whole note, lines ended by CR LF, no empty line. Requires infNFe.ID to be
// a valid access key (generate the XML first); the note is not changed.
std::string GerarNFeIni(const TNFe& NFe, const TNFeIniConfig& Config = {});

// Fills the note from INI text (UTF-8; text that is not valid UTF-8 is read as Windows-1252).
// Appends to its lists; does not clear it first. True when read (faults raise).
// "String INI informada não é válida." when the text has no section.
bool LerNFeIniTexto(TNFe& NFe, const std::string& Texto, const TNFeIniConfig& Config = {});

// The same from a file: "String INI informada não é válida." for an empty name, one longer than
// 254 characters or holding both "<" and ">"; "Arquivo: <name> não encontrado." when there is no
// such file.
bool LerNFeIniArquivo(TNFe& NFe, const std::string& Caminho, const TNFeIniConfig& Config = {});
