/*
 * Fills a note from either of two documents, chosen by the name of the document element. The RPS
 * path and the mirror path share LerTomador and LerDemaisDados; the flag of the latter says which
 * of the two is being read, since rate and totals are treated differently. A group that is absent
 * is skipped, and the note keeps what it had there. Nodes are plain pointers into the loaded
 * document, so they are used only until LerXml clears it.
 */
#include "nfse/providers/isscambe/ISSCambe.LerXml.h"

#include <cstdio>

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace isscambe {

// Walks one level per name from the root. The root's own name is not checked on this path, so any
// reply element may wrap the list. Once a step finds nothing, the null is carried through the
// remaining steps to the result. The provider uses the same walk to find the note's number.
const TZUZaXmlNode* Espelho(const TZUZaXmlNode* ARaiz) {
  if (ARaiz && ARaiz->LocalName() == "NFSe") return ARaiz;
  const TZUZaXmlNode* n = ARaiz;
  for (const char* nome : {"ListaDadosNFSeInfo", "DadosNFSe", "EspelhoXML", "NFSe"})
    n = proprio::Filho(n, nome);
  return n;
}

}  // namespace isscambe

namespace isscambe_leitura {
// Amounts are read with two decimals, the type the writer uses for them.
TDecimal V2(const TZUZaXmlNode* n, const char* nome) {
  return proprio::Valor(n, nome, TZUZaTipoCampo::tcDe2);
}
}  // namespace isscambe_leitura

bool TNFSeR_ISSCambe::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  const bool rps = raiz->LocalName() == "declaracaoPrestacaoServico";
  // The kind is recorded before the groups are read, so it is set even when the document holds
  // none of them.
  tpXML = rps ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  const bool r = rps ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  // Clearing has to wait until here: raiz and the nodes under it belong to the document.
  Document().Clear();
  return r;
}

// Call this after CodigoMunicipio and UF have been read. The city name is always replaced by the
// result of the lookup, while a state given in the document wins over the one found by code.
void TNFSeR_ISSCambe::BuscarCidade(TEndereco& e) {
  std::string uf, municipio;
  BuscarMunicipioPorCodigoIBGE(abrasf::CodigoInteiro(e.CodigoMunicipio), uf, municipio);
  e.xMunicipio = municipio;
  if (e.UF.empty()) e.UF = uf;
}

// The raw text is stored first and stays if the digits cannot be used. Traced: "7" becomes 701,
// then "0701", then "07.01"; "1401" becomes "14.01"; "701" becomes "07.01".
void TNFSeR_ISSCambe::AjustarItemListaServico(const std::string& ATexto) {
  TDadosServico& s = NFSe().Servico;
  s.ItemListaServico = ATexto;
  const std::string d = SomenteNumeros(ATexto);
  // an empty code is no item: it stays empty
  if (d.empty() || d.size() > 9) return;
  int n = std::stoi(d);
  // One or two digits name an item without a sub-item: 14 becomes 1401.
  if (n < 100) n = n * 100 + 1;
  char b[16];
  // Padding to four digits gives both halves their two digits; without it 701 would be split as
  // "70.01".
  std::snprintf(b, sizeof b, "%04d", n);
  const std::string c = b;
  s.ItemListaServico = c.substr(0, 2) + "." + c.substr(c.size() - 2);
  // The description is looked up by the undotted form, such as "0701".
  s.xItemListaServico = ObterDescricaoServico(c);
}

// The competence is a month, stored as its first day: "2026" and "12" give 2026-12-01. Input that
// forms no valid date leaves the field untouched.
void TNFSeR_ISSCambe::LerCompetencia(const std::string& AAno, const std::string& AMes) {
  const int mes = abrasf::CodigoInteiro(AMes);
  // The order of the tests matters: stoi runs only once the year is known to be four digits, so it
  // cannot throw.
  if (!EhNumerico(AAno) || AAno.size() != 4 || !TDateTime::IsValidDate(std::stoi(AAno), mes, 1))
    return;
  NFSe().Competencia = TDateTime::EncodeDate(std::stoi(AAno), mes, 1);
}

// Reads back the groups TNFSeW_ISSCambe writes. The RPS group may be missing, since the writer
// omits it for a note without a number.
bool TNFSeR_ISSCambe::LerXmlRps(No R) {
  using proprio::Texto;
  TNFSe& n = NFSe();
  if (No g = proprio::Filho(R, "RPS")) {
    n.IdentificacaoRps.Numero = Texto(g, "RPSNumero");
    n.DataEmissao = proprio::Data(g, "RPSDataEmissao", TZUZaTipoCampo::tcDat);
  }
  if (No g = proprio::Filho(R, "dadosPrestador"))
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "prestadorCMC");
  if (No g = proprio::Filho(R, "dadosTomador")) LerTomador(g);
  // False marks the RPS: its rate is already a percentage and is taken as it stands.
  if (No g = proprio::Filho(R, "demaisDados")) LerDemaisDados(g, false);
  return true;
}

bool TNFSeR_ISSCambe::LerXmlNfse(No ARaiz) {
  No nfse = isscambe::Espelho(ARaiz);
  // A reply without a mirror, such as one with messages only, is no failure here: the note stays
  // as it was and the result is still true.
  if (!nfse) return true;
  TNFSe& n = NFSe();
  if (No g = proprio::Filho(nfse, "identificacaoNFSe")) LerIdentificacao(g);
  if (No g = proprio::Filho(nfse, "substituicaoNFSe")) {
    n.NfseSubstituidora = proprio::Texto(g, "NFSeSubstituta");
    n.NfseSubstituida = proprio::Texto(g, "NFSeSubstituida");
  }
  // Provider and taker sit one level deeper, inside dadosNFSe, while the other groups are direct
  // children of NFSe.
  if (No d = proprio::Filho(nfse, "dadosNFSe")) {
    if (No g = proprio::Filho(d, "dadosPrestador")) LerPrestador(g);
    if (No g = proprio::Filho(d, "dadosTomador")) {
      LerTomador(g);
      // The taker's city serves as the place of service until LerDemaisDados finds a
      // municipioPrestacao. That call must therefore stay after this one.
      n.Servico.CodigoMunicipio = n.Tomador.Endereco.CodigoMunicipio;
    }
  }
  if (No g = proprio::Filho(nfse, "demaisDados")) LerDemaisDados(g, true);
  return true;
}

void TNFSeR_ISSCambe::LerIdentificacao(No g) {
  using proprio::Texto;
  TNFSe& n = NFSe();
  n.Numero = Texto(g, "numero");
  n.CodigoVerificacao = Texto(g, "codigoVerificacao");
  // The link can still hold "&amp;" after the XML has been parsed, when the reply escaped it
  // twice; it is turned into a plain "&" so that the address works.
  n.Link = SubstituirTexto(Texto(g, "linkImpressao"), "&amp;", "&");
  n.DataEmissao = proprio::Data(g, "dataEmissao");
  LerCompetencia(Texto(g, "anoCompetencia"), Texto(g, "mesCompetencia"));
  // the moment of reading, on the issuer's clock where a component owns the reader
  auto* p = dynamic_cast<TRAZeROVaZProvider*>(FpAOwner.get());
  // machine clock only for a reader with no component
  n.dhRecebimento = p ? DataHoraAtualNoFusoConfigurado(p->RAVeZAZa()) : TDateTime::Now();
  // The status is set without consulting any element of the mirror.
  n.SituacaoNfse = TStatusNFSe::snNormal;
}

void TNFSeR_ISSCambe::LerPrestador(No g) {
  using proprio::Texto;
  TDadosPrestador& p = NFSe().Prestador;
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "prestadorCMC");
  p.IdentificacaoPrestador.CpfCnpj = Texto(g, "prestadorCNPJ");
  p.RazaoSocial = Texto(g, "prestadorRazaoSocial");
  p.NomeFantasia = Texto(g, "prestadorNomeFantasia");
  TEndereco& e = p.Endereco;
  e.Endereco = Texto(g, "prestadorLogradouro");
  e.Numero = Texto(g, "prestadorNumero");
  e.Complemento = Texto(g, "prestadorComplemento");
  e.Bairro = Texto(g, "prestadorBairro");
  e.CEP = Texto(g, "prestadorCEP");
  e.CodigoMunicipio = Texto(g, "prestadorMunicipio");
  e.UF = Texto(g, "prestadorUF");
  // Runs once the code and the state are in place, because it looks up the first and may fill the
  // second.
  BuscarCidade(e);
  p.Contato.Telefone = Texto(g, "prestadorTelefone");
  p.Contato.Email = Texto(g, "prestadorEmail");
}

void TNFSeR_ISSCambe::LerTomador(No g) {
  using proprio::Texto;
  TDadosTomador& t = NFSe().Tomador;
  TIdentificacao& id = t.IdentificacaoTomador;
  // The owner's table translates the code; ok tells Converter whether the code was found.
  Converter(id.Tipo, g, "tipoTomador",
            [&](bool& ok, const std::string& c) { return FpAOwner->StrToTipoPessoa(ok, c); });
  id.CpfCnpj = Texto(g, "tomadorCPFCNPJ");
  id.InscricaoEstadual = Texto(g, "tomadorInscricaoEstadual");
  id.InscricaoMunicipal = Texto(g, "tomadorCMC");
  t.RazaoSocial = Texto(g, "tomadorRazaoSocial");
  TEndereco& e = t.Endereco;
  e.Endereco = Texto(g, "tomadorLogradouro");
  e.Numero = Texto(g, "tomadorNumero");
  e.Complemento = Texto(g, "tomadorComplemento");
  e.Bairro = Texto(g, "tomadorBairro");
  e.CEP = Texto(g, "tomadorCEP");
  e.CodigoMunicipio = Texto(g, "tomadorMunicipio");
  e.UF = Texto(g, "tomadorUF");
  e.CodigoPais = abrasf::Inteiro(g, "tomadorPais");
  BuscarCidade(e);
  t.Contato.Email = Texto(g, "tomadorEmail");
}

// AEspelho decides three things: whether the rate is converted from a fraction, whether the totals
// also go into ValoresNfse, and whether outrasInformacoes is read. The country of the service is
// read from the RPS only.
void TNFSeR_ISSCambe::LerDemaisDados(No g, bool AEspelho) {
  using isscambe_leitura::V2;
  using proprio::Texto;
  TNFSe& n = NFSe();
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  // Only the exact lower-case text "true" means yes; a missing or empty element means no.
  n.OptanteSimplesNacional =
      Texto(g, "optanteSimplesNacional") == "true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  n.IncentivadorCultural =
      Texto(g, "incentivoFiscal") == "true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  AjustarItemListaServico(Texto(g, "servicoISS"));
  s.Discriminacao = Texto(g, "servicoDiscriminacao");
  if (AEspelho) {
    TValoresNfse& f = n.ValoresNfse;
    f.ValorLiquidoNfse = V2(g, "servicoValor");
    f.BaseCalculo = V2(g, "valorBaseCalculo");
    // the mirror writes the rate as a fraction (0.025), the note keeps the percentage
    f.Aliquota = NormalizarAliquota(proprio::Valor(g, "aliquota", TZUZaTipoCampo::tcDe4));
    f.ValorIss = V2(g, "valorISS");
    // The service values are copied from the ones just read. The rate is thus copied after its
    // conversion, and both places hold 2 for a mirror that says 0.02.
    v.ValorServicos = f.ValorLiquidoNfse;
    v.BaseCalculo = f.BaseCalculo;
    v.Aliquota = f.Aliquota;
    v.ValorIss = f.ValorIss;
    v.ValorLiquidoNfse = V2(g, "valorLiquidoNFSe");
  } else {
    v.ValorServicos = V2(g, "servicoValor");
    v.BaseCalculo = V2(g, "valorBaseCalculo");
    v.Aliquota = proprio::Valor(g, "aliquota", TZUZaTipoCampo::tcDe4);
    s.CodigoPais = abrasf::Inteiro(g, "paisPrestacao");
  }
  v.ValorDeducoes = V2(g, "valorDeducao");
  v.ValorIr = V2(g, "valorIR");
  v.ValorPis = V2(g, "valorPIS");
  v.ValorCofins = V2(g, "valorCOFINS");
  v.ValorCsll = V2(g, "valorCSLL");
  v.ValorInss = V2(g, "valorINSS");
  // withheld only when the note says so: a missing element is not
  const std::string retido = Texto(g, "ISSRetido");
  // The test is for the exact text "false"; any other non-empty text counts as withheld.
  v.IssRetido = retido.empty() || retido == "false" ? TnfseSituacaoTributaria::stNormal
                                                    : TnfseSituacaoTributaria::stRetencao;
  // The element's presence decides, not its content: without it the taker's city set by LerXmlNfse
  // remains, while an empty element replaces that city with empty text.
  if (proprio::Filho(g, "municipioPrestacao")) s.CodigoMunicipio = Texto(g, "municipioPrestacao");
  s.MunicipioIncidencia = abrasf::CodigoInteiro(Texto(g, "municipioIncidencia"));
  if (AEspelho) n.OutrasInformacoes = Texto(g, "outrasInformacoes");
  Converter(n.SituacaoTrib, g, "ISSDevido",
            [&](bool& ok, const std::string& c) { return FpAOwner->StrToSituacaoTrib(ok, c); });
  n.OrgaoGerador.CodigoMunicipio = Texto(g, "municipioOrgaoGerador");
  n.OrgaoGerador.Uf = Texto(g, "UFOrgaoGerador");
}
