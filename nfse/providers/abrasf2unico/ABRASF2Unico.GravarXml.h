#pragma once
// The writers of this folder's providers: the ABRASF 2 RPS under each provider's rules.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

// A writer that differs from the ABRASF 2 one only in its rules (the statements after the base's).
#define NFSE_ESCRITOR_ABRASF2(Nome, ...)                                    \
  class TNFSeW_##Nome : public TNFSeW_ABRASFv2 {                            \
   public:                                                                  \
    TNFSeW_##Nome(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe) \
        : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {                       \
      TNFSeW_##Nome::DefinirRegrasEscrita();                                \
    }                                                                       \
    std::string NomeClasse() const override { return "TNFSeW_" #Nome; }     \
                                                                            \
   protected:                                                               \
    void DefinirRegrasEscrita() override {                                  \
      TNFSeW_ABRASFv2::DefinirRegrasEscrita();                              \
      __VA_ARGS__                                                           \
    }                                                                       \
  };

// The taker as TomadorServico with its foreign address, rates with two decimals; the item with
// its leading zero, as its package's list of items writes it ("01.05").
NFSE_ESCRITOR_ABRASF2(ISSJoinville204, FormatoAliq = TZUZaTipoCampo::tcDe2; NrOcorrNIFTomador = 0;
                      NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
                      GerarEnderecoExterior = true; TagTomador = "TomadorServico";
                      GerarIDRps = true;)
NFSE_ESCRITOR_ABRASF2(Libre204, GerarEnderecoExterior = true; TagTomador = "TomadorServico";
                      FormatoAliq = TZUZaTipoCampo::tcDe2; NrOcorrNIFTomador = 0;
                      NrOcorrCodigoPaisTomador = -1;)
NFSE_ESCRITOR_ABRASF2(ISSCamacari201)
// The special regime always written, with the provider's own codes.
NFSE_ESCRITOR_ABRASF2(ISSPortoVelho200, NrOcorrRegimeEspecialTributacao = 1;)
NFSE_ESCRITOR_ABRASF2(Mitra200)
// The issuer's password and secret phrase always in Prestador (masked in every stored copy).
NFSE_ESCRITOR_ABRASF2(ISSDigital200, FormatoItemListaServico =
                                         TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
                      NrOcorrValorIss = NrOcorrAliquota = NrOcorrProducao = 1;
                      NrOcorrSenha = NrOcorrFraseSecreta = 1; GerarIDRps = true;)
NFSE_ESCRITOR_ABRASF2(ISSe201, NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
                      NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrAliquota = 1;
                      FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;)
NFSE_ESCRITOR_ABRASF2(ISSVitoria200, NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
                      NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;)
NFSE_ESCRITOR_ABRASF2(Link3200, NrOcorrValorIss = NrOcorrAliquota = 1; GerarIDDeclaracao = false;)
#undef NFSE_ESCRITOR_ABRASF2

// MegaSoft: layout 1.00 on the 2.x writer; dates with time; no series, type, status, contact,
// CEP or UF; several groups left out.
class TNFSeW_MegaSoft200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_MegaSoft200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_MegaSoft200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_MegaSoft200"; }

 protected:
  void DefinirRegrasEscrita() override;
  No EscreverContatoTomador() override { return nullptr; }
  No EscreverStatusRps() override { return nullptr; }
};

// ModernizacaoPublica: the RPS identifier carries the RPS type ("rps0012U1").
class TNFSeW_ModernizacaoPublica202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ModernizacaoPublica202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_ModernizacaoPublica202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ModernizacaoPublica202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    GerarIDRps = true;
  }
  void DefinirIdRps() override;
};
