#pragma once
// The CT-e component's side of its link to a DACTE: what the DACTE reads of the component (its
// loaded documents, the event batch and the voiding it prints, the address, contingency-key and
// folder rules). The component owns one TZUZaCTeFonteDACTE and links its DACTE to it
// (TZUZaCTe::SetDACTE); the event and voiding services leave in Eventos and Inutilizacao what
// the component prints and mails of them.
//
// The link is held on both sides and cleared only by the side it names: a DACTE linked to
// another component, or freed, clears this source's pointer only when it is this source's
// DACTE; this source, freed, tells its DACTE, which lets go only when linked to it.

#include <optional>

#include "cte/component/ZUZaCTeDACTEFonte.h"

namespace cte {

class TZUZaCTe;

class TZUZaCTeFonteDACTE : public IZUZaCTeDACTEFonte {
 public:
  explicit TZUZaCTeFonteDACTE(TZUZaCTe& Componente) : FComponente(Componente) {}
  ~TZUZaCTeFonteDACTE() override;
  TZUZaCTeFonteDACTE(const TZUZaCTeFonteDACTE&) = delete;
  TZUZaCTeFonteDACTE& operator=(const TZUZaCTeFonteDACTE&) = delete;

  // The events printed and mailed, each with its signed processed XML.
  TDACTeEventos Eventos;
  // The voiding printed; none until a voiding was answered.
  std::optional<TDACTeInutilizacao> Inutilizacao;

  TZUZaCTeDACTEClass* DACTE() const { return FDACTE; }

  void RemoverDACTE(TZUZaCTeDACTEClass* ADACTE) override;
  void DefinirDACTE(TZUZaCTeDACTEClass* ADACTE) override;
  int ConhecimentosCount() const override;
  const TCTe& Conhecimento(int i) const override;
  const TDACTeEventos* EventoCTe() const override { return &Eventos; }
  const TDACTeInutilizacao* InutCTe() const override {
    return Inutilizacao ? &*Inutilizacao : nullptr;
  }
  std::string GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao) const override;
  std::string GerarChaveContingencia(const TCTe& ACTe) const override;
  std::string GetNomeModeloDFe() const override;
  TArquivosConf* ArquivosConf() const override;
  bool EmissaoPathCTe() const override;

 private:
  TZUZaCTe& FComponente;
  TZUZaCTeDACTEClass* FDACTE = nullptr;
};

}  // namespace cte
