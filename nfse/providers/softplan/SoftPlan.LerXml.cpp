/*
 * Fills a TNFSe from a SoftPlan document whose fields sit directly under the root, apart from the
 * service items. LerXml opens the document, classifies it by its root name and reads the fields
 * shared by both kinds, handing the buyer to LerTomador and the items to LerItens. Number, status,
 * provider and environment are read just for the service's own note. The nodes are passed around
 * as plain pointers, and the document is cleared once everything has been read.
 */
#include "nfse/providers/softplan/SoftPlan.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace softplan_leitura {

using proprio::Filho;
using proprio::Texto;

// Amounts are all read as tcDe4, including those the writer emits as tcDe2, so one helper serves
// totals, quantities and rates.
TDecimal Decimal(const TZUZaXmlNode* ANo, const std::string& ANome) {
  return proprio::Valor(ANo, ANome, TZUZaTipoCampo::tcDe4);
}

// Text without a readable integer gives 0, so the caller cannot tell a bad value from a written 0.
int Inteiro(const TZUZaXmlNode* ANo, const std::string& ANome) {
  return static_cast<int>(LerNumeroInteiro(Texto(ANo, ANome), false).value_or(0));
}

}  // namespace softplan_leitura

bool TNFSeR_SoftPlan::LerXml() {
  using softplan_leitura::Decimal;
  using softplan_leitura::Texto;
  // A non-owning pointer into the parsed document; it and the nodes reached from it may be used
  // only until Document().Clear() below.
  No r = AbrirArquivo();
  // the document element says what it is: the service's note, or a processing document
  tpXML = r->LocalName() == "xmlNfpse" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  // The writer leaves out these three amounts, "cfps" and "dataEmissao" when the note substitutes
  // another.
  v.BaseCalculo = Decimal(r, "baseCalculo");
  v.ValorIss = Decimal(r, "valorISSQN");
  v.ValorServicos = Decimal(r, "valorTotalServicos");
  // "cfps" pairs with Servico.CodigoCnae on the writing side too; each item's own activity code
  // travels separately in "idCNAE".
  n.Servico.CodigoCnae = Texto(r, "cfps");
  n.DataEmissao = proprio::Data(r, "dataEmissao", TZUZaTipoCampo::tcDat);
  // Goes back to the RPS number, the field from which GerarXml derives the ID it writes under this
  // tag.
  n.IdentificacaoRps.Numero = Texto(r, "identificacao");
  n.OutrasInformacoes = Texto(r, "dadosAdicionais");
  LerTomador(r);
  LerItens(r);
  // A substitution root also counts as txmlRPS, since anything not named "xmlNfpse" does, and so
  // skips this block.
  if (tpXML == TtpXML::txmlNFSe) {
    n.Numero = Texto(r, "numeroSerie");
    n.CodigoVerificacao = Texto(r, "codigoVerificacao");
    n.NfseCancelamento.DataHora = proprio::Data(r, "dataCancelamento", TZUZaTipoCampo::tcDat);
    n.MotivoCancelamento = Texto(r, "motivoCancelamento");
    n.Situacao = softplan_leitura::Inteiro(r, "statusNFPSe");
    TIdentificacao& p = n.Prestador.IdentificacaoPrestador;
    p.CpfCnpj = Texto(r, "cnpjPrestador");
    p.InscricaoMunicipal = Texto(r, "inscricaoMunicipalPrestador");
    n.Prestador.RazaoSocial = Texto(r, "razaoSocialPrestador");
    TEndereco& e = n.Prestador.Endereco;
    e.Endereco = Texto(r, "logradouroPrestador");
    e.Bairro = Texto(r, "bairroPrestador");
    e.xMunicipio = Texto(r, "nomeMunicipioPrestador");
    e.CEP = Texto(r, "codigoPostalPrestador");
    e.UF = Texto(r, "ufPrestador");
    n.Prestador.Contato.Email = Texto(r, "emailPrestador");
    n.Prestador.Contato.Telefone = Texto(r, "telefonePrestador");
    // without the flag the note is of the environment the component works in
    if (softplan_leitura::Filho(r, "homologacao"))
      n.Producao = Texto(r, "homologacao") == "true" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    else
      n.Producao =
          Ambiente == TZUZaTipoAmbiente::taProducao ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    LerCampoLink();
  }
  // Must stay after the last read, because clearing invalidates r and its children.
  Document().Clear();
  return true;
}

// Takes the document root, not a buyer element: the buyer's fields are told apart just by their
// "Tomador" suffix.
void TNFSeR_SoftPlan::LerTomador(No r) {
  using softplan_leitura::Texto;
  TDadosTomador& t = NFSe().Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "identificacaoTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "inscricaoMunicipalTomador");
  t.RazaoSocial = Texto(r, "razaoSocialTomador");
  TEndereco& e = t.Endereco;
  e.Endereco = Texto(r, "logradouroTomador");
  e.Numero = Texto(r, "numeroEnderecoTomador");
  e.Complemento = Texto(r, "complementoEnderecoTomador");
  e.Bairro = Texto(r, "bairroTomador");
  e.CodigoMunicipio = Texto(r, "codigoMunicipioTomador");
  e.xMunicipio = Texto(r, "nomeMunicipioTomador");
  e.CEP = Texto(r, "codigoPostalTomador");
  e.UF = Texto(r, "ufTomador");
  e.CodigoPais = softplan_leitura::Inteiro(r, "paisTomador");
  t.Contato.Email = Texto(r, "emailTomador");
  t.Contato.Telefone = Texto(r, "telefoneTomador");
}

void TNFSeR_SoftPlan::LerItens(No r) {
  using softplan_leitura::Decimal;
  using softplan_leitura::Texto;
  No itens = softplan_leitura::Filho(r, "itensServico");
  // Without the group the note keeps the items it already had; a group that is present but empty
  // leaves the list empty.
  if (!itens) return;
  TItemServicoCollection& lista = NFSe().Servico.ItemServico;
  // Reading twice into the same note would otherwise append the items a second time.
  lista.Clear();
  for (No i : proprio::Filhos(itens, "itemServico")) {
    TItemServicoCollectionItem& it = lista.New();
    // The fraction is stored unchanged: a rate written as 0.05 stays 0.05 in the note and is not
    // turned back into 5.
    it.Aliquota = Decimal(i, "aliquota");
    it.BaseCalculo = Decimal(i, "baseCalculo");
    // the element the writer writes
    it.CodigoCnae = Texto(i, "idCNAE");
    it.CodServ = Texto(i, "cst");
    it.Descricao = Texto(i, "descricaoServico");
    it.Quantidade = Decimal(i, "quantidade");
    it.ValorTotal = Decimal(i, "valorTotal");
    it.ValorUnitario = Decimal(i, "valorUnitario");
  }
}
