#pragma once
// Helpers shared by the management, cancellation and voiding screens: the company's document
// folder, whole-file writes, the event report data of a stored event file and the date texts.

#include <string>

#include "nfe/component/ZUZaNFeDANFeFonte.h"

class Tdm;
class TZUZaNFeDANFEFR;
#include "platform/DateTime.h"

namespace gerencianfe {

// The report set-up of a DANFE print from a grid: logo of the company loaded in dm.cdsEmpresa,
// template by the configuration (Modelo 1: the label; 2 or an authorised invoice "1": the DANFE;
// a cancelled one "2": the event), decimals and margins.
void PreparaDanfe(Tdm& dm, TZUZaNFeDANFEFR& Danfe, int Modelo, const std::string& emitida);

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
// 44 digits whose last one is the check digit of the other 43.
bool ChaveAcessoValida(const std::string& chave);
// "dd/mm/yyyy hh:nn:ss", as the system shows date and time.
std::string TextoDataHora(const TDateTime& d);

}  // namespace gerencianfe
