#pragma once
// ConfigurandoZuza: prepares an NF-e component from the selected company's system configuration
// right before each use (every emission run, consultation, event, voiding and print), so a change
// of the configuration or of the company takes effect at the next operation. Every screen that
// talks to SEFAZ goes through here: one set of time-outs and the same certificate check.
//
// TelaZuza sets the fixed settings of the screen's own component once, when the screen makes it;
// ConfigurandoZuza then replaces what depends on the configuration.
//
// Failures: no certificate configured raises EConfiguracaoZuza (the Portuguese text of
// app/core/ConfiguracaoZuza.h) before anything of the component has changed; a database failure
// while reloading the configuration raises the database's error. A bad PFX, password or state
// surfaces when the component first signs or sends.

#include <string>

#include "app/core/ConfiguracaoZuza.h"
#include "dfe/xml/pcnConversao.h"

class Tdm;
class TZUZaNFe;

// The screens whose components differ in their fixed settings.
enum class TTelaZuza {
  tzGerenciamento,  // management grid, consultation, cancellation, mirror print
  tzEmissao,        // emission run, correction letters, voiding, imported invoices
};

// The program folder's sub-folders the component writes to (created when missing).
struct TPastasZuza {
  std::string Documentos;  // <program folder>NFe
  std::string Eventos;     // <program folder>NFe/Evento
  std::string Salvar;      // <program folder>NFe/Salvar
  std::string Schemas;     // <program folder>Schemas/NFe
};
TPastasZuza PastasZuza();

void TelaZuza(TTelaZuza tela, TZUZaNFe& zuza);
void ConfigurandoZuza(Tdm& dm, TpcnTipoEmissao formaEmissao, TZUZaNFe& zuza);
