/*
 * Builds the XML tree of one RPS from the note in memory, group by group, under a root the
 * writer's Document owns. GerarXml sets the writing rules and clears the last run's alerts and
 * tree first, since every later step adds to them. Each group is made as a loose node, filled by
 * the small helpers and then moved into its parent, after which the local pointer is empty.
 * Provider and intermediary share one helper; the taker is written in place because its rules
 * differ.
 */
#include "nfse/providers/ctaconsult/CTAConsult.GravarXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

namespace ctaconsult_escrita {

// The TOM code of an IBGE code text read as a number; "0" when it is none.
std::string SiafiNumero(const std::string& AIbge) {
  // Text that is no number is looked up as code 0. The result is read as a number too, which drops
  // leading zeros: a table text "0071" goes out as "71".
  const auto n = LerNumeroInteiro(Trim(AIbge), false);
  const std::string s = CodIBGEToCodSIAFI(static_cast<std::int32_t>(n.value_or(0)));
  const auto v = LerNumeroInteiro(s, false);
  return std::to_string(v.value_or(0));
}

// The quantity as written by the user: its fractions kept, no trailing zeros.
std::string Quantidade(const TDecimal& AValor) { return AValor.Normalized().ToString(); }

}  // namespace ctaconsult_escrita

TNFSeW_CTAConsult::No TNFSeW_CTAConsult::Texto(const std::string& ATag, int AMin, int AMax,
                                               int AOcorr, const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor);
}

TNFSeW_CTAConsult::No TNFSeW_CTAConsult::Decimal(TZUZaTipoCampo ATipo, const std::string& ATag,
                                                 int AMax, const TDecimal& AValor) {
  return GerarCampo(ATipo, "", ATag, 1, AMax, 1, AValor);
}

void TNFSeW_CTAConsult::Documento(TZUZaXmlNode& g, const std::string& ACpfCnpj) {
  // Length alone decides, so the document must come as bare characters: 11 make a cpf with
  // tipoPessoa 1, 14 a cnpj with tipoPessoa 2. Punctuation would count towards the 14. An empty
  // document takes the cpf branch, which is why GerarXml tests for one before it writes the taker
  // or the intermediary.
  const bool cnpj = ACpfCnpj.size() >= 14;
  Anexar(g, Texto("tipoPessoa", 1, 1, 1, cnpj ? "2" : "1"));
  Anexar(g, cnpj ? Texto("cnpj", 14, 14, 1, ACpfCnpj) : Texto("cpf", 11, 11, 1, ACpfCnpj));
}

TNFSeW_CTAConsult::No TNFSeW_CTAConsult::Endereco(const TEndereco& e) {
  No g = CriarElemento("endereco");
  // Street and number share one field, so the limit of 60 covers both and the separator: "Rua A"
  // and "10" give "Rua A, 10", 9 characters.
  Anexar(*g, Texto("logradouro", 1, 60, 1, e.Endereco + ", " + e.Numero));
  Anexar(*g, Texto("complemento", 1, 60, 1, e.Complemento));
  Anexar(*g, Texto("bairro", 1, 60, 1, e.Bairro));
  Anexar(*g, Texto("cep", 1, 8, 1, e.CEP));
  Anexar(*g, Texto("codigoMunipio", 1, 5, 1, ctaconsult_escrita::SiafiNumero(e.CodigoMunicipio)));
  Anexar(*g, Texto("descricaoMunicipio", 1, 60, 1, e.xMunicipio));
  Anexar(*g, Texto("codigoEstado", 2, 2, 1, e.UF));
  // The note holds the state only as its two-letter UF, which serves as code and as description.
  Anexar(*g, Texto("descricaoEstado", 2, 2, 1, e.UF));
  return g;
}

TNFSeW_CTAConsult::No TNFSeW_CTAConsult::Pessoa(const std::string& AGrupo,
                                                const TIdentificacao& AId,
                                                const std::string& ARazao,
                                                const TEndereco& AEndereco,
                                                const TContato& AContato) {
  // Every field here is passed with AOcorr 1, where the taker passes 0 for its registration and
  // contact fields. That is why GerarXml does not use this method for the taker.
  No g = CriarElemento(AGrupo);
  Documento(*g, AId.CpfCnpj);
  Anexar(*g, Texto("inscricaoMunicipal", 1, 16, 1, AId.InscricaoMunicipal));
  Anexar(*g, Texto("razaoSocial", 1, 60, 1, ARazao));
  Anexar(*g, Endereco(AEndereco));
  Anexar(*g, Texto("email", 1, 100, 1, AContato.Email));
  Anexar(*g, Texto("telefoneDdd", 1, 2, 1, AContato.DDD));
  Anexar(*g, Texto("telefoneNumero", 1, 10, 1, AContato.Telefone));
  return g;
}

bool TNFSeW_CTAConsult::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  Document().Clear();
  // r refers to a node the Document owns, so the Document must not be cleared or given another
  // root until the method ends.
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("nfse"));

  Anexar(r, Pessoa("prestador", n.Prestador.IdentificacaoPrestador, n.Prestador.RazaoSocial,
                   n.Prestador.Endereco, n.Prestador.Contato));

  const TDadosTomador& t = n.Tomador;
  No tom = CriarElemento("tomador");
  // The document number decides alone: a taker with a name but no CPF/CNPJ goes out as "2", and
  // its name, address and contact are left out.
  const bool identificado = !t.IdentificacaoTomador.CpfCnpj.empty();
  Anexar(*tom, Texto("tomadorIdentificado", 1, 1, 1, identificado ? "1" : "2"));
  if (identificado) {
    Documento(*tom, t.IdentificacaoTomador.CpfCnpj);
    Anexar(*tom, Texto("inscricaoMunicipal", 1, 16, 0, t.IdentificacaoTomador.InscricaoMunicipal));
    Anexar(*tom, Texto("razaoSocial", 1, 60, 1, t.RazaoSocial));
    Anexar(*tom, Endereco(t.Endereco));
    Anexar(*tom, Texto("email", 1, 100, 0, t.Contato.Email));
    Anexar(*tom, Texto("telefoneDdd", 1, 2, 0, t.Contato.DDD));
    Anexar(*tom, Texto("telefoneNumero", 1, 10, 0, t.Contato.Telefone));
    Anexar(*tom, Texto("apelido", 1, 60, 0, t.NomeFantasia));
  }
  r.AppendChild(std::move(tom));

  // MontarMensagemEmite tests the same field for "notaIntermediada", so a change of condition here
  // has to be made there as well.
  if (!n.Intermediario.Identificacao.CpfCnpj.empty())
    Anexar(r, Pessoa("intermediador", n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                     n.Intermediario.Endereco, n.Intermediario.Contato));

  const TDadosServico& s = n.Servico;
  No at = CriarElemento("atividadeExecutada");
  // The list item goes without its punctuation: "14.01" becomes "1401", within the limit of 5.
  Anexar(*at, Texto("codigoServico", 1, 5, 1, SomenteNumeros(s.ItemListaServico)));
  Anexar(*at, Texto("descricaoServico", 1, 100, 1, s.Discriminacao));
  Anexar(*at, Texto("codigoAtividade", 1, 20, 1, s.CodigoCnae));
  Anexar(*at, Texto("descricaoAtividade", 1, 100, 1, s.Descricao));
  No local = CriarElemento("localPrestacao");
  Anexar(*local, Texto("codigoEstado", 2, 2, 1, s.UFPrestacao));
  Anexar(*local, Texto("descricaoEstado", 2, 2, 1, s.UFPrestacao));
  Anexar(*local,
         Texto("codigoMunipio", 1, 5, 1, ctaconsult_escrita::SiafiNumero(s.CodigoMunicipio)));
  std::string uf, municipio;
  // The name is looked up from the code, not taken from the note. A failed lookup must not stop
  // the writing: the name is emptied, so that nothing half filled remains, and the field goes
  // through the usual check as an empty value.
  try {
    BuscarMunicipioPorCodigoIBGE(
        static_cast<int>(LerNumeroInteiro(Trim(s.CodigoMunicipio), false).value_or(0)), uf,
        municipio);
  } catch (const std::exception&) {
    municipio.clear();
  }
  Anexar(*local, Texto("descricaoMunicipio", 1, 60, 1, municipio));
  at->AppendChild(std::move(local));
  Anexar(*at, Texto("tipoTributacao", 1, 1, 1, p.TributacaoToStr(s.Tributacao)));
  Anexar(*at, Texto("tipoRecolhimento", 1, 1, 1, n.TipoRecolhimento));
  Anexar(*at, Decimal(TZUZaTipoCampo::tcDe4, "aliquota", 7, s.Valores.Aliquota));
  r.AppendChild(std::move(at));

  No ded = CriarElemento("deducoes");
  Anexar(*ded, Texto("tipo", 1, 1, 1, p.TipoDeducaoToStr(s.Valores.TipoDeducao)));
  r.AppendChild(std::move(ded));

  No det = CriarElemento("detalhamentoNota");
  Anexar(*det, Texto("descricaoNota", 1, 256, 1, s.Discriminacao));
  No itens = CriarElemento("itensServico");
  // Going over the limit only raises an alert. The loop still writes every item, so 100 items give
  // one alert and an nItem of 100.
  if (s.ItemServico.Count() > 99)
    GerarAlerta("", "item", "", "Número de ocorrências maior que o máximo permitido - Máximo 99");
  for (int k = 0; k < s.ItemServico.Count(); ++k) {
    const TItemServicoCollectionItem& i = s.ItemServico[k];
    No it = CriarElemento("item");
    // nItem counts from 1 while the collection counts from 0.
    it->SetAttribute("nItem", std::to_string(k + 1));
    Anexar(*it, Texto("tributavel", 1, 5, 1, p.SimNaoToStr(i.Tributavel)));
    Anexar(*it, Texto("descricao", 1, 60, 1, i.Descricao));
    // The limit of 4 counts the decimal point: 12.50 is written "12.5" and just fits.
    Anexar(*it, Texto("quantidade", 1, 4, 1, ctaconsult_escrita::Quantidade(i.Quantidade)));
    Anexar(*it, Decimal(TZUZaTipoCampo::tcDe2, "valorUnitario", 15, i.ValorUnitario));
    Anexar(*it, Decimal(TZUZaTipoCampo::tcDe2, "valorTotal", 15, i.ValorTotal));
    itens->AppendChild(std::move(it));
  }
  det->AppendChild(std::move(itens));
  No tot = CriarElemento("totais");
  // The totals are copied from the note's own values and never summed from the items above, so
  // whoever fills the note must keep the two in agreement.
  Anexar(*tot, Decimal(TZUZaTipoCampo::tcDe2, "valotTotalNota", 15, s.Valores.ValorLiquidoNfse));
  Anexar(*tot, Decimal(TZUZaTipoCampo::tcDe2, "valorTotalServico", 15, s.Valores.ValorServicos));
  Anexar(*tot, Decimal(TZUZaTipoCampo::tcDe2, "valorTotalDeducao", 15, s.Valores.ValorDeducoes));
  Anexar(*tot, Decimal(TZUZaTipoCampo::tcDe2, "valorTotalISS", 15, s.Valores.ValorIss));
  Anexar(*tot, Decimal(TZUZaTipoCampo::tcDe2, "valorReducaoBC", 15, s.Valores.ValorDeducoes));
  det->AppendChild(std::move(tot));
  // Without taxes the whole group is left out, unlike "itensServico", which is written even when
  // it holds no item. The limit of 99 again only alerts.
  if (s.Imposto.Count() > 0) {
    if (s.Imposto.Count() > 99)
      GerarAlerta("", "imposto", "",
                  "Número de ocorrências maior que o máximo permitido - Máximo 99");
    No imp = CriarElemento("impostosFederais");
    for (int k = 0; k < s.Imposto.Count(); ++k) {
      const auto& x = s.Imposto[k];
      No i = CriarElemento("imposto");
      i->SetAttribute("nItem", std::to_string(k + 1));
      Anexar(*i, GerarCampo(TZUZaTipoCampo::tcInt, "", "codigoImposto", 1, 4, 1,
                            static_cast<int64_t>(x.Codigo)));
      Anexar(*i, Texto("descricaoImposto", 1, 60, 1, x.Descricao));
      Anexar(*i, Decimal(TZUZaTipoCampo::tcDe4, "aliquota", 8, x.Aliquota));
      Anexar(*i, Decimal(TZUZaTipoCampo::tcDe2, "valorImposto", 15, x.Valor));
      imp->AppendChild(std::move(i));
    }
    det->AppendChild(std::move(imp));
  }
  r.AppendChild(std::move(det));
  // Reached whatever alerts were raised, so true does not mean the values passed their checks;
  // ListaDeAlertas tells that.
  return true;
}
