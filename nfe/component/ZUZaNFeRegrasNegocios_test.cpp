// The local business rules: one table of notes, each built from a note that passes to break one
// rule (a few break several), with the exact rejection texts expected in rule order.
#include "nfe/component/ZUZaNFeRegrasNegocios.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArConfiguracoes.h"
#include "dfe/xml/TimeZoneConf.h"
#include "nfe/component/testsupport/NFeRegrasExemplo.h"

namespace {

// The rejection texts as SEFAZ words them; item texts end in "[nItem: ".
const std::map<std::string, std::string> kTextos = {
    {"701", "701-Rejeição: Versão inválida"},
    {"502",
     "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
     "correspondentes"},
    {"226", "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
    {"703", "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
    {"228", "228-Rejeição: Data de Emissão muito atrasada"},
    {"253", "253-Rejeição: Digito Verificador da chave de acesso composta inválida"},
    {"270", "270-Rejeição: Código Município do Fato Gerador: dígito inválido"},
    {"271", "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"},
    {"570", "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"},
    {"571", "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"},
    {"713", "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
    {"252",
     "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da "
     "NF-e difere do ambiente do Web Service)"},
    {"370", "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"},
    {"556",
     "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão "
     "normal"},
    {"557", "557-A Justificativa de entrada em contingência deve ser informada"},
    {"558", "558-Rejeição: Data de entrada em contingência posterior a data de recebimento"},
    {"569", "569-Rejeição: Data de entrada em contingência muito atrasada"},
    {"207", "207-Rejeição: CNPJ do emitente inválido"},
    {"272", "272-Rejeição: Código Município do Emitente: dígito inválido"},
    {"273", "273-Rejeição: Código Município do Emitente: difere da UF do emitente"},
    {"229", "229-Rejeição: IE do emitente não informada"},
    {"208", "208-Rejeição: CNPJ do destinatário inválido"},
    {"513",
     "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = "
     "\"EX\""},
    {"276", "276-Rejeição: Código Município do Local de Retirada: dígito inválido"},
    {"277",
     "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"},
    {"515",
     "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
     "\"EX\""},
    {"278", "278-Rejeição: Código Município do Local de Entrega: dígito inválido"},
    {"279", "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"},
    {"542", "542-Rejeição: CNPJ do Transportador inválido"},
    {"543", "543-Rejeição: CPF do Transportador inválido"},
    {"559", "559-Rejeição: UF do Transportador não informada"},
    {"544", "544-Rejeição: IE do Transportador inválida"},
    {"704", "704-Rejeição: NFC-e com Data-Hora de emissão atrasada"},
    {"705", "705-Rejeição: NFC-e com data de entrada/saída"},
    {"706", "706-Rejeição: NFC-e para operação de entrada"},
    {"707", "707-NFC-e para operação interestadual ou com o exterior"},
    {"709", "709-Rejeição: NFC-e com formato de DANFE inválido"},
    {"712", "712-Rejeição: NF-e com contingência off-line"},
    {"782", "782-Rejeição: NFC-e não é autorizada pelo SCAN"},
    {"783", "783-Rejeição: NFC-e não é autorizada pela SVC"},
    {"715", "715-Rejeição: Rejeição: NFC-e com finalidade inválida"},
    {"716", "716-Rejeição: NFC-e em operação não destinada a consumidor final"},
    {"717", "717-Rejeição: NFC-e em operação não presencial"},
    {"785", "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"},
    {"708", "708-Rejeição: NFC-e não pode referenciar documento fiscal"},
    {"718", "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"},
    {"787", "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"},
    {"789", "789-Rejeição: NFC-e para destinatário contribuinte de ICMS"},
    {"729", "729-Rejeição: NFC-e com informação da IE do destinatário"},
    {"730", "730-Rejeição: NFC-e com Inscrição Suframa"},
    {"753", "753-Rejeição: NFC-e com Frete"},
    {"754", "754-Rejeição: NFC-e com dados do Transportador"},
    {"786", "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"},
    {"755", "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"},
    {"756", "756-Rejeição: NFC-e com dados do veículo de Transporte"},
    {"757", "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"},
    {"758", "758-Rejeição: NFC-e com dados do Vagão de Transporte"},
    {"759", "759-Rejeição: NFC-e com dados da Balsa de Transporte"},
    {"760", "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"},
    {"769", "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"},
    {"762", "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"},
    {"763", "763-Rejeição: NFC-e com dados de aquisição de Cana"},
    {"504", "504-Rejeição: Data de Entrada/Saída posterior ao permitido"},
    {"505", "505-Rejeição: Data de Entrada/Saída anterior ao permitido"},
    {"506", "506-Rejeição: Data de Saída menor que a Data de Emissão"},
    {"710", "710-Rejeição: NF-e com formato de DANFE inválido"},
    {"711", "711-Rejeição: NF-e com contingência off-line"},
    {"254", "254-Rejeição: NF-e complementar não possui NF referenciada"},
    {"255", "255-Rejeição: NF-e complementar possui mais de uma NF referenciada"},
    {"269", "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"},
    {"678", "678-Rejeição: NF referenciada com UF diferente da NF-e complementar"},
    {"321", "321-Rejeição: NF-e devolução não possui NF referenciada"},
    {"794", "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"},
    {"237", "237-Rejeição: CPF do destinatário inválido"},
    {"721", "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"},
    {"723",
     "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"},
    {"724", "724-Rejeição: NF-e sem o nome do destinatário"},
    {"726", "726-Rejeição: NF-e sem a informação de endereço do destinatário"},
    {"727", "727-Rejeição: Operação com Exterior e UF diferente de EX"},
    {"771", "771-Rejeição: Operação Interestadual e UF de destino com EX"},
    {"773",
     "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"},
    {"790", "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"},
    {"768", "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"},
    {"769nfe", "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"},
    {"864",
     "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não "
     "informada NF referenciada"},
    {"868", "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"},
    {"895", "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"},
    {"896",
     "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"},
    {"857", "857-Rejeição: Número da parcela inválido ou não informado"},
    {"894",
     "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"},
    {"867",
     "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento "
     "da parcela anterior"},
    {"872", "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"},
    {"325", "325-Rejeição: CPF autorizado para download inválido"},
    {"323", "323-Rejeição: CNPJ autorizado para download inválido"},
    {"777", "777-Rejeição: Obrigatória a informação do NCM completo [nItem: "},
    {"725", "725-Rejeição: NFC-e com CFOP inválido [nItem: "},
    {"774", "774-Rejeição: NFC-e com indicador de item não participante do total [nItem: "},
    {"736", "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: "},
    {"737", "737-Rejeição: NFC-e com grupo de Medicamentos [nItem: "},
    {"738", "738-Rejeição: NFC-e com grupo de Armamentos [nItem: "},
    {"348", "348-Rejeição: NFC-e com grupo RECOPI [nItem: "},
    {"766", "766-Rejeição: NFC-e com CST 50-Suspensão [nItem: "},
    {"740", "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: "},
    {"741", "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: "},
    {"742", "742-Rejeição: NFC-e com grupo do IPI [nItem: "},
    {"743", "743-Rejeição: NFC-e com grupo do II [nItem: "},
    {"746", "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: "},
    {"749", "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: "},
    {"856", "856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem: "},
    {"528", "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: "},
    {"625",
     "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: "},
    {"530",
     "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: "},
    {"287", "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: "},
    {"611", "611-Rejeição: GTIN (cEAN) inválido [nItem: "},
    {"882", "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: "},
    {"885",
     "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: "},
    {"612", "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: "},
    {"884", "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: "},
    {"886",
     "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: "},
    {"889", "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: "},
    {"879",
     "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do "
     "Fabricante [nItem: "},
    {"489", "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: "},
    {"854",
     "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: "},
    {"877", "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: "},
    {"870", "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: "},
    {"873",
     "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade "
     "[nItem: "},
    {"461",
     "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto "
     "diferente de GLP [nItem: "},
    {"855",
     "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de "
     "100 [nItem: "},
    {"772", "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"},
    {"531", "531-Rejeição: Total da BC ICMS difere do somatório dos itens"},
    {"532", "532-Rejeição: Total do ICMS difere do somatório dos itens"},
    {"795", "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"},
    {"533", "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"},
    {"534", "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"},
    {"564", "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"},
    {"535", "535-Rejeição: Total do Frete difere do somatório dos itens"},
    {"536", "536-Rejeição: Total do Seguro difere do somatório dos itens"},
    {"537", "537-Rejeição: Total do Desconto difere do somatório dos itens"},
    {"601", "601-Rejeição: Total do II difere do somatório dos itens"},
    {"538", "538-Rejeição: Total do IPI difere do somatório dos itens"},
    {"602", "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"},
    {"603", "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"},
    {"604", "604-Rejeição: Total do vOutro difere do somatório dos itens"},
    {"608", "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"},
    {"609", "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"},
    {"861", "861-Rejeição: Total do FCP difere do somatório dos itens"},
    {"862", "862-Rejeição: Total do FCP ST difere do somatório dos itens"},
    {"859",
     "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do "
     "somatório dos itens"},
    {"863", "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"},
    {"610",
     "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."},
    {"685", "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"},
    {"767", "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"},
    {"899", "899-Rejeição: Informado incorretamente o campo meio de pagamento"},
    {"865", "865-Rejeição: Total dos pagamentos menor que o total da nota"},
    {"866",
     "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o "
     "total da nota"},
    {"869", "869-Rejeição: Valor do troco incorreto"},
    {"871",
     "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"},
    {"209", "209-Rejeição: IE do emitente inválida "},
    {"897", "897-Rejeição: Código numérico em formato inválido "},
    {"509",
     "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o "
     "exterior"},
};

// Looks a text up by its table key. at() throws std::out_of_range for an unknown key, so a
// mistyped code stops the test instead of comparing against an empty text. The key is not always
// the bare code: code 769 has two wordings, stored under "769" for the NFC-e and "769nfe" for the
// NF-e.
std::string R(const std::string& codigo) { return kTextos.at(codigo); }
// Completes an item text. The table entry stops at "[nItem: ", so It("885", 1) ends in "[nItem:
// 1]". It suits just the entries that end that way; the others go through R.
std::string It(const std::string& codigo, int nItem) {
  return kTextos.at(codigo) + std::to_string(nItem) + "]";
}

// Cents are given as text because a double cannot hold a value such as 18.01 exactly, and several
// cases sit right at a tolerance limit where a tiny binary error could change the outcome. Whole
// amounts are assigned directly.
TDecimal D(const char* s) { return TDecimal::FromString(s); }
// The sample clock that the relative dates of the table are counted from. Some cases also use
// calendar dates written out in full: the instalment cases expect the sample note to be issued on
// 2026-12-10, so moving the sample date means moving those dates too.
TDateTime Agora() { return AgoraRegrasExemplo(); }

// Selects which sample filler TabelaDeNotas runs before the case's change is applied.
enum class Base { NFe, NFCe };

// One row of the table: a starting note, a change to it, and the exact list of rejections that
// must come out. The members are filled by position, so a new one belongs after the last, with a
// default, or the existing rows shift.
struct Caso {
  // Reported through SCOPED_TRACE when the row fails. The rows share a single test, so this is
  // what tells them apart in the output.
  const char* name;
  Base base;
  // Receives the parameters as well as the note, because some rules (226, 252, 571, 713) are
  // broken by the configuration while the note itself stays untouched.
  std::function<void(TNFe&, TParametrosRegrasNFe&)> alterar;
  // Compared element by element, so order and repetition count. An empty list states that the note
  // must pass, which is how the accepted side of a limit is pinned down.
  std::vector<std::string> esperado;
  // Many changes touch fields that are part of the access key (number, issue date, model, emission
  // type). With true the key is rebuilt after the change, so that 502 and 253 do not join the rule
  // under test. The rows about the key itself pass false, since a rebuild would undo the mismatch
  // they create.
  bool recalcularChave = true;
};

using N = TNFe;
using P = TParametrosRegrasNFe;

// Puts the note in contingency with a reason and an entry time 60 minutes before the sample clock:
// not in the future (558) and far from too old (569). Cases that need another entry time must
// overwrite dhCont after this call.
void Contingencia(TNFe& n, TpcnTipoEmissao tp) {
  n.Ide.tpEmis = tp;
  n.Ide.xJust = "SEFAZ FORA DO AR DESDE AS NOVE HORAS";
  n.Ide.dhCont = Agora().AddMinutes(-60);
}

// Makes the note a valid complementary one: exactly one reference (254, 255), to the issuer's own
// CNPJ (269) and in the issuer's state, 35 (678). The reference is appended and then addressed as
// element 0, so the note must have no references before the call.
void Complementar(TNFe& n) {
  n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
  n.Ide.NFref.New().RefNF.CNPJ = n.Emit.CNPJCPF;
  n.Ide.NFref[0].RefNF.cUF = 35;
  n.Ide.NFref[0].RefNF.nNF = 5;
}

// Turns the first item into LPG that passes each of its rules: a starting value (856), kg as the
// taxable unit (854) and percentages that add up to 100 (855). Cases then spoil one of these
// fields.
void Glp(TNFe& n) {
  TProd& p = n.Det[0].Prod;
  p.comb.cProdANP = 210203001;
  p.uTrib = "kg";
  p.comb.vPart = 1;
  p.comb.pGLP = 100;
}

// The three fields belong together: a foreign operation needs the UF "EX" (727) and the
// municipality 9999999 (509). Setting just the destination on the sample note brings 727, as
// exterior_com_uf_brasileira shows.
void Exterior(TNFe& n) {
  n.Ide.idDest = TpcnDestinoOperacao::doExterior;
  n.Dest.EnderDest.UF = "EX";
  n.Dest.EnderDest.cMun = 9999999;
}

// Moves the recipient to another state consistently. The municipality code 3304557 starts with 33,
// the IBGE code of RJ, so address and state agree.
void Interestadual(TNFe& n) {
  n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
  n.Dest.EnderDest.UF = "RJ";
  n.Dest.EnderDest.cMun = 3304557;
}

// The item's value and totals moved together, so that only the intended rule breaks.
void PagamentoDe(TNFe& n, const char* valor) { n.pag[0].vPag = D(valor); }

// Builds the table on the first call and returns the same object afterwards, so the reference
// stays valid for the rest of the run.
const std::vector<Caso>& Casos() {
  using enum TpcnTipoEmissao;
  // The expected lists follow rule order, not the order of the assignments. One change may rightly
  // break more than one rule: the issuer municipality 3304557 brings 226 as well as 273, because
  // both look at the state in its first two digits. When a rule is added, look for rows whose note
  // now breaks it too.
  static const std::vector<Caso> casos = {
      // valid notes
      {"nfe_valida", Base::NFe, [](N&, P&) {}, {}},
      {"nfce_valida", Base::NFCe, [](N&, P&) {}, {}},

      // Table 1
      {"versao_300", Base::NFe, [](N& n, P&) { n.infNFe.SetVersao(3.0); }, {R("701"), R("768")}},
      {"versao_310_passa_701", Base::NFe, [](N& n, P&) { n.infNFe.SetVersao(3.1); }, {R("768")}},
      {"chave_de_outro_numero", Base::NFe, [](N& n, P&) { n.Ide.nNF = 2; }, {R("502")}, false},
      {"chave_digito_errado", Base::NFe,
       [](N& n, P&) {
         // The replacement always differs from the digit that was there: '0' becomes '1' and any
         // other digit becomes '0'. The rest of the key still matches the fields, so 253 is
         // expected without 502.
         n.infNFe.ID.back() = n.infNFe.ID.back() == '0' ? '1' : '0';
       },
       {R("253")}, false},
      {"chave_vazia", Base::NFe, [](N& n, P&) { n.infNFe.ID.clear(); }, {R("502"), R("253")},
       false},
      {"cnf_igual_ao_numero", Base::NFe, [](N& n, P&) { n.Ide.cNF = 1; }, {R("897")}},
      {"cnf_proibido", Base::NFe, [](N& n, P&) { n.Ide.cNF = 12345678; }, {R("897")}},
      {"uf_autorizadora", Base::NFe, [](N&, P& p) { p.UFCodigo = 33; }, {R("226")}},
      {"emissao_4min_no_futuro", Base::NFe, [](N& n, P&) { n.Ide.dEmi = Agora().AddMinutes(4); },
       {}},
      {"emissao_6min_no_futuro", Base::NFe, [](N& n, P&) { n.Ide.dEmi = Agora().AddMinutes(6); },
       {R("703")}},
      {"emissao_29_dias_atras", Base::NFe, [](N& n, P&) { n.Ide.dEmi = Agora().AddDays(-29); },
       {}},
      {"emissao_31_dias_atras", Base::NFe, [](N& n, P&) { n.Ide.dEmi = Agora().AddDays(-31); },
       {R("228")}},
      {"municipio_fg_digito", Base::NFe, [](N& n, P&) { n.Ide.cMunFG = 3550309; }, {R("270")}},
      {"municipio_fg_outra_uf", Base::NFe, [](N& n, P&) { n.Ide.cMunFG = 3304557; }, {R("271")}},
      {"svc_sem_contingencia", Base::NFe, [](N& n, P&) { n.Ide.tpEmis = teSVCAN; }, {R("570")}},
      {"scan_configurado", Base::NFe, [](N&, P& p) { p.FormaEmissao = teSCAN; }, {R("571")}},
      {"svc_configurada", Base::NFe, [](N&, P& p) { p.FormaEmissao = teSVCRS; }, {R("713")}},
      {"svc_configurada_e_usada", Base::NFe,
       [](N& n, P& p) {
         // Setting and note name the same SVC. With the setting alone the result is 713, and with
         // the note's emission type alone it is 570; together neither applies.
         p.FormaEmissao = teSVCRS;
         Contingencia(n, teSVCRS);
       },
       {}},
      {"ambiente", Base::NFe, [](N&, P& p) { p.Ambiente = TpcnTipoAmbiente::taProducao; },
       {R("252")}},
      {"avulsa_em_contingencia", Base::NFe,
       [](N& n, P&) {
         // A note issued by the tax office's own service combined with a contingency emission type
         // gives 370. The helper supplies reason and entry time, so no contingency rule is
         // reported beside it.
         n.Ide.procEmi = TpcnProcessoEmissao::peAvulsaFisco;
         Contingencia(n, teContingencia);
       },
       {R("370")}},
      {"normal_com_justificativa", Base::NFe, [](N& n, P&) { n.Ide.xJust = "X"; }, {R("556")}},
      {"normal_com_data_contingencia", Base::NFe,
       [](N& n, P&) { n.Ide.dhCont = Agora().AddMinutes(-5); }, {R("556")}},
      {"fsda_sem_justificativa", Base::NFe, [](N& n, P&) { n.Ide.tpEmis = teFSDA; }, {R("557")}},
      {"contingencia_no_futuro", Base::NFe,
       [](N& n, P&) {
         Contingencia(n, teContingencia);
         // Must follow the helper, which sets its own entry time. Ten minutes ahead is beyond the
         // 5 minutes allowed between the clock and the receipt, hence 558.
         n.Ide.dhCont = Agora().AddMinutes(10);
       },
       {R("558")}},
      {"contingencia_antiga", Base::NFe,
       [](N& n, P&) {
         Contingencia(n, teContingencia);
         // Overwrites the helper's time with one 31 days back, which is too old for 569. The issue
         // date is left as it was, so 228 does not appear.
         n.Ide.dhCont = Agora().AddDays(-31);
       },
       {R("569")}},
      {"cnpj_emitente", Base::NFe, [](N& n, P&) { n.Emit.CNPJCPF = "12345678000196"; },
       {R("253"), R("207")}},
      {"municipio_emitente_digito", Base::NFe, [](N& n, P&) { n.Emit.EnderEmit.cMun = 3550309; },
       {R("272")}},
      {"municipio_emitente_outra_uf", Base::NFe,
       [](N& n, P&) { n.Emit.EnderEmit.cMun = 3304557; }, {R("226"), R("273")}},
      {"ie_emitente_vazia", Base::NFe, [](N& n, P&) { n.Emit.IE.clear(); },
       {R("229"), R("209")}},
      {"ie_emitente_invalida", Base::NFe, [](N& n, P&) { n.Emit.IE = "123456789111"; },
       {R("209")}},
      {"cnpj_destinatario", Base::NFe, [](N& n, P&) { n.Dest.CNPJCPF = "11222333000182"; },
       {R("208")}},
      {"cnpj_destinatario_13_digitos", Base::NFe,
       [](N& n, P&) { n.Dest.CNPJCPF = "1122233300018"; }, {}},
      {"retirada_exterior_sem_9999999", Base::NFe,
       [](N& n, P&) {
         // The municipality code is left unset here. For "EX" the rule wants 9999999, so leaving
         // it out counts as wrong and gives 513. The next case adds the code and passes.
         n.Retirada.UF = "EX";
         n.Retirada.xMun = "BUENOS AIRES";
       },
       {R("513")}},
      {"retirada_exterior_com_9999999", Base::NFe,
       [](N& n, P&) {
         n.Retirada.UF = "EX";
         n.Retirada.xMun = "BUENOS AIRES";
         // With "EX" this code is accepted as it stands: neither the check digit rule (276) nor
         // the state rule (277) is expected for it.
         n.Retirada.cMun = 9999999;
       },
       {}},
      {"retirada_municipio_digito", Base::NFe,
       [](N& n, P&) {
         n.Retirada.UF = "SP";
         n.Retirada.xMun = "SAO PAULO";
         // 3550308 with its last digit raised by one. The prefix 35 still belongs to SP, so the
         // check digit rule answers and the state rule 277 does not.
         n.Retirada.cMun = 3550309;
       },
       {R("276")}},
      {"retirada_municipio_outra_uf", Base::NFe,
       [](N& n, P&) {
         // The reverse of the case before: 3550308 has a correct check digit, but its prefix 35 is
         // not the 33 of RJ, so 277 is expected without 276.
         n.Retirada.UF = "RJ";
         n.Retirada.xMun = "SAO PAULO";
         n.Retirada.cMun = 3550308;
       },
       {R("277")}},
      {"entrega_exterior_sem_9999999", Base::NFe,
       [](N& n, P&) {
         n.Entrega.UF = "EX";
         // A well-formed municipality of SP is still refused for "EX": 515 asks for 9999999 and
         // nothing else. The check digit and state rules, 278 and 279, are not expected alongside
         // it.
         n.Entrega.cMun = 3550308;
       },
       {R("515")}},
      {"entrega_exterior_com_9999999", Base::NFe,
       [](N& n, P&) {
         n.Entrega.UF = "EX";
         n.Entrega.xMun = "MONTEVIDEU";
         // Any other code with "EX" brings 515, as the previous case shows.
         n.Entrega.cMun = 9999999;
       },
       {}},
      {"entrega_municipio_digito", Base::NFe,
       [](N& n, P&) {
         n.Entrega.UF = "SP";
         n.Entrega.xMun = "SAO PAULO";
         // The same altered digit as in the pickup case, now for the delivery place: the prefix
         // agrees with SP, so 278 comes alone.
         n.Entrega.cMun = 3550309;
       },
       {R("278")}},
      {"entrega_municipio_outra_uf", Base::NFe,
       [](N& n, P&) {
         // MG against the prefix 35 of an otherwise correct code: 279 without 278.
         n.Entrega.UF = "MG";
         n.Entrega.cMun = 3550308;
       },
       {R("279")}},
      {"cnpj_transportador", Base::NFe,
       [](N& n, P&) { n.Transp.Transporta.CNPJCPF = "11222333000182"; }, {R("542")}},
      {"cpf_transportador", Base::NFe,
       [](N& n, P&) { n.Transp.Transporta.CNPJCPF = "111.444.777-36"; }, {R("543")}},
      {"transportador_valido", Base::NFe,
       [](N& n, P&) {
         // The three fields must agree: the CNPJ has correct check digits, and the state
         // registration is validated by the rules of the state given beside it. The next case
         // drops the UF, and the same registration then brings both 559 and 544.
         n.Transp.Transporta.CNPJCPF = "11222333000181";
         n.Transp.Transporta.IE = "110042490114";
         n.Transp.Transporta.UF = "SP";
       },
       {}},
      {"ie_transportador_sem_uf", Base::NFe,
       [](N& n, P&) { n.Transp.Transporta.IE = "110042490114"; }, {R("559"), R("544")}},
      {"ie_transportador_invalida", Base::NFe,
       [](N& n, P&) {
         // The UF is given so that 559 stays away and 544 reports the registration alone.
         n.Transp.Transporta.IE = "123";
         n.Transp.Transporta.UF = "SP";
       },
       {R("544")}},

      // Table 2: NFC-e
      {"nfce_emitida_6min_antes", Base::NFCe,
       [](N& n, P&) { n.Ide.dEmi = Agora().AddMinutes(-6); }, {R("704")}},
      {"nfce_offline_6min_antes_sp", Base::NFCe,
       [](N& n, P&) {
         // The same six minutes that bring 704 in normal emission do not bring it for an off-line
         // note. Off-line emission is answered by 712 instead.
         n.Ide.dEmi = Agora().AddMinutes(-6);
         Contingencia(n, teOffLine);
       },
       {R("712")}},
      {"nfce_com_saida", Base::NFCe, [](N& n, P&) { n.Ide.dSaiEnt = n.Ide.dEmi; }, {R("705")}},
      {"nfce_entrada", Base::NFCe, [](N& n, P&) { n.Ide.tpNF = TpcnTipoNFe::tnEntrada; },
       {R("706")}},
      {"nfce_interestadual", Base::NFCe,
       [](N& n, P&) { n.Ide.idDest = TpcnDestinoOperacao::doInterestadual; }, {R("707")}},
      {"nfce_danfe_retrato", Base::NFCe,
       [](N& n, P&) { n.Ide.tpImp = TpcnTipoImpressao::tiRetrato; }, {R("709")}},
      {"nfce_scan", Base::NFCe, [](N& n, P&) { Contingencia(n, teSCAN); },
       {R("570"), R("782")}},
      {"nfce_svc", Base::NFCe, [](N& n, P&) { Contingencia(n, teSVCAN); },
       {R("570"), R("783")}},
      {"nfce_complementar", Base::NFCe,
       [](N& n, P&) { n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar; }, {R("715")}},
      {"nfce_nao_consumidor_final", Base::NFCe,
       [](N& n, P&) { n.Ide.indFinal = TpcnConsumidorFinal::cfNao; }, {R("716")}},
      {"nfce_internet", Base::NFCe,
       [](N& n, P&) { n.Ide.indPres = TpcnPresencaComprador::pcInternet; }, {R("717")}},
      {"nfce_referencia", Base::NFCe, [](N& n, P&) { n.Ide.NFref.New().refNFe = "3526"; },
       {R("708")}},
      {"nfce_iest", Base::NFCe, [](N& n, P&) { n.Emit.IEST = "123"; }, {R("718")}},
      {"nfce_domicilio_sem_endereco_nem_transportador", Base::NFCe,
       [](N& n, P&) { n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio; },
       {R("787"), R("786")}},
      {"nfce_domicilio_completa", Base::NFCe,
       [](N& n, P&) {
         // Home delivery turns some NFC-e rules round. Freight and carrier data, refused on a
         // counter sale by 753 and 754, are accepted here, and leaving them out brings 786. The
         // delivery street is enough to satisfy 787.
         n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio;
         n.Entrega.xLgr = "RUA A";
         n.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
         n.Transp.Transporta.CNPJCPF = "11222333000181";
         n.Transp.Transporta.xNome = "TRANSPORTES";
       },
       {}},
      {"nfce_contribuinte", Base::NFCe,
       [](N& n, P&) { n.Dest.indIEDest = TpcnindIEDest::inContribuinte; }, {R("789")}},
      {"nfce_ie_destinatario", Base::NFCe, [](N& n, P&) { n.Dest.IE = "123"; }, {R("729")}},
      {"nfce_suframa", Base::NFCe, [](N& n, P&) { n.Dest.ISUF = "123"; }, {R("730")}},
      {"nfce_frete", Base::NFCe,
       [](N& n, P&) { n.Transp.modFrete = TpcnModalidadeFrete::mfContaEmitente; }, {R("753")}},
      {"nfce_transportador", Base::NFCe, [](N& n, P&) { n.Transp.Transporta.xMun = "X"; },
       {R("754")}},
      {"nfce_retencao_transporte", Base::NFCe, [](N& n, P&) { n.Transp.retTransp.cMunFG = 1; },
       {R("755")}},
      {"nfce_veiculo", Base::NFCe, [](N& n, P&) { n.Transp.veicTransp.RNTC = "1"; },
       {R("756")}},
      {"nfce_reboque", Base::NFCe, [](N& n, P&) { n.Transp.Reboque.New(); }, {R("757")}},
      {"nfce_vagao", Base::NFCe, [](N& n, P&) { n.Transp.vagao = "V1"; }, {R("758")}},
      {"nfce_balsa", Base::NFCe, [](N& n, P&) { n.Transp.balsa = "B1"; }, {R("759")}},
      {"nfce_fatura", Base::NFCe, [](N& n, P&) { n.Cobr.Fat.vLiq = 1; }, {R("760")}},
      {"nfce_sem_pagamento", Base::NFCe, [](N& n, P&) { n.pag.Clear(); },
       {R("769"), R("865")}},
      {"nfce_compra", Base::NFCe, [](N& n, P&) { n.compra.xCont = "C1"; }, {R("762")}},
      {"nfce_cana", Base::NFCe, [](N& n, P&) { n.cana.deduc.New(); }, {R("763")}},
      {"outro_modelo_sem_tabelas_2_e_3", Base::NFe,
       [](N& n, P&) {
         // A model that is neither NF-e nor NFC-e. The empty recipient name would bring 724 on an
         // NF-e, yet nothing is expected, so the rules of tables 2 and 3 must each be bound to
         // their own model. The key is rebuilt with the new model, which keeps 502 out.
         n.Ide.modelo = 57;
         n.Ide.tpImp = TpcnTipoImpressao::tiNFCe;
         n.Dest.xNome.clear();
       },
       {}},

      // Table 3: NF-e
      {"saida_36_dias_adiante", Base::NFe, [](N& n, P&) { n.Ide.dSaiEnt = Agora().AddDays(36); },
       {R("504")}},
      {"saida_40_dias_atras", Base::NFe, [](N& n, P&) { n.Ide.dSaiEnt = Agora().AddDays(-40); },
       {R("505"), R("506")}},
      {"saida_antes_da_emissao", Base::NFe,
       [](N& n, P&) { n.Ide.dSaiEnt = n.Ide.dEmi.AddMinutes(-1); }, {R("506")}},
      {"nfe_danfe_nfce", Base::NFe,
       [](N& n, P&) { n.Ide.tpImp = TpcnTipoImpressao::tiMsgEletronica; }, {R("710")}},
      {"nfe_offline", Base::NFe, [](N& n, P&) { Contingencia(n, teOffLine); }, {R("711")}},
      {"complementar_sem_referencia", Base::NFe,
       [](N& n, P&) { n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar; }, {R("254")}},
      {"complementar_duas_referencias", Base::NFe,
       [](N& n, P&) {
         Complementar(n);
         // The second reference is what breaks the rule. The first one still matches the issuer,
         // so 269 and 678 have nothing to report.
         n.Ide.NFref.New().refNFe = "3526";
       },
       {R("255")}},
      {"complementar_valida", Base::NFe, [](N& n, P&) { Complementar(n); }, {}},
      {"complementar_de_outro_cnpj", Base::NFe,
       [](N& n, P&) {
         Complementar(n);
         // Just the referenced CNPJ changes; the state stays 35, so 678 does not join.
         n.Ide.NFref[0].RefNF.CNPJ = "11222333000181";
       },
       {R("269")}},
      {"complementar_produtor_de_outro_cpf", Base::NFe,
       [](N& n, P&) {
         Complementar(n);
         // Blanks the reference that the helper filled, so that the entry is identified by the
         // producer's document alone. Without this line the issuer's own CNPJ would still stand in
         // the same entry.
         n.Ide.NFref[0].RefNF = TRefNF();
         n.Ide.NFref[0].RefNFP.CNPJCPF = "11144477735";
       },
       {R("269")}},
      {"complementar_de_outra_uf", Base::NFe,
       [](N& n, P&) {
         Complementar(n);
         // The CNPJ stays that of the issuer, so this isolates the state comparison: 33 in the
         // reference against 35 in the note.
         n.Ide.NFref[0].RefNF.cUF = 33;
       },
       {R("678")}},
      {"complementar_por_chave_passa_269_678", Base::NFe,
       [](N& n, P&) {
         n.Ide.finNFe = TpcnFinalidadeNFe::fnComplementar;
         // This 44-digit key carries state 33 and another CNPJ, both of which would be refused in
         // a RefNF entry. A reference made by key is not taken apart for 269 and 678, so the note
         // passes.
         n.Ide.NFref.New().refNFe = "33261211222333000181550010000000011000000010";
       },
       {}},
      {"devolucao_sem_referencia", Base::NFe,
       [](N& n, P&) { n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao; }, {R("321"), R("871")}},
      {"nfe_entrega_domicilio", Base::NFe,
       [](N& n, P&) { n.Ide.indPres = TpcnPresencaComprador::pcEntregaDomicilio; }, {R("794")}},
      {"cpf_destinatario", Base::NFe, [](N& n, P&) { n.Dest.CNPJCPF = "11144477736"; },
       {R("237")}},
      {"interestadual_sem_documento", Base::NFe,
       [](N& n, P&) {
         Interestadual(n);
         // A single blank counts as no document at all: 721 is expected, and the document is not
         // reported as an invalid CPF or CNPJ.
         n.Dest.CNPJCPF = " ";
       },
       {R("721")}},
      {"interna_estrangeiro_nao_final", Base::NFe,
       [](N& n, P&) {
         // Both changes are needed. A foreign identification is accepted in a domestic sale to a
         // final consumer, so 723 depends on indFinal being cfNao.
         n.Dest.idEstrangeiro = "AB123";
         n.Ide.indFinal = TpcnConsumidorFinal::cfNao;
       },
       {R("723")}},
      {"destinatario_sem_nome", Base::NFe, [](N& n, P&) { n.Dest.xNome = " "; }, {R("724")}},
      {"destinatario_sem_endereco", Base::NFe, [](N& n, P&) { n.Dest.EnderDest.xLgr.clear(); },
       {R("726")}},
      {"exterior_valido", Base::NFe, [](N& n, P&) { Exterior(n); }, {}},
      {"exterior_sem_9999999", Base::NFe,
       [](N& n, P&) {
         Exterior(n);
         // Replaces the 9999999 that the helper has just set, so it has to come after it. The UF
         // stays "EX", which keeps 727 out.
         n.Dest.EnderDest.cMun = 3550308;
       },
       {R("509")}},
      {"exterior_com_uf_brasileira", Base::NFe,
       [](N& n, P&) { n.Ide.idDest = TpcnDestinoOperacao::doExterior; }, {R("727")}},
      {"interestadual_para_ex", Base::NFe,
       [](N& n, P&) {
         Exterior(n);
         // Keeps the foreign address but declares the operation interstate, so the conflict is
         // reported from the interstate side as 771 and not as 727.
         n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
       },
       {R("771")}},
      {"interestadual_valida", Base::NFe, [](N& n, P&) { Interestadual(n); }, {}},
      {"interna_outra_uf_nao_presencial", Base::NFe,
       [](N& n, P&) {
         // The helper supplies a consistent RJ address, then the destination is put back to
         // domestic. Internet sale matters too: 773 concerns operations that are not face to face.
         Interestadual(n);
         n.Ide.idDest = TpcnDestinoOperacao::doInterna;
         n.Ide.indPres = TpcnPresencaComprador::pcInternet;
       },
       {R("773")}},
      {"exterior_contribuinte", Base::NFe,
       [](N& n, P&) {
         Exterior(n);
         // The foreign address itself is valid, as exterior_valido shows; being an ICMS
         // contributor is the one thing left to refuse.
         n.Dest.indIEDest = TpcnindIEDest::inContribuinte;
       },
       {R("790")}},
      {"nfe_sem_pagamento", Base::NFe, [](N& n, P&) { n.pag.Clear(); }, {R("769nfe")}},
      {"presencial_fora_sem_referencia", Base::NFe,
       [](N& n, P&) { n.Ide.indPres = TpcnPresencaComprador::pcPresencialForaEstabelecimento; },
       {R("864")}},
      {"interestadual_com_reboque", Base::NFe,
       [](N& n, P&) {
         Interestadual(n);
         // The trailer entry makes the difference: interestadual_valida has the same addresses
         // without it and passes.
         n.Transp.Reboque.New().placa = "ABC1234";
       },
       {R("868")}},
      {"fatura_desconto_maior", Base::NFe,
       [](N& n, P&) {
         n.Cobr.Fat.vOrig = 10;
         n.Cobr.Fat.vDesc = 20;
         // The net value is kept consistent, 10 - 20 = -10, so 896 is satisfied and only the
         // oversized discount is reported.
         n.Cobr.Fat.vLiq = -10;
       },
       {R("895")}},
      {"fatura_liquido_errado", Base::NFe,
       [](N& n, P&) {
         n.Cobr.Fat.vOrig = 100;
         // No discount is given, so the net value should equal the gross 100. 90 differs, and 896
         // follows.
         n.Cobr.Fat.vLiq = 90;
       },
       {R("896")}},
      {"fatura_ajuste_sem_regras_de_cobranca", Base::NFe,
       [](N& n, P&) {
         // An adjustment note skips the billing rules: the discount of 20 on 10 that brings 895 on
         // a normal note is accepted here, and so is the net value left unset.
         n.Ide.finNFe = TpcnFinalidadeNFe::fnAjuste;
         n.Cobr.Fat.vOrig = 10;
         n.Cobr.Fat.vDesc = 20;
       },
       {}},
      {"parcela_sem_numero", Base::NFe,
       [](N& n, P&) {
         // The number is left blank while due date and value are good, which isolates 857. No
         // invoice group is filled in; an instalment sum above the net value is not an error, so
         // 872 stays out.
         TDupCollectionItem& d = n.Cobr.Dup.New();
         d.dVenc = TDateTime::EncodeDate(2027, 1, 10);
         d.vDup = 100;
       },
       {R("857")}},
      {"parcela_vencida_antes_da_emissao", Base::NFe,
       [](N& n, P&) {
         TDupCollectionItem& d = n.Cobr.Dup.New();
         d.nDup = "001";
         // One day before the issue date. 867 is expected as well, although there is no earlier
         // instalment: the first due date is measured against the issue date, and later ones
         // against the instalment before them.
         d.dVenc = TDateTime::EncodeDate(2026, 12, 9);
         d.vDup = 100;
       },
       {R("894"), R("867")}},
      {"parcela_no_dia_da_emissao", Base::NFe,
       [](N& n, P&) {
         TDupCollectionItem& d = n.Cobr.Dup.New();
         d.nDup = "001";
         // The issue day itself is the earliest due date accepted; the day before fails in the
         // previous case.
         d.dVenc = TDateTime::EncodeDate(2026, 12, 10);
         d.vDup = 100;
       },
       {}},
      {"parcelas_fora_de_ordem", Base::NFe,
       [](N& n, P&) {
         // Due on 20 January and then on 10 January. Both dates are after the issue, so 894 is
         // silent; the second falls before the first, giving a single 867.
         for (int dia : {20, 10}) {
           TDupCollectionItem& d = n.Cobr.Dup.New();
           d.nDup = "00" + std::to_string(dia);
           d.dVenc = TDateTime::EncodeDate(2027, 1, dia);
           d.vDup = 50;
         }
       },
       {R("867")}},
      {"parcelas_abaixo_do_liquido", Base::NFe,
       [](N& n, P&) {
         n.Cobr.Fat.vOrig = 100;
         n.Cobr.Fat.vLiq = 100;
         TDupCollectionItem& d = n.Cobr.Dup.New();
         d.nDup = "001";
         d.dVenc = TDateTime::EncodeDate(2027, 1, 10);
         // 90 against a net value of 100: instalments that fall short give 872. The next case
         // shows that 110 is accepted, so the comparison works in one direction only.
         d.vDup = 90;
       },
       {R("872")}},
      {"parcelas_acima_do_liquido", Base::NFe,
       [](N& n, P&) {
         n.Cobr.Fat.vOrig = 100;
         n.Cobr.Fat.vLiq = 100;
         TDupCollectionItem& d = n.Cobr.Dup.New();
         d.nDup = "001";
         d.dVenc = TDateTime::EncodeDate(2027, 1, 10);
         // Instalments may add up to more than the net value, 110 against 100 here, without any
         // rejection.
         d.vDup = 110;
       },
       {}},

      // Table 4
      {"autxml_cpf", Base::NFe, [](N& n, P&) { n.autXML.New().CNPJCPF = "11144477736"; },
       {R("325")}},
      {"autxml_cnpj", Base::NFe, [](N& n, P&) { n.autXML.New().CNPJCPF = "11222333000182"; },
       {R("323")}},
      {"autxml_vazio_e_cpf", Base::NFe,
       [](N& n, P&) {
         n.autXML.New().CNPJCPF = "11222333000181";
         // An entry with no document is reported with the CPF text, 325. The valid CNPJ before it
         // shows that entries are judged one by one and a good one does not cover for the next.
         n.autXML.New();
       },
       {R("325")}},

      // Items
      {"ncm_7_digitos", Base::NFe, [](N& n, P&) { n.Det[0].Prod.NCM = "6109100"; },
       {It("777", 1)}},
      {"servico_fora_da_soma_de_produtos", Base::NFe,
       [](N& n, P&) { n.Det[0].Prod.NCM = "00"; },
       {R("564"), R("602"), R("603"), R("608"), R("609"), R("610")}},
      {"servico_em_ajuste_soma_vprod", Base::NFe,
       [](N& n, P&) {
         // In an adjustment note the product total includes services, so 564 and 610 disappear
         // compared with the case above, which has the same NCM "00" on a normal note.
         n.Ide.finNFe = TpcnFinalidadeNFe::fnAjuste;
         n.Det[0].Prod.NCM = "00";
         // An item with NCM "00" counts as a service, so its PIS and COFINS are expected in the
         // ISSQN totals. The amounts 1.65 and 7.6 therefore move from one group to the other;
         // leaving them where they were would bring 602, 603, 608 and 609.
         n.Total.ICMSTot.vPIS = 0;
         n.Total.ICMSTot.vCOFINS = 0;
         n.Total.ISSQNtot.vPIS = D("1.65");
         n.Total.ISSQNtot.vCOFINS = D("7.6");
       },
       {}},
      {"nfce_cfop_interestadual", Base::NFCe, [](N& n, P&) { n.Det[0].Prod.CFOP = "6102"; },
       {It("725", 1)}},
      {"nfce_cfop_5405", Base::NFCe, [](N& n, P&) { n.Det[0].Prod.CFOP = "5.405"; }, {}},
      {"nfce_item_fora_do_total", Base::NFCe,
       [](N& n, P&) { n.Det[0].Prod.IndTot = TpcnIndicadorTotal::itNaoSomaTotalNFe; },
       {It("774", 1), R("531"), R("532"), R("564"), R("602"), R("603"), R("610")}},
      {"nfce_veiculo_novo", Base::NFCe, [](N& n, P&) { n.Det[0].Prod.veicProd.chassi = "9BW"; },
       {It("736", 1)}},
      {"nfce_medicamento", Base::NFCe,
       [](N& n, P&) { n.Det[0].Prod.med.New().cProdANVISA = "1234567890123"; },
       {It("737", 1), It("873", 1)}},
      {"nfce_arma", Base::NFCe, [](N& n, P&) { n.Det[0].Prod.arma.New(); }, {It("738", 1)}},
      {"nfce_recopi", Base::NFCe, [](N& n, P&) { n.Det[0].Prod.nRECOPI = "1"; },
       {It("348", 1)}},
      {"nfce_cst50", Base::NFCe,
       [](N& n, P&) { n.Det[0].Imposto.ICMS.CST = TpcnCSTIcms::cst50; }, {It("766", 1)}},
      {"nfce_cst51", Base::NFCe,
       [](N& n, P&) { n.Det[0].Imposto.ICMS.CST = TpcnCSTIcms::cst51; }, {It("740", 1)}},
      {"nfce_partilha", Base::NFCe,
       [](N& n, P&) { n.Det[0].Imposto.ICMS.CST = TpcnCSTIcms::cstPart90; }, {It("741", 1)}},
      {"nfce_ipi", Base::NFCe, [](N& n, P&) { n.Det[0].Imposto.IPI.cEnq = "999"; },
       {It("742", 1)}},
      {"nfce_cfop_importacao", Base::NFCe, [](N& n, P&) { n.Det[0].Prod.CFOP = "3102"; },
       {It("725", 1), It("743", 1)}},
      {"nfce_ii", Base::NFCe, [](N& n, P&) { n.Det[0].Imposto.II.vIOF = 1; }, {It("743", 1)}},
      {"nfce_pis_st", Base::NFCe, [](N& n, P&) { n.Det[0].Imposto.PISST.qBCProd = 1; },
       {It("746", 1)}},
      {"nfce_cofins_st", Base::NFCe, [](N& n, P&) { n.Det[0].Imposto.COFINSST.pCOFINS = 1; },
       {It("749", 1)}},
      {"glp_valido", Base::NFe, [](N& n, P&) { Glp(n); }, {}},
      {"glp_sem_valor_de_partida", Base::NFe,
       [](N& n, P&) {
         Glp(n);
         // Zero means not filled in for this rule. It must come after the helper, which sets the
         // value to 1.
         n.Det[0].Prod.comb.vPart = 0;
       },
       {It("856", 1)}},
      {"icms_dentro_da_tolerancia", Base::NFe,
       [](N& n, P&) {
         // One cent of rounding is tolerated between the tax and base times rate: 18.01 passes
         // here and 18.02 fails in the next case. The total moves with the item, otherwise 532
         // would be reported.
         n.Det[0].Imposto.ICMS.vICMS = D("18.01");
         n.Total.ICMSTot.vICMS = D("18.01");
       },
       {}},
      {"icms_fora_da_tolerancia", Base::NFe,
       [](N& n, P&) {
         // One cent more than the accepted case. The total follows the item again, so 528 stands
         // alone.
         n.Det[0].Imposto.ICMS.vICMS = D("18.02");
         n.Total.ICMSTot.vICMS = D("18.02");
       },
       {It("528", 1)}},
      {"icms_complementar_sem_528", Base::NFe,
       [](N& n, P&) {
         Complementar(n);
         // The 18.02 refused on a normal note is accepted here, because a complementary note is
         // exempt from the base times rate check. The sum over the items is still compared, hence
         // the matching total.
         n.Det[0].Imposto.ICMS.vICMS = D("18.02");
         n.Total.ICMSTot.vICMS = D("18.02");
       },
       {}},
      {"suframa_sem_inscricao", Base::NFe,
       [](N& n, P&) {
         // Just the reason for the exemption is set. The rule needs the recipient's SUFRAMA
         // registration as its counterpart, and the sample note has none.
         n.Det[0].Imposto.ICMS.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSuframa;
       },
       {It("625", 1)}},
      {"issqn_sem_inscricao_municipal", Base::NFe,
       [](N& n, P&) { n.Det[0].Imposto.ISSQN.vBC = 10; }, {It("530", 1)}},
      {"issqn_municipio_digito", Base::NFe,
       [](N& n, P&) {
         // Filling the ISSQN group makes the municipal registration compulsory (530). It is
         // supplied here so that the municipality's check digit is the single thing wrong.
         n.Emit.IM = "12345";
         n.Det[0].Imposto.ISSQN.cMunFG = 3550309;
       },
       {It("287", 1)}},
      {"gtin_valido", Base::NFe,
       [](N& n, P&) {
         // The check digit is right: with weights 1 and 3 alternating from the left, the first
         // twelve digits add up to 73, and 7 more reaches 80. Both fields are filled because
         // either one alone brings 885 or 886.
         n.Det[0].Prod.cEAN = "7891000315507";
         n.Det[0].Prod.cEANTrib = "7891000315507";
       },
       {}},
      {"gtin_digito", Base::NFe,
       [](N& n, P&) {
         // The last digit should be 7, so 8 fails. The taxable unit's code stays valid, which
         // keeps 612 and 885 out.
         n.Det[0].Prod.cEAN = "7891000315508";
         n.Det[0].Prod.cEANTrib = "7891000315507";
       },
       {It("611", 1)}},
      {"gtin_prefixo_restrito", Base::NFe,
       [](N& n, P&) {
         // The check digit is correct here (the weighted sum is 97, and 3 more makes 100), so 611
         // and 612 are silent and it is the prefix 200 that is refused. Each field reports with
         // its own code.
         n.Det[0].Prod.cEAN = "2001234567893";
         n.Det[0].Prod.cEANTrib = "2001234567893";
       },
       {It("882", 1), It("884", 1)}},
      {"gtin_sem_gtin_tributavel", Base::NFe,
       [](N& n, P&) { n.Det[0].Prod.cEAN = "7891000315507"; }, {It("885", 1)}},
      {"gtin_tributavel_digito", Base::NFe,
       [](N& n, P&) {
         n.Det[0].Prod.cEAN = "7891000315507";
         // The mirror image of the earlier digit case: the unit's own code is valid and the
         // taxable one fails, giving 612.
         n.Det[0].Prod.cEANTrib = "7891000315508";
       },
       {It("612", 1)}},
      {"gtin_tributavel_sem_gtin", Base::NFe,
       [](N& n, P&) { n.Det[0].Prod.cEANTrib = "7891000315507"; }, {It("886", 1)}},
      {"gtin_vazio", Base::NFe, [](N& n, P&) { n.Det[0].Prod.cEAN.clear(); }, {It("889", 1)}},
      {"gtin_vazio_em_310", Base::NFe,
       [](N& n, P&) {
         n.infNFe.SetVersao(3.1);
         // Layout 3.10 does not require a GTIN, so the empty field passes where 4.00 would give
         // 889. The payments have to go as well, since an NF-e of this layout may not carry them
         // (768).
         n.pag.Clear();
         n.Det[0].Prod.cEAN.clear();
       },
       {}},
      {"escala_nao_relevante_sem_fabricante", Base::NFe,
       [](N& n, P&) { n.Det[0].Prod.indEscala = TpcnIndEscala::ieNaoRelevante; },
       {It("879", 1)}},
      {"cnpj_fabricante", Base::NFe, [](N& n, P&) { n.Det[0].Prod.CNPJFab = "11222333000182"; },
       {It("489", 1)}},
      {"glp_em_unidades", Base::NFe,
       [](N& n, P&) {
         Glp(n);
         // Overwrites the kg set by the helper. The product code stays that of LPG, and a unit
         // other than kg is then incompatible with it.
         n.Det[0].Prod.uTrib = "UN";
       },
       {It("854", 1)}},
      {"rastro_fabricado_depois_da_emissao", Base::NFe,
       [](N& n, P&) {
         TRastroCollectionItem& r = n.Det[0].Prod.rastro.New();
         // One minute after the issue is already too late for a manufacturing date. The expiry in
         // 2028 lies after it, so 870 does not join.
         r.dFab = n.Ide.dEmi.AddMinutes(1);
         r.dVal = TDateTime::EncodeDate(2028, 1, 1);
       },
       {It("877", 1)}},
      {"rastro_validade_antes_da_fabricacao", Base::NFe,
       [](N& n, P&) {
         TRastroCollectionItem& r = n.Det[0].Prod.rastro.New();
         r.dFab = TDateTime::EncodeDate(2026, 1, 1);
         // Expires one day before it was made. The manufacturing date itself precedes the issue,
         // so 877 stays out and 870 is isolated.
         r.dVal = TDateTime::EncodeDate(2025, 12, 31);
       },
       {It("870", 1)}},
      {"medicamentos_sem_rastro_duas_entradas", Base::NFe,
       [](N& n, P&) {
         // The rule reports once per medicine entry, not once per item, so two entries in one item
         // give the same text twice. Collapsing equal texts would break this row.
         n.Det[0].Prod.med.New().cProdANVISA = "1234567890123";
         n.Det[0].Prod.med.New().cProdANVISA = "1234567890124";
       },
       {It("873", 1), It("873", 1)}},
      {"medicamento_pela_internet", Base::NFe,
       [](N& n, P&) {
         // Traceability data is not demanded when the sale is made over the internet; the same
         // entry in the sample's own mode of sale gives 873.
         n.Ide.indPres = TpcnPresencaComprador::pcInternet;
         n.Det[0].Prod.med.New().cProdANVISA = "1234567890123";
       },
       {}},
      {"medicamento_com_cfop_de_entrega_futura", Base::NFe,
       [](N& n, P&) {
         // The CFOP alone lifts the demand for traceability data; buyer presence and medicine
         // entry are as in a note that would be refused.
         n.Det[0].Prod.CFOP = "5922";
         n.Det[0].Prod.med.New().cProdANVISA = "1234567890123";
       },
       {}},
      {"percentual_glp_em_outro_produto", Base::NFe,
       [](N& n, P&) { n.Det[0].Prod.comb.pGNi = 1; }, {It("461", 1)}},
      {"glp_percentuais_60_30_10", Base::NFe,
       [](N& n, P&) {
         Glp(n);
         // The shares of the three gases are added together: 60 + 30 + 10 = 100. The helper's 100
         // for pGLP must be replaced, or the sum would be 140.
         n.Det[0].Prod.comb.pGLP = 60;
         n.Det[0].Prod.comb.pGNn = 30;
         n.Det[0].Prod.comb.pGNi = 10;
       },
       {}},
      {"glp_percentuais_60_30_9", Base::NFe,
       [](N& n, P&) {
         Glp(n);
         n.Det[0].Prod.comb.pGLP = 60;
         n.Det[0].Prod.comb.pGNn = 30;
         // 60 + 30 + 9 = 99, one short of the total required.
         n.Det[0].Prod.comb.pGNi = 9;
       },
       {It("855", 1)}},

      // Totals
      {"interestadual_para_a_propria_uf", Base::NFe,
       [](N& n, P&) {
         n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
         // The rule takes the destination from the delivery place: SP equals the issuer's state
         // and gives 772, while the next case leaves it blank and passes. A delivery group holding
         // nothing but the UF brings neither 278 nor 279.
         n.Entrega.UF = "SP";
       },
       {R("772")}},
      {"interestadual_sem_uf_de_entrega", Base::NFe,
       [](N& n, P&) { n.Ide.idDest = TpcnDestinoOperacao::doInterestadual; }, {}},
      {"interestadual_com_combustivel_de_outra_uf", Base::NFe,
       [](N& n, P&) {
         n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
         n.Entrega.UF = "SP";
         // Fuel consumed in another state justifies the interstate operation, so the delivery to
         // SP that is refused two cases above is accepted.
         n.Det[0].Prod.comb.UFcons = "RJ";
       },
       {}},
      {"total_vbc", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vBC = 99; }, {R("531")}},
      {"total_vicms", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vICMS = 19; }, {R("532")}},
      {"total_vicmsdeson", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vICMSDeson = 1; },
       {R("795")}},
      {"total_vbcst", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vBCST = 1; }, {R("533")}},
      {"total_vst", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vST = 1; }, {R("534")}},
      {"total_vprod_dentro_da_tolerancia", Base::NFe,
       [](N& n, P&) { n.Total.ICMSTot.vProd = D("100.009"); }, {}},
      {"total_vprod_fora_da_tolerancia", Base::NFe,
       [](N& n, P&) { n.Total.ICMSTot.vProd = D("100.01"); }, {R("564")}},
      {"total_vfrete", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vFrete = 1; }, {R("535")}},
      {"total_vseg", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vSeg = 1; }, {R("536")}},
      {"total_vdesc", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vDesc = 1; }, {R("537")}},
      {"total_vii", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vII = 1; }, {R("601")}},
      {"total_vipi", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vIPI = 1; }, {R("538")}},
      {"total_vpis", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vPIS = 1; }, {R("602")}},
      {"total_vcofins", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vCOFINS = 1; }, {R("603")}},
      {"total_voutro", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vOutro = 1; }, {R("604")}},
      {"total_vpis_servicos", Base::NFe, [](N& n, P&) { n.Total.ISSQNtot.vPIS = 1; },
       {R("608")}},
      {"total_vcofins_servicos", Base::NFe, [](N& n, P&) { n.Total.ISSQNtot.vCOFINS = 1; },
       {R("609")}},
      {"total_vfcp", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vFCP = 1; }, {R("861")}},
      {"total_vfcpst", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vFCPST = 1; }, {R("862")}},
      {"total_vfcpstret", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vFCPSTRet = 1; },
       {R("859")}},
      {"total_vipidevol", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vIPIDevol = 1; },
       {R("863")}},
      {"nfce_totais_so_da_nfe", Base::NFCe,
       [](N& n, P&) {
         // On an NF-e these three totals bring 862, 859 and 863 when the items do not add up to
         // them. On an NFC-e they are not compared at all, and they do not upset the note total
         // either.
         n.Total.ICMSTot.vFCPST = 1;
         n.Total.ICMSTot.vFCPSTRet = 1;
         n.Total.ICMSTot.vIPIDevol = 1;
       },
       {}},
      {"total_vnf", Base::NFe,
       [](N& n, P&) {
         n.Total.ICMSTot.vNF = 101;
         // The payment follows the new total, so that the payment rules see equal amounts and just
         // the wrong sum is reported.
         PagamentoDe(n, "101");
       },
       {R("610")}},
      {"total_vnf_sem_abater_desoneracao", Base::NFe,
       [](N& n, P&) {
         // The exempted ICMS is recorded on the item and in the totals, so 795 is satisfied. The
         // note total stays unchanged and still passes, which shows that the exemption is not
         // deducted in 610.
         n.Det[0].Imposto.ICMS.vICMSDeson = 10;
         n.Total.ICMSTot.vICMSDeson = 10;
       },
       {}},
      {"total_vnf_importacao", Base::NFe,
       [](N& n, P&) {
         // With an import CFOP the note total is not checked against its parts, so even 999
         // passes. The payment is raised too, since it is still compared with the total.
         n.Det[0].Prod.CFOP = "3102";
         n.Total.ICMSTot.vNF = 999;
         PagamentoDe(n, "999");
       },
       {}},
      {"total_vnf_faturamento_direto", Base::NFe,
       [](N& n, P&) {
         // In direct billing the substitution tax is left out of the expected note total: vST is
         // 5, vNF is unchanged and nothing is reported. The next case is the same without this
         // field.
         n.Det[0].Prod.veicProd.tpOP = TpcnTipoOperacao::toFaturamentoDireto;
         n.Det[0].Imposto.ICMS.vICMSST = 5;
         n.Total.ICMSTot.vST = 5;
       },
       {}},
      {"total_vnf_com_st_sem_faturamento_direto", Base::NFe,
       [](N& n, P&) {
         // The same 5 of substitution tax on an ordinary item has to be part of the note total.
         // vNF was not raised by 5, so 610 is expected.
         n.Det[0].Imposto.ICMS.vICMSST = 5;
         n.Total.ICMSTot.vST = 5;
       },
       {R("610")}},
      {"total_vtottrib", Base::NFe, [](N& n, P&) { n.Total.ICMSTot.vTotTrib = 1; }, {R("685")}},

      // Payments
      {"pagamento_maior_sem_troco", Base::NFe, [](N& n, P&) { PagamentoDe(n, "110"); },
       {R("866")}},
      {"pagamento_maior_com_troco_certo", Base::NFe,
       [](N& n, P&) {
         PagamentoDe(n, "110");
         // 110 paid on a total of 100 leaves exactly 10 of change. Without it the result is 866,
         // and with another amount 869.
         n.pag.vTroco = 10;
       },
       {}},
      {"pagamento_maior_com_troco_errado", Base::NFe,
       [](N& n, P&) {
         PagamentoDe(n, "110");
         // The excess is 10 and the change says 5. Change is present, so the answer is 869 rather
         // than 866.
         n.pag.vTroco = 5;
       },
       {R("869")}},
      {"nfe_pagamento_menor", Base::NFe, [](N& n, P&) { PagamentoDe(n, "90"); }, {}},
      {"nfce_sem_pagamento_duas_vezes", Base::NFCe,
       [](N& n, P&) {
         // Only the payment type changes and the amount stays, so the sum still covers the total
         // and 865 is not reported. Two such entries give a single 899.
         n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
         n.pag.New().tPag = TpcnFormaPagamento::fpSemPagamento;
       },
       {R("899")}},
      {"nfce_pagamento_menor", Base::NFCe, [](N& n, P&) { PagamentoDe(n, "90"); }, {R("865")}},
      {"devolucao_com_dois_pagamentos", Base::NFe,
       [](N& n, P&) {
         n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
         // A return must name the note it returns, or 321 would be added.
         n.Ide.NFref.New().refNFe = "35261211222333000181550010000000011000000010";
         // Two halves of 50 keep the sum equal to the total. Each entry that is not "no payment"
         // gets its own 871, hence the repeated text.
         PagamentoDe(n, "50");
         n.pag.New().vPag = 50;
       },
       {R("871"), R("871")}},
      {"devolucao_sem_pagamento", Base::NFe,
       [](N& n, P&) {
         n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
         n.Ide.NFref.New().refNFe = "35261211222333000181550010000000011000000010";
         // Marking the entry as "no payment" is all a return needs; its amount can stay as it is.
         n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
       },
       {}},
      {"nfce_310_pagamento_diferente", Base::NFCe,
       [](N& n, P&) {
         // In layout 3.10 the payments of an NFC-e must equal the total, and the answer is 767.
         // 865, which a short payment brings in 4.00, is not expected, nor is a rejection for the
         // payment type set below.
         n.infNFe.SetVersao(3.1);
         PagamentoDe(n, "90");
         n.pag[0].tPag = TpcnFormaPagamento::fpSemPagamento;
       },
       {R("767")}},

      // several rules at once, in table order
      {"varias_regras", Base::NFe,
       [](N& n, P&) {
         n.Emit.IE.clear();
         n.Dest.xNome.clear();
         n.Det[0].Prod.NCM = "6109";
         // The object expression is evaluated before the argument, so Det[0] is looked up after
         // New() has enlarged the list. Keep that order: a reference to the first item taken
         // beforehand could be left dangling if the list moves its elements.
         n.Det.New().Assign(n.Det[0]);
         // Assign copied the number of the first item. The texts take the number from this field,
         // so without the change the second item's rejections would also say "[nItem: 1]".
         n.Det[1].Prod.nItem = 2;
         n.Det[1].Prod.cEAN.clear();
         // The copied item doubles the sums while the totals stay those of one item, hence 531,
         // 532, 564, 602 and 603. The total of 50 matches neither sum (610), and the payment of
         // 100 now exceeds it without change (866).
         n.Total.ICMSTot.vNF = 50;
       },
       {R("229"), R("209"), R("724"), It("777", 1), It("777", 2), It("889", 2), R("531"),
        R("532"), R("564"), R("602"), R("603"), R("610"), R("866")}},
  };
  return casos;
}

// Runs every row through the same steps: sample note, change, key, check. The comparison does not
// abort the test, so one run shows all the rows that fail.
TEST(RegrasNegocios, TabelaDeNotas) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.name);
    // Note and parameters are created anew for each row, so a change made by one case cannot reach
    // the next and rows may be added or reordered freely.
    TNFe n;
    if (c.base == Base::NFe)
      PreencherNFeRegrasExemplo(n);
    else
      PreencherNFCeRegrasExemplo(n);
    TParametrosRegrasNFe p = ParametrosRegrasExemplo();
    c.alterar(n, p);
    // Has to come after the change, since the key is derived from the fields the change may have
    // altered.
    if (c.recalcularChave) AtualizarChaveRegras(n);
    EXPECT_EQ(ListarRegrasNFe(n, p), c.esperado);
  }
}

// Checks the text built for the operator, with one note-level and one item-level rejection so that
// both kinds appear in it.
TEST(RegrasNegocios, TextoFinalComCabecalhoENumero) {
  TNFe n;
  PreencherNFeRegrasExemplo(n);
  n.Ide.nNF = 4321;
  n.Dest.xNome.clear();
  // The number set above is part of the access key, so the key is renewed here. The NCM changed
  // afterwards is not part of it and needs no further update.
  AtualizarChaveRegras(n);
  n.Det[0].Prod.NCM = "123";
  // Old content must be replaced, not extended: the comparison below covers the whole string.
  std::string erros = "texto antigo";
  EXPECT_FALSE(ValidarRegrasNFe(n, ParametrosRegrasExemplo(), erros));
  // The last rejection is also followed by CR LF; the line end closes each text and does not
  // merely separate them.
  EXPECT_EQ(erros, "Erro(s) nas Regras de negócios da nota: 4321\r\n" + R("724") + "\r\n" +
                       It("777", 1) + "\r\n");
}

TEST(RegrasNegocios, NotaValidaDevolveVerdadeiroELimpaOTexto) {
  TNFe n;
  PreencherNFeRegrasExemplo(n);
  // Starts with text left from an earlier check, because a passing note must clear it as well as
  // return true.
  std::string erros = "Erro(s) de uma verificação anterior";
  EXPECT_TRUE(ValidarRegrasNFe(n, ParametrosRegrasExemplo(), erros));
  EXPECT_EQ(erros, "");
}

TEST(RegrasNegocios, ORelogioDosParametrosDecide) {
  TNFe n;
  PreencherNFeRegrasExemplo(n);
  TParametrosRegrasNFe p = ParametrosRegrasExemplo();
  // The note is untouched and only the clock moves, 31 days past the issue, so the date rules must
  // follow the parameter and not the machine's time.
  p.DataHoraAtual = n.Ide.dEmi.AddDays(31);
  EXPECT_EQ(ListarRegrasNFe(n, p), std::vector<std::string>{R("228")});
  // with no clock given, the wall clock: a note issued now passes the date rules
  n.Ide.dEmi = TDateTime::Now();
  // The key contains the year and month of issue, so it is renewed after the date moves from the
  // sample day to today.
  AtualizarChaveRegras(n);
  // A zero clock selects the wall clock. The issue time was read a moment earlier, so it lies just
  // before the check and far inside the limits.
  p.DataHoraAtual = TDateTime();
  EXPECT_EQ(ListarRegrasNFe(n, p), std::vector<std::string>{});
}

// Each setting is given a value other than the struct's default (33 against 35, production against
// homologation, SVC against normal), so a field that was not copied would show.
TEST(RegrasNegocios, ParametrosLidosDoComponente) {
  TZEVaVAr componente;
  componente.Configuracoes().WebServices().SetUF("RJ");
  componente.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  componente.Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCAN);
  const TTimeZoneConf padrao;
  // The clock cannot be compared with a fixed value, so it is bracketed: one reading before the
  // call and one after, both for the same state and the same default zone settings.
  const TDateTime antes = DataHoraAtualDaSiglaUF("RJ", padrao);
  const TParametrosRegrasNFe p = ParametrosRegrasNFe(componente);
  EXPECT_EQ(p.UFCodigo, 33);
  EXPECT_EQ(p.Ambiente, TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(p.FormaEmissao, TpcnTipoEmissao::teSVCAN);
  // the component's zone is the issuer's state's by default, whatever the machine's: its clock
  // read now
  EXPECT_LE(antes, p.DataHoraAtual);
  EXPECT_LE(p.DataHoraAtual, DataHoraAtualDaSiglaUF("RJ", padrao));
  // Minutes from UTC: -180 is UTC-3, the zone of RJ. The offset must be present in the value, not
  // merely implied.
  EXPECT_EQ(p.DataHoraAtual.OffsetMinutes, std::optional<int>(-180));
}

// Holds the header's promise that no content of the note makes the check throw, with a blank note
// and with one filled with values at the ends of their ranges.
TEST(RegrasNegocios, NotaVaziaEValoresExtremosNaoLevantam) {
  TNFe vazia;
  std::string erros;
  EXPECT_NO_THROW(ValidarRegrasNFe(vazia, ParametrosRegrasExemplo(), erros));
  EXPECT_FALSE(erros.empty());

  TNFe n;
  PreencherNFeRegrasExemplo(n);
  // 2 to the power of 124, close to the top of a signed 128-bit integer. Multiplying two of these,
  // or rescaling one to a few more decimal places, no longer fits in 128 bits, and such a value
  // must count as not matching.
  const TDecimal enorme = TDecimal::FromUnscaled(static_cast<__int128>(1) << 124, 0);
  // At both ends of the 64-bit range, adding or subtracting even one allowance such as 5 minutes
  // or 30 days would overflow, in one direction or the other.
  n.Ide.dEmi = TDateTime::FromMilliseconds(INT64_MAX);
  n.Ide.dSaiEnt = TDateTime::FromMilliseconds(INT64_MIN);
  n.Ide.dhCont = TDateTime::FromMilliseconds(INT64_MIN);
  // The smallest int has no positive counterpart, so negating it or taking its absolute value
  // overflows; a digit-by-digit check must cope with that.
  n.Ide.cNF = INT32_MIN;
  n.Ide.cMunFG = INT32_MIN;
  n.Det[0].Imposto.ICMS.vBC = enorme;
  n.Det[0].Imposto.ICMS.pICMS = enorme;
  // Copies the item after the huge base and rate were set, so both items carry them and the sums
  // over the items are put under strain as well.
  n.Det.New().Assign(n.Det[0]);
  n.Det[1].Prod.vProd = enorme;
  n.Det[1].Imposto.ICMS.vICMSDeson = -enorme;
  n.Cobr.Fat.vOrig = enorme;
  // Subtracting a negative value doubles it: the expected net value would be 2 to the power of
  // 125.
  n.Cobr.Fat.vDesc = -enorme;
  // Two equal instalments, so that adding them up meets the large values too. They have no number
  // and no due date, which also exercises the rules on blank instalments.
  n.Cobr.Dup.New().vDup = enorme;
  n.Cobr.Dup.New().vDup = enorme;
  n.pag[0].vPag = enorme;
  n.pag.New().vPag = enorme;
  // Negative change against two huge payments, to strain the calculation of the excess over the
  // total.
  n.pag.vTroco = -enorme;
  // Declared outside the macro, which runs its statement in a block of its own, so that the result
  // can still be examined afterwards.
  std::vector<std::string> lista;
  EXPECT_NO_THROW(lista = ListarRegrasNFe(n, ParametrosRegrasExemplo()));
  // Just the presence of rejections is required. Which ones apply to such values is left open, as
  // the point is that the check finishes and does not let the note through.
  EXPECT_FALSE(lista.empty());
}

}  // namespace
