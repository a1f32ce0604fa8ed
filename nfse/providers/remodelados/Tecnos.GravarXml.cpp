/*
 * Writes the ABRASF 2.x declaration with two extra levels of nesting. The base still produces the
 * declaration and the amounts; the overrides put each inside a wrapper element, and
 * EscreverValores adds the remaining service fields after the amounts. The wrapper names are
 * shared with the provider, which signs by them, and with the reader, which strips them, so all
 * three must change together.
 */
#include "nfse/providers/remodelados/Tecnos.GravarXml.h"

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "platform/ZUZaUtil.h"

namespace {

// The digits of a number left-padded with "0" to ATamanho, a longer one cut to its first ones.
std::string Digitos(const std::string& ANumero, size_t ATamanho) {
  std::string d = SomenteNumeros(ANumero);
  // This test has to come before the padding: the sizes are unsigned, and a longer number would
  // make the subtraction wrap to a huge count. With size 6, "12-34" gives 001234, and an empty
  // text gives six zeros.
  if (d.size() > ATamanho) return d.substr(0, ATamanho);
  return std::string(ATamanho - d.size(), '0') + d;
}

}  // namespace

void TNFSeW_Tecnos201::DefinirRegrasEscrita() {
  // The base's rules come first, since the assignments below replace some of them.
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  GerarTagServicos = false;
  // Sets the listed occurrences to 1 through their addresses, so that these fields are written
  // whatever their value. NrOcorrMunIncid is not in the list, so MunicipioIncidencia follows the
  // base's setting.
  for (int* n : {&NrOcorrValorPis,
                 &NrOcorrValorCofins,
                 &NrOcorrValorInss,
                 &NrOcorrValorIr,
                 &NrOcorrValorCsll,
                 &NrOcorrValorIss,
                 &NrOcorrAliquota,
                 &NrOcorrTipoNota,
                 &NrOcorrSiglaUF,
                 &NrOcorrIdCidade,
                 &NrOcorrEspDoc,
                 &NrOcorrSerieTal,
                 &NrOcorrFormaPag,
                 &NrOcorrCodigoPaisServico,
                 &NrOcorrCodigoPaisTomador,
                 &NrOcorrDescIncond,
                 &NrOcorrDescCond,
                 &NrOcorrComplTomador,
                 &NrOcorrNaturezaOperacao,
                 &NrOcorrBaseCalcCRS,
                 &NrOcorrIrrfInd,
                 &NrOcorrValorDeducoes,
                 &NrOcorrOutrasRet,
                 &NrOcorrRespRetencao,
                 &NrOcorrNumParcelas,
                 &NrOcorrRazaoSocialPrest,
                 &NrOcorrPercCargaTrib,
                 &NrOcorrValorCargaTrib,
                 &NrOcorrPercCargaTribMun,
                 &NrOcorrValorCargaTribMun,
                 &NrOcorrPercCargaTribEst,
                 &NrOcorrValorCargaTribEst,
                 &NrOcorrOutrasInformacoes,
                 &NrOcorrRegimeEspecialTributacao,
                 &NrOcorrRazaoSocialInterm,
                 &NrOcorrInscEstInter,
                 &NrOcorrInscMunTomador})
    *n = 1;
}

void TNFSeW_Tecnos201::DefinirIdDeclaracao() {
  // Replaces whatever Id the note had. With a 14-digit CNPJ and RPS 123 the result is 1, the CNPJ
  // and 0000000000000123, 31 digits in all. The series takes no part in it.
  TNFSe& n = NFSe();
  n.InfID.ID = "1" + SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj) +
               Digitos(n.IdentificacaoRps.Numero, 16);
}

std::string TNFSeW_Tecnos201::ObterNamespaceDeclaracao() { return kNameSpaceABRASFv2; }

TNFSeW_Tecnos201::No TNFSeW_Tecnos201::EscreverInfDeclaracao() {
  // Must stay free of attributes: the reader removes this wrapper by a pattern that accepts only
  // the bare tag, with or without a prefix.
  No dec = CriarElemento("tcDeclaracaoPrestacaoServico");
  Anexar(*dec, TNFSeW_ABRASFv2::EscreverInfDeclaracao());
  return dec;
}

TNFSeW_Tecnos201::No TNFSeW_Tecnos201::EscreverValores() {
  TDadosServico& s = NFSe().Servico;
  // An owner is required here, as the code conversions and the line break setting come from it.
  IRAZeROVaZProvider& p = *FpAOwner;
  No dados = CriarElemento("tcDadosServico");
  // The amounts go in first, and the calls that follow give the order of the elements in the XML.
  Anexar(*dados, TNFSeW_ABRASFv2::EscreverValores());
  Anexar(*dados, Texto("#20", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
                       "Indicador de ISS Retido"));
  Anexar(*dados, Texto("#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
                       p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
                       "Indicador de Responsável pela Retenção"));
  Anexar(*dados, Texto("#29", "ItemListaServico", 1, 5, 1,
                       FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
                       "Lista Prestação de Serviços"));
  Anexar(*dados, Texto("#30", "CodigoCnae", 1, 7, 1, SomenteNumeros(s.CodigoCnae),
                       "Classificação Nacional de Atividades Econômicas"));
  Anexar(*dados, Texto("#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                       "Codigo de tributação pelo ISSQN do municipio"));
  // One city keeps its descriptions exactly as typed.
  const bool tratar = NFSe().Prestador.Endereco.CodigoMunicipio != "3304557";
  // A semicolon in the description marks a line break and is replaced by the configured one: with
  // "|" the text "A;B" becomes "A|B". When the setting is itself a semicolon there is nothing to
  // replace. This step applies to every city; tratar only affects GerarCampo.
  const std::string& quebra = p.ConfigGeral().QuebradeLinha;
  const std::string disc =
      quebra == ";" ? s.Discriminacao : SubstituirTexto(s.Discriminacao, ";", quebra);
  Anexar(*dados, GerarCampo(TZUZaTipoCampo::tcStr, "#32", "Discriminacao", 1, 2000, 1, disc,
                            "Discriminação do Serviço", tratar));
  Anexar(*dados, Texto("#33", "CodigoMunicipio", 1, 7, 1, SomenteNumeros(s.CodigoMunicipio),
                       "Código do Município"));
  Anexar(*dados, GerarCampo(TZUZaTipoCampo::tcInt, "#34", "CodigoPais", 4, 4,
                            NrOcorrCodigoPaisServico, s.CodigoPais, "Código do País"));
  Anexar(*dados,
         Texto("#35", "ExigibilidadeISS", 1, 1, 1, p.ExigibilidadeISSToStr(s.ExigibilidadeISS),
               "Indicador da Exigibilidade do ISS"));
  Anexar(*dados, GerarCampo(TZUZaTipoCampo::tcInt, "#36", "MunicipioIncidencia", 7, 7,
                            NrOcorrMunIncid, s.MunicipioIncidencia, "Municipio de Incidencia"));
  Anexar(*dados, Texto("#37", "NumeroProcesso", 1, 30, 1, s.NumeroProcesso, "Número do Processo"));
  return dados;
}
