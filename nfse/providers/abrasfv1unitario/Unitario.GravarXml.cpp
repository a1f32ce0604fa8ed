/*
 * Sets the RPS writing rules of four providers on top of the shared ABRASF 1.00 writer. Three of
 * them are plain functions that change fields of a writer handed to them; Publica is a subclass
 * that overrides the rules and the payment section as well. Its instalment nodes are built in one
 * method and hung under a single parent in another, so a note without instalments gets no payment
 * element.
 */
#include "nfse/providers/abrasfv1unitario/Unitario.GravarXml.h"

#include "nfse/tables/ConversaoNFSe.h"

namespace unitario {
void RegrasISSRecife(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.DivAliq100 = true;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
  w.NrOcorrAliquota = 0;
  w.NrOcorrValorTotalRecebido = 1;
}

void RegrasISSRio(TNFSeW_ABRASFv1& w) {
  w.DivAliq100 = true;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

void RegrasThema(TNFSeW_ABRASFv1& w) {
  w.NrOcorrAliquota = w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
  w.DivAliq100 = true;
}
}  // namespace unitario

void TNFSeW_Publica::DefinirRegrasEscrita() {
  // The inherited rules go first; run afterwards, they could overwrite the values set here.
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  NrOcorrCodigoCnae = NrOcorrCodTribMun = NrOcorrRegimeEspecialTributacao = -1;
  NrOcorrInformacoesComplemetares = 0;
}

TNFSeW_Publica::No TNFSeW_Publica::EscreverCondicaoPagamento() {
  // A null node stands for no element, which avoids an empty CondicaoPagamento.
  if (NFSe().CondicaoPagamento.Parcelas.Count() == 0) return nullptr;
  No cond = CriarElemento("CondicaoPagamento");
  // Each node is moved out of the returned list into the parent, which keeps the order of the
  // collection.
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
  // With 12 instalments the list holds 12 nodes and a single alert has been raised.
  return r;
}
