/*
 * Turns an Agili XML document into the fields of the TNFSe that NFSe() returns. LerXml opens the
 * document, lets the name of its root choose between LerXmlNfse and LerXmlRps, and clears the
 * document once either is done. Both hand the declaration to LerDeclaracao, which reads what a
 * note and an RPS have in common; a note's own header is read before it. FpCodCNAE and FpCodLCServ
 * carry codes from the item loop to the note's service fields. Coded elements go through the
 * provider in FpAOwner, so it must be set before reading.
 */
#include "nfse/providers/agili/Agili.LerXml.h"

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace agili_leitura {

using proprio::Filho;
using proprio::Texto;

// Gives 0 for whatever is not a plain whole number: empty text, a lone "-", letters, a decimal
// point. Text longer than nine characters also gives 0, which keeps std::stoi from throwing on
// overflow. A minus sign is kept because the layout's codes are negative ("-8" -> -8).
int Inteiro(const std::string& s) {
  const std::string t = Trim(s);
  if (t.empty() || t.size() > 9) return 0;
  const std::string d = t[0] == '-' ? t.substr(1) : t;
  if (d.empty() || SomenteNumeros(d) != d) return 0;
  return std::stoi(t);
}

// The item of the list as the note keeps it: "NN.SS" (7 -> "07.01", 1401 -> "14.01").
std::string ItemLista(const std::string& ACodigo) {
  // Only the digits count, so "14.01" and "1401" give the same result.
  const std::string d = SomenteNumeros(ACodigo);
  long long n = d.empty() || d.size() > 9 ? 0 : std::stoll(d);
  // A number below 100 has no subitem and gets subitem 01: 7 -> 701 -> "0701" -> "07.01". From 100
  // up the last two digits are the subitem: 105 -> "0105" -> "01.05". The padding to four also
  // ensures that both substr calls find their two characters.
  if (n < 100) n = n * 100 + 1;
  const std::string t = PreencherEsquerda(std::to_string(n), 4, '0');
  return t.substr(0, 2) + "." + t.substr(2, 2);
}

}  // namespace agili_leitura

bool TNFSeR_Agili::LerXml() {
  No raiz = AbrirArquivo();
  tpXML = raiz->LocalName() == "Nfse" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // The nodes are raw pointers into this document, so it is cleared only after the reading; no
  // node may be kept beyond this line.
  Document().Clear();
  return ok;
}

bool TNFSeR_Agili::LerXmlRps(No ANode) {
  // Two element names are accepted: requests carry the declaration as
  // "DeclaracaoPrestacaoServico", while the RPS document itself has the "Inf" form.
  No d = agili_leitura::Filho(ANode, "DeclaracaoPrestacaoServico");
  if (!d) d = agili_leitura::Filho(ANode, "InfDeclaracaoPrestacaoServico");
  // a declaration handed on its own
  if (!d && (ANode->LocalName() == "InfDeclaracaoPrestacaoServico" ||
             ANode->LocalName() == "DeclaracaoPrestacaoServico"))
    d = ANode;
  if (d) LerDeclaracao(d);
  // True even when no declaration was found; the note is then left as it was.
  return true;
}

bool TNFSeR_Agili::LerXmlNfse(No N) {
  using agili_leitura::Filho;
  using agili_leitura::Texto;
  TNFSe& n = NFSe();
  // LerDeclaracao copies both codes to the note even when it has no items, so codes of an earlier
  // reading must not survive here.
  FpCodCNAE.clear();
  FpCodLCServ.clear();
  n.Numero = Texto(N, "Numero");
  n.CodigoVerificacao = Texto(N, "CodigoAutenticidade");
  n.DataEmissao = proprio::Data(N, "DataEmissao");
  if (No s = Filho(N, "SituacaoNfse")) {
    // Only -8 and -2 change SituacaoNfse. With another code, or with text that Inteiro turns into
    // 0, it keeps its value and only the number in Situacao tells them apart.
    n.Situacao = agili_leitura::Inteiro(Texto(s, "Codigo"));
    if (n.Situacao == -8) n.SituacaoNfse = TStatusNFSe::snNormal;
    if (n.Situacao == -2) {
      n.SituacaoNfse = TStatusNFSe::snCancelado;
      n.MotivoCancelamento = Texto(s, "MotivoCancelamento");
    }
  }
  if (No o = Filho(N, "IdentificacaoOrgaoGerador"))
    if (No m = Filho(o, "Municipio")) {
      n.OrgaoGerador.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
      n.OrgaoGerador.Uf = Texto(m, "Uf");
    }
  if (No p = Filho(N, "DadosPrestador")) {
    n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
    LerEndereco(Filho(p, "Endereco"), n.Prestador.Endereco);
    if (No c = Filho(p, "Contato")) {
      n.Prestador.Contato.Telefone = Texto(c, "Telefone");
      n.Prestador.Contato.Email = Texto(c, "Email");
    }
  }
  // The issuer is filled from two places: name, address and contact above from "DadosPrestador",
  // document and municipal registration in here from "IdentificacaoPrestador".
  if (No d = Filho(N, "DeclaracaoPrestacaoServico")) LerDeclaracao(d);
  LerCampoLink();
  return true;
}

void TNFSeR_Agili::LerEndereco(No G, TEndereco& e) {
  using agili_leitura::Filho;
  using agili_leitura::Texto;
  // Callers pass the result of Filho directly, so a missing address arrives as null and leaves the
  // fields untouched.
  if (!G) return;
  e.TipoLogradouro = Texto(G, "TipoLogradouro");
  e.Endereco = Texto(G, "Logradouro");
  e.Numero = Texto(G, "Numero");
  e.Complemento = Texto(G, "Complemento");
  e.Bairro = Texto(G, "Bairro");
  if (No m = Filho(G, "Municipio")) {
    std::string codigo = Texto(m, "CodigoMunicipioIBGE");
    // a code without the zeros after the state's two digits (51925 is 5100925)
    if (codigo.size() < 7) {
      // Splits the code into the state's two digits and the rest, then pads the rest to five:
      // "51925" -> "51" and 925 -> "51" + "00925". A code of two digits gets five zeros.
      const std::string resto = codigo.size() > 2 ? codigo.substr(2) : "";
      codigo = codigo.substr(0, std::min<size_t>(2, codigo.size())) +
               PreencherEsquerda(std::to_string(agili_leitura::Inteiro(resto)), 5, '0');
    }
    e.CodigoMunicipio = codigo;
    e.UF = Texto(m, "Uf");
    std::string uf, nome;
    BuscarMunicipioPorCodigoIBGE(agili_leitura::Inteiro(codigo), uf, nome);
    e.xMunicipio = nome;
    // The city's name comes from the IBGE table, but the state written in the document wins over
    // the table's.
    if (e.UF.empty()) e.UF = uf;
  }
  if (No p = Filho(G, "Pais")) e.CodigoPais = agili_leitura::Inteiro(Texto(p, "CodigoPaisBacen"));
  e.CEP = Texto(G, "Cep");
}

void TNFSeR_Agili::LerDeclaracao(No D) {
  using agili_leitura::Filho;
  using agili_leitura::Texto;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (No i = Filho(D, "IdentificacaoPrestador")) {
    No c = Filho(i, "CpfCnpj");
    std::string doc = Texto(c, "Cnpj");
    if (doc.empty()) doc = Texto(c, "Cpf");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = doc;
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
  }
  if (No r = Filho(D, "Rps")) {
    n.DataEmissaoRps = proprio::Data(r, "DataEmissao", TZUZaTipoCampo::tcDat);
    if (No id = Filho(r, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(id, "Numero");
      n.IdentificacaoRps.Serie = Texto(id, "Serie");
      Converter(n.IdentificacaoRps.Tipo, id, "Tipo",
                [&](bool& ok, const std::string& c) { return p.StrToTipoRPS(ok, c); });
    }
    // The identifier is the RPS number's digits followed by the series: number 12 with series "A"
    // gives "12A".
    n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  if (No t = Filho(D, "DadosTomador")) {
    TDadosTomador& tm = n.Tomador;
    tm.RazaoSocial = Texto(t, "RazaoSocial");
    tm.IdentificacaoTomador.InscricaoEstadual = Texto(t, "InscricaoEstadual");
    if (No i = Filho(t, "IdentificacaoTomador")) {
      tm.IdentificacaoTomador.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
      No c = Filho(i, "CpfCnpj");
      std::string doc = Texto(c, "Cpf");
      if (doc.empty()) doc = Texto(c, "Cnpj");
      tm.IdentificacaoTomador.CpfCnpj = doc;
    }
    LerEndereco(Filho(t, "Endereco"), tm.Endereco);
    if (No c = Filho(t, "Contato")) {
      tm.Contato.Telefone = Texto(c, "Telefone");
      tm.Contato.Email = Texto(c, "Email");
    }
  }
  if (No g = Filho(D, "RegimeEspecialTributacao"))
    Converter(n.RegimeEspecialTributacao, g, "Codigo", [&](bool& ok, const std::string& c) {
      return p.StrToRegimeEspecialTributacao(ok, c);
    });
  // The converters need this flag, but it is not looked at afterwards: with Agili's table a
  // missing or unknown code reads as snNao.
  bool ok = false;
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(D, "OptanteSimplesNacional"));
  n.NfseSubstituida = Texto(D, "NfseSubstituida");
  n.OptanteMEISimei = p.StrToSimNao(ok, Texto(D, "OptanteMEISimei"));
  if (No g = Filho(D, "ResponsavelISSQN"))
    Converter(n.Servico.ResponsavelRetencao, g, "Codigo",
              [&](bool& k, const std::string& c) { return p.StrToResponsavelRetencao(k, c); });
  if (No g = Filho(D, "ExigibilidadeISSQN"))
    Converter(n.Servico.ExigibilidadeISS, g, "Codigo",
              [&](bool& k, const std::string& c) { return p.StrToExigibilidadeISS(k, c); });
  if (No l = Filho(D, "ListaServico"))
    for (No s : proprio::Filhos(l, "DadosServico")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Descricao = Texto(s, "Discriminacao");
      it.Quantidade = proprio::Valor(s, "Quantidade", TZUZaTipoCampo::tcDe4);
      it.ValorUnitario = proprio::Valor(s, "ValorServico");
      // The total is before discount: 2.5 units at 10.00 give 25.00, whatever "ValorDesconto"
      // holds.
      it.ValorTotal = it.ValorUnitario * it.Quantidade;
      it.DescontoIncondicionado = proprio::Valor(s, "ValorDesconto");
      // Overwritten on each pass, so after the loop both fields hold the codes of the last item,
      // even if that item's CNAE is empty.
      FpCodCNAE = Texto(s, "CodigoCnae");
      FpCodLCServ = agili_leitura::ItemLista(Texto(s, "ItemLei116"));
    }
  // The element's name depends on the city, so three names are tried in turn and the first with
  // text wins.
  std::string atividade = Texto(D, "CodigoAtividadeEconomica");
  if (atividade.empty()) atividade = Texto(D, "CodigoCnaeAtividadeEconomica");
  if (atividade.empty()) atividade = Texto(D, "ItemLei116AtividadeEconomica");
  n.Servico.CodigoTributacaoMunicipio = atividade;
  n.Servico.CodigoCnae = FpCodCNAE;
  n.Servico.ItemListaServico = FpCodLCServ;
  // The lookup takes the item without its point: "14.01" is searched as "1401".
  n.Servico.xItemListaServico = ObterDescricaoServico(SomenteNumeros(FpCodLCServ));
  n.Servico.NumeroProcesso = Texto(D, "BeneficioProcesso");
  TValores& v = n.Servico.Valores;
  v.ValorServicos = proprio::Valor(D, "ValorServicos");
  v.DescontoIncondicionado = proprio::Valor(D, "ValorDescontos");
  v.ValorPis = proprio::Valor(D, "ValorPis");
  v.ValorCofins = proprio::Valor(D, "ValorCofins");
  v.ValorInss = proprio::Valor(D, "ValorInss");
  v.ValorIr = proprio::Valor(D, "ValorIrrf");
  v.ValorCsll = proprio::Valor(D, "ValorCsll");
  v.valorOutrasRetencoes = proprio::Valor(D, "ValorOutrasRetencoes");
  v.BaseCalculo = proprio::Valor(D, "ValorBaseCalculoISSQN");
  v.Aliquota = proprio::Valor(D, "AliquotaISSQN");
  v.ValorIss = proprio::Valor(D, "ValorISSQNCalculado");
  // The layout gives one ISS amount and a flag. With "1" the whole amount counts as withheld: an
  // ISS of 50.00 gives ValorIssRetido 50.00. Any other content, or none, means normal taxation and
  // sets the withheld amount to zero.
  if (p.StrToSimNao(ok, Texto(D, "ISSQNRetido")) == TnfseSimNao::snSim) {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = v.ValorIss;
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
    v.ValorIssRetido = TDecimal();
  }
  v.ValorLiquidoNfse = proprio::Valor(D, "ValorLiquido");
  n.OutrasInformacoes = Texto(D, "Observacao");
  if (No m = Filho(D, "MunicipioIncidencia")) {
    n.Servico.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
    n.Servico.CodigoPais = 1058;
    n.Servico.MunicipioIncidencia = agili_leitura::Inteiro(n.Servico.CodigoMunicipio);
  }
}
