/*
 * Sets the fields in which this folder's writers differ from the common ABRASF 2 one. MegaSoft and
 * ModernizacaoPublica override methods; the free functions are template arguments of
 * TEscritorRegras and run after the base's rules, so each states only its differences.
 */
#include "nfse/providers/abrasf2unico/ABRASF2Unico.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_MegaSoft200::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  NrOcorrCodTribMun_2 = 0;
  NrOcorrDiscriminacao_2 = 1;
  // Here -1 leaves an element out even if the note has a value for it. Discriminacao has two
  // positions: the first is closed here and the second was opened above, so the text goes out
  // once.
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
  // Only the digits of the number are kept, leading zeros included, while the series goes in
  // unchanged. Without an owner the type is dropped: "0012" and "U" give "rps0012U".
  NFSe().InfID.ID = "rps" + SomenteNumeros(r.Numero) + r.Serie +
                    (FpAOwner ? FpAOwner->TipoRPSToStr(r.Tipo) : std::string());
}

namespace abrasf2unico {

void RegrasISSJoinville204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.NrOcorrNIFTomador = 0;
  w.NrOcorrCodigoPaisServico = w.NrOcorrCodigoPaisTomador = -1;
  w.GerarEnderecoExterior = true;
  w.TagTomador = "TomadorServico";
  w.GerarIDRps = true;
}

void RegrasLibre204(TNFSeW_ABRASFv2& w) {
  w.GerarEnderecoExterior = true;
  w.TagTomador = "TomadorServico";
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.NrOcorrNIFTomador = 0;
  w.NrOcorrCodigoPaisTomador = -1;
}

// With 1 the element is written in every RPS.
void RegrasISSPortoVelho200(TNFSeW_ABRASFv2& w) { w.NrOcorrRegimeEspecialTributacao = 1; }

void RegrasISSDigital200(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  w.NrOcorrValorIss = w.NrOcorrAliquota = w.NrOcorrProducao = 1;
  w.NrOcorrSenha = w.NrOcorrFraseSecreta = 1;
  w.GerarIDRps = true;
}

void RegrasISSe201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

void RegrasISSVitoria200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
}

void RegrasLink3200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  // With no Id on the declaration, the RPS signature covers the whole RPS document instead of
  // pointing at an Id.
  w.GerarIDDeclaracao = false;
}

}  // namespace abrasf2unico
