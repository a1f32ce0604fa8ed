#include "nfse/providers/rlz/RLZ.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/providers/rlz/RLZ.Comum.h"
#include "platform/ZUZaUtil.h"

namespace rlz {
namespace {
TDecimal Decimal(No n, const std::string& nome, TZUZaTipoCampo tipo = TZUZaTipoCampo::tcDe2) {
  No f = Filho(n, nome);
  return f && !Trim(f->Content()).empty() ? ConteudoNodePorTipo(f, tipo).AsDecimal() : TDecimal();
}
TDateTime Data(No n, const std::string& nome) {
  No f = Filho(n, nome);
  return f && !Trim(f->Content()).empty()
             ? ConteudoNodePorTipo(f, TZUZaTipoCampo::tcDat).AsDateTime()
             : TDateTime();
}
int Codigo(const std::string& s) { return EhNumerico(s) && s.size() <= 9 ? std::stoi(s) : 0; }

// The address fields of a party; "cidade" is the IBGE code in a reply, a name in an RPS.
void LerEndereco(No P, TEndereco& e) {
  e.Endereco = Texto(P, "endereco");
  e.Numero = Texto(P, "numero");
  e.Complemento = Texto(P, "complemento");
  e.Bairro = Texto(P, "bairro");
  e.CEP = Texto(P, "cep");
  e.UF = Texto(P, "uf");
  const std::string cidade = Texto(P, "cidade");
  if (const int cod = Codigo(cidade)) {
    e.CodigoMunicipio = cidade;
    std::string uf, mun;
    BuscarMunicipioPorCodigoIBGE(cod, uf, mun);
    e.xMunicipio = mun;
    if (e.UF.empty()) e.UF = uf;
  } else {
    e.xMunicipio = cidade;
  }
}
}  // namespace
}  // namespace rlz

bool TNFSeR_RLZ::LerXml() {
  const TZUZaXmlNode* raiz = AbrirArquivo();
  // a note the service issued carries its number; an RPS does not
  tpXML = rlz::Texto(raiz, "numero").empty() ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  const bool ok = LerXmlNfse(raiz);
  Document().Clear();
  return ok;
}

bool TNFSeR_RLZ::LerXmlNfse(const TZUZaXmlNode* N) {
  using rlz::Texto;
  TNFSe& n = NFSe();
  n.Numero = Texto(N, "numero");
  n.CodigoVerificacao = Texto(N, "codigoverificacao");
  n.DataEmissao = rlz::Data(N, "data");
  n.Vencimento = rlz::Data(N, "vencimento");
  n.SeriePrestacao = Texto(N, "serie");
  n.IdentificacaoRps.Serie = n.SeriePrestacao;
  std::string optante = Texto(N, "optantesimples");
  if (optante.empty()) optante = Texto(N, "optante");
  if (TextoIgualSemCaixa(optante, "Sim")) {
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
  } else if (TextoIgualSemCaixa(optante, "Nao")) {
    n.OptanteSimplesNacional = TnfseSimNao::snNao;
  } else if (!optante.empty()) {
    bool ok = false;
    TnfseSimNao v = FpAOwner->StrToSimNao(ok, optante);
    if (ok) n.OptanteSimplesNacional = v;
  }
  n.Link = SubstituirTexto(Texto(N, "url"), "&amp;", "&");
  n.OutrasInformacoes = Texto(N, "texto");
  TValores& v = n.Servico.Valores;
  v.ValorPis = rlz::Decimal(N, "pis");
  v.ValorCsll = rlz::Decimal(N, "csll");
  v.ValorCofins = rlz::Decimal(N, "cofins");
  v.ValorIr = rlz::Decimal(N, "irff");
  v.Aliquota = rlz::Decimal(N, "aliquota", TZUZaTipoCampo::tcDe4);
  LerServicos(N);
  LerPrestador(N);
  LerTomador(N);
  return true;
}

void TNFSeR_RLZ::LerServicos(const TZUZaXmlNode* N) {
  const TZUZaXmlNode* S = rlz::Filho(N, "servicos");
  if (!S) return;
  for (const TZUZaXmlNode* s : S->Childrens().FindAllAnyNs("servico")) {
    TItemServicoCollectionItem& i = NFSe().Servico.ItemServico.New();
    i.Quantidade = rlz::Decimal(s, "quantidade", TZUZaTipoCampo::tcDe6);
    i.Descricao = rlz::Texto(s, "atividade");
    i.ValorUnitario = rlz::Decimal(s, "valor");
    i.DescontoIncondicionado = rlz::Decimal(s, "deducao");
    i.ItemListaServico = rlz::Texto(s, "codigoservico");
    i.Aliquota = rlz::Decimal(s, "aliquota");
    i.ValorINSS = rlz::Decimal(s, "inss");
    i.ValorTotal = rlz::Decimal(s, "total");
  }
}

// The provider of a reply stands in "prestador"; an RPS carries its identification at the root.
void TNFSeR_RLZ::LerPrestador(const TZUZaXmlNode* N) {
  TDadosPrestador& p = NFSe().Prestador;
  const TZUZaXmlNode* P = rlz::Filho(N, "prestador");
  if (!P) {
    p.IdentificacaoPrestador.CpfCnpj = rlz::Texto(N, "cpfcnpj");
    p.IdentificacaoPrestador.InscricaoMunicipal = rlz::Texto(N, "inscricao");
    p.Endereco.CEP = rlz::Texto(N, "cep");
    return;
  }
  rlz::LerEndereco(P, p.Endereco);
  p.RazaoSocial = rlz::Texto(P, "nome");
  p.IdentificacaoPrestador.InscricaoMunicipal = rlz::Texto(P, "inscricao");
  p.IdentificacaoPrestador.CpfCnpj = rlz::Texto(P, "cpfcnpj");
}

void TNFSeR_RLZ::LerTomador(const TZUZaXmlNode* N) {
  const TZUZaXmlNode* T = rlz::Filho(N, "tomador");
  if (!T) return;
  TDadosTomador& t = NFSe().Tomador;
  rlz::LerEndereco(T, t.Endereco);
  t.RazaoSocial = rlz::Texto(T, "nome");
  t.NomeFantasia = rlz::Texto(T, "nomefantasia");
  t.IdentificacaoTomador.InscricaoMunicipal = rlz::Texto(T, "inscricao");
  t.IdentificacaoTomador.CpfCnpj = rlz::Texto(T, "cpfcnpj");
  t.IdentificacaoTomador.InscricaoEstadual = rlz::Texto(T, "rgie");
  t.Contato.Email = rlz::Texto(T, "email");
  t.Contato.DDD = rlz::Texto(T, "ddd");
  t.Contato.Telefone = rlz::Texto(T, "fone");
}
