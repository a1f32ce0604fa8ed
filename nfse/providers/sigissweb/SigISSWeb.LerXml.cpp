/*
 * Fills a TNFSe from either of two documents that share most of their element names. LerXml
 * decides which one it has, LerComuns copies the fields, and a note also gets its link through
 * LerCampoLink. The kind is passed down as a flag, because it decides whether the issuer's details
 * are read and where the net value goes. The tree is cleared at the end, once the values are in
 * the TNFSe.
 */
#include "nfse/providers/sigissweb/SigISSWeb.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace sigissweb_leitura {

using proprio::Filho;
using proprio::Texto;

// Fixes the two-decimal type, so that amounts and rates are read the way the writer formats them.
TDecimal Decimal(const TZUZaXmlNode* ARaiz, const std::string& ANome) {
  return proprio::Valor(ARaiz, ANome, TZUZaTipoCampo::tcDe2);
}

}  // namespace sigissweb_leitura

bool TNFSeR_SigISSWeb::LerXml() {
  No raiz = AbrirArquivo();
  // a note is the element that carries the note's number; the RPS has none
  tpXML = sigissweb_leitura::Filho(raiz, "numero_nf") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  // tpXML has to be settled first, as both this call and the link depend on it.
  LerComuns(raiz, tpXML == TtpXML::txmlNFSe);
  if (tpXML == TtpXML::txmlNFSe) LerCampoLink();
  // Clearing comes last because raiz is a plain pointer that owns nothing; it must not be used
  // after this.
  Document().Clear();
  return true;
}

// Assignments are made without testing that the element exists, so what the TNFSe held before is
// overwritten. The base of calculation is the exception.
void TNFSeR_SigISSWeb::LerComuns(No R, bool ANota) {
  using sigissweb_leitura::Decimal;
  using sigissweb_leitura::Texto;
  TNFSe& n = NFSe();
  TIdentificacao& p = n.Prestador.IdentificacaoPrestador;
  p.CpfCnpj = Texto(R, "cnpj_cpf_prestador");
  // The RPS written by TNFSeW_SigISSWeb names its issuer by CPF/CNPJ alone, so these details are
  // looked for only in a note.
  if (ANota) {
    // Only an exact "J" makes a company; an empty or different text falls to tpPF.
    p.Tipo = Texto(R, "pessoa_prestador") == "J" ? TTipoPessoa::tpPJdoMunicipio : TTipoPessoa::tpPF;
    p.InscricaoEstadual = Texto(R, "ie_prestador");
    p.InscricaoMunicipal = Texto(R, "im_prestador");
    n.Prestador.RazaoSocial = Texto(R, "razao_social_prestador");
    TEndereco& e = n.Prestador.Endereco;
    e.Endereco = Texto(R, "endereco_prestador");
    e.Numero = Texto(R, "numero_ende_prestador");
    e.Bairro = Texto(R, "bairro_prestador");
    e.CEP = Texto(R, "cep_prestador");
    e.xMunicipio = Texto(R, "cidade_prestador");
    e.UF = Texto(R, "uf_prestador");
    n.Prestador.Contato.Telefone = Texto(R, "fone_prestador");
    n.Prestador.Contato.Email = Texto(R, "email_prestador");
    n.CodigoVerificacao = Texto(R, "codigo");
  }
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "cnpj_cpf_destinatario");
  const std::string exterior = Texto(R, "exterior_dest");
  // The foreign flag is tested before the length: "1" gives tpPJforaPais even if a number is
  // present. With "0" or an empty flag, 14 characters give tpPJdoMunicipio, and any other length,
  // zero included, gives tpPF.
  t.IdentificacaoTomador.Tipo = !exterior.empty() && exterior != "0" ? TTipoPessoa::tpPJforaPais
                                : t.IdentificacaoTomador.CpfCnpj.size() == 14
                                    ? TTipoPessoa::tpPJdoMunicipio
                                    : TTipoPessoa::tpPF;
  t.IdentificacaoTomador.InscricaoEstadual = Texto(R, "ie_destinatario");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(R, "im_destinatario");
  t.RazaoSocial = Texto(R, "razao_social_destinatario");
  t.Endereco.Endereco = Texto(R, "endereco_destinatario");
  t.Endereco.Numero = Texto(R, "numero_ende_destinatario");
  t.Endereco.Complemento = Texto(R, "complemento_ende_destinatario");
  t.Endereco.Bairro = Texto(R, "bairro_destinatario");
  t.Endereco.CEP = Texto(R, "cep_destinatario");
  t.Endereco.xMunicipio = Texto(R, "cidade_destinatario");
  t.Endereco.UF = Texto(R, "uf_destinatario");
  t.Endereco.xPais = Texto(R, "pais_destinatario");
  t.Contato.Telefone = Texto(R, "fone_destinatario");
  t.Contato.Email = Texto(R, "email_destinatario");

  n.Numero = Texto(R, "numero_nf");
  n.SeriePrestacao = Texto(R, "serie");
  TValores& v = n.Servico.Valores;
  (ANota ? n.ValoresNfse.ValorLiquidoNfse : v.ValorLiquidoNfse) = Decimal(R, "valor_nf");
  n.DataEmissao = proprio::Data(R, "data_emissao", TZUZaTipoCampo::tcDatVcto);
  n.Servico.Discriminacao = Texto(R, "descricao");
  n.Servico.ItemListaServico = Texto(R, "id_codigo_servico");
  v.ValorDeducoes = Decimal(R, "deducao");
  v.ValorServicos = Decimal(R, "valor_servico");
  // Only "S" counts as withheld; "N", an empty text or a lower-case "s" gives stNormal.
  v.IssRetido = Texto(R, "iss_retido") == "S" ? TnfseSituacaoTributaria::stRetencao
                                              : TnfseSituacaoTributaria::stNormal;
  v.Aliquota = Decimal(R, "aliq_iss");
  v.ValorIss = Decimal(R, "valor_iss");
  const struct {
    const char* Nome;
    // Not const here, unlike the writer's table: the loop stores through these pointers straight
    // into the TNFSe.
    TDecimal* Aliquota;
    TDecimal* Valor;
  } impostos[] = {{"pis", &v.AliquotaPis, &v.ValorPis},
                  {"cofins", &v.AliquotaCofins, &v.ValorCofins},
                  {"csll", &v.AliquotaCsll, &v.ValorCsll},
                  {"irrf", &v.AliquotaIr, &v.ValorIr},
                  {"inss", &v.AliquotaInss, &v.ValorInss}};
  // Stays false when none of the five elements exists, and BaseCalculo then keeps the value it had
  // before the call.
  bool base = false;
  for (const auto& i : impostos) {
    // With "bc_pis" 1000,00 and "bc_inss" 800,00 the base is 1000,00; with "bc_inss" alone, the
    // first four rounds find nothing and the fifth gives 800,00.
    const std::string bc = std::string("bc_") + i.Nome;
    // one base for the five taxes: the first the document carries
    if (!base && sigissweb_leitura::Filho(R, bc)) {
      v.BaseCalculo = Decimal(R, bc);
      // Set on presence, not on value, so a first base of 0,00 also ends the search.
      base = true;
    }
    *i.Aliquota = Decimal(R, std::string("aliq_") + i.Nome);
    *i.Valor = Decimal(R, std::string("valor_") + i.Nome);
  }
  n.verAplic = Texto(R, "sistema_gerador");
  n.IdentificacaoRps.Serie = Texto(R, "serie_rps");
  n.IdentificacaoRps.Numero = Texto(R, "rps");
}
