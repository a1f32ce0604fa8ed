#pragma once
// Fixtures of the DACTE tests and benchmark: the reader's authorised documents of the three
// models (read by TCTeR from cte/model/testdata), events of each kind the DACTE prints for the
// road CT-e, and a voiding reply.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "cte/component/ZUZaCTeDACTEFonte.h"
#include "cte/model/pcteCTe.h"

// "leitor_cteProc_v4.00.xml" and the like, read into a new document.
std::unique_ptr<cte::TCTe> LerCTeDACTe(const std::string& Nome);
// The three authorised fixtures: road CT-e (57), CT-e OS (67), GTV-e (64).
inline const char* const kCTeRodoviario = "leitor_cteProc_v4.00.xml";
inline const char* const kCTeOS = "leitor_cteOSProc_v4.00.xml";
inline const char* const kGTVe = "leitor_GTVeProc_v4.00.xml";

// A registered event of the key: cancellation (with its processed XML from
// cte/component/testdata), correction letter with three corrected fields, or disagreement.
TDACTeEventoItem EventoDACTe(TpcnTpEvento Tipo, const std::string& Chave);
// A voiding reply of series 1, numbers 10 to 20, in homologation.
TDACTeInutilizacao InutilizacaoDACTe();

// The message of whatever `f` raises, or "(nenhuma falha)".
inline std::string ErroDACTe(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nenhuma falha)";
}
