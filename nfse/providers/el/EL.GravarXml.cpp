/*
 * Writes one note as the RPS of EL's own layout, and sets the rules by which the ABRASF writer
 * produces EL's 2.04 variant. GerarXml resets the document and the alerts, then appends the groups
 * in layout order, each built as a detached node by its own method and handed to its parent. The
 * address and the totals are driven by the tables in el_campos, which the reader shares, so a
 * change there affects both directions. Problems with values are gathered as alerts and don't stop
 * the writing.
 */
#include "nfse/providers/el/EL.GravarXml.h"

#include "nfse/providers/el/EL.Campos.h"
#include "platform/ZUZaUtil.h"

namespace {

// "2" for a CNPJ (more than 11 digits), else "1".
std::string IndicacaoCpfCnpj(const std::string& ADigitos) {
  // Expects bare digits: a CPF still carrying its punctuation has 14 characters and would be
  // marked "2". An empty document gives "1".
  return ADigitos.size() > 11 ? "2" : "1";
}

}  // namespace

// The fifteen zeros in front guarantee enough characters for the cut. Number 45 with series A
// gives twelve zeros and 45A; number 12345678901234 with series AB has 16 characters, loses its
// first and becomes 2345678901234AB.
std::string TNFSeW_EL::IdRps(const std::string& ANumero, const std::string& ASerie) {
  const std::string id = std::string(15, '0') + SomenteNumeros(ANumero) + ASerie;
  return id.substr(id.size() - 15);
}

// Up to 15 characters this pads like IdRps, but a longer text keeps its beginning: 12345678901234
// with AB becomes 12345678901234A. Blanks around the joined text are trimmed before the length is
// measured.
std::string TNFSeW_EL::IdRpsSubstituido(const std::string& ANumero, const std::string& ASerie) {
  std::string id = Trim(SomenteNumeros(ANumero) + ASerie);
  if (id.size() >= 15) return id.substr(0, 15);
  return std::string(15 - id.size(), '0') + id;
}

void TNFSeW_EL::DefinirRegrasEscrita() {
  TNFSeWClass::DefinirRegrasEscrita();
  // Set after the inherited rules so that it prevails. EscreverServicos passes it to
  // AjustarAliquota, which then turns a rate of 5 into 0.05.
  DivAliq100 = true;
}

TNFSeW_EL::No TNFSeW_EL::Campo(const std::string& ATag, int AMin, int AMax, int AOcorr,
                               const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor, ADescricao);
}

// Amounts share one size range, 1 to 15; the number of decimal places comes from the type passed
// in, tcDe2 or tcDe4.
TNFSeW_EL::No TNFSeW_EL::Decimal(TZUZaTipoCampo ATipo, const std::string& ATag, int AOcorr,
                                 const TDecimal& AValor) {
  return GerarCampo(ATipo, "", ATag, 1, 15, AOcorr, AValor);
}

// Returns true whatever the note holds, so a caller has to look at ListaDeAlertas to learn of bad
// values. The order of the Anexar calls is the order of the elements in the RPS.
bool TNFSeW_EL::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  // The alerts and the document of an earlier run are dropped here, so the same writer can be run
  // again without mixing two results.
  ListaDeAlertas.clear();
  Document().Clear();
  TZUZaXmlNode& rps = Document().SetRoot(CriarElemento("Rps"));
  // The identifier is stored in the note itself, not just in the XML, so the caller's note is
  // changed by writing it. It must be set before the Id element below reads it.
  n.InfID.ID = IdRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie);

  Anexar(rps, Campo("Id", 1, 15, 1, n.InfID.ID));
  // The codes are compared as plain text: two empty codes count as the same municipality and give
  // "2", while the same code in two notations gives "1".
  const bool mesmoMunicipio = n.Prestador.Endereco.CodigoMunicipio == n.Servico.CodigoMunicipio;
  Anexar(rps, Campo("LocalPrestacao", 1, 1, 1, mesmoMunicipio ? "2" : "1"));
  Anexar(rps, Campo("IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(n.Servico.Valores.IssRetido)));
  Anexar(rps, GerarCampo(TZUZaTipoCampo::tcDatHor, "", "DataEmissao", 19, 19, 1, n.DataEmissao,
                         "Data de emissão"));
  Anexar(rps, EscreverIdentificacaoRps());
  Anexar(rps, EscreverDadosPrestador());
  Anexar(rps, EscreverDadosTomador());
  // A name or a document alone is enough to write the group; it is left out when both are empty.
  if (!n.Intermediario.RazaoSocial.empty() || !n.Intermediario.Identificacao.CpfCnpj.empty())
    Anexar(rps, EscreverIntermediarioServico());
  Anexar(rps, EscreverServicos());
  Anexar(rps, EscreverValores());
  if (!n.RpsSubstituido.Numero.empty()) Anexar(rps, EscreverRpsSubstituido());
  Anexar(rps, Campo("Observacao", 1, 255, 0, n.OutrasInformacoes));
  Anexar(rps, Campo("Status", 1, 1, 1, StatusRPSToStr(n.StatusRps)));
  Anexar(rps,
         Campo("CodigoMunicipioPrestacao", 7, 7, 0, SomenteNumeros(n.Servico.CodigoMunicipio)));
  return true;
}

TNFSeW_EL::No TNFSeW_EL::EscreverIdentificacaoRps() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("IdentificacaoRps");
  Anexar(*g, Campo("Numero", 1, 15, 1, SomenteNumeros(n.IdentificacaoRps.Numero), "Numero do RPS"));
  Anexar(*g, Campo("Serie", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
  Anexar(*g,
         Campo("Tipo", 1, 1, 1, FpAOwner->TipoRPSToStr(n.IdentificacaoRps.Tipo), "Tipo do RPS"));
  return g;
}

// Serves the issuer and the taker, whose groups differ in the element name alone. The digits are
// extracted once, so the document and its indicator can't disagree.
TNFSeW_EL::No TNFSeW_EL::EscreverIdentificacao(const std::string& AElemento,
                                               const TIdentificacao& AId) {
  const std::string digitos = SomenteNumeros(AId.CpfCnpj);
  No g = CriarElemento(AElemento);
  Anexar(*g, Campo("CpfCnpj", 11, 14, 1, digitos));
  Anexar(*g, Campo("IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpj(digitos)));
  Anexar(*g, Campo("InscricaoMunicipal", 1, 15, 0, AId.InscricaoMunicipal));
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverEndereco(const TEndereco& e) {
  No g = CriarElemento("Endereco");
  // The rows of the table set the elements, their order and their limits. A new address field is a
  // new row, not a new line here; Digitos strips the punctuation, so a CEP of 76850-000 goes out
  // as 76850000.
  for (const el_campos::TCampoEndereco& c : el_campos::kEndereco) {
    const std::string& v = e.*c.Campo;
    Anexar(*g, Campo(c.Tag, c.Min, c.Max, c.Ocorr, c.Digitos ? SomenteNumeros(v) : v));
  }
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverContato(const TContato& c) {
  No g = CriarElemento("Contato");
  Anexar(*g, Campo("Telefone", 1, 11, 0, SomenteNumeros(c.Telefone)));
  Anexar(*g, Campo("Email", 1, 80, 1, c.Email));
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverDadosPrestador() {
  const TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  No g = CriarElemento("DadosPrestador");
  Anexar(*g, EscreverIdentificacao("IdentificacaoPrestador", n.Prestador.IdentificacaoPrestador));
  Anexar(*g, Campo("RazaoSocial", 1, 115, 0, n.Prestador.RazaoSocial));
  Anexar(*g, Campo("NomeFantasia", 1, 115, 0, n.Prestador.NomeFantasia));
  Anexar(*g, Campo("IncentivadorCultural", 1, 1, 1, p.SimNaoToStr(n.IncentivadorCultural)));
  Anexar(*g, Campo("OptanteSimplesNacional", 1, 1, 1, p.SimNaoToStr(n.OptanteSimplesNacional)));
  Anexar(*g, Campo("NaturezaOperacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao)));
  // a regime EL has no code for is written as none ("0")
  std::string regime = p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
  if (regime.empty()) regime = "0";
  Anexar(*g, Campo("RegimeEspecialTributacao", 1, 1, 1, regime));
  Anexar(*g, EscreverEndereco(n.Prestador.Endereco));
  Anexar(*g, EscreverContato(n.Prestador.Contato));
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverDadosTomador() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("DadosTomador");
  Anexar(*g, EscreverIdentificacao("IdentificacaoTomador", n.Tomador.IdentificacaoTomador));
  Anexar(*g, Campo("RazaoSocial", 1, 115, 0, n.Tomador.RazaoSocial));
  Anexar(*g, Campo("NomeFantasia", 1, 115, 0, n.Tomador.NomeFantasia));
  Anexar(*g, EscreverEndereco(n.Tomador.Endereco));
  Anexar(*g, EscreverContato(n.Tomador.Contato));
  return g;
}

// The intermediary has its name and document side by side in one group, with no nested
// identification, so EscreverIdentificacao doesn't fit here.
TNFSeW_EL::No TNFSeW_EL::EscreverIntermediarioServico() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  const std::string digitos = SomenteNumeros(i.Identificacao.CpfCnpj);
  // the name of EL's package (el-nfse.xsd)
  No g = CriarElemento("IdentificacaoIntermediario");
  Anexar(*g, Campo("RazaoSocial", 1, 115, 0, i.RazaoSocial));
  Anexar(*g, Campo("CpfCnpj", 14, 14, 1, digitos));
  Anexar(*g, Campo("IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpj(digitos)));
  Anexar(*g, Campo("InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal));
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverServicos() {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  No g = CriarElemento("Servicos");
  // One Servico per item, in the order of the collection. With no items the Servicos element is
  // still returned, empty.
  for (const TItemServicoCollectionItem& i : itens) {
    No s = CriarElemento("Servico");
    Anexar(*s, Campo("CodigoCnae", 1, 7, 0, i.CodigoCnae));
    Anexar(*s, Campo("CodigoServico116", 1, 5, 1, i.CodLCServ));
    Anexar(*s, Campo("CodigoServicoMunicipal", 1, 20, 1, i.CodServ));
    Anexar(*s, GerarCampo(TZUZaTipoCampo::tcDe2, "", "Quantidade", 1, 5, 1, i.Quantidade));
    Anexar(*s, Campo("Unidade", 1, 20, 1, i.Unidade));
    Anexar(*s, Campo("Descricao", 1, 255, 1, i.Descricao));
    // The item's rate is a percentage in the note and is converted on the way out; the stored
    // value stays as it was.
    Anexar(*s, GerarCampo(TipoAliquota(), "", "Aliquota", 1, 5, 1,
                          AjustarAliquota(i.Aliquota, DivAliq100)));
    Anexar(*s, Decimal(TZUZaTipoCampo::tcDe4, "ValorServico", 1, i.ValorTotal));
    Anexar(*s, Decimal(TZUZaTipoCampo::tcDe4, "ValorIssqn", 1, i.ValorISS));
    Anexar(*s, Decimal(TZUZaTipoCampo::tcDe2, "ValorDesconto", 0, i.ValorDeducoes));
    // The node is owned by a unique_ptr, so it is moved into the parent and s must not be used
    // afterwards.
    Anexar(*g, std::move(s));
  }
  // Checked after the loop, so nothing is cut: 51 items give 51 elements and one alert, 50 give
  // none.
  if (itens.Count() > kMaxServicos)
    GerarAlerta("#", "Servico", "",
                "Número de ocorrências maior que o máximo permitido - Máximo " +
                    std::to_string(kMaxServicos));
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverValores() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("Valores");
  // Writes the totals as the note holds them, without adding up the items, so keeping the two
  // consistent is up to whoever fills the note.
  for (const el_campos::TCampoValor& c : el_campos::kValores)
    Anexar(*g, Decimal(TZUZaTipoCampo::tcDe4, c.Tag, c.Ocorr, v.*c.Campo));
  return g;
}

TNFSeW_EL::No TNFSeW_EL::EscreverRpsSubstituido() {
  const TIdentificacaoRps& r = NFSe().RpsSubstituido;
  No g = CriarElemento("RpsSubstituido");
  Anexar(*g, Campo("Id", 1, 15, 1, IdRpsSubstituido(r.Numero, r.Serie)));
  return g;
}

void TNFSeW_EL204::DefinirRegrasEscrita() {
  // The ABRASF rules come first and the lines below adjust them for EL; called last, the base
  // could overwrite these settings.
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  GerarEnderecoExterior = true;
  NrOcorrNIFTomador = 0;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCepTomador = 1;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}
