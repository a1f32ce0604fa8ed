/*
 * Runs the operations of the service-note component by handing them to the current provider. An
 * operation obtains the provider, resets and fills its own object inside FWebService, checks the
 * credentials with RecusarSemCredencial, and calls a provider method without arguments; that
 * object therefore carries both the request and the result, and a refusal is recorded in it as an
 * error. Specific note queries all fill the same ConsultaNFSe object and end in ConsultarNFSe. The
 * last part keeps secrets out of saved copies: it derives the written forms a secret can take,
 * caches them, and masks them before GravarCopia writes.
 */
#include "nfse/core/TRAZeROVaZ.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <utility>

#include "dfe/core/ZEVaVArSSL.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/tables/UtilNFSe.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"

// Turns a typed reason into one unaccented line. The pair CR LF is replaced first so that it gives
// one separator: "a\r\nb" becomes "a;b", while replacing the CR alone first would give "a;;b". A
// blank reason skips the replacements and keeps its line breaks.
std::string NormalizarMotivoNFSe(const std::string& AMotivo) {
  std::string t = AMotivo;
  if (!Trim(t).empty()) {
    t = SubstituirTexto(t, "\r\n", "\n");
    t = SubstituirTexto(t, "\r", "\n");
    t = SubstituirTexto(t, "\n", ";");
  }
  return RemoverAcentos(t);
}

// The list only stores the component's address here, so passing *this during construction is fine.
// Aguardar is a replaceable function; this default blocks the calling thread, and Emitir waits
// through it.
TRAZeROVaZ::TRAZeROVaZ() : FNotasFiscais(*this) {
  Aguardar = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

// The report is not owned. Unlinking it clears its pointer back to this component, which would
// otherwise outlive the object it points to.
TRAZeROVaZ::~TRAZeROVaZ() {
  SetDANFSE(nullptr);
  FNotasFiscais.Clear();
  FProvider.reset();
}

std::unique_ptr<TConfiguracoes> TRAZeROVaZ::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesNFSe>(this);
}

// Keeps both ends of the link in step. FDANFSE is assigned before the other objects are touched,
// so nested calls see the new state. Moving report R from component A to B: B stores R, calls
// A.SetDANFSE(nullptr), A clears its own pointer and R's, and then B writes itself into R.
void TRAZeROVaZ::SetDANFSE(TRAZeROVaZDANFSeClass* AValue) {
  if (AValue == FDANFSE) return;
  TRAZeROVaZDANFSeClass* antigo = FDANFSE;
  FDANFSE = AValue;
  // The old report is cleared only if it still points here; one that already serves another
  // component is left alone.
  if (antigo && antigo->FRAVeZAZa == this) antigo->FRAVeZAZa = nullptr;
  if (AValue) {
    // A report serves one component: take it from the one it served.
    if (AValue->FRAVeZAZa && AValue->FRAVeZAZa != this) AValue->FRAVeZAZa->SetDANFSE(nullptr);
    // Comes after the release above, because the former component sets this same pointer to null.
    AValue->FRAVeZAZa = this;
  }
}

// Gives a provider or raises, so callers need no null test. Operations that call it before Clear
// leave their previous result untouched when no provider is selected.
IRAZeROVaZProvider& TRAZeROVaZ::ProviderObrigatorio() const {
  if (!FProvider) throw ERAVeZAZaException("Nenhum provedor selecionado");
  return *FProvider;
}

namespace {

// The kind of service of a query of notes.
TServicoCredencial ServicoDaConsulta(TtpConsulta ATipo) {
  // Queries by number and by period have no service kind of their own and fall under the default.
  switch (ATipo) {
    case TtpConsulta::tcPorFaixa:
      return TServicoCredencial::scConsultaFaixa;
    case TtpConsulta::tcServicoPrestado:
      return TServicoCredencial::scConsultaPrestado;
    case TtpConsulta::tcServicoTomado:
      return TServicoCredencial::scConsultaTomado;
    default:
      return TServicoCredencial::scConsultaNFSe;
  }
}

}  // namespace

// Finds the first thing the provider needs for this service and the settings lack, as an error
// code and a message. An empty pair means nothing is missing, or that there is no provider to ask;
// callers test the message. Only the first gap is reported, so a user with two gaps sees the
// second after filling the first.
std::pair<std::string, std::string> TRAZeROVaZ::Faltando(TServicoCredencial AServico) const {
  if (!FProvider) return {};
  const TConfigGeral& g = FProvider->ConfigGeral();
  const TGeralConfNFSe& geral = Configuracoes().Geral();
  // With the label "Senha", no LocalCredenciais and a provider named Betha, the message is:
  // Informe "Senha" (provedor Betha).
  auto texto = [&](const std::string& rotulo) {
    const std::string onde = Trim(geral.LocalCredenciais);
    const std::string provedor =
        geral.xProvedor().empty() ? ProvedorToStr(g.Provedor) : geral.xProvedor();
    return "Informe \"" + rotulo + "\"" + (onde.empty() ? "" : " " + onde) + " (provedor " +
           provedor + ").";
  };
  for (const TCredencialProvedor& c : g.Credenciais) {
    // A value made only of spaces counts as missing.
    if (!c.Precisa(AServico) || !Trim(geral.Emitente.Credencial(c.Credencial)).empty()) continue;
    // Indexed by the credential's enumeration value, so the order here must follow that
    // enumeration, and a credential added there needs its code in the same position.
    static const char* const kCodigos[] = {"X119", "X120", "X128", "X124", "X125"};
    return {kCodigos[static_cast<int>(c.Credencial)], texto(c.Rotulo)};
  }
  // For providers whose address comes from the operator's settings. Only the address of the
  // environment in use is looked at, and Recepcionar stands for the whole set, whichever service
  // is being called.
  if (g.EnderecoDoOperador) {
    const bool producao = Configuracoes().WebServices().AmbienteCodigo() == 1;
    const TConfigWebServices& w = FProvider->ConfigWebServices();
    if (Trim((producao ? w.Producao : w.Homologacao).Recepcionar).empty())
      return {"X140", texto(producao ? "Endereço do WebService (Produção)"
                                     : "Endereço do WebService (Homologação)")};
  }
  return {};
}

std::string TRAZeROVaZ::CredencialFaltando(TServicoCredencial AServico) const {
  return Faltando(AServico).second;
}

// True means refused: the response already holds the error and the caller must return without
// calling the provider. Callers fill the response first, so the refused request can still be read
// there.
bool TRAZeROVaZ::RecusarSemCredencial(TNFSeWebserviceResponse& R, TServicoCredencial AServico) {
  const auto [codigo, texto] = Faltando(AServico);
  if (texto.empty()) return false;
  R.Erros.Adicionar(codigo, texto);
  R.Sucesso = false;
  return true;
}

// The event fires only on a real change, and after FStatus is stored, so a handler that reads the
// status sees the new one.
void TRAZeROVaZ::SetStatus(TStatusRAVeZAZa stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(this);
}

// The table's lines, once: the lookup and each new provider read the two sections they need from
// them, so the base's parsed copy of all its sections would serve nobody here.
void TRAZeROVaZ::LerCidades() {
  TWebServicesConf& ws = Configuracoes().WebServices();
  // Reads the table only while the list is empty, so calling this again does not load it twice.
  if (std::as_const(ws).Params().empty()) ws.LerParams();
}

// Provider and version are stored before SetProvider, because the manager is given only the
// component and has to choose from its settings. With proNenhum no provider is created here.
void TRAZeROVaZ::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao) {
  Configuracoes().Geral().SetProvedor(aProvedor);
  Configuracoes().Geral().SetVersao(aVersao);
  if (aProvedor != TnfseProvedor::proNenhum) SetProvider();
}

// The old provider is let go before the new one is requested, so if the manager raises, the
// component is left without a provider and not with one that no longer matches the settings.
void TRAZeROVaZ::SetProvider() {
  FProvider.reset();
  // The manager may return null; ProviderObrigatorio then raises at the first operation. The
  // external service table setting is copied again because a new provider does not know the
  // component's choice.
  FProvider = TRAZeROVaZProviderManager::GetProvider(*this);
  if (FProvider)
    FProvider->ConfigGeral().TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
}

// Builds the base of a note's file names. The NFS-e number is preferred and the RPS number is used
// until there is one, so the name changes once the note is authorised: RPS 5 of series 1 gives
// "51", and NFS-e 321 without a series gives "321". Number and series are joined without a
// separator.
std::string TRAZeROVaZ::GetNumID(const TNFSe* ANFSe) const {
  if (!ANFSe) throw ERAVeZAZaException("Não foi informado o objeto TNFSe para gerar a chave!");
  std::string numero, serie;
  if (!ANFSe->Numero.empty()) {
    numero = ANFSe->Numero;
    serie = ANFSe->SeriePrestacao;
  } else {
    numero = ANFSe->IdentificacaoRps.Numero;
    serie = ANFSe->IdentificacaoRps.Serie;
  }
  if (!Configuracoes().Arquivos().NomeLongoNFSe) return numero + serie;
  // The long name takes a number, so a text that cannot be read as one counts as 0. The series
  // plays no part in this form.
  int64_t n = LerNumeroInteiro(Trim(numero)).value_or(0);
  // Raises ENFSeConversaoException for a value a file name cannot hold.
  return MontarNomeLongoNFSe(Configuracoes().WebServices().UFCodigo(),
                             SomenteNumeros(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj), 56,
                             ANFSe->DataEmissao, n);
}

// ---------------------------------------------------------------------------------------------
// Emission

void TRAZeROVaZ::GerarLote(const std::string& aLote, int aqMaxRps, TmodoEnvio aModoEnvio) {
  // Asked for before Clear, so without a provider the last batch result survives the exception.
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.Gerar.Clear();
  FWebService.Gerar.NumeroLote = aLote;
  FWebService.Gerar.MaxRps = aqMaxRps;
  FWebService.Gerar.ModoEnvio = aModoEnvio;
  // A refused batch keeps its number, limit and mode in the response, beside the error.
  if (RecusarSemCredencial(FWebService.Gerar, TServicoCredencial::scEmissao)) return;
  p.GeraLote();
}

// Sends the notes and, for an asynchronous batch, can follow it up to the result in the same call:
// poll the situation, then query the batch, then print what was confirmed. Each step writes to its
// own response object, so an error in a follow-up query is not found in Emite.
void TRAZeROVaZ::Emitir(const std::string& aLote, TmodoEnvio aModoEnvio, bool aImprimir) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TNFSeEmiteResponse& emite = FWebService.Emite;
  emite.Clear();
  emite.NumeroLote = aLote;
  emite.ModoEnvio = aModoEnvio;
  // Leaves the whole method, so neither the follow-up queries nor the printing takes place.
  if (RecusarSemCredencial(emite, TServicoCredencial::scEmissao)) return;
  p.Emite();

  const TGeralConfNFSe& geral = Configuracoes().Geral();
  const TWebServicesConf& ws = Configuracoes().WebServices();
  // a batch the service did not take (refused, unanswered, no protocol) is not asked for: its
  // queries would only wait out their attempts
  if (geral.ConsultaLoteAposEnvio && emite.ModoEnvio == TmodoEnvio::meLoteAssincrono &&
      emite.Erros.Count() == 0 && (!emite.Protocolo.empty() || !emite.NumeroLote.empty())) {
    // Both follow-ups depend on what the provider supports: it may have the situation query, the
    // batch query, both or neither.
    if (p.ConfigGeral().ConsultaSitLote) {
      TNFSeConsultaSituacaoResponse& sit = FWebService.ConsultaSituacao;
      sit.Clear();
      sit.Protocolo = emite.Protocolo;
      sit.NumeroLote = emite.NumeroLote;
      // The follow-up is checked with the credentials of the emission it belongs to, not with
      // those of a separate situation query.
      if (!RecusarSemCredencial(sit, TServicoCredencial::scEmissao)) {
        Aguardar(ws.AguardarConsultaRet());
        // In milliseconds and never under one second, so a setting of 0 or 500 still waits 1000
        // between attempts.
        unsigned intervalo = std::max(1000u, ws.IntervaloTentativas());
        int situacao = 0, tentativas = 0;
        // Ends when the situation reaches 3 or the attempts run out. With five attempts and
        // answers 2, 2 and 4 there are three queries.
        while (situacao < 3 && tentativas < ws.Tentativas()) {
          p.ConsultaSituacao();
          // An empty or unreadable situation counts as 0, so polling goes on instead of stopping
          // at a bad answer.
          situacao = static_cast<int>(LerNumeroInteiro(Trim(sit.Situacao), false).value_or(0));
          ++tentativas;
          // Also waits after the last attempt, which leaves one interval before the batch query
          // below.
          Aguardar(intervalo);
        }
      }
    }
    // Runs whatever situation the polling ended with, even when the attempts ran out.
    if (p.ConfigGeral().ConsultaLote) {
      TNFSeConsultaLoteRpsResponse& lote = FWebService.ConsultaLoteRps;
      lote.Clear();
      lote.Protocolo = emite.Protocolo;
      // A provider that does not use the number here gets it empty and has to rely on the
      // protocol.
      lote.NumeroLote = p.ConfigMsgDados().UsarNumLoteConsLote ? emite.NumeroLote : "";
      if (!RecusarSemCredencial(lote, TServicoCredencial::scEmissao)) {
        // The first wait is needed only when no situation query came before; otherwise that step
        // has already waited.
        if (!p.ConfigGeral().ConsultaSitLote) Aguardar(ws.AguardarConsultaRet());
        p.ConsultaLoteRps();
      }
    }
  }

  // The status passes through stNFSeImprimir whenever a report is linked, even with aImprimir
  // false; the flag decides only whether confirmed notes are printed. Unconfirmed notes are
  // skipped.
  if (FDANFSE) {
    SetStatus(TStatusRAVeZAZa::stNFSeImprimir);
    for (int i = 0; i < FNotasFiscais.Count(); ++i)
      if (aImprimir && FNotasFiscais[i].Confirmada) FNotasFiscais[i].Imprimir();
    SetStatus(TStatusRAVeZAZa::stNFSeIdle);
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

void TRAZeROVaZ::ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote) {
  // The direct form of the query Emitir repeats: it asks once, without waiting, and is checked
  // against the credentials of the situation service.
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.ConsultaSituacao.Clear();
  FWebService.ConsultaSituacao.Protocolo = AProtocolo;
  FWebService.ConsultaSituacao.NumeroLote = ANumLote;
  if (RecusarSemCredencial(FWebService.ConsultaSituacao, TServicoCredencial::scConsultaSituacao))
    return;
  p.ConsultaSituacao();
}

// Both identifiers are passed on as given; unlike the follow-up in Emitir, the batch number is not
// blanked for providers that ignore it.
void TRAZeROVaZ::ConsultarLoteRps(const std::string& AProtocolo, const std::string& ANumLote) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.ConsultaLoteRps.Clear();
  FWebService.ConsultaLoteRps.Protocolo = AProtocolo;
  FWebService.ConsultaLoteRps.NumeroLote = ANumLote;
  if (RecusarSemCredencial(FWebService.ConsultaLoteRps, TServicoCredencial::scConsultaLote)) return;
  p.ConsultaLoteRps();
}

void TRAZeROVaZ::ConsultarNFSePorRps(const std::string& ANumRPS, const std::string& ASerie,
                                     const std::string& ATipo, const std::string& ACodVerificacao) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TNFSeConsultaNFSeporRpsResponse& r = FWebService.ConsultaNFSeporRps;
  r.Clear();
  r.NumeroRps = ANumRPS;
  r.SerieRps = ASerie;
  r.TipoRps = ATipo;
  r.CodigoVerificacao = ACodVerificacao;
  if (RecusarSemCredencial(r, TServicoCredencial::scConsultaRps)) return;
  p.ConsultaNFSeporRps();
}

// Shares the response and the provider method of the query by RPS: the key travels in NumeroRps,
// and series, type and verification code stay as Clear left them.
void TRAZeROVaZ::ConsultarDPSPorChave(const std::string& aChave) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.ConsultaNFSeporRps.Clear();
  FWebService.ConsultaNFSeporRps.NumeroRps = aChave;
  if (RecusarSemCredencial(FWebService.ConsultaNFSeporRps, TServicoCredencial::scConsultaRps))
    return;
  p.ConsultaNFSeporRps();
}

// The common end of the note queries. It does not clear the response, because the criteria already
// sit in InfConsultaNFSe; a caller using it directly must fill them first, tpConsulta included,
// since that also decides which credentials are required.
void TRAZeROVaZ::ConsultarNFSe() {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  if (RecusarSemCredencial(FWebService.ConsultaNFSe,
                           ServicoDaConsulta(FWebService.ConsultaNFSe.InfConsultaNFSe.tpConsulta)))
    return;
  p.ConsultaNFSe();
}

void TRAZeROVaZ::ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe) {
  FWebService.ConsultaNFSe.Clear();
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  // Read after Clear and before the assignment below, which replaces the whole structure.
  std::string razaoInter = i.RazaoInter;
  i = aInfConsultaNFSe;
  i.RazaoInter = razaoInter;  // not part of what a caller's query carries
  ConsultarNFSe();
}

// Starts a query from cleared criteria, so no filter of an earlier one leaks into it, and asks for
// XML. It runs before the provider is checked: without a provider the earlier result is already
// gone when ConsultarNFSe raises.
void TRAZeROVaZ::PrepararConsultaNFSe(TtpConsulta tpConsulta) {
  FWebService.ConsultaNFSe.Clear();
  FWebService.ConsultaNFSe.InfConsultaNFSe.tpConsulta = tpConsulta;
  FWebService.ConsultaNFSe.InfConsultaNFSe.tpRetorno = TtpRetorno::trXml;
}

// The key takes the place of the number, at both ends of the range, and the query goes out as one
// by number.
void TRAZeROVaZ::ConsultarNFSePorChave(const std::string& aChave) {
  PrepararConsultaNFSe(TtpConsulta::tcPorNumero);
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  i.NumeroIniNFSe = i.NumeroFinNFSe = aChave;
  ConsultarNFSe();
}

// One number is a range with equal ends, so providers may read either field.
void TRAZeROVaZ::ConsultarNFSePorNumero(const std::string& aNumero, int aPagina) {
  PrepararConsultaNFSe(TtpConsulta::tcPorNumero);
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  i.NumeroIniNFSe = i.NumeroFinNFSe = aNumero;
  i.Pagina = aPagina;
  ConsultarNFSe();
}

// A kind of its own, tcPorFaixa, because a range can require different credentials from a single
// number.
void TRAZeROVaZ::ConsultarNFSePorFaixa(const std::string& aNumeroInicial,
                                       const std::string& aNumeroFinal, int aPagina) {
  PrepararConsultaNFSe(TtpConsulta::tcPorFaixa);
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  i.NumeroIniNFSe = aNumeroInicial;
  i.NumeroFinNFSe = aNumeroFinal;
  i.Pagina = aPagina;
  ConsultarNFSe();
}

// The batch number is an extra criterion beside the dates; an empty one simply stays empty in the
// request.
void TRAZeROVaZ::ConsultarNFSePorPeriodo(TDateTime aDataInicial, TDateTime aDataFinal, int aPagina,
                                         const std::string& aNumeroLote, TtpPeriodo aTipoPeriodo) {
  PrepararConsultaNFSe(TtpConsulta::tcPorPeriodo);
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  i.DataInicial = aDataInicial;
  i.DataFinal = aDataFinal;
  i.tpPeriodo = aTipoPeriodo;
  i.Pagina = aPagina;
  i.NumeroLote = aNumeroLote;
  ConsultarNFSe();
}

// The shared body of the queries on services provided and taken. The pointers to members say which
// criteria receive the two values, so each public method below only names its fields: the query by
// customer passes CNPJTomador and IMTomador. A null pointer means no such criterion, and its value
// is then ignored.
void TRAZeROVaZ::ConsultarServico(TtpConsulta tpConsulta, std::string TInfConsultaNFSe::*Campo1,
                                  const std::string& Valor1, std::string TInfConsultaNFSe::*Campo2,
                                  const std::string& Valor2, int aPagina, TDateTime aDataInicial,
                                  TDateTime aDataFinal, TtpPeriodo aTipoPeriodo) {
  PrepararConsultaNFSe(tpConsulta);
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  if (Campo1) i.*Campo1 = Valor1;
  if (Campo2) i.*Campo2 = Valor2;
  i.Pagina = aPagina;
  i.DataInicial = aDataInicial;
  i.DataFinal = aDataFinal;
  i.tpPeriodo = aTipoPeriodo;
  ConsultarNFSe();
}

using TC = TInfConsultaNFSe;

// Fills both ends of the range with the same number, as the plain query by number does, but the
// dates go along as well.
void TRAZeROVaZ::ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int aPagina,
                                                       TDateTime aDataInicial, TDateTime aDataFinal,
                                                       TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoPrestado, &TC::NumeroIniNFSe, aNumero, &TC::NumeroFinNFSe,
                   aNumero, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

// Has no criterion besides dates and page, hence the null pointers; the empty texts are never
// stored.
void TRAZeROVaZ::ConsultarNFSeServicoPrestadoPorPeriodo(TDateTime aDataInicial,
                                                        TDateTime aDataFinal, int aPagina,
                                                        TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoPrestado, nullptr, "", nullptr, "", aPagina, aDataInicial,
                   aDataFinal, aTipoPeriodo);
}

// Narrows the services provided to one customer, by CNPJ and municipal registration together.
void TRAZeROVaZ::ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ,
                                                        const std::string& aInscMun, int aPagina,
                                                        TDateTime aDataInicial,
                                                        TDateTime aDataFinal,
                                                        TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoPrestado, &TC::CNPJTomador, aCNPJ, &TC::IMTomador,
                   aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

// Uses the intermediary's pair of fields, so customer and intermediary criteria are never mixed in
// one query.
void TRAZeROVaZ::ConsultarNFSeServicoPrestadoPorIntermediario(const std::string& aCNPJ,
                                                              const std::string& aInscMun,
                                                              int aPagina, TDateTime aDataInicial,
                                                              TDateTime aDataFinal,
                                                              TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoPrestado, &TC::CNPJInter, aCNPJ, &TC::IMInter, aInscMun,
                   aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

// Differs from its counterpart for services provided only in the query kind, which also selects
// the credentials to check.
void TRAZeROVaZ::ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int aPagina,
                                                     TDateTime aDataInicial, TDateTime aDataFinal,
                                                     TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoTomado, &TC::NumeroIniNFSe, aNumero, &TC::NumeroFinNFSe,
                   aNumero, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

// Every service taken in the period, without a filter on the other party.
void TRAZeROVaZ::ConsultarNFSeServicoTomadoPorPeriodo(TDateTime aDataInicial, TDateTime aDataFinal,
                                                      int aPagina, TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoTomado, nullptr, "", nullptr, "", aPagina, aDataInicial,
                   aDataFinal, aTipoPeriodo);
}

// For services taken the other party is the provider of the service, so its fields are the ones
// filled.
void TRAZeROVaZ::ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ,
                                                        const std::string& aInscMun, int aPagina,
                                                        TDateTime aDataInicial,
                                                        TDateTime aDataFinal,
                                                        TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoTomado, &TC::CNPJPrestador, aCNPJ, &TC::IMPrestador,
                   aInscMun, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

// Sets the customer's own identification as the criterion of a query on services taken.
void TRAZeROVaZ::ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ,
                                                      const std::string& aInscMun, int aPagina,
                                                      TDateTime aDataInicial, TDateTime aDataFinal,
                                                      TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoTomado, &TC::CNPJTomador, aCNPJ, &TC::IMTomador, aInscMun,
                   aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

// The same intermediary fields as for services provided; tcServicoTomado alone tells the two
// queries apart.
void TRAZeROVaZ::ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ,
                                                            const std::string& aInscMun,
                                                            int aPagina, TDateTime aDataInicial,
                                                            TDateTime aDataFinal,
                                                            TtpPeriodo aTipoPeriodo) {
  ConsultarServico(TtpConsulta::tcServicoTomado, &TC::CNPJInter, aCNPJ, &TC::IMInter, aInscMun,
                   aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
}

void TRAZeROVaZ::ObterDANFSE(const std::string& aChave) {
  // Called only for its exception: without it the Clear below would discard the last query's
  // result before ConsultarNFSe found that no provider is selected.
  ProviderObrigatorio();
  FWebService.ConsultaNFSe.Clear();
  TInfConsultaNFSe& i = FWebService.ConsultaNFSe.InfConsultaNFSe;
  i.tpConsulta = TtpConsulta::tcPorNumero;
  // The one query here that asks for a PDF; PrepararConsultaNFSe would have set trXml.
  i.tpRetorno = TtpRetorno::trPDF;
  i.NumeroIniNFSe = aChave;
  ConsultarNFSe();
}

// ---------------------------------------------------------------------------------------------
// Cancellation, replacement, events, parameters

void TRAZeROVaZ::CancelarNFSe(const TInfCancelamento& aInfCancelamento) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TNFSeCancelaNFSeResponse& r = FWebService.CancelaNFSe;
  r.Clear();
  // A number given by the caller wins over the key. Otherwise nine characters are cut from the key
  // with their zeros kept: "000000321" stays "000000321". A key shorter than 22 characters yields
  // no number.
  TInfCancelamento& i = r.InfCancelamento;
  i = aInfCancelamento;
  // Written after the whole-structure copy, which would otherwise bring the raw reason back.
  i.MotCancelamento = NormalizarMotivoNFSe(aInfCancelamento.MotCancelamento);
  // The national key carries the note number in its characters 22 to 30.
  if (!i.ChaveNFSe.empty() && i.NumeroNFSe.empty() && i.ChaveNFSe.size() > 21)
    i.NumeroNFSe = i.ChaveNFSe.substr(21, 9);
  if (RecusarSemCredencial(r, TServicoCredencial::scCancelamento)) return;
  p.CancelaNFSe();

  // a note without a number is asked for nothing: the cancellation stopped before the send
  if (Configuracoes().Geral().ConsultaAposCancelar && p.ConfigGeral().ConsultaNFSe &&
      !Trim(r.InfCancelamento.NumeroNFSe).empty()) {
    FWebService.ConsultaNFSe.Clear();
    TInfConsultaNFSe& c = FWebService.ConsultaNFSe.InfConsultaNFSe;
    // Some providers look notes up only by range; both ends then get the same number.
    c.tpConsulta =
        p.ConfigGeral().ConsultaPorFaixa ? TtpConsulta::tcPorFaixa : TtpConsulta::tcPorNumero;
    c.NumeroIniNFSe = c.NumeroFinNFSe = r.InfCancelamento.NumeroNFSe;
    c.NumeroLote = r.InfCancelamento.NumeroLote;
    c.Pagina = 1;
    // The query belongs to the cancellation, so it is checked with the cancellation's credentials
    // and not with those of a query.
    if (!RecusarSemCredencial(FWebService.ConsultaNFSe, TServicoCredencial::scCancelamento))
      p.ConsultaNFSe();
  }
}

void TRAZeROVaZ::SubstituirNFSe(const std::string& ANumNFSe, const std::string& ASerieNFSe,
                                const std::string& ACodCancelamento,
                                const std::string& AMotCancelamento, const std::string& ANumLote,
                                const std::string& ACodVerificacao) {
  // The arguments and the list are checked before the provider and before Clear. At least one note
  // must be loaded, because it is the RPS that replaces the cancelled note.
  if (ANumNFSe.empty()) GerarException("Numero da NFS-e não informada");
  if (ACodCancelamento.empty()) GerarException("Código de Cancelamento não informado");
  if (FNotasFiscais.Count() == 0) GerarException("Nenhum RPS adicionado ao Lote");
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TNFSeSubstituiNFSeResponse& r = FWebService.SubstituiNFSe;
  r.Clear();
  r.InfCancelamento.NumeroNFSe = ANumNFSe;
  r.InfCancelamento.SerieNFSe = ASerieNFSe;
  r.InfCancelamento.CodCancelamento = ACodCancelamento;
  // Gets the same one-line treatment as a plain cancellation.
  r.InfCancelamento.MotCancelamento = NormalizarMotivoNFSe(AMotCancelamento);
  r.InfCancelamento.NumeroLote = ANumLote;
  r.InfCancelamento.CodVerificacao = ACodVerificacao;
  if (RecusarSemCredencial(r, TServicoCredencial::scSubstituicao)) return;
  p.SubstituiNFSe();
}

void TRAZeROVaZ::GerarToken() {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  // The token of an earlier call is dropped here, so a refused or failed request leaves no old one
  // to be taken for new.
  FWebService.GerarToken.Clear();
  if (RecusarSemCredencial(FWebService.GerarToken, TServicoCredencial::scToken)) return;
  p.GerarToken();
}

void TRAZeROVaZ::EnviarEvento(const TInfEvento& aInfEvento) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.EnviarEvento.Clear();
  // Copied field by field: only the nine fields below reach the provider. Anything else the caller
  // set stays behind, and a field added to the request type has to be added here too.
  TpedRegEvento& d = FWebService.EnviarEvento.InfEvento.pedRegEvento;
  const TpedRegEvento& o = aInfEvento.pedRegEvento;
  d.tpAmb = o.tpAmb;
  d.verAplic = o.verAplic;
  d.dhEvento = o.dhEvento;
  d.chNFSe = o.chNFSe;
  d.nPedRegEvento = o.nPedRegEvento;
  d.tpEvento = o.tpEvento;
  d.cMotivo = o.cMotivo;
  d.xMotivo = NormalizarMotivoNFSe(o.xMotivo);
  d.chSubstituta = o.chSubstituta;
  if (RecusarSemCredencial(FWebService.EnviarEvento, TServicoCredencial::scEvento)) return;
  p.EnviarEvento();
}

// Asks for the events of the key without naming a type, and so without a sequence number.
void TRAZeROVaZ::ConsultarEvento(const std::string& aChave) {
  ConsultarEvento(aChave, TtpEvento::teNenhum);
}

// Passes sequence 0, which the overload with a number never does, so a provider can tell "no
// sequence given" from the first event.
void TRAZeROVaZ::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento) {
  ConsultarEventoSeq(aChave, atpEvento, 0);
}

// Sequences start at 1 here: 0 and -3 both become 1, and 2 stays 2.
void TRAZeROVaZ::ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int aNumSeq) {
  ConsultarEventoSeq(aChave, atpEvento, aNumSeq > 0 ? aNumSeq : 1);
}

// The overloads meet here so that the 0 of a missing sequence arrives unchanged; going through the
// public overload would turn it into 1.
void TRAZeROVaZ::ConsultarEventoSeq(const std::string& aChave, TtpEvento atpEvento, int aSeq) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TNFSeConsultarEventoResponse& r = FWebService.ConsultarEvento;
  r.Clear();
  r.ChaveNFSe = aChave;
  r.tpEvento = atpEvento;
  r.nSeqEvento = aSeq;
  if (RecusarSemCredencial(r, TServicoCredencial::scConsultaEvento)) return;
  p.ConsultarEvento();
}

// Query by sequence number. The key is emptied, as a filled one belongs to the other overload.
void TRAZeROVaZ::ConsultarDFe(int aNSU) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.ConsultarDFe.Clear();
  FWebService.ConsultarDFe.NSU = aNSU;
  FWebService.ConsultarDFe.ChaveNFSe.clear();
  if (RecusarSemCredencial(FWebService.ConsultarDFe, TServicoCredencial::scConsultaDFe)) return;
  p.ConsultarDFe();
}

void TRAZeROVaZ::ConsultarDFe(const std::string& aChave) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  FWebService.ConsultarDFe.Clear();
  // Marks a query by key: -1 cannot be confused with 0, which a caller may pass as a starting NSU.
  FWebService.ConsultarDFe.NSU = -1;
  FWebService.ConsultarDFe.ChaveNFSe = aChave;
  if (RecusarSemCredencial(FWebService.ConsultarDFe, TServicoCredencial::scConsultaDFe)) return;
  p.ConsultarDFe();
}

void TRAZeROVaZ::ConsultarParametros(TParamMunic ATipoParamMunic, const std::string& ACodigoServico,
                                     TDateTime ACompetencia, const std::string& ANumeroBeneficio) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TNFSeConsultarParamResponse& r = FWebService.ConsultarParam;
  r.Clear();
  r.tpParamMunic = ATipoParamMunic;
  // The municipality is the configured one; a caller cannot ask for the parameters of another.
  r.CodigoMunicipio = Configuracoes().Geral().CodigoMunicipio();
  r.CodigoServico = ACodigoServico;
  r.Competencia = ACompetencia;
  r.NumeroBeneficio = ANumeroBeneficio;
  if (RecusarSemCredencial(r, TServicoCredencial::scParametros)) return;
  p.ConsultarParam();
}

// ---------------------------------------------------------------------------------------------
// Link, integrity, e-mail

std::string TRAZeROVaZ::LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                                 const std::string& AChaveAcesso,
                                 const std::string& AValorServico) {
  IRAZeROVaZProvider& p = ProviderObrigatorio();
  TLinkNFSeParam param;
  // The environment code is shifted to start at zero, so production, code 1, is passed as 0. The
  // addresses of both environments go along.
  param.Ambiente = Configuracoes().WebServices().AmbienteCodigo() - 1;
  param.ProLinkURL = p.ConfigWebServices().Producao.LinkURL;
  param.HomLinkURL = p.ConfigWebServices().Homologacao.LinkURL;
  param.NumNFSe = ANumNFSe;
  param.CodVerificacao = ACodVerificacao;
  param.ChaveAcesso = AChaveAcesso;
  param.ValorServico = AValorServico;
  param.CNPJ = Configuracoes().Geral().Emitente.CNPJ;
  param.InscMun = Configuracoes().Geral().Emitente.InscMun;
  param.xMunicipio = Configuracoes().Geral().xMunicipio();
  // The first note in the list builds the link whenever there is one, even if the number passed in
  // belongs to another note; an empty note serves when the list is empty.
  if (FNotasFiscais.Count() > 0) return FNotasFiscais[0].NFSe().LinkNFSe(&param);
  TNFSe vazia;
  return vazia.LinkNFSe(&param);
}

std::string TRAZeROVaZ::GerarIntegridade(const std::string& AXML) {
  std::string texto;
  for (char c : AXML) {
    auto u = static_cast<unsigned char>(c);
    // Keeps only visible ASCII, so spaces, line breaks and the bytes of accented letters do not
    // count: "<a> é</a>" is hashed as "<a></a>". Changing the indentation of the XML therefore
    // leaves the result unchanged.
    if (u >= 33 && u <= 126) texto += c;
  }
  // Appended after the filter, so the key takes part with all its characters. The result is the
  // SHA-512 in lower-case hexadecimal, 128 characters.
  texto += Configuracoes().Geral().Emitente.WSChaveAcesso;
  return Minusculas(
      SSL().CalcHash(UTF8ParaWin1252(texto), TSSLDgst::dgstSHA512, TSSLHashOutput::outHexa));
}

void TRAZeROVaZ::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>* sMensagem,
                             const std::vector<std::string>* sCC,
                             const std::vector<std::string>* Anexos, const std::string* StreamNFSe,
                             const std::string& NomeArq, const std::vector<std::string>* sReplyTo,
                             const std::vector<std::string>* sBCC) {
  // The status returns to idle on both paths; the exception is passed on unchanged so the caller
  // still learns why sending failed.
  SetStatus(TStatusRAVeZAZa::stNFSeEmail);
  try {
    TZEVaVAr::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFSe, NomeArq, sReplyTo,
                          sBCC);
  } catch (...) {
    SetStatus(TStatusRAVeZAZa::stNFSeIdle);
    throw;
  }
  SetStatus(TStatusRAVeZAZa::stNFSeIdle);
}

// ---------------------------------------------------------------------------------------------
// Copies

namespace {

// Two digits for each byte, high half first: the byte 0xAF gives "af" or "AF". The loop variable
// is unsigned so that bytes from 0x80 up do not give a negative index.
std::string Hexa(const std::string& bytes, bool maiusculas) {
  static const char* min = "0123456789abcdef";
  static const char* mai = "0123456789ABCDEF";
  const char* h = maiusculas ? mai : min;
  std::string r;
  for (unsigned char c : bytes) {
    r += h[c >> 4];
    r += h[c & 15];
  }
  return r;
}

// Returns the raw bytes of the digest, not hexadecimal. An empty result means the algorithm could
// not be run, and the caller skips it.
std::string Digest(const EVP_MD* md, const std::string& dados) {
  unsigned char buf[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(dados.data(), dados.size(), buf, &n, md, nullptr) != 1) return "";
  return std::string(reinterpret_cast<char*>(buf), n);
}

// Percent-encodes byte by byte, so a UTF-8 "é" becomes "%C3%A9". Writers differ in the case of the
// digits and in a space being "%20" or "+", hence the two switches.
std::string PorcentoCodificado(const std::string& s, bool maiusculas, bool espacoMais) {
  std::string r;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else if (c == ' ' && espacoMais) {
      r += '+';
    } else {
      r += '%';
      r += Hexa(std::string(1, static_cast<char>(c)), maiusculas);
    }
  }
  return r;
}

// The escapes XML writers use: the three of text, the quote of attributes, the apostrophe as
// an entity or a reference.
std::vector<std::string> FormasXml(const std::string& s) {
  // Gives four spellings, from the fewest escapes to the most. For a"b'c they are a"b'c,
  // a&quot;b'c, a&quot;b&apos;c and a&quot;b&#39;c; the characters &, < and > are escaped in all
  // four.
  auto todas = [](const std::string& t) {
    const std::string cinco = CodificarEntidadesXML(t);  // the apostrophe as "&#39;"
    const std::string aspas = SubstituirTexto(cinco, "&#39;", "'");
    return std::vector<std::string>{SubstituirTexto(aspas, "&quot;", "\""), aspas,
                                    SubstituirTexto(cinco, "&#39;", "&apos;"), cinco};
  };
  // Ends with 20 entries, repeats included: the four forms and four more made from each. The
  // loop's limit is fixed beforehand, so the added ones are not escaped a third time.
  std::vector<std::string> r = todas(s);
  // A message escaped once more inside an envelope, by the same writer or another.
  for (size_t i = 0, n = r.size(); i < n; ++i)
    for (const std::string& d : todas(r[i])) r.push_back(d);
  return r;
}

std::vector<std::string> FormasJson(const std::string& s) {
  std::vector<std::string> r;
  for (bool ascii : {false, true}) {
    std::string j =
        nlohmann::json(s).dump(-1, ' ', ascii, nlohmann::json::error_handler_t::replace);
    // Drops the surrounding quotes, since the secret may be only part of a longer JSON string.
    j = j.substr(1, j.size() - 2);
    r.push_back(j);
    r.push_back(SubstituirTexto(j, "/", "\\/"));
  }
  return r;
}

// With padding, without it, and in the URL alphabet without it: the byte "a" gives "YQ==", "YQ"
// and "YQ". The caller's map removes the repeats.
std::vector<std::string> FormasBase64(const std::string& bytes) {
  std::string b = CodificarBase64(bytes);
  std::string sem = b;
  while (!sem.empty() && sem.back() == '=') sem.pop_back();
  std::string url = sem;
  for (char& c : url) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return {b, sem, url};
}

}  // namespace

// Supplies the search for every spelling of the current secrets, rebuilt only when one of them
// changes. The result refers to a member that a later call may refill, so it is meant for
// immediate use.
const nfse_segredos::TProcura& TRAZeROVaZ::FormasDosSegredos() const {
  const TConfiguracoesNFSe& c = Configuracoes();
  const TEmitenteConfNFSe& e = c.Geral().Emitente;
  const std::string senha = c.Certificados().Senha();
  // Without a secret there is no form to seek (where the provider asks for none): every note
  // written passes here twice.
  if (Trim(e.WSSenha).empty() && Trim(e.WSFraseSecr).empty() && Trim(e.WSChaveAcesso).empty() &&
      Trim(e.WSChaveAutoriz).empty() && Trim(senha).empty() &&
      Trim(FWebService.GerarToken.Token).empty() && Trim(FWebService.EnviarEvento.Token).empty() &&
      Trim(SegredoSessao).empty()) {
    static const nfse_segredos::TProcura kNenhuma;
    return kNenhuma;
  }
  // The certificate password, the tokens obtained in this session and SegredoSessao count as
  // secrets just like the configured ones.
  std::vector<std::string> segredos = {e.WSSenha,
                                       e.WSFraseSecr,
                                       e.WSChaveAcesso,
                                       e.WSChaveAutoriz,
                                       senha,
                                       FWebService.GerarToken.Token,
                                       FWebService.EnviarEvento.Token,
                                       SegredoSessao};
  // An authorisation value may carry its scheme ("Bearer ..."): the credential is what follows.
  const std::string autoriz = Trim(e.WSChaveAutoriz);
  // "Bearer abc" also adds "abc" as a secret. The part before the space must be letters only; a
  // value such as "a1 b2" is not split and is sought whole.
  const size_t branco = autoriz.find(' ');
  if (branco != std::string::npos &&
      std::all_of(autoriz.begin(), autoriz.begin() + static_cast<std::ptrdiff_t>(branco),
                  [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }))
    segredos.push_back(Trim(autoriz.substr(branco + 1)));
  // The forms are made again only when a secret (or the user of "user:secret") changes.
  std::string chave = e.WSUser;
  // The zero byte keeps neighbours apart: without it the secrets "ab" and "c" would give the same
  // key as "a" and "bc", and stale forms would be reused. It also means the key is never empty, so
  // the first call always builds.
  for (const std::string& s : segredos) chave += '\0' + s;
  if (chave == FChaveFormas) return FFormas;
  // a form of a long secret counts as such even when a short one has it too
  std::map<std::string, bool> formas;
  // Read by juntar through its reference capture, so it must be set for a secret before any of its
  // forms are added.
  bool longo = false;
  auto juntar = [&](const std::vector<std::string>& v) {
    for (const std::string& f : v)
      if (!f.empty()) formas[f] = formas[f] || longo;
  };
  for (const std::string& s : segredos) {
    if (Trim(s).empty()) continue;
    // characters, not bytes: "ção" is three
    const std::string aparado = Trim(s);
    // Counts the bytes that do not continue a UTF-8 character: "ção" has five bytes, two of them
    // continuations, which leaves three.
    longo = static_cast<size_t>(std::count_if(aparado.begin(), aparado.end(), [](char ch) {
              return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            })) >= nfse_segredos::kTamanhoLongo;
    // As typed and trimmed, because a provider may send either; when both are equal the map
    // absorbs the repeats.
    for (const std::string& t : {s, Trim(s)}) {
      juntar({t, UTF8ParaWin1252(t), PorcentoCodificado(t, true, false),
              PorcentoCodificado(t, false, false), PorcentoCodificado(t, true, true)});
      juntar(FormasXml(t));
      juntar(FormasJson(t));
      // a key some services take in lower case
      juntar(FormasXml(Minusculas(t)));
      // An XML message inside a JSON member.
      for (const std::string& x : FormasXml(t))
        if (x != t) juntar(FormasJson(x));
      juntar(FormasBase64(t));
      // HTTP Basic authentication sends "user:secret" in Base64, where the secret's own Base64
      // would not be found. This is why the user is part of the cache key.
      juntar(FormasBase64(e.WSUser + ":" + t));
      // digests of the text as written and of its Windows-1252 bytes (a login may digest those,
      // some with a-z in upper case first)
      std::string ascii = t;
      // Only a-z change, so the bytes of accented letters stay as they were.
      for (char& ch : ascii)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      for (const EVP_MD* md : {EVP_md5(), EVP_sha1(), EVP_sha256(), EVP_sha512()}) {
        for (const std::string& u : {t, UTF8ParaWin1252(t), UTF8ParaWin1252(ascii)}) {
          std::string d = Digest(md, u);
          if (d.empty()) continue;
          juntar({Hexa(d, false), Hexa(d, true)});
          // A digest is also sent as the Base64 of its raw bytes, which differs from the Base64 of
          // its hexadecimal text.
          juntar(FormasBase64(d));
        }
      }
    }
  }
  std::vector<nfse_segredos::TForma> lista;
  for (const auto& [f, l] : formas) lista.push_back({f, l});
  FFormas = nfse_segredos::TProcura(std::move(lista));
  // Stored last: if building the search raises, the old key remains and the next call builds again
  // instead of trusting half-made forms.
  FChaveFormas = std::move(chave);
  return FFormas;
}

// For any text that is to be kept or shown. The XML counterpart below works on elements, while
// this one needs no structure.
std::string TRAZeROVaZ::MascararSegredos(const std::string& ATexto) const {
  return nfse_segredos::Mascarar(ATexto, FormasDosSegredos(), kMascaraSegredo);
}

std::string TRAZeROVaZ::SemSegredos(const std::string& AXml) const {
  return nfse_segredos::SemElementos(AXml, FormasDosSegredos(), kMascaraSegredo);
}

// The single way out for saved copies, so that text is masked before it reaches the disk. A blank
// folder means the component's saving folder.
bool TRAZeROVaZ::GravarCopia(const std::string& APasta, const std::string& ANome,
                             const std::string& ATexto, TFormatoCopia AFormato) {
  std::string pasta = Trim(APasta).empty() ? Configuracoes().Arquivos().PathSalvar() : APasta;
  const std::string caminho = CaminhoNaPasta(Trim(pasta), ANome);
  // Binary content is written as it came, since replacing bytes inside it would damage the file; a
  // caller must not pass text as fcBinario, because it would skip the masking.
  const std::string texto =
      AFormato == TFormatoCopia::fcBinario ? ATexto : MascararSegredos(ATexto);
  if (AFormato == TFormatoCopia::fcXml) return Gravar(caminho, texto, "", true);
  // Masking comes before the change of encoding because the search runs on the UTF-8 text. Only
  // fcTexto loses the "<-><->" marks and is converted to Windows-1252.
  const std::string bytes = AFormato == TFormatoCopia::fcTexto
                                ? UTF8ParaWin1252(SubstituirTexto(texto, "<-><->", ""))
                                : texto;
  std::error_code ec;
  // An empty text does not wipe an existing copy and still counts as success; with no file there
  // yet, an empty one is written. The error_code form makes a failed lookup count as "not there"
  // instead of raising.
  if (bytes.empty() && std::filesystem::exists(caminho, ec)) return true;
  return GravarArquivo(caminho, bytes);
}
