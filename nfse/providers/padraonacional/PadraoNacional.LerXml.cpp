/*
 * Reads a DPS or an NFS-e of the national standard into the reader's TNFSe. LerXml parses the text
 * and chooses the path by the root element; an NFS-e is read from infNFSe first and then through
 * the DPS inside it, so both paths meet in LerInfDPS, which hands each group to its own method.
 * FpLerPrestador, set at the start of each path, tells the shared part whether the provider still
 * has to be read. The nodes passed around belong to Document(), which must stay loaded until the
 * last group is done. A missing group is skipped, and missing text reads as empty.
 */
#include "nfse/providers/padraonacional/PadraoNacional.LerXml.h"

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/tables/PaisesISO.h"
#include "platform/ZUZaUtil.h"

namespace {

using No = const TZUZaXmlNode*;

// Looks among direct children only. A null parent gives null, so lookups can be nested, as in
// Filho(Filho(v, "trib"), "gIBSCBS"), without a test at each level.
No Filho(No n, const std::string& nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }

// An absent element and an empty one both give "". Where the difference matters, as between the
// tag names of two layouts, the caller asks Filho first.
std::string Texto(No n, const std::string& nome) {
  No f = Filho(n, nome);
  return f ? Trim(f->Content()) : "";
}

// Keeps at most the last nine digits, because std::stoi throws above 2147483647: 1234567890 is
// read as 234567890. No digits at all gives 0, so these fields cannot tell a missing value from a
// zero.
int Inteiro(No n, const std::string& nome) {
  std::string d = SomenteNumeros(Texto(n, nome));
  if (d.size() > 9) d = d.substr(d.size() - 9);
  return d.empty() ? 0 : std::stoi(d);
}

// A decimal comma is accepted as well as a point, so "1,5" and "1.5" give the same value.
TDecimal Decimal(No n, const std::string& nome) {
  return LerDecimalOuZero(SubstituirTexto(Texto(n, nome), ",", "."));
}

// Unlike Filho, this needs a node that is not null; its callers return early on null before they
// use it.
std::string Atributo(No n, const std::string& nome) {
  const TZUZaXmlAttribute* a = n->Attributes().Items(nome);
  return a ? Trim(a->Content()) : "";
}

// The XML names a country by its ISO letters, such as DE, while the note keeps a numeric code.
int Pais(No n, const std::string& nome) { return SiglaISOToCodigoPais(Texto(n, nome)); }

// The name (empty when unknown) and, when missing, the state of the address's IBGE code.
void NomeDoMunicipio(TEndereco& E) {
  std::string uf, nome;
  // A code that is no number is looked up as 0 instead of stopping the reading.
  int codigo = static_cast<int>(LerNumeroInteiro(E.CodigoMunicipio, false).value_or(0));
  BuscarMunicipioPorCodigoIBGE(codigo, uf, nome);
  // The name is replaced in any case, the state only when none was read. The issuer's enderNac
  // brings its own UF, which stays; a party's endNac is read without one and takes the state of
  // the code.
  E.xMunicipio = nome;
  if (E.UF.empty()) E.UF = uf;
}

// A foreign address's postcode, city and region, then the street part shared by every address.
void LerExteriorELogradouro(No end, TEndereco& E) {
  // Overwrites the postcode, city and state, so the caller has to read the national part before
  // calling this. Without endExt those three keep what the caller put there.
  if (No ext = Filho(end, "endExt")) {
    E.CEP = Texto(ext, "cEndPost");
    E.xMunicipio = Texto(ext, "xCidade");
    E.UF = Texto(ext, "xEstProvReg");
  }
  // The street fields are children of the address itself, beside endNac or endExt and not inside
  // them, so they are read the same way for both.
  E.Endereco = Texto(end, "xLgr");
  E.Numero = Texto(end, "nro");
  E.Complemento = Texto(end, "xCpl");
  E.Bairro = Texto(end, "xBairro");
}

}  // namespace

bool TNFSeR_PadraoNacional::LerXml() {
  // Thrown before anything is cleared, so the note and the alerts of an earlier reading are still
  // there.
  if (Arquivo.empty()) throw EZEVaVArException("Arquivo xml não carregado.");
  ListaDeAlertas.clear();
  Arquivo = NormalizarEntidades(Arquivo);
  Document().Clear();
  Document().LoadFromXml(Arquivo);
  No raiz = Document().Root();
  if (!raiz) throw EZEVaVArException("Arquivo xml vazio.");
  // The element says what the document is, not a text somewhere inside it; an event or a
  // request read as a DPS would give an empty note.
  const std::string nome = raiz->LocalName();
  // Checked before the note is cleared, so a refused document leaves the note as it was.
  if (nome != "NFSe" && nome != "DPS")
    throw EZEVaVArException("O XML não é uma DPS nem uma NFS-e do padrão nacional: <" + nome +
                            ">.");
  tpXML = nome == "NFSe" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  // Needed before each reading: groups absent from the XML are not touched by the methods below,
  // and the document lists are appended to, so a second reading would otherwise mix two notes.
  NFSe().Clear();
  bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // From here on every node pointer is invalid. The methods copy text and numbers into the note
  // and keep no pointer.
  Document().Clear();
  return ok;
}

// The flag is set on each reading, not once, as one reader may get a DPS after an NFS-e. A root
// without infNFSe still returns true and leaves the note empty.
bool TNFSeR_PadraoNacional::LerXmlNfse(No ANode) {
  FpLerPrestador = false;
  if (ANode) LerInfNFSe(Filho(ANode, "infNFSe"));
  return true;
}

// Here the provider is read from prest, the only place a DPS gives it. As with an NFS-e, a missing
// infDPS is no error.
bool TNFSeR_PadraoNacional::LerXmlRps(No ANode) {
  FpLerPrestador = true;
  if (ANode) LerInfDPS(Filho(ANode, "infDPS"));
  return true;
}

// Fills what the national service added to the note, then goes on to the DPS it was made from.
// Null is accepted, as the caller passes on the lookup's result untested.
void TNFSeR_PadraoNacional::LerInfNFSe(No inf) {
  if (!inf) return;
  TNFSe& n = NFSe();
  TinfNFSe& N = n.infNFSe;
  N.ID = Atributo(inf, "Id");
  N.xLocEmi = Texto(inf, "xLocEmi");
  N.xLocPrestacao = Texto(inf, "xLocPrestacao");
  N.nNFSe = Texto(inf, "nNFSe");
  N.cLocIncid = Inteiro(inf, "cLocIncid");
  N.xLocIncid = Texto(inf, "xLocIncid");
  N.xTribNac = Texto(inf, "xTribNac");
  N.xTribMun = Texto(inf, "xTribMun");
  N.xNBS = Texto(inf, "xNBS");
  N.verAplic = Texto(inf, "verAplic");
  Converter(N.ambGer, inf, "ambGer", StrToAmbGer);
  Converter(N.tpEmis, inf, "tpEmis", StrToTpEmis);
  Converter(N.procEmi, inf, "procEmi", StrToProcEmi);
  N.cStat = Inteiro(inf, "cStat");
  N.dhProc = ObterConteudo(Filho(inf, "dhProc"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  N.nDFSe = Texto(inf, "nDFSe");
  // Has to fill the provider from emit, because the DPS read further down is told to leave that
  // party alone.
  LerEmitente(Filho(inf, "emit"));
  LerValoresNFSe(Filho(inf, "valores"));
  // Must follow LerValoresNFSe, which sets this field without a test, to "" if need be. Here it is
  // replaced only when the element exists, so a text found in valores is not lost.
  if (No o = Filho(inf, "xOutInf")) n.OutrasInformacoes = Trim(o->Content());  // its place in 1.01
  if (No dps = Filho(inf, "DPS")) LerInfDPS(Filho(dps, "infDPS"));
  // The note's own number and code come from the NFS-e; the DPS number stays in IdentificacaoRps
  // and its Id in InfID.ID. The code is the whole Id attribute, with nothing cut off.
  n.Numero = N.nNFSe;
  n.CodigoVerificacao = N.ID;
}

// Reads the issuer once and stores it twice: in infNFSe.emit, as part of the NFS-e, and in
// Prestador, where code that handles a DPS also finds the provider.
void TNFSeR_PadraoNacional::LerEmitente(No emit) {
  if (!emit) return;
  TDadosPessoa& e = NFSe().infNFSe.emit;
  e.Identificacao.CpfCnpj = ObterCNPJCPF(emit);
  e.Identificacao.InscricaoMunicipal = Texto(emit, "IM");
  e.RazaoSocial = Texto(emit, "xNome");
  e.NomeFantasia = Texto(emit, "xFant");
  // This address is flat: street, cMun, UF and CEP all stand in enderNac, so the reader of a
  // party's end, with its endNac level, does not fit.
  if (No end = Filho(emit, "enderNac")) {
    e.Endereco.Endereco = Texto(end, "xLgr");
    e.Endereco.Numero = Texto(end, "nro");
    e.Endereco.Complemento = Texto(end, "xCpl");
    e.Endereco.Bairro = Texto(end, "xBairro");
    e.Endereco.CodigoMunicipio = Texto(end, "cMun");
    e.Endereco.UF = Texto(end, "UF");
    e.Endereco.CEP = Texto(end, "CEP");
    NomeDoMunicipio(e.Endereco);
  }
  e.Contato.Telefone = Texto(emit, "fone");
  e.Contato.Email = Texto(emit, "email");

  // Copied after the municipality lookup, so that the provider gets the city name too. A field
  // added to the issuer above has to be added here as well, or the provider lacks it.
  TDadosPrestador& p = NFSe().Prestador;
  p.IdentificacaoPrestador.CpfCnpj = e.Identificacao.CpfCnpj;
  p.IdentificacaoPrestador.InscricaoMunicipal = e.Identificacao.InscricaoMunicipal;
  p.RazaoSocial = e.RazaoSocial;
  p.NomeFantasia = e.NomeFantasia;
  p.Endereco.Endereco = e.Endereco.Endereco;
  p.Endereco.Numero = e.Endereco.Numero;
  p.Endereco.Complemento = e.Endereco.Complemento;
  p.Endereco.Bairro = e.Endereco.Bairro;
  p.Endereco.CodigoMunicipio = e.Endereco.CodigoMunicipio;
  p.Endereco.xMunicipio = e.Endereco.xMunicipio;
  p.Endereco.UF = e.Endereco.UF;
  p.Endereco.CEP = e.Endereco.CEP;
  p.Contato.Telefone = e.Contato.Telefone;
  p.Contato.Email = e.Contato.Email;
}

void TNFSeR_PadraoNacional::LerValoresNFSe(No v) {
  if (!v) return;
  TValoresNfse& x = NFSe().infNFSe.valores;
  x.vCalcDR = Decimal(v, "vCalcDR");
  x.tpBM = Texto(v, "tpBM");
  x.vCalcBM = Decimal(v, "vCalcBM");
  x.BaseCalculo = Decimal(v, "vBC");
  x.Aliquota = Decimal(v, "pAliqAplic");
  x.ValorIss = Decimal(v, "vISSQN");
  x.vTotalRet = Decimal(v, "vTotalRet");
  x.ValorLiquidoNfse = Decimal(v, "vLiq");
  // In this layout position the text belongs to valores; LerInfNFSe looks for the other position
  // afterwards.
  NFSe().OutrasInformacoes = Texto(v, "xOutInf");
}

// Shared by both document kinds, so whatever is set here also applies to an NFS-e and must not
// undo what LerInfNFSe has read before it.
void TNFSeR_PadraoNacional::LerInfDPS(No inf) {
  if (!inf) return;
  TNFSe& n = NFSe();
  n.InfID.ID = Atributo(inf, "Id");
  n.DataEmissao = ObterConteudo(Filho(inf, "dhEmi"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  n.verAplic = Texto(inf, "verAplic");
  n.IdentificacaoRps.Serie = Texto(inf, "serie");
  n.IdentificacaoRps.Numero = Texto(inf, "nDPS");
  n.Competencia = ObterConteudo(Filho(inf, "dCompet"), TZUZaTipoCampo::tcDat).AsDateTime();
  Converter(n.tpEmit, inf, "tpEmit", StrToTpEmit);
  // Kept apart from the provider's address, since in an NFS-e that address comes from emit.
  n.cLocEmi = Texto(inf, "cLocEmi");
  if (No s = Filho(inf, "subst")) {
    n.subst.chSubstda = Texto(s, "chSubstda");
    Converter(n.subst.cMotivo, s, "cMotivo", StrToCMotivo);
    n.subst.xMotivo = Texto(s, "xMotivo");
  }
  if (No p = Filho(inf, "prest")) {
    // In an NFS-e the party comes from emit; its tax regime only the DPS gives.
    if (FpLerPrestador)
      LerParte(p, n.Prestador.IdentificacaoPrestador, n.Prestador.RazaoSocial, n.Prestador.Endereco,
               n.Prestador.Contato, true);
    // Outside the test of FpLerPrestador on purpose: emit has no tax regime, so an NFS-e needs
    // this part too.
    if (No r = Filho(p, "regTrib")) {
      Converter(n.OptanteSN, r, "opSimpNac", StrToOptanteSN);
      Converter(n.RegimeApuracaoSN, r, "regApTribSN", StrToRegimeApuracaoSN);
      // This conversion is a method of the provider object and not a free function like the
      // others, hence the lambda that captures this.
      Converter(n.RegimeEspecialTributacao, r, "regEspTrib",
                [this](bool& ok, const std::string& c) {
                  return FpAOwner->StrToRegimeEspecialTributacao(ok, c);
                });
    }
  }
  if (No t = Filho(inf, "toma"))
    LerParte(t, n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial, n.Tomador.Endereco,
             n.Tomador.Contato, true);
  if (No t = Filho(inf, "interm"))
    LerParte(t, n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
             n.Intermediario.Endereco, n.Intermediario.Contato, true);
  // Called without a test, as each of these three returns at once on a null node.
  LerServico(Filho(inf, "serv"));
  LerValores(Filho(inf, "valores"));
  LerIBSCBS(Filho(inf, "IBSCBS"));
}

void TNFSeR_PadraoNacional::LerParte(No p, TIdentificacao& I, std::string& ARazao, TEndereco& E,
                                     TContato& C, bool ABuscarMunicipio) {
  // The NIF is read only when there is neither CNPJ nor CPF, the same order of choice the writer
  // follows.
  I.CpfCnpj = ObterCNPJCPF(p);
  if (I.CpfCnpj.empty()) I.Nif = Texto(p, "NIF");
  I.CAEPF = Texto(p, "CAEPF");
  I.InscricaoMunicipal = Texto(p, "IM");
  ARazao = Texto(p, "xNome");
  if (No end = Filho(p, "end")) {
    // National data first, then the country, then the shared part, which may replace the postcode.
    // A German taker ends with the code for DE in CodigoPais, 10115 in CEP and Berlin in both
    // xMunicipio and UF.
    if (No nac = Filho(end, "endNac")) {
      E.CodigoMunicipio = Texto(nac, "cMun");
      E.CEP = Texto(nac, "CEP");
      // With false, as for the supplier of a deduction document, the city name and the state are
      // not looked up; the municipality code is kept either way.
      if (ABuscarMunicipio) NomeDoMunicipio(E);
    }
    if (No ext = Filho(end, "endExt")) E.CodigoPais = Pais(ext, "cPais");
    LerExteriorELogradouro(end, E);
  }
  C.Telefone = Texto(p, "fone");
  C.Email = Texto(p, "email");
}

// For a work, an event or a property the CEP stands directly in the address, without endNac and
// without a municipality code. A foreign address then replaces it with cEndPost. Null leaves the
// address as it is.
void TNFSeR_PadraoNacional::LerEnderecoLocal(No end, TEndereco& E) {
  if (!end) return;
  E.CEP = Texto(end, "CEP");
  LerExteriorELogradouro(end, E);
}

void TNFSeR_PadraoNacional::LerServico(No serv) {
  if (!serv) return;
  TDadosServico& s = NFSe().Servico;
  if (No l = Filho(serv, "locPrest")) {
    s.CodigoMunicipio = Texto(l, "cLocPrestacao");
    s.CodigoPais = Pais(l, "cPaisPrestacao");
  }
  if (No c = Filho(serv, "cServ")) {
    // The national code is kept as text, so a leading zero survives: 010101 does not turn into
    // 10101.
    s.ItemListaServico = Texto(c, "cTribNac");
    s.CodigoTributacaoMunicipio = Texto(c, "cTribMun");
    s.Discriminacao = Texto(c, "xDescServ");
    s.CodigoNBS = Texto(c, "cNBS");
    s.CodigoInterContr = Texto(c, "cIntContrib");
  }
  if (No c = Filho(serv, "comExt")) {
    TComExterior& x = s.comExt;
    Converter(x.mdPrestacao, c, "mdPrestacao", StrToMdPrestacao);
    Converter(x.vincPrest, c, "vincPrest", StrToVincPrest);
    x.tpMoeda = Inteiro(c, "tpMoeda");
    x.vServMoeda = Decimal(c, "vServMoeda");
    Converter(x.mecAFComexP, c, "mecAFComexP", StrToMecAFComexP);
    Converter(x.mecAFComexT, c, "mecAFComexT", StrToMecAFComexT);
    Converter(x.movTempBens, c, "movTempBens", StrToMovTempBens);
    x.nDI = Texto(c, "nDI");
    x.nRE = Texto(c, "nRE");
    x.mdic = Inteiro(c, "mdic");
  }
  if (No c = Filho(serv, "lsadppu")) {
    Converter(s.Locacao.categ, c, "categ", StrToCateg);
    Converter(s.Locacao.objeto, c, "objeto", StrToObjeto);
    s.Locacao.extensao = Texto(c, "extensao");
    s.Locacao.nPostes = Inteiro(c, "nPostes");
  }
  if (No c = Filho(serv, "obra")) {
    // The work is stored in the note itself, not in the service like the other groups under serv.
    TDadosConstrucaoCivil& o = NFSe().ConstrucaoCivil;
    o.CodigoObra = Texto(c, "cObra");
    o.inscImobFisc = Texto(c, "inscImobFisc");
    LerEnderecoLocal(Filho(c, "end"), o.Endereco);
  }
  if (No c = Filho(serv, "atvEvento")) {
    TEvento& e = s.Evento;
    e.desc = Filho(c, "desc") ? Texto(c, "desc") : Texto(c, "xNome");  // 1.00, 1.01
    e.dtIni = ObterConteudo(Filho(c, "dtIni"), TZUZaTipoCampo::tcDat).AsDateTime();
    e.dtFim = ObterConteudo(Filho(c, "dtFim"), TZUZaTipoCampo::tcDat).AsDateTime();
    // The choice goes by the presence of the id element, not by its content: an empty id is taken
    // as it is and idAtvEvt is not consulted.
    e.id = Filho(c, "id") ? Texto(c, "id") : Texto(c, "idAtvEvt");
    LerEnderecoLocal(Filho(c, "end"), e.Endereco);
  }
  if (No c = Filho(serv, "explRod")) {
    TExplRod& r = s.ExplRod;
    Converter(r.categVeic, c, "categVeic", StrToCategVeic);
    r.nEixos = Inteiro(c, "nEixos");
    // Only "2" means double; any other text, or none, is read as simple.
    r.rodagem = Texto(c, "rodagem") == "2" ? Trodagem::trDupla : Trodagem::trSimples;
    r.sentido = Texto(c, "sentido");
    r.placa = Texto(c, "placa");
    r.codAcessoPed = Texto(c, "codAcessoPed");
    r.codContrato = Texto(c, "codContrato");
  }
  if (No c = Filho(serv, "infoCompl")) {
    s.infoCompl.idDocTec = Texto(c, "idDocTec");
    s.infoCompl.docRef = Texto(c, "docRef");
    s.infoCompl.xInfComp = Texto(c, "xInfComp");
  }
}

// Reads the amounts of the DPS, what was asked for. The amounts the service worked out are kept
// apart, in infNFSe.valores.
void TNFSeR_PadraoNacional::LerValores(No v) {
  if (!v) return;
  TValores& V = NFSe().Servico.Valores;
  if (No g = Filho(v, "vServPrest")) {
    V.ValorRecebido = Decimal(g, "vReceb");
    V.ValorServicos = Decimal(g, "vServ");
  }
  if (No g = Filho(v, "vDescCondIncond")) {
    V.DescontoIncondicionado = Decimal(g, "vDescIncond");
    V.DescontoCondicionado = Decimal(g, "vDescCond");
  }
  if (No g = Filho(v, "vDedRed")) {
    // Rate and value are both taken when present, although the writer puts out only the rate when
    // it has one.
    V.AliquotaDeducoes = Decimal(g, "pDR");
    V.ValorDeducoes = Decimal(g, "vDR");
    // Here documentos is one container with a docDedRed for each document; every one becomes a new
    // item at the end of the list, in the order of the XML.
    if (No docs = Filho(g, "documentos"))
      for (No d : docs->Childrens().FindAllAnyNs("docDedRed")) LerDocDedRed(d, V.DocDeducao.New());
  }
  if (No t = Filho(v, "trib")) {
    LerTribMun(Filho(t, "tribMun"));
    LerTribFed(Filho(t, "tribFed"));
    LerTotTrib(Filho(t, "totTrib"));
  }
}

// The ways to name a document (keys, municipal note, older note or plain number) are all tried and
// none excludes another; those absent stay empty. Nothing records which one was used, so it shows
// only in the field that is filled.
void TNFSeR_PadraoNacional::LerDocDedRed(No d, TDocDeducaoCollectionItem& D) {
  D.chNFSe = Texto(d, "chNFSe");
  D.chNFe = Texto(d, "chNFe");
  if (No m = Filho(d, "NFSeMun")) {
    D.NFSeMun.cMunNFSeMun = Texto(m, "cMunNFSeMun");
    D.NFSeMun.nNFSeMun = Texto(m, "nNFSeMun");
    D.NFSeMun.cVerifNFSeMun = Texto(m, "cVerifNFSeMun");
  }
  if (No m = Filho(d, "NFNFS")) {
    D.NFNFS.nNFS = Texto(m, "nNFS");
    D.NFNFS.modNFS = Texto(m, "modNFS");
    D.NFNFS.serieNFS = Texto(m, "serieNFS");
  }
  D.nDocFisc = Texto(d, "nDocFisc");
  D.nDoc = Texto(d, "nDoc");
  Converter(D.tpDedRed, d, "tpDedRed", StrToTpDedRed);
  D.xDescOutDed = Texto(d, "xDescOutDed");
  D.dtEmiDoc = ObterConteudo(Filho(d, "dtEmiDoc"), TZUZaTipoCampo::tcDat).AsDateTime();
  D.vDedutivelRedutivel = Decimal(d, "vDedutivelRedutivel");
  D.vDeducaoReducao = Decimal(d, "vDeducaoReducao");
  if (No f = Filho(d, "fornec"))
    LerParte(f, D.fornec.Identificacao, D.fornec.RazaoSocial, D.fornec.Endereco, D.fornec.Contato,
             false);
}

void TNFSeR_PadraoNacional::LerTribMun(No t) {
  if (!t) return;
  TtribMun& m = NFSe().Servico.Valores.tribMun;
  Converter(m.tribISSQN, t, "tribISSQN", StrToTribISSQN);
  m.cPaisResult = Pais(t, "cPaisResult");
  // Reduction by value and by percentage are read side by side; the absent one becomes zero. The
  // writer gives a percentage of 0.00 when no value is set, and that reads back as zero in both.
  if (No bm = Filho(t, "BM")) {
    Converter(m.tpBM, bm, "tpBM", StrToTpBM);
    m.nBM = Texto(bm, "nBM");
    m.vRedBCBM = Decimal(bm, "vRedBCBM");
    m.pRedBCBM = Decimal(bm, "pRedBCBM");
  }
  if (No s = Filho(t, "exigSusp")) {
    Converter(m.tpSusp, s, "tpSusp", StrToTpSusp);
    m.nProcesso = Texto(s, "nProcesso");
  }
  Converter(m.tpImunidade, t, "tpImunidade", StrToTpImunidade);
  m.pAliq = Decimal(t, "pAliq");
  Converter(m.tpRetISSQN, t, "tpRetISSQN", StrToTpRetISSQN);
}

void TNFSeR_PadraoNacional::LerTribFed(No t) {
  if (!t) return;
  TtribFed& f = NFSe().Servico.Valores.tribFed;
  if (No p = Filho(t, "piscofins")) {
    Converter(f.CST, p, "CST", StrToCST);
    f.vBCPisCofins = Decimal(p, "vBCPisCofins");
    f.pAliqPis = Decimal(p, "pAliqPis");
    f.pAliqCofins = Decimal(p, "pAliqCofins");
    f.vPis = Decimal(p, "vPis");
    f.vCofins = Decimal(p, "vCofins");
    Converter(f.tpRetPisCofins, p, "tpRetPisCofins", StrToTpRetPisCofins);
  }
  // The retentions are children of tribFed itself, not of piscofins, so they are read even when
  // that group is missing.
  f.vRetCP = Decimal(t, "vRetCP");
  f.vRetIRRF = Decimal(t, "vRetIRRF");
  f.vRetCSLL = Decimal(t, "vRetCSLL");
}

void TNFSeR_PadraoNacional::LerTotTrib(No t) {
  if (!t) return;
  TtotTrib& x = NFSe().Servico.Valores.totTrib;
  // The layout offers amounts, percentages, an indicator or the Simples percentage. Each form is
  // looked for on its own, and the fields of an absent group are left alone.
  if (No v = Filho(t, "vTotTrib")) {
    x.vTotTribFed = Decimal(v, "vTotTribFed");
    x.vTotTribEst = Decimal(v, "vTotTribEst");
    x.vTotTribMun = Decimal(v, "vTotTribMun");
  }
  if (No p = Filho(t, "pTotTrib")) {
    x.pTotTribFed = Decimal(p, "pTotTribFed");
    x.pTotTribEst = Decimal(p, "pTotTribEst");
    x.pTotTribMun = Decimal(p, "pTotTribMun");
  }
  Converter(x.indTotTrib, t, "indTotTrib", StrToIndTotTrib);
  // Comes after the indicator's conversion so that the line below has the last word. With
  // pTotTribSN 6.00 and no indTotTrib, the note ends with 6.00 and indSim, and writing it again
  // gives the same element. An empty totTrib does not trigger that rule.
  x.pTotTribSN = Decimal(t, "pTotTribSN");
  // The Simples percentage stands in the place of the indicator: the writer wrote it for indSim.
  if (!Filho(t, "indTotTrib") && Filho(t, "pTotTribSN")) x.indTotTrib = TindTotTrib::indSim;
}

// The codes of this group are kept as text, not turned into enumerations, so a code unknown to the
// program passes through unchanged.
void TNFSeR_PadraoNacional::LerIBSCBS(No g) {
  if (!g) return;
  TIBSCBS& x = NFSe().IBSCBS;
  x.finNFSe = Texto(g, "finNFSe");
  x.indFinal = Texto(g, "indFinal");
  x.cIndOp = Texto(g, "cIndOp");
  x.tpOper = Texto(g, "tpOper");
  if (No r = Filho(g, "gRefNFSe"))
    for (No k : r->Childrens().FindAllAnyNs("refNFSe")) x.refNFSe.push_back(Trim(k->Content()));
  x.tpEnteGov = Texto(g, "tpEnteGov");
  x.indDest = Texto(g, "indDest");
  if (No d = Filho(g, "dest"))
    LerParte(d, x.dest.Identificacao, x.dest.RazaoSocial, x.dest.Endereco, x.dest.Contato, true);
  if (No i = Filho(g, "imovel")) {
    x.imovel.inscImobFisc = Texto(i, "inscImobFisc");
    x.imovel.cCIB = Texto(i, "cCIB");
    LerEnderecoLocal(Filho(i, "end"), x.imovel.Endereco);
  }
  // May be null. Both lookups that start from it then give null too, and the method ends without
  // reading documents or taxes.
  No v = Filho(g, "valores");
  if (No ree = Filho(v, "gReeRepRes"))
    for (No d : ree->Childrens().FindAllAnyNs("documentos")) {
      // Each documentos element is one document here, unlike in the deductions, where the same
      // name is the container around them.
      TDocReeRepResCollectionItem& D = x.documentos.New();
      if (No k = Filho(d, "dFeNacional")) {
        D.tipoChaveDFe = Texto(k, "tipoChaveDFe");
        D.xTipoChaveDFe = Texto(k, "xTipoChaveDFe");
        D.chaveDFe = Texto(k, "chaveDFe");
      }
      if (No f = Filho(d, "docFiscalOutro")) {
        D.cMunDocFiscal = Texto(f, "cMunDocFiscal");
        D.nDocFiscal = Texto(f, "nDocFiscal");
        D.xDocFiscal = Texto(f, "xDocFiscal");
      }
      if (No o = Filho(d, "docOutro")) {
        D.nDoc = Texto(o, "nDoc");
        D.xDoc = Texto(o, "xDoc");
      }
      if (No f = Filho(d, "fornec")) {
        // Only the supplier's identification and name are taken, so LerParte, which also reads
        // address and contact, is not used.
        D.fornec.Identificacao.CpfCnpj = ObterCNPJCPF(f);
        if (D.fornec.Identificacao.CpfCnpj.empty()) D.fornec.Identificacao.Nif = Texto(f, "NIF");
        D.fornec.RazaoSocial = Texto(f, "xNome");
      }
      D.dtEmiDoc = ObterConteudo(Filho(d, "dtEmiDoc"), TZUZaTipoCampo::tcDat).AsDateTime();
      D.dtCompDoc = ObterConteudo(Filho(d, "dtCompDoc"), TZUZaTipoCampo::tcDat).AsDateTime();
      D.tpReeRepRes = Texto(d, "tpReeRepRes");
      D.xTpReeRepRes = Texto(d, "xTpReeRepRes");
      D.vlrReeRepRes = Decimal(d, "vlrReeRepRes");
    }
  No t = Filho(Filho(v, "trib"), "gIBSCBS");
  // Ends the method when the tax group is missing. Anything to be read regardless of it has to
  // stand above this line.
  if (!t) return;
  TgIBSCBS& b = x.gIBSCBS;
  b.CST = Texto(t, "CST");
  b.cClassTrib = Texto(t, "cClassTrib");
  b.cCredPres = Texto(t, "cCredPres");
  // Regular taxation and deferral are optional; when absent, their fields stay as NFSe().Clear()
  // left them.
  if (No r = Filho(t, "gTribRegular")) {
    b.CSTReg = Texto(r, "CSTReg");
    b.cClassTribReg = Texto(r, "cClassTribReg");
  }
  if (No d = Filho(t, "gDif")) {
    b.pDifUF = Decimal(d, "pDifUF");
    b.pDifMun = Decimal(d, "pDifMun");
    b.pDifCBS = Decimal(d, "pDifCBS");
  }
}
