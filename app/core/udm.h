#pragma once
// Tdm: the main program's data module. It owns the database connection, the register data sets
// that the screens edit (cached updates, applied by the screens), the selected company's
// configuration, key generation through the GERA_ID_ procedures, the existence checks and
// lookups of the registers and invoice screens, and the start of the companion programs.
// Created once at start-up, it lives until the program ends.
//
// Every value from outside (typed codes, names, states, condition values) reaches the database
// as a bound parameter. Failures raise EDatabaseError (or EacUtils for the settings) with the
// Portuguese texts below; existence checks raise on a database error instead of answering "not
// found".

#include <map>
#include <string>

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"

class QWidget;

// The buttons a register form gives the data module's button-state refresh (any may be null).
struct TBotoesCadastro {
  QWidget *btnNovo = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr, *btnGravar = nullptr,
          *btnCancelar = nullptr, *btnAtualizar = nullptr, *btnSelecionar = nullptr;
  // Lists whose buttons follow only whether there are rows (customer groups, e-mail addresses,
  // referenced documents): only btnAlterar and btnExcluir are set.
  bool SoLinhas = false;
};

// Imported-invoice grid: what each control allows for the current row (situation S, emission
// type T, environment A).
struct TEstadoGridImpNF {
  bool btnExcluir = false, btnCancelar = false, btnImprimirDanfe = false, popConsultarNFe = false,
       popEnviarNFeemitidaFDSa = false, SalvarDanfe1 = false, SalvarXML1 = false,
       EnivarXMLporEMail1 = false, ReferenciarNotas1 = false, AlteraraFinalidadedaNFe1 = false,
       SalvarXMLCancelado1 = false;
};
struct TEstadoGridNFSe {
  bool btnEmitir = false, btnAlterar = false, btnExcluir = false;
};

class Tdm {
 public:
  // `nomePrograma` is the main program's file name; the name of its database-location value is
  // built from it (a name without extension counts as ".exe", so that "TessalyNFe" reads the
  // value the other programs read). Empty: the running program's file name.
  explicit Tdm(const std::string& nomePrograma = "");
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  TDBConnection FDConexao;

  // Working context that the loaders read: the selected company (decimal text, empty when none)
  // and the location connected to.
  std::string idEmpresa;
  std::string caminhoBaseDados;

  // Data sets (each its own query and cached updates; screens replace the command texts).
  TClientDataSet cdsUsuario, cdsEmpresa, cdsSelEmpresa, cdsPesquisaEmpresa, cdsEmpAtividade, cdsUF,
      cdsMunicipio, cdsNCM, cdsTribUF, cdsOrigemMercadoria, cdsSTBICMS, cdsSTBIPI, cdsSTBPISCOFINS,
      cdsSTBSN, cdsDesoneracaoICMS, cdsEnquadramentoIPI, cdsTransportadora, cdsDestinatario,
      cdsDestEmail, cdsEndEntrega, cdsLocalEntrega, cdsUFEntrega, cdsMunicipioEntrega,
      cdsLocalRetirada, cdsProduto, cdsGenero, cdsLoteMed, cdsProdFCP, cdsUnidade,
      cdsOperacaoFiscal, cdsOFCFOP, cdsCFOP, cdsObservacao, cdsGrupoCliente, cdsRelacaoICMS,
      cdsConfig, cdsConfigCopiaXML, cdsConfigCopiaDanfe, cdsConfigEmail, cdsImpNF, cdsGridImpNF,
      cdsImpNFRef, cdsIntegDestinatario, cdsIntegProd, cdsIntegTransp, cdsServico,
      cdsServicoPesquisa, cdsCadNFSe, cdsCadNFSeServico, cdsGridNFSe;
  // The result rows of an imported invoice's cancellation (in memory only).
  TClientDataSet cdsNFImpErro;
  // Makes an in-memory list of result rows: Numero, Serie and Motivo of each invoice.
  static void CriaListaResultados(TClientDataSet& ds);

  // Start-up: finds and opens the database (settings value, else the default file beside the
  // program, written back). False when the location must be asked of the operator; raises
  // EacUtils only when the settings cannot be written or read.
  bool VerificaConexaoBancoDados();
  void ConfiguraFileRecover();
  std::string NomeValorCaminho() const { return nomeValor_; }

  // Keys and procedures.
  int64_t geraID(const std::string& procedimento);  // "Erro ao gera ID. " + message
  void GeraRegistroProdFCP(int64_t idProduto);      // "Erro ao gerar registro FCP. " + message
  int64_t
  getNumeracaoCodigoCliente();  // "Ocorreu um erro ao gerar código do cliente. \r" + message
  void DeleteRegistroProduto(int64_t idProduto);  // "Erro ao excluir o produto. " + message

  // Configuration of the selected company (read again at every call).
  bool CarregaConfiguracao();
  void CarregaConfigCopiaXML(int64_t idConfig);
  void CarregaConfigCopiaDanfe(int64_t idConfig);
  void CarregaConfigEmail(int64_t idConfig);

  // Loaders.
  bool CarregaEnderecoEntrega(int64_t idDestinatario);
  bool CarregaTributacaoUF(int64_t idNCM, const std::string& ufSigla);
  bool getUF();
  std::string getUFSigla(int64_t idUF);
  bool GetMunicipio(int64_t idUF);  // false on any error, as the screens expect
  TDecimal getRelacaoICMS(const std::string& ufOrigem, const std::string& ufDestino);
  bool getRelacaoICMS();
  TDecimal getAliqProdFCP(int64_t idProduto, const std::string& ufSigla);
  bool getProdUFFCP(int64_t idProduto);
  TDecimal getPFCP(const std::string& ufSigla);
  std::string getEnquadramentoIPI(int64_t id);
  bool getDestEmail(int64_t idDestinatario);

  // Existence checks.
  bool TemCFOPCadastrado(const std::string& codigo);
  bool TemCNPJDestinatario(const std::string& cnpjCpf);
  bool TemCodigoDestinatario(const std::string& codigo);
  bool TemMunicipioCadastrado(const std::string& codigoIBGE, int64_t idUF);
  bool TemNCM(const std::string& codigo);
  bool TemNFImportada(const std::string& numero, const std::string& serie, int64_t idEmpresa);
  bool TemProdutoCadastrado(const std::string& codigo);
  bool TemUsuario(const std::string& login);
  // Reopens cdsEmpresa on the active companies, narrowed by `condicao` when given: a condition
  // text of the program's own with ":name" markers whose values come in `params`.
  bool TemEmpresa(const std::string& condicao = "", const TParams& params = TParams());

  // Starts a program of the program folder with the blank-separated arguments, without waiting;
  // false when the file is missing or could not be started.
  bool ChamaExe(const std::string& programa, const std::string& parametros);
  // The same with an argument vector: each value is one argument exactly as given (no shell, no
  // splitting at blanks).
  bool ChamaExe(const std::string& programa, const std::vector<std::string>& argumentos);
  // What the operator is told when ChamaExe could not start `programa` (`descricao`: what it
  // is, "programa de envio de e-mail"): whether it is missing, and the folder it was looked for
  // in, so that whoever installed the suite knows where to put it.
  static std::string ProgramaNaoIniciado(const std::string& descricao, const std::string& programa);
  // The same for the e-mail program.
  static std::string LumeportNaoIniciado() {
    return ProgramaNaoIniciado("programa de envio de e-mail", "Lumeport");
  }

  // Button-state refresh of the register forms. While a form is open it registers its buttons
  // for its data set; every change of the set's state or current row then sets them (New and
  // Refresh while browsing, Edit and Delete while browsing with rows, Save and Cancel while
  // editing or inserting, Select while shown and with rows). Failures are ignored.
  void RegistraBotoes(TClientDataSet& cds, const TBotoesCadastro& botoes);
  void RemoveBotoes(TClientDataSet& cds);
  static void AtualizaBotoes(const TClientDataSet& cds, const TBotoesCadastro& botoes);
  static TEstadoGridImpNF EstadoGridImpNF(bool vazio, const std::string& situacao,
                                          const std::string& tipoEmissao,
                                          const std::string& ambiente);
  static TEstadoGridNFSe EstadoGridNFSe(bool vazio, const std::string& nfsEmitida);

 private:
  std::map<TClientDataSet*, std::pair<int, TBotoesCadastro>> botoes_;
  void Reabre(TClientDataSet& cds, const std::string& sql,
              const std::vector<std::pair<std::string, TDBValue>>& params = {});
  bool Existe(const std::string& sql, const std::vector<TDBValue>& values);
  std::string nomeValor_;
};
