#pragma once
// Test helper: a scripted database with one company (São Paulo, normal regime), its
// configuration, one recipient, one product with its NCM, one sale operation and one stored
// invoice (id 1, homologation, one item of 100.00 with ICMS 00 and PIS/COFINS 01, paid in cash),
// which each test changes with the Alterar/Inserir helpers (values always bound).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/udm.h"
#include "app/nfe/udmnfe.h"

using TColunas = std::vector<std::pair<std::string, TDBValue>>;

TDBValue Txt(const std::string& s);
TDBValue Num(const std::string& s);
TDBValue Int(int64_t v);
TDBValue Data(int a, int m, int d);

class TNFeBanco {
 public:
  TNFeBanco();
  ~TNFeBanco();
  void Inserir(const std::string& tabela, const TColunas& colunas);
  void Alterar(const std::string& tabela, const std::string& chave, int64_t id,
               const TColunas& colunas);
  // The source tree's report templates in the program folder ("Report"), for the screens that
  // print.
  void CopiaRelatorios();

  TSuiteFolder pasta;
  std::unique_ptr<Tdm> dm;
  std::unique_ptr<TdmNFe> dmNFe;
};

// A document as the component's collection presets it (layout 4.00, environment of the invoice).
void PreparaNotaComponente(TNFe& n, bool homologacao);

// xmllint with the official NF-e schema; empty when the text validates.
std::string ValidaEsquema(const std::string& xml);
// The note written with a placeholder signature and checked by the schema: empty when it
// validates, else the writer's first alert or the schema's complaint.
std::string EsquemaDaNota(TNFe& n);
