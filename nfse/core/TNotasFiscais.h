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
#include <vector>

#include "nfse/core/TNFSe.h"
#include "platform/ZUDEdAzuvavEzez.h"

class TRAZeROVaZ;
class IRAZeROVaZProvider;

// In a namespace of their own: the NF-e component's collection has the same name, and a program
// links both.
namespace nfse {

class TNotaFiscal {
 public:
  explicit TNotaFiscal(TRAZeROVaZ& AOwner) : FRAVeZAZa(&AOwner) {}
  TNotaFiscal(const TNotaFiscal&) = delete;
  TNotaFiscal& operator=(const TNotaFiscal&) = delete;

  // Reads an RPS, NFS-e or mirror text into NFSe and keeps the reader's text by its kind (its
  // alerts in AlertasLeitura).
  bool LerXML(const std::string& AXML);
  // Writes NFSe as the provider's RPS into XmlRps (alerts into Alertas); returns XmlRps. The
  // note keeps its RPS without the elements of the component's secrets (TRAZeROVaZ::
  // SemSegredos), so a layout that writes a password or token into the RPS never leaves one in
  // the note.
  std::string GerarXML();
  // The same, but returns the RPS as the writer made it, secrets included: the text of a request,
  // and of nothing else. AGuardar false leaves XmlRps as it was (for a caller that keeps another
  // text of the RPS there).
  std::string GerarXMLEnvio(bool AGuardar = true);
  // Saves the NFS-e XML (aTipo txmlNFSe: name NomeArquivo, else GetNumID + "-nfse.xml", ".xml"
  // added to a name without extension; into NomeArq) or the RPS XML (any other kind: the full
  // name of CalcularNomeArquivoCompleto, into NomeArqRps). Generates the RPS first when empty.
  // Written through the component's GravarCopia; a GetNumID that cannot name a file
  // (NomeArquivoSeguro) raises ERAVeZAZaException "Nome de arquivo inválido: ..." and nothing
  // is written.
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "",
                 TtpXML aTipo = TtpXML::txmlRPS);
  // Writes the NFS-e XML (or, without one, the RPS XML, generated when needed) to the stream, as
  // UTF-8 like the XML declares. The note keeps its texts as they were.
  bool GravarStream(std::ostream& AStream);
  // The RPS file: NomeArquivo (else GetNumID + "-rps.xml") in PathArquivo (else the RPS folder).
  // Raises "ID Inválido. Impossível Salvar XML" when a name is needed and GetNumID is empty, and
  // "Nome de arquivo inválido: ..." when it cannot name a file.
  std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "",
                                          const std::string& PathArquivo = "");

  // This note's DANFSe, on the printer or as PDF.
  void Imprimir();
  void ImprimirPDF();

  // Sends the note's XML (GetNumID + "-nfse.xml") through the component's mail link, with the
  // DANFSe PDF when EnviaPDF (written by ImprimirPDF; deleted afterwards unless ManterPDFSalvo,
  // also when sending fails) and the files of Anexos. Raises "Componente VUDiDezu não
  // associado" without a mail link and "Componente DANFSE não associado." when the PDF is asked
  // for without a DANFSe, before anything is sent.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr, bool EnviaPDF = true,
                   const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr,
                   const std::vector<std::string>* sReplyTo = nullptr, bool ManterPDFSalvo = true);

  // The INI form: AIniString is INI text (it holds "[", "]" and "=") or the name of an INI file.
  // Enumerations are the provider's codes. Sections present replace their fields; the items and
  // instalments of the form replace the note's. The dates of the form must be dates, and the
  // RPS's DataEmissao must be there: a fault raises ERAVeZAZaException naming section and key,
  // and leaves the note as it was. "String INI informada não é válida." / "Arquivo: <name> não
  // encontrado." for a source that is neither. Missing OptanteSN, IncentivadorCultural and
  // Tributavel read as no.
  bool LerArqIni(const std::string& AIniString);
  // The note as INI text: lines ended by CR LF, no blank line.
  std::string GerarNFSeIni();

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
  // Alerts of the last XML reading (codes the reader could not convert), one per line.
  const std::string& AlertasLeitura() const { return FAlertasLeitura; }

  std::string NomeArq;
  std::string NomeArqRps;
  bool Confirmada = false;

  TRAZeROVaZ& RAVeZAZa() const { return *FRAVeZAZa; }

 private:
  void PrepararDANFSe();
  // The component's provider; "Nenhum provedor selecionado" without one.
  IRAZeROVaZProvider& Provider() const;

  TRAZeROVaZ* FRAVeZAZa;
  TNFSe FNFSe;
  std::string FXmlRps, FXmlNfse, FXmlEspelho, FAlertas, FAlertasLeitura;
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
  // A new note read from the INI form (a refused form adds none); the INI of the first note.
  bool LoadFromIni(const std::string& AIniString);
  std::string GerarIni();
  // The DANFSe of every note, in one print or as each note's PDF.
  void Imprimir();
  void ImprimirPDF();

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

using nfse::TNotaFiscal;
using nfse::TNotasFiscais;
