/*
 * Turns one TNFSe into the XML of a single RPS, held in the writer's Document. GerarXml fixes the
 * options, creates the root and fills the block below it in a fixed order; EscreverRegime and
 * EscreverItens supply the two parts whose shape depends on the note. Campo and Valor are thin
 * fronts to GerarCampo for text and two-decimal amounts. Elements are built as unique_ptr and
 * handed over through Anexar, so each has one owner at a time.
 */
#include "nfse/providers/governa/Governa.GravarXml.h"

#include "nfse/core/TConfiguracoesNFSe.h"

TNFSeW_Governa::No TNFSeW_Governa::Campo(const std::string& ATag, int AMin, int AMax,
                                         const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, 1, AValor, ADescricao);
}

TNFSeW_Governa::No TNFSeW_Governa::Valor(const std::string& ATag, int AMax,
                                         const TDecimal& AValor) {
  // Two decimals, with the separator GerarXml chose: 1234.5 becomes "1234,50", and zero is still
  // written, as "0,00".
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, AMax, 1, AValor);
}

bool TNFSeW_Governa::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  ListaDeAlertas.clear();
  // Set after DefinirRegrasEscrita, so the comma and the line-break choice hold whatever that call
  // put there.
  Opcoes().DecimalChar = ',';
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  Document().Clear();
  No raiz = CriarElemento("tcRps");
  raiz->SetNamespace(governa::kServico, "");
  // The document owns the root from here on, and rps refers to it; raiz is empty after the move.
  TZUZaXmlNode& rps = Document().SetRoot(std::move(raiz));
  No inf = CriarElemento("tcInfRps");
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  Anexar(*inf, Campo("tsNumRps", 1, 10, n.IdentificacaoRps.Numero, "Numero do RPS"));
  Anexar(*inf, Campo("tsCodVer", 1, 10, n.CodigoVerificacao));
  Anexar(*inf, Campo("tsVrsImp", 1, 1, p.ConfigGeral().Params.ValorParametro("VersaoImpressao")));
  Anexar(*inf, Campo("tsNumDocTmd", 11, 14, t.IdentificacaoTomador.CpfCnpj));
  Anexar(*inf, Campo("tsInsEstTmd", 1, 20, t.IdentificacaoTomador.InscricaoEstadual));
  Anexar(*inf, Campo("tsTlfTmd", 1, 11, t.Contato.Telefone));
  Anexar(*inf, Campo("tsInsMunTmd", 1, 20, t.IdentificacaoTomador.InscricaoMunicipal));
  Anexar(*inf, Campo("tsNomTmd", 5, 100, t.RazaoSocial));
  Anexar(*inf, Campo("tsDesEndTmd", 5, 100, t.Endereco.Endereco));
  Anexar(*inf, Campo("tsNomBaiTmd", 1, 60, t.Endereco.Bairro));
  Anexar(*inf, Campo("tsNomCidTmd", 1, 60, t.Endereco.xMunicipio));
  Anexar(*inf, Campo("tsCodEstTmd", 2, 2, t.Endereco.UF));
  Anexar(*inf, Campo("tsCEPTmd", 8, 8, t.Endereco.CEP));
  Anexar(*inf, Campo("tsEmlTmd", 1, 50, t.Contato.Email));
  Anexar(*inf, Campo("tsCodAti", 4, 10, n.Servico.CodigoTributacaoMunicipio));
  Anexar(*inf, Valor("tsPerAlq", 15, v.Aliquota));
  EscreverRegime(*inf);
  Anexar(*inf, Campo("tsObs", 1, 1000, n.OutrasInformacoes));
  Anexar(*inf, EscreverItens());
  Anexar(rps, std::move(inf));
  // True on every path: doubts about the content show up as alerts, not in the result.
  return true;
}

void TNFSeW_Governa::EscreverRegime(TZUZaXmlNode& AInf) {
  TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const std::string regime = RegRecToStr(n.RegRec);
  // "YYYY-MM-DD": the year at 0, the month at 5
  const std::string cmp = n.Competencia.IsZero() ? "" : n.Competencia.IsoDate();
  // The emptiness test comes first because substr(5, 2) on an empty string throws; 2026-12-01
  // gives "12" for the month and "2026" for the year.
  auto competencia = [&](const char* ATag, size_t AInicio, size_t ATamanho) {
    Anexar(AInf, Campo(ATag, 1, 4, cmp.empty() ? "" : cmp.substr(AInicio, ATamanho)));
  };
  auto emissao = [&] {
    const std::string d = n.DataEmissao.IsZero() ? "" : n.DataEmissao.IsoDate();
    // Drops the dashes: "2026-12-01" becomes "20261201".
    Anexar(AInf, Campo("tsDatEmsRps", 8, 8,
                       d.empty() ? "" : d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2)));
  };
  if (regime.empty()) {
    Anexar(AInf, Campo("tsFrmTrb", 1, 2, "11"));
    Anexar(AInf, Campo("tsTipRec", 1, 1, n.TipoRecolhimento));
  } else {
    Anexar(AInf, Campo("tsRegRec", 1, 2, regime));
    Anexar(AInf, Campo("tsFrmRec", 1, 2, FrmRecToStr(n.FrmRec)));
    // The two versions differ in tag names and in order: ve101 writes month, year, emission; ve100
    // writes emission, year, month. Other versions get neither date.
    if (VersaoNFSe == TVersaoNFSe::ve101) {
      competencia("tsMesCmp", 5, 2);
      competencia("tsAnoCmp", 0, 4);
      emissao();
    } else if (VersaoNFSe == TVersaoNFSe::ve100) {
      emissao();
      competencia("tsAnoCpt", 0, 4);
      competencia("tsMesCpt", 5, 2);
    }
  }
  Anexar(AInf, Valor("tsVlrRep", 16, v.ValorRepasse));
  Anexar(AInf, Valor("tsVlrDed", 16, v.ValorDeducoes));
  Anexar(AInf, Valor("tsVlrDsc", 16, v.DescontoCondicionado));
  Anexar(AInf, Valor("tsVlrPIS", 16, v.ValorPis));
  Anexar(AInf, Valor("tsVlrCOFINS", 16, v.ValorCofins));
  Anexar(AInf, Valor("tsVlrINSS", 16, v.ValorInss));
  Anexar(AInf, Valor("tsVlrIR", 16, v.ValorIr));
  Anexar(AInf, Valor("tsVlrCSLL", 16, v.ValorCsll));
  Anexar(AInf, Valor("tsVlrOtrRtn", 16, v.valorOutrasRetencoes));
  // Without a regime code the place of service and the description of other withholdings are left
  // out.
  if (regime.empty()) return;
  const TDadosServico& s = n.Servico;
  // State and municipality fall back to the taker's address independently of each other.
  Anexar(AInf,
         Campo("tsEstServ", 2, 2, s.UFPrestacao.empty() ? n.Tomador.Endereco.UF : s.UFPrestacao));
  Anexar(AInf,
         Campo("tsMunSvc", 1, 7,
               s.CodigoMunicipio.empty() ? n.Tomador.Endereco.CodigoMunicipio : s.CodigoMunicipio));
  Anexar(AInf, Campo("tsDesOtrRtn", 1, 1000, v.DescricaoOutrasRetencoes));
}

TNFSeW_Governa::No TNFSeW_Governa::EscreverItens() {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  No g = CriarElemento("tcItensRps");
  int seq = 0;
  for (const TItemServicoCollectionItem& i : itens) {
    No item = CriarElemento("tcItemRps");
    Anexar(*item, GerarCampo(TZUZaTipoCampo::tcInt, "", "tsSeqItem", 1, 2, 1, ++seq));
    Anexar(*item, Campo("tsDesSvc", 1, 100, i.Descricao));
    Anexar(*item, Valor("tsVlrUnt", 16, i.ValorUnitario));
    Anexar(*g, std::move(item));
  }
  // The extra items stay in the XML: 21 items give 21 elements and one alert.
  if (itens.Count() > 20)
    GerarAlerta("#54", "tcItemRps", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 20");
  return g;
}
