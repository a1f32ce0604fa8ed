/*
 * Reads an AssessorPublico document into the note returned by NFSe(). LerXml picks the path from
 * the text itself: with "NOTA" anywhere in it LerXmlNfse runs, otherwise LerXmlRps. Both go
 * through the proprio helpers and share LerTributos and LerDataHora, while LerEndereco serves the
 * note path alone, because the RPS names the taker's elements without a prefix. The nodes belong
 * to the reader's Document, so they must be used up before LerXml clears it.
 */
#include "nfse/providers/assessorpublico/AssessorPublico.LerXml.h"

#include <charconv>

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace assessorpublico {

namespace {
// Succeeds only if the whole range is consumed, hence the test of fim: "1a" stops after the 1 and
// fails. The size test comes first so the pointers never pass the end of s. After a failure r may
// already hold the part that was read, so callers must go by the result.
bool Inteiro(const std::string& s, size_t ini, size_t tam, int& r) {
  if (s.size() < ini + tam) return false;
  const auto [fim, erro] = std::from_chars(s.data() + ini, s.data() + ini + tam, r);
  return erro == std::errc() && fim == s.data() + ini + tam;
}
// Empty, non-numeric and overflowing text all give 0, so 0 means "no usable number" to the
// callers.
int Numero(const std::string& s) {
  int r = 0;
  return Inteiro(s, 0, s.size(), r) ? r : 0;
}
TDecimal V2(const TZUZaXmlNode* n, const std::string& nome) {
  return proprio::Valor(n, nome, TZUZaTipoCampo::tcDe2);
}
// The address of a party, its elements named after the party's prefix ("PREST", "TOM").
void LerEndereco(const TZUZaXmlNode* r, const std::string& p, TEndereco& e) {
  // "Rua" and "Brasil" give "Rua Brasil"; Trim drops the joining space when either half is empty.
  // The municipality's code is not set here: the caller does it.
  e.Endereco = Trim(proprio::Texto(r, p + "PREFIXODESC") + " " + proprio::Texto(r, p + "LOGDESC"));
  e.Numero = proprio::Texto(r, p + "NUMERO");
  e.Bairro = proprio::Texto(r, p + "BAIRRODESC");
  e.xMunicipio = proprio::Texto(r, p + "MUNICIPIODESC");
  e.UF = proprio::Texto(r, p + "MUNICIPIOUF");
  e.CEP = proprio::Texto(r, p + "CEP");
}
// The federal taxes, named alike in the RPS and the note.
void LerTributos(const TZUZaXmlNode* r, TValores& v) {
  v.ValorPis = V2(r, "PIS");
  v.ValorCofins = V2(r, "COFINS");
  v.ValorInss = V2(r, "INSS");
  v.ValorIr = V2(r, "IR");
  v.ValorCsll = V2(r, "CSLL");
}
}  // namespace

// Works by fixed positions: "02/12/2026" with "10:05:09" gives 2026-12-02T10:05:09. Day comes
// first, so the same text is December 2nd and not February 12th.
TDateTime LerDataHora(const std::string& AData, const std::string& AHora) {
  const std::string d = Trim(AData), h = Trim(AHora);
  int dia = 0, mes = 0, ano = 0, hh = 0, nn = 0, ss = 0;
  // The length is tested before d[2] and d[5] are indexed, so short text is refused without
  // reading past its end. It also refuses two-digit years such as "12/02/26".
  if (d.size() != 10 || d[2] != '/' || d[5] != '/' || !Inteiro(d, 0, 2, dia) ||
      !Inteiro(d, 3, 2, mes) || !Inteiro(d, 6, 4, ano))
    return {};
  // An empty time leaves the three zeros, which is midnight. A time that is present but malformed,
  // such as "10h00", voids the date as well.
  if (!h.empty() && (h.size() != 8 || h[2] != ':' || h[5] != ':' || !Inteiro(h, 0, 2, hh) ||
                     !Inteiro(h, 3, 2, nn) || !Inteiro(h, 6, 2, ss)))
    return {};
  if (mes < 1 || mes > 12 || dia < 1 || dia > 31 || hh > 23 || nn > 59 || ss > 59) return {};
  return TDateTime::EncodeDateTime(ano, mes, dia, hh, nn, ss, 0);
}

}  // namespace assessorpublico

using proprio::Filho;
using proprio::Texto;

// The search runs over the raw text, not the parsed tree, so an RPS written as a NOTA takes the
// note's path too and tpXML becomes txmlNFSe.
bool TNFSeR_AssessorPublico::LerXml() {
  No raiz = AbrirArquivo();
  const bool nota = Arquivo.find("NOTA") != std::string::npos;
  tpXML = nota ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  if (nota)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  // raiz points into this document, so the clearing must stay after both readers.
  Document().Clear();
  return true;
}

void TNFSeR_AssessorPublico::LerXmlNfse(No ARaiz) {
  if (!ARaiz) return;
  TNFSe& n = NFSe();
  // The root may wrap the NOTA or be the NOTA itself. The provider's CarregarNotas hands over the
  // outer XML of one NOTA, so there the second case applies.
  No r = Filho(ARaiz, "NOTA");
  if (!r) r = ARaiz;
  n.Link = Texto(r, "LINK");
  // The link can arrive escaped twice, so the parser's result still holds "&amp;": "?a=1&amp;b=2"
  // becomes "?a=1&b=2". Resuming at k + 1, after the "&" just written, undoes one level only.
  for (size_t k = n.Link.find("&amp;"); k != std::string::npos; k = n.Link.find("&amp;", k + 1))
    n.Link.replace(k, 5, "&");
  n.NumeroLote = Texto(r, "LOTE");
  n.Numero = Texto(r, "COD");
  n.InfID.ID = n.Numero;
  n.IdentificacaoRps.Numero = Texto(r, "SEQUENCIA");
  // The element named RPS holds the verification code; the RPS's number is in SEQUENCIA and the
  // note's own in COD. COD 2, SEQUENCIA 45 and RPS CV2 give Numero "2", IdentificacaoRps.Numero
  // "45" and CodigoVerificacao "CV2".
  n.CodigoVerificacao = Texto(r, "RPS");
  const int ano = assessorpublico::Numero(Texto(r, "ANOCOMP"));
  const int mes = assessorpublico::Numero(Texto(r, "MESCOMP"));
  // The competence is stored as the first day of its month: 12 and 2026 give 2026-12-01. A missing
  // or unreadable part reads as 0 and leaves Competencia untouched.
  if (ano > 0 && mes >= 1 && mes <= 12)
    n.Competencia = TDateTime::EncodeDateTime(ano, mes, 1, 0, 0, 0, 0);
  n.DataEmissao = assessorpublico::LerDataHora(Texto(r, "DATA"), Texto(r, "HORA"));
  n.OptanteSimplesNacional =
      Texto(r, "PRESTSUPERSIMP") == "S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  n.OutrasInformacoes = Texto(r, "OBSSERVICO");
  TDadosServico& s = n.Servico;
  s.ItemListaServico = Texto(r, "ATIVCOD");
  s.xItemListaServico = Texto(r, "ATIVDESC");
  // The taker's municipality code fills three fields: as text in the service and the taker's
  // address, as a number in MunicipioIncidencia, where unreadable text becomes 0.
  const std::string mun = Texto(r, "TOMMUNICIPIOCOD");
  s.CodigoMunicipio = mun;
  s.MunicipioIncidencia = assessorpublico::Numero(mun);
  n.Tomador.Endereco.CodigoMunicipio = mun;
  TValores& v = s.Valores;
  const std::string retido = Texto(r, "RETIDO");
  // Anything other than "N" or "S" leaves IssRetido as it was, whereas LerXmlRps takes everything
  // but "S" as stNormal.
  if (retido == "N") v.IssRetido = TnfseSituacaoTributaria::stNormal;
  if (retido == "S") v.IssRetido = TnfseSituacaoTributaria::stRetencao;
  v.BaseCalculo = assessorpublico::V2(r, "BASECALC");
  v.ValorServicos = assessorpublico::V2(r, "VALORTOTALSERVICOS");
  v.ValorIss = assessorpublico::V2(r, "IMPOSTO");
  v.ValorDeducoes = assessorpublico::V2(r, "DEDUCAO");
  v.valorOutrasRetencoes = v.ValorIssRetido = assessorpublico::V2(r, "RETENCAO");
  assessorpublico::LerTributos(r, v);
  // OutrasRetencoes and valorOutrasRetencoes are two fields that differ only in the case of their
  // first letter; this sum goes to the former. ICMS 1.00 and IPI 2.00 add 3.
  for (const char* o : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
    v.OutrasRetencoes = v.OutrasRetencoes + assessorpublico::V2(r, o);
  // a note has ALIQUOTA; an RPS (read here too: it also holds NOTA) its ALIQUOTAAPLICADA
  v.Aliquota = proprio::Filho(r, "ALIQUOTA")
                   ? proprio::Valor(r, "ALIQUOTA", TZUZaTipoCampo::tcDe4)
                   : proprio::Valor(r, "ALIQUOTAAPLICADA", TZUZaTipoCampo::tcDe4);
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = p.NomeFantasia = Texto(r, "PRESTNOMERAZAO");
  p.IdentificacaoPrestador.CpfCnpj = Texto(r, "PRESTCPFCNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "PRESTCODMOBILIARIO");
  assessorpublico::LerEndereco(r, "PREST", p.Endereco);
  p.Endereco.CodigoMunicipio = Texto(r, "PRESTMUNICIPIOCOD");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(r, "TOMNOMERAZAO");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "TOMINSCRICAOMUN");
  assessorpublico::LerEndereco(r, "TOM", t.Endereco);
  // the items stand in the note (or beside it, in a reply that has no NOTA wrapper)
  No servicos = Filho(r, "SERVICOS");
  if (!servicos) servicos = Filho(ARaiz, "SERVICOS");
  if (servicos) {
    // Items are replaced only when the document has a SERVICOS element; without one the existing
    // list stays.
    s.ItemServico.Clear();
    for (No x : proprio::Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& i = s.ItemServico.New();
      i.CodServ = Texto(x, "CODIGO");
      i.Descricao = Texto(x, "DESCRICAO");
      i.Quantidade = assessorpublico::V2(x, "QUANTIDADE");
      i.ValorUnitario = assessorpublico::V2(x, "VALOR");
      i.DescontoIncondicionado = assessorpublico::V2(x, "DESCONTO");
      // The gross amount, before the item's discount: 2 x 250 = 500.
      i.ValorTotal = i.Quantidade * i.ValorUnitario;
      i.Tributavel = TnfseSimNao::snSim;
    }
  }
  // Must follow the reading of the amounts above. A total of 500 with 25 of withheld ISS gives
  // 475; the federal taxes and OutrasRetencoes do not enter the subtraction.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
}

// Works on the root directly, since this path is taken only for text without "NOTA". The
// provider's data is not filled, and the unprefixed names (CPFCNPJ, NOMERAZAO, LOGRADOURO) are the
// taker's.
void TNFSeR_AssessorPublico::LerXmlRps(No r) {
  if (!r) return;
  TNFSe& n = NFSe();
  n.NumeroLote = Texto(r, "LOTE");
  n.IdentificacaoRps.Numero = Texto(r, "SEQUENCIA");
  n.DataEmissao = assessorpublico::LerDataHora(Texto(r, "DATAEMISSAO"), Texto(r, "HORAEMISSAO"));
  n.Situacao = assessorpublico::Numero(Texto(r, "SITUACAO"));
  TDadosServico& s = n.Servico;
  s.ItemListaServico = Texto(r, "ATIVIDADE");
  s.Discriminacao = Texto(r, "OBSERVACAO");
  TValores& v = s.Valores;
  v.IssRetido = Texto(r, "RETIDO") == "S" ? TnfseSituacaoTributaria::stRetencao
                                          : TnfseSituacaoTributaria::stNormal;
  // Read as tcDe2 here, while the note's path reads the rate as tcDe4.
  v.Aliquota = assessorpublico::V2(r, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = assessorpublico::V2(r, "DEDUCAO");
  v.valorOutrasRetencoes = assessorpublico::V2(r, "IMPOSTO");
  v.ValorIssRetido = assessorpublico::V2(r, "RETENCAO");
  assessorpublico::LerTributos(r, v);
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(r, "RGIE");
  t.RazaoSocial = Texto(r, "NOMERAZAO");
  t.NomeFantasia = Texto(r, "NOMEFANTASIA");
  t.Endereco.CodigoMunicipio = Texto(r, "MUNICIPIO");
  t.Endereco.Bairro = Texto(r, "BAIRRO");
  t.Endereco.CEP = Texto(r, "CEP");
  t.Endereco.TipoLogradouro = Texto(r, "PREFIXO");
  t.Endereco.Endereco = Texto(r, "LOGRADOURO");
  t.Endereco.Complemento = Texto(r, "COMPLEMENTO");
  t.Endereco.Numero = Texto(r, "NUMERO");
  t.Contato.Email = Texto(r, "EMAIL");
  if (No servicos = Filho(r, "SERVICOS")) {
    s.ItemServico.Clear();
    for (No x : proprio::Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& i = s.ItemServico.New();
      i.Descricao = Texto(x, "DESCRICAO");
      i.ValorUnitario = assessorpublico::V2(x, "VALORUNIT");
      // The quantity is read as tcDe4, unlike the note's tcDe2. ValorTotal and Tributavel are not
      // set on this path.
      i.Quantidade = proprio::Valor(x, "QUANTIDADE", TZUZaTipoCampo::tcDe4);
      i.DescontoIncondicionado = assessorpublico::V2(x, "DESCONTO");
    }
  }
}
