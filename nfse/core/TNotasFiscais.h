#pragma once
// The component's notes: each TNotaFiscal pairs one TNFSe with its XML texts (the RPS sent, the
// NFS-e returned, the mirror some providers return) and turns the model into XML and back
// through the component's current provider. The list owns its notes.
//
// Without a provider, LerXML and GerarXML raise ERAVeZAZaException "Nenhum provedor
// selecionado"; printing without a linked DANFSe raises "Componente DANFSE não associado.".

#include <memory>
#include <optional>
#include <ostream>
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
  // Saves the NFS-e XML (aTipo txmlNFSe: name NomeArquivo, else GetNumID + "-nfse.xml", ".xml"
  // added to a name without extension; into NomeArq) or the RPS XML (any other kind: the full
  // name of CalcularNomeArquivoCompleto, into NomeArqRps). Generates the RPS first when empty.
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "",
                 TtpXML aTipo = TtpXML::txmlRPS);
  // Writes the NFS-e XML (or, without one, the RPS XML, generated when needed) to the stream, as
  // UTF-8 like the XML declares. The note keeps its texts as they were.
  bool GravarStream(std::ostream& AStream);
  // The RPS file: NomeArquivo (else GetNumID + "-rps.xml") in PathArquivo (else the RPS folder).
  // Raises "ID Inválido. Impossível Salvar XML" when a name is needed and GetNumID is empty.
  std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "",
                                          const std::string& PathArquivo = "");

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

// In a namespace of its own: the NF-e model has a class of the same name, and both live in the
// main program.
namespace nfse {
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

  // The note of that RPS: number (leading zeros aside), and the series and type when given,
  // compared as texts, so "12A" is not 0 and series A is not series B. The list keeps its order.
  TNotaFiscal* FindByRps(const std::string& ANumRPS, const std::string& ASerie = "",
                         std::optional<TTipoRPS> ATipo = std::nullopt);
  // The note of that NFS-e number (leading zeros aside); the list keeps its order.
  TNotaFiscal* FindByNFSe(const std::string& ANumNFSe);

  // One new note read from the whole text (RPS or NFS-e); its RPS XML generated when asked.
  // True when the list is not empty. A read that raises leaves the new note in the list.
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFSe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarNFSe = false);
  // The file's note; its path into NomeArqRps ("-rps.xml" in the name) or NomeArq.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe = false);
  // Every note of a batch (a file name or the XML itself): each <CompNfse>...</CompNfse> (or
  // the first of the other note elements the text holds) is loaded as one note. False when the
  // text holds none.
  bool LoadFromLoteNfse(const std::string& CaminhoArquivo);
  // GravarXML(txmlNFSe) of every note under the file name and folder of PathNomeArquivo; stops
  // at the first failure.
  bool GravarXML(const std::string& PathNomeArquivo = "");
  std::string GetNamePath() const { return "NotaFiscal"; }

  TRAZeROVaZ& RAVeZAZa() const { return *FRAVeZAZa; }
  std::string NumeroLote;
  bool Transacao = false;
  std::string XMLLoteOriginal;
  std::string XMLLoteAssinado;

 private:
  TRAZeROVaZ* FRAVeZAZa;
};
}  // namespace nfse
using nfse::TNotasFiscais;
