#pragma once
// The event and number-voiding calls of the NF-e component.
//
// TNFeEnvEvento sends the component's event batch (EventoNFe): every event is signed on its own,
// the whole message and each event's detail are checked against their schemas before anything
// is sent. Cancellation, correction letter, extension requests and substitution cancellation go
// to the key's state (or the SVC authorizer of the emission form); every other type goes to the
// national environment (AN). Executar is true when the batch was processed (cStat 128). Each
// event then gets the result whose key, event type and sequence number are its own; a
// registered event (135, 136, 155) gets its procEventoNFe text in RetInfEvento.XML, which is
// byte for byte the file saved when saving is on (its name in NomeArquivo). A rejected event
// keeps status and reason and gets no text and no file.
//
// TNFeInutilizacao voids a range of numbers of one series. On 102 (and 563, which still reports
// false) it builds the voiding file ProcInutNFe (the signed request followed by the reply) in
// XML_ProcInutNFe and saves it as <Id digits>-procInutNFe.xml when saving is on.

#include <cstdint>
#include <memory>
#include <string>

#include "nfe/component/ZUZaNFeWebServices.h"
#include "nfe/component/pcnEnvEventoNFe.h"
#include "nfe/component/pcnRetEnvEventoNFe.h"

class TNFeEnvEvento : public TNFeWebService {
 public:
  TNFeEnvEvento(TZUZaNFe* AOwner, TEventoNFe& AEvento);
  std::string NomeClasse() const override { return "TNFeEnvEvento"; }
  void Clear() override;

  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  const std::string& CNPJ() const { return FCNPJ; }
  const std::string& IE() const { return FIE; }
  TRetEventoNFe& EventoRetorno() const { return *FEventoRetorno; }
  TEventoNFe& Evento() const { return *FEvento; }

  // The schema an event type is checked against; schErro for a type the service does not send.
  static TSchemaNFe SchemaDoEvento(TpcnTpEvento ATipo);

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string CarimboArquivo() override;

 private:
  TEventoNFe* FEvento;
  std::unique_ptr<TRetEventoNFe> FEventoRetorno;
  std::string FCNPJ;
  std::string FIE;
};

class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TZUZaNFe* AOwner);
  std::string NomeClasse() const override { return "TNFeInutilizacao"; }
  void Clear() override;

  std::string CNPJ;
  int Modelo = 55;
  int Serie = 0;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  const std::string& Justificativa() const { return FJustificativa; }
  // Trimmed; empty or shorter than 15 characters raises.
  void SetJustificativa(const std::string& AValue);

  std::string ID;
  std::string versao;
  std::string verAplic;
  std::string xMotivo;
  TpcnTipoAmbiente TpAmb = TpcnTipoAmbiente::taHomologacao;
  int cStat = 0;
  int cUF = 0;
  TDateTime dhRecbto;
  std::string Protocolo;
  std::string XML_ProcInutNFe;
  std::string NomeArquivo;

  std::string CaminhoInutilizacao();

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string CarimboArquivo() override;

 private:
  std::string FJustificativa;
};
