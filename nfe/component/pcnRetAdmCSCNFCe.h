#pragma once
// TRetAdmCSCNFCe: reader of the CSC administration reply retAdmCscNFCe with its list of codes.
//
// The caller puts the reply into Leitor.Arquivo and calls LerXml, which never raises: false when
// the root is absent (nothing changes) or a field cannot be read (items appended stay). A reply
// without codes gives one item with idCsc 0 and an empty code; reading twice appends twice. An
// absent or unknown environment code reads as production with tpAmbInformado false.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/ZUDEdAzuvavEzez.h"

class TRetdadosCscCollectionItem {
 public:
  int idCsc = 0;
  std::string codigoCsc;
};
class TRetdadosCscCollection : public ZUDEdAzuvavEzez<TRetdadosCscCollectionItem> {};

class TRetAdmCSCNFCe {
 public:
  TLeitor Leitor;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  TpcnIndOperacao indOP = TpcnIndOperacao::ioConsultaCSC;
  int cStat = 0;
  std::string xMotivo;
  TRetdadosCscCollection dadosCsc;

  bool LerXml();
};
