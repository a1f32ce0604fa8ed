/*
 * Calculates the discount, net total and taxes of a service line, and adds the lines up into the
 * totals of the note. The dataset versions read the current row into a TLinhaServico, calculate
 * there and write the results back, so the arithmetic itself does not depend on the database.
 */
#include "app/nfse/TCalculoServico.h"

#include "app/nfse/internal/RegistroNFSe.h"
#include "platform/data/TClientDataSet.h"

namespace {

const TDecimal kCem(100);

// Negative values count as zero, so a negative rate cannot yield a negative tax.
TDecimal Positivo(const TDecimal& v) { return v.Sign() > 0 ? v : TDecimal(); }

TDecimal Campo(TClientDataSet& ds, const char* nome) {
  TField& f = ds.FieldByName(nome);
  return f.IsNull() ? TDecimal() : f.AsDecimal();
}

}  // namespace

// Trunc drops digits towards zero, so a negative value needs one more cent to reach the floor.
// 1.005 gives 1.01; -1.005 becomes -1.000 and gives -1.00; -1.006 becomes -1.001 and gives -1.01.
TDecimal RoundTo2(const TDecimal& v) {
  // half up: floor(v * 100 + 0.5) / 100
  const TDecimal meio = TDecimal::FromString("0.005");
  const TDecimal s = v + meio;
  TDecimal t = s.Trunc(2);
  if (s.Sign() < 0 && t != s) t -= TDecimal::FromString("0.01");
  return t;
}

// The order matters: the discount is taken from the gross total, and the taxes from what remains.
// 2 x 150.00 with 10% off gives a discount of 30.00, a total of 270.00 and, at 5%, an ISS of
// 13.50.
void CalculaServico(TLinhaServico& l) {
  l.IR = TDecimal();
  l.ValorTotal = RoundTo2(Positivo(l.ValorUnitario) * Positivo(l.Quantidade));
  l.DescValor = RoundTo2(l.DescPerc * l.ValorTotal / kCem);
  l.ValorTotal = RoundTo2(l.ValorTotal - l.DescValor);
  const TDecimal base = Positivo(l.ValorTotal / kCem);
  l.ISS = RoundTo2(base * Positivo(l.AliqISS));
  l.PIS = RoundTo2(base * Positivo(l.AliqPIS));
  l.COFINS = RoundTo2(base * Positivo(l.AliqCOFINS));
  l.INSS = RoundTo2(base * Positivo(l.AliqINSS));
  l.CSLL = RoundTo2(base * Positivo(l.AliqCSLL));
  // The base is a hundredth of the total, so IR applies only above 1000.00 and otherwise stays at
  // the zero set at the start. ISS is part of its base: 2000.00 with 100.00 of ISS at 1.5% gives
  // 31.50.
  if (base > TDecimal(10)) l.IR = RoundTo2((l.ValorTotal + l.ISS) / kCem * Positivo(l.AliqIR));
}

TLinhaServico LeLinhaServico(TClientDataSet& ds) {
  TLinhaServico l;
  l.Quantidade = Campo(ds, "NFSERV_QTDE");
  l.ValorUnitario = Campo(ds, "NFSERV_VALOR_UNITARIO");
  l.DescPerc = Campo(ds, "NFSERV_DESC_PERC");
  l.AliqISS = Campo(ds, "NFSERV_ISS_ALIQ");
  l.AliqPIS = Campo(ds, "NFSERV_PIS_ALIQ");
  l.AliqCOFINS = Campo(ds, "NFSERV_COFINS_ALIQ");
  l.AliqINSS = Campo(ds, "NFSERV_INSS_ALIQ");
  l.AliqCSLL = Campo(ds, "NFSERV_CSLL_ALIQ");
  l.AliqIR = Campo(ds, "NFSERV_IRRF_ALIQ");
  l.DescValor = Campo(ds, "NFSERV_DESC_VALOR");
  l.ValorTotal = Campo(ds, "NFSERV_VALOR_TOTAL");
  l.ISS = Campo(ds, "NFSERV_ISS_VALOR");
  l.PIS = Campo(ds, "NFSERV_PIS_VALOR");
  l.COFINS = Campo(ds, "NFSERV_COFINS_VALOR");
  l.INSS = Campo(ds, "NFSERV_INSS_VALOR");
  l.CSLL = Campo(ds, "NFSERV_CSLL_VALOR");
  l.IR = Campo(ds, "NFSERV_IRRF_VALOR");
  l.IssDevido = ds.FieldByName("NFSERV_ISS_DEVIDO").AsString() == "S";
  return l;
}

void GravaCalculo(TClientDataSet& ds, const TLinhaServico& l) {
  const std::pair<const char*, const TDecimal*> campos[] = {
      {"NFSERV_DESC_VALOR", &l.DescValor}, {"NFSERV_VALOR_TOTAL", &l.ValorTotal},
      {"NFSERV_ISS_VALOR", &l.ISS},        {"NFSERV_PIS_VALOR", &l.PIS},
      {"NFSERV_COFINS_VALOR", &l.COFINS},  {"NFSERV_INSS_VALOR", &l.INSS},
      {"NFSERV_CSLL_VALOR", &l.CSLL},      {"NFSERV_IRRF_VALOR", &l.IR}};
  for (const auto& [nome, valor] : campos) ds.FieldByName(nome).SetAsDecimal(*valor);
}

// Puts a browsing row in edit and leaves it there; posting is up to the caller.
void CalculaServico(TClientDataSet& ds) {
  if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
  TLinhaServico l = LeLinhaServico(ds);
  CalculaServico(l);
  GravaCalculo(ds, l);
}

// An unknown service returns false before the row is touched. Quantity and discount stay as they
// are in the line, and the amounts are recalculated with the copied price and rates.
bool CopiaServico(TDBConnection& c, TClientDataSet& ds, int64_t idServico) {
  auto r = nfse_interno::Registros(c, "select * from servico where serv_id = ?",
                                   {TDBValue::Integer(idServico)});
  if (r.empty()) return false;
  if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
  const std::pair<const char*, const char*> copia[] = {
      {"SERV_VALOR_UNITARIO", "NFSERV_VALOR_UNITARIO"},
      {"SERV_ISS_ALIQUOTA", "NFSERV_ISS_ALIQ"},
      {"SERV_IRRF", "NFSERV_IRRF_ALIQ"},
      {"SERV_ALIQ_PIS", "NFSERV_PIS_ALIQ"},
      {"SERV_ALIQ_COFINS", "NFSERV_COFINS_ALIQ"},
      {"SERV_ALIQ_INSS", "NFSERV_INSS_ALIQ"},
      {"SERV_ALIQ_CSLL", "NFSERV_CSLL_ALIQ"}};
  ds.FieldByName("NFSERV_FK_SERVICO").SetAsInteger(idServico);
  for (const auto& [de, para] : copia) ds.FieldByName(para).SetValue(nfse_interno::Valor(r[0], de));
  CalculaServico(ds);
  return true;
}

TTotaisNFSe SomaServicos(const std::vector<TLinhaServico>& linhas) {
  TTotaisNFSe t;
  bool mesmaAliquota = true;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const TLinhaServico& l = linhas[i];
    t.Servicos += l.ValorTotal;
    t.ISS += l.ISS;
    t.IR += l.IR;
    t.PIS += l.PIS;
    t.COFINS += l.COFINS;
    t.INSS += l.INSS;
    t.CSLL += l.CSLL;
    if (l.IssDevido) {
      t.Retido = true;
      t.IssRetido += l.ISS;
    }
    if (i > 0 && l.AliqISS != linhas[0].AliqISS) mesmaAliquota = false;
  }
  if (linhas.empty())
    t.Aliquota = TDecimal();
  else if (mesmaAliquota)
    t.Aliquota = Positivo(linhas[0].AliqISS);
  else if (t.Servicos.Sign() > 0)
    t.Aliquota = (t.ISS * kCem).Div(t.Servicos, 4);
  return t;
}

// Subtracts only the ISS of lines marked as withheld, not the whole ISS of the note.
TDecimal TTotaisNFSe::Liquido(const TDecimal& descontoCondicionado) const {
  return Servicos - PIS - COFINS - INSS - IR - CSLL - IssRetido - descontoCondicionado;
}
