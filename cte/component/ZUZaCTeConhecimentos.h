#pragma once
// The CT-e component's collection of documents. A Conhecimento holds one transport document of
// any of the three models (TCTe with its writer and reader), its XML texts (always UTF-8 under
// the UTF-8 declaration), the file it came from or went to, and the messages of its last
// generation, validation and rule check. TConhecimentos loads documents from a text, file or
// stream that may hold several, bare or in their processed envelopes, and signs, validates and
// saves them.
//
// Sound forms of what a careless collection gets wrong:
// - the kind of each document is decided by its own closing tag, so a CT-e OS in a text does not
//   drop the CT-e beside it; an envelope is taken with a document only when it opened before it;
// - a text is decoded once, by the XML parser of the reader (no chain of entity replacements);
// - a load that added nothing returns false, and a document the reader refuses adds nothing;
// - the element signed and validated is the document's own model's, and the certificate owner's
//   check runs whenever our certificate signs, hook or no hook;
// - a file name given to the collection's GravarXML is refused when more than one document is
//   loaded, instead of each document overwriting the last.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cte/model/pcteCTe.h"
#include "cte/model/pcteCTeR.h"
#include "cte/model/pcteCTeW.h"

namespace cte {

class TZUZaCTe;
class TConfiguracoesCTe;
class TConhecimentos;

class Conhecimento {
 public:
  explicit Conhecimento(TConhecimentos& Colecao);
  ~Conhecimento();
  Conhecimento(const Conhecimento&) = delete;
  Conhecimento& operator=(const Conhecimento&) = delete;

  TCTe& CTe() { return *FCTe; }
  const TCTe& CTe() const { return *FCTe; }

  // Writes the document with the component's writer options; the text becomes XMLOriginal and
  // the writer's alerts Alertas (one per line).
  std::string GerarXML();
  // Generates, signs (the element of the document's model, after the certificate owner's check),
  // adds the QR code and, when the settings ask for it, saves the signed file.
  void Assinar();
  // Schema validation of the document and, for the documents that carry one, its modal part;
  // raises RORIvUDuRezuzavev with ErroValidacao (or ErroValidacaoCompleto with ExibirErroSchema).
  void Validar();
  // The signature of the signed text; false with ErroValidacao, never raises for a bad one.
  bool VerificarAssinatura();
  // The local rules 502, 897, 252, 503 and 226; ErroRegrasdeNegocios holds their text.
  bool ValidarRegrasdeNegocios();
  // Reads one document (bare or in its envelope) into CTe; the reader's error propagates and
  // leaves the item as it was.
  bool LerXML(const std::string& AXML);
  // Full path under which GravarXML saves: NomeArquivo (its own folder, else PathArquivo, else
  // the component's CT-e folder) or "<key>-cte.xml"; raises "ID Inválido. Impossível Salvar XML"
  // without a key.
  std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = "",
                                          const std::string& PathArquivo = "");
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  bool GravarStream(std::string& AStream);
  // The INI form (ZUZaCTeIni.h): the document as INI text, and the document filled from INI
  // text or an INI file and written again as XML. Neither changes the component's settings.
  std::string GerarCTeIni() const;
  bool LerArqIni(const std::string& AIniString);
  // The DACTE of this document on the component's DACTE ("Componente DACTE não associado."
  // without one).
  void Imprimir();
  void ImprimirPDF();
  // Mails the XML ("<key>-cte.xml") and, with EnviaPDF, the DACTE PDF the export wrote; a PDF
  // asked for and not written stops the mail ("Falha ao gerar o PDF do DACTE."), as does a
  // missing e-mail component ("Componente VUDiDezu não associado") or DACTE.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr, bool EnviaPDF = true,
                   const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr,
                   const std::vector<std::string>* sReplyTo = nullptr);

  const std::string& XMLOriginal() const { return FXMLOriginal; }
  void SetXMLOriginal(const std::string& AValue);
  // Signs the document first when it has no signed text yet.
  const std::string& XMLAssinado();
  const std::string& NomeArq() const { return FNomeArq; }
  void SetNomeArq(const std::string& AValue) { FNomeArq = AValue; }
  // A PDF file name kept for the caller: nothing here sets or reads it.
  const std::string& NomeArqPDF() const { return FNomeArqPDF; }
  void SetNomeArqPDF(const std::string& AValue) { FNomeArqPDF = AValue; }
  std::string NumID() const;
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;
  int cStat() const { return FCTe->procCTe.cStat; }
  const std::string& Msg() const { return FCTe->procCTe.xMotivo; }
  const std::string& Alertas() const { return FAlertas; }
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

 private:
  TZUZaCTe& Componente() const;
  TConfiguracoesCTe& Configuracoes() const;
  // CTe, CTeOS or GTVe by the document's own model.
  std::string ElementoDoModelo() const;
  [[noreturn]] void FalhaValidacao(const std::string& Inicio, const std::string& Detalhe);

  TConhecimentos& FColecao;
  std::unique_ptr<TCTe> FCTe;
  std::unique_ptr<TCTeW> FCTeW;
  std::unique_ptr<TCTeR> FCTeR;
  std::string FXMLOriginal, FXMLAssinado, FNomeArq, FNomeArqPDF, FAlertas;
  std::string FErroValidacao, FErroValidacaoCompleto, FErroRegrasdeNegocios;
};

class TConhecimentos {
 public:
  explicit TConhecimentos(TZUZaCTe* AOwner);
  TConhecimentos(const TConhecimentos&) = delete;
  TConhecimentos& operator=(const TConhecimentos&) = delete;

  TZUZaCTe& ZUZaCTe() const { return *FZUZaCTe; }
  Conhecimento& Add();
  Conhecimento& Items(int Index) { return *FItens.at(static_cast<std::size_t>(Index)); }
  Conhecimento& operator[](int Index) { return Items(Index); }
  int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }

  void GerarCTe();
  void Assinar();
  void Validar();
  // Every item's check; Erros collects the failures, "Nenhum CTe carregado" without items.
  bool VerificarAssinatura(std::string& Erros);
  bool ValidarRegrasdeNegocios(std::string& Erros);

  // Append the documents of the text (file, stream bytes) after those already loaded; true when
  // this call added at least one. With AGerarCTe each is written again by the writer.
  bool LoadFromString(const std::string& AXMLString, bool AGerarCTe = false);
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe = false);
  bool LoadFromStream(const std::string& AStream, bool AGerarCTe = false);
  // Saves every item under its own name in the folder of PathNomeArquivo; a file name in it is
  // taken only when one document is loaded.
  bool GravarXML(const std::string& PathNomeArquivo = "");
  // The first document's INI text (empty without documents); a new document from INI text or
  // file, which a failed read takes out again.
  std::string GerarIni() const;
  bool LoadFromIni(const std::string& AIniString);
  // Every loaded document on the component's DACTE.
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(std::ostream& AStream);

 private:
  TZUZaCTe* FZUZaCTe;
  std::vector<std::unique_ptr<Conhecimento>> FItens;
};

}  // namespace cte
