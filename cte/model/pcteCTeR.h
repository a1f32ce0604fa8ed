#pragma once
// TCTeR: reads the XML text of one transport document into the document model TCTe: a CT-e
// (model 57), CT-e OS (67) or GTV-e (64) in layout 2.00, 3.00 or 4.00, bare or inside its
// processed file (cteProc, cteOSProc, GTVeProc) or any other XML that holds it.
//
// The text is read by the light reader (platform/xml/XmlRapido.h, a wide reading) where it takes
// it, without a tree, and otherwise parsed by the document layer's hardened parser (no DTD, no
// entities of its own, no network), whose tree is the referee: both give the reader exactly the
// elements, texts and attributes XML defines, so a comment, processing instruction or CDATA
// section never moves a value from one element to another, and every text reads the same either
// way (the differential tests and the fuzz target compare the two). The
// document is the first CTe, CTeOS or GTVe element (any namespace, at any depth) that holds an
// infCte; every group is then taken only where the layout of the document's version places it,
// as a child of its own parent (the modal groups inside infCTeNorm/infModal, the insurance items
// and the documents group directly in infCTeNorm, a container's documents in its detCont...), and
// every field as a child element of its group. Element names are compared exactly, namespaces
// not at all. infCTeSupl and the signature are the document element's own; the protocol is the
// first protCTe beside the document element (in its envelope) whose chCTe is the document's key.
//
// Lenient where the text is sound XML: an absent group or field gives the defaults of a new
// document (empty text, 0, no date, the first value of an enumeration; an unknown code also gives
// the first value; without an Entrega group the delivery selectors are tdNaoInformado and
// thNaoInformado). Every read starts from a new document, and the document bound to the reader
// is replaced only when the whole read succeeds; on an error it is left exactly as it was. Of
// procCTe only the protocol fields are document content: the processed-file builder's inputs
// (paths, texts, Versao) are left as they were.
//
// Raises ECTeRException with "Não encontrei o atributo: Id" when there is no document with an
// infCte whose Id holds a digit, "Não encontrei o atributo: versao" when its versao is not a
// number, the document layer's parser message ("Erro ao ler o XML: ...") for a text that is not
// well-formed XML (a text cut short among them), and "Tag <TAG> com conteúdo inválido. <text>"
// (the tag in capitals, as the document layer's reader writes it) for an integer, date, date-time
// or time of day (the one form hh:mm:ss, whatever the locale) that is not one, and for a cUnid
// of infQ that is not one of 00 to 05.

#include <string>

#include "cte/model/pcteCTe.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/ZUZaUtil.h"

namespace cte {

class ECTeRException : public EZUZaException {
 public:
  explicit ECTeRException(const std::string& msg) : EZUZaException(msg) {}
};

class TCTeR {
 public:
  // Binds the document to fill (not owned).
  explicit TCTeR(TCTe& AOwner) : CTe(AOwner) {}
  TCTeR(const TCTeR&) = delete;
  TCTeR& operator=(const TCTeR&) = delete;

  TLeitor Leitor;  // Leitor.Arquivo holds the text to read; the reader leaves it as it was
  TCTe& CTe;
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;  // the layout of the last successful read
  // The referee's way: through libxml2's tree even where the light reader takes the text.
  bool SempreArvore = false;
  // Whether the last successful read took the light reading.
  bool LeituraLeve = false;

  // Reads Leitor.Arquivo into CTe; true, or an exception (see above).
  bool LerXml();
};

}  // namespace cte
