#pragma once
// TNFSeW_ABRASFv1: one TNFSe as the RPS of the ABRASF layout 1.00 (<Rps> holding <InfRps>).
// Every group is a virtual method and the elements that differ between municipal providers are
// governed by NrOcorr settings (-1 never, 0 when filled, 1 always). Bad or missing values become
// alerts; the writer raises nothing of its own. Writing sets NFSe.InfID.ID ("Rps_...").

#include <memory>
#include <string>
#include <vector>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_ABRASFv1 : public TNFSeWClass {
 public:
  TNFSeW_ABRASFv1(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {
    TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ABRASFv1"; }
  bool GerarXml() override;

  int NrOcorrComplTomador = 0, NrOcorrOutrasRet = 0, NrOcorrAliquota = 0, NrOcorrValorPis = 0;
  int NrOcorrValorCofins = 0, NrOcorrValorInss = 0, NrOcorrValorIr = 0, NrOcorrValorCsll = 0;
  int NrOcorrValorIss = 0, NrOcorrBaseCalc = 0, NrOcorrDescIncond = 0, NrOcorrDescCond = 0;
  int NrOcorrFoneTomador = 0, NrOcorrEmailTomador = 0, NrOcorrValLiq = 0;
  int NrOcorrOptanteSN = 1, NrOcorrIncentCult = 1, NrOcorrCodigoCnae = 0;
  int NrOcorrCodTribMun = 0, NrOcorrRespRetencao = -1, NrOcorrCodigoPais = 0;
  int NrOcorrMunIncid = 0, NrOcorrIdCidade = -1, NrOcorrStatus = 1, NrOcorrValorDeducoes = 0;
  int NrOcorrNaturezaOperacao = 1, NrOcorrOutrasInformacoes = -1, NrOcorrValorTotalRecebido = -1;
  int NrOcorrValorISSRetido_1 = 0, NrOcorrValorISSRetido_2 = -1, NrOcorrInscEstTomador = -1;
  int NrOcorrCodPaisTomador = -1, NrOcorrRazaoSocialInterm = 0, NrOcorrInscMunTomador = 0;
  int NrOcorrRegimeEspecialTributacao = 0, NrOcorrInformacoesComplemetares = -1;

 protected:
  void DefinirRegrasEscrita() override;
  using No = std::unique_ptr<TZUZaXmlNode>;
  virtual No EscreverInfRps();
  virtual No EscreverIdentificacaoRps();
  virtual No EscreverRpsSubstituido();
  virtual No EscreverServico();
  virtual No EscreverValores();
  virtual No EscreverPrestador();
  virtual No EscreverTomador();
  virtual No EscreverIdentificacaoTomador();
  virtual No EscreverEnderecoTomador();
  virtual No EscreverContatoTomador();
  virtual No EscreverIntermediarioServico();
  virtual No EscreverConstrucaoCivil();
  virtual No EscreverCondicaoPagamento() { return nullptr; }
  virtual No EscreverMunicipioServico();
  // Lists of elements a provider writer adds: after the fields of Servico; instalments (the
  // base's groups call no EscreverParcelas); the taker address's city, state and country.
  using TListaNos = std::vector<No>;
  virtual TListaNos EscreverItensServico() { return {}; }
  virtual TListaNos EscreverParcelas() { return {}; }
  virtual TListaNos EscreverCidadeUfEndereco();

  No Texto(const std::string& ID, const std::string& Tag, int Min, int Max, int Ocorr,
           const std::string& Valor, const std::string& Desc = "") {
    return GerarCampo(TZUZaTipoCampo::tcStr, ID, Tag, Min, Max, Ocorr, Valor, Desc);
  }
  No Valor2(const std::string& ID, const std::string& Tag, int Ocorr, const TDecimal& Valor,
            const std::string& Desc) {
    return GerarCampo(TZUZaTipoCampo::tcDe2, ID, Tag, 1, 15, Ocorr, Valor, Desc);
  }
};
