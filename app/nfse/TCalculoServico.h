#pragma once
// The arithmetic of the NFS-e service lines and notes. CalculaServico computes one line's total
// (quantity times unit value less the discount) and its ISS, PIS, COFINS, INSS, CSLL and IR
// values from its rates; a negative quantity, unit value or rate counts as 0, and the IR is due
// only above a line total of 1000.00. SomaServicos adds a note's lines into the values the note
// stores and sends: the ISS withheld by the taker (lines with "ISS devido no destino") is decided
// over all lines, reduces the net value and leaves the ISS value as the lines computed it; the
// rate is the lines' own (their common rate, else the ISS over the base).
//
// Money is exact (TDecimal); RoundTo2 rounds halves up (toward +infinity).

#include <cstdint>
#include <vector>

#include "platform/Decimal.h"

class TClientDataSet;
class TDBConnection;

TDecimal RoundTo2(const TDecimal& v);

struct TLinhaServico {
  TDecimal Quantidade, ValorUnitario, DescPerc;
  TDecimal AliqISS, AliqPIS, AliqCOFINS, AliqINSS, AliqCSLL, AliqIR;
  // computed
  TDecimal DescValor, ValorTotal, ISS, PIS, COFINS, INSS, CSLL, IR;
  bool IssDevido = false;  // withheld by the taker
};

void CalculaServico(TLinhaServico& l);

// The line of an NFS_SERVICOS row, and the row's computed columns written back (the data set
// must be editing or inserting).
TLinhaServico LeLinhaServico(TClientDataSet& ds);
void GravaCalculo(TClientDataSet& ds, const TLinhaServico& l);
// Puts the current row in edit when browsing, reads it, computes and writes the results.
void CalculaServico(TClientDataSet& ds);
// The registered service's unit value and rates copied into the current line, which is then
// computed; false (nothing changed) when the service is not found.
bool CopiaServico(TDBConnection& c, TClientDataSet& ds, int64_t idServico);

struct TTotaisNFSe {
  TDecimal Servicos, ISS, IR, PIS, COFINS, INSS, CSLL;
  TDecimal Aliquota;   // ISS rate in percent
  TDecimal IssRetido;  // ISS withheld by the taker
  bool Retido = false;
  // Servicos less the withheld taxes, the ISS withheld and the conditional discount.
  TDecimal Liquido(const TDecimal& descontoCondicionado) const;
};

TTotaisNFSe SomaServicos(const std::vector<TLinhaServico>& linhas);
