/*
 * Writes a note as the service's NotaFiscal element and, apart from that, extracts the inside of
 * such an element from its text. GerarXml builds the tree from the top, and EscreverTomador adds
 * the taker's group. The two share PrefixoPadrao, the prefix given to each new element: it is
 * switched around the groups and has to be put back before the next field. The order of the Anexar
 * calls is the order of the elements in the document.
 */
#include "nfse/providers/egoverneiss/eGoverneISS.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace egoverneiss {

// Searches from the root's name to the bracket that closes its opening tag, and from the end for
// the last closing tag. The root's namespace declarations are dropped with it, so whoever uses the
// content must bind the prefixes again.
std::string ConteudoDaRaiz(const std::string& AXml) {
  const size_t inicio = AXml.find('>', AXml.find("NotaFiscal"));
  const size_t fim = AXml.rfind("</");
  // Text without the root name, or a root closed in its own opening tag, gives an empty string. A
  // bad npos never reaches the subtraction.
  if (inicio == std::string::npos || fim == std::string::npos || fim <= inicio) return "";
  return AXml.substr(inicio + 1, fim - inicio - 1);
}

}  // namespace egoverneiss

namespace egoverneiss_escrita {
// The words have four or five letters, hence the limits 4 and 5 on the fields that use them.
const char* Logico(bool AValor) { return AValor ? "true" : "false"; }
// A country named and not Brazil.
bool Estrangeiro(const TNFSe& n) {
  // An empty country counts as Brazil. After trimming, the comparison is exact and in capitals.
  const std::string pais = Trim(n.Tomador.Endereco.xPais);
  return !pais.empty() && pais != "BRASIL";
}
}  // namespace egoverneiss_escrita

// Text fields go through here. The prefix is not a parameter: it is whatever PrefixoPadrao holds
// at the moment of the call.
TNFSeW_eGoverneISS::No TNFSeW_eGoverneISS::Campo(const std::string& ATag, int AMin, int AMax,
                                                 int AOcorr, const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor);
}

// Amounts with two decimals; the rate needs four and is therefore written without this helper.
TNFSeW_eGoverneISS::No TNFSeW_eGoverneISS::Valor(const std::string& ATag, int AOcorr,
                                                 const TDecimal& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, 15, AOcorr, AValor);
}

bool TNFSeW_eGoverneISS::GerarXml() {
  using egoverneiss_escrita::Logico;
  TNFSe& n = NFSe();
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Alerts, nodes and prefix from an earlier run are cleared, so the same writer can be run again.
  ListaDeAlertas.clear();
  Document().Clear();
  PrefixoPadrao.clear();
  No raiz = CriarElemento("NotaFiscal", egoverneiss::kMensagem, "eis");
  raiz->SetAttribute("xmlns:eis1", egoverneiss::kPrestador);
  raiz->SetAttribute("xmlns:eis2", egoverneiss::kContribuinte);
  // The document owns the root from here on. raiz is empty after the move, and fields are added
  // through r.
  TZUZaXmlNode& r = Document().SetRoot(std::move(raiz));
  // Number 12-3 with series A gives the identifier 123A: only the number is reduced to digits.
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  PrefixoPadrao = "eis1";
  const TEndereco& e = n.Tomador.Endereco;
  const TValores& v = n.Servico.Valores;
  // Worked out once, because SemIncidenciaISS and TomadorEstrangeiro must give the same answer.
  const bool estrangeiro = egoverneiss_escrita::Estrangeiro(n);
  Anexar(r, GerarCampo(TZUZaTipoCampo::tcDe4, "", "Aliquota", 1, 15, 1, v.Aliquota));
  Anexar(r, Campo("Atividade", 1, 9, 1, n.Servico.CodigoTributacaoMunicipio));
  Anexar(r, Campo("CEPPrestacaoServico", 1, 36, 1, e.CEP));
  Anexar(r, Campo("ChaveAutenticacao", 1, 36, 1, ChaveAcesso));
  Anexar(r, Campo("CidadePrestacaoServico", 1, 36, 1, e.xMunicipio));
  Anexar(r, Campo("CodObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra));
  // The date describes the receipt named in NumeroRecibo, so without a number it is left out.
  if (!n.IdentificacaoRps.Numero.empty())
    Anexar(r, GerarCampo(TZUZaTipoCampo::tcDat, "", "DataRecibo", 1, 10, 0, n.DataEmissaoRps));
  Anexar(r, Campo("EnderecoPrestacaoServico", 1, 36, 1, e.Endereco));
  Anexar(r, Campo("EqptoRecibo", 1, 5, 0, n.EqptoRecibo));
  Anexar(r, Campo("EstadoPrestacaoServico", 2, 2, 1, e.UF));
  // The flag is the reverse of Producao: everything but snSim is written as "true". The reader
  // turns it back.
  Anexar(r, Campo("Homologacao", 4, 5, 1, Logico(n.Producao != TnfseSimNao::snSim)));
  Anexar(r, Campo("InformacoesAdicionais", 1, 2300, 0, n.OutrasInformacoes));
  Anexar(r, Campo("NotaSubstituida", 1, 10, 0, n.NfseSubstituida));
  Anexar(r, Campo("NotificarTomadorPorEmail", 4, 5, 1, Logico(!n.Tomador.Contato.Email.empty())));
  Anexar(r, Campo("NumeroCDC", 1, 15, 0, n.ConstrucaoCivil.Art));
  Anexar(r, Campo("NumeroCei", 1, 15, 0, n.ConstrucaoCivil.nCei));
  Anexar(r, Campo("NumeroRecibo", 1, 15, 0, n.IdentificacaoRps.Numero));
  Anexar(r, Campo("SemIncidenciaISS", 4, 5, 1, Logico(estrangeiro)));
  Anexar(r,
         Campo("SimplesNacional", 4, 5, 1, Logico(n.OptanteSimplesNacional == TnfseSimNao::snSim)));
  Anexar(r, Campo("SubstituicaoTributaria", 5, 5, 1, "false"));
  // Without a document the whole group is left out, name and address included, while
  // TomadorEstrangeiro is still written.
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty()) Anexar(r, EscreverTomador());
  Anexar(r, Campo("TomadorEstrangeiro", 4, 5, 1, Logico(estrangeiro)));
  Anexar(r, Valor("Valor", 1, v.ValorServicos));
  Anexar(r, Valor("ValorCSLL", 0, v.ValorCsll));
  Anexar(r, Valor("ValorCOFINS", 0, v.ValorCofins));
  Anexar(r, Valor("ValorDeducao", 1, v.ValorDeducoes));
  Anexar(r, Valor("ValorINSS", 0, v.ValorInss));
  Anexar(r, Valor("ValorIR", 0, v.ValorIr));
  Anexar(r, Valor("ValorOutrosImpostos", 0, v.OutrasRetencoes));
  Anexar(r, Valor("ValorPisPasep", 0, v.ValorPis));
  Anexar(r, Valor("ValorRepasse", 0, v.ValorRepasse));
  PrefixoPadrao.clear();
  return true;
}

// The group element is created before the prefix changes, so it keeps eis1 while its children get
// eis2. The prefix goes back to eis1 at the end because GerarXml carries on with its own fields.
TNFSeW_eGoverneISS::No TNFSeW_eGoverneISS::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const TEndereco& e = t.Endereco;
  No g = CriarElemento("Tomador");
  PrefixoPadrao = "eis2";
  const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
  // by its digits: a formatted CPF is still a CPF
  Anexar(*g, Campo(SomenteNumeros(doc).size() <= 11 ? "CPF" : "CNPJ", 1, 14, 1, doc));
  const std::string fone = SomenteNumeros(t.Contato.Telefone);
  // 06932221111 gives 069 and 6932221111 gives 69. With any other length the area code stays
  // empty.
  const std::string ddd = fone.size() == 11   ? fone.substr(0, 3)
                          : fone.size() == 10 ? fone.substr(0, 2)
                                              : "";
  Anexar(*g, Campo("DDD", 1, 3, 0, ddd));
  Anexar(*g, Campo("Email", 1, 120, 0, t.Contato.Email));
  No end = CriarElemento("Endereco");
  Anexar(*end, Campo("Bairro", 1, 50, 1, e.Bairro));
  // The field holds eight characters, so 76801-000 is written as 76801000.
  Anexar(*end, Campo("CEP", 1, 8, 1, SomenteNumeros(e.CEP)));
  Anexar(*end, Campo("Cidade", 1, 50, 1, e.xMunicipio));
  Anexar(*end, Campo("Complemento", 1, 30, 0, e.Complemento));
  Anexar(*end, Campo("Estado", 2, 2, 1, e.UF));
  Anexar(*end, Campo("Logradouro", 1, 50, 1, e.Endereco));
  Anexar(*end, Campo("Numero", 1, 9, 1, e.Numero));
  Anexar(*end, Campo("Pais", 1, 8, 1, e.xPais));
  Anexar(*end, Campo("TipoLogradouro", 1, 10, 0, e.TipoLogradouro));
  Anexar(*g, std::move(end));
  Anexar(*g, Campo("InscricaoMunicipal", 1, 11, 0, t.IdentificacaoTomador.InscricaoMunicipal));
  Anexar(*g, Campo("Nome", 1, 120, 0, t.RazaoSocial));
  // The last eight digits, without the area code taken above; a shorter number is kept whole.
  Anexar(*g, Campo("Telefone", 1, 8, 0, fone.size() > 8 ? fone.substr(fone.size() - 8) : fone));
  PrefixoPadrao = "eis1";
  return g;
}
