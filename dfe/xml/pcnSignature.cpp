/*
 * Writes the Signature group as text from the four stored values and fixed algorithm names.
 * GerarXML first resets the generator's text and alerts, then emits the tags strictly in document
 * order, because each call adds to the same text and shifts the same indentation level.
 */
#include "dfe/xml/pcnSignature.h"

#include "platform/ZUZaUtil.h"

namespace {
constexpr const char* kDSig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
}  // namespace

void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
}

void TSignature::Assign(const TSignature& Source) {
  if (this == &Source) return;
  URI = Source.URI;
  DigestValue = Source.DigestValue;
  SignatureValue = Source.SignatureValue;
  X509Certificate = Source.X509Certificate;
}

bool TSignature::GerarXML() {
  using enum TpcnTipoCampo;
  TGerador& g = Gerador;
  g.ArquivoFormatoXML.clear();
  // Alerts of an earlier call say nothing about this group.
  g.ListaDeAlertas.clear();
  // Empty values must still come out as an opening and a closing tag, which is the form an
  // unsigned document carries.
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  // The self-closing groups rise one level each; these items bring the next line back.
  g.FIgnorarTagIdentacao = std::string("|Reference URI|SignatureMethod|Transform Algorithm=\"") +
                           "http://www.w3.org/TR" + "|/Transforms|/Reference|";
  const std::string dsig = kDSig;

  g.wGrupo("Signature xmlns=\"" + dsig + "\"", "XS01");
  g.wGrupo("SignedInfo", "XS02");
  g.wGrupo(std::string("CanonicalizationMethod Algorithm=\"") + kC14N + "\"/", "XS03");
  g.wGrupo("SignatureMethod Algorithm=\"" + dsig + "rsa-sha1\"/", "XS05");
  // The URI becomes part of the tag text, so it is escaped here.
  g.wGrupo("Reference URI=\"" + CodificarEntidadesXML(URI) + "\"", "XS07");
  g.wGrupo("Transforms", "XS10");
  // Transforms apply in order: the Signature element is taken out before canonicalization, so the
  // digest does not cover its own signature.
  g.wGrupo("Transform Algorithm=\"" + dsig + "enveloped-signature\"/", "SX12");
  g.wGrupo(std::string("Transform Algorithm=\"") + kC14N + "\"/", "SX12");
  g.wGrupo("/Transforms");
  g.wGrupo("DigestMethod Algorithm=\"" + dsig + "sha1\"/", "XS15");
  g.wCampo(tcStr, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
  g.wGrupo("/Reference");
  g.wGrupo("/SignedInfo");
  // An RSA-4096 signature is 512 bytes, or 684 Base64 characters, and so fits in 999.
  g.wCampo(tcStr, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value", false);
  g.wGrupo("KeyInfo", "XS19");
  g.wGrupo("X509Data", "XS20");
  g.wCampo(tcStr, "XS21", "X509Certificate", 0, kMaxX509Certificate, 1, X509Certificate,
           "X509 Certificate", false);
  g.wGrupo("/X509Data");
  g.wGrupo("/KeyInfo");
  g.wGrupo("/Signature");
  return g.ListaDeAlertas.empty();
}
