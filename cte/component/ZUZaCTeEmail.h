#pragma once
// The e-mail of a CT-e event through any fiscal-document component (the CT-e component calls it
// from its EnviarEmailEvento): the first event of the DACTE's linked source as the authority
// registered it (procEventoCTe, in UTF-8, named after the Id its infEvento declares followed by
// "-procEventoCTe.xml"), the event PDF the DACTE exports, and the caller's own attachments.
//
// Nothing is sent when a part is missing; each refusal says why:
//   "Componente DACTE não associado."            no DACTE
//   "Propriedade ZUZaCTe não assinalada."         the DACTE has no linked source
//   "ERRO: Nenhum Evento adicionado ao Lote"      the source holds no event
//   "Evento sem o XML processado."                the first event has no registered XML
//   "Falha ao gerar o PDF do Evento."             the export left no PDF file
// Template, engine and mail errors pass unchanged.

#include <string>
#include <vector>

class TZEVaVAr;
class TZUZaCTeDACTEClass;

void EnviarEmailEventoCTe(TZEVaVAr& Componente, TZUZaCTeDACTEClass* DACTE, const std::string& sPara,
                          const std::string& sAssunto,
                          const std::vector<std::string>* sMensagem = nullptr,
                          const std::vector<std::string>* sCC = nullptr,
                          const std::vector<std::string>* Anexos = nullptr,
                          const std::vector<std::string>* sReplyTo = nullptr);
