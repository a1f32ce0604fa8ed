/*
 * Fills a note from a "Nota" element, whether it was written by TNFSeW_Simple or returned by the
 * service. LerXml opens the document, decides by the root's name and passes a "Nota" to
 * LerXmlNfse, which works on plain node pointers that own nothing.
 */
#include "nfse/providers/simple/Simple.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

bool TNFSeR_Simple::LerXml() {
  No raiz = AbrirArquivo();
  // a "Nota" is what the service returns and what the writer writes alike
  tpXML = raiz->LocalName() == "Nota" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  // Any other root is only marked as txmlRPS; no field of the note is read from it.
  if (tpXML == TtpXML::txmlNFSe) LerXmlNfse(raiz);
  // Clearing comes last, after the reading through raiz is finished.
  Document().Clear();
  return true;
}

bool TNFSeR_Simple::LerXmlNfse(No R) {
  using proprio::Texto;
  TNFSe& n = NFSe();
  const auto v2 = [](No x, const char* nome) {
    return proprio::Valor(x, nome, TZUZaTipoCampo::tcDe2);
  };
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(R, "sContribuinte");
  n.IdentificacaoRps.Numero = Texto(R, "iRecibo");
  n.dhRecebimento = proprio::Data(R, "dDataRecibo");
  n.Numero = Texto(R, "iNota");
  n.SeriePrestacao = Texto(R, "sSerie");
  n.DataEmissao = proprio::Data(R, "dDataEmissao");
  // The competence has no element of its own here, so it takes the emission date.
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = Texto(R, "sCodigoVerificador");
  const std::string situacao = Texto(R, "sSituacao");
  // Only "2" and "3" are told apart; any other value, an empty one included, counts as a normal
  // note.
  n.SituacaoNfse = situacao == "2"   ? TStatusNFSe::snCancelado
                   : situacao == "3" ? TStatusNFSe::snSubstituido
                                     : TStatusNFSe::snNormal;
  TValores& v = n.Servico.Valores;
  // The one total fills both the service value and the net value.
  v.ValorServicos = v.ValorLiquidoNfse = v2(R, "nValorTotal");
  v.ValorIss = v2(R, "nValorIss");
  v.BaseCalculo = v2(R, "nValorBaseCalculo");
  // Without a tTomador the taker's fields keep what they held before.
  if (No t = proprio::Filho(R, "tTomador")) {
    TDadosTomador& d = n.Tomador;
    d.IdentificacaoTomador.CpfCnpj = Texto(t, "sCPFTomador");
    d.RazaoSocial = Texto(t, "sNomeTomador");
    d.Endereco.xMunicipio = Texto(t, "sCidadeTomador");
    d.Endereco.Endereco = Texto(t, "sEnderecoTomador");
    d.Endereco.UF = Texto(t, "sUfTomador");
    d.Contato.Email = Texto(t, "sEmailTomador");
  }
  v.AliquotaIr = v2(R, "nIrAliquota");
  v.ValorIr = v2(R, "nIrValor");
  v.ValorPis = v2(R, "nPisPasep");
  v.ValorCofins = v2(R, "nCofins");
  v.ValorInss = v2(R, "nInss");
  v.ValorCsll = v2(R, "nCsll");
  if (No g = proprio::Filho(R, "tItens")) {
    for (No x : proprio::Filhos(g, "Itens")) {
      TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
      i.ItemListaServico = Texto(x, "iServico");
      i.ValorUnitario = v2(x, "nValorServico");
      i.Descricao = Texto(x, "sDescricao");
      i.Aliquota = v2(x, "nAliquota");
      i.ValorISS = v2(x, "nValorIss");
      i.ValorTotal = v2(x, "nValorTotal");
      // a unit value of zero gives no quantity to divide by
      i.Quantidade = i.ValorUnitario.IsZero() ? TDecimal() : i.ValorTotal / i.ValorUnitario;
      // The CNAE is kept on the service, not on the item, so with several items the last one's
      // value stays.
      n.Servico.CodigoCnae = Texto(x, "sCNAE");
    }
  }
  std::string obs;
  // the slices as they are: a blank at a slice's edge belongs to the text
  for (int i = 1; i <= 10; ++i)
    if (No o = proprio::Filho(R, "sObservacao" + std::to_string(i))) obs += o->Content();
  n.OutrasInformacoes = obs;
  LerCampoLink();
  return true;
}
