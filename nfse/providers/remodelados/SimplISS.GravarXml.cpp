/*
 * Sets the writing rules of the two RPS writers after their base class has set its own, and builds
 * the 1.00 service lines. The constructors call these rules, so they hold before anything is
 * written.
 */
#include "nfse/providers/remodelados/SimplISS.GravarXml.h"

void TNFSeW_SimplISS::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  NrOcorrOutrasInformacoes = NrOcorrInscEstTomador = 0;
  PrefixoPadrao = "nfse";
}

TNFSeW_SimplISS::TListaNos TNFSeW_SimplISS::EscreverItensServico() {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  TListaNos r;
  for (int i = 0; i < itens.Count(); ++i) {
    No item = CriarElemento("ItensServico");
    Anexar(*item, Texto("#55", "Descricao", 1, 100, 1, itens[i].Descricao));
    Anexar(*item, GerarCampo(TZUZaTipoCampo::tcDe2, "#56", "Quantidade", 1, 15, 1,
                             itens[i].Quantidade, ""));
    Anexar(*item, Valor2("#57", "ValorUnitario", 1, itens[i].ValorUnitario, ""));
    r.push_back(std::move(item));
  }
  // Over the limit there is only an alert: 1000 items still give 1000 elements.
  if (itens.Count() > 999)
    GerarAlerta("#54", "ItensServico", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 999");
  return r;
}

void TNFSeW_SimplISS203::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  // The owner may be null here; the rate then has 2 decimals, just as when the city lacks the
  // parameter.
  FormatoAliq = FpAOwner && FpAOwner->ConfigGeral().Params.TemParametro("Aliquota4Casas")
                    ? TZUZaTipoCampo::tcDe4
                    : TZUZaTipoCampo::tcDe2;
  // These override the occurrences the base has just set, so they must stay after its call.
  NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrOutrasRet = 1;
  NrOcorrValTotTrib = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = 1;
  NrOcorrCodigoPaisServico = NrOcorrNIFTomador = 1;
  NrOcorrOutrasInformacoes = 0;
  GerarIDRps = true;
}
