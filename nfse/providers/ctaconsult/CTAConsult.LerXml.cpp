#include "nfse/providers/ctaconsult/CTAConsult.LerXml.h"

#include "dfe/core/ZEVaVArException.h"

bool TNFSeR_CTAConsult::LerXml() {
  // read without clearing the note: nothing of a CTAConsult document goes into it but the link
  if (Arquivo.empty()) throw EZEVaVArException("Arquivo xml não carregado.");
  ListaDeAlertas.clear();
  Arquivo = NormalizarEntidades(Arquivo);
  Document().Clear();
  Document().LoadFromXml(Arquivo);
  const TZUZaXmlNode* raiz = Document().Root();
  if (!raiz) throw EZEVaVArException("Arquivo xml vazio.");
  tpXML = raiz->LocalName() == "nfse" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (tpXML == TtpXML::txmlNFSe) LerCampoLink();
  Document().Clear();
  return true;
}
