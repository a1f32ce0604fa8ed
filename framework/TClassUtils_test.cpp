// The framework enumerations' stored codes.
#include "framework/TClassUtils.h"

#include <gtest/gtest.h>

#include "app/core/acClassUtils.h"

namespace {

using kv::TClassUtils;
using KvTipos::TClassificacaoVeiculo;
using KvTipos::TIndicadorIE;
using KvTipos::TIndustrializacao;
using KvTipos::TMeioTransporte;
using KvTipos::TOperacao;
using KvTipos::TSituacaoMedicaoObra;
using KvTipos::TSituacaoPedido;
using KvTipos::TStatusCadastro;
using KvTipos::TTipoComplemento;
using KvTipos::TTipoContingencia;
using KvTipos::TTipoDeducaoISS;
using KvTipos::TTipoDesconto;
using KvTipos::TTipoDestinatario;
using KvTipos::TTipoFrete;
using KvTipos::TTipoMovimento;
using KvTipos::TTipoOperacaoNF;
using KvTipos::TTipoPessoa;
using KvTipos::TTipoSituacaoObra;
using KvTipos::TTipoTributacao;
using KvTipos::TTipoTributacaoNFSe;

// Every value's code, and the code read back, for each enumeration with both directions.
template <class E, class C>
struct TIda {
  E valor;
  C codigo;
  E volta;  // what the code reads back as
};

template <class E, class C>
void Confere(const char* nome, std::initializer_list<TIda<E, C>> linhas, C (*ida)(E),
             E (*volta)(std::conditional_t<std::is_same_v<C, std::string>, const C&, C>)) {
  for (const auto& l : linhas) {
    SCOPED_TRACE(std::string(nome) + " " + std::to_string(static_cast<int>(l.valor)));
    EXPECT_EQ(ida(l.valor), l.codigo);
    EXPECT_EQ(volta(l.codigo), l.volta);
  }
}

TEST(TClassUtils, EveryEnumerationRoundTripsThroughItsCode) {
  using C = TTipoContingencia;
  Confere<C, char>("contingência",
                   {{C::ctgNenhum, ' ', C::ctgNenhum},
                    {C::ctgFormularioSeguranca, 'F', C::ctgFormularioSeguranca},
                    {C::ctgSCAN, 'S', C::ctgSCAN}},
                   TClassUtils::TipoContingenciaToChar, TClassUtils::ToTipoContingencia);
  using D = TTipoDeducaoISS;
  Confere<D, char>("dedução",
                   {{D::tdiNenhum, ' ', D::tdiNenhum},
                    {D::tdiMateriais, 'M', D::tdiMateriais},
                    {D::tdiSubEmpreiteira, 'S', D::tdiSubEmpreiteira}},
                   TClassUtils::TipoDeducaoISSToChar, TClassUtils::ToTipoDeducaoISS);
  using De = TTipoDesconto;
  Confere<De, char>("desconto",
                    {{De::tdescNenhum, ' ', De::tdescNenhum},
                     {De::tdescPercentual, 'P', De::tdescPercentual},
                     {De::tdescValor, 'V', De::tdescValor}},
                    TClassUtils::TipoDescontoToChar, TClassUtils::ToTipoDesconto);
  using Dt = TTipoDestinatario;
  Confere<Dt, char>("destinatário",
                    {{Dt::tdNenhum, ' ', Dt::tdNenhum},
                     {Dt::tdCliente, 'C', Dt::tdCliente},
                     {Dt::tdFornecedor, 'F', Dt::tdFornecedor},
                     {Dt::tdVendedor, 'V', Dt::tdVendedor}},
                    TClassUtils::TipoDestinatarioToChar, TClassUtils::ToTipoDestinatario);
  using F = TTipoFrete;
  Confere<F, std::string>("frete",
                          {{F::tfNenhum, "", F::tfNenhum},
                           {F::tfContratacaoRemetente, "CIF", F::tfContratacaoRemetente},
                           {F::tfContratacaoDestinatario, "FOB", F::tfContratacaoDestinatario},
                           {F::tfContratacaoTerceiros, "2", F::tfContratacaoTerceiros},
                           {F::tfTranspProprioRemetente, "3", F::tfTranspProprioRemetente},
                           {F::tfTranspProprioDestinatario, "4", F::tfTranspProprioDestinatario}},
                          TClassUtils::TipoFreteToChar, TClassUtils::ToTipoFrete);
  using M = TTipoMovimento;
  Confere<M, char>("movimento",
                   {{M::tmEntrada, 'E', M::tmEntrada},
                    {M::tmSaida, 'S', M::tmSaida},
                    {M::tmPrestacaoServico, 'P', M::tmPrestacaoServico},
                    {M::tmOutrasEntradas, 'T', M::tmOutrasEntradas},
                    {M::tmTomadorServico, 'X', M::tmTomadorServico}},
                   TClassUtils::TipoMovimentoToChar, TClassUtils::ToTipoMovimento);
  using O = TTipoOperacaoNF;
  Confere<O, char>("operação",
                   {{O::Interestadual, 'I', O::Interestadual},
                    {O::Estadual, 'E', O::Estadual},
                    {O::Internacional, 'X', O::Internacional}},
                   TClassUtils::TipoOperacaoNFToChar, TClassUtils::ToTipoOperacaoNF);
  using P = TTipoPessoa;
  Confere<P, char>("pessoa",
                   {{P::tNenhum, ' ', P::tNenhum},
                    {P::tFisica, 'F', P::tFisica},
                    {P::tJuridica, 'J', P::tJuridica},
                    {P::tOutros, 'O', P::tOutros}},
                   TClassUtils::TipoPessoaToChar, TClassUtils::ToTipoPessoa);
  using S = TTipoSituacaoObra;
  Confere<S, char>("obra",
                   {{S::tsoNenhum, ' ', S::tsoNenhum},
                    {S::tsoIniciada, 'I', S::tsoIniciada},
                    {S::tsoConcluida, 'C', S::tsoConcluida},
                    {S::tsoOutras, 'O', S::tsoOutras}},
                   TClassUtils::TipoSituacaoObraToChar, TClassUtils::ToTipoSituacaoObra);
  using N = TTipoTributacaoNFSe;
  Confere<N, char>("tributação NFS-e",
                   {{N::ttnNenhum, ' ', N::ttnNenhum},
                    {N::ttnNoMunicipio, 'M', N::ttnNoMunicipio},
                    {N::ttnForaMunicipio, 'F', N::ttnForaMunicipio},
                    {N::ttnIsento, 'I', N::ttnIsento},
                    {N::ttnImune, 'E', N::ttnImune},
                    {N::ttnSuspesoDecisaoJudicial, 'S', N::ttnSuspesoDecisaoJudicial},
                    {N::ttnNaoTributavel, ' ', N::ttnNenhum},
                    {N::ttnFixo, ' ', N::ttnNenhum},
                    {N::ttnSimplesNacional, ' ', N::ttnNenhum},
                    {N::ttnMEI, ' ', N::ttnNenhum}},
                   TClassUtils::TipoTributacaoNFSeToChar, TClassUtils::ToTipoTributacaoNFSe);
  using T = TTipoTributacao;
  Confere<T, char>("tributação",
                   {{T::tribNenhum, ' ', T::tribNenhum},
                    {T::tribPercentual, 'P', T::tribPercentual},
                    {T::tribValor, 'V', T::tribValor},
                    {T::tribPrecoTabelado, 'M', T::tribPrecoTabelado}},
                   TClassUtils::TipoTributacaoToChar, TClassUtils::ToTipoTributacao);
  using Pd = TSituacaoPedido;
  Confere<Pd, char>("pedido",
                    {{Pd::pOrcamento, 'O', Pd::pOrcamento},
                     {Pd::pPedido, 'P', Pd::pPedido},
                     {Pd::pBaixado, 'B', Pd::pBaixado},
                     {Pd::pParcial, 'X', Pd::pParcial},
                     {Pd::pSuspenso, 'S', Pd::pSuspenso}},
                    TClassUtils::SituacaoPedidoToChar, TClassUtils::ToSituacaoPedido);
  using Mt = TMeioTransporte;
  Confere<Mt, char>("transporte",
                    {{Mt::mtNenhum, ' ', Mt::mtNenhum},
                     {Mt::mtRodoviario, 'R', Mt::mtRodoviario},
                     {Mt::mtAereo, 'A', Mt::mtAereo},
                     {Mt::mtMaritimo, 'M', Mt::mtMaritimo},
                     {Mt::mtFerroviario, 'F', Mt::mtFerroviario}},
                    TClassUtils::MeioTransporteToChar, TClassUtils::ToMeioTransporte);
  using I = TIndicadorIE;
  Confere<I, char>("indicador IE",
                   {{I::ieContribuinte, '1', I::ieContribuinte},
                    {I::ieIsento, '2', I::ieIsento},
                    {I::ieNaoContribuinte, '9', I::ieNaoContribuinte}},
                   TClassUtils::IndicadorIEToChar, TClassUtils::ToIndicadorIE);
  using St = TStatusCadastro;
  Confere<St, int>("cadastro",
                   {{St::Indefinido, 0, St::Indefinido},
                    {St::Ativo, 1, St::Ativo},
                    {St::Inativo, 2, St::Inativo},
                    {St::Bloqueado, 3, St::Bloqueado}},
                   TClassUtils::StatusCadastroToInt, TClassUtils::ToStatusCadastro);
  for (int i = 0; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const auto v = static_cast<TSituacaoMedicaoObra>(i);
    EXPECT_EQ(TClassUtils::SituacaoMedicaoObraToInt(v), i);
    EXPECT_EQ(TClassUtils::ToSituacaoMedicaoObra(i), v);
  }
}

TEST(TClassUtils, CodesOfNoValue) {
  EXPECT_EQ(TClassUtils::ToTipoTributacao('A'), TTipoTributacao::tribPercentual);
  EXPECT_EQ(TClassUtils::ToTipoFrete("cif"), TTipoFrete::tfNenhum) << "case matters";
  EXPECT_EQ(TClassUtils::ToTipoFrete("0"), TTipoFrete::tfNenhum);
  EXPECT_EQ(TClassUtils::ToStatusCadastro(7), TStatusCadastro::Indefinido);
  EXPECT_EQ(TClassUtils::ToTipoContingencia('X'), TTipoContingencia::ctgNenhum);
  EXPECT_EQ(TClassUtils::ToTipoContingencia('f'), TTipoContingencia::ctgNenhum);
  EXPECT_EQ(TClassUtils::ToMeioTransporte('r'), TMeioTransporte::mtNenhum);
  EXPECT_EQ(TClassUtils::IndicadorIEToChar(static_cast<TIndicadorIE>(3)), ' ');
  // tables that name no value for other codes refuse them
  struct Row {
    const char* name;
    std::function<void()> le;
    const char* mensagem;
  } rows[] = {
      {"movimento", [] { TClassUtils::ToTipoMovimento('e'); },
       "Código \"e\" inválido para TTipoMovimento."},
      {"operação", [] { TClassUtils::ToTipoOperacaoNF('Z'); },
       "Código \"Z\" inválido para TTipoOperacaoNF."},
      {"pessoa", [] { TClassUtils::ToTipoPessoa('j'); }, "Código \"j\" inválido para TTipoPessoa."},
      {"medição", [] { TClassUtils::ToSituacaoMedicaoObra(8); },
       "Código \"8\" inválido para TSituacaoMedicaoObra."},
      {"indicador IE", [] { TClassUtils::ToIndicadorIE('3'); },
       "Código \"3\" inválido para TIndicadorIE."},
      {"veículo", [] { TClassUtils::ToClassificacaoVeiculo('X'); },
       "Código \"X\" inválido para TClassificacaoVeiculo."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    try {
      r.le();
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), r.mensagem);
    }
  }
}

TEST(TClassUtils, ReverseOnlyTablesOperationsAndIPICodes) {
  EXPECT_EQ(TClassUtils::ToIndustrializacao('N'), TIndustrializacao::tiNenhum);
  EXPECT_EQ(TClassUtils::ToIndustrializacao('S'), TIndustrializacao::tiIndustrializacao);
  EXPECT_EQ(TClassUtils::ToIndustrializacao('C'), TIndustrializacao::tiConserto);
  EXPECT_EQ(TClassUtils::ToIndustrializacao('G'), TIndustrializacao::tiConsignacao);
  EXPECT_EQ(TClassUtils::ToTipoComplemento('0'), TTipoComplemento::tcICMS);
  EXPECT_EQ(TClassUtils::ToTipoComplemento('1'), TTipoComplemento::tcIPI);
  EXPECT_EQ(TClassUtils::ToTipoComplemento('2'), TTipoComplemento::tcAmbos);
  EXPECT_EQ(TClassUtils::ToTipoComplemento('3'), TTipoComplemento::tcNenhum);
  EXPECT_EQ(TClassUtils::ToClassificacaoVeiculo('N'), TClassificacaoVeiculo::Tracao);
  EXPECT_EQ(TClassUtils::ToClassificacaoVeiculo('S'), TClassificacaoVeiculo::Reboque);

  EXPECT_EQ(TClassUtils::OperacaoToString(TOperacao::opIncluir), "Incluindo");
  EXPECT_EQ(TClassUtils::OperacaoToString(TOperacao::opAlterar), "Alterando");
  EXPECT_EQ(TClassUtils::OperacaoToString(TOperacao::opVisualizar), "Visualizando");
  EXPECT_EQ(TClassUtils::OperacaoToString(TOperacao::opExcluir), "Excluindo");
  EXPECT_EQ(TClassUtils::OperacaoToString(TOperacao::opClonar), "Clonando");
  EXPECT_EQ(TClassUtils::OperacaoToString(TOperacao::opNenhum), "");

  const std::pair<const char*, const char*> cst[] = {
      {"02", "52"},  {"55", "05"}, {"49", "99"}, {"99", "49"}, {"10", ""},
      {"502", "00"}, {"", ""},     {"0", "5"},   {"00", "50"}, {"53", "03"}};
  for (const auto& [de, para] : cst) {
    SCOPED_TRACE(de);
    EXPECT_EQ(TClassUtils::CSTIPI_Invertido(de), para);
  }
}

TEST(TClassUtils, KeepsTheSuitesCharacterRemoval) {
  EXPECT_EQ(TClassUtils::RemoveCaracter("11.222.333/0001-81", "./-"), "11222333000181");
}

}  // namespace
