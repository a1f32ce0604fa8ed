#pragma once
// The settings of a DF-e document component: one root (TConfiguracoes) with five parts —
// general (TGeralConf), web services (TWebServicesConf), certificate (TCertificadosConf),
// folders (TArquivosConf) and technical responsible (TRespTecConf). Document kinds derive the
// root and override the part factories.
//
// Promises:
// - Setters that concern the certificate, the proxy, the time-outs and the back ends pass the new
//   value at once to the owner component's certificate and transport facade; a root without an
//   owner passes nothing on.
// - GravarIni/LerIni write and read the whole tree; reading passes every value through its setter,
//   so the clamping rules hold for what comes from a file.
// - Secrets (certificate password, proxy password, CSRT) never reach the INI in the clear nor under
//   a reversible XOR: they are written AES-256-GCM-encrypted under a per-user key file (owner-only
//   permissions, created on first use) mixed with ChaveCryptINI, and only when ChaveCryptINI is
//   set. INI files holding the older XOR/Base64 form are still read.
// - The part objects are created on first access through the virtual factories, so a derived root
//   gets its own parts (do not reach the parts from inside a constructor).
// Failures raise EZEVaVArException with the texts of the component ("Arquivo de Parâmetro não
// encontrado: ..."); GetPath passes file-system errors on as std::filesystem::filesystem_error.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dfe/core/ZEVaVArSSLTipos.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnConversao.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/ZUDEdAzuvavEzez.h"

class TZEVaVAr;
class TConfiguracoes;

// ---------------------------------------------------------------------------------------------
class TGeralConf {
 public:
  explicit TGeralConf(TConfiguracoes* AOwner);
  virtual ~TGeralConf() = default;
  TGeralConf(const TGeralConf&) = delete;
  TGeralConf& operator=(const TGeralConf&) = delete;

  virtual void Assign(const TGeralConf& Source);
  virtual void GravarIni(TIniFile& AIni) const;
  virtual void LerIni(const TIniFile& AIni);

  TSSLLib SSLLib() const { return FSSLLib; }
  void SetSSLLib(TSSLLib AValue);
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib AValue);

  TpcnTipoEmissao FormaEmissao() const { return FFormaEmissao; }
  virtual void SetFormaEmissao(TpcnTipoEmissao AValue) { FFormaEmissao = AValue; }
  int FormaEmissaoCodigo() const;

  bool Salvar() const { return FSalvar; }
  void SetSalvar(bool AValue) { FSalvar = AValue; }
  bool ExibirErroSchema() const { return FExibirErroSchema; }
  void SetExibirErroSchema(bool AValue) { FExibirErroSchema = AValue; }
  // The stored format when it holds a placeholder; otherwise the default format.
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& AValue) { FFormatoAlerta = AValue; }
  bool RetirarAcentos() const { return FRetirarAcentos; }
  void SetRetirarAcentos(bool AValue) { FRetirarAcentos = AValue; }
  bool RetirarEspacos() const { return FRetirarEspacos; }
  void SetRetirarEspacos(bool AValue) { FRetirarEspacos = AValue; }
  bool IdentarXML() const { return FIdentarXML; }
  void SetIdentarXML(bool AValue) { FIdentarXML = AValue; }
  bool ValidarDigest() const { return FValidarDigest; }
  void SetValidarDigest(bool AValue) { FValidarDigest = AValue; }

  static constexpr const char* FormatoAlertaPadrao =
      "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

 protected:
  TConfiguracoes* fpConfiguracoes;

 private:
  void AtualizarSSLLib();

  TSSLLib FSSLLib = TSSLLib::libNone;
  TSSLCryptLib FSSLCryptLib = TSSLCryptLib::cryNone;
  TSSLHttpLib FSSLHttpLib = TSSLHttpLib::httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
  TpcnTipoEmissao FFormaEmissao = TpcnTipoEmissao::teNormal;
  bool FSalvar = true;
  bool FExibirErroSchema = true;
  std::string FFormatoAlerta = FormatoAlertaPadrao;
  bool FRetirarAcentos = true;
  bool FRetirarEspacos = true;
  bool FIdentarXML = false;
  bool FValidarDigest = true;
  bool FAtualizandoSSLLib = false;
};

// ---------------------------------------------------------------------------------------------
class TWebServicesConf {
 public:
  explicit TWebServicesConf(TConfiguracoes* AOwner);
  virtual ~TWebServicesConf();
  TWebServicesConf(const TWebServicesConf&) = delete;
  TWebServicesConf& operator=(const TWebServicesConf&) = delete;

  // Text of the file named by Arquivos.IniServicos when it exists, else empty.
  virtual std::string LerTextoIniServicos();
  // The built-in table named by ResourceName (empty when the program carries none).
  virtual std::string LerTextoRecurso();
  virtual void Assign(const TWebServicesConf& Source);
  virtual void GravarIni(TIniFile& AIni) const;
  virtual void LerIni(const TIniFile& AIni);
  // Fills Params from the file IniServicos or, failing that, from the built-in table. A file is
  // taken only when every service address in it is https (else EZEVaVArException naming the
  // first that is not), and its use is logged through the owner's OnGerarLog.
  virtual void LerParams();

  const std::string& UF() const { return FUF; }
  // Only one of the 27 state acronyms (exact, upper case) is taken; anything else is ignored.
  void SetUF(const std::string& AValue);
  int UFCodigo() const { return FUFCodigo; }
  TpcnTipoAmbiente Ambiente() const { return FAmbiente; }
  void SetAmbiente(TpcnTipoAmbiente AValue) { FAmbiente = AValue; }
  int AmbienteCodigo() const;
  bool Visualizar() const { return FVisualizar; }
  void SetVisualizar(bool AValue) { FVisualizar = AValue; }

  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& AValue);
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& AValue);
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& AValue);
  const std::string& ProxyPass() const { return FProxyPass; }
  void SetProxyPass(const std::string& AValue);

  unsigned AguardarConsultaRet() const { return FAguardarConsultaRet; }
  void SetAguardarConsultaRet(unsigned AValue) { FAguardarConsultaRet = AValue; }
  int Tentativas() const { return FTentativas; }
  void SetTentativas(int AValue) { FTentativas = AValue <= 0 ? 5 : AValue; }
  unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
  void SetIntervaloTentativas(unsigned AValue) {
    FIntervaloTentativas = AValue < 1000 ? 1000 : AValue;
  }
  bool AjustaAguardaConsultaRet() const { return FAjustaAguardaConsultaRet; }
  void SetAjustaAguardaConsultaRet(bool AValue) { FAjustaAguardaConsultaRet = AValue; }
  bool Salvar() const { return FSalvar; }
  void SetSalvar(bool AValue) { FSalvar = AValue; }

  int TimeOut() const { return FTimeOut; }
  void SetTimeOut(int AValue);
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool AValue);
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType AValue);

  const std::string& QuebradeLinha() const { return FQuebradeLinha; }
  void SetQuebradeLinha(const std::string& AValue) { FQuebradeLinha = AValue; }
  TTimeZoneConf& TimeZoneConf() { return *FTimeZoneConf; }
  const TTimeZoneConf& TimeZoneConf() const { return *FTimeZoneConf; }

  const std::string& ResourceName() const { return FResourceName; }
  void SetResourceName(const std::string& AValue) { FResourceName = AValue; }
  // The service address table text, one line per entry. The built-in table is read once per
  // process and shared by every component until one changes its copy (the first non-const
  // Params() takes a copy of its own).
  std::vector<std::string>& Params();
  const std::vector<std::string>& Params() const {
    return FParamsEmbutidos ? FParamsEmbutidos->Linhas : FParams;
  }
  // AIni as SetStrings(Params(), ASecoes) leaves it; of the shared built-in table only the
  // lines of those sections are read.
  void LerSecoesParams(TIniFile& AIni, const std::vector<std::string>& ASecoes) const;

 protected:
  TConfiguracoes* fpConfiguracoes;

 private:
  std::string FUF = "SP";
  int FUFCodigo = 35;
  TpcnTipoAmbiente FAmbiente = TpcnTipoAmbiente::taHomologacao;
  bool FVisualizar = false;
  std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  unsigned FAguardarConsultaRet = 0;
  int FTentativas = 5;
  unsigned FIntervaloTentativas = 1000;
  bool FAjustaAguardaConsultaRet = false;
  bool FSalvar = false;
  int FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  TSSLType FSSLType = TSSLType::LT_TLSv1_2;
  std::string FQuebradeLinha = "|";
  std::unique_ptr<TTimeZoneConf> FTimeZoneConf;
  std::string FResourceName = "VUDeDodeduro";
  std::vector<std::string> FParams;

 public:
  // The built-in table's lines and where each section's lines stand (by lower-case name).
  struct TParamsEmbutidos {
    std::string Texto;
    std::vector<std::string> Linhas;
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> Secoes;
  };

 private:
  std::shared_ptr<const TParamsEmbutidos> FParamsEmbutidos;
};

// ---------------------------------------------------------------------------------------------
class TCertificadosConf {
 public:
  explicit TCertificadosConf(TConfiguracoes* AOwner);
  virtual ~TCertificadosConf() = default;
  TCertificadosConf(const TCertificadosConf&) = delete;
  TCertificadosConf& operator=(const TCertificadosConf&) = delete;

  virtual void Assign(const TCertificadosConf& Source);
  virtual void GravarIni(TIniFile& AIni) const;
  virtual void LerIni(const TIniFile& AIni);

  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& AValue);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  const std::string& DadosPFX() const { return FDadosPFX; }  // the PFX bytes
  void SetDadosPFX(const std::string& AValue);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  // Blanks removed, upper case, trimmed.
  void SetNumeroSerie(const std::string& AValue);
  // Deciphered on each read; held scrambled under a one-time key in memory.
  std::string Senha() const;
  void SetSenha(const std::string& AValue);
  bool VerificarValidade() const { return FVerificarValidade; }
  void SetVerificarValidade(bool AValue) { FVerificarValidade = AValue; }
  // Folder of the trusted authority certificates a verified signature's certificate must lead
  // to: by default "ACs" beside the program, which the installation fills; while it holds no
  // certificate, signatures are verified without a chain check.
  std::string PastaACs() const;
  void SetPastaACs(const std::string& AValue);

 protected:
  TConfiguracoes* fpConfiguracoes;

 private:
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie, FPastaACs;
  std::string FK;      // one-time key of the password in memory
  std::string FSenha;  // the password scrambled under FK
  bool FVerificarValidade = true;
};

// ---------------------------------------------------------------------------------------------
enum class TTagOrdenacaoPath : uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

class TOrdenacaoPathItem {
 public:
  TTagOrdenacaoPath Item = TTagOrdenacaoPath::opNenhum;
  void Assign(const TOrdenacaoPathItem& Source) { Item = Source.Item; }
  // "(nenhum)", "CNPJ", "Modelo", "Data", "Literal"; empty for opIE.
  std::string GetDisplayName() const;
};

class TOrdenacaoPath : public ZUDEdAzuvavEzez<TOrdenacaoPathItem> {
 public:
  void Assign(const TOrdenacaoPath& Source);
};

class TDownloadConf {
 public:
  std::string PathDownload;
  bool SepararPorNome = false;
  void Assign(const TDownloadConf& Source) {
    PathDownload = Source.PathDownload;
    SepararPorNome = Source.SepararPorNome;
  }
};

class TArquivosConf {
 public:
  explicit TArquivosConf(TConfiguracoes* AOwner);
  virtual ~TArquivosConf() = default;
  TArquivosConf(const TArquivosConf&) = delete;
  TArquivosConf& operator=(const TArquivosConf&) = delete;

  virtual void Assign(const TArquivosConf& Source);
  virtual void GravarIni(TIniFile& AIni) const;
  virtual void LerIni(const TIniFile& AIni);
  // The folder for a saved document: APath (or PathSalvar) with the sub-folders of OrdenacaoPath
  // (filled from the Separar* flags on the first call and kept); created when missing and
  // returned with a trailing '/'.
  virtual std::string GetPath(const std::string& APath, const std::string& ALiteral,
                              const std::string& CNPJ = "", const std::string& IE = "",
                              TDateTime Data = TDateTime(), const std::string& ModeloDescr = "");
  std::string GetPathDownload(const std::string& xNome = "", const std::string& CNPJ = "",
                              const std::string& IE = "", TDateTime Data = TDateTime());
  std::string GetPathDownloadEvento(TpcnTpEvento tipoEvento, const std::string& xNome = "",
                                    const std::string& CNPJ = "", const std::string& IE = "",
                                    TDateTime Data = TDateTime());

  // Trimmed, with a trailing delimiter; default the program folder + "Docs" / "Schemas".
  std::string PathSalvar() const;
  void SetPathSalvar(const std::string& AValue);
  std::string PathSchemas() const;
  void SetPathSchemas(const std::string& AValue);
  // Default: the program folder + ResourceName + ".ini".
  std::string IniServicos() const;
  void SetIniServicos(const std::string& AValue) { FIniServicos = AValue; }

  bool Salvar() const { return FSalvar; }
  void SetSalvar(bool AValue) { FSalvar = AValue; }
  bool AdicionarLiteral() const { return FAdicionarLiteral; }
  void SetAdicionarLiteral(bool AValue) { FAdicionarLiteral = AValue; }
  bool SepararPorCNPJ() const { return FSepararPorCNPJ; }
  void SetSepararPorCNPJ(bool AValue) { FSepararPorCNPJ = AValue; }
  bool SepararPorIE() const { return FSepararPorIE; }
  void SetSepararPorIE(bool AValue) { FSepararPorIE = AValue; }
  bool SepararPorModelo() const { return FSepararPorModelo; }
  void SetSepararPorModelo(bool AValue) { FSepararPorModelo = AValue; }
  bool SepararPorAno() const { return FSepararPorAno; }
  void SetSepararPorAno(bool AValue) { FSepararPorAno = AValue; }
  bool SepararPorMes() const { return FSepararPorMes; }
  void SetSepararPorMes(bool AValue);  // off also turns SepararPorDia off
  bool SepararPorDia() const { return FSepararPorDia; }
  void SetSepararPorDia(bool AValue);  // on also turns SepararPorMes on

  TOrdenacaoPath& OrdenacaoPath() { return FOrdenacaoPath; }
  TDownloadConf& DownloadDFe() { return FDownloadDFe; }
  const TDownloadConf& DownloadDFe() const { return FDownloadDFe; }

 protected:
  TConfiguracoes* fpConfiguracoes;

 private:
  bool PodeUsarPadrao() const;

  mutable std::string FPathSalvar, FPathSchemas, FIniServicos;
  bool FSalvar = true;
  bool FAdicionarLiteral = false;
  bool FSepararPorCNPJ = false;
  bool FSepararPorIE = false;
  bool FSepararPorModelo = false;
  bool FSepararPorAno = false;
  bool FSepararPorMes = false;
  bool FSepararPorDia = false;
  TOrdenacaoPath FOrdenacaoPath;
  TDownloadConf FDownloadDFe;
};

// ---------------------------------------------------------------------------------------------
class TRespTecConf {
 public:
  explicit TRespTecConf(TConfiguracoes* AOwner);
  virtual ~TRespTecConf() = default;
  TRespTecConf(const TRespTecConf&) = delete;
  TRespTecConf& operator=(const TRespTecConf&) = delete;

  virtual void Assign(const TRespTecConf& Source);
  virtual void GravarIni(TIniFile& AIni) const;
  virtual void LerIni(const TIniFile& AIni);

  int IdCSRT() const { return FIdCSRT; }
  void SetIdCSRT(int AValue) { FIdCSRT = AValue; }
  const std::string& CSRT() const { return FCSRT; }
  void SetCSRT(const std::string& AValue) { FCSRT = AValue; }

 protected:
  TConfiguracoes* fpConfiguracoes;

 private:
  int FIdCSRT = 0;
  std::string FCSRT;
};

// ---------------------------------------------------------------------------------------------
class TConfiguracoes {
 public:
  explicit TConfiguracoes(TZEVaVAr* AOwner);
  TConfiguracoes(TZEVaVAr* AOwner, const std::string& ASessaoIni);  // CreateNomearSessao
  virtual ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  virtual void Assign(const TConfiguracoes& Source);
  virtual void GravarIni(TIniFile& AIni) const;
  virtual void LerIni(const TIniFile& AIni);
  // Loads the service address table text from a file into WebServices.Params.
  void LerParams(const std::string& NomeArq);

  TZEVaVAr* Owner() const { return FPOwner; }
  TGeralConf& Geral() const;
  TWebServicesConf& WebServices() const;
  TCertificadosConf& Certificados() const;
  TArquivosConf& Arquivos() const;
  TRespTecConf& RespTec() const;

  const std::string& SessaoIni() const { return FSessaoIni; }
  const std::string& ChaveCryptINI() const { return FChaveCryptINI; }
  void SetChaveCryptINI(const std::string& AValue) { FChaveCryptINI = AValue; }
  // The per-user key file behind the secrets of the INI; default
  // $XDG_CONFIG_HOME (or ~/.config) + "/TessalyNFe/chave-ini.key".
  std::string ArquivoChaveINI() const;
  void SetArquivoChaveINI(const std::string& AValue) { FArquivoChaveINI = AValue; }

  // The stored form of a secret: "enc1:" + Base64(nonce | ciphertext | tag), or empty when it
  // cannot be protected (no ChaveCryptINI, or the key file cannot be made); never the plain text.
  std::string CifrarSegredoINI(const std::string& Segredo) const;
  // Reads a stored "enc1:" secret; false when it is not of that form or cannot be deciphered.
  bool DecifrarSegredoINI(const std::string& Gravado, std::string& Segredo) const;

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeral();
  virtual std::unique_ptr<TWebServicesConf> CriarWebServices();
  virtual std::unique_ptr<TCertificadosConf> CriarCertificados();
  virtual std::unique_ptr<TArquivosConf> CriarArquivos();
  virtual std::unique_ptr<TRespTecConf> CriarRespTec();
  void SetSessaoIni(const std::string& AValue) { FSessaoIni = AValue; }

 private:
  void CriarPartes() const;

  TZEVaVAr* FPOwner;
  std::string FSessaoIni;
  std::string FChaveCryptINI;
  std::string FArquivoChaveINI;
  mutable std::unique_ptr<TGeralConf> FPGeral;
  mutable std::unique_ptr<TWebServicesConf> FPWebServices;
  mutable std::unique_ptr<TCertificadosConf> FPCertificados;
  mutable std::unique_ptr<TArquivosConf> FPArquivos;
  mutable std::unique_ptr<TRespTecConf> FPRespTec;
};
