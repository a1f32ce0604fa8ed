#pragma once
// What the DANFE reports read from the NF-e component they are linked to: its notes, the event
// message and the voiding reply they print, and the component's three address and key rules.
// IZUZaNFeDANFeFonte is the link; TZUZaNFeDANFeNotas is a plain holder of it for callers that
// have notes but no component (tests, the e-mail program). A component hands its notes over by
// implementing the interface, or by filling a holder in one line.
//
// The event and voiding fields are plain data here: the DANFE needs only what it prints, and the
// message classes fill them.

#include <functional>
#include <string>
#include <vector>

#include "dfe/xml/pcnConversao.h"
#include "nfe/model/pcnNFe.h"
#include "platform/DateTime.h"

// One event of an NF-e (cancellation, correction letter, ...) with the authority's reply.
struct TDANFeEvento {
  // event data
  TpcnTpEvento tpEvento = TpcnTpEvento::teCancelamento;
  std::string DescricaoTipoEvento;  // "CANCELAMENTO", "CARTA DE CORREÇÃO ELETRÔNICA", ...
  std::string chNFe;
  int cOrgao = 0;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  TDateTime dhEvento;
  std::string TipoEvento;  // the event code, "110111"
  std::string DescEvento;  // "Cancelamento"
  int nSeqEvento = 1;
  std::string versaoEvento = "1.00";
  // detail
  std::string xJust;
  std::string xCondUso;
  std::string xCorrecao;
  // reply
  int cStat = 0;
  std::string xMotivo;
  std::string nProt;
  TDateTime dhRegEvento;
  std::string Id;  // "ID" + type + key + sequence, names the PDF
};

struct TDANFeEventos {
  std::vector<TDANFeEvento> Evento;
};

// The reply of a number voiding.
struct TDANFeInutilizacao {
  std::string Id;
  std::string CNPJ;
  std::string nProt;
  int Modelo = 55;
  int Serie = 0;
  int Ano = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  std::string xJust;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
};

class TZEVaVArDANFeReport;
class TZUZaNFe;

class IZUZaNFeDANFeFonte {
 public:
  virtual ~IZUZaNFeDANFeFonte() = default;
  // A report linked to this source is being freed or linked elsewhere.
  virtual void RemoverDANFE(TZEVaVArDANFeReport* /*ADANFE*/) {}
  virtual int NotasCount() const = 0;
  virtual const TNFe& Nota(int i) const = 0;
  // Null when the component holds none.
  virtual const TDANFeEventos* EventoNFe() const = 0;
  virtual const TDANFeInutilizacao* InutNFe() const = 0;
  // The 36-digit key of the contingency forms on security paper.
  virtual std::string GerarChaveContingencia(const TNFe& NFe) const;
  // NFC-e consultation address and QR-code text for a note whose supplement lacks them; the
  // base gives empty texts (a component with its address table answers).
  virtual std::string GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente,
                                         double Versao) const;
  virtual std::string GetURLQRCode(const TNFe& NFe) const;
  // Line-break marker of the correction-letter text.
  virtual std::string QuebradeLinha() const { return "|"; }
  // Model name when a note's model is 0.
  virtual std::string GetNomeModeloDFe() const { return "NFe"; }
};

// Notes, events and voiding given directly. Not owned: they must outlive the printing.
class TZUZaNFeDANFeNotas : public IZUZaNFeDANFeFonte {
 public:
  std::vector<const TNFe*> NotasFiscais;
  const TDANFeEventos* Eventos = nullptr;
  const TDANFeInutilizacao* Inutilizacao = nullptr;
  std::string MarcadorQuebraLinha = "|";

  int NotasCount() const override { return static_cast<int>(NotasFiscais.size()); }
  const TNFe& Nota(int i) const override { return *NotasFiscais.at(static_cast<size_t>(i)); }
  const TDANFeEventos* EventoNFe() const override { return Eventos; }
  const TDANFeInutilizacao* InutNFe() const override { return Inutilizacao; }
  std::string QuebradeLinha() const override { return MarcadorQuebraLinha; }
};

// The notes of an NF-e component, its event message and its voiding reply, as the DANFE reads
// them. The component owns one and links it to the report given to its SetDANFE. The event and
// voiding data are copied from the component's messages at each call, so a report prepared
// after a send or a load prints what the component holds then.
class TZUZaNFeFonteDANFe : public IZUZaNFeDANFeFonte {
 public:
  explicit TZUZaNFeFonteDANFe(TZUZaNFe& AOwner) : FOwner(AOwner) {}
  TZUZaNFe& Owner() const { return FOwner; }

  int NotasCount() const override;
  const TNFe& Nota(int i) const override;
  const TDANFeEventos* EventoNFe() const override;
  const TDANFeInutilizacao* InutNFe() const override;
  std::string GerarChaveContingencia(const TNFe& NFe) const override;
  std::string GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente,
                                 double Versao) const override;
  std::string GetURLQRCode(const TNFe& NFe) const override;
  std::string QuebradeLinha() const override;
  std::string GetNomeModeloDFe() const override;
  void RemoverDANFE(TZEVaVArDANFeReport* ADANFE) override;

 private:
  TZUZaNFe& FOwner;
  mutable TDANFeEventos FEventos;
  mutable TDANFeInutilizacao FInutilizacao;
};
