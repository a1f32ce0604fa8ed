#pragma once
// TNFSeRClass: the base of every NFS-e reader (an RPS, NFS-e or mirror text into one TNFSe).
// The provider makes a reader for one note, sets Arquivo, Ambiente and Provedor, calls LerXml
// once and reads tpXML (the kind found) and Arquivo (the text as the reader kept it). The reader
// keeps its provider alive and reaches its configuration and converters through it.
//
// A reader class that does not override LerXml raises EZEVaVArException "<class>.LerXml, não
// implementado".

#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlReader.h"
#include "nfse/core/IRAZeROVaZProvider.h"
#include "nfse/core/TNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"

class TNFSeRClass : public TZUZaXmlReader {
 public:
  TNFSeRClass(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : FpAOwner(std::move(AOwner)), FNFSe(&ANFSe) {}

  virtual std::string NomeClasse() const { return "TNFSeRClass"; }
  bool LerXml() override;

  // The text holds a closing InfNfse element (namespace prefixes and letter case aside): an
  // issued note rather than an RPS.
  static bool ContemInfNfse(const std::string& ATexto);
  // Incoming XML made parseable without changing what it says (DecodificarEntidadesHtml): the
  // XML entities and character references stay as they are (so escaped markup stays text), the
  // HTML 4 names XML lacks ("&ccedil;", "&nbsp;") become their UTF-8 characters, and any other
  // "&" becomes "&amp;". No character is narrowed to a single-byte code page.
  virtual std::string NormalizarEntidades(const std::string& ATexto);
  // "NN.SS" of a service code read from a note: groups below 100 take sub-item 01 (7 ->
  // "07.01"), longer codes keep their first four digits (140101 -> "14.01").
  static std::string FormatarItemServico(const std::string& ACodigo);
  // The note keeps rates in percent: a rate below 1 is a fraction (the ABRASF 1.x layouts write
  // 0.05 for 5 %; no ISS rate is below 1 %) and becomes its percentage, any other stays.
  static TDecimal NormalizarAliquota(const TDecimal& AAliquota);
  // Every rate of a note read (its own, the municipality's, each item's) as a percentage,
  // whatever form its layout and its reader gave it.
  static void NormalizarAliquotas(TNFSe& ANFSe);
  // The description of the service item (the user's table when the provider says so).
  std::string ObterDescricaoServico(const std::string& ACodigo);
  // An item list written into Servico.Discriminacao ("[...]" and "{...}" present) becomes the
  // items of Servico.ItemServico, and the provider's DetalharServico is set.
  void LerItensDaDiscriminacao();
  // NFSe.Link from the first http:// (else https://) address of OutrasInformacoes, else from the
  // provider's link template; nothing when the link is already filled.
  void LerCampoLink();

  // Codes the reader found no value for (the field keeps its value of a new note).
  std::vector<std::string> ListaDeAlertas;

  TNFSe& NFSe() { return *FNFSe; }
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TtpXML tpXML = TtpXML::txmlRPS;
  TZUZaTipoAmbiente Ambiente = TZUZaTipoAmbiente::taProducao;

 protected:
  // Records an alert for a code the converter does not know (the caller keeps its default).
  void AlertarCodigo(const std::string& ATag, const std::string& ACodigo);
  // The first steps of every reader's LerXml: Arquivo made parseable (NormalizarEntidades),
  // tpXML decided, the document parsed and NFSe cleared; the root. Raises "Arquivo xml não
  // carregado." for an empty text, "Arquivo xml vazio." without root, and the parse error.
  const TZUZaXmlNode* AbrirArquivo();
  // The converter's value of the child ANome of ANode when it knows the code; an alert
  // otherwise (the field stays). Nothing when the child is missing.
  template <class E, class F>
  void Converter(E& ACampo, const TZUZaXmlNode* ANode, const std::string& ANome, F AConversor) {
    const TZUZaXmlNode* f = ANode ? ANode->Childrens().FindAnyNs(ANome) : nullptr;
    if (!f) return;
    std::string c = TextoAparado(*f);
    bool ok = false;
    E v = AConversor(ok, c);
    if (ok)
      ACampo = v;
    else if (!c.empty())
      AlertarCodigo(ANome, c);
  }
  static std::string TextoAparado(const TZUZaXmlNode& ANode);

  std::shared_ptr<IRAZeROVaZProvider> FpAOwner;

 private:
  TNFSe* FNFSe;
};
