/*
 * Drives the NF-e services for one component: sending and consulting notes, events, voiding,
 * distribution and CSC administration, plus the addresses, QR code and contingency key that go
 * with them. The component owns the note list, the event batch, the correction letter and the
 * service objects, and these keep their contents between calls. A service call fills the fields of
 * its service object, runs Executar and reads the outcome from that same object. Events share one
 * batch: EnviarCartaCorrecao and Cancelamento empty and refill it, then EnviarEvento completes
 * each event from the loaded notes and sends them together.
 */
#include "nfe/component/ZUZaNFe.h"

#include <openssl/evp.h>

#include <cstdio>
#include <utility>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/ZEVaVArDANFeReport.h"
#include "nfe/component/ZUZaNFeDANFeFonte.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWSCadastro.h"
#include "nfe/component/ZUZaNFeWSDistribuicao.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "nfe/component/pcnRetEnvEventoNFe.h"
#include "platform/ZUZaUtil.h"

namespace {

using nfews::Versao00;

std::string Hex(const std::string& s, bool minusculas) {
  static const char* kMai = "0123456789ABCDEF";
  static const char* kMin = "0123456789abcdef";
  const char* d = minusculas ? kMin : kMai;
  std::string r;
  r.reserve(s.size() * 2);
  // The bytes are read as unsigned, for a negative char would index outside the digit table. Each
  // byte gives two digits: '-' (0x2D) becomes "2D", or "2d" in lower case.
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 0x0F];
  }
  return r;
}

std::string Sha1Hex(const std::string& s) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(s.data(), s.size(), md, &n, EVP_sha1(), nullptr) != 1)
    throw DEVUrIDeZiruzivez("Falha ao calcular o hash do QR Code");
  // SHA-1 gives 20 bytes, so the result is 40 upper-case digits, whatever case the state uses for
  // the other fields.
  return Hex(std::string(reinterpret_cast<char*>(md), n), false);
}

// Pads on the left and never cuts: "7" with n 3 gives "007", while a longer text comes back whole,
// so a caller that needs a fixed width must trim it.
std::string Zeros(const std::string& s, size_t n) {
  return s.size() >= n ? s : std::string(n - s.size(), '0') + s;
}

}  // namespace

TZUZaNFe::TZUZaNFe() {
  // The settings are made here, where the virtual factory already is this class's.
  Configuracoes();
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
  FCartaCorrecao = std::make_unique<TCartaCorrecao>();
  FEventoNFe = std::make_unique<TEventoNFe>();
  FInutNFe = std::make_unique<TinutNFe>();
  FWebServices = std::make_unique<TWebServices>(this);
  FFonteDANFe = std::make_unique<TZUZaNFeFonteDANFe>(*this);
}

TZUZaNFe::~TZUZaNFe() {
  // The report is not owned and may outlive the component. It is unlinked first, while FFonteDANFe
  // still exists, or it would keep a pointer to a destroyed source.
  SetDANFE(nullptr);
  // The services were given this component, so they go before the notes and events they can reach
  // through it.
  FWebServices.reset();
  FNotasFiscais.reset();
  FCartaCorrecao.reset();
  FEventoNFe.reset();
  FInutNFe.reset();
}

std::unique_ptr<TConfiguracoes> TZUZaNFe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesNFe>(this);
}

void TZUZaNFe::SetDANFE(TZEVaVArDANFeReport* AValue) {
  if (AValue == FDANFE) return;
  // FDANFE already holds the new report when the old one is unlinked, because that unlinking calls
  // back to the source.
  TZEVaVArDANFeReport* antigo = std::exchange(FDANFE, AValue);
  // A report that has since been linked to another source is left alone; only a link that still
  // points here is cleared.
  if (antigo && antigo->ZUZaNFe() == FFonteDANFe.get()) antigo->SetZUZaNFe(nullptr);
  // Linking makes the report leave the source it had before, so a report taken from another
  // component stops being that one's too.
  if (AValue) AValue->SetZUZaNFe(FFonteDANFe.get());
}

namespace {
TZEVaVArDANFeReport& DANFEDe(TZUZaNFe& c) {
  // Printing calls go through this check, so a missing report raises a readable message instead of
  // following a null pointer.
  if (!c.DANFE()) c.GerarException("Componente DANFE não associado.");
  return *c.DANFE();
}
}  // namespace

void TZUZaNFe::ImprimirEvento() { DANFEDe(*this).ImprimirEVENTO(); }
void TZUZaNFe::ImprimirEventoPDF() { DANFEDe(*this).ImprimirEVENTOPDF(); }
void TZUZaNFe::ImprimirInutilizacao() { DANFEDe(*this).ImprimirINUTILIZACAO(); }
void TZUZaNFe::ImprimirInutilizacaoPDF() { DANFEDe(*this).ImprimirINUTILIZACAOPDF(); }

bool TZUZaNFe::GravarStream(std::string& AStream) {
  TEventoNFe& e = EventoNFe();
  // Text generated earlier is reused; GerarXML runs only when there is none yet.
  if (e.Gerador.ArquivoFormatoXML.empty()) e.GerarXML();
  AStream = ComDeclaracaoUTF8(e.Gerador.ArquivoFormatoXML);
  return true;
}

void TZUZaNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const std::vector<std::string>* sMensagem,
                                 const std::vector<std::string>* sCC,
                                 const std::vector<std::string>* Anexos,
                                 const std::vector<std::string>* sReplyTo) {
  // The mail component, the event and the report are all checked before anything is generated, so
  // a missing one leaves no PDF behind.
  if (!MAIL()) throw DEVUrIDeZiruzivez("Componente VUDiDezu não associado");
  TEventoNFe& e = EventoNFe();
  if (e.Evento.Count() == 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  DANFEDe(*this);
  // A copy, because the PDF is added below and the caller's list must not change.
  std::vector<std::string> anexos;
  if (Anexos) anexos = *Anexos;
  // The recipient needs the event as SEFAZ registered it (as read from its stored file, or as
  // the event service made it on registration): the bare request, unsigned and without the
  // reply, only stands in for an event that has neither.
  const TInfEventoCollectionItem& primeiro = e.Evento.Items(0);
  std::string xml = primeiro.XML;
  // The reply's XML is used only when it holds the processed event, the form that joins request
  // and registration; a bare reply would not give the recipient the event.
  if (xml.empty() && primeiro.RetInfEvento.XML.find("<procEventoNFe") != std::string::npos)
    xml = primeiro.RetInfEvento.XML;
  if (xml.empty())
    GravarStream(xml);
  else
    xml = ComDeclaracaoUTF8(xml);
  // The Ids the attachment is named after are set when the message is generated.
  if (SomenteNumeros(primeiro.InfEvento.id).empty()) e.GerarXML();
  const std::string id = SomenteNumeros(primeiro.InfEvento.id);
  ImprimirEventoPDF();
  // The report tells where it wrote the file; an empty path means there is no PDF, and the mail is
  // not sent without it.
  const std::string pdf = DANFE()->ArquivoPDF();
  if (pdf.empty()) GerarException("Falha ao gerar o PDF do Evento.");
  anexos.push_back(pdf);
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml,
              NomeArquivoDFe(id) + "-procEventoNFe.xml", sReplyTo, nullptr);
}

void TZUZaNFe::SetStatus(TStatusZUZaNFe stNewStatus) {
  if (stNewStatus == FStatus) return;
  // The status is stored before the handler runs, so a handler that reads it sees the new value.
  // Setting the same status again notifies nobody.
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(this);
}

// ---------------------------------------------------------------------------------------------
// authorisation road

bool TZUZaNFe::Enviar(int64_t ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  return Enviar(std::to_string(ALote), Imprimir, Sincrono, Zipado);
}

bool TZUZaNFe::Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
  // Earlier results go before the first check can raise, so after a refused call the caller does
  // not read the receipt or the printing error of the previous batch.
  FErroImpressao.clear();
  WebServices().Enviar().Clear();
  WebServices().Retorno().Clear();
  int n = NotasFiscais().Count();
  if (n <= 0) GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
  // One to 50 notes pass; the 51st raises before anything is signed or sent.
  if (n > 50)
    GerarException(
        "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
        std::to_string(n));
  // Signing comes first because the signature is part of the layout that Validar checks.
  NotasFiscais().Assinar();
  NotasFiscais().Validar();
  WebServices().Envia(ALote, Sincrono, Zipado);
  // A batch is a success only when every one of its notes was authorised.
  bool todas = true;
  // Of three notes with one refused the result is false, although two are authorised; the caller
  // must look at each note before sending again.
  for (auto& nota : NotasFiscais())
    if (!nota.Confirmada()) todas = false;
  if (Imprimir && FDANFE) {
    // The notes are authorised and saved by now: a printer or template fault must not read as
    // a failed emission, or the caller could issue the same invoice again.
    for (auto& nota : NotasFiscais()) {
      // Confirmed notes are printed even when the batch as a whole returns false, and refused ones
      // are skipped.
      if (!nota.Confirmada()) continue;
      try {
        nota.Imprimir();
      } catch (const std::exception& E) {
        const std::string linha =
            "Falha ao imprimir o DANFE da NF-e " + nota.NumID() + ": " + E.what();
        // Failures gather one per line, so a fault in one note neither hides another's nor stops
        // the remaining prints. The return value does not show them; FErroImpressao does.
        FErroImpressao += (FErroImpressao.empty() ? "" : "\n") + linha;
        bool tratado = false;
        FazerLog("ERRO: " + linha, tratado);
      }
    }
  }
  return todas;
}

bool TZUZaNFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  if (NotasFiscais().Count() == 0 && AChave.empty())
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  TNFeConsulta& c = WebServices().Consulta();
  c.ExtrairEventos = AExtrairEventos;
  if (!AChave.empty()) {
    // A given key takes precedence over the loaded notes, which are discarded, so the answer is
    // found in the service object and not in a note.
    NotasFiscais().Clear();
    c.SetNFeChave(AChave);
    return c.Executar();
  }
  bool todas = true;
  for (int i = 0; i < NotasFiscais().Count(); ++i) {
    c.SetNFeChave(NotasFiscais()[i].NumID());
    // A failed query does not end the loop, so every note is consulted. All share one service
    // object, which afterwards holds the last note's reply.
    if (!c.Executar()) todas = false;
  }
  return todas;
}

// ---------------------------------------------------------------------------------------------

bool TZUZaNFe::CstatConfirmada(int AValue) const { return AValue == 100 || AValue == 150; }

// True for a final answer, authorised or denied; a code in neither list, such as 204, gives false.
bool TZUZaNFe::CstatProcessado(int AValue) const {
  return CstatConfirmada(AValue) || CstatDenegada(AValue);
}

bool TZUZaNFe::CstatCancelada(int AValue) const {
  return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155;
}

bool TZUZaNFe::CstatDenegada(int AValue) const {
  return AValue == 110 || AValue == 301 || AValue == 302 || AValue == 303;
}

bool TZUZaNFe::EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo) const {
  // The state matters only for NFC-e at ve310: code 35 gives true and 13 gives false. At ve400
  // code 13 gives true like the others.
  if (AModelo == TpcnModeloDF::moNFCe && AVersao == TpcnVersaoDF::ve310) return AUFCodigo != 13;
  return AVersao == TpcnVersaoDF::ve310 || AVersao == TpcnVersaoDF::ve400;
}

TSchemaNFe TZUZaNFe::IdentificaSchema(const std::string& AXML) const {
  // The first tag found decides, so the order of these tests counts. The tags are searched without
  // the closing bracket, to match when attributes follow.
  if (AXML.find("<infNFe") != std::string::npos) return TSchemaNFe::schNfe;
  if (AXML.find("<infCanc") != std::string::npos) return TSchemaNFe::schcancNFe;
  if (AXML.find("<infInut") != std::string::npos) return TSchemaNFe::schInutNFe;
  // Text with none of the four tags is taken for a note.
  if (AXML.find("<infEvento") == std::string::npos) return TSchemaNFe::schNfe;
  std::string tp = Trim(TextoEntre(AXML, "<tpEvento>", "</tpEvento>"));
  if (tp == "110111") return TSchemaNFe::schEnvEventoCancNFe;
  if (tp == "210200" || tp == "210210" || tp == "210220" || tp == "210240")
    return TSchemaNFe::schEnvConfRecebto;
  if (tp == "110140") return TSchemaNFe::schEnvEPEC;
  // Any event type not listed above, or a missing one, falls to the correction letter schema. Only
  // the first tpEvento of the text is looked at.
  return TSchemaNFe::schEnvCCe;
}

std::string TZUZaNFe::SchemaDoServico(const std::string& NomeServico) const {
  bool ok = false;
  TLayOut l = ServicoParaLayOut(ok, NomeServico);
  if (!ok) return "";
  TSchemaNFe s = LayOutParaSchemaNFe(l);
  // An unknown service and a layout without a schema both come out as an empty name, which
  // GerarNomeArqSchema passes on as "no file".
  return s == TSchemaNFe::schErro ? "" : SchemaNFeParaTexto(s);
}

std::string TZUZaNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) {
  std::string nome = SchemaDoServico(LayOutParaServico(ALayOut));
  if (nome.empty()) return "";
  double v = VersaoServico;
  return CaminhoArquivoSchema(nome, v);
}

std::string TZUZaNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe,
                                               double VersaoServico) const {
  if (VersaoServico == 0) return "";
  std::string pasta = Configuracoes().Arquivos().PathSchemas();
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  // EPEC is the one event whose file name also carries the model, between the schema's text and
  // the version, so NFe and NFCe use different files.
  return pasta + SchemaEventoParaTexto(ASchemaEventoNFe) +
         (ASchemaEventoNFe == TSchemaNFe::schEnvEPEC ? GetNomeModeloDFe() : "") + "_v" +
         Versao00(VersaoServico) + ".xsd";
}

// Builds a 36-digit key: state (2), emission form (1), recipient's document (14), total in cents
// (14), ICMS flag (1), ST flag (1), day of issue (2) and a check digit. Each part is padded to its
// width because the check digit's weights go by position.
std::string TZUZaNFe::GerarChaveContingencia(const TNFe& FNFe) const {
  const bool exterior = FNFe.Dest.EnderDest.UF == "EX";
  std::string uf;
  if (exterior) {
    uf = "99";
  } else {
    int cMun =
        FNFe.Ide.tpNF == TpcnTipoNFe::tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
    // The first two digits of the seven-digit municipality code are the state: 3550308 gives "35".
    // An outgoing note takes the recipient's municipality, an incoming one the issuer's.
    uf = Zeros(std::to_string(cMun), 7).substr(0, 2);
  }

  std::string forma = "0";
  switch (FNFe.Ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teFSDA:
    case TpcnTipoEmissao::teSVCAN:
    case TpcnTipoEmissao::teSVCRS:
      forma = TipoEmissaoParaCodigo(FNFe.Ide.tpEmis);
      break;
    default:
      break;
  }

  std::string doc =
      exterior ? std::string(14, '0') : Zeros(Trim(FNFe.Dest.CNPJCPF), 14).substr(0, 14);

  // Cents rounded half to even.
  TDecimal c = FNFe.Total.ICMSTot.vNF * TDecimal(100);
  TDecimal inteiro = c.Trunc(0);
  TDecimal resto = Abs(c - inteiro);
  int64_t centavos = inteiro.ToInt64();
  TDecimal meio = TDecimal::FromString("0.5");
  int sinal = c.Sign() < 0 ? -1 : 1;
  // 10.125 is 1012.5 cents and stays at 1012, which is even; 10.135 is 1013.5 and goes up to 1014.
  // The step follows the sign, so a negative total is rounded alike before its sign is dropped.
  if (resto > meio || (resto == meio && (centavos % 2) != 0)) centavos += sinal;
  std::string valor = Zeros(std::to_string(centavos < 0 ? -centavos : centavos), 14);

  // Both flags read "1" when the tax has a value and "2" when it is zero.
  std::string icms = FNFe.Total.ICMSTot.vICMS.IsZero() ? "2" : "1";
  std::string st = FNFe.Total.ICMSTot.vST.IsZero() ? "2" : "1";
  char dia[4];
  std::snprintf(dia, sizeof dia, "%02d", FNFe.Ide.dEmi.Day());

  std::string chave = uf + forma + doc + valor + icms + st + dia;
  std::string digitos = SomenteNumeros(chave);
  // One weight per digit, running 2 to 9 from the right and starting over: 35 weights for the 35
  // digits before the check digit.
  static const char* kPesos = "43298765432987654329876543298765432";
  int dv = 0;
  if (digitos.size() >= 35) {
    int soma = 0;
    for (int i = 0; i < 35; ++i) soma += (digitos[i] - '0') * (kPesos[i] - '0');
    int r = soma % 11;
    // Remainders 0 and 1 give 0, for 11 minus them would take two digits. A sum of 101 leaves 2
    // and gives 9; a sum of 100 leaves 1 and gives 0.
    dv = (r == 0 || r == 1) ? 0 : 11 - r;
  }
  return chave + std::to_string(dv);
}

// ---------------------------------------------------------------------------------------------

void TZUZaNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL,
                                  std::string& Servico, std::string& SoapAction) {
  TConfiguracoesNFe& c = Configuracoes();
  std::string autorizador;
  // In the two SVC contingencies the address is looked up under the contingency authoriser instead
  // of the configured state.
  switch (c.Geral().FormaEmissao()) {
    case TpcnTipoEmissao::teSVCAN:
      autorizador = "SVC-AN";
      break;
    case TpcnTipoEmissao::teSVCRS:
      autorizador = "SVC-RS";
      break;
    default:
      autorizador = c.WebServices().UF();
  }
  Versao = VersaoDFParaNumero(c.Geral().VersaoDF());
  // Cleared first, so that a service absent from the parameters does not leave an address from an
  // earlier call in the caller's variables.
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  TZEVaVAr::LerServicoDeParams(GetNomeModeloDFe(), autorizador, c.WebServices().Ambiente(),
                               LayOutParaServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

std::string TZUZaNFe::LerVersaoDeParams(TLayOut LayOutServico) {
  TConfiguracoesNFe& c = Configuracoes();
  double v = TZEVaVAr::LerVersaoDeParams(
      GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente(),
      LayOutParaServico(LayOutServico), VersaoDFParaNumero(c.Geral().VersaoDF()));
  return Versao00(v);
}

TpcnVersaoQrCode TZUZaNFe::AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode,
                                               TpcnVersaoDF AVersaoXML) const {
  if (AVersaoXML != TpcnVersaoDF::ve400) return TpcnVersaoQrCode::veqr000;
  // Layout 4.00 needs at least veqr100, so a lower setting is raised to it and a higher one kept.
  // Other layouts get veqr000 whatever is configured.
  return AVersaoQRCode < TpcnVersaoQrCode::veqr100 ? TpcnVersaoQrCode::veqr100 : AVersaoQRCode;
}

std::string TZUZaNFe::GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao) {
  bool ok = false;
  TpcnVersaoQrCode v =
      AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode(), NumeroParaVersaoDF(ok, Versao));
  return LerURLDeParams("NFCe", SiglaDoCodigoUF(CUF), TipoAmbiente, "URL-ConsultaNFCe",
                        VersaoQrCodeParaNumero(v));
}

std::string TZUZaNFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente,
                                   const std::string& AChaveNFe, const std::string& Destinatario,
                                   const TDateTime& DataHoraEmissao, const TDecimal& ValorTotalNF,
                                   const TDecimal& ValorTotalICMS, const std::string& DigestValue,
                                   double Versao) {
  const TGeralConfNFe& g = Configuracoes().Geral();
  // Without the company's own code the QR code cannot be checked by the consumer; a code made
  // up here would only hide the missing setting.
  if (g.CSC().empty())
    throw DEVUrIDeZiruzivez(
        "CSC não configurado: não é possível gerar o QR Code da NFC-e. Informe o CSC e o IdCSC "
        "fornecidos pela SEFAZ.");

  bool ok = false;
  TpcnVersaoQrCode v = AjustarVersaoQRCode(g.VersaoQRCode(), NumeroParaVersaoDF(ok, Versao));
  int nv = VersaoQrCodeParaNumero(v);
  std::string uf = SiglaDoCodigoUF(CUF);
  std::string A = LerURLDeParams("NFCe", uf, TipoAmbiente, "URL-QRCode", nv);

  std::string K = SomenteNumeros(AChaveNFe);
  std::string D = Trim(Destinatario);
  // The case of the hexadecimal fields depends on the state, and since they are part of the hashed
  // text, a wrong case changes the hash as well.
  bool minusculas = CUF == 35 || CUF == 41 || CUF == 50;
  std::string H =
      Hex(DataHoraEmissao.IsoDateTime() +
              ObterTimeZone(uf, DataHoraEmissao, Configuracoes().WebServices().TimeZoneConf()),
          minusculas);
  std::string G = Hex(DigestValue, minusculas);

  std::string C = g.CSC();
  long long idcsc = 0;
  std::string idTxt = SomenteNumeros(g.IdCSC());
  // Eighteen digits always fit in a long long, so stoll cannot overflow here; an empty or longer
  // id stays 0.
  if (!idTxt.empty() && idTxt.size() <= 18) idcsc = std::stoll(idTxt);
  // Version 1 wants six digits, so 1 becomes "000001"; from version 2 leading zeros are dropped,
  // so "000001" becomes "1".
  std::string T = nv < 2 ? Zeros(std::to_string(idcsc), 6) : std::to_string(idcsc);

  std::string N = ValorTotalNF.Format(2, '.');
  std::string I = ValorTotalICMS.Format(2, '.');
  std::string amb = TipoAmbienteParaCodigo(TipoAmbiente);

  if (nv < 2) {
    std::string P = "chNFe=" + K + "&nVersao=100&tpAmb=" + amb + (D.empty() ? "" : "&cDest=" + D) +
                    "&dhEmi=" + H + "&vNF=" + N + "&vICMS=" + I + "&digVal=" + G + "&cIdToken=";
    // The CSC enters the hash but not the address: the link shows only its id, and whoever checks
    // it must know the code. The order P, T, C is part of the scheme.
    std::string hash = Sha1Hex(P + T + C);
    // The configured address may already carry a parameter, in which case the list continues with
    // "&" instead of opening with "?".
    bool temSep = A.find('?') != std::string::npos;
    return A + (temSep ? "&" : "?") + P + T + "&cHashQRCode=" + hash;
  }

  std::string P = K + "|" + std::to_string(nv) + "|" + amb + "|";
  // The 35th digit of the access key is its emission type. For '9' the day, total and digest are
  // added, as the note may not be at SEFAZ yet when the code is read; other keys go without them.
  if (K.size() >= 35 && K[34] == '9') {
    char dia[4];
    std::snprintf(dia, sizeof dia, "%02d", DataHoraEmissao.Day());
    P += std::string(dia) + "|" + N + "|" + G + "|";
  }
  // No bar stands between the id and the CSC: with P "K|2|1|" and id 1, the hash covers "K|2|1|1"
  // followed directly by the CSC, while the address ends in "K|2|1|1|" and the hash.
  std::string hash = Sha1Hex(P + T + C);
  return A + (A.find("?p=") != std::string::npos ? "" : "?p=") + P + T + "|" + hash;
}

// ---------------------------------------------------------------------------------------------

std::string TZUZaNFe::GetNomeModeloDFe() const {
  return Configuracoes().Geral().ModeloDF() == TpcnModeloDF::moNFCe ? "NFCe" : "NFe";
}

std::string TZUZaNFe::GetNameSpaceURI() const { return kNameSpaceNFe; }

void TZUZaNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem,
                           const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const std::vector<std::string>* sReplyTo,
                           const std::vector<std::string>* sBCC) {
  SetStatus(TStatusZUZaNFe::stNFeEmail);
  try {
    TZEVaVAr::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo,
                          sBCC);
  } catch (...) {
    // A failed mail must also bring the status back to idle, or the component would go on showing
    // that it is sending.
    SetStatus(TStatusZUZaNFe::stIdle);
    throw;
  }
  SetStatus(TStatusZUZaNFe::stIdle);
}

// =============================================================================================
// Events and voiding

// The authorisation protocol a cancellation needs, as SEFAZ knows it: the key is consulted (the
// reply is merged into a loaded note of that key). A failed consultation raises its reason; so
// does a reply without an authorisation protocol, for the event could only be refused. The
// consultation's own Protocolo is the cancellation's when the note is already cancelled, so the
// authorisation protocol is read from the reply's protNFe.
std::string TZUZaNFe::ProtocoloConsultado(const std::string& chave) {
  TNFeConsulta& c = WebServices().Consulta();
  // The service object is shared with Consultar, which may have left this switched on.
  c.ExtrairEventos = false;
  c.SetNFeChave(chave);
  if (!c.Executar()) GerarException(c.Msg());
  std::string p = Trim(c.Retorno().protNFe.nProt);
  // The protocol kept by the service is the second choice, for when the reply's own field is
  // blank.
  if (p.empty()) p = Trim(c.protNFe().nProt);
  if (p.empty())
    GerarException("Protocolo de autorização não encontrado na consulta da chave [" + chave +
                   "]: " + std::to_string(c.cStat) + " - " + c.Msg());
  return p;
}

bool TZUZaNFe::EnviarEvento(int64_t idLote) {
  TInfEventoCollection& eventos = FEventoNFe->Evento;
  if (eventos.Count() <= 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
  if (eventos.Count() > 20)
    GerarException(
        "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
        std::to_string(eventos.Count()));
  TNFeEnvEvento& env = FWebServices->EnvEvento();
  env.idLote = idLote;
  for (int i = 0; i < eventos.Count(); ++i) {
    TInfEvento& ev = eventos.Items(i).InfEvento;
    // A sequence of 0 means it was not filled in, and becomes 1, the first event of its type for
    // the note.
    if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
    // The configured environment replaces whatever the event carried, including the value
    // EnviarCartaCorrecao copied from a letter.
    ev.tpAmb = Configuracoes().WebServices().Ambiente();
    // With no note loaded there is nothing to complete from, so the event goes as the caller
    // filled it in.
    if (FNotasFiscais->Count() <= 0) continue;
    std::string chave = SomenteNumeros(ev.chNFe);
    NotaFiscal* nota = nullptr;
    if (chave.empty()) {
      // An event without a key is taken to be about the first loaded note, whose key it receives
      // below.
      nota = &FNotasFiscais->Items(0);
    } else {
      for (int n = 0; n < FNotasFiscais->Count() && !nota; ++n)
        if (FNotasFiscais->Items(n).NumID() == chave) nota = &FNotasFiscais->Items(n);
      // Once notes are loaded, an event with a key must match one of them, even if it is otherwise
      // complete.
      if (!nota) GerarException("Não existe NFe com a chave [" + chave + "] carregada");
    }
    if (Trim(ev.CNPJ).empty()) ev.CNPJ = nota->NFe().Emit.CNPJCPF;
    if (chave.empty()) ev.chNFe = nota->NumID();
    // The protocol comes from the event itself, then from the loaded note, and only then from a
    // consultation, which costs a call to SEFAZ. Cancelamento fills it beforehand, so nothing is
    // asked twice.
    if (ev.tpEvento == TpcnTpEvento::teCancelamento && Trim(ev.detEvento.nProt).empty()) {
      ev.detEvento.nProt = Trim(nota->NFe().procNFe.nProt);
      if (ev.detEvento.nProt.empty())
        ev.detEvento.nProt = ProtocoloConsultado(SomenteNumeros(ev.chNFe));
    }
  }
  bool r = env.Executar();
  // Failure leaves as an exception, so a caller that gets a result always gets true.
  if (!r) GerarException(env.Msg());
  return r;
}

bool TZUZaNFe::EnviarCartaCorrecao(int64_t idLote) {
  // The batch is shared, so events prepared in EventoNFe before this call are dropped.
  FEventoNFe->Evento.Clear();
  const TInfEventoCollection& cartas = FCartaCorrecao->CCe.Evento;
  for (int i = 0; i < cartas.Count(); ++i) {
    const TInfEvento& c = cartas.Items(i).InfEvento;
    TInfEvento& ev = FEventoNFe->Evento.New().InfEvento;
    ev.id = c.id;
    ev.cOrgao(c.cOrgao());
    ev.tpAmb = c.tpAmb;
    ev.CNPJ = c.CNPJ;
    ev.chNFe = c.chNFe;
    ev.dhEvento = c.dhEvento;
    // The type is set here and not copied, so whatever the letter held, it goes out as a
    // correction.
    ev.tpEvento = TpcnTpEvento::teCCe;
    ev.nSeqEvento = c.nSeqEvento;
    ev.versaoEvento = c.versaoEvento;
    ev.detEvento.versao = c.detEvento.versao;
    ev.detEvento.descEvento = c.detEvento.descEvento;
    ev.detEvento.xCondUso(c.detEvento.xCondUso());
    ev.detEvento.xCorrecao = c.detEvento.xCorrecao;
  }
  bool r = EnviarEvento(idLote);
  // The caller reads each letter's result where it prepared it.
  for (int i = 0; i < cartas.Count() && i < FEventoNFe->Evento.Count(); ++i) {
    // The Id travels back along with the result. This is reached only when EnviarEvento did not
    // raise; after a refusal the letters keep what they had.
    FCartaCorrecao->CCe.Evento.Items(i).InfEvento.id = FEventoNFe->Evento.Items(i).InfEvento.id;
    FCartaCorrecao->CCe.Evento.Items(i).RetInfEvento.Assign(
        FEventoNFe->Evento.Items(i).RetInfEvento);
  }
  return r;
}

bool TZUZaNFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (FNotasFiscais->Count() <= 0)
    GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
  for (int n = 0; n < FNotasFiscais->Count(); ++n) {
    NotaFiscal& nota = FNotasFiscais->Items(n);
    const std::string chave = nota.NumID();
    // The protocol is asked of SEFAZ for each note, even if the loaded note has one, so a note it
    // does not know as authorised stops here before an event is built.
    const std::string protocolo = ProtocoloConsultado(chave);
    // One event per send: each note goes alone. If the third fails, the first two are already
    // cancelled and the later ones have not been touched.
    FEventoNFe->Evento.Clear();
    TInfEvento& ev = FEventoNFe->Evento.New().InfEvento;
    ev.CNPJ = nota.NFe().Emit.CNPJCPF;
    // The first two digits of the access key are the code of the issuing state, used here as the
    // receiving body.
    ev.cOrgao(std::atoi(chave.substr(0, 2).c_str()));
    ev.dhEvento = DataHoraAtualNoFusoConfigurado(*this);
    ev.tpEvento = TpcnTpEvento::teCancelamento;
    ev.chNFe = chave;
    ev.detEvento.nProt = protocolo;
    ev.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception& E) {
      // A reply that was read explains the refusal; a send that failed keeps its own message.
      const std::string motivo = FWebServices->EnvEvento().EventoRetorno().xMotivo;
      if (motivo.empty()) throw;
      GerarException(motivo);
    }
  }
  return true;
}

bool TZUZaNFe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno,
                          int ASerie, int ANumInicial, int ANumFinal) {
  // The model is taken from the settings and not from an argument, so ModeloDF must be right
  // before the call.
  FWebServices->Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(),
                          ASerie, ANumInicial, ANumFinal);
  return true;
}

bool TZUZaNFe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF,
                               const std::string& AultNSU, const std::string& ANSU,
                               const std::string& AchNFe) {
  TDistribuicaoDFe& d = FWebServices->DistribuicaoDFe();
  d.cUFAutor = AcUFAutor;
  d.CNPJCPF = ACNPJCPF;
  // All three selectors are written on each call, blanks included, because the service object is
  // kept and an old NSU or key would otherwise mix with the new search.
  d.ultNSU = AultNSU;
  d.NSU = ANSU;
  d.chNFe = AchNFe;
  bool r = d.Executar();
  if (!r) GerarException(d.Msg());
  return r;
}

bool TZUZaNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                        const std::string& AultNSU) {
  // The three shortcuts fill one selector each and pass the others empty, which also wipes what an
  // earlier search left.
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TZUZaNFe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                     const std::string& ANSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TZUZaNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF,
                                          const std::string& AchNFe) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", "", AchNFe);
}

bool TZUZaNFe::AdministrarCSC(const std::string& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                              const std::string& ACodigoCSC) {
  TAdministrarCSCNFCe& a = FWebServices->AdministrarCSCNFCe();
  // Every field is set anew, since this service object is kept between calls too; a refusal raises
  // with the service's message.
  a.RaizCNPJ = ARaizCNPJ;
  a.indOP = AIndOP;
  a.idCsc = AIdCSC;
  a.codigoCsc = ACodigoCSC;
  bool r = a.Executar();
  if (!r) GerarException(a.Msg());
  return r;
}
