// The framework enumerations' stored codes.
#include "framework/TClassUtils.h"

#include <utility>

#include "app/core/acClassUtils.h"

namespace kv {

namespace {

// A code table: value and code, in the order of the Part's rows.
template <class E, class C>
using TTabela = std::initializer_list<std::pair<E, C>>;

// Scans the rows from the top and returns the code of the first one holding `v`, so where a value
// has two rows the upper code is the one written: tribPercentual gives 'P', not the 'A' further
// down. `t` is passed by value, but an initializer_list is only a view, so no rows are copied.
template <class E, class C>
C Codigo(TTabela<E, C> t, E v, C outro) {
  for (const auto& [e, c] : t)
    if (e == v) return c;
  return outro;
}

// The opposite scan, by code, with null for a code that has no row. The result points into the
// table's own rows. It stays valid because the tables are namespace constants that live as long as
// the program; with a table built inside the calling expression it would dangle once that
// expression ended.
template <class E, class C>
const E* Valor(TTabela<E, C> t, C c) {
  for (const auto& p : t)
    if (p.second == c) return &p.first;
  return nullptr;
}

// Serves the error text of ValorOuErro. It takes a single char, so that template does not compile
// for a table with std::string codes, and an int code would be narrowed to one character.
std::string Texto(char c) { return std::string(1, c); }

// The value of the code, or `outro` when the table does not list it.
template <class E, class C>
E ValorOu(TTabela<E, C> t, C c, E outro) {
  // An unlisted code and a listed code for `outro` give the same result, so a caller cannot tell
  // an unknown code from a stored "none".
  const E* e = Valor(t, c);
  return e ? *e : outro;
}

// The value of the code; a code the table does not list raises.
template <class E, class C>
E ValorOuErro(TTabela<E, C> t, C c, const char* tipo) {
  if (const E* e = Valor(t, c)) return *e;
  // `tipo` goes into the message only and plays no part in the lookup, so each caller has to pass
  // the name that matches its table.
  throw EConvertError("Código \"" + Texto(c) + "\" inválido para " + tipo + ".");
}

// Codes match exactly, case included: 'F' is ctgFormularioSeguranca, while 'f' has no row. Letters
// are reused between tables with other meanings ('S' is ctgSCAN here and tdiSubEmpreiteira in the
// next one), so a stored code makes sense only with its own converter.
const TTabela<TTipoContingencia, char> kContingencia = {
    {TTipoContingencia::ctgNenhum, ' '},
    {TTipoContingencia::ctgFormularioSeguranca, 'F'},
    {TTipoContingencia::ctgSCAN, 'S'}};
const TTabela<TTipoDeducaoISS, char> kDeducaoISS = {{TTipoDeducaoISS::tdiNenhum, ' '},
                                                    {TTipoDeducaoISS::tdiMateriais, 'M'},
                                                    {TTipoDeducaoISS::tdiSubEmpreiteira, 'S'}};
const TTabela<TTipoDesconto, char> kDesconto = {{TTipoDesconto::tdescNenhum, ' '},
                                                {TTipoDesconto::tdescPercentual, 'P'},
                                                {TTipoDesconto::tdescValor, 'V'}};
const TTabela<TTipoDestinatario, char> kDestinatario = {{TTipoDestinatario::tdNenhum, ' '},
                                                        {TTipoDestinatario::tdCliente, 'C'},
                                                        {TTipoDestinatario::tdFornecedor, 'F'},
                                                        {TTipoDestinatario::tdVendedor, 'V'}};
// The one table with text codes. The whole text is compared, so "CIF" matches but "cif" does not,
// and "1" has no row and reads as tfNenhum.
const TTabela<TTipoFrete, std::string> kFrete = {{TTipoFrete::tfNenhum, ""},
                                                 {TTipoFrete::tfContratacaoRemetente, "CIF"},
                                                 {TTipoFrete::tfContratacaoDestinatario, "FOB"},
                                                 {TTipoFrete::tfContratacaoTerceiros, "2"},
                                                 {TTipoFrete::tfTranspProprioRemetente, "3"},
                                                 {TTipoFrete::tfTranspProprioDestinatario, "4"}};
// No row holds a blank, so a blank field is an error when read through ToTipoMovimento.
const TTabela<TTipoMovimento, char> kMovimento = {{TTipoMovimento::tmEntrada, 'E'},
                                                  {TTipoMovimento::tmSaida, 'S'},
                                                  {TTipoMovimento::tmPrestacaoServico, 'P'},
                                                  {TTipoMovimento::tmOutrasEntradas, 'T'},
                                                  {TTipoMovimento::tmTomadorServico, 'X'}};
const TTabela<TTipoOperacaoNF, char> kOperacaoNF = {{TTipoOperacaoNF::Interestadual, 'I'},
                                                    {TTipoOperacaoNF::Estadual, 'E'},
                                                    {TTipoOperacaoNF::Internacional, 'X'}};
const TTabela<TTipoPessoa, char> kPessoa = {{TTipoPessoa::tNenhum, ' '},
                                            {TTipoPessoa::tFisica, 'F'},
                                            {TTipoPessoa::tJuridica, 'J'},
                                            {TTipoPessoa::tOutros, 'O'}};
const TTabela<TTipoSituacaoObra, char> kSituacaoObra = {{TTipoSituacaoObra::tsoNenhum, ' '},
                                                        {TTipoSituacaoObra::tsoIniciada, 'I'},
                                                        {TTipoSituacaoObra::tsoConcluida, 'C'},
                                                        {TTipoSituacaoObra::tsoOutras, 'O'}};
// The four last values have no code of their own: first in the table wins when reading back.
const TTabela<TTipoTributacaoNFSe, char> kTributacaoNFSe = {
    {TTipoTributacaoNFSe::ttnNenhum, ' '},
    {TTipoTributacaoNFSe::ttnNoMunicipio, 'M'},
    {TTipoTributacaoNFSe::ttnForaMunicipio, 'F'},
    {TTipoTributacaoNFSe::ttnIsento, 'I'},
    {TTipoTributacaoNFSe::ttnImune, 'E'},
    {TTipoTributacaoNFSe::ttnSuspesoDecisaoJudicial, 'S'},
    {TTipoTributacaoNFSe::ttnNaoTributavel, ' '},
    {TTipoTributacaoNFSe::ttnFixo, ' '},
    {TTipoTributacaoNFSe::ttnSimplesNacional, ' '},
    {TTipoTributacaoNFSe::ttnMEI, ' '}};
// Row order matters: tribPercentual is listed under both 'P' and 'A'. With 'P' first, a stored 'A'
// is read as tribPercentual and written back as 'P'; moving the 'A' row up would change what is
// written.
const TTabela<TTipoTributacao, char> kTributacao = {{TTipoTributacao::tribNenhum, ' '},
                                                    {TTipoTributacao::tribPercentual, 'P'},
                                                    {TTipoTributacao::tribValor, 'V'},
                                                    {TTipoTributacao::tribPrecoTabelado, 'M'},
                                                    {TTipoTributacao::tribPercentual, 'A'}};
const TTabela<TSituacaoPedido, char> kSituacaoPedido = {{TSituacaoPedido::pOrcamento, 'O'},
                                                        {TSituacaoPedido::pPedido, 'P'},
                                                        {TSituacaoPedido::pBaixado, 'B'},
                                                        {TSituacaoPedido::pParcial, 'X'},
                                                        {TSituacaoPedido::pSuspenso, 'S'}};
const TTabela<TMeioTransporte, char> kMeioTransporte = {{TMeioTransporte::mtNenhum, ' '},
                                                        {TMeioTransporte::mtRodoviario, 'R'},
                                                        {TMeioTransporte::mtAereo, 'A'},
                                                        {TMeioTransporte::mtMaritimo, 'M'},
                                                        {TMeioTransporte::mtFerroviario, 'F'}};
// The codes are digit characters, not numbers: ieNaoContribuinte has the ordinal 9 and the code
// '9'. A cast between the two would not convert them.
const TTabela<TIndicadorIE, char> kIndicadorIE = {{TIndicadorIE::ieContribuinte, '1'},
                                                  {TIndicadorIE::ieIsento, '2'},
                                                  {TIndicadorIE::ieNaoContribuinte, '9'}};
const TTabela<TStatusCadastro, int> kStatusCadastro = {{TStatusCadastro::Indefinido, 0},
                                                       {TStatusCadastro::Ativo, 1},
                                                       {TStatusCadastro::Inativo, 2},
                                                       {TStatusCadastro::Bloqueado, 3}};
// Here "none" is the letter 'N', not a blank, so a blank code raises in ToIndustrializacao.
const TTabela<TIndustrializacao, char> kIndustrializacao = {
    {TIndustrializacao::tiNenhum, 'N'},
    {TIndustrializacao::tiIndustrializacao, 'S'},
    {TIndustrializacao::tiConserto, 'C'},
    {TIndustrializacao::tiConsignacao, 'G'}};
// tcNenhum has no row. It comes only from the fallback of ToTipoComplemento, which any code other
// than '0', '1' and '2' reaches.
const TTabela<TTipoComplemento, char> kComplemento = {{TTipoComplemento::tcICMS, '0'},
                                                      {TTipoComplemento::tcIPI, '1'},
                                                      {TTipoComplemento::tcAmbos, '2'}};
const TTabela<TClassificacaoVeiculo, char> kClassificacaoVeiculo = {
    {TClassificacaoVeiculo::Tracao, 'N'}, {TClassificacaoVeiculo::Reboque, 'S'}};

}  // namespace

// Each enumerator has a row, so the blank fallback answers only a value cast from outside the
// enumeration. An enumerator added without a row would be written as ' ' and read back as
// ctgNenhum, with no error.
char TClassUtils::TipoContingenciaToChar(TTipoContingencia Valor) {
  return Codigo(kContingencia, Valor, ' ');
}
TTipoContingencia TClassUtils::ToTipoContingencia(char Valor) {
  return ValorOu(kContingencia, Valor, TTipoContingencia::ctgNenhum);
}
char TClassUtils::TipoDeducaoISSToChar(TTipoDeducaoISS Valor) {
  return Codigo(kDeducaoISS, Valor, ' ');
}
TTipoDeducaoISS TClassUtils::ToTipoDeducaoISS(char Valor) {
  return ValorOu(kDeducaoISS, Valor, TTipoDeducaoISS::tdiNenhum);
}
char TClassUtils::TipoDescontoToChar(TTipoDesconto Valor) { return Codigo(kDesconto, Valor, ' '); }
TTipoDesconto TClassUtils::ToTipoDesconto(char Valor) {
  return ValorOu(kDesconto, Valor, TTipoDesconto::tdescNenhum);
}
char TClassUtils::TipoDestinatarioToChar(TTipoDestinatario Valor) {
  return Codigo(kDestinatario, Valor, ' ');
}
TTipoDestinatario TClassUtils::ToTipoDestinatario(char Valor) {
  return ValorOu(kDestinatario, Valor, TTipoDestinatario::tdNenhum);
}
std::string TClassUtils::TipoFreteToChar(TTipoFrete Valor) {
  return Codigo(kFrete, Valor, std::string());
}
TTipoFrete TClassUtils::ToTipoFrete(const std::string& Valor) {
  return ValorOu(kFrete, Valor, TTipoFrete::tfNenhum);
}
char TClassUtils::TipoMovimentoToChar(TTipoMovimento Valor) {
  return Codigo(kMovimento, Valor, ' ');
}
TTipoMovimento TClassUtils::ToTipoMovimento(char Valor) {
  return ValorOuErro(kMovimento, Valor, "TTipoMovimento");
}
char TClassUtils::TipoOperacaoNFToChar(TTipoOperacaoNF Valor) {
  return Codigo(kOperacaoNF, Valor, ' ');
}
TTipoOperacaoNF TClassUtils::ToTipoOperacaoNF(char Valor) {
  return ValorOuErro(kOperacaoNF, Valor, "TTipoOperacaoNF");
}
char TClassUtils::TipoPessoaToChar(TTipoPessoa Valor) { return Codigo(kPessoa, Valor, ' '); }
// ' ' is a listed code here, so a blank reads as tNenhum, while any other unlisted character
// raises.
TTipoPessoa TClassUtils::ToTipoPessoa(char Valor) {
  return ValorOuErro(kPessoa, Valor, "TTipoPessoa");
}
char TClassUtils::TipoSituacaoObraToChar(TTipoSituacaoObra Valor) {
  return Codigo(kSituacaoObra, Valor, ' ');
}
TTipoSituacaoObra TClassUtils::ToTipoSituacaoObra(char Valor) {
  return ValorOuErro(kSituacaoObra, Valor, "TTipoSituacaoObra");
}
char TClassUtils::TipoTributacaoNFSeToChar(TTipoTributacaoNFSe Valor) {
  return Codigo(kTributacaoNFSe, Valor, ' ');
}
// Not a full inverse of the writer: ttnMEI is written as ' ', and ' ' reads back as ttnNenhum. A
// value that has to survive storage needs a code of its own.
TTipoTributacaoNFSe TClassUtils::ToTipoTributacaoNFSe(char Valor) {
  return ValorOu(kTributacaoNFSe, Valor, TTipoTributacaoNFSe::ttnNenhum);
}
char TClassUtils::TipoTributacaoToChar(TTipoTributacao Valor) {
  return Codigo(kTributacao, Valor, ' ');
}
TTipoTributacao TClassUtils::ToTipoTributacao(char Valor) {
  return ValorOuErro(kTributacao, Valor, "TTipoTributacao");
}
char TClassUtils::SituacaoPedidoToChar(TSituacaoPedido Valor) {
  return Codigo(kSituacaoPedido, Valor, ' ');
}
TSituacaoPedido TClassUtils::ToSituacaoPedido(char Valor) {
  return ValorOuErro(kSituacaoPedido, Valor, "TSituacaoPedido");
}
char TClassUtils::MeioTransporteToChar(TMeioTransporte Valor) {
  return Codigo(kMeioTransporte, Valor, ' ');
}
TMeioTransporte TClassUtils::ToMeioTransporte(char Valor) {
  return ValorOu(kMeioTransporte, Valor, TMeioTransporte::mtNenhum);
}
char TClassUtils::IndicadorIEToChar(TIndicadorIE Valor) { return Codigo(kIndicadorIE, Valor, ' '); }
TIndicadorIE TClassUtils::ToIndicadorIE(char Valor) {
  return ValorOuErro(kIndicadorIE, Valor, "TIndicadorIE");
}
int TClassUtils::StatusCadastroToInt(TStatusCadastro Valor) {
  return Codigo(kStatusCadastro, Valor, 0);
}
// Unknown numbers do not raise: 7 reads as Indefinido, and writing that value back stores 0 in
// place of the 7.
TStatusCadastro TClassUtils::ToStatusCadastro(int Valor) {
  return ValorOu(kStatusCadastro, Valor, TStatusCadastro::Indefinido);
}
// The ordinal itself is the stored code, with no table between them, so inserting or reordering
// enumerators would change the meaning of numbers already stored.
int TClassUtils::SituacaoMedicaoObraToInt(TSituacaoMedicaoObra Valor) {
  return static_cast<int>(Valor);
}
TSituacaoMedicaoObra TClassUtils::ToSituacaoMedicaoObra(int Valor) {
  // The check comes before the cast because a cast accepts any int. The valid codes are 0 to 7: 7
  // gives smoRecebidoTotal, while -1 and 8 raise. The upper bound names the last enumerator, so
  // one appended after it is refused until the bound moves too.
  if (Valor < 0 || Valor > static_cast<int>(TSituacaoMedicaoObra::smoRecebidoTotal))
    throw EConvertError("Código \"" + std::to_string(Valor) +
                        "\" inválido para TSituacaoMedicaoObra.");
  return static_cast<TSituacaoMedicaoObra>(Valor);
}
TIndustrializacao TClassUtils::ToIndustrializacao(char Valor) {
  return ValorOuErro(kIndustrializacao, Valor, "TIndustrializacao");
}
TTipoComplemento TClassUtils::ToTipoComplemento(char Valor) {
  return ValorOu(kComplemento, Valor, TTipoComplemento::tcNenhum);
}
TClassificacaoVeiculo TClassUtils::ToClassificacaoVeiculo(char Valor) {
  return ValorOuErro(kClassificacaoVeiculo, Valor, "TClassificacaoVeiculo");
}

// The switch has no default, which lets a compiler warn about an enumerator without a case.
// opNenhum and any value outside the enumeration fall through to the empty text at the end.
std::string TClassUtils::OperacaoToString(TOperacao Operacao) {
  switch (Operacao) {
    case TOperacao::opIncluir:
      return "Incluindo";
    case TOperacao::opAlterar:
      return "Alterando";
    case TOperacao::opVisualizar:
      return "Visualizando";
    case TOperacao::opExcluir:
      return "Excluindo";
    case TOperacao::opClonar:
      return "Clonando";
    case TOperacao::opNenhum:
      break;
  }
  return "";
}

// Swaps the first digit within the pairs 0 and 5, 4 and 9, and keeps the second character
// unchecked: "03" gives "53", and "53" gives "03" again. Characters after the second are dropped,
// so "031" also gives "53".
std::string TClassUtils::CSTIPI_Invertido(const std::string& aCSTIPI) {
  // Has to come first: substr(1, 1) throws std::out_of_range on an empty text, and there would be
  // no first character to switch on.
  if (aCSTIPI.empty()) return "";
  // On a one-character text this is empty rather than an error, because position 1 equals the
  // length; "0" therefore gives "5".
  const std::string segundo = aCSTIPI.substr(1, 1);
  switch (aCSTIPI[0]) {
    case '0':
      return "5" + segundo;
    case '5':
      return "0" + segundo;
    case '4':
      return "9" + segundo;
    case '9':
      return "4" + segundo;
    // A first character outside the two pairs has no counterpart, so "12" gives an empty text and
    // not the code unchanged.
    default:
      return "";
  }
}

}  // namespace kv
