#include "nfse/providers/rlz/RLZ.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace rlz {
namespace {
constexpr TZUZaTipoCampo kStr = TZUZaTipoCampo::tcStr;
constexpr TZUZaTipoCampo kDat = TZUZaTipoCampo::tcDat;
constexpr TZUZaTipoCampo kDe2 = TZUZaTipoCampo::tcDe2;
constexpr TZUZaTipoCampo kDe4 = TZUZaTipoCampo::tcDe4;
}  // namespace
}  // namespace rlz

bool TNFSeW_RLZ::GerarXml() {
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  Document().Clear();
  TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  No nota = CriarElemento("nota");
  auto campo = [&](TZUZaTipoCampo t, const char* tag, int min, int max, int ocorr,
                   const TValorCampo& valor) {
    Anexar(*nota, GerarCampo(t, "#1", tag, min, max, ocorr, valor));
  };
  campo(rlz::kStr, "cpfcnpj", 11, 14, 1,
        SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  campo(rlz::kStr, "inscricao", 1, 20, 1,
        SomenteNumeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  campo(rlz::kStr, "chave", 1, 50, 1, ChaveAcesso);
  campo(rlz::kStr, "cep", 1, 10, 1, n.Prestador.Endereco.CEP);
  campo(rlz::kDat, "data", 1, 10, 1, n.DataEmissao);
  campo(rlz::kStr, "modelo", 1, 10, 1, std::string("Eletronica"));
  campo(rlz::kStr, "serie", 1, 5, 1, n.IdentificacaoRps.Serie);
  campo(rlz::kDat, "vencimento", 1, 10, 1, n.Vencimento);
  campo(rlz::kDe2, "pis", 1, 15, 1, v.ValorPis);
  campo(rlz::kDe2, "csll", 1, 15, 1, v.ValorCsll);
  campo(rlz::kDe2, "cofins", 1, 15, 1, v.ValorCofins);
  campo(rlz::kDe2, "irff", 1, 15, 1, v.ValorIr);
  campo(rlz::kStr, "situacao", 1, 10, 1, std::string("Emitida"));
  campo(rlz::kStr, "optante", 1, 3, 1,
        std::string(n.OptanteSimplesNacional == TnfseSimNao::snSim ? "Sim" : "Nao"));
  campo(rlz::kDe4, "aliquota", 1, 6, 0, v.Aliquota);
  campo(rlz::kStr, "texto", 1, 3200, 0, n.OutrasInformacoes);
  Anexar(*nota, GerarServicos());
  Anexar(*nota, GerarTomador());
  Document().SetRoot(std::move(nota));
  // every item is written all the same: the municipality decides
  if (n.Servico.ItemServico.Count() > 10)
    GerarAlerta("#1", "servico", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return true;
}

std::vector<TNFSeW_RLZ::No> TNFSeW_RLZ::GerarListaItensServico() {
  std::vector<No> r;
  const auto& itens = NFSe().Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& it = itens[i];
    No s = CriarElemento("servico");
    auto campo = [&](TZUZaTipoCampo t, const char* tag, int max, int ocorr,
                     const TValorCampo& valor) {
      Anexar(*s, GerarCampo(t, "#1", tag, 1, max, ocorr, valor));
    };
    campo(rlz::kDe2, "quantidade", 18, 1, it.Quantidade);
    campo(rlz::kStr, "atividade", 320, 1, it.Descricao);
    campo(rlz::kDe2, "valor", 18, 1, it.ValorUnitario);
    campo(rlz::kDe2, "deducao", 18, 1, it.DescontoIncondicionado);
    campo(rlz::kStr, "codigoservico", 5, 1, it.ItemListaServico);
    campo(rlz::kDe2, "aliquota", 6, 0, it.Aliquota);
    campo(rlz::kDe2, "inss", 18, 0, it.ValorINSS);
    campo(rlz::kDe2, "total", 18, 0, it.ValorTotal);
    r.push_back(std::move(s));
  }
  return r;
}

TNFSeW_RLZ::No TNFSeW_RLZ::GerarServicos() {
  No s = CriarElemento("servicos");
  for (No& i : GerarListaItensServico()) Anexar(*s, std::move(i));
  return s;
}

TNFSeW_RLZ::No TNFSeW_RLZ::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  No tom = CriarElemento("tomador");
  auto campo = [&](const char* tag, int min, int max, int ocorr, const std::string& valor) {
    Anexar(*tom, GerarCampo(rlz::kStr, "#2", tag, min, max, ocorr, valor));
  };
  campo("endereco", 1, 40, 1, t.Endereco.Endereco);
  campo("numero", 1, 10, 0, t.Endereco.Numero);
  campo("complemento", 1, 20, 0, t.Endereco.Complemento);
  campo("bairro", 1, 40, 1, t.Endereco.Bairro);
  campo("cep", 1, 10, 1, t.Endereco.CEP);
  campo("cidade", 1, 50, 1, t.Endereco.xMunicipio);
  campo("uf", 1, 2, 1, t.Endereco.UF);
  campo("nome", 1, 80, 1, t.RazaoSocial);
  campo("nomefantasia", 1, 40, 0, t.NomeFantasia);
  campo("inscricao", 1, 20, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  campo("cpfcnpj", 11, 14, 1, SomenteNumeros(t.IdentificacaoTomador.CpfCnpj));
  campo("rgie", 1, 20, 0, SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual));
  campo("email", 1, 40, 0, t.Contato.Email);
  campo("ddd", 1, 2, 0, t.Contato.DDD);
  campo("fone", 1, 8, 0, SomenteNumeros(t.Contato.Telefone));
  return tom;
}
