/*
 * Builds the XML tree of one service note and converts single values between the note's types and
 * the layout's texts. GerarXml starts by resetting rules, alerts and output options, then attaches
 * the node returned by each group builder to the root, in the order of the calls. The builders
 * read the same TNFSe and make their tags through Campo, Valor or GerarCampo. The Fp fields set by
 * DefinirRegrasEscrita steer the differences between TNFSeW_IPM and TNFSeW_IPM101, while
 * TNFSeW_IPM204 only adjusts settings of the ABRASF writer. The functions in namespace ipm hold no
 * state, and the reader calls some of them too.
 */
#include "nfse/providers/ipm/IPM.GravarXml.h"

#include <cstdio>

#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace ipm {

std::string SimNaoToStr(TnfseSimNao t) { return t == TnfseSimNao::snSim ? "1" : "0"; }

// Blanks and case don't matter: " s " becomes "S" and gives snSim with ok true. An empty or
// unknown text gives snNao with ok false, so ok is the only way to tell it from a real "0" or "N".
TnfseSimNao StrToSimNao(bool& ok, const std::string& s) {
  const std::string c = Maiusculas(Trim(s));
  ok = c == "1" || c == "S" || c == "0" || c == "N";
  return c == "1" || c == "S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

namespace {
struct TCodigoPagamento {
  TnfseCondicaoPagamento Condicao;
  const char* Codigo;
};
// CondicaoToStr and StrToCondicao both search this one table, so a new condition needs a single
// row here to work in both directions. Codes must stay unique, because the first match wins.
constexpr TCodigoPagamento kPagamentos[] = {
    {TnfseCondicaoPagamento::cpAVista, "1"},         {TnfseCondicaoPagamento::cpAPrazo, "2"},
    {TnfseCondicaoPagamento::cpNaApresentacao, "3"}, {TnfseCondicaoPagamento::cpCartaoDebito, "4"},
    {TnfseCondicaoPagamento::cpCartaoCredito, "5"},
};
}  // namespace

std::string CondicaoToStr(TnfseCondicaoPagamento t) {
  for (const TCodigoPagamento& c : kPagamentos)
    if (c.Condicao == t) return c.Codigo;
  // A condition without a row is written as "1", the code of cpAVista, which matches the fallback
  // of StrToCondicao.
  return "1";
}

TnfseCondicaoPagamento StrToCondicao(const std::string& s) {
  const std::string c = Trim(s);
  for (const TCodigoPagamento& p : kPagamentos)
    if (c == p.Codigo) return p.Condicao;
  return TnfseCondicaoPagamento::cpAVista;
}

// Date and time are parsed in one pass, and the count of numbers read decides what is accepted.
// "05/03/2024" gives 3 and means midnight; "05/03/2024 14:30" gives 5 and leaves the seconds at 0.
// A text with only a time, such as " 14:30:00", stops at the first slash with a count of 1 and
// yields the zero date.
TDateTime DataHora(const std::string& ATexto) {
  int d = 0, m = 0, a = 0, h = 0, mi = 0, s = 0;
  const int lidos = std::sscanf(ATexto.c_str(), "%d/%d/%d %d:%d:%d", &d, &m, &a, &h, &mi, &s);
  if (lidos < 3 || d < 1 || d > 31 || m < 1 || m > 12 || a < 1 || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59)
    return TDateTime();
  // The range test lets 31/02/2024 through because it checks day and month separately. An
  // exception from EncodeDateTime ends as the same zero date, so callers need only one test for a
  // bad text.
  try {
    return TDateTime::EncodeDateTime(a, m, d, h, mi, s, 0);
  } catch (const std::exception&) {
    return TDateTime();
  }
}

std::string Siafi(const std::string& AIbge) {
  const std::string t = Trim(AIbge);
  int codigo = 0;
  // The checks come before stoi because it throws on text without digits and on overflow. Nine
  // digits reach at most 999999999, which fits an int. Anything else leaves codigo at 0, and that
  // is what gets looked up.
  if (!t.empty() && t.size() <= 9 && SomenteNumeros(t) == t) codigo = std::stoi(t);
  return CodIBGEToCodSIAFI(codigo);
}

}  // namespace ipm

void TNFSeW_IPM::DefinirRegrasEscrita() {
  // The base rules come first so that the values below have the last word. GerarXml calls this
  // method again on each run, so a change made to these fields from elsewhere does not survive
  // until writing.
  TNFSeWClass::DefinirRegrasEscrita();
  FpGerarID = false;
  FpNrOcorrTagsTomador = 1;
  FpNrOcorrCodigoAtividade = -1;
}

void TNFSeW_IPM101::DefinirRegrasEscrita() {
  // Must run before the two assignments below, since it sets FpGerarID back to false and the
  // activity code back to -1.
  TNFSeW_IPM::DefinirRegrasEscrita();
  FpGerarID = true;
  // The parameter is looked up each time the rules are set, so a configuration changed after
  // construction still counts at the next GerarXml. With "codigo_atividade" among the values of
  // GerarTag the tag gets 1, otherwise -1.
  FpNrOcorrCodigoAtividade =
      FpAOwner->ConfigGeral().Params.ParamTemValor("GerarTag", "codigo_atividade") ? 1 : -1;
}

TNFSeW_IPM::No TNFSeW_IPM::Campo(const std::string& ATag, int AMin, int AMax, int AOcorr,
                                 const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor, ADescricao);
}

// Amounts share the size limits 1 to 15. ATipo picks the number format, tcDe2 unless the caller
// says otherwise, as EscreverItens does for the rate.
TNFSeW_IPM::No TNFSeW_IPM::Valor(const std::string& ATag, int AOcorr, const TDecimal& AValor,
                                 const std::string& ADescricao, TZUZaTipoCampo ATipo) {
  return GerarCampo(ATipo, "", ATag, 1, 15, AOcorr, AValor, ADescricao);
}

void TNFSeW_IPM::AlertarOcorrencias(int AQuantas, const std::string& ATag) {
  // Exactly 10 entries pass without an alert; the eleventh causes one. The builders call this
  // after their loops, so a long list gives a single alert and not one per entry.
  if (AQuantas > kMaxOcorrencias)
    GerarAlerta("#", ATag, "",
                "Número de ocorrências maior que o máximo permitido - Máximo " +
                    std::to_string(kMaxOcorrencias));
}

bool TNFSeW_IPM::GerarXml() {
  TNFSe& n = NFSe();
  // Virtual call: for a TNFSeW_IPM101 it sets that class's rules, which the FpGerarID tests below
  // depend on.
  DefinirRegrasEscrita();
  ListaDeAlertas.clear();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Has to be set before the groups are built, because amounts are meant to carry a decimal comma.
  Opcoes().DecimalChar = ',';
  Document().Clear();
  TZUZaXmlNode& raiz = Document().SetRoot(CriarElemento("nfse"));
  if (FpGerarID) {
    // This also changes the note itself: InfID.ID is overwritten with the RPS number. The
    // attribute takes its name from the configuration, or "Id" when none is configured.
    n.InfID.ID = n.IdentificacaoRps.Numero;
    std::string nome = FpAOwner->ConfigGeral().Identificador;
    if (nome.empty()) nome = "Id";
    raiz.SetAttribute(nome, n.InfID.ID);
  }
  if (!FpGerarID && Ambiente == TZUZaTipoAmbiente::taHomologacao)
    Anexar(raiz, Campo("nfse_teste", 1, 1, 1, "1"));
  // The identifier joins number and series: number 123 with series 1 gives "nfse_123.1". Without a
  // number the tag is left out altogether, as the prefix alone would identify nothing.
  const std::string& numero = n.IdentificacaoRps.Numero;
  if (!numero.empty())
    Anexar(raiz,
           Campo("identificador", 1, 80, 0, "nfse_" + numero + "." + n.IdentificacaoRps.Serie));
  // The order of the tests protects stoll, which throws on an empty, non-numeric or too large
  // text. Eighteen digits always fit a 64-bit integer. Numbers such as "0", "000" or "12A" get no
  // "rps" group, though they still appear in the identifier.
  const bool numerico = !numero.empty() && numero.size() <= 18 &&
                        SomenteNumeros(numero) == numero && std::stoll(numero) >= 1;
  if (numerico && !FpAOwner->ConfigGeral().Params.TemParametro("NaoGerarGrupoRps"))
    Anexar(raiz, EscreverRps());
  Anexar(raiz, EscreverNf());
  Anexar(raiz, EscreverPrestador());
  Anexar(raiz, EscreverTomador());
  Anexar(raiz, EscreverItens());
  if (n.Genericos.Count() > 0) Anexar(raiz, EscreverGenericos());
  // Only a normal note carries payment data; a cancelled one ends with the items or the free
  // fields.
  if (n.SituacaoNfse == TStatusNFSe::snNormal) Anexar(raiz, EscreverFormaPagamento());
  return true;
}

// Called only for a number that GerarXml found to be numeric and at least 1. DataEmissaoRps
// supplies both the date tag and the time tag, which the reader joins again into one moment.
TNFSeW_IPM::No TNFSeW_IPM::EscreverRps() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("rps");
  Anexar(*g, Campo("nro_recibo_provisorio", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS"));
  Anexar(*g, Campo("serie_recibo_provisorio", 1, 2, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcDatVcto, "", "data_emissao_recibo_provisorio", 1, 10, 1,
                        n.DataEmissaoRps, "Data de emissão"));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcHor, "", "hora_emissao_recibo_provisorio", 1, 8, 1,
                        n.DataEmissaoRps, "Hora de emissão"));
  return g;
}

TNFSeW_IPM::No TNFSeW_IPM::EscreverNf() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  No g = CriarElemento("nf");
  // Number and status "C" go out only for a cancellation, where the number names the note
  // concerned. A normal note has neither tag.
  if (n.SituacaoNfse == TStatusNFSe::snCancelado) {
    Anexar(*g, Campo("numero", 0, 9, 1, n.Numero));
    Anexar(*g, Campo("situacao", 1, 1, 1, "C"));
  }
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcDatVcto, "", "data_fato_gerador", 1, 10, 0, n.Competencia,
                        "Data de emissão"));
  Anexar(*g, Valor("valor_total", 1, v.ValorServicos, "Valor do Serviço"));
  Anexar(*g, Valor("valor_desconto", 0, v.DescontoIncondicionado, "Valor do desconto"));
  Anexar(*g, Valor("valor_ir", 1, v.ValorIr));
  Anexar(*g, Valor("valor_inss", 0, v.ValorInss));
  Anexar(*g, Valor("valor_contribuicao_social", 0, v.ValorCsll));
  Anexar(*g, Valor("valor_pis", 0, v.ValorPis, "Valor do PIS"));
  Anexar(*g, Valor("valor_cofins", 0, v.ValorCofins, "Valor do COFINS"));
  Anexar(*g, Campo("observacao", 1, 1000, 0, n.OutrasInformacoes, "Outras Informações"));
  return g;
}

TNFSeW_IPM::No TNFSeW_IPM::EscreverPrestador() {
  const TDadosPrestador& p = NFSe().Prestador;
  No g = CriarElemento("prestador");
  Anexar(*g,
         Campo("cpfcnpj", 11, 14, 1, SomenteNumeros(p.IdentificacaoPrestador.CpfCnpj), "CNPJ(MF)"));
  Anexar(*g, Campo("cidade", 1, 9, 0, ipm::Siafi(p.Endereco.CodigoMunicipio)));
  return g;
}

TNFSeW_IPM::No TNFSeW_IPM::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  // The tags given T follow one rule field, so a subclass can change them together; those with a
  // literal 0 or 1 keep their own setting.
  const int T = FpNrOcorrTagsTomador;
  No g = CriarElemento("tomador");
  Anexar(*g, Campo("endereco_informado", 1, 1, 0, Trim(t.Endereco.EnderecoInformado)));
  const std::string estrangeiro = Trim(t.IdentificacaoTomador.DocEstrangeiro);
  // A filled foreign document alone decides this branch, whatever Tipo says, and replaces the
  // CPF/CNPJ and the state registration with identifier, state and country.
  if (!estrangeiro.empty()) {
    Anexar(*g, Campo("tipo", 1, 1, 1, "E"));
    Anexar(*g, Campo("identificador", 1, 20, 1, estrangeiro));
    Anexar(*g, Campo("estado", 1, 100, 1, t.Endereco.UF));
    Anexar(*g, Campo("pais", 1, 100, 1, t.Endereco.xPais));
  } else {
    const std::string doc = SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
    const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
    // The document can overrule the type: with tpPF, 11 digits or none give "F", but 14 digits
    // give "J", since that is the length of a CNPJ.
    const bool fisica =
        (tipo == TTipoPessoa::tpPFNaoIdentificada || tipo == TTipoPessoa::tpPF) && doc.size() < 14;
    Anexar(*g, Campo("tipo", 1, 1, 1, fisica ? "F" : "J"));
    Anexar(*g, Campo("cpfcnpj", 1, 14, T, doc, "CNPJ(MF)"));
    Anexar(*g, Campo("ie", 0, 16, T, SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual),
                     "Inscrição Estadual"));
  }
  const TEndereco& e = t.Endereco;
  Anexar(*g, Campo("nome_razao_social", 1, 100, T, t.RazaoSocial, "Razão Social ou Nome"));
  Anexar(*g, Campo("sobrenome_nome_fantasia", 1, 100, T, t.NomeFantasia));
  Anexar(*g, Campo("logradouro", 1, 70, T, e.Endereco, "Logradouro"));
  Anexar(*g, Campo("email", 1, 100, T, t.Contato.Email));
  Anexar(*g, Campo("numero_residencia", 1, 8, 0, e.Numero, "Número"));
  Anexar(*g, Campo("complemento", 1, 50, T, e.Complemento, "Complemento (Endereço)"));
  Anexar(*g, Campo("ponto_referencia", 1, 100, T, ""));
  Anexar(*g, Campo("bairro", 1, 30, T, e.Bairro, "Bairro"));
  Anexar(*g, Campo("cidade", 1, 9, T, ipm::Siafi(e.CodigoMunicipio)));
  Anexar(*g, Campo("cep", 1, 8, T, SomenteNumeros(e.CEP)));
  Anexar(*g, Campo("ddd_fone_comercial", 1, 3, T, t.Contato.DDD, "DDD"));
  Anexar(*g, Campo("fone_comercial", 1, 9, T, t.Contato.Telefone));
  // These tags are passed with empty values. The limit depends on the start of the name: "ddd_fax"
  // gets 3 and "fone_fax" gets 9, like the commercial phone tags above.
  for (const char* vazio : {"ddd_fone_residencial", "fone_residencial", "ddd_fax", "fone_fax"})
    Anexar(*g, Campo(vazio, 1, std::string(vazio).rfind("ddd", 0) == 0 ? 3 : 9, T, ""));
  return g;
}

TNFSeW_IPM::No TNFSeW_IPM::EscreverItens() {
  const TDadosServico& s = NFSe().Servico;
  No g = CriarElemento("itens");
  for (const TItemServicoCollectionItem& i : s.ItemServico) {
    No l = CriarElemento("lista");
    Anexar(*l, Campo("tributa_municipio_prestador", 1, 1, 1, ipm::SimNaoToStr(i.TribMunPrestador)));
    Anexar(*l, Campo("codigo_local_prestacao_servico", 1, 9, 1, ipm::Siafi(i.CodMunPrestacao)));
    Anexar(*l, Campo("unidade_codigo", 1, 9, 0, UnidadeToStr(i.TipoUnidade)));
    Anexar(*l, Valor("unidade_quantidade", 0, i.Quantidade));
    Anexar(*l, Valor("unidade_valor_unitario", 0, i.ValorUnitario));
    Anexar(*l, Campo("codigo_item_lista_servico", 1, 9, 1, SomenteNumeros(i.ItemListaServico)));
    Anexar(*l,
           Campo("codigo_atividade", 1, 9, FpNrOcorrCodigoAtividade, SomenteNumeros(i.CodigoCnae)));
    // An item without its own description falls back to the text of the whole service.
    Anexar(*l,
           Campo("descritivo", 1, 1000, 1, i.Descricao.empty() ? s.Discriminacao : i.Descricao));
    // A zero rate on the item counts as not filled in: with 0 on the item and 2 on the service, 2
    // is written.
    const TDecimal aliquota = i.Aliquota.IsZero() ? s.Valores.Aliquota : i.Aliquota;
    Anexar(*l, Valor("aliquota_item_lista_servico", 1, aliquota, "", TZUZaTipoCampo::tcDe4));
    Anexar(*l, GerarCampo(TZUZaTipoCampo::tcInt, "", "situacao_tributaria", 1, 4, 1,
                          static_cast<int64_t>(i.SituacaoTributaria)));
    Anexar(*l, Valor("valor_tributavel", 0, i.ValorTotal));
    Anexar(*l, Valor("valor_deducao", 0, i.ValorDeducoes));
    Anexar(*l, Valor("valor_issrf", 0, i.ValorISSRetido, "Valor do Imposto sobre Serviço"));
    // The list takes ownership here and l is left null, so any further tag for the item must be
    // added before this line.
    Anexar(*g, std::move(l));
  }
  AlertarOcorrencias(s.ItemServico.Count(), "lista");
  return g;
}

TNFSeW_IPM::No TNFSeW_IPM::EscreverGenericos() {
  const TGenericosCollection& gs = NFSe().Genericos;
  No g = CriarElemento("genericos");
  for (const TGenericosCollectionItem& i : gs) {
    No l = CriarElemento("linha");
    Anexar(*l, Campo("titulo", 1, 50, 0, i.Titulo, "Título do campo livre"));
    Anexar(*l, Campo("descricao", 1, 200, 0, i.Descricao, "Conteúdo do campo livre."));
    Anexar(*g, std::move(l));
  }
  AlertarOcorrencias(gs.Count(), "linha");
  return g;
}

TNFSeW_IPM::No TNFSeW_IPM::EscreverFormaPagamento() {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  No g = CriarElemento("forma_pagamento");
  Anexar(*g, Campo("tipo_pagamento", 1, 1, 1, ipm::CondicaoToStr(c.Condicao)));
  // QtdParcela only decides whether the group exists; the instalments written and counted for the
  // alert come from the Parcelas collection.
  if (c.QtdParcela > 0) {
    No ps = CriarElemento("parcelas");
    for (const TParcelasCollectionItem& p : c.Parcelas) {
      No x = CriarElemento("parcela");
      Anexar(*x, Campo("numero", 1, 2, 1, p.Parcela));
      Anexar(*x, Valor("valor", 1, p.Valor));
      Anexar(*x, GerarCampo(TZUZaTipoCampo::tcDatVcto, "", "data_vencimento", 10, 10, 1,
                            p.DataVencimento));
      Anexar(*ps, std::move(x));
    }
    AlertarOcorrencias(c.Parcelas.Count(), "parcela");
    Anexar(*g, std::move(ps));
  }
  return g;
}

void TNFSeW_IPM204::DefinirRegrasEscrita() {
  // The ABRASF v2 defaults come first; called last, they could undo the settings below.
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  GerarEnderecoExterior = true;
  NrOcorrNIFTomador = 0;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
}
