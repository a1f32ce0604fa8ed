#pragma once
// TRAZeROVaZ: the NFS-e component, the one object through which the application issues,
// queries, cancels and replaces municipal service invoices. It owns its settings
// (TConfiguracoesNFSe), its notes (TNotasFiscais) and one reply object per service
// (TWebServices), and holds the provider that serves the configured municipality, chosen by the
// provider manager when Geral.CodigoMunicipio is set or SetProvedor is called.
//
// Every service clears its reply, writes the request into it and calls the provider; the outcome
// (Sucesso, Erros, Alertas, Resumos, the service's fields) is read from the same reply. A
// rejection by the municipality is reply data, never an exception. A service without a provider
// raises ERAVeZAZaException "Nenhum provedor selecionado" and changes nothing.
//
// Everything runs in the caller's thread; Emitir waits there between status queries through
// Aguardar (a test replaces it). One component serves one thread at a time; two components in
// two threads share nothing (each has its own settings, HTTP engine and time-zone settings).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dfe/core/ZEVaVAr.h"
#include "nfse/core/ERAVeZAZaException.h"
#include "nfse/core/IRAZeROVaZProvider.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/core/TInfConsultaNFSe.h"
#include "nfse/core/TNFSe.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZDANFSeClass.h"
#include "nfse/core/internal/LocaisSegredo.h"

// How GravarCopia writes a copy.
enum class TFormatoCopia {
  fcXml,      // with a UTF-8 declaration, through Gravar
  fcTexto,    // in Windows-1252 ("<-><->" removed)
  fcBytes,    // the bytes as they are
  fcBinario,  // the bytes as they are, not masked (a PDF)
};

class TRAZeROVaZ : public TZEVaVAr {
 public:
  TRAZeROVaZ();
  ~TRAZeROVaZ() override;

  TConfiguracoesNFSe& Configuracoes() const {
    return static_cast<TConfiguracoesNFSe&>(TZEVaVAr::Configuracoes());
  }
  TNotasFiscais& NotasFiscais() { return FNotasFiscais; }
  TWebServices& WebService() { return FWebService; }
  TStatusRAVeZAZa Status() const { return FStatus; }
  const std::shared_ptr<IRAZeROVaZProvider>& Provider() const { return FProvider; }

  TRAZeROVaZDANFSeClass* DANFSE() const { return FDANFSE; }
  // Links a report (unlinking the previous one and any component the new one was linked to).
  void SetDANFSE(TRAZeROVaZDANFSeClass* AValue);

  // Waits that many milliseconds in Emitir's polling (default: sleeps the calling thread).
  std::function<void(unsigned Milissegundos)> Aguardar;

  std::string GetNomeModeloDFe() const override { return "NFSe"; }
  std::string GetNameSpaceURI() const override { return ""; }

  // The identifier that names a note's files: NFS-e number and series (or RPS number and series
  // before there is a number), or the long identifier when Arquivos.NomeLongoNFSe is on.
  std::string GetNumID(const TNFSe* ANFSe) const;
  std::string NumID(const TNFSe* ANFSe) const { return GetNumID(ANFSe); }

  // --- services ---
  void GerarLote(const std::string& aLote, int aqMaxRps = 0,
                 TmodoEnvio aModoEnvio = TmodoEnvio::meAutomatico);
  void Emitir(const std::string& aLote, TmodoEnvio aModoEnvio = TmodoEnvio::meAutomatico,
              bool aImprimir = true);
  void ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote = "");
  void ConsultarLoteRps(const std::string& AProtocolo, const std::string& ANumLote = "");
  void ConsultarNFSePorRps(const std::string& ANumRPS, const std::string& ASerie,
                           const std::string& ATipo, const std::string& ACodVerificacao = "");
  void ConsultarDPSPorChave(const std::string& aChave);
  void ConsultarNFSe();
  void ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe);
  void ConsultarNFSePorChave(const std::string& aChave);
  void ConsultarNFSePorNumero(const std::string& aNumero, int aPagina = 1);
  void ConsultarNFSePorFaixa(const std::string& aNumeroInicial, const std::string& aNumeroFinal,
                             int aPagina = 1);
  void ConsultarNFSePorPeriodo(TDateTime aDataInicial, TDateTime aDataFinal, int aPagina = 1,
                               const std::string& aNumeroLote = "",
                               TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int aPagina = 1,
                                             TDateTime aDataInicial = TDateTime(),
                                             TDateTime aDataFinal = TDateTime(),
                                             TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorPeriodo(TDateTime aDataInicial, TDateTime aDataFinal,
                                              int aPagina = 1,
                                              TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                              int aPagina = 1, TDateTime aDataInicial = TDateTime(),
                                              TDateTime aDataFinal = TDateTime(),
                                              TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorIntermediario(
      const std::string& aCNPJ, const std::string& aInscMun, int aPagina = 1,
      TDateTime aDataInicial = TDateTime(), TDateTime aDataFinal = TDateTime(),
      TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int aPagina = 1,
                                           TDateTime aDataInicial = TDateTime(),
                                           TDateTime aDataFinal = TDateTime(),
                                           TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorPeriodo(TDateTime aDataInicial, TDateTime aDataFinal,
                                            int aPagina = 1,
                                            TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ, const std::string& aInscMun,
                                              int aPagina = 1, TDateTime aDataInicial = TDateTime(),
                                              TDateTime aDataFinal = TDateTime(),
                                              TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                            int aPagina = 1, TDateTime aDataInicial = TDateTime(),
                                            TDateTime aDataFinal = TDateTime(),
                                            TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ,
                                                  const std::string& aInscMun, int aPagina = 1,
                                                  TDateTime aDataInicial = TDateTime(),
                                                  TDateTime aDataFinal = TDateTime(),
                                                  TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ObterDANFSE(const std::string& aChave);
  void CancelarNFSe(const TInfCancelamento& aInfCancelamento);
  void SubstituirNFSe(const std::string& ANumNFSe, const std::string& ASerieNFSe,
                      const std::string& ACodCancelamento, const std::string& AMotCancelamento = "",
                      const std::string& ANumLote = "", const std::string& ACodVerificacao = "");
  void GerarToken();
  void EnviarEvento(const TInfEvento& aInfEvento);
  void ConsultarEvento(const std::string& aChave);
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento);
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int aNumSeq);
  void ConsultarDFe(int aNSU);
  void ConsultarDFe(const std::string& aChave);
  void ConsultarParametros(TParamMunic ATipoParamMunic, const std::string& ACodigoServico = "",
                           TDateTime ACompetencia = TDateTime(),
                           const std::string& ANumeroBeneficio = "");

  // The public link of a note from the provider's link template.
  std::string LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                       const std::string& AChaveAcesso = "", const std::string& AValorServico = "");
  // SHA-512 (lower-case hexadecimal) of the visible ASCII characters of AXML followed by the
  // issuer's WSChaveAcesso, in Windows-1252.
  std::string GerarIntegridade(const std::string& AXML);

  // --- copies of requests, envelopes, replies, RPS, NFS-e and events ---
  static constexpr const char* kMascaraSegredo = "********";
  // ATexto with every configured secret replaced by kMascaraSegredo where it stands, in each
  // form a request, a reply or an RPS may carry it: as written, XML-escaped (once or twice),
  // JSON-escaped, percent-encoded, in Windows-1252, in Base64 (alone and as "user:secret"), and
  // its MD5, SHA-1, SHA-256 and SHA-512 digests in hexadecimal (either case) and in Base64 (also
  // of the text with a-z in upper case, as some logins digest it). A secret is masked where it
  // stands as a value of its own (an element's text, an attribute's, a JSON string's, a header's
  // or a form field's value, a line) and, when it has 6 characters or more, also as a word of a
  // longer text; never inside another word or number (internal/LocaisSegredo.h). The secrets:
  // Emitente.WSSenha, WSFraseSecr, WSChaveAcesso and WSChaveAutoriz, the certificate's password,
  // the tokens of the last token and event replies and SegredoSessao.
  std::string MascararSegredos(const std::string& ATexto) const;
  // An RPS (or another XML the component keeps) without the elements and attributes that hold a
  // secret where MascararSegredos finds one: what the note keeps of a request. An XML without a
  // secret comes back as it is (its signature intact).
  std::string SemSegredos(const std::string& AXml) const;
  // The identifier of the login session a provider has open (a credential while it lasts);
  // empty without one.
  std::string SegredoSessao;
  // The one place where those copies are written: ATexto masked (but for fcBinario) into APasta
  // (empty: Arquivos.PathSalvar) under ANome, a bare file name (CaminhoNaPasta: anything else
  // raises ENomeArquivoInvalido and nothing is written). A file is written whole or not at all;
  // an empty text leaves an existing file as it is. Other failures raise through
  // GerarException ("Erro ao salvar."); false when the log handler treated one.
  bool GravarCopia(const std::string& APasta, const std::string& ANome, const std::string& ATexto,
                   TFormatoCopia AFormato = TFormatoCopia::fcXml);

  // --- what the operator must give ---
  // The first thing a service of that kind lacks that only the operator gives, as the provider's
  // configuration declares it: an empty credential it needs (in the order it lists them), or,
  // for a provider whose addresses come from the operator, the environment's address. The text
  // names the provider's label, where to give it (Geral.LocalCredenciais) and the provider:
  // "Informe "Usuário do WebService" na Configuração do Sistema, aba NFS-e (provedor Conam)."
  // Empty when nothing lacks (or there is no provider). Every service refuses with it, as an
  // error of its reply (X119 user, X120 password, X128 secret phrase, X124 access key, X125
  // authorisation key, X140 address) before anything is built or sent.
  std::string CredencialFaltando(TServicoCredencial AServico) const;

  // --- provider choice ---
  void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao);
  // Asks the provider manager anew for (Geral.Provedor, Geral.Versao); none when it has none.
  void SetProvider();
  // Loads the lines of the services table once (Configuracoes.WebServices.Params).
  void LerCidades();

  void SetStatus(TStatusRAVeZAZa stNewStatus);

  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr,
                   const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr,
                   const std::string* StreamNFSe = nullptr, const std::string& NomeArq = "",
                   const std::vector<std::string>* sReplyTo = nullptr,
                   const std::vector<std::string>* sBCC = nullptr) override;

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

 private:
  IRAZeROVaZProvider& ProviderObrigatorio() const;
  // CredencialFaltando's refusal into R; true when there was one.
  bool RecusarSemCredencial(TNFSeWebserviceResponse& R, TServicoCredencial AServico);
  // The code and text of what a service of that kind lacks (both empty when nothing).
  std::pair<std::string, std::string> Faltando(TServicoCredencial AServico) const;
  void PrepararConsultaNFSe(TtpConsulta tpConsulta);
  // A query of services rendered or taken: up to two fields of the request set, the page and
  // the period.
  void ConsultarServico(TtpConsulta tpConsulta, std::string TInfConsultaNFSe::*Campo1,
                        const std::string& Valor1, std::string TInfConsultaNFSe::*Campo2,
                        const std::string& Valor2, int aPagina, TDateTime aDataInicial,
                        TDateTime aDataFinal, TtpPeriodo aTipoPeriodo);
  void ConsultarEventoSeq(const std::string& aChave, TtpEvento atpEvento, int aSeq);
  // The forms MascararSegredos looks for, the longest first.
  const nfse_segredos::TProcura& FormasDosSegredos() const;

  std::shared_ptr<IRAZeROVaZProvider> FProvider;
  TRAZeROVaZDANFSeClass* FDANFSE = nullptr;
  TNotasFiscais FNotasFiscais;
  TStatusRAVeZAZa FStatus = TStatusRAVeZAZa::stNFSeIdle;
  TWebServices FWebService;
  mutable std::string FChaveFormas;  // the secrets the forms below were made of
  mutable nfse_segredos::TProcura FFormas;
};

// CR LF and lone CR become LF, every LF becomes ";", accents are removed: the form in which a
// cancellation or event reason is sent.
std::string NormalizarMotivoNFSe(const std::string& AMotivo);
