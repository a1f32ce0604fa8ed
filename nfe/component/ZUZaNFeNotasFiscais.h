#pragma once
// The notes an NF-e component works on. A NotaFiscal holds one NF-e (model 55) or NFC-e (65):
// its document model, the XML as last generated or loaded, the signed XML, the file it was
// loaded from or saved to, and the texts of its last generation alerts, validation and business
// rule check. It generates its XML through the NF-e writer, signs it with the component's
// certificate (an NFC-e also gets its QR code, keeping the signature valid), validates it
// against the official schema, verifies its signature, reads XML back into the model and saves
// itself. TNotasFiscais owns the notes and loads one or several documents (NFe, or the
// authorised nfeProc) from a file, a stream or a text.
//
// Promises:
// - Loading splits the text with the hardened XML parser (no DTD, no entities expanded, no
//   network): an escaped "<" in a field is a character, never a tag. A text that is not
//   well-formed adds no note at all. Every load and read answers what really happened: false when
//   nothing was read, also when the collection already held notes.
// - GerarXML raises DEVUrIDeZiruzivez when the writer reports alerts (they are in Alertas).
// - Whenever our certificate signs, the issuer's CNPJ must belong to the certificate's company:
//   also with an AntesDeAssinar handler that leaves the text to us. A handler that signs the
//   text itself (an outside signer) is not checked.
// - Saving writes the whole file or raises "Erro ao salvar." (through the component).
// Not thread-safe: one thread at a time, the component's.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "nfe/model/pcnNFe.h"
#include "platform/ZUDEdAzuvavEzez.h"

class TZUZaNFe;
class TNotasFiscais;
class TNFeW;
class TNFeR;
class TConfiguracoesNFe;

class NotaFiscal {
 public:
  explicit NotaFiscal(TNotasFiscais& Collection);
  ~NotaFiscal();
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFe& NFe() { return *FNFe; }
  const TNFe& NFe() const { return *FNFe; }

  // Generates the XML from the model into XMLOriginal and returns it.
  std::string GerarXML();
  // The pipe-separated TXT form of the note, generated as GerarXML generates (XMLOriginal and
  // Alertas set too); raises as GerarXML does, "Erro ao gerar o TXT da nota: ...".
  std::string GerarTXT();
  // Generates, signs and (NFC-e) adds the QR code; saves the signed file when asked.
  void Assinar();
  // Schema validation; raises DEVUrIDeZiruzivez with ErroValidacao (or ErroValidacaoCompleto
  // when ExibirErroSchema is on).
  void Validar();
  bool VerificarAssinatura();
  // The local business rules; ErroRegrasdeNegocios holds their text (empty when they passed).
  bool ValidarRegrasdeNegocios();
  // Reads an NFe or nfeProc text into the model; false (note unchanged) when it cannot be read.
  bool LerXML(const std::string& AXML);
  // The INI form: fills this note from INI text (never taken for a file name) or from a file,
  // then generates its XML. Lists are appended to. Raises ENFeIniException on a bad text.
  bool LerArqIni(const std::string& AIniString);
  bool LerArqIniArquivo(const std::string& CaminhoArquivo);
  // The note as INI text; raises DEVUrIDeZiruzivez when its Id is not a valid access key.
  std::string GerarNFeIni() const;
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  bool GravarTXT(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  // The stream is emptied and receives the UTF-8 XML with its declaration.
  bool GravarStream(std::string& AStream);
  // Raises DEVUrIDeZiruzivez "ID Inválido. Impossível Salvar XML" when a default name is needed
  // and the note has no key.
  std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "",
                                          const std::string& PathArquivo = "");
  // Through the component's linked mail component, with the XML attached as NumID-nfe.xml and,
  // with EnviaPDF, the DANFE PDF the linked report writes for this note. Nothing is sent when
  // something is missing: no mail component (DEVUrIDeZiruzivez "Componente VUDiDezu não
  // associado"), EnviaPDF without a DANFE (the printing's "Componente DANFe não associado.") or
  // a DANFE that wrote no PDF.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr, bool EnviaPDF = false,
                   const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr,
                   const std::vector<std::string>* sReplyTo = nullptr);
  // The order without EnviaPDF would turn a copy list into the flag: refused at compile time.
  void EnviarEmail(const std::string&, const std::string&, const std::vector<std::string>*,
                   const std::vector<std::string>*, const std::vector<std::string>* = nullptr,
                   const std::vector<std::string>* = nullptr) = delete;

  const std::string& XML() const { return FXMLOriginal; }
  bool SetXML(const std::string& AValue) { return LerXML(AValue); }
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // Declared UTF-8 text is kept; any other is converted and declared. XMLAssinado follows: the
  // same text when it holds a signature, else empty.
  void SetXMLOriginal(const std::string& AValue);
  // Signs the note first when it holds no signed XML.
  const std::string& XMLAssinado();
  void SetXMLAssinado(const std::string& AValue) { FXMLAssinado = AValue; }

  // The note's DANFE through the component's linked report; without one raises
  // DEVUrIDeZiruzivez "Componente DANFe não associado." (DANFCe for the NFC-e model). The stream
  // form replaces the text with the PDF's bytes.
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);

  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  int cStat() const { return FNFe->procNFe.cStat; }
  const std::string& Msg() const { return FNFe->procNFe.xMotivo; }
  // The 44-digit access key (the digits of the infNFe Id).
  std::string NumID() const;

  const std::string& Alertas() const { return FAlertas; }
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
  const std::string& NomeArq() const { return FNomeArq; }
  void SetNomeArq(const std::string& AValue) { FNomeArq = AValue; }

 private:
  TZUZaNFe& Componente() const;
  TConfiguracoesNFe& Configuracoes() const;
  void ValidarCNPJAoAssinar(const std::string& XML);
  void Gerar(bool TXT);

  TNotasFiscais& FColecao;
  std::unique_ptr<TNFe> FNFe;
  std::unique_ptr<TNFeW> FNFeW;
  std::unique_ptr<TNFeR> FNFeR;
  std::string FXMLAssinado;
  std::string FXMLOriginal;
  std::string FAlertas;
  std::string FErroValidacao;
  std::string FErroValidacaoCompleto;
  std::string FErroRegrasdeNegocios;
  std::string FNomeArq;
};

class TNotasFiscais {
 public:
  explicit TNotasFiscais(TZUZaNFe* AOwner);
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TZUZaNFe& ZUZaNFe() const { return *FZUZaNFe; }

  NotaFiscal& Add();
  NotaFiscal& Insert(int Index);
  NotaFiscal& Items(int Index) { return FItens[Index]; }
  NotaFiscal& operator[](int Index) { return FItens[Index]; }
  int Count() const { return FItens.Count(); }
  void Clear() { FItens.Clear(); }
  void Delete(int Index) { FItens.Delete(Index); }
  std::string GetNamePath() const { return "NotaFiscal"; }
  auto begin() { return FItens.begin(); }
  auto end() { return FItens.end(); }

  void GerarNFe();
  void Assinar();
  // Stops at the first note that fails (it raises).
  void Validar();
  bool VerificarAssinatura(std::string& Erros);
  bool ValidarRegrasdeNegocios(std::string& Erros);

  // True when at least one note was added by this call. A text that is not well-formed XML, or
  // that holds no NFe, nfeProc or procNFe element, adds nothing and gives false.
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFe = false);
  // A new note from INI text or an INI file; a note that could not be read is not kept.
  bool LoadFromIni(const std::string& AIniString);
  bool LoadFromIniFile(const std::string& CaminhoArquivo);
  // The INI text of the first note; empty when there is none.
  std::string GerarIni() const;
  bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
  // Each note added gets the file path as NomeArq; an unreadable file gives false.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
  bool GravarXML(const std::string& APathNomeArquivo = "");
  // One report of every note through the component's linked DANFE; without one raises
  // DEVUrIDeZiruzivez "Componente DANFE não associado.". The stream forms append the PDF.
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  void ImprimirResumidoPDF();
  void ImprimirResumidoPDF(std::string& AStream);
  // One Windows-1252 file under the line "NOTA FISCAL|" + count; false for an empty collection.
  bool GravarTXT(const std::string& APathNomeArquivo = "");

 private:
  TZUZaNFe* FZUZaNFe;
  ZUDEdAzuvavEzez<NotaFiscal> FItens;
};
