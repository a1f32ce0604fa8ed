/*
 * Turns the note held by NFSe() into the XML text of a DPS, left in FXml. GerarXml resets the
 * state, computes the identifier and starts a tree of nodes; EscreverInfDPS then fills it by
 * calling one method per group, and each returns its node, or null when the note has nothing for
 * it, for the parent to attach. The methods share the note, read again through NFSe(), and
 * VersaoNFSe, which decides the tags, order and groups that differ from 1.01 on. The order of the
 * calls is the order of the elements, so moving a line changes the layout produced.
 */
#include "nfse/providers/padraonacional/PadraoNacional.GravarXml.h"

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/tables/PaisesISO.h"
#include "platform/ZUZaUtil.h"

namespace {

// Filled with "0" on the left to w characters, a longer text cut to its first w.
std::string Largura(const std::string& s, int w) {
  std::string r = PreencherEsquerda(Trim(s), w, '0');
  return r.substr(0, static_cast<size_t>(w));
}

// Strictly greater, so a zero or negative amount counts as not given wherever this decides whether
// a group is written.
bool Positivo(const TDecimal& v) { return v > TDecimal(); }

}  // namespace

// Joins fixed-width pieces, so the result has 45 characters: 3 for the prefix, 7 municipality, 1
// document kind, 14 document, 5 series and 15 number. Since the widths never vary, each piece can
// be found by position.
std::string TNFSeW_PadraoNacional::IdentificadorDPS(const TNFSe& n) {
  std::string d = SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj);
  // A DPS read without the provider's address still names its municipality in cLocEmi.
  const std::string& m = Trim(n.Prestador.Endereco.CodigoMunicipio).empty()
                             ? n.cLocEmi
                             : n.Prestador.Endereco.CodigoMunicipio;
  // Eleven digits mean a CPF and give kind 1; any other length, even an empty document, gives 2. A
  // CPF is still filled to 14, so it starts with three zeros; series 1 and number 25 end the text
  // as 00001000000000000025.
  return "DPS" + Largura(m, 7) + (d.size() == 11 ? "1" : "2") + Largura(d, 14) +
         Largura(n.IdentificacaoRps.Serie, 5) + Largura(n.IdentificacaoRps.Numero, 15);
}

// Common path of the text fields. Min and Max bound the length and Ocorr tells whether the field
// is required: 1 for required, 0 for optional, as cNBS shows when it changes between versions.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::Texto(const std::string& Tag, int Min, int Max,
                                                       int Ocorr, const std::string& Valor,
                                                       const std::string& Desc) {
  return GerarCampoTexto(TZUZaTipoCampo::tcStr, "#1", Tag, Min, Max, Ocorr, Valor, Desc);
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::Dec2(const std::string& Tag, int Max, int Ocorr,
                                                      const TDecimal& Valor) {
  return GerarCampoTexto(TZUZaTipoCampo::tcDe2, "#1", Tag, 1, Max, Ocorr, Valor);
}

// Minimum and maximum are both 10, the length of a date such as 2024-01-31, so callers only choose
// whether the field is required.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::Data(const std::string& Tag, int Ocorr,
                                                      const TDateTime& Valor) {
  return GerarCampoTexto(TZUZaTipoCampo::tcDat, "#1", Tag, 10, 10, Ocorr, Valor);
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::Inteiro(const std::string& Tag, int Min, int Max,
                                                         int Ocorr, int Valor) {
  return GerarCampoTexto(TZUZaTipoCampo::tcInt, "#1", Tag, Min, Max, Ocorr, Valor);
}

// The steps depend on each other: FpVersao must be set before it becomes the versao attribute, and
// the identifier must be in the note before EscreverInfDPS copies it into infDPS. FXml and the
// alerts are cleared first, so a second call does not add to the first. The result is true
// whatever the note holds; it does not tell whether alerts were raised.
bool TNFSeW_PadraoNacional::GerarXml() {
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  FXml.clear();
  FpVersao = VersaoNFSeToStr(VersaoNFSe);
  // This writes into the note itself: an identifier that was there before is replaced by the one
  // computed from the provider, series and number.
  NFSe().InfID.ID = IdentificadorDPS(NFSe());
  No dps = Grupo("DPS");
  dps->SetAttribute("versao", FpVersao);
  dps->SetNamespace(FpAOwner->ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  // The whole body is attached before Xml() is called below, since the text is taken from the tree
  // as it stands at that moment.
  Anexar(*dps, EscreverInfDPS());
  FXml = dps->Xml() + "\n";
  return true;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverInfDPS() {
  TNFSe& n = NFSe();
  No inf = Grupo("infDPS");
  // The configuration gives the name of the attribute, not its value. With an empty name infDPS
  // carries no identifier attribute, although the note still has one.
  const std::string& id = FpAOwner->ConfigGeral().Identificador;
  if (!id.empty()) inf->SetAttribute(id, n.InfID.ID);

  Anexar(*inf, Texto("tpAmb", 1, 1, 1, ZUZaTipoAmbienteParaCodigo(Ambiente)));
  // The offset comes from the provider's UF, also when the taker or the intermediary issues the
  // DPS. A zero date becomes an empty text for a required field rather than a formatted zero date.
  // The 25 characters fit a form such as 2024-01-31T10:20:30-03:00.
  std::string dhEmi = n.DataEmissao.IsZero()
                          ? ""
                          : DataHoraComFusoDaSiglaUF(n.Prestador.Endereco.UF, n.DataEmissao);
  Anexar(*inf, Texto("dhEmi", 25, 25, 1, dhEmi, "Data de emissão"));
  Anexar(*inf, Texto("verAplic", 1, 20, 1, n.verAplic));
  // The series is written as a number here, while the identifier uses its text filled to five
  // characters. A text that cannot be read as an integer gives 0.
  int serie = static_cast<int>(LerNumeroInteiro(Trim(n.IdentificacaoRps.Serie), false).value_or(0));
  Anexar(*inf, Inteiro("serie", 1, 5, 1, serie));
  Anexar(*inf, Texto("nDPS", 1, 15, 1, n.IdentificacaoRps.Numero));
  Anexar(*inf, Data("dCompet", 1, n.Competencia));
  Anexar(*inf, Texto("tpEmit", 1, 1, 1, TpEmitToStr(n.tpEmit)));
  // The municipality follows whoever issues the DPS: taker, intermediary or, for any other tpEmit,
  // the provider. Each arm is a field of the note, so the reference stays valid while the note
  // does; an arm that built a new string would change that.
  const std::string& doEmitente =
      n.tpEmit == TtpEmit::teTomador         ? n.Tomador.Endereco.CodigoMunicipio
      : n.tpEmit == TtpEmit::teIntermediario ? n.Intermediario.Endereco.CodigoMunicipio
                                             : n.Prestador.Endereco.CodigoMunicipio;
  // The issuer's address is optional in the layout: without it, the municipality the DPS read
  // named.
  Anexar(*inf, Texto("cLocEmi", 7, 7, 1, Trim(doEmitente).empty() ? n.cLocEmi : doEmitente));
  // From here on a group depends on one key field of the note: the key of the replaced note, or
  // the name of the taker or intermediary. A taker with a document and address but no RazaoSocial
  // is left out entirely. The provider, service and values have no such condition.
  if (!n.subst.chSubstda.empty()) Anexar(*inf, EscreverSubstituicao());
  Anexar(*inf, EscreverParte(TParte::Prestador, "prest", n.Prestador.IdentificacaoPrestador,
                             n.Prestador.RazaoSocial, n.Prestador.Endereco, n.Prestador.Contato));
  if (!n.Tomador.RazaoSocial.empty())
    Anexar(*inf, EscreverParte(TParte::Tomador, "toma", n.Tomador.IdentificacaoTomador,
                               n.Tomador.RazaoSocial, n.Tomador.Endereco, n.Tomador.Contato));
  if (!n.Intermediario.RazaoSocial.empty())
    Anexar(*inf, EscreverParte(TParte::Intermediario, "interm", n.Intermediario.Identificacao,
                               n.Intermediario.RazaoSocial, n.Intermediario.Endereco,
                               n.Intermediario.Contato));
  Anexar(*inf, EscreverServico());
  Anexar(*inf, EscreverValores());
  // The comparison relies on TVersaoNFSe listing versions in ascending order. Even from 1.01 on
  // the group may be absent, because EscreverIBSCBS returns null when the note declares none of
  // its key codes.
  if (VersaoNFSe >= TVersaoNFSe::ve101) Anexar(*inf, EscreverIBSCBS());
  return inf;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverSubstituicao() {
  const TSubstituicao& s = NFSe().subst;
  No g = Grupo("subst");
  Anexar(*g, Texto("chSubstda", 1, 50, 1, s.chSubstda));
  Anexar(*g, Texto("cMotivo", 2, 2, 1, CMotivoToStr(s.cMotivo)));
  Anexar(*g, Texto("xMotivo", 15, 255, 0, s.xMotivo));
  return g;
}

// One writer for the five roles, whose differences are all decided by AParte. The recipient has no
// CAEPF or IM and its name stops at 150 instead of 300. The provider's name is optional, and only
// the provider ends with the tax regime, which EscreverRegTrib reads from the note and not from
// these parameters.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverParte(
    TParte AParte, const std::string& ATag, const TIdentificacao& I, const std::string& ARazao,
    const TEndereco& E, const TContato& C) {
  No g = Grupo(ATag);
  EscreverIdentificacao(*g, I);
  const bool destinatario = AParte == TParte::Destinatario;
  if (!destinatario) {
    Anexar(*g, Texto("CAEPF", 1, 14, 0, I.CAEPF));
    Anexar(*g, Texto("IM", 1, 15, 0, I.InscricaoMunicipal));
  }
  Anexar(*g,
         Texto("xNome", 1, destinatario ? 150 : 300, AParte == TParte::Prestador ? 0 : 1, ARazao));
  Anexar(*g, EscreverEnderecoParte(AParte, E));
  Anexar(*g, Texto("fone", 6, 20, 0, C.Telefone));
  Anexar(*g, Texto("email", 1, 80, 0, C.Email));
  if (AParte == TParte::Prestador) Anexar(*g, EscreverRegTrib());
  return g;
}

// Writes exactly one identification, in order of preference: CPF or CNPJ, then the foreign NIF,
// then cNaoNIF with a fixed 0 when both are empty. A party with both a CNPJ and a NIF shows only
// the CNPJ.
void TNFSeW_PadraoNacional::EscreverIdentificacao(TZUZaXmlNoTexto& AGrupo,
                                                  const TIdentificacao& I) {
  if (!I.CpfCnpj.empty())
    Anexar(AGrupo, GerarCampoCNPJCPFTexto("#1", "#1", I.CpfCnpj, true, true));
  else if (!I.Nif.empty())
    Anexar(AGrupo, Texto("NIF", 1, 40, 1, I.Nif));
  else
    Anexar(AGrupo, Texto("cNaoNIF", 1, 1, 1, "0"));
}

// Returns null when the party has no usable address, and EscreverParte hands that result straight
// to Anexar without testing it.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverEnderecoParte(TParte AParte,
                                                                       const TEndereco& E) {
  const bool prest = AParte == TParte::Prestador;
  // The conditional covers the whole right side: the provider is judged by its street alone, the
  // others by municipality and country together. A taker with a street, no municipality and
  // country 0 gets no address; with country 0 but a municipality it does.
  if (prest ? E.Endereco.empty() : E.CodigoMunicipio.empty() && E.CodigoPais == 0) return nullptr;
  No end = Grupo("end");
  if (!E.CodigoMunicipio.empty()) {
    // A provider with a municipality but no CEP skips endNac and keeps only the street fields. For
    // the other roles endNac is written even when the CEP is empty.
    if (!prest || !E.CEP.empty()) {
      No nac = Grupo("endNac");
      Anexar(*nac, Texto("cMun", 7, 7, 1, E.CodigoMunicipio));
      Anexar(*nac, Texto("CEP", 8, 8, 1, E.CEP));
      // The node is moved into its parent, so it must be complete by now and the local variable
      // must not be used afterwards. The same holds for each AppendChild with std::move below.
      end->AppendChild(std::move(nac));
    }
  } else {
    // No municipality code means an address abroad, and here the country is part of the group.
    end->AppendChild(EscreverExterior(E, true));
  }
  EscreverLogradouro(*end, E);
  return end;
}

// The foreign address reuses the domestic fields: CEP holds the postal code, xMunicipio the city
// and UF the state or region. APais is true for the address of a party and false for the place of
// a work, event or property, which carries no country.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverExterior(const TEndereco& E, bool APais) {
  No ext = Grupo("endExt");
  if (APais) Anexar(*ext, Texto("cPais", 2, 2, 1, CodigoPaisToSiglaISO(E.CodigoPais)));
  Anexar(*ext, Texto("cEndPost", 1, 11, 1, E.CEP));
  Anexar(*ext, Texto("xCidade", 1, 60, 1, E.xMunicipio));
  Anexar(*ext, Texto("xEstProvReg", 1, 60, 1, E.UF));
  return ext;
}

// Adds the street fields directly to the address group it receives, after the part that tells
// domestic from foreign. Only the complement is optional.
void TNFSeW_PadraoNacional::EscreverLogradouro(TZUZaXmlNoTexto& AEnd, const TEndereco& E) {
  Anexar(AEnd, Texto("xLgr", 1, 255, 1, E.Endereco));
  Anexar(AEnd, Texto("nro", 1, 60, 1, E.Numero));
  Anexar(AEnd, Texto("xCpl", 1, 156, 0, E.Complemento));
  Anexar(AEnd, Texto("xBairro", 1, 60, 1, E.Bairro));
}

// Address of a place rather than of a party, used for works, events and properties. The choice
// rests on UF, not on the municipality as in EscreverEnderecoParte: an empty UF writes just the
// CEP, a filled one writes endExt.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverEnderecoLocal(const TEndereco& E) {
  No end = Grupo("end");
  if (E.UF.empty()) {
    Anexar(*end, Texto("CEP", 8, 8, 1, E.CEP));
  } else {
    end->AppendChild(EscreverExterior(E, false));
  }
  EscreverLogradouro(*end, E);
  return end;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverRegTrib() {
  TNFSe& n = NFSe();
  No g = Grupo("regTrib");
  Anexar(*g, Texto("opSimpNac", 1, 1, 1, OptanteSNToStr(n.OptanteSN),
                   "Indicador do Optante pelo Simples Nacional"));
  // The assessment regime goes out only for osnOptanteMEEPP; with any other option the value in
  // the note is ignored.
  if (n.OptanteSN == TOptanteSN::osnOptanteMEEPP)
    Anexar(*g, Texto("regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(n.RegimeApuracaoSN)));
  Anexar(*g, Texto("regEspTrib", 1, 1, 1,
                   FpAOwner->RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                   "Regime Especial de Tributação do ISSQN"));
  return g;
}

// Location and service code are always written; each group after them appears only when its own
// key field is filled, and the tests stand in the order the groups are written.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverServico() {
  TDadosServico& s = NFSe().Servico;
  No serv = Grupo("serv");
  No loc = Grupo("locPrest");
  Anexar(*loc, Texto("cLocPrestacao", 7, 7, 0, s.CodigoMunicipio));
  // Countries 0 and 1058 write no country, so locPrest then holds at most the municipality.
  if (s.CodigoPais != 0 && s.CodigoPais != 1058)
    Anexar(*loc, Texto("cPaisPrestacao", 2, 2, 0, CodigoPaisToSiglaISO(s.CodigoPais)));
  serv->AppendChild(std::move(loc));
  No c = Grupo("cServ");
  Anexar(*c, Texto("cTribNac", 6, 6, 1, s.ItemListaServico));
  Anexar(*c, Texto("cTribMun", 3, 3, 0, s.CodigoTributacaoMunicipio));
  Anexar(*c, Texto("xDescServ", 1, 2000, 1, s.Discriminacao));
  // The NBS code became required in 1.01.
  Anexar(*c,
         Texto("cNBS", 9, 9, VersaoNFSe >= TVersaoNFSe::ve101 ? 1 : 0, s.CodigoNBS, "Código NBS"));
  Anexar(*c, Texto("cIntContrib", 1, 20, 0, s.CodigoInterContr));
  serv->AppendChild(std::move(c));
  // The amount in foreign currency alone decides this group: with vServMoeda at zero, the other
  // foreign trade fields of the note are not written.
  if (Positivo(s.comExt.vServMoeda)) Anexar(*serv, EscreverComExt());
  // The lease group left the layout in 1.01.
  if (!s.Locacao.extensao.empty() && VersaoNFSe < TVersaoNFSe::ve101)
    Anexar(*serv, EscreverLocacao());
  // The work comes from the note itself, not from the service like its neighbours. An obra without
  // CodigoObra is not written even if its address is filled.
  if (!NFSe().ConstrucaoCivil.CodigoObra.empty()) Anexar(*serv, EscreverObra());
  if (!s.Evento.desc.empty()) Anexar(*serv, EscreverEvento());
  if (s.ExplRod.nEixos >= 1) Anexar(*serv, EscreverExplRod());
  // One filled field of the three is enough for the group, and inside it each is optional.
  const TinfoCompl& ic = s.infoCompl;
  if (!ic.idDocTec.empty() || !ic.docRef.empty() || !ic.xInfComp.empty())
    Anexar(*serv, EscreverInfoCompl());
  return serv;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverComExt() {
  const TComExterior& x = NFSe().Servico.comExt;
  No g = Grupo("comExt");
  Anexar(*g, Texto("mdPrestacao", 1, 1, 1, MdPrestacaoToStr(x.mdPrestacao)));
  Anexar(*g, Texto("vincPrest", 1, 1, 1, VincPrestToStr(x.vincPrest)));
  Anexar(*g, Inteiro("tpMoeda", 3, 3, 1, x.tpMoeda));
  Anexar(*g, Dec2("vServMoeda", 15, 1, x.vServMoeda));
  Anexar(*g, Texto("mecAFComexP", 2, 2, 1, MecAFComexPToStr(x.mecAFComexP)));
  Anexar(*g, Texto("mecAFComexT", 2, 2, 1, MecAFComexTToStr(x.mecAFComexT)));
  Anexar(*g, Texto("movTempBens", 1, 1, 1, MovTempBensToStr(x.movTempBens)));
  Anexar(*g, Texto("nDI", 1, 12, 0, x.nDI));
  Anexar(*g, Texto("nRE", 1, 12, 0, x.nRE));
  Anexar(*g, Inteiro("mdic", 1, 1, 1, x.mdic));
  return g;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverLocacao() {
  const TLocacao& l = NFSe().Servico.Locacao;
  No g = Grupo("lsadppu");
  Anexar(*g, Texto("categ", 1, 1, 1, CategToStr(l.categ)));
  Anexar(*g, Texto("objeto", 1, 1, 1, ObjetoToStr(l.objeto)));
  Anexar(*g, Texto("extensao", 1, 5, 1, l.extensao));
  Anexar(*g, Inteiro("nPostes", 1, 6, 1, l.nPostes));
  return g;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverObra() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  No g = Grupo("obra");
  Anexar(*g, Texto("cObra", 1, 30, 1, c.CodigoObra));
  Anexar(*g, Texto("inscImobFisc", 1, 30, 1, c.inscImobFisc));
  Anexar(*g, EscreverEnderecoLocal(c.Endereco));
  return g;
}

// From 1.01 on the same two values go out under other tags: desc becomes xNome and id becomes
// idAtvEvt.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverEvento() {
  const TEvento& e = NFSe().Servico.Evento;
  No g = Grupo("atvEvento");
  const bool v101 = VersaoNFSe >= TVersaoNFSe::ve101;
  Anexar(*g, Texto(v101 ? "xNome" : "desc", 1, 255, 1, e.desc));
  Anexar(*g, Data("dtIni", 1, e.dtIni));
  Anexar(*g, Data("dtFim", 1, e.dtFim));
  // The event is located either by its identifier or by its address; with an identifier present
  // the address is not written.
  if (!e.id.empty())
    Anexar(*g, Texto(v101 ? "idAtvEvt" : "id", 1, 30, 1, e.id));
  else
    Anexar(*g, EscreverEnderecoLocal(e.Endereco));
  return g;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverExplRod() {
  const TExplRod& r = NFSe().Servico.ExplRod;
  No g = Grupo("explRod");
  Anexar(*g, Texto("categVeic", 2, 2, 1, CategVeicToStr(r.categVeic)));
  Anexar(*g, Inteiro("nEixos", 1, 2, 1, r.nEixos));
  Anexar(*g, Texto("rodagem", 1, 1, 1, RodagemToStr(r.rodagem)));
  Anexar(*g, Texto("sentido", 1, 3, 1, r.sentido));
  Anexar(*g, Texto("placa", 7, 7, 1, r.placa));
  Anexar(*g, Texto("codAcessoPed", 10, 10, 1, r.codAcessoPed));
  Anexar(*g, Texto("codContrato", 4, 4, 1, r.codContrato));
  return g;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverInfoCompl() {
  const TinfoCompl& i = NFSe().Servico.infoCompl;
  No g = Grupo("infoCompl");
  Anexar(*g, Texto("idDocTec", 1, 40, 0, i.idDocTec));
  Anexar(*g, Texto("docRef", 1, 255, 0, i.docRef));
  Anexar(*g, Texto("xInfComp", 1, 2000, 0, i.xInfComp));
  return g;
}

// vServPrest and trib are always present, while discounts and deductions need a positive amount.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverValores() {
  TValores& v = NFSe().Servico.Valores;
  No g = Grupo("valores");
  No sp = Grupo("vServPrest");
  Anexar(*sp, Dec2("vReceb", 15, 0, v.ValorRecebido));
  Anexar(*sp, Dec2("vServ", 15, 0, v.ValorServicos));
  g->AppendChild(std::move(sp));
  // One positive discount opens the group for both; each amount inside is still optional.
  if (Positivo(v.DescontoIncondicionado) || Positivo(v.DescontoCondicionado)) {
    No d = Grupo("vDescCondIncond");
    Anexar(*d, Dec2("vDescIncond", 15, 0, v.DescontoIncondicionado));
    Anexar(*d, Dec2("vDescCond", 15, 0, v.DescontoCondicionado));
    g->AppendChild(std::move(d));
  }
  // One of the three forms the layout allows: the documents, else the rate, else the value.
  if (v.DocDeducao.Count() > 0 || Positivo(v.AliquotaDeducoes) || Positivo(v.ValorDeducoes)) {
    No d = Grupo("vDedRed");
    // The tests repeat the order of the outer condition, so the last branch is reached only with a
    // positive ValorDeducoes. With documents and a 10% rate both filled, only the documents are
    // written.
    if (v.DocDeducao.Count() > 0) {
      No docs = Grupo("documentos");
      for (const TDocDeducaoCollectionItem& i : v.DocDeducao) Anexar(*docs, EscreverDocDedRed(i));
      // The limit only raises an alert: with 1001 documents all 1001 are already in the group.
      if (v.DocDeducao.Count() > 1000)
        GerarAlerta("#1", "docDedRed", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo 1000");
      d->AppendChild(std::move(docs));
    } else if (Positivo(v.AliquotaDeducoes)) {
      Anexar(*d, Dec2("pDR", 5, 1, v.AliquotaDeducoes));
    } else {
      Anexar(*d, Dec2("vDR", 15, 1, v.ValorDeducoes));
    }
    g->AppendChild(std::move(d));
  }
  No trib = Grupo("trib");
  Anexar(*trib, EscreverTribMun());
  Anexar(*trib, EscreverTribFed());
  Anexar(*trib, EscreverTotTrib());
  g->AppendChild(std::move(trib));
  return g;
}

// Names the document by the first reference filled, from the national key down to a plain number,
// and ignores the rest: with both chNFSe and chNFe, only chNFSe appears. With none filled the
// group goes on directly to the kind of deduction.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverDocDedRed(
    const TDocDeducaoCollectionItem& D) {
  No g = Grupo("docDedRed");
  if (!D.chNFSe.empty()) {
    Anexar(*g, Texto("chNFSe", 50, 50, 1, D.chNFSe));
  } else if (!D.chNFe.empty()) {
    Anexar(*g, Texto("chNFe", 44, 44, 1, D.chNFe));
  } else if (!D.NFSeMun.cMunNFSeMun.empty()) {
    No m = Grupo("NFSeMun");
    Anexar(*m, Texto("cMunNFSeMun", 7, 7, 1, D.NFSeMun.cMunNFSeMun));
    Anexar(*m, Texto("nNFSeMun", 15, 15, 1, D.NFSeMun.nNFSeMun));
    Anexar(*m, Texto("cVerifNFSeMun", 1, 9, 1, D.NFSeMun.cVerifNFSeMun));
    g->AppendChild(std::move(m));
  } else if (!D.NFNFS.nNFS.empty()) {
    No m = Grupo("NFNFS");
    Anexar(*m, Texto("nNFS", 7, 7, 1, D.NFNFS.nNFS));
    Anexar(*m, Texto("modNFS", 15, 15, 1, D.NFNFS.modNFS));
    Anexar(*m, Texto("serieNFS", 1, 15, 1, D.NFNFS.serieNFS));
    g->AppendChild(std::move(m));
  } else if (!D.nDocFisc.empty()) {
    Anexar(*g, Texto("nDocFisc", 1, 255, 1, D.nDocFisc));
  } else if (!D.nDoc.empty()) {
    Anexar(*g, Texto("nDoc", 1, 255, 1, D.nDoc));
  }
  Anexar(*g, Texto("tpDedRed", 1, 2, 1, TpDedRedToStr(D.tpDedRed)));
  Anexar(*g, Texto("xDescOutDed", 1, 150, 0, D.xDescOutDed));
  Anexar(*g, Data("dtEmiDoc", 1, D.dtEmiDoc));
  Anexar(*g, Dec2("vDedutivelRedutivel", 15, 1, D.vDedutivelRedutivel));
  Anexar(*g, Dec2("vDeducaoReducao", 15, 1, D.vDeducaoReducao));
  if (!D.fornec.RazaoSocial.empty())
    Anexar(*g, EscreverParte(TParte::Fornecedor, "fornec", D.fornec.Identificacao,
                             D.fornec.RazaoSocial, D.fornec.Endereco, D.fornec.Contato));
  return g;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverTribMun() {
  const TtribMun& m = NFSe().Servico.Valores.tribMun;
  No g = Grupo("tribMun");
  Anexar(*g, Texto("tribISSQN", 1, 1, 1, TribISSQNToStr(m.tribISSQN)));
  if (m.cPaisResult > 0)
    Anexar(*g, Texto("cPaisResult", 2, 2, 0, CodigoPaisToSiglaISO(m.cPaisResult)));
  // From 1.01 on the immunity and the suspension come before the benefit (which lost its type),
  // and the rate after the withholding.
  const bool v101 = VersaoNFSe >= TVersaoNFSe::ve101;
  // The three optional pieces are lambdas so that both versions share their content and differ
  // only in the order of the calls below. They capture by reference, so v101 and m must be
  // declared before them and they must not outlive this method.
  auto beneficio = [&]() -> No {
    if (m.nBM.empty()) return nullptr;
    No bm = Grupo("BM");
    if (!v101) Anexar(*bm, Texto("tpBM", 1, 1, 1, TpBMToStr(m.tpBM)));
    Anexar(*bm, Texto("nBM", 14, 14, 1, m.nBM));
    // The reduction is given by value or by percentage, never both. A positive value wins;
    // otherwise the percentage is written as required, even at zero.
    if (Positivo(m.vRedBCBM))
      Anexar(*bm, Dec2("vRedBCBM", 15, 1, m.vRedBCBM));
    else
      Anexar(*bm, Dec2("pRedBCBM", 5, 1, m.pRedBCBM));
    return bm;
  };
  auto suspensao = [&]() -> No {
    if (m.nProcesso.empty()) return nullptr;
    No s = Grupo("exigSusp");
    Anexar(*s, Texto("tpSusp", 1, 1, 1, TpSuspToStr(m.tpSusp)));
    Anexar(*s, Texto("nProcesso", 30, 30, 1, m.nProcesso));
    return s;
  };
  // The kind of immunity depends on tribISSQN, so a tpImunidade left in the note for another
  // taxation is not written.
  auto imunidade = [&]() -> No {
    if (m.tribISSQN != TtribISSQN::tiImunidade) return nullptr;
    return Texto("tpImunidade", 1, 1, 0, TpImunidadeToStr(m.tpImunidade));
  };
  if (v101) {
    Anexar(*g, imunidade());
    Anexar(*g, suspensao());
    Anexar(*g, beneficio());
    Anexar(*g, Texto("tpRetISSQN", 1, 1, 1, TpRetISSQNToStr(m.tpRetISSQN)));
    Anexar(*g, Dec2("pAliq", 3, 0, m.pAliq));
  } else {
    Anexar(*g, beneficio());
    Anexar(*g, suspensao());
    Anexar(*g, imunidade());
    Anexar(*g, Dec2("pAliq", 3, 0, m.pAliq));
    Anexar(*g, Texto("tpRetISSQN", 1, 1, 1, TpRetISSQNToStr(m.tpRetISSQN)));
  }
  return g;
}

TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverTribFed() {
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  // Any one of these five amounts opens piscofins. CST and tpRetPisCofins do not count: a note
  // with only those two filled has no tribFed, and the method returns null.
  const bool pis = Positivo(f.vBCPisCofins) || Positivo(f.pAliqPis) || Positivo(f.pAliqCofins) ||
                   Positivo(f.vPis) || Positivo(f.vCofins);
  if (!pis && !Positivo(f.vRetCP) && !Positivo(f.vRetIRRF) && !Positivo(f.vRetCSLL)) return nullptr;
  No g = Grupo("tribFed");
  if (pis) {
    No p = Grupo("piscofins");
    Anexar(*p, Texto("CST", 2, 2, 1, CSTToStr(f.CST)));
    Anexar(*p, Dec2("vBCPisCofins", 15, 0, f.vBCPisCofins));
    Anexar(*p, Dec2("pAliqPis", 5, 0, f.pAliqPis));
    Anexar(*p, Dec2("pAliqCofins", 5, 0, f.pAliqCofins));
    Anexar(*p, Dec2("vPis", 15, 0, f.vPis));
    Anexar(*p, Dec2("vCofins", 15, 0, f.vCofins));
    Anexar(*p, Texto("tpRetPisCofins", 1, 1, 1, TpRetPisCofinsToStr(f.tpRetPisCofins)));
    g->AppendChild(std::move(p));
  }
  Anexar(*g, Dec2("vRetCP", 15, 0, f.vRetCP));
  Anexar(*g, Dec2("vRetIRRF", 15, 0, f.vRetIRRF));
  Anexar(*g, Dec2("vRetCSLL", 15, 0, f.vRetCSLL));
  return g;
}

// Writes one form of the approximate tax total: amounts, else percentages, else what indTotTrib
// selects. One positive figure is enough to choose a form, and its three figures are then written
// as required: a federal 13.45 goes with a zero state and municipal amount.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverTotTrib() {
  const TtotTrib& t = NFSe().Servico.Valores.totTrib;
  No g = Grupo("totTrib");
  if (Positivo(t.vTotTribFed) || Positivo(t.vTotTribEst) || Positivo(t.vTotTribMun)) {
    No v = Grupo("vTotTrib");
    Anexar(*v, Dec2("vTotTribFed", 15, 1, t.vTotTribFed));
    Anexar(*v, Dec2("vTotTribEst", 15, 1, t.vTotTribEst));
    Anexar(*v, Dec2("vTotTribMun", 15, 1, t.vTotTribMun));
    g->AppendChild(std::move(v));
  } else if (Positivo(t.pTotTribFed) || Positivo(t.pTotTribEst) || Positivo(t.pTotTribMun)) {
    No p = Grupo("pTotTrib");
    Anexar(*p, Dec2("pTotTribFed", 5, 1, t.pTotTribFed));
    Anexar(*p, Dec2("pTotTribEst", 5, 1, t.pTotTribEst));
    Anexar(*p, Dec2("pTotTribMun", 5, 1, t.pTotTribMun));
    g->AppendChild(std::move(p));
  } else if (t.indTotTrib == TindTotTrib::indSim) {
    // With indSim only a positive pTotTribSN is written; otherwise totTrib stays without children.
    if (Positivo(t.pTotTribSN)) Anexar(*g, Dec2("pTotTribSN", 5, 1, t.pTotTribSN));
  } else {
    Anexar(*g, Texto("indTotTrib", 1, 1, 1, IndTotTribToStr(TindTotTrib::indNao)));
  }
  return g;
}

// The reform group of 1.01, written when the note declares the operation or the tax situation.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverIBSCBS() {
  const TIBSCBS& x = NFSe().IBSCBS;
  const TgIBSCBS& t = x.gIBSCBS;
  // Codes made only of spaces count as empty. The recipient, property or documents do not open the
  // group on their own: without one of these three codes they are not written.
  if (Trim(x.cIndOp).empty() && Trim(t.CST).empty() && Trim(t.cClassTrib).empty()) return nullptr;
  No g = Grupo("IBSCBS");
  Anexar(*g, Texto("finNFSe", 1, 1, 1, x.finNFSe));
  Anexar(*g, Texto("indFinal", 1, 1, 0, x.indFinal));
  Anexar(*g, Texto("cIndOp", 6, 6, 1, x.cIndOp));
  Anexar(*g, Texto("tpOper", 1, 1, 0, x.tpOper));
  if (!x.refNFSe.empty()) {
    No r = Grupo("gRefNFSe");
    for (const std::string& k : x.refNFSe) Anexar(*r, Texto("refNFSe", 50, 50, 1, k));
    // As with the deduction documents, 100 references are all written and the alert comes on top.
    if (x.refNFSe.size() > 99)
      GerarAlerta("#1", "refNFSe", "",
                  "Número de ocorrências maior que o máximo permitido - Máximo 99");
    g->AppendChild(std::move(r));
  }
  Anexar(*g, Texto("tpEnteGov", 1, 1, 0, x.tpEnteGov));
  Anexar(*g, Texto("indDest", 1, 1, 1, x.indDest));
  if (!x.dest.RazaoSocial.empty())
    Anexar(*g, EscreverParte(TParte::Destinatario, "dest", x.dest.Identificacao, x.dest.RazaoSocial,
                             x.dest.Endereco, x.dest.Contato));
  // A property needs its cCIB or a street; inscImobFisc alone does not open the group. When both
  // are filled, cCIB replaces the address.
  const TImovelIBSCBS& im = x.imovel;
  if (!im.cCIB.empty() || !im.Endereco.Endereco.empty()) {
    No i = Grupo("imovel");
    Anexar(*i, Texto("inscImobFisc", 1, 30, 0, im.inscImobFisc));
    if (!im.cCIB.empty())
      Anexar(*i, Texto("cCIB", 8, 8, 1, im.cCIB));
    else
      Anexar(*i, EscreverEnderecoLocal(im.Endereco));
    g->AppendChild(std::move(i));
  }
  // This valores belongs to IBSCBS and is separate from the one EscreverValores builds. It always
  // holds trib with gIBSCBS; the reimbursement documents come before it when there are any.
  No v = Grupo("valores");
  if (x.documentos.Count() > 0) {
    No ree = Grupo("gReeRepRes");
    for (const TDocReeRepResCollectionItem& d : x.documentos) Anexar(*ree, EscreverDocReeRepRes(d));
    if (x.documentos.Count() > 1000)
      GerarAlerta("#1", "documentos", "",
                  "Número de ocorrências maior que o máximo permitido - Máximo 1000");
    v->AppendChild(std::move(ree));
  }
  No trib = Grupo("trib");
  No gt = Grupo("gIBSCBS");
  Anexar(*gt, Texto("CST", 3, 3, 1, t.CST));
  Anexar(*gt, Texto("cClassTrib", 6, 6, 1, t.cClassTrib));
  Anexar(*gt, Texto("cCredPres", 2, 2, 0, t.cCredPres));
  // CSTReg alone decides the regular taxation group; cClassTribReg without it is not written.
  if (!t.CSTReg.empty()) {
    No reg = Grupo("gTribRegular");
    Anexar(*reg, Texto("CSTReg", 3, 3, 1, t.CSTReg));
    Anexar(*reg, Texto("cClassTribReg", 6, 6, 1, t.cClassTribReg));
    gt->AppendChild(std::move(reg));
  }
  // One positive deferral writes all three as required: pDifUF at 10 with the others empty gives
  // 10, 0 and 0.
  if (Positivo(t.pDifUF) || Positivo(t.pDifMun) || Positivo(t.pDifCBS)) {
    No dif = Grupo("gDif");
    Anexar(*dif, Dec2("pDifUF", 5, 1, t.pDifUF));
    Anexar(*dif, Dec2("pDifMun", 5, 1, t.pDifMun));
    Anexar(*dif, Dec2("pDifCBS", 5, 1, t.pDifCBS));
    gt->AppendChild(std::move(dif));
  }
  // Nested from the inside out, gIBSCBS into trib, trib into valores, valores into IBSCBS, since
  // each node is moved and cannot be filled after that.
  trib->AppendChild(std::move(gt));
  v->AppendChild(std::move(trib));
  g->AppendChild(std::move(v));
  return g;
}

// Chooses the form by its key field: the national key, else the municipality of another fiscal
// document, else docOutro. Unlike EscreverDocDedRed, the last form needs nothing filled, so one of
// the three is always present.
TNFSeW_PadraoNacional::No TNFSeW_PadraoNacional::EscreverDocReeRepRes(
    const TDocReeRepResCollectionItem& D) {
  No g = Grupo("documentos");
  if (!D.chaveDFe.empty()) {
    No k = Grupo("dFeNacional");
    Anexar(*k, Texto("tipoChaveDFe", 1, 1, 1, D.tipoChaveDFe));
    Anexar(*k, Texto("xTipoChaveDFe", 1, 255, 0, D.xTipoChaveDFe));
    Anexar(*k, Texto("chaveDFe", 1, 50, 1, D.chaveDFe));
    g->AppendChild(std::move(k));
  } else if (!D.cMunDocFiscal.empty()) {
    No f = Grupo("docFiscalOutro");
    Anexar(*f, Texto("cMunDocFiscal", 7, 7, 1, D.cMunDocFiscal));
    Anexar(*f, Texto("nDocFiscal", 1, 255, 1, D.nDocFiscal));
    Anexar(*f, Texto("xDocFiscal", 1, 255, 1, D.xDocFiscal));
    g->AppendChild(std::move(f));
  } else {
    No o = Grupo("docOutro");
    Anexar(*o, Texto("nDoc", 1, 255, 1, D.nDoc));
    Anexar(*o, Texto("xDoc", 1, 255, 1, D.xDoc));
    g->AppendChild(std::move(o));
  }
  // The supplier is built here instead of through EscreverParte because only identification and
  // name are written, with the name limited to 150: no address, contact or registrations.
  if (!D.fornec.RazaoSocial.empty()) {
    No f = Grupo("fornec");
    EscreverIdentificacao(*f, D.fornec.Identificacao);
    Anexar(*f, Texto("xNome", 1, 150, 1, D.fornec.RazaoSocial));
    g->AppendChild(std::move(f));
  }
  Anexar(*g, Data("dtEmiDoc", 1, D.dtEmiDoc));
  Anexar(*g, Data("dtCompDoc", 1, D.dtCompDoc));
  Anexar(*g, Texto("tpReeRepRes", 2, 2, 1, D.tpReeRepRes));
  Anexar(*g, Texto("xTpReeRepRes", 1, 150, 0, D.xTpReeRepRes));
  Anexar(*g, Dec2("vlrReeRepRes", 15, 1, D.vlrReeRepRes));
  return g;
}
