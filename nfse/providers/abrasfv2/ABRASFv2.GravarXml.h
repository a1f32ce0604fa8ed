#pragma once
// TNFSeW_ABRASFv2: one TNFSe as the RPS of the ABRASF layouts 2.00 to 2.04 (<Rps> holding
// <InfDeclaracaoPrestacaoServico>). Every group is a virtual method and every element that
// differs between municipal providers is governed by a setting (NrOcorr...: -1 never, 0 when
// filled, 1 always), so a provider's writer mostly changes DefinirRegrasEscrita.
//
// Missing or badly sized values become alerts (ListaDeAlertas), never an exception. Writing
// sets NFSe.InfID.ID ("Rps_..." when the inner Rps is written, else "Dec_...") and, when it was
// zero, DataEmissaoRps from DataEmissao. An empty XmlRps namespace with GerarNSRps raises the XML
// layer's "Erro Namespace não pode ser vazio ou nulo".

#include <memory>
#include <string>
#include <vector>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_ABRASFv2 : public TNFSeWClass {
 public:
  // A constructor runs only its own class's DefinirRegrasEscrita: each writer class calls it
  // in its constructor, so its rules hold from birth.
  TNFSeW_ABRASFv2(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ABRASFv2"; }
  bool GerarXml() override;

  int NrOcorrComplTomador = 0, NrOcorrFoneTomador = 0, NrOcorrEmailTomador = 0;
  int NrOcorrRazaoSocialPrest = -1, NrOcorrRazaoSocialInterm = 0, NrOcorrOutrasRet = 0;
  int NrOcorrAliquota = 0, NrOcorrDescIncond = 0, NrOcorrDescCond = 0;
  int NrOcorrValorDeducoes = 0, NrOcorrValorTotalRecebido = -1;
  int NrOcorrInscEstTomador_1 = -1, NrOcorrInscEstTomador_2 = -1;
  int NrOcorrOutrasInformacoes = -1, NrOcorrNaturezaOperacao = -1, NrOcorrIdCidade = -1;
  int NrOcorrRespRetencao = 0;
  int NrOcorrPercCargaTrib = -1, NrOcorrValorCargaTrib = -1;
  int NrOcorrPercCargaTribMun = -1, NrOcorrValorCargaTribMun = -1;
  int NrOcorrValorCargaTribEst = -1, NrOcorrPercCargaTribEst = -1;
  int NrOcorrTipoNota = -1, NrOcorrSiglaUF = -1, NrOcorrEspDoc = -1, NrOcorrSerieTal = -1;
  int NrOcorrFormaPag = -1, NrOcorrNumParcelas = -1, NrOcorrIrrfInd = -1, NrOcorrBaseCalcCRS = -1;
  int NrOcorrInformacoesComplemetares = -1, NrOcorrRegimeEspecialTributacao = 0;
  int NrOcorrMunIncid = 0, NrOcorrValTotTrib = -1;
  int NrOcorrCodTribMun_1 = 0, NrOcorrCodTribMun_2 = -1;
  int NrOcorrValorIss = 0, NrOcorrIssRetido = 1, NrOcorrOptanteSimplesNacional = 1;
  int NrOcorrIncentCultural = 1, NrOcorrInscEstInter = 0, NrOcorrCompetencia = 1;
  int NrOcorrEndereco = 0, NrOcorrTipoLogradouro = -1, NrOcorrLogradouro = -1;
  int NrOcorrSerieRPS = 1, NrOcorrDDD = -1, NrOcorrTipoTelefone = -1, NrOcorrTipoRPS = 1;
  int NrOcorrUFTomador = 0, NrOcorrCepTomador = 0, NrOcorrCodigoCNAE = 0;
  int NrOcorrDiscriminacao_1 = 1, NrOcorrDiscriminacao_2 = -1, NrOcorrExigibilidadeISS = 1;
  int NrOcorrNumProcesso = 0, NrOcorrProducao = -1, NrOcorrAtualizaTomador = -1;
  int NrOcorrTomadorExterior = -1, NrOcorrCodigoMunic_1 = 1, NrOcorrCodigoMunic_2 = -1;
  int NrOcorrNIFTomador = -1, NrOcorrID = -1, NrOcorrToken = -1;
  int NrOcorrValorCsll = 0, NrOcorrValorPis = 0, NrOcorrValorCofins = 0, NrOcorrValorInss = 0;
  int NrOcorrValorIr = 0, NrOcorrCodigoPaisServico = 0, NrOcorrCodigoPaisTomador = 0;
  int NrOcorrInscMunTomador = 0, NrOcorrSenha = -1, NrOcorrFraseSecreta = -1;
  int NrOcorrAliquotaPis = -1, NrOcorrRetidoPis = -1, NrOcorrAliquotaCofins = -1;
  int NrOcorrRetidoCofins = -1, NrOcorrAliquotaInss = -1, NrOcorrRetidoInss = -1;
  int NrOcorrAliquotaIr = -1, NrOcorrRetidoIr = -1, NrOcorrAliquotaCsll = -1;
  int NrOcorrRetidoCsll = -1, NrOcorrValorTTS = -1, NrOcorrQuantDiarias = -1;
  int NrOcorrCodigoNBS = -1, NrOcorrDataPagamento = -1;
  // The intermediary's city, which layouts 2.03 and 2.04 ask for: always written when the
  // provider's data version is 2.03 or later, never before.
  int NrOcorrCodigoMunicInterm = -1;

  bool GerarTagServicos = true;
  bool GerarIDDeclaracao = true;
  bool GerarEnderecoExterior = false;
  bool GerarTagRps = true;
  std::string TagTomador = "Tomador";
  std::string TagIntermediario = "Intermediario";

 protected:
  void DefinirRegrasEscrita() override;
  using No = std::unique_ptr<TZUZaXmlNode>;

  virtual std::string ObterNamespaceDeclaracao() { return ""; }
  virtual No EscreverInfDeclaracao();
  virtual No EscreverRps();
  virtual No EscreverIdentificacaoRps();
  virtual No EscreverRpsSubstituido();
  virtual No EscreverServico();
  virtual No EscreverValores();
  virtual No EscreverPrestador();
  virtual No EscreverTomador();
  virtual No EscreverIdentificacaoTomador();
  virtual No EscreverEnderecoTomador();
  virtual No EscreverContatoTomador();
  virtual No EscreverIntermediario();
  virtual No EscreverIdentificacaoIntermediario();
  virtual No EscreverConstrucaoCivil();
  virtual No EscreverStatusRps();
  virtual No EscreverTipoRps();
  virtual No EscreverListaServicos() { return nullptr; }
  virtual No EscreverValoresServico() { return nullptr; }
  virtual No EscreverListaItensServico() { return nullptr; }
  virtual No EscreverEnderecoExterior();
  virtual No EscreverQuartos() { return nullptr; }
  // The lists a provider's single hooks above fill (the base calls none of them): the Servico
  // elements of a list of services, the elements of service item AIndice, the items of a
  // service-item list, the rooms.
  using TListaNos = std::vector<No>;
  virtual TListaNos EscreverServicosDaLista() { return {}; }
  virtual TListaNos EscreverValoresItem(int /*AIndice*/) { return {}; }
  virtual TListaNos EscreverItensServico() { return {}; }
  virtual TListaNos EscreverItensQuarto() { return {}; }

  // A tcStr field (the common case of this layout).
  No Texto(const std::string& ID, const std::string& Tag, int Min, int Max, int Ocorr,
           const std::string& Valor, const std::string& Desc = "") {
    return GerarCampo(TZUZaTipoCampo::tcStr, ID, Tag, Min, Max, Ocorr, Valor, Desc);
  }
  No Valor2(const std::string& ID, const std::string& Tag, int Ocorr, const TDecimal& Valor,
            const std::string& Desc = "") {
    return GerarCampo(TZUZaTipoCampo::tcDe2, ID, Tag, 1, 15, Ocorr, Valor, Desc);
  }
};
