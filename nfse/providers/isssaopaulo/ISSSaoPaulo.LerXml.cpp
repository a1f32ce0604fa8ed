/*
 * Reads an RPS or an issued note into one TNFSe. LerXml opens the text and picks LerXmlNfse or
 * LerXmlRps by the root element; both read their own fields and share LerChaveRps, TipoRpsSP and
 * LerComuns for what the two layouts have in common. The helpers accept a null node and give empty
 * text for a missing element, so optional parts need no tests of their own. Order matters in
 * places: the RPS key resets the RPS kind, and the municipality of the tax needs the addresses
 * already read.
 */
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.GravarXml.h"
#include "platform/ZUZaUtil.h"

namespace {

using No = const TZUZaXmlNode*;

// Accepts a null parent, so lookups can be chained, and ignores the namespace, because elements of
// the same layout may stand in the provider's namespace or in none.
No FilhoSP(No n, const std::string& nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }

// A missing element and an empty one look the same to the caller.
std::string TextoSP(No n, const std::string& nome) {
  No f = FilhoSP(n, nome);
  return f ? Trim(f->Content()) : "";
}

TDecimal DecimalSP(No n, const std::string& nome) {
  // A decimal comma is accepted as well as a point: 1500,50 is read as 1500.50.
  return LerDecimalOuZero(SubstituirTexto(TextoSP(n, nome), ",", "."));
}

int InteiroSP(const std::string& s) {
  std::string d = Trim(s);
  // Text that is not a number, or no text, gives 0.
  return static_cast<int>(LerNumeroInteiro(d, false).value_or(0));
}

// The CNPJ of a document group, else its CPF.
std::string DocumentoSP(No n, const std::string& nome) {
  No g = FilhoSP(n, nome);
  std::string r = TextoSP(g, "CNPJ");
  return r.empty() ? TextoSP(g, "CPF") : r;
}

// The layout's RPS kinds; an unknown text leaves the kind the RPS key set.
void TipoRpsSP(const std::string& s, TTipoRPS& ATipo) {
  // The writer's own TipoRps supplies the texts to compare, so both directions follow one table.
  for (TTipoRPS t : {TTipoRPS::trRPS, TTipoRPS::trNFConjugada, TTipoRPS::trCupom})
    if (s == isssaopaulo::TipoRps(t)) ATipo = t;
}

TTipoTributacaoRPS TributacaoSP(const std::string& s) {
  bool ok = false;
  // Letters are compared in upper case; an empty or unknown code falls back to ttTribnoMun.
  TTipoTributacaoRPS t = StrToTipoTributacaoRPS(ok, Maiusculas(s));
  return ok ? t : TTipoTributacaoRPS::ttTribnoMun;
}

}  // namespace

// Without a ChaveRPS nothing changes. With one, the kind is reset to trRPS, so TipoRpsSP has to
// run after this method or the kind it found would be lost.
void TNFSeR_ISSSaoPaulo::LerChaveRps(No ANode) {
  No c = FilhoSP(ANode, "ChaveRPS");
  if (!c) return;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = TextoSP(c, "InscricaoPrestador");
  n.IdentificacaoRps.Numero = TextoSP(c, "NumeroRPS");
  n.IdentificacaoRps.Serie = TextoSP(c, "SerieRPS");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  // An identifier already there is kept. Otherwise it joins the digits of the number and the
  // series: 123 and A give 123A, while the writer uses the number alone.
  if (n.InfID.ID.empty())
    n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

void TNFSeR_ISSSaoPaulo::LerChaveNFe(No ANode) {
  No c = FilhoSP(ANode, "ChaveNFe");
  if (!c) return;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = TextoSP(c, "InscricaoPrestador");
  n.Numero = TextoSP(c, "NumeroNFe");
  n.CodigoVerificacao = TextoSP(c, "CodigoVerificacao");
}

void TNFSeR_ISSSaoPaulo::LerEndereco(No g, TEndereco& E) {
  if (!g) return;
  E.TipoLogradouro = TextoSP(g, "TipoLogradouro");
  E.Endereco = TextoSP(g, "Logradouro");
  E.Numero = TextoSP(g, "NumeroEndereco");
  E.Complemento = TextoSP(g, "ComplementoEndereco");
  E.Bairro = TextoSP(g, "Bairro");
  E.CodigoMunicipio = TextoSP(g, "Cidade");
  E.UF = TextoSP(g, "UF");
  E.CEP = TextoSP(g, "CEP");
  // The municipality name comes only from the lookup by code, as the layout has no element for it.
  // The state read from the XML wins, and the looked-up one fills in only when that is empty.
  std::string uf, nome;
  BuscarMunicipioPorCodigoIBGE(InteiroSP(E.CodigoMunicipio), uf, nome);
  E.xMunicipio = nome;
  if (E.UF.empty()) E.UF = uf;
}

// What an RPS and an issued note both carry past the taker's document and name: the taker's
// registrations, e-mail and address, the intermediary, the tax burden and the building work.
void TNFSeR_ISSSaoPaulo::LerComuns(No e) {
  TNFSe& n = NFSe();
  TDadosTomador& t = n.Tomador;
  // The taker and intermediary fields are assigned even when their elements are missing, so
  // earlier values are replaced by empty text. Only the address is left alone when its group is
  // absent.
  t.IdentificacaoTomador.CpfCnpj = DocumentoSP(e, "CPFCNPJTomador");
  t.RazaoSocial = TextoSP(e, "RazaoSocialTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = TextoSP(e, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.InscricaoEstadual = TextoSP(e, "InscricaoEstadualTomador");
  t.Contato.Email = TextoSP(e, "EmailTomador");
  LerEndereco(FilhoSP(e, "EnderecoTomador"), t.Endereco);

  TDadosIntermediario& i = n.Intermediario;
  i.Identificacao.CpfCnpj = DocumentoSP(e, "CPFCNPJIntermediario");
  i.Identificacao.InscricaoMunicipal = TextoSP(e, "InscricaoMunicipalIntermediario");
  i.Contato.Email = TextoSP(e, "EmailIntermediario");
  i.IssRetido = TextoSP(e, "ISSRetidoIntermediario") == "true" ? TnfseSituacaoTributaria::stRetencao
                                                               : TnfseSituacaoTributaria::stNormal;

  n.Servico.Discriminacao = TextoSP(e, "Discriminacao");
  n.Servico.ValorCargaTributaria = DecimalSP(e, "ValorCargaTributaria");
  n.Servico.PercentualCargaTributaria = DecimalSP(e, "PercentualCargaTributaria");
  n.Servico.FonteCargaTributaria = TextoSP(e, "FonteCargaTributaria");

  n.ConstrucaoCivil.nCei = TextoSP(e, "CodigoCEI");
  n.ConstrucaoCivil.nMatri = TextoSP(e, "MatriculaObra");
  n.ConstrucaoCivil.nNumeroEncapsulamento = TextoSP(e, "NumeroEncapsulamento");
}

bool TNFSeR_ISSSaoPaulo::LerXml() {
  // AbrirArquivo raises when there is no root, which is why raiz is used without a null test.
  No raiz = AbrirArquivo();
  // the document element decides, not a word anywhere in the text
  tpXML = raiz->LocalName() == "NFe" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  return tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
}

bool TNFSeR_ISSSaoPaulo::LerXmlNfse(No e) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  // The normal status is the starting value; only a StatusNFe of "C" changes it and reads the
  // cancellation moment.
  n.SituacaoNfse = TStatusNFSe::snNormal;
  n.Assinatura = TextoSP(e, "Assinatura");
  n.NumeroLote = TextoSP(e, "NumeroLote");
  n.DataEmissao =
      ObterConteudo(FilhoSP(e, "DataEmissaoNFe"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  n.DataEmissaoRps =
      ObterConteudo(FilhoSP(e, "DataEmissaoRPS"), TZUZaTipoCampo::tcDat).AsDateTime();
  n.Competencia = n.DataEmissao;
  if (TextoSP(e, "StatusNFe") == "C") {
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    // the city sends the moment, not only the day
    n.NfseCancelamento.DataHora =
        ObterConteudo(FilhoSP(e, "DataCancelamento"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  }
  n.TipoTributacaoRPS = TributacaoSP(TextoSP(e, "TributacaoNFe"));
  // Only "0" means outside the regime; any other text, and a missing element too, counts as inside
  // it.
  n.OptanteSimplesNacional =
      TextoSP(e, "OpcaoSimples") == "0" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  // the municipal tax guide that paid the note: its number and the day it was paid
  if (const std::string guia = TextoSP(e, "NumeroGuia"); !guia.empty())
    n.Genericos.New() = {"NumeroGuia", guia};
  n.DataPagamento =
      ObterConteudo(FilhoSP(e, "DataQuitacaoGuia"), TZUZaTipoCampo::tcDat).AsDateTime();

  // a code below 100 is a group: its first item
  n.Servico.ItemListaServico = TextoSP(e, "CodigoServico");
  // At most nine digits are converted, so the number stays small. 7 is a group and becomes 701,
  // then 0701, and is stored as 00701; 2660 is stored as 02660. The description is looked up by
  // the four-digit form, without the extra zero.
  const std::string dig = SomenteNumeros(n.Servico.ItemListaServico);
  long long item = dig.empty() ? 0 : LerNumeroInteiro(dig.substr(0, 9)).value_or(0);
  if (item < 100) item = item * 100 + 1;
  const std::string codigo = PreencherEsquerda(std::to_string(item), 4, '0');
  n.Servico.ItemListaServico = "0" + codigo;
  n.Servico.xItemListaServico = ObterDescricaoServico(codigo);

  // the deductions come off the base of the tax; the credit is the taker's share of the ISS
  v.ValorServicos = DecimalSP(e, "ValorServicos");
  v.ValorDeducoes = DecimalSP(e, "ValorDeducoes");
  // With services of 1000 and deductions of 100 the base is 900, while the net value further down
  // still starts from 1000.
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  n.ValorCredito = DecimalSP(e, "ValorCredito");
  v.ValorTotalRecebido = DecimalSP(e, "ValorTotalRecebido");
  // The layout carries a fraction and the note a percentage: 0.05 becomes 5, the reverse of
  // AliquotaFracao in the writer.
  v.Aliquota = DecimalSP(e, "AliquotaServicos") * TDecimal(100);
  v.ValorIss = DecimalSP(e, "ValorISS");
  v.ValorPis = DecimalSP(e, "ValorPIS");
  v.ValorCofins = DecimalSP(e, "ValorCOFINS");
  v.ValorInss = DecimalSP(e, "ValorINSS");
  v.ValorIr = DecimalSP(e, "ValorIR");
  v.ValorCsll = DecimalSP(e, "ValorCSLL");
  // an absent flag is no withholding
  v.IssRetido = TextoSP(e, "ISSRetido") == "true" ? TnfseSituacaoTributaria::stRetencao
                                                  : TnfseSituacaoTributaria::stNormal;
  // what the taker pays: the deductions lower the tax's base, not the price
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                         v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  // The summary block repeats figures already worked out above, so these copies have to stay below
  // the calculations.
  n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  n.ValoresNfse.BaseCalculo = v.BaseCalculo;
  n.ValoresNfse.Aliquota = v.Aliquota;
  n.ValoresNfse.ValorIss = v.ValorIss;

  n.Prestador.RazaoSocial = TextoSP(e, "RazaoSocialPrestador");
  n.Prestador.Contato.Email = TextoSP(e, "EmailPrestador");

  LerChaveNFe(e);
  // Both keys carry the issuer's registration; where both are present the one from ChaveRPS, read
  // last, stands. The kind is read right after because this call resets it.
  LerChaveRps(e);
  TipoRpsSP(TextoSP(e, "TipoRPS"), n.IdentificacaoRps.Tipo);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = DocumentoSP(e, "CPFCNPJPrestador");
  LerEndereco(FilhoSP(e, "EnderecoPrestador"), n.Prestador.Endereco);
  LerComuns(e);

  // Here four kinds of taxation count as taxed at the issuer's municipality, the suspended one
  // included; the writer's test for MunicipioPrestacao has only three.
  const TTipoTributacaoRPS t = n.TipoTributacaoRPS;
  const bool noMunicipio =
      t == TTipoTributacaoRPS::ttTribnoMun || t == TTipoTributacaoRPS::ttTribnoMunIsento ||
      t == TTipoTributacaoRPS::ttTribnoMunImune || t == TTipoTributacaoRPS::ttTribnoMunSuspensa;
  // Both addresses must have been read by now: the issuer's just above and the taker's in
  // LerComuns. A missing code gives 0.
  n.Servico.MunicipioIncidencia = InteiroSP(noMunicipio ? n.Prestador.Endereco.CodigoMunicipio
                                                        : n.Tomador.Endereco.CodigoMunicipio);
  n.Servico.CodigoMunicipio = TextoSP(e, "MunicipioPrestacao");
  // A note without a place of service takes the issuer's municipality.
  if (n.Servico.CodigoMunicipio.empty())
    n.Servico.CodigoMunicipio = n.Prestador.Endereco.CodigoMunicipio;
  LerCampoLink();
  return true;
}

bool TNFSeR_ISSSaoPaulo::LerXmlRps(No e) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.Assinatura = TextoSP(e, "Assinatura");
  n.DataEmissao = ObterConteudo(FilhoSP(e, "DataEmissao"), TZUZaTipoCampo::tcDat).AsDateTime();
  // Only "N" is normal; any other text, or a missing element, is read as cancelled.
  n.StatusRps = TextoSP(e, "StatusRPS") == "N" ? TStatusRPS::srNormal : TStatusRPS::srCancelado;
  n.TipoTributacaoRPS = TributacaoSP(TextoSP(e, "TributacaoRPS"));
  LerChaveRps(e);
  TipoRpsSP(TextoSP(e, "TipoRPS"), n.IdentificacaoRps.Tipo);

  // The code is kept as it stands in the text, without the group expansion and extra zero applied
  // to issued notes.
  n.Servico.ItemListaServico = TextoSP(e, "CodigoServico");
  // The writer leaves this element out for some kinds of taxation; the number is then 0 and the
  // code empty.
  n.Servico.MunicipioIncidencia = InteiroSP(TextoSP(e, "MunicipioPrestacao"));
  // the writer's MunicipioPrestacao comes from here: read back where it came from too
  n.Servico.CodigoMunicipio = TextoSP(e, "MunicipioPrestacao");

  v.ValorServicos = DecimalSP(e, "ValorServicos");
  v.ValorDeducoes = DecimalSP(e, "ValorDeducoes");
  v.ValorPis = DecimalSP(e, "ValorPIS");
  v.ValorCofins = DecimalSP(e, "ValorCOFINS");
  v.ValorInss = DecimalSP(e, "ValorINSS");
  v.ValorIr = DecimalSP(e, "ValorIR");
  v.ValorCsll = DecimalSP(e, "ValorCSLL");
  v.Aliquota = DecimalSP(e, "AliquotaServicos") * TDecimal(100);
  // an absent flag is no withholding
  v.IssRetido = TextoSP(e, "ISSRetido") == "true" ? TnfseSituacaoTributaria::stRetencao
                                                  : TnfseSituacaoTributaria::stNormal;

  LerComuns(e);
  return true;
}
