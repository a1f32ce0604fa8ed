#pragma once
// TNFSeW_ISSGoiania200: the ABRASF 2.00 RPS of Goiânia: dates with time of day, the municipal
// tax code always, the ISS value and withholding, the item code, CNAE, exigibility, incidence,
// competence and the two options never; the identifier "rps<number><series>" on the inner Rps
// only.

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "platform/ZUZaUtil.h"

class TNFSeW_ISSGoiania200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ISSGoiania200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_ISSGoiania200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ISSGoiania200"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
    NrOcorrCodTribMun_1 = 1;
    NrOcorrValorIss = NrOcorrDescCond = NrOcorrIssRetido = NrOcorrRespRetencao = -1;
    NrOcorrItemListaServico = NrOcorrCodigoCNAE = NrOcorrExigibilidadeISS = -1;
    NrOcorrMunIncid = NrOcorrCompetencia = NrOcorrOptanteSimplesNacional = -1;
    NrOcorrIncentCultural = -1;
    GerarIDDeclaracao = false;
    GerarIDRps = true;
  }
  void DefinirIdRps() override {
    NFSe().InfID.ID =
        "rps" + SomenteNumeros(NFSe().IdentificacaoRps.Numero) + NFSe().IdentificacaoRps.Serie;
  }
};
