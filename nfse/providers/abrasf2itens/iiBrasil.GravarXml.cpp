#include "nfse/providers/abrasf2itens/iiBrasil.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_iiBrasil204::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  GerarEnderecoExterior = true;
  TagTomador = "TomadorServico";
  NrOcorrNIFTomador = 0;
  NrOcorrAtualizaTomador = NrOcorrTomadorExterior = 1;
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = NrOcorrExigibilidadeISS = -1;
  NrOcorrMunIncid = NrOcorrRegimeEspecialTributacao = NrOcorrOptanteSimplesNacional = -1;
  NrOcorrIncentCultural = -1;
}

void TNFSeW_iiBrasil204::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "Rps" + SomenteNumeros(r.Numero) + r.Serie;
}

TNFSeW_iiBrasil204::No TNFSeW_iiBrasil204::EscreverQuartos() {
  if (NFSe().Quartos.Count() == 0) return nullptr;
  No quartos = CriarElemento("Quartos");
  for (No& q : EscreverItensQuarto()) Anexar(*quartos, std::move(q));
  if (NFSe().Quartos.Count() >= 1000)
    GerarAlerta("#54", "Quarto", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 999");
  return quartos;
}

TNFSeW_iiBrasil204::TListaNos TNFSeW_iiBrasil204::EscreverItensQuarto() {
  TListaNos r;
  using enum TZUZaTipoCampo;
  for (const TQuartoCollectionItem& q : NFSe().Quartos) {
    No quarto = CriarElemento("Quarto");
    Anexar(*quarto, GerarCampo(tcInt, "#1", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto,
                               "Codigo Interno do Quarto"));
    Anexar(*quarto, GerarCampo(tcInt, "#2", "QtdHospedes", 1, 9, 1, q.QtdHospedes,
                               "Quantidade de Hospedes"));
    Anexar(*quarto, GerarCampo(tcDat, "#3", "CheckIn", 10, 10, 1, q.CheckIn, "Chechin"));
    Anexar(*quarto,
           GerarCampo(tcInt, "#3", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Quantidade de Diarias"));
    Anexar(*quarto,
           GerarCampo(tcDe2, "#3", "ValorDiaria", 1, 15, 1, q.ValorDiaria, "Valor da Diaria"));
    r.push_back(std::move(quarto));
  }
  return r;
}
