/*
 * Turns a CT-e document object into XML text and gathers alerts on values the layout would refuse.
 * GerarXml is the entry point: it has GerarChave settle the access key, opens the optional
 * protocol envelope, the root and infCte, and lets GerarInfCTe run the group writers in layout
 * order. The writers append to the shared Gerador, and its alert list decides the result. The run
 * also changes CTe itself: the key, cCT, cDV, the signature URI and country codes left at 0. Apart
 * from that flow, GerarChaveContingencia builds the numeric contingency key from a const document.
 */
#include "cte/model/pcteCTeW.h"

#include "cte/model/internal/pcteCTeWTextos.h"
#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using namespace pcteCTeW;
using T = TpcnTipoCampo;

namespace {

// Kept as a finished attribute, quotes included, because wGrupo receives the tag and its
// attributes as one string. GerarXml puts it on the root and, when there is a protocol, on the
// envelope as well.
const char kNameSpaceCTe[] = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
// These 58 characters fit the 60 that the xNome fields allow, so the fixed text raises no length
// alert. NomeDaParte puts it in place of the party's real name.
const char kHomologacao[] = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// The 8-digit text of a numeric code.
std::string CodigoComOitoDigitos(int Codigo) {
  // A negative code is taken as 0 and gives "00000000"; 123 gives "00000123". The fixed width
  // matters because cCT is written as a text field of exactly 8 characters.
  return IntParaTextoComZeros(Codigo < 0 ? 0 : Codigo, 8);
}

// The digit the key takes for the emission form; 0 when the form has no code.
int DigitoDaEmissao(TpcnTipoEmissao tpEmis) {
  // The text is tested before std::stoi because stoi throws on text that does not start with a
  // number, and an emission form without a code must give 0 instead.
  const std::string codigo = TipoEmissaoParaCodigo(tpEmis);
  return TextoNumerico(codigo) ? std::stoi(codigo) : 0;
}

// The key service names the NF-e's fields; the CT-e's own names go into the alert.
std::string ComNomesDoCTe(std::string msg) {
  // The search text ends in a space so that a longer field name that merely begins with the same
  // letters is left alone. The first occurrence of each pair is replaced, and a message with
  // neither name comes back unchanged.
  for (const auto& [nfe, cte] : {std::pair<std::string, std::string>{"Campo nNF ", "Campo nCT "},
                                 {"Campo cNF ", "Campo cCT "}}) {
    const std::size_t p = msg.find(nfe);
    if (p != std::string::npos) msg.replace(p, nfe.size(), cte);
  }
  return msg;
}

// A text of blanks counts as empty. The tests that decide whether an optional group is opened rely
// on this, so a field holding only spaces does not bring up a whole group.
bool Preenchido(const std::string& s) { return !Trim(s).empty(); }

}  // namespace

TCTeW::TCTeW(TCTe& AOwner) : CTe(AOwner) {
  // The CT-e root and infCte carry attributes and never leave the alert path when closed, nor do
  // ObsCont and ObsFisco; the CT-e OS and GTV-e roots and the envelopes stay in it.
  Gerador.FIgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
  Gerador.Opcoes.QuebraLinha = ";";
}

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------

bool TCTeW::GerarChave() {
  // Rebuilds the access key from the document's own fields and writes the result back to
  // infCTe.Id, cDV and cCT. It must run before GerarIde, which writes cCT and cDV, and before
  // GerarXml puts the Id on infCte. It returns false when the key service refuses a field, and
  // then Id, cCT and cDV keep their former values.
  TIde& ide = CTe.ide;
  // The key a document read carries: a wrong check digit (in the key or in cDV) would be
  // mended below without a word, and the document written would not be the one received.
  const std::string anterior = SomenteNumeros(CTe.infCTe.Id);
  std::string alertaDaChave;
  // A new document with no Id, or one whose Id does not hold 44 digits, skips this check. In a
  // full key the first 43 digits are the base and index 43 is the check digit, so both that
  // character and ide.cDV are compared with the digit calculated from the base.
  if (anterior.size() == 44) {
    int digito = 0;
    const bool calculado = CalcularDigitoChaveAcesso(digito, anterior.substr(0, 43));
    if (calculado && (digito != anterior[43] - '0' || ide.cDV != digito))
      alertaDaChave = "Dígito verificador inválido na chave de acesso " + anterior + " (cDV " +
                      std::to_string(ide.cDV) + "): o correto é " + std::to_string(digito);
  }
  // The key is built from a copy of cCT, so ide is untouched if the call throws. The code that
  // really entered the key is read back from it further down.
  int codigo = ide.cCT;
  std::string chave;
  try {
    chave = MontarChaveAcessoDFe(ide.cUF, ide.dhEmi, CTe.emit.CNPJ, ide.modelo, ide.serie, ide.nCT,
                                 DigitoDaEmissao(ide.tpEmis), codigo, -1);
  } catch (const EZEVaVArException& e) {
    // Refused, never cut: one alert and no text at all, so that no earlier document's text is
    // taken for this one.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    Gerador.ListaDeAlertas.push_back(ComNomesDoCTe(e.what()));
    return false;
  }
  FChaveCTe = chave;
  // The order counts here: cDV and cCT are extracted from the Id just stored. This keeps the
  // fields written in ide equal to the digits inside the key, whatever they held before.
  CTe.infCTe.Id = "CTe" + chave;
  ide.cDV = DigitoDaChave(CTe.infCTe.Id);
  ide.cCT = CodigoNumericoDaChave(CTe.infCTe.Id);
  // The alert was held back until the key was accepted, so a refused key leaves just its own
  // alert. It reports the digit the document arrived with, since by now cDV already holds the new
  // one.
  if (!alertaDaChave.empty())
    Gerador.wAlerta("#016", "cDV", "Digito Verificador da chave", alertaDaChave);
  return true;
}

// Returns true only when the alert list is empty at the end. Alerts do not stop the writing, so a
// false result may still come with a full XML text; only a refused key ends early, with both texts
// empty. A caller has to look at ListaDeAlertas to tell the cases apart.
bool TCTeW::GerarXml() {
  // The list is emptied before GerarChave and not again afterwards, because GerarChave may add an
  // alert about the check digit that has to survive until the return.
  Gerador.ListaDeAlertas.clear();
  Gerador.LayoutArquivoTXT.clear();
  bool ok = true;
  VersaoDF = NumeroParaVersaoCTe(ok, CTe.infCTe.versao);
  if (!GerarChave()) return false;
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ArquivoFormatoTXT.clear();

  const std::string versao = CTe.infCTe.VersaoStr();
  // A filled protocol number is what turns the output into the processed form: the root is then
  // wrapped in the envelope and followed by protCTe. Without it the root stands alone.
  const bool comProtocolo = Preenchido(CTe.procCTe.nProt);
  const char* envelope = Modelo() == 64 ? "GTVeProc" : Modelo() == 67 ? "cteOSProc" : "cteProc";
  const char* raiz = Modelo() == 64 ? "GTVe" : Modelo() == 67 ? "CTeOS" : "CTe";
  if (comProtocolo) Gerador.wGrupo(std::string(envelope) + " " + versao + " " + kNameSpaceCTe);
  // Models 64 and 67 carry the version on the root as well as on infCte, while the CTe root has
  // only the namespace. The closing tag further down uses the bare name in raiz, without
  // attributes.
  if (Modelo() == 64 || Modelo() == 67)
    Gerador.wGrupo(std::string(raiz) + " " + kNameSpaceCTe + " " + versao);
  else
    Gerador.wGrupo(std::string("CTe ") + kNameSpaceCTe);
  // The constructor's FIgnorarTagNivel list names the openings "CTe xmlns" and "infCte versao", so
  // the order of the attributes in these tag strings and that list have to be changed together.
  Gerador.wGrupo("infCte " + versao + " Id=\"" + CTe.infCTe.Id + "\"");
  GerarInfCTe();
  Gerador.wGrupo("/infCte");
  if (!CTe.infCTeSupl.qrCodCTe.empty()) GerarInfCTeSupl();
  GerarSignature();
  Gerador.wGrupo(std::string("/") + raiz);
  if (comProtocolo) {
    GerarProtCTe();
    Gerador.wGrupo(std::string("/") + envelope);
  }
  Gerador.gtAjustarRegistros(CTe.infCTe.Id);
  return Gerador.ListaDeAlertas.empty();
}

// The order of the calls is the order of the elements in the XML, and the CT-e schema defines them
// as a sequence, so moving a call makes the document invalid. Model 67 has toma in place of the
// other parties. Model 64 has rem and dest, no exped or receb, and describes origin, destination
// and cargo instead of values and taxes. Any other model takes the full set, with infCteAnu
// dropped at 4.00.
void TCTeW::GerarInfCTe() {
  GerarIde();
  GerarCompl();
  GerarEmit();
  if (Modelo() == 67) {
    GerarToma();
  } else {
    GerarRem();
    if (Modelo() != 64) {
      GerarExped();
      GerarReceb();
    }
    GerarDest();
  }
  if (Modelo() == 64) {
    GerarOrigem();
    GerarDestino();
    GerarDetGTV();
  } else {
    GerarVPrest();
    GerarImp();
    GerarInfCTeNorm();
    GerarInfCteComp();
    if (!Em400()) GerarInfCteAnu();
  }
  GerarAutXML();
  if (De300()) GerarInfRespTec();
}

// Called after infCte is closed, so the group is its sibling. The signature's URI points at the Id
// of infCte, which leaves the QR text outside the signed element.
void TCTeW::GerarInfCTeSupl() {
  Gerador.wGrupo("infCTeSupl");
  // The document holds the QR text as it is printed (as the reader gives it back): its
  // ampersands are escaped here like any text's, so a document read and written again stays
  // well-formed.
  Gerador.wCampo(T::tcStr, "#196", "qrCodCTe", 50, 1000, 1, CTe.infCTeSupl.qrCodCTe,
                 "QR-Code do CT-e");
  Gerador.wGrupo("/infCTeSupl");
}

void TCTeW::GerarSignature() {
  TSignature& sig = CTe.signature;
  // The three parts are judged separately because a signature can be half filled. With digest and
  // value present but no certificate, taSomenteSeAssinada writes nothing as one part is lacking,
  // and taSomenteParaNaoAssinada writes nothing as two are present. Only taSempre writes the group
  // in that state.
  const bool digest = Preenchido(sig.DigestValue), valor = Preenchido(sig.SignatureValue),
             certificado = Preenchido(sig.X509Certificate);
  bool gerar = false;
  switch (Opcoes.GerarTagAssinatura) {
    case TpcnTagAssinatura::taSempre:
      gerar = true;
      break;
    case TpcnTagAssinatura::taNunca:
      break;
    case TpcnTagAssinatura::taSomenteSeAssinada:
      gerar = digest && valor && certificado;
      break;
    case TpcnTagAssinatura::taSomenteParaNaoAssinada:
      gerar = !digest && !valor && !certificado;
      break;
  }
  if (!gerar) return;
  // The reference must equal the Id attribute of infCte, which GerarChave has set to "CTe" plus
  // the key. Taking the digits and putting "#CTe" in front gives that same Id as a fragment.
  sig.URI = "#CTe" + SomenteNumeros(CTe.infCTe.Id);
  sig.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
  // the signature's own alerts stay with it
  sig.GerarXML();
  // The signature is produced by its own generator, with the indentation option copied from this
  // one so both texts look alike. The finished XML is then inserted as text rather than rebuilt
  // field by field.
  Gerador.wTexto(sig.Gerador.ArquivoFormatoXML);
}

// Builds the protocol as one string and hands it over through wTexto, so none of these values
// passes the length and presence checks of wCampo. An empty value from the reply becomes an empty
// element, not an alert.
void TCTeW::GerarProtCTe() {
  const TProcCTe& p = CTe.procCTe;
  // Every text comes from the authority's reply: escaped, so it can never break the stored XML.
  auto x = [](const std::string& s) { return CodificarEntidadesXML(s); };
  std::string t = "<protCTe " + CTe.infCTe.VersaoStr() + ">";
  // The Id attribute is left out when the reply has none, rather than written as an empty
  // attribute.
  t += p.Id.empty() ? "<infProt>" : "<infProt Id=\"" + x(p.Id) + "\">";
  t += "<tpAmb>" + TipoAmbienteParaCodigo(p.tpAmb) + "</tpAmb>";
  t += "<verAplic>" + x(p.verAplic) + "</verAplic>";
  t += "<chCTe>" + x(p.chCTe) + "</chCTe>";
  // The time is written with the offset of the state in ide.cUF, the same source GerarIde uses for
  // dhEmi from 3.00 on.
  t += "<dhRecbto>" + DataHoraComFusoDoCodigoUF(CTe.ide.cUF, p.dhRecbto) + "</dhRecbto>";
  t += "<nProt>" + x(p.nProt) + "</nProt>";
  t += "<digVal>" + x(p.digVal) + "</digVal>";
  t += "<cStat>" + std::to_string(p.cStat) + "</cStat>";
  t += "<xMotivo>" + x(p.xMotivo) + "</xMotivo>";
  t += "</infProt>";
  // Either a positive code or a message text is enough to write infFisco, and then both elements
  // appear. A message without a code therefore comes out with cMsg 0.
  if (p.cMsg > 0 || !p.xMsg.empty())
    t += "<infFisco><cMsg>" + std::to_string(p.cMsg) + "</cMsg><xMsg>" + x(p.xMsg) +
         "</xMsg></infFisco>";
  t += "</protCTe>";
  Gerador.wTexto(t);
}

// ---------------------------------------------------------------------------------------------
// Identification
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarIde() {
  // Writes the identification group, whose fields vary with the layout version and the model.
  // Several fields are followed by a second test, because wCampo is given only lengths and a
  // required flag, while a two-digit state code or seven-digit city code can fit those and still
  // not exist.
  TIde& ide = CTe.ide;
  const bool v200 = !De300();
  Gerador.wGrupo("ide", "#004");
  Gerador.wCampo(T::tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, kDscCUF);
  if (!CodigoUFValido(ide.cUF)) Gerador.wAlerta("#005", "cUF", kDscCUF, kInvalido);
  // The code goes out as text so its leading zeros stay. As an integer, 123 would have three
  // digits and could not fill the fixed length of 8.
  Gerador.wCampo(T::tcStr, "#006", "cCT", 8, 8, 1, CodigoComOitoDigitos(ide.cCT),
                 "Código Numérico que compõe a Chave de Acesso");
  Gerador.wCampo(T::tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "Código Fiscal de Operações");
  Gerador.wCampo(T::tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Natureza da Operação");
  if (v200)
    Gerador.wCampo(T::tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoParaTexto(ide.forPag),
                   "Forma de Pagamento");
  Gerador.wCampo(T::tcInt, "#010", "mod", 2, 2, 1, ide.modelo, "Modelo do documento fiscal");
  Gerador.wCampo(T::tcInt, "#011", "serie", 1, 3, 1, ide.serie, "Série do CT-e");
  Gerador.wCampo(T::tcInt, "#012", "nCT", 1, 9, 1, ide.nCT, "Número do CT-e");
  // Below 3.00 the time has no zone: yyyy-mm-ddThh:mm:ss is 19 characters. From 3.00 on an offset
  // such as -03:00 adds 6, which gives the exact length of 25. The same split applies to dhCont at
  // the end of the group.
  if (v200)
    Gerador.wCampo(T::tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi, kDscDhEmi);
  else
    Gerador.wCampo(T::tcStr, "#013", "dhEmi", 25, 25, 1,
                   DataHoraComFusoDoCodigoUF(ide.cUF, ide.dhEmi), kDscDhEmi);
  Gerador.wCampo(T::tcStr, "#014", "tpImp", 1, 1, 1, TipoImpressaoParaCodigo(ide.tpImp),
                 "Formato de impressão do DACTE");
  Gerador.wCampo(T::tcStr, "#015", "tpEmis", 1, 1, 1, TipoEmissaoParaCodigo(ide.tpEmis),
                 "Forma de emissão do CT-e");
  Gerador.wCampo(T::tcInt, "#016", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador da chave");
  Gerador.wCampo(T::tcStr, "#017", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(ide.tpAmb),
                 "Tipo do Ambiente");
  Gerador.wCampo(T::tcStr, "#018", "tpCTe", 1, 1, 1, TipoCTeParaTexto(ide.tpCTe), "Tipo do CT-e");
  if (Modelo() != 64)
    Gerador.wCampo(T::tcStr, "#019", "procEmi", 1, 1, 1, ProcessoEmissaoParaCodigo(ide.procEmi),
                   "Identificador do processo de emissão do CT-e");
  Gerador.wCampo(T::tcStr, "#020", "verProc", 1, 20, 1, ide.verProc,
                 "Versão do processo de emissão");
  if (De300() && Modelo() == 57 && ide.indGlobalizado == TIndicador::tiSim)
    Gerador.wCampo(T::tcStr, "#020", "indGlobalizado", 1, 1, 0,
                   IndicadorParaCodigo(ide.indGlobalizado), "Indicador de CT-e Globalizado");
  if (v200) {
    // The digits alone are written, so a key typed with spaces or dots still fits the 44
    // characters. The field is optional, and ConferirChave likewise stays silent when there are no
    // digits.
    const std::string refCTe = SomenteNumeros(ide.refCTe);
    Gerador.wCampo(T::tcStr, "#021", "refCTE", 44, 44, 0, refCTe, kDscRefCTe);
    ConferirChave("#021", "refCTE", ide.refCTe, kDscRefCTe);
  }
  Gerador.wCampo(T::tcInt, "#022", "cMunEnv", 7, 7, 1, ide.cMunEnv, kDscCMunEnv);
  if (!CodigoMunicipioValido(ide.cMunEnv))
    Gerador.wAlerta("#022", "cMunEnv", kDscCMunEnv, kInvalido);
  Gerador.wCampo(T::tcStr, "#023", "xMunEnv", 2, 60, 1, ide.xMunEnv,
                 "Nome do Município de envio do CT-e");
  Gerador.wCampo(T::tcStr, "#024", "UFEnv", 2, 2, 1, ide.UFEnv, kDscUFEnv);
  if (!UFValida(ide.UFEnv)) Gerador.wAlerta("#024", "UFEnv", kDscUFEnv, kInvalido);
  Gerador.wCampo(T::tcStr, "#025", "modal", 2, 2, 1, ModalParaCodigo(ide.modal), "Modal do CT-e");
  Gerador.wCampo(T::tcStr, "#026", "tpServ", 1, 1, 1, TipoServicoParaTexto(ide.tpServ),
                 "Tipo do Serviço");
  // indIEToma appears twice in this method because its place differs: for model 67 it comes before
  // the start and end of the service, for the other models after retira. The two conditions
  // exclude each other, so it is written at most once.
  if (Modelo() == 67 && De300())
    Gerador.wCampo(T::tcStr, "#035", "indIEToma", 1, 1, 1, IndIEDestParaCodigo(ide.indIEToma),
                   kDscIndIEToma);
  if (Modelo() != 64) {
    // R is the required flag for the six start and end fields. Model 67 may leave them out, so R
    // is 0 there and the validity tests are skipped with it; otherwise an absent city, code 0,
    // would raise an alert. Model 64 does not have these fields at all.
    const int R = Modelo() == 67 ? 0 : 1;
    Gerador.wCampo(T::tcInt, "#027", "cMunIni", 7, 7, R, ide.cMunIni, kDscCMunIni);
    if (R == 1 && !CodigoMunicipioValido(ide.cMunIni))
      Gerador.wAlerta("#027", "cMunIni", kDscCMunIni, kInvalido);
    Gerador.wCampo(T::tcStr, "#028", "xMunIni", 2, 60, R, ide.xMunIni,
                   "Nome do Município do início da prestação");
    Gerador.wCampo(T::tcStr, "#029", "UFIni", 2, 2, R, ide.UFIni, kDscUFIni);
    if (R == 1 && !UFValida(ide.UFIni)) Gerador.wAlerta("#029", "UFIni", kDscUFIni, kInvalido);
    Gerador.wCampo(T::tcInt, "#030", "cMunFim", 7, 7, R, ide.cMunFim, kDscCMunFim);
    if (R == 1 && !CodigoMunicipioValido(ide.cMunFim))
      Gerador.wAlerta("#030", "cMunFim", kDscCMunFim, kInvalido);
    Gerador.wCampo(T::tcStr, "#031", "xMunFim", 2, 60, R, ide.xMunFim,
                   "Nome do Município do término da prestação");
    Gerador.wCampo(T::tcStr, "#032", "UFFim", 2, 2, R, ide.UFFim, kDscUFFim);
    if (R == 1 && !UFValida(ide.UFFim)) Gerador.wAlerta("#032", "UFFim", kDscUFFim, kInvalido);
  }
  if (Modelo() == 57) {
    Gerador.wCampo(T::tcStr, "#033", "retira", 1, 1, 1, RetiraParaTexto(ide.retira),
                   "Indicador se o Recebedor retira no Aeroporto, Filial, Porto ou Estação");
    Gerador.wCampo(T::tcStr, "#034", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes do retira");
  }
  if (Modelo() != 67 && De300())
    Gerador.wCampo(T::tcStr, "#035", "indIEToma", 1, 1, 1, IndIEDestParaCodigo(ide.indIEToma),
                   kDscIndIEToma);
  if (Modelo() == 64) {
    Gerador.wCampo(T::tcStr, "#013", "dhSaidaOrig", 25, 25, 1,
                   DataHoraComFusoDoCodigoUF(ide.cUF, ide.dhSaidaOrig),
                   "Data e hora estimada de saída da origem");
    Gerador.wCampo(T::tcStr, "#013", "dhChegadaDest", 25, 25, 1,
                   DataHoraComFusoDoCodigoUF(ide.cUF, ide.dhChegadaDest),
                   "Data e hora estimada de chegada ao destino");
  }
  // Model 67 writes its taker outside ide, through GerarToma, and lists the states of the route at
  // this point instead.
  if (Modelo() != 67) {
    if (Trim(ide.toma4.xNome).empty()) GerarToma3();
    if (Preenchido(ide.toma4.IE) || Preenchido(ide.toma4.xNome)) GerarToma4();
  } else {
    GerarInfPercurso();
  }
  // dhCont and xJust depend on the emission form alone. Under any form other than teFSDA they are
  // left out even if the document has them filled; under teFSDA both are required, with at least
  // 15 characters of justification.
  if (ide.tpEmis == TpcnTipoEmissao::teFSDA) {
    if (v200)
      Gerador.wCampo(T::tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont, kDscDhCont);
    else
      Gerador.wCampo(T::tcStr, "#057", "dhCont", 25, 25, 1,
                     DataHoraComFusoDoCodigoUF(ide.cUF, ide.dhCont), kDscDhCont);
    Gerador.wCampo(T::tcStr, "#058", "xJust", 15, 256, 1, ide.xJust,
                   "Justificativa da entrada em contingência");
  }
  if (Em400()) ConferirCodigosIde();
  Gerador.wGrupo("/ide");
}

void TCTeW::ConferirCodigosIde() {
  // Codes the 4.00 schema of the model refuses; they have a code of their own, so the generator
  // raises nothing for them.
  const TIde& ide = CTe.ide;
  // The accepted lists are chosen per model: gtve is model 64, os is model 67, and the last
  // alternative serves the rest. GerarIde calls this only at 4.00, after the fields have been
  // written, so it adds alerts and never changes the text.
  const bool os = Modelo() == 67, gtve = Modelo() == 64;
  auto conferir = [&](const char* ID, const char* Tag, const char* Descricao,
                      const std::string& codigo, std::string_view aceitos) {
    if (codigo.empty()) return;  // already "Nenhum valor informado"
    // Both sides are wrapped in bars so that whole codes are compared. Code "1" is looked up as
    // "|1|", which is not in "|01|06|", whereas a plain search would find it inside "01".
    if (("|" + std::string(aceitos) + "|").find("|" + codigo + "|") == std::string::npos)
      Gerador.wAlerta(ID, Tag, Descricao, kInvalido);
  };
  conferir("#014", "tpImp", "Formato de impressão do DACTE", TipoImpressaoParaCodigo(ide.tpImp),
           "1|2");
  conferir("#015", "tpEmis", "Forma de emissão do CT-e", TipoEmissaoParaCodigo(ide.tpEmis),
           gtve ? "1|2|7|8"
           : os ? "1|5|7|8"
                : "1|3|4|5|7|8");
  conferir("#018", "tpCTe", "Tipo do CT-e", TipoCTeParaTexto(ide.tpCTe), gtve ? "4" : "0|1|3");
  // GerarIde does not write procEmi for model 64, so there is nothing to test for it.
  if (!gtve)
    conferir("#019", "procEmi", "Identificador do processo de emissão do CT-e",
             ProcessoEmissaoParaCodigo(ide.procEmi), "0|3");
  conferir("#025", "modal", "Modal do CT-e", ModalParaCodigo(ide.modal),
           gtve ? "01|06"
           : os ? "01|02|03|04"
                : "01|02|03|04|05|06");
  conferir("#026", "tpServ", "Tipo do Serviço", TipoServicoParaTexto(ide.tpServ),
           gtve ? "9"
           : os ? "6|7|8"
                : "0|1|2|3|4");
  // toma03 is tested just when the name in toma4 is blank, which is the condition under which
  // GerarIde writes GerarToma3's group.
  if (gtve && Trim(ide.toma4.xNome).empty())
    conferir("#036", "toma", "Tomador do Serviço", TomadorParaTexto(ide.toma03.Toma), "0|1");
}

void TCTeW::GerarToma3() {
  // The element name depends on both version and model: toma03 below 3.00, then toma3 for model 57
  // and toma for the others. The same variable closes the group, so the two tags cannot drift
  // apart.
  const char* tag = !De300() ? "toma03" : Modelo() == 57 ? "toma3" : "toma";
  Gerador.wGrupo(tag, "#035");
  Gerador.wCampo(T::tcStr, "#036", "toma", 1, 1, 1, TomadorParaTexto(CTe.ide.toma03.Toma),
                 "Tomador do Serviço");
  Gerador.wGrupo(std::string("/") + tag);
}

void TCTeW::GerarToma4() {
  TToma4& t = CTe.ide.toma4;
  const char* tag = Modelo() == 57 ? "toma4" : "tomaTerceiro";
  // This default is stored in the document and has to come before GerarCNPJCPFParte. That helper
  // compares with 1058 exactly, so a country left at 0 would be handled as foreign and the taker's
  // number replaced by zeros. The other party writers do the same for the same reason.
  if (t.enderToma.cPais == 0) t.enderToma.cPais = 1058;
  Gerador.wGrupo(tag, "#037");
  Gerador.wCampo(T::tcStr, "#038", "toma", 1, 1, 1, TomadorParaTexto(t.toma), "Tomador do Serviço");
  // the layouts know this group only as the taker "4", another party
  if (t.toma != TpcteTomador::tmOutros)
    Gerador.wAlerta("#038", "toma", "Tomador do Serviço", kInvalido);
  GerarCNPJCPFParte("#039", "#040", t.CNPJCPF, t.enderToma.cPais);
  GerarIEParte("#041", t.IE, t.enderToma.UF);
  Gerador.wCampo(T::tcStr, "#042", "xNome", 2, 60, 1, t.xNome, kDscXNome);
  Gerador.wCampo(T::tcStr, "#043", "xFant", 2, 60, 0, t.xFant, kDscXFant);
  Gerador.wCampo(T::tcStr, "#044", "fone", 7, 12, 0, SomenteNumeros(t.fone), kDscFone);
  GerarEnderToma4();
  Gerador.wCampo(T::tcStr, "#056", "email", 1, 60, 0, t.email, kDscEmail);
  Gerador.wGrupo(std::string("/") + tag);
}

// The number is the base for the field IDs of the address: 45 makes the group #045 and its ten
// fields #046 to #055. GerarToma4 goes on with #056 for the email. The other address writers pass
// their own base in the same way.
void TCTeW::GerarEnderToma4() { GerarEnderecoParte("enderToma", 45, CTe.ide.toma4.enderToma); }

void TCTeW::GerarInfPercurso() {
  const TinfPercursoCollection& lista = CTe.ide.infPercurso;
  for (const TinfPercursoCollectionItem& p : lista) {
    Gerador.wGrupo("infPercurso", "#023");
    Gerador.wCampo(T::tcStr, "#024", "UFPer", 2, 2, 1, p.UFPer, "Sigla das Unidades da Federação");
    Gerador.wGrupo("/infPercurso");
  }
  // The count is tested after the loop and nothing is cut: with 26 states, 26 groups are written
  // and one alert is raised.
  ConferirOcorrencias(lista.Count(), 25, "25", "#023", "infPercurso", "");
}

// ---------------------------------------------------------------------------------------------
// Complement
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarCompl() {
  const TCompl& c = CTe.Compl;
  const TFluxo& f = c.fluxo;
  // Entrega needs both a kind of date and a kind of time. If just one of them is informed, the
  // whole delivery group is left out.
  const bool entrega = c.Entrega.TipoData != TpcteTipoDataPeriodo::tdNaoInformado &&
                       c.Entrega.TipoHora != TpcteTipoHorarioIntervalo::thNaoInformado;
  const bool comum = Preenchido(c.xCaracAd) || Preenchido(c.xCaracSer) || Preenchido(c.xEmi) ||
                     Preenchido(c.xObs) || c.ObsCont.Count() > 0 || c.ObsFisco.Count() > 0;
  const bool fluxo =
      Preenchido(f.xOrig) || Preenchido(f.xDest) || Preenchido(f.xRota) || f.pass.Count() > 0;
  // Decides beforehand whether compl would have any content, so that no empty group is written.
  // The test has to follow what each model writes below: for model 64 a filled fluxo does not
  // count, and for model 67 a filled origCalc does not. A field added to the group must be added
  // to the matching test too.
  bool gerar = comum;
  if (Modelo() == 67) gerar = comum || fluxo;
  if (Modelo() != 64 && Modelo() != 67)
    gerar = comum || fluxo || entrega || Preenchido(c.origCalc) || Preenchido(c.destCalc);
  if (!gerar) return;

  Gerador.wGrupo("compl", "#059");
  Gerador.wCampo(T::tcStr, "#060", "xCaracAd", 1, 15, 0, c.xCaracAd,
                 "Característica adicional do transporte");
  Gerador.wCampo(T::tcStr, "#061", "xCaracSer", 1, 30, 0, c.xCaracSer,
                 "Característica adicional do serviço");
  Gerador.wCampo(T::tcStr, "#062", "xEmi", 1, 20, 0, c.xEmi, "Funcionário emissor do CT-e");
  if (Modelo() != 64) GerarFluxo();
  if (Modelo() != 64 && Modelo() != 67) {
    if (entrega) GerarEntrega();
    Gerador.wCampo(T::tcStr, "#088", "origCalc", 2, 40, 0, c.origCalc,
                   "Município de origem para efeito de cálculo do frete");
    Gerador.wCampo(T::tcStr, "#089", "destCalc", 2, 40, 0, c.destCalc,
                   "Município de destino para efeito de cálculo do frete");
  }
  Gerador.wCampo(T::tcStr, "#090", "xObs", 1, 2000, 0, c.xObs, "Observações Gerais");
  GerarObsCont();
  GerarObsFisco();
  Gerador.wGrupo("/compl");
}

void TCTeW::GerarFluxo() {
  const TFluxo& f = CTe.Compl.fluxo;
  // The test is repeated here because GerarCompl may have opened its group for another reason.
  // With just xObs filled, GerarCompl calls this method and fluxo must still stay out.
  if (!Preenchido(f.xOrig) && !Preenchido(f.xDest) && !Preenchido(f.xRota) && f.pass.Count() == 0)
    return;
  Gerador.wGrupo("fluxo", "#063");
  Gerador.wCampo(T::tcStr, "#064", "xOrig", 1, 60, 0, f.xOrig,
                 "Sigla ou código interno da Filial/Porto/Estação/Aeroporto de Origem");
  for (const TPassCollectionItem& p : f.pass) {
    Gerador.wGrupo("pass", "#065");
    Gerador.wCampo(T::tcStr, "#066", "xPass", 1, 15, 1, p.xPass,
                   "Sigla ou código interno da Filial/Porto/Estação/Aeroporto de Passagem");
    Gerador.wGrupo("/pass");
  }
  ConferirOcorrencias(f.pass.Count(), 990, "990", "#065", "pass", "Passagens");
  Gerador.wCampo(T::tcStr, "#067", "xDest", 1, 60, 0, f.xDest,
                 "Sigla ou código interno da Filial/Porto/Estação/Aeroporto de Destino");
  Gerador.wCampo(T::tcStr, "#068", "xRota", 1, 10, 0, f.xRota, "Código da Rota de Entrega");
  Gerador.wGrupo("/fluxo");
}

void TCTeW::GerarEntrega() {
  // Writes one date group and one time group. TipoData and TipoHora choose the group, but tpPer
  // and tpHor are taken from the chosen group's own object, so whoever fills the document has to
  // set both consistently. Several kinds share comData and comHora because they need the same
  // single date or time.
  const TEntrega& e = CTe.Compl.Entrega;
  using TD = TpcteTipoDataPeriodo;
  using TH = TpcteTipoHorarioIntervalo;
  Gerador.wGrupo("Entrega", "#069");
  switch (e.TipoData) {
    case TD::tdSemData:
      Gerador.wGrupo("semData", "#070");
      Gerador.wCampo(T::tcStr, "#071", "tpPer", 1, 1, 1, TipoDataPeriodoParaTexto(e.semData.tpPer),
                     kDscTpPer);
      Gerador.wGrupo("/semData");
      break;
    case TD::tdNaData:
    case TD::tdAteData:
    case TD::tdApartirData:
      Gerador.wGrupo("comData", "#072");
      Gerador.wCampo(T::tcStr, "#073", "tpPer", 1, 1, 1, TipoDataPeriodoParaTexto(e.comData.tpPer),
                     kDscTpPer);
      Gerador.wCampo(T::tcDat, "#074", "dProg", 10, 10, 1, e.comData.dProg, "Data programada");
      Gerador.wGrupo("/comData");
      break;
    case TD::tdNoPeriodo:
      Gerador.wGrupo("noPeriodo", "#075");
      Gerador.wCampo(T::tcStr, "#076", "tpPer", 1, 1, 1,
                     TipoDataPeriodoParaTexto(e.noPeriodo.tpPer), kDscTpPer);
      Gerador.wCampo(T::tcDat, "#077", "dIni", 10, 10, 1, e.noPeriodo.dIni, "Data inicial");
      Gerador.wCampo(T::tcDat, "#078", "dFim", 10, 10, 1, e.noPeriodo.dFim, "Data final");
      Gerador.wGrupo("/noPeriodo");
      break;
    // GerarCompl calls this method only when both kinds are informed. The case is listed so that
    // the switch names it openly and writes nothing for it.
    case TD::tdNaoInformado:
      break;
  }
  switch (e.TipoHora) {
    case TH::thSemHorario:
      Gerador.wGrupo("semHora", "#079");
      Gerador.wCampo(T::tcStr, "#080", "tpHor", 1, 1, 1,
                     TipoHorarioIntervaloParaTexto(e.semHora.tpHor), kDscTpHor);
      Gerador.wGrupo("/semHora");
      break;
    case TH::thNoHorario:
    case TH::thAteHorario:
    case TH::thApartirHorario:
      Gerador.wGrupo("comHora", "#081");
      Gerador.wCampo(T::tcStr, "#082", "tpHor", 1, 1, 1,
                     TipoHorarioIntervaloParaTexto(e.comHora.tpHor), kDscTpHor);
      Gerador.wCampo(T::tcStr, "#083", "hProg", 8, 8, 1, HoraParaTexto(e.comHora.hProg),
                     "Hora programada");
      Gerador.wGrupo("/comHora");
      break;
    case TH::thNoIntervalo:
      Gerador.wGrupo("noInter", "#084");
      Gerador.wCampo(T::tcStr, "#085", "tpHor", 1, 1, 1,
                     TipoHorarioIntervaloParaTexto(e.noInter.tpHor), kDscTpHor);
      Gerador.wCampo(T::tcStr, "#086", "hIni", 8, 8, 1, HoraParaTexto(e.noInter.hIni),
                     "Hora inicial");
      Gerador.wCampo(T::tcStr, "#087", "hFim", 8, 8, 1, HoraParaTexto(e.noInter.hFim),
                     "Hora final");
      Gerador.wGrupo("/noInter");
      break;
    case TH::thNaoInformado:
      break;
  }
  Gerador.wGrupo("/Entrega");
}

namespace {

// Opens ObsCont/ObsFisco with its xCampo, trimmed, as a properly escaped attribute value and
// checks it (the layouts give it 1 to 20 characters).
void GerarObs(TGerador& Gerador, const TObsContCollectionItem& obs, const char* grupo,
              const char* IDGrupo, const char* IDTexto, int MaxTexto) {
  const std::string xCampo = Trim(obs.xCampo);
  Gerador.wGrupo(std::string(grupo) + " xCampo=\"" + CodificarEntidadesXML(xCampo) + "\"", IDGrupo);
  // wGrupo takes the attribute as part of the tag, so its length is checked by hand. The trimmed
  // text before escaping is measured, in characters and not bytes: an ampersand counts as 1
  // however long its escaped form is, and so does an accented letter that takes two bytes.
  const std::size_t tamanho = TamanhoUTF8(xCampo);
  if (tamanho == 0) Gerador.wAlerta(IDGrupo, "xCampo", kDscXCampo, kNenhumValor);
  if (tamanho > 20) Gerador.wAlerta(IDGrupo, "xCampo", kDscXCampo, kTamanhoMaior);
  Gerador.wCampo(T::tcStr, IDTexto, "xTexto", 1, MaxTexto, 1, obs.xTexto, "Conteúdo do campo");
  Gerador.wGrupo(std::string("/") + grupo);
}

}  // namespace

// Shares GerarObs with ObsFisco; the differences are the IDs and the text limit, 160 characters
// here against 60 there. Up to 10 entries pass without an alert.
void TCTeW::GerarObsCont() {
  const TObsContCollection& lista = CTe.Compl.ObsCont;
  for (const TObsContCollectionItem& obs : lista)
    GerarObs(Gerador, obs, "ObsCont", "#092", "#093", 160);
  ConferirOcorrencias(lista.Count(), 10, "10", "#091", "ObsCont",
                      "Observações de interesse do contribuite");
}

void TCTeW::GerarObsFisco() {
  const TObsContCollection& lista = CTe.Compl.ObsFisco;
  for (const TObsContCollectionItem& obs : lista)
    GerarObs(Gerador, obs, "ObsFisco", "#095", "#096", 60);
  ConferirOcorrencias(lista.Count(), 10, "10", "#094", "ObsFisco",
                      "Observações de interesse do fisco");
}

// ---------------------------------------------------------------------------------------------
// Parties
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarEmit() {
  // The issuer is written without a prior test, unlike the other parties, because the document
  // cannot do without one. It is identified by CNPJ alone, its IE is a required field of digits,
  // and its name is not replaced in homologation.
  const TEmit& e = CTe.emit;
  Gerador.wGrupo("emit", "#097");
  Gerador.wCampoCNPJ("#098", e.CNPJ, 1058, true);
  Gerador.wCampo(T::tcStr, "#099", "IE", 2, 14, 1, SomenteNumeros(e.IE), kDscIE);
  ConferirIE("#099", e.IE, e.enderEmit.UF);
  if (De300() && Modelo() == 57)
    Gerador.wCampo(T::tcStr, "#100", "IEST", 2, 14, 0, SomenteNumeros(e.IEST),
                   "Inscrição Estadual do Substituto Tributário");
  Gerador.wCampo(T::tcStr, "#101", "xNome", 2, 60, 1, e.xNome, kDscXNome);
  Gerador.wCampo(T::tcStr, "#102", "xFant", 2, 60, 0, e.xFant, kDscXFant);
  GerarEnderEmit();
  // the GTV-e issuer has no tax regime in the layout
  if (Modelo() != 64)
    Gerador.wCampo(T::tcStr, "#", "CRT", 1, 1, Em400() ? 1 : 0, CRTParaTexto(e.CRT),
                   "Código do Regime Tributário");
  Gerador.wGrupo("/emit");
}

void TCTeW::GerarEnderEmit() {
  const TEnderEmit& e = CTe.emit.enderEmit;
  int cMun = 0;
  std::string xMun, UF;
  // The adjusted city and state go into local variables, so the document keeps what it was given.
  // With the country fixed at 1058 the foreign values are never used for an issuer, and the check
  // below passes false so that "EX" is refused.
  AjustarEndereco(e.cMun, e.xMun, e.UF, 1058, cMun, xMun, UF);
  Gerador.wGrupo("enderEmit", "#102");
  Gerador.wCampo(T::tcStr, "#103", "xLgr", 2, 60, 1, e.xLgr, kDscXLgr);
  Gerador.wCampo(T::tcStr, "#104", "nro", 1, 60, 1, e.nro, kDscNro);
  Gerador.wCampo(T::tcStr, "#105", "xCpl", 1, 60, 0, e.xCpl, kDscXCpl);
  Gerador.wCampo(T::tcStr, "#106", "xBairro", 2, 60, 1, e.xBairro, kDscXBairro);
  Gerador.wCampo(T::tcInt, "#107", "cMun", 7, 7, 1, cMun, kDscCMun);
  Gerador.wCampo(T::tcStr, "#108", "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.wCampo(T::tcInt, "#109", "CEP", 8, 8, 0, e.CEP, kDscCEP);
  Gerador.wCampo(T::tcStr, "#110", "UF", 2, 2, 1, UF, kDscUF);
  ConferirMunicipioUF("#107", cMun, "#110", UF, false);
  Gerador.wCampo(T::tcStr, "#111", "fone", 7, 12, 0, SomenteNumeros(e.fone), kDscFone);
  Gerador.wGrupo("/enderEmit");
}

void TCTeW::GerarToma() {
  TToma& t = CTe.toma;
  // The group depends on IE or xNome; a CNPJCPF by itself does not open it. The writers of rem,
  // exped, receb and dest test CNPJCPF or xNome instead.
  if (!Preenchido(t.IE) && !Preenchido(t.xNome)) return;
  if (t.enderToma.cPais == 0) t.enderToma.cPais = 1058;
  Gerador.wGrupo("toma", "#063");
  GerarCNPJCPFParte("#064", "#065", t.CNPJCPF, t.enderToma.cPais);
  GerarIEParte("#067", t.IE, t.enderToma.UF);
  Gerador.wCampo(T::tcStr, "#068", "xNome", 2, 60, 1, t.xNome, kDscXNome);
  Gerador.wCampo(T::tcStr, "#069", "xFant", 2, 60, 0, t.xFant, kDscXFant);
  Gerador.wCampo(T::tcStr, "#070", "fone", 7, 12, 0, SomenteNumeros(t.fone), kDscFone);
  GerarEnderToma();
  Gerador.wCampo(T::tcStr, "#082", "email", 1, 60, 0, t.email, kDscEmail);
  Gerador.wGrupo("/toma");
}

void TCTeW::GerarEnderToma() { GerarEnderecoParte("enderToma", 71, CTe.toma.enderToma); }

namespace {

// The name of rem, exped, receb and dest: in homologation the layout's fixed text.
const std::string& NomeDaParte(const TCTe& CTe, const std::string& xNome) {
  // Returns a reference, either to this static string or to the caller's xNome, so the argument
  // must live as long as the result is used. In homologation an empty name is covered by the fixed
  // text and is not reported.
  static const std::string homologacao = kHomologacao;
  return CTe.ide.tpAmb == TpcnTipoAmbiente::taHomologacao ? homologacao : xNome;
}

}  // namespace

void TCTeW::GerarRem() {
  TRem& r = CTe.rem;
  // A number or a name is enough to write the sender. When both are blank the group is skipped in
  // silence, and exped, receb and dest follow the same rule.
  if (!Preenchido(r.CNPJCPF) && !Preenchido(r.xNome)) return;
  if (r.enderReme.cPais == 0) r.enderReme.cPais = 1058;
  Gerador.wGrupo("rem", "#112");
  GerarCNPJCPFParte("#113", "#114", r.CNPJCPF, r.enderReme.cPais);
  GerarIEParte("#115", r.IE, r.enderReme.UF);
  Gerador.wCampo(T::tcStr, "#116", "xNome", 2, 60, 1, NomeDaParte(CTe, r.xNome), kDscXNome);
  Gerador.wCampo(T::tcStr, "#117", "xFant", 2, 60, 0, r.xFant, kDscXFant);
  Gerador.wCampo(T::tcStr, "#118", "fone", 7, 12, 0, SomenteNumeros(r.fone), kDscFone);
  GerarEnderReme();
  Gerador.wCampo(T::tcStr, "#130", "email", 1, 60, 0, r.email, kDscEmail);
  Gerador.wGrupo("/rem");
}

void TCTeW::GerarEnderReme() { GerarEnderecoParte("enderReme", 119, CTe.rem.enderReme); }

void TCTeW::GerarExped() {
  TExped& x = CTe.exped;
  if (!Preenchido(x.CNPJCPF) && !Preenchido(x.xNome)) return;
  if (x.enderExped.cPais == 0) x.enderExped.cPais = 1058;
  Gerador.wGrupo("exped", "#142");
  GerarCNPJCPFParte("#143", "#144", x.CNPJCPF, x.enderExped.cPais);
  GerarIEParte("#145", x.IE, x.enderExped.UF);
  Gerador.wCampo(T::tcStr, "#146", "xNome", 2, 60, 1, NomeDaParte(CTe, x.xNome), kDscXNome);
  Gerador.wCampo(T::tcStr, "#147", "fone", 7, 12, 0, SomenteNumeros(x.fone), kDscFone);
  GerarEnderExped();
  Gerador.wCampo(T::tcStr, "#159", "email", 1, 60, 0, x.email, kDscEmail);
  Gerador.wGrupo("/exped");
}

void TCTeW::GerarEnderExped() { GerarEnderecoParte("enderExped", 148, CTe.exped.enderExped); }

void TCTeW::GerarReceb() {
  TReceb& r = CTe.receb;
  if (!Preenchido(r.CNPJCPF) && !Preenchido(r.xNome)) return;
  if (r.enderReceb.cPais == 0) r.enderReceb.cPais = 1058;
  Gerador.wGrupo("receb", "#160");
  GerarCNPJCPFParte("#161", "#162", r.CNPJCPF, r.enderReceb.cPais);
  GerarIEParte("#163", r.IE, r.enderReceb.UF);
  Gerador.wCampo(T::tcStr, "#164", "xNome", 2, 60, 1, NomeDaParte(CTe, r.xNome), kDscXNome);
  Gerador.wCampo(T::tcStr, "#165", "fone", 7, 12, 0, SomenteNumeros(r.fone), kDscFone);
  GerarEnderReceb();
  Gerador.wCampo(T::tcStr, "#177", "email", 1, 60, 0, r.email, kDscEmail);
  Gerador.wGrupo("/receb");
}

void TCTeW::GerarEnderReceb() { GerarEnderecoParte("enderReceb", 166, CTe.receb.enderReceb); }

void TCTeW::GerarDest() {
  TDest& d = CTe.dest;
  if (!Preenchido(d.CNPJCPF) && !Preenchido(d.xNome)) return;
  if (d.enderDest.cPais == 0) d.enderDest.cPais = 1058;
  Gerador.wGrupo("dest", "#178");
  GerarCNPJCPFParte("#179", "#180", d.CNPJCPF, d.enderDest.cPais);
  GerarIEParte("#181", d.IE, d.enderDest.UF);
  Gerador.wCampo(T::tcStr, "#182", "xNome", 2, 60, 1, NomeDaParte(CTe, d.xNome), kDscXNome);
  Gerador.wCampo(T::tcStr, "#183", "fone", 7, 12, 0, SomenteNumeros(d.fone), kDscFone);
  Gerador.wCampo(T::tcStr, "#184", "ISUF", 8, 9, 0, d.ISUF, kDscISUF);
  // The field itself is checked for length only. The validity of the number is tested on the
  // trimmed text, and just when ValidarInscricoes is on.
  if (Opcoes.ValidarInscricoes && Preenchido(d.ISUF) && !InscricaoSuframaValida(Trim(d.ISUF)))
    Gerador.wAlerta("#184", "ISUF", kDscISUF, kInvalido);
  GerarEnderDest();
  Gerador.wCampo(T::tcStr, "#196", "email", 1, 60, 0, d.email, kDscEmail);
  Gerador.wGrupo("/dest");
}

void TCTeW::GerarEnderDest() { GerarEnderecoParte("enderDest", 185, CTe.dest.enderDest); }

// ---------------------------------------------------------------------------------------------
// Value of the service and taxes
// ---------------------------------------------------------------------------------------------

void TCTeW::GerarVPrest() {
  // vTPrest and vRec are written as given. Nothing here compares them with the sum of the
  // components, so keeping them consistent is up to whoever fills the document.
  const TVPrest& v = CTe.vPrest;
  Gerador.wGrupo("vPrest", "#208");
  Gerador.wCampo(T::tcDe2, "#209", "vTPrest", 1, 15, 1, v.vTPrest,
                 "Valor Total da Prestação do Serviço");
  Gerador.wCampo(T::tcDe2, "#210", "vRec", 1, 15, 1, v.vRec, "Valor a Receber");
  GerarComp();
  Gerador.wGrupo("/vPrest");
}

void TCTeW::GerarComp() {
  for (const TCompCollectionItem& c : CTe.vPrest.Comp) {
    // a component of value 0.00 is one the layout takes: only a nameless one is nothing
    if (!Preenchido(c.xNome)) continue;
    Gerador.wGrupo("Comp", "#211");
    Gerador.wCampo(T::tcStr, "#212", "xNome", 1, 15, 1, c.xNome, "Nome do componente");
    Gerador.wCampo(T::tcDe2, "#213", "vComp", 1, 15, 1, c.vComp, "Valor do componente");
    Gerador.wGrupo("/Comp");
  }
}

void TCTeW::GerarImp() {
  const TImp& i = CTe.imp;
  Gerador.wGrupo("imp", "#214");
  GerarICMS();
  Gerador.wCampo(T::tcDe2, "#250", "vTotTrib", 1, 15, 0, i.vTotTrib, "Valor Total dos Tributos");
  Gerador.wCampo(T::tcStr, "#251", "infAdFisco", 1, 2000, 0, i.infAdFisco,
                 "Informações adicionais de interesse do Fisco");
  GerarICMSUFFim();
  if (De300() && Modelo() == 67) GerarInfTribFed();
  Gerador.wGrupo("/imp");
}

namespace {

// The CST of a situation group, and the alert when it is not one the group stands for.
void GerarCST(TGerador& Gerador, const char* ID, TpcnCSTIcms CST, std::string_view aceitos) {
  // An empty code has already been reported by the required field, so the second test is skipped
  // and one mistake does not give two alerts. The bars around the codes serve whole-code matching,
  // as in ConferirCodigosIde.
  const std::string codigo = CSTIcmsParaCodigo(CST);
  Gerador.wCampo(T::tcStr, ID, "CST", 2, 2, 1, codigo, kDscCST);
  if (!codigo.empty() &&
      ("|" + std::string(aceitos) + "|").find("|" + codigo + "|") == std::string::npos)
    Gerador.wAlerta(ID, "CST", kDscCST, kInvalido);
}

}  // namespace

void TCTeW::GerarICMS() {
  using C = TpcnCSTIcms;
  Gerador.wGrupo("ICMS", "#215");
  // SituTrib picks the group, while the CST written comes from that group's own object. If
  // SituTrib is cst00 but ICMS00.CST is cst20, the ICMS00 group is written with the code of cst20
  // and GerarCST raises an alert. Both have to be set when the situation changes.
  switch (CTe.imp.ICMS.SituTrib) {
    case C::cst00:
      GerarCST00();
      break;
    case C::cst20:
      GerarCST20();
      break;
    case C::cst40:
    case C::cst41:
    case C::cst51:
      GerarCST45();
      break;
    case C::cst60:
      GerarCST60();
      break;
    case C::cst90:
      GerarCST90();
      break;
    case C::cstICMSOutraUF:
      GerarICMSOutraUF();
      break;
    case C::cstICMSSN:
      GerarICMSSN();
      break;
    default:
      // no group of its own: the ICMS group stays empty, which no layout accepts
      Gerador.wAlerta("#215", "CST", kDscCST, kInvalido);
      break;
  }
  Gerador.wGrupo("/ICMS");
}

void TCTeW::GerarCST00() {
  const TCST00& g = CTe.imp.ICMS.ICMS00;
  Gerador.wGrupo("ICMS00", "#216");
  GerarCST(Gerador, "#217", g.CST, "00");
  Gerador.wCampo(T::tcDe2, "#218", "vBC", 1, 15, 1, g.vBC, kDscVBC);
  Gerador.wCampo(T::tcDe2, "#219", "pICMS", 1, 5, 1, g.pICMS, kDscPICMS);
  Gerador.wCampo(T::tcDe2, "#220", "vICMS", 1, 15, 1, g.vICMS, kDscVICMS);
  Gerador.wGrupo("/ICMS00");
}

void TCTeW::GerarCST20() {
  const TCST20& g = CTe.imp.ICMS.ICMS20;
  Gerador.wGrupo("ICMS20", "#221");
  GerarCST(Gerador, "#222", g.CST, "20");
  Gerador.wCampo(T::tcDe2, "#223", "pRedBC", 1, 5, 1, g.pRedBC, kDscPRedBC);
  Gerador.wCampo(T::tcDe2, "#224", "vBC", 1, 15, 1, g.vBC, kDscVBC);
  Gerador.wCampo(T::tcDe2, "#225", "pICMS", 1, 5, 1, g.pICMS, kDscPICMS);
  Gerador.wCampo(T::tcDe2, "#226", "vICMS", 1, 15, 1, g.vICMS, kDscVICMS);
  Gerador.wGrupo("/ICMS20");
}

// Three situations share this group, and it has no amounts. The code in ICMS45.CST is what tells
// them apart in the XML.
void TCTeW::GerarCST45() {
  Gerador.wGrupo("ICMS45", "#227");
  GerarCST(Gerador, "#228", CTe.imp.ICMS.ICMS45.CST, "40|41|51");
  Gerador.wGrupo("/ICMS45");
}

void TCTeW::GerarCST60() {
  const TCST60& g = CTe.imp.ICMS.ICMS60;
  Gerador.wGrupo("ICMS60", "#229");
  GerarCST(Gerador, "#230", g.CST, "60");
  Gerador.wCampo(T::tcDe2, "#231", "vBCSTRet", 1, 15, 1, g.vBCSTRet,
                 "Valor da BC do ICMS ST retido");
  Gerador.wCampo(T::tcDe2, "#232", "vICMSSTRet", 1, 15, 1, g.vICMSSTRet, "Valor do ICMS ST retido");
  Gerador.wCampo(T::tcDe2, "#233", "pICMSSTRet", 1, 5, 1, g.pICMSSTRet, "Alíquota do ICMS");
  Gerador.wCampo(T::tcDe2, "#234", "vCred", 1, 15, 0, g.vCred, kDscVCred);
  Gerador.wGrupo("/ICMS60");
}

void TCTeW::GerarCST90() {
  const TCST90& g = CTe.imp.ICMS.ICMS90;
  Gerador.wGrupo("ICMS90", "#235");
  GerarCST(Gerador, "#236", g.CST, "90");
  Gerador.wCampo(T::tcDe2, "#237", "pRedBC", 1, 5, 0, g.pRedBC, kDscPRedBC);
  Gerador.wCampo(T::tcDe2, "#238", "vBC", 1, 15, 1, g.vBC, kDscVBC);
  Gerador.wCampo(T::tcDe2, "#239", "pICMS", 1, 5, 1, g.pICMS, kDscPICMS);
  Gerador.wCampo(T::tcDe2, "#240", "vICMS", 1, 15, 1, g.vICMS, kDscVICMS);
  Gerador.wCampo(T::tcDe2, "#241", "vCred", 1, 15, 0, g.vCred, kDscVCred);
  Gerador.wGrupo("/ICMS90");
}

void TCTeW::GerarICMSOutraUF() {
  const TICMSOutraUF& g = CTe.imp.ICMS.ICMSOutraUF;
  Gerador.wGrupo("ICMSOutraUF", "#242");
  GerarCST(Gerador, "#243", g.CST, "90");
  Gerador.wCampo(T::tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, g.pRedBCOutraUF, kDscPRedBC);
  Gerador.wCampo(T::tcDe2, "#245", "vBCOutraUF", 1, 15, 1, g.vBCOutraUF, kDscVBC);
  Gerador.wCampo(T::tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, g.pICMSOutraUF, kDscPICMS);
  Gerador.wCampo(T::tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, g.vICMSOutraUF, kDscVICMS);
  Gerador.wGrupo("/ICMSOutraUF");
}

void TCTeW::GerarICMSSN() {
  Gerador.wGrupo("ICMSSN", "#248");
  // From 3.00 on the code is the constant "90", so no CST is read from the document and GerarCST
  // has nothing to check here.
  if (De300()) Gerador.wCampo(T::tcStr, "#248", "CST", 2, 2, 1, "90", kDscCST);
  Gerador.wCampo(T::tcInt, "#249", "indSN", 1, 1, 1, CTe.imp.ICMS.ICMSSN.indSN,
                 "Indica se o contribuinte é Simples Nacional");
  Gerador.wGrupo("/ICMSSN");
}

void TCTeW::GerarICMSUFFim() {
  const TICMSUFFim& g = CTe.imp.ICMSUFFim;
  // A group of zeros is still written when the service crosses states and the taker is
  // inNaoContribuinte. With the same state at both ends, or any other taker, it is left out. One
  // non-zero value among these six writes it regardless. The rate pICMSInter takes no part in the
  // test.
  const bool zerado = g.vBCUFFim.IsZero() && g.pFCPUFFim.IsZero() && g.pICMSUFFim.IsZero() &&
                      g.vFCPUFFim.IsZero() && g.vICMSUFFim.IsZero() && g.vICMSUFIni.IsZero();
  if (zerado &&
      (CTe.ide.UFIni == CTe.ide.UFFim || CTe.ide.indIEToma != TpcnindIEDest::inNaoContribuinte))
    return;
  Gerador.wGrupo("ICMSUFFim", "#248a");
  Gerador.wCampo(T::tcDe2, "#", "vBCUFFim", 1, 15, 1, g.vBCUFFim,
                 "Valor da BC do ICMS na UF de término");
  Gerador.wCampo(T::tcDe2, "#", "pFCPUFFim", 1, 5, 1, g.pFCPUFFim,
                 "Percentual do ICMS relativo ao Fundo de Combate à pobreza");
  Gerador.wCampo(T::tcDe2, "#", "pICMSUFFim", 1, 5, 1, g.pICMSUFFim,
                 "Alíquota interna da UF de término");
  Gerador.wCampo(T::tcDe2, "#", "pICMSInter", 1, 5, 1, g.pICMSInter,
                 "Alíquota interestadual das UF envolvidas");
  Gerador.wCampo(T::tcDe2, "#", "vFCPUFFim", 1, 15, 1, g.vFCPUFFim,
                 "Valor do ICMS relativo ao Fundo de Combate á Pobreza");
  Gerador.wCampo(T::tcDe2, "#", "vICMSUFFim", 1, 15, 1, g.vICMSUFFim,
                 "Valor do ICMS de partilha para a UF de término");
  Gerador.wCampo(T::tcDe2, "#", "vICMSUFIni", 1, 15, 1, g.vICMSUFIni,
                 "Valor do ICMS de partilha para a UF de início");
  Gerador.wGrupo("/ICMSUFFim");
}

void TCTeW::GerarInfTribFed() {
  const TinfTribFed& g = CTe.imp.infTribFed;
  const TToma& toma = CTe.toma;
  // A number of 14 digits is a CNPJ, so the taker is a company; a CPF has 11. GerarToma runs
  // earlier for model 67 and has turned a country of 0 into 1058 for a taker it writes, otherwise
  // 0 would count as abroad here.
  const bool juridicaOuExterior =
      SomenteNumeros(Trim(toma.CNPJCPF)).size() == 14 || toma.enderToma.cPais != 1058;
  // R makes vINSS required, and with it the group. A company taking tsTranspPessoas with all
  // amounts at zero still gets infTribFed, whereas a taker with a CPF in Brazil gets no group
  // unless some amount is above zero.
  const int R = juridicaOuExterior && (CTe.ide.tpServ == TpcteTipoServico::tsTranspPessoas ||
                                       CTe.ide.tpServ == TpcteTipoServico::tsExcessoBagagem)
                    ? 1
                    : 0;
  if (!(g.vPIS > TDecimal()) && !(g.vCOFINS > TDecimal()) && !(g.vIR > TDecimal()) &&
      !(g.vINSS > TDecimal()) && !(g.vCSLL > TDecimal()) && R == 0)
    return;
  Gerador.wGrupo("infTribFed", "#125");
  Gerador.wCampo(T::tcDe2, "#", "vPIS", 1, 15, 0, g.vPIS, "Valor do PIS");
  Gerador.wCampo(T::tcDe2, "#", "vCOFINS", 1, 15, 0, g.vCOFINS, "Valor COFINS");
  Gerador.wCampo(T::tcDe2, "#", "vIR", 1, 15, 0, g.vIR, "Valor de Imposto de Renda");
  Gerador.wCampo(T::tcDe2, "#", "vINSS", 1, 15, R, g.vINSS, "Valor do INSS");
  Gerador.wCampo(T::tcDe2, "#", "vCSLL", 1, 15, 0, g.vCSLL, "Valor do CSLL");
  Gerador.wGrupo("/infTribFed");
}

// ---------------------------------------------------------------------------------------------
// Field helpers
// ---------------------------------------------------------------------------------------------

void TCTeW::AjustarEndereco(int cMun, const std::string& xMun, const std::string& UF, int cPais,
                            int& cMunAjustado, std::string& xMunAjustado, std::string& UFAjustada) {
  // Resolves the city, city code and state to be written, leaving the document untouched. A
  // country of 0 counts as Brazil. For any other country the three fixed values replace whatever
  // the address holds.
  if (cPais == 1058 || cPais == 0) {
    cMunAjustado = cMun;
    xMunAjustado = xMun;
    UFAjustada = UF;
  } else {
    cMunAjustado = 9999999;
    xMunAjustado = "EXTERIOR";
    UFAjustada = "EX";
  }
  if (!Opcoes.NormatizarMunicipios) return;
  // Completes whichever half is lacking: a code of 0 is looked up by name and state, and an empty
  // name is looked up by code. If both are present nothing is searched. A foreign address carries
  // 9999999 and "EXTERIOR", so it enters neither branch.
  if (cMunAjustado == 0 && xMunAjustado != "EXTERIOR") {
    cMunAjustado =
        BuscarCodigoMunicipioIBGE(xMunAjustado, UFAjustada, Opcoes.PathArquivoMunicipios);
  } else if (xMunAjustado.empty() && cMunAjustado != 9999999) {
    BuscarMunicipioPorCodigoIBGE(cMunAjustado, UFAjustada, xMunAjustado,
                                 Opcoes.PathArquivoMunicipios, true);
  }
}

void TCTeW::GerarCNPJCPFParte(const std::string& IDCNPJ, const std::string& IDCPF,
                              const std::string& CNPJCPF, int cPais) {
  // Abroad the party's own number is ignored and 14 zeros are written as the CNPJ. The comparison
  // takes 1058 alone for Brazil, so callers have to replace a country of 0 before calling.
  if (cPais == 1058)
    Gerador.wCampoCNPJCPF(IDCNPJ, IDCPF, CNPJCPF, true, true);
  else
    Gerador.wCampo(T::tcStr, IDCNPJ, "CNPJ", 0, 14, 1, "00000000000000", "CNPJ(MF)");
}

void TCTeW::GerarIEParte(const std::string& ID, const std::string& IE, const std::string& UF) {
  // "ISENTO" needs its own branch because SomenteNumeros would reduce it to an empty text.
  // Otherwise "12.345-6" is written as "123456", and an IE without digits is simply left out since
  // the field is optional. The word is matched in capitals, with blanks around it ignored.
  if (Trim(IE) == "ISENTO")
    Gerador.wCampo(T::tcStr, ID, "IE", 0, 14, 1, "ISENTO", kDscIE);
  else
    Gerador.wCampo(T::tcStr, ID, "IE", 0, 14, 0, SomenteNumeros(IE), kDscIE);
  ConferirIE(ID, IE, UF);
}

void TCTeW::GerarEnderecoParte(const std::string& Tag, int IDGrupo, TEndereco& e) {
  // Derives the ID of each field from the group's base, padded to three digits: base 119 gives
  // #119 for the group, #120 for xLgr and #129 for xPais. The order of the fields therefore fixes
  // their IDs, and the next field of the party starts at base plus 11.
  auto id = [IDGrupo](int n) { return "#" + IntParaTextoComZeros(IDGrupo + n, 3); };
  int cMun = 0;
  std::string xMun, UF;
  AjustarEndereco(e.cMun, e.xMun, e.UF, e.cPais, cMun, xMun, UF);
  Gerador.wGrupo(Tag, id(0));
  Gerador.wCampo(T::tcStr, id(1), "xLgr", 2, 255, 1, e.xLgr, kDscXLgr);
  Gerador.wCampo(T::tcStr, id(2), "nro", 1, 60, 1, e.nro, kDscNro);
  Gerador.wCampo(T::tcStr, id(3), "xCpl", 1, 60, 0, e.xCpl, kDscXCpl);
  Gerador.wCampo(T::tcStr, id(4), "xBairro", 2, 60, 1, e.xBairro, kDscXBairro);
  Gerador.wCampo(T::tcInt, id(5), "cMun", 7, 7, 1, cMun, kDscCMun);
  Gerador.wCampo(T::tcStr, id(6), "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.wCampo(T::tcInt, id(7), "CEP", 8, 8, 0, e.CEP, kDscCEP);
  Gerador.wCampo(T::tcStr, id(8), "UF", 2, 2, 1, UF, kDscUF);
  // The adjusted values are checked, the ones actually written, and "EX" is accepted because these
  // parties may be abroad. cPais and xPais come straight from the document.
  ConferirMunicipioUF(id(5), cMun, id(8), UF, true);
  Gerador.wCampo(T::tcInt, id(9), "cPais", 4, 4, 0, e.cPais, "Código do país");
  Gerador.wCampo(T::tcStr, id(10), "xPais", 2, 60, 0, e.xPais, "Nome do país");
  Gerador.wGrupo("/" + Tag);
}

// Raises alerts for the code and the state independently, so one address can give two.
// AceitaExterior is false for the issuer alone, whose state must be a Brazilian one.
void TCTeW::ConferirMunicipioUF(const std::string& IDcMun, int cMun, const std::string& IDUF,
                                const std::string& UF, bool AceitaExterior) {
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta(IDcMun, "cMun", kDscCMun, kInvalido);
  if (!UFValida(UF) || (!AceitaExterior && UF == "EX"))
    Gerador.wAlerta(IDUF, "UF", kDscUF, kInvalido);
}

void TCTeW::ConferirChave(const std::string& ID, const std::string& Tag, const std::string& Chave,
                          const std::string& Descricao) {
  // A key without any digit counts as not given and is not reported here; whether it is required
  // is left to the field that writes it.
  if (!SomenteNumeros(Chave).empty() && !ValidarChaveAcesso(Chave))
    Gerador.wAlerta(ID, Tag, Descricao, kInvalido);
}

void TCTeW::ConferirIE(const std::string& ID, const std::string& IE, const std::string& UF) {
  // a party without a registration has nothing to check (an empty required one is reported as
  // such by its field)
  if (Opcoes.ValidarInscricoes && Preenchido(IE) && !InscricaoEstadualValida(IE, UF))
    Gerador.wAlerta(ID, "IE", kDscIE, kInvalido);
}

void TCTeW::ConferirOcorrencias(int Quantidade, int Limite, const std::string& TextoLimite,
                                const std::string& ID, const std::string& Tag,
                                const std::string& Descricao) {
  // Reaching the limit is allowed: 10 observations pass and 11 raise the alert. The limit comes in
  // twice, as a number for the test and as text for the message, so callers have to change both
  // together.
  if (Quantidade > Limite) Gerador.wAlerta(ID, Tag, Descricao, kMaximo + TextoLimite);
}

// ---------------------------------------------------------------------------------------------
// Contingency key
// ---------------------------------------------------------------------------------------------

int CalcularDVChaveContingencia(std::string_view Corpo) {
  // Only a body of exactly 35 digits goes on to the modulo 11 sum, with weights from 2 to 9. Any
  // other input gives 0 and no error, so the length has to be right in the caller.
  if (Corpo.size() != 35 || !TextoNumerico(Corpo)) return 0;
  return Modulo11(Corpo, 2, 9);
}

namespace {

// Both pointers refer into the document and own nothing, so a value of this type must not outlive
// the TCTe it came from. Every path of TomadorDaChave sets both, which is why
// GerarChaveContingencia follows them without a null test.
struct TTomadorChave {
  const std::string* CNPJCPF = nullptr;
  const TEndereco* Endereco = nullptr;
};

// The order of the tests sets the priority. Model 67 has a taker group of its own. For the others
// a filled number in toma4 wins even if toma03 names another party. After that toma03 decides, and
// any value not listed falls to the recipient.
TTomadorChave TomadorDaChave(const TCTe& c) {
  if (c.ide.modelo == 67) return {&c.toma.CNPJCPF, &c.toma.enderToma};
  // a taker that is another party is the toma4 group, with its number or without it
  if (Preenchido(c.ide.toma4.CNPJCPF) || c.ide.toma03.Toma == TpcteTomador::tmOutros)
    return {&c.ide.toma4.CNPJCPF, &c.ide.toma4.enderToma};
  switch (c.ide.toma03.Toma) {
    case TpcteTomador::tmRemetente:
      return {&c.rem.CNPJCPF, &c.rem.enderReme};
    case TpcteTomador::tmExpedidor:
      return {&c.exped.CNPJCPF, &c.exped.enderExped};
    case TpcteTomador::tmRecebedor:
      return {&c.receb.CNPJCPF, &c.receb.enderReceb};
    default:
      return {&c.dest.CNPJCPF, &c.dest.enderDest};
  }
}

}  // namespace

// Builds a body of 35 digits and appends its check digit, 36 in all: state 2, emission form 1,
// taker's number 14, value 14, two ICMS flags, and day of issue 2. The widths must add up to 35,
// or CalcularDVChaveContingencia returns 0. The document is const, so this works without GerarXml
// having run.
std::string GerarChaveContingencia(const TCTe& FCTe) {
  const TTomadorChave toma = TomadorDaChave(FCTe);
  const TEndereco& e = *toma.Endereco;
  // abroad as the writer writes it: the state "EX" or a country other than Brazil
  const bool exterior = e.UF == "EX" || (e.cPais != 0 && e.cPais != 1058);
  // The first two digits of a city code are its state: 3550308 gives "35". The padding to 7 keeps
  // the cut valid for short codes, so an unset city gives "00".
  std::string corpo = exterior ? "99" : IntParaTextoComZeros(e.cMun, 7).substr(0, 2);
  switch (FCTe.ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teDPEC:
      corpo += '2';
      break;
    case TpcnTipoEmissao::teFSDA:
      corpo += '5';
      break;
    default:
      corpo += '0';
      break;
  }
  // A taker abroad contributes 14 zeros, in line with the number GerarCNPJCPFParte writes. A CPF
  // of 11 digits gets three zeros in front, and the cut to 14 keeps a longer text from shifting
  // the positions after it.
  std::string documento = exterior ? "" : SomenteNumeros(*toma.CNPJCPF);
  if (documento.size() > 14) documento.resize(14);
  corpo += PreencherEsquerda(documento, 14, '0');
  // The value is in cents without a separator: 1234.56 becomes "123456" and then "00000000123456".
  // The two decimals must stay even for whole amounts, since the digits alone no longer show where
  // the cents begin.
  corpo += PreencherEsquerda(SomenteNumeros(FormatarDecimal(FCTe.vPrest.vTPrest, 2)), 14, '0');
  // Each flag tells whether the amount is zero: 1 when there is a value, 2 when there is none.
  // They read the amounts in ICMS00 and ICMSOutraUF directly and do not look at SituTrib.
  corpo += FCTe.imp.ICMS.ICMS00.vICMS.IsZero() ? '2' : '1';
  corpo += FCTe.imp.ICMS.ICMSOutraUF.vICMSOutraUF.IsZero() ? '2' : '1';
  corpo += IntParaTextoComZeros(FCTe.ide.dhEmi.Day(), 2);
  return corpo + std::to_string(CalcularDVChaveContingencia(corpo));
}

}  // namespace cte
