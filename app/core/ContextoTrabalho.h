#pragma once
// The working context: the process-wide values that the login and the company selection set
// and every later screen reads (company filter, window header, document set-up). Written only
// by the login, the company selection and the change of company, all on the user-interface
// thread while no other screen is open; no lock.

#include <atomic>
#include <memory>
#include <string>

#include "platform/DateTime.h"

class Tdm;
class TacUsuario;

// The main data module, created once by the start-up.
extern Tdm* dm;

extern std::string idEmpresa;    // decimal text; empty = no company selected
extern std::string cnpjEmpresa;  // with the CNPJ or CPF punctuation
extern std::string numeroRegistroEmpresa;
extern std::string regimeTributarioEmpresa;
extern std::string ufEmpresa;
extern std::string tituloEmpresa;
extern bool clienteEspecifico;
extern std::string caminhoBaseDados;
extern bool loginValido;
extern std::unique_ptr<TacUsuario> usuarioLogado;
// Set by the main window from the "lbr" value; read by the invoice composition.
extern bool validaIntermediadorSempre;
// Set when the program was asked to end (SIGTERM): the SEFAZ runs stop before their next invoice.
extern std::atomic<bool> terminoPedido;

// Now on the issuer's wall clock: the zone of the selected company's state (Brasília's when
// none is known) under the calling thread's zone rule (InstanciaTimeZoneConf), whatever zone
// the machine runs in. The dates the screens stamp (a launch, an
// event) are its date, as the documents' are.
TDateTime AgoraDoEmitente();

// "[ " + company name + " ]" + " | " + "[ " + trade name + " ]", texts as stored.
std::string MontaTituloEmpresa(const std::string& razao, const std::string& fantasia);
// True when the registration number is one of the installation setting
// "empresasClienteEspecifico" (numbers separated by ";" or ","; empty by default).
bool EhClienteEspecifico(const std::string& numeroRegistro);
// Clears the company members (id, CNPJ, registration, regime, state, title, customer mode).
void LimpaEmpresa();
// Clears every member (program end, tests).
void LimpaContexto();

// Program constants shown on screen and written to the settings.
inline constexpr const char* kNomePrograma = "Tessaly NF-e ";
inline constexpr const char* kVersaoPrograma = "[ 3.00 ]";
inline constexpr const char* kVersaoAtualizacao = "[ 3.18 ]";
