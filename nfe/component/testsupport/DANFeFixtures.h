#pragma once
// Fixture notes for the DANFE tests and benchmark: an authorised sale of layout 4.00 with as many
// items as asked, and the variations the DANFE prints differently (NFC-e, contingency, cancelled,
// every product detail group).

#include <string>

#include "nfe/component/ZUZaNFeDANFeFonte.h"
#include "nfe/model/pcnNFe.h"

enum class TFixtureDANFe {
  fdUmItem,
  fdSessentaItens,
  fdNoveNoventaItens,
  fdNFCe,
  fdContingencia,
  fdCancelada,
  fdDetalhes
};

// Fills `n` (empty) as the fixture; the access key is computed, the protocol set.
void PreencherNotaDANFe(TNFe& n, TFixtureDANFe tipo);
// A sale with `itens` items.
void PreencherVendaDANFe(TNFe& n, int itens);

// A cancellation and a correction letter of the note's key; a voiding reply.
void PreencherEventosDANFe(TDANFeEventos& e, const std::string& chave);
void PreencherInutilizacaoDANFe(TDANFeInutilizacao& i);
