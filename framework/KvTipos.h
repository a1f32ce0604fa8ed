#pragma once
// KvTipos: the enumerations the framework's ERP classes share, in the order of their ordinals
// (the value names are the interface). Their stored codes and converters are class methods of
// kv::TClassUtils. TOperacao and TTipoPessoa are not the NFS-e enumerations of the same names:
// the namespace keeps them apart.

class TDBConnection;

namespace KvTipos {

enum class TStatusServico { stNaoLocalizado, stParado, stExecutando, stDesconhecido };
enum class TSentido { ESQUERDA, DIREITA };
enum class TTipoMensagem { tmErro, tmPergunta, tmAviso };
enum class TOperacao { opIncluir, opAlterar, opVisualizar, opExcluir, opClonar, opNenhum };
enum class TTipoDOC { tpCNPJ, tpCPF, tpSuframa, tpInsEstadual };
enum class TTipoPessoa { tNenhum, tFisica, tJuridica, tOutros };
enum class TTipoMovimento {
  tmEntrada,
  tmSaida,
  tmPrestacaoServico,
  tmOutrasEntradas,
  tmTomadorServico
};
enum class TTipoDestinatario { tdNenhum, tdCliente, tdFornecedor, tdVendedor };
enum class TTipoTela { ttNenhum, ttNormal, ttCustomizada };
enum class TTipoTributacao { tribNenhum, tribPercentual, tribValor, tribPrecoTabelado };
enum class TIndustrializacao { tiNenhum, tiIndustrializacao, tiConserto, tiConsignacao };
enum class TTipoComplemento { tcNenhum, tcICMS, tcIPI, tcAmbos };
enum class TTipoSituacaoObra { tsoNenhum, tsoIniciada, tsoConcluida, tsoOutras };
enum class TSituacaoMedicaoObra {
  smoEstimativaMedicao,
  smoServicosExecutados,
  smoMedicaoAprovada,
  smoLiberada,
  smoFaturadoParcial,
  smoFaturadoTotal,
  smoRecebidoParcial,
  smoRecebidoTotal
};
enum class TTipoOperacaoNF { Interestadual, Estadual, Internacional };
enum class TTipoFrete {
  tfNenhum,
  tfContratacaoRemetente,
  tfContratacaoDestinatario,
  tfContratacaoTerceiros,
  tfTranspProprioRemetente,
  tfTranspProprioDestinatario
};
enum class TMeioTransporte { mtNenhum, mtRodoviario, mtAereo, mtMaritimo, mtFerroviario };
enum class TTipoDesconto { tdescNenhum, tdescPercentual, tdescValor };
enum class TTipoContingencia { ctgNenhum, ctgFormularioSeguranca, ctgSCAN };
enum class TTipoTributacaoNFSe {
  ttnNenhum,
  ttnNoMunicipio,
  ttnForaMunicipio,
  ttnIsento,
  ttnImune,
  ttnSuspesoDecisaoJudicial,
  ttnNaoTributavel,
  ttnFixo,
  ttnSimplesNacional,
  ttnMEI
};
enum class TTipoDeducaoISS { tdiNenhum, tdiMateriais, tdiSubEmpreiteira };
enum class TSituacaoPedido { pOrcamento, pPedido, pBaixado, pParcial, pSuspenso };
enum class TStatusCadastro { Indefinido, Ativo, Inativo, Bloqueado };
enum class TClassificacaoVeiculo { Tracao, Reboque };
// The recipient's state-registration indicator of the NF-e standard.
enum class TIndicadorIE { ieContribuinte = 1, ieIsento = 2, ieNaoContribuinte = 9 };

// A caller-owned connection that an operation works on (the framework's one data layer serves
// both of the connection kinds its operations name).
using TPointerConnection = TDBConnection*;
using TFDPointerConnection = TDBConnection*;

}  // namespace KvTipos
