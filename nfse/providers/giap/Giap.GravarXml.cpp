/*
 * Builds the XML document of one note. GerarXml sets the writing rules, clears what an earlier run
 * left and hangs four groups under the root in a fixed order. Each group comes from its own
 * method, which creates an element, fills it from the shared NFSe() and returns it, so that Anexar
 * can hand it over to the tree. Texto and Valor give text and amounts a common shape, while
 * whole-number fields pass through Inteiro, which turns odd text into 0 or its bare digits instead
 * of failing.
 */
#include "nfse/providers/giap/Giap.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace giap_escrita {

// The digits of a text as a whole number; 0 when there are none (or too many).
long long Inteiro(const std::string& ATexto) {
  // Punctuation goes first, so "14.01" gives 1401 and "6201-5/01" gives 6201501. Any 18 digits fit
  // a long long, so std::stoll cannot overflow; 19 digits might, hence the limit.
  const std::string d = SomenteNumeros(ATexto);
  return d.empty() || d.size() > 18 ? 0 : std::stoll(d);
}

}  // namespace giap_escrita

TNFSeW_Giap::No TNFSeW_Giap::Texto(const std::string& ATag, int AMax, int AOcorr,
                                   const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, 1, AMax, AOcorr, AValor);
}

// The item's rate passes through here too, so it shares the field type and the limit of 15 with
// the amounts.
TNFSeW_Giap::No TNFSeW_Giap::Valor(const std::string& ATag, const TDecimal& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, 15, 1, AValor);
}

bool TNFSeW_Giap::GerarXml() {
  DefinirRegrasEscrita();
  Opcoes().DecimalChar = '.';
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  Document().Clear();
  TNFSe& n = NFSe();
  // The identifier is stored in the note itself, not just used for the XML: RPS "12-3" of series
  // "A" gives "123A".
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  TZUZaXmlNode& raiz = Document().SetRoot(CriarElemento("notaFiscal"));
  Anexar(raiz, EscreverPrestador());
  Anexar(raiz, EscreverLocal());
  Anexar(raiz, EscreverTomador());
  Anexar(raiz, EscreverServico());
  return true;
}

TNFSeW_Giap::No TNFSeW_Giap::EscreverPrestador() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("dadosPrestador");
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcDatVcto, "", "dataEmissao", 1, 21, 1, n.DataEmissaoRps));
  Anexar(*g, Texto("im", 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  // a number with letters is no number: 0, as the service reads it
  const std::string& rps = n.IdentificacaoRps.Numero;
  // "0015" equals its own digits and gives 15; "12A" strips to "12", differs from the original and
  // gives 0 rather than 12. An empty number also ends as 0, through Inteiro.
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt64, "", "numeroRps", 1, 11, 1,
                        SomenteNumeros(rps) == rps ? giap_escrita::Inteiro(rps) : 0));
  Anexar(*g, Texto("numeroNota", 11, 0, n.Numero));
  Anexar(*g, Texto("codigoVerificacao", 11, 0, n.CodigoVerificacao));
  Anexar(*g, Texto("link", 11, 0, n.Link));
  return g;
}

TNFSeW_Giap::No TNFSeW_Giap::EscreverLocal() {
  const TEndereco& e = NFSe().Prestador.Endereco;
  No g = CriarElemento("dadosServico");
  // The tags go out in alphabetical order, here as in the taker, the service and its item.
  Anexar(*g, Texto("bairro", 25, 1, e.Bairro));
  Anexar(*g, Texto("cep", 9, 1, e.CEP));
  Anexar(*g, Texto("cidade", 30, 1, e.xMunicipio));
  Anexar(*g, Texto("complemento", 30, 0, e.Complemento));
  Anexar(*g, Texto("logradouro", 50, 1, e.Endereco));
  Anexar(*g, Texto("numero", 10, 1, e.Numero));
  Anexar(*g, Texto("pais", 9, 1, e.xPais));
  Anexar(*g, Texto("uf", 2, 1, e.UF));
  return g;
}

TNFSeW_Giap::No TNFSeW_Giap::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const TEndereco& e = t.Endereco;
  const std::string documento = SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
  No g = CriarElemento("dadosTomador");
  Anexar(*g, Texto("bairro", 25, 1, e.Bairro));
  Anexar(*g, Texto("cep", 9, 1, e.CEP));
  Anexar(*g, Texto("cidade", 50, 1, e.xMunicipio));
  Anexar(*g, Texto("complemento", 30, 0, e.Complemento));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt64, "", "documento", 1, 14, 1,
                        giap_escrita::Inteiro(documento)));
  Anexar(*g, Texto("email", 14, 1, t.Contato.Email));
  Anexar(*g, Texto("ie", 14, 0, SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual)));
  Anexar(*g, Texto("logradouro", 50, 1, e.Endereco));
  Anexar(*g, Texto("nomeTomador", 120, 1, t.RazaoSocial));
  Anexar(*g, Texto("numero", 10, 1, e.Numero));
  Anexar(*g, Texto("pais", 9, 1, e.xPais));
  // The length is taken from the text because the number written above has no leading zeros:
  // "00000000123" has 11 digits and gives "F", though its value is 123. Any other length, an empty
  // document included, gives "J".
  Anexar(*g, Texto("tipoDoc", 1, 1, documento.size() == 11 ? "F" : "J"));
  Anexar(*g, Texto("uf", 2, 1, e.UF));
  return g;
}

TNFSeW_Giap::No TNFSeW_Giap::EscreverServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  No g = CriarElemento("detalheServico");
  Anexar(*g, Valor("cofins", v.ValorCofins));
  Anexar(*g, Valor("csll", v.ValorCsll));
  Anexar(*g, Valor("deducaoMaterial", v.ValorDeducoes));
  Anexar(*g, Valor("descontoIncondicional", v.DescontoIncondicionado));
  Anexar(*g, Valor("inss", v.ValorInss));
  Anexar(*g, Valor("ir", v.ValorIr));
  Anexar(*g, Texto("issRetido", 1, 1, FpAOwner->SituacaoTributariaToStr(v.IssRetido)));
  No item = CriarElemento("item");
  Anexar(*item, Valor("aliquota", v.Aliquota));
  Anexar(*item, GerarCampo(TZUZaTipoCampo::tcInt64, "", "cnae", 1, 8, 0,
                           giap_escrita::Inteiro(s.CodigoCnae)));
  Anexar(*item, GerarCampo(TZUZaTipoCampo::tcInt64, "", "codigo", 1, 4, 1,
                           giap_escrita::Inteiro(s.ItemListaServico)));
  // A semicolon stands for a line break: "a;b" goes out with the configured marker between a and
  // b. The replacement comes before the limit of 4000 is applied, so the marker's characters count
  // towards it.
  Anexar(*item,
         Texto("descricao", 4000, 1,
               SubstituirTexto(s.Discriminacao, ";", FpAOwner->ConfigGeral().QuebradeLinha)));
  Anexar(*item, Valor("valor", v.ValorServicos));
  // The item is given away here, so its fields have to be in place before this line.
  Anexar(*g, std::move(item));
  Anexar(*g, Texto("obs", 4000, 1, n.OutrasInformacoes));
  Anexar(*g, Valor("pisPasep", v.ValorPis));
  return g;
}
