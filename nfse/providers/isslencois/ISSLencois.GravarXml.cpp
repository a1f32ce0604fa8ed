/*
 * Writes a note as the XML element Nota of the ISSLencois layout. GerarXml resets the writer's
 * state, creates the root and appends the fields in the order of the calls; the other methods each
 * build one detached group element and return it for the caller to append. The source is the note
 * held by the writer, whose InfID.ID is also set on the way.
 */
#include "nfse/providers/isslencois/ISSLencois.GravarXml.h"

#include "platform/ZUZaUtil.h"

// Moves the field type to the end of the argument list so that text fields can leave it out.
TNFSeW_ISSLencois::No TNFSeW_ISSLencois::Campo(const std::string& AId, const std::string& ATag,
                                               int AMin, int AMax, int AOcorr,
                                               const TValorCampo& AValor, TZUZaTipoCampo ATipo) {
  return GerarCampo(ATipo, AId, ATag, AMin, AMax, AOcorr, AValor);
}

// The alerts and the document are cleared before anything is written, so the same writer can be
// run again. The result is true whatever the note holds.
bool TNFSeW_ISSLencois::GerarXml() {
  TNFSe& n = NFSe();
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  Document().Clear();
  No raiz = CriarElemento("Nota");
  raiz->SetNamespace(isslencois::kGeracao, "");
  // The element has moved into the document, so from here on it is reached through r; raiz is
  // empty.
  TZUZaXmlNode& r = Document().SetRoot(std::move(raiz));
  // Digits of the RPS number followed by its series: number 12 and series A give 12A.
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  const TValores& v = n.Servico.Valores;
  const auto valor = [&](const char* ATag, const TDecimal& AValor) {
    return Campo("#", ATag, 1, 15, 1, AValor, TZUZaTipoCampo::tcDe2);
  };
  Anexar(r, Campo("#", "Versao", 1, 3, 1, "1.1"));
  Anexar(r, Campo("#", "InscricaoMunicipal", 1, 5, 1,
                  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  Anexar(r, EscreverPASNF());
  Anexar(r, EscreverTomador());
  Anexar(r, Campo("#", "CidadeExecucao", 1, 7, 0, n.Servico.CodigoMunicipio));
  Anexar(r, Campo("#", "Descricao", 1, 1000, 1, n.Servico.Discriminacao));
  Anexar(r, valor("ValorTotal", v.ValorServicos));
  Anexar(r, valor("ValorDeducao", v.ValorDeducoes));
  Anexar(r, Campo("#", "Aliquota", 1, 7, 1, v.Aliquota, TZUZaTipoCampo::tcDe6));
  Anexar(r, valor("ValorPIS", v.ValorPis));
  Anexar(r, valor("ValorCOFINS", v.ValorCofins));
  Anexar(r, valor("RetencaoIRRF", v.ValorIr));
  Anexar(r, valor("RetencaoINSS", v.ValorInss));
  Anexar(r, valor("RetencaoPIS", v.ValorPis));
  Anexar(r, valor("RetencaoCOFINS", v.ValorCofins));
  Anexar(r, valor("RetencaoCSLL", v.ValorCsll));
  Anexar(r, Campo("#", "EnviarEmail", 1, 1, 1, 1, TZUZaTipoCampo::tcInt));
  Anexar(r, Campo("#", "TributacaoISS", 1, 1, 1, 0, TZUZaTipoCampo::tcInt));
  // The group is written only when the note names a municipality of incidence.
  if (n.Servico.MunicipioIncidencia > 0) Anexar(r, EscreverRecolhimentoFora());
  return true;
}

TNFSeW_ISSLencois::No TNFSeW_ISSLencois::EscreverPASNF() {
  No g = CriarElemento("PASNF");
  Anexar(*g, Campo("#1", "Numero", 1, 5, 1, NFSe().Numero));
  Anexar(*g, Campo("#1", "Data", 10, 10, 1, NFSe().DataEmissao, TZUZaTipoCampo::tcDat));
  return g;
}

// With document, name, street, telephone and email all empty, the group is still written, but
// without children.
TNFSeW_ISSLencois::No TNFSeW_ISSLencois::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  No g = CriarElemento("Tomador");
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return g;
  // A taker abroad, marked by the state EX, gets no CPF_CNPJ element.
  if (t.Endereco.UF != "EX")
    Anexar(*g, Campo("#1", "CPF_CNPJ", 11, 14, 1, SomenteNumeros(t.IdentificacaoTomador.CpfCnpj)));
  Anexar(*g, Campo("#1", "Nome", 1, 50, 0, t.RazaoSocial));
  Anexar(*g, EscreverEnderecoTomador());
  Anexar(*g, Campo("#1", "Email", 1, 50, 1, t.Contato.Email));
  const std::string prestador = SomenteNumeros(NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
  // Decided by the provider's document: a CNPJ of 14 digits gives 0, a CPF of 11 gives 1, and so
  // does an empty one.
  Anexar(*g, Campo("#1", "Particular", 1, 1, 1, prestador.size() > 11 ? "0" : "1"));
  return g;
}

TNFSeW_ISSLencois::No TNFSeW_ISSLencois::EscreverEnderecoTomador() {
  const TEndereco& e = NFSe().Tomador.Endereco;
  No g = CriarElemento("Endereco");
  Anexar(*g, Campo("#1", "Logradouro", 1, 55, 1, e.Endereco));
  Anexar(*g, Campo("#1", "Numero", 1, 15, 1, e.Numero));
  Anexar(*g, Campo("#1", "Complemento", 1, 25, 1, e.Complemento));
  Anexar(*g, Campo("#1", "Bairro", 1, 75, 1, e.Bairro));
  Anexar(*g, Campo("#1", "Municipio", 7, 7, 1, SomenteNumeros(e.CodigoMunicipio)));
  return g;
}

TNFSeW_ISSLencois::No TNFSeW_ISSLencois::EscreverRecolhimentoFora() {
  const TDadosServico& s = NFSe().Servico;
  No g = CriarElemento("RecolhimentoFora");
  Anexar(*g, Campo("#1", "Aliquota", 1, 8, 1, s.Valores.Aliquota, TZUZaTipoCampo::tcDe6));
  // 1 when the taker is responsible for the withholding, 0 for any other value.
  Anexar(*g, Campo("#1", "Obrigacao", 1, 1, 1,
                   s.ResponsavelRetencao == TnfseResponsavelRetencao::rtTomador ? 1 : 0,
                   TZUZaTipoCampo::tcInt));
  return g;
}
