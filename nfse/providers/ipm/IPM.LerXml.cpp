/*
 * Reads an IPM document back into the note. LerXml finds the note element, decides whether it is
 * an issued note or an RPS, and lets LerXmlNfse pass each group present to its own method. The
 * groups share the TNFSe and depend on their order: LerNf uses the withheld ISS summed by
 * LerItens, and LerTomador compares its city with the one set by LerPrestador. TNFSeR_IPM204
 * instead looks for the nested ABRASF elements and leaves the details to inherited methods.
 */
#include "nfse/providers/ipm/IPM.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/ipm/IPM.GravarXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace ipm_leitura {

using proprio::Filho;
using proprio::Texto;

// The IBGE code of a TOM code; empty for an empty text.
std::string Ibge(const std::string& ASiafi) {
  const std::string t = Trim(ASiafi);
  return t.empty() ? "" : CodSIAFIToCodIBGE(t);
}

// Brings a text to exactly ATamanho characters: with size 4, "105" becomes "0105" and "10501" is
// cut to "1050". An empty text would turn into zeros only, so the callers for documents and
// activity codes test for that first.
std::string ZerosAEsquerda(const std::string& AValor, size_t ATamanho) {
  if (AValor.size() >= ATamanho) return AValor.substr(0, ATamanho);
  return std::string(ATamanho - AValor.size(), '0') + AValor;
}

// The name and, when missing, the state of the municipality.
void Municipio(TEndereco& AEndereco) {
  const std::string c = AEndereco.CodigoMunicipio;
  // Keeps stoi from throwing: only a text of one to nine digits gets through. Otherwise the
  // address stays as it was.
  if (c.empty() || SomenteNumeros(c) != c || c.size() > 9) return;
  std::string uf, nome;
  BuscarMunicipioPorCodigoIBGE(std::stoi(c), uf, nome);
  AEndereco.xMunicipio = nome;
  // A state already present wins over the table. For a foreign taker, LerTomador runs this first
  // and then lets the "estado" tag replace the result.
  if (AEndereco.UF.empty()) AEndereco.UF = uf;
}

}  // namespace ipm_leitura

// A missing or blank tag reads as zero, so callers can't tell it from a written 0. The comma
// becomes a point before conversion: "1234,56" is parsed as "1234.56".
TDecimal TNFSeR_IPM::Valor(No ANode, const std::string& ANome) {
  No f = ipm_leitura::Filho(ANode, ANome);
  if (!f || Trim(f->Content()).empty()) return TDecimal();
  return TDecimal::FromString(SubstituirTexto(Trim(f->Content()), ",", "."));
}

bool TNFSeR_IPM::LerXml() {
  No raiz = AbrirArquivo();
  No nota = ipm_leitura::Filho(raiz, "nfse");
  // The "nfse" element may sit below the root or be the root itself; in the second case the root
  // is used as the note.
  if (!nota) nota = raiz;
  No nf = ipm_leitura::Filho(nota, "nf");
  // Either number tag inside "nf" marks an issued note. A cancellation made by the writer also has
  // "numero" there and so counts as txmlNFSe, while a normal outgoing document has none and counts
  // as an RPS.
  const bool emitida = nf && (!ipm_leitura::Texto(nf, "numero_nfse").empty() ||
                              !ipm_leitura::Texto(nf, "numero").empty());
  tpXML = emitida ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  LerXmlNfse(nota);
  // Clearing must wait until LerXmlNfse has finished, as it still walks the nodes of this
  // document.
  Document().Clear();
  return true;
}

// Keep this order. Besides the links between items and "nf" and between issuer and taker, "rps"
// comes before "nf" so that the date of the issued note can replace that of the RPS.
void TNFSeR_IPM::LerXmlNfse(No ANode) {
  if (No g = ipm_leitura::Filho(ANode, "rps")) LerRps(g);
  if (No g = ipm_leitura::Filho(ANode, "itens")) LerItens(g);
  if (No g = ipm_leitura::Filho(ANode, "nf")) LerNf(g);
  if (No g = ipm_leitura::Filho(ANode, "prestador")) LerPrestador(g);
  if (No g = ipm_leitura::Filho(ANode, "tomador")) LerTomador(g);
  if (No g = ipm_leitura::Filho(ANode, "forma_pagamento")) LerFormaPagamento(g);
}

void TNFSeR_IPM::LerRps(No G) {
  TNFSe& n = NFSe();
  // With the time tag missing, the joined text is just the date and a blank, which DataHora reads
  // as midnight.
  const TDateTime d = ipm::DataHora(ipm_leitura::Texto(G, "data_emissao_recibo_provisorio") + " " +
                                    ipm_leitura::Texto(G, "hora_emissao_recibo_provisorio"));
  n.DataEmissao = d;
  n.DataEmissaoRps = d;
  n.IdentificacaoRps.Numero = ipm_leitura::Texto(G, "nro_recibo_provisorio");
  n.IdentificacaoRps.Serie = ipm_leitura::Texto(G, "serie_recibo_provisorio");
}

void TNFSeR_IPM::LerItens(No G) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  // These totals are built by addition in the loop, so amounts already in the note would otherwise
  // be counted again.
  v.ValorIssRetido = TDecimal();
  v.BaseCalculo = TDecimal();
  v.ValorIss = TDecimal();
  v.ValorInss = TDecimal();
  std::vector<No> itens = proprio::Filhos(G, "lista");
  // "item" is tried only when there is no "lista" at all; the two names are not mixed.
  if (itens.empty()) itens = proprio::Filhos(G, "item");
  for (No l : itens) {
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    bool ok = false;
    i.TribMunPrestador = ipm::StrToSimNao(ok, ipm_leitura::Texto(l, "tributa_municipio_prestador"));
    i.CodMunPrestacao = ipm_leitura::Ibge(ipm_leitura::Texto(l, "codigo_local_prestacao_servico"));
    i.ItemListaServico =
        ipm_leitura::ZerosAEsquerda(ipm_leitura::Texto(l, "codigo_item_lista_servico"), 4);
    const std::string unidade = ipm_leitura::Texto(l, "unidade_codigo");
    i.TipoUnidade = StrToUnidade(ok, unidade);
    // A missing or unknown unit is taken as hours.
    if (!ok) i.TipoUnidade = TUnidade::tuHora;
    const std::string atividade = ipm_leitura::Texto(l, "codigo_atividade");
    // Padded to nine digits, so "6201501" becomes "006201501"; an absent code leaves CodigoCnae
    // alone.
    if (!atividade.empty()) i.CodigoCnae = ipm_leitura::ZerosAEsquerda(atividade, 9);
    i.Quantidade = Valor(l, "unidade_quantidade");
    i.ValorUnitario = Valor(l, "unidade_valor_unitario");
    i.Descricao = ipm_leitura::Texto(l, "descritivo");
    i.Aliquota = Valor(l, "aliquota_item_lista_servico");
    const std::string st = SomenteNumeros(ipm_leitura::Texto(l, "situacao_tributaria"));
    // More than nine digits could overflow stoi, so such a code, like an empty one, becomes 0.
    i.SituacaoTributaria = st.empty() || st.size() > 9 ? 0 : std::stoi(st);
    i.ValorTotal = Valor(l, "valor_tributavel");
    i.BaseCalculo = i.ValorTotal;
    i.ValorDeducoes = Valor(l, "valor_deducao");
    i.ValorISSRetido = Valor(l, "valor_issrf");
    // The ISS is calculated here, not read: a base of 1000 at a rate of 2 gives 20. The rate is a
    // percentage, hence the division by 100.
    i.ValorISS = i.BaseCalculo * i.Aliquota / TDecimal::FromString("100");
    v.ValorIssRetido = v.ValorIssRetido + i.ValorISSRetido;
    v.BaseCalculo = v.BaseCalculo + i.BaseCalculo;
    v.ValorIss = v.ValorIss + i.ValorISS;
    // This sum lasts only if the document has no "nf" group, because LerNf replaces it with the
    // total found there.
    v.ValorInss = v.ValorInss + Valor(l, "valor_inss");
  }
}

void TNFSeR_IPM::LerNf(No G) {
  TNFSe& n = NFSe();
  n.Numero = ipm_leitura::Texto(G, "numero");
  n.CodigoVerificacao = ipm_leitura::Texto(G, "codigo_autenticidade");
  if (n.CodigoVerificacao.empty())
    n.CodigoVerificacao = ipm_leitura::Texto(G, "cod_verificador_autenticidade");
  const std::string link = ipm_leitura::Texto(G, "link_nfse");
  if (!link.empty()) n.Link = SubstituirTexto(link, "&amp;", "&");
  // "numero" takes precedence. Only without it are the "_nfse" tags used for number, series and
  // date, and an unreadable date keeps the one from the RPS.
  if (n.Numero.empty()) {
    n.Numero = ipm_leitura::Texto(G, "numero_nfse");
    n.SeriePrestacao = ipm_leitura::Texto(G, "serie_nfse");
    const TDateTime d = ipm::DataHora(ipm_leitura::Texto(G, "data_nfse") + " " +
                                      ipm_leitura::Texto(G, "hora_nfse"));
    if (!d.IsZero()) n.DataEmissao = d;
  }
  bool ok = false;
  const std::string situacao = ipm_leitura::Texto(G, "situacao_codigo_nfse");
  // No status tag leaves the status untouched, whereas an unknown code sets it to normal.
  if (!situacao.empty()) {
    n.SituacaoNfse = StrToStatusNFSe(ok, situacao);
    if (!ok) n.SituacaoNfse = TStatusNFSe::snNormal;
  }
  n.OutrasInformacoes = ipm_leitura::Texto(G, "observacao");
  TValores& v = n.Servico.Valores;
  v.ValorServicos = Valor(G, "valor_total");
  v.ValorIr = Valor(G, "valor_ir");
  v.ValorInss = Valor(G, "valor_inss");
  v.ValorCsll = Valor(G, "valor_contribuicao_social");
  v.ValorPis = Valor(G, "valor_pis");
  v.ValorCofins = Valor(G, "valor_cofins");
  v.DescontoIncondicionado = Valor(G, "valor_desconto");
  // Must follow the assignments above and LerItens, which supplies ValorIssRetido. Example: a
  // total of 1000 with PIS 6.50, COFINS 30 and withheld ISS 20, the rest zero, gives 943.50.
  // ValorDeducoes and DescontoCondicionado enter as the note already holds them.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr +
                                          v.ValorCsll + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
}

void TNFSeR_IPM::LerPrestador(No G) {
  TDadosPrestador& p = NFSe().Prestador;
  const std::string doc = SomenteNumeros(ipm_leitura::Texto(G, "cpfcnpj"));
  // Restores leading zeros lost in a CNPJ: 13 digits get one zero in front. Without a document the
  // note keeps what it had.
  if (!doc.empty()) p.IdentificacaoPrestador.CpfCnpj = ipm_leitura::ZerosAEsquerda(doc, 14);
  p.Endereco.CodigoMunicipio = ipm_leitura::Ibge(ipm_leitura::Texto(G, "cidade"));
  ipm_leitura::Municipio(p.Endereco);
}

void TNFSeR_IPM::LerTomador(No G) {
  TNFSe& n = NFSe();
  TDadosTomador& t = n.Tomador;
  TEndereco& e = t.Endereco;
  t.RazaoSocial = ipm_leitura::Texto(G, "nome_razao_social");
  t.NomeFantasia = ipm_leitura::Texto(G, "sobrenome_nome_fantasia");
  e.Endereco = ipm_leitura::Texto(G, "logradouro");
  e.Numero = ipm_leitura::Texto(G, "numero_residencia");
  e.Complemento = ipm_leitura::Texto(G, "complemento");
  e.Bairro = ipm_leitura::Texto(G, "bairro");
  e.CodigoMunicipio = ipm_leitura::Ibge(ipm_leitura::Texto(G, "cidade"));
  e.CEP = ipm_leitura::Texto(G, "cep");
  ipm_leitura::Municipio(e);
  const std::string tipo = ipm_leitura::Texto(G, "tipo");
  if (tipo == "E") {
    t.IdentificacaoTomador.DocEstrangeiro = ipm_leitura::Texto(G, "identificador");
    // Looks for the element and not just its text: an absent "estado" keeps the state found by
    // Municipio, while an empty one clears it.
    if (No f = ipm_leitura::Filho(G, "estado")) e.UF = Trim(f->Content());
    e.xPais = ipm_leitura::Texto(G, "pais");
  } else {
    const std::string doc = SomenteNumeros(ipm_leitura::Texto(G, "cpfcnpj"));
    // a 14-digit document is a company's whatever the type says: it is never cut
    if (tipo != "J" && tipo != "2" && doc.size() <= 11) {
      // Reached for types other than "J" and "2" with at most 11 digits. Ten digits gain a leading
      // zero; no digits stay empty and don't become eleven zeros.
      t.IdentificacaoTomador.CpfCnpj = doc.empty() ? "" : ipm_leitura::ZerosAEsquerda(doc, 11);
      t.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
    } else {
      t.IdentificacaoTomador.CpfCnpj = doc.empty() ? "" : ipm_leitura::ZerosAEsquerda(doc, 14);
      // Companies are split by comparing IBGE codes with the issuer's, so LerPrestador must have
      // run before. Equal codes, two empty ones included, give tpPJdoMunicipio.
      t.IdentificacaoTomador.Tipo = e.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio
                                        ? TTipoPessoa::tpPJforaMunicipio
                                        : TTipoPessoa::tpPJdoMunicipio;
    }
  }
  t.IdentificacaoTomador.InscricaoEstadual = ipm_leitura::Texto(G, "ie");
  t.Contato.Telefone =
      ipm_leitura::Texto(G, "ddd_fone_comercial") + ipm_leitura::Texto(G, "fone_comercial");
  t.Contato.Email = ipm_leitura::Texto(G, "email");
}

// Takes only the payment condition from the group; a missing or unknown code becomes cpAVista.
void TNFSeR_IPM::LerFormaPagamento(No G) {
  NFSe().CondicaoPagamento.Condicao = ipm::StrToCondicao(ipm_leitura::Texto(G, "tipo_pagamento"));
}

bool TNFSeR_IPM204::LerXmlNfse(No R) {
  // A null node counts as success and leaves the note unchanged.
  if (!R) return true;
  No item = ipm_leitura::Filho(R, "item");
  // Both wrappers are optional: InfNfse may lie under item/Nfse, item, Nfse or directly under R.
  // The check below and LerInfNfse use the same innermost node, so what was tested is what gets
  // read.
  No base = item ? item : R;
  No nfse = ipm_leitura::Filho(base, "Nfse");
  if (!ipm_leitura::Filho(nfse ? nfse : base, "InfNfse"))
    abrasf::RecusarLote(R, "InfNfse", "NFS-e");
  LerInfNfse(nfse ? nfse : base);
  // Cancellation and substitution get the outer R, not the inner node that LerInfNfse received.
  LerNfseCancelamento(R);
  LerNfseSubstituicao(R);
  return true;
}
