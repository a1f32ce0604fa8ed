#pragma once
// The writers of this folder's providers: the ABRASF 1 or 2 RPS under each provider's rules.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"

// The rules of the writers below (after their base's).
class TNFSeW_VersaTecnologia200;
namespace configurados {
// Abaco 2.04 and Sintese 2.04: the taker as "TomadorServico", with a foreign address.
void RegrasTomadorServico204(TNFSeW_ABRASFv2& w);
void RegrasSilTecnologia203(TNFSeW_ABRASFv2& w);
void RegrasTributus204(TNFSeW_ABRASFv2& w);
void RegrasSSInformatica203(TNFSeW_ABRASFv2& w);
void RegrasSudoeste202(TNFSeW_ABRASFv2& w);
void RegrasVersaTecnologia200(TNFSeW_ABRASFv2& w);
void RegrasVersaTecnologia201(TNFSeW_VersaTecnologia200& w);
void RegrasVersaTecnologia202(TNFSeW_VersaTecnologia200& w);
void RegrasSystemPro201(TNFSeW_ABRASFv2& w);
void RegrasSistemas4R200(TNFSeW_ABRASFv2& w);
void RegrasTcheInfo204(TNFSeW_ABRASFv2& w);
void RegrasSysISS202(TNFSeW_ABRASFv2& w);
void RegrasTiplan(TNFSeW_ABRASFv1& w);
}  // namespace configurados

// The item without dot nor leading zero, rates as fractions, no country in the taker's address;
// the RPS Id is its number and series with no prefix.
class TNFSeW_Abaco : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Abaco(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Abaco::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Abaco"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv1::DefinirRegrasEscrita();
    FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
    DivAliq100 = true;
    NrOcorrCodPaisTomador = -1;
  }
  void DefinirIdRps() override;
};

class TNFSeW_Abaco204 final : public TEscritorRegras<TNFSeW_Abaco204, TNFSeW_ABRASFv2,
                                                     configurados::RegrasTomadorServico204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SilTecnologia final : public TEscritorRegras<TNFSeW_SilTecnologia, TNFSeW_ABRASFv1> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SilTecnologia203 final
    : public TEscritorRegras<TNFSeW_SilTecnologia203, TNFSeW_ABRASFv2,
                             configurados::RegrasSilTecnologia203> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// The RPS carries its Id too (named "id" by the provider).
class TNFSeW_Tributus204 final
    : public TEscritorRegras<TNFSeW_Tributus204, TNFSeW_ABRASFv2, configurados::RegrasTributus204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SSInformatica203 final
    : public TEscritorRegras<TNFSeW_SSInformatica203, TNFSeW_ABRASFv2,
                             configurados::RegrasSSInformatica203> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Rates as fractions (with four decimals, as a fraction always is: two would write 2.5 % as
// 0.03); the RPS carries its Id.
class TNFSeW_Sudoeste202 final
    : public TEscritorRegras<TNFSeW_Sudoeste202, TNFSeW_ABRASFv2, configurados::RegrasSudoeste202> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Rates as fractions and the withheld values always written; the 2.01 taker is TomadorServico.
class TNFSeW_VersaTecnologia200 : public TEscritorRegras<TNFSeW_VersaTecnologia200, TNFSeW_ABRASFv2,
                                                         configurados::RegrasVersaTecnologia200> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_VersaTecnologia201 final
    : public TEscritorRegras<TNFSeW_VersaTecnologia201, TNFSeW_VersaTecnologia200,
                             configurados::RegrasVersaTecnologia201> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_VersaTecnologia202 final
    : public TEscritorRegras<TNFSeW_VersaTecnologia202, TNFSeW_VersaTecnologia200,
                             configurados::RegrasVersaTecnologia202> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Every value always written; the declaration and the RPS with an empty Id (nothing is signed).
class TNFSeW_Virtual202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Virtual202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Virtual202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Virtual202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    for (int* n : {&NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss, &NrOcorrValorIr,
                   &NrOcorrValorCsll, &NrOcorrValorIss, &NrOcorrOutrasRet, &NrOcorrAliquota,
                   &NrOcorrDescIncond, &NrOcorrDescCond, &NrOcorrInscEstInter, &NrOcorrRespRetencao,
                   &NrOcorrCodigoPaisServico, &NrOcorrMunIncid, &NrOcorrRazaoSocialInterm})
      *n = 1;
  }
  void DefinirIdRps() override { NFSe().InfID.ID.clear(); }
  void DefinirIdDeclaracao() override { NFSe().InfID.ID.clear(); }
};

// Withheld values and the rate always written, the tourist tax and the daily rates only when
// filled; the declaration without its RPS group.
class TNFSeW_SystemPro201 final : public TEscritorRegras<TNFSeW_SystemPro201, TNFSeW_ABRASFv2,
                                                         configurados::RegrasSystemPro201> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Sintese204 final : public TEscritorRegras<TNFSeW_Sintese204, TNFSeW_ABRASFv2,
                                                       configurados::RegrasTomadorServico204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Emission and competence as date and time; the Id on the inner Rps, none on the declaration.
class TNFSeW_Sistemas4R200 final : public TEscritorRegras<TNFSeW_Sistemas4R200, TNFSeW_ABRASFv2,
                                                          configurados::RegrasSistemas4R200> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_TcheInfo204 final
    : public TEscritorRegras<TNFSeW_TcheInfo204, TNFSeW_ABRASFv2, configurados::RegrasTcheInfo204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SysISS202 final
    : public TEscritorRegras<TNFSeW_SysISS202, TNFSeW_ABRASFv2, configurados::RegrasSysISS202> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Tiplan final
    : public TEscritorRegras<TNFSeW_Tiplan, TNFSeW_ABRASFv1, configurados::RegrasTiplan> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// The declaration carries the messages' namespace.
class TNFSeW_Tiplan203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeW_Tiplan203"; }

 protected:
  std::string ObterNamespaceDeclaracao() override { return kNameSpaceABRASFv2; }
};

// ValorIss only for a non-optant of the Simples under a micro-enterprise regime, where it is
// always written.
class TNFSeW_SisPMJP202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_SisPMJP202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_SisPMJP202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_SisPMJP202"; }
  bool GerarXml() override {
    const TNFSe& n = NFSe();
    const bool micro =
        n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retMicroempresaMunicipal ||
        n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP;
    NrOcorrValorIss = n.OptanteSimplesNacional == TnfseSimNao::snNao && micro ? 1 : -1;
    return TNFSeW_ABRASFv2::GerarXml();
  }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
    FormatoAliq = TZUZaTipoCampo::tcDe2;
  }
};
