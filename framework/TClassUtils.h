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
class TConfigCadastro;
class TConfigCadastroFD;
class TFDManager;
class TKvConexao;
class TKvTransacao;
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

  // --- Connections and pools -------------------------------------------------------------------
  // The framework's pooled operations take their connection from the definition "TESSALYPOOL"
  // (kPool) of the process's connection manager, run in a transaction of their own and answer a
  // default instead of raising, unless they say otherwise. Definitions log in with the suite's
  // own account and protected password, never an administrator.
  static constexpr const char* kPool = "TESSALYPOOL";
  static constexpr const char* kPoolAuditoria = "TESSALYPOOLAUDITORIA";
  // The parameter lists of the main and the audit pool definitions for a database.
  static std::vector<std::string> ParametrosPool(const std::string& iCaminhoBD);
  static std::vector<std::string> ParametrosPoolAuditoria(const std::string& iCaminhoBD);
  // The audit database beside the main one, as the pool registration derives it.
  static std::string CaminhoAuditoria(const std::string& iCaminhoBD);
  // Registers the main definition under the name and the audit one, then activates the manager.
  // Raises EDatabaseError for a name already registered; false when activation fails.
  static bool conectaPoolConexao(TFDManager& iManager, const std::string& iCaminhoBD,
                                 const std::string& iNomePoolConexao);
  // Connects through the named pooled definition; false on any failure, never raises.
  static bool getConexao(TKvConexao& iConexao, const std::string& iNomePoolConexao);
  // Connects through "TESSALYPOOL" with a transaction of its own made its default (both created
  // when null); false on any failure.
  static bool getConexao(std::unique_ptr<TKvConexao>& iConexao,
                         std::unique_ptr<TKvTransacao>& iTransacao);
  // Connects to the database directly with the suite's account; errors reach the caller.
  static bool getConectaFiredac(std::unique_ptr<TKvConexao>& iConn, const std::string& iCaminhoBD);
  // The builders set the connection's names and parameter list and connect. An empty user name
  // or password means the suite's account and its protected password. They raise
  // std::runtime_error with their message and the data layer's.
  static bool ConfiguraConexao(TKvConexao& Conexao, const std::string& pathDB,
                               const std::string& UserName, const std::string& Psw);
  static bool ConfiguraConexaoFirebirdFireDac(TKvConexao& Conexao, const std::string& DataBase,
                                              const std::string& UserName, const std::string& Psw);
  // SQL Server: the list is built; no SQL Server client exists here, so connecting raises.
  static bool ConfiguraConexaoSQLSever(TKvConexao& Conexao, const std::string& DataBase,
                                       const std::string& HostName, bool OSAuthentication,
                                       const std::string& UserName, const std::string& Psw);
  static bool ConfiguraConexaoSQLSeverFireDac(TKvConexao& Conexao, const std::string& ServerName,
                                              const std::string& DataBaseName,
                                              bool OSAuthentication, const std::string& UserName,
                                              const std::string& Psw);
  // Reopens the connection at the path with the suite's account; raises "Não foi possível a
  // conexão com o banco de dados, \rpor favor entre em contato com o suporte técnico.".
  static bool conecta(TDBConnection& dataBase, const std::string& pCaminhoBd);
  // Binds the data sets of a data module or form to the connection (each is closed first).
  static void ConectaSQL(const std::vector<TClientDataSet*>& DataModule,
                         TPointerConnection pConexao);
  static void ConectaFiredac(const std::vector<TClientDataSet*>& DataModule,
                             TFDPointerConnection pConexao);
  // The audit database of a database path ("" for a local path on this machine without one).
  static std::string ajustaPathDB(const std::string& vPathDB);
  // The next key of a GERA_ID_ procedure (its name checked against the database). Both raise
  // std::runtime_error("Erro ao gerar a chave com GERA_ID_X: ...") on any failure: never key 0.
  static int64_t getID(const std::string& NomeGeraID);
  static int64_t getID(TPointerConnection Conexao, const std::string& NomeGeraID);

  // --- Database metadata checks and generic record queries --------------------------------------
  // Names of tables, columns, procedures and triggers are bound or checked against the system
  // tables before they enter a statement; `Condicao` is an SQL fragment of the calling code. The
  // forms with a connection raise the database's errors; the pooled ones answer false, 0 or "".
  static bool TabelaExiste(TPointerConnection Conexao, const std::string& NomeTabela);
  static bool TabelaExiste(const std::string& NomeTabela);
  static bool CampoBancoExiste(TPointerConnection Conexao, const std::string& NomeTabela,
                               const std::string& NomeCampo);
  static bool StoreProcedureExiste(TPointerConnection Conexao,
                                   const std::string& NomeStoreProcedure);
  static bool StoreProcedureExiste(const std::string& NomeStoreProcedure);
  // Raises for a procedure that does not exist (the pooled form does nothing then).
  static void StoreProcedureDrop(TPointerConnection conexao, const std::string& NomeStoreProcedure);
  static void StoreProcedureDrop(const std::string& NomeStoreProcedure);
  // ALTER TRIGGER ... ACTIVE (the engine refuses changes to its system tables).
  static void AtivaTrigger(TPointerConnection Conexao, const std::string& NomeTrigger);
  // 0 active, 1 inactive; the connection form raises for an unknown trigger, the pooled one
  // answers -1 for it and for any failure.
  static int StatusTrigger(TPointerConnection Conexao, const std::string& NomeTrigger);
  static int StatusTrigger(const std::string& NomeTrigger);
  static double qtdeRegistro(TPointerConnection Conexao, const std::string& campoChave,
                             const std::string& Tabela, const std::string& Condicao);
  static double qtdeRegistro(const std::string& campoChave, const std::string& Tabela,
                             const std::string& Condicao);
  // The column of the row with the highest key among those that meet the condition.
  static std::string ultimoRegistroCadastrado(TPointerConnection Conexao,
                                              const std::string& campoUltimo,
                                              const std::string& CampoChave,
                                              const std::string& Tabela,
                                              const std::string& Condicao);
  static std::string ultimoRegistroCadastrado(const std::string& campoUltimo,
                                              const std::string& CampoChave,
                                              const std::string& Tabela,
                                              const std::string& Condicao);
  static std::string ultimoRegistroCadastrado(TPointerConnection Conexao,
                                              const std::string& campoUltimo,
                                              const std::string& CampoChave,
                                              const std::string& Tabela,
                                              const std::string& Condicao,
                                              const std::string& CampoEmpresa, int IDEmpresa);
  static std::string retornaValorStr(TPointerConnection conexao, const std::string& tabela,
                                     const std::string& campoPesquisa,
                                     const std::string& campoRetorno,
                                     const std::string& valorPesquisa);
  static std::string retornaValorStr(const std::string& tabela, const std::string& campoPesquisa,
                                     const std::string& campoRetorno,
                                     const std::string& valorPesquisa);
  // Whether another row holds the value (empty CampoChave/ValorChave, CampoEmpresa or a 0
  // IDEmpresa, or a null Config leave their condition out).
  static bool RegistroExiste(TPointerConnection Conexao, const std::string& Campo,
                             const std::string& Valor, const std::string& Tabela,
                             const std::string& CampoChave, const std::string& ValorChave,
                             bool valorNumerico, const std::string& CampoStatus,
                             const TConfigCadastro* Config, const std::string& CampoEmpresa,
                             int IDEmpresa);
  static bool RegistroExisteFD(const std::string& Campo, const std::string& Valor,
                               const std::string& Tabela, const std::string& CampoChave,
                               const std::string& ValorChave, bool valorNumerico,
                               const std::string& CampoStatus, const TConfigCadastroFD* Config,
                               const std::string& CampoEmpresa, int IDEmpresa);

  // --- Working days and due days, pooled ---------------------------------------------------------
  // Defaults: false, the zero date, the original date.
  static bool EhDiaUtil(const TDateTime& Data);
  static TDateTime getDiaUtil(const TDateTime& Data);
  static TDateTime getDiaUtil(const TDateTime& Data, char TipoDiaUtil);
  static TDateTime getDiaFixoVencimento(int IDCliente, const TDateTime& DataOriginal,
                                        TClientDataSet* iCDS,
                                        const std::string& CampoDataVencimento,
                                        bool& TemDiaFixoCadastrado);
  static TDateTime getDiaRecebimentoCliente(int IDCliente, const TDateTime& DataOriginal,
                                            char TipoDiaUtil);

  // --- ERP document, order and stock states
  // ------------------------------------------------------- Marks of one invoice (table FAT_NF);
  // raise "Erro ao marcar a nota fiscal para ... com a seguinte mensagem:\r\n" and the database's
  // message.
  static void SetNFEmitir(TPointerConnection aConexao, int aIDNota);
  static void SetNFCancelar(TPointerConnection aConexao, int aIDNota);
  static void SetNFConsultarSituacao(TPointerConnection aConexao, int aIDNota, bool aCancelamento);
  // Returns the company's marked invoices to their default state and empties its error list, in
  // one transaction; raises "Erro ao voltar a situação da nota fiscal com a seguinte
  // mensagem:\r\n" and the database's message (the pooled form does nothing without a pool).
  static void SetNFSituacaoPadrao(TPointerConnection aConexao, bool aConsultaSituacao,
                                  bool aCancelamento, bool aNFServico, int aIDEmpresa);
  static void SetNFSituacaoPadrao(bool aConsultaSituacao, bool aCancelamento, bool aNFServico,
                                  int aIDEmpresa);
  // A failed delete is rolled back and raises "Erro ao apagar os erros de emissão ...".
  static void DeleteErrorNFEmitir(TPointerConnection Conexao, int IDEmpresa);
  static void AjustaNumeracaoItem(TPointerConnection Conexao, int IDNotaFiscal);
  static void ReabrePedidoVenda(TPointerConnection Conexao, int IDNotaFiscal);
  // False when the pool gives no connection, the update fails or no account has that id.
  static bool AtualizaNossoNumero(const std::string& pNossoNumero, const std::string& pIDConta);
  static void AtualizaobsReceber(const std::string& pIDReceber, const std::string& pObs);
  static bool ReorganizaSaldo(int pIDConta, int pIDEmpresa);
  static bool ReorganizaSaldo(TPointerConnection aConexao, const std::string& pIDConta,
                              const std::string& pIDEmpresa);
  static bool CustoFechado(TPointerConnection aConexao, int aMes, int aAno);
  static void UltimoFechamentoCustoMedio(TPointerConnection Conexao, int aIDEmpresa, int& aMes,
                                         int& aAno);
  // Open orders answer false on any failure.
  static bool PedidoVendaAberto(TPointerConnection Conexao, TTipoDestinatario TipoDestinatario,
                                int pIDDestinatario, int pIDEmpresaAtiva, bool DeProduto);
  static bool PedidoVendaAberto(TTipoDestinatario TipoDestinatario, int pIDDestinatario,
                                int pIDEmpresaAtiva, bool DeProduto);
  static bool PedidoCompraAberto(TPointerConnection Conexao, TTipoDestinatario TipoDestinatario,
                                 int pIDEmitente, int pIDEmpresaAtiva, bool DeProduto);
  // True when the customer has no overdue titles; false when that cannot be told (an error).
  static bool TitulosOK(TPointerConnection Conexao, int IDCliente, int IDEmpresaAtiva);
  static bool TitulosOK(int IDCliente, int IDEmpresaAtiva);
  // True unless the CFOP is registered as not invoicing; false when it cannot be told.
  static bool cfopFatura(const std::string& pCFOP);
  static bool CFOPMovimentaEstoque(TPointerConnection aConexao, const std::string& aCFOP,
                                   int aIDTPNF);
  static bool cfopOK(const std::string& pCFOP);
  static bool checaBancoBoleto(const std::string& Numbanco);
  // The company's next number of the sequence (a column of NUMERACAO, checked), taken and
  // stored in one transaction under the row's lock: concurrent callers never get the same
  // number. Raises "Erro ao atualizar numeração:\r\n" and the reason.
  static std::string Numeracao(TPointerConnection Conexao, const std::string& Campo, int IDEmpresa);

  // --- Combo-box loaders ------------------------------------------------------------------------
  // Each fills a combo box (any other widget is left alone) with one column of its list's rows,
  // with the first item, selection, drop-down count and dropped width of its variant. Pooled
  // overloads raise nothing and leave the box as it was on a failure; those with a connection
  // raise the database's error and leave the box as it was.
  static void LoadComboAno(QObject* aCombo, int aAnoIni, int aAnoFim, bool DOWN);
  static void LoadComboMes(QObject* aCombo, int aMesIni, int aMesFim);
  static void LoadComboBanco(QObject* pComboBox);
  static void LoadComboBanco(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboCentroCusto(QObject* pComboBox, int pIDEmpresa, int pIDPerfil);
  static void LoadComboCentroCusto(TPointerConnection Conexao, QObject* pComboBox, int pIDEmpresa,
                                   int pIDPerfil);
  static void LoadComboCentroTrabalho(QObject* pComboBox, int pIDEmpresa);
  static void LoadComboCentroTrabalho(TPointerConnection Conexao, QObject* pComboBox,
                                      int pIDEmpresa);
  static void LoadComboContaBancaria(QObject* pComboBox, int pIDEmpresa);
  static void LoadComboContaBancaria(TPointerConnection Conexao, QObject* pComboBox,
                                     int pIDEmpresa);
  static void LoadComboDeposito(QObject* pComboBox, int pIDEmpresa);
  static void LoadComboDeposito(TPointerConnection Conexao, QObject* pComboBox, int pIDEmpresa);
  static void LoadComboEmpresa(QObject* pComboBox, int IDUsuario);
  static void LoadComboEmpresa(TPointerConnection Conexao, QObject* pComboBox, int IDUsuario);
  static void LoadComboFatorConversao(QObject* pComboBox);
  static void LoadComboFilialExterna(QObject* pComboBox);
  static void LoadComboFilialExterna(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboFormaPagamento(QObject* pComboBox);
  static void LoadComboFormaPagamento(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboGrupoCliente(QObject* pComboBox);
  static void LoadComboGrupoCliente(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboGrupoItem(QObject* pComboBox, int pIDEmpresa, int aNivel, int aIDGrupoPai);
  static void LoadComboLocalizacao(QObject* pComboBox, int pIDEmpresa, int pIDDeposito);
  static void LoadComboLocalizacao(TPointerConnection Conexao, QObject* pComboBox, int pIDEmpresa,
                                   int pIDDeposito);
  static void LoadComboMotorista(QObject* pComboBox, int pIDTabelaEmpresa);
  static void LoadComboMotorista(TPointerConnection Conexao, QObject* pComboBox,
                                 int pIDTabelaEmpresa);
  static void LoadComboMunicipio(QObject* pComboBox, const std::string& SiglaUF);
  static void LoadComboMunicipio(TPointerConnection Conexao, QObject* pComboBox,
                                 const std::string& SiglaUF);
  static void LoadComboProjeto(QObject* pComboBox, int pIDEmpresa);
  static void LoadComboProjeto(TPointerConnection Conexao, QObject* pComboBox, int pIDEmpresa);
  static void LoadComboSegmentoMercado(QObject* pComboBox);
  static void LoadComboSegmentoMercado(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboTabelaPreco(QObject* pComboBox);
  static void LoadComboTabelaPreco(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboTipoOperacaoItem(QObject* pComboBox);
  static void LoadComboTipoPagtoRec(QObject* pComboBox, const std::string& Tipo);
  static void LoadComboUF(QObject* pComboBox);
  static void LoadComboUF(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboUsuario(QObject* pComboBox, int pIDEmpresa);
  static void LoadComboUsuario(TPointerConnection Conexao, QObject* pComboBox, int pIDEmpresa);
  // Fiscal-code lists.
  static void LoadComboCFOP(QObject* pComboBox, int IDTipoNF, TTipoOperacaoNF TipoOperacaoNF);
  static void LoadComboCFOP(TPointerConnection Conexao, QObject* pComboBox, int IDTipoNF,
                            TTipoOperacaoNF TipoOperacaoNF);
  static void LoadComboCSOSN(QObject* pComboBox);
  static void LoadComboCSOSN(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboCSTICMS(QObject* pComboBox);
  static void LoadComboCSTICMS(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboCSTOrigem(QObject* pComboBox);
  static void LoadComboCSTOrigem(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboCSTPISCofins(QObject* pComboBox, TTipoMovimento TipoMovimento, bool Fatura);
  static void LoadComboCSTPISCofins(TPointerConnection Conexao, QObject* pComboBox,
                                    TTipoMovimento TipoMovimento, bool Fatura);
  static void LoadComboCSTPISCofins(QObject* pComboBox, const std::string& TipoMovimento,
                                    bool Fatura);
  static void LoadComboEnquadramentoIPI(QObject* pComboBox, int pIDGrupoCST);
  static void LoadComboEnquadramentoIPI(TPointerConnection Conexao, QObject* pComboBox,
                                        int pIDGrupoCST);
  static void LoadComboIPI(QObject* pComboBox, TTipoMovimento TipoMovimento);
  static void LoadComboIPI(TPointerConnection Conexao, QObject* pComboBox,
                           TTipoMovimento TipoMovimento);
  static void LoadComboIPI(QObject* pComboBox, const std::string& TipoMovimento);
  static void LoadComboModeloDocFiscal(QObject* pComboBox);
  static void LoadComboModeloDocFiscal(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboMotivoDesoneracaoICMS(QObject* pComboBox);
  static void LoadComboMotivoDesoneracaoICMS(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboRegimeTributario(QObject* pComboBox);
  static void LoadComboRegimeTributario(TPointerConnection Conexao, QObject* pComboBox);
  static void LoadComboTipoItem(QObject* pComboBox);
};

}  // namespace kv
