// The INI form of one note (TNotaFiscal::LerArqIni and GerarNFSeIni): the RPS fields of the
// ABRASF layouts as named sections of "key=value" lines, enumerations in the codes of the
// component's provider.

#include <optional>
#include <vector>

#include "dfe/core/NFeIniTexto.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

using namespace nfeini;

namespace {

// Section names numbered as the form numbers them: items in three digits, instalments in two.
std::string Numerada(const char* base, int n, int digitos) {
  // Numerada("Itens", 7, 3) gives "Itens007" and Numerada("Parcelas", 12, 2) gives "Parcelas12".
  // Reading and writing both build their names here, so the two sides cannot drift apart.
  return base + PreencherEsquerda(std::to_string(n), digitos, '0');
}
// The limits are the largest numbers that fit three and two digits. Raising one also means
// changing the digit count in the Numerada calls of both the reader and the writer.
constexpr int kMaxItens = 999;
constexpr int kMaxParcelas = 99;

// A cursor over the loaded form: Secao chooses the current section, and the other methods look
// keys up in it and turn their text into a type. It keeps references to the form and the provider,
// so both must outlive it.
class TLeitor {
 public:
  TLeitor(const TIniLida& Ini, IRAZeROVaZProvider& P) : FIni(Ini), P(P) {}

  // Moves the cursor even when the section is absent; reads then find no key and give their
  // defaults. The name is kept for the messages of Data.
  bool Secao(const std::string& nome) {
    FNome = nome;
    FSecao = FIni.Secao(nome);
    return FSecao != TIniLida::kNenhuma;
  }
  // Null stands for "no current section or no such key". The readers below rest their defaults on
  // it, so they also work before the first call of Secao.
  const std::string_view* Valor(std::string_view chave) const {
    return FSecao == TIniLida::kNenhuma ? nullptr : FIni.Valor(FSecao, chave);
  }
  // The default replaces a missing key only; a key found with an empty text gives that empty text.
  std::string Str(std::string_view chave, std::string_view padrao = {}) const {
    const std::string_view* v = Valor(chave);
    return std::string(v ? *v : padrao);
  }
  // Whole numbers: missing gives the default, unreadable 0.
  int Int(std::string_view chave, int padrao = 0) const {
    const std::string_view* v = Valor(chave);
    if (!v) return padrao;
    // The fallback is 0 and not padrao: with a default of 1058, a missing key reads as 1058 but
    // "abc" reads as 0.
    return static_cast<int>(LerInteiroIni(*v).value_or(0));
  }
  // Missing and unreadable both end as zero and nothing is thrown, so a caller cannot tell them
  // apart from a written zero.
  TDecimal Dec(std::string_view chave) const {
    const std::string_view* v = Valor(chave);
    return v ? LerDecimalIni(*v).value_or(TDecimal()) : TDecimal();
  }
  // A date that is there must be one; a required one must be there. An optional missing date is
  // no date.
  TDateTime Data(std::string_view chave, bool obrigatoria) const {
    const std::string_view* v = Valor(chave);
    // A value of blanks counts as missing, so for a required date it is reported as not given, not
    // as invalid.
    if (!v || TrimView(*v).empty()) {
      if (obrigatoria)
        throw ERAVeZAZaException("Data não informada: [" + FNome + "] " + std::string(chave));
      // The zero date is what GerarNFSeIni writes as an empty text, so an optional date that is
      // not set survives a round trip.
      return TDateTime();
    }
    std::optional<TDateTime> d = LerDataIni(*v);
    // Applies to optional dates too: text that is no date is refused, with section, key and text
    // in the message, and not dropped silently.
    if (!d)
      throw ERAVeZAZaException("Data inválida: [" + FNome + "] " + std::string(chave) + "=" +
                               std::string(*v));
    return *d;
  }
  // A yes/no whose absence means no.
  TnfseSimNao SimNaoOuNao(std::string_view chave) const {
    const std::string_view* v = Valor(chave);
    // The answer is given without asking the provider, so no provider code for "no" has to be
    // known here.
    if (!v) return TnfseSimNao::snNao;
    bool ok = false;
    return P.StrToSimNao(ok, std::string(*v));
  }
  // A code through a converter, the default code when the key is missing.
  template <typename E, typename C>
  E Cod(std::string_view chave, std::string_view padrao, C conv) const {
    // The default is a code in text form and takes the same path through the converter as a value
    // from the form. The flag ok is not looked at, so an unknown code does not stop the reading;
    // the field gets whatever the converter returns for it.
    bool ok = false;
    return conv(ok, Str(chave, padrao));
  }

  const TIniLida& FIni;
  IRAZeROVaZProvider& P;

 private:
  std::uint32_t FSecao = TIniLida::kNenhuma;
  std::string FNome;
};

// The whole form read into the note. Dates are checked by a first pass (Ler with the note
// untouched), so a bad date leaves the note as it was.
void Ler(TLeitor& L, TNFSe& N) {
  // An absent section leaves its fields in N alone, while a section that is present rewrites each
  // field read from it, with the default where a key is missing. A [Tomador] holding only
  // RazaoSocial thus empties the CNPJCPF the note had. As one load runs this function twice, it
  // must have no lasting effect outside N.
  IRAZeROVaZProvider& P = L.P;
  // Turns a member function of the provider into the (ok, text) callable that Cod expects. The
  // provider is captured by reference, so the result is for use within this call.
  auto prov = [&P](auto fn) {
    return [&P, fn](bool& ok, const std::string& s) { return (P.*fn)(ok, s); };
  };
  // The same adapter for free converter functions, whose codes do not depend on the provider.
  auto geral = [](auto fn) {
    return [fn](bool& ok, const std::string& s) { return fn(ok, std::string_view(s)); };
  };

  if (L.Secao("IdentificacaoNFSe")) {
    N.Numero = L.Str("Numero");
    // A number that is empty or cannot be read goes in as 0, so a form without a note number still
    // gets a cNFSe.
    N.cNFSe = SortearCodigoNumerico(
        static_cast<int>(LerNumeroInteiro(Trim(N.Numero), false).value_or(0)), 8);
  }

  if (L.Secao("IdentificacaoRps")) {
    N.SituacaoTrib =
        L.Cod<TSituacaoTrib>("SituacaoTrib", "tp", prov(&IRAZeROVaZProvider::StrToSituacaoTrib));
    N.Situacao = L.Int("Situacao");
    N.Producao = L.Cod<TnfseSimNao>("Producao", "1", prov(&IRAZeROVaZProvider::StrToSimNao));
    N.StatusRps = L.Cod<TStatusRPS>("Status", "1", geral(StrToStatusRPS));
    N.OutrasInformacoes = L.Str("OutrasInformacoes");
    N.SeriePrestacao = L.Str("SeriePrestacao");
    // Number and series default to "0" here but to an empty text in [RpsSubstituido], where the
    // writer takes an empty number to mean that there is no replaced RPS.
    N.IdentificacaoRps.Numero = L.Str("Numero", "0");
    N.IdentificacaoRps.Serie = L.Str("Serie", "0");
    N.IdentificacaoRps.Tipo = L.Cod<TTipoRPS>("Tipo", "1", prov(&IRAZeROVaZProvider::StrToTipoRPS));
    // Required only once the section exists: a form without [IdentificacaoRps] is accepted and
    // leaves the note's date as it was.
    N.DataEmissao = L.Data("DataEmissao", true);
    // The RPS date has no key of its own and follows the issue date.
    N.DataEmissaoRps = N.DataEmissao;
    N.Competencia = L.Data("Competencia", false);
    N.Vencimento = L.Data("Vencimento", false);
    N.NaturezaOperacao =
        L.Cod<TnfseNaturezaOperacao>("NaturezaOperacao", "0", geral(StrToNaturezaOperacao));
    N.PercentualCargaTributaria = L.Dec("PercentualCargaTributaria");
    N.ValorCargaTributaria = L.Dec("ValorCargaTributaria");
    N.PercentualCargaTributariaMunicipal = L.Dec("PercentualCargaTributariaMunicipal");
    N.ValorCargaTributariaMunicipal = L.Dec("ValorCargaTributariaMunicipal");
    N.PercentualCargaTributariaEstadual = L.Dec("PercentualCargaTributariaEstadual");
    N.ValorCargaTributariaEstadual = L.Dec("ValorCargaTributariaEstadual");
  }

  if (L.Secao("RpsSubstituido")) {
    N.RpsSubstituido.Numero = L.Str("Numero");
    N.RpsSubstituido.Serie = L.Str("Serie");
    N.RpsSubstituido.Tipo = L.Cod<TTipoRPS>("Tipo", "1", prov(&IRAZeROVaZProvider::StrToTipoRPS));
  }

  if (L.Secao("Prestador")) {
    TDadosPrestador& p = N.Prestador;
    // The regime and the two flags after it sit in the provider's section of the form but belong
    // to the note itself, not to p.
    N.RegimeEspecialTributacao = L.Cod<TnfseRegimeEspecialTributacao>(
        "Regime", "0", prov(&IRAZeROVaZProvider::StrToRegimeEspecialTributacao));
    N.OptanteSimplesNacional = L.SimNaoOuNao("OptanteSN");
    N.IncentivadorCultural = L.SimNaoOuNao("IncentivadorCultural");
    p.IdentificacaoPrestador.CpfCnpj = L.Str("CNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = L.Str("InscricaoMunicipal");
    // One key with two defaults: without UF, cUF gets the code of "SP" while the address keeps an
    // empty UF.
    p.cUF = CodigoDaSiglaUF(L.Str("UF", "SP"));
    p.Endereco.UF = L.Str("UF");
    p.RazaoSocial = L.Str("RazaoSocial");
    p.NomeFantasia = L.Str("NomeFantasia");
    p.Endereco.Endereco = L.Str("Logradouro");
    p.Endereco.Numero = L.Str("Numero");
    p.Endereco.Bairro = L.Str("Bairro");
    p.Endereco.CodigoMunicipio = L.Str("CodigoMunicipio");
    p.Endereco.xMunicipio = L.Str("xMunicipio");
    p.Endereco.CodigoPais = L.Int("CodigoPais");
    p.Endereco.xPais = L.Str("xPais");
    p.Endereco.CEP = L.Str("CEP");
    p.Contato.Telefone = L.Str("Telefone");
    p.Contato.Email = L.Str("Email");
  }

  if (L.Secao("Tomador")) {
    TDadosTomador& t = N.Tomador;
    t.IdentificacaoTomador.Tipo =
        L.Cod<TTipoPessoa>("Tipo", "1", prov(&IRAZeROVaZProvider::StrToTipoPessoa));
    t.IdentificacaoTomador.CpfCnpj = L.Str("CNPJCPF");
    t.IdentificacaoTomador.InscricaoMunicipal = L.Str("InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = L.Str("InscricaoEstadual");
    t.RazaoSocial = L.Str("RazaoSocial");
    t.Endereco.TipoLogradouro = L.Str("TipoLogradouro");
    t.Endereco.Endereco = L.Str("Logradouro");
    t.Endereco.Numero = L.Str("Numero");
    t.Endereco.Complemento = L.Str("Complemento");
    t.Endereco.Bairro = L.Str("Bairro");
    t.Endereco.CodigoMunicipio = L.Str("CodigoMunicipio");
    t.Endereco.xMunicipio = L.Str("xMunicipio");
    t.Endereco.UF = L.Str("UF");
    t.Endereco.CodigoPais = L.Int("CodigoPais");
    t.Endereco.CEP = L.Str("CEP");
    t.Endereco.xPais = L.Str("xPais");
    t.Contato.Telefone = L.Str("Telefone");
    t.Contato.Email = L.Str("Email");
    t.AtualizaTomador =
        L.Cod<TnfseSimNao>("AtualizaTomador", "1", prov(&IRAZeROVaZProvider::StrToSimNao));
    t.TomadorExterior =
        L.Cod<TnfseSimNao>("TomadorExterior", "1", prov(&IRAZeROVaZProvider::StrToSimNao));
  }

  if (L.Secao("Intermediario")) {
    N.Intermediario.Identificacao.CpfCnpj = L.Str("CNPJCPF");
    N.Intermediario.Identificacao.InscricaoMunicipal = L.Str("InscricaoMunicipal");
    N.Intermediario.RazaoSocial = L.Str("RazaoSocial");
  }

  if (L.Secao("ConstrucaoCivil")) {
    N.ConstrucaoCivil.CodigoObra = L.Str("CodigoObra");
    N.ConstrucaoCivil.Art = L.Str("Art");
  }

  // Bound outside the block because the items and the values further down use it even when the
  // form has no [Servico].
  TDadosServico& s = N.Servico;
  if (L.Secao("Servico")) {
    s.ItemListaServico = L.Str("ItemListaServico");
    s.CodigoCnae = L.Str("CodigoCnae");
    s.CodigoTributacaoMunicipio = L.Str("CodigoTributacaoMunicipio");
    s.Discriminacao = L.Str("Discriminacao");
    s.CodigoMunicipio = L.Str("CodigoMunicipio");
    s.CodigoPais = L.Int("CodigoPais", 1058);
    s.ExigibilidadeISS = L.Cod<TnfseExigibilidadeISS>(
        "ExigibilidadeISS", "1", prov(&IRAZeROVaZProvider::StrToExigibilidadeISS));
    s.MunicipioIncidencia = L.Int("MunicipioIncidencia");
    s.UFPrestacao = L.Str("UFPrestacao");
    s.ResponsavelRetencao = L.Cod<TnfseResponsavelRetencao>(
        "ResponsavelRetencao", "1", prov(&IRAZeROVaZProvider::StrToResponsavelRetencao));
    s.TipoLancamento = L.Cod<TTipoLancamento>("TipoLancamento", "P", geral(StrToTipoLancamento));
  }

  // The items of the form replace the note's: reading the same text twice gives the same note.
  std::vector<TItemServicoCollectionItem> itens;
  // Numbering starts at 1 and must have no gaps: with Itens001 and Itens003 present, only the
  // first is read, as the missing Itens002 ends the loop.
  for (int i = 1; i <= kMaxItens; ++i) {
    if (!L.Secao(Numerada("Itens", i, 3))) break;
    const std::string_view* d = L.Valor("Descricao");
    // A section without Descricao ends the list just as the explicit end mark "FIM" does, so an
    // item cannot go without that key.
    if (!d || *d == "FIM") break;
    // The reference holds until the next emplace_back may move the vector's contents, so it must
    // not be kept beyond this turn.
    TItemServicoCollectionItem& it = itens.emplace_back();
    it.Descricao = std::string(*d);
    it.CodServ = L.Str("CodServico");
    it.CodLCServ = L.Str("codLCServico");
    it.ItemListaServico = L.Str("ItemListaServico");
    it.TipoUnidade = L.Cod<TUnidade>("TipoUnidade", "2", geral(StrToUnidade));
    it.Unidade = L.Str("Unidade");
    it.Quantidade = L.Dec("Quantidade");
    it.ValorUnitario = L.Dec("ValorUnitario");
    it.QtdeDiaria = L.Dec("QtdeDiaria");
    it.ValorTaxaTurismo = L.Dec("ValorTaxaTurismo");
    it.ValorDeducoes = L.Dec("ValorDeducoes");
    it.xJustDeducao = L.Str("xJustDeducao");
    it.AliqReducao = L.Dec("AliqReducao");
    it.ValorReducao = L.Dec("ValorReducao");
    it.ValorISS = L.Dec("ValorISS");
    it.Aliquota = L.Dec("Aliquota");
    it.BaseCalculo = L.Dec("BaseCalculo");
    it.DescontoIncondicionado = L.Dec("DescontoIncondicionado");
    it.DescontoCondicionado = L.Dec("DescontoCondicionado");
    it.AliqISSST = L.Dec("AliqISSST");
    it.ValorISSST = L.Dec("ValorISSST");
    it.ValorBCCSLL = L.Dec("ValorBCCSLL");
    it.AliqRetCSLL = L.Dec("AliqRetCSLL");
    it.ValorCSLL = L.Dec("ValorCSLL");
    it.ValorBCPIS = L.Dec("ValorBCPIS");
    it.AliqRetPIS = L.Dec("AliqRetPIS");
    it.ValorPIS = L.Dec("ValorPIS");
    it.ValorBCCOFINS = L.Dec("ValorBCCOFINS");
    it.AliqRetCOFINS = L.Dec("AliqRetCOFINS");
    it.ValorCOFINS = L.Dec("ValorCOFINS");
    it.ValorBCINSS = L.Dec("ValorBCINSS");
    it.AliqRetINSS = L.Dec("AliqRetINSS");
    it.ValorINSS = L.Dec("ValorINSS");
    it.ValorBCRetIRRF = L.Dec("ValorBCRetIRRF");
    it.AliqRetIRRF = L.Dec("AliqRetIRRF");
    it.ValorIRRF = L.Dec("ValorIRRF");
    it.ValorTotal = L.Dec("ValorTotal");
    // Without the key an item read from a form ends as "no", although a newly created item starts
    // as "yes".
    it.Tributavel = L.SimNaoOuNao("Tributavel");
  }
  // The note's list is emptied only when the form brought at least one item; a form without items
  // keeps those the note had.
  if (!itens.empty()) {
    s.ItemServico.Clear();
    for (TItemServicoCollectionItem& it : itens) s.ItemServico.New() = std::move(it);
  }

  if (L.Secao("Valores")) {
    TValores& v = s.Valores;
    v.ValorServicos = L.Dec("ValorServicos");
    v.ValorDeducoes = L.Dec("ValorDeducoes");
    v.ValorPis = L.Dec("ValorPis");
    v.AliquotaPis = L.Dec("AliquotaPis");
    v.ValorCofins = L.Dec("ValorCofins");
    v.AliquotaCofins = L.Dec("AliquotaCofins");
    v.ValorInss = L.Dec("ValorInss");
    v.ValorIr = L.Dec("ValorIr");
    v.ValorCsll = L.Dec("ValorCsll");
    v.IssRetido = L.Cod<TnfseSituacaoTributaria>(
        "ISSRetido", "0", prov(&IRAZeROVaZProvider::StrToSituacaoTributaria));
    v.OutrasRetencoes = L.Dec("OutrasRetencoes");
    v.DescontoIncondicionado = L.Dec("DescontoIncondicionado");
    v.DescontoCondicionado = L.Dec("DescontoCondicionado");
    v.BaseCalculo = L.Dec("BaseCalculo");
    v.Aliquota = L.Dec("Aliquota");
    v.ValorIss = L.Dec("ValorIss");
    v.ValorIssRetido = L.Dec("ValorIssRetido");
    v.ValorLiquidoNfse = L.Dec("ValorLiquidoNfse");
  }

  if (L.Secao("CondicaoPagamento")) {
    // Taken as written in the form; it is not compared with the number of instalment sections read
    // below.
    N.CondicaoPagamento.QtdParcela = L.Int("QtdParcela");
    N.CondicaoPagamento.Condicao =
        L.Cod<TnfseCondicaoPagamento>("Condicao", "A_VISTA", geral(StrToCondicaoPagamento));
  }
  // Same scheme as the items: two-digit numbers from 1 without gaps, ended by "FIM" or a missing
  // Parcela, collected first and swapped in only if there are any.
  std::vector<TParcelasCollectionItem> parcelas;
  for (int i = 1; i <= kMaxParcelas; ++i) {
    if (!L.Secao(Numerada("Parcelas", i, 2))) break;
    const std::string_view* p = L.Valor("Parcela");
    if (!p || *p == "FIM") break;
    TParcelasCollectionItem& pa = parcelas.emplace_back();
    pa.Parcela = std::string(*p);
    // Each instalment must carry a due date; one without it makes the whole form fail.
    pa.DataVencimento = L.Data("DataVencimento", true);
    pa.Valor = L.Dec("Valor");
  }
  if (!parcelas.empty()) {
    N.CondicaoPagamento.Parcelas.Clear();
    for (TParcelasCollectionItem& pa : parcelas) N.CondicaoPagamento.Parcelas.New() = pa;
  }
}

}  // namespace

// Takes either the text of a form or the name of a file that holds one. It returns true or throws;
// it does not report failure through the result.
bool TNotaFiscal::LerArqIni(const std::string& AIniString) {
  IRAZeROVaZProvider& P = Provider();
  TIniLida Ini;
  try {
    // PareceIni decides which of the two was given. Text is passed through ComoUTF8, anything else
    // is opened as a file.
    Ini.Carregar(PareceIni(AIniString) ? ComoUTF8(AIniString) : LerArquivoIni(AIniString));
  } catch (const EIniForma& e) {
    // A malformed form reaches the caller as the same exception type as a bad date, so one handler
    // covers both.
    throw ERAVeZAZaException(e.what());
  }
  TLeitor L(Ini, P);
  {
    // The dry run: every fault the form can have shows here, on a scratch note.
    TNFSe rascunho;
    // Both passes can share L, since Ler chooses a section before each group of reads and no
    // cursor position carries over from the first pass.
    Ler(L, rascunho);
  }
  // The note is not cleared first, so loading onto a filled note merges the form into it: whatever
  // belongs to absent sections stays.
  Ler(L, FNFSe);
  return true;
}

// Writes the note under the section names and codes that Ler reads, without changing the note. It
// throws if there are more items or instalments than the numbering can hold.
std::string TNotaFiscal::GerarNFSeIni() {
  IRAZeROVaZProvider& P = Provider();
  const TNFSe& N = FNFSe;
  TIniEscrita W;
  auto dec = [&W](const char* s, const char* k, const TDecimal& v) {
    W.Escrever(s, k, FormatarDecimalIni(v));
  };
  // A date that is not set becomes a key with an empty text. Data reads that back as no date where
  // the date is optional and refuses it where it is required.
  auto data = [&W](const char* s, const char* k, const TDateTime& d) {
    W.Escrever(s, k, d.IsZero() ? std::string() : FormatarDataIni(d));
  };

  W.Escrever("IdentificacaoNFSe", "Numero", N.Numero);

  // Names the section for the writes that follow. It is pointed elsewhere as the function goes on,
  // so each group must set it before its first write, also after an optional block that may have
  // changed it.
  const char* s = "IdentificacaoRps";
  W.Escrever(s, "SituacaoTrib", P.SituacaoTribToStr(N.SituacaoTrib));
  W.Escrever(s, "Producao", P.SimNaoToStr(N.Producao));
  W.Escrever(s, "Status", StatusRPSToStr(N.StatusRps));
  W.Escrever(s, "OutrasInformacoes", N.OutrasInformacoes);
  W.Escrever(s, "SeriePrestacao", N.SeriePrestacao);
  W.Escrever(s, "Numero", N.IdentificacaoRps.Numero);
  W.Escrever(s, "Serie", N.IdentificacaoRps.Serie);
  W.Escrever(s, "Tipo", P.TipoRPSToStr(N.IdentificacaoRps.Tipo));
  data(s, "DataEmissao", N.DataEmissao);
  data(s, "Competencia", N.Competencia);
  W.Escrever(s, "NaturezaOperacao", NaturezaOperacaoToStr(N.NaturezaOperacao));
  dec(s, "PercentualCargaTributaria", N.PercentualCargaTributaria);
  dec(s, "ValorCargaTributaria", N.ValorCargaTributaria);
  dec(s, "PercentualCargaTributariaMunicipal", N.PercentualCargaTributariaMunicipal);
  dec(s, "ValorCargaTributariaMunicipal", N.ValorCargaTributariaMunicipal);
  dec(s, "PercentualCargaTributariaEstadual", N.PercentualCargaTributariaEstadual);
  dec(s, "ValorCargaTributariaEstadual", N.ValorCargaTributariaEstadual);

  // The number decides for the whole section; a series or type without a number is not written.
  if (!N.RpsSubstituido.Numero.empty()) {
    s = "RpsSubstituido";
    W.Escrever(s, "Numero", N.RpsSubstituido.Numero);
    W.Escrever(s, "Serie", N.RpsSubstituido.Serie);
    W.Escrever(s, "Tipo", P.TipoRPSToStr(N.RpsSubstituido.Tipo));
  }

  s = "Prestador";
  const TDadosPrestador& p = N.Prestador;
  // Taken from the note, not from p, in step with where Ler stores these three.
  W.Escrever(s, "Regime", P.RegimeEspecialTributacaoToStr(N.RegimeEspecialTributacao));
  W.Escrever(s, "OptanteSN", P.SimNaoToStr(N.OptanteSimplesNacional));
  W.Escrever(s, "IncentivadorCultural", P.SimNaoToStr(N.IncentivadorCultural));
  W.Escrever(s, "CNPJ", p.IdentificacaoPrestador.CpfCnpj);
  W.Escrever(s, "InscricaoMunicipal", p.IdentificacaoPrestador.InscricaoMunicipal);
  // The state is written only as its abbreviation; Ler derives cUF from it again.
  W.Escrever(s, "UF", p.Endereco.UF);
  W.Escrever(s, "RazaoSocial", p.RazaoSocial);
  W.Escrever(s, "NomeFantasia", p.NomeFantasia);
  W.Escrever(s, "Logradouro", p.Endereco.Endereco);
  W.Escrever(s, "Numero", p.Endereco.Numero);
  W.Escrever(s, "Bairro", p.Endereco.Bairro);
  W.Escrever(s, "CodigoMunicipio", p.Endereco.CodigoMunicipio);
  W.Escrever(s, "CodigoPais", std::to_string(p.Endereco.CodigoPais));
  W.Escrever(s, "xPais", p.Endereco.xPais);
  W.Escrever(s, "CEP", p.Endereco.CEP);
  W.Escrever(s, "Telefone", p.Contato.Telefone);
  W.Escrever(s, "Email", p.Contato.Email);

  s = "Tomador";
  const TDadosTomador& t = N.Tomador;
  W.Escrever(s, "Tipo", P.TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
  W.Escrever(s, "CNPJCPF", t.IdentificacaoTomador.CpfCnpj);
  W.Escrever(s, "InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal);
  W.Escrever(s, "InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual);
  W.Escrever(s, "RazaoSocial", t.RazaoSocial);
  W.Escrever(s, "TipoLogradouro", t.Endereco.TipoLogradouro);
  W.Escrever(s, "Logradouro", t.Endereco.Endereco);
  W.Escrever(s, "Numero", t.Endereco.Numero);
  W.Escrever(s, "Complemento", t.Endereco.Complemento);
  W.Escrever(s, "Bairro", t.Endereco.Bairro);
  W.Escrever(s, "CodigoMunicipio", t.Endereco.CodigoMunicipio);
  W.Escrever(s, "UF", t.Endereco.UF);
  W.Escrever(s, "CodigoPais", std::to_string(t.Endereco.CodigoPais));
  W.Escrever(s, "CEP", t.Endereco.CEP);
  W.Escrever(s, "xPais", t.Endereco.xPais);
  W.Escrever(s, "Telefone", t.Contato.Telefone);
  W.Escrever(s, "Email", t.Contato.Email);
  W.Escrever(s, "AtualizaTomador", P.SimNaoToStr(t.AtualizaTomador));
  W.Escrever(s, "TomadorExterior", P.SimNaoToStr(t.TomadorExterior));

  // Written only when the intermediary has a CPF or CNPJ; a name alone does not bring the section
  // out.
  if (!N.Intermediario.Identificacao.CpfCnpj.empty()) {
    s = "Intermediario";
    W.Escrever(s, "CNPJCPF", N.Intermediario.Identificacao.CpfCnpj);
    W.Escrever(s, "InscricaoMunicipal", N.Intermediario.Identificacao.InscricaoMunicipal);
    W.Escrever(s, "RazaoSocial", N.Intermediario.RazaoSocial);
  }
  // The work code decides in the same way: an Art without it is left out.
  if (!N.ConstrucaoCivil.CodigoObra.empty()) {
    s = "ConstrucaoCivil";
    W.Escrever(s, "CodigoObra", N.ConstrucaoCivil.CodigoObra);
    W.Escrever(s, "Art", N.ConstrucaoCivil.Art);
  }

  s = "Servico";
  const TDadosServico& sv = N.Servico;
  W.Escrever(s, "ItemListaServico", sv.ItemListaServico);
  W.Escrever(s, "CodigoCnae", sv.CodigoCnae);
  W.Escrever(s, "CodigoTributacaoMunicipio", sv.CodigoTributacaoMunicipio);
  W.Escrever(s, "Discriminacao", sv.Discriminacao);
  W.Escrever(s, "CodigoMunicipio", sv.CodigoMunicipio);
  W.Escrever(s, "CodigoPais", std::to_string(sv.CodigoPais));
  W.Escrever(s, "ExigibilidadeISS", P.ExigibilidadeISSToStr(sv.ExigibilidadeISS));
  W.Escrever(s, "MunicipioIncidencia", std::to_string(sv.MunicipioIncidencia));
  W.Escrever(s, "UFPrestacao", sv.UFPrestacao);
  W.Escrever(s, "ResponsavelRetencao", P.ResponsavelRetencaoToStr(sv.ResponsavelRetencao));

  // Item 1000 would not fit the three digits, and the reading loop ends at 999, so writing on
  // would lose items without notice. The text built so far is local and goes away with the
  // exception.
  if (sv.ItemServico.Count() > kMaxItens)
    throw ERAVeZAZaException("A forma INI numera no máximo 999 itens de serviço.");
  // The collection counts from 0 and the form from 1, so item 0 becomes "Itens001".
  for (int i = 0; i < sv.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& it = sv.ItemServico[i];
    const std::string si = Numerada("Itens", i + 1, 3);
    // Points into si and is valid only for this turn of the loop.
    const char* c = si.c_str();
    W.Escrever(c, "Descricao", it.Descricao);
    W.Escrever(c, "CodServico", it.CodServ);
    W.Escrever(c, "codLCServico", it.CodLCServ);
    W.Escrever(c, "ItemListaServico", it.ItemListaServico);
    dec(c, "Quantidade", it.Quantidade);
    dec(c, "ValorUnitario", it.ValorUnitario);
    dec(c, "ValorDeducoes", it.ValorDeducoes);
    dec(c, "ValorIss", it.ValorISS);
    dec(c, "Aliquota", it.Aliquota);
    dec(c, "BaseCalculo", it.BaseCalculo);
    dec(c, "DescontoIncondicionado", it.DescontoIncondicionado);
    dec(c, "ValorTotal", it.ValorTotal);
    // Always written, because a missing key would be read back as "no".
    W.Escrever(c, "Tributavel", P.SimNaoToStr(it.Tributavel));
  }

  s = "Valores";
  const TValores& v = sv.Valores;
  dec(s, "ValorServicos", v.ValorServicos);
  dec(s, "ValorDeducoes", v.ValorDeducoes);
  dec(s, "ValorPis", v.ValorPis);
  dec(s, "AliquotaPis", v.AliquotaPis);
  dec(s, "ValorCofins", v.ValorCofins);
  dec(s, "AliquotaCofins", v.AliquotaCofins);
  dec(s, "ValorInss", v.ValorInss);
  dec(s, "ValorIr", v.ValorIr);
  dec(s, "ValorCsll", v.ValorCsll);
  W.Escrever(s, "ISSRetido", P.SituacaoTributariaToStr(v.IssRetido));
  dec(s, "OutrasRetencoes", v.OutrasRetencoes);
  dec(s, "DescontoIncondicionado", v.DescontoIncondicionado);
  dec(s, "DescontoCondicionado", v.DescontoCondicionado);
  dec(s, "BaseCalculo", v.BaseCalculo);
  dec(s, "Aliquota", v.Aliquota);
  dec(s, "ValorIss", v.ValorIss);
  dec(s, "ValorIssRetido", v.ValorIssRetido);
  dec(s, "ValorLiquidoNfse", v.ValorLiquidoNfse);

  const TCondicaoPagamento& cp = N.CondicaoPagamento;
  // The count gates the whole group: at 0 neither the condition nor any instalment held in the
  // list is written.
  if (cp.QtdParcela > 0) {
    W.Escrever("CondicaoPagamento", "QtdParcela", std::to_string(cp.QtdParcela));
    W.Escrever("CondicaoPagamento", "Condicao", CondicaoPagamentoToStr(cp.Condicao));
    // Thrown after two keys have been written, which does no harm: W is local, so the caller never
    // sees a partial form.
    if (cp.Parcelas.Count() > kMaxParcelas)
      throw ERAVeZAZaException("A forma INI numera no máximo 99 parcelas.");
    for (int i = 0; i < cp.Parcelas.Count(); ++i) {
      const TParcelasCollectionItem& pa = cp.Parcelas[i];
      const std::string sp = Numerada("Parcelas", i + 1, 2);
      W.Escrever(sp, "Parcela", pa.Parcela);
      data(sp.c_str(), "DataVencimento", pa.DataVencimento);
      dec(sp.c_str(), "Valor", pa.Valor);
    }
  }
  return W.Texto();
}

// Adds one note to the list and reads the form into it; notes already there are not touched.
// Failure comes as an exception, not as false.
bool TNotasFiscais::LoadFromIni(const std::string& AIniString) {
  // The note has to exist first, because LerArqIni is a method of the note it fills; New appends
  // it, so Last finds it.
  New();
  try {
    Last().LerArqIni(AIniString);
  } catch (...) {
    // A refused form adds no empty note.
    Delete(Count() - 1);
    // Passes on the exception that was caught, so the caller still gets the message naming the
    // section and key.
    throw;
  }
  return Count() > 0;
}

// Exports the first note only, however many the list holds. The count is tested first, so Items(0)
// is not reached on an empty list, which gives an empty text.
std::string TNotasFiscais::GerarIni() { return Count() == 0 ? "" : Items(0).GerarNFSeIni(); }
