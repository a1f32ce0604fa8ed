#pragma once
// kv::TClassUtils: the framework's static utility class for the wider ERP, class methods only,
// no state. It extends the suite's ::TClassUtils (whose character removal the application core
// owns) with the framework's codes, formatting, folders and settings, working days, dialogs,
// outside programs, grid and image helpers.
//
// Failures: each method says how it fails. Conversion errors raise EConvertError (the suite's,
// app/core/acClassUtils.h), other failures std::runtime_error, with a Portuguese text;
// operations that answer a default say so.

#include <QImage>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/TClassUtils.h"
#include "framework/KvTipos.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

class QComboBox;
class QLineEdit;
class QObject;
class QTableView;
class QTextBrowser;
class QWidget;
class TClientDataSet;
class TSQLQuery;

namespace kv {

using namespace KvTipos;

// A picture held in memory and the kind of file it is written as.
enum class TTipoGrafico { tgNenhum, tgBitmap, tgJpeg };
struct TGrafico {
  TTipoGrafico Tipo = TTipoGrafico::tgBitmap;
  QImage Imagem;
};

class TClassUtils : public ::TClassUtils {
 public:
  // --- Enumerations and their stored codes ------------------------------------------------------
  // A code that a reverse table does not list gives the value the table names for "other";
  // where it names none, EConvertError("Código \"Z\" inválido para TTipoMovimento.").
  static char TipoContingenciaToChar(TTipoContingencia Valor);
  static TTipoContingencia ToTipoContingencia(char Valor);
  static char TipoDeducaoISSToChar(TTipoDeducaoISS Valor);
  static TTipoDeducaoISS ToTipoDeducaoISS(char Valor);
  static char TipoDescontoToChar(TTipoDesconto Valor);
  static TTipoDesconto ToTipoDesconto(char Valor);
  static char TipoDestinatarioToChar(TTipoDestinatario Valor);
  static TTipoDestinatario ToTipoDestinatario(char Valor);
  static std::string TipoFreteToChar(TTipoFrete Valor);
  static TTipoFrete ToTipoFrete(const std::string& Valor);
  static char TipoMovimentoToChar(TTipoMovimento Valor);
  static TTipoMovimento ToTipoMovimento(char Valor);
  static char TipoOperacaoNFToChar(TTipoOperacaoNF Valor);
  static TTipoOperacaoNF ToTipoOperacaoNF(char Valor);
  static char TipoPessoaToChar(TTipoPessoa Valor);
  static TTipoPessoa ToTipoPessoa(char Valor);
  static char TipoSituacaoObraToChar(TTipoSituacaoObra Valor);
  static TTipoSituacaoObra ToTipoSituacaoObra(char Valor);
  static char TipoTributacaoNFSeToChar(TTipoTributacaoNFSe Valor);
  static TTipoTributacaoNFSe ToTipoTributacaoNFSe(char Valor);
  static char TipoTributacaoToChar(TTipoTributacao Valor);
  static TTipoTributacao ToTipoTributacao(char Valor);  // also reads "A" as tribPercentual
  static char SituacaoPedidoToChar(TSituacaoPedido Valor);
  static TSituacaoPedido ToSituacaoPedido(char Valor);
  static char MeioTransporteToChar(TMeioTransporte Valor);
  static TMeioTransporte ToMeioTransporte(char Valor);
  static char IndicadorIEToChar(TIndicadorIE Valor);  // " " for an ordinal of no value
  static TIndicadorIE ToIndicadorIE(char Valor);
  static int StatusCadastroToInt(TStatusCadastro Valor);
  static TStatusCadastro ToStatusCadastro(int Valor);
  static int SituacaoMedicaoObraToInt(TSituacaoMedicaoObra Valor);
  static TSituacaoMedicaoObra ToSituacaoMedicaoObra(int Valor);
  static TIndustrializacao ToIndustrializacao(char Valor);
  static TTipoComplemento ToTipoComplemento(char Valor);
  static TClassificacaoVeiculo ToClassificacaoVeiculo(char Valor);
  // "Incluindo", "Alterando", "Visualizando", "Excluindo", "Clonando"; "" for opNenhum.
  static std::string OperacaoToString(TOperacao Operacao);
  // The IPI situation code of exit for one of entry and back ("02" ↔ "52", "49" ↔ "99").
  static std::string CSTIPI_Invertido(const std::string& aCSTIPI);

  // --- Text, number and money formatting
  // ---------------------------------------------------------- Texts are UTF-8 and measured in
  // characters; numbers are written in the Brazilian way.
  static std::string acertaTamanho(const std::string& pStr, int pTam, int pPos);
  static std::string insChar(const std::string& str, char Letra, int Quantidade, TSentido Sentido);
  static std::string addSTR(const std::string& str, const std::string& strDestino, bool naFrente);
  static std::string FormataTexto(const std::string& Texto, int TamanhoDesejado,
                                  char CaracterAcrescentar, bool AcrescentarADireita);
  // Raises EConvertError for a text that is no number.
  static std::string formataValorB(const std::string& pValor, int qtdeDecimais);
  static std::string formatavalorExcel(const TDecimal& Valor, int vCasasDecimais);
  static std::string FormataValorLayout(const TDecimal& pValor, int qtdeDecimais,
                                        int qtdeTotalCaracteres, bool comSeparadorDecimais);
  static std::string MascaraCasasDecimais(int CasasDecimais, bool PadraoExcel);
  // The key handler of an edit box typed as money (TEdit's OnKeyPress: `Key` 0 drops the key),
  // and the reformat of its text. Other widgets are left alone. The reformat raises
  // EConvertError when the digits are no number.
  static void FormatarComoMoeda(QObject* Componente, char& Key);
  static void FormatarComoMoeda(QObject* Componente);
  // Installs the key handler on the box, as the screens hook it to the box's key presses.
  static void LigaFormatarComoMoeda(QLineEdit* Componente);
  static std::string Extenso(const TDecimal& Valor);
  // Raises EConvertError for a character that is no digit.
  static std::string Modulo11(const std::string& Valor, int Base, bool Resto);
  // Rounded to a multiple of 10^ADigit, halves away from zero (1.45 at -1 is 1.5).
  static TDecimal kvRoundTo(const TDecimal& AValue, int ADigit);
  // valor / total * 100 at five places; 0 when `total` is 0.
  static TDecimal CalculaPercentual(const TDecimal& valor, const TDecimal& total);
  static TDecimal TextToFloat(const std::string& aValor);
  static std::string geraHex(int pWord);
  static std::string EncodeBase64(const std::string& aValue);
  static std::string getHashSHA1(const std::string& aValue);
  static bool ehNumero(char Caracter);
  static bool ehNumero(char Caracter, const std::string& CharValido);
  static bool ehNumero(const std::string& texto);
  static bool EMailValido(const std::string& aEMail);
  static bool Validador(TTipoDOC tipoDOC, const std::string& Documento,
                        const std::string& Complemento);
  static std::string MascaraCNPJ(const std::string& CNPJ, bool Format);
  static std::string MascaraCEP(const std::string& CEP, bool Format);
  static std::string MascaraCFOP(const std::string& CFOP, bool Format);
  static std::string RemoveAcento(const std::string& Str);
  // The value of the first element of that name; "" when the tag is not there.
  static std::string ParseXML(const std::string& aTAG, const std::string& aXML);
  // The text in Windows-1252, as a stream the caller owns.
  static std::unique_ptr<std::stringstream> StrToStream(const std::string& aXML);

  // --- Folders, files, INI files and settings
  // ----------------------------------------------------- Folders end with "/"; those marked so are
  // created on each call (a failure is not raised).
  static std::string PathEXE();
  static std::string PathTessaly();
  static std::string PathConfig();                      // created
  static std::string PathConfigTela(bool Customizado);  // created unless customised
  static std::string PathCustomizado();
  static std::string PathHelp();        // created
  static std::string PathLogSistema();  // created
  static std::string PathRelatorio();
  static std::string PathRelatorioCustomizado();
  static std::string PathFotosSistema();       // created
  static std::string PathFotosEquipamentos();  // created
  static std::string PathTemp();               // created
  static std::string PathTempNFe();            // created
  static std::string PathTempNFSe();           // created
  static std::string PathTempCTe();            // created
  static std::string PathTempEnvioArq();       // created
  static std::string PathAVI();
  static std::string PathWaitGif();  // "" until the animation is there; creates PathTemp
  // Settings live in the suite's settings store, with the database location the rest of the
  // suite reads. None of these raises for a missing value or an unreadable store.
  static std::string PathBD(const std::string& NomePrograma);
  static std::string leKey(const std::string& chave, const std::string& valorDef);
  // The outside integration service's polling interval in milliseconds (60000 when missing or
  // below 1, and then written back); 0 when the store cannot be read. Raises EConvertError for
  // a stored value that is no number.
  static int FrequenciaIntegracao();
  static void SetaFrequenciaIntegracao(int Valor);
  static constexpr const char* kFrequenciaIntegracao = "TessalyIntegracao_FrequenciaMs";
  // "NNN" when the section or key is missing.
  static std::string LeArquivoIni(const std::string& pCaminho, const std::string& pNomeArquivo,
                                  const std::string& pSecao, const std::string& pCampo);
  static void EscreveArquivoIni(const std::string& pCaminho, const std::string& pNomeArquivo,
                                const std::string& pSecao, const std::string& pCampo,
                                const std::string& pValor);
  static std::string AjustaPath(const std::string& Path);
  // Deletes the folder's plain files whose names match `tipo` ("*.xml"; "" or "*.*" for all);
  // sub-folders and hidden files stay, files that cannot be deleted are skipped.
  static void ApagaArquivos(const std::string& pasta, const std::string& tipo);
  // The copy is written beside its target and renamed into place, so a failed copy leaves no
  // half file; with `comMSG` a failure raises "Arquivo não encontrado." or the reason.
  static bool copiaArquivo(const std::string& Origem, const std::string& Destino, bool comMSG);
  // A missing source is told in an "Erro." box ("Arquivo não encontrado.") and answers false.
  static bool MoveArquivo(const std::string& Origem, const std::string& Destino);
  // Add-on libraries are shared objects: ".so" is added to a name without it.
  static bool DLLExiste(const std::string& NomeDll, TTipoTela TipoTela);
  // Raises std::runtime_error when the file cannot be read.
  static std::string MD5Arquivo(const std::string& Value);

  // --- Working days, holidays and due days
  // -------------------------------------------------------- The forms with a connection run their
  // statements in a transaction of their own (when the caller has none open) and pass database
  // errors on. Searches stop after kLimiteBusca days (or months) and then answer the zero date, or
  // the original date for the due days.
  static constexpr int kLimiteBusca = 400;
  static bool EhDiaUtil(TPointerConnection Conexao, const TDateTime& Data);
  static TDateTime getDiaUtil(TPointerConnection Conexao, const TDateTime& Data);
  static TDateTime getDiaUtil(TPointerConnection Conexao, const TDateTime& Data, char TipoDiaUtil);
  static bool getFeriadoFixo(const TDateTime& Data);
  static bool getFeriadoCadastrado(TPointerConnection Conexao, const TDateTime& Data);
  // The customer's next fixed day of the month that no row of `iCDS` holds already in the
  // field `CampoDataVencimento` (iCDS may be null).
  static TDateTime getDiaFixoVencimento(TPointerConnection Conexao, int IDCliente,
                                        const TDateTime& DataOriginal, TClientDataSet* iCDS,
                                        const std::string& CampoDataVencimento,
                                        bool& TemDiaFixoCadastrado);
  // The search step over the customer's days (column DIA of `auxQry`, ascending); the zero
  // date when no free day comes within kLimiteBusca months.
  static TDateTime getDiaFixoVencimentoRecursivo(int Dia, int Mes, int Ano, const TSQLQuery& auxQry,
                                                 TClientDataSet* iCDS,
                                                 const std::string& CampoDataVencimento);
  static TDateTime getDiaRecebimentoCliente(TPointerConnection Conexao, int IDCliente,
                                            const TDateTime& DataOriginal, char TipoDiaUtil);
  static std::string getDiaDaSemana(const TDateTime& Data);
  static std::string getMes(const TDateTime& Data, bool EmMaiusculo);
  static std::string Mes(int Value);
  static int Mes(const std::string& Value);
  // "dd/mm/yyyy" of the month's last day; EConvertError for a month or year that is none.
  static std::string getultimoDia(const std::string& mes, const std::string& ano);
  // Whole minutes from start to end (seconds ignored), across any number of days.
  static int64_t TotalMinutos(const TDateTime& aDataHoraInicio, const TDateTime& aDataHoraFim);
  static bool ValidaDatas(const TDateTime& D1, const TDateTime& D2);
  static bool ValidaDataHora(const TDateTime& A, const TDateTime& B);
  static void CompletaDataGrid(std::string& StrLikeDate, bool NowIfError);
  // The local clock the date operations read (tests set a fixed one; null restores the clock).
  static void SetRelogio(TDateTime (*agora)());
  static TDateTime Agora();

  // --- Outside programs, add-on libraries and web pages ------------------------------------------
  // Add-on libraries are loaded only by plain file name from PathEXE (no folder in the name);
  // a missing one answers "Dll não encontrada [ <name> ]", a missing routine "Função não
  // encontrada na Dll [ <name> ]". Texts are cut to 255 characters.
  static std::string carregaDll(const std::string& nomeDll, const std::string& caminhoBD,
                                const std::string& usr, const std::string& emp,
                                const std::string& aux, bool ehPesquisa);
  static std::string carregaDll(QWidget* FormularioPai, const std::string& nomeDll,
                                const std::string& caminhoBD, const std::string& usr,
                                const std::string& emp, const std::string& aux, bool ehPesquisa);
  static std::string carregaDllXE(const std::string& NomeDLL, const std::string& CaminhoBancoDados,
                                  const std::string& IDUsuario, const std::string& IDEmpresa,
                                  const std::string& StrAuxiliar, bool Pesquisa);
  static std::string carregaDllXE(const std::string& NomeDLL, const std::string& CaminhoBancoDados,
                                  const std::string& IDUsuario, const std::string& IDEmpresa,
                                  const std::string& StrAuxiliar, TClientDataSet* iCDS);
  // Through the message library "kvMsg.so"; -1 when it or its routine is missing.
  static int Mensagem(TTipoMensagem TipoMensagem, const std::string& Mensagem01,
                      const std::string& Mensagem02, const std::string& Mensagem03);
  // Starts `path` + "kvImpDanfe" with the five values as arguments; with EmPDF "S" waits for its
  // end (the interface keeps processing its events). False when it cannot start.
  static bool ImprimeDanfe(const std::string& caminhoBD, const std::string& IDEmpresa,
                           const std::string& ChaveNFe, const std::string& EmPDF,
                           const std::string& ComPreview, const std::string& path);
  // Starts the suite's e-mail sender (PathEXE + "Lumeport") with the arguments it reads (the
  // document's id, the company, "-" for no address, "TRUE" for a correction letter, which
  // `aTipoDocumento` "C" asks for) and waits for its end. Lumeport takes the database from the
  // suite's settings, so `aCaminhoBD` is not passed on. False when the file is missing or it
  // cannot start.
  static bool ExecutaEnviaEMail(const std::string& aCaminhoBD, char aTipoDocumento, int IDNfe,
                                int IDEmpresa);
  static constexpr const char* kEnviaEMail = "Lumeport";
  static constexpr const char* kImprimeDanfe = "kvImpDanfe";
  static constexpr const char* kBibliotecaMensagem = "kvMsg.so";
  // The arguments the e-mail sender is started with (as ExecutaEnviaEMail passes them).
  static std::vector<std::string> ArgumentosEnviaEMail(char aTipoDocumento, int IDNfe,
                                                       int IDEmpresa);
  // Runs the file (no shell reads it) and waits for its end; a failure to start is told through
  // Mensagem ("Erro " and the system's error code). False when it did not run.
  static bool ExecutaArquivoBAT(const std::string& Arquivo);
  // Only http and https addresses, through the desktop's opener; false for any other.
  static bool navegaWeb(const std::string& URL);
  static void LoadWebBrowser(QTextBrowser* aWebBrowser, const std::string& aXML);

  // --- Grid, image, message and system operations ----------------------------------------------
  // Paints the grid's selected cells in the selected-row colour, their text drawn as usual.
  static void alteraSelecaoGrid(QTableView* Grid);
  // The column bound to the field (ASCII letters compared without case), -1 when none or when
  // the sender is no grid over a data set.
  static int RetornaColunaGrid(QObject* Sender, const std::string& NomeField);
  // Sorts the grid's data set by the field: ascending, then descending ("<FIELD>_INV"), ...
  static void TitleClick(QTableView* Grid, const std::string& aFieldName);
  // Never overwrite an existing target: they answer "" then and write nothing, and "" when the
  // source is missing; a damaged source raises std::runtime_error.
  static std::string ConverterBmpToJpeg(const std::string& CaminhoBMP,
                                        const std::string& CaminhoJpeg);
  static std::string ConverterJpegToBmp(const std::string& CaminhoJpeg,
                                        const std::string& CaminhoBMP);
  static std::unique_ptr<TGrafico> PadronizaTamanho(const TGrafico& Imagem, int W, int H,
                                                    TTipoGrafico Tipo);
  static std::string CarregaLogoRelat(const std::string& path, int idEmp, bool EhFastReport);
  // Shows the framework's dialog over the parent (covering it) and answers its Resultado: 1 for
  // "Sim", 0 otherwise.
  static int Mensagem(QWidget* FormularioPai, TTipoMensagem TipoMensagem, const std::string& Msg01,
                      const std::string& Msg02, const std::string& Msg03, bool FocoBotaoSim);
  // "" on this platform (the names are those of another system's versions).
  static std::string VersaoWindows();
  static void TrimAppMemorySize();
  // The state of the named system service; stDesconhecido when the service manager cannot say.
  static TStatusServico getStatusServico(const std::string& NomeServico);
};

}  // namespace kv
