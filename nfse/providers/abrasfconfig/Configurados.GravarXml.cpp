/*
 * Sets the switches by which each provider's RPS departs from the plain ABRASF 1 or 2 writer. A
 * rule function receives a writer whose base rules are already applied and assigns only what
 * differs, so anything it leaves alone keeps the base's value. In the NrOcorr fields 1 writes the
 * element always, 0 only when it is filled, and -1 leaves it out.
 */
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"

#include "platform/ZUZaUtil.h"

// Joins the digits of the number and the series as it stands: 345 and A give 345A. The result
// replaces the Id held in the note itself.
void TNFSeW_Abaco::DefinirIdRps() {
  NFSe().InfID.ID = SomenteNumeros(NFSe().IdentificacaoRps.Numero) + NFSe().IdentificacaoRps.Serie;
}

namespace configurados {

void RegrasTomadorServico204(TNFSeW_ABRASFv2& w) {
  w.GerarEnderecoExterior = true;
  w.NrOcorrNIFTomador = 0;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
}

void RegrasSilTecnologia203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.NrOcorrInformacoesComplemetares = w.NrOcorrNIFTomador = 0;
  w.NrOcorrAliquota = 1;
  w.NrOcorrCodigoPaisServico = -1;
}

// The taker settings repeat those of RegrasTomadorServico204 instead of calling it, so a change
// there does not reach this provider; RegrasTcheInfo204 repeats them too.
void RegrasTributus204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.GerarEnderecoExterior = true;
  w.NrOcorrNIFTomador = 0;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
  w.GerarIDRps = true;
}

void RegrasSSInformatica203(TNFSeW_ABRASFv2& w) { w.FormatoAliq = TZUZaTipoCampo::tcDe2; }

void RegrasSudoeste202(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.GerarIDRps = true;
  w.DivAliq100 = true;
}

void RegrasVersaTecnologia200(TNFSeW_ABRASFv2& w) {
  w.DivAliq100 = true;
  for (int* n : {&w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorInss, &w.NrOcorrValorIr,
                 &w.NrOcorrValorCsll, &w.NrOcorrValorIss, &w.NrOcorrOutrasRet, &w.NrOcorrDescIncond,
                 &w.NrOcorrDescCond, &w.NrOcorrRespRetencao, &w.NrOcorrCodigoPaisServico,
                 &w.NrOcorrRazaoSocialInterm})
    *n = 1;
}

// Runs on a 2.00 writer, so fractional rates and the always-written values are already set and
// only the taker's tag changes.
void RegrasVersaTecnologia201(TNFSeW_VersaTecnologia200& w) { w.TagTomador = "TomadorServico"; }

void RegrasVersaTecnologia202(TNFSeW_VersaTecnologia200& w) { w.TagTomador = "Tomador"; }

void RegrasSystemPro201(TNFSeW_ABRASFv2& w) {
  for (int* n : {&w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorInss, &w.NrOcorrValorIr,
                 &w.NrOcorrValorCsll, &w.NrOcorrValorIss, &w.NrOcorrAliquota})
    *n = 1;
  w.NrOcorrValorTTS = w.NrOcorrQuantDiarias = 0;
  w.GerarTagRps = false;
}

void RegrasSistemas4R200(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  // The Id moves from the declaration to the inner Rps, which the RPS signature then names, as in
  // #Rps_101A.
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
}

void RegrasTcheInfo204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.GerarEnderecoExterior = true;
  w.NrOcorrNIFTomador = 0;
  w.NrOcorrCodigoPaisServico = w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
}

void RegrasSysISS202(TNFSeW_ABRASFv2& w) {
  // Drops both the dot and the leading zero: 01.05 is written as 105.
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
}

void RegrasTiplan(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

}  // namespace configurados
