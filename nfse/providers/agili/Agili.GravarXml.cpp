/*
 * Turns the note held by NFSe() into the XML tree of one RPS for the Agili layout. GerarXml drives
 * the work: it loads the provider's writing rules, resets the document and appends the groups in a
 * fixed order. The Escrever methods read the same note and return a detached element, which
 * belongs to the caller until it is appended. FpAOwner supplies the configuration and the text
 * form of the enumerated values. DefinirRegrasEscrita has to run before the writers, because the
 * name of the activity tag and the occurrence rules of the service items come from it.
 */
#include "nfse/providers/agili/Agili.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace agili {

// Punctuates a CNAE only when exactly seven digits remain after stripping: "6201501" and
// "6201-5/01" both give "62.0.1-5.01". Any other length comes back as bare digits, so an empty
// code stays empty.
std::string FormatarCnae(const std::string& ACodigo) {
  const std::string d = SomenteNumeros(ACodigo);
  if (d.size() != 7) return d;
  return d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" + d.substr(4, 1) + "." +
         d.substr(5, 2);
}

// Drops leading zeros, then puts a point before the last two digits: "01.07" becomes "0107", "107"
// and finally "1.07", while "14.01" comes back as "14.01". With one or two digits left no point is
// added, so "07" gives "7".
std::string FormatarItemLei116(const std::string& ACodigo) {
  std::string d = SomenteNumeros(ACodigo);
  const size_t ini = d.find_first_not_of('0');
  // Covers both an empty code and one made of zeros only; each gives "0", and substr is never
  // called with npos.
  d = ini == std::string::npos ? "0" : d.substr(ini);
  if (d.size() > 2) d.insert(d.size() - 2, ".");
  return d;
}

}  // namespace agili

void TNFSeW_Agili::DefinirRegrasEscrita() {
  // The base rules go first so that the provider's parameters read below have the last word.
  TNFSeWClass::DefinirRegrasEscrita();
  const TRAZeROVaZConfigParams& p = FpAOwner->ConfigGeral().Params;
  FpAtividadeEconomica = Trim(p.ValorParametro("NomeTagAtividadeEconomica"));
  // A missing or blank parameter falls back to the default tag, so the activity element always has
  // a name.
  if (FpAtividadeEconomica.empty()) FpAtividadeEconomica = agili::kAtividadePadrao;
  // The occurrence is -1 when the NaoGerarTag parameter lists the tag and 1 otherwise;
  // EscreverServicos hands it on for every item.
  FpNrOcorrCodigoCnae = p.ParamTemValor("NaoGerarTag", "CodigoCnae") ? -1 : 1;
  FpNrOcorrItemLei116 = p.ParamTemValor("NaoGerarTag", "ItemLei116") ? -1 : 1;
}

// Shorthand for a string field with no field id. AMin and AMax bound the text's length and AOcorr
// is the occurrence rule, 1 for the fields the layout requires and 0 for the optional ones.
TNFSeW_Agili::No TNFSeW_Agili::Texto(const std::string& ATag, int AMin, int AMax, int AOcorr,
                                     const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor, ADescricao);
}

// Same idea for numbers, with the minimum size fixed at 1. Callers name ATipo only when the
// declared default does not suit, as the item quantity does with tcDe4.
TNFSeW_Agili::No TNFSeW_Agili::Valor(const std::string& ATag, int AMax, int AOcorr,
                                     const TDecimal& AValor, TZUZaTipoCampo ATipo) {
  return GerarCampo(ATipo, "", ATag, 1, AMax, AOcorr, AValor);
}

// Builds the code and description pair shared by several groups. The description is passed empty
// with occurrence -1, so only the code carries data.
TNFSeW_Agili::No TNFSeW_Agili::Codigo(const std::string& AGrupo, const std::string& ACodigo) {
  No g = CriarElemento(AGrupo);
  Anexar(*g, Texto("Codigo", 1, 1, 1, ACodigo));
  Anexar(*g, Texto("Descricao", 1, 30, -1, ""));
  return g;
}

bool TNFSeW_Agili::GerarXml() {
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Alerts and tree are reset together, so a second call on the same writer does not add to the
  // results of the first.
  ListaDeAlertas.clear();
  Document().Clear();
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  TZUZaXmlNode& raiz = Document().SetRoot(CriarElemento("Rps", p.ConfigMsgDados().XmlRps.xmlns));
  // Writes back into the note: number "101" with series "A" sets the id "101A". Only the number is
  // reduced to digits; the series is kept as typed.
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  No d = CriarElemento("InfDeclaracaoPrestacaoServico");
  const TValores& v = n.Servico.Valores;
  Anexar(*d, EscreverPrestador());
  Anexar(*d, Texto("NfseSubstituida", 1, 15, 0, SomenteNumeros(n.NfseSubstituida)));
  Anexar(*d, EscreverRps());
  Anexar(*d, EscreverTomador());
  // Either the name or the document is enough to bring the group in; it is left out only when both
  // are empty.
  if (!n.Intermediario.RazaoSocial.empty() || !n.Intermediario.Identificacao.CpfCnpj.empty())
    Anexar(*d, EscreverIntermediario());
  if (!n.ConstrucaoCivil.CodigoObra.empty()) Anexar(*d, EscreverConstrucaoCivil());
  const std::string regime = p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
  // An empty conversion means there is no regime to report, and the whole group is dropped rather
  // than written with an empty code.
  if (!regime.empty()) Anexar(*d, Codigo("RegimeEspecialTributacao", regime));
  Anexar(*d, Texto("OptanteSimplesNacional", 1, 1, 1, p.SimNaoToStr(n.OptanteSimplesNacional)));
  Anexar(*d, Texto("OptanteMEISimei", 1, 1, 1, p.SimNaoToStr(n.OptanteMEISimei)));
  const bool retido = v.IssRetido == TnfseSituacaoTributaria::stRetencao;
  Anexar(*d, Texto("ISSQNRetido", 1, 1, 1,
                   p.SimNaoToStr(retido ? TnfseSimNao::snSim : TnfseSimNao::snNao)));
  // This tests for stNormal and not for retido, so a state that is neither stNormal nor stRetencao
  // reports ISSQNRetido as no and still names who is responsible.
  if (v.IssRetido != TnfseSituacaoTributaria::stNormal)
    Anexar(*d,
           Codigo("ResponsavelISSQN", p.ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao)));
  // The municipal tax code wins; the formatted CNAE is used only when that code is empty.
  Anexar(*d, Texto(FpAtividadeEconomica, 1, 140, 1,
                   !n.Servico.CodigoTributacaoMunicipio.empty()
                       ? n.Servico.CodigoTributacaoMunicipio
                       : agili::FormatarCnae(n.Servico.CodigoCnae)));
  Anexar(*d, Codigo("ExigibilidadeISSQN", p.ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS)));
  Anexar(*d, Texto("BeneficioProcesso", 1, 30, 0, n.Servico.NumeroProcesso));
  // The municipality of incidence is written only for a provider explicitly marked as not MEI.
  if (n.OptanteMEISimei == TnfseSimNao::snNao) Anexar(*d, EscreverMunicipioIncidencia());
  Anexar(*d, Valor("ValorServicos", 15, 1, v.ValorServicos));
  Anexar(*d, Valor("ValorDescontos", 15, 1, v.DescontoIncondicionado));
  Anexar(*d, Valor("ValorPis", 15, 1, v.ValorPis));
  Anexar(*d, Valor("ValorCofins", 15, 1, v.ValorCofins));
  Anexar(*d, Valor("ValorInss", 15, 1, v.ValorInss));
  Anexar(*d, Valor("ValorIrrf", 15, 1, v.ValorIr));
  Anexar(*d, Valor("ValorCsll", 15, 1, v.ValorCsll));
  Anexar(*d, Valor("ValorOutrasRetencoes", 15, 1, v.OutrasRetencoes));
  Anexar(*d, Valor("ValorBaseCalculoISSQN", 15, 0, v.BaseCalculo));
  Anexar(*d, Valor("AliquotaISSQN", 5, 0, v.Aliquota));
  Anexar(*d, Valor("ValorISSQNCalculado", 15, 0, v.ValorIss));
  // The amount to pay repeats the calculated ISS, and appears only when the provider is in neither
  // Simples Nacional nor MEI.
  if (n.OptanteSimplesNacional == TnfseSimNao::snNao && n.OptanteMEISimei == TnfseSimNao::snNao)
    Anexar(*d, Valor("ValorISSQNRecolher", 15, 0, v.ValorIss));
  Anexar(*d, Valor("ValorDeducaoConstCivil", 15, 1, TDecimal()));
  Anexar(*d, Valor("ValorLiquido", 15, 1, v.ValorLiquidoNfse));
  Anexar(*d, Texto("Observacao", 1, 4000, 0, n.OutrasInformacoes));
  Anexar(*d, Texto("Complemento", 1, 3000, -1, ""));
  Anexar(*d, EscreverServicos());
  Anexar(*d, Texto("Versao", 4, 4, 1, "1.00"));
  // Comes last because the move hands the finished declaration to the root and leaves d empty;
  // nothing can be appended through d afterwards.
  raiz.AppendChild(std::move(d));
  return true;
}

// The digital key comes from the writer's own ChaveAcesso, while the document and registration
// come from the note.
TNFSeW_Agili::No TNFSeW_Agili::EscreverPrestador() {
  const TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  No g = CriarElemento("IdentificacaoPrestador");
  Anexar(*g, Texto("ChaveDigital", 32, 32, 1, ChaveAcesso));
  Anexar(*g, EscreverCpfCnpj(id.CpfCnpj));
  Anexar(*g, Texto("InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal));
  return g;
}

TNFSeW_Agili::No TNFSeW_Agili::EscreverRps() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("Rps");
  No id = CriarElemento("IdentificacaoRps");
  Anexar(*id,
         Texto("Numero", 1, 15, 1, SomenteNumeros(n.IdentificacaoRps.Numero), "Numero do RPS"));
  Anexar(*id, Texto("Serie", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
  Anexar(*id,
         Texto("Tipo", 1, 1, 1, FpAOwner->TipoRPSToStr(n.IdentificacaoRps.Tipo), "Tipo do RPS"));
  g->AppendChild(std::move(id));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcDat, "", "DataEmissao", 10, 10, 1, n.DataEmissao,
                        "Data de emissão"));
  return g;
}

// A taker with no document, name, address, phone or e-mail yields a bare DadosTomador element, so
// the group is present even for an unidentified taker. Otherwise the state "EX" selects the
// foreign form: no identification group, LocalEndereco "2" and a free-text address. Any other
// state, even an empty one, takes the domestic form with "1".
TNFSeW_Agili::No TNFSeW_Agili::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  No g = CriarElemento("DadosTomador");
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return g;
  const bool exterior = t.Endereco.UF == "EX";
  if (!exterior) {
    No id = CriarElemento("IdentificacaoTomador");
    Anexar(*id, EscreverCpfCnpj(t.IdentificacaoTomador.CpfCnpj));
    Anexar(*id, Texto("InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal));
    g->AppendChild(std::move(id));
  }
  Anexar(*g, Texto("RazaoSocial", 1, 115, 0, t.RazaoSocial));
  Anexar(*g, Texto("LocalEndereco", 1, 1, 1, exterior ? "2" : "1"));
  if (exterior) {
    No e = CriarElemento("EnderecoExterior");
    Anexar(*e, Texto("Descricao", 1, 125, 0, t.Endereco.Endereco));
    Anexar(*e, EscreverPais());
    g->AppendChild(std::move(e));
  } else {
    Anexar(*g, EscreverEndereco());
  }
  // One of the two contacts is enough to open the group; the other is then offered as an optional
  // field.
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
    No c = CriarElemento("Contato");
    Anexar(*c, Texto("Telefone", 1, 14, 0, SomenteNumeros(t.Contato.Telefone)));
    Anexar(*c, Texto("Email", 1, 300, 0, t.Contato.Email));
    g->AppendChild(std::move(c));
  }
  Anexar(*g, Texto("InscricaoEstadual", 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual));
  return g;
}

// Shared by both address forms: the foreign one nests it directly and EscreverEndereco places it
// between municipality and postal code.
TNFSeW_Agili::No TNFSeW_Agili::EscreverPais() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  No g = CriarElemento("Pais");
  Anexar(*g, Texto("CodigoPaisBacen", 4, 4, 1, std::to_string(e.CodigoPais)));
  Anexar(*g, Texto("Descricao", 1, 300, 0, e.xPais));
  return g;
}

TNFSeW_Agili::No TNFSeW_Agili::EscreverEndereco() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  No g = CriarElemento("Endereco");
  Anexar(*g, Texto("TipoLogradouro", 1, 120, 1, e.TipoLogradouro));
  Anexar(*g, Texto("Logradouro", 1, 120, 1, e.Endereco));
  Anexar(*g, Texto("Numero", 1, 10, 1, e.Numero));
  Anexar(*g, Texto("Complemento", 1, 300, 0, e.Complemento));
  Anexar(*g, Texto("Bairro", 1, 120, 0, e.Bairro));
  No m = CriarElemento("Municipio");
  Anexar(*m, Texto("CodigoMunicipioIBGE", 7, 7, 0, SomenteNumeros(e.CodigoMunicipio)));
  Anexar(*m, Texto("Descricao", 1, 300, 0, e.xMunicipio));
  Anexar(*m, Texto("Uf", 2, 2, 0, e.UF));
  g->AppendChild(std::move(m));
  Anexar(*g, EscreverPais());
  // Punctuation is removed before the eight-character rule applies: "89000-000" is passed as
  // "89000000".
  Anexar(*g, Texto("Cep", 8, 8, 0, SomenteNumeros(e.CEP)));
  return g;
}

TNFSeW_Agili::No TNFSeW_Agili::EscreverIntermediario() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  No g = CriarElemento("Intermediario");
  No id = CriarElemento("IdentificacaoIntermediario");
  Anexar(*id, EscreverCpfCnpj(i.Identificacao.CpfCnpj));
  Anexar(*id, Texto("InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal));
  g->AppendChild(std::move(id));
  Anexar(*g, Texto("RazaoSocial", 1, 115, 0, i.RazaoSocial));
  return g;
}

TNFSeW_Agili::No TNFSeW_Agili::EscreverConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  No g = CriarElemento("ConstrucaoCivil");
  Anexar(*g, Texto("CodigoObra", 1, 15, 1, c.CodigoObra));
  Anexar(*g, Texto("Art", 1, 15, 1, c.Art));
  return g;
}

// Only the numeric code identifies the place here; description and state are passed empty with
// occurrence -1.
TNFSeW_Agili::No TNFSeW_Agili::EscreverMunicipioIncidencia() {
  No g = CriarElemento("MunicipioIncidencia");
  Anexar(*g,
         Texto("CodigoMunicipioIBGE", 7, 7, 1, std::to_string(NFSe().Servico.MunicipioIncidencia)));
  Anexar(*g, Texto("Descricao", 1, 30, -1, ""));
  Anexar(*g, Texto("Uf", 2, 2, -1, ""));
  return g;
}

TNFSeW_Agili::No TNFSeW_Agili::EscreverServicos() {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  const std::string& quebra = FpAOwner->ConfigGeral().QuebradeLinha;
  No g = CriarElemento("ListaServico");
  for (const TItemServicoCollectionItem& it : itens) {
    No s = CriarElemento("DadosServico");
    // A semicolon in the item's description stands for a line break and is replaced by the
    // configured break text, so "A;B" is written as two lines when that text is a newline.
    Anexar(*s, Texto("Discriminacao", 1, 2000, 1, SubstituirTexto(it.Descricao, ";", quebra)));
    Anexar(*s, Texto("CodigoCnae", 1, 7, FpNrOcorrCodigoCnae, agili::FormatarCnae(it.CodigoCnae)));
    Anexar(*s,
           Texto("ItemLei116", 1, 140, FpNrOcorrItemLei116, agili::FormatarItemLei116(it.CodServ)));
    Anexar(*s, Valor("Quantidade", 17, 1, it.Quantidade, TZUZaTipoCampo::tcDe4));
    Anexar(*s, Valor("ValorServico", 15, 1, it.ValorUnitario));
    Anexar(*s, Valor("ValorDesconto", 15, 1, it.DescontoIncondicionado));
    g->AppendChild(std::move(s));
  }
  // Checked after the loop, so exceeding the limit raises an alert but every item is still
  // written; exactly kMaxServicos items raise none.
  if (itens.Count() > kMaxServicos)
    GerarAlerta("#1", "DadosServico", "",
                "Número de ocorrências maior que o máximo permitido - Máximo " +
                    std::to_string(kMaxServicos));
  return g;
}
