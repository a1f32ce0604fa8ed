/*
 * Reads a note's XML into a TNFSe. LerXml parses the text held in Arquivo and hands the root to
 * LerXmlNfse, which copies the children of the header, provider, customer, service and totals
 * groups. The helpers turn a missing child into an empty text, a zero or no date, so an incomplete
 * group is read without an error. A missing group other than the header is skipped and the rest is
 * still read.
 */
#include "nfse/providers/prescon/Prescon.LerXml.h"

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

namespace prescon {
namespace {

using No = const TZUZaXmlNode*;

// By local name, case-sensitive.
No FilhoPrescon(No n, const std::string& nome) {
  if (!n) return nullptr;
  // Only direct children are searched, and the first match wins.
  for (int i = 0; i < n->Childrens().Count(); ++i)
    if (n->Childrens()[i].LocalName() == nome) return &n->Childrens()[i];
  return nullptr;
}

std::string TextoPrescon(No n, const std::string& nome) {
  No f = FilhoPrescon(n, nome);
  return f ? Trim(f->Content()) : "";
}

// "." or "," as the separator; absent or no number: 0.
TDecimal DecimalPrescon(No n, const std::string& nome) {
  std::string t = TextoPrescon(n, nome);
  // with a comma, it is the separator and the points group thousands
  if (t.find(',') != std::string::npos) {
    // "1.234,56" becomes "1234.56"; a text without a comma skips this step, so "1234.56" keeps its
    // point.
    std::string u;
    for (char c : t)
      if (c != '.') u += c == ',' ? '.' : c;
    t = u;
  }
  return TDecimal::Parse(t).value_or(TDecimal());
}

// "DD/MM/YYYY"; also "YYYY-MM-DD"; anything else: no date.
TDateTime DataPrescon(const std::string& t) {
  int d = 0, m = 0, a = 0;
  char x = 0, y = 0;
  // Ranges only: 31/02 passes here and is left to EncodeDate, whose exception ends below as no
  // date.
  auto valida = [&] { return a >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= 31; };
  try {
    if (std::sscanf(t.c_str(), "%2d/%2d/%4d", &d, &m, &a) == 3 && valida())
      return TDateTime::EncodeDate(a, m, d);
    // The separators are read as characters and compared, so "2024/03/05" fits the pattern but is
    // refused. "2024-03-05" stops the first pattern after "20", and this one overwrites what that
    // left in d.
    if (std::sscanf(t.c_str(), "%4d%c%2d%c%2d", &a, &x, &m, &y, &d) == 5 && x == '-' && y == '-' &&
        valida())
      return TDateTime::EncodeDate(a, m, d);
  } catch (const std::exception&) {
    // 31/02 and the like: no date
  }
  return TDateTime();
}

// An address group: the street and city under the names the group gives them.
void LerEnderecoPrescon(No n, TEndereco& e, const char* rua, const char* cidade) {
  // Every field is overwritten, so a child that is absent empties it.
  e.Endereco = TextoPrescon(n, rua);
  e.Numero = TextoPrescon(n, "numero");
  e.Complemento = TextoPrescon(n, "complemento");
  e.Bairro = TextoPrescon(n, "bairro");
  e.xMunicipio = TextoPrescon(n, cidade);
  e.UF = TextoPrescon(n, "uf");
  e.CEP = TextoPrescon(n, "cep");
}

}  // namespace

TDecimal LerAliquota(const std::string& ATexto) {
  std::string t;
  // Unlike DecimalPrescon, this drops no points, so "1.234,5" ends as "1.234.5", which is no
  // number and gives 0; "2,5 %" ends as "2.5" after the trim.
  for (char c : ATexto)
    if (c != '%') t += c == ',' ? '.' : c;
  return TDecimal::Parse(Trim(t)).value_or(TDecimal());
}

}  // namespace prescon

bool TNFSeR_Prescon::LerXml() {
  if (Arquivo.empty()) throw EZEVaVArException("Arquivo xml não carregado.");
  Arquivo = NormalizarEntidades(Arquivo);
  Document().Clear();
  Document().LoadFromXml(Arquivo);
  tpXML = TtpXML::txmlNFSe;
  const TZUZaXmlNode* raiz = Document().Root();
  if (!raiz) throw EZEVaVArException("Arquivo xml vazio.");
  const bool r = LerXmlNfse(raiz);
  // The note holds copies of the texts by now; no node pointer may be used after this call.
  Document().Clear();
  return r;
}

bool TNFSeR_Prescon::LerXmlNfse(const TZUZaXmlNode* ANode) {
  using prescon::DecimalPrescon;
  using prescon::FilhoPrescon;
  using prescon::TextoPrescon;
  // True does not prove that a note was read: a null node and a missing header return it as well.
  if (!ANode) return true;
  prescon::No cab = FilhoPrescon(ANode, "NfeCabecario");
  if (!cab) cab = FilhoPrescon(ANode, "NfeCabecalho");
  if (!cab) return true;
  TNFSe& n = NFSe();
  n.Numero = TextoPrescon(cab, "numeroNota");
  n.DataEmissao = prescon::DataPrescon(TextoPrescon(cab, "dataEmissao"));
  // No separate period is read from the document, so the day of issue stands for it.
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = TextoPrescon(cab, "codigoAutenticacao");
  if (TextoPrescon(cab, "notacancelada") == "1") n.SituacaoNfse = TStatusNFSe::snCancelado;

  if (prescon::No p = FilhoPrescon(ANode, "DadosPrestador")) {
    n.Prestador.RazaoSocial = n.Prestador.NomeFantasia = TextoPrescon(p, "razaoSocial");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = TextoPrescon(p, "documento");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = TextoPrescon(p, "im");
    // In this group the provider's street and city are "endereco" and "municipio"; "logradouro"
    // and "cidade" belong to the place of service, read further down.
    prescon::LerEnderecoPrescon(p, n.Prestador.Endereco, "endereco", "municipio");
    n.Prestador.Contato.Telefone = TextoPrescon(p, "tel");
  }
  if (prescon::No t = FilhoPrescon(ANode, "DadosTomador")) {
    n.Tomador.RazaoSocial = n.Tomador.NomeFantasia = TextoPrescon(t, "razaoSocial");
    n.Tomador.IdentificacaoTomador.CpfCnpj = TextoPrescon(t, "documento");
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = TextoPrescon(t, "ie");
    prescon::LerEnderecoPrescon(t, n.Tomador.Endereco, "logradouro", "cidade");
    n.Tomador.Contato.Email = TextoPrescon(t, "email");
  }
  // the same group also holds where the service was rendered
  if (prescon::No p = FilhoPrescon(ANode, "DadosPrestador")) {
    prescon::LerEnderecoPrescon(p, n.ConstrucaoCivil.Endereco, "logradouro", "cidade");
    n.ConstrucaoCivil.Endereco.xPais = TextoPrescon(p, "pais");
  }
  TValores& v = n.Servico.Valores;
  if (prescon::No s = FilhoPrescon(ANode, "DetalhesServico")) {
    n.Servico.ItemListaServico = TextoPrescon(s, "codigo");
    n.Servico.Discriminacao = TextoPrescon(s, "descricao");
    v.ValorServicos = DecimalPrescon(s, "valorServico");
    // The rate may carry a percent sign, which only LerAliquota removes.
    v.Aliquota = prescon::LerAliquota(TextoPrescon(s, "aliquota"));
    v.ValorInss = DecimalPrescon(s, "inss");
    v.ValorIr = DecimalPrescon(s, "ir");
    v.ValorCsll = DecimalPrescon(s, "csll");
    v.ValorCofins = DecimalPrescon(s, "cofins");
    v.ValorPis = DecimalPrescon(s, "pispasep");
    // an absent flag is not a withholding
    const prescon::No r = FilhoPrescon(s, "issretido");
    v.IssRetido = !r || Trim(r->Content()) == "0" ? TnfseSituacaoTributaria::stNormal
                                                  : TnfseSituacaoTributaria::stRetencao;
    n.OutrasInformacoes = TextoPrescon(s, "obs");
  }
  if (prescon::No t = FilhoPrescon(ANode, "Totais")) {
    v.DescontoCondicionado = DecimalPrescon(t, "descontoCondicional");
    v.DescontoIncondicionado = DecimalPrescon(t, "descontoIncondicional");
    v.ValorDeducoes = DecimalPrescon(t, "valorDeducao");
    v.BaseCalculo = DecimalPrescon(t, "BaseCalculo");
    v.ValorIss = DecimalPrescon(t, "valorIss");
    v.ValorLiquidoNfse = DecimalPrescon(t, "valorLiquidoNota");
    const TDecimal material = DecimalPrescon(t, "deducaoMaterial");
    // The document gives one amount, while the note keeps deductions as a list: an amount above
    // zero becomes one item of the materials kind, and zero adds none.
    if (material > TDecimal()) {
      TDeducaoCollectionItem& d = n.Servico.Deducao.New();
      d.TipoDeducao = TTipoDeducao::tdMateriais;
      d.ValorDeduzir = material;
    }
  }
  LerCampoLink();
  return true;
}
