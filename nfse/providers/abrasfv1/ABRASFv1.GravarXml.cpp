/*
 * Builds the XML tree of one RPS from the TNFSe the writer refers to. GerarXml resets the state,
 * creates the root and attaches the result of EscreverInfRps, which calls the group writers one
 * after another. They read the same note and return detached elements whose ownership passes to
 * the parent, and several return null when their source data is empty. The sequence of Anexar
 * calls is the sequence of elements in the output, so moving a call changes the layout. A derived
 * writer varies the result by changing NrOcorr numbers or by overriding a single group.
 */
#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

#include "platform/ZUZaUtil.h"

// Repeats the defaults of the header so that a call brings back the whole rule set. The
// constructor calls it with an explicit class name, and virtual dispatch does not reach derived
// classes at that point anyway, so a derived writer has to apply its own rules from its own
// constructor. NrOcorrItemListaServico, which EscreverServico uses, is not set here because it
// belongs to the base class.
void TNFSeW_ABRASFv1::DefinirRegrasEscrita() {
  TNFSeWClass::DefinirRegrasEscrita();
  NrOcorrComplTomador = NrOcorrOutrasRet = NrOcorrAliquota = NrOcorrValorPis = 0;
  NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 0;
  NrOcorrValorIss = NrOcorrBaseCalc = NrOcorrDescIncond = NrOcorrDescCond = 0;
  NrOcorrFoneTomador = NrOcorrEmailTomador = NrOcorrValLiq = 0;
  NrOcorrOptanteSN = NrOcorrIncentCult = 1;
  NrOcorrCodigoCnae = NrOcorrCodTribMun = 0;
  NrOcorrRespRetencao = -1;
  NrOcorrCodigoPais = NrOcorrMunIncid = 0;
  NrOcorrIdCidade = -1;
  NrOcorrStatus = 1;
  NrOcorrValorDeducoes = 0;
  NrOcorrNaturezaOperacao = 1;
  NrOcorrOutrasInformacoes = NrOcorrValorTotalRecebido = -1;
  // Two numbers steer the same tag, ValorIssRetido, at two places in EscreverValores. With 0 here
  // and -1 for the second, only the place right after ValorIss is used. To move the tag behind
  // ValorLiquidoNfse, set this one to -1 and the second to 0; leaving both active would write the
  // tag twice.
  NrOcorrValorISSRetido_1 = 0;
  NrOcorrValorISSRetido_2 = NrOcorrInscEstTomador = NrOcorrCodPaisTomador = -1;
  NrOcorrRazaoSocialInterm = NrOcorrInscMunTomador = NrOcorrRegimeEspecialTributacao = 0;
  NrOcorrInformacoesComplemetares = -1;
}

// Returns true in every case, so a caller learns of bad values from ListaDeAlertas, not from the
// result. Clearing the list and the document first lets the same writer run again without
// leftovers of the previous note.
bool TNFSeW_ABRASFv1::GerarXml() {
  ListaDeAlertas.clear();
  // Set before the first field is generated, so that the whole tree is written under the same
  // line-break setting.
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  Document().Clear();
  No rps = CriarElemento("Rps");
  const std::string& ns = FpAOwner->ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) rps->SetNamespace(ns, PrefixoPadrao);
  // SetRoot takes over the element and leaves rps empty, so the namespace has to be set before
  // this line and later additions must go through raiz.
  TZUZaXmlNode& raiz = Document().SetRoot(std::move(rps));
  Anexar(raiz, EscreverInfRps());
  return true;
}

// Collects the header fields first and then the groups, in layout order. Overriding this method
// means taking over that order as well.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverInfRps() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  No inf = CriarElemento("InfRps");
  // Must come before the attribute below, which reads the InfID.ID this step fills. With an empty
  // Identificador the attribute is left out, but the note still gets its ID.
  DefinirIdRps();
  if (!p.ConfigGeral().Identificador.empty())
    inf->SetAttribute(p.ConfigGeral().Identificador, n.InfID.ID);
  Anexar(*inf, EscreverIdentificacaoRps());
  // Minimum and maximum are both 19, the length of a date and time such as 2024-05-01T10:30:00.
  Anexar(*inf, GerarCampo(FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao,
                          "Data de emissão"));
  Anexar(*inf,
         Texto("#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao,
               NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
  // The test comes before the occurrence rule, so a note with retNenhum gets no element even if a
  // provider sets NrOcorrRegimeEspecialTributacao to 1.
  if (n.RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum)
    Anexar(*inf, Texto("#6", "RegimeEspecialTributacao", 1, 1, NrOcorrRegimeEspecialTributacao,
                       p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
                       "Regime Especial de Tributação do ISSQN"));
  Anexar(*inf, Texto("#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN,
                     p.SimNaoToStr(n.OptanteSimplesNacional),
                     "Indicador do Optante pelo Simples Nacional"));
  Anexar(*inf, Texto("#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult,
                     p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural"));
  Anexar(*inf, Texto("#9", "Status", 1, 1, NrOcorrStatus, StatusRPSToStr(n.StatusRps),
                     "Indicador de Status"));
  // Left out by default, as its rule is -1; a provider that wants it must raise the number.
  Anexar(*inf, Texto("#11", "OutrasInformacoes", 1, 255, NrOcorrOutrasInformacoes,
                     n.OutrasInformacoes, "Outras Informações"));
  Anexar(*inf, EscreverRpsSubstituido());
  Anexar(*inf, EscreverServico());
  Anexar(*inf, EscreverPrestador());
  Anexar(*inf, EscreverTomador());
  Anexar(*inf, EscreverIntermediarioServico());
  Anexar(*inf, EscreverConstrucaoCivil());
  // Returns null in this class and serves as the hook by which a derived writer adds payment terms
  // as the last group.
  Anexar(*inf, EscreverCondicaoPagamento());
  return inf;
}

// All three fields are mandatory. Numero goes through SomenteNumeros while Serie is written as
// stored. The "#1" to "#3" marks return in EscreverRpsSubstituido, so an alert is told apart by
// its description and not by the mark alone.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverIdentificacaoRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  No id = CriarElemento("IdentificacaoRps");
  Anexar(*id, Texto("#1", "Numero", 1, 15, 1, SomenteNumeros(r.Numero), "Numero do RPS"));
  Anexar(*id, Texto("#2", "Serie", 1, 5, 1, r.Serie, "Serie do RPS"));
  Anexar(*id, Texto("#3", "Tipo", 1, 1, 1, FpAOwner->TipoRPSToStr(r.Tipo), "Tipo do RPS"));
  return id;
}

// Numero alone decides whether the group exists: a replaced RPS with just a Serie or Tipo is left
// out. Once the group exists, its three fields are mandatory.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverRpsSubstituido() {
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

// Puts the amounts first, then the classification codes, the description and the municipality.
// Items of a derived writer come last.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverServico() {
  TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  No serv = CriarElemento("Servico");
  Anexar(*serv, EscreverValores());
  Anexar(*serv, Texto("#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
                      FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                      "Lista Prestação de Serviços"));
  Anexar(*serv, Texto("#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae, SomenteNumeros(s.CodigoCnae),
                      "Classificação Nacional de Atividades Econômicas"));
  Anexar(*serv, Texto("#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun,
                      s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio"));
  // Stored descriptions use ";" as the line mark. If the configured mark is also ";", the text
  // goes out unchanged; with "|" as the mark, "Corte;Pintura" becomes "Corte|Pintura".
  const std::string& marca = FpAOwner->ConfigGeral().QuebradeLinha;
  Anexar(*serv, Texto("#32", "Discriminacao", 1, 2000, 1,
                      marca == ";" ? s.Discriminacao : SubstituirTexto(s.Discriminacao, ";", marca),
                      "Discriminação do Serviço"));
  Anexar(*serv, Texto("#", "InformacoesComplementares", 1, 255, NrOcorrInformacoesComplemetares,
                      n.InformacoesComplementares));
  Anexar(*serv, EscreverMunicipioServico());
  // Elements are unique_ptr and cannot be copied, hence the reference and the move. The list is
  // empty in this class, so the loop adds nothing unless EscreverItensServico is overridden.
  for (No& item : EscreverItensServico()) Anexar(*serv, std::move(item));
  return serv;
}

// Kept apart from EscreverServico so that a provider can change just this element without
// repeating the whole group.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverMunicipioServico() {
  return Texto("#33", "CodigoMunicipio", 1, 7, 1, SomenteNumeros(NFSe().Servico.CodigoMunicipio),
               "Código do Município");
}

// ValorServicos and IssRetido have a fixed 1 and are written even when the amount is zero; the
// other amounts follow their NrOcorr rules.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverValores() {
  const TValores& v = NFSe().Servico.Valores;
  No val = CriarElemento("Valores");
  Anexar(*val, Valor2("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço"));
  Anexar(*val, Valor2("#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes,
                      "Valor das deduções para ISSQN"));
  Anexar(*val, Valor2("#14", "ValorTotalRecebido", NrOcorrValorTotalRecebido, v.ValorTotalRecebido,
                      "Valor Total Recebido"));
  Anexar(*val, Valor2("#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS"));
  Anexar(*val, Valor2("#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS"));
  Anexar(*val, Valor2("#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS"));
  Anexar(*val, Valor2("#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR"));
  Anexar(*val, Valor2("#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL"));
  Anexar(*val, Texto("#20", "IssRetido", 1, 1, 1, FpAOwner->SituacaoTributariaToStr(v.IssRetido),
                     "Indicador de ISS Retido"));
  Anexar(*val,
         Valor2("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço"));
  // First of the two places for the retained ISS, the one in use by default.
  Anexar(*val, Valor2("#22", "ValorIssRetido", NrOcorrValorISSRetido_1, v.ValorIssRetido,
                      "Valor Liquido da NFS-e"));
  Anexar(*val, Valor2("#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes,
                      "Valor de Outras Retenções"));
  Anexar(*val, Valor2("#24", "BaseCalculo", NrOcorrBaseCalc, v.BaseCalculo,
                      "Valor da Base de Cálculo do ISSQN"));
  // TipoAliquota picks the numeric format and DivAliq100 steers the scale. The adjustment works on
  // the value passed to the field, and the rate stored in the note does not change.
  Anexar(*val, GerarCampo(TipoAliquota(), "#25", "Aliquota", 1, 5, NrOcorrAliquota,
                          AjustarAliquota(v.Aliquota, DivAliq100), "Alíquota"));
  Anexar(*val, Valor2("#26", "ValorLiquidoNfse", NrOcorrValLiq, v.ValorLiquidoNfse,
                      "Valor Liquido da NFS-e"));
  // Second place for the same amount, off by default; see the pair of rules in
  // DefinirRegrasEscrita.
  Anexar(*val, Valor2("#22", "ValorIssRetido", NrOcorrValorISSRetido_2, v.ValorIssRetido,
                      "Valor Liquido da NFS-e"));
  Anexar(*val, Valor2("#27", "DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado,
                      "Valor Desconto Incondicionado"));
  Anexar(*val, Valor2("#28", "DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado,
                      "Valor Desconto Condicionado"));
  return val;
}

// Has no emptiness test, unlike the taker and intermediary groups, so Prestador is present in
// every RPS. The document goes through EscreverCnpj, whereas those two groups use EscreverCpfCnpj.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverPrestador() {
  const TIdentificacao& i = NFSe().Prestador.IdentificacaoPrestador;
  No p = CriarElemento("Prestador");
  Anexar(*p, EscreverCnpj(i.CpfCnpj));
  Anexar(*p,
         Texto("#35", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal, "Inscrição Municipal"));
  return p;
}

// Any one of five fields brings the group in: document, name, street, telephone or e-mail. A taker
// known only by a municipal registration or a city code produces no group.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return nullptr;
  No tom = CriarElemento("Tomador");
  // "EX" as the state marks a taker abroad, who gets no identification even if a document is
  // stored. With "SP" and only a municipal registration, the identification is written without a
  // document.
  if (t.Endereco.UF != "EX" && (!t.IdentificacaoTomador.CpfCnpj.empty() ||
                                !t.IdentificacaoTomador.InscricaoMunicipal.empty()))
    Anexar(*tom, EscreverIdentificacaoTomador());
  Anexar(*tom, Texto("#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome"));
  Anexar(*tom, EscreverEnderecoTomador());
  Anexar(*tom, EscreverContatoTomador());
  return tom;
}

TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverIdentificacaoTomador() {
  const TIdentificacao& i = NFSe().Tomador.IdentificacaoTomador;
  No id = CriarElemento("IdentificacaoTomador");
  // The caller also gets here with only a municipal registration, so the document may be empty.
  if (!i.CpfCnpj.empty()) Anexar(*id, EscreverCpfCnpj(i.CpfCnpj));
  Anexar(*id, Texto("#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, i.InscricaoMunicipal,
                    "Inscrição Municipal"));
  Anexar(*id, Texto("#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador, i.InscricaoEstadual,
                    "Inscrição Estadual"));
  return id;
}

// Complemento and CodigoPais are not part of the test, so neither brings in an address alone.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverEnderecoTomador() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  if (e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() &&
      e.UF.empty() && e.CEP.empty())
    return nullptr;
  No end = CriarElemento("Endereco");
  Anexar(*end, Texto("#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro"));
  Anexar(*end, Texto("#40", "Numero", 1, 10, 0, e.Numero, "Número"));
  Anexar(*end, Texto("#41", "Complemento", 1, 60, NrOcorrComplTomador, e.Complemento,
                     "Complemento (Endereço)"));
  Anexar(*end, Texto("#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro"));
  for (No& c : EscreverCidadeUfEndereco()) Anexar(*end, std::move(c));
  // The field takes exactly 8 characters, so the hyphen has to go: 01310-100 has 9, and its digits
  // 01310100 fit.
  Anexar(*end, Texto("#45", "Cep", 8, 8, 0, SomenteNumeros(e.CEP), "CEP"));
  return end;
}

// City, state and country form a list of their own so that a provider can reorder, rename or drop
// them without rewriting the address.
TNFSeW_ABRASFv1::TListaNos TNFSeW_ABRASFv1::EscreverCidadeUfEndereco() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  TListaNos r;
  r.push_back(Texto("#43", "CodigoMunicipio", 7, 7, 0, SomenteNumeros(e.CodigoMunicipio),
                    "Código do Município"));
  r.push_back(Texto("#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF"));
  // A country code of 0 means unknown and becomes empty text, since to_string would turn it into
  // "0", which looks like a filled value.
  r.push_back(Texto("#45", "CodigoPais", 4, 4, NrOcorrCodPaisTomador,
                    e.CodigoPais ? std::to_string(e.CodigoPais) : "", "Código do País"));
  return r;
}

// One of the two contacts is enough for the group. A two-digit area code with a nine-digit mobile
// number just fills the 11 characters of Telefone.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverContatoTomador() {
  const TContato& c = NFSe().Tomador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  No con = CriarElemento("Contato");
  Anexar(*con, Texto("#46", "Telefone", 1, 11, NrOcorrFoneTomador, SomenteNumeros(c.Telefone),
                     "Telefone"));
  Anexar(*con, Texto("#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de Email"));
  return con;
}

// Either the name or the document brings the group in. RazaoSocial is mandatory inside it, so an
// intermediary with only a document still has a name field generated.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverIntermediarioServico() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  No in = CriarElemento("IntermediarioServico");
  Anexar(*in, Texto("#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão Social ou Nome"));
  Anexar(*in, EscreverCpfCnpj(i.Identificacao.CpfCnpj));
  Anexar(*in, Texto("#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
                    "Inscrição Municipal"));
  return in;
}

// CodigoObra decides alone, so an Art without it is dropped. Once the group exists, Art is
// mandatory too.
TNFSeW_ABRASFv1::No TNFSeW_ABRASFv1::EscreverConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.CodigoObra.empty()) return nullptr;
  No cc = CriarElemento("ConstrucaoCivil");
  Anexar(*cc, Texto("#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra"));
  Anexar(*cc, Texto("#52", "Art", 1, 15, 1, c.Art, "Arte"));
  return cc;
}
