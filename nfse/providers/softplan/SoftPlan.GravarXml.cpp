/*
 * Builds the SoftPlan XML for one note as a node tree held by Document(). GerarXml resets the
 * state, picks the root element from NfseSubstituida and appends the fields straight under it,
 * while Itens supplies the nested service group. Texto and Decimal are thin fronts for GerarCampo,
 * passing on tag, length range and occurrence. Within the root and within an item, tags follow
 * alphabetical order ignoring case, so a new field belongs at its alphabetical place.
 */
#include "nfse/providers/softplan/SoftPlan.GravarXml.h"

#include "platform/ZUZaUtil.h"

TNFSeW_SoftPlan::No TNFSeW_SoftPlan::Texto(const std::string& ATag, int AMin, int AMax, int AOcorr,
                                           const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor);
}

// Occurrence is fixed at 1 here, whereas Texto leaves it to the caller; a numeric field that needs
// 0 has to call GerarCampo directly, as paisTomador does.
TNFSeW_SoftPlan::No TNFSeW_SoftPlan::Decimal(TZUZaTipoCampo ATipo, const std::string& ATag,
                                             int AMin, int AMax, const TDecimal& AValor) {
  return GerarCampo(ATipo, "", ATag, AMin, AMax, 1, AValor);
}

// The caller owns the returned group. With no service items it is still created, just without
// children.
TNFSeW_SoftPlan::No TNFSeW_SoftPlan::Itens(bool ASubstituicao) {
  No g = CriarElemento("itensServico");
  for (const TItemServicoCollectionItem& i : NFSe().Servico.ItemServico) {
    No it = CriarElemento("itemServico");
    if (ASubstituicao) {
      Anexar(*it, Texto("descricaoServico", 0, 1500, 1, i.Descricao));
    } else {
      // A rate of 5 goes out as 0.05, four characters, matching the 4 to 4 length range.
      Anexar(*it,
             Decimal(TZUZaTipoCampo::tcDe2, "aliquota", 4, 4, AjustarAliquota(i.Aliquota, true)));
      Anexar(*it, Decimal(TZUZaTipoCampo::tcDe4, "baseCalculo", 1, 15, i.BaseCalculo));
      Anexar(*it, Texto("cst", 1, 5, 1, i.CodServ));
      Anexar(*it, Texto("descricaoServico", 0, 1500, 1, i.Descricao));
      Anexar(*it, Texto("idCNAE", 0, 5, 1, i.CodigoCnae));
      Anexar(*it, Decimal(TZUZaTipoCampo::tcDe2, "quantidade", 1, 8, i.Quantidade));
      Anexar(*it, Decimal(TZUZaTipoCampo::tcDe4, "valorTotal", 1, 15, i.ValorTotal));
      Anexar(*it, Decimal(TZUZaTipoCampo::tcDe4, "valorUnitario", 1, 15, i.ValorUnitario));
    }
    // Ownership moves to the group and the local pointer becomes null, so the item's fields must
    // be appended before this.
    g->AppendChild(std::move(it));
  }
  return g;
}

bool TNFSeW_SoftPlan::GerarXml() {
  TNFSe& n = NFSe();
  DefinirRegrasEscrita();
  // Alerts and nodes of an earlier call are dropped first, so a second call on the same writer
  // starts fresh.
  ListaDeAlertas.clear();
  Document().Clear();
  // Changes the caller's note, not a copy; "identificacao" is written from this ID further down.
  n.InfID.ID = n.IdentificacaoRps.Numero;
  const bool sub = !n.NfseSubstituida.empty();
  TZUZaXmlNode& r = Document().SetRoot(
      CriarElemento(sub ? "xmlProcessamentoNfpseSubstituta" : "xmlProcessamentoNfpse"));
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  Anexar(r, Texto("bairroTomador", 0, 60, 1, t.Endereco.Bairro));
  if (!sub) {
    Anexar(r, Decimal(TZUZaTipoCampo::tcDe2, "baseCalculo", 1, 15, v.BaseCalculo));
    Anexar(r, Texto("cfps", 4, 4, 1, n.Servico.CodigoCnae));
    Anexar(r, Texto("codigoMunicipioTomador", 7, 7, 1, t.Endereco.CodigoMunicipio));
  }
  Anexar(r, Texto("codigoPostalTomador", 8, 8, 1, t.Endereco.CEP));
  Anexar(r, Texto("complementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento));
  Anexar(r, Texto("dadosAdicionais", 0, 600, 0, n.OutrasInformacoes));
  if (!sub)
    Anexar(r, GerarCampo(TZUZaTipoCampo::tcDat, "", "dataEmissao", 1, 10, 1, n.DataEmissao));
  Anexar(r, Texto("emailTomador", 6, 500, 1, t.Contato.Email));
  Anexar(r, Texto("identificacao", 1, 10, 1, n.InfID.ID));
  if (!sub)
    Anexar(r,
           Texto("identificacaoTomador", 0, 20, 1, SomenteNumeros(t.IdentificacaoTomador.CpfCnpj)));
  Anexar(r,
         Texto("inscricaoMunicipalTomador", 0, 30, 0, t.IdentificacaoTomador.InscricaoMunicipal));
  Anexar(r, Itens(sub));
  Anexar(r, Texto("logradouroTomador", 0, 60, 1, t.Endereco.Endereco));
  if (!sub) Anexar(r, Texto("nomeMunicipioTomador", 0, 60, 0, t.Endereco.xMunicipio));
  Anexar(r, Texto("numeroAEDF", 6, 7, 1, ChaveAutoriz));
  Anexar(r, Texto("numeroEnderecoTomador", 0, 9, 0, t.Endereco.Numero));
  if (sub) {
    // Text that yields no integer is sent as 0 instead of stopping the document.
    const auto numero = LerNumeroInteiro(Trim(n.NfseSubstituida), false);
    Anexar(r, GerarCampo(TZUZaTipoCampo::tcInt, "", "nuNotaFiscal", 0, 9, 1,
                         static_cast<int64_t>(numero.value_or(0))));
  } else {
    Anexar(r, GerarCampo(TZUZaTipoCampo::tcInt, "", "paisTomador", 0, 9, 0,
                         static_cast<int64_t>(t.Endereco.CodigoPais)));
  }
  Anexar(r, Texto("razaoSocialTomador", 0, 80, 1, t.RazaoSocial));
  Anexar(r, Texto("telefoneTomador", 0, 10, 0, SomenteNumeros(t.Contato.Telefone)));
  if (!sub) {
    Anexar(r, Texto("ufTomador", 2, 2, 0, t.Endereco.UF));
    Anexar(r, Decimal(TZUZaTipoCampo::tcDe2, "valorISSQN", 1, 15, v.ValorIss));
    Anexar(r, Decimal(TZUZaTipoCampo::tcDe2, "valorTotalServicos", 1, 15, v.ValorServicos));
  }
  // The result is true even when fields raised alerts, so callers have to look at ListaDeAlertas
  // to learn of bad values.
  return true;
}
