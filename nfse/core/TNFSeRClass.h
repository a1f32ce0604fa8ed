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

  TNFSe& NFSe() { return *FNFSe; }
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TtpXML tpXML = TtpXML::txmlRPS;
  TZUZaTipoAmbiente Ambiente = TZUZaTipoAmbiente::taProducao;

 protected:
  std::shared_ptr<IRAZeROVaZProvider> FpAOwner;

 private:
  TNFSe* FNFSe;
};
