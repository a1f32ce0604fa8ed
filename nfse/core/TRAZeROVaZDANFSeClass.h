#pragma once
// TRAZeROVaZDANFSeClass: what the NFS-e component and its notes need of a DANFSe report (the
// NFS-e on paper): the link between the two and the two printing operations. A report links to
// at most one component and a component to at most one report; destroying either side clears
// the other's link, so neither is left pointing at a freed object.

#include <string>

#include "nfse/core/TNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"

class TRAZeROVaZ;

class TRAZeROVaZDANFSeClass {
 public:
  TRAZeROVaZDANFSeClass() = default;
  virtual ~TRAZeROVaZDANFSeClass();
  TRAZeROVaZDANFSeClass(const TRAZeROVaZDANFSeClass&) = delete;
  TRAZeROVaZDANFSeClass& operator=(const TRAZeROVaZDANFSeClass&) = delete;

  // The linked component (set through TRAZeROVaZ::SetDANFSE).
  TRAZeROVaZ* RAVeZAZa() const { return FRAVeZAZa; }

  // Prints one note, or every note of the linked component's list when none is given.
  virtual void ImprimirDANFSe(TNFSe* NFSe = nullptr) = 0;
  // The same as PDF; ArquivoPDF names the last file written.
  virtual void ImprimirDANFSePDF(TNFSe* NFSe = nullptr) = 0;

  TnfseProvedor Provedor = TnfseProvedor::proNenhum;
  TnfseSimNao Producao = TnfseSimNao::snNao;
  std::string ArquivoPDF;

 private:
  friend class TRAZeROVaZ;
  TRAZeROVaZ* FRAVeZAZa = nullptr;
};
