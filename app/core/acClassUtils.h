#pragma once
// TacUtils: the utility class that all four programs of the suite carry: the suite's settings
// (in place of the Windows registry: a per-user settings file readable by its owner only, same
// value names and defaults), the database connection routine, the reversible text cipher,
// masks, document validation, text cleaning, check digits, rounding, program folders and a few
// small helpers of the screens. Class methods only, no state.
//
// Failures: settings that cannot be read or written raise EacUtils with the reason;
// `conecta` raises EacUtils with the suite's connection message followed by the engine's;
// `CriptDecript` and `CalculaModulo11` raise EConvertError on texts that are not what they
// must be. Everything else answers without raising.

#include <stdexcept>
#include <string>

#include "platform/Decimal.h"

class TDBConnection;
class QWidget;
class QTableView;

class EacUtils : public std::runtime_error {
 public:
  explicit EacUtils(const std::string& msg) : std::runtime_error(msg) {}
};

class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& msg) : std::runtime_error(msg) {}
};

enum class TDocumento { dcCNPJ, dcCPF, dcIE };

class TacUtils {
 public:
  // Organisation of the suite's settings; a sub-key names another application under it.
  static constexpr const char* kOrganizacao = "Korvalis";
  static constexpr const char* kAplicacao = "TessalyNFe";
  // Name of the database location value, read by every program of the suite.
  static constexpr const char* kCaminhoBaseDados = "TessalyNFe.exe_caminhoBaseDados";
  // Installation settings of the database account (never logged). The account is the suite's
  // own, owner of its database and of everything in it, never the server's administrator; its
  // name defaults to kUsuarioBancoPadrao. The password has no value built in (an embedded
  // database needs none) and is kept only in protected form (SenhaBanco).
  static constexpr const char* kUsuarioBanco = "usuarioBancoDados";
  static constexpr const char* kSenhaBanco = "senhaBancoDados";
  static constexpr const char* kUsuarioBancoPadrao = "TESSALY";

  static std::string UsuarioBanco();
  // The account's password. The setting holds it enciphered (AES-256-GCM) with a key made from a
  // random key file of this user's settings folder and this machine's identity, so the settings
  // file shown, copied or sent elsewhere does not give it away. A value written there in clear
  // (by an installer, by hand) is used and replaced at once by its protected form. Raises
  // EacUtils when the protected value cannot be read back here (another machine, key lost).
  static std::string SenhaBanco();
  static void GravaSenhaBanco(const std::string& senha);

  // Settings. `leKey` answers the default when the value does not exist; raises EacUtils when
  // the settings file exists but cannot be read. `escreveKey` raises when it cannot write.
  static std::string leKey(const std::string& nome, const std::string& padrao,
                           const std::string& subChave = "");
  static void escreveKey(const std::string& nome, const std::string& valor,
                         const std::string& subChave = "");
  // Removes the value (nothing happens when it does not exist); raises when it cannot write.
  static void apagaKey(const std::string& nome, const std::string& subChave = "");
  // The folder that holds the settings files (installations and tests may move it).
  static void SetPastaConfiguracao(const std::string& pasta);
  static std::string ArquivoConfiguracao(const std::string& subChave = "");

  // Closes the connection, sets the account from the settings, the location and the UTF8
  // connection character set, and opens it. Returns true or raises EacUtils with
  // "Não foi possível a conexão com o banco de dados, \rpor favor entre em contato com o
  // suporte técnico. " followed by the engine's message.
  static bool conecta(TDBConnection& conexao, const std::string& caminho);

  // The reversible cipher: "E" enciphers, "D" deciphers; another action gives "". The key must
  // not be empty (EConvertError). Characters with codes 1 to 254 survive a round trip.
  static std::string CriptDecript(const std::string& acao, const std::string& fonte,
                                  const std::string& chave);

  static std::string RemoveCarecter(const std::string& texto, const std::string& caracteres);
  static std::string RemoveAcento(const std::string& texto);
  static std::string FormataTexto(const std::string& texto, int tamanho, bool direita,
                                  const std::string& caracter);
  // FormataTexto with the fill character taken as given.
  static std::string FormataTextoPreenchido(const std::string& texto, int tamanho, bool direita,
                                            char preenchimento);
  static std::string MascaraCNPJ(const std::string& texto);
  static std::string MascaraCEP(const std::string& texto);
  static std::string MascaraCasasDecimais(int casas);
  static std::string CalculaModulo11(const std::string& digitos, int pesoMaximo);
  // The weighted sum of CalculaModulo11 modulo 11, from which its digit comes.
  static int RestoModulo11(const std::string& digitos, int pesoMaximo);
  static bool ValidaDocumento(const std::string& numero, const std::string& uf, TDocumento tipo);
  // Rounds to 10^expoente (expoente -2: cents), halves away from zero, on the exact value.
  static TDecimal kvRoundTo(int expoente, const TDecimal& valor);
  static std::string acertaTamanho(const std::string& texto, int tamanho, bool direita);
  static std::string geraHex(unsigned char b);
  static bool eNumero(char c);  // a digit or backspace

  // Folders. PathEXE is the program's folder with a final "/"; PathTemp its "temp" folder,
  // created at every call; PathWaitGif the waiting animation there, or "" when absent.
  static std::string PathEXE();
  static void SetPathEXE(const std::string& pasta);  // programs under test
  static std::string PathTemp();
  static std::string PathWaitGif();

  // True when a network interface other than the loopback is up; with `mostraMensagem` the
  // operator is told when there is none.
  static bool estaConectadoInternet(bool mostraMensagem);
  static void navegaWeb(const std::string& endereco);

  // Screen helpers of the register forms.
  static void ControlDetail(QWidget* abaLista, QWidget* abaDados, QWidget* pesquisa, bool editando);
  static void foco(QWidget* controle, const std::string& acao);
  static const char* CorSelecaoGrid() { return "#C6D3EF"; }
  // Grids: the selected cells are painted in CorSelecaoGrid, their text drawn as usual.
  static void SelectGrid(QTableView* grid);
  // Widens every shown column narrower than its title or the values it shows now, up to
  // `maximo` pixels; never narrows one, so the operator's own widths stay (a list first shown
  // empty would otherwise cut its CNPJ to "11…" once rows come).
  static void AlargaColunas(QTableView* grid, int maximo = 320);
  // AlargaColunas now and each time the grid's present model is reset (a list filled later).
  static void ColunasInteiras(QTableView* grid);
};
