/*
 * Keeps the wording in one place as inline constexpr arrays, so the units that include it share a
 * single definition of each text and need no source file for them. The only function turns a time
 * of day into text and keeps no state. The texts are Portuguese with accents, so the file's
 * encoding is part of what the reader of an alert sees.
 */
#pragma once
// The messages and field descriptions the CT-e writer's units share (the descriptions show only
// inside alert lines), and the time text of the delivery fields.

#include <cstdio>
#include <string>

#include "platform/DateTime.h"

namespace cte::pcteCTeW {

inline constexpr char kInvalido[] = "Conteúdo inválido";
inline constexpr char kNenhumValor[] = "Nenhum valor informado";
inline constexpr char kTamanhoMaior[] = "Tamanho maior que o máximo permitido";
// The trailing space is deliberate: the text ends where the limit is to be appended, giving for
// example "Máximo 10".
inline constexpr char kMaximo[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

inline constexpr char kDscCUF[] = "Código da UF do emitente do CT-e";
inline constexpr char kDscDhEmi[] = "Data e hora de emissão do CT-e";
inline constexpr char kDscDhCont[] = "Data e Hora da entrada em contingência";
inline constexpr char kDscRefCTe[] = "Chave de acesso do CT-e referenciado";
inline constexpr char kDscCMunEnv[] = "Código do Município de envio do CT-e";
inline constexpr char kDscUFEnv[] = "Sigla da UF de envio do CT-e";
inline constexpr char kDscCMunIni[] = "Código do Município do início da prestação";
inline constexpr char kDscUFIni[] = "UF do início da prestação";
inline constexpr char kDscCMunFim[] = "Código do Município do término da prestação";
inline constexpr char kDscUFFim[] = "UF do término da prestação";
inline constexpr char kDscIndIEToma[] = "Indicador do papel do tomador na prestação do serviço";
inline constexpr char kDscTpPer[] = "Tipo de data/período programado para entrega";
inline constexpr char kDscTpHor[] = "Tipo de hora";
inline constexpr char kDscXCampo[] = "Identificação do campo";

// These descriptions name no party, so the same text can serve any group that has such a field;
// the alert has to show by other means which one it concerns.
inline constexpr char kDscCNPJ[] = "CNPJ";
inline constexpr char kDscIE[] = "Inscrição Estadual";
inline constexpr char kDscISUF[] = "Inscrição na SUFRAMA";
inline constexpr char kDscXNome[] = "Razão Social ou Nome";
inline constexpr char kDscXFant[] = "Nome fantasia";
inline constexpr char kDscFone[] = "Telefone";
inline constexpr char kDscEmail[] = "Endereço de email";
inline constexpr char kDscXLgr[] = "Logradouro";
inline constexpr char kDscNro[] = "Número";
inline constexpr char kDscXCpl[] = "Complemento";
inline constexpr char kDscXBairro[] = "Bairro";
inline constexpr char kDscCMun[] = "Código do Município";
inline constexpr char kDscXMun[] = "Nome do Município";
inline constexpr char kDscCEP[] = "CEP";
inline constexpr char kDscUF[] = "Sigla da UF";

inline constexpr char kDscCST[] = "Classificação Tributária do serviço";
inline constexpr char kDscVBC[] = "Valor da BC do ICMS";
inline constexpr char kDscPICMS[] = "Alíquota do ICMS";
inline constexpr char kDscVICMS[] = "Valor do ICMS";
inline constexpr char kDscPRedBC[] = "Percentual de redução da BC";
inline constexpr char kDscVCred[] = "Valor do Crédito outorgado/presumido";

inline constexpr char kDscChaveNFe[] = "Chave de acesso das NF-e referenciadas";
inline constexpr char kDscChaveCTe[] = "Chave de acesso do CT-e";
// Same wording as kDscISUF, so the description alone does not tell the two fields apart in an
// alert.
inline constexpr char kDscPIN[] = "Inscrição na SUFRAMA";
inline constexpr char kDscRNTRC[] = "RNTRC";

// hh:mm:ss of the time of day, whatever the date part (zero when only a time was given).
inline std::string HoraParaTexto(const TDateTime& Hora) {
  int h = 0, m = 0, s = 0, ms = 0;
  // The milliseconds are decoded but not printed, so the time is cut and not rounded: 08:05:09.900
  // gives 08:05:09.
  Hora.DecodeTime(h, m, s, ms);
  char buf[16];
  // Two-digit padding keeps the width at eight characters, nine with the terminator, well within
  // the buffer.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  // The return type makes a std::string copy of buf, so nothing points to the local array after
  // the call.
  return buf;
}

}  // namespace cte::pcteCTeW
