#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_MegaSoft200::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  NrOcorrCodTribMun_2 = 0;
  NrOcorrDiscriminacao_2 = 1;
  for (int* n :
       {&NrOcorrSerieRPS, &NrOcorrTipoRPS, &NrOcorrUFTomador, &NrOcorrCodigoPaisServico,
        &NrOcorrCodigoPaisTomador, &NrOcorrCepTomador, &NrOcorrValorIss, &NrOcorrCompetencia,
        &NrOcorrRegimeEspecialTributacao, &NrOcorrOptanteSimplesNacional, &NrOcorrIncentCultural,
        &NrOcorrItemListaServico, &NrOcorrCodigoCNAE, &NrOcorrCodTribMun_1, &NrOcorrDiscriminacao_1,
        &NrOcorrExigibilidadeISS, &NrOcorrMunIncid, &NrOcorrRespRetencao})
    *n = -1;
}

void TNFSeW_ModernizacaoPublica202::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "rps" + SomenteNumeros(r.Numero) + r.Serie +
                    (FpAOwner ? FpAOwner->TipoRPSToStr(r.Tipo) : std::string());
}
