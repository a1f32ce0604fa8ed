#pragma once
// The component's notes: each TNotaFiscal pairs one TNFSe with its XML texts (the RPS sent, the
// NFS-e returned, the mirror some providers return) and turns the model into XML and back
// through the component's current provider. The list owns its notes.
//
// Without a provider, LerXML and GerarXML raise ERAVeZAZaException "Nenhum provedor
// selecionado"; printing without a linked DANFSe raises "Componente DANFSE não associado.".

#include <memory>
#include <string>

#include "nfse/core/TNFSe.h"
#include "platform/ZUDEdAzuvavEzez.h"

class TRAZeROVaZ;

class TNotaFiscal {
 public:
  explicit TNotaFiscal(TRAZeROVaZ& AOwner) : FRAVeZAZa(&AOwner) {}
  TNotaFiscal(const TNotaFiscal&) = delete;
  TNotaFiscal& operator=(const TNotaFiscal&) = delete;

  // Reads an RPS, NFS-e or mirror text into NFSe and keeps the reader's text by its kind.
  bool LerXML(const std::string& AXML);
  // Writes NFSe as the provider's RPS into XmlRps (alerts into Alertas); returns XmlRps.
  std::string GerarXML();
  // This note's DANFSe, on the printer or as PDF.
  void Imprimir();
  void ImprimirPDF();

  TNFSe& NFSe() { return FNFSe; }
  const TNFSe& NFSe() const { return FNFSe; }
  const std::string& XmlRps() const { return FXmlRps; }
  void SetXmlRps(const std::string& AValue) { FXmlRps = AValue; }
  const std::string& XmlNfse() const { return FXmlNfse; }
  // Reads the text into NFSe first (LerXML), then keeps it as given.
  void SetXmlNfse(const std::string& AValue);
  const std::string& XmlEspelho() const { return FXmlEspelho; }
  void SetXmlEspelho(const std::string& AValue) { FXmlEspelho = AValue; }
  const std::string& Alertas() const { return FAlertas; }

  std::string NomeArq;
  std::string NomeArqRps;
  bool Confirmada = false;

  TRAZeROVaZ& RAVeZAZa() const { return *FRAVeZAZa; }

 private:
  void PrepararDANFSe();

  TRAZeROVaZ* FRAVeZAZa;
  TNFSe FNFSe;
  std::string FXmlRps, FXmlNfse, FXmlEspelho, FAlertas;
};

class TNotasFiscais : public ZUDEdAzuvavEzez<TNotaFiscal> {
 public:
  explicit TNotasFiscais(TRAZeROVaZ& AOwner) : FRAVeZAZa(&AOwner) {}

  // A new empty note of this component, appended.
  TNotaFiscal& New() { return ZUDEdAzuvavEzez<TNotaFiscal>::New(*FRAVeZAZa); }
  // The list takes the note; its index.
  int Add(std::unique_ptr<TNotaFiscal> ANota) {
    ZUDEdAzuvavEzez<TNotaFiscal>::Add(std::move(ANota));
    return Count() - 1;
  }
  // Generates the RPS XML of every note.
  void GerarNFSe();

  TRAZeROVaZ& RAVeZAZa() const { return *FRAVeZAZa; }
  std::string NumeroLote;
  bool Transacao = false;
  std::string XMLLoteOriginal;
  std::string XMLLoteAssinado;

 private:
  TRAZeROVaZ* FRAVeZAZa;
};
