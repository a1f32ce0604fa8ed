#include "nfse/providers/el/EL.LerXml.h"

#include "nfse/providers/el/EL.Campos.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace el_leitura {

using proprio::Filho;
using proprio::Texto;

// A rate of the layout (a fraction) as the note keeps it (percent).
TDecimal Percentual(const TDecimal& AFracao) {
  return (AFracao * TDecimal::FromString("100")).Normalized();
}

}  // namespace el_leitura

bool TNFSeR_EL::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found somewhere inside it
  tpXML = raiz->LocalName() == "Rps" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (tpXML == TtpXML::txmlRPS)
    LerXmlRps(raiz);
  else
    LerXmlNfse(raiz);
  Document().Clear();
  return true;
}

std::string TNFSeR_EL::TextoAninhado(No ANode, const std::string& ANome) {
  No f = el_leitura::Filho(ANode, ANome);
  if (!f) return "";
  No dentro = el_leitura::Filho(f, ANome);
  return Trim((dentro ? dentro : f)->Content());
}

void TNFSeR_EL::LerComuns(No I) {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (el_leitura::Filho(I, "DataEmissao"))
    n.DataEmissao =
        ObterConteudo(el_leitura::Filho(I, "DataEmissao"), TZUZaTipoCampo::tcDatHor).AsDateTime();
  if (el_leitura::Filho(I, "Observacao")) n.OutrasInformacoes = TextoAninhado(I, "Observacao");
  Converter(n.SituacaoNfse, I, "Status",
            [](bool& ok, const std::string& c) { return StrToStatusNFSe(ok, c); });
  Converter(n.Servico.Valores.IssRetido, I, "IssRetido",
            [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
}

void TNFSeR_EL::LerXmlRps(No R) {
  TNFSe& n = NFSe();
  n.InfID.ID = el_leitura::Texto(R, "Id");
  LerComuns(R);
  Converter(n.StatusRps, R, "Status",
            [](bool& ok, const std::string& c) { return StrToStatusRPS(ok, c); });
  LerIdentificacaoRps(R, "IdentificacaoRps");
  LerDadosPrestador(R);
  LerDadosTomador(R);
  LerIntermediario(R);
  LerServicos(R);
  LerValores(R);
  if (el_leitura::Filho(R, "CodigoMunicipioPrestacao"))
    n.Servico.CodigoMunicipio = el_leitura::Texto(R, "CodigoMunicipioPrestacao");
}

void TNFSeR_EL::LerXmlNfse(No R) {
  TNFSe& n = NFSe();
  // a note built from a reply and the RPS it answers: the RPS first, the reply over it
  if (No rps = el_leitura::Filho(R, "Rps")) LerXmlRps(rps);
  n.SituacaoNfse = TStatusNFSe::snNormal;
  const std::string nome = R->LocalName();
  No parte = nome == "notasFiscais" || nome == "nfeRpsNotaFiscal" ? R : nullptr;
  if (!parte) parte = el_leitura::Filho(R, "notasFiscais");
  if (!parte) parte = el_leitura::Filho(R, "nfeRpsNotaFiscal");
  if (parte) {
    n.Numero = el_leitura::Texto(parte, "numero");
    n.CodigoVerificacao = el_leitura::Texto(parte, "idRps");
    if (el_leitura::Filho(parte, "dataProcessamento"))
      n.DataEmissao =
          ObterConteudo(el_leitura::Filho(parte, "dataProcessamento"), TZUZaTipoCampo::tcDatHor)
              .AsDateTime();
    n.IdentificacaoRps.Numero = el_leitura::Texto(parte, "rpsNumero");
    // a note is cancelled when the reply says so, not when it says nothing
    const std::string situacao = el_leitura::Texto(parte, "situacao");
    if (!situacao.empty() && situacao != "A") n.SituacaoNfse = TStatusNFSe::snCancelado;
    const std::string idNota = TextoAninhado(parte, "idNota");
    if (!idNota.empty()) n.CodigoVerificacao = idNota;
  }
  No nfse = nome == "Nfse" ? R : el_leitura::Filho(R, "Nfse");
  if (nfse) {
    if (el_leitura::Filho(nfse, "Id")) n.CodigoVerificacao = el_leitura::Texto(nfse, "Id");
    LerComuns(nfse);
    LerIdentificacaoRps(nfse, "IdentificacaoNfse");
    if (el_leitura::Filho(nfse, "IdentificacaoNfse")) n.InfID.ID = n.IdentificacaoRps.Numero;
    LerDadosPrestador(nfse);
    LerDadosTomador(nfse);
    LerIntermediario(nfse);
    LerServicos(nfse);
    LerValores(nfse);
  }
  // an address given as the identifier is the link; otherwise the services table's template
  const std::string id = SubstituirTexto(n.CodigoVerificacao, "&amp;", "&");
  if (id.rfind("http://", 0) == 0 || id.rfind("https://", 0) == 0) n.Link = id;
  LerCampoLink();
}

void TNFSeR_EL::LerIdentificacaoRps(No ANode, const std::string& AGrupo) {
  No g = el_leitura::Filho(ANode, AGrupo);
  if (!g) return;
  TNFSe& n = NFSe();
  n.IdentificacaoRps.Numero = el_leitura::Texto(g, "Numero");
  n.IdentificacaoRps.Serie = el_leitura::Texto(g, "Serie");
  Converter(n.IdentificacaoRps.Tipo, g, "Tipo",
            [&](bool& ok, const std::string& c) { return FpAOwner->StrToTipoRPS(ok, c); });
}

void TNFSeR_EL::LerIdentificacao(No ANode, const std::string& AGrupo, TIdentificacao& AId) {
  No g = el_leitura::Filho(ANode, AGrupo);
  if (!g) return;
  AId.CpfCnpj = el_leitura::Texto(g, "CpfCnpj");
  AId.InscricaoMunicipal = el_leitura::Texto(g, "InscricaoMunicipal");
  AId.InscricaoEstadual = el_leitura::Texto(g, "InscricaoEstadual");
}

void TNFSeR_EL::LerEndereco(No ANode, TEndereco& e) {
  No g = el_leitura::Filho(ANode, "Endereco");
  if (!g) return;
  for (const el_campos::TCampoEndereco& c : el_campos::kEndereco)
    e.*c.Campo = el_leitura::Texto(g, c.Tag);
}

void TNFSeR_EL::LerContato(No ANode, TContato& c) {
  No g = el_leitura::Filho(ANode, "Contato");
  if (!g) return;
  c.Telefone = el_leitura::Texto(g, "Telefone");
  c.Email = el_leitura::Texto(g, "Email");
}

void TNFSeR_EL::LerDadosPrestador(No ANode) {
  No g = el_leitura::Filho(ANode, "DadosPrestador");
  if (!g) return;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  Converter(n.NaturezaOperacao, g, "NaturezaOperacao",
            [](bool& ok, const std::string& c) { return StrToNaturezaOperacao(ok, c); });
  Converter(n.RegimeEspecialTributacao, g, "RegimeEspecialTributacao",
            [&](bool& ok, const std::string& c) { return p.StrToRegimeEspecialTributacao(ok, c); });
  auto simNao = [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); };
  Converter(n.OptanteSimplesNacional, g, "OptanteSimplesNacional", simNao);
  Converter(n.IncentivadorCultural, g, "IncentivadorCultural", simNao);
  n.Prestador.RazaoSocial = el_leitura::Texto(g, "RazaoSocial");
  n.Prestador.NomeFantasia = el_leitura::Texto(g, "NomeFantasia");
  LerIdentificacao(g, "IdentificacaoPrestador", n.Prestador.IdentificacaoPrestador);
  LerEndereco(g, n.Prestador.Endereco);
  LerContato(g, n.Prestador.Contato);
}

void TNFSeR_EL::LerDadosTomador(No ANode) {
  No g = el_leitura::Filho(ANode, "DadosTomador");
  if (!g) return;
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = el_leitura::Texto(g, "RazaoSocial");
  t.NomeFantasia = el_leitura::Texto(g, "NomeFantasia");
  LerIdentificacao(g, "IdentificacaoTomador", t.IdentificacaoTomador);
  LerEndereco(g, t.Endereco);
  LerContato(g, t.Contato);
}

void TNFSeR_EL::LerIntermediario(No ANode) {
  // the package's name, and the older one
  No g = el_leitura::Filho(ANode, "IdentificacaoIntermediario");
  if (!g) g = el_leitura::Filho(ANode, "IntermediarioServico");
  if (!g) return;
  TDadosIntermediario& i = NFSe().Intermediario;
  i.RazaoSocial = el_leitura::Texto(g, "RazaoSocial");
  i.Identificacao.CpfCnpj = el_leitura::Texto(g, "CpfCnpj");
  i.Identificacao.InscricaoMunicipal = el_leitura::Texto(g, "InscricaoMunicipal");
}

void TNFSeR_EL::LerServicos(No ANode) {
  No g = el_leitura::Filho(ANode, "Servicos");
  if (!g) return;
  TDadosServico& s = NFSe().Servico;
  const auto d4 = TZUZaTipoCampo::tcDe4;
  for (No item : proprio::Filhos(g, "Servico")) {
    s.ItemListaServico = SomenteNumeros(el_leitura::Texto(item, "CodigoServico116"));
    s.CodigoCnae = el_leitura::Texto(item, "CodigoCnae");
    TItemServicoCollectionItem& i = s.ItemServico.New();
    i.CodLCServ = el_leitura::Texto(item, "CodigoServico116");
    i.CodServ = el_leitura::Texto(item, "CodigoServicoMunicipal");
    i.CodigoCnae = s.CodigoCnae;
    i.Quantidade = proprio::Valor(item, "Quantidade", d4);
    i.Unidade = el_leitura::Texto(item, "Unidade");
    i.Descricao = el_leitura::Texto(item, "Descricao");
    i.Aliquota = el_leitura::Percentual(proprio::Valor(item, "Aliquota", d4));
    // the writer's ValorServico is the item's total
    i.ValorTotal = proprio::Valor(item, "ValorServico", d4);
    i.ValorUnitario = i.Quantidade.IsZero() ? i.ValorTotal : i.ValorTotal.Div(i.Quantidade, 4);
    i.ValorISS = proprio::Valor(item, "ValorIssqn", d4);
    i.ValorDeducoes = proprio::Valor(item, "ValorDesconto");
  }
}

void TNFSeR_EL::LerValores(No ANode) {
  No g = el_leitura::Filho(ANode, "Valores");
  if (!g) return;
  TValores& v = NFSe().Servico.Valores;
  const auto d4 = TZUZaTipoCampo::tcDe4;
  for (const el_campos::TCampoValor& c : el_campos::kValores)
    v.*c.Campo = proprio::Valor(g, c.Tag, d4);
  // the older name some replies give it
  if (!proprio::Filho(g, "ValorOutrasRetencoes"))
    v.OutrasRetencoes = proprio::Valor(g, "OutrasRetencoes", d4);
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
}
