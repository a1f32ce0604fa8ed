#include "nfse/providers/remodelados/Sigep.GravarXml.h"

void TNFSeW_Sigep200::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  NrMinExigISS = NrMaxExigISS = 2;
  NrOcorrTipoLogradouro = NrOcorrLogradouro = NrOcorrDDD = NrOcorrTipoTelefone = 0;
  NrOcorrInscEstTomador_1 = 0;
  for (int* n : {&NrOcorrCompetencia, &NrOcorrEndereco, &NrOcorrSerieRPS, &NrOcorrValorIss,
                 &NrOcorrIssRetido, &NrOcorrRespRetencao, &NrOcorrCodigoPaisServico,
                 &NrOcorrCodigoPaisTomador, &NrOcorrMunIncid, &NrOcorrRegimeEspecialTributacao,
                 &NrOcorrOptanteSimplesNacional, &NrOcorrIncentCultural})
    *n = -1;
}
