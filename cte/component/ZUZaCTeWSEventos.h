#pragma once
// TCTeEnvEvento: sends the event of the component's batch (EventoCTe) to the event reception of
// the key's state (or of the contingency authoriser of the emission form; EPEC and the other
// national events to the national one). The message is signed, then checked against the event
// schema and the event's own detail schema before anything is sent: a failure raises
// RORIvUDuRezuzavev "Falha na validação dos dados do Evento: ..." and nothing leaves.
//
// Executar is true when the event was registered (134, 135, 136); the event then gets the
// authority's result and its processed event (procEventoCTe: the signed event as sent and the
// authority's result), saved as "<Id digits>-procEventoCTe.xml" in the events folder when saving
// is on. Any other status returns false with the reason in Msg; EventoRetorno keeps the answer.
//
// One event per message: the component's EnviarEvento refuses a batch of more than one, so no
// event is ever dropped while the call reports success.

#include <cstdint>
#include <memory>
#include <string>

#include "cte/component/ZUZaCTeWebServices.h"
#include "cte/component/pcteRetEventoCTe.h"

namespace cte {

class TCTeEnvEvento : public TCTeWebService {
 public:
  TCTeEnvEvento(TZUZaCTe* AOwner, TEventoCTe& AEvento);
  std::string NomeClasse() const override { return "TCTeEnvEvento"; }
  void Clear() override;

  int64_t idLote = 0;
  int cStat() const { return FcStat; }
  const std::string& xMotivo() const { return FxMotivo; }
  TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
  TRetEventoCTe& EventoRetorno() const { return *FEventoRetorno; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void MontarEnvelopeSoap() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;
  std::string CarimboArquivo() override;

 private:
  TEventoCTe* FEvento;
  int FcStat = 0;
  std::string FxMotivo;
  TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
  std::unique_ptr<TRetEventoCTe> FEventoRetorno;
};

}  // namespace cte
