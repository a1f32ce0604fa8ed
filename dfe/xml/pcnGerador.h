#pragma once
// TGerador: builds an XML document as text, one group or field at a time, in the order the caller
// asks. Every field is formatted by its type, checked against its sizes and occurrence, written,
// and every problem is collected as an alert line in ListaDeAlertas: nothing is ever refused and
// no content raises. A field that breaks a rule is still written; an optional empty one is left
// out. The same calls can fill the pipe-separated TXT twin of a document from a record layout.
//
// Raises only when a value cannot be taken as the date-time its type needs
// (EValorCampoException) and when SalvarArquivo cannot write its file (EGeradorException).

#include <bitset>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dfe/xml/ValorCampo.h"
#include "dfe/xml/pcnConversao.h"

class EGeradorException : public std::runtime_error {
 public:
  explicit EGeradorException(const std::string& msg) : std::runtime_error(msg) {}
};

enum class TpcnTipoCampo {
  tcStr,     // text, trimmed
  tcInt,     // integer
  tcDat,     // YYYY-MM-DD
  tcDatHor,  // YYYY-MM-DDThh:nn:ss
  tcEsp,     // digits only (keys, codes)
  tcDe2,
  tcDe3,
  tcDe4,
  tcDe5,
  tcDe6,
  tcDe7,
  tcDe8,
  tcDe10,
  tcHor,        // hh:nn:ss
  tcDatCFe,     // YYYYMMDD
  tcHorCFe,     // hhnnss
  tcDatVcto,    // DD/MM/YYYY
  tcDatHorCFe,  // YYYYMMDDhhnnss
  tcBoolStr,    // "true" / "false"
  tcStrOrig,    // text, untrimmed
  tcNumStr,     // numeric text, left-filled with zeros to the minimum size
  tcInt64,
  tcDe1,
  tcDatBol  // DDMMYYYY
};

// Decimal places of a decimal field type; 0 for the other types.
int CasasDecimais(TpcnTipoCampo Tipo);

// One value formatted by its field type: the text, whether it counts as empty, and the sizes
// to measure it against (decimals count their separator). Content alerts ("Conteúdo inválido",
// too many decimals) go to Alertar. Shared by the text generator and the DOM writer.
struct TCampoFormatado {
  std::string Conteudo;
  bool Vazio = false;
  int Min = 0;
  int Max = 0;
};
TCampoFormatado FormatarCampo(TpcnTipoCampo Tipo, const TValorCampo& valor, int min, int max,
                              int ocorrencias, char DecimalChar, bool SuprimirDecimais,
                              const std::function<void(const std::string&)>& Alertar);
// The same formatting without a string of its own, as the generator does it for every field:
// the text lies in the value itself, in Numero, or in the scratch text the caller lends.
struct TCampoPronto {
  std::string_view Conteudo;
  bool Vazio = false;
  bool Pronto = false;  // known to be printable ASCII with nothing to escape (numbers)
  int Min = 0;
  int Max = 0;
  char Numero[TDecimal::kFormatBufferSize];
};
// A value as alerts quote it: long values only by their first characters, then "...".
std::string ValorParaAlerta(const std::string& v);

struct TGeradorOpcoes {
  char DecimalChar = '.';
  bool SomenteValidar = false;  // check and alert only, write nothing
  bool IdentarXML = false;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  int TamanhoIdentacao = 3;
  bool SuprimirDecimais = false;          // a whole decimal is written without decimals
  bool TagVaziaNoFormatoResumido = true;  // empty mandatory element as <tag/>
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string QuebraLinha;  // what replaces a line break inside a field
};

class TGerador {
 public:
  TGerador() = default;

  std::string ArquivoFormatoXML;
  std::string ArquivoFormatoTXT;
  std::vector<std::string> LayoutArquivoTXT;  // empty: no TXT twin
  std::vector<std::string> ListaDeAlertas;
  std::string IDNivel;
  TGeradorOpcoes Opcoes;
  std::string Prefixo;  // put before every tag name exactly as set ("ns2:")
  // "|item|item|" lists: groups whose text starts with an item are kept out of the alert chain,
  // or drop the indentation by one more level.
  std::string FIgnorarTagNivel;
  std::string FIgnorarTagIdentacao;

  // Opens ("ide", "det nItem=\"1\"", "Transform Algorithm=\"...\"/") or closes ("/ide") a group.
  void wGrupo(std::string_view TAG, std::string_view ID = "", bool Identar = true);
  // ocorrencias: below 0 skip, 0 optional (left out when empty), 1 mandatory.
  void wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
              int ocorrencias, const TValorCampo& valor, std::string_view Descricao = "",
              bool ParseTextoXML = true, std::string_view Atributo = "");
  // The same for a text value, read in place instead of being copied into a TValorCampo first;
  // arguments of any other type take the overload above.
  template <typename S, std::enable_if_t<std::is_same_v<S, std::string>, int> = 0>
  void wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
              int ocorrencias, const S& valor, std::string_view Descricao = "",
              bool ParseTextoXML = true, std::string_view Atributo = "") {
    wCampoTexto(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, ParseTextoXML, Atributo);
  }
  void wCampoCNPJCPF(const std::string& ID1, const std::string& ID2, const std::string& CNPJCPF,
                     bool obrigatorio = true, bool PreencheZeros = true);
  void wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais = 1058,
                  bool obrigatorio = true);
  void wCampoCPF(const std::string& ID, const std::string& CPF, int cPais = 1058,
                 bool obrigatorio = true);
  void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
               std::string_view Alerta);
  void wTexto(const std::string& Texto);
  // Writes the text in UTF-8 followed by CR LF, through a temporary file, so a failure leaves no
  // half-written file; raises EGeradorException when the file cannot be written.
  bool SalvarArquivo(const std::string& CaminhoArquivo,
                     TpcnFormatoGravacao FormatoGravacao = TpcnFormatoGravacao::fgXML);

  // TXT twin; each returns at once while LayoutArquivoTXT is empty.
  void gtNivel(const std::string& ID);
  void gtCampo(const std::string& Tag, const std::string& ConteudoProcessado);
  void gtAjustarRegistros(const std::string& ID);

  // The chain of open groups that alerts show ("<emit>", "<det nItem=\"1\"><prod>").
  const std::string& TagNivel() const { return FTagNivel; }
  int NivelIdentacao() const { return FNivelIdentacao; }

 private:
  // An element is written in place between these two: the indentation before, the line break
  // after, when the XML is indented.
  void AbrirLinha();
  void FecharLinha();
  // An element or a group tag from its parts, composed apart and then added to the XML at once.
  void Escrever(std::initializer_list<std::string_view> partes);
  // <tag atributo>conteudo</tag>, composed on the stack when short, as nearly all are.
  void EscreverElemento(std::string_view tag, std::string_view atributo, std::string_view conteudo);
  // The tag name as written: the prefix, then the name trimmed.
  std::string_view NomeDaTag(std::string_view TAG);
  void wCampoTexto(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
                   int ocorrencias, const std::string& valor, std::string_view Descricao,
                   bool ParseTextoXML, std::string_view Atributo);
  // Sizes, occurrence and alerts of a formatted field, then the field itself. The value (or the
  // text, when there is no value) is only read for the alerts.
  void EscreverCampo(std::string_view ID, std::string_view tag, const TCampoPronto& f,
                     int ocorrencias, const TValorCampo* valor, const std::string* texto,
                     std::string_view Descricao, bool ParseTextoXML, std::string_view Atributo);

  // One of the "|item|" lists as last seen, with its items and their first characters: most
  // groups are ruled out by their first character, the others compared with the items alone.
  struct TListaDeTags {
    std::string Texto;
    std::vector<std::pair<std::size_t, std::size_t>> Itens;  // start and size in Texto
    std::bitset<256> Iniciais;
    bool Lida = false;
  };
  static bool NaLista(std::string_view G, const std::string& Lista, TListaDeTags& Cache);
  static void LerLista(const std::string& Lista, TListaDeTags& Cache);

  // The chain of open groups and where each of its groups starts. While no group text holds a
  // "<" or ">" of its own, every "<" starts a group and the chain is searched group by group;
  // otherwise (until it empties) it is searched as text, with the same results.
  std::string FTagNivel;
  std::vector<std::size_t> FInicios;
  bool FCadeiaPorGrupos = true;
  void AbrirNaCadeia(std::string_view elemento);
  void FecharNaCadeia(std::string_view G);
  // Where FTagNivel.find(chave) is; `inicio`: chave may be followed by more of its group. `k`
  // is the group found, when searched by groups.
  std::size_t AcharNaCadeia(std::string_view chave, bool inicio, std::size_t& k) const;
  int FNivelIdentacao = 0;
  // Reused between calls so that a group or a field costs no allocation of its own.
  std::string FGrupo;
  std::string FChave;
  std::string FTag;
  std::string FTexto;
  TListaDeTags FCacheIgnorarTagNivel;
  TListaDeTags FCacheIgnorarTagIdentacao;
};
