#pragma once
// TNFSe: one municipal service invoice in memory, the RPS the issuer sends and the NFS-e the
// municipality returns for it, with the groups of the ABRASF layouts, of the providers' own
// layouts and of the national standard (DPS). Every writer reads it, every reader fills it.
//
// Groups and lists are members, made with the note and never replaced (a reference taken to one
// stays valid for the note's life). Texts are UTF-8; amounts, rates and quantities are TDecimal;
// a zero TDateTime means "no date". Enumerations start at their first value except where a
// member initialiser says otherwise. Nothing here raises except the lists' index checks.

#include <cstdint>
#include <string>
#include <vector>

#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/ConversaoPadraoNacional.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/ZUDEdAzuvavEzez.h"

// ---------------------------------------------------------------------------------------------
// Identification, parties and addresses

class TInfID {
 public:
  std::string ID;
};

class TIdentificacaoRps {
 public:
  std::string Numero;
  std::string Serie;
  TTipoRPS Tipo = TTipoRPS::trRPS;
};

class TIdentificacaoNfse {
 public:
  std::string Numero;
  std::string Cnpj;
  std::string InscricaoMunicipal;
  std::string CodigoMunicipio;
};

class TIdentificacao {
 public:
  // The same value as CpfCnpj under its older name.
  const std::string& Cnpj() const { return CpfCnpj; }
  void SetCnpj(const std::string& AValue) { CpfCnpj = AValue; }

  std::string CpfCnpj;
  std::string InscricaoMunicipal;
  std::string InscricaoEstadual;
  std::string DocEstrangeiro;
  TTipoPessoa Tipo = TTipoPessoa::tpPFNaoIdentificada;
  std::string Nif;
  std::string CAEPF;
};

class TContato {
 public:
  std::string Telefone;
  std::string Email;
  std::string DDD;
  std::string TipoTelefone;
  std::string xSite;
};

// In a namespace of its own: the NF-e has a class of the same name, and a program links both.
namespace nfse {
class TEndereco {
 public:
  std::string EnderecoInformado;
  std::string TipoLogradouro;
  std::string Endereco;
  std::string Numero;
  std::string Complemento;
  std::string TipoBairro;
  std::string Bairro;
  std::string CodigoMunicipio;  // IBGE code as text
  std::string UF;
  std::string CEP;
  std::string xMunicipio;
  int CodigoPais = 0;
  std::string xPais;
};
}  // namespace nfse
using nfse::TEndereco;

class TDadosPrestador {
 public:
  TIdentificacao IdentificacaoPrestador;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
  int cUF = 0;
  std::string crc;
  std::string crc_estado;
  TDecimal ValorReceitaBruta;
  std::string Anexo;
  TDateTime DataInicioAtividade;
};

class TDadosTomador {
 public:
  TIdentificacao IdentificacaoTomador;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
  TnfseSimNao AtualizaTomador = TnfseSimNao::snSim;
  TnfseSimNao TomadorExterior = TnfseSimNao::snSim;
};

class TDadosIntermediario {
 public:
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria::stRetencao;
  TEndereco Endereco;
  TContato Contato;
  std::string CodigoMunicipio;
};

// A party with a trade name (the issuer of a national NFS-e).
class TDadosPessoa {
 public:
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
};

// A party without a trade name (the supplier of a deduction document).
class TInfoPessoa {
 public:
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  TEndereco Endereco;
  TContato Contato;
};

class TIdentificacaoOrgaoGerador {
 public:
  std::string CodigoMunicipio;
  std::string Uf;
};

class TDadosConstrucaoCivil {
 public:
  std::string CodigoObra;
  std::string Art;
  TEndereco Endereco;
  std::string nCei;
  std::string nProj;
  std::string nMatri;
  std::string nNumeroEncapsulamento;
  std::string inscImobFisc;
};

// ---------------------------------------------------------------------------------------------
// Payment, carrier, expenses, rooms, generic pairs

class TParcelasCollectionItem {
 public:
  TnfseCondicaoPagamento Condicao = TnfseCondicaoPagamento::cpAVista;
  std::string Parcela;
  TDateTime DataVencimento;
  TDecimal Valor;
};
using TParcelasCollection = ZUDEdAzuvavEzez<TParcelasCollectionItem>;

class TCondicaoPagamento {
 public:
  TnfseCondicaoPagamento Condicao = TnfseCondicaoPagamento::cpAVista;
  int QtdParcela = 0;
  TParcelasCollection Parcelas;
};

class TemailCollectionItem {
 public:
  std::string emailCC;
};
using TemailCollection = ZUDEdAzuvavEzez<TemailCollectionItem>;

class TDadosTransportadora {
 public:
  std::string xNomeTrans;
  std::string xCpfCnpjTrans;
  std::string xInscEstTrans;
  std::string xPlacaTrans;
  std::string xEndTrans;
  int cMunTrans = 0;
  std::string xMunTrans;
  std::string xUFTrans;
  int cPaisTrans = 0;
  std::string xPaisTrans;
  TnfseFrete vTipoFreteTrans = TnfseFrete::tfPrestador;
};

class TDespesaCollectionItem {
 public:
  std::string nItemDesp;
  std::string xDesp;
  TDateTime dDesp;
  TDecimal vDesp;
};
using TDespesaCollection = ZUDEdAzuvavEzez<TDespesaCollectionItem>;

class TQuartoCollectionItem {
 public:
  int CodigoInternoQuarto = 0;
  int QtdHospedes = 0;
  TDateTime CheckIn;
  int QtdDiarias = 0;
  TDecimal ValorDiaria;
};
using TQuartoCollection = ZUDEdAzuvavEzez<TQuartoCollectionItem>;

class TGenericosCollectionItem {
 public:
  std::string Titulo;
  std::string Descricao;
};
using TGenericosCollection = ZUDEdAzuvavEzez<TGenericosCollectionItem>;

// ---------------------------------------------------------------------------------------------
// Cancellation

class TPedidoCancelamento {
 public:
  TInfID InfID;
  TIdentificacaoNfse IdentificacaoNfse;
  std::string CodigoCancelamento;
};

class TConfirmacaoCancelamento {
 public:
  TInfID InfID;
  TPedidoCancelamento Pedido;
  bool Sucesso = false;
  TDateTime DataHora;
};

// ---------------------------------------------------------------------------------------------
// National-standard groups

class TSubstituicao {
 public:
  std::string chSubstda;
  TcMotivo cMotivo = TcMotivo::cmDesenquadramento;
  std::string xMotivo;
};

class TComExterior {
 public:
  TmdPrestacao mdPrestacao = TmdPrestacao::mpDesconhecido;
  TvincPrest vincPrest = TvincPrest::vpSemVinculo;
  int tpMoeda = 0;
  TDecimal vServMoeda;
  TmecAFComexP mecAFComexP = TmecAFComexP::mapsDesconhecido;
  TmecAFComexT mecAFComexT = TmecAFComexT::matsDesconhecido;
  TMovTempBens movTempBens = TMovTempBens::mtDesconhecido;
  std::string nDI;
  std::string nRE;
  int mdic = 0;
};

class TLocacao {
 public:
  Tcateg categ = Tcateg::cLocacao;
  Tobjeto objeto = Tobjeto::oFerrovia;
  std::string extensao;
  int nPostes = 0;
};

class TEvento {
 public:
  std::string desc;
  TDateTime dtIni;
  TDateTime dtFim;
  std::string id;
  TEndereco Endereco;
};

class TExplRod {
 public:
  TcategVeic categVeic = TcategVeic::cvDesconhecido;
  int nEixos = 0;
  Trodagem rodagem = Trodagem::trSimples;
  std::string sentido;
  std::string placa;
  std::string codAcessoPed;
  std::string codContrato;
};

class TinfoCompl {
 public:
  std::string idDocTec;
  std::string docRef;
  std::string xInfComp;
};

class TtribMun {
 public:
  TtribISSQN tribISSQN = TtribISSQN::tiOperacaoTributavel;
  int cPaisResult = 0;
  TtpBM tpBM = TtpBM::tbAliquota;
  std::string nBM;
  TDecimal vRedBCBM;
  TDecimal pRedBCBM;
  TtpSusp tpSusp = TtpSusp::tsDecisaoJudicial;
  std::string nProcesso;
  TtpImunidade tpImunidade = TtpImunidade::timImunidade;
  TDecimal pAliq;
  TtpRetISSQN tpRetISSQN = TtpRetISSQN::trNaoRetido;
};

class TtribFed {
 public:
  TCST CST = TCST::cst00;
  TDecimal vBCPisCofins;
  TDecimal pAliqPis;
  TDecimal pAliqCofins;
  TDecimal vPis;
  TDecimal vCofins;
  TtpRetPisCofins tpRetPisCofins = TtpRetPisCofins::trpcRetido;
  TDecimal vRetCP;
  TDecimal vRetIRRF;
  TDecimal vRetCSLL;
};

class TtotTrib {
 public:
  TDecimal vTotTribFed;
  TDecimal vTotTribEst;
  TDecimal vTotTribMun;
  TDecimal pTotTribFed;
  TDecimal pTotTribEst;
  TDecimal pTotTribMun;
  TindTotTrib indTotTrib = TindTotTrib::indNao;
  TDecimal pTotTribSN;
};

class TNFSeMun {
 public:
  std::string cMunNFSeMun;
  std::string nNFSeMun;
  std::string cVerifNFSeMun;
};

class TNFNFS {
 public:
  std::string nNFS;
  std::string modNFS;
  std::string serieNFS;
};

class TDocDeducaoCollectionItem {
 public:
  std::string chNFSe;
  std::string chNFe;
  TNFSeMun NFSeMun;
  TNFNFS NFNFS;
  std::string nDocFisc;
  std::string nDoc;
  TtpDedRed tpDedRed = TtpDedRed::drAlimentacao;
  std::string xDescOutDed;
  TDateTime dtEmiDoc;
  TDecimal vDedutivelRedutivel;
  TDecimal vDeducaoReducao;
  TInfoPessoa fornec;
};
using TDocDeducaoCollection = ZUDEdAzuvavEzez<TDocDeducaoCollectionItem>;

// Values of the issued NFS-e as the municipality (or the national system) calculated them.
class TValoresNfse {
 public:
  TDecimal BaseCalculo;
  TDecimal Aliquota;
  TDecimal ValorIss;
  TDecimal ValorLiquidoNfse;
  TDecimal vCalcDR;
  std::string tpBM;
  TDecimal vCalcBM;
  TDecimal vTotalRet;
};

// The IBS and CBS of the tax reform as the issuer declares them in a DPS of layout 1.01 (infDPS's
// IBSCBS). Codes are kept as the layout writes them ("000001", "01"): most are open tables
// published apart from the layout.
class TDocReeRepResCollectionItem {
 public:
  // One of three kinds, the first filled: a document of the national repository (chaveDFe),
  // another fiscal document (cMunDocFiscal) or a non-fiscal one (nDoc).
  std::string tipoChaveDFe;
  std::string xTipoChaveDFe;
  std::string chaveDFe;
  std::string cMunDocFiscal;
  std::string nDocFiscal;
  std::string xDocFiscal;
  std::string nDoc;
  std::string xDoc;
  TInfoPessoa fornec;  // its identification and name
  TDateTime dtEmiDoc;
  TDateTime dtCompDoc;
  std::string tpReeRepRes;
  std::string xTpReeRepRes;
  TDecimal vlrReeRepRes;
};
using TDocReeRepResCollection = ZUDEdAzuvavEzez<TDocReeRepResCollectionItem>;

class TImovelIBSCBS {
 public:
  std::string inscImobFisc;
  std::string cCIB;    // the property's national register code, else its address
  TEndereco Endereco;  // as the address of a work (CEP, or endExt when UF is filled)
};

class TgIBSCBS {
 public:
  std::string CST;
  std::string cClassTrib;
  std::string cCredPres;
  std::string CSTReg;  // regular taxation, when filled
  std::string cClassTribReg;
  TDecimal pDifUF;  // deferral, when any is above zero
  TDecimal pDifMun;
  TDecimal pDifCBS;
};

class TIBSCBS {
 public:
  std::string finNFSe = "0";  // the only purpose the layout knows: a regular note
  std::string indFinal;
  std::string cIndOp;
  std::string tpOper;
  std::vector<std::string> refNFSe;
  std::string tpEnteGov;
  std::string indDest = "0";  // the taker is the addressee
  TInfoPessoa dest;           // when the addressee is someone else
  TImovelIBSCBS imovel;
  TDocReeRepResCollection documentos;
  TgIBSCBS gIBSCBS;
};

// Data of the national NFS-e as issued.
class TinfNFSe {
 public:
  std::string ID;
  std::string xLocEmi;
  std::string xLocPrestacao;
  std::string nNFSe;
  int cLocIncid = 0;
  std::string xLocIncid;
  std::string xTribNac;
  std::string xTribMun;
  std::string xNBS;
  std::string verAplic;
  TambGer ambGer = TambGer::agPrefeitura;
  TtpEmis tpEmis = TtpEmis::tePadraoNacional;
  TprocEmi procEmi = TprocEmi::peWebService;
  int cStat = 0;
  TDateTime dhProc;
  std::string nDFSe;
  TDadosPessoa emit;
  TValoresNfse valores;
};

// ---------------------------------------------------------------------------------------------
// The service block

class TDadosDeducao {
 public:
  TTipoDeducao TipoDeducao = TTipoDeducao::tdNenhum;
  std::string CpfCnpj;
  std::string NumeroNotaFiscalReferencia;
  TDecimal ValorTotalNotaFiscal;
  TDecimal PercentualADeduzir;
  TDecimal ValorADeduzir;
};

class TItemServicoCollectionItem {
 public:
  std::string CodServ;
  std::string CodLCServ;
  std::string ItemListaServico;
  std::string Descricao;
  std::string Unidade = "UN";
  TUnidade TipoUnidade = TUnidade::tuHora;
  TDecimal Quantidade;
  TDecimal ValorUnitario;
  TDecimal ValorTotal;
  TDecimal BaseCalculo;
  TDecimal ValorDeducoes;
  std::string xJustDeducao;
  TDecimal DescontoCondicionado;
  TDecimal DescontoIncondicionado;
  TDecimal QtdeDiaria;
  TDecimal ValorTaxaTurismo;
  TDecimal AliqReducao;
  TDecimal ValorReducao;
  TDecimal Aliquota;
  TDecimal ValorISS;
  TDecimal ValorISSRetido;
  TDecimal AliqISSST;
  TDecimal ValorISSST;
  TDecimal ValorBCCSLL;
  TDecimal AliqRetCSLL;
  TDecimal ValorCSLL;
  TDecimal ValorBCPIS;
  TDecimal AliqRetPIS;
  TDecimal ValorPIS;
  TDecimal ValorBCCOFINS;
  TDecimal AliqRetCOFINS;
  TDecimal ValorCOFINS;
  TDecimal ValorBCINSS;
  TDecimal AliqRetINSS;
  TDecimal ValorINSS;
  TDecimal ValorBCRetIRRF;
  TDecimal AliqRetIRRF;
  TDecimal ValorIRRF;
  TnfseSimNao Tributavel = TnfseSimNao::snSim;
  std::string CodigoCnae;
  TDadosDeducao DadosDeducao;
  TnfseSimNao TribMunPrestador = TnfseSimNao::snSim;
  std::string CodMunPrestacao;
  int SituacaoTributaria = 0;
};
using TItemServicoCollection = ZUDEdAzuvavEzez<TItemServicoCollectionItem>;

class TDeducaoCollectionItem {
 public:
  TDeducaoPor DeducaoPor = TDeducaoPor::dpNenhum;
  TTipoDeducao TipoDeducao = TTipoDeducao::tdNenhum;
  std::string CpfCnpjReferencia;
  std::string NumeroNFReferencia;
  TDecimal ValorTotalReferencia;
  TDecimal PercentualDeduzir;
  TDecimal ValorDeduzir;
};
using TDeducaoCollection = ZUDEdAzuvavEzez<TDeducaoCollectionItem>;

class TImpostoCollectionItem {
 public:
  int Codigo = 0;
  std::string Descricao;
  TDecimal Aliquota;
  TDecimal Valor;
};
using TImpostoCollection = ZUDEdAzuvavEzez<TImpostoCollectionItem>;

class TValores {
 public:
  TDecimal ValorServicos;
  TDecimal ValorDeducoes;
  TDecimal ValorPis;
  TDecimal ValorCofins;
  TDecimal ValorInss;
  TDecimal ValorIr;
  TDecimal ValorCsll;
  TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria::stNormal;
  TDecimal ValorIss;
  TDecimal OutrasRetencoes;
  TDecimal BaseCalculo;
  TDecimal Aliquota;
  TDecimal AliquotaSN;
  TDecimal AliquotaPis;
  TDecimal AliquotaCofins;
  TDecimal AliquotaInss;
  TDecimal AliquotaIr;
  TDecimal AliquotaCsll;
  TDecimal OutrosDescontos;
  TDecimal ValorLiquidoNfse;
  TDecimal ValorIssRetido;
  TDecimal DescontoCondicionado;
  TDecimal DescontoIncondicionado;
  std::string JustificativaDeducao;
  TDecimal valorOutrasRetencoes;
  std::string DescricaoOutrasRetencoes;
  TDecimal ValorRepasse;
  TDecimal ValorDespesasNaoTributaveis;
  TDecimal ValorTotalRecebido;
  TDecimal ValorTotalTributos;
  TDecimal IrrfIndenizacao;
  TnfseSimNao RetidoPis = TnfseSimNao::snSim;
  TnfseSimNao RetidoCofins = TnfseSimNao::snSim;
  TnfseSimNao RetidoInss = TnfseSimNao::snSim;
  TnfseSimNao RetidoIr = TnfseSimNao::snSim;
  TnfseSimNao RetidoCsll = TnfseSimNao::snSim;
  TDecimal QtdeDiaria;
  TDecimal ValorTaxaTurismo;
  TDecimal ValorRecebido;
  TDecimal AliquotaDeducoes;
  TDocDeducaoCollection DocDeducao;
  TtribMun tribMun;
  TtribFed tribFed;
  TtotTrib totTrib;
  TTipoDeducao TipoDeducao = TTipoDeducao::tdNenhum;
};

class TDadosServico {
 public:
  TValores Valores;
  std::string ItemListaServico;
  std::string CodigoCnae;
  std::string CodigoTributacaoMunicipio;
  std::string xCodigoTributacaoMunicipio;
  std::string Discriminacao;
  std::string CodigoMunicipio;
  std::string MunicipioPrestacaoServico;
  int CodigoPais = 0;
  TnfseExigibilidadeISS ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  std::string IdentifNaoExigibilidade;
  int MunicipioIncidencia = 0;
  std::string NumeroProcesso;
  std::string xItemListaServico;
  TItemServicoCollection ItemServico;
  TnfseResponsavelRetencao ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
  std::string Descricao;
  TDeducaoCollection Deducao;
  TOperacao Operacao = TOperacao::toSemDeducao;
  TTributacao Tributacao = TTributacao::ttIsentaISS;
  std::string UFPrestacao;
  TDecimal ValorCargaTributaria;
  TDecimal PercentualCargaTributaria;
  std::string FonteCargaTributaria;
  bool PrestadoEmViasPublicas = false;
  TTipoLancamento TipoLancamento = TTipoLancamento::tlDevidoNoMunicPrestador;
  std::string CodigoNBS;
  std::string CodigoInterContr;
  TComExterior comExt;
  TLocacao Locacao;
  TEvento Evento;
  TExplRod ExplRod;
  TinfoCompl infoCompl;
  TImpostoCollection Imposto;
};

// ---------------------------------------------------------------------------------------------
// The parameters of a note's public link; the caller fills what it knows.

class TLinkNFSeParam {
 public:
  int Ambiente = 0;  // 0 production, anything else homologation
  std::string ProLinkURL;
  std::string HomLinkURL;
  std::string NumNFSe;
  std::string CodVerificacao;
  std::string ChaveAcesso;
  std::string ValorServico;
  std::string CNPJ;
  std::string InscMun;
  std::string xMunicipio;
};

// ---------------------------------------------------------------------------------------------

class TNFSe {
 public:
  TNFSe() = default;
  TNFSe(const TNFSe&) = delete;
  TNFSe& operator=(const TNFSe&) = delete;
  TNFSe(TNFSe&&) = default;
  TNFSe& operator=(TNFSe&&) = default;

  // Resets the whole note, groups and lists included, to the values of a new one: nothing of a
  // previous document survives into the next read. References to the groups stay valid.
  void Clear();

  // The public query link of the note from the environment's template of P ("%NumeroNFSe%",
  // "%CodVerif%", "%CodVerifSoAlfanum%", "%ChaveAcesso%", "%ValorServico%", "%Cnpj%",
  // "%InscMunic%", "%xMunicipio%", "%DataEmissao:<formato>%"). The parameters the caller left
  // empty are completed from the note (P is changed). Empty without P.
  std::string LinkNFSe(TLinkNFSeParam* P) const;

  int Situacao = 0;
  TStatusNFSe SituacaoNfse = TStatusNFSe::snNormal;
  std::string NomeArq;
  TInfID InfID;
  TIdentificacaoRps IdentificacaoRps;
  TDateTime DataEmissao;
  TnfseNaturezaOperacao NaturezaOperacao = TnfseNaturezaOperacao::no1;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  TnfseSimNao OptanteSimplesNacional = TnfseSimNao::snNao;
  TnfseSimNao OptanteMEISimei = TnfseSimNao::snNao;
  TDateTime DataOptanteSimplesNacional;
  TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico =
      TLogradouroLocalPrestacaoServico::llpTomador;
  TnfseSimNao IncentivadorCultural = TnfseSimNao::snNao;
  TnfseSimNao Producao = TnfseSimNao::snSim;
  TStatusRPS StatusRps = TStatusRPS::srNormal;
  TIdentificacaoRps RpsSubstituido;
  TDateTime DataEmissaoRps;
  std::string SeriePrestacao;
  TDadosServico Servico;
  TQuartoCollection Quartos;
  TDadosPrestador Prestador;
  TDadosTomador Tomador;
  TDadosIntermediario Intermediario;
  TDadosConstrucaoCivil ConstrucaoCivil;
  TnfseSimNao DeducaoMateriais = TnfseSimNao::snSim;
  TCondicaoPagamento CondicaoPagamento;
  TDateTime DataPagamento;
  std::string Numero;
  std::string CodigoVerificacao;
  TDateTime Competencia;
  std::string NfseSubstituida;
  std::string OutrasInformacoes;
  std::string InformacoesComplementares;
  TDecimal ValorCredito;
  TIdentificacaoOrgaoGerador OrgaoGerador;
  TValoresNfse ValoresNfse;
  std::string ChaveAcesso;
  std::string Link;
  std::string NumeroLote;
  std::string DescricaoCodigoTributacaoMunicipio;
  TDateTime dhRecebimento;
  TConfirmacaoCancelamento NfseCancelamento;
  std::string NfseSubstituidora;
  std::string MotivoCancelamento;
  std::string CodigoCancelamento;
  int cNFSe = 0;
  std::string refNF;
  TTipoEmissao TipoEmissao = TTipoEmissao::teNormalNFSe;
  TEmpreitadaGlobal EmpreitadaGlobal = TEmpreitadaGlobal::EgOutros;
  std::string ModeloNFSe;
  TnfseCanhoto Canhoto = TnfseCanhoto::tcNenhum;
  TDadosTransportadora Transportadora;
  TDespesaCollection Despesa;
  std::string TipoRecolhimento;
  TemailCollection email;
  TTipoTributacaoRPS TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
  std::string Assinatura;
  TRegRec RegRec = TRegRec::regNenhum;
  TFrmRec FrmRec = TFrmRec::frmNenhum;
  TDecimal PercentualCargaTributaria;
  TDecimal ValorCargaTributaria;
  TDecimal PercentualCargaTributariaMunicipal;
  TDecimal ValorCargaTributariaMunicipal;
  TDecimal PercentualCargaTributariaEstadual;
  TDecimal ValorCargaTributariaEstadual;
  int TipoNota = 0;
  std::string SiglaUF;
  int EspecieDocumento = 0;
  int SerieTalonario = 0;
  int FormaPagamento = 0;
  int NumeroParcelas = 0;
  int id_sis_legado = 0;
  TSituacaoTrib SituacaoTrib = TSituacaoTrib::tsTributadaNoPrestador;
  TGenericosCollection Genericos;
  std::string verAplic;
  TtpEmit tpEmit = TtpEmit::tePrestador;
  std::string cLocEmi;  // the DPS's issuing municipality as read (IBGE code)
  TOptanteSN OptanteSN = TOptanteSN::osnNaoOptante;
  TRegimeApuracaoSN RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
  TSubstituicao subst;
  TIBSCBS IBSCBS;
  TinfNFSe infNFSe;
  std::string EqptoRecibo;
  TDateTime Vencimento;
};
