/*
 * Fills a TNFSe from either of two documents, the EnvNfe message that was sent or the note the
 * service returns. LerXml picks the reader by the root's name, runs it and then drops the tree.
 * Both readers copy field by field through Texto and V2, and turn numbered elements such as item1,
 * item2 into collections, stopping at the first empty one. The date helpers treat empty text as no
 * date and raise on a malformed one.
 */
#include "nfse/providers/webfisco/WebFisco.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace webfisco_leitura {

using proprio::Texto;

TDecimal V2(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Valor(ANode, ANome, TZUZaTipoCampo::tcDe2);
}

// "DD/MM/YYYY" (the time, when given, "hh:nn:ss"); zero when empty; a text that is no date
// raises (the frame reports it).
TDateTime DataBR(const std::string& AData, const std::string& AHora = "") {
  if (AData.empty()) return {};
  int d = 0, m = 0, a = 0, h = 0, n = 0, s = 0;
  char resto = 0;
  // The %c catches anything left after the year: "05/03/2024" converts three fields and passes,
  // "05/03/2024x" converts four and raises. IsValidDate then refuses dates such as 31/02/2024.
  if (std::sscanf(AData.c_str(), "%2d/%2d/%4d%c", &d, &m, &a, &resto) != 3 ||
      !TDateTime::IsValidDate(a, m, d))
    throw std::runtime_error("Data inválida: " + AData);
  // Hour and minute are enough: "14:30" is taken with zero seconds, while "14" or "24:00" raises.
  if (!AHora.empty() && (std::sscanf(AHora.c_str(), "%2d:%2d:%2d%c", &h, &n, &s, &resto) < 2 ||
                         h > 23 || n > 59 || s > 59))
    throw std::runtime_error("Hora inválida: " + AHora);
  return TDateTime::EncodeDateTime(a, m, d, h, n, s);
}

// nfedata as the query writes it: "YYYY-MM-DD" (or with "/"), with the time nfehora.
TDateTime DataAnoMesDia(const std::string& AData, const std::string& AHora) {
  if (AData.empty()) return {};
  int a = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
  char resto = 0;
  // With one separator a single pattern serves both forms: "2024-03-05" becomes "2024/03/05"
  // before it is read.
  const std::string t = SubstituirTexto(AData, "-", "/");
  if (std::sscanf(t.c_str(), "%4d/%2d/%2d%c", &a, &m, &d, &resto) != 3 ||
      !TDateTime::IsValidDate(a, m, d))
    throw std::runtime_error("Data inválida: " + AData);
  if (!AHora.empty() && (std::sscanf(AHora.c_str(), "%2d:%2d:%2d%c", &h, &n, &s, &resto) < 2 ||
                         h > 23 || n > 59 || s > 59))
    throw std::runtime_error("Hora inválida: " + AHora);
  return TDateTime::EncodeDateTime(a, m, d, h, n, s);
}

}  // namespace webfisco_leitura

bool TNFSeR_WebFisco::LerXml() {
  // Any root other than EnvNfe is read as a returned note. There is no false result: a bad date or
  // time leaves as an exception.
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  tpXML = raiz->LocalName() == "EnvNfe" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  if (tpXML == TtpXML::txmlRPS)
    LerXmlRps(raiz);
  else
    LerXmlNfse(raiz);
  // The tree may go only now, after the reader that walks it has finished.
  Document().Clear();
  return true;
}

void TNFSeR_WebFisco::LerXmlNfse(No R) {
  using webfisco_leitura::Texto;
  using webfisco_leitura::V2;
  TNFSe& n = NFSe();
  n.Numero = Texto(R, "nfenumero");
  n.DataEmissao = webfisco_leitura::DataAnoMesDia(Texto(R, "nfedata"), Texto(R, "nfehora"));
  n.CodigoVerificacao = Texto(R, "nfeautenticacao");
  // The status answers whether the note is cancelled, so "SIM" in any letter case means cancelled;
  // anything else, empty included, means normal.
  n.SituacaoNfse =
      Maiusculas(Texto(R, "nfestatus")) == "SIM" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(R, "emitentecnpj");
  n.IdentificacaoRps.Numero = Texto(R, "nfenumerorps");
  // Undoes an ampersand still escaped after parsing: "x=1&amp;y=2" becomes "x=1&y=2".
  n.Link = SubstituirTexto(Texto(R, "nfelink"), "&amp;", "&");
  n.MotivoCancelamento = Texto(R, "nfeobservacoes");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(R, "destinatariorsocial");
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "destinatariocnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(R, "destinatarioinscest");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(R, "destinatarioinscmun");
  t.Endereco.Endereco = Texto(R, "destinatarioendereco");
  t.Endereco.Numero = Texto(R, "destinatarionumero");
  t.Endereco.Complemento = Texto(R, "destinatariocomplemento");
  t.Endereco.Bairro = Texto(R, "destinatariobairro");
  t.Endereco.xMunicipio = Texto(R, "destinatariocidade");
  t.Endereco.UF = Texto(R, "destinatarioestado");
  t.Endereco.CEP = Texto(R, "destinatariocep");
  // The numbering must have no gaps: with nfenumfatura1 and nfenumfatura3 filled but 2 empty, only
  // the first instalment is read. Due dates here are day first, unlike nfedata, which is year
  // first.
  for (int k = 1; !Texto(R, "nfenumfatura" + std::to_string(k)).empty(); ++k) {
    const std::string s = std::to_string(k);
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = Texto(R, "nfenumfatura" + s);
    p.DataVencimento = webfisco_leitura::DataBR(Texto(R, "nfedatfatura" + s));
    p.Valor = V2(R, "nfevalfatura" + s);
  }
  TValores& v = n.Servico.Valores;
  v.ValorServicos = V2(R, "nfevalor");
  // The net value is set equal to the service value, with no discount or withheld tax taken off.
  v.ValorLiquidoNfse = v.ValorServicos;
  v.ValorIss = V2(R, "nfevaliss");
  v.ValorIssRetido = V2(R, "nfevalissretido");
  v.DescontoIncondicionado = V2(R, "nfevaldescincondicional");
  v.DescontoCondicionado = V2(R, "nfevaldescoutros");
  v.AliquotaPis = V2(R, "nfealiqpis");
  v.ValorPis = V2(R, "nfevalpis");
  v.AliquotaCofins = V2(R, "nfealiqcofins");
  v.ValorCofins = V2(R, "nfevalcofins");
  v.AliquotaCsll = V2(R, "nfealiqcsll");
  v.ValorCsll = V2(R, "nfevalcsll");
  v.AliquotaInss = V2(R, "nfealiqinss");
  v.ValorInss = V2(R, "nfevalinss");
  v.AliquotaIr = V2(R, "nfealiqirrf");
  v.ValorIr = V2(R, "nfevalirrf");
  for (int k = 1; !Texto(R, "nfeitemserv" + std::to_string(k)).empty(); ++k) {
    const std::string s = std::to_string(k);
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.ItemListaServico = Texto(R, "nfeitemserv" + s);
    i.Aliquota = V2(R, "nfealiqserv" + s);
    i.ValorUnitario = V2(R, "nfevalserv" + s);
    // No quantity is read, so each item counts as one unit and its total equals its unit value.
    i.Quantidade = TDecimal::FromString("1");
    i.ValorTotal = i.ValorUnitario;
    // The note has a single description for all its services; it is kept on the first item, and
    // the others have none.
    if (k == 1) i.Descricao = Texto(R, "nfedescricaoservicos");
  }
}

void TNFSeR_WebFisco::LerXmlRps(No R) {
  using webfisco_leitura::Texto;
  using webfisco_leitura::V2;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(R, "usr");
  n.Prestador.ValorReceitaBruta = V2(R, "ssrecbr");
  // The writer sends one blank for "no date". Trim turns it into empty text, which DataBR takes as
  // a zero date; the blank itself would raise.
  n.Prestador.DataInicioAtividade = webfisco_leitura::DataBR(Trim(Texto(R, "ssdtini")));
  n.Prestador.Anexo = Texto(R, "ssanexo");
  n.IdentificacaoRps.Numero = Texto(R, "ctr");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(R, "cnpjn");
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "cnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(R, "ie");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(R, "im");
  t.Endereco.Endereco = Texto(R, "lgr");
  t.Endereco.Numero = Texto(R, "num");
  t.Endereco.Complemento = Texto(R, "cpl");
  t.Endereco.Bairro = Texto(R, "bai");
  t.Endereco.xMunicipio = Texto(R, "cid");
  t.Endereco.UF = Texto(R, "est");
  t.Endereco.CEP = Texto(R, "cep");
  t.Contato.Telefone = Texto(R, "fon");
  t.Contato.Email = Texto(R, "mail");
  n.DataEmissao = webfisco_leitura::DataBR(Texto(R, "dat"));
  n.Servico.CodigoMunicipio = Texto(R, "loc");
  n.Servico.ItemListaServico = Texto(R, "iteser1");
  // The message has no field read as a yes or no for this, so it is inferred from iteser1, which
  // GerarXml fills only for an optant.
  n.OptanteSimplesNacional =
      n.Servico.ItemListaServico.empty() ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  TValores& v = n.Servico.Valores;
  v.IssRetido = Texto(R, "ret") == "SIM" ? TnfseSituacaoTributaria::stRetencao
                                         : TnfseSituacaoTributaria::stNormal;
  // Plain "val" is the note's total; "val1" to "val8", read below, belong to the items.
  v.ValorServicos = V2(R, "val");
  v.ValorIss = V2(R, "iss");
  v.ValorIssRetido = V2(R, "issret");
  v.DescontoIncondicionado = V2(R, "desci");
  v.DescontoCondicionado = V2(R, "desco");
  v.ValorInss = V2(R, "inss");
  v.ValorPis = V2(R, "pis");
  v.ValorCofins = V2(R, "cofins");
  v.Aliquota = V2(R, "alqser1");
  v.OutrosDescontos = V2(R, "descoutros");
  // Eight is the number of item slots GerarXml writes, though it fills at most the first three. A
  // message with two items stops at the blank item3, and a blank item1 gives no items at all.
  for (int k = 1; k <= 8 && !Texto(R, "item" + std::to_string(k)).empty(); ++k) {
    const std::string s = std::to_string(k);
    TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
    i.ItemListaServico = Texto(R, "item" + s);
    i.Aliquota = V2(R, "aliq" + s);
    i.ValorUnitario = V2(R, "val" + s);
    if (k == 1) i.Descricao = Texto(R, "txt");
  }
}
