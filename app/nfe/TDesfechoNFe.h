#pragma once
// The status table of the authorisation road: what an answer of SEFAZ says of one invoice
// (TVeredito), read from the component's per-note outcome and the consultation's events, never
// from a raw status code; and what each verdict stores (SituacaoDoVeredito). Every road that learns
// an invoice's fate (emission, the in-doubt consultation, the next start's completion, the
// management grid's and the imported invoices' consultations, the cancellations) goes through it
// (TEmissaoNFe).
//
// | verdict       | SEFAZ said                                   | invoice status              |
// |---------------|----------------------------------------------|-----------------------------|
// | vAutorizada   | 100/150, protocol of its key and digest      | "1" with protocol and files |
// | vDenegada     | 110/301/302/303, its key and digest          | "5" (imported "6")          |
// | vCancelada    | a cancellation event 101/135/155 of its key  | "2" with the event          |
// | vRejeitada    | a refusal of this invoice or of its batch    | "0", number and key kept    |
// | vNaoEnviada   | nothing left (refused before sending)        | "0", number and key kept    |
// | vNumeroEmUso  | 539: the number is another key's             | "0" + that key; new number  |
// |               |                                              | only when the operator asks |
// | vDuplicidade  | 204: it holds this key                       | consulted by key            |
// | vDesconhecida | 217 in the consultation                      | receipt asked, or the same  |
// |               |                                              | signed text sent again      |
// | vPendente     | accepted and not settled (103/105), 656, a   | "4" in processing           |
// |               | refused receipt or consultation              |                             |
// | vSemResposta  | the reply was lost after the request left    | "4", consulted by key       |
// | vDivergente   | a protocol of another key or digest          | "4", reported               |

#include <string>

class TNFeConsulta;
struct TResultadoNota;

enum class TVeredito {
  vAutorizada,
  vDenegada,
  vCancelada,
  vRejeitada,
  vNaoEnviada,
  vNumeroEmUso,
  vDuplicidade,
  vDesconhecida,
  vPendente,
  vSemResposta,
  vDivergente,
};

// A refusal (201..203, 205..299, 304..399, 404..599, 601..655, 657..799 but 539): SEFAZ does not
// hold the invoice.
bool CstatRejeicao(int cStat);

// The verdict of a note's outcome in a batch reply (synchronous or receipt).
TVeredito VereditoDaNota(const TResultadoNota& r);

// What a consultation of `chave` says: a cancellation event of that key (or a cancelled status)
// first, then the outcome the component gave the loaded note (key and digest checked), then the
// consultation's own status. `evento`, when given, receives the index of the cancellation event.
TVeredito VereditoDaConsulta(const TNFeConsulta& q, const std::string& chave, int* evento = nullptr,
                             int* retorno = nullptr);

// The status a verdict stores ("" when it stores nothing: the invoice stays as it is).
std::string SituacaoDoVeredito(TVeredito v, const std::string& denegada = "5");

// The key a 539 refusal names ("[chNFe:<44 digits>]"), or empty.
std::string ChaveDaDuplicidade(const std::string& xMotivo);
