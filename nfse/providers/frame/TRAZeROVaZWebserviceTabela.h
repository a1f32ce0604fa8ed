#pragma once
// The frame of the SOAP providers: a provider's client is a table with a row per operation it
// serves (TOperacaoSoap: body shape, operation element and its declaration, part names, how the
// contents go in, SOAPAction, response path, envelope namespaces), a static array of its unit
// (TLinhaOperacao), and the operation methods read their row. An operation without a row keeps
// the base behaviour: "Serviço não implementado para este provedor.". Replies are cleaned by a list
// of named steps (TPassoLimpeza), each written once here, so a provider lists its steps instead of
// coding them.
//
// The standard factories (TFabricasPadrao) make the provider's writer, reader and client; the
// client only for an absolute address of the current environment, else the environment's
// "Não informado a URL de ..." text (never a request to an empty or relative host).
//
// Text stays UTF-8 end to end. Escaping puts "&" first, then "<" and ">"; CDATA is split at
// "]]>"; an escaped reply is unescaped exactly one level, by the XML parser's reading of text.

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/core/TRAZeROVaZWebservice.h"

// The four body shapes of an operation.
enum class TFormaCorpo : std::uint8_t {
  CabecalhoEDados,  // operation element, header part, data part
  UmaParte,         // operation element, data part; the header is not sent
  Nua,              // operation element holding the message as is; no header
  SoMensagem        // the message is the whole body; no header
};

// How a part's content goes in.
enum class TTratamento : std::uint8_t { Escapado, CDATA, Intacto };

struct TOperacaoSoap {
  std::string Elemento;    // qualified name of the operation element ("ns1:RecepcionarLoteRpsV3")
  std::string Declaracao;  // attribute text in its start tag (' xmlns:ns1="..."'), or empty
  TFormaCorpo Forma = TFormaCorpo::CabecalhoEDados;
  std::string ParteCabecalho = "nfseCabecMsg";
  std::string ParteDados = "nfseDadosMsg";
  std::string Envoltorio;  // an element between the operation element and its parts, or empty
  TTratamento Tratamento = TTratamento::Escapado;
  std::string SoapAction;               // may be empty: the header is still sent
  std::vector<std::string> Caminho;     // response path; empty: the cleaned reply as it is
  std::vector<std::string> NameSpaces;  // declarations added to the Envelope element
  bool CabecalhoNoHeaderSoap = false;   // the header text goes as is in the envelope's Header
  // RPC-encoded: the envelope declares xsi and xsd first; the operation element carries the
  // SOAP encoding style and its parts xsi:type="xsd:string" (a whole-body message carries its
  // own types).
  bool Rpc = false;
};

// A row as a client's table writes it: the fields of TOperacaoSoap as literal texts, so that the
// tables are constant data (no code runs to build them); a call gets its TOperacaoSoap.
struct TOperacaoTabela {
  const char* Elemento = "";
  const char* Declaracao = "";
  TFormaCorpo Forma = TFormaCorpo::CabecalhoEDados;
  const char* ParteCabecalho = "nfseCabecMsg";
  const char* ParteDados = "nfseDadosMsg";
  const char* Envoltorio = "";
  TTratamento Tratamento = TTratamento::Escapado;
  const char* SoapAction = "";
  std::initializer_list<const char*> Caminho;
  std::initializer_list<const char*> NameSpaces;
  bool CabecalhoNoHeaderSoap = false;
  bool Rpc = false;
};
TOperacaoSoap OperacaoDaTabela(const TOperacaoTabela& AOp);

// A row of a client's table: the method it serves and how.
struct TLinhaOperacao {
  TMetodo Metodo;
  TOperacaoTabela Op;
};

// The named cleaning steps of a reply, applied after the SOAP Body is taken.
enum class TPassoLimpeza : std::uint8_t {
  QuebrasDeLinha,     // line feeds, tabs, CRs and their entities go; "<br>" becomes ";"
  DesfazerEscape,     // an escaped document inside an element becomes markup: one level
  SemDeclaracaoXml,   // the first "<?...?>" goes
  EspacosEntreTags,   // blanks next to tag brackets go
  PrefixosNamespace,  // ns1: to ns5:, tc:, ii:, p1:, nfse: off the tags
  TiposSoap,          // RemoverTiposSoap
};

// "&" then "<" and ">" as entities.
std::string EscaparConteudo(const std::string& ATexto);
// The text in CDATA, a "]]>" inside it split across two sections.
std::string EnvolverEmCDATASeguro(const std::string& ATexto);
std::string TratarConteudo(TTratamento ATratamento, const std::string& ATexto);
// The operation body of a row for that header and message.
std::string MontarCorpoOperacao(const TOperacaoSoap& AOp, const std::string& ACabecalho,
                                const std::string& AMensagem);
// Every element whose only content is text that reads as markup (an escaped document, or one
// in CDATA) gets that markup as its content: one level, as the parser reads the text. Anything
// else is left as it is; a text that does not parse is returned unchanged.
std::string DesfazerEscapeUmNivel(const std::string& AXml);
// The declarations an RPC-encoded envelope carries: xsi and xsd.
extern const char* const kNameSpaceXsi;
extern const char* const kNameSpaceXsd;
// An RPC-encoded reply without its type annotations: every xsi:type, SOAP-ENC:arrayType and
// encodingStyle attribute goes (whatever their prefixes), nothing else changes; a text that
// does not parse is returned unchanged.
std::string RemoverTiposSoap(const std::string& AXml);
std::string LimparRetorno(const std::string& ATexto, const std::vector<TPassoLimpeza>& APassos);
// True for a SOAP envelope whose Body holds nothing.
bool CorpoSoapVazio(const std::string& ARetorno);
// True for an element with neither children nor text (an empty "return"), or blanks.
bool ResultadoVazio(const std::string& AResultado);

// The client of a table: TTransporte is TRAZeROVaZWebserviceSoap11 or ...Soap12.
template <class TTransporte>
class TRAZeROVaZWebserviceTabela : public TTransporte {
 public:
  using TTransporte::TTransporte;

#define NFSE_OPERACAO_TABELA(Metodo, TM)                                          \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override { \
    if (auto op = Operacao(TMetodo::TM)) return Chamar(*op, ACab, AMSG);          \
    return TTransporte::Metodo(ACab, AMSG);                                       \
  }
  NFSE_OPERACAO_TABELA(Recepcionar, tmRecepcionar)
  NFSE_OPERACAO_TABELA(ConsultarLote, tmConsultarLote)
  NFSE_OPERACAO_TABELA(ConsultarSituacao, tmConsultarSituacao)
  NFSE_OPERACAO_TABELA(ConsultarNFSePorRps, tmConsultarNFSePorRps)
  NFSE_OPERACAO_TABELA(ConsultarNFSe, tmConsultarNFSe)
  NFSE_OPERACAO_TABELA(ConsultarNFSePorFaixa, tmConsultarNFSePorFaixa)
  NFSE_OPERACAO_TABELA(ConsultarNFSeServicoPrestado, tmConsultarNFSeServicoPrestado)
  NFSE_OPERACAO_TABELA(ConsultarNFSeServicoTomado, tmConsultarNFSeServicoTomado)
  NFSE_OPERACAO_TABELA(Cancelar, tmCancelarNFSe)
  NFSE_OPERACAO_TABELA(GerarNFSe, tmGerar)
  NFSE_OPERACAO_TABELA(RecepcionarSincrono, tmRecepcionarSincrono)
  NFSE_OPERACAO_TABELA(SubstituirNFSe, tmSubstituirNFSe)
  NFSE_OPERACAO_TABELA(TesteEnvio, tmTeste)
#undef NFSE_OPERACAO_TABELA

 protected:
  // The client's rows, one per operation served: a static array of its unit, or one shared by
  // clients whose operations are the same.
  virtual std::span<const TLinhaOperacao> Tabela() const = 0;
  // What the environment or the configuration puts into a row (a homologation namespace, an
  // address of the services table); the rest of the row is the table's.
  virtual void AjustarLinha(TMetodo, TOperacaoSoap&) const {}
  // The row of an operation; none: not served.
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const {
    for (const TLinhaOperacao& l : Tabela())
      if (l.Metodo == AMetodo) {
        TOperacaoSoap o = OperacaoDaTabela(l.Op);
        AjustarLinha(AMetodo, o);
        return o;
      }
    return std::nullopt;
  }
  virtual std::vector<TPassoLimpeza> PassosLimpeza() const { return {}; }
  // The environment the rows are for: true in homologation.
  bool Homologacao() const {
    return this->FPConfiguracoes && this->FPConfiguracoes->WebServices().AmbienteCodigo() == 2;
  }
  std::string TratarXmlRetornado(const std::string& ARetorno) override {
    if (CorpoSoapVazio(ARetorno)) return "";
    return LimparRetorno(TTransporte::TratarXmlRetornado(ARetorno), PassosLimpeza());
  }
  // A 2xx reply of no bytes is an empty reply (the analysis's "X201"), not a transport failure.
  void RealizarRequisicaoHttp(int& AHttpResultCode, int& AInternalErrorCode) override {
    try {
      TTransporte::RealizarRequisicaoHttp(AHttpResultCode, AInternalErrorCode);
    } catch (const EZEVaVArException& e) {
      // only the base's own "no bytes" verdict: a refused or cut reply stays a failure
      const bool vazia = std::string(e.what()).find(nfse_erros::X201) != std::string::npos;
      if (vazia && AInternalErrorCode == 0 && this->FPRetorno.empty() && AHttpResultCode >= 200 &&
          AHttpResultCode <= 299)
        return;
      throw;
    }
  }
  // An operation through its row (for clients that add operations of their own).
  std::string Chamar(const TOperacaoSoap& AOp, const std::string& ACab, const std::string& AMSG) {
    this->FPMsgOrig = AMSG;
    const std::string corpo = MontarCorpoOperacao(AOp, ACab, AMSG);
    std::vector<std::string> ns = AOp.NameSpaces;
    if (AOp.Rpc) ns.insert(ns.begin(), {kNameSpaceXsi, kNameSpaceXsd});
    std::string r = AOp.CabecalhoNoHeaderSoap
                        ? this->Executar(AOp.SoapAction, corpo, ACab, AOp.Caminho, ns)
                        : this->Executar(AOp.SoapAction, corpo, AOp.Caminho, ns);
    return ResultadoVazio(r) ? std::string() : r;
  }
};

// "Não informado a URL de Homologação/Produção, ..." for the provider's environment.
std::string TextoSemUrl(TRAZeROVaZProvider& AProvider);

// The standard factories over a provider base: writer and reader bound to the provider with the
// note, the client over the service address of the method.
template <class TBase, class TEscritor, class TLeitor, class TCliente>
class TFabricasPadrao : public TBase {
 public:
  using TBase::TBase;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TEscritor>(this->shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TLeitor>(this->shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    const std::string url = this->ObterUrlServico(AMetodo);
    if (!UrlAbsoluta(url)) throw EZEVaVArException(TextoSemUrl(*this));
    return std::make_unique<TCliente>(&this->RAVeZAZa(), AMetodo, url);
  }
};
