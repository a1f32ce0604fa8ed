#pragma once
// TNFeR: reads the XML text of one NF-e or NFC-e (root NFe, or the authorised-invoice file nfeProc
// that wraps it with its protocol) into the document model TNFe, layouts 2.00, 3.10 and 4.00. It
// scans the text with TLeitor (no XML parser, so no DTD, entity or network access ever happens)
// and is lenient: absent groups keep the defaults of a new document, absent tags give empty
// values and unknown codes the first value of their table. A text with comments, CDATA
// sections, processing instructions or a DOCTYPE is first rewritten as XML reads it (comments,
// instructions and the DOCTYPE gone, CDATA as escaped text), so that every "<" left opens a tag
// and no markup hidden in a text is ever taken for an element. The note-level groups are looked
// up outside the item area (from the first "<det nItem=" to "<total"), the items inside it
// only; a note whose items are not all within that area, or not written "<det nItem=", is
// refused rather than half-read.
//
// Groups and fields are found the way TLeitor's text searches find them. For a plainly marked-up
// text (the usual case) they are found in an index of its elements built once per read, which
// gives the same results; any other text (unbalanced tags, tags inside CDATA, CR LF in the item
// area, a group nested in one of its own name...) is searched with TLeitor itself. A TNFeR keeps
// that index and the items of the note it last filled for its next read: reuse one TNFeR for
// many notes, and never share it between threads.
//
// Every read starts from a fresh document: nothing of an earlier read survives, so a note read
// without a protocol never carries one from before. The protocol taken is the first protNFe whose
// chNFe is the note's own key; procNFe.protocoloDeOutraChave says the text held another, and
// procNFe.digValDivergente that the protocol's digVal is not the note's DigestValue. tpAmb,
// absent or unknown, reads as production with tpAmbInformado false (Ide and procNFe). The note is
// replaced only when the whole read succeeds; on any error it is left exactly as it was.
//
// Raises ENFeRException with "Não encontrei o atributo: Id" or "Não encontrei o atributo: versao"
// when infNFe lacks them, and with the text reader's message ("Tag <dEmi> com conteúdo
// inválido. ...") or "'x' não é um valor inteiro válido." for a malformed date, integer, item
// number, retTransp cMunFG or forDia dia. Raises ENFeRException with "... : a NF-e não pode ser
// lida." for an unterminated CDATA section, processing instruction or DOCTYPE, a "<" in an
// attribute value, an item the reader would not find where it is, and an item outside the area.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/xml/pcnLeitor.h"
#include "nfe/model/pcnNFe.h"

class ENFeRException : public std::runtime_error {
 public:
  explicit ENFeRException(const std::string& msg) : std::runtime_error(msg) {}
};

class TNFeR {
 public:
  // Binds the note to fill (not owned).
  explicit TNFeR(TNFe& AOwner);
  ~TNFeR();
  TNFeR(const TNFeR&) = delete;
  TNFeR& operator=(const TNFeR&) = delete;

  TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TNFe& NFe;

  // Reads Leitor.Arquivo into NFe; true, or an exception (see above). Leitor.Arquivo holds the
  // whole text again afterwards.
  bool LerXml();

  struct TIndice;

 private:
  std::unique_ptr<TIndice> FIndice;  // the element index, kept between reads for its memory
  // Items of the note's previous reads, given fresh to the next: a large note's items are most
  // of its memory, and taking it anew from the system at every read costs more than reading.
  std::vector<std::unique_ptr<TDetCollectionItem>> FItensLivres;
};
