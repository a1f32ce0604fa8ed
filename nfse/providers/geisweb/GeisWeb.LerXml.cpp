/*
 * Fills the note from a GeisWeb document, which may be an RPS or an issued note. LerXml picks the
 * kind from the root element, records it in tpXML and runs the matching reader; both share the
 * group readers for service, provider, taker, generating body and taxes. A group reader returns at
 * once when its element is absent, leaving the note's fields as they were. The order of the calls
 * matters, since later steps use or replace what earlier ones stored.
 */
#include "nfse/providers/geisweb/GeisWeb.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/tables/ItemListaServico.h"
#include "platform/ZUZaUtil.h"

namespace geisweb_leitura {

using proprio::Filho;
using proprio::Texto;

TDecimal V2(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Valor(ANode, ANome, TZUZaTipoCampo::tcDe2);
}

TDateTime DataBR(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Data(ANode, ANome, TZUZaTipoCampo::tcDatVcto);
}

}  // namespace geisweb_leitura

bool TNFSeR_GeisWeb::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  const bool rps = raiz->LocalName() == "Rps" && !geisweb_leitura::Filho(raiz, "IdentificacaoNfse");
  // Set before the readers run, because LerOrgaoGerador branches on it. An Rps root that holds an
  // IdentificacaoNfse counts as an issued note.
  tpXML = rps ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (rps)
    LerXmlRps(raiz);
  else
    LerXmlNfse(raiz);
  // Cleared last: the readers work on pointers into this tree, and by now the note has its own
  // values.
  Document().Clear();
  return true;
}

void TNFSeR_GeisWeb::LerIdentificacaoRps(No R) {
  using geisweb_leitura::Filho;
  using geisweb_leitura::Texto;
  if (No i = Filho(R, "IdentificacaoRps")) NFSe().IdentificacaoRps.Numero = Texto(i, "NumeroRps");
}

void TNFSeR_GeisWeb::LerXmlNfse(No R) {
  using geisweb_leitura::DataBR;
  using geisweb_leitura::Filho;
  using geisweb_leitura::Texto;
  TNFSe& n = NFSe();
  if (No i = Filho(R, "IdentificacaoNfse")) {
    n.Numero = Texto(i, "Numero");
    if (n.Numero.empty()) n.Numero = Texto(i, "NumeroNfse");
    n.CodigoVerificacao = Texto(i, "CodigoVerificacao");
    n.IdentificacaoRps.Numero = Texto(i, "NumeroRps");
  }
  // Runs after the block above, so an IdentificacaoRps group replaces the number taken from
  // IdentificacaoNfse.
  LerIdentificacaoRps(R);
  n.DataEmissao = DataBR(R, "DataEmissao");
  n.dhRecebimento = DataBR(R, "DataLancamento");
  n.Competencia = DataBR(R, "Competencia");
  IRAZeROVaZProvider& p = *FpAOwner;
  Converter(n.RegimeEspecialTributacao, R, "Regime",
            [&](bool& ok, const std::string& c) { return p.StrToRegimeEspecialTributacao(ok, c); });
  LerServico(R);
  LerPrestador(R);
  LerTomador(R);
  LerOrgaoGerador(R);
  LerOutrosImpostos(R);
  TValores& v = n.Servico.Valores;
  // Needs LerServico and LerOutrosImpostos to have run, as they fill the three amounts: 1000.00 of
  // services less 110.00 INSS and 20.00 ISS withheld leaves 870.00. LerXmlRps works out no such
  // total.
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
  // Undoes an escape still left in the link's text, so that its query parameters are parted by a
  // bare ampersand.
  n.Link = SubstituirTexto(Texto(R, "LinkConsulta"), "&amp;", "&");
}

void TNFSeR_GeisWeb::LerXmlRps(No R) {
  TNFSe& n = NFSe();
  n.DataEmissao = geisweb_leitura::DataBR(R, "DataEmissao");
  LerIdentificacaoRps(R);
  LerServico(R);
  LerPrestador(R);
  LerTomador(R);
  // Must follow LerServico: that one stores the text of MunicipioPrestacaoServico, which the
  // writer fills with a name, as the municipality code, and this call replaces it with the code.
  LerOrgaoGerador(R);
  LerOutrosImpostos(R);
}

void TNFSeR_GeisWeb::LerServico(No R) {
  using geisweb_leitura::Filho;
  using geisweb_leitura::Texto;
  using geisweb_leitura::V2;
  No s = Filho(R, "Servico");
  if (!s) return;
  TNFSe& n = NFSe();
  TDadosServico& d = n.Servico;
  if (No v = Filho(s, "Valores")) {
    d.Valores.ValorServicos = V2(v, "ValorServicos");
    d.Valores.BaseCalculo = V2(v, "BaseCalculo");
    d.Valores.Aliquota = V2(v, "Aliquota");
    d.Valores.ValorIss = V2(v, "IssDevido");
    d.Valores.ValorIssRetido = V2(v, "IssRetido");
  }
  d.ItemListaServico = Texto(s, "CodigoServico");
  d.Discriminacao = Texto(s, "Discriminacao");
  d.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  // One service code is read, so it serves as list item and as municipal code, and a single table
  // lookup gives both descriptions.
  d.CodigoTributacaoMunicipio = d.ItemListaServico;
  d.xCodigoTributacaoMunicipio = ItemListaServicoDescricao(d.ItemListaServico);
  d.xItemListaServico = d.xCodigoTributacaoMunicipio;
  Converter(d.TipoLancamento, s, "TipoLancamento",
            [](bool& ok, const std::string& c) { return StrToTipoLancamento(ok, c); });
  // The launch type also decides the status, hence its conversion first; every type but
  // tlCancelado gives snNormal.
  n.SituacaoNfse = d.TipoLancamento == TTipoLancamento::tlCancelado ? TStatusNFSe::snCancelado
                                                                    : TStatusNFSe::snNormal;
}

void TNFSeR_GeisWeb::LerPrestador(No R) {
  using geisweb_leitura::Filho;
  using geisweb_leitura::Texto;
  No p = Filho(R, "PrestadorServico");
  if (!p) return;
  TDadosPrestador& d = NFSe().Prestador;
  if (No i = Filho(p, "IdentificacaoPrestador")) {
    d.IdentificacaoPrestador.CpfCnpj = Texto(i, "CnpjCpf");
    d.IdentificacaoPrestador.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
    IRAZeROVaZProvider& pr = *FpAOwner;
    Converter(NFSe().RegimeEspecialTributacao, i, "Regime", [&](bool& ok, const std::string& c) {
      return pr.StrToRegimeEspecialTributacao(ok, c);
    });
  }
  // The guard keeps a name already in the note when the tag is missing; LerTomador sets its name
  // without one.
  if (Filho(p, "RazaoSocial")) d.RazaoSocial = Texto(p, "RazaoSocial");
  if (No e = Filho(p, "Endereco")) {
    d.Endereco.Endereco = Texto(e, "Rua");
    d.Endereco.Numero = Texto(e, "Numero");
    d.Endereco.Bairro = Texto(e, "Bairro");
    d.Endereco.xMunicipio = Texto(e, "Cidade");
    d.Endereco.UF = Texto(e, "Estado");
    d.Endereco.CEP = Texto(e, "Cep");
  }
  if (No c = Filho(p, "Contato")) {
    d.Contato.Telefone = Texto(c, "Telefone");
    d.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_GeisWeb::LerTomador(No R) {
  using geisweb_leitura::Filho;
  using geisweb_leitura::Texto;
  No t = Filho(R, "TomadorServico");
  if (!t) return;
  TDadosTomador& d = NFSe().Tomador;
  if (No i = Filho(t, "IdentificacaoTomador")) d.IdentificacaoTomador.CpfCnpj = Texto(i, "CnpjCpf");
  d.RazaoSocial = Texto(t, "RazaoSocial");
  if (No e = Filho(t, "Endereco")) {
    d.Endereco.Endereco = Texto(e, "Rua");
    d.Endereco.Numero = Texto(e, "Numero");
    d.Endereco.Bairro = Texto(e, "Bairro");
    // the RPS carries the IBGE code there; a note may add the name
    d.Endereco.CodigoMunicipio = SomenteNumeros(Texto(e, "Cidade"));
    // Both fields get the digits only: a Cidade of 1234567 - Centro leaves 1234567 in each.
    d.Endereco.xMunicipio = d.Endereco.CodigoMunicipio;
    d.Endereco.UF = Texto(e, "Estado");
    d.Endereco.CEP = Texto(e, "Cep");
  }
}

void TNFSeR_GeisWeb::LerOrgaoGerador(No R) {
  using geisweb_leitura::Filho;
  using geisweb_leitura::Texto;
  No o = Filho(R, "OrgaoGerador");
  if (!o) return;
  NFSe().OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
  NFSe().OrgaoGerador.Uf = Texto(o, "Uf");
  // what the RPS wrote there is the service's place
  if (tpXML == TtpXML::txmlRPS) {
    NFSe().Servico.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    NFSe().Servico.UFPrestacao = Texto(o, "Uf");
  }
}

void TNFSeR_GeisWeb::LerOutrosImpostos(No R) {
  using geisweb_leitura::Filho;
  using geisweb_leitura::V2;
  No o = Filho(R, "OutrosImpostos");
  if (!o) return;
  TValores& v = NFSe().Servico.Valores;
  v.ValorPis = V2(o, "Pis");
  v.ValorCofins = V2(o, "Cofins");
  v.ValorCsll = V2(o, "Csll");
  v.ValorIr = V2(o, "Irrf");
  // LerXmlNfse subtracts this amount from the service value, so the group has to be read before
  // the net is worked out.
  v.ValorInss = V2(o, "Inss");
}
