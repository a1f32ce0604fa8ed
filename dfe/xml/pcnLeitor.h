#pragma once
// TLeitor: reads the fields of an XML text without parsing it into a tree. It cuts groups out of
// the text by their start and end tags, keeps the cut-out texts by nesting level (0 to 10, level
// 0 being the whole text), and reads a field of the current group by its tag, converting it by
// the generator's field types. Whatever surrounds the elements (declaration, namespaces,
// attributes, line breaks) is tolerated.
//
// A missing group or field gives an empty text, 0 or the zero date, never an error. Raises
// ELeitorException with "Tag <TAG> com conteúdo inválido. <content>" for a date or time that is
// not valid at its positions, an integer field holding anything but a sign and digits, and a type
// the reader does not read; and when a file cannot be read.

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/xml/ValorCampo.h"
#include "dfe/xml/pcnGerador.h"

class ELeitorException : public std::runtime_error {
 public:
  explicit ELeitorException(const std::string& msg) : std::runtime_error(msg) {}
};

class TLeitor {
 public:
  TLeitor() : FNivel(11) {}

  std::string Arquivo;
  std::string Grupo;              // what rCampo and rAtributo search
  bool FloatIsIntString = false;  // decimal fields hold digits whose last N are the decimals

  // The file's text (a byte-order mark chooses UTF-8 or UTF-16; otherwise UTF-8, or
  // Windows-1252 when it is not valid UTF-8), lines joined with CR LF after each.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  bool CarregarArquivo(std::istream& Stream);  // the same rules, without lines

  // The item-th element TagInicio (1 = first) of level nivel-1, tags included; stored as level
  // nivel and as Grupo. Empty when there is none.
  std::string rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim = "",
                      int item = 1);
  // The content of element TAG of Grupo (tag found in any letter case), converted by Tipo: text
  // for tcStr (entities decoded) and tcEsp (as is), an integer for tcInt/tcInt64, a TDecimal for
  // the decimal types, a TDateTime for the dates and times.
  TValorCampo rCampo(TpcnTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada = "");
  std::string rCampoCNPJCPF(const std::string& TAGparada = "");
  // The value of the attribute ("Id" or "Id="), of the element Tag when given.
  std::string rAtributo(const std::string& Atributo, const std::string& Tag = "");
  // The item-th element Tag of Texto (1 = first), tags included; empty when there is none.
  static std::string ExtrairGrupo(const std::string& Texto, const std::string& Tag, int item);
  // 1-based position of the last SubStr in S, 0 when none.
  static int PosLast(const std::string& SubStr, const std::string& S);

  // Leaves level nivel (1 to 10) holding Texto, as rExtrai leaves it after cutting that group out:
  // for a reader that finds its groups another way and must leave the levels as rExtrai would.
  void GuardarNivel(int nivel, std::string_view Texto);

  void GroupStore() { FGroup.push_back(Grupo); }
  void GroupRestore(bool ARemoveLast = true);

 private:
  std::vector<std::string> FNivel;
  std::vector<std::string> FGroup;
};
