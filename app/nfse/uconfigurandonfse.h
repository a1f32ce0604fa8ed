#pragma once
// ConfigurandoNFSe: prepares an NFS-e component from the active company's system configuration
// right before each use (emission run, cancellation, consultation, print, the editor's provider
// question), so a change of the configuration or of the company takes effect at the next one.
//
// The environment is the NFS-e one (CONFIG_AMBIENTE_NFSE "P" production, anything else
// homologation) on every screen. The certificate is the configured source: the PFX kept in the
// database (CONFIG_USA_CERT_BD "S", its password deciphered with the program's own key, never a
// built-in one) or the serial number of the certificate store; the TLS choice is that of the
// NF-e set-up (TipoSSLConfiguracao: the transport refuses anything below TLS 1.2). The
// municipality of the company picks the provider from the services table; a table
// "<NomeTabelaServicos>.ini" beside the program replaces the built-in one.
//
// With CONFIG_NFSE_PADRAO_NACIONAL "S" every municipality goes through the national standard.
//
// The issuer's web-service credentials are those of the NFS-e page (the secrets deciphered with
// the program's key); a service whose provider needs one that is empty is refused naming it and
// that page. The addresses (SOAP actions, namespaces) typed there replace the table's for the
// company only when its provider asks for them (PaginaNFSeDoComponente), and an address
// EnderecoNFSeRecusado refuses raises EZEVaVArException before any provider is made with it.
//
// Failures: no certificate for the configured source raises EConfiguracaoZuza with
// MsgCertificadoNaoInformado before anything of the component changes; a database failure raises
// the database's error; a municipality the table gives no provider the system serves raises
// EZEVaVArException with TextoSemProvedorNFSe of the table's own message.

#include <string>
#include <vector>

#include "app/core/uconfigsistema.h"
#include "app/nfse/internal/RegistroNFSe.h"
#include "platform/DateTime.h"

class Tdm;
class TRAZeROVaZ;

// The company row of the NFS-e screens (PesquisaEmpresa): EMPRESA with MI_CODIGO, MI_FK_UF,
// MI_NOME, UF_SIGLA and UF_COD_IBGE of its municipality; empty when the company is not found.
nfse_interno::TRegistro PesquisaEmpresa(Tdm& dm, const std::string& idEmpresa);

// Now on the issuer's clock: the wall clock of the company's state, carrying its offset, as the
// documents state it (a note's launch date, a clone's, the list's days), whatever zone the
// machine runs in.
TDateTime AgoraDoEmitenteNFSe(Tdm& dm);

// The folders under the program folder ("NFSe/...").
struct TPastasNFSe {
  std::string Raiz, Nota, RPS, Salvar, Geracao, Canceladas, Schemas;
};
TPastasNFSe PastasNFSe();

// `interativo`: the web-service layer may show its messages to the operator (screens on the
// interface thread); off for the background run.
void ConfigurandoNFSe(Tdm& dm, TRAZeROVaZ& comp, bool interativo = true);

// What a note goes out with: the component's provider (name and layout version), municipality
// (IBGE code), the issuer's municipal registration and the two sections of the services table it
// read (the municipality's and the provider's: addresses, namespaces, parameters). Kept with the
// note (NFS_PROVEDOR_ENVIO, NFS_VERSAO_ENVIO, NFS_MUNICIPIO_ENVIO, NFS_IM_ENVIO,
// NFS_SERVICOS_ENVIO, beside NFS_AMBIENTE), so that the note's settling and cancellation go where
// the note went, whatever the company's configuration says later.
struct TProvedorDoEnvio {
  std::string Provedor, Versao, InscricaoMunicipal, Secoes;
  int Municipio = 0;
};
TProvedorDoEnvio ProvedorDoEnvio(TRAZeROVaZ& comp);

// For the time it lives, the component set up (after ConfigurandoNFSe) as note `nota` (a row of
// NFS) went out: its environment, municipality, provider, version, addresses and the issuer's
// municipal registration. A row sent before these were kept is left on the company's set-up.
// The destructor gives the component back the set-up it had. Raises (EZEVaVArException) when the
// kept sections no longer give a provider the program serves.
class TProvedorDaNota {
 public:
  TProvedorDaNota(TRAZeROVaZ& comp, const nfse_interno::TRegistro& nota);
  ~TProvedorDaNota();
  TProvedorDaNota(const TProvedorDaNota&) = delete;
  TProvedorDaNota& operator=(const TProvedorDaNota&) = delete;
  bool Aplicado() const { return aplicado_; }

 private:
  void Devolve();
  TRAZeROVaZ& comp_;
  bool aplicado_ = false;
  std::vector<std::string> tabela_;
  int layout_ = 0, ambiente_ = 0, municipio_ = 0;
  std::string inscricao_;
};

// Whether the configured NFS-e environment is homologation (the "HOMOLOGAÇÃO" banners).
bool HomologacaoNFSe(Tdm& dm);

// What the operator reads when the municipality has no provider the system serves: the services
// table's (or the component's) own reason, then what to do about it.
std::string TextoSemProvedorNFSe(const std::string& motivo);
// That text for a municipality (IBGE code) under the active company's configuration (its choice
// of the national standard, the table beside the program), or empty when the table gives it a
// provider the system serves; empty also for no municipality (0).
std::string AvisoSemProvedorNFSe(Tdm& dm, int codigoMunicipio);
// The same for the active company's municipality.
std::string AvisoSemProvedorNFSe(Tdm& dm);

// Looks up into `comp` the provider the active company's municipality selects (the national
// standard as the configuration says, or as `padraoNacional` says when given; the table beside
// the program): the reason there is none, or empty. No certificate nor credential is set.
std::string ProcuraProvedorDaEmpresa(Tdm& dm, TRAZeROVaZ& comp, int padraoNacional = -1);

// What the NFS-e page of the system configuration shows for the provider the component holds
// (its municipality looked up, no operator addresses applied yet): its name and version, the
// credentials its configuration declares with their labels, and the addresses it takes from the
// operator (when it declares so, or the table lacks the municipality's address of an
// environment).
TPaginaNFSe PaginaNFSeDoComponente(TRAZeROVaZ& comp);
// The page for the active company's municipality, the national standard ticked or not (the
// table beside the program as the set-up reads it).
TPaginaNFSe PaginaNFSeDaEmpresa(Tdm& dm, bool padraoNacional);
// Why an address the operator gives cannot be used (not an absolute https address, nor a
// plain-http one the built-in table holds); empty when it can.
std::string EnderecoNFSeRecusado(const std::string& url);
// Gives the system configuration's NFS-e page the two above.
void RegistraPaginaNFSe();
