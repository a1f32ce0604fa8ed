/*
 * Turns one XML text into the TNFSe this reader was built for. LerXml opens the document, picks
 * one of two readers by the root's local name, and clears the document once that reader is done.
 * Both readers fill the same note through NFSe() and look a group up before copying its fields, so
 * they assign nothing for a group that is missing. The service lines are read with the writer's
 * own count and the writer's code tables, which keeps the two directions in step.
 */
#include "nfse/providers/cta/CTA.LerXml.h"

#include <cstdio>

#include "nfse/providers/cta/CTA.GravarXml.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

bool TNFSeR_CTA200::LerXml() {
  No raiz = AbrirArquivo();
  tpXML = raiz->LocalName() == "Rps" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (tpXML == TtpXML::txmlRPS)
    LerXmlRps(raiz);
  else
    LerXmlNfse(raiz);
  // raiz is a plain pointer that owns nothing, so the document is cleared only after the chosen
  // reader has copied what it needs.
  Document().Clear();
  return true;
}

namespace cta_leitura {

// "dd/mm/yyyy" and "hh:mm:ss" of a returned note; the zero date when they are no such texts.
TDateTime DataHora(const std::string& AData, const std::string& AHora) {
  // An empty time leaves h, mi and s at 0, so a note with just a date gets midnight. "15/03/2023"
  // with "10:20:30" gives 2023-03-15 10:20:30, while "10:20" yields two numbers instead of three
  // and so the zero date, even beside a good date.
  int d = 0, m = 0, a = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(AData.c_str(), "%d/%d/%d", &d, &m, &a) != 3) return TDateTime();
  if (!AHora.empty() && std::sscanf(AHora.c_str(), "%d:%d:%d", &h, &mi, &s) != 3)
    return TDateTime();
  // sscanf takes numbers of any size, so "31/02/2023" gets this far; the ranges are checked before
  // anything is encoded.
  if (!TDateTime::IsValidDate(a, m, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return TDateTime();
  return TDateTime::EncodeDateTime(a, m, d, h, mi, s, 0);
}

}  // namespace cta_leitura

void TNFSeR_CTA200::LerXmlNfse(No ARaiz) {
  using proprio::Filho;
  using proprio::Texto;
  TNFSe& n = NFSe();
  // the note the cancellation returns: its rps and nf groups
  if (No rps = Filho(ARaiz, "rps")) n.IdentificacaoRps.Numero = Texto(rps, "nro_recibo_provisorio");
  if (No nf = Filho(ARaiz, "nf")) {
    n.Numero = Texto(nf, "numero_nfse");
    n.SeriePrestacao = Texto(nf, "serie_nfse");
    n.CodigoVerificacao = Texto(nf, "cod_verificador_autenticidade");
    n.DataEmissao = cta_leitura::DataHora(Texto(nf, "data_nfse"), Texto(nf, "hora_nfse"));
    // A link that still holds "&amp;" after parsing gets a plain "&": "n=45&amp;c=1" becomes
    // "n=45&c=1".
    n.Link = SubstituirTexto(Texto(nf, "link_nfse"), "&amp;", "&");
  }
  LerCampoLink();
}

void TNFSeR_CTA200::LerXmlRps(No R) {
  using proprio::Filho;
  using proprio::Texto;
  using proprio::Valor;
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  if (No id = Filho(R, "IdentificacaoRps")) {
    n.IdentificacaoRps.Numero = Texto(id, "Numero");
    // The identifier keeps just the digits of the number: "A-123" gives "123".
    n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero);
    n.Competencia = proprio::Data(id, "Competencia");
    Converter(n.TipoTributacaoRPS, id, "TipodeTributacao", cta::StrToTipoTributacao);
  }
  for (int i = 1; i <= TNFSeW_CTA200::kServicos; ++i) {
    No s = Filho(R, "Servico" + std::to_string(i));
    if (!s) continue;
    const std::string descricao = Texto(s, "DescritivoDoItem");
    const TDecimal quantidade = Valor(s, "QuantidadeDoItem", TZUZaTipoCampo::tcDe10);
    const TDecimal unitario = Valor(s, "ValorUnitarioDoItem");
    // the lines the layout fills up with zeros are no items
    if (descricao.empty() && quantidade.IsZero() && unitario.IsZero()) continue;
    // The item is created after the filler test, so a line of zeros leaves no empty item behind.
    // One non-empty value among description, quantity and unit value is enough to keep a line.
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = descricao;
    it.Quantidade = quantidade;
    it.ValorUnitario = unitario;
    // The total is taken as written, not computed again from quantity and unit value.
    it.ValorTotal = Valor(s, "ValorTotalDoItem");
  }
  TValores& v = n.Servico.Valores;
  if (No g = Filho(R, "Valores")) {
    v.ValorServicos = Valor(g, "ValorTotalDosServicos");
    v.ValorDeducoes = Valor(g, "ValorDeducoes");
    v.DescontoIncondicionado = Valor(g, "DescontoIncondicionado");
    v.DescontoCondicionado = Valor(g, "DescontoCondicionado");
    v.BaseCalculo = Valor(g, "BaseDeCalculoDoISS");
    v.Aliquota = Valor(g, "Aliquota");
    v.ValorIss = Valor(g, "ValorIss");
  }
  if (No g = Filho(R, "Informacoes")) {
    // These two conversions are members of the provider and need its object, hence the lambdas;
    // the taxation and taker codes are free functions.
    Converter(v.IssRetido, g, "IssRetido",
              [&](bool& ok, const std::string& c) { return p.StrToSituacaoTributaria(ok, c); });
    Converter(n.Servico.ResponsavelRetencao, g, "ResponsavelRetencao",
              [&](bool& ok, const std::string& c) { return p.StrToResponsavelRetencao(ok, c); });
    n.Servico.ItemListaServico = Texto(g, "ItemListaServico");
    n.Servico.CodigoCnae = Texto(g, "ClassificacaoCNAE");
    n.Servico.CodigoTributacaoMunicipio = Texto(g, "CodigoTributacaoMunicipio");
  }
  if (No g = Filho(R, "ValoresRetencoes")) {
    v.AliquotaPis = Valor(g, "AliquotaPIS");
    v.ValorPis = Valor(g, "ValorPIS");
    v.AliquotaCofins = Valor(g, "AliquotaCOFINS");
    v.ValorCofins = Valor(g, "ValorCOFINS");
    v.AliquotaCsll = Valor(g, "AliquotaCSLL");
    v.ValorCsll = Valor(g, "ValorCSLL");
    v.AliquotaInss = Valor(g, "AliquotaINSS");
    v.ValorInss = Valor(g, "ValorINSS");
    v.AliquotaIr = Valor(g, "AliquotaIR");
    v.ValorIr = Valor(g, "ValorIR");
  }
  n.OutrasInformacoes = Texto(R, "Observacoes");
  TDadosTomador& t = n.Tomador;
  if (No g = Filho(R, "Tomador")) {
    Converter(t.IdentificacaoTomador.Tipo, g, "Tipo", cta::StrToTipoTomador);
    t.IdentificacaoTomador.CpfCnpj = Texto(g, "CpfCnpj");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(g, "InscricaoEstadual");
    t.RazaoSocial = Texto(g, "RazaoSocial");
  }
  if (No g = Filho(R, "Endereco")) {
    TEndereco& e = t.Endereco;
    e.TipoLogradouro = Texto(g, "TipoLogradouro");
    e.Endereco = Texto(g, "Logradouro");
    e.Numero = Texto(g, "Numero");
    e.Complemento = Texto(g, "Complemento");
    e.Bairro = Texto(g, "Bairro");
    e.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    e.UF = Texto(g, "Uf");
    const std::string pais = SomenteNumeros(Texto(g, "CodigoPais"));
    // std::stoi throws on empty text and on numbers beyond int. Nine digits, at most 999999999,
    // still fit, so anything longer becomes 0.
    e.CodigoPais = pais.empty() || pais.size() > 9 ? 0 : std::stoi(pais);
    e.CEP = Texto(g, "Cep");
    // The layout keeps the phone and e-mail in the address group, so they are read here into the
    // taker's contact.
    t.Contato.Telefone = Texto(g, "TelefoneContatoTomador");
    t.Contato.Email = Texto(g, "EmailTomador");
  }
}
