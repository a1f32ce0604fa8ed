#include "nfse/providers/abrasf2itens/EloTech.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_Elotech203::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  NrOcorrOptanteSimplesNacional = NrOcorrItemListaServico = NrOcorrCodigoCNAE = -1;
  NrOcorrCodTribMun_1 = NrOcorrCodigoMunic_1 = NrOcorrRespRetencao = -1;
  NrOcorrCodigoMunic_2 = NrOcorrValorDeducoes = NrOcorrDescIncond = NrOcorrDescCond = 1;
  NrOcorrOutrasRet = NrOcorrAliquotaPis = NrOcorrRetidoPis = NrOcorrAliquotaCofins = 1;
  NrOcorrRetidoCofins = NrOcorrAliquotaInss = NrOcorrRetidoInss = NrOcorrAliquotaIr = 1;
  NrOcorrRetidoIr = NrOcorrAliquotaCsll = NrOcorrRetidoCsll = 1;
  NrOcorrInscEstTomador_2 = 0;
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  GerarIDDeclaracao = false;
}

TNFSeW_Elotech203::No TNFSeW_Elotech203::EscreverListaItensServico() {
  No lista = CriarElemento("ListaItensServico");
  for (No& item : EscreverItensServico()) Anexar(*lista, std::move(item));
  if (NFSe().Servico.ItemServico.Count() > 10)
    GerarAlerta("#54", "ItemServico", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return lista;
}

TNFSeW_Elotech203::TListaNos TNFSeW_Elotech203::EscreverItensServico() {
  TListaNos r;
  IRAZeROVaZProvider& p = *FpAOwner;
  for (const TItemServicoCollectionItem& i : NFSe().Servico.ItemServico) {
    No item = CriarElemento("ItemServico");
    Anexar(*item, Texto("#29", "ItemListaServico", 1, 6, 1,
                        FormatarItemServico(i.ItemListaServico, FormatoItemListaServico),
                        "Lista Prestação de Serviços"));
    Anexar(*item, Texto("#30", "CodigoCnae", 1, 7, 0, i.CodigoCnae));
    Anexar(*item, Texto("#31", "Descricao", 1, 4000, 0, i.Descricao));
    Anexar(*item, Texto("#32", "Tributavel", 1, 1, 0, p.SimNaoToStr(i.Tributavel)));
    auto valor = [&](const char* tag, const TDecimal& v) {
      Anexar(*item, GerarCampo(TZUZaTipoCampo::tcDe2, "#33", tag, 1, 17, 1, v));
    };
    valor("Quantidade", i.Quantidade);
    valor("ValorUnitario", i.ValorUnitario);
    valor("ValorDesconto", i.DescontoCondicionado);
    valor("ValorLiquido", i.ValorTotal);
    if (i.DadosDeducao.TipoDeducao != TTipoDeducao::tdNenhum)
      Anexar(*item, EscreverDadosDeducao(i.DadosDeducao));
    r.push_back(std::move(item));
  }
  return r;
}

TNFSeW_Elotech203::No TNFSeW_Elotech203::EscreverDadosDeducao(const TDadosDeducao& d) {
  No g = CriarElemento("DadosDeducao");
  Anexar(*g, Texto("#34", "TipoDeducao", 1, 1, 1, FpAOwner->TipoDeducaoToStr(d.TipoDeducao)));
  const std::string doc = SomenteNumeros(d.CpfCnpj);
  if (doc.size() > 11)
    Anexar(*g, Texto("#35", "Cnpj", 14, 14, 1, doc, "CNPJ(MF)"));
  else
    Anexar(*g, Texto("#35", "Cpf", 11, 11, 1, doc, "CPF"));
  Anexar(*g, Texto("#36", "NumeroNotaFiscalReferencia", 1, 15, 0, d.NumeroNotaFiscalReferencia));
  Anexar(*g, Valor2("#37", "ValorTotalNotaFiscal", 1, d.ValorTotalNotaFiscal));
  Anexar(*g, Valor2("#38", "PercentualADeduzir", 0, d.PercentualADeduzir));
  Anexar(*g, Valor2("#39", "ValorADeduzir", 0, d.ValorADeduzir));
  return g;
}
