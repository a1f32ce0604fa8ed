/*
 * Turns the first registered event of the linked source into one e-mail made of its XML, the
 * DACTE's PDF and the caller's files. Checks on data in memory run first, the export next and the
 * mail call last, so an early refusal leaves no PDF behind.
 */
#include "cte/component/ZUZaCTeEmail.h"

#include <filesystem>

#include "cte/component/ZUZaCTeDACTEFR.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"

void EnviarEmailEventoCTe(TZEVaVAr& Componente, TZUZaCTeDACTEClass* DACTE, const std::string& sPara,
                          const std::string& sAssunto, const std::vector<std::string>* sMensagem,
                          const std::vector<std::string>* sCC,
                          const std::vector<std::string>* Anexos,
                          const std::vector<std::string>* sReplyTo) {
  if (!DACTE) throw EZEVaVArException("Componente DACTE não associado.");
  IZUZaCTeDACTEFonte* fonte = DACTE->ZUZaCTE();
  if (!fonte) throw EZUZaCTeDACTEFR("Propriedade ZUZaCTe não assinalada.");
  const TDACTeEventos* eventos = fonte->EventoCTe();
  if (!eventos || eventos->Evento.empty())
    throw EZEVaVArException("ERRO: Nenhum Evento adicionado ao Lote");
  // The recipient needs the event as the authority registered it, signature and reply included.
  const TDACTeEventoItem& primeiro = eventos->Evento.front();
  if (Trim(primeiro.XML).empty()) throw EZEVaVArException("Evento sem o XML processado.");
  const std::string xml = ComDeclaracaoUTF8(primeiro.XML);
  // Named as the document names itself, not as the printed data say.
  std::string id = SomenteNumeros(LocalizarIdDoElemento(xml, "infEvento"));
  // Only the digits name the attachment, so "ID110111...001" yields
  // "110111...001-procEventoCTe.xml"; the printed data serve when the XML declares no Id.
  if (id.empty()) id = SomenteNumeros(primeiro.InfEvento.Id);
  DACTE->ImprimirEVENTOPDF();
  const std::string pdf = DACTE->ArquivoPDF();
  // The error_code overload turns a path that cannot be examined into a plain false, so it ends in
  // the message below and not in a filesystem exception.
  std::error_code ec;
  if (pdf.empty() || !std::filesystem::is_regular_file(pdf, ec))
    throw EZEVaVArException("Falha ao gerar o PDF do Evento.");
  std::vector<std::string> anexos;
  if (Anexos) anexos = *Anexos;
  anexos.push_back(pdf);
  Componente.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml,
                         NomeArquivoDFe(id) + "-procEventoCTe.xml", sReplyTo, nullptr);
}
