/*
 * Adds the Betha rules to the two ABRASF writers, one class per layout. The occurrence counters
 * steer what the inherited code emits: -1 leaves an element out, 0 keeps it optional, 1 asks for
 * it. Layout 1.00 fixes them up front and writes its own payment group, while layout 2.02 chooses
 * two of them from the note just before the inherited generation runs.
 */
#include "nfse/providers/betha/Betha.GravarXml.h"

void TNFSeW_Betha::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  NrOcorrOutrasInformacoes = 0;
  // Only one of the two positions stays open, so the withheld ISS is not written twice.
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
  NrOcorrInscEstTomador = 0;
}

TNFSeW_Betha::No TNFSeW_Betha::EscreverCondicaoPagamento() {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  No cond = CriarElemento("CondicaoPagamento");
  // Credit needs a positive count: cpAPrazo with QtdParcela 0 is written as cash, and its
  // instalments are left out.
  if (c.QtdParcela <= 0 || c.Condicao != TnfseCondicaoPagamento::cpAPrazo) {
    Anexar(*cond, Texto("#53", "Condicao", 1, 15, 1, "A_VISTA", "Forma de Pagamento"));
    return cond;
  }
  Anexar(*cond, Texto("#53", "Condicao", 1, 15, 1, CondicaoPagamentoToStr(c.Condicao),
                      "Forma de Pagamento"));
  Anexar(*cond, GerarCampo(TZUZaTipoCampo::tcInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela,
                           "Quantidade de Parcelas"));
  // These groups follow the collection, while QtdParcela is a field of its own, so the two agree
  // only when the note fills them alike.
  for (No& p : EscreverParcelas()) Anexar(*cond, std::move(p));
  return cond;
}

TNFSeW_Betha::TListaNos TNFSeW_Betha::EscreverParcelas() {
  TListaNos r;
  const TParcelasCollection& ps = NFSe().CondicaoPagamento.Parcelas;
  for (int i = 0; i < ps.Count(); ++i) {
    const TParcelasCollectionItem& p = ps[i];
    No n = CriarElemento("Parcelas");
    Anexar(*n, Texto("#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela"));
    Anexar(*n, GerarCampo(TZUZaTipoCampo::tcDatVcto, "#56", "DataVencimento", 10, 10, 1,
                          p.DataVencimento, "Data de vencimento"));
    Anexar(*n, Valor2("#57", "Valor", 1, p.Valor, "Valor da Parcela"));
    r.push_back(std::move(n));
  }
  // all are written all the same: the municipality decides
  if (ps.Count() > 10)
    GerarAlerta("#54", "Parcelas", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return r;
}

void TNFSeW_Betha202::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  NrOcorrCodigoPaisServico = -1;
}

bool TNFSeW_Betha202::GerarXml() {
  // per note: a writer serves one note
  NrOcorrRespRetencao =
      NFSe().Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNormal ? -1 : 0;
  NrOcorrCodigoPaisTomador = NFSe().Tomador.Endereco.CodigoMunicipio == "9999999" ? 1 : -1;
  return TNFSeW_ABRASFv2::GerarXml();
}

void TNFSeW_Betha202::DefinirIdDeclaracao() {
  // Leading zeros stay: RPS number 000123 gives rps000123.
  NFSe().InfID.ID = "rps" + SomenteNumeros(NFSe().IdentificacaoRps.Numero);
}
