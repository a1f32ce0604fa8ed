/*
 * Runs the electronic invoice services of a municipality through one fixed sequence: configure,
 * build the request, sign it, validate it against a schema, send it and analyse the reply.
 * ExecutarServico holds that sequence, and the public service methods hand it their hooks, client
 * operation and reply object. The replies live in the owner component, while FRespostaAtual points
 * to the one in work so that helpers deep in a hook can report alerts. FPedido names the single
 * note a query asks for, and CarregarXmlNfse compares what comes back with it. RPS files are
 * queued while a request is built and written by a background task, which the service waits for
 * before it ends. DefinirConfiguracao has to run before a service, since signing, validation and
 * addresses read the tables it fills.
 */
#include "nfse/core/TRAZeROVaZProvider.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "dfe/core/PastasDoLote.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArFalhaEnvio.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/tables/UtilNFSe.h"
#include "platform/IniFile.h"
#include "platform/NomeArquivo.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

std::string EscaparXml(const std::string& ATexto) { return CodificarEntidadesXML(ATexto); }

// With a limit of 50, a count of 51 and the document "RPS" the text reads "Conjunto de RPS
// transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51". The caller decides whether the
// limit is exceeded; nothing is compared here.
std::string nfse_erros::X003(int MaxRps, int Quantidade, const std::string& Documento) {
  return "Conjunto de " + Documento + " transmitidos (máximo de " + std::to_string(MaxRps) + " " +
         Documento + ") excedido. Quantidade atual: " + std::to_string(Quantidade);
}

TRAZeROVaZProvider::TRAZeROVaZProvider(TRAZeROVaZ* AOwner) : FAOwner(AOwner) {
  // A null owner is refused at construction because the other methods dereference FAOwner without
  // testing it.
  if (!AOwner) throw EZEVaVArException("Componente RAZeROVaZ não informado");
}

// If a background write of RPS files is still held in FGravacaoRps, destroying that future blocks
// until the task ends, as futures made by std::async do.
TRAZeROVaZProvider::~TRAZeROVaZProvider() = default;

// --------------------------------------------------------------------------------------------
// Configuration

void TRAZeROVaZProvider::DefinirConfiguracao() {
  // Fills the four tables (general, message, signature, schemas) with common defaults mixed with
  // the owner's settings, then reads the addresses. Values are assigned over what was there, so a
  // provider that wants something different has to set it after this has run.
  const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
  TConfigGeral& g = FConfigGeral;
  g.UseCertificateHTTP = true;
  g.UseAuthorizationHeader = false;
  g.NumMaxRpsGerar = 1;
  g.NumMaxRpsEnviar = 50;
  // This default is what ResolverModoEnvio puts in place of an automatic mode in the request. Left
  // automatic on both sides, the mode stays automatic, and MetodoDoModo then maps it to tmGerar
  // while the limit is NumMaxRpsEnviar.
  g.ModoEnvio = TmodoEnvio::meAutomatico;
  g.TabServicosExt = false;
  // Name of the XML attribute that carries an element's identifier. It is written by
  // AtributoIdLote and AtributoIdCancelamento and handed to the signer, so the three agree; an
  // empty name makes the first two write no attribute.
  g.Identificador = "Id";
  g.ConsultaSitLote = false;
  g.ConsultaLote = true;
  g.ConsultaNFSe = true;
  g.QuebradeLinha = ";";
  g.CancPreencherMotivo = g.CancPreencherSerieNfse = g.CancPreencherCodVerificacao = false;
  g.DetalharServico = false;
  g.CodigosJaRecebido.clear();
  g.CodigosInexistente.clear();
  g.Credenciais.clear();
  g.EnderecoDoOperador = g.SoapActionDoOperador = g.NameSpaceDoOperador = false;
  g.FormaCodigoServico = TFormaCodigoServico::fcsItemLC116;
  g.Provedor = c.Geral().Provedor();
  g.Versao = c.Geral().Versao();
  g.xMunicipio = c.Geral().xMunicipio();
  // Code 1 means production and any other code means homologation. GerarXml and LerXML make the
  // same choice for the writer and the reader.
  g.Ambiente = c.WebServices().AmbienteCodigo() == 1 ? TZUZaTipoAmbiente::taProducao
                                                     : TZUZaTipoAmbiente::taHomologacao;
  g.CodIBGE = std::to_string(c.Geral().CodigoMunicipio());

  TConfigMsgDados& m = FConfigMsgDados;
  m.Prefixo.clear();
  m.PrefixoTS.clear();
  m.UsarNumLoteConsLote = false;
  // The entries start with an empty namespace, followed by the inner element and the document
  // element. These assignments wipe any namespace set earlier, so DefinirNameSpaceUnico has an
  // effect only when called after this point.
  m.XmlRps = {"", "InfRps", "Rps"};
  m.LoteRps = {"", "LoteRps", "EnviarLoteRpsEnvio"};
  m.LoteRpsSincrono = {"", "LoteRps", "EnviarLoteRpsSincronoEnvio"};
  m.ConsultarSituacao = {"", "", "ConsultarSituacaoLoteRpsEnvio"};
  m.ConsultarLote = {"", "", "ConsultarLoteRpsEnvio"};
  m.ConsultarNFSeRps = {"", "", "ConsultarNfseRpsEnvio"};
  m.ConsultarNFSe = {"", "", "ConsultarNfseEnvio"};
  m.ConsultarNFSePorFaixa = {"", "", "ConsultarNfseFaixaEnvio"};
  m.ConsultarNFSeServicoPrestado = {"", "", "ConsultarNfseServicoPrestadoEnvio"};
  m.ConsultarNFSeServicoTomado = {"", "", "ConsultarNfseServicoTomadoEnvio"};
  m.CancelarNFSe = {"", "InfPedidoCancelamento", "Pedido"};
  m.GerarNFSe = {"", "", "GerarNfseEnvio"};
  m.SubstituirNFSe = {"", "SubstituicaoNfse", "SubstituirNfseEnvio"};
  // Services without a common layout get blank entries, so a provider that offers one of them has
  // to name its elements itself.
  m.AbrirSessao = m.FecharSessao = m.GerarToken = m.EnviarEvento = m.ConsultarEvento =
      m.ConsultarDFe = m.ConsultarParam = TDocElement();

  TConfigAssinar& a = FConfigAssinar;
  // Starting again from a default object clears switches left by an earlier configuration, so the
  // signing flags not set below are off until a provider turns them on.
  a = TConfigAssinar();
  a.IncluirURI = true;
  a.AssinaturaAdicional = false;
  a.Assinaturas = c.Geral().Assinaturas;

  // Puts one schema name on each service and also turns validation on. A provider with a file per
  // service overwrites single entries afterwards.
  DefinirSchemaUnico("nfse.xsd");
  FConfigWebServices.AtribVerLote.clear();
  // Comes last because it passes FConfigGeral and FConfigWebServices on to the loader of the
  // addresses, and both should already hold their defaults by then.
  LerUrlsMunicipio();
}

void TRAZeROVaZProvider::LerUrlsMunicipio() {
  const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
  // The municipality's code, as text, serves both as a section name to look up and as the key
  // under which the addresses are searched.
  const std::string cidade = std::to_string(c.Geral().CodigoMunicipio());
  TIniFile ini;
  // Loads two sections into the in-memory file, the one of the city and the one of the provider.
  // The keys given in the configuration are applied next and the addresses taken last, so a key
  // supplied by the user is already in place when the addresses are read.
  c.WebServices().LerSecoesParams(ini, {cidade, c.Geral().xProvedor()});
  AplicarChavesInformadas(ini, cidade, c.Geral().ChavesInformadas);
  CarregarEnderecosMunicipio(FConfigWebServices, FConfigGeral, ini, cidade, c.Geral().xProvedor(),
                             c.Geral().Provedor());
}

// Builds the schema folder from path, provider and version. With the path "schemas/", a provider
// named "Abc" and a version written "2.00" it gives "schemas/Abc/2.00/". The provider's name is
// joined straight to the path, so the separator between them has to come from PathSchemas.
std::string TRAZeROVaZProvider::GetSchemaPath() {
  auto delim = [](std::string p) {
    p = Trim(p);
    // An empty text stays empty: adding a slash to it would turn a missing folder into the root of
    // the file system.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
  };
  const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
  return delim(delim(c.Arquivos().PathSchemas() + c.Geral().xProvedor()) +
               VersaoNFSeToStr(c.Geral().Versao()));
}

// The list below has to name each schema field. One that is added to TConfigSchemas but not here
// would keep its former value when a provider changes the common schema.
void TRAZeROVaZProvider::DefinirSchemaUnico(const std::string& ASchema) {
  TConfigSchemas& s = FConfigSchemas;
  for (std::string* n : {&s.Recepcionar,
                         &s.ConsultarSituacao,
                         &s.ConsultarLote,
                         &s.ConsultarNFSeRps,
                         &s.ConsultarNFSe,
                         &s.ConsultarNFSePorFaixa,
                         &s.ConsultarNFSeServicoPrestado,
                         &s.ConsultarNFSeServicoTomado,
                         &s.CancelarNFSe,
                         &s.GerarNFSe,
                         &s.RecepcionarSincrono,
                         &s.SubstituirNFSe,
                         &s.AbrirSessao,
                         &s.FecharSessao,
                         &s.Teste,
                         &s.GerarToken,
                         &s.EnviarEvento,
                         &s.ConsultarEvento,
                         &s.ConsultarDFe,
                         &s.ConsultarParam})
    *n = ASchema;
  // Calling this method switches validation back on, so a provider that does without it has to
  // clear Validar after the call, not before.
  s.Validar = true;
}

// Gives the same namespace to the message elements and keeps it as the default.
// DefinirNameSpaceValidacao falls back on that default for methods that have no element of their
// own, such as tmTeste.
void TRAZeROVaZProvider::DefinirNameSpaceUnico(const std::string& ANameSpace) {
  TConfigMsgDados& m = FConfigMsgDados;
  for (TDocElement* e : {&m.XmlRps,
                         &m.LoteRps,
                         &m.LoteRpsSincrono,
                         &m.ConsultarSituacao,
                         &m.ConsultarLote,
                         &m.ConsultarNFSeRps,
                         &m.ConsultarNFSe,
                         &m.ConsultarNFSePorFaixa,
                         &m.ConsultarNFSeServicoPrestado,
                         &m.ConsultarNFSeServicoTomado,
                         &m.CancelarNFSe,
                         &m.GerarNFSe,
                         &m.SubstituirNFSe,
                         &m.AbrirSessao,
                         &m.FecharSessao,
                         &m.GerarToken,
                         &m.EnviarEvento,
                         &m.ConsultarEvento,
                         &m.ConsultarDFe,
                         &m.ConsultarParam})
    e->xmlns = ANameSpace;
  FDefaultNameSpaceURI = ANameSpace;
}

// --------------------------------------------------------------------------------------------
// Replies

TNFSeEmiteResponse& TRAZeROVaZProvider::GerarResponse() { return FAOwner->WebService().Gerar; }
// Emite works on this reply and GeraLote on the one above, yet both go through MontarPedidoEmite
// and AssinarPedidoEmite. Those hooks should therefore use the reply passed to them and not fetch
// one here.
TNFSeEmiteResponse& TRAZeROVaZProvider::EmiteResponse() { return FAOwner->WebService().Emite; }
TNFSeConsultaSituacaoResponse& TRAZeROVaZProvider::ConsultaSituacaoResponse() {
  return FAOwner->WebService().ConsultaSituacao;
}
TNFSeConsultaLoteRpsResponse& TRAZeROVaZProvider::ConsultaLoteRpsResponse() {
  return FAOwner->WebService().ConsultaLoteRps;
}
TNFSeConsultaNFSeporRpsResponse& TRAZeROVaZProvider::ConsultaNFSeporRpsResponse() {
  return FAOwner->WebService().ConsultaNFSeporRps;
}
TNFSeConsultaNFSeResponse& TRAZeROVaZProvider::ConsultaNFSeResponse() {
  return FAOwner->WebService().ConsultaNFSe;
}
TNFSeCancelaNFSeResponse& TRAZeROVaZProvider::CancelaNFSeResponse() {
  return FAOwner->WebService().CancelaNFSe;
}
TNFSeSubstituiNFSeResponse& TRAZeROVaZProvider::SubstituiNFSeResponse() {
  return FAOwner->WebService().SubstituiNFSe;
}
TNFSeGerarTokenResponse& TRAZeROVaZProvider::GerarTokenResponse() {
  return FAOwner->WebService().GerarToken;
}
TNFSeEnviarEventoResponse& TRAZeROVaZProvider::EnviarEventoResponse() {
  return FAOwner->WebService().EnviarEvento;
}
TNFSeConsultarEventoResponse& TRAZeROVaZProvider::ConsultarEventoResponse() {
  return FAOwner->WebService().ConsultarEvento;
}
TNFSeConsultarDFeResponse& TRAZeROVaZProvider::ConsultarDFeResponse() {
  return FAOwner->WebService().ConsultarDFe;
}
TNFSeConsultarParamResponse& TRAZeROVaZProvider::ConsultarParamResponse() {
  return FAOwner->WebService().ConsultarParam;
}

// --------------------------------------------------------------------------------------------
// XML of one note

namespace {

// A writer's or reader's alerts as one text, one alert per line.
std::string JuntarAlertas(const std::vector<std::string>& ALista) {
  std::string r;
  // The separator goes before each alert but the first: "a" and "b" give two lines with no break
  // at the end, and an empty list gives an empty text. CarregarXmlNfse later splits such a text
  // into lines again.
  for (size_t i = 0; i < ALista.size(); ++i) r += (i ? "\r\n" : "") + ALista[i];
  return r;
}

}  // namespace

// Copies the settings and the emitter's credentials to a writer bound to this note and then runs
// it. The text and the alerts are handed back whatever the result, so a caller that gets false can
// still see what was written and why it failed.
bool TRAZeROVaZProvider::GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) {
  std::unique_ptr<TNFSeWClass> w = InstanciarEscritorXml(aNFSe);
  const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
  const TEmitenteConfNFSe& e = c.Geral().Emitente;
  w->Ambiente = c.WebServices().AmbienteCodigo() == 1 ? TZUZaTipoAmbiente::taProducao
                                                      : TZUZaTipoAmbiente::taHomologacao;
  w->CodMunEmit = c.Geral().CodigoMunicipio();
  w->CNPJPrefeitura = c.Geral().CNPJPrefeitura;
  w->Usuario = e.WSUser;
  w->Senha = e.WSSenha;
  w->ChaveAcesso = e.WSChaveAcesso;
  w->ChaveAutoriz = e.WSChaveAutoriz;
  w->FraseSecreta = e.WSFraseSecr;
  w->Provedor = c.Geral().Provedor();
  w->VersaoNFSe = c.Geral().Versao();
  // The settings of this thread: two components in two threads never share them.
  InstanciaTimeZoneConf().Assign(c.WebServices().TimeZoneConf());
  // The options must be in place before the writer runs, as they govern the text it produces.
  w->Opcoes().FormatoAlerta = c.Geral().FormatoAlerta();
  w->Opcoes().RetirarAcentos = c.Geral().RetirarAcentos();
  w->Opcoes().RetirarEspacos = c.Geral().RetirarEspacos();
  w->Opcoes().IdentarXML = c.Geral().IdentarXML();
  bool ok = w->GerarXml();
  aXml = w->ConteudoTxt();
  // A writer that leaves ConteudoTxt empty delivers its result through Xml instead; when both are
  // filled, ConteudoTxt wins.
  if (aXml.empty()) aXml = w->Xml();
  aAlerts = JuntarAlertas(w->ListaDeAlertas);
  return ok;
}

// Reads a note's XML into aNFSe with the reader of the provider. The output arguments are filled
// even when reading fails, so the caller must look at the returned flag before trusting the note.
bool TRAZeROVaZProvider::LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& ATipo,
                                std::string& aXmlTratado, std::string& aAlerts) {
  std::unique_ptr<TNFSeRClass> r = InstanciarLeitorXml(aNFSe);
  r->Arquivo = aXML;
  r->Ambiente = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 1
                    ? TZUZaTipoAmbiente::taProducao
                    : TZUZaTipoAmbiente::taHomologacao;
  r->Provedor = FAOwner->Configuracoes().Geral().Provedor();
  bool ok = r->LerXml();
  // Runs whether or not the reading succeeded, so code that uses the note afterwards finds its
  // rates in one form.
  TNFSeRClass::NormalizarAliquotas(aNFSe);
  ATipo = r->tpXML;
  // Taken from the reader after the reading and not from aXML, because the reader may have changed
  // its Arquivo on the way.
  aXmlTratado = r->Arquivo;
  aAlerts = JuntarAlertas(r->ListaDeAlertas);
  return ok;
}

// --------------------------------------------------------------------------------------------
// Helpers

std::string TRAZeROVaZProvider::ObterUrlServico(TMetodo AMetodo) {
  // Picks the set of addresses for the environment at each call, so a change of environment counts
  // from the next request without reading the addresses again.
  const TWebserviceInfo& w = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2
                                 ? FConfigWebServices.Homologacao
                                 : FConfigWebServices.Producao;
  // The switch names its values without a default, which lets the compiler warn when a method is
  // added to the enumeration and forgotten here.
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
      return w.Recepcionar;
    case TMetodo::tmConsultarSituacao:
      return w.ConsultarSituacao;
    case TMetodo::tmConsultarLote:
      return w.ConsultarLote;
    case TMetodo::tmConsultarNFSePorRps:
      return w.ConsultarNFSeRps;
    case TMetodo::tmConsultarNFSe:
      return w.ConsultarNFSe;
    case TMetodo::tmConsultarNFSePorFaixa:
      return w.ConsultarNFSePorFaixa;
    case TMetodo::tmConsultarNFSeServicoPrestado:
      return w.ConsultarNFSeServicoPrestado;
    case TMetodo::tmConsultarNFSeServicoTomado:
      return w.ConsultarNFSeServicoTomado;
    case TMetodo::tmCancelarNFSe:
      return w.CancelarNFSe;
    case TMetodo::tmGerar:
      return w.GerarNFSe;
    case TMetodo::tmRecepcionarSincrono:
      return w.RecepcionarSincrono;
    case TMetodo::tmSubstituirNFSe:
      return w.SubstituirNFSe;
    case TMetodo::tmAbrirSessao:
      return w.AbrirSessao;
    case TMetodo::tmFecharSessao:
      return w.FecharSessao;
    case TMetodo::tmTeste:
      return w.TesteEnvio;
    case TMetodo::tmGerarToken:
      return w.GerarToken;
    case TMetodo::tmEnviarEvento:
      return w.EnviarEvento;
    case TMetodo::tmConsultarEvento:
      return w.ConsultarEvento;
    case TMetodo::tmConsultarDFe:
      return w.ConsultarDFe;
    case TMetodo::tmConsultarParam:
      return w.ConsultarParam;
    // These two values stand for no single operation of a service, so they end in the empty
    // address returned below.
    case TMetodo::tmGerarLote:
    case TMetodo::tmTodos:
      break;
  }
  return "";
}

// Punctuation is dropped first, and the number of digits left picks the tag: 14 make a Cnpj, any
// other count a Cpf. With the prefix "tc:" a 14-digit document is written inside the tag tc:Cnpj.
// An input without digits yields no tag at all rather than an empty one.
std::string TRAZeROVaZProvider::MontarTagCpfCnpj(const std::string& ACpfCnpj,
                                                 const std::string& APrefixo) {
  std::string d = SomenteNumeros(ACpfCnpj);
  if (d.empty()) return "";
  std::string tag = APrefixo + (d.size() == 14 ? "Cnpj" : "Cpf");
  return "<" + tag + ">" + d + "</" + tag + ">";
}

// Unlike the tax document, the registration is not reduced to digits but kept as given, so it has
// to be escaped before it goes into the XML. An empty one leaves the element out.
std::string TRAZeROVaZProvider::MontarTagInscricaoMunicipal(const std::string& AInscMun,
                                                            const std::string& APrefixo) {
  if (AInscMun.empty()) return "";
  return "<" + APrefixo + "InscricaoMunicipal>" + EscaparXml(AInscMun) + "</" + APrefixo +
         "InscricaoMunicipal>";
}

std::string TRAZeROVaZProvider::MontarDadosCabecalho(const std::string& ANameSpace) {
  // Without a namespace of its own the header takes that of the RPS, so a provider with a single
  // namespace can pass an empty text.
  std::string ns = ANameSpace.empty() ? FConfigMsgDados.XmlRps.xmlns : ANameSpace;
  return "<cabecalho versao=\"" + EscaparXml(FConfigWebServices.VersaoAtrib) + "\" xmlns=\"" +
         EscaparXml(ns) + "\"><versaoDados>" + EscaparXml(FConfigWebServices.VersaoDados) +
         "</versaoDados></cabecalho>";
}

// Replaces everything up to the first closing angle bracket by a plain Rps opening tag, which
// drops the attributes of the original one. The text therefore has to start with that tag, with no
// XML declaration before it, and its closing tag must already carry the same PrefixoTS. Without
// any bracket the whole text is kept behind the new tag.
std::string TRAZeROVaZProvider::AjustarTagRps(const std::string& AXml) {
  std::string p = FConfigMsgDados.PrefixoTS.empty() ? "" : FConfigMsgDados.PrefixoTS + ":";
  size_t fim = AXml.find('>');
  return "<" + p + "Rps>" + (fim == std::string::npos ? AXml : AXml.substr(fim + 1));
}

// Returns the attribute with a leading space, ready to follow an element's name inside its opening
// tag. For lot 12 and the identifier name Id the value is Lote_12.
std::string TRAZeROVaZProvider::AtributoIdLote(const std::string& ANumLote) {
  if (FConfigGeral.Identificador.empty()) return "";
  return " " + FConfigGeral.Identificador + "=\"" + EscaparXml("Lote_" + ANumLote) + "\"";
}

// The value is Canc_ followed by tax id, registration and note number with nothing between them:
// "111", "22" and "3" give Canc_111223. The leading space has the same purpose as in
// AtributoIdLote.
std::string TRAZeROVaZProvider::AtributoIdCancelamento(const std::string& ACNPJ,
                                                       const std::string& AIM,
                                                       const std::string& ANumero) {
  if (FConfigGeral.Identificador.empty()) return "";
  return " " + FConfigGeral.Identificador + "=\"" + EscaparXml("Canc_" + ACNPJ + AIM + ANumero) +
         "\"";
}

namespace {

// The digits of a number without its leading zeros: "0045" and "45" name the same RPS.
std::string NumeroSemZeros(const std::string& t) {
  const std::string d = SomenteNumeros(t);
  const size_t i = d.find_first_not_of('0');
  // A text without digits and one made of zeros only both give an empty result, which
  // NotaNaoPedida takes as no number present.
  return i == std::string::npos ? std::string() : d.substr(i);
}

}  // namespace

// The query or emission a service runs, for as long as it runs.
class TRAZeROVaZProvider::TPedidoEmCurso {
 public:
  // Stores the request in FPedido for the scope of the service, so that CarregarXmlNfse, called
  // from the analysis hook, can tell whether a returned note is the one asked for.
  TPedidoEmCurso(TPedidoNota& ALugar, TPedidoNota APedido) : FLugar(ALugar) {
    FLugar = std::move(APedido);
  }
  // Resets to an empty request instead of restoring an earlier one, so these objects are not meant
  // to be nested. Without the reset the next service would compare its notes with an old query.
  ~TPedidoEmCurso() { FLugar = TPedidoNota(); }
  // A copy would clear the request when it is destroyed, while the service is still running.
  TPedidoEmCurso(const TPedidoEmCurso&) = delete;
  TPedidoEmCurso& operator=(const TPedidoEmCurso&) = delete;

 private:
  TPedidoNota& FLugar;
};

// Returns the reason for refusing a note, or an empty text when the note can be taken. A note is
// refused only on a clear contradiction: if it lacks the number being compared, it passes.
std::string TRAZeROVaZProvider::NotaNaoPedida(const TNotaFiscal& ALida) const {
  const TNFSe& n = ALida.NFSe();
  const std::string rps = NumeroSemZeros(n.IdentificacaoRps.Numero);
  const std::string numero = NumeroSemZeros(n.Numero);
  auto outroRps = [&](const std::string& APedido) {
    return "A NFS-e devolvida é do RPS " + n.IdentificacaoRps.Numero + ", não do RPS " + APedido +
           ".";
  };
  auto outroNumero = [&](const std::string& APedido) {
    return "A NFS-e devolvida é a de número " + n.Numero + ", não a de número " + APedido + ".";
  };
  switch (FPedido.Tipo) {
    case TPedidoNota::TTipo::Rps:
      // Asked for RPS 45, a note of RPS 0045 is accepted and one of RPS 46 is refused. A note that
      // states no RPS number gives nothing to compare and is accepted too.
      if (!rps.empty() && rps != NumeroSemZeros(FPedido.Valor)) return outroRps(FPedido.Valor);
      break;
    case TPedidoNota::TTipo::Numero: {
      // a query by key asks the access key where a number stands
      const std::string pedido = NumeroSemZeros(FPedido.Valor);
      // The number and the three identifiers all have to differ before the note is refused. In a
      // query by key the note's number, say 123, never equals the long key asked for, but the
      // digits of ChaveAcesso or of one of the ID fields do.
      if (!numero.empty() && numero != pedido && NumeroSemZeros(n.ChaveAcesso) != pedido &&
          NumeroSemZeros(n.infNFSe.ID) != pedido && NumeroSemZeros(n.InfID.ID) != pedido)
        return outroNumero(FPedido.Valor);
      break;
    }
    case TPedidoNota::TTipo::Nenhum:
      break;
  }
  return "";
}

// Puts a returned XML into the note given, or into a new note of the owner's list when ANota is
// null. While a query for one note runs, the XML is read apart and checked first. The result may
// thus be the refused note, which stays valid only until the next checked load replaces it;
// GravarXmlNfse recognises it by its address.
TNotaFiscal& TRAZeROVaZProvider::CarregarXmlNfse(TNFSeWebserviceResponse& R, TNotaFiscal* ANota,
                                                 const std::string& AXml) {
  if (FPedido.Tipo != TPedidoNota::TTipo::Nenhum) {
    // read apart first: a note that was not asked for never reaches the list
    FNotaRecusada = std::make_unique<TNotaFiscal>(*FAOwner);
    FNotaRecusada->LerXML(AXml);
    const std::string motivo = NotaNaoPedida(*FNotaRecusada);
    if (!motivo.empty()) {
      // Marks the reply as well as returning the note, because analysis hooks go on with the
      // reference they get. ExecutarServico looks at RecusouNota after the analysis and makes the
      // reply forget the note.
      R.RecusarNota(motivo);
      return *FNotaRecusada;
    }
  }
  TNotaFiscal* n = ANota;
  // An accepted note is read again here into its final place, since the reading above served only
  // the check. A note already in the list keeps its object and receives the XML through
  // SetXmlNfse.
  if (n)
    n->SetXmlNfse(AXml);
  else
    (n = &FAOwner->NotasFiscais().New())->LerXML(AXml);
  // Alerts name the note they belong to: a reply may carry many.
  const std::string& numero = n->NFSe().Numero;
  // For note 12 an alert "x" becomes "NFS-e 12: x"; without a number the alert goes in unchanged.
  // Empty lines are skipped, so a note without alerts adds none.
  for (const std::string& a : DividirLinhas(n->AlertasLeitura()))
    if (!a.empty()) R.Alertas.Adicionar("", (numero.empty() ? "" : "NFS-e " + numero + ": ") + a);
  return *n;
}

void TRAZeROVaZProvider::NomeRecusado(const ENomeArquivoInvalido& E) {
  // Outside a service there is no reply to tell: the caller is told.
  if (!FRespostaAtual) throw ERAVeZAZaException(E.what());
  // Goes in as an alert and not as an error, because errors stop the service: a file that cannot
  // be named should not keep an invoice from being sent or a reply from being read.
  FRespostaAtual->Alertas.Adicionar("X214", E.what());
}

// Returns the text to send, secrets included, and leaves the note with a version free of them. The
// order matters: writing, then adjusting, then signing, since a change made after the signature
// would invalidate it.
std::string TRAZeROVaZProvider::RpsParaEnvio(
    TNotaFiscal& ANota, bool AAssinar, const std::string& ADocElemento,
    const std::function<std::string(std::string)>& AAjustar) {
  // The note's copy of the RPS is cleaned of the secrets once, from the text that goes out (or,
  // where adjusting or signing it fails, from the text as written).
  const std::string escrito = ANota.GerarXMLEnvio(false);
  std::string xml = escrito;
  try {
    if (AAjustar) xml = AAjustar(xml);
    if (AAssinar) {
      const TConfigMsgDados& m = FConfigMsgDados;
      // With IncluirURI off the signer is given the fixed name ID for the attribute;
      // AssinarDocumento makes the same choice for whole messages.
      std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : "ID";
      xml = FAOwner->SSL().Assinar(xml, ADocElemento, m.XmlRps.InfElemento, "", "", "", id);
    }
  } catch (...) {
    // The note is left with a usable text even though the step failed, and the exception then goes
    // on to the caller unchanged.
    ANota.SetXmlRps(FAOwner->SemSegredos(escrito));
    throw;
  }
  // The note keeps (and saves) the RPS without the elements of the secrets a layout may write
  // into it; only the request carries them.
  ANota.SetXmlRps(FAOwner->SemSegredos(xml));
  // Has to follow SetXmlRps, as the saved file is made from the text the note holds at this
  // moment.
  GravarXmlRps(ANota);
  return xml;
}

// Inside a service the file is only queued, so building a lot does not wait for the disk; outside
// one it is written at once. With saving turned off neither happens.
void TRAZeROVaZProvider::GravarXmlRps(TNotaFiscal& ANota) {
  if (!FAOwner->Configuracoes().Arquivos().Salvar()) return;
  TArquivoRps arq;
  if (!ArquivoRps(ANota, arq.Caminho, arq.Texto)) return;
  if (FRespostaAtual) {
    // a note written again replaces its text in the queue
    for (TArquivoRps& p : FRpsPendentes)
      if (p.Caminho == arq.Caminho) {
        // The path identifies the file in the queue. Keeping two entries for it would write the
        // same file twice, the older text first.
        p.Texto = std::move(arq.Texto);
        return;
      }
    FRpsPendentes.push_back(std::move(arq));
    return;
  }
  // Without a service in progress, no ExecutarServico or GeraLote is there to start and finish a
  // queued write.
  FAOwner->Gravar(arq.Caminho, arq.Texto, "", true);
}

// Works out where the RPS goes and what is written there, without touching the disk. It returns
// false when the name is refused inside a service; outside one, NomeRecusado raises instead.
bool TRAZeROVaZProvider::ArquivoRps(TNotaFiscal& ANota, std::string& ACaminho,
                                    std::string& ATexto) {
  try {
    // The path is worked out once and kept in the note, so a later save of the same note lands on
    // the same file even if the day has changed in between.
    if (ANota.NomeArqRps.empty()) {
      TArquivosConfNFSe& a = FAOwner->Configuracoes().Arquivos();
      const TNFSe& n = ANota.NFSe();
      // machine clock: a folder
      TDateTime data = a.EmissaoPathNFSe ? n.DataEmissaoRps : TDateTime::Now();
      const std::string nome = NomeArquivoSeguro(FAOwner->GetNumID(&n)) + "-rps.xml";
      ANota.NomeArqRps =
          CaminhoNaPasta(a.GetPathRPS(data, n.Prestador.IdentificacaoPrestador.CpfCnpj,
                                      n.Prestador.IdentificacaoPrestador.InscricaoEstadual),
                         nome);
    }
  } catch (const ENomeArquivoInvalido& e) {
    NomeRecusado(e);
    return false;
  }
  ACaminho = ANota.NomeArqRps;
  // as GravarCopia writes it
  ATexto = FAOwner->MascararSegredos(ANota.XmlRps());
  return true;
}

// Starts the background write of the queued files. It does nothing for an empty queue, nor while
// an earlier write has not been collected, because assigning over that future would block until
// its task ended.
void TRAZeROVaZProvider::IniciarGravacaoRps() {
  if (FRpsPendentes.empty() || FGravacaoRps.valid()) return;
  // The queue is moved into the task, which then touches no member of this object. The service can
  // go on queueing files meanwhile without a lock.
  FGravacaoRps = std::async(std::launch::async, [arquivos = std::move(FRpsPendentes)] {
    std::vector<std::string> falhas;
    for (const TArquivoRps& a : arquivos) {
      try {
        TZEVaVAr::GravarXmlInteiro(a.Caminho, a.Texto);
      } catch (const std::exception& e) {
        // Each failure becomes a text, so one bad path does not keep the remaining files from
        // being written, and the reporting is left to the thread that waits in
        // ConcluirGravacaoRps.
        falhas.push_back("Não foi possível gravar o arquivo do RPS " + a.Caminho + ": " + e.what());
      }
    }
    return falhas;
  });
  // A vector that was moved from is valid but its content is unspecified; clearing it makes the
  // queue surely empty for the next files.
  FRpsPendentes.clear();
}

// Waits until neither a write nor a queued file is left. With two files being written and a third
// queued, the first pass collects the running task, the second starts and collects the third file,
// and then the loop ends.
void TRAZeROVaZProvider::ConcluirGravacaoRps() {
  // files kept after the first ones went (a provider that writes them as it signs) follow
  while (FGravacaoRps.valid() || !FRpsPendentes.empty()) {
    // Returns at once while a task is pending, otherwise starts one for the queue, so a valid
    // future is there for the get below in both cases.
    IniciarGravacaoRps();
    // The get waits for the task and leaves the future invalid, which is what lets the loop
    // condition come to an end.
    for (const std::string& f : FGravacaoRps.get()) {
      // In a service each failed file adds an alert and the invoice itself goes on. Without a
      // reply the first failure is raised, and the failures after it are not reported.
      if (FRespostaAtual)
        FRespostaAtual->Alertas.Adicionar("X216", f);
      else
        throw ERAVeZAZaException(f);
    }
  }
}

// Uses the emitter set in the configuration and a default date, so the notes returned by a service
// go to a folder chosen without looking at the note. ArquivoRps differs: it takes the provider's
// data from the note.
std::string TRAZeROVaZProvider::PastaEmitente(bool Eventos) {
  TConfiguracoesNFSe& c = FAOwner->Configuracoes();
  const TEmitenteConfNFSe& e = c.Geral().Emitente;
  return Eventos
             ? c.Arquivos().GetPathEvento(TDateTime(), e.CNPJ, e.DadosEmitente.InscricaoEstadual)
             : c.Arquivos().GetPathNFSe(TDateTime(), e.CNPJ, e.DadosEmitente.InscricaoEstadual);
}

// Marks the note as confirmed and saves its XML. The confirmation comes first and does not depend
// on the file, so a refused name or saving turned off still leaves a confirmed note.
void TRAZeROVaZProvider::GravarXmlNfse(TNotaFiscal& ANota) {
  if (&ANota == FNotaRecusada.get()) return;  // not taken: neither confirmed nor saved
  ANota.Confirmada = true;
  // Cleared beforehand so that a refused name does not leave the path of an earlier file in the
  // note.
  ANota.NomeArq.clear();
  try {
    const std::string nome = NomeArquivoSeguro(FAOwner->GetNumID(&ANota.NFSe())) + "-nfse.xml";
    const std::string pasta = PastaEmitente(false);
    // Set even when saving is off: NomeArq then tells where the note would be, not that a file
    // exists there.
    ANota.NomeArq = CaminhoNaPasta(pasta, nome);
    if (FAOwner->Configuracoes().Arquivos().Salvar())
      FAOwner->GravarCopia(pasta, nome, ANota.XmlNfse());
  } catch (const ENomeArquivoInvalido& e) {
    NomeRecusado(e);
  }
}

// Stores the document in the same folder and with the same ending pattern as the XML of
// GravarXmlNfse, so equal base names keep both files together. It is written in binary form, and a
// refused name ends as in NomeRecusado.
void TRAZeROVaZProvider::GravarPdfNfse(const std::string& ANome, const std::string& ABytes) {
  if (!FAOwner->Configuracoes().Arquivos().Salvar()) return;
  try {
    FAOwner->GravarCopia(PastaEmitente(false), NomeArquivoSeguro(ANome) + "-nfse.pdf", ABytes,
                         TFormatoCopia::fcBinario);
  } catch (const ENomeArquivoInvalido& e) {
    NomeRecusado(e);
  }
}

// Unlike the note's files, this one goes to the events folder and gets no suffix besides .xml, so
// a name passed in must itself tell one kind of event file from another.
void TRAZeROVaZProvider::GravarXmlEvento(const std::string& ANome, const std::string& ABytes) {
  if (!FAOwner->Configuracoes().Arquivos().Salvar()) return;
  try {
    FAOwner->GravarCopia(PastaEmitente(true), NomeArquivoSeguro(ANome) + ".xml", ABytes,
                         TFormatoCopia::fcBytes);
  } catch (const ENomeArquivoInvalido& e) {
    NomeRecusado(e);
  }
}

// --------------------------------------------------------------------------------------------
// Signing and validation

void TRAZeROVaZProvider::AssinarDocumento(TNFSeWebserviceResponse& Response,
                                          const std::string& docElemento,
                                          const std::string& infElemento) {
  // Signs the message in place. The assignment happens only when the signer returns, so after a
  // failure ArquivoEnvio still holds the unsigned text; the X801 error then makes the service stop
  // before sending.
  std::string idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : "ID";
  try {
    Response.ArquivoEnvio =
        FAOwner->SSL().Assinar(Response.ArquivoEnvio, docElemento, infElemento, "", "", "", idAttr);
  } catch (const EZEVaVArException& e) {
    Response.Erros.Adicionar("X801", std::string("Erro ao Assinar: ") + e.what());
  }
}

namespace {
std::string ComPrefixo(const std::string& p) { return p.empty() ? "" : p + ":"; }
}  // namespace

// Writes one signing step per service. Flag names the switch in FConfigAssinar and Elemento the
// entry of FConfigMsgDados. With the switch off the message goes on unsigned and without an error.
// The prefix is put on the document element only; the inner element is used as configured.
#define NFSE_ASSINAR(Servico, TResposta, Flag, Elemento)                                         \
  void TRAZeROVaZProvider::AssinarPedido##Servico(TResposta& Response) {                         \
    if (!FConfigAssinar.Flag) return;                                                            \
    AssinarDocumento(Response,                                                                   \
                     ComPrefixo(FConfigMsgDados.Prefixo) + FConfigMsgDados.Elemento.DocElemento, \
                     FConfigMsgDados.Elemento.InfElemento);                                      \
  }
// The arguments must match existing members, for the service name and the configuration names
// differ: ConsultaLoteRps, for instance, reads the flag and element ConsultarLote. With the
// default table CancelaNFSe signs InfPedidoCancelamento inside Pedido.
NFSE_ASSINAR(ConsultaSituacao, TNFSeConsultaSituacaoResponse, ConsultarSituacao, ConsultarSituacao)
NFSE_ASSINAR(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, ConsultarLote, ConsultarLote)
NFSE_ASSINAR(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, ConsultarNFSeRps,
             ConsultarNFSeRps)
NFSE_ASSINAR(ConsultaNFSe, TNFSeConsultaNFSeResponse, ConsultarNFSe, ConsultarNFSe)
NFSE_ASSINAR(CancelaNFSe, TNFSeCancelaNFSeResponse, CancelarNFSe, CancelarNFSe)
NFSE_ASSINAR(SubstituiNFSe, TNFSeSubstituiNFSeResponse, SubstituirNFSe, SubstituirNFSe)
NFSE_ASSINAR(GerarToken, TNFSeGerarTokenResponse, GerarToken, GerarToken)
NFSE_ASSINAR(EnviarEvento, TNFSeEnviarEventoResponse, EnviarEvento, EnviarEvento)
NFSE_ASSINAR(ConsultarEvento, TNFSeConsultarEventoResponse, ConsultarEvento, ConsultarEvento)
NFSE_ASSINAR(ConsultarDFe, TNFSeConsultarDFeResponse, ConsultarDFe, ConsultarDFe)
NFSE_ASSINAR(ConsultarParam, TNFSeConsultarParamResponse, ConsultarParam, ConsultarParam)
#undef NFSE_ASSINAR

void TRAZeROVaZProvider::AssinarPedidoEmite(TNFSeEmiteResponse& Response) {
  // An emission has several message forms, so it cannot use the macro above. The form depends on
  // ModoEnvio, which ResolverModoEnvio must have settled before this runs.
  const TConfigMsgDados& m = FConfigMsgDados;
  std::string p = ComPrefixo(m.Prefixo);
  switch (Response.ModoEnvio) {
    case TmodoEnvio::meLoteAssincrono:
    case TmodoEnvio::meTeste:
      // One switch, LoteRps, governs the lots of both kinds and the test; a note sent alone has
      // its own, LoteGerarNFSe. In this case the inner element goes to the signer without a
      // prefix.
      if (FConfigAssinar.LoteRps)
        AssinarDocumento(Response, p + m.LoteRps.DocElemento, m.LoteRps.InfElemento);
      break;
    case TmodoEnvio::meLoteSincrono:
      // Here the inner element takes the message prefix, the same as its document element.
      if (FConfigAssinar.LoteRps)
        AssinarDocumento(Response, p + m.LoteRpsSincrono.DocElemento,
                         p + m.LoteRpsSincrono.InfElemento);
      break;
    default:
      // Covers the unit mode and a mode that remained automatic. The inner element takes
      // PrefixoTS, while the document element takes Prefixo.
      if (FConfigAssinar.LoteGerarNFSe)
        AssinarDocumento(Response, p + m.GerarNFSe.DocElemento,
                         ComPrefixo(m.PrefixoTS) + m.GerarNFSe.InfElemento);
  }
}

// Tells the SSL object which namespace the message has. The value stays there after the call, so
// ValidarEnvioXsd sets it anew before each validation; otherwise the namespace of the previous
// service would be used.
void TRAZeROVaZProvider::DefinirNameSpaceValidacao(TMetodo aMetodo) {
  const TConfigMsgDados& m = FConfigMsgDados;
  std::string ns;
  switch (aMetodo) {
    case TMetodo::tmRecepcionar:
      ns = m.LoteRps.xmlns;
      break;
    case TMetodo::tmConsultarSituacao:
      ns = m.ConsultarSituacao.xmlns;
      break;
    case TMetodo::tmConsultarLote:
      ns = m.ConsultarLote.xmlns;
      break;
    case TMetodo::tmConsultarNFSePorRps:
      ns = m.ConsultarNFSeRps.xmlns;
      break;
    case TMetodo::tmConsultarNFSe:
      ns = m.ConsultarNFSe.xmlns;
      break;
    case TMetodo::tmConsultarNFSePorFaixa:
      ns = m.ConsultarNFSePorFaixa.xmlns;
      break;
    case TMetodo::tmConsultarNFSeServicoPrestado:
      ns = m.ConsultarNFSeServicoPrestado.xmlns;
      break;
    case TMetodo::tmConsultarNFSeServicoTomado:
      ns = m.ConsultarNFSeServicoTomado.xmlns;
      break;
    case TMetodo::tmCancelarNFSe:
      ns = m.CancelarNFSe.xmlns;
      break;
    case TMetodo::tmGerar:
      ns = m.GerarNFSe.xmlns;
      break;
    case TMetodo::tmRecepcionarSincrono:
      ns = m.LoteRpsSincrono.xmlns;
      break;
    case TMetodo::tmSubstituirNFSe:
      ns = m.SubstituirNFSe.xmlns;
      break;
    case TMetodo::tmAbrirSessao:
      ns = m.AbrirSessao.xmlns;
      break;
    case TMetodo::tmFecharSessao:
      ns = m.FecharSessao.xmlns;
      break;
    case TMetodo::tmGerarToken:
      ns = m.GerarToken.xmlns;
      break;
    case TMetodo::tmEnviarEvento:
      ns = m.EnviarEvento.xmlns;
      break;
    case TMetodo::tmConsultarEvento:
      ns = m.ConsultarEvento.xmlns;
      break;
    case TMetodo::tmConsultarDFe:
      ns = m.ConsultarDFe.xmlns;
      break;
    case TMetodo::tmConsultarParam:
      ns = m.ConsultarParam.xmlns;
      break;
    // Methods without a message element of their own, tmTeste among them, use the namespace kept
    // by DefinirNameSpaceUnico.
    default:
      ns = FDefaultNameSpaceURI;
  }
  FAOwner->SSL().SetNameSpaceURI(ns);
}

// Checks ArquivoEnvio against the schema of the method. It runs after signing, so the signature is
// part of what is checked. Problems become errors in the reply, which makes the caller stop before
// sending.
void TRAZeROVaZProvider::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  if (FConfigGeral.Provedor == TnfseProvedor::profintelISS || !FConfigSchemas.Validar) return;
  DefinirNameSpaceValidacao(aMetodo);
  const TConfigSchemas& s = FConfigSchemas;
  std::string nome;
  switch (aMetodo) {
    case TMetodo::tmRecepcionar:
      nome = s.Recepcionar;
      break;
    case TMetodo::tmConsultarSituacao:
      nome = s.ConsultarSituacao;
      break;
    case TMetodo::tmConsultarLote:
      nome = s.ConsultarLote;
      break;
    case TMetodo::tmConsultarNFSePorRps:
      nome = s.ConsultarNFSeRps;
      break;
    case TMetodo::tmConsultarNFSe:
      nome = s.ConsultarNFSe;
      break;
    case TMetodo::tmConsultarNFSePorFaixa:
      nome = s.ConsultarNFSePorFaixa;
      break;
    case TMetodo::tmConsultarNFSeServicoPrestado:
      nome = s.ConsultarNFSeServicoPrestado;
      break;
    case TMetodo::tmConsultarNFSeServicoTomado:
      nome = s.ConsultarNFSeServicoTomado;
      break;
    case TMetodo::tmCancelarNFSe:
      nome = s.CancelarNFSe;
      break;
    case TMetodo::tmGerar:
      nome = s.GerarNFSe;
      break;
    case TMetodo::tmRecepcionarSincrono:
      nome = s.RecepcionarSincrono;
      break;
    case TMetodo::tmSubstituirNFSe:
      nome = s.SubstituirNFSe;
      break;
    case TMetodo::tmAbrirSessao:
      nome = s.AbrirSessao;
      break;
    case TMetodo::tmFecharSessao:
      nome = s.FecharSessao;
      break;
    case TMetodo::tmGerarToken:
      nome = s.GerarToken;
      break;
    case TMetodo::tmEnviarEvento:
      nome = s.EnviarEvento;
      break;
    case TMetodo::tmConsultarEvento:
      nome = s.ConsultarEvento;
      break;
    case TMetodo::tmConsultarDFe:
      nome = s.ConsultarDFe;
      break;
    case TMetodo::tmConsultarParam:
      nome = s.ConsultarParam;
      break;
    // Reached by tmTeste and by the methods that have no schema of their own.
    default:
      nome = s.Teste;
  }
  // Three asterisks in place of a file name mark a service the provider does not offer. Since this
  // test comes after the early return, the mark has an effect only while validation is on.
  if (nome == "***") {
    Response.Erros.Adicionar("X001", nfse_erros::X001);
    return;
  }
  const TConfiguracoesNFSe& c = FAOwner->Configuracoes();
  // With MontarPathSchema the file is sought in the folder of provider and version, otherwise
  // straight under the schemas path. In the second case the name is again joined without a
  // separator.
  std::string arquivo =
      c.Geral().MontarPathSchema ? GetSchemaPath() + nome : c.Arquivos().PathSchemas() + nome;
  std::string msg;
  FAOwner->SSL().Validar(Response.ArquivoEnvio, arquivo, msg);  // a missing file raises
  // An empty message means the document is valid. An exception for a missing file is not turned
  // into an error here; it leaves the service through the guards of ExecutarServico.
  if (!msg.empty()) Response.Erros.Adicionar("X800", "Erro de Validação: " + msg);
}

// --------------------------------------------------------------------------------------------
// Default hooks: a service the provider does not write is not offered.

#define NFSE_PADRAO(Servico, TResposta)                                                 \
  void TRAZeROVaZProvider::MontarPedido##Servico(TResposta& Response) {                 \
    Response.Erros.Adicionar("X001", nfse_erros::X001);                                 \
  }                                                                                     \
  void TRAZeROVaZProvider::MontarMensagem##Servico(TResposta&, TNFSeParamsResponse&) {} \
  void TRAZeROVaZProvider::AnalisarRetorno##Servico(TResposta&) {}
// The X001 error of the default build step ends the flow right after it, so the empty analysis is
// reached only when a provider supplies its own build. A provider therefore has to write at least
// the build to open a service, and the analysis to get anything out of the reply.
NFSE_PADRAO(Emite, TNFSeEmiteResponse)
NFSE_PADRAO(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
NFSE_PADRAO(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
NFSE_PADRAO(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
NFSE_PADRAO(ConsultaNFSe, TNFSeConsultaNFSeResponse)
NFSE_PADRAO(CancelaNFSe, TNFSeCancelaNFSeResponse)
NFSE_PADRAO(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
NFSE_PADRAO(GerarToken, TNFSeGerarTokenResponse)
NFSE_PADRAO(EnviarEvento, TNFSeEnviarEventoResponse)
NFSE_PADRAO(ConsultarEvento, TNFSeConsultarEventoResponse)
NFSE_PADRAO(ConsultarDFe, TNFSeConsultarDFeResponse)
NFSE_PADRAO(ConsultarParam, TNFSeConsultarParamResponse)
#undef NFSE_PADRAO

// --------------------------------------------------------------------------------------------
// The service flow

using TChamada = TRAZeROVaZProvider::TOperacaoCliente;

namespace {
// The reply a service works on, for the time it runs.
struct TRespostaAtual {
  // Keeps the previous reply as well, so a service started from within another one gives the outer
  // reply back when it ends.
  TRespostaAtual(TNFSeWebserviceResponse*& ALugar, TNFSeWebserviceResponse& R)
      : Lugar(ALugar), Anterior(ALugar) {
    ALugar = &R;
  }
  ~TRespostaAtual() { Lugar = Anterior; }
  // A reference to the pointer itself, that is to FRespostaAtual, because the destructor has to
  // change the member and not a copy of it.
  TNFSeWebserviceResponse*& Lugar;
  TNFSeWebserviceResponse* Anterior;
};
// Runs its step when the scope ends, however it ends.
struct TAoSair {
  std::function<void()> Passo;
  // Destructors are noexcept by default, so an exception leaving this one would end the program;
  // hence the step runs inside a try.
  ~TAoSair() {
    try {
      Passo();
    } catch (...) {
      // a service already leaving by an exception keeps that one
    }
  }
};
}  // namespace
using TPreparo = std::function<void(TRAZeROVaZWebservice&)>;
using TEscolha = std::function<void(TMetodo&, TChamada&)>;

// Sends the request and records in the reply how far it got. After a failure Envio tells three
// cases apart: unchanged when the request never left, enRespondido when an HTTP code came back,
// enSemResposta when none did. The last matters to the caller, as the service may have taken the
// request. Standard exceptions end as error X999 and a false result.
bool TRAZeROVaZProvider::Enviar(TNFSeWebserviceResponse& R, TMetodo Metodo, TChamada Chamar,
                                const TPreparo& Preparar) {
  // Declared outside the try so that the handler can still read the envelopes from the client
  // after a failed call.
  std::unique_ptr<TRAZeROVaZWebservice> cliente;
  bool saindo = false;
  try {
    FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeEnvioWebService);
    cliente = InstanciarClienteWebService(Metodo);
    if (Preparar) Preparar(*cliente);
    // Set after the client has been created and prepared: a failure before this line proves that
    // the request never left, and Envio then keeps its value.
    saindo = true;
    R.ArquivoRetorno = ((*cliente).*Chamar)(FConfigMsgDados.DadosCabecalho, R.ArquivoEnvio);
    R.Envio = TEnvioNFSe::enRespondido;
    R.CodigoHttp = FAOwner->SSL().HTTPResultCode();
    // A unit emission may come back as an HTML page.
    if (Chamar == &TRAZeROVaZWebservice::GerarNFSe) R.HtmlRetorno = cliente->HtmlRetorno();
    R.Sucesso = true;
    // Kept on success and in the handler alike, so the raw messages are at hand for finding out
    // what went wrong.
    R.EnvelopeEnvio = cliente->Envio();
    R.EnvelopeRetorno = cliente->Retorno();
  } catch (const std::exception& e) {
    if (cliente) {
      R.EnvelopeEnvio = cliente->Envio();
      R.EnvelopeRetorno = cliente->Retorno();
    }
    R.Sucesso = false;
    // a request refused before it could leave is certainly not at the service
    if (saindo && !FalhaAntesDoEnvio(e, FAOwner->SSL())) {
      R.CodigoHttp = FAOwner->SSL().HTTPResultCode();
      // An exception with code 500 counts as answered, since the service spoke; code 0 means that
      // no answer arrived.
      R.Envio = R.CodigoHttp != 0 ? TEnvioNFSe::enRespondido : TEnvioNFSe::enSemResposta;
    }
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return R.Sucesso;
}

// The order is fixed: build, choose, sign, validate, send, analyse. An error in the reply after
// the build, the signature or the validation ends the service before anything is sent. Metodo
// selects schema and client, Chamar the client's operation; Escolher may replace both, and
// Preparar sets up the client just before the call.
template <class TResposta>
void TRAZeROVaZProvider::ExecutarServico(TResposta& R, TStatusRAVeZAZa Status, TMetodo Metodo,
                                         void (TRAZeROVaZProvider::*Montar)(TResposta&),
                                         void (TRAZeROVaZProvider::*Assinar)(TResposta&),
                                         void (TRAZeROVaZProvider::*Analisar)(TResposta&),
                                         TChamada Chamar, const TPreparo& Preparar,
                                         const TEscolha& Escolher) {
  // Declared before the guard below on purpose. Destructors run in reverse order, so
  // ConcluirGravacaoRps still finds this reply and can put its X216 alerts there.
  TRespostaAtual atual(FRespostaAtual, R);
  // the RPS files written while the request goes are waited for as the service ends
  TAoSair rps{[this] { ConcluirGravacaoRps(); }};
  TPastasDoLote pastas;
  FAOwner->SetStatus(Status);
  // Looks at errors only; alerts let the service go on. The status returns to idle here because
  // the callers leave the method at once.
  auto parar = [&] {
    if (R.Erros.Count() == 0) return false;
    FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeIdle);
    return true;
  };
  (this->*Montar)(R);
  // The disk work runs beside signing and sending. It starts before the errors are looked at, so
  // RPS files queued by a build that failed are written as well.
  IniciarGravacaoRps();
  if (parar()) return;
  // Comes after the build, which may change the form of the query, and before validation and
  // sending, which use the method.
  if (Escolher) Escolher(Metodo, Chamar);
  (this->*Assinar)(R);
  if (parar()) return;
  ValidarEnvioXsd(R, Metodo);
  if (parar()) return;
  // The analysis runs only for a request that was answered without an exception; otherwise the
  // reply already holds the connection error.
  if (Enviar(R, Metodo, Chamar, Preparar)) {
    FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeAguardaProcesso);
    (this->*Analisar)(R);
    // A reply that reports errors is not a success, whatever the transport said; of a note that
    // was not asked for it keeps nothing.
    if (R.Erros.Count() > 0) R.Sucesso = false;
    // Comes after the analysis because only reading the notes shows whether one of them was
    // refused by CarregarXmlNfse.
    if (R.RecusouNota) R.EsquecerNota();
  }
  FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeIdle);
}

// Maps the mode to the method that selects address, schema and client. The unit mode falls in the
// default, together with a mode that stayed automatic.
TMetodo TRAZeROVaZProvider::MetodoDoModo(TmodoEnvio AModo) {
  switch (AModo) {
    case TmodoEnvio::meLoteAssincrono:
      return TMetodo::tmRecepcionar;
    case TmodoEnvio::meLoteSincrono:
      return TMetodo::tmRecepcionarSincrono;
    case TmodoEnvio::meTeste:
      return TMetodo::tmTeste;
    default:
      return TMetodo::tmGerar;
  }
}

void TRAZeROVaZProvider::ResolverModoEnvio(TNFSeEmiteResponse& R) {
  // Writes the result back into the reply, because the build and signing hooks read the mode from
  // there. The limit below depends on it: with the default settings, 1 RPS for the unit mode and
  // 50 for the others.
  if (R.ModoEnvio == TmodoEnvio::meAutomatico) R.ModoEnvio = FConfigGeral.ModoEnvio;
  R.MaxRps = R.ModoEnvio == TmodoEnvio::meUnitario ? FConfigGeral.NumMaxRpsGerar
                                                   : FConfigGeral.NumMaxRpsEnviar;
}

// Settles the mode first and derives the method and the client operation from it, so the schema
// used for validation and the operation called belong to the same form of sending.
void TRAZeROVaZProvider::Emite() {
  TNFSeEmiteResponse& R = EmiteResponse();
  ResolverModoEnvio(R);
  TMetodo metodo = MetodoDoModo(R.ModoEnvio);
  TChamada chamar = metodo == TMetodo::tmRecepcionar ? &TRAZeROVaZWebservice::Recepcionar
                    : metodo == TMetodo::tmRecepcionarSincrono
                        ? &TRAZeROVaZWebservice::RecepcionarSincrono
                    : metodo == TMetodo::tmTeste ? &TRAZeROVaZWebservice::TesteEnvio
                                                 : &TRAZeROVaZWebservice::GerarNFSe;
  // The last argument runs inside Enviar, after the build, and reads the lot number through the
  // reference. A number that the build hook assigns is thus the one used for the client's prefix.
  ExecutarServico<TNFSeEmiteResponse>(
      R, TStatusRAVeZAZa::stNFSeRecepcao, metodo, &TRAZeROVaZProvider::MontarPedidoEmite,
      &TRAZeROVaZProvider::AssinarPedidoEmite, &TRAZeROVaZProvider::AnalisarRetornoEmite, chamar,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.NumeroLote; });
}

// Takes the steps of ExecutarServico up to validation, but then writes the lot to a file where the
// other would send it. A change in the order or in the guards there usually has to be made here
// too.
void TRAZeROVaZProvider::GeraLote() {
  TNFSeEmiteResponse& R = GerarResponse();
  // The same order of guards as in ExecutarServico: the reply must outlive the wait for the files,
  // which reports into it.
  TRespostaAtual atual(FRespostaAtual, R);
  TAoSair rps{[this] { ConcluirGravacaoRps(); }};
  TPastasDoLote pastas;
  FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeRecepcao);
  ResolverModoEnvio(R);
  auto parar = [&] {
    if (R.Erros.Count() == 0) return false;
    FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeIdle);
    return true;
  };
  MontarPedidoEmite(R);
  // As in a send, the queued RPS files are started before the errors are checked, and they are
  // waited for when this method ends.
  IniciarGravacaoRps();
  if (parar()) return;
  AssinarPedidoEmite(R);
  if (parar()) return;
  ValidarEnvioXsd(R, MetodoDoModo(R.ModoEnvio));
  if (parar()) return;
  // Named as the send names it, and never outside the save folder.
  try {
    const std::string nome = NomeArquivoSeguro(PrefixoArquivoNFSe(R.NumeroLote)) + "-env-lot.xml";
    const std::string pasta = FAOwner->Configuracoes().Arquivos().PathSalvar();
    FAOwner->GravarCopia(pasta, nome, R.ArquivoEnvio);
    // Set after the writing, so a lot whose writing raised an exception does not get a new path.
    // The file is written whatever the Salvar setting says, since that setting is not asked here.
    R.NomeArq = CaminhoNaPasta(pasta, nome);
  } catch (const ENomeArquivoInvalido& e) {
    // An error and not an alert, unlike in NomeRecusado: the file is what this service is called
    // for.
    R.Erros.Adicionar("X214", e.what());
  }
  FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeIdle);
}

// Asks for the state of a lot by its protocol, which is read when the client is prepared and so
// includes any change the build made to it.
void TRAZeROVaZProvider::ConsultaSituacao() {
  TNFSeConsultaSituacaoResponse& R = ConsultaSituacaoResponse();
  ExecutarServico<TNFSeConsultaSituacaoResponse>(
      R, TStatusRAVeZAZa::stNFSeConsultaSituacao, TMetodo::tmConsultarSituacao,
      &TRAZeROVaZProvider::MontarPedidoConsultaSituacao,
      &TRAZeROVaZProvider::AssinarPedidoConsultaSituacao,
      &TRAZeROVaZProvider::AnalisarRetornoConsultaSituacao,
      &TRAZeROVaZWebservice::ConsultarSituacao,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.Protocolo; });
}

// No request is put in FPedido here, as a lot may hold many notes. CarregarXmlNfse then takes each
// note of the reply without comparing it.
void TRAZeROVaZProvider::ConsultaLoteRps() {
  TNFSeConsultaLoteRpsResponse& R = ConsultaLoteRpsResponse();
  ExecutarServico<TNFSeConsultaLoteRpsResponse>(
      R, TStatusRAVeZAZa::stNFSeConsulta, TMetodo::tmConsultarLote,
      &TRAZeROVaZProvider::MontarPedidoConsultaLoteRps,
      &TRAZeROVaZProvider::AssinarPedidoConsultaLoteRps,
      &TRAZeROVaZProvider::AnalisarRetornoConsultaLoteRps, &TRAZeROVaZWebservice::ConsultarLote,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.Protocolo; });
}

void TRAZeROVaZProvider::ConsultaNFSeporRps() {
  TNFSeConsultaNFSeporRpsResponse& R = ConsultaNFSeporRpsResponse();
  // a national DPS is asked by its identifier, not by a number
  TPedidoNota pedido;
  // The rfind with position 0 tests only the beginning of the text. "45" is stored as an RPS
  // number to compare with the reply, while a text beginning with DPS leaves the request empty and
  // the check off.
  if (R.NumeroRps.rfind("DPS", 0) != 0) pedido = {TPedidoNota::TTipo::Rps, R.NumeroRps};
  // Lives until this method returns, and so covers the analysis, where the returned note is
  // compared. A temporary without a name would clear the request at once.
  TPedidoEmCurso emCurso(FPedido, pedido);
  ExecutarServico<TNFSeConsultaNFSeporRpsResponse>(
      R, TStatusRAVeZAZa::stNFSeConsulta, TMetodo::tmConsultarNFSePorRps,
      &TRAZeROVaZProvider::MontarPedidoConsultaNFSeporRps,
      &TRAZeROVaZProvider::AssinarPedidoConsultaNFSeporRps,
      &TRAZeROVaZProvider::AnalisarRetornoConsultaNFSeporRps,
      &TRAZeROVaZWebservice::ConsultarNFSePorRps,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.NumeroRps + R.SerieRps; });
}

namespace {

// The client operation and the kind of query of the note query's method.
TChamada OperacaoDaConsulta(TMetodo AMetodo, TtpConsulta& ATipo) {
  // Returns the operation and sets the kind together, so the two cannot drift apart. Any method
  // outside the three named cases is treated as a query by number.
  switch (AMetodo) {
    case TMetodo::tmConsultarNFSePorFaixa:
      ATipo = TtpConsulta::tcPorFaixa;
      return &TRAZeROVaZWebservice::ConsultarNFSePorFaixa;
    case TMetodo::tmConsultarNFSeServicoPrestado:
      ATipo = TtpConsulta::tcServicoPrestado;
      return &TRAZeROVaZWebservice::ConsultarNFSeServicoPrestado;
    case TMetodo::tmConsultarNFSeServicoTomado:
      ATipo = TtpConsulta::tcServicoTomado;
      return &TRAZeROVaZWebservice::ConsultarNFSeServicoTomado;
    default:
      ATipo = TtpConsulta::tcPorNumero;
      return &TRAZeROVaZWebservice::ConsultarNFSe;
  }
}

}  // namespace

void TRAZeROVaZProvider::ConsultaNFSe() {
  TNFSeConsultaNFSeResponse& R = ConsultaNFSeResponse();
  TPedidoNota pedido;
  const TInfConsultaNFSe& inf = R.InfConsultaNFSe;
  // Only a query by number whose first and last number are the same asks for one note: 10 to 10
  // turns the check on, 10 to 20 leaves it off. Both texts are trimmed, so stray spaces do not
  // make equal numbers differ.
  if (inf.tpConsulta == TtpConsulta::tcPorNumero && !Trim(inf.NumeroIniNFSe).empty() &&
      Trim(inf.NumeroIniNFSe) == Trim(inf.NumeroFinNFSe))
    pedido = {TPedidoNota::TTipo::Numero, Trim(inf.NumeroIniNFSe)};
  TPedidoEmCurso emCurso(FPedido, pedido);
  // Shared by reference between the two lambdas below: the first sets it after the build, the
  // second reads it when the client is prepared. Both run inside ExecutarServico, while this
  // variable still exists.
  TtpConsulta tipo = TtpConsulta::tcPorNumero;
  TChamada chamar = OperacaoDaConsulta(R.Metodo, tipo);
  // The build hook decides the form of the query (and so its method): validation and client
  // follow what it set, not what the caller asked for.
  TEscolha escolher = [&R, &tipo](TMetodo& AMetodo, TChamada& AChamar) {
    AMetodo = R.Metodo;
    AChamar = OperacaoDaConsulta(AMetodo, tipo);
  };
  TPreparo preparar = [&R, &tipo](TRAZeROVaZWebservice& c) {
    // Brings the kind in the reply into line with the method really used, before the analysis hook
    // sees it.
    R.InfConsultaNFSe.tpConsulta = tipo;
    const TInfConsultaNFSe& i = R.InfConsultaNFSe;
    // Both dates have to be set for a query by period. The prefix is then the two dates run
    // together: 1 to 31 January 2024 gives 2024010120240131.
    if (i.DataInicial > TDateTime() && i.DataFinal > TDateTime()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d%02d%02d%04d%02d%02d", i.DataInicial.Year(),
                    i.DataInicial.Month(), i.DataInicial.Day(), i.DataFinal.Year(),
                    i.DataFinal.Month(), i.DataFinal.Day());
      c.Prefixo = buf;
    } else {
      // A text that is not a number counts as 0, so an empty range still gives a prefix of the
      // usual form instead of an exception.
      auto n = [](const std::string& s) { return LerNumeroInteiro(Trim(s), false).value_or(0); };
      char buf[48];
      // Pads both numbers to 15 digits and the page to 6, 36 characters in all, so prefixes of
      // different ranges and pages stay distinct. The widths are minimums, and two 19-digit
      // numbers with a 6-digit page still fit the buffer with 44 characters.
      std::snprintf(buf, sizeof buf, "%015lld%015lld%06d",
                    static_cast<long long>(n(i.NumeroIniNFSe)),
                    static_cast<long long>(n(i.NumeroFinNFSe)), i.Pagina);
      c.Prefixo = buf;
    }
  };
  ExecutarServico<TNFSeConsultaNFSeResponse>(
      R, TStatusRAVeZAZa::stNFSeConsulta, R.Metodo, &TRAZeROVaZProvider::MontarPedidoConsultaNFSe,
      &TRAZeROVaZProvider::AssinarPedidoConsultaNFSe,
      &TRAZeROVaZProvider::AnalisarRetornoConsultaNFSe, chamar, preparar, escolher);
}

void TRAZeROVaZProvider::CancelaNFSe() {
  TNFSeCancelaNFSeResponse& R = CancelaNFSeResponse();
  ExecutarServico<TNFSeCancelaNFSeResponse>(
      R, TStatusRAVeZAZa::stNFSeCancelamento, TMetodo::tmCancelarNFSe,
      &TRAZeROVaZProvider::MontarPedidoCancelaNFSe, &TRAZeROVaZProvider::AssinarPedidoCancelaNFSe,
      &TRAZeROVaZProvider::AnalisarRetornoCancelaNFSe, &TRAZeROVaZWebservice::Cancelar,
      [this, &R](TRAZeROVaZWebservice& c) {
        // The note's number comes first; a cancellation by access key, which has no number, uses
        // the key.
        c.Prefixo = R.InfCancelamento.NumeroNFSe.empty() ? R.InfCancelamento.ChaveNFSe
                                                         : R.InfCancelamento.NumeroNFSe;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // Points the client to the cancellation folder of the configured emitter instead of its
        // usual one.
        c.Path = FAOwner->Configuracoes().Arquivos().GetPathCan(TDateTime(), e.CNPJ,
                                                                e.DadosEmitente.InscricaoEstadual);
      });
}

// Works in two stages. The cancellation of the old note is first built and signed in a local
// reply, without being sent, and the result is kept in PedCanc. Then the replacement runs as an
// ordinary service whose build hook finds that text ready.
void TRAZeROVaZProvider::SubstituiNFSe() {
  TNFSeSubstituiNFSeResponse& R = SubstituiNFSeResponse();
  FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeSubstituicao);
  {
    // The replacement carries the cancellation of the note it replaces.
    TNFSeCancelaNFSeResponse canc;
    // Gives the local reply a known empty state. The cancellation hook sees only the fields copied
    // below, so if it needs another one, that field has to be copied here as well.
    canc.Clear();
    TInfCancelamento& i = canc.InfCancelamento;
    i.NumeroNFSe = R.InfCancelamento.NumeroNFSe;
    i.SerieNFSe = R.InfCancelamento.SerieNFSe;
    i.CodCancelamento = R.InfCancelamento.CodCancelamento;
    i.MotCancelamento = R.InfCancelamento.MotCancelamento;
    i.NumeroLote = R.InfCancelamento.NumeroLote;
    i.CodVerificacao = R.InfCancelamento.CodVerificacao;
    // Moves errors of the local reply into the caller's, which would otherwise be lost with it,
    // and tells whether to stop. It is called after both steps, so a failed build is not signed
    // and a failed signature is not embedded.
    auto copiarErros = [&] {
      if (canc.Erros.Count() == 0) return false;
      for (const TNFSeEventoCollectionItem& e : canc.Erros)
        R.Erros.Adicionar(e.Codigo, e.Descricao, e.Correcao);
      FAOwner->SetStatus(TStatusRAVeZAZa::stNFSeIdle);
      return true;
    };
    // FRespostaAtual is not set by this method yet, so a file name refused during this stage is
    // raised to the caller unless another service is running.
    MontarPedidoCancelaNFSe(canc);
    if (copiarErros()) return;
    AssinarPedidoCancelaNFSe(canc);
    if (copiarErros()) return;
    // Has to follow the signing, so that the signature travels inside the replacement. The text is
    // taken from within CancelarNfseEnvio, since the cancellation becomes part of another message
    // here.
    R.PedCanc = ExtrairConteudoTag(canc.ArquivoEnvio, "CancelarNfseEnvio", false, true);
  }
  ExecutarServico<TNFSeSubstituiNFSeResponse>(
      R, TStatusRAVeZAZa::stNFSeSubstituicao, TMetodo::tmSubstituirNFSe,
      &TRAZeROVaZProvider::MontarPedidoSubstituiNFSe,
      &TRAZeROVaZProvider::AssinarPedidoSubstituiNFSe,
      &TRAZeROVaZProvider::AnalisarRetornoSubstituiNFSe, &TRAZeROVaZWebservice::SubstituirNFSe,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.InfCancelamento.NumeroNFSe; });
}

// The null argument means that Enviar skips the preparation and the client keeps the prefix and
// path it was created with.
void TRAZeROVaZProvider::GerarToken() {
  TNFSeGerarTokenResponse& R = GerarTokenResponse();
  ExecutarServico<TNFSeGerarTokenResponse>(
      R, TStatusRAVeZAZa::stNFSeGerarToken, TMetodo::tmGerarToken,
      &TRAZeROVaZProvider::MontarPedidoGerarToken, &TRAZeROVaZProvider::AssinarPedidoGerarToken,
      &TRAZeROVaZProvider::AnalisarRetornoGerarToken, &TRAZeROVaZWebservice::GerarToken, nullptr);
}

void TRAZeROVaZProvider::EnviarEvento() {
  TNFSeEnviarEventoResponse& R = EnviarEventoResponse();
  ExecutarServico<TNFSeEnviarEventoResponse>(
      R, TStatusRAVeZAZa::stNFSeGerarToken, TMetodo::tmEnviarEvento,
      &TRAZeROVaZProvider::MontarPedidoEnviarEvento, &TRAZeROVaZProvider::AssinarPedidoEnviarEvento,
      &TRAZeROVaZProvider::AnalisarRetornoEnviarEvento, &TRAZeROVaZWebservice::EnviarEvento,
      [this, &R](TRAZeROVaZWebservice& c) {
        // Read after the build, so an identifier that the build hook writes into the event is the
        // one used.
        c.Prefixo = R.InfEvento.pedRegEvento.ID;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // The same folder that PastaEmitente returns for events, so the client's files and those
        // of GravarXmlEvento share one place.
        c.Path = FAOwner->Configuracoes().Arquivos().GetPathEvento(
            TDateTime(), e.CNPJ, e.DadosEmitente.InscricaoEstadual);
      });
}

// The note's access key serves as prefix, so the files of queries about one note carry its key.
void TRAZeROVaZProvider::ConsultarEvento() {
  TNFSeConsultarEventoResponse& R = ConsultarEventoResponse();
  ExecutarServico<TNFSeConsultarEventoResponse>(
      R, TStatusRAVeZAZa::stNFSeConsultarEvento, TMetodo::tmConsultarEvento,
      &TRAZeROVaZProvider::MontarPedidoConsultarEvento,
      &TRAZeROVaZProvider::AssinarPedidoConsultarEvento,
      &TRAZeROVaZProvider::AnalisarRetornoConsultarEvento, &TRAZeROVaZWebservice::ConsultarEvento,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.ChaveNFSe; });
}

void TRAZeROVaZProvider::ConsultarDFe() {
  TNFSeConsultarDFeResponse& R = ConsultarDFeResponse();
  ExecutarServico<TNFSeConsultarDFeResponse>(
      R, TStatusRAVeZAZa::stNFSeConsultarDFe, TMetodo::tmConsultarDFe,
      &TRAZeROVaZProvider::MontarPedidoConsultarDFe, &TRAZeROVaZProvider::AssinarPedidoConsultarDFe,
      &TRAZeROVaZProvider::AnalisarRetornoConsultarDFe, &TRAZeROVaZWebservice::ConsultarDFe,
      [&R](TRAZeROVaZWebservice& c) { c.Prefixo = R.ChaveNFSe; });
}

void TRAZeROVaZProvider::ConsultarParam() {
  TNFSeConsultarParamResponse& R = ConsultarParamResponse();
  ExecutarServico<TNFSeConsultarParamResponse>(
      R, TStatusRAVeZAZa::stNFSeConsultarParam, TMetodo::tmConsultarParam,
      &TRAZeROVaZProvider::MontarPedidoConsultarParam,
      &TRAZeROVaZProvider::AssinarPedidoConsultarParam,
      &TRAZeROVaZProvider::AnalisarRetornoConsultarParam, &TRAZeROVaZWebservice::ConsultarParam,
      [&R](TRAZeROVaZWebservice& c) {
        // Joins city and parameter kind with a hyphen, as in 3550308-kind, so queries for
        // different kinds in one city do not share a prefix.
        c.Prefixo = std::to_string(R.CodigoMunicipio) + "-" + ParamMunicToStr(R.tpParamMunic);
      });
}
