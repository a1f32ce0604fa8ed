#pragma once
// Helpers shared by the management, cancellation and voiding screens: the company's document
// folder, whole-file writes, the event report data of a stored event file and the date texts.

#include <string>

#include "nfe/component/ZUZaNFeDANFeFonte.h"
#include "platform/DateTime.h"

namespace gerencianfe {

// The CNPJ without ".", ",", "-" and "/".
std::string SoDigitosCNPJ(const std::string& cnpj);
// <program folder>NFe/<CNPJ digits of the active company>/
std::string PastaDocumentosEmpresa();
// Writes the whole text, replacing the file; raises std::runtime_error
// "Não foi possível gravar o arquivo " + name when it cannot.
void GravaArquivo(const std::string& arquivo, const std::string& conteudo);
// The events of a stored event file (an evento or a procEventoNFe) as the report prints them;
// empty when the text holds none.
TDANFeEventos EventosDoXML(const std::string& xml);
// "dd/mm/yyyy hh:nn:ss", as the system shows date and time.
std::string TextoDataHora(const TDateTime& d);

}  // namespace gerencianfe
