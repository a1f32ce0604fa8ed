/*
 * Gives the DANFE printing the data it needs beyond the plain invoice fields: contingency key,
 * consultation URLs, events and number invalidations. IZUZaNFeDANFeFonte works out the key from
 * the invoice alone and has no URLs, while TZUZaNFeFonteDANFe asks the component behind FOwner.
 * EventoNFe and InutNFe copy the component's messages into FEventos and FInutilizacao and return
 * their addresses. Each call rebuilds that shared storage, so a result holds only until the next
 * call of the same method.
 */
#include "nfe/component/ZUZaNFeDANFeFonte.h"

#include <cmath>

#include "nfe/component/ZEVaVArDANFeReport.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/ZUZaUtil.h"

// Joins 35 digits (state 2, emission type 1, document 14, value 14, ICMS flag 1, ST flag 1, day 2)
// and appends a modulo 11 check digit, 36 in all.
std::string IZUZaNFeDANFeFonte::GerarChaveContingencia(const TNFe& NFe) const {
  std::string uf;
  if (NFe.Dest.EnderDest.UF == "EX") {
    uf = "99";
  } else {
    // The first two digits of a seven-digit municipality code are its state: 3550308 gives "35".
    // The padding keeps substr on two characters even for code 0, which gives "00".
    int mun =
        NFe.Ide.tpNF == TpcnTipoNFe::tnSaida ? NFe.Dest.EnderDest.cMun : NFe.Emit.EnderEmit.cMun;
    uf = PreencherEsquerda(std::to_string(mun), 7, '0').substr(0, 2);
  }
  // Emission types outside the four cases below keep "0".
  std::string tp = "0";
  switch (NFe.Ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teFSDA:
    case TpcnTipoEmissao::teSVCAN:
    case TpcnTipoEmissao::teSVCRS:
      tp = TipoEmissaoParaCodigo(NFe.Ide.tpEmis);
      break;
    default:
      break;
  }
  std::string doc;
  if (NFe.Dest.EnderDest.UF == "EX") {
    doc = std::string(14, '0');
  } else {
    // An 11-digit CPF gets three zeros in front to fill the 14 positions of a CNPJ.
    doc = PreencherEsquerda(Trim(NFe.Dest.CNPJCPF), 14, '0').substr(0, 14);
  }
  // cents, ties to even
  double cents = std::nearbyint(NFe.Total.ICMSTot.vNF.ToDouble() * 100.0);
  // The rounding has to come before the cast, which only truncates: 0.29 * 100 is
  // 28.999999999999996 as a double and would become 28. A total of 1234.56 ends as
  // "00000000123456".
  std::string v = PreencherEsquerda(std::to_string(static_cast<long long>(cents)), 14, '0');
  // In both flags "1" means the invoice has that tax and "2" that its total is zero.
  std::string icms = NFe.Total.ICMSTot.vICMS.IsZero() ? "2" : "1";
  std::string st = NFe.Total.ICMSTot.vST.IsZero() ? "2" : "1";
  std::string dia = PreencherEsquerda(std::to_string(NFe.Ide.dEmi.Day()), 2, '0');
  std::string s = uf + tp + doc + v + icms + st + dia;
  std::string dig = SomenteNumeros(s);
  // Weights run from 2 to 9 and start over, counted from the right, one for each of the 35 digits.
  static const char* pesos = "43298765432987654329876543298765432";
  int dv = 0;
  // The loop reads exactly 35 positions, so a shorter digit string skips it and the check digit
  // stays 0.
  if (dig.size() >= 35) {
    int soma = 0;
    for (int i = 0; i < 35; ++i) soma += (dig[i] - '0') * (pesos[i] - '0');
    int r = soma % 11;
    // A sum of 97 leaves 9 and gives digit 2; a sum of 100 leaves 1 and gives 0, since 11 - 1
    // would not fit in one digit.
    dv = (r == 0 || r == 1) ? 0 : 11 - r;
  }
  return s + std::to_string(dv);
}

// Without a component there is no address to give, so the answer is empty; TZUZaNFeFonteDANFe has
// its own version.
std::string IZUZaNFeDANFeFonte::GetURLConsultaNFCe(int, TpcnTipoAmbiente, double) const {
  return {};
}
std::string IZUZaNFeDANFeFonte::GetURLQRCode(const TNFe&) const { return {}; }

// ---------------------------------------------------------------------------------------------
// The component's notes and messages

int TZUZaNFeFonteDANFe::NotasCount() const { return FOwner.NotasFiscais().Count(); }

const TNFe& TZUZaNFeFonteDANFe::Nota(int i) const { return FOwner.NotasFiscais()[i].NFe(); }

const TDANFeEventos* TZUZaNFeFonteDANFe::EventoNFe() const {
  // FEventos survives between calls; without the clear, a second call would list every event
  // twice.
  FEventos.Evento.clear();
  const TInfEventoCollection& lista = FOwner.EventoNFe().Evento;
  for (int i = 0; i < lista.Count(); ++i) {
    const TInfEventoCollectionItem& item = lista.Items(i);
    const TInfEvento& ev = item.InfEvento;
    const TRetInfEvento& ret = item.RetInfEvento;
    TDANFeEvento& d = FEventos.Evento.emplace_back();
    d.tpEvento = ev.tpEvento;
    d.DescricaoTipoEvento = TInfEvento::DescricaoTipoEvento(ev.tpEvento);
    d.chNFe = ev.chNFe;
    d.cOrgao = ev.cOrgao();
    d.tpAmb = ev.tpAmb;
    d.dhEvento = ev.dhEvento;
    d.TipoEvento = ev.TipoEvento();
    d.DescEvento = ev.DescEvento();
    d.nSeqEvento = ev.nSeqEvento;
    // An empty version leaves the value that TDANFeEvento starts with.
    if (!ev.versaoEvento.empty()) d.versaoEvento = ev.versaoEvento;
    d.xJust = ev.detEvento.xJust;
    d.xCondUso = ev.detEvento.xCondUso();
    d.xCorrecao = ev.detEvento.xCorrecao;
    d.cStat = ret.cStat;
    d.xMotivo = ret.xMotivo;
    d.nProt = ret.nProt;
    d.dhRegEvento = ret.dhRegEvento;
    d.Id = ev.id;
    if (d.Id.empty()) {
      // the identifier the request would carry, so the PDF is still named after the event
      std::string seq = std::to_string(ev.nSeqEvento);
      // Pads the sequence to two digits: 1 becomes "01", 12 stays. SomenteNumeros leaves just the
      // key's digits, dropping a prefix such as "NFe".
      if (seq.size() < 2) seq = "0" + seq;
      d.Id = "ID" + d.TipoEvento + SomenteNumeros(ev.chNFe) + seq;
    }
  }
  return &FEventos;
}

const TDANFeInutilizacao* TZUZaNFeFonteDANFe::InutNFe() const {
  const TinutNFe& pedido = FOwner.InutNFe();
  const TRetInutNFe& r = pedido.RetInutNFe;
  TDANFeInutilizacao& d = FInutilizacao;
  // Starting from a fresh value keeps anything from an earlier call out of the result.
  d = TDANFeInutilizacao{};
  // The reply wins field by field and the request fills what the reply left empty or zero, so a
  // reply without a number range still prints the range asked for. Protocol, status, reason and
  // receipt date come from the reply alone.
  d.Id = !r.Id.empty() ? r.Id : pedido.ID;
  d.CNPJ = !r.CNPJ.empty() ? r.CNPJ : pedido.CNPJ;
  d.nProt = r.nProt;
  d.Modelo = r.Modelo != 0 ? r.Modelo : pedido.modelo;
  d.Serie = r.Serie != 0 ? r.Serie : pedido.serie;
  d.Ano = r.ano != 0 ? r.ano : pedido.ano;
  d.nNFIni = r.nNFIni != 0 ? r.nNFIni : pedido.nNFIni;
  d.nNFFin = r.nNFFin != 0 ? r.nNFFin : pedido.nNFFin;
  d.xJust = !r.xJust.empty() ? r.xJust : pedido.xJust;
  d.versao = r.versao;
  d.tpAmb = r.tpAmb;
  d.verAplic = r.verAplic;
  d.cStat = r.cStat;
  d.xMotivo = r.xMotivo;
  d.cUF = r.cUF != 0 ? r.cUF : pedido.cUF;
  d.dhRecbto = r.dhRecbto;
  return &FInutilizacao;
}

std::string TZUZaNFeFonteDANFe::GerarChaveContingencia(const TNFe& NFe) const {
  return FOwner.GerarChaveContingencia(NFe);
}

std::string TZUZaNFeFonteDANFe::GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente,
                                                   double Versao) const {
  return FOwner.GetURLConsultaNFCe(CUF, TipoAmbiente, Versao);
}

std::string TZUZaNFeFonteDANFe::GetURLQRCode(const TNFe& NFe) const {
  // A foreign recipient's identifier takes precedence; CNPJCPF is used when it is empty.
  const std::string destinatario =
      !NFe.Dest.idEstrangeiro.empty() ? NFe.Dest.idEstrangeiro : NFe.Dest.CNPJCPF;
  return FOwner.GetURLQRCode(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.ID, destinatario, NFe.Ide.dEmi,
                             NFe.Total.ICMSTot.vNF, NFe.Total.ICMSTot.vICMS,
                             NFe.signature.DigestValue, NFe.infNFe.GetVersao());
}

std::string TZUZaNFeFonteDANFe::QuebradeLinha() const {
  return FOwner.Configuracoes().WebServices().QuebradeLinha();
}

std::string TZUZaNFeFonteDANFe::GetNomeModeloDFe() const { return FOwner.GetNomeModeloDFe(); }

void TZUZaNFeFonteDANFe::RemoverDANFE(TZEVaVArDANFeReport* ADANFE) {
  // Detaches the report only if it is still the component's current one, so another report set
  // since then stays in place.
  if (FOwner.DANFE() == ADANFE) FOwner.SetDANFE(nullptr);
}
