/*
 * Reads an "rps" or a note back into the TNFSe. LerXml looks at the root's name, takes the note's
 * own fields when there are any, and hands the element holding the RPS fields to LerRps, which
 * calls the readers of the taker, the withholdings and the service lines. The nodes are plain
 * pointers into the loaded document, so it is cleared only after the last field has been read. The
 * service lines come last because they replace totals read earlier and use the withholdings.
 */
#include "nfse/providers/equiplano/Equiplano.LerXml.h"

#include <charconv>

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace equiplano_leitura {

using proprio::Filho;
using proprio::Texto;

TDecimal V2(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Valor(ANode, ANome, TZUZaTipoCampo::tcDe2);
}

// "1" as "01".
std::string DoisDigitos(const std::string& AValor) {
  // The length test also keeps the unsigned subtraction from wrapping around. An empty text gives
  // "00" and "14" stays as it is.
  return AValor.size() < 2 ? std::string(2 - AValor.size(), '0') + AValor : AValor;
}

// The whole text must be a number: "4106902" gives 4106902, while "41a", an empty text and a
// number too large for int all give 0. Nothing is thrown.
int CodigoIbge(const std::string& ACodigo) {
  int r = 0;
  const auto [fim, erro] = std::from_chars(ACodigo.data(), ACodigo.data() + ACodigo.size(), r);
  return erro == std::errc() && fim == ACodigo.data() + ACodigo.size() ? r : 0;
}

}  // namespace equiplano_leitura

using equiplano_leitura::Filho;
using equiplano_leitura::Texto;
using equiplano_leitura::V2;

bool TNFSeR_Equiplano::LerXml() {
  No raiz = AbrirArquivo();
  TNFSe& n = NFSe();
  // the document element says what it is, not a text found inside it
  tpXML = raiz->LocalName() == "rps" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (tpXML == TtpXML::txmlRPS) {
    LerRps(raiz);
    Document().Clear();
    return true;
  }
  // Normal is the starting state; a cancelamento element found below overrides it.
  n.SituacaoNfse = TStatusNFSe::snNormal;
  // compNfse > nfse, or a reply's entry nfse > nfse
  No nfse = Filho(raiz, "nfse");
  // A root nfse that holds the fields directly has no inner nfse and stands for itself. When
  // neither form is found the note's fields are left alone and the result is still true.
  if (!nfse && raiz->LocalName() == "nfse") nfse = raiz;
  if (nfse) {
    n.Numero = Texto(nfse, "nrNfse");
    n.CodigoVerificacao = Texto(nfse, "cdAutenticacao");
    n.DataEmissao = proprio::Data(nfse, "dtEmissaoNfs");
    // The RPS fields are siblings of the note's fields, so the same element is passed on.
    LerRps(nfse);
    if (No c = Filho(nfse, "cancelamento")) {
      n.NfseCancelamento.DataHora = proprio::Data(c, "dtCancelamento");
      n.MotivoCancelamento = Texto(c, "dsCancelamento");
      n.SituacaoNfse = TStatusNFSe::snCancelado;
    }
  }
  LerCampoLink();
  Document().Clear();
  return true;
}

// Most fields are guarded by a test for their element, so one that is missing keeps the value the
// TNFSe already had instead of being blanked.
void TNFSeR_Equiplano::LerRps(No R) {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (Filho(R, "nrRps")) n.IdentificacaoRps.Numero = Texto(R, "nrRps");
  if (Filho(R, "nrEmissorRps")) n.IdentificacaoRps.Serie = Texto(R, "nrEmissorRps");
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  if (Filho(R, "dtEmissaoRps")) {
    n.DataEmissaoRps = proprio::Data(R, "dtEmissaoRps");
    // An RPS has no other issue date, so its own serves as the note's. For an NFS-e, DataEmissao
    // was already taken from dtEmissaoNfs and must not be overwritten.
    if (tpXML == TtpXML::txmlRPS) n.DataEmissao = n.DataEmissaoRps;
  }
  Converter(n.NaturezaOperacao, R, "tpTributacao",
            [](bool& ok, const std::string& c) { return StrToNaturezaOperacao(ok, c); });
  // The codes for withheld ISS belong to this provider, so its own conversion is used and not a
  // general one.
  Converter(n.Servico.Valores.IssRetido, R, "isIssRetido",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
  if (Filho(R, "nrCidadeIbgeServico")) n.Servico.CodigoMunicipio = Texto(R, "nrCidadeIbgeServico");
  TValores& v = n.Servico.Valores;
  // This total holds only when the document has no service lines; otherwise LerServicos replaces
  // it with their sum.
  if (Filho(R, "vlTotalRps")) v.ValorServicos = V2(R, "vlTotalRps");
  if (Filho(R, "vlLiquidoRps")) v.ValorLiquidoNfse = V2(R, "vlLiquidoRps");
  LerTomador(R);
  // Must come before LerServicos, which subtracts these amounts when it has to work out the net
  // value.
  LerRetencoes(R);
  LerServicos(R);
}

void TNFSeR_Equiplano::LerTomador(No R) {
  No t = Filho(R, "tomador");
  if (!t) return;
  TDadosTomador& d = NFSe().Tomador;
  TEndereco& e = d.Endereco;
  d.RazaoSocial = Texto(t, "nmTomador");
  d.Contato.Email = Texto(t, "dsEmail");
  d.Contato.Telefone = Texto(t, "nrTelefone");
  d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "nrInscricaoEstadual");
  d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "nrInscricaoMunicipal");
  e.Endereco = Texto(t, "dsEndereco");
  e.Numero = Texto(t, "nrEndereco");
  e.Complemento = Texto(t, "dsComplemento");
  e.Bairro = Texto(t, "nmBairro");
  e.CodigoMunicipio = Texto(t, "nrCidadeIbge");
  e.UF = Texto(t, "nmUf");
  e.xPais = Texto(t, "nmPais");
  e.CEP = Texto(t, "nrCep");
  std::string uf, mun;
  // The document's city is read as a code, so the name comes from the lookup. The state found
  // there is used only when nmUf was empty.
  BuscarMunicipioPorCodigoIBGE(equiplano_leitura::CodigoIbge(e.CodigoMunicipio), uf, mun);
  e.xMunicipio = mun;
  if (e.UF.empty()) e.UF = uf;
  // The document type is not read: the writer derives it again from these two fields.
  if (No doc = Filho(t, "documento")) {
    d.IdentificacaoTomador.CpfCnpj = Texto(doc, "nrDocumento");
    d.IdentificacaoTomador.DocEstrangeiro = Texto(doc, "dsDocumentoEstrangeiro");
  }
}

// Without the group the amounts already in the note stay; with it all eleven fields are set. The
// vlIss of this group is the withheld ISS, not the ISS due.
void TNFSeR_Equiplano::LerRetencoes(No R) {
  No g = Filho(R, "retencoes");
  if (!g) return;
  TValores& v = NFSe().Servico.Valores;
  v.ValorCofins = V2(g, "vlCofins");
  v.ValorCsll = V2(g, "vlCsll");
  v.ValorInss = V2(g, "vlInss");
  v.ValorIr = V2(g, "vlIrrf");
  v.ValorPis = V2(g, "vlPis");
  v.ValorIssRetido = V2(g, "vlIss");
  v.AliquotaCofins = V2(g, "vlAliquotaCofins");
  v.AliquotaCsll = V2(g, "vlAliquotaCsll");
  v.AliquotaInss = V2(g, "vlAliquotaInss");
  v.AliquotaIr = V2(g, "vlAliquotaIrrf");
  v.AliquotaPis = V2(g, "vlAliquotaPis");
}

void TNFSeR_Equiplano::LerServicos(No R) {
  No g = Filho(R, "listaServicos");
  if (!g) return;
  TDadosServico& s = NFSe().Servico;
  TValores& v = s.Valores;
  // Emptied first, so reading twice does not double the lines.
  s.ItemServico.Clear();
  for (No x : proprio::Filhos(g, "servico")) {
    TItemServicoCollectionItem& i = s.ItemServico.New();
    // The XML states no quantity, so the line's value becomes the unit value of a quantity of 1
    // and the total comes out the same.
    i.Quantidade = TDecimal::FromString("1");
    // Item "1" and sub-item "7" become "01.07", which DividirCodigoServico splits into 1 and 7
    // again.
    i.ItemListaServico = equiplano_leitura::DoisDigitos(Texto(x, "nrServicoItem")) + "." +
                         equiplano_leitura::DoisDigitos(Texto(x, "nrServicoSubItem"));
    i.ValorUnitario = V2(x, "vlServico");
    i.Aliquota = V2(x, "vlAliquota");
    if (No d = Filho(x, "deducao")) {
      i.ValorDeducoes = V2(d, "vlDeducao");
      i.xJustDeducao = Texto(d, "dsJustificativaDeducao");
    }
    i.BaseCalculo = V2(x, "vlBaseCalculo");
    i.ValorISS = V2(x, "vlIssServico");
    i.Descricao = Texto(x, "dsDiscriminacaoServico");
    i.ValorTotal = i.Quantidade * i.ValorUnitario;
  }
  // Without lines, the totals read from the document stand.
  if (s.ItemServico.Count() == 0) return;
  // the writer puts the note's deduction in every line
  v.ValorDeducoes = s.ItemServico[0].ValorDeducoes;
  v.JustificativaDeducao = s.ItemServico[0].xJustDeducao;
  s.ItemListaServico = s.ItemServico[0].ItemListaServico;
  v.Aliquota = s.ItemServico[0].Aliquota;
  // The sums start from zero and so discard vlTotalRps: lines of 100.00 and 50.00 give 150.00
  // whatever that element said.
  v.ValorServicos = v.BaseCalculo = v.ValorIss = TDecimal();
  s.Discriminacao.clear();
  for (const TItemServicoCollectionItem& i : s.ItemServico) {
    v.ValorServicos = v.ValorServicos + i.ValorUnitario * i.Quantidade;
    v.BaseCalculo = v.BaseCalculo + i.BaseCalculo;
    v.ValorIss = v.ValorIss + i.ValorISS;
    // The descriptions are joined with nothing between them.
    s.Discriminacao += i.Descricao;
  }
  // the net value the document states stands; only without one is it worked out
  if (Filho(R, "vlLiquidoRps")) return;
  // Only the withheld ISS lowers the net value, not v.ValorIss. A total of 1000.00 with PIS 6.50
  // and COFINS 30.00 gives 963.50. This class does not read OutrasRetencoes or the two discounts,
  // so they count with what the note already held.
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr -
                       v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
}
