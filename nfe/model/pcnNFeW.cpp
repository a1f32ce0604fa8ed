/*
 * Turns an in-memory NF-e invoice into XML text, with an optional TXT layout prepared alongside
 * it. GerarXml settles the access key first, stores it in the model, then opens the outer groups
 * and has the Gerar methods append their parts, in document order, to the shared Gerador. The
 * layout version decides which fields and groups appear and in what form. Failed checks add alerts
 * to Gerador.ListaDeAlertas while writing goes on, and success means that list ended empty; a
 * refused key instead ends the run with no text. Writing also changes the model: the ID, cDV and
 * cNF are replaced, and below 3.10 the recipient's indIEDest as well.
 */
#include "nfe/model/pcnNFeW.h"

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnLayoutTXT.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace {

// Declared on both nfeProc and NFe, so that NFe keeps its namespace when it stands alone without
// the protocol wrapper.
const char kNameSpaceNFe[] = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

const char kInvalido[] = "Conteúdo inválido";
const char kNenhumValor[] = "Nenhum valor informado";
const char kTamanhoMaior[] = "Tamanho maior que o máximo permitido";
// Ends in a space because the callers append the limit straight to it, giving for example "... -
// Máximo 999".
const char kMaximo[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

const char kHomologacao[] = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// These descriptions are shared by wCampo and the wAlerta that follows it, so a size problem and
// an invalid value are reported under the same field text.
const char kDscCUF[] = "Código do UF (Unidade da Federação)";
const char kDscAAMM[] = "Ano e Mês";
const char kDscMod[] = "Modelo";
const char kDscSerie[] = "Série do Documento Fiscal";
const char kDscNNF[] = "Número do Documento Fiscal";
const char kDscXNome[] = "Razão Social ou Nome";
const char kDscXLgr[] = "Logradouro";
const char kDscNro[] = "Número";
const char kDscXCpl[] = "Complemento (Endereço)";
const char kDscXBairro[] = "Bairro";
const char kDscCMun[] = "Código do Município";
const char kDscXMun[] = "Nome do Município";
const char kDscUF[] = "Sigla da UF";
const char kDscCEP[] = "CEP";
const char kDscCPais[] = "Código do País";
const char kDscXPais[] = "Nome do País";
const char kDscFone[] = "Telefone";
const char kDscEmail[] = "Endereço de Email";
const char kDscIE[] = "Inscrição Estadual";
const char kDscIM[] = "Inscrição Municipal";
const char kDscRefNFe[] = "Chave de acesso das NF-e referenciadas";
const char kDscEmbarque[] = "Sigla da UF onde ocorrerá o embarque dos produtos";
const char kDscLocEmbarque[] = "Local onde ocorrerá o embarque dos produtos";

// Country code 0 means "not given", which the reader reads as Brazil.
int PaisOuBrasil(int cPais) { return cPais == 0 ? 1058 : cPais; }

// The 8-digit text of a numeric code.
std::string CodigoComOitoDigitos(int Codigo) {
  // Negative codes count as zero, so no minus sign can enter the text: 1234 gives "00001234" and
  // -2 gives "00000000".
  return PreencherEsquerda(std::to_string(Codigo < 0 ? 0 : Codigo), 8, '0');
}

}  // namespace

TNFeW::TNFeW(TNFe& AOwner) : NFe(AOwner) {
  // Groups opened with an attribute would never leave the alert path when closed; forDia is one
  // of them too.
  Gerador.FIgnorarTagNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|forDia|";
  Gerador.Opcoes.QuebraLinha = ";";
}

// The gate for the layout differences in this class. The margin is far smaller than the step
// between two layout versions, so it absorbs rounding without letting 3.00 pass for 3.10.
bool TNFeW::VersaoMaiorIgual(double Limite) const {
  // versions are decimal numbers held in binary: 3.10 read from "3.10" equals the constant
  return NFe.infNFe.GetVersao() >= Limite - 1e-6;
}

// Keeping only the digits drops the "NFe" prefix of the ID, so the name is the bare key plus the
// suffix. The ID is rewritten by GerarXml, so a name taken before that call may not match the note
// that gets written.
std::string TNFeW::ObterNomeArquivo() const { return SomenteNumeros(NFe.infNFe.ID) + "-nfe.xml"; }

// Returns true only if no alert was raised. On false the XML may still be complete and readable,
// since failed field checks do not stop the writing; only a refused key leaves both texts empty.
bool TNFeW::GerarXml() {
  // The result is judged by this list being empty, so alerts left from an earlier run would make a
  // good note fail.
  Gerador.ListaDeAlertas.clear();

  FUsar_tcDe4 = VersaoMaiorIgual(3.10);
  // VersaoStr gives the whole attribute, as in versao="4.00". The name, the equals sign and the
  // opening quote take positions 0 to 7, so the four characters from position 8 are the number
  // itself.
  FVersao = NFe.infNFe.VersaoStr().substr(8, 4);

  // The key first: a field that does not fit raises here, before the model or the output change.
  const std::string CNPJCPF = Trim(NFe.Avulsa.CNPJ).empty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
  const std::string codigoEmissao = TipoEmissaoParaCodigo(NFe.Ide.tpEmis);
  // A code that is not numeric becomes 0 instead of making std::stoi throw outside the try block
  // below.
  const int tpEmis = EhNumerico(codigoEmissao) ? std::stoi(codigoEmissao) : 0;
  // cNF 0 or -1 asks for a drawn code; below -1 it stands for a code that really is zero, which
  // the key service would draw over (0) or refuse (negative): build with a placeholder, then put
  // the zeros and their check digit in.
  const bool codigoZero = NFe.Ide.cNF < -1;
  // A local copy, so the model's cNF stays as it was if the key is refused. Values of 0 and -1 go
  // through unchanged to ask for a drawn code, while -2 is sent as the placeholder 1.
  int codigoNumerico = codigoZero ? 1 : NFe.Ide.cNF;
  std::string Chave;
  try {
    // Issuer, series, number, date and emission type all enter the key, so a change to any of them
    // after this point would leave the key disagreeing with the fields written later.
    Chave = MontarChaveAcessoDFe(NFe.Ide.cUF, NFe.Ide.dEmi, CNPJCPF, NFe.Ide.modelo, NFe.Ide.serie,
                                 NFe.Ide.nNF, tpEmis, codigoNumerico, -1);
  } catch (const EZEVaVArException& e) {
    // Refused, never cut: an alert and no text at all, so that no earlier note's text is taken
    // for this one.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    // The message is added after the list was cleared at the start, so on this path it is the only
    // alert the caller finds.
    Gerador.ListaDeAlertas.push_back(e.what());
    return false;
  }
  if (codigoZero) {
    // The numeric code starts at position 35, after state (2), year and month (4), CNPJ (14),
    // model (2), series (3), number (9) and emission type (1). It fills positions 35 to 42, which
    // leaves the check digit at 43.
    Chave.replace(35, 8, "00000000");
    // The digit that came with the key was worked out for the placeholder code, so it must be
    // recalculated over the first 43 digits once the zeros are in. Swapping these two steps would
    // leave a key that fails its own check.
    Chave[43] = static_cast<char>('0' + Modulo11(Chave.substr(0, 43), 2, 9));
  }
  // Kept as the bare 44 digits, without the "NFe" prefix, because GerarInfRespTec feeds it to the
  // CSRT hash in this form.
  FChaveNFe = Chave;

  // The ID has to be set before the next two lines, which read the check digit and the numeric
  // code back out of it. That is how a drawn code reaches the model, so a second run reuses it and
  // arrives at the same key.
  NFe.infNFe.ID = "NFe" + Chave;
  NFe.Ide.cDV = DigitoDaChave(NFe.infNFe.ID);
  NFe.Ide.cNF = CodigoNumericoDaChave(NFe.infNFe.ID);
  // A code that really is zero stays marked as such, so that writing again keeps the same key
  // instead of drawing a new one.
  if (NFe.Ide.cNF == 0) NFe.Ide.cNF = -2;

  Gerador.LayoutArquivoTXT.clear();
  // The layout is picked by the version text taken above, so FVersao must be set by now. Without
  // the option the list stays empty, having just been cleared of an earlier run's lines.
  if (Opcoes.GerarTXTSimultaneamente)
    for (auto& Linha : DividirLinhas(MontarLayoutTXT(FVersao)))
      if (!Linha.empty()) Gerador.LayoutArquivoTXT.push_back(Linha);
  // Cleared only once the key has been accepted. Gerador appends to these texts, so a second run
  // would otherwise add its note after the first one.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ArquivoFormatoTXT.clear();
  // about what a note and its items take, so that a long note is not copied as it grows
  Gerador.ArquivoFormatoXML.reserve(4096 + 1024 * static_cast<std::size_t>(NFe.Det.Count()));

  // Tested once and kept, so that the opening and the closing of nfeProc cannot disagree.
  const bool comProtocolo = !NFe.procNFe.nProt.empty();
  if (comProtocolo) Gerador.wGrupo("nfeProc " + NFe.infNFe.VersaoStr() + " " + kNameSpaceNFe, "");
  Gerador.wGrupo(std::string("NFe ") + kNameSpaceNFe);
  // This Id is what the signature's reference points at; GerarSignature builds its URI from the
  // same ID.
  Gerador.wGrupo("infNFe " + NFe.infNFe.VersaoStr() + " Id=\"" + NFe.infNFe.ID + "\"");
  GerarInfNFe();
  Gerador.wGrupo("/infNFe");

  // Stands outside infNFe, after its closing tag, so it is not part of the element the signature
  // refers to.
  if (!NFe.infNFeSupl.qrCode.empty()) GerarInfNFeSupl();

  GerarSignature();

  Gerador.wGrupo("/NFe");

  // The protocol is a sibling of NFe inside nfeProc, so it can only follow the closing of NFe.
  if (comProtocolo) {
    GerarProtNFe();
    Gerador.wGrupo("/nfeProc");
  }

  Gerador.gtAjustarRegistros(NFe.infNFe.ID);
  return Gerador.ListaDeAlertas.empty();
}

// The calls follow the element sequence of the NF-e schema, which is fixed; moving one would make
// the document invalid even with correct contents. Some conditions are tested here, and others
// inside the called methods, which then return without writing.
void TNFeW::GerarInfNFe() {
  GerarIde();
  GerarEmit();
  if (!Trim(NFe.Avulsa.CNPJ).empty()) GerarAvulsa();
  // The recipient is left out only for model 65 when there is no CNPJ/CPF, no foreign
  // identification and the address is not in "EX". A model 55 note gets the group even if the
  // recipient is blank, so that the missing data raises alerts.
  if (!NFe.Dest.CNPJCPF.empty() || !NFe.Dest.idEstrangeiro.empty() ||
      NFe.Dest.EnderDest.UF == "EX" || NFe.Ide.modelo != 65)
    GerarDest();
  if (!Trim(NFe.Retirada.xLgr).empty()) GerarRetirada();
  if (!Trim(NFe.Entrega.xLgr).empty()) GerarEntrega();
  GerarAutXML();
  GerarDet();
  GerarTotal();
  GerarTransp();
  GerarCobr();
  // From 4.00 the payment group goes into notes of either model; in 3.x only where the model is
  // not 55. So a 3.10 note of model 65 has it and a 3.10 note of model 55 does not.
  if ((VersaoMaiorIgual(3.00) && NFe.Ide.modelo != 55) || VersaoMaiorIgual(4.00)) GerarPag();
  if (VersaoMaiorIgual(4.00)) GerarInfIntermed();
  GerarInfAdic();
  GerarExporta();
  GerarCompra();
  GerarCana();
  if (VersaoMaiorIgual(4.00)) GerarInfRespTec();
}

void TNFeW::GerarInfNFeSupl() {
  const std::string& qr = NFe.infNFeSupl.qrCode;
  // An address with "?p=" goes in as it is. Others are wrapped in CDATA, where the "&" between
  // their parameters may stand unescaped; outside it a bare "&" would make the XML malformed.
  const std::string qrCode = qr.find("?p=") != std::string::npos ? qr : "<![CDATA[" + qr + "]]>";
  Gerador.wGrupo("infNFeSupl", "ZX01");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "ZX02", "qrCode", 100, 600, 1, qrCode,
                 "Texto com o QR-Code impresso no DANFE NFC-e.", false);
  if (VersaoMaiorIgual(4.00))
    Gerador.wCampo(TpcnTipoCampo::tcStr, "ZX03", "urlChave", 21, 85, 1, NFe.infNFeSupl.urlChave,
                   "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
  Gerador.wGrupo("/infNFeSupl");
}

// Decides by Opcoes.GerarTagAssinatura and by what the signature already holds, then appends the
// block written by the signature's own Gerador.
void TNFeW::GerarSignature() {
  TSignature& sig = NFe.signature;
  const bool assinada =
      !sig.DigestValue.empty() && !sig.SignatureValue.empty() && !sig.X509Certificate.empty();
  // Not the opposite of assinada: a signature with only some of its three values is neither. With
  // only DigestValue filled, taSomenteSeAssinada and taSomenteParaNaoAssinada both leave the block
  // out, and only taSempre writes it.
  const bool semAssinatura =
      sig.DigestValue.empty() && sig.SignatureValue.empty() && sig.X509Certificate.empty();
  bool gerar = false;
  switch (Opcoes.GerarTagAssinatura) {
    case TpcnTagAssinatura::taSempre:
      gerar = true;
      break;
    case TpcnTagAssinatura::taNunca:
      gerar = false;
      break;
    case TpcnTagAssinatura::taSomenteSeAssinada:
      gerar = assinada;
      break;
    case TpcnTagAssinatura::taSomenteParaNaoAssinada:
      gerar = semAssinatura;
      break;
  }
  if (!gerar) return;
  // Must equal the Id attribute of infNFe with "#" in front, or the reference would resolve to
  // nothing. It is therefore rebuilt from the current ID on each write instead of trusting the
  // stored URI.
  sig.URI = "#NFe" + SomenteNumeros(NFe.infNFe.ID);
  // The signature has a separate Gerador, so the indentation choice has to be copied over for both
  // parts to be laid out alike.
  sig.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
  sig.GerarXML();
  // Appended to the XML text only; nothing is added to the TXT output here.
  Gerador.ArquivoFormatoXML += sig.Gerador.ArquivoFormatoXML;
}

// Builds the protocol as one string, without wCampo, so the values get none of the size checks
// that the other groups have. Free text must go through x() here, since nothing else in this
// method escapes it.
void TNFeW::GerarProtNFe() {
  const TProcNFe& p = NFe.procNFe;
  // The reason texts come from the authority: escaped, so they can never break the stored XML.
  auto x = [](const std::string& s) { return CodificarEntidadesXML(s); };
  // From 3.10 the receipt time carries the zone offset of the issuer's state; earlier layouts have
  // the local time without an offset.
  const std::string dhRecbto = VersaoMaiorIgual(3.10)
                                   ? DataHoraComFusoDoCodigoUF(NFe.Ide.cUF, p.dhRecbto)
                                   : DataHoraParaISO(DataHoraDoCodigoUF(NFe.Ide.cUF, p.dhRecbto));
  std::string t = "<protNFe " + NFe.infNFe.VersaoStr() + ">" + "<infProt>" + "<tpAmb>" +
                  TipoAmbienteParaCodigo(p.tpAmb) + "</tpAmb>" + "<verAplic>" + x(p.verAplic) +
                  "</verAplic>" + "<chNFe>" + x(p.chNFe) + "</chNFe>" + "<dhRecbto>" + dhRecbto +
                  "</dhRecbto>" + "<nProt>" + x(p.nProt) + "</nProt>" + "<digVal>" + x(p.digVal) +
                  "</digVal>" + "<cStat>" + std::to_string(p.cStat) + "</cStat>" + "<xMotivo>" +
                  x(p.xMotivo) + "</xMotivo>";
  // The two elements go together: a code without a text, or a text without a code, still writes
  // both, the absent one as 0 or empty.
  if (p.cMsg > 0 || !p.xMsg.empty())
    t += "<cMsg>" + std::to_string(p.cMsg) + "</cMsg>" + "<xMsg>" + x(p.xMsg) + "</xMsg>";
  t += "</infProt></protNFe>";
  Gerador.wTexto(t);
}

// ---------------------------------------------------------------------------------------------
// Identification
// ---------------------------------------------------------------------------------------------

void TNFeW::GerarIde() {
  // Writes the identification group. Where a wAlerta follows a wCampo, the first call writes the
  // value and checks its form, and the second reports one that fits the size but is not valid,
  // such as an unknown state code.
  const TIde& Ide = NFe.Ide;
  using T = TpcnTipoCampo;
  Gerador.wGrupo("ide", "B01");
  Gerador.wCampo(T::tcInt, "B02", "cUF", 2, 2, 1, Ide.cUF, kDscCUF);
  if (!CodigoUFValido(Ide.cUF)) Gerador.wAlerta("B02", "cUF", kDscCUF, kInvalido);
  // Read from the ID and not from Ide.cNF, because a code that is really zero is held there as -2.
  // The ID gives 0, written as "00000000", which matches the digits inside the key.
  Gerador.wCampo(T::tcStr, "B03", "cNF", 8, 8, 1,
                 CodigoComOitoDigitos(CodigoNumericoDaChave(NFe.infNFe.ID)),
                 "Número da Nota Fiscal Eletrônica");
  Gerador.wCampo(T::tcStr, "B04", "natOp", 1, 60, 1, Ide.natOp,
                 "Descrição da Natureza da Operação");
  if (VersaoMenor(4.00))
    Gerador.wCampo(T::tcStr, "B05", "indPag", 1, 1, 1, IndicadorPagamentoParaCodigo(Ide.indPag),
                   "Indicador da forma de pagamento");
  Gerador.wCampo(T::tcInt, "B06", "mod", 2, 2, 1, Ide.modelo, kDscMod);
  Gerador.wCampo(T::tcInt, "B07", "serie", 1, 3, 1, Ide.serie, kDscSerie);
  Gerador.wCampo(T::tcInt, "B08", "nNF", 1, 9, 1, Ide.nNF, kDscNNF);
  // Layouts below 3.00 split date and time into separate fields. From 3.00 they are one text of 25
  // characters: 10 for the date, 1 for the "T", 8 for the time and 6 for the offset, as in
  // 2024-05-10T14:30:00-03:00.
  if (VersaoMenor(3.00)) {
    Gerador.wCampo(T::tcDat, "B09", "dEmi", 10, 10, 1, Ide.dEmi, "Data de emissão");
    Gerador.wCampo(T::tcDat, "B10", "dSaiEnt", 10, 10, 0, Ide.dSaiEnt,
                   "Data de saída ou entrada da mercadoria/produto");
    // A default TDateTime is the zero date, meaning "not given"; an exit time is written only
    // beside an exit date.
    if (Ide.dSaiEnt > TDateTime())
      Gerador.wCampo(T::tcHor, "B10a", "hSaiEnt", 8, 8, 0, Ide.hSaiEnt,
                     "Hora de saída ou entrada da mercadoria/produto");
  } else {
    Gerador.wCampo(T::tcStr, "B09", "dhEmi", 25, 25, 1,
                   DataHoraComFusoDoCodigoUF(Ide.cUF, Ide.dEmi), "Data de emissão");
    // Other models get no exit date from 3.00 on, even if one is set. The time written is the one
    // inside dSaiEnt; hSaiEnt is used only in the older layouts.
    if (Ide.modelo == 55 && !Ide.dSaiEnt.IsZero())
      Gerador.wCampo(T::tcStr, "B10", "dhSaiEnt", 25, 25, 0,
                     DataHoraComFusoDoCodigoUF(Ide.cUF, Ide.dSaiEnt),
                     "Data de saída ou entrada da mercadoria/produto");
  }
  Gerador.wCampo(T::tcStr, "B11", "tpNF", 1, 1, 1, TipoNFeParaCodigo(Ide.tpNF),
                 "Tipo do Documento Fiscal");
  if (VersaoMaiorIgual(3.00))
    Gerador.wCampo(T::tcStr, "B11a", "idDest", 1, 1, 1, DestinoOperacaoParaCodigo(Ide.idDest),
                   "Destino da Operação");
  Gerador.wCampo(T::tcInt, "B12", "cMunFG", 7, 7, 1, Ide.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(Ide.cMunFG))
    Gerador.wAlerta("B12", "cMunFG", "Código do Município FG", kInvalido);
  // The referenced documents change place with the layout: below 3.00 they come here, between
  // cMunFG and tpImp, and from 3.00 they are the last thing in the group.
  if (VersaoMenor(3.00)) GerarIdeNFref();
  // The nested NFref groups carry identifiers of their own, so the level is put back to that of
  // ide for the fields that follow.
  Gerador.IDNivel = "B01";
  Gerador.wCampo(T::tcStr, "B21", "tpImp", 1, 1, 1, TipoImpressaoParaCodigo(Ide.tpImp),
                 "Formato de Impressão do Documento Auxiliar");
  Gerador.wCampo(T::tcStr, "B22", "tpEmis", 1, 1, 1, TipoEmissaoParaCodigo(Ide.tpEmis),
                 "Forma de Emissão do DF-e");
  Gerador.wCampo(T::tcInt, "B23", "cDV", 1, 1, 1, Ide.cDV, "Digito Verificador");
  Gerador.wCampo(T::tcStr, "B24", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(Ide.tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(T::tcStr, "B25", "finNFe", 1, 1, 1, FinalidadeNFeParaTexto(Ide.finNFe),
                 "Finalidade de emissão da NFe");
  if (VersaoMaiorIgual(3.00)) {
    Gerador.wCampo(T::tcStr, "B25a", "indFinal", 1, 1, 1, ConsumidorFinalParaCodigo(Ide.indFinal),
                   "Indicador de Operação com Consumidor Final");
    Gerador.wCampo(T::tcStr, "B25b", "indPres", 1, 1, 1, PresencaCompradorParaCodigo(Ide.indPres),
                   "Indicador de Presença do Consumidor Final");
  }
  if (VersaoMaiorIgual(4.00))
    Gerador.wCampo(T::tcStr, "", "indIntermed", 1, 1, 0, IndIntermedParaTexto(Ide.indIntermed),
                   "Indicador de Intermediador/marketplace");
  Gerador.wCampo(T::tcStr, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoParaCodigo(Ide.procEmi),
                 "Processo de emissão do DF-e");
  Gerador.wCampo(T::tcStr, "B27", "verProc", 1, 20, 1, Ide.verProc,
                 "Versão do Processo de emissão do DF-e");
  // Either half is enough to open the contingency data, and both fields are then written as
  // required. A date without a justification is thus reported instead of being dropped silently.
  if (Ide.dhCont > TDateTime() || !Ide.xJust.empty()) {
    // Below 3.00 the text has 19 characters, as in 2024-05-10T14:30:00; the offset makes it 25
    // from 3.00 on.
    if (VersaoMenor(3.00))
      Gerador.wCampo(T::tcStr, "B28", "dhCont", 19, 19, 1, DataHoraParaISO(Ide.dhCont),
                     "Data e Hora de entrada em contingencia");
    else
      Gerador.wCampo(T::tcStr, "B28", "dhCont", 25, 25, 1,
                     DataHoraComFusoDoCodigoUF(Ide.cUF, Ide.dhCont),
                     "Data e Hora de entrada em contingencia");
    Gerador.wCampo(T::tcStr, "B29", "xJust", 1, 256, 1, Ide.xJust,
                   "Justificativa de entrada em contingencia");
  }
  if (VersaoMaiorIgual(3.00)) GerarIdeNFref();
  Gerador.wGrupo("/ide");
}

void TNFeW::GerarIdeNFref() {
  const TNFrefCollection& NFref = NFe.Ide.NFref;
  // What an item refers to is told by which of its parts are filled: a number above zero for refNF
  // and refNFP, a non-empty text for the others. The tests are independent, so an item with two
  // parts filled writes both inside one NFref.
  for (int i = 0; i < NFref.Count(); ++i) {
    const TNFrefCollectionItem& ref = NFref[i];
    Gerador.wGrupo("NFref", "B12a");
    if (!ref.refNFe.empty() || !ref.refNFeSig.empty()) GerarRefNFe(i);
    if (ref.RefNF.nNF > 0) GerarRefNF(i);
    if (ref.RefNFP.nNF > 0) GerarRefNFP(i);
    if (!ref.refCTe.empty()) GerarRefCTe(i);
    if (!ref.RefECF.nCOO.empty()) GerarRefECF(i);
    Gerador.wGrupo("/NFref");
  }
  // Up to 999 entries pass. Beyond that the alert is added, but the entries have already been
  // written in full.
  if (NFref.Count() >= 1000)
    Gerador.wAlerta("B12a", "NFref", "Quantidade de Documento Fiscal",
                    std::string(kMaximo) + "999");
}

void TNFeW::GerarRefNFe(int i) {
  const TNFrefCollectionItem& ref = NFe.Ide.NFref[i];
  // refNFe wins when both keys are present. Only it is checked as a full access key; refNFeSig is
  // held to 44 digits and nothing more.
  if (!ref.refNFe.empty()) {
    Gerador.wCampo(TpcnTipoCampo::tcEsp, "B13", "refNFe", 44, 44, 1, SomenteNumeros(ref.refNFe),
                   kDscRefNFe);
    if (!ValidarChaveAcesso(ref.refNFe)) Gerador.wAlerta("B13", "refNFe", kDscRefNFe, kInvalido);
  } else {
    Gerador.wCampo(TpcnTipoCampo::tcEsp, "B13", "refNFeSig", 44, 44, 1,
                   SomenteNumeros(ref.refNFeSig), kDscRefNFe);
  }
}

void TNFeW::GerarRefNF(int i) {
  const TRefNF& r = NFe.Ide.NFref[i].RefNF;
  using T = TpcnTipoCampo;
  Gerador.wGrupo("refNF", "B14");
  Gerador.wCampo(T::tcInt, "B15", "cUF", 2, 2, 1, r.cUF, kDscCUF);
  if (!CodigoUFValido(r.cUF)) Gerador.wAlerta("B15", "cUF", kDscCUF, kInvalido);
  // Two digits of the year followed by two of the month, so May 2024 is "2405". ValidarAAMM is
  // needed because "2413" has the right size but no such month.
  Gerador.wCampo(T::tcEsp, "B16", "AAMM", 4, 4, 1, r.AAMM, kDscAAMM);
  if (!ValidarAAMM(r.AAMM)) Gerador.wAlerta("B16", "AAMM", kDscAAMM, "Periodo inválido");
  // 1058 is the country code of Brazil, the same value that PaisOuBrasil falls back to.
  Gerador.wCampoCNPJ("B17", r.CNPJ, 1058, true);
  Gerador.wCampo(T::tcInt, "B18", "mod", 2, 2, 1, r.modelo, kDscMod);
  // Which models may be referenced depends on the layout version, so the version is passed along
  // with the model.
  if (!ModeloNFReferenciadaValido(r.modelo, NFe.infNFe.GetVersao()))
    Gerador.wAlerta("B18", "mod", kDscMod, "Modelo de documento inválido");
  Gerador.wCampo(T::tcInt, "B19", "serie", 1, 3, 1, r.serie, kDscSerie);
  Gerador.wCampo(T::tcInt, "B20", "nNF", 1, 9, 1, r.nNF, kDscNNF);
  Gerador.wGrupo("/refNF");
}

void TNFeW::GerarRefNFP(int i) {
  const TRefNFP& r = NFe.Ide.NFref[i].RefNFP;
  using T = TpcnTipoCampo;
  Gerador.wGrupo("refNFP", "B20a");
  Gerador.wCampo(T::tcInt, "B20b", "cUF", 2, 2, 1, r.cUF, kDscCUF);
  if (!CodigoUFValido(r.cUF)) Gerador.wAlerta("B20b", "cUF", kDscCUF, kInvalido);
  Gerador.wCampo(T::tcEsp, "B20c", "AAMM", 4, 4, 1, r.AAMM, kDscAAMM);
  if (!ValidarAAMM(r.AAMM)) Gerador.wAlerta("B20c", "AAMM", kDscAAMM, "Periodo inválido");
  // Two identifiers are given because the element may be a CNPJ or a CPF, depending on the number.
  Gerador.wCampoCNPJCPF("B20d", "B20e", r.CNPJCPF, true, true);
  Gerador.wCampo(T::tcStr, "B20f", "IE", 1, 14, 1, r.IE, kDscIE);
  Gerador.wCampo(T::tcInt, "B20f", "mod", 2, 2, 1, r.modelo, kDscMod);
  Gerador.wCampo(T::tcInt, "B20g", "serie", 1, 3, 1, r.serie, kDscSerie);
  Gerador.wCampo(T::tcInt, "B20h", "nNF", 1, 9, 1, r.nNF, kDscNNF);
  Gerador.wGrupo("/refNFP");
}

void TNFeW::GerarRefCTe(int i) {
  const std::string& refCTe = NFe.Ide.NFref[i].refCTe;
  const char dsc[] = "Chave de acesso do CT-e referenciado";
  // Only the digits are written, so a key stored with separators is reduced to its 44 digits,
  // while the check below receives the text as stored.
  Gerador.wCampo(TpcnTipoCampo::tcEsp, "B20i", "refCTe", 44, 44, 1, SomenteNumeros(refCTe), dsc);
  if (!ValidarChaveAcesso(refCTe)) Gerador.wAlerta("B20i", "refCTe", dsc, kInvalido);
}

void TNFeW::GerarRefECF(int i) {
  const TRefECF& r = NFe.Ide.NFref[i].RefECF;
  using T = TpcnTipoCampo;
  Gerador.wGrupo("refECF", "B20j");
  Gerador.wCampo(T::tcStr, "B20k", "mod", 2, 2, 1, ECFModRefParaCodigo(r.modelo), kDscMod);
  Gerador.wCampo(T::tcInt, "B20l", "nECF", 3, 3, 1, r.nECF, "Número de ordem seqüencial do ECF");
  Gerador.wCampo(T::tcInt, "B20m", "nCOO", 6, 6, 1, r.nCOO,
                 "Número do Contador de Ordem de Operação - COO");
  Gerador.wGrupo("/refECF");
}

// ---------------------------------------------------------------------------------------------
// Parties and places
// ---------------------------------------------------------------------------------------------

void TNFeW::GerarEmit() {
  const TEmit& Emit = NFe.Emit;
  using T = TpcnTipoCampo;
  Gerador.wGrupo("emit", "C01");
  Gerador.wCampoCNPJCPF("C02", "C02a", Emit.CNPJCPF, true, true);
  Gerador.wCampo(T::tcStr, "C03", "xNome", 2, 60, 1, Emit.xNome, kDscXNome);
  Gerador.wCampo(T::tcStr, "C04", "xFant", 1, 60, 0, Emit.xFant, "Nome de Fantasia");
  GerarEnderEmit();
  // GerarEnderEmit opened a group with another identifier, so the level returns to emit for the
  // remaining fields.
  Gerador.IDNivel = "C01";
  // The word ISENTO is kept only in this exact spelling; anything else is reduced to digits.
  // "123.456.789" becomes "123456789", while "isento" becomes empty and raises the alert below.
  const std::string IE = Emit.IE == "ISENTO" ? Emit.IE : SomenteNumeros(Emit.IE);
  Gerador.wCampo(T::tcStr, "C17", "IE", 0, 14, 1, IE, kDscIE);
  // written even when empty, but the schema refuses an issuer without it
  if (IE.empty()) Gerador.wAlerta("C17", "IE", kDscIE, kNenhumValor);
  Gerador.wCampo(T::tcStr, "C18", "IEST", 2, 14, 0, Emit.IEST,
                 "Inscrição Estadual do Substituto tributário");
  Gerador.wCampo(T::tcStr, "C19", "IM", 1, 15, 0, Emit.IM, kDscIM);
  // CNAE is written only together with IM, because the schema allows it only after that element; a
  // CNAE without an IM is left out without an alert.
  if (!Emit.IM.empty())
    Gerador.wCampo(T::tcStr, "C20", "CNAE", 7, 7, 0, Emit.CNAE,
                   "Classificação Nacional de Atividades Econômicas");
  if (VersaoMaiorIgual(2.00))
    Gerador.wCampo(T::tcStr, "C21", "CRT", 1, 1, 1, CRTParaCodigo(Emit.CRT),
                   "Código de Regime Tributário");
  Gerador.wGrupo("/emit");
}

void TNFeW::GerarEnderEmit() {
  const TenderEmit& e = NFe.Emit.EnderEmit;
  using T = TpcnTipoCampo;
  // The adjusted place goes into local variables, so the address in the model keeps what the
  // caller gave. The checks below must look at these locals, since they are what gets written.
  std::string xUF, xMun;
  int cMun = 0;
  // the issuer is always in Brazil, whatever its address holds
  AjustarMunicipioUF(xUF, xMun, cMun, 1058, e.UF, e.xMun, e.cMun);
  Gerador.wGrupo("enderEmit", "C05");
  Gerador.wCampo(T::tcStr, "C06", "xLgr", 2, 60, 1, e.xLgr, kDscXLgr);
  Gerador.wCampo(T::tcStr, "C07", "nro", 1, 60, 1, e.nro, kDscNro);
  Gerador.wCampo(T::tcStr, "C08", "xCpl", 1, 60, 0, e.xCpl, kDscXCpl);
  Gerador.wCampo(T::tcStr, "C09", "xBairro", 2, 60, 1, e.xBairro, kDscXBairro);
  Gerador.wCampo(T::tcInt, "C10", "cMun", 1, 7, 1, cMun, kDscCMun);
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta("C10", "cMun", kDscCMun, kInvalido);
  Gerador.wCampo(T::tcStr, "C11", "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.wCampo(T::tcStr, "C12", "UF", 2, 2, 1, xUF, kDscUF);
  if (!UFValida(xUF)) Gerador.wAlerta("C12", "UF", kDscUF, kInvalido);
  Gerador.wCampo(T::tcInt, "C13", "CEP", 8, 8, 1, e.CEP, kDscCEP);
  // A constant, in line with the country used for the adjustment above, so the cPais stored in the
  // issuer's address never reaches the output here.
  Gerador.wCampo(T::tcInt, "C14", "cPais", 4, 4, 0, 1058, kDscCPais);
  Gerador.wCampo(T::tcStr, "C15", "xPais", 1, 60, 0, e.xPais, kDscXPais);
  Gerador.wCampo(T::tcStr, "C16", "fone", 6, 14, 0, SomenteNumeros(e.fone), kDscFone);
  Gerador.wGrupo("/enderEmit");
}

void TNFeW::GerarAvulsa() {
  const TAvulsa& a = NFe.Avulsa;
  using T = TpcnTipoCampo;
  // The same test decides in GerarXml whether this CNPJ replaces the issuer's in the access key.
  // The two must stay alike, or the key could carry a CNPJ whose group is absent from the note.
  if (Trim(a.CNPJ).empty()) return;
  Gerador.wGrupo("avulsa", "D01");
  Gerador.wCampo(T::tcStr, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
  Gerador.wCampo(T::tcStr, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
  Gerador.wCampo(T::tcStr, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
  Gerador.wCampo(T::tcStr, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
  Gerador.wCampo(T::tcStr, "D06", "fone", 6, 14, 0, SomenteNumeros(a.fone), kDscFone);
  Gerador.wCampo(T::tcStr, "D07", "UF", 2, 2, 1, a.UF, kDscUF);
  if (!UFValida(a.UF)) Gerador.wAlerta("D07", "UF", kDscUF, kInvalido);
  Gerador.wCampo(T::tcStr, "D08", "nDAR", 1, 60, 0, a.nDAR,
                 "Número do Documento Arrecadação de Receita");
  Gerador.wCampo(T::tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
  Gerador.wCampo(T::tcDe2, "D10", "vDAR", 1, 15, 0, a.vDAR,
                 "Valor total constante no Documento de arrecadação de Receita");
  Gerador.wCampo(T::tcStr, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
  Gerador.wCampo(T::tcDat, "D12", "dPag", 10, 10, 0, a.dPag,
                 "Data de pagamento do Documento de Arrecadação");
  Gerador.wGrupo("/avulsa");
}

void TNFeW::GerarDest() {
  const TDest& Dest = NFe.Dest;
  using T = TpcnTipoCampo;
  // Much of the recipient is required for model 55 and optional for the others, so this flag
  // drives the name and the address below.
  const bool ehNFe = NFe.Ide.modelo == 55;
  const int cPais = Dest.EnderDest.cPais;
  Gerador.wGrupo("dest", "E01");
  // A foreign recipient is known by an identification or by a country that is set and is not
  // Brazil. With cPais 0 and no identification the CNPJ/CPF is written; with cPais 2496 and no
  // identification an empty idEstrangeiro is, its minimum size being 0.
  if (VersaoMaiorIgual(3.00) && (!Dest.idEstrangeiro.empty() || (cPais != 0 && cPais != 1058)))
    Gerador.wCampo(T::tcStr, "E03a", "idEstrangeiro", 0, 20, 1, Dest.idEstrangeiro,
                   "Documento de Identificação do Estrangeiro");
  else
    Gerador.wCampoCNPJCPF("E02", "E03", Dest.CNPJCPF, ehNFe, true);

  Gerador.wCampo(
      T::tcStr, "E04", "xNome", 2, 60, ehNFe ? 1 : 0,
      NFe.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao ? std::string(kHomologacao) : Dest.xNome,
      kDscXNome);
  // Model 55 gets an address even if blank, so that its missing fields are reported; other models
  // get one only when a street is given.
  if (ehNFe || !Dest.EnderDest.xLgr.empty()) GerarEnderDest();
  Gerador.IDNivel = "E01";

  // The indicator does not exist in the text before 3.10, yet the IE test below reads it. Dest
  // refers to this same object, so setting it here keeps a leftover inIsento from suppressing the
  // IE. The change stays in the model afterwards.
  if (VersaoMenor(3.10))
    NFe.Dest.indIEDest = TpcnindIEDest::inContribuinte;
  else
    Gerador.wCampo(T::tcStr, "E16a", "indIEDest", 1, 1, 1, IndIEDestParaCodigo(Dest.indIEDest),
                   "Indicador da IE do Destinatário");

  // From 3.00 an empty IE is left out; before that the tag is written even when empty. An exempt
  // recipient gets no IE at all.
  if (Dest.indIEDest != TpcnindIEDest::inIsento && (!Dest.IE.empty() || VersaoMenor(3.00))) {
    // Empty and "ISENTO" go out verbatim, as reducing the word to digits would erase it. Other
    // values become digits. An IE made only of blanks is skipped for model 65, but for model 55 it
    // leaves an empty tag.
    if (Dest.IE.empty() || Dest.IE == "ISENTO")
      Gerador.wCampo(T::tcStr, "E17", "IE", 0, 14, 1, Dest.IE, kDscIE);
    else if (!Trim(Dest.IE).empty() || NFe.Ide.modelo != 65)
      Gerador.wCampo(T::tcStr, "E17", "IE", 0, 14, 1, SomenteNumeros(Dest.IE), kDscIE);
  }
  Gerador.wCampo(T::tcStr, "E18", "ISUF", 8, 9, 0, Dest.ISUF, "Inscrição na SUFRAMA");
  Gerador.wCampo(T::tcStr, "E18a", "IM", 1, 15, 0, Dest.IM, kDscIM);
  Gerador.wCampo(T::tcStr, "E19", "email", 1, 60, 0, Dest.Email, kDscEmail);
  Gerador.wGrupo("/dest");
}

void TNFeW::GerarEnderDest() {
  const TenderDest& e = NFe.Dest.EnderDest;
  using T = TpcnTipoCampo;
  std::string xUF, xMun;
  int cMun = 0;
  // For a recipient abroad this yields "EX", "EXTERIOR" and 9999999 whatever the address holds. A
  // country code of 0 counts as Brazil, so the address is taken as given.
  AjustarMunicipioUF(xUF, xMun, cMun, e.cPais, e.UF, e.xMun, e.cMun);
  Gerador.wGrupo("enderDest", "E05");
  Gerador.wCampo(T::tcStr, "E06", "xLgr", 2, 60, 1, e.xLgr, kDscXLgr);
  Gerador.wCampo(T::tcStr, "E07", "nro", 1, 60, 1, e.nro, kDscNro);
  Gerador.wCampo(T::tcStr, "E08", "xCpl", 1, 60, 0, e.xCpl, kDscXCpl);
  Gerador.wCampo(T::tcStr, "E09", "xBairro", 1, 60, 1, e.xBairro, kDscXBairro);
  Gerador.wCampo(T::tcInt, "E10", "cMun", 1, 7, 1, cMun, kDscCMun);
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta("E10", "cMun", kDscCMun, kInvalido);
  Gerador.wCampo(T::tcStr, "E11", "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.wCampo(T::tcStr, "E12", "UF", 2, 2, 1, xUF, kDscUF);
  if (!UFValida(xUF)) Gerador.wAlerta("E12", "UF", kDscUF, kInvalido);
  Gerador.wCampo(T::tcInt, "E13", "CEP", 8, 8, 0, e.CEP, kDscCEP);
  // Written from the model, not from the adjustment: a country of 0 was treated as Brazil for the
  // municipality but is not turned into 1058 here.
  Gerador.wCampo(T::tcInt, "E14", "cPais", 2, 4, 0, e.cPais, kDscCPais);
  // The result is a number of which only 1 counts as valid, so it must be compared and not used as
  // a plain truth value. A country that was not given is optional and is not checked.
  if (e.cPais > 0 && ValidarCodigoPais(e.cPais) != 1)
    Gerador.wAlerta("E14", "cPais", kDscCPais, kInvalido);
  Gerador.wCampo(T::tcStr, "E15", "xPais", 2, 60, 0, e.xPais, kDscXPais);
  Gerador.wCampo(T::tcStr, "E16", "fone", 6, 14, 0, SomenteNumeros(e.fone), kDscFone);
  Gerador.wGrupo("/enderDest");
}

namespace {

// retirada and entrega share their fields; only the IDs' letter and the municipality values differ.
template <typename TLocal>
void GerarLocal(TGerador& Gerador, const TLocal& l, char L, int cMun, const std::string& xMun,
                const std::string& xUF) {
  using T = TpcnTipoCampo;
  // With 'F' the identifiers run F02, F02a and so on; with 'G' they are G02, G02a. This lets one
  // body report alerts under the right group.
  const std::string p(1, L);
  Gerador.wCampoCNPJCPF(p + "02", p + "02a", l.CNPJCPF, true, false);
  Gerador.wCampo(T::tcStr, p + "02b", "xNome", 2, 60, 0, l.xNome, kDscXNome);
  Gerador.wCampo(T::tcStr, p + "03", "xLgr", 2, 60, 1, l.xLgr, kDscXLgr);
  Gerador.wCampo(T::tcStr, p + "04", "nro", 1, 60, 1, l.nro, kDscNro);
  Gerador.wCampo(T::tcStr, p + "05", "xCpl", 1, 60, 0, l.xCpl, kDscXCpl);
  Gerador.wCampo(T::tcStr, p + "06", "xBairro", 1, 60, 1, l.xBairro, kDscXBairro);
  Gerador.wCampo(T::tcInt, p + "07", "cMun", 1, 7, 1, cMun, kDscCMun);
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta(p + "07", "cMun", kDscCMun, kInvalido);
  Gerador.wCampo(T::tcStr, p + "08", "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.wCampo(T::tcStr, p + "09", "UF", 2, 2, 1, xUF, kDscUF);
  if (!UFValida(xUF)) Gerador.wAlerta(p + "09", "UF", kDscUF, kInvalido);
  Gerador.wCampo(T::tcInt, p + "10", "CEP", 8, 8, 0, l.CEP, kDscCEP);
  Gerador.wCampo(T::tcInt, p + "11", "cPais", 2, 4, 0, l.cPais, kDscCPais);
  if (l.cPais > 0 && ValidarCodigoPais(l.cPais) != 1)
    Gerador.wAlerta(p + "11", "cPais", kDscCPais, kInvalido);
  Gerador.wCampo(T::tcStr, p + "12", "xPais", 2, 60, 0, l.xPais, kDscXPais);
  Gerador.wCampo(T::tcStr, p + "13", "fone", 6, 14, 0, SomenteNumeros(l.fone), kDscFone);
  Gerador.wCampo(T::tcStr, p + "14", "email", 1, 60, 0, l.Email, kDscEmail);
  // The exempt word is kept whole. Otherwise the field is optional and reduced to digits, so an IE
  // without any digit counts as not given.
  if (l.IE == "ISENTO")
    Gerador.wCampo(T::tcStr, p + "15", "IE", 0, 14, 1, l.IE, kDscIE);
  else
    Gerador.wCampo(T::tcStr, p + "15", "IE", 2, 14, 0, SomenteNumeros(l.IE), kDscIE);
}

}  // namespace

void TNFeW::GerarRetirada() {
  const TRetirada& r = NFe.Retirada;
  // The street decides whether the place exists: a pick-up address with other fields filled but no
  // xLgr is not written.
  if (Trim(r.xLgr).empty()) return;
  std::string xUF, xMun;
  int cMun = 0;
  // the pick-up place follows the issuer's country, not its own
  AjustarMunicipioUF(xUF, xMun, cMun, NFe.Emit.EnderEmit.cPais, r.UF, r.xMun, r.cMun);
  Gerador.wGrupo("retirada", "F01");
  GerarLocal(Gerador, r, 'F', cMun, xMun, xUF);
  Gerador.wGrupo("/retirada");
}

void TNFeW::GerarEntrega() {
  const TEntrega& e = NFe.Entrega;
  if (Trim(e.xLgr).empty()) return;
  Gerador.wGrupo("entrega", "G01");
  // Unlike retirada, the municipality and state are passed as stored, without AjustarMunicipioUF,
  // so no "EXTERIOR" values are substituted and no missing code is looked up.
  GerarLocal(Gerador, e, 'G', e.cMun, e.xMun, e.UF);
  Gerador.wGrupo("/entrega");
}

void TNFeW::GerarAutXML() {
  const TautXMLCollection& aut = NFe.autXML;
  for (const TautXMLCollectionItem& item : aut) {
    Gerador.wGrupo("autXML", "G50");
    Gerador.wCampoCNPJCPF("G51", "G52", item.CNPJCPF, true, true);
    Gerador.wGrupo("/autXML");
  }
  // Eleven or more entries raise the alert, but they have been written by then.
  if (aut.Count() > 10) Gerador.wAlerta("G50", "autXML", "", std::string(kMaximo) + "10");
}

// ---------------------------------------------------------------------------------------------
// Closing groups
// ---------------------------------------------------------------------------------------------

void TNFeW::GerarInfIntermed() {
  const TinfIntermed& i = NFe.infIntermed;
  // One of the two fields is enough to open the group, and both are then required, so a
  // half-filled intermediary raises an alert for the other field.
  if (Trim(i.CNPJ).empty() && Trim(i.idCadIntTran).empty()) return;
  Gerador.wGrupo("infIntermed", "YB01");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "YB02", "CNPJ", 14, 14, 1, i.CNPJ,
                 "CNPJ do Intermediador da Transação");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "YB03", "idCadIntTran", 2, 60, 1, i.idCadIntTran,
                 "Nome do usuário ou identificação do perfil do vendedor no site do "
                 "intermediador");
  Gerador.wGrupo("/infIntermed");
}

void TNFeW::GerarInfAdic() {
  const TInfAdic& a = NFe.InfAdic;
  // Covers the five sources that the group is built from, so that an empty infAdic is never
  // written. A new kind of content has to be added to this test too, or it would be lost whenever
  // it stands alone.
  if (Trim(a.infAdFisco).empty() && Trim(a.infCpl).empty() && a.obsCont.Count() == 0 &&
      a.obsFisco.Count() == 0 && a.procRef.Count() == 0)
    return;
  Gerador.wGrupo("infAdic", "Z01");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco,
                 "Informações adicionais de interesse do Fisco");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "Z03", "infCpl", 1, 5000, 0, a.infCpl,
                 "Informações complementares de interesse do contribuinte");
  GerarObsCont();
  GerarObsFisco();
  GerarProcRef();
  Gerador.wGrupo("/infAdic");
}

namespace {

// Opens obsCont/obsFisco with its xCampo as a properly escaped attribute value and checks it.
template <typename TObs>
void GerarObs(TGerador& Gerador, const TObs& obs, const std::string& grupo, const char* IDGrupo,
              const char* IDCampo, const char* IDTexto, const std::string& xCampo) {
  // The attribute is part of the group name given to wGrupo, so a quote or "<" in the field name
  // would break the tag unless it is escaped here.
  Gerador.wGrupo(grupo + " xCampo=\"" + CodificarEntidadesXML(xCampo) + "\"", IDGrupo);
  const std::string aparado = Trim(obs.xCampo);
  // Counted in characters, not bytes: "Observação" is 10 characters although it takes 12 bytes in
  // UTF-8. The limit applies to the name without surrounding blanks.
  if (TamanhoUTF8(aparado) > 20)
    Gerador.wAlerta(IDCampo, "xCampo", "Identificação do Campo", kTamanhoMaior);
  if (aparado.empty()) Gerador.wAlerta(IDCampo, "xCampo", "Identificação do Campo", kNenhumValor);
  Gerador.wCampo(TpcnTipoCampo::tcStr, IDTexto, "xTexto", 1, 60, 1, obs.xTexto,
                 "Conteúdo do Campo");
  // Closed by the bare name, without the attribute it was opened with; the constructor lists both
  // groups in FIgnorarTagNivel for this reason.
  Gerador.wGrupo("/" + grupo);
}

}  // namespace

void TNFeW::GerarObsCont() {
  const TobsContCollection& lista = NFe.InfAdic.obsCont;
  if (lista.Count() > 10)
    Gerador.wAlerta("Z04", "obsCont", "Observações de interesse do contribuite",
                    std::string(kMaximo) + "10");
  // ZO5 and ZO8 (letter O) are the identifiers these alerts have always carried
  for (const TobsContCollectionItem& obs : lista)
    GerarObs(Gerador, obs, "obsCont", "Z04", "ZO5", "Z06", obs.xCampo);
}

void TNFeW::GerarObsFisco() {
  const TobsFiscoCollection& lista = NFe.InfAdic.obsFisco;
  if (lista.Count() > 10)
    Gerador.wAlerta("Z07", "obsFisco", "Observações de interesse do fisco",
                    std::string(kMaximo) + "10");
  for (const TobsFiscoCollectionItem& obs : lista)
    GerarObs(Gerador, obs, "obsFisco", "Z07", "ZO8", "Z09", Trim(obs.xCampo));
}

void TNFeW::GerarProcRef() {
  const TprocRefCollection& lista = NFe.InfAdic.procRef;
  for (const TprocRefCollectionItem& p : lista) {
    Gerador.wGrupo("procRef", "Z10");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "Z11", "nProc", 1, 60, 1, p.nProc,
                   "Identificador do processo ou ato concessório");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "Z12", "indProc", 1, 1, 1,
                   IndicadorProcessoParaCodigo(p.indProc), "Indicador da origem do processo");
    // The kind of act is written only when the process comes from ipSEFAZ; for other origins a
    // tpAto set in the model is ignored.
    if (p.indProc == TpcnIndicadorProcesso::ipSEFAZ)
      Gerador.wCampo(TpcnTipoCampo::tcStr, "Z13", "tpAto", 2, 2, 0, TipoAtoParaTexto(p.tpAto),
                     "Tipo do Ato Concessório");
    Gerador.wGrupo("/procRef");
  }
  if (lista.Count() > 100) Gerador.wAlerta("Z10", "procRef", "", std::string(kMaximo) + "100");
}

void TNFeW::GerarExporta() {
  const TExporta& e = NFe.exporta;
  using T = TpcnTipoCampo;
  // The group has the same name in both forms, but from 3.10 its elements differ and are filled
  // from other model fields. A note that sets only UFembarq and xLocEmbarq therefore gets no
  // exporta group in 4.00.
  if (VersaoMenor(3.10)) {
    if (Trim(e.UFembarq).empty() && Trim(e.xLocEmbarq).empty()) return;
    Gerador.wGrupo("exporta", "ZA01");
    Gerador.wCampo(T::tcStr, "ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, kDscEmbarque);
    if (!UFValida(e.UFembarq)) Gerador.wAlerta("ZA02", "UFEmbarq", kDscEmbarque, kInvalido);
    Gerador.wCampo(T::tcStr, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, kDscLocEmbarque);
  } else {
    // xLocDespacho is not part of the test, so a dispatch place alone does not open the group.
    if (Trim(e.UFSaidaPais).empty() && Trim(e.xLocExporta).empty()) return;
    Gerador.wGrupo("exporta", "ZA01");
    Gerador.wCampo(T::tcStr, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, kDscEmbarque);
    if (!UFValida(e.UFSaidaPais)) Gerador.wAlerta("ZA02", "UFSaidaPais", kDscEmbarque, kInvalido);
    Gerador.wCampo(T::tcStr, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, kDscLocEmbarque);
    Gerador.wCampo(T::tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
  }
  Gerador.wGrupo("/exporta");
}

void TNFeW::GerarCompra() {
  const TCompra& c = NFe.compra;
  // The three fields are optional on their own, so this test is what prevents an empty compra
  // element.
  if (Trim(c.xNEmp).empty() && Trim(c.xPed).empty() && Trim(c.xCont).empty()) return;
  Gerador.wGrupo("compra", "ZB01");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
  Gerador.wGrupo("/compra");
}

void TNFeW::GerarCana() {
  const TCana& c = NFe.cana;
  using T = TpcnTipoCampo;
  // Totals and values do not open the group: quantities without a harvest, a reference, daily
  // supplies or deductions are left out.
  if (Trim(c.safra).empty() && Trim(c.ref).empty() && c.fordia.Count() == 0 && c.deduc.Count() == 0)
    return;
  Gerador.wGrupo("cana", "ZC01");
  Gerador.wCampo(T::tcStr, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
  Gerador.wCampo(T::tcStr, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
  // The daily supplies belong between the reference month and the totals, and the deductions
  // between the totals and the values, which is why these two calls stand among the fields.
  GerarForDia();
  Gerador.wCampo(T::tcDe10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
  Gerador.wCampo(T::tcDe10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
  Gerador.wCampo(T::tcDe10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
  GerarDeduc();
  Gerador.wCampo(T::tcDe2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
  Gerador.wCampo(T::tcDe2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
  Gerador.wCampo(T::tcDe2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor,
                 "Valor Líquido dos Fornecimentos");
  Gerador.wGrupo("/cana");
}

void TNFeW::GerarForDia() {
  const TForDiaCollection& lista = NFe.cana.fordia;
  // One entry for each day of a month at most, so 31 pass and 32 raise the alert. The entries are
  // written all the same.
  if (lista.Count() >= 32)
    Gerador.wAlerta("ZC04", "forDia", "Grupo de Fornecimento diário de cana",
                    std::string(kMaximo) + "31");
  for (const TForDiaCollectionItem& f : lista) {
    // The day is an attribute and not an element, so the opening text differs from the closing one
    // below.
    Gerador.wGrupo("forDia dia=\"" + std::to_string(f.dia) + "\"", "ZC04");
    Gerador.wCampo(TpcnTipoCampo::tcDe10, "ZC06", "qtde", 11, 21, 1, f.qtde, "Quantidade");
    Gerador.wGrupo("/forDia");
  }
}

void TNFeW::GerarDeduc() {
  const TDeducCollection& lista = NFe.cana.deduc;
  if (lista.Count() > 10)
    Gerador.wAlerta("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições",
                    std::string(kMaximo) + "10");
  for (const TDeducCollectionItem& d : lista) {
    Gerador.wGrupo("deduc", "ZC10");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "ZC11", "xDed", 1, 60, 1, d.xDed, "Descrição da Dedução");
    Gerador.wCampo(TpcnTipoCampo::tcDe2, "ZC12", "vDed", 1, 15, 1, d.vDed, "Valor da Dedução");
    Gerador.wGrupo("/deduc");
  }
}

void TNFeW::GerarInfRespTec() {
  const TinfRespTec& r = NFe.infRespTec;
  using T = TpcnTipoCampo;
  // The CNPJ alone decides whether the group exists; a contact without it is ignored.
  if (r.CNPJ.empty()) return;
  Gerador.wGrupo("infRespTec", "#081");
  Gerador.wCampoCNPJ("#82", r.CNPJ, 1058, true);
  Gerador.wCampo(T::tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome do Contato");
  Gerador.wCampo(T::tcStr, "#084", "email", 6, 60, 1, r.email, kDscEmail);
  Gerador.wCampo(T::tcStr, "#085", "fone", 7, 12, 1, r.fone, kDscFone);
  // The identifier and the hash are written as a pair, only when both the number and the code are
  // configured; with just one of them neither appears.
  if (IdCSRT != 0 && !CSRT.empty()) {
    Gerador.wCampo(T::tcInt, "#086", "idCSRT", 2, 2, 1, IdCSRT,
                   "Identificador CSRT - Código de Segurança do Responsável Técnico");
    // The hash covers the access key, so it is valid for this note only. FChaveNFe must already
    // hold the final key, including the zeros and the new check digit where GerarXml put them in.
    Gerador.wCampo(T::tcStr, "#087", "hashCSRT", 28, 28, 1, GerarHashCSRT(CSRT, FChaveNFe),
                   "Hash do CSRT - Código de Segurança do Responsável Técnico");
  }
  Gerador.wGrupo("/infRespTec");
}

void TNFeW::AjustarMunicipioUF(std::string& xUF, std::string& xMun, int& cMun, int cPais,
                               const std::string& vxUF, const std::string& vxMun, int vcMun) {
  // Fills the three outputs from the address for Brazil, or for country 0, and with fixed values
  // for any other country. The input parameters are never changed.
  if (PaisOuBrasil(cPais) == 1058) {
    xUF = vxUF;
    xMun = vxMun;
    cMun = vcMun;
  } else {
    xUF = "EX";
    xMun = "EXTERIOR";
    cMun = 9999999;
  }
  // Without this option the values stand as copied, and a missing code or name is left for the
  // callers' checks to report.
  if (!Opcoes.NormatizarMunicipios) return;
  // A missing code is looked up by name and state. The test on the name keeps a place abroad from
  // being searched as if it were a Brazilian town.
  if (cMun == 0 && xMun != "EXTERIOR") {
    // The result is stored without being examined; if it is no valid code, the
    // CodigoMunicipioValido check in the calling methods raises the alert.
    cMun = BuscarCodigoMunicipioIBGE(xMun, xUF, Opcoes.PathArquivoMunicipios);
    return;
  }
  // The opposite case: a code is known but the name is blank, so the name is found from the code.
  // xUF is handed over as well, together with the same municipality file path. The values for
  // abroad reach neither lookup, having both a code and a name.
  if (xMun.empty() && cMun != 9999999)
    BuscarMunicipioPorCodigoIBGE(cMun, xUF, xMun, Opcoes.PathArquivoMunicipios, true);
}
