#include "nfse/providers/abrasfv1unitario/Unitario.GravarXml.h"

#include "nfse/tables/ConversaoNFSe.h"

void TNFSeW_ISSRecife::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  DivAliq100 = true;
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrAliquota = 0;
  NrOcorrValorTotalRecebido = 1;
}

void TNFSeW_ISSRio::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

void TNFSeW_Thema::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = true;
}

void TNFSeW_Publica::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  NrOcorrCodigoCnae = NrOcorrCodTribMun = NrOcorrRegimeEspecialTributacao = -1;
  NrOcorrInformacoesComplemetares = 0;
}

TNFSeW_Publica::No TNFSeW_Publica::EscreverCondicaoPagamento() {
  if (NFSe().CondicaoPagamento.Parcelas.Count() == 0) return nullptr;
  No cond = CriarElemento("CondicaoPagamento");
  for (No& p : EscreverParcelas()) Anexar(*cond, std::move(p));
  return cond;
}

TNFSeW_Publica::TListaNos TNFSeW_Publica::EscreverParcelas() {
  TListaNos r;
  const TParcelasCollection& ps = NFSe().CondicaoPagamento.Parcelas;
  for (int i = 0; i < ps.Count(); ++i) {
    const TParcelasCollectionItem& p = ps[i];
    No n = CriarElemento("Parcelas");
    Anexar(*n, Texto("#53", "Condicao", 1, 15, 1, CondicaoPagamentoToNumero(p.Condicao),
                     "Forma de Pagamento"));
    Anexar(*n, Texto("#54", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela"));
    Anexar(*n, GerarCampo(TZUZaTipoCampo::tcDe2, "#55", "Valor", 1, 18, 1, p.Valor,
                          "Valor da Parcela"));
    Anexar(*n, GerarCampo(TZUZaTipoCampo::tcDat, "#56", "DataVencimento", 10, 10, 1,
                          p.DataVencimento, "Data de vencimento"));
    r.push_back(std::move(n));
  }
  // all are written all the same: the municipality decides
  if (ps.Count() > 10)
    GerarAlerta("#54", "Parcelas", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return r;
}
