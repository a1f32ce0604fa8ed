/*
 * Builds the XML of one RPS from the NFSe object and converts two of its enums to and from the
 * provider's short codes. GerarXml drives the work: it resets the state left by an earlier run,
 * creates the root and appends one block per Escrever method, each of which returns a finished
 * node. Texto and Valor are thin wrappers over GerarCampo that produce nearly all the leaf fields.
 * The blocks are not independent, because the service blocks add up FpValorTotalDosServicos and
 * the values block then writes it, so the services must come first.
 */
#include "nfse/providers/cta/CTA.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace cta {

namespace {
// One row pairs a tax type with its code. Several types may share a code, so type to code is exact
// while code to type loses detail: ttTribforaMunImune is written as "2", and "2" reads back as
// ttTribnoMunIsento.
struct TCodigoTributacao {
  TTipoTributacaoRPS Tipo;
  const char* Codigo;
};
// the first row of a code is the one it reads back as
constexpr TCodigoTributacao kTributacoes[] = {
    {TTipoTributacaoRPS::ttTribnoMun, "0"},
    {TTipoTributacaoRPS::ttTribforaMun, "1"},
    {TTipoTributacaoRPS::ttTribnoMunIsento, "2"},
    {TTipoTributacaoRPS::ttTribforaMunIsento, "2"},
    {TTipoTributacaoRPS::ttTribnoMunImune, "2"},
    {TTipoTributacaoRPS::ttTribforaMunImune, "2"},
    {TTipoTributacaoRPS::ttTribnoMunSuspensa, "3"},
    {TTipoTributacaoRPS::ttTribforaMunSuspensa, "3"},
    {TTipoTributacaoRPS::ttSimplesNacional, "4"},
    {TTipoTributacaoRPS::ttRetidonoMun, "5"},
};
}  // namespace

// A type with no row, such as ttExpServicos, gives an empty string and no error.
std::string TipoTributacaoToStr(TTipoTributacaoRPS t) {
  for (const TCodigoTributacao& c : kTributacoes)
    if (c.Tipo == t) return c.Codigo;
  return "";
}

// Reverse lookup on the trimmed text. ok turns false only for a non-empty code that is not in the
// table.
TTipoTributacaoRPS StrToTipoTributacao(bool& ok, const std::string& s) {
  const std::string c = Trim(s);
  ok = true;
  // The scan stops at the first match, so reordering rows that share a code changes what that code
  // reads as.
  for (const TCodigoTributacao& t : kTributacoes)
    if (c == t.Codigo) return t.Tipo;
  // Empty text is valid and means ttExpServicos, which mirrors the empty string written for that
  // type. An unknown code such as "9" falls back to ttTribnoMun with ok false, so check ok before
  // using the result.
  ok = c.empty();
  return c.empty() ? TTipoTributacaoRPS::ttExpServicos : TTipoTributacaoRPS::ttTribnoMun;
}

// All three company types collapse into "1", so where the company is based is lost in the output.
// An unidentified person gives an empty string.
std::string TipoTomadorToStr(TTipoPessoa t) {
  switch (t) {
    case TTipoPessoa::tpPJdoMunicipio:
    case TTipoPessoa::tpPJforaMunicipio:
    case TTipoPessoa::tpPJforaPais:
      return "1";
    case TTipoPessoa::tpPF:
      return "2";
    case TTipoPessoa::tpPFNaoIdentificada:
      break;
  }
  return "";
}

// "1" reads back as tpPJdoMunicipio whichever company type was written. Empty and unknown text
// both give tpPFNaoIdentificada; only ok tells them apart, true for empty and false for something
// like "7".
TTipoPessoa StrToTipoTomador(bool& ok, const std::string& s) {
  const std::string c = Trim(s);
  ok = c.empty() || c == "1" || c == "2";
  if (c == "1") return TTipoPessoa::tpPJdoMunicipio;
  if (c == "2") return TTipoPessoa::tpPF;
  return TTipoPessoa::tpPFNaoIdentificada;
}

std::string Quantidade(const TDecimal& AQuantidade) { return AQuantidade.Normalized().ToString(); }

}  // namespace cta

TNFSeW_CTA200::No TNFSeW_CTA200::Texto(const std::string& ATag, int AMin, int AMax, int AOcorr,
                                       const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor, ADescricao);
}

// Fixes the minimum size and the occurrence argument at 1, so callers choose only the maximum
// size.
TNFSeW_CTA200::No TNFSeW_CTA200::Valor(const std::string& ATag, int AMax, const TDecimal& AValor,
                                       const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, AMax, 1, AValor, ADescricao);
}

bool TNFSeW_CTA200::GerarXml() {
  DefinirRegrasEscrita();
  // Cleared before any block is built, so that alerts raised during this run are kept and older
  // ones are not.
  ListaDeAlertas.clear();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  Document().Clear();
  // EscreverServico only ever adds to this sum, so without the reset a second call would also
  // count the items of the first.
  FpValorTotalDosServicos = TDecimal();
  TNFSe& n = NFSe();
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero);
  TZUZaXmlNode& raiz = Document().SetRoot(CriarElemento("Rps"));
  Anexar(raiz, EscreverIdentificacaoRps());
  // Runs exactly kServicos times whatever the item count, so the document has the same number of
  // service blocks each time.
  for (int i = 1; i <= kServicos; ++i) Anexar(raiz, EscreverServico(i));
  // Items past the limit are left out of both the blocks and the total; the alert is the only
  // trace of them.
  if (n.Servico.ItemServico.Count() > kServicos)
    GerarAlerta(
        "#1", "Servico", "",
        "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kServicos));
  Anexar(raiz, EscreverValores());
  Anexar(raiz, EscreverInformacoes());
  Anexar(raiz, EscreverRetencoes());
  Anexar(raiz, Texto("Observacoes", 1, 1000, 1, n.OutrasInformacoes));
  Anexar(raiz, EscreverTomador());
  Anexar(raiz, EscreverEndereco());
  // The result is true even when alerts were raised, so it does not show that the data was
  // accepted.
  return true;
}

TNFSeW_CTA200::No TNFSeW_CTA200::EscreverIdentificacaoRps() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("IdentificacaoRps");
  Anexar(*g, Texto("Numero", 1, 15, 1, SomenteNumeros(n.IdentificacaoRps.Numero), "Numero do RPS"));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcDatHor, "", "Competencia", 19, 19, 1, n.Competencia,
                        "Data de emissão"));
  Anexar(*g, Texto("TipodeTributacao", 1, 1, 1, cta::TipoTributacaoToStr(n.TipoTributacaoRPS)));
  return g;
}

// ANumero counts from 1 and also forms the tag: 1 writes Servico1 from itens[0]. It must not be
// below 1, as only the upper bound is tested.
TNFSeW_CTA200::No TNFSeW_CTA200::EscreverServico(int ANumero) {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  // Stands in for a missing item, so an unused position still gets its block, built from default
  // values.
  static const TItemServicoCollectionItem kVazio{};
  const TItemServicoCollectionItem& it = ANumero <= itens.Count() ? itens[ANumero - 1] : kVazio;
  // Computed here from quantity and unit price: 0.5 at 100.00 gives 50.00, which goes both into
  // this block and into the running sum.
  const TDecimal total = it.Quantidade * it.ValorUnitario;
  FpValorTotalDosServicos += total;
  No g = CriarElemento("Servico" + std::to_string(ANumero));
  // a fraction of a unit is written as one: the total below is computed from it
  Anexar(*g, Texto("QuantidadeDoItem", 1, 10, 1, cta::Quantidade(it.Quantidade)));
  Anexar(*g, Texto("DescritivoDoItem", 1, 60, 1, it.Descricao));
  Anexar(*g, Valor("ValorUnitarioDoItem", 15, it.ValorUnitario));
  Anexar(*g, Valor("ValorTotalDoItem", 15, total));
  return g;
}

TNFSeW_CTA200::No TNFSeW_CTA200::EscreverValores() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("Valores");
  // The sum gathered by the EscreverServico calls, not a figure taken from v, so it covers just
  // the items that were written.
  Anexar(*g, Valor("ValorTotalDosServicos", 15, FpValorTotalDosServicos));
  Anexar(*g, Valor("ValorDeducoes", 15, v.ValorDeducoes));
  Anexar(*g, Valor("DescontoIncondicionado", 15, v.DescontoIncondicionado,
                   "Valor Desconto Incondicionado"));
  Anexar(*g,
         Valor("DescontoCondicionado", 15, v.DescontoCondicionado, "Valor Desconto Condicionado"));
  Anexar(*g, Valor("BaseDeCalculoDoISS", 15, v.BaseCalculo));
  Anexar(*g, Valor("Aliquota", 5, v.Aliquota, "Alíquota"));
  Anexar(*g, Valor("ValorIss", 15, v.ValorIss, "Valor do Imposto sobre Serviço"));
  return g;
}

TNFSeW_CTA200::No TNFSeW_CTA200::EscreverInformacoes() {
  const TDadosServico& s = NFSe().Servico;
  // These two codes come from the provider's own conversions, unlike the tax and customer types,
  // which use the cta functions above.
  IRAZeROVaZProvider& p = *FpAOwner;
  No g = CriarElemento("Informacoes");
  Anexar(*g, Texto("IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
                   "Indicador de ISS Retido"));
  Anexar(*g,
         Texto("ResponsavelRetencao", 1, 1, 1, p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
               "Indicador de Responsável pela Retenção"));
  // Occurrence and format come from the writer's settings instead of literals, so they can change
  // without touching this method.
  Anexar(*g, Texto("ItemListaServico", 1, 8, NrOcorrItemListaServico,
                   FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                   "Lista Prestação de Serviços"));
  Anexar(*g, Texto("ClassificacaoCNAE", 1, 9, 1, SomenteNumeros(s.CodigoCnae),
                   "Classificação Nacional de Atividades Econômicas"));
  Anexar(*g, Texto("CodigoTributacaoMunicipio", 1, 20, 1, s.CodigoTributacaoMunicipio,
                   "Codigo de tributação pelo ISSQN do municipio"));
  return g;
}

// Rates and amounts are copied as they stand in Valores; nothing is calculated or cross-checked
// here.
TNFSeW_CTA200::No TNFSeW_CTA200::EscreverRetencoes() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("ValoresRetencoes");
  Anexar(*g, Valor("AliquotaPIS", 15, v.AliquotaPis, "Alíquota"));
  Anexar(*g, Valor("ValorPIS", 15, v.ValorPis, "Valor do PIS"));
  Anexar(*g, Valor("AliquotaCOFINS", 15, v.AliquotaCofins, "Alíquota"));
  Anexar(*g, Valor("ValorCOFINS", 15, v.ValorCofins, "Valor do COFINS"));
  Anexar(*g, Valor("AliquotaCSLL", 15, v.AliquotaCsll, "Alíquota"));
  Anexar(*g, Valor("ValorCSLL", 15, v.ValorCsll, "Valor do CSLL"));
  Anexar(*g, Valor("BaseCalculoINSS", 15, v.BaseCalculo));
  Anexar(*g, Valor("AliquotaINSS", 15, v.AliquotaInss, "Alíquota"));
  Anexar(*g, Valor("ValorINSS", 15, v.ValorInss, "Valor do INSS"));
  Anexar(*g, Valor("AliquotaIR", 15, v.AliquotaIr, "Alíquota"));
  Anexar(*g, Valor("ValorIR", 15, v.ValorIr, "Valor do IR"));
  return g;
}

TNFSeW_CTA200::No TNFSeW_CTA200::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  No g = CriarElemento("Tomador");
  Anexar(*g, Texto("Tipo", 1, 1, 1, cta::TipoTomadorToStr(t.IdentificacaoTomador.Tipo)));
  Anexar(*g, Texto("CpfCnpj", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj));
  Anexar(*g, Texto("InscricaoMunicipal", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal,
                   "Inscrição Municipal"));
  Anexar(*g, Texto("InscricaoEstadual", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual,
                   "Inscrição Estadual"));
  Anexar(*g, Texto("RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome"));
  return g;
}

// Appended to the root beside Tomador, not inside it. Phone and e-mail also go here, although they
// come from Contato and not from the address.
TNFSeW_CTA200::No TNFSeW_CTA200::EscreverEndereco() {
  const TDadosTomador& t = NFSe().Tomador;
  const TEndereco& e = t.Endereco;
  No g = CriarElemento("Endereco");
  Anexar(*g, Texto("TipoLogradouro", 1, 50, 1, e.TipoLogradouro, "Logradouro"));
  Anexar(*g, Texto("Logradouro", 1, 125, 1, e.Endereco, "Logradouro"));
  Anexar(*g, Texto("Numero", 1, 10, 1, e.Numero, "Número"));
  Anexar(*g, Texto("Complemento", 1, 60, 1, e.Complemento, "Complemento (Endereço)"));
  Anexar(*g, Texto("Bairro", 1, 60, 1, e.Bairro, "Bairro"));
  Anexar(*g, Texto("CodigoMunicipio", 7, 7, 1, SomenteNumeros(e.CodigoMunicipio),
                   "Código do Município"));
  Anexar(*g, Texto("Uf", 2, 2, 1, e.UF, "Sigla da UF"));
  // The field is exactly four characters wide, so shorter codes are filled with zeros on the left:
  // 55 becomes 0055.
  Anexar(*g, Texto("CodigoPais", 4, 4, 1, PreencherEsquerda(std::to_string(e.CodigoPais), 4, '0'),
                   "Código do País"));
  Anexar(*g, Texto("Cep", 8, 8, 1, SomenteNumeros(e.CEP), "CEP"));
  Anexar(*g,
         Texto("TelefoneContatoTomador", 1, 11, 1, SomenteNumeros(t.Contato.Telefone), "Telefone"));
  Anexar(*g, Texto("EmailTomador", 1, 80, 1, t.Contato.Email, "Endereço de Email"));
  return g;
}
