/*
 * Turns the TNFSe held by the writer into an "rps" XML tree, to be sent on its own or inside a
 * lot. GerarXml sets the writing rules, empties what the last run left, makes the root and then
 * appends the groups in message order. The taker, the service lines and the withholdings come from
 * helpers that return an owned node, which the caller moves into its parent. The functions share
 * the TNFSe and the alert list; a value that cannot be written well is reported there and does not
 * stop the writing.
 */
#include "nfse/providers/equiplano/Equiplano.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace equiplano {

// Works on the digits alone, so the punctuation of the code does not matter. "14.01" becomes
// "1401", four digits, and gives 14 and 1; "01.07" becomes "0107", then "107", three digits, and
// gives 1 and 7.
bool DividirCodigoServico(const std::string& ACodigo, int& AItem, int& ASubItem) {
  std::string d = SomenteNumeros(ACodigo);
  const std::size_t zeros = d.find_first_not_of('0');
  // Leading zeros go first because the length decides where the item ends: "0107" left as it is
  // would count as four digits and give item 1 only by way of "01", while "107" and "0107" must
  // split alike. A code of zeros alone becomes empty and is refused below.
  d = zeros == std::string::npos ? "" : d.substr(zeros);
  // Both results are zeroed before the early return, so a caller that gets false never sees old
  // values.
  AItem = ASubItem = 0;
  if (d.size() < 2) return false;  // below 10
  // below 1000: one digit of item; otherwise two; the sub-item is the next two
  const std::size_t item = d.size() <= 3 ? 1 : 2;
  AItem = std::stoi(d.substr(0, item));
  // With at least two digits left there is one or more for the sub-item, so std::stoi does not get
  // an empty text, on which it would throw. "11" gives 1 and 1.
  ASubItem = std::stoi(d.substr(item, 2));
  return true;
}

}  // namespace equiplano

TNFSeW_Equiplano::No TNFSeW_Equiplano::Campo(const std::string& ATag, int AMin, int AMax,
                                             int AOcorr, const std::string& AValor,
                                             const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor, ADescricao);
}

TNFSeW_Equiplano::No TNFSeW_Equiplano::Valor(const std::string& ATag, int AMax,
                                             const TDecimal& AValor) {
  // Minimum size and occurrence are fixed at 1; callers choose just the maximum, 15 for amounts
  // and 5 for rates.
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, AMax, 1, AValor);
}

// The result is true on every path, so a caller learns of bad values from ListaDeAlertas and not
// from the return value.
bool TNFSeW_Equiplano::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  // Alerts and document are emptied before the first field is made, so a second call on the same
  // writer does not add to the first one's output.
  ListaDeAlertas.clear();
  Document().Clear();
  No raiz = CriarElemento("rps");
  raiz->SetNamespace(equiplano::kEsquema, "");
  // The document takes ownership of the root here and raiz is empty afterwards; from now on the
  // tree is reached through the reference rps.
  TZUZaXmlNode& rps = Document().SetRoot(std::move(raiz));
  const std::string numero = SomenteNumeros(n.IdentificacaoRps.Numero);
  // This changes the note itself: number "12" with series "1" gives the ID "121". LerRps in the
  // reader builds the ID the same way, and the two must stay equal.
  n.InfID.ID = numero + n.IdentificacaoRps.Serie;

  Anexar(rps, Campo("nrRps", 1, 15, 1, numero, "Numero do RPS"));
  Anexar(rps, Campo("nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
  Anexar(rps, GerarCampo(TZUZaTipoCampo::tcDatHor, "", "dtEmissaoRps", 19, 19, 1, n.DataEmissao,
                         "Data de emissão"));
  Anexar(rps, Campo("stRps", 1, 1, 1, "1"));
  Anexar(rps, Campo("tpTributacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao)));
  // the place of service (nrCidadeIbgeServico) is not written: the provider's package has no
  // such element, and a message that breaks it is refused before it goes
  Anexar(rps,
         Campo("isIssRetido", 1, 1, 1, p.SituacaoTributariaToStr(n.Servico.Valores.IssRetido)));
  // Document and name are both needed; with just one of them the whole tomador group is left out.
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty() && !n.Tomador.RazaoSocial.empty())
    Anexar(rps, EscreverTomador());
  Anexar(rps, EscreverServicos());
  Anexar(rps, Valor("vlTotalRps", 15, n.Servico.Valores.ValorServicos));
  Anexar(rps, Valor("vlLiquidoRps", 15, n.Servico.Valores.ValorLiquidoNfse));
  Anexar(rps, EscreverRetencoes());
  return true;
}

TNFSeW_Equiplano::No TNFSeW_Equiplano::EscreverTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const TIdentificacao& id = t.IdentificacaoTomador;
  const std::string digitos = SomenteNumeros(id.CpfCnpj);
  No g = CriarElemento("tomador");
  No doc = CriarElemento("documento");
  Anexar(*doc, Campo("nrDocumento", 1, 14, 1, digitos));
  // The foreign document is tested first, so it gives "3" even when the other document has 14
  // digits. Otherwise 14 digits, the length of a CNPJ, give "2" and any other length gives "1".
  const std::string tipo = !Trim(id.DocEstrangeiro).empty() ? "3"
                           : digitos.size() == 14           ? "2"
                                                            : "1";
  Anexar(*doc, Campo("tpDocumento", 1, 1, 1, tipo));
  Anexar(*doc, Campo("dsDocumentoEstrangeiro", 0, 20, 1, id.DocEstrangeiro));
  // The group is complete before it is moved; doc must not be used after this.
  Anexar(*g, std::move(doc));
  const TEndereco& e = t.Endereco;
  Anexar(*g, Campo("nmTomador", 1, 80, 1, t.RazaoSocial));
  Anexar(*g, Campo("dsEmail", 1, 80, 0, t.Contato.Email));
  Anexar(*g, Campo("nrInscricaoEstadual", 1, 20, 0, id.InscricaoEstadual));
  // nor the taker's municipal registration, which the package has no place for either
  Anexar(*g, Campo("dsEndereco", 1, 40, 1, e.Endereco));
  Anexar(*g, Campo("nrEndereco", 0, 10, 1, e.Numero));
  Anexar(*g, Campo("dsComplemento", 0, 60, 1, e.Complemento));
  Anexar(*g, Campo("nmBairro", 0, 25, 1, e.Bairro));
  Anexar(*g, Campo("nrCidadeIbge", 0, 7, 1, e.CodigoMunicipio));
  Anexar(*g, Campo("nmUf", 0, 2, 1, e.UF));
  Anexar(*g, Campo("nmPais", 0, 40, 1, e.xPais));
  // The postal code is reduced to its digits, "80000-000" to "80000000", while the telephone goes
  // as it was typed.
  Anexar(*g, Campo("nrCep", 0, 15, 1, SomenteNumeros(e.CEP)));
  Anexar(*g, Campo("nrTelefone", 0, 20, 1, t.Contato.Telefone));
  return g;
}

TNFSeW_Equiplano::No TNFSeW_Equiplano::EscreverServico(const std::string& ACodigo,
                                                       const TDecimal& AValor,
                                                       const TDecimal& AAliquota,
                                                       const TDecimal& ABase, const TDecimal& AIss,
                                                       const std::string& ADescricao) {
  // The deduction comes from the note and not from the arguments, so with three lines and a
  // deduction of 10.00 each line states 10.00. The reader relies on this and takes it from the
  // first line without adding up.
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("servico");
  int item = 0, subItem = 0;
  // a code without a sub-item is reported and its fields stay empty, which the server refuses
  const bool dividido = equiplano::DividirCodigoServico(ACodigo, item, subItem);
  if (!dividido)
    GerarAlerta("", "nrServicoItem", "Item da lista de serviço",
                "Código de serviço sem item e subitem [" + ACodigo + "]");
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcStr, "", "nrServicoItem", 1, 2, 1,
                        dividido ? std::to_string(item) : std::string()));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcStr, "", "nrServicoSubItem", 1, 2, 1,
                        dividido ? std::to_string(subItem) : std::string()));
  Anexar(*g, Valor("vlServico", 15, AValor));
  // the rate in percent, as "5.00"
  Anexar(*g, Valor("vlAliquota", 5, AAliquota));
  // The group exists only for a deduction above zero, and its justification goes with it.
  if (v.ValorDeducoes > TDecimal()) {
    No d = CriarElemento("deducao");
    Anexar(*d, Valor("vlDeducao", 15, v.ValorDeducoes));
    Anexar(*d, Campo("dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao));
    Anexar(*g, std::move(d));
  }
  Anexar(*g, Valor("vlBaseCalculo", 15, ABase));
  Anexar(*g, Valor("vlIssServico", 15, AIss));
  Anexar(*g, Campo("dsDiscriminacaoServico", 1, 1024, 1, ADescricao));
  return g;
}

TNFSeW_Equiplano::No TNFSeW_Equiplano::EscreverServicos() {
  const TDadosServico& s = NFSe().Servico;
  No g = CriarElemento("listaServicos");
  // No items and one item are treated alike: a single line is written from the note's own totals,
  // code and description, and the values held in a lone item are not looked at.
  if (s.ItemServico.Count() < 2) {
    const TValores& v = s.Valores;
    Anexar(*g, EscreverServico(s.ItemListaServico, v.ValorServicos, v.Aliquota, v.BaseCalculo,
                               v.ValorIss, s.Discriminacao));
    return g;
  }
  // a line has no quantity: its value is the item's total, so the lines add up to the note
  for (const TItemServicoCollectionItem& i : s.ItemServico) {
    // A stated total wins; only a zero one is worked out, as 3 times 10.00 giving 30.00.
    const TDecimal total = i.ValorTotal.IsZero() ? i.Quantidade * i.ValorUnitario : i.ValorTotal;
    // An item without a code of its own takes the note's.
    Anexar(*g, EscreverServico(i.CodServ.empty() ? s.ItemListaServico : i.CodServ, total,
                               i.Aliquota, i.BaseCalculo, i.ValorISS, i.Descricao));
  }
  return g;
}

TNFSeW_Equiplano::No TNFSeW_Equiplano::EscreverRetencoes() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("retencoes");
  Anexar(*g, Valor("vlCofins", 15, v.ValorCofins));
  Anexar(*g, Valor("vlCsll", 15, v.ValorCsll));
  Anexar(*g, Valor("vlInss", 15, v.ValorInss));
  Anexar(*g, Valor("vlIrrf", 15, v.ValorIr));
  Anexar(*g, Valor("vlPis", 15, v.ValorPis));
  // This is the withheld ISS; the ISS due on the service goes in each line as vlIssServico.
  // LerRetencoes reads the same names back, so a change here needs one there.
  Anexar(*g, Valor("vlIss", 15, v.ValorIssRetido));
  Anexar(*g, Valor("vlAliquotaCofins", 5, v.AliquotaCofins));
  Anexar(*g, Valor("vlAliquotaCsll", 5, v.AliquotaCsll));
  Anexar(*g, Valor("vlAliquotaInss", 5, v.AliquotaInss));
  Anexar(*g, Valor("vlAliquotaIrrf", 5, v.AliquotaIr));
  Anexar(*g, Valor("vlAliquotaPis", 5, v.AliquotaPis));
  return g;
}
