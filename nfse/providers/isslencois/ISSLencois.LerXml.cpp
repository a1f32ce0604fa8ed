/*
 * Fills a TNFSe from one ISSLencois note document. LerXml opens it, sends the root down the RPS
 * path or the returned-note path, and clears the document once that path is done, so the node
 * pointers passed around live only during the call. The RPS path hands its groups to small readers
 * that return quietly when their group is missing; the returned note is read in one pass whose
 * later steps use fields set earlier. The target may already hold data, so a missing group leaves
 * its fields as they were.
 */
#include "nfse/providers/isslencois/ISSLencois.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace isslencois_leitura {
TDecimal V2(const TZUZaXmlNode* n, const char* nome) {
  return proprio::Valor(n, nome, TZUZaTipoCampo::tcDe2);
}
TDecimal V6(const TZUZaXmlNode* n, const char* nome) {
  return proprio::Valor(n, nome, TZUZaTipoCampo::tcDe6);
}
// The taker's address in an RPS is read with the city as a code alone, so name and state come from
// the IBGE lookup. The name is overwritten in every case; the state is filled only when the
// address has none.
void BuscarCidade(TEndereco& e) {
  std::string uf, municipio;
  BuscarMunicipioPorCodigoIBGE(abrasf::CodigoInteiro(e.CodigoMunicipio), uf, municipio);
  e.xMunicipio = municipio;
  if (e.UF.empty()) e.UF = uf;
}
}  // namespace isslencois_leitura

bool TNFSeR_ISSLencois::LerXml() {
  No raiz = AbrirArquivo();
  // the RPS has PASNF among the root's children, the note the service returns has not
  const bool rps = proprio::Filho(raiz, "PASNF") != nullptr;
  tpXML = rps ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  const bool r = rps ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  // The nodes under raiz belong to the document, so it is cleared only after the readers have
  // taken their values; r holds the outcome until then.
  Document().Clear();
  return r;
}

bool TNFSeR_ISSLencois::LerXmlRps(No R) {
  using isslencois_leitura::V2;
  using proprio::Texto;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(R, "InscricaoMunicipal");
  LerPASNF(R);
  LerTomador(R);
  n.Servico.CodigoMunicipio = Texto(R, "CidadeExecucao");
  n.Servico.Discriminacao = Texto(R, "Descricao");
  v.ValorServicos = V2(R, "ValorTotal");
  v.ValorDeducoes = V2(R, "ValorDeducao");
  v.Aliquota = isslencois_leitura::V6(R, "Aliquota");
  v.ValorPis = V2(R, "ValorPIS");
  // The presence of the element decides, not its amount: with ValorPIS 3.25 and RetencaoPIS 0.00
  // the note ends with 0.00. COFINS follows the same rule.
  if (proprio::Filho(R, "RetencaoPIS")) v.ValorPis = V2(R, "RetencaoPIS");
  v.ValorCofins = V2(R, "ValorCOFINS");
  if (proprio::Filho(R, "RetencaoCOFINS")) v.ValorCofins = V2(R, "RetencaoCOFINS");
  v.ValorIr = V2(R, "RetencaoIRRF");
  v.ValorInss = V2(R, "RetencaoINSS");
  v.ValorCsll = V2(R, "RetencaoCSLL");
  // Has to stay after the root's Aliquota is read: when RecolhimentoFora exists, its own Aliquota
  // replaces that one.
  LerRecolhimentoFora(R);
  return true;
}

void TNFSeR_ISSLencois::LerPASNF(No R) {
  No p = proprio::Filho(R, "PASNF");
  // LerXml takes the RPS path only when PASNF exists, so this is just a guard for other callers.
  if (!p) return;
  NFSe().Numero = proprio::Texto(p, "Numero");
  NFSe().DataEmissao = proprio::Data(p, "Data", TZUZaTipoCampo::tcDat);
}

void TNFSeR_ISSLencois::LerTomador(No R) {
  No t = proprio::Filho(R, "Tomador");
  if (!t) return;
  TDadosTomador& d = NFSe().Tomador;
  d.IdentificacaoTomador.CpfCnpj = proprio::Texto(t, "CPF_CNPJ");
  d.RazaoSocial = proprio::Texto(t, "Nome");
  LerEnderecoTomador(t);
  d.Contato.Email = proprio::Texto(t, "Email");
}

void TNFSeR_ISSLencois::LerEnderecoTomador(No T) {
  No e = proprio::Filho(T, "Endereco");
  if (!e) return;
  TEndereco& d = NFSe().Tomador.Endereco;
  d.Endereco = proprio::Texto(e, "Logradouro");
  d.Numero = proprio::Texto(e, "Numero");
  d.Complemento = proprio::Texto(e, "Complemento");
  d.Bairro = proprio::Texto(e, "Bairro");
  d.CodigoMunicipio = proprio::Texto(e, "Municipio");
  isslencois_leitura::BuscarCidade(d);
}

void TNFSeR_ISSLencois::LerRecolhimentoFora(No R) {
  No f = proprio::Filho(R, "RecolhimentoFora");
  if (!f) return;
  TDadosServico& s = NFSe().Servico;
  // Only "1" makes the taker responsible; another value or a missing Obrigacao gives the provider.
  // Without the group, ResponsavelRetencao keeps its value.
  s.ResponsavelRetencao = proprio::Texto(f, "Obrigacao") == "1"
                              ? TnfseResponsavelRetencao::rtTomador
                              : TnfseResponsavelRetencao::rtPrestador;
  s.Valores.Aliquota = isslencois_leitura::V6(f, "Aliquota");
}

void TNFSeR_ISSLencois::LerInformacoes(No R) {
  No i = proprio::Filho(R, "Informacoes");
  if (!i) return;
  std::string t;
  // Each item goes in behind a line break and Trim drops the first one: items A and B end as A,
  // CRLF, B.
  for (No x : proprio::Filhos(i, "Informacao")) t += "\r\n" + x->Content();
  NFSe().InformacoesComplementares = Trim(t);
}

bool TNFSeR_ISSLencois::LerXmlNfse(No R) {
  using isslencois_leitura::V2;
  using proprio::Texto;
  TNFSe& n = NFSe();
  // A Situacao other than "0", a missing one included, reads as a normal note.
  const bool cancelada = Texto(R, "Situacao") == "0";
  n.SituacaoNfse = cancelada ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
  n.StatusRps = cancelada ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
  n.Numero = Texto(R, "Numero");
  n.DataEmissao = proprio::Data(R, "EmissaoData", TZUZaTipoCampo::tcDat);
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = Texto(R, "CodigoValidacao");
  // The target may be the RPS just sent, so these are reset rather than left with what it held.
  n.NfseSubstituida.clear();
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  n.RpsSubstituido.Numero.clear();
  n.RpsSubstituido.Serie.clear();
  n.RpsSubstituido.Tipo = TTipoRPS::trRPS;
  if (No p = proprio::Filho(R, "Prestador")) {
    TDadosPrestador& d = n.Prestador;
    d.IdentificacaoPrestador.CpfCnpj = Texto(p, "Inscricao");
    d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
    d.RazaoSocial = Texto(p, "RazaoSocial");
    d.NomeFantasia = Texto(p, "NomeFantasia");
    n.OptanteSimplesNacional =
        Texto(p, "SuperSimples") == "0" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    if (No e = proprio::Filho(p, "Endereco")) {
      TEndereco& d2 = d.Endereco;
      d2.Endereco = Texto(e, "Logradouro");
      d2.Numero = Texto(e, "Numero");
      d2.Complemento = Texto(e, "Complemento");
      d2.Bairro = Texto(e, "Bairro");
      d2.CodigoMunicipio = Texto(e, "CidadeIBGE");
      d2.xMunicipio = Texto(e, "Cidade");
      d2.UF = Texto(e, "Estado");
      d2.CEP = Texto(e, "Cep");
      d2.CodigoPais = 1058;
      d2.xPais = "BRASIL";
      n.OrgaoGerador.CodigoMunicipio = d2.CodigoMunicipio;
      n.OrgaoGerador.Uf = d2.UF;
    }
    // Uses the CidadeIBGE taken from Endereco, so it comes after that block.
    n.Servico.MunicipioIncidencia = abrasf::CodigoInteiro(d.Endereco.CodigoMunicipio);
    if (No a = proprio::Filho(p, "Atividade")) {
      n.Servico.ItemListaServico = Texto(a, "Codigo");
      n.Servico.xItemListaServico = Texto(a, "Descricao");
      n.Servico.CodigoMunicipio = Texto(a, "CidadeExecucao");
    }
  }
  if (No pas = proprio::Filho(R, "PAS")) {
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    n.IdentificacaoRps.Serie.clear();
    n.IdentificacaoRps.Numero = Texto(pas, "Numero");
    n.DataEmissaoRps = proprio::Data(pas, "DataGeracao", TZUZaTipoCampo::tcDat);
    n.dhRecebimento = proprio::Data(pas, "DataProcessamento");
  }
  n.Servico.Discriminacao = Texto(R, "Descricao");
  if (No t = proprio::Filho(R, "Tomador")) {
    TDadosTomador& d = n.Tomador;
    d.IdentificacaoTomador.CpfCnpj = Texto(t, "Inscricao");
    d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
    d.RazaoSocial = Texto(t, "Nome");
    d.Contato.Email = Texto(t, "Email");
    d.Contato.Telefone.clear();
    if (No e = proprio::Filho(t, "Endereco")) {
      TEndereco& d2 = d.Endereco;
      d2.TipoLogradouro.clear();
      d2.CodigoMunicipio = Texto(e, "CidadeIBGE");
      d2.Endereco = Texto(e, "Logradouro");
      d2.Numero = Texto(e, "Numero");
      d2.Complemento = Texto(e, "Complemento");
      d2.Bairro = Texto(e, "Bairro");
      d2.xMunicipio = Texto(e, "Cidade");
      d2.UF = Texto(e, "Estado");
      d2.CEP = Texto(e, "Cep");
      const std::string tipo = Texto(e, "TipoPessoa");
      const std::string mun = Trim(d2.CodigoMunicipio);
      // The provider's address must already be read, as it is the yardstick here. With the
      // provider in 3550308, a TipoPessoa "1" taker with that code or a blank one is
      // tpPJdoMunicipio, and one with a different code is tpPJforaMunicipio. A TipoPessoa other
      // than "1" gives tpPF whatever the city.
      d.IdentificacaoTomador.Tipo = tipo != "1" ? TTipoPessoa::tpPF
                                    : mun.empty() || mun == n.Prestador.Endereco.CodigoMunicipio
                                        ? TTipoPessoa::tpPJdoMunicipio
                                        : TTipoPessoa::tpPJforaMunicipio;
    }
  }
  TValores& v = n.Servico.Valores;
  v.BaseCalculo = V2(R, "BaseDeCalculo");
  v.ValorIss = V2(R, "ValorISS");
  v.ValorServicos = V2(R, "ValorTotal");
  v.ValorDeducoes = V2(R, "ValorDeducao");
  v.Aliquota = isslencois_leitura::V6(R, "Aliquota");
  v.ValorPis = V2(R, "ValorPIS");
  v.ValorCofins = V2(R, "ValorCOFINS");
  // a withholding the note states marks the tax as withheld
  const auto retido = [&](const char* ATag) {
    // A withholding stated as 0.00 still gives snNao.
    return V2(R, ATag) > TDecimal() ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  };
  v.RetidoIr = retido("RetencaoIRRF");
  v.RetidoInss = retido("RetencaoINSS");
  v.RetidoPis = retido("RetencaoPIS");
  v.RetidoCofins = retido("RetencaoCOFINS");
  v.RetidoCsll = retido("RetencaoCSLL");
  // The net value is worked out from the fields above, not read from the reply. Tax amounts come
  // off whatever their Retido flags say: a total of 100.00 with ValorPIS 1.00 and no RetencaoPIS
  // gives 99.00.
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll) -
      v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  if (No c = proprio::Filho(R, "Cancelamento")) {
    n.NfseCancelamento.DataHora = proprio::Data(c, "DataCancelamento", TZUZaTipoCampo::tcDat);
    // A Cancelamento group without a usable date does not count as a successful cancellation.
    n.NfseCancelamento.Sucesso = !n.NfseCancelamento.DataHora.IsZero();
    n.NfseCancelamento.Pedido.CodigoCancelamento = Texto(c, "MotivoCodigo");
  }
  LerInformacoes(R);
  LerCampoLink();
  return true;
}
