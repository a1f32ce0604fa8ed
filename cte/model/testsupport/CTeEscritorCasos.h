#pragma once
// The writer's fixture documents and the outside referees of the CT-e XML, shared by the writer's
// tests and the formats that must carry a CT-e whole: one small document per
// model, modal, layout and kind (normal, complement, annulment, substitute), the signer of the
// DF-e core with the test certificate, xmllint with the official 4.00 schemas (document and modal
// part) and xmlsec1, and a line-per-node text of an XML tree for "the same tree" checks.

#include <functional>
#include <string>
#include <vector>

#include "cte/model/pcteCTe.h"
#include "cte/model/pcteCTeW.h"

// A road CT-e (model 57) of layout `versao` issued in São Paulo on 2024-01-15 10:30:00 to carry
// one NF-e to Rio de Janeiro: issuer, sender and addressee, the service value 1234.56 with ICMS
// 00, the cargo and the modal with an RNTRC and one collection order. No QR code, no signature.
void PreencherCTeRodoviario(cte::TCTe& CTe, double versao);

struct TCasoCTe {
  const char* name;
  double versao;
  std::function<void(cte::TCTe&)> preparar;  // applied on top of PreencherCTeRodoviario
  const char* golden;                        // file of cte/model/testdata/escritor
};

// Model 57 in every modal in 4.00 and 3.00, road in 2.00, the CT-e OS of passengers and of
// valuables, the GTV-e, and the complement, annulment (3.00) and substitute CT-e.
std::vector<TCasoCTe> CasosDoEscritorCTe();
// The preparation of the case of that name; empty when there is none.
std::function<void(cte::TCTe&)> PreparacaoDoCasoCTe(const std::string& Nome);
// The expected delivery date a 2.00 road CT-e asks for (2024-01-17).
void PrazoDeEntrega200(cte::TCTe& CTe);

// One group of a written document: the base road CT-e of layout `versao` changed by `preparar`
// (which may also set the writer's options), the exact text of the first element `tag` (empty:
// the document has none) and the exact alert lines.
struct TCasoGrupo {
  const char* name;
  double versao;
  std::function<void(cte::TCTe&, cte::TCTeW&)> preparar;
  const char* tag;
  std::string grupo;
  std::vector<std::string> alertas;
};
// Writes each row's document and checks its group and its alerts (gtest expectations, one trace
// per row).
void ConferirGrupos(const std::vector<TCasoGrupo>& Casos);

// Fixes the offsets written after date-times to -03:00 on the calling thread.
void FixarFusoDosTestesCTe();

// The QR-code text of a written document (after one GerarXml): the consultation address with
// its key and environment, as printed (the writer escapes its ampersand).
std::string QRCodeDeTeste(const std::string& Chave);

// Signs the document element (CTe, CTeOS or GTVe) of the text with the test company's
// certificate through the DF-e core's signer; raises when the signer does.
std::string AssinarCTeDeTeste(const std::string& Xml);

// Empty when xmlsec1 verifies the signature of infCte against the test authority; otherwise its
// report.
std::string VerificarAssinaturaCTe(const std::string& Xml);

// The official 4.00 schema of the text's root element (CTe, CTeOS, GTVe and their processed
// envelopes), and the modal's schema with the modal element cut out with its namespace; empty
// when there is no modal.
std::string EsquemaDoCTe(const std::string& Xml);
std::string EsquemaDoModal(const std::string& Xml, std::string& Modal);

// xmllint --schema over a batch of documents at once, one process per schema: for each
// document (name, text, schema file of Schemas/CTe), empty when it validates, else xmllint's
// report about it.
struct TDocumentoEsquema {
  std::string nome;
  std::string xml;
  std::string esquema;
};
std::vector<std::string> ValidarLoteNoEsquemaCTe(const std::vector<TDocumentoEsquema>& Docs);

// The first element <Tag ...>...</Tag> (or <Tag/>) of the text as written; empty when there is
// none.
std::string GrupoXml(const std::string& Xml, const std::string& Tag);

// One line per element ("/CTe/infCte/ide/cUF=35"), attribute ("/CTe/infCte@versao=4.00") and
// text, in document order, blanks between elements dropped: two texts of the same tree give the
// same lines whatever their layout. A text that is not well-formed gives "malformado: " and the
// parser's message.
std::string LinhasXml(const std::string& Xml);
