#pragma once
// The settings of the NFS-e component: the DF-e settings root with NFS-e general settings
// (municipality, provider and layout from the services table, issuer and credentials, signing
// policy, behaviour switches) and NFS-e folders (RPS, notes, cancellations, events).
//
// Setting Geral.CodigoMunicipio to a code other than 0 looks the municipality up in the services
// table at once and makes the component choose its provider; a code the table does not know, or
// one without provider, raises EZEVaVArException with the table's text ("CodIBGE/Município: [...]
// não está associado a nenhum Provedor.", "Código do Município [...] não Encontrado."), the code
// itself already stored. LayoutNFSe = lnfsPadraoNacionalv1 makes every municipality use the
// national standard.
//
// The four web-service credentials reach the INI file only enciphered (AES-GCM under the
// installation's key mixed with ChaveCryptINI); without ChaveCryptINI they are not written, and
// reading leaves them as they are.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dfe/core/ZEVaVArConfiguracoes.h"
#include "nfse/core/TConfigGeral.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"

class TRAZeROVaZ;

class TDadosEmitente {
 public:
  void Assign(const TDadosEmitente& Source) { *this = Source; }
  std::string NomeFantasia;
  std::string InscricaoEstadual;
  std::string Endereco;
  std::string Numero;
  std::string CEP;
  std::string Bairro;
  std::string Complemento;
  std::string Municipio;
  std::string UF;
  std::string CodigoMunicipio;
  std::string Telefone;
  std::string Email;
};

class TEmitenteConfNFSe {
 public:
  void Assign(const TEmitenteConfNFSe& Source) { *this = Source; }
  // The member that holds that credential.
  std::string& Credencial(TCredencialWS ACredencial);
  const std::string& Credencial(TCredencialWS ACredencial) const;
  std::string CNPJ;
  std::string InscMun;
  std::string RazSocial;
  std::string WSUser;
  std::string WSSenha;
  std::string WSFraseSecr;
  std::string WSChaveAcesso;
  std::string WSChaveAutoriz;
  TDadosEmitente DadosEmitente;
};

class TGeralConfNFSe : public TGeralConf {
 public:
  explicit TGeralConfNFSe(TConfiguracoes* AOwner);

  void Assign(const TGeralConf& Source) override;
  void GravarIni(TIniFile& AIni) const override;
  void LerIni(const TIniFile& AIni) override;

  // The municipality lookup of the services table (run by SetCodigoMunicipio).
  void LerParamsMunicipio();

  int CodigoMunicipio() const { return FCodigoMunicipio; }
  void SetCodigoMunicipio(int AValue);
  TnfseProvedor Provedor() const { return FProvedor; }
  void SetProvedor(TnfseProvedor AValue) { FProvedor = AValue; }
  TVersaoNFSe Versao() const { return FVersao; }
  void SetVersao(TVersaoNFSe AValue) { FVersao = AValue; }
  const std::string& xProvedor() const { return FxProvedor; }
  const std::string& xMunicipio() const { return FxMunicipio; }
  const std::string& xUF() const { return FxUF; }
  TLayout Layout() const { return FLayout; }

  std::string CNPJPrefeitura;
  bool ConsultaLoteAposEnvio = true;
  bool ConsultaAposCancelar = true;
  TEmitenteConfNFSe Emitente;
  bool MontarPathSchema = true;
  TLayoutNFSe LayoutNFSe = TLayoutNFSe::lnfsProvedor;
  TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;
  // Where the operator gives the issuer's credentials and addresses, for the refusal of a
  // service that lacks one ("na Configuração do Sistema, aba NFS-e"); empty: not said.
  std::string LocalCredenciais;
  // Keys of the services table ("ProRecepcionar", "HomSoapAction", "ProNameSpace", ...) that the
  // operator gave for the municipality: each non-empty one replaces the table's for every
  // provider made afterwards; an address of Recepcionar replaces all the service addresses of
  // its environment. Not saved in the INI file.
  std::vector<std::pair<std::string, std::string>> ChavesInformadas;

 private:
  TRAZeROVaZ* Componente() const;

  int FCodigoMunicipio = 0;
  TnfseProvedor FProvedor = TnfseProvedor::proNenhum;
  TVersaoNFSe FVersao = TVersaoNFSe::ve100;
  std::string FxProvedor, FxMunicipio, FxUF;
  TLayout FLayout = TLayout::loABRASF;
  TIniFile FIniParams;  // the lookup's own copy of the table
};

class TArquivosConfNFSe : public TArquivosConf {
 public:
  explicit TArquivosConfNFSe(TConfiguracoes* AOwner) : TArquivosConf(AOwner) {}

  void Assign(const TArquivosConf& Source) override;
  void GravarIni(TIniFile& AIni) const override;
  void LerIni(const TIniFile& AIni) override;

  // The folders of the issuer's files (created when missing, with a final "/"): the base
  // builder over the folder of each kind with its literal, or, when that folder is empty, under
  // PathGer + "NFSe" with the subfolder of the kind.
  std::string GetPathGer(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                         const std::string& IE = "");
  std::string GetPathRPS(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                         const std::string& IE = "");
  std::string GetPathNFSe(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                          const std::string& IE = "");
  std::string GetPathCan(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                         const std::string& IE = "");
  std::string GetPathEvento(TDateTime Data = TDateTime(), const std::string& CNPJ = "",
                            const std::string& IE = "");

  bool TabServicosExt() const { return FTabServicosExt; }
  // Also passed on to the component's current provider.
  void SetTabServicosExt(bool AValue);

  bool EmissaoPathNFSe = false;
  std::string PathGer;
  std::string PathRPS;
  std::string PathNFSe;
  std::string PathCan;
  bool NomeLongoNFSe = false;

 private:
  std::string PastaDoTipo(const std::string& Propria, const std::string& Literal, TDateTime Data,
                          const std::string& CNPJ, const std::string& IE);
  bool FTabServicosExt = false;
};

class TConfiguracoesNFSe : public TConfiguracoes {
 public:
  explicit TConfiguracoesNFSe(TZEVaVAr* AOwner);

  void Assign(const TConfiguracoes& Source) override;

  TGeralConfNFSe& Geral() const { return static_cast<TGeralConfNFSe&>(TConfiguracoes::Geral()); }
  TArquivosConfNFSe& Arquivos() const {
    return static_cast<TArquivosConfNFSe&>(TConfiguracoes::Arquivos());
  }

  // The name of the built-in services table.
  static constexpr const char* NomeTabelaServicos = "DEZiDOVuDAdudirad";

 protected:
  std::unique_ptr<TGeralConf> CriarGeral() override;
  std::unique_ptr<TArquivosConf> CriarArquivos() override;
};

// Whether an address the operator gives for a service may be used: an absolute https address,
// or a plain-http one the built-in services table itself holds (a provider that publishes only
// that). An empty text is no address and is accepted.
bool EnderecoNFSeAceito(const std::string& AURL);

// Makes the built-in services table known to the resource lookup (done by the settings'
// constructor; harmless to repeat).
void RegistrarTabelaServicosNFSe();
