/*
 * Adapts the ABRASF 1.x and 2.x RPS writers to Pronim. The base rules are set first and then
 * overridden; the 2.x writer adjusts them again from the note's data just before it generates.
 */
#include "nfse/providers/pronim/Pronim.GravarXml.h"

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

std::string pronim::DocumentoSemZerosDeCpf(const std::string& ANumero) {
  const std::string d = SomenteNumeros(ANumero);
  // A number that also passes as a CNPJ keeps its fourteen digits. "00012345678909" fails as a
  // CNPJ, its tail passes as a CPF, and "12345678909" is returned.
  if (d.size() == 14 && d.compare(0, 3, "000") == 0 && !CNPJValido(d) && CPFValido(d.substr(3)))
    return d.substr(3);
  return d;
}

void TNFSeW_Pronim::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrOutrasRet = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrBaseCalc = NrOcorrAliquota = 1;
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
}

void TNFSeW_Pronim202::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  NrOcorrAliquota = 0;
  Opcoes().SuprimirDecimais = true;
  GerarNSRps = false;  // the messages go without the ABRASF namespace
}

bool TNFSeW_Pronim202::GerarXml() {
  // per note: a writer serves one note
  if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  if (NFSe().Servico.Valores.IssRetido != TnfseSituacaoTributaria::stRetencao)
    NrOcorrRespRetencao = -1;
  if (NFSe().Tomador.Endereco.CodigoMunicipio != "9999999") NrOcorrCodigoPaisTomador = -1;
  return TNFSeW_ABRASFv2::GerarXml();
}
