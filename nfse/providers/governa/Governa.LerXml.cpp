/*
 * Fills a TNFSe from XML, either an RPS as this provider's writer produces it or an issued note.
 * LerXml opens the document, picks the branch by the name of the root and clears the document when
 * the branch is done. The branches copy text and two-decimal fields by tag, turn codes and dates
 * back into enums and dates through the helpers at the top, and sum the items into totals. An
 * expected block that is absent leaves its fields untouched and still counts as success.
 */
#include "nfse/providers/governa/Governa.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace governa_leitura {

using proprio::Filho;
using proprio::Texto;

TDecimal V2(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Valor(ANode, ANome, TZUZaTipoCampo::tcDe2);
}

// "yyyymmdd" as the RPS writes it, or an ISO date; zero when empty or no date.
TDateTime DataRps(const std::string& ATexto) {
  // Stripping the punctuation makes both forms alike: "2026-12-01" and "20261201" give the same
  // eight digits, and digits after them, such as a time, are ignored.
  const std::string d = SomenteNumeros(ATexto);
  // Must precede the conversions, as std::stoi throws on text without digits.
  if (d.size() < 8) return TDateTime();
  const int ano = std::stoi(d.substr(0, 4)), mes = std::stoi(d.substr(4, 2)),
            dia = std::stoi(d.substr(6, 2));
  return TDateTime::IsValidDate(ano, mes, dia) ? TDateTime::EncodeDate(ano, mes, dia) : TDateTime();
}

// Runs the writer's own enum-to-text function over the values 1 to AUltimo until one yields the
// code, so "00" gives TRegRec::regMovimento. AUltimo has to be the last enumerator, or codes
// beyond it come back as none.
template <class E>
E PorCodigo(const std::string& ACodigo, std::string (*AParaTexto)(E), E AUltimo) {
  // the first value (none) for an empty code or one outside the table
  for (int i = 1; i <= static_cast<int>(AUltimo); ++i)
    if (AParaTexto(static_cast<E>(i)) == ACodigo) return static_cast<E>(i);
  return static_cast<E>(0);
}

}  // namespace governa_leitura

bool TNFSeR_Governa::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  const bool rps = raiz->LocalName() == "tcRps" || raiz->LocalName() == "tcInfRps";
  tpXML = rps ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  const bool r = rps ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  // The branches work on bare pointers into this document, so it can be cleared only after they
  // return.
  Document().Clear();
  return r;
}

bool TNFSeR_Governa::LerXmlRps(No ARaiz) {
  using governa_leitura::Texto;
  using governa_leitura::V2;
  No inf = ARaiz->LocalName() == "tcInfRps" ? ARaiz : governa_leitura::Filho(ARaiz, "tcInfRps");
  // Without the block the note stays as it was.
  if (!inf) return true;
  TNFSe& n = NFSe();
  TDadosTomador& t = n.Tomador;
  TValores& v = n.Servico.Valores;
  n.IdentificacaoRps.Numero = Texto(inf, "tsNumRps");
  n.CodigoVerificacao = Texto(inf, "tsCodVer");
  t.IdentificacaoTomador.CpfCnpj = Texto(inf, "tsNumDocTmd");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(inf, "tsInsEstTmd");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(inf, "tsInsMunTmd");
  t.Contato.Telefone = Texto(inf, "tsTlfTmd");
  t.RazaoSocial = Texto(inf, "tsNomTmd");
  t.Endereco.Endereco = Texto(inf, "tsDesEndTmd");
  t.Endereco.Bairro = Texto(inf, "tsNomBaiTmd");
  t.Endereco.xMunicipio = Texto(inf, "tsNomCidTmd");
  t.Endereco.UF = Texto(inf, "tsCodEstTmd");
  t.Endereco.CEP = Texto(inf, "tsCEPTmd");
  t.Contato.Email = Texto(inf, "tsEmlTmd");
  n.Servico.CodigoTributacaoMunicipio = Texto(inf, "tsCodAti");
  v.Aliquota = V2(inf, "tsPerAlq");
  v.ValorRepasse = V2(inf, "tsVlrRep");
  v.ValorDeducoes = V2(inf, "tsVlrDed");
  v.DescontoCondicionado = V2(inf, "tsVlrDsc");
  v.ValorPis = V2(inf, "tsVlrPIS");
  v.ValorCofins = V2(inf, "tsVlrCOFINS");
  v.ValorInss = V2(inf, "tsVlrINSS");
  v.ValorIr = V2(inf, "tsVlrIR");
  v.ValorCsll = V2(inf, "tsVlrCSLL");
  v.valorOutrasRetencoes = V2(inf, "tsVlrOtrRtn");
  v.DescricaoOutrasRetencoes = Texto(inf, "tsDesOtrRtn");
  n.Servico.UFPrestacao = Texto(inf, "tsEstServ");
  n.Servico.CodigoMunicipio = Texto(inf, "tsMunSvc");
  n.RegRec = governa_leitura::PorCodigo(Texto(inf, "tsRegRec"), RegRecToStr, TRegRec::regMEI);
  n.FrmRec =
      governa_leitura::PorCodigo(Texto(inf, "tsFrmRec"), FrmRecToStr, TFrmRec::frmFixoMensal);
  n.DataEmissao = governa_leitura::DataRps(Texto(inf, "tsDatEmsRps"));
  // the competence the layout version wrote, first day of its month
  const std::string ano =
      Texto(inf, "tsAnoCmp").empty() ? Texto(inf, "tsAnoCpt") : Texto(inf, "tsAnoCmp");
  // Year and month each prefer the ve101 tag and fall back to the ve100 one.
  const std::string mes =
      Texto(inf, "tsMesCmp").empty() ? Texto(inf, "tsMesCpt") : Texto(inf, "tsMesCmp");
  // The digit and length tests stand before std::stoi, which throws on bad or oversized numbers;
  // when they fail, the competence keeps its earlier value.
  if (EhNumerico(ano) && EhNumerico(mes) && ano.size() == 4 && mes.size() <= 2 &&
      TDateTime::IsValidDate(std::stoi(ano), std::stoi(mes), 1))
    n.Competencia = TDateTime::EncodeDate(std::stoi(ano), std::stoi(mes), 1);
  n.TipoRecolhimento = Texto(inf, "tsTipRec");
  n.OutrasInformacoes = Texto(inf, "tsObs");
  No itens = governa_leitura::Filho(inf, "tcItensRps");
  // An RPS without an item group skips the totals too.
  if (!itens) return true;
  TDecimal total;
  for (No x : proprio::Filhos(itens, "tcItemRps")) {
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.Descricao = Texto(x, "tsDesSvc");
    i.ValorUnitario = V2(x, "tsVlrUnt");
    // The RPS has no quantity tag, so the unit value is also the item's total.
    i.Quantidade = TDecimal::FromString("1");
    i.ValorTotal = i.Quantidade * i.ValorUnitario;
    total = total + i.ValorTotal;
  }
  v.ValorServicos = v.ValorLiquidoNfse = v.BaseCalculo = total;
  // With a rate of 2 and items of 10, 20 and 30: 2 / 100 * 60 = 1.2.
  v.ValorIss = v.Aliquota / TDecimal::FromString("100") * v.BaseCalculo;
  return true;
}

bool TNFSeR_Governa::LerXmlNfse(No ARaiz) {
  using governa_leitura::Texto;
  using governa_leitura::V2;
  No r = ARaiz->LocalName() == "Nfse" ? ARaiz : governa_leitura::Filho(ARaiz, "Nfse");
  TNFSe& n = NFSe();
  if (r) {
    n.Numero = Texto(r, "NumNot");
    n.CodigoVerificacao = Texto(r, "CodVer");
    n.DataEmissao = governa_leitura::DataRps(Texto(r, "DtemiNfse"));
    // No competence tag is read from an issued note; the emission date stands in for it.
    n.Competencia = n.DataEmissao;
    n.TipoRecolhimento = Texto(r, "TipRec");
    n.OutrasInformacoes = Texto(r, "Obs");
    n.IdentificacaoRps.Numero = Texto(r, "NumRps");
    TDadosPrestador& p = n.Prestador;
    p.RazaoSocial = Texto(r, "RzSocialPr");
    p.IdentificacaoPrestador.CpfCnpj = Texto(r, "CNPJPr");
    p.IdentificacaoPrestador.InscricaoEstadual = Texto(r, "IEPr");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "CodCadBic");
    p.Endereco.Endereco = Texto(r, "EndLogradouroPr");
    p.Endereco.Numero = Texto(r, "EndNumeroPr");
    p.Endereco.Bairro = Texto(r, "EndBairroPr");
    p.Endereco.Complemento = Texto(r, "EndComplPr");
    p.Endereco.xMunicipio = Texto(r, "EndCidadePr");
    p.Endereco.CEP = Texto(r, "EndCEPPr");
    p.Endereco.UF = Texto(r, "EndUFPr");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(r, "NomTmd");
    t.IdentificacaoTomador.CpfCnpj = Texto(r, "NumDocTmd");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(r, "InscricaoEstadual");
    t.Endereco.Endereco = Texto(r, "DesEndTmd");
    t.Endereco.Bairro = Texto(r, "NomBaiTmd");
    t.Endereco.xMunicipio = Texto(r, "NomCidTmd");
    t.Endereco.CEP = Texto(r, "CEPTmd");
    t.Endereco.UF = Texto(r, "CodEstTmd");
    n.Servico.CodigoCnae = Texto(r, "CodAti");
    n.Servico.Discriminacao = Texto(r, "DesSvc");
    n.Servico.Descricao = Texto(r, "DescricaoServ");
    TValores& v = n.Servico.Valores;
    v.ValorServicos = V2(r, "VlrUnt");
    v.ValorPis = V2(r, "VlrPIS");
    v.ValorCofins = V2(r, "VlrCofins");
    v.ValorInss = V2(r, "VlrINSS");
    v.ValorIr = V2(r, "VlrIR");
    // Zeroed first because the loop adds to it: quantity 2 at 5,00 makes 10. ValorServicos keeps
    // the value read above.
    v.ValorLiquidoNfse = TDecimal();
    for (No x : proprio::Filhos(r, "ItemNfse")) {
      TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
      i.Descricao = Texto(x, "DesSvc");
      i.Quantidade = V2(x, "QdeSvc");
      i.ValorUnitario = V2(x, "VlrUnt");
      i.ValorTotal = i.Quantidade * i.ValorUnitario;
      v.ValorLiquidoNfse = v.ValorLiquidoNfse + i.ValorTotal;
    }
  }
  // Runs also when no Nfse element was found.
  LerCampoLink();
  return true;
}
