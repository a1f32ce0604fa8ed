/*
 * Writes one RPS as an ABRASF 2 XML tree. GerarXml starts a fresh document, and
 * EscreverInfDeclaracao fills it by calling the group methods in the order their tags must appear.
 * A group method returns its node, or null when the note has nothing for that group, and Anexar is
 * handed either. Which optional tags come out is decided by the NrOcorr fields and the other
 * switches set in DefinirRegrasEscrita, so the layout is varied there and not in the writing code.
 * Converters and settings come from FpAOwner, which must be set before GerarXml runs.
 */
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace {

// The tax-burden figures: the shortest exact text with "." whatever the locale or options.
std::string NumeroTexto(const TDecimal& v) { return v == TDecimal() ? "" : v.ToString(); }

// The data version "2.03" as 203; 0 for a text that is none.
int VersaoComoNumero(const std::string& v) {
  // For "2.03" the point is at position 1, so the result is 2 * 100 + 3 = 203.
  const size_t ponto = v.find('.');
  // Two digits are required after the point, since "2.3" would otherwise give 203 too and pass for
  // "2.03".
  if (ponto == std::string::npos || ponto == 0 || !EhNumerico(v.substr(0, ponto)) ||
      !EhNumerico(v.substr(ponto + 1)) || v.size() - ponto - 1 != 2)
    return 0;
  return std::stoi(v.substr(0, ponto)) * 100 + std::stoi(v.substr(ponto + 1));
}

// Every ";" (and, ignoring case, nothing else) replaced by the provider's line-break marker.
std::string TrocarPontoVirgula(const std::string& s, const std::string& marca) {
  return marca == ";" ? s : SubstituirTexto(s, ";", marca);
}

}  // namespace

// Sets the switches of the standard layout. The base class goes first, so that the values below
// have the last word; a derived writer that calls this method must likewise change values after
// the call. By their use in this class, -1 keeps a tag out of the layout, and 0 or 1 is the least
// number of times it has to occur.
void TNFSeW_ABRASFv2::DefinirRegrasEscrita() {
  TNFSeWClass::DefinirRegrasEscrita();
  FormatoEmissao = TZUZaTipoCampo::tcDat;
  FormatoCompetencia = TZUZaTipoCampo::tcDat;
  NrOcorrComplTomador = NrOcorrFoneTomador = NrOcorrEmailTomador = 0;
  NrOcorrRazaoSocialPrest = -1;
  NrOcorrRazaoSocialInterm = NrOcorrOutrasRet = NrOcorrAliquota = NrOcorrDescIncond = 0;
  NrOcorrDescCond = NrOcorrValorDeducoes = 0;
  // There are two places for the InscricaoEstadual of the Tomador: _1 inside IdentificacaoTomador,
  // _2 near the end of the group. Both start switched off.
  NrOcorrValorTotalRecebido = NrOcorrInscEstTomador_1 = NrOcorrInscEstTomador_2 = -1;
  NrOcorrOutrasInformacoes = NrOcorrNaturezaOperacao = NrOcorrIdCidade = -1;
  NrOcorrRespRetencao = 0;
  NrOcorrPercCargaTrib = NrOcorrValorCargaTrib = NrOcorrPercCargaTribMun = -1;
  NrOcorrValorCargaTribMun = NrOcorrValorCargaTribEst = NrOcorrPercCargaTribEst = -1;
  NrOcorrTipoNota = NrOcorrSiglaUF = NrOcorrEspDoc = NrOcorrSerieTal = NrOcorrFormaPag = -1;
  NrOcorrNumParcelas = NrOcorrIrrfInd = NrOcorrBaseCalcCRS = -1;
  NrOcorrInformacoesComplemetares = -1;
  NrOcorrRegimeEspecialTributacao = NrOcorrMunIncid = 0;
  NrOcorrValTotTrib = -1;
  // The _1 and _2 pairs here and below write one value at one of two positions in Servico. When
  // one is turned on the other must be turned off, or the tag is written twice.
  NrOcorrCodTribMun_1 = 0;
  NrOcorrCodTribMun_2 = -1;
  NrOcorrValorIss = 0;
  NrOcorrIssRetido = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = 1;
  NrOcorrInscEstInter = 0;
  NrOcorrCompetencia = 1;
  // Endereco and Logradouro carry the same street text under two tag names, so a layout that
  // switches Logradouro on normally has to switch Endereco off.
  NrOcorrEndereco = 0;
  NrOcorrTipoLogradouro = NrOcorrLogradouro = -1;
  NrOcorrSerieRPS = 1;
  NrOcorrDDD = NrOcorrTipoTelefone = -1;
  NrOcorrTipoRPS = 1;
  NrOcorrUFTomador = NrOcorrCepTomador = NrOcorrCodigoCNAE = 0;
  NrOcorrDiscriminacao_1 = 1;
  NrOcorrDiscriminacao_2 = -1;
  NrOcorrExigibilidadeISS = 1;
  NrOcorrNumProcesso = 0;
  NrOcorrProducao = NrOcorrAtualizaTomador = NrOcorrTomadorExterior = -1;
  NrOcorrCodigoMunic_1 = 1;
  NrOcorrCodigoMunic_2 = NrOcorrNIFTomador = NrOcorrID = NrOcorrToken = -1;
  NrOcorrValorCsll = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 0;
  NrOcorrValorIr = NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = 0;
  NrOcorrInscMunTomador = 0;
  NrOcorrSenha = NrOcorrFraseSecreta = -1;
  NrOcorrAliquotaPis = NrOcorrRetidoPis = NrOcorrAliquotaCofins = NrOcorrRetidoCofins = -1;
  NrOcorrAliquotaInss = NrOcorrRetidoInss = NrOcorrAliquotaIr = NrOcorrRetidoIr = -1;
  NrOcorrAliquotaCsll = NrOcorrRetidoCsll = NrOcorrValorTTS = NrOcorrQuantDiarias = -1;
  NrOcorrCodigoNBS = NrOcorrDataPagamento = -1;
  // The intermediary's city is required from data version 2.03 on: "2.03" gives 203 and so 1,
  // "2.02" gives 202 and so -1. A version that cannot be read counts as 0 and leaves the tag out.
  // The null test lets these rules be set without a provider.
  NrOcorrCodigoMunicInterm =
      FpAOwner && VersaoComoNumero(FpAOwner->ConfigWebServices().VersaoDados) >= 203 ? 1 : -1;
  // With this off, EscreverServico stops after Valores.
  GerarTagServicos = true;
  // Governs only the id attribute on the declaration; the one on Rps follows GerarIDRps.
  GerarIDDeclaracao = true;
  GerarEnderecoExterior = false;
  GerarTagRps = true;
  TagTomador = "Tomador";
  TagIntermediario = "Intermediario";
}

// The result is true whatever the field checks find, so callers must look at ListaDeAlertas to
// learn about bad values.
bool TNFSeW_ABRASFv2::GerarXml() {
  // Alerts and document are emptied first, so the writer can be used again without carrying
  // anything over from the last note.
  ListaDeAlertas.clear();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  Document().Clear();
  No rps = CriarElemento("Rps");
  if (GerarNSRps) rps->SetNamespace(FpAOwner->ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  // The root is moved into the document, so rps no longer owns it and raiz must be used from here
  // on.
  TZUZaXmlNode& raiz = Document().SetRoot(std::move(rps));
  Anexar(raiz, EscreverInfDeclaracao());
  return true;
}

// Builds the declaration. The order of the Anexar calls is the order of the tags in the XML, and a
// schema sequence rejects tags out of place, so a new tag goes where the layout wants it and not
// simply at the end.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverInfDeclaracao() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  std::string ns = ObterNamespaceDeclaracao();
  No inf = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (!ns.empty()) inf->SetNamespace(ns);
  // InfID.ID is shared with EscreverRps, which defines an id of its own and reads it from the same
  // field. The declaration's id must therefore be defined and written out before EscreverRps is
  // called.
  DefinirIdDeclaracao();
  if (!p.ConfigGeral().Identificador.empty() && GerarIDDeclaracao)
    inf->SetAttribute(p.ConfigGeral().Identificador, n.InfID.ID);

  Anexar(*inf, Texto("#4", "Id", 1, 15, NrOcorrID, n.InfID.ID));
  // A note without an RPS number still gets its declaration, only without the Rps group.
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*inf, EscreverRps());
  Anexar(*inf, EscreverListaServicos());
  Anexar(*inf, GerarCampo(FormatoCompetencia, "#4", "Competencia", 19, 19, NrOcorrCompetencia,
                          n.Competencia));
  Anexar(*inf, EscreverServico());
  Anexar(*inf, EscreverPrestador());
  Anexar(*inf, EscreverTomador());
  Anexar(*inf, EscreverIntermediario());
  Anexar(*inf, EscreverConstrucaoCivil());
  Anexar(*inf, Texto("#6", "RegimeEspecialTributacao", 1, 2, NrOcorrRegimeEspecialTributacao,
                     p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                     "Regime Especial de Tributação do ISSQN"));
  Anexar(*inf,
         Texto("#7", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao,
               NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
  Anexar(*inf, Texto("#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSimplesNacional,
                     p.SimNaoToStr(n.OptanteSimplesNacional),
                     "Indicador do Optante pelo Simples Nacional"));
  Anexar(*inf, Texto("#8", "IncentivoFiscal", 1, 1, NrOcorrIncentCultural,
                     p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural"));
  // A zero figure becomes empty text through NumeroTexto, so this field and the five after it
  // treat zero as not given.
  Anexar(*inf, Texto("#9", "PercentualCargaTributaria", 1, 5, NrOcorrPercCargaTrib,
                     NumeroTexto(n.PercentualCargaTributaria)));
  Anexar(*inf, Texto("#9", "ValorCargaTributaria", 1, 15, NrOcorrValorCargaTrib,
                     NumeroTexto(n.ValorCargaTributaria)));
  Anexar(*inf, Texto("#9", "PercentualCargaTributariaMunicipal", 1, 5, NrOcorrPercCargaTribMun,
                     NumeroTexto(n.PercentualCargaTributariaMunicipal)));
  Anexar(*inf, Texto("#9", "ValorCargaTributariaMunicipal", 1, 15, NrOcorrValorCargaTribMun,
                     NumeroTexto(n.ValorCargaTributariaMunicipal)));
  Anexar(*inf, Texto("#9", "PercentualCargaTributariaEstadual", 1, 5, NrOcorrPercCargaTribEst,
                     NumeroTexto(n.PercentualCargaTributariaEstadual)));
  Anexar(*inf, Texto("#9", "ValorCargaTributariaEstadual", 1, 15, NrOcorrValorCargaTribEst,
                     NumeroTexto(n.ValorCargaTributariaEstadual)));
  Anexar(*inf, Texto("#9", "OutrasInformacoes", 0, 255, NrOcorrOutrasInformacoes,
                     n.OutrasInformacoes, "Outras Informações"));
  Anexar(*inf, Texto("#9", "InformacoesComplementares", 0, 2000, NrOcorrInformacoesComplemetares,
                     n.InformacoesComplementares));
  Anexar(*inf,
         GerarCampo(TZUZaTipoCampo::tcInt, "#9", "TipoNota", 1, 3, NrOcorrTipoNota, n.TipoNota));
  Anexar(*inf, Texto("#9", "SiglaUF", 2, 2, NrOcorrSiglaUF, n.SiglaUF));
  // The issuer's city goes first; the city of the service fills in when the issuer has none.
  const std::string& cidade = n.Prestador.Endereco.CodigoMunicipio.empty()
                                  ? n.Servico.CodigoMunicipio
                                  : n.Prestador.Endereco.CodigoMunicipio;
  Anexar(*inf, Texto("#9", "IdCidade", 7, 7, NrOcorrIdCidade, cidade, "Código do Município"));
  Anexar(*inf, GerarCampo(TZUZaTipoCampo::tcInt, "#9", "EspecieDocumento", 1, 3, NrOcorrEspDoc,
                          n.EspecieDocumento));
  Anexar(*inf, GerarCampo(TZUZaTipoCampo::tcInt, "#9", "SerieTalonario", 1, 3, NrOcorrSerieTal,
                          n.SerieTalonario));
  Anexar(*inf, GerarCampo(TZUZaTipoCampo::tcInt, "#9", "FormaPagamento", 1, 3, NrOcorrFormaPag,
                          n.FormaPagamento));
  Anexar(*inf, GerarCampo(TZUZaTipoCampo::tcInt, "#9", "NumeroParcelas", 1, 3, NrOcorrNumParcelas,
                          n.NumeroParcelas));
  Anexar(*inf, Texto("#9", "Producao", 1, 1, NrOcorrProducao, p.SimNaoToStr(n.Producao),
                     "Identificação do Ambiente"));
  Anexar(*inf, GerarCampo(TZUZaTipoCampo::tcDat, "#9", "DataPagamento", 10, 10,
                          NrOcorrDataPagamento, n.DataPagamento));
  Anexar(*inf, EscreverValoresServico());
  Anexar(*inf, EscreverQuartos());
  return inf;
}

TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverRps() {
  TNFSe& n = NFSe();
  No rps = CriarElemento("Rps");
  DefinirIdRps();
  if (!FpAOwner->ConfigGeral().Identificador.empty() && GerarIDRps)
    rps->SetAttribute(FpAOwner->ConfigGeral().Identificador, n.InfID.ID);
  Anexar(*rps, EscreverIdentificacaoRps());
  // An unset RPS date takes the emission date. The value is stored in the note itself, so writing
  // the XML changes the note and later readers see the filled date.
  if (n.DataEmissaoRps == TDateTime()) n.DataEmissaoRps = n.DataEmissao;
  Anexar(*rps, GerarCampo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, n.DataEmissaoRps,
                          "Data de emissão"));
  Anexar(*rps, EscreverStatusRps());
  Anexar(*rps, EscreverRpsSubstituido());
  return rps;
}

TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverStatusRps() {
  return Texto("#9", "Status", 1, 1, 1, StatusRPSToStr(NFSe().StatusRps), "Indicador de Status");
}

TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverTipoRps() {
  return Texto("#3", "Tipo", 1, 1, NrOcorrTipoRPS,
               FpAOwner->TipoRPSToStr(NFSe().IdentificacaoRps.Tipo), "Tipo do RPS");
}

// Only the digits of the number are kept: "RPS-101" is written as 101. The series is passed on as
// it stands.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverIdentificacaoRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  No id = CriarElemento("IdentificacaoRps");
  Anexar(*id, Texto("#1", "Numero", 1, 15, 1, SomenteNumeros(r.Numero), "Numero do RPS"));
  Anexar(*id, Texto("#2", "Serie", 1, 5, NrOcorrSerieRPS, r.Serie, "Serie do RPS"));
  Anexar(*id, EscreverTipoRps());
  return id;
}

// The number decides: without it the group is left out, even if a series or type is filled in. The
// series has a fixed 1 here, whatever NrOcorrSerieRPS says for the RPS itself.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverRpsSubstituido() {
  const TIdentificacaoRps& r = NFSe().RpsSubstituido;
  if (r.Numero.empty()) return nullptr;
  No s = CriarElemento("RpsSubstituido");
  Anexar(*s,
         Texto("#1", "Numero", 1, 15, 1, SomenteNumeros(r.Numero), "Numero do RPS Substituido"));
  Anexar(*s, Texto("#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS Substituido"));
  Anexar(*s,
         Texto("#3", "Tipo", 1, 1, 1, FpAOwner->TipoRPSToStr(r.Tipo), "Tipo do RPS Substituido"));
  return s;
}

// Writes Valores first and then the codes and texts of the service. Three tags occur twice in the
// code, at different positions, and their _1 and _2 switches choose between them.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverServico() {
  TDadosServico& s = NFSe().Servico;
  IRAZeROVaZProvider& p = *FpAOwner;
  No serv = CriarElemento("Servico");
  Anexar(*serv, EscreverValores());
  if (!GerarTagServicos) return serv;
  Anexar(*serv, Texto("#20", "IssRetido", 1, 1, NrOcorrIssRetido,
                      p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido"));
  Anexar(*serv, Texto("#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
                      p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
                      "Indicador de Responsável pela Retenção"));
  Anexar(*serv, Texto("#29", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
                      FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                      "Lista Prestação de Serviços"));
  Anexar(*serv, Texto("#30", "CodigoCnae", 1, 9, NrOcorrCodigoCNAE, SomenteNumeros(s.CodigoCnae),
                      "Classificação Nacional de Atividades Econômicas"));
  const char* descTrib = "Codigo de tributação pelo ISSQN do municipio";
  Anexar(*serv, Texto("#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1,
                      s.CodigoTributacaoMunicipio, descTrib));
  // Worked out once and used at both positions of Discriminacao, so the two cannot differ. With
  // "|" as the marker, "a;b" becomes "a|b".
  const std::string disc = TrocarPontoVirgula(s.Discriminacao, p.ConfigGeral().QuebradeLinha);
  Anexar(*serv, Texto("#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1, disc,
                      "Discriminação do Serviço"));
  const std::string mun = SomenteNumeros(s.CodigoMunicipio);
  Anexar(*serv,
         Texto("#33", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_1, mun, "Código do Município"));
  Anexar(*serv, Texto("#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_2,
                      s.CodigoTributacaoMunicipio, descTrib));
  Anexar(*serv, Texto("#32", "CodigoNbs", 1, 9, NrOcorrCodigoNBS, SomenteNumeros(s.CodigoNBS)));
  Anexar(*serv, Texto("#33", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_2, disc,
                      "Discriminação do Serviço"));
  Anexar(*serv,
         Texto("#34", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_2, mun, "Código do Município"));
  Anexar(*serv, GerarCampo(TZUZaTipoCampo::tcInt, "#35", "CodigoPais", 4, 4,
                           NrOcorrCodigoPaisServico, s.CodigoPais, "Código do País"));
  // A converter code that is no number is an alert, never a failed note.
  std::string exig = p.ExigibilidadeISSToStr(s.ExigibilidadeISS);
  // std::stoi throws on text that is not a number, so it is reached only after EhNumerico; other
  // text takes the Texto branch with the same tag, limits and switch.
  if (EhNumerico(exig))
    Anexar(*serv, GerarCampo(TZUZaTipoCampo::tcInt, "#36", "ExigibilidadeISS", NrMinExigISS,
                             NrMaxExigISS, NrOcorrExigibilidadeISS, std::stoi(exig),
                             "Indicador da Exigibilidade do ISS"));
  else
    Anexar(*serv, Texto("#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
                        NrOcorrExigibilidadeISS, exig, "Indicador da Exigibilidade do ISS"));
  Anexar(*serv, GerarCampo(TZUZaTipoCampo::tcInt, "#37", "MunicipioIncidencia", 7, 7,
                           NrOcorrMunIncid, s.MunicipioIncidencia, "Municipio de Incidencia"));
  Anexar(*serv, Texto("#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso,
                      "Número do Processo"));
  Anexar(*serv, EscreverListaItensServico());
  return serv;
}

// Writes the amounts and rates in layout order; for PIS, COFINS, INSS, IR and CSLL the rate, the
// withheld flag and the value come together. Only ValorServicos has a fixed 1; the other tags
// follow their switches.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverValores() {
  const TValores& v = NFSe().Servico.Valores;
  IRAZeROVaZProvider& p = *FpAOwner;
  No val = CriarElemento("Valores");
  // The five withheld flags differ only in tag, switch and value, so they share this helper, which
  // appends to val directly.
  auto retido = [&](const char* tag, int ocorr, TnfseSimNao s) {
    Anexar(*val, Texto("#15", tag, 1, 1, ocorr, p.SimNaoToStr(s)));
  };
  // This tag has no field of its own; it is filled from BaseCalculo.
  Anexar(*val, Valor2("#13", "BaseCalculoCRS", NrOcorrBaseCalcCRS, v.BaseCalculo));
  Anexar(*val, Valor2("#13", "IrrfIndenizacao", NrOcorrIrrfInd, v.IrrfIndenizacao));
  Anexar(*val, Valor2("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço"));
  Anexar(*val, Valor2("#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes,
                      "Valor das deduções para ISSQN"));
  Anexar(*val, Valor2("#15", "AliquotaPis", NrOcorrAliquotaPis, v.AliquotaPis, "Alíquota"));
  retido("RetidoPis", NrOcorrRetidoPis, v.RetidoPis);
  Anexar(*val, Valor2("#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS"));
  Anexar(*val,
         Valor2("#15", "AliquotaCofins", NrOcorrAliquotaCofins, v.AliquotaCofins, "Alíquota"));
  retido("RetidoCofins", NrOcorrRetidoCofins, v.RetidoCofins);
  Anexar(*val, Valor2("#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS"));
  Anexar(*val, Valor2("#15", "AliquotaInss", NrOcorrAliquotaInss, v.AliquotaInss, "Alíquota"));
  retido("RetidoInss", NrOcorrRetidoInss, v.RetidoInss);
  Anexar(*val, Valor2("#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS"));
  Anexar(*val, Valor2("#15", "AliquotaIr", NrOcorrAliquotaIr, v.AliquotaIr, "Alíquota"));
  retido("RetidoIr", NrOcorrRetidoIr, v.RetidoIr);
  Anexar(*val, Valor2("#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR"));
  Anexar(*val, Valor2("#15", "AliquotaCsll", NrOcorrAliquotaCsll, v.AliquotaCsll, "Alíquota"));
  retido("RetidoCsll", NrOcorrRetidoCsll, v.RetidoCsll);
  Anexar(*val, Valor2("#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL"));
  Anexar(*val, Valor2("#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes,
                      "Valor de Outras Retenções"));
  Anexar(*val, Valor2("#23", "ValTotTributos", NrOcorrValTotTrib, v.ValorTotalTributos));
  Anexar(*val,
         Valor2("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço"));
  Anexar(*val,
         Valor2("#21", "ValorTTS", NrOcorrValorTTS, v.ValorTaxaTurismo, "Valor Taxa Turismo"));
  Anexar(*val,
         Valor2("#21", "QuantDiarias", NrOcorrQuantDiarias, v.QtdeDiaria, "Quantidade Diaria"));
  // Unlike the tax rates above, this rate goes through AjustarAliquota with the DivAliq100 switch,
  // and TipoAliquota() picks the number format. A layout that needs another scale changes those
  // settings and leaves the rate in the note alone.
  Anexar(*val, GerarCampo(TipoAliquota(), "#25", "Aliquota", 1, 5, NrOcorrAliquota,
                          AjustarAliquota(v.Aliquota, DivAliq100), "Alíquota"));
  Anexar(*val, Valor2("#27", "DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado,
                      "Valor Desconto Incondicionado"));
  Anexar(*val, Valor2("#28", "DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado,
                      "Valor Desconto Condicionado"));
  return val;
}

// The issuer group is always written, as there is no early return for an empty one.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverPrestador() {
  const TDadosPrestador& pr = NFSe().Prestador;
  No p = CriarElemento("Prestador");
  Anexar(*p, EscreverCpfCnpj(pr.IdentificacaoPrestador.CpfCnpj));
  Anexar(*p, Texto("#48", "RazaoSocial", 1, 115, NrOcorrRazaoSocialPrest, pr.RazaoSocial,
                   "Razão Social ou Nome"));
  Anexar(*p, Texto("#35", "InscricaoMunicipal", 1, 15, 0,
                   pr.IdentificacaoPrestador.InscricaoMunicipal, "Inscrição Municipal"));
  // These three values come from the writer's own fields and not from the note. They appear in
  // plain form in the XML when their switches are on; the standard rules keep them off.
  Anexar(*p, Texto("#35", "Token", 1, 255, NrOcorrToken, ChaveAutoriz, "Chave de segurança"));
  Anexar(*p, Texto("#36", "Senha", 1, 255, NrOcorrSenha, Senha, "Senha"));
  Anexar(*p,
         Texto("#37", "FraseSecreta", 1, 255, NrOcorrFraseSecreta, FraseSecreta, "Frase Secreta"));
  return p;
}

// Returns null when document, name, street, phone and email are all empty, so an unidentified
// Tomador leaves no empty group behind. A municipal registration alone is not enough to open it.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return nullptr;
  IRAZeROVaZProvider& p = *FpAOwner;
  // EX in the state field marks an address abroad. It opens NifTomador and, if the layout has it,
  // the foreign address group.
  const bool exterior = t.Endereco.UF == "EX";
  No tom = CriarElemento(TagTomador);
  if (!t.IdentificacaoTomador.CpfCnpj.empty() || !t.IdentificacaoTomador.InscricaoMunicipal.empty())
    Anexar(*tom, EscreverIdentificacaoTomador());
  if (exterior && !t.IdentificacaoTomador.Nif.empty())
    Anexar(*tom, Texto("#38", "NifTomador", 1, 40, NrOcorrNIFTomador, t.IdentificacaoTomador.Nif));
  Anexar(*tom, Texto("#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome"));
  // Needs both the layout switch and an address abroad. With GerarEnderecoExterior off, as the
  // standard rules leave it, a foreign address is written in the domestic form.
  if (GerarEnderecoExterior && exterior)
    Anexar(*tom, EscreverEnderecoExterior());
  else
    Anexar(*tom, EscreverEnderecoTomador());
  Anexar(*tom, EscreverContatoTomador());
  Anexar(*tom, Texto("#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador_2,
                     t.IdentificacaoTomador.InscricaoEstadual, "Inscrição Estadual"));
  Anexar(*tom, Texto("#", "AtualizaTomador", 1, 1, NrOcorrAtualizaTomador,
                     p.SimNaoToStr(t.AtualizaTomador), "****"));
  Anexar(*tom, Texto("#", "TomadorExterior", 1, 1, NrOcorrTomadorExterior,
                     p.SimNaoToStr(t.TomadorExterior), "****"));
  return tom;
}

// Called when the document or the municipal registration is filled, so the document can still be
// empty and is tested again.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverIdentificacaoTomador() {
  const TIdentificacao& i = NFSe().Tomador.IdentificacaoTomador;
  No id = CriarElemento("IdentificacaoTomador");
  if (!i.CpfCnpj.empty()) Anexar(*id, EscreverCpfCnpj(i.CpfCnpj));
  Anexar(*id, Texto("#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, i.InscricaoMunicipal,
                    "Inscrição Municipal"));
  Anexar(*id, Texto("#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador_1, i.InscricaoEstadual,
                    "Inscrição Estadual"));
  return id;
}

TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverEnderecoTomador() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  // Complemento, TipoLogradouro and CodigoPais are not part of the test, so an address holding
  // only these is left out.
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() &&
      e.UF.empty() && e.CEP.empty())
    return nullptr;
  No end = CriarElemento("Endereco");
  Anexar(*end, Texto("#39", "Endereco", 1, 125, NrOcorrEndereco, e.Endereco, "Logradouro"));
  Anexar(*end, Texto("#39", "TipoLogradouro", 1, 50, NrOcorrTipoLogradouro, e.TipoLogradouro,
                     "Logradouro"));
  Anexar(*end, Texto("#39", "Logradouro", 1, 125, NrOcorrLogradouro, e.Endereco, "Logradouro"));
  Anexar(*end, Texto("#40", "Numero", 1, 10, 0, e.Numero, "Número"));
  Anexar(*end, Texto("#41", "Complemento", 1, 60, NrOcorrComplTomador, e.Complemento,
                     "Complemento (Endereço)"));
  Anexar(*end, Texto("#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro"));
  Anexar(*end, Texto("#43", "CodigoMunicipio", 7, 7, 0, SomenteNumeros(e.CodigoMunicipio),
                     "Código do Município"));
  Anexar(*end, Texto("#44", "Uf", 2, 2, NrOcorrUFTomador, e.UF, "Sigla da UF"));
  Anexar(*end, GerarCampo(TZUZaTipoCampo::tcInt, "#44", "CodigoPais", 4, 4,
                          NrOcorrCodigoPaisTomador, e.CodigoPais, "Código do País"));
  // Punctuation goes before the length is checked: "50000-000" becomes 50000000, which meets the
  // fixed length of eight.
  Anexar(*end, Texto("#45", "Cep", 8, 8, NrOcorrCepTomador, SomenteNumeros(e.CEP), "CEP"));
  return end;
}

// A foreign address is only a country code and one line of text. Without that text the group is
// left out, even if a country code is set.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverEnderecoExterior() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  if (e.Endereco.empty()) return nullptr;
  No end = CriarElemento("EnderecoExterior");
  Anexar(*end, GerarCampo(TZUZaTipoCampo::tcInt, "#38", "CodigoPais", 4, 4, 0, e.CodigoPais,
                          "Código do País"));
  Anexar(*end, Texto("#39", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Logradouro"));
  return end;
}

// A phone or an email opens the group; an area code alone does not.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverContatoTomador() {
  const TContato& c = NFSe().Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  No con = CriarElemento("Contato");
  // Digits only, at most 11: "(11) 5555-0000" is written as the ten digits 1155550000.
  Anexar(*con, Texto("#46", "Telefone", 1, 11, NrOcorrFoneTomador, SomenteNumeros(c.Telefone),
                     "Telefone"));
  Anexar(*con, Texto("#47", "Ddd", 1, 3, NrOcorrDDD, c.DDD, "DDD"));
  Anexar(*con,
         Texto("#48", "TipoTelefone", 1, 2, NrOcorrTipoTelefone, c.TipoTelefone, "Tipo Telefone"));
  Anexar(*con, Texto("#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de Email"));
  return con;
}

// Either the name or the document is enough to open the group, but the identification inside it
// needs the document.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverIntermediario() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  No in = CriarElemento(TagIntermediario);
  if (!i.Identificacao.CpfCnpj.empty()) Anexar(*in, EscreverIdentificacaoIntermediario());
  Anexar(*in, Texto("#48", "RazaoSocial", 1, 115, NrOcorrRazaoSocialInterm, i.RazaoSocial,
                    "Razão Social ou Nome"));
  // The intermediary's own city code wins over the one in its address.
  const std::string& cidade =
      i.CodigoMunicipio.empty() ? i.Endereco.CodigoMunicipio : i.CodigoMunicipio;
  Anexar(*in, Texto("#49", "CodigoMunicipio", 7, 7, NrOcorrCodigoMunicInterm,
                    SomenteNumeros(cidade), "Código do Município"));
  return in;
}

// The caller has already checked that the document is filled, so there is no test here.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverIdentificacaoIntermediario() {
  const TIdentificacao& i = NFSe().Intermediario.Identificacao;
  No id = CriarElemento("IdentificacaoIntermediario");
  Anexar(*id, EscreverCpfCnpj(i.CpfCnpj));
  // The switch is NrOcorrInscEstInter, although the tag it controls is the municipal registration.
  Anexar(*id, Texto("#50", "InscricaoMunicipal", 1, 15, NrOcorrInscEstInter, i.InscricaoMunicipal,
                    "Inscrição Municipal"));
  return id;
}

// CodigoObra decides on the group: an Art without it is not written. Once the group exists, both
// tags have a fixed 1.
TNFSeW_ABRASFv2::No TNFSeW_ABRASFv2::EscreverConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.CodigoObra.empty()) return nullptr;
  No cc = CriarElemento("ConstrucaoCivil");
  Anexar(*cc, Texto("#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra"));
  Anexar(*cc, Texto("#52", "Art", 1, 15, 1, c.Art, "Arte"));
  return cc;
}
