/*
 * Fills a note from the layout that TNFSeW_Giap writes. LerXml opens the text, picks the
 * notaFiscal node and hands it to LerXmlNfse, which copies group by group into the shared NFSe()
 * and then works out the values the layout lacks. A missing group is skipped and leaves its part
 * of the note as it was, so the result also depends on what the note held before.
 */
#include "nfse/providers/giap/Giap.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

bool TNFSeR_Giap::LerXml() {
  const TZUZaXmlNode* raiz = AbrirArquivo();
  const bool rps = raiz->LocalName() == "notaFiscal";
  tpXML = rps ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  NFSe().SituacaoNfse = TStatusNFSe::snNormal;
  const TZUZaXmlNode* nota = rps ? raiz : proprio::Filho(raiz, "notaFiscal");
  // Without a notaFiscal child nothing is copied and the method still returns true, so true does
  // not prove that a note was found.
  if (nota) LerXmlNfse(nota);
  // Clearing comes last because the nodes used above do not outlive the tree they belong to.
  Document().Clear();
  return true;
}

bool TNFSeR_Giap::LerXmlNfse(const TZUZaXmlNode* ANode) {
  using proprio::Filho;
  using proprio::Texto;
  using proprio::Valor;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (proprio::No g = Filho(ANode, "dadosPrestador")) {
    // This is the one date taken from the document, so the issue, the RPS and the accrual period
    // all share it.
    n.DataEmissao = proprio::Data(g, "dataEmissao", TZUZaTipoCampo::tcDatVcto);
    n.DataEmissaoRps = n.DataEmissao;
    n.Competencia = n.DataEmissao;
    n.Numero = Texto(g, "numeroNota");
    n.IdentificacaoRps.Numero = Texto(g, "numeroRps");
    n.IdentificacaoRps.Serie = "";
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    n.CodigoVerificacao = Texto(g, "codigoVerificacao");
    n.Link = Texto(g, "link");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "im");
    // Here the identifier comes from the note number, while the writer makes it from the RPS
    // number and series. An RPS without numeroNota ends with an empty one.
    n.InfID.ID = SomenteNumeros(n.Numero);
  }
  if (proprio::No g = Filho(ANode, "dadosServico")) {
    TEndereco& e = n.Prestador.Endereco;
    n.Prestador.RazaoSocial = "";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "";
    e.Endereco = Texto(g, "logradouro");
    e.Numero = Texto(g, "numero");
    e.Bairro = Texto(g, "bairro");
    e.Complemento = Texto(g, "complemento");
    e.xMunicipio = Texto(g, "cidade");
    e.UF = Texto(g, "uf");
    e.CEP = Texto(g, "cep");
    e.xPais = Texto(g, "pais");
  }
  if (proprio::No g = Filho(ANode, "dadosTomador")) {
    TDadosTomador& t = n.Tomador;
    TEndereco& e = t.Endereco;
    t.RazaoSocial = Texto(g, "nomeTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = "";
    t.IdentificacaoTomador.CpfCnpj = Texto(g, "documento");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(g, "ie");
    e.TipoLogradouro = "";
    e.Endereco = Texto(g, "logradouro");
    e.Numero = Texto(g, "numero");
    e.Complemento = Texto(g, "complemento");
    e.TipoBairro = "";
    e.Bairro = Texto(g, "bairro");
    e.CodigoMunicipio = "0";
    e.xMunicipio = Texto(g, "cidade");
    e.UF = Texto(g, "uf");
    e.CEP = Texto(g, "cep");
    e.xPais = Texto(g, "pais");
    t.Contato.Email = Texto(g, "email");
    t.Contato.Telefone = "";
  }
  if (proprio::No g = Filho(ANode, "detalheServico")) {
    TValores& v = n.Servico.Valores;
    v.Aliquota = Valor(g, "Aliquota");
    v.ValorPis = Valor(g, "pisPasep");
    v.ValorCofins = Valor(g, "cofins");
    v.ValorInss = Valor(g, "inss");
    v.ValorIr = Valor(g, "ir");
    v.ValorCsll = Valor(g, "csll");
    v.ValorDeducoes = Valor(g, "deducaoMaterial");
    v.DescontoIncondicionado = Valor(g, "descontoIncondicional");
    // The lambda lends the provider's code table to Converter; ok tells it whether the text was a
    // known code.
    Converter(v.IssRetido, g, "issRetido",
              [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
    // These taxes are read as amounts without rates, so rates left in the note are zeroed.
    v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = TDecimal();
    n.OutrasInformacoes = Texto(g, "obs");
    if (proprio::No i = Filho(g, "item")) {
      n.Servico.CodigoCnae = Texto(i, "cnae");
      n.Servico.ItemListaServico = Texto(i, "codigo");
      n.Servico.Discriminacao = Texto(i, "descricao");
      // The item's rate replaces the one read from the group, and the sums below use it.
      v.Aliquota = Valor(i, "aliquota");
      v.ValorServicos = Valor(i, "valor");
    }
    // This waits for the item, which supplies both factors: 1000.00 at 2.50 gives 1000.00 * 2.50 /
    // 100 = 25.00.
    v.ValorIss = (v.ValorServicos * v.Aliquota / TDecimal(100)).Round(2);
    // With 1000.00 of service, 100.00 of deductions, 50.00 of unconditional discount and the other
    // two at zero, the net value and the base are both 850.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                            v.DescontoIncondicionado + v.ValorIssRetido);
    v.BaseCalculo = v.ValorLiquidoNfse;
  }
  return true;
}
