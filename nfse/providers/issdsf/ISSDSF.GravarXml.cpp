/*
 * Turns one note into the RPS tree of the layout and builds the two fixed-width strings that go
 * with it. GerarXml drives the work: it resets the writer's state, derives the codes through the
 * free functions of issdsf, hashes CadeiaResumo with Sha1Hexa, then appends the fields in layout
 * order, with Deducoes and Itens as optional groups at the end. CadeiaAssinatura stands apart from
 * that path and draws on partly different fields. Both strings lean on the same padding helpers,
 * so a change in one helper shifts both.
 */
#include "nfse/providers/issdsf/ISSDSF.GravarXml.h"

#include <openssl/evp.h>

#include <cstdio>

#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace issdsf {

// An unknown status gives no character at all, not a blank. In CadeiaResumo the string then comes
// out one shorter and each later field moves one place left.
std::string SituacaoRps(TStatusRPS t) {
  return t == TStatusRPS::srNormal ? "N" : t == TStatusRPS::srCancelado ? "C" : "";
}

// Reads the same enum as Retido but gives other letters: the TipoRecolhimento element takes A or
// R, the fixed-width strings take N or S.
std::string TipoRecolhimento(TnfseSituacaoTributaria t) {
  return t == TnfseSituacaoTributaria::stNormal     ? "A"
         : t == TnfseSituacaoTributaria::stRetencao ? "R"
                                                    : "";
}

std::string Retido(TnfseSituacaoTributaria t) {
  return t == TnfseSituacaoTributaria::stRetencao ? "S"
         : t == TnfseSituacaoTributaria::stNormal ? "N"
                                                  : "";
}

// These texts are data, not labels: LerDeducoesItens compares them letter by letter to get the
// enum back. A text changed here needs the same change there, or the type is read as tdNenhum.
std::string TipoDeducao(TTipoDeducao t) {
  switch (t) {
    case TTipoDeducao::tdMateriais:
      return "Despesas com Materiais";
    case TTipoDeducao::tdSubEmpreitada:
      return "Despesas com Subempreitada";
    case TTipoDeducao::tdValor:
      return "Deducao de Valor";
    case TTipoDeducao::tdVeiculacao:
      return "Servicos de Veiculacao e Divulgacao";
    default:
      return "";
  }
}

// Works on the digits alone, so (11) 3456-7890 becomes 1134567890 and splits into 11 and 34567890.
// Both outputs are assigned on each call, which lets GerarXml reuse its two variables without
// leftovers.
void Telefone(const std::string& ATelefone, std::string& ADDD, std::string& ANumero) {
  const std::string d = SomenteNumeros(ATelefone);
  ADDD = d.size() == 11 ? d.substr(0, 3) : d.size() == 10 ? d.substr(0, 2) : "";
  // The size test is needed because size() is unsigned: with 5 digits the subtraction would wrap
  // round and substr would throw. A short number goes out whole.
  ANumero = d.size() > 8 ? d.substr(d.size() - 8) : d;
}

// 6201500 gives 620150000, and an empty CNAE gives nine zeros. The digest string and the
// CodigoAtividade element both go through here, so they carry the same code.
std::string Atividade(const std::string& ACnae) {
  const std::string s = PreencherDireita(ACnae, 9, '0');
  return s.substr(0, 9);
}

// Text that is no number enters the conversion as 0 instead of stopping the write. IbgeDSF in the
// reader goes the opposite way.
std::string Siafi(const std::string& AIbge) {
  const auto n = LerNumeroInteiro(Trim(AIbge), false);
  return CodIBGEToCodSIAFI(static_cast<std::int32_t>(n.value_or(0)));
}

namespace {

std::string CortarDSF(const std::string& s, size_t w) { return s.size() > w ? s.substr(0, w) : s; }

// Pads on the left, then cuts on the right: 123 in width 5 is 00123, and an empty text becomes all
// zeros. Whatever is still longer than w after padding keeps its first w characters.
std::string ZerosDSF(const std::string& s, int w) {
  return CortarDSF(PreencherEsquerda(s, w, '0'), static_cast<size_t>(w));
}

// Two decimals, digits only: 1234.5 -> "123450"; a minus sign goes.
std::string ValorDSF(const TDecimal& v) { return SomenteNumeros(v.Format(2)); }

// Eight digits without separators: 5 March 2024 is 20240305. Month and day keep their leading
// zero, which holds the field at its width.
std::string DataDSF(const TDateTime& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.Year(), d.Month(), d.Day());
  return b;
}

}  // namespace

// Order and widths are the format, since the hash covers the whole string: 11 + 5 + 12 + 8 + 2 + 1
// + 1 + 15 + 15 + 10 + 14 = 94. The sum holds for a one-letter taxation code and known status and
// withholding values. Registration and number are trimmed first, so stray spaces do not take the
// place of zeros.
std::string CadeiaResumo(const TNFSe& n, const std::string& ATributacao) {
  const TValores& v = n.Servico.Valores;
  std::string r = ZerosDSF(Trim(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal), 11);
  r += "NF   ";
  r += ZerosDSF(Trim(n.IdentificacaoRps.Numero), 12);
  r += DataDSF(n.DataEmissaoRps);
  // Code and blank come together or not at all, so an empty code makes the string two characters
  // shorter.
  if (!ATributacao.empty()) r += ATributacao + " ";
  r += SituacaoRps(n.StatusRps);
  r += Retido(v.IssRetido);
  // The value net of deductions: 1000.00 less 200.00 is 800.00, then 80000, then 000000000080000.
  // The deductions follow in a field of their own.
  r += ZerosDSF(ValorDSF(v.ValorServicos - v.ValorDeducoes), 15);
  r += ZerosDSF(ValorDSF(v.ValorDeducoes), 15);
  // Nine places from Atividade plus one leading zero: 6201500 becomes 620150000, then 0620150000.
  // CadeiaAssinatura pads the bare digits on the left instead and gets 0006201500.
  r += ZerosDSF(SomenteNumeros(Atividade(n.Servico.CodigoCnae)), 10);
  r += ZerosDSF(SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj), 14);
  return r;
}

// Close to CadeiaResumo but not interchangeable with it: this one takes the note's own series,
// DataEmissao, SituacaoNfse, TipoTributacaoRPS and the gross service value. The widths are 11 + 5
// + 12 + 8 + 2 + 1 + 1 + 15 + 15 + 10 + 1 + 14 = 95.
std::string CadeiaAssinatura(const TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  std::string r = ZerosDSF(Trim(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal), 11);
  r += CortarDSF(PreencherDireita(n.IdentificacaoRps.Serie, 5, ' '), 5);
  r += ZerosDSF(Trim(n.IdentificacaoRps.Numero), 12);
  r += DataDSF(n.DataEmissao);
  const std::string tt = TipoTributacaoRPSToStr(n.TipoTributacaoRPS);
  if (!tt.empty()) r += CortarDSF(PreencherDireita(tt, 2, ' '), 2);
  r += n.SituacaoNfse == TStatusNFSe::snNormal      ? "N"
       : n.SituacaoNfse == TStatusNFSe::snCancelado ? "C"
                                                    : "";
  r += Retido(v.IssRetido);
  r += ZerosDSF(ValorDSF(v.ValorServicos), 15);
  r += ZerosDSF(ValorDSF(v.ValorDeducoes), 15);
  r += ZerosDSF(SomenteNumeros(n.Servico.CodigoCnae), 10);
  const std::string t = SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj);
  // The leading digit tells the kind of document by its length: 11 digits give 1, 14 give 2, any
  // other length gives 3. A missing document therefore adds 3 and fourteen zeros.
  r += (t.size() == 11 ? "1" : t.size() == 14 ? "2" : "3") + ZerosDSF(t, 14);
  return r;
}

// The conversion decides the result: an accented letter such as ã takes two bytes in UTF-8 and one
// in 1252, so hashing the text as it comes would give another digest. Throws when the library
// reports a failure.
std::string Sha1Hexa(const std::string& ATexto) {
  const std::string b = UTF8ParaWin1252(ATexto);
  // Room for the largest digest the library produces; len tells how many bytes were filled, 20 for
  // SHA-1, which gives 40 characters.
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(b.data(), b.size(), md, &len, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1 indisponível.");
  static const char* hex = "0123456789abcdef";
  std::string r;
  for (unsigned int i = 0; i < len; ++i) {
    // High half first, then the low half, so byte 0x0a comes out as 0a and keeps its zero.
    r += hex[md[i] >> 4];
    r += hex[md[i] & 15];
  }
  return r;
}

}  // namespace issdsf

// Fixes the field type to tcStr and moves the id to the end, where its default lets the calls in
// GerarXml leave it out.
TNFSeW_ISSDSF::No TNFSeW_ISSDSF::Texto(const std::string& ATag, int AMin, int AMax, int AOcorr,
                                       const std::string& AValor, const std::string& AId) {
  return GerarCampo(TZUZaTipoCampo::tcStr, AId, ATag, AMin, AMax, AOcorr, AValor);
}

TNFSeW_ISSDSF::No TNFSeW_ISSDSF::Dec(const std::string& ATag, TZUZaTipoCampo ATipo, int AMin,
                                     int AMax, int AOcorr, const TDecimal& AValor,
                                     const std::string& AId) {
  return GerarCampo(ATipo, AId, ATag, AMin, AMax, AOcorr, AValor);
}

// Builds the group detached from the document and hands its ownership to the caller.
TNFSeW_ISSDSF::No TNFSeW_ISSDSF::Deducoes() {
  const TDeducaoCollection& l = NFSe().Servico.Deducao;
  No g = CriarElemento("Deducoes");
  for (int i = 0; i < l.Count(); ++i) {
    const TDeducaoCollectionItem& d = l[i];
    No e = CriarElemento("Deducao");
    Anexar(*e, Texto("DeducaoPor", 1, 20, 1,
                     d.DeducaoPor == TDeducaoPor::dpPercentual ? "Percentual"
                     : d.DeducaoPor == TDeducaoPor::dpValor    ? "Valor"
                                                               : "",
                     "#"));
    Anexar(*e, Texto("TipoDeducao", 0, 30, 1, issdsf::TipoDeducao(d.TipoDeducao), "#"));
    Anexar(*e, Texto("CPFCNPJReferencia", 0, 14, 0, SomenteNumeros(d.CpfCnpjReferencia), "#"));
    Anexar(*e, Texto("NumeroNFReferencia", 0, 10, 0, d.NumeroNFReferencia, "#"));
    Anexar(*e, Dec("ValorTotalReferencia", TZUZaTipoCampo::tcDe2, 0, 18, 0, d.ValorTotalReferencia,
                   "#"));
    Anexar(*e, Dec("PercentualDeduzir", TZUZaTipoCampo::tcDe2, 0, 18, 1, d.PercentualDeduzir, "#"));
    Anexar(*e, Dec("ValorDeduzir", TZUZaTipoCampo::tcDe2, 0, 18, 1, d.ValorDeduzir, "#"));
    // The element is moved into the group, so e is empty after this line; append its fields before
    // it.
    g->AppendChild(std::move(e));
  }
  // The limit warns and cuts nothing: with 12 deductions all 12 are in the group and one alert is
  // raised.
  if (l.Count() > 10)
    GerarAlerta("#", "Deducao", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return g;
}

// Follows the pattern of Deducoes, including the limit of 10 that only raises an alert. A
// Tributavel value that is neither yes nor no goes out as an empty text with occurrence 0.
TNFSeW_ISSDSF::No TNFSeW_ISSDSF::Itens() {
  const TItemServicoCollection& l = NFSe().Servico.ItemServico;
  No g = CriarElemento("Itens");
  for (int i = 0; i < l.Count(); ++i) {
    const TItemServicoCollectionItem& it = l[i];
    No e = CriarElemento("Item");
    Anexar(*e, Texto("DiscriminacaoServico", 1, 80, 1, it.Descricao, "#"));
    Anexar(*e, Dec("Quantidade", TZUZaTipoCampo::tcDe4, 1, 15, 1, it.Quantidade, "#"));
    Anexar(*e, Dec("ValorUnitario", TZUZaTipoCampo::tcDe4, 1, 20, 1, it.ValorUnitario, "#"));
    Anexar(*e, Dec("ValorTotal", TZUZaTipoCampo::tcDe2, 1, 18, 1, it.ValorTotal, "#"));
    Anexar(*e, Texto("Tributavel", 1, 1, 0,
                     it.Tributavel == TnfseSimNao::snSim   ? "S"
                     : it.Tributavel == TnfseSimNao::snNao ? "N"
                                                           : "",
                     "#"));
    g->AppendChild(std::move(e));
  }
  if (l.Count() > 10)
    GerarAlerta("#", "Item", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return g;
}

bool TNFSeW_ISSDSF::GerarXml() {
  DefinirRegrasEscrita();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = '.';
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Clears what an earlier run on the same writer left behind. This must stay ahead of SetRoot,
  // because r refers to a node inside the document.
  ListaDeAlertas.clear();
  Document().Clear();

  TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  // The id is stored in the note itself, not only in the XML: number 15 leaves InfID.ID as Rps_15
  // after the call, whatever it held before.
  n.InfID.ID = "Rps_" + n.IdentificacaoRps.Numero;
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("RPS"));
  // The configuration supplies the name of the id attribute; with an empty name the root gets
  // none.
  const std::string id = FpAOwner->ConfigGeral().Identificador;
  if (!id.empty()) r.SetAttribute(id, n.InfID.ID);

  const std::string situacao = issdsf::SituacaoRps(n.StatusRps);
  // Worked out once for both the digest and the Tributacao element, so the two cannot disagree.
  const std::string tributacao = FpAOwner->TributacaoToStr(n.Servico.Tributacao);
  Anexar(r, Texto("Assinatura", 1, 2000, 1, issdsf::Sha1Hexa(issdsf::CadeiaResumo(n, tributacao))));
  Anexar(r, Texto("InscricaoMunicipalPrestador", 1, 11, 1,
                  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  Anexar(r, Texto("RazaoSocialPrestador", 1, 120, 1, n.Prestador.RazaoSocial));
  Anexar(r, Texto("TipoRPS", 1, 3, 1, "RPS"));
  const std::string serie = n.IdentificacaoRps.Serie.empty() ? "NF" : n.IdentificacaoRps.Serie;
  Anexar(r, Texto("SerieRPS", 1, 2, 1, serie));
  Anexar(r, Texto("NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero));
  Anexar(r,
         GerarCampo(TZUZaTipoCampo::tcDatHor, "#1", "DataEmissaoRPS", 1, 21, 1, n.DataEmissaoRps));
  Anexar(r, Texto("SituacaoRPS", 1, 1, 1, situacao));
  // The number decides for the whole group: a replaced series without a number writes nothing.
  if (!n.RpsSubstituido.Numero.empty()) {
    const std::string s = n.RpsSubstituido.Serie.empty() ? "NF" : n.RpsSubstituido.Serie;
    Anexar(r, Texto("SerieRPSSubstituido", 0, 2, 1, s));
    Anexar(r, Texto("NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero));
    Anexar(r, Texto("NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero));
  }
  Anexar(r, Texto("SeriePrestacao", 1, 2, 1, n.SeriePrestacao.empty() ? "99" : n.SeriePrestacao));

  const TDadosTomador& t = n.Tomador;
  Anexar(r,
         Texto("InscricaoMunicipalTomador", 1, 11, 1, t.IdentificacaoTomador.InscricaoMunicipal));
  Anexar(r, Texto("CPFCNPJTomador", 1, 14, 1, SomenteNumeros(t.IdentificacaoTomador.CpfCnpj)));
  Anexar(r, Texto("RazaoSocialTomador", 1, 120, 1, t.RazaoSocial));
  Anexar(r, Texto("DocTomadorEstrangeiro", 0, 20, 0, t.IdentificacaoTomador.DocEstrangeiro));
  Anexar(r, Texto("TipoLogradouroTomador", 0, 10, 1, t.Endereco.TipoLogradouro));
  Anexar(r, Texto("LogradouroTomador", 1, 50, 1, t.Endereco.Endereco));
  Anexar(r, Texto("NumeroEnderecoTomador", 1, 9, 1, t.Endereco.Numero));
  Anexar(r, Texto("ComplementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento));
  Anexar(r, Texto("TipoBairroTomador", 0, 10, 1, t.Endereco.TipoBairro));
  Anexar(r, Texto("BairroTomador", 1, 50, 1, t.Endereco.Bairro));
  Anexar(r, Texto("CidadeTomador", 1, 10, 1, issdsf::Siafi(t.Endereco.CodigoMunicipio)));
  Anexar(r, Texto("CidadeTomadorDescricao", 1, 50, 1, t.Endereco.xMunicipio));
  Anexar(r, Texto("CEPTomador", 1, 8, 1, SomenteNumeros(t.Endereco.CEP)));
  Anexar(r, Texto("EmailTomador", 1, 60, 1, t.Contato.Email));
  Anexar(r, Texto("InscricaoMunicipalObra", 1, 11, 0, n.ConstrucaoCivil.Endereco.CodigoMunicipio));
  Anexar(r, Texto("ServicoObra", 1, 2, 0, n.ConstrucaoCivil.CodigoObra));
  Anexar(r, Texto("CodigoAtividade", 1, 9, 1, issdsf::Atividade(n.Servico.CodigoCnae)));
  // Only this version of the layout gets the element. The list item goes out as digits, 14.01 as
  // 1401.
  if (VersaoNFSe == TVersaoNFSe::ve101)
    Anexar(r, Texto("CodigoServico", 4, 5, 0, SomenteNumeros(n.Servico.ItemListaServico)));
  Anexar(r, Dec("AliquotaAtividade", TZUZaTipoCampo::tcDe4, 1, 11, 1, v.Aliquota));
  Anexar(r, Texto("TipoRecolhimento", 1, 1, 1, issdsf::TipoRecolhimento(v.IssRetido)));
  Anexar(r, Texto("MunicipioPrestacao", 1, 10, 1, issdsf::Siafi(n.Servico.CodigoMunicipio)));
  Anexar(r, Texto("MunicipioPrestacaoDescricao", 1, 30, 1, n.Prestador.Endereco.xMunicipio));
  Anexar(r, Texto("Operacao", 1, 1, 1, OperacaoToStr(n.Servico.Operacao)));
  Anexar(r, Texto("Tributacao", 1, 1, 1, tributacao));
  Anexar(r, Dec("ValorPIS", TZUZaTipoCampo::tcDe2, 1, 15, 1, v.ValorPis));
  Anexar(r, Dec("ValorCOFINS", TZUZaTipoCampo::tcDe2, 1, 15, 1, v.ValorCofins));
  Anexar(r, Dec("ValorINSS", TZUZaTipoCampo::tcDe2, 1, 15, 1, v.ValorInss));
  Anexar(r, Dec("ValorIR", TZUZaTipoCampo::tcDe2, 1, 15, 1, v.ValorIr));
  Anexar(r, Dec("ValorCSLL", TZUZaTipoCampo::tcDe2, 1, 15, 1, v.ValorCsll));
  Anexar(r, Dec("AliquotaPIS", TZUZaTipoCampo::tcDe4, 1, 6, 1, v.AliquotaPis));
  Anexar(r, Dec("AliquotaCOFINS", TZUZaTipoCampo::tcDe4, 1, 6, 1, v.AliquotaCofins));
  Anexar(r, Dec("AliquotaINSS", TZUZaTipoCampo::tcDe4, 1, 6, 1, v.AliquotaInss));
  Anexar(r, Dec("AliquotaIR", TZUZaTipoCampo::tcDe4, 1, 6, 1, v.AliquotaIr));
  Anexar(r, Dec("AliquotaCSLL", TZUZaTipoCampo::tcDe4, 1, 6, 1, v.AliquotaCsll));
  Anexar(r, Texto("DescricaoRPS", 1, 1500, 1, n.OutrasInformacoes));
  std::string ddd, fone;
  issdsf::Telefone(n.Prestador.Contato.Telefone, ddd, fone);
  Anexar(r, Texto("DDDPrestador", 0, 3, 1, ddd));
  Anexar(r, Texto("TelefonePrestador", 0, 8, 1, fone));
  issdsf::Telefone(t.Contato.Telefone, ddd, fone);
  Anexar(r, Texto("DDDTomador", 0, 3, 1, ddd));
  Anexar(r, Texto("TelefoneTomador", 0, 8, 1, fone));
  // A cancelled note asks for a reason with minimum length and occurrence 1; for other notes both
  // drop to 0.
  const bool cancelado = n.StatusRps == TStatusRPS::srCancelado;
  Anexar(r,
         Texto("MotCancelamento", cancelado ? 1 : 0, 80, cancelado ? 1 : 0, n.MotivoCancelamento));
  Anexar(r, Texto("CPFCNPJIntermediario", 0, 14, 0,
                  SomenteNumeros(n.Intermediario.Identificacao.CpfCnpj)));
  // Empty collections write no group element. LerDeducoesItens relies on the same rule and leaves
  // lists and totals alone when a group is missing.
  if (n.Servico.Deducao.Count() > 0) r.AppendChild(Deducoes());
  if (n.Servico.ItemServico.Count() > 0) r.AppendChild(Itens());
  return true;
}
