#pragma once
// What the DACTE reads from the CT-e component it is linked to: the loaded documents, the event
// batch and the voiding reply it prints, and the component's address, contingency-key and folder
// rules. IZUZaCTeDACTEFonte is the link; TZUZaCTeDACTeConhecimentos is a plain holder of it for
// callers that have documents but no component (tests, the received-documents screen, the
// e-mail program). The component hands its documents over by implementing the interface.
//
// The event and voiding fields are plain data here, shaped as the event batch and the voiding
// reply of the component hold them (InfEvento, detEvento, RetInfEvento): the DACTE needs only
// what it prints, and the component's message classes fill them.

#include <functional>
#include <string>
#include <vector>

#include "cte/model/pcteCTe.h"
#include "dfe/xml/pcnConversao.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

class TArquivosConf;
class TZUZaCTeDACTEClass;

// One corrected field of a correction letter.
struct TDACTeCorrecao {
  std::string grupoAlterado;
  std::string campoAlterado;
  std::string valorAlterado;
  int nroItemAlterado = 0;
};

struct TDACTeDetEvento {
  std::string xCondUso;
  std::string xJust;
  std::string nProt;  // of the document cancelled
  std::string xOBS;   // disagreement
  std::vector<TDACTeCorrecao> infCorrecao;
  // proof of delivery and its cancellation
  TDateTime dhEntrega;
  std::string nDoc;
  std::string xNome;
  TDecimal latitude, longitude;
  std::string nProtCE;
};

struct TDACTeInfEvento {
  std::string Id;  // "ID" + event code + key + sequence; names the PDF and the XML
  int cOrgao = 0;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string chCTe;
  TDateTime dhEvento;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  int nSeqEvento = 1;
  std::string versaoEvento = "4.00";
  std::string TipoEvento;           // the event code, "110111"
  std::string DescEvento;           // "Cancelamento"
  std::string DescricaoTipoEvento;  // "CANCELAMENTO", "CARTA DE CORREÇÃO", ...
  TDACTeDetEvento detEvento;
};

struct TDACTeRetInfEvento {
  int cStat = 0;
  std::string xMotivo;
  std::string nProt;
  TDateTime dhRegEvento;
};

struct TDACTeEventoItem {
  TDACTeInfEvento InfEvento;
  TDACTeRetInfEvento RetInfEvento;
  // The signed event with the authority's reply (procEventoCTe), as registered; what is mailed.
  std::string XML;
};

struct TDACTeEventos {
  std::vector<TDACTeEventoItem> Evento;
};

// The reply of a number voiding.
struct TDACTeInutilizacao {
  std::string Id;
  std::string CNPJ;
  std::string nProt;
  int Modelo = 57;
  int Serie = 0;
  int ano = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  std::string xJust;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto;
  // The processed voiding (procInutCTe), when the caller has it.
  std::string XML;
};

class IZUZaCTeDACTEFonte {
 public:
  virtual ~IZUZaCTeDACTEFonte() = default;
  // A DACTE linked to this source is being freed or linked elsewhere: clear the pointer to it
  // when it is this source's DACTE (the component's side of the link).
  virtual void RemoverDACTE(TZUZaCTeDACTEClass* /*ADACTE*/) {}
  // A DACTE linked itself to this source (the component's side of the link: its DACTE). A source
  // freed before its DACTE tells it through TZUZaCTeDACTEClass::Notification.
  virtual void DefinirDACTE(TZUZaCTeDACTEClass* /*ADACTE*/) {}
  virtual int ConhecimentosCount() const = 0;
  virtual const cte::TCTe& Conhecimento(int i) const = 0;
  // Null when the component holds none.
  virtual const TDACTeEventos* EventoCTe() const = 0;
  virtual const TDACTeInutilizacao* InutCTe() const = 0;
  // The state's consultation address; empty when unknown.
  virtual std::string GetURLConsulta(int /*CUF*/, TpcnTipoAmbiente /*TipoAmbiente*/,
                                     double /*Versao*/) const {
    return {};
  }
  // The 36-digit key printed for a document issued on security paper; empty when unknown.
  virtual std::string GerarChaveContingencia(const cte::TCTe& /*ACTe*/) const { return {}; }
  // Model name when a document's model is 0.
  virtual std::string GetNomeModeloDFe() const { return "CTe"; }
  // The component's file settings (null: none, the PDF folder is not split) and whether folders
  // go by the emission date.
  virtual TArquivosConf* ArquivosConf() const { return nullptr; }
  virtual bool EmissaoPathCTe() const { return false; }
};

// Documents, events and voiding given directly. Not owned: they must outlive the printing.
class TZUZaCTeDACTeConhecimentos : public IZUZaCTeDACTEFonte {
 public:
  TZUZaCTeDACTeConhecimentos() = default;
  ~TZUZaCTeDACTeConhecimentos() override;
  TZUZaCTeDACTeConhecimentos(const TZUZaCTeDACTeConhecimentos&) = delete;
  TZUZaCTeDACTeConhecimentos& operator=(const TZUZaCTeDACTeConhecimentos&) = delete;

  std::vector<const cte::TCTe*> Conhecimentos;
  const TDACTeEventos* Eventos = nullptr;
  const TDACTeInutilizacao* Inutilizacao = nullptr;
  std::function<std::string(int, TpcnTipoAmbiente, double)> URLConsulta;
  std::function<std::string(const cte::TCTe&)> ChaveContingencia;
  TArquivosConf* Arquivos = nullptr;
  bool PorDataDeEmissao = false;

  int ConhecimentosCount() const override { return static_cast<int>(Conhecimentos.size()); }
  const cte::TCTe& Conhecimento(int i) const override {
    return *Conhecimentos.at(static_cast<size_t>(i));
  }
  const TDACTeEventos* EventoCTe() const override { return Eventos; }
  const TDACTeInutilizacao* InutCTe() const override { return Inutilizacao; }
  std::string GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao) const override {
    return URLConsulta ? URLConsulta(CUF, TipoAmbiente, Versao) : std::string();
  }
  std::string GerarChaveContingencia(const cte::TCTe& ACTe) const override {
    return ChaveContingencia ? ChaveContingencia(ACTe) : std::string();
  }
  TArquivosConf* ArquivosConf() const override { return Arquivos; }
  bool EmissaoPathCTe() const override { return PorDataDeEmissao; }
  void DefinirDACTE(TZUZaCTeDACTEClass* ADACTE) override { FDACTE = ADACTE; }
  void RemoverDACTE(TZUZaCTeDACTEClass* ADACTE) override {
    if (ADACTE == FDACTE) FDACTE = nullptr;
  }
  TZUZaCTeDACTEClass* DACTE() const { return FDACTE; }

 private:
  TZUZaCTeDACTEClass* FDACTE = nullptr;
};
