/*
 * Reads either an RPS or an issued note into the TNFSe given by NFSe(). LerXml opens the document,
 * lets the root's name choose LerXmlRps or LerXmlNfse, and clears the document once that reader is
 * done. The RPS path copies named fields and then its two groups. The issued note needs more work:
 * the issuer is cut out of letterhead lines by character position, and the totals are calculated
 * from the item lines, so the items have to be read before the totals.
 */
#include "nfse/providers/smarapd/SmarAPD.LerXml.h"

#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace smarapd {
namespace {

// A text as its characters (each the bytes of one UTF-8 sequence).
using TCaracteres = std::vector<std::string>;

// Splits by the lead byte, which tells the length of a UTF-8 sequence: 0xC3 starts two bytes, so
// "São", four bytes long, gives three characters. A byte that cannot start a sequence counts as
// one character, so the loop moves on by at least one byte and joining the parts gives the text
// back.
TCaracteres Caracteres(const std::string& ATexto) {
  TCaracteres r;
  for (std::size_t i = 0; i < ATexto.size();) {
    const auto c = static_cast<unsigned char>(ATexto[i]);
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 1;
    // A sequence cut off at the end of the text takes just the bytes that are left.
    n = std::min(n, ATexto.size() - i);
    r.push_back(ATexto.substr(i, n));
    i += n;
  }
  return r;
}

// The part from position AInicio (from 1), ATamanho characters long, stopping at the end;
// empty for a size of 0 or less.
std::string Parte(const TCaracteres& AT, long AInicio, long ATamanho) {
  // LerTimbre passes sizes worked out from Pos, which become negative when a separator is missing;
  // this test turns them into an empty part.
  if (ATamanho <= 0 || AInicio < 1) return "";
  std::string r;
  // A size beyond the end is allowed, so callers can pass a generous size to mean "the rest". From
  // "abcde", start 2 and size 3 give "bcd".
  for (long i = AInicio - 1; i < static_cast<long>(AT.size()) && i < AInicio - 1 + ATamanho; ++i)
    r += AT[static_cast<std::size_t>(i)];
  return r;
}

// The position (from 1) of the first AProcurado in AT; 0 when there is none.
long Pos(const std::string& AProcurado, const TCaracteres& AT) {
  const TCaracteres p = Caracteres(AProcurado);
  // This also keeps the subtraction-free bound of the loop below simple: it runs only when the
  // wanted text fits at least once.
  if (p.empty() || p.size() > AT.size()) return 0;
  for (std::size_t i = 0; i + p.size() <= AT.size(); ++i) {
    bool igual = true;
    for (std::size_t k = 0; igual && k < p.size(); ++k) igual = AT[i + k] == p[k];
    // The index counts from 0 and the result from 1, which leaves 0 free for "not found": "-" in
    // "ab-c" gives 3.
    if (igual) return static_cast<long>(i) + 1;
  }
  return 0;
}

long Tamanho(const TCaracteres& AT) { return static_cast<long>(AT.size()); }

}  // namespace

TTimbre LerTimbre(const std::string& ALinha1, const std::string& ALinha2,
                  const std::string& ALinha3, const std::string& ALinha4) {
  TTimbre r;
  r.RazaoSocial = Trim(ALinha1);
  const TCaracteres l2 = Caracteres(ALinha2);
  // In "Rua A, 10 - Centro" the comma is at 6 and the hyphen at 11. The street is characters 1 to
  // 5, the number the 4 characters from 7 on, trimmed to "10", and the district everything after
  // the hyphen.
  const long virgula = Pos(",", l2), hifen = Pos("-", l2);
  r.Endereco = Trim(Parte(l2, 1, virgula - 1));
  r.Numero = Trim(Parte(l2, virgula + 1, hifen - virgula - 1));
  r.Bairro = Trim(Parte(l2, hifen + 1, Tamanho(l2) - 1));
  const TCaracteres l3 = Caracteres(ALinha3);
  // The text up to the first hyphen is dropped and the rest is split again: "Centro - Campinas -
  // SP" leaves "Campinas - SP", whose own first hyphen parts the city from the UF. The inner Trim
  // matters only for the positions counted in t.
  const TCaracteres t = Caracteres(Trim(Parte(l3, Pos("-", l3) + 1, Tamanho(l3) - 1)));
  r.xMunicipio = Trim(Parte(t, 1, Pos("-", t) - 1));
  r.UF = Trim(Parte(t, Pos("-", t) + 1, Tamanho(t) - 1));
  const TCaracteres l4 = Caracteres(ALinha4);
  const long k = Pos("CPF/CNPJ:", l4);
  // The size stops short of the character just before the label. With the label at 30, the
  // registration is characters 22 to 28 and the blank at 29 stays out. Without a label k is 0, the
  // size is negative and the part is empty.
  r.InscricaoMunicipal = Trim(Parte(l4, 22, k - 23));
  // The label is 9 characters long, so k + 10 skips it and the one character after it.
  r.CpfCnpj = Trim(Parte(l4, k + 10, Tamanho(l4) - 1));
  return r;
}

TDateTime LerFatorGerador(const std::string& ATexto) {
  const std::string t = Trim(ATexto);
  if (t.size() == 6 && EhNumerico(t)) {
    // Six digits split into month and year: "032024" gives 3 and 2024, hence 1 March 2024. A month
    // out of range, as in "132024", is not accepted here and falls through to the date conversion.
    const int mes = std::stoi(t.substr(0, 2)), ano = std::stoi(t.substr(2));
    if (TDateTime::IsValidDate(ano, mes, 1)) return TDateTime::EncodeDate(ano, mes, 1);
  }
  // The conversion works on a node, so the text is put into a small document of its own to go
  // through the same date rules as the other fields.
  TZUZaXmlDocument d("fatorgerador");
  d.Root()->SetContent(t);
  return ConteudoNodePorTipo(d.Root(), TZUZaTipoCampo::tcDatVcto).AsDateTime();
}

}  // namespace smarapd

namespace smarapd_leitura {

using proprio::Filho;
using proprio::Texto;

TDecimal V(const TZUZaXmlNode* ANode, const std::string& ANome,
           TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2) {
  return proprio::Valor(ANode, ANome, ATipo);
}

TDateTime DataVcto(const TZUZaXmlNode* ANode, const std::string& ANome) {
  return proprio::Data(ANode, ANome, TZUZaTipoCampo::tcDatVcto);
}

// impostoretido / ImpostoRetido: "true" in any case is withheld.
bool Retido(const TZUZaXmlNode* ANode, const std::string& ANome) {
  // The writer's "i" for an exempt operation therefore reads as not withheld; the exemption itself
  // comes back through the nature of the operation.
  return TextoIgualSemCaixa(Texto(ANode, ANome), "true");
}

}  // namespace smarapd_leitura

using smarapd_leitura::Filho;
using smarapd_leitura::Texto;
using smarapd_leitura::V;

bool TNFSeR_SmarAPD::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  tpXML = raiz->LocalName() == "nfd" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  const bool r = tpXML == TtpXML::txmlRPS ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  // The readers work with plain pointers to nodes, so the document may be cleared only after they
  // return, and none of those pointers may be kept.
  Document().Clear();
  return r;
}

bool TNFSeR_SmarAPD::LerXmlRps(No R) {
  TNFSe& n = NFSe();
  // The series comes from codseriedocumento, which the writer puts in every RPS, while
  // codigoseriert is there only for a note without a number.
  n.IdentificacaoRps.Serie = Texto(R, "codseriedocumento");
  n.IdentificacaoRps.Numero = Texto(R, "numerort");
  n.DataEmissaoRps = smarapd_leitura::DataVcto(R, "dataemissaort");
  // Tested first because an empty text would make LerFatorGerador raise; without the element the
  // competence stays as it was.
  if (Filho(R, "fatorgerador")) n.Competencia = smarapd::LerFatorGerador(Texto(R, "fatorgerador"));
  Converter(n.NaturezaOperacao, R, "codnaturezaoperacao",
            [](bool& ok, const std::string& c) { return StrToNaturezaOperacao(ok, c); });
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(R, "inscricaomunicipalemissor");
  n.DataEmissao = smarapd_leitura::DataVcto(R, "dataemissao");
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

  TDadosTomador& t = n.Tomador;
  TEndereco& e = t.Endereco;
  t.RazaoSocial = Texto(R, "razaotomador");
  t.NomeFantasia = Texto(R, "nomefantasiatomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "cpfcnpjtomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(R, "inscricaoestadualtomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(R, "inscricaomunicipaltomador");
  // Only the foreign taker can be told from tppessoa. "F" and "J" both give "0", as the message
  // has no municipality code.
  e.CodigoMunicipio = Texto(R, "tppessoa") == "O" ? "9999999" : "0";
  e.Endereco = Texto(R, "enderecotomador");
  e.Numero = Texto(R, "numeroendereco");
  e.xMunicipio = Texto(R, "cidadetomador");
  e.UF = Texto(R, "estadotomador");
  e.xPais = Texto(R, "paistomador");
  e.CEP = Texto(R, "ceptomador");
  e.Bairro = Texto(R, "bairrotomador");
  t.Contato.Telefone = Texto(R, "fonetomador");
  t.Contato.Email = Texto(R, "emailtomador");
  n.OutrasInformacoes = Texto(R, "observacao");
  LerTbFatura(R);
  LerTbServico(R);

  TDadosTransportadora& tr = n.Transportadora;
  tr.xNomeTrans = Texto(R, "razaotransportadora");
  tr.xCpfCnpjTrans = Texto(R, "cpfcnpjtransportadora");
  tr.xEndTrans = Texto(R, "enderecotransportadora");
  TValores& v = n.Servico.Valores;
  v.ValorPis = V(R, "pis");
  v.ValorCofins = V(R, "cofins");
  v.ValorCsll = V(R, "csll");
  v.ValorIr = V(R, "irrf");
  v.ValorInss = V(R, "inss");
  v.JustificativaDeducao = Texto(R, "descdeducoesconstrucao");
  v.ValorDeducoes = V(R, "totaldeducoesconstrucao");
  return true;
}

void TNFSeR_SmarAPD::LerTbFatura(No R) {
  // Without the group the instalments already in the note are left untouched; with it they are
  // replaced.
  if (No g = Filho(R, "tbfatura")) LerFaturas(g);
}

void TNFSeR_SmarAPD::LerFaturas(No G) {
  TParcelasCollection& p = NFSe().CondicaoPagamento.Parcelas;
  p.Clear();
  for (No f : proprio::Filhos(G, "fatura")) {
    TParcelasCollectionItem& i = p.New();
    i.Parcela = Texto(f, "numfatura");
    i.DataVencimento = smarapd_leitura::DataVcto(f, "vencimentofatura");
    i.Valor = V(f, "valorfatura");
  }
}

void TNFSeR_SmarAPD::LerTbServico(No R) {
  // Without the group both the service lines and the withholding state stay as they were.
  if (No g = Filho(R, "tbservico")) LerServicos(g);
}

void TNFSeR_SmarAPD::LerServicos(No G) {
  TDadosServico& s = NFSe().Servico;
  s.ItemServico.Clear();
  for (No x : proprio::Filhos(G, "servico")) {
    TItemServicoCollectionItem& i = s.ItemServico.New();
    i.Quantidade = V(x, "quantidade");
    i.Descricao = Texto(x, "descricao");
    i.CodServ = Texto(x, "codatividade");
    // Four decimals, as the writer gives the unit price; the other amounts of the line use the
    // two-decimal default of V.
    i.ValorUnitario = V(x, "valorunitario", TZUZaTipoCampo::tcDe4);
    i.Aliquota = V(x, "aliquota");
    // the last line decides, as every line carries the note's value
    s.Valores.IssRetido = smarapd_leitura::Retido(x, "impostoretido")
                              ? TnfseSituacaoTributaria::stRetencao
                              : TnfseSituacaoTributaria::stNormal;
  }
}

bool TNFSeR_SmarAPD::LerXmlNfse(No ANode) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = TStatusNFSe::snNormal;
  // a tbnfd holding the nfdok, or the nfdok itself
  No ok = ANode->LocalName() == "nfdok" ? ANode : Filho(ANode, "nfdok");
  No ds = ok ? Filho(ok, "NewDataSet") : nullptr;
  No N = ds ? Filho(ds, "NOTA_FISCAL") : nullptr;
  // Without a NOTA_FISCAL the reading still counts as done, and only the situation has been set.
  if (!N) return true;

  n.Numero = Texto(N, "NumeroNota");
  n.CodigoVerificacao = Texto(N, "ChaveValidacao");
  n.DataEmissaoRps = proprio::Data(N, "DataEmissao", TZUZaTipoCampo::tcDat);
  // The note brings a single date, which serves as issue, receipt and competence date.
  n.Competencia = n.DataEmissao = n.dhRecebimento = n.DataEmissaoRps;
  Converter(n.NaturezaOperacao, N, "NaturezaOperacao",
            [](bool& ok2, const std::string& c) { return StrToNaturezaOperacao(ok2, c); });
  n.OutrasInformacoes = Texto(N, "Observacao");
  n.MotivoCancelamento.clear();
  n.Intermediario.Identificacao.CpfCnpj.clear();
  if (Texto(N, "SituacaoNf") == "Cancelada") {
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    // The cancelled note takes its issue date as the cancellation date, so this must follow the
    // assignment of DataEmissao.
    n.NfseCancelamento.DataHora = n.DataEmissao;
  }
  n.IdentificacaoRps.Numero = Texto(N, "NumeroRps");
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  // Here the ID comes from the note's own number, not from the RPS number and series as in
  // LerXmlRps.
  n.InfID.ID = SomenteNumeros(n.Numero);

  const smarapd::TTimbre timbre = smarapd::LerTimbre(
      Texto(N, "TimbreContribuinteLinha1"), Texto(N, "TimbreContribuinteLinha2"),
      Texto(N, "TimbreContribuinteLinha3"), Texto(N, "TimbreContribuinteLinha4"));
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = timbre.RazaoSocial;
  p.Endereco.Endereco = timbre.Endereco;
  p.Endereco.Numero = timbre.Numero;
  p.Endereco.Bairro = timbre.Bairro;
  p.Endereco.Complemento.clear();
  p.Endereco.xMunicipio = timbre.xMunicipio;
  p.Endereco.UF = timbre.UF;
  p.Contato.Email.clear();
  p.Contato.Telefone = Texto(N, "TelefoneTomador");
  p.IdentificacaoPrestador.InscricaoMunicipal = timbre.InscricaoMunicipal;
  p.IdentificacaoPrestador.CpfCnpj = timbre.CpfCnpj;

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(N, "ClienteNomeRazaoSocial");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(N, "ClienteInscricaoMunicipal");
  t.IdentificacaoTomador.CpfCnpj = Texto(N, "ClienteCNPJCPF");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.Endereco = Texto(N, "ClienteEndereco");
  t.Endereco.Numero = Texto(N, "ClienteNumeroLogradouro");
  t.Endereco.Bairro = Texto(N, "ClienteBairro");
  t.Endereco.CodigoMunicipio = "0";
  t.Endereco.xMunicipio = Texto(N, "ClienteCidade");
  t.Endereco.UF = Texto(N, "ClienteUF");
  t.Endereco.CEP = Texto(N, "ClienteCEP");
  t.Contato.Email = Texto(N, "ClienteEmail");
  t.Contato.Telefone = Texto(N, "ClienteFone");

  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  s.CodigoCnae = Texto(N, "CodigoAtividade");
  s.CodigoMunicipio.clear();
  // Rate and withholding of the note are read first and hold only when there are no items;
  // LerItensNota overwrites them otherwise.
  v.Aliquota = V(N, "Aliquota", TZUZaTipoCampo::tcDe3);
  if (smarapd_leitura::Retido(N, "ImpostoRetido")) {
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.ValorIssRetido = V(N, "ISSQNCliente");
  } else {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
  }
  v.ValorPis = V(N, "Pis");
  v.ValorCofins = V(N, "Cofins");
  v.ValorInss = V(N, "Inss");
  v.ValorIr = V(N, "Irrf");
  v.ValorCsll = V(N, "Csll");
  // These rates are set to zero because only the amounts of the federal taxes are read from the
  // note.
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = TDecimal();
  s.Discriminacao.clear();
  s.CodigoTributacaoMunicipio = Texto(N, "CodigoAtividade");
  // Has to run before the totals: it sums ValorServicos and may replace the rate, and both enter
  // the ISS below.
  LerItensNota(N);

  // The rate is a percentage: services of 1000.00 at 2.5 give an ISS of 25.00.
  v.ValorIss = v.ValorServicos * v.Aliquota / TDecimal::FromString("100");
  // Only the withheld ISS lowers the net value, not ValorIss. Services of 1000.00 with PIS 6.50,
  // COFINS 30.00 and nothing else to subtract give 963.50.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido + v.ValorPis +
                                          v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll);
  v.BaseCalculo = v.ValorLiquidoNfse;
  LerCampoLink();
  return true;
}

void TNFSeR_SmarAPD::LerItensNota(No N) {
  TDadosServico& s = NFSe().Servico;
  TValores& v = s.Valores;
  s.ItemServico.Clear();
  s.Discriminacao.clear();
  // The sum starts from zero, so a note without items ends with services of zero.
  v.ValorServicos = TDecimal();
  for (No x : proprio::Filhos(N, "ITENS")) {
    TItemServicoCollectionItem& i = s.ItemServico.New();
    i.Quantidade = V(x, "Quantidade");
    i.ItemListaServico = Texto(x, "CodigoAtividade");
    i.Descricao = Texto(x, "Servico");
    i.ValorUnitario = V(x, "ValorUnitario");
    i.ValorTotal = V(x, "ValorTotal");
    i.Aliquota = V(x, "Aliquota");
    i.Tributavel = TnfseSimNao::snSim;
    // The separator goes between descriptions, not after the last: "A" and "B" give "A;B".
    if (!s.Discriminacao.empty()) s.Discriminacao += ";";
    s.Discriminacao += i.Descricao;
    if (smarapd_leitura::Retido(x, "ImpostoRetido")) {
      v.IssRetido = TnfseSituacaoTributaria::stRetencao;
      // The amount is taken from the note N, not from the item x, because it is the note's total.
      v.ValorIssRetido = V(N, "ISSQNCliente");
    } else {
      v.IssRetido = TnfseSituacaoTributaria::stNormal;
    }
    // Each item replaces the rate, so the last one gives the note's rate, while the service value
    // adds up over all items.
    v.Aliquota = i.Aliquota;
    v.ValorServicos = v.ValorServicos + i.ValorTotal;
  }
}
