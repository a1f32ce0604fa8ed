#pragma once
// TNFeRTXT: reads one NF-e written in the pipe-separated TXT layout (versions 1.10, 2.00, 3.10
// and 4.00) into a TNFe that the caller gives. Every field of a record is found by its name in
// the record layout of the file's version (MontarLayoutTXT), so one routine serves all four.
//
// Values are literal text: nothing is XML-decoded ("&amp;" stays "&amp;"), and fields the model
// keeps as text (weapon serial and barrel numbers among them) keep every character. A file
// without a byte-order mark that is not valid UTF-8 is read as Windows-1252.
//
// How it fails: LerTxt answers false, with the document untouched, when the content is not a TXT
// NF-e (fewer than two lines, no "NOTA FISCAL" first line, an unknown version), so the caller can
// try the file as XML. A field that does not convert raises ENFeRTXTException "Erro ao ler o
// campo <TAG>. Conteúdo inválido = <text> (registro <ID>, linha <n>)"; a record that fills an
// entry of a list that is still empty (an item record before its H, say) raises the list's
// EListError with the same record and line after its text. Either way the records read before
// the failing one stay in the document. Unknown records and fields beyond a record's layout are
// passed over. The program's import adds the checks of ConferirArquivo and ConferirChave.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "dfe/xml/pcnGerador.h"
#include "nfe/model/pcnNFe.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

class ENFeRTXTException : public std::runtime_error {
 public:
  explicit ENFeRTXTException(const std::string& msg) : std::runtime_error(msg) {}
};

// A field read by its type: text (tcStr, tcEsp), integer (tcInt), 64-bit integer (tcInt64),
// date-time (tcDat, tcDatHor, tcHor; zero when empty) or exact decimal (tcDe*).
using TValorTXT = std::variant<std::string, int, int64_t, TDateTime, TDecimal>;

class TNFeRTXT {
 public:
  // Binds the document to fill (not owned).
  explicit TNFeRTXT(TNFe& AOwner);
  TNFeRTXT(const TNFeRTXT&) = delete;
  TNFeRTXT& operator=(const TNFeRTXT&) = delete;

  TNFe& NFe;
  std::vector<std::string> ConteudoArquivo;   // the lines of the file
  std::vector<std::string> LayoutArquivoTXT;  // the prepared lines of the record layout
  std::string Registro;                       // the record line being read, prepared
  std::string ID;                             // its record identifier, upper case

  // False when no file is at the path; otherwise its lines replace ConteudoArquivo. A file that
  // exists but cannot be read raises ETextFile (platform/TextFile.h).
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  // Reads ConteudoArquivo into NFe; prepares the content and layout lines in place, so a second
  // call on the same content answers false.
  bool LerTxt();
  // Reads one prepared content line ("§" + line + "|").
  void LerRegistro(const std::string& ARegistro);
  // Field TAG of the current record read by its type; an absent field reads as an empty one.
  TValorTXT LerCampo(TpcnTipoCampo Tipo, const std::string& TAG);
  // The raw text of field TAG of the current record.
  std::string RetornarConteudoTag(const std::string& TAG) const;
  // Position (1 for the first field) of field TAG in a prepared layout line; 0 when absent.
  static int LocalizarPosicaoTAG(const std::string& TAG, const std::string& Conteudo);

  // The checks of a file taken in as an invoice (the program's TXT import), on ConteudoArquivo
  // as loaded, before LerTxt; nothing when its first two lines are no TXT NF-e (LerTxt answers
  // false). Raises ENFeRTXTException with the reason in words: a header whose note count
  // ("NOTA FISCAL|n") is not the number of A records, more than one note (one NF-e a file), a
  // second line that is not the A record, a record out of the order of the version's layout. A
  // record may go back in that order only to start a new entry of a list of its own group (an
  // item's H, a reference, a volume, an instalment, a payment...), and an item's records need
  // the item's H before them.
  void ConferirArquivo() const;
  // Why the key of the A record (AIdDoArquivo) is not the one the document's fields give
  // (AIdDaNota, "NFe" + the key the writer makes of them): an A record without "NFe" and 44
  // digits whose check digit holds, or the parts that differ, named with both values; empty when
  // the two are the same.
  static std::string ConferirChave(const std::string& AIdDoArquivo, const std::string& AIdDaNota);

 private:
  std::string Str(const std::string& TAG);
  std::string Esp(const std::string& TAG);
  int Int(const std::string& TAG);
  TDateTime Dat(const std::string& TAG);
  TDateTime DatHor(const std::string& TAG);
  TDateTime Hor(const std::string& TAG);
  TDecimal Dec(const std::string& TAG);
  [[noreturn]] void ErroCampo(const std::string& TAG, const std::string& Texto) const;
  std::string Onde() const;

  bool Abaixo(double Versao) const;  // layout version of the file below Versao
  void LerRegistroCabecalho();
  void LerRegistroItem();
  void LerRegistroImposto();
  void LerRegistroFinal();

  double FVersao = 0;
  int FLinha = 0;  // line of the file being read, 1 for the first
};
