/*
 * Defines the process-wide values of the working context and the functions that work on them as a
 * group. LimpaEmpresa empties what belongs to the selected company; LimpaContexto calls it and
 * then drops the database path, the login flag and the logged-in user. The clock and the customer
 * check read this state or the installation settings at call time and cache nothing.
 */
#include "app/core/ContextoTrabalho.h"

#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "dfe/xml/TimeZoneConf.h"

Tdm* dm = nullptr;
std::string idEmpresa;
std::string cnpjEmpresa;
std::string numeroRegistroEmpresa;
std::string regimeTributarioEmpresa;
std::string ufEmpresa;
std::string tituloEmpresa;
bool clienteEspecifico = false;
std::string caminhoBaseDados;
bool loginValido = false;
std::unique_ptr<TacUsuario> usuarioLogado;
bool validaIntermediadorSempre = false;
std::atomic<bool> terminoPedido{false};

TDateTime AgoraDoEmitente() {
  // the zone rule the builders write the offsets with, on the company's state
  return DataHoraAtualDaSiglaUF(ufEmpresa, InstanciaTimeZoneConf());
}

std::string MontaTituloEmpresa(const std::string& razao, const std::string& fantasia) {
  return "[ " + razao + " ]" + " | " + "[ " + fantasia + " ]";
}

bool EhClienteEspecifico(const std::string& numeroRegistro) {
  if (numeroRegistro.empty()) return false;
  std::string lista = TacUtils::leKey("empresasClienteEspecifico", "");
  std::string item;
  for (size_t i = 0; i <= lista.size(); ++i) {
    // The step past the end counts as a ";", so the last number needs no separator after it: "12;
    // 34" compares "12" at index 2 and "34", its blank trimmed, at index 6.
    char c = i < lista.size() ? lista[i] : ';';
    if (c == ';' || c == ',') {
      size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
      if (a != std::string::npos && item.substr(a, b - a + 1) == numeroRegistro) return true;
      item.clear();
    } else {
      item += c;
    }
  }
  return false;
}

void LimpaEmpresa() {
  idEmpresa.clear();
  cnpjEmpresa.clear();
  numeroRegistroEmpresa.clear();
  regimeTributarioEmpresa.clear();
  ufEmpresa.clear();
  tituloEmpresa.clear();
  clienteEspecifico = false;
}

// dm, validaIntermediadorSempre and terminoPedido keep their values here.
void LimpaContexto() {
  LimpaEmpresa();
  caminhoBaseDados.clear();
  loginValido = false;
  usuarioLogado.reset();
}
