/*
 * Builds the document element by element for one note. GerarXml sets the writing rules, empties
 * what an earlier run left, and appends the groups in the order RPS, provider, taker, other data.
 * Every Escrever method fills a detached element through Campo and returns it as a unique_ptr, so
 * a group enters the document only when GerarXml appends it. The codes for the taker's kind and
 * the tax situation come from the owning provider, whose tables the reader uses in the other
 * direction.
 */
#include "nfse/providers/isscambe/ISSCambe.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace isscambe_escrita {
// A number's digits as an integer value; empty text stays empty (an absent optional field).
TValorCampo Inteiro(const std::string& ATexto) {
  // Punctuation goes first: "14.01" becomes "1401" and then the number 1401. Leading zeros are
  // lost on the way, so "07.01" ends as 701.
  const std::string d = SomenteNumeros(ATexto);
  // Up to 18 digits fit an int64_t, so stoll cannot overflow below. A longer run of digits is
  // passed on as text instead.
  if (d.empty() || d.size() > 18) return std::string(d);
  return static_cast<int64_t>(std::stoll(d));
}
}  // namespace isscambe_escrita

void TNFSeW_ISSCambe::DefinirRegrasEscrita() {
  // The base rules come first, so that the two settings below have the last word.
  TNFSeWClass::DefinirRegrasEscrita();
  Opcoes().QuebraLinha = "\r\n";
  Opcoes().RetirarEspacos = false;
}

TNFSeW_ISSCambe::No TNFSeW_ISSCambe::Campo(TZUZaTipoCampo ATipo, const std::string& ATag, int AMax,
                                           int AOcorr, const TValorCampo& AValor) {
  // Fixes the two arguments that are the same for all fields here, the empty second one and the 1
  // before AMax. AOcorr is 1 for a field the layout requires and 0 for an optional one.
  return GerarCampo(ATipo, "", ATag, 1, AMax, AOcorr, AValor);
}

bool TNFSeW_ISSCambe::GerarXml() {
  DefinirRegrasEscrita();
  // Alerts and document are emptied so that a second call on the same writer starts afresh.
  ListaDeAlertas.clear();
  Document().Clear();
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("declaracaoPrestacaoServico"));
  // With no RPS number the whole group is left out, the issue date included, and dadosPrestador
  // becomes the first child.
  if (!NFSe().IdentificacaoRps.Numero.empty()) Anexar(r, EscreverRPS());
  Anexar(r, EscreverPrestador());
  Anexar(r, EscreverTomador());
  Anexar(r, EscreverDemaisDados());
  return true;
}

TNFSeW_ISSCambe::No TNFSeW_ISSCambe::EscreverRPS() {
  No g = CriarElemento("RPS");
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "RPSNumero", 10, 1,
                   isscambe_escrita::Inteiro(NFSe().IdentificacaoRps.Numero)));
  Anexar(*g, Campo(TZUZaTipoCampo::tcDat, "RPSDataEmissao", 10, 1, NFSe().DataEmissao));
  return g;
}

TNFSeW_ISSCambe::No TNFSeW_ISSCambe::EscreverPrestador() {
  No g = CriarElemento("dadosPrestador");
  Anexar(
      *g,
      Campo(TZUZaTipoCampo::tcInt, "prestadorCMC", 9, 1,
            isscambe_escrita::Inteiro(NFSe().Prestador.IdentificacaoPrestador.InscricaoMunicipal)));
  return g;
}

TNFSeW_ISSCambe::No TNFSeW_ISSCambe::EscreverTomador() {
  using isscambe_escrita::Inteiro;
  const TDadosTomador& t = NFSe().Tomador;
  const TIdentificacao& id = t.IdentificacaoTomador;
  const TEndereco& e = t.Endereco;
  // The taker's texts are all optional, hence the fixed occurrence of 0.
  const auto texto = [&](const char* ATag, int AMax, const std::string& AValor) {
    return Campo(TZUZaTipoCampo::tcStr, ATag, AMax, 0, AValor);
  };
  No g = CriarElemento("dadosTomador");
  // The owner's table gives the code, for example "3" for tpPF; a kind outside the table gives
  // empty text.
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "tipoTomador", 1, 1, FpAOwner->TipoPessoaToStr(id.Tipo)));
  Anexar(*g, texto("tomadorCPFCNPJ", 14, id.CpfCnpj));
  Anexar(*g, texto("tomadorInscricaoEstadual", 15, id.InscricaoEstadual));
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "tomadorCMC", 9, 0, Inteiro(id.InscricaoMunicipal)));
  Anexar(*g, texto("tomadorRazaoSocial", 60, t.RazaoSocial));
  Anexar(*g, texto("tomadorLogradouro", 40, e.Endereco));
  Anexar(*g, texto("tomadorNumero", 6, e.Numero));
  Anexar(*g, texto("tomadorComplemento", 30, e.Complemento));
  Anexar(*g, texto("tomadorBairro", 40, e.Bairro));
  // Only digits are written: a CEP typed as 12345-678 would exceed the maximum of 8 with its
  // hyphen.
  Anexar(*g, texto("tomadorCEP", 8, SomenteNumeros(e.CEP)));
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "tomadorMunicipio", 9, 0, Inteiro(e.CodigoMunicipio)));
  Anexar(*g, texto("tomadorUF", 2, e.UF));
  Anexar(*g, texto("tomadorEmail", 50, t.Contato.Email));
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "tomadorPais", 5, 0, e.CodigoPais));
  return g;
}

TNFSeW_ISSCambe::No TNFSeW_ISSCambe::EscreverDemaisDados() {
  using isscambe_escrita::Inteiro;
  TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  // Amounts share one shape: two decimals, at most 15 characters, occurrence 1.
  const auto valor = [&](const char* ATag, const TDecimal& AValor) {
    return Campo(TZUZaTipoCampo::tcDe2, ATag, 15, 1, AValor);
  };
  No g = CriarElemento("demaisDados");
  // The item goes out as a bare number, "14.01" as 1401; the reader's AjustarItemListaServico puts
  // the dot back.
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "servicoISS", 9, 1, Inteiro(s.ItemListaServico)));
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "codigoObra", 15, 0, n.ConstrucaoCivil.CodigoObra));
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "ART", 20, 0, n.ConstrucaoCivil.Art));
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "incentivoFiscal", 5, 1, std::string("false")));
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "optanteSimplesNacional", 5, 1,
                   std::string(n.OptanteSimplesNacional == TnfseSimNao::snSim ? "true" : "false")));
  // the note keeps the rate in percent, which the layout wants
  Anexar(*g, Campo(TZUZaTipoCampo::tcDe4, "aliquota", 6, 1, AjustarAliquota(v.Aliquota, false)));
  // The code is text in the provider's table, so "7" for tsImune becomes the integer 7 here. A
  // situation outside the table gives empty text, which Inteiro leaves empty.
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "ISSDevido", 1, 1,
                   Inteiro(FpAOwner->SituacaoTribToStr(n.SituacaoTrib))));
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "paisPrestacao", 5, 0, s.CodigoPais));
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "municipioPrestacao", 9, 0, s.CodigoMunicipio));
  Anexar(*g, valor("servicoValor", v.ValorServicos));
  Anexar(*g, valor("valorBaseCalculo", v.BaseCalculo));
  Anexar(*g, Campo(TZUZaTipoCampo::tcInt, "tipoDeducao", 1, 1, 1));
  Anexar(*g, valor("valorDeducao", v.ValorDeducoes));
  Anexar(*g, valor("valorIR", v.ValorIr));
  Anexar(*g, valor("valorPIS", v.ValorPis));
  Anexar(*g, valor("valorCOFINS", v.ValorCofins));
  Anexar(*g, valor("valorCSLL", v.ValorCsll));
  Anexar(*g, valor("valorINSS", v.ValorInss));
  Anexar(*g, Campo(TZUZaTipoCampo::tcStr, "servicoDiscriminacao", 1400, 0, s.Discriminacao));
  return g;
}
