#pragma once
// ConfigurandoZuza: prepares an NF-e component from the selected company's system configuration
// right before each use (every emission run, consultation, event, voiding and print), so a change
// of the configuration or of the company takes effect at the next operation. Every screen that
// talks to SEFAZ goes through here: one set of time-outs and the same certificate check.
//
// TelaZuza sets the fixed settings of the screen's own component once, when the screen makes it;
// ConfigurandoZuza then replaces what depends on the configuration.
//
// Failures: no certificate configured raises EConfiguracaoZuza (the Portuguese text below) before
// anything of the component has changed; a database failure while reloading the configuration
// raises the database's error. A bad PFX, password or state surfaces when the component first
// signs or sends.

#include <stdexcept>
#include <string>

#include "dfe/xml/pcnConversao.h"
#include "platform/net/TSSLType.h"

class Tdm;
class TZUZaNFe;

class EConfiguracaoZuza : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

extern const char* const MsgCertificadoNaoInformado;

// CONFIG_SSLTYPE "0" to "7": all versions, SSL 2, SSL 3, TLS 1.0, 1.1, 1.2, 1.3, SSH 2; any other
// text TLS 1.2. The transport refuses the choices below TLS 1.2 before any traffic.
TSSLType TipoSSLConfiguracao(const std::string& codigo);

void TelaZuza(TTelaZuza tela, TZUZaNFe& zuza);
void ConfigurandoZuza(Tdm& dm, TpcnTipoEmissao formaEmissao, TZUZaNFe& zuza);
