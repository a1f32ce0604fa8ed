/*
 * Turns vehicle, weapon and freight codes of the layout into the Portuguese labels to be shown.
 * Numeric and text codes are looked up by value, the text ones after passing through
 * TextoParaInteiro, and enums go through a switch. The fallbacks differ: an unknown number or text
 * code is echoed with a "not defined" label, an unknown VIN mark gives the label alone, and an
 * unknown enum value gives an empty string. The functions keep no state between calls.
 */
#include "nfe/model/pcnNFeDescricoes.h"

namespace {

// Masculine and feminine forms, chosen to agree with the noun described: restrição do veículo,
// tipo and combustível use the first here, cor, espécie and the VIN mark the second.
const char kNaoDefinido[] = "NÃO DEFINIDO";
const char kNaoDefinida[] = "NÃO DEFINIDA";

// A whole number in decimal ("7", "07"); anything else reads as 0.
int TextoParaInteiro(const std::string& Texto) {
  // At most nine characters, sign included, so the largest result is 999999999 and the loop needs
  // no overflow test. Leading zeros count towards the limit: "0000000007" has ten characters and
  // reads as 0.
  if (Texto.empty() || Texto.size() > 9) return 0;
  std::size_t i = (Texto[0] == '-' || Texto[0] == '+') ? 1 : 0;
  // A sign with no digit after it.
  if (i == Texto.size()) return 0;
  int v = 0;
  for (; i < Texto.size(); ++i) {
    if (Texto[i] < '0' || Texto[i] > '9') return 0;
    v = v * 10 + (Texto[i] - '0');
  }
  return Texto[0] == '-' ? -v : v;
}

}  // namespace

std::string RestricaoVeiculoDescricao(int tpRest) {
  // A switch rather than a table because the codes jump from 4 to 9. A 5 falls to the default and
  // gives "5NÃO DEFINIDO".
  switch (tpRest) {
    case 0:
      return "0-NÃO HÁ";
    case 1:
      return "1-ALIENAÇÃO FIDUCIÁRIA";
    case 2:
      return "2-RESERVA DE DOMICÍLIO";
    case 3:
      return "3-RESERVA DE DOMÍNIO";
    case 4:
      return "4-PENHOR DE VEÍCULOS";
    case 9:
      return "9-OUTRAS";
    default:
      return std::to_string(tpRest) + kNaoDefinido;
  }
}

std::string CorDenatranDescricao(const std::string& cCorDENATRAN) {
  // Position is code minus one, so entries must stay in code order without gaps, and a new one
  // also needs the upper limit below raised. The same holds for the other tables in this file.
  static const char* const kCores[] = {"01-AMARELO", "02-AZUL",    "03-BEGE",     "04-BRANCA",
                                       "05-CINZA",   "06-DOURADA", "07-GRENÁ",    "08-LARANJA",
                                       "09-MARROM",  "10-PRATA",   "11-PRETA",    "12-ROSA",
                                       "13-ROXA",    "14-VERDE",   "15-VERMELHA", "16-FANTASIA"};
  const int codigo = TextoParaInteiro(cCorDENATRAN);
  // "1" and "01" both find "01-AMARELO". Bad text reads as 0, fails the lower limit and is echoed
  // as it came, so "17" gives "17NÃO DEFINIDA" and an empty code gives the label alone.
  if (codigo >= 1 && codigo <= 16) return kCores[codigo - 1];
  return cCorDENATRAN + kNaoDefinida;
}

std::string CondicaoVeiculoDescricao(TpcnCondicaoVeiculo condVeic) {
  // Has no default, which lets a compiler warn when the enum gains a value not handled here; a
  // value outside the cases reaches the empty string below.
  switch (condVeic) {
    case TpcnCondicaoVeiculo::cvAcabado:
      return "1-ACABADO";
    case TpcnCondicaoVeiculo::cvInacabado:
      return "2-INACABADO";
    case TpcnCondicaoVeiculo::cvSemiAcabado:
      return "3-SEMI-ACABADO";
  }
  return "";
}

std::string VINDescricao(const std::string& VIN) {
  // Exact, case-sensitive match: "r" or "R " counts as not defined.
  if (VIN == "R") return "R-REMARCADO";
  if (VIN == "N") return "N-NORMAL";
  return kNaoDefinida;
}

std::string EspecieVeiculoDescricao(int espVeic) {
  static const char* const kEspecies[] = {"01-PASSAGEIRO", "02-CARGA",    "03-MISTO",  "04-CORRIDA",
                                          "05-TRAÇÃO",     "06-ESPECIAL", "07-COLEÇÃO"};
  // The lower limit matters for a field never filled: espVeic starts at 0, which would otherwise
  // read before the table and instead gives "0NÃO DEFINIDA".
  if (espVeic >= 1 && espVeic <= 7) return kEspecies[espVeic - 1];
  return std::to_string(espVeic) + kNaoDefinida;
}

std::string TipoVeiculoDescricao(int tpVeic) {
  static const char* const kTipos[] = {"01-BICICLETA",
                                       "02-CICLOMOTOR",
                                       "03-MOTONETA",
                                       "04-MOTOCICLETA",
                                       "05-TRICICLO",
                                       "06-AUTOMÓVEL",
                                       "07-MICROONIBUS",
                                       "08-ONIBUS",
                                       "09-BONDE",
                                       "10-REBOQUE",
                                       "11-SEMI-REBOQUE",
                                       "12-CHARRETE",
                                       "13-CAMIONETA",
                                       "14-CAMINHÃO",
                                       "15-CARROÇA",
                                       "16-CARRO DE MÃO",
                                       "17-CAMINHÃO TRATOR",
                                       "18-TRATOR DE RODAS",
                                       "19-TRATOR DE ESTEIRAS",
                                       "20-TRATOR MISTO",
                                       "21-QUADRICICLO",
                                       "22-CHASSI/PLATAFORMA",
                                       "23-CAMINHONETE",
                                       "24-SIDE-CAR",
                                       "25-UTILITÁRIO",
                                       "26-MOTOR-CASA"};
  if (tpVeic >= 1 && tpVeic <= 26) return kTipos[tpVeic - 1];
  return std::to_string(tpVeic) + kNaoDefinido;
}

// Covers the same 18 codes as TveicProd::CombDescricao, but with shorter, accented wording and
// another fallback: "19" gives "19NÃO DEFINIDO" here and plain "19" there. A new fuel code has to
// go into both tables.
std::string CombustivelVeiculoDescricao(const std::string& tpComb) {
  static const char* const kCombustiveis[] = {"01-ÁLCOOL",
                                              "02-GASOLINA",
                                              "03-DIESEL",
                                              "04-GASOGÊNIO",
                                              "05-GÁS METANO",
                                              "06-ELETRICO/F INTERNA",
                                              "07-ELETRICO/F EXTERNA",
                                              "08-GASOLINA/GNC",
                                              "09-ÁLCOOL/GNC",
                                              "10-DIESEL / GNC",
                                              "11-VIDE CAMPO OBSERVAÇÃO",
                                              "12-ÁLCOOL/GNV",
                                              "13-GASOLINA/GNV",
                                              "14-DIESEL/GNV",
                                              "15-GÁS NATURAL VEICULAR",
                                              "16-ÁLCOOL/GASOLINA",
                                              "17-GASOLINA/ÁLCOOL/GNV",
                                              "18-GASOLINA/ELÉTRICO"};
  const int codigo = TextoParaInteiro(tpComb);
  if (codigo >= 1 && codigo <= 18) return kCombustiveis[codigo - 1];
  return tpComb + kNaoDefinido;
}

std::string TipoOperacaoDescricao(TpcnTipoOperacao tpOP) {
  switch (tpOP) {
    case TpcnTipoOperacao::toVendaConcessionaria:
      return "1-VENDA CONCESSIONÁRIA";
    case TpcnTipoOperacao::toFaturamentoDireto:
      return "2-FAT. DIRETO CONS. FINAL";
    case TpcnTipoOperacao::toVendaDireta:
      return "3-VENDA DIRETA";
    // The number in the label is the layout's code, not the place in this list: toOutros comes
    // last but prints 0.
    case TpcnTipoOperacao::toOutros:
      return "0-OUTROS";
  }
  return "";
}

std::string TipoArmaDescricao(TpcnTipoArma tpArma) {
  switch (tpArma) {
    case TpcnTipoArma::taUsoPermitido:
      return "0-USO PERMITIDO";
    case TpcnTipoArma::taUsoRestrito:
      return "1-USO RESTRITO";
  }
  return "";
}

std::string ModalidadeFreteDescricao(TpcnModalidadeFrete modFrete, TpcnVersaoDF Versao) {
  // The version changes the wording of codes 0 and 1 alone; any version other than ve400 gets the
  // older labels, and the remaining codes read the same in both.
  const bool v400 = Versao == TpcnVersaoDF::ve400;
  switch (modFrete) {
    case TpcnModalidadeFrete::mfContaEmitente:
      return v400 ? "0 - REMETENTE" : "0 - EMITENTE";
    case TpcnModalidadeFrete::mfContaDestinatario:
      return v400 ? "1 - DESTINATARIO" : "1 - DEST/REM";
    case TpcnModalidadeFrete::mfContaTerceiros:
      return "2 - TERCEIROS";
    case TpcnModalidadeFrete::mfProprioRemetente:
      return "3 - PROP/REMT";
    case TpcnModalidadeFrete::mfProprioDestinatario:
      return "4 - PROP/DEST";
    case TpcnModalidadeFrete::mfSemFrete:
      return "9 - SEM FRETE";
  }
  return "";
}
