#pragma once
// The writers of this folder's providers: the ABRASF 1 or 2 RPS under each provider's rules.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

// A writer that differs from its ABRASF base only in its rules (the statements after the base's).
#define NFSE_ESCRITOR_CONFIGURADO(Nome, Base, ...)                          \
  class TNFSeW_##Nome : public Base {                                       \
   public:                                                                  \
    TNFSeW_##Nome(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe) \
        : Base(std::move(AOwner), ANFSe) {                                  \
      TNFSeW_##Nome::DefinirRegrasEscrita();                                \
    }                                                                       \
    std::string NomeClasse() const override { return "TNFSeW_" #Nome; }     \
                                                                            \
   protected:                                                               \
    void DefinirRegrasEscrita() override {                                  \
      Base::DefinirRegrasEscrita();                                         \
      __VA_ARGS__                                                           \
    }                                                                       \
  };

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
NFSE_ESCRITOR_CONFIGURADO(Abaco204, TNFSeW_ABRASFv2, GerarEnderecoExterior = true;
                          NrOcorrNIFTomador = 0; NrOcorrCodigoPaisTomador = -1;
                          TagTomador = "TomadorServico";)
NFSE_ESCRITOR_CONFIGURADO(SilTecnologia, TNFSeW_ABRASFv1)
NFSE_ESCRITOR_CONFIGURADO(SilTecnologia203, TNFSeW_ABRASFv2, FormatoAliq = TZUZaTipoCampo::tcDe2;
                          NrOcorrInformacoesComplemetares = NrOcorrNIFTomador = 0;
                          NrOcorrAliquota = 1; NrOcorrCodigoPaisServico = -1;)
// The RPS carries its Id too (named "id" by the provider).
NFSE_ESCRITOR_CONFIGURADO(Tributus204, TNFSeW_ABRASFv2, FormatoAliq = TZUZaTipoCampo::tcDe2;
                          GerarEnderecoExterior = true; NrOcorrNIFTomador = 0;
                          NrOcorrCodigoPaisTomador = -1; TagTomador = "TomadorServico";
                          GerarIDRps = true;)
NFSE_ESCRITOR_CONFIGURADO(SSInformatica203, TNFSeW_ABRASFv2, FormatoAliq = TZUZaTipoCampo::tcDe2;)
// Rates as fractions (with four decimals, as a fraction always is: two would write 2.5 % as
// 0.03); the RPS carries its Id.
NFSE_ESCRITOR_CONFIGURADO(Sudoeste202, TNFSeW_ABRASFv2, FormatoAliq = TZUZaTipoCampo::tcDe2;
                          GerarIDRps = true; DivAliq100 = true;)
// Rates as fractions and the withheld values always written; the 2.01 taker is TomadorServico.
#define NFSE_REGRAS_VERSA                                                                    \
  DivAliq100 = true;                                                                         \
  for (int* n : {&NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss, &NrOcorrValorIr,  \
                 &NrOcorrValorCsll, &NrOcorrValorIss, &NrOcorrOutrasRet, &NrOcorrDescIncond, \
                 &NrOcorrDescCond, &NrOcorrRespRetencao, &NrOcorrCodigoPaisServico,          \
                 &NrOcorrRazaoSocialInterm})                                                 \
    *n = 1;
NFSE_ESCRITOR_CONFIGURADO(VersaTecnologia200, TNFSeW_ABRASFv2, NFSE_REGRAS_VERSA)
NFSE_ESCRITOR_CONFIGURADO(VersaTecnologia201, TNFSeW_VersaTecnologia200,
                          TagTomador = "TomadorServico";)
NFSE_ESCRITOR_CONFIGURADO(VersaTecnologia202, TNFSeW_VersaTecnologia200, TagTomador = "Tomador";)
#undef NFSE_REGRAS_VERSA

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
NFSE_ESCRITOR_CONFIGURADO(SystemPro201, TNFSeW_ABRASFv2,
                          for (int* n
                               : {&NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss,
                                  &NrOcorrValorIr, &NrOcorrValorCsll, &NrOcorrValorIss,
                                  &NrOcorrAliquota}) * n = 1;
                          NrOcorrValorTTS = NrOcorrQuantDiarias = 0; GerarTagRps = false;)
NFSE_ESCRITOR_CONFIGURADO(Sintese204, TNFSeW_ABRASFv2, GerarEnderecoExterior = true;
                          NrOcorrNIFTomador = 0; NrOcorrCodigoPaisTomador = -1;
                          TagTomador = "TomadorServico";)
// Emission and competence as date and time; the Id on the inner Rps, none on the declaration.
NFSE_ESCRITOR_CONFIGURADO(Sistemas4R200, TNFSeW_ABRASFv2,
                          FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
                          GerarIDDeclaracao = false; GerarIDRps = true;)
NFSE_ESCRITOR_CONFIGURADO(TcheInfo204, TNFSeW_ABRASFv2, FormatoAliq = TZUZaTipoCampo::tcDe2;
                          GerarEnderecoExterior = true; NrOcorrNIFTomador = 0;
                          NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
                          TagTomador = "TomadorServico";)
NFSE_ESCRITOR_CONFIGURADO(
    SysISS202, TNFSeW_ABRASFv2,
    FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;)
NFSE_ESCRITOR_CONFIGURADO(Tiplan, TNFSeW_ABRASFv1,
                          FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;)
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
#undef NFSE_ESCRITOR_CONFIGURADO
