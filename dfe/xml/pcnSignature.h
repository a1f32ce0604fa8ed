#pragma once
// TSignature: the four values of the enveloped XML-DSig signature of a document (NF-e, CT-e,
// event) and the writer of its Signature group. An unsigned document carries the group with empty
// values; one read back from a signed XML carries the values read, so writing it again reproduces
// its signature. The signing itself belongs to the DF-e core.
//
// GerarXML never raises for the values; an oversize value is written in full and reported by a
// false result and an alert in the generator's ListaDeAlertas.

#include <string>

#include "dfe/xml/pcnGerador.h"

class TSignature {
 public:
  // Room for a real certificate (an RSA-4096 signer with long names runs to several KB).
  static constexpr int kMaxX509Certificate = 16384;

  TGerador Gerador;  // GerarXML writes into its ArquivoFormatoXML
  std::string URI;   // "#" + Id of the signed element
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;

  void Clear();
  // Copies the four values, not the generator.
  void Assign(const TSignature& Source);
  // Replaces the generator's text (and its alerts) with the group; true when no alert was raised.
  bool GerarXML();
};
