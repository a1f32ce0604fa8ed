/*
 * Copies one NFS-e at a time into a fixed group of in-memory data sets and runs a report template
 * over them, to show, print or write PDF. The constructor builds the data sets once; a print call
 * then loads the template, hands it the sets, refills them for each note, prepares the pages,
 * adjusts their margins and shows or exports the result. The linked component supplies the notes,
 * the settings and the provider, so it must be set before printing. Loading and filling also leave
 * state, such as the QR text, that the before-print handler reads back.
 */
#include "nfse/core/TRAZeROVaZDANFSeFR.h"

#include <filesystem>
#include <utility>

#include "dfe/core/DANFeFormatacao.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/tables/ItemListaServico.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPrint.h"

namespace {

using FT = TReportFieldType;
using TCampo = TReportFieldDef;
using TDefinicao = TReportDataSetDef;

// The provider and the taker share their fields but the first.
std::vector<TCampo> CamposParte(const char* documento) {
  // EnderecoEContato writes to both data sets by these names, so a field renamed here must be
  // renamed there as well. Only the document field differs: "Cnpj" for Prestador, "CpfCnpj" for
  // Tomador.
  return {{documento, FT::ftString, 18},
          {"InscricaoMunicipal", FT::ftString, 15},
          {"InscricaoEstadual", FT::ftString, 15},
          {"RazaoSocial", FT::ftString, 60},
          {"NomeFantasia", FT::ftString, 60},
          {"Endereco", FT::ftString, 60},
          {"Numero", FT::ftString, 60},
          {"Complemento", FT::ftString, 60},
          {"Bairro", FT::ftString, 60},
          {"CodigoMunicipio", FT::ftString, 7},
          {"UF", FT::ftString, 2},
          {"CEP", FT::ftString, 9},
          {"xMunicipio", FT::ftString, 60},
          {"CodigoPais", FT::ftString, 4},
          {"Telefone", FT::ftString, 15},
          {"Email", FT::ftString, 60}};
}

// The contract with the templates: data sets in registration order, fields in definition order.
const std::vector<TDefinicao>& Definicoes() {
  // Built once, on first use, and shared by all reports. The fill methods address the fields by
  // these exact strings, odd spellings such as "InscicaoEstadual" included, so a name changed here
  // alone no longer matches the fill or the templates.
  static const std::vector<TDefinicao> defs = {
      {"Identificacao",
       {{"id", FT::ftString, 10},
        {"Numero", FT::ftString, 16},
        {"Serie", FT::ftString, 5},
        {"Tipo", FT::ftString, 1},
        {"Competencia", FT::ftString, 20},
        {"NumeroNFSe", FT::ftString, 16},
        {"NFSeSubstituida", FT::ftString, 16},
        {"DataEmissao", FT::ftString, 19},
        {"CodigoVerificacao", FT::ftString, 50},
        {"LinkNFSe", FT::ftString, 500},
        {"ConsultaAutenticidade", FT::ftString, 600}}},
      {"Prestador", CamposParte("Cnpj")},
      {"Tomador", CamposParte("CpfCnpj")},
      {"Transportadora",
       {{"Cnpj", FT::ftString, 18},
        {"InscicaoEstadual", FT::ftString, 15},
        {"RazaoSocial", FT::ftString, 60},
        {"Placa", FT::ftString, 7},
        {"Endereco", FT::ftString, 60},
        {"CodigoMunicipio", FT::ftInteger, 0},
        {"NomeMunicipio", FT::ftString, 60},
        {"Sigla", FT::ftString, 2},
        {"BacenPais", FT::ftInteger, 0},
        {"NomePais", FT::ftString, 60},
        {"TipoFrete", FT::ftInteger, 0}}},
      {"Servicos",
       {{"ItemListaServico", FT::ftString, 6},
        {"CodigoCnae", FT::ftString, 15},
        {"CodigoTributacaoMunicipio", FT::ftString, 20},
        {"Discriminacao", FT::ftString, 2000},
        {"CodigoPais", FT::ftString, 4},
        {"NumeroProcesso", FT::ftString, 10},
        {"xItemListaServico", FT::ftString, 300},
        {"ResponsavelRetencao", FT::ftString, 1},
        {"Descricao", FT::ftString, 80},
        {"ValorServicos", FT::ftFloat, 0},
        {"ValorDeducoes", FT::ftFloat, 0},
        {"ValorPis", FT::ftFloat, 0},
        {"ValorCofins", FT::ftFloat, 0},
        {"ValorInss", FT::ftFloat, 0},
        {"ValorIr", FT::ftFloat, 0},
        {"ValorCsll", FT::ftFloat, 0},
        {"IssRetido", FT::ftString, 1},
        {"ValorIss", FT::ftFloat, 0},
        {"OutrasRetencoes", FT::ftFloat, 0},
        {"BaseCalculo", FT::ftFloat, 0},
        {"Aliquota", FT::ftFloat, 0},
        {"ValorLiquidoNfse", FT::ftFloat, 0},
        {"ValorIssRetido", FT::ftFloat, 0},
        {"DescontoCondicionado", FT::ftFloat, 0},
        {"DescontoIncondicionado", FT::ftFloat, 0},
        {"TotalServicos", FT::ftFloat, 0},
        {"TotalNota", FT::ftFloat, 0},
        {"Tributacao", FT::ftString, 1},
        {"OutrosDescontos", FT::ftFloat, 0},
        {"DescricaoTotalRetDemo", FT::ftString, 19},
        {"DescriçãoTributosFederais", FT::ftString, 35},
        {"ValorCargaTributaria", FT::ftFloat, 0},
        {"PercentualCargaTributaria", FT::ftFloat, 0},
        {"FonteCargaTributaria", FT::ftString, 10}}},
      {"Parametros",
       {{"ExigibilidadeISS", FT::ftString, 60},
        {"CodigoMunicipio", FT::ftString, 60},
        {"MunicipioIncidencia", FT::ftString, 60},
        {"MunicipioPrestacao", FT::ftString, 60},
        {"OutrasInformacoes", FT::ftString, 1000},
        {"InformacoesComplementares", FT::ftString, 1000},
        {"CodigoObra", FT::ftString, 60},
        {"Art", FT::ftString, 60},
        {"Imagem", FT::ftString, 256},
        {"LogoExpandido", FT::ftString, 1},
        {"LogoCarregado", FT::ftBlob, 0},
        {"imgPrefeitura", FT::ftString, 256},
        {"LogoPrefExpandido", FT::ftString, 1},
        {"LogoPrefCarregado", FT::ftBlob, 0},
        {"Nome_Prefeitura", FT::ftString, 256},
        {"Mensagem0", FT::ftString, 60},
        {"Sistema", FT::ftString, 150},
        {"Usuario", FT::ftString, 50},
        {"Site", FT::ftString, 50},
        {"NaturezaOperacao", FT::ftString, 50},
        {"RegimeEspecialTributacao", FT::ftString, 80},
        {"OptanteSimplesNacional", FT::ftString, 30},
        {"IncentivadorCultural", FT::ftString, 10},
        {"TipoRecolhimento", FT::ftString, 15},
        {"id_sis_legado", FT::ftInteger, 0},
        {"ValorCredito", FT::ftFloat, 0}}},
      {"ItensServico",
       {{"DiscriminacaoServico", FT::ftString, 2000},
        {"Quantidade", FT::ftString, 10},
        {"ValorUnitario", FT::ftString, 30},
        {"ValorTotal", FT::ftString, 30},
        {"Tributavel", FT::ftString, 1},
        {"Unidade", FT::ftString, 3},
        {"Aliquota", FT::ftString, 30},
        {"AliquotaISSST", FT::ftString, 30},
        {"ValorISSST", FT::ftString, 30},
        {"DescontoIncondicionado", FT::ftString, 30}}},
      {"CondicaoPagamento", {{"Condicao", FT::ftString, 30}, {"Parcela", FT::ftString, 10}}},
      {"CondicaoPagamentoParcelas",
       {{"Condicao", FT::ftString, 30},
        {"Parcela", FT::ftString, 10},
        {"DataVencimento", FT::ftString, 19},
        {"Valor", FT::ftFloat, 0}}},
  };
  return defs;
}

bool TerminaEmFR3(const std::string& s) {
  // The length test comes first because size() - 4 would wrap around on a shorter string and make
  // substr throw. The case of the extension does not matter: "nota.fr3" passes.
  return s.size() >= 4 && Maiusculas(s.substr(s.size() - 4)) == ".FR3";
}

// The mask's '#' places filled with the digits in order; the digits unchanged when their count
// is not the mask's.
std::string Mascarar(const std::string& digitos, std::string_view mascara) {
  // Places are counted before anything is written, so k can never run past the digits. With
  // "######-##", "12345678" becomes "123456-78", while "123456789" has nine digits for eight
  // places and comes back unchanged.
  size_t n = 0;
  for (char c : mascara) n += c == '#';
  if (n != digitos.size()) return digitos;
  std::string r;
  size_t k = 0;
  for (char c : mascara) r += c == '#' ? digitos[k++] : c;
  return r;
}

// State registration in its state's mask (by the number of digits where a state has two forms);
// "ISENTO" and registrations that fit no mask of the state stay as written.
std::string MascaraIE(const std::string& ie, const std::string& uf) {
  // A state with two forms has two rows whose digit counts differ, so their order does not matter.
  // For BA, "123456789" misses the eight-place row and takes the next one: "1234567-89".
  static const std::vector<std::pair<const char*, const char*>> kMascaras = {
      {"AC", "##.###.###/###-##"},  {"AL", "#########"},        {"AP", "#########"},
      {"AM", "##.###.###-#"},       {"BA", "######-##"},        {"BA", "#######-##"},
      {"CE", "########-#"},         {"DF", "###########-##"},   {"ES", "#########"},
      {"GO", "##.###.###-#"},       {"MA", "#########"},        {"MT", "##########-#"},
      {"MS", "#########"},          {"MG", "###.###.###/####"}, {"PA", "##-######-#"},
      {"PB", "########-#"},         {"PR", "########-##"},      {"PE", "#######-##"},
      {"PE", "##.#.###.#######-#"}, {"PI", "#########"},        {"RJ", "##.###.##-#"},
      {"RN", "##.###.###-#"},       {"RN", "##.#.###.###-#"},   {"RS", "###/#######"},
      {"RO", "#############-#"},    {"RR", "########-#"},       {"SC", "###.###.###"},
      {"SP", "###.###.###.###"},    {"SE", "########-#"},       {"TO", "###########"}};
  std::string t = Trim(ie);
  if (t.empty() || TextoIgualSemCaixa(t, "ISENTO")) return t;
  std::string d = SomenteNumeros(t);
  for (const auto& [estado, mascara] : kMascaras) {
    if (!TextoIgualSemCaixa(estado, Trim(uf))) continue;
    std::string m = Mascarar(d, mascara);
    // Mascarar returns its input when the count does not fit, so an equal result means "try the
    // next row". A mask without separators, such as AL's, also gives an equal result; those
    // registrations therefore leave through the last return, as typed and trimmed.
    if (m != d) return m;
  }
  return t;
}

std::string CEP(const std::string& cep) {
  std::string d = SomenteNumeros(cep);
  // std::stoi throws on an empty string and on values beyond int. Nine digits give at most
  // 999999999, which fits; longer input is returned as text instead. The conversion drops leading
  // zeros: "01310-100" reaches DANFeCEP as 1310100.
  if (d.empty() || d.size() > 9) return Trim(cep);
  return DANFeCEP(std::stoi(d));
}

// The phone mask by the digits' count; a toll-free number written with its leading zero
// ("0800...") as ****-***-****.
std::string Fone(const std::string& fone) {
  std::string d = SomenteNumeros(fone);
  // The toll-free form has to be caught before the general mask. "08001234567" has 11 digits, a
  // leading zero, a non-zero second digit and "00" after it, and becomes "0800-123-4567".
  if (d.size() == 11 && d[0] == '0' && d[1] != '0' && d.compare(2, 2, "00") == 0)
    return d.substr(0, 4) + "-" + d.substr(4, 3) + "-" + d.substr(7);
  if (d.size() > 12) {
    // Longer numbers may carry padding zeros after the first two digits, and those are removed:
    // "5500011987654321" becomes "5511987654321". If nothing but zeros follows, the digits are
    // left alone.
    size_t z = d.find_first_not_of('0', 2);
    if (z != std::string::npos) d = d.substr(0, 2) + d.substr(z);
  }
  return DANFeFone(d);
}

std::string CpfCnpjTomador(const std::string& doc) {
  if (doc.empty()) return "";
  // The length is taken from the text as received: 11 characters go to DANFeCPF and 14 to
  // DANFeCNPJ.
  return doc.size() < 12 ? DANFeCPF(doc) : DANFeCNPJ(doc);
}

std::string NomeEUF(int codigo) {
  std::string uf, nome;
  // The lookup answers through its two reference arguments, and a name left empty is taken as "not
  // found". Callers get an empty string then, never a lone " / ".
  BuscarMunicipioPorCodigoIBGE(codigo, uf, nome);
  if (nome.empty()) return "";
  return nome + " / " + uf;
}

// The address and contact fields the provider and the taker share.
void EnderecoEContato(TReportDataSet& ds, const TEndereco& e, const TContato& c) {
  // Writes into the record the caller has just appended, so Append must come before this call and
  // Post after it. A caller may still overwrite a field afterwards, as PreencherPrestador does
  // with xMunicipio.
  ds.SetText("Endereco", e.Endereco);
  ds.SetText("Numero", e.Numero);
  ds.SetText("Complemento", e.Complemento);
  ds.SetText("Bairro", e.Bairro);
  ds.SetText("CodigoMunicipio", e.CodigoMunicipio);
  ds.SetText("UF", e.UF);
  ds.SetText("CEP", CEP(e.CEP));
  ds.SetText("xMunicipio", e.xMunicipio);
  ds.SetText("Telefone", Fone(c.Telefone));
  ds.SetText("Email", c.Email);
}

std::string Dois(const TDecimal& v) { return FormatarNumeroMascara(v, "0.00"); }

// A number as the note carries it, without the zeros some layouts pad it with ("000501": 501).
std::string SemZerosAEsquerda(const std::string& numero) {
  const std::string t = Trim(numero);
  // Only pure digits are touched. " 0042 " gives "42" and "000" gives "0", so a number never
  // vanishes altogether; "A-12" or a blank text is returned exactly as it came, spaces included.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return numero;
  const size_t p = t.find_first_not_of('0');
  return p == std::string::npos ? "0" : t.substr(p);
}

// The municipality of incidence of the ISS: the one the note states; lacking one, an ISS due
// (ExigibilidadeISS 1) and taxed in the municipality is due in the note's own municipality (the
// one that issued it, else the place of the service, else the provider's). 0: none to tell.
int MunicipioDeIncidencia(const TNFSe& N) {
  const TDadosServico& s = N.Servico;
  if (s.MunicipioIncidencia != 0) return s.MunicipioIncidencia;
  if (N.infNFSe.cLocIncid != 0) return N.infNFSe.cLocIncid;
  // Without an enforceable ISS, or with operation nature no2, no municipality may be assumed from
  // the addresses. The 0 returned here makes PreencherParametros print a dash.
  if (s.ExigibilidadeISS != TnfseExigibilidadeISS::exiExigivel ||
      N.NaturezaOperacao == TnfseNaturezaOperacao::no2)
    return 0;
  // The codes are texts, so each is parsed, and one that yields no number or a number not above
  // zero is passed over. With an empty issuing body and "3550308" as the service's code, the
  // result is 3550308 and the provider's address is not consulted.
  for (const std::string* c :
       {&N.OrgaoGerador.CodigoMunicipio, &s.CodigoMunicipio, &N.Prestador.Endereco.CodigoMunicipio})
    if (const auto n = LerNumeroInteiro(Trim(*c), false); n && *n > 0) return static_cast<int>(*n);
  return 0;
}

// The part of the text from the first "http://" (else the first "https://"), found without
// regard to case and kept as written.
std::string EnderecoEm(const std::string& texto) {
  // The search runs on the lowered copy but the cut is made in the original, which relies on both
  // having the same byte positions. An http address wins over an https one even when the https one
  // stands earlier.
  std::string minus = Minusculas(texto);
  size_t p = minus.find("http://");
  if (p == std::string::npos) p = minus.find("https://");
  if (p == std::string::npos) return "";
  return Trim(texto.substr(p));
}

// A note the national system issued: its own figures stand in infNFSe, and who withholds the
// ISS in the DPS's tribMun, not in the municipal groups.
bool NotaNacional(const TNFSe& N) { return !N.infNFSe.ID.empty(); }

bool IssRetido(const TNFSe& N) {
  // For a national note anything other than trNaoRetido counts as withheld, the intermediary's
  // case included. For other notes only stRetencao does. PreencherServicos and PreencherParametros
  // both ask here, so their wording about the ISS agrees on the same page.
  if (NotaNacional(N)) return N.Servico.Valores.tribMun.tpRetISSQN != TtpRetISSQN::trNaoRetido;
  return N.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TRAZeROVaZDANFSeFR::TRAZeROVaZDANFSeFR() {
  // FSets owns the data sets; FOrdem keeps plain pointers to them in definition order. The objects
  // live on the heap, so the pointers survive any growth of FSets. The pointer has to be taken
  // before the move, which leaves ds null.
  for (const auto& d : Definicoes()) {
    auto ds = std::make_unique<TReportDataSet>(d.Name);
    ds->DefineFields(d.Fields);
    ds->CreateDataSet();
    FOrdem.push_back(ds.get());
    FSets.push_back(std::move(ds));
  }
  FPDF.Subject = "Exportando o DANFSe para PDF";
  FPDF.ShowProgress = false;
  // The handler captures this, so the object has to stay at the same address for as long as
  // FReport can call it.
  FReport.OnBeforePrint = [this](TReportComponent& c) { TratarAntesDeImprimir(c); };
}

TRAZeROVaZDANFSeFR::~TRAZeROVaZDANFSeFR() = default;

void TRAZeROVaZDANFSeFR::SetPrintSink(std::shared_ptr<IReportPrintSink> sink) {
  FReport.PrintSink = std::move(sink);
}

TReportDataSet* TRAZeROVaZDANFSeFR::DataSet(std::string_view name) const {
  // Names are compared without regard to case, and an unknown one gives null. The fill methods
  // dereference the result unchecked, which holds only while the names they pass exist in
  // Definicoes().
  for (auto* ds : FOrdem)
    if (TextoIgualSemCaixa(ds->Name, name)) return ds;
  return nullptr;
}

IRAZeROVaZProvider& TRAZeROVaZDANFSeFR::Provider() const {
  // Both links are checked on each call, so callers get a usable reference or an exception. The
  // component is tested first because the provider is reached through it.
  if (!RAVeZAZa()) throw ERAZeROVaZDANFSeFR("Propriedade RAVeZAZa não assinalada.");
  if (!RAVeZAZa()->Provider()) throw ERAZeROVaZDANFSeFR("Nenhum provedor selecionado");
  return *RAVeZAZa()->Provider();
}

void TRAZeROVaZDANFSeFR::CarregarModelo() {
  std::string s = Trim(FastFile);
  if (s.empty())
    throw ERAZeROVaZDANFSeFR("Caminho do arquivo de impressão do DANFSe não assinalado.");
  // FastFile holds either a path or the template's own text, told apart by the extension alone. A
  // path typed without ".fr3" is therefore handed to LoadFromText and does not produce the
  // invalid-path message below.
  if (!TerminaEmFR3(s)) {
    // A template given as text has no file behind it, so a name left by an earlier load must not
    // remain as the document's name.
    FReport.FileName.clear();
    FReport.LoadFromText(FastFile);
  } else {
    // A missing file and a directory whose name ends in ".fr3" both stop here, before the loader
    // is called.
    if (!std::filesystem::is_regular_file(s))
      throw ERAZeROVaZDANFSeFR("Caminho do arquivo de impressão do DANFSe \"" + FastFile +
                               "\" inválido.");
    FReport.LoadFromFile(s);
  }
  EntregarAoRelatorio(FReport, FOrdem);
  // The label is saved as designed because PreencherIdentificacao may replace it with "Data do
  // RPS" and has to put it back for a later note. Templates without a Memo12 are accepted;
  // FTemMemo12 records that, so the fill does not touch a missing object.
  auto* memo12 = FReport.FindObject<TReportText>("Memo12");
  FTemMemo12 = memo12 != nullptr;
  if (memo12) FRotuloMemo12 = memo12->Text();
}

bool TRAZeROVaZDANFSeFR::Preparar(const TNFSe& NFSe, bool Limpar) {
  // The data sets hold one note at a time, so filling and preparing have to alternate note by
  // note. Limpar says whether the pages start a new document or join those already prepared.
  PreencherDados(NFSe);
  return FReport.PrepareReport(Limpar);
}

bool TRAZeROVaZDANFSeFR::PrepararRelatorio(const TNFSe* NFSe) {
  CarregarModelo();
  // Called for its exceptions only. Without it, an unlinked report would dereference a null
  // component on the line that fetches the notes.
  Provider();
  bool ok = false;
  TNotasFiscais& notas = RAVeZAZa()->NotasFiscais();
  if (NFSe) {
    ok = Preparar(*NFSe, true);
  } else {
    // Only the first note clears the prepared pages, so three notes pass true, false, false and
    // end up in one document. An empty list never enters the loop, ok stays false and nothing is
    // shown.
    for (int i = 0; i < notas.Count(); ++i) ok = Preparar(notas[i].NFSe(), i == 0);
  }
  if (!ok) return false;
  // The margins are set on the prepared pages, so this has to follow the preparation of the last
  // note.
  AplicarMargens();
  // the name the preview's "Salvar PDF" proposes and the print job's: the note's
  const TNFSe* uma = NFSe ? NFSe : notas.Count() == 1 ? &notas[0].NFSe() : nullptr;
  // NomeDocumento comes first. Failing that, a single note names the document: Numero "000501"
  // gives "501-NFSe.pdf", and a blank Numero falls back to the RPS number. With several notes and
  // no NomeDocumento, the name the template load left is kept.
  std::string nome = Trim(NomeDocumento());
  if (nome.empty() && uma) {
    const std::string numero =
        SemZerosAEsquerda(Trim(uma->Numero).empty() ? uma->IdentificacaoRps.Numero : uma->Numero);
    try {
      if (!Trim(numero).empty()) nome = NomeArquivoSeguro(Trim(numero)) + "-NFSe.pdf";
    } catch (const ENomeArquivoInvalido&) {
      nome.clear();  // a number that cannot name a file keeps the template's name
    }
  }
  if (!nome.empty()) FReport.FileName = nome;
  return true;
}

TReport* TRAZeROVaZDANFSeFR::PreparedReport() {
  // A blank template yields null here, where CarregarModelo would raise; an invalid path or a
  // missing provider still raises. The pointer refers to this object's own report, so it lasts no
  // longer than the object, and the next print call reuses the same report.
  if (Trim(FastFile).empty()) return nullptr;
  return PrepararRelatorio(nullptr) ? &FReport : nullptr;
}

// The base's defaults (8, 8, 6 and 5.1 mm) leave the template's margins as designed.
void TRAZeROVaZDANFSeFR::AplicarMargens() {
  for (int i = 0; i < FReport.PreparedPageCount(); ++i) {
    TReportPreparedPage& p = FReport.PreparedPage(i);
    // Zero and negative values are ignored too. A MargemSuperior of 10 replaces the top margin of
    // all prepared pages, while 8 counts as "not set" and keeps whatever the template has.
    if (MargemSuperior > 0 && MargemSuperior != 8) p.TopMargin = MargemSuperior;
    if (MargemInferior > 0 && MargemInferior != 8) p.BottomMargin = MargemInferior;
    if (MargemEsquerda > 0 && MargemEsquerda != 6) p.LeftMargin = MargemEsquerda;
    if (MargemDireita > 0 && MargemDireita != 5.1) p.RightMargin = MargemDireita;
  }
}

void TRAZeROVaZDANFSeFR::Mostrar() { MostrarOuImprimir(FReport); }

void TRAZeROVaZDANFSeFR::ImprimirDANFSe(TNFSe* NFSe) {
  // With no note given, the whole list goes out as one document. If preparing fails, the call
  // returns without showing anything and without an exception.
  if (PrepararRelatorio(NFSe)) Mostrar();
}

void TRAZeROVaZDANFSeFR::ImprimirDANFSePDF(std::ostream& AStream, TNFSe* NFSe) {
  // Cleared before any work, so that after a failure, or after an export to a stream, FArquivoPDF
  // does not still name a file from an earlier call.
  FArquivoPDF.clear();
  // Without a note, the stream receives one PDF holding all the linked component's notes, unlike
  // the file version, which writes one file per note.
  if (PrepararRelatorio(NFSe)) Exportar(NFSe, &AStream, false);
}

void TRAZeROVaZDANFSeFR::ImprimirDANFSePDF(TNFSe* NFSe) {
  FArquivoPDF.clear();
  if (NFSe) {
    if (PrepararRelatorio(NFSe)) Exportar(NFSe, nullptr, false);
    return;
  }
  // Loaded before the loop, so a missing template or provider is reported even when the list is
  // empty.
  CarregarModelo();
  Provider();
  TNotasFiscais& notas = RAVeZAZa()->NotasFiscais();
  // Each note in its own file, named after it: one file named after one note never holds the
  // others, and one NomeDocumento for all would keep only the last.
  const bool porNota = notas.Count() > 1;
  for (int i = 0; i < notas.Count(); ++i) {
    // Filling and printing alter the loaded template, for example Memo12's label and the
    // visibility of components. Reloading gives each further file the template as designed.
    if (i > 0) CarregarModelo();
    const TNFSe& n = notas[i].NFSe();
    // A note that cannot be prepared is skipped and the others are still exported. Limpar is true
    // each time because every file holds just one note.
    if (!Preparar(n, true)) continue;
    AplicarMargens();
    Exportar(&n, nullptr, porNota);
  }
}

void TRAZeROVaZDANFSeFR::Exportar(const TNFSe* NFSe, std::ostream* AStream, bool NomeDaNota) {
  // The settings are copied at each export, so a property changed between two calls takes effect.
  // Title and Subject replace the Subject given in the constructor.
  FPDF.Author = FPDF.Creator = FPDF.Producer = Sistema;
  FPDF.Title = FPDF.Subject = "Nota Fiscal de Serviço Eletrônica";
  FPDF.EmbeddedFonts = IncorporarFontesPdf;
  FPDF.Background = IncorporarBackgroundPdf;
  // A stream needs no name and no folder, so everything below is left out and FArquivoPDF stays
  // empty.
  if (AStream) {
    FPDF.ExportToStream(FReport, *AStream);
    return;
  }
  // With two or more notes in the list NomeDaNota is true and NomeDocumento is disregarded;
  // otherwise the files would overwrite one another.
  std::string nome = NomeDaNota ? std::string() : Trim(NomeDocumento());
  if (nome.empty()) {
    // The note's number names the file; one that cannot name a file is refused.
    const std::string id = NFSe ? RAVeZAZa()->GetNumID(NFSe) : std::string();
    try {
      // An id of "123" that passes the check unchanged gives "123-nfse.pdf". An empty id is not
      // sent through NomeArquivoSeguro and leaves just "-nfse.pdf".
      nome = (id.empty() ? id : NomeArquivoSeguro(id)) + "-nfse.pdf";
    } catch (const ENomeArquivoInvalido& e) {
      // Raised again under the component's exception type with the same message. PrepararRelatorio
      // treats the same failure mildly, since there the name is only a proposal, but here a file
      // is about to be written.
      throw ERAVeZAZaException(e.what());
    }
  }
  // Folder and name are joined as they are, so PathPDF() has to end with its own separator.
  FPDF.FileName = PathPDF() + nome;
  // Creates all missing levels of the folder; one that already exists is no error.
  std::filesystem::create_directories(std::filesystem::path(FPDF.FileName).parent_path());
  // Only a whole file is named: the export writes it aside and renames it at the end.
  FPDF.Export(FReport);
  // Recorded only once Export has returned, so an exception leaves the name empty.
  FArquivoPDF = FPDF.FileName;
}

void TRAZeROVaZDANFSeFR::TratarAntesDeImprimir(TReportComponent& Sender) {
  if (Provedor != TnfseProvedor::proEL) {
    // These memos follow ImprimeCanhoto for every provider but proEL, whose templates keep the
    // visibility they were designed with.
    for (const char* stub : {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73"})
      if (TextoIgualSemCaixa(Sender.Name, stub)) Sender.Visible = ImprimeCanhoto;
  }
  // the QR box, or the way to check the note without one
  if (TextoIgualSemCaixa(Sender.Name, "ConsultaQR")) Sender.Visible = !FTextoQR.empty();
  // The opposite of the test above, so one of the two boxes shows and never both.
  if (TextoIgualSemCaixa(Sender.Name, "ConsultaSemQR")) Sender.Visible = FTextoQR.empty();
  // The memo is hidden only when the template has a Page2 and the note has service items. With a
  // Page2 and no items, or with items and no Page2, it stays visible.
  if (TextoIgualSemCaixa(Sender.Name, "Memo13"))
    Sender.Visible = !(FReport.FindObject("Page2") && !DataSet("ItensServico")->IsEmpty());
  if (Sender.ObjectType() == TReportObjectType::otPicture &&
      TextoIgualSemCaixa(Sender.Name, "imgQrCode")) {
    // The cast is valid because ObjectType() was tested in the condition above.
    auto& pic = static_cast<TReportPicture&>(Sender);
    pic.Visible = !FTextoQR.empty();
    // CacheKey remembers the text the picture was built from, so a note whose QR code comes up
    // repeatedly encodes it once. A new text, or a missing picture with text present, builds it
    // again; an empty text drops the previous note's picture.
    if (pic.CacheKey != FTextoQR || (!pic.Picture && !FTextoQR.empty())) {
      pic.Picture = FTextoQR.empty() ? nullptr : TReportImage::FromQRCode(FTextoQR, 1, 'M');
      pic.CacheKey = FTextoQR;
    }
  }
}

// --- the fill ---------------------------------------------------------------------------------

void TRAZeROVaZDANFSeFR::PreencherDados(const TNFSe& NFSe) {
  // Asked first so that a missing provider raises before the data sets are emptied.
  Provider();
  // The sets are recreated for each note; otherwise its records would join those of the note
  // before it.
  for (auto* ds : FOrdem) ds->CreateDataSet();
  // This has to be settled before PreencherIdentificacao, whose consultation text depends on
  // whether there is a QR code. The note's own link wins, and an address found in its free text
  // comes second.
  FTextoQR = Trim(NFSe.Link);
  if (FTextoQR.empty()) FTextoQR = EnderecoEm(NFSe.OutrasInformacoes);
  PreencherIdentificacao(NFSe);
  PreencherPrestador(NFSe);
  PreencherTomador(NFSe);
  PreencherServicos(NFSe);
  PreencherItens(NFSe);
  PreencherParametros(NFSe);
  PreencherTransportadora(NFSe);
  PreencherCondicaoPagamento(NFSe);
}

std::string TRAZeROVaZDANFSeFR::ConsultaSemQRCode(const TNFSe& N) const {
  // The QR code already leads to the note, so the written instructions are left empty. This
  // matches the handler, which hides ConsultaSemQR in the same case.
  if (!FTextoQR.empty()) return "";
  // the municipality's consultation address of the services table, the note's values in it
  IRAZeROVaZProvider& prov = Provider();
  TLinkNFSeParam param;
  // The settings count the environment from 1, with 2 for homologation as PreencherParametros
  // tests it, while this parameter counts from 0: 2 becomes 1.
  param.Ambiente = RAVeZAZa()->Configuracoes().WebServices().AmbienteCodigo() - 1;
  param.ProLinkURL = prov.ConfigWebServices().Producao.LinkURL;
  param.HomLinkURL = prov.ConfigWebServices().Homologacao.LinkURL;
  param.CNPJ = RAVeZAZa()->Configuracoes().Geral().Emitente.CNPJ;
  param.InscMun = RAVeZAZa()->Configuracoes().Geral().Emitente.InscMun;
  param.xMunicipio = RAVeZAZa()->Configuracoes().Geral().xMunicipio();
  const std::string endereco = Trim(N.LinkNFSe(&param));
  const std::string codigo = Trim(N.CodigoVerificacao);
  std::string t;
  // With both values the text reads "... código de verificação X em" and the address. An address
  // alone gives "Consulte a autenticidade em" and the address, a code alone stops after the code,
  // and neither gives an empty text.
  if (!codigo.empty()) t = "Consulte a autenticidade com o código de verificação " + codigo;
  if (!endereco.empty()) t += (t.empty() ? "Consulte a autenticidade em " : " em ") + endereco;
  return t;
}

void TRAZeROVaZDANFSeFR::PreencherIdentificacao(const TNFSe& N) {
  // One rule for the RPS, the note and the replaced note, so the three numbers on a page share a
  // format.
  auto numero = [this](const std::string& n) {
    return FormatarNumeroDocumentoNFSe ? NumeroNFSeComPonto(n) : SemZerosAEsquerda(n);
  };
  TReportDataSet& ds = *DataSet("Identificacao");
  ds.Append();
  // Number and series are joined without a separator: "15" and "A" give "15A".
  ds.SetText("id", N.IdentificacaoRps.Numero + N.IdentificacaoRps.Serie);
  ds.SetText("Numero", numero(N.IdentificacaoRps.Numero));
  ds.SetText("Serie", N.IdentificacaoRps.Serie);
  ds.SetText("Competencia", FormatarDataHoraMascara(N.Competencia, "mm/yyyy"));
  ds.SetText("NumeroNFSe", numero(N.Numero));
  ds.SetText("NFSeSubstituida", numero(N.NfseSubstituida));
  bool rotuloRps = false;
  std::string data;
  // These providers print date and time of issue even when the note has no number yet, and keep
  // the template's label.
  if (Provedor == TnfseProvedor::proBetha || Provedor == TnfseProvedor::proDSF ||
      Provedor == TnfseProvedor::proGinfes) {
    data = DANFeDataHora(N.DataEmissao);
  } else if (!N.Numero.empty()) {
    // "Data e Hora de Emissão": the hour too, where the layout gives one
    data =
        N.DataEmissao.TimeOnly().IsZero() ? DANFeData(N.DataEmissao) : DANFeDataHora(N.DataEmissao);
  } else {
    // A note without a number has not been issued, so the RPS date is printed, and the label has
    // to say so.
    data = DANFeData(N.DataEmissaoRps);
    rotuloRps = true;
  }
  // The label is written for every note, not only for an RPS. Several notes can share one loaded
  // template, and a numbered note after an unnumbered one would otherwise still read "Data do
  // RPS".
  if (FTemMemo12)
    FReport.FindObject<TReportText>("Memo12")->SetText(rotuloRps ? "Data do RPS" : FRotuloMemo12);
  ds.SetText("DataEmissao", data);
  ds.SetText("CodigoVerificacao", N.CodigoVerificacao);
  ds.SetText("LinkNFSe", N.Link);
  ds.SetText("ConsultaAutenticidade", ConsultaSemQRCode(N));
  ds.Post();
}

void TRAZeROVaZDANFSeFR::PreencherPrestador(const TNFSe& N) {
  const TDadosPrestador& p = N.Prestador;
  TReportDataSet& ds = *DataSet("Prestador");
  ds.Append();
  const TEmitenteConfNFSe& emit = RAVeZAZa()->Configuracoes().Geral().Emitente;
  const TDadosEmitente& de = emit.DadosEmitente;
  // The configured address alone decides, and for the whole record. Once it is filled, a blank
  // Email in the settings prints blank even if the note carries one; only CodigoPais, set after
  // both branches, still comes from the note.
  if (!de.Endereco.empty()) {
    // The issuer's own settings win over what the note carries.
    ds.SetText("RazaoSocial", emit.RazSocial);
    ds.SetText("NomeFantasia", de.NomeFantasia);
    ds.SetText("Endereco", de.Endereco);
    ds.SetText("Numero", de.Numero);
    ds.SetText("Complemento", de.Complemento);
    ds.SetText("Bairro", de.Bairro);
    ds.SetText("CodigoMunicipio", de.CodigoMunicipio);
    ds.SetText("UF", de.UF);
    ds.SetText("Email", de.Email);
    ds.SetText("Cnpj", DANFeCNPJ(emit.CNPJ));
    ds.SetText("InscricaoMunicipal", emit.InscMun);
    ds.SetText("InscricaoEstadual", MascaraIE(de.InscricaoEstadual, de.UF));
    ds.SetText("CEP", CEP(de.CEP));
    ds.SetText("xMunicipio", de.Municipio);
    ds.SetText("Telefone", Fone(de.Telefone));
  } else {
    ds.SetText("Cnpj", DANFeCNPJ(p.IdentificacaoPrestador.CpfCnpj));
    ds.SetText("InscricaoMunicipal", p.IdentificacaoPrestador.InscricaoMunicipal);
    ds.SetText("InscricaoEstadual",
               MascaraIE(p.IdentificacaoPrestador.InscricaoEstadual, p.Endereco.UF));
    // some layouts return the provider by CNPJ alone: the issuer's own name stands in
    const bool proprio = p.IdentificacaoPrestador.CpfCnpj.empty() ||
                         SomenteNumeros(p.IdentificacaoPrestador.CpfCnpj) == emit.CNPJ;
    // The issuer's name fills in only when the note gives no CNPJ or the issuer's own. Someone
    // else's CNPJ without a name prints a blank name, not the wrong one. The comparison uses bare
    // digits, so the configured CNPJ matches only when it is stored without punctuation.
    ds.SetText("RazaoSocial", p.RazaoSocial.empty() && proprio ? emit.RazSocial : p.RazaoSocial);
    ds.SetText("NomeFantasia", p.NomeFantasia);
    // Has to run before the municipality's fallback below, because it writes xMunicipio itself and
    // would overwrite it.
    EnderecoEContato(ds, p.Endereco, p.Contato);
    // the national note names the provider's municipality as the one that issued it
    if (p.Endereco.xMunicipio.empty()) ds.SetText("xMunicipio", N.infNFSe.xLocEmi);
  }
  ds.SetText("CodigoPais", std::to_string(p.Endereco.CodigoPais));
  ds.Post();
}

void TRAZeROVaZDANFSeFR::PreencherTomador(const TNFSe& N) {
  const TDadosTomador& t = N.Tomador;
  TReportDataSet& ds = *DataSet("Tomador");
  ds.Append();
  ds.SetText("CpfCnpj", CpfCnpjTomador(t.IdentificacaoTomador.CpfCnpj));
  ds.SetText("InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal);
  // Printed as the note carries it; the state masks of MascaraIE are applied to the provider only.
  ds.SetText("InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual);
  ds.SetText("RazaoSocial", t.RazaoSocial);
  EnderecoEContato(ds, t.Endereco, t.Contato);
  ds.SetText("CodigoPais", std::to_string(t.Endereco.CodigoPais));
  ds.Post();
}

void TRAZeROVaZDANFSeFR::PreencherServicos(const TNFSe& N) {
  IRAZeROVaZProvider& prov = Provider();
  const TDadosServico& s = N.Servico;
  const TValores& v = s.Valores;
  TReportDataSet& ds = *DataSet("Servicos");
  ds.Append();
  ds.SetText("ItemListaServico", s.ItemListaServico);
  ds.SetText("CodigoCnae", s.CodigoCnae);
  ds.SetText("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
  std::string disc = s.Discriminacao;
  const std::string& quebra = prov.ConfigGeral().QuebradeLinha;
  // An empty marker would match at every position without moving i forward, so the loop would
  // never end.
  if (!quebra.empty()) {
    // The marker found without regard to case.
    std::string minus = Minusculas(disc), q = Minusculas(quebra), r;
    // The search uses the lowered copies and the pieces come from the original text, so both need
    // equal byte positions. With marker "#q", "Um#QDois" matches at 2, i moves to 4, and the
    // result is "Um", a carriage return and "Dois". The text after the last marker is added once
    // the loop ends.
    size_t i = 0;
    for (size_t p; (p = minus.find(q, i)) != std::string::npos; i = p + q.size())
      r += disc.substr(i, p - i) + "\r";
    disc = r + disc.substr(i);
  }
  ds.SetText("Discriminacao", disc);
  ds.SetText("CodigoPais", std::to_string(s.CodigoPais));
  ds.SetText("NumeroProcesso", s.NumeroProcesso);
  std::string xItem = s.xItemListaServico;
  // For proEL the description is looked up by the item's code without dots, "14.01" as "1401", and
  // replaces whatever text the note holds.
  if (Provedor == TnfseProvedor::proEL)
    xItem = ItemListaServicoDescricao(SubstituirTexto(s.ItemListaServico, ".", ""));
  ds.SetText("xItemListaServico", xItem);
  const bool retido = IssRetido(N);
  TnfseResponsavelRetencao responsavel = s.ResponsavelRetencao;
  // A national note states who withholds in tribMun, so the municipal field is replaced: the
  // intermediary when named there, the taker otherwise. Without withholding the note's own value
  // stays.
  if (NotaNacional(N) && retido)
    responsavel = v.tribMun.tpRetISSQN == TtpRetISSQN::trRetidoPeloIntermediario
                      ? TnfseResponsavelRetencao::rtIntermediario
                      : TnfseResponsavelRetencao::rtTomador;
  ds.SetText("ResponsavelRetencao", prov.ResponsavelRetencaoToStr(responsavel));
  ds.SetText("Descricao", s.Descricao);
  // Working copies: the choices below change what is printed and leave the note as it is.
  TDecimal valorServicos = v.ValorServicos, valorIss = v.ValorIss, base = v.BaseCalculo,
           aliquota = v.Aliquota, liquido = v.ValorLiquidoNfse, issRetido = v.ValorIssRetido;
  // the figures the issuer calculated: the municipality's (ABRASF), else the national system's
  const TValoresNfse& m = NotaNacional(N) ? N.infNFSe.valores : N.ValoresNfse;
  // A national note's figures count even when the ISS is zero; a municipal group counts only with
  // an ISS above zero, since an unfilled one would wipe out the note's values. With 48 of ISS on a
  // base of 960 and no rate, 48 and 960 are printed beside the note's own rate.
  if (NotaNacional(N) || m.ValorIss.Sign() > 0) {
    // The municipality's figures as it issued them; a missing net value keeps the note's own
    // (the base is no net value, and printing changes nothing in the note).
    valorIss = m.ValorIss;
    base = m.BaseCalculo;
    if (!m.Aliquota.IsZero()) aliquota = m.Aliquota;
    if (!m.ValorLiquidoNfse.IsZero()) liquido = m.ValorLiquidoNfse;
    // the national note's ISS is the withheld one when the taker (or intermediary) withholds
    if (NotaNacional(N) && retido) issRetido = valorIss;
  }
  // a national DPS carries its rate in the municipal taxation group only
  if (aliquota.IsZero()) aliquota = v.tribMun.pAliq;
  ds.SetField("ValorServicos", valorServicos);
  ds.SetField("ValorDeducoes", v.ValorDeducoes);
  ds.SetField("ValorPis", v.ValorPis);
  ds.SetField("ValorCofins", v.ValorCofins);
  ds.SetField("ValorInss", v.ValorInss);
  ds.SetField("ValorIr", v.ValorIr);
  ds.SetField("ValorCsll", v.ValorCsll);
  // For a national note the description is built from retido, so it cannot contradict
  // ResponsavelRetencao or the headings further down.
  ds.SetText("IssRetido", prov.SituacaoTributariaDescricao(
                              NotaNacional(N) ? (retido ? TnfseSituacaoTributaria::stRetencao
                                                        : TnfseSituacaoTributaria::stNormal)
                                              : v.IssRetido));
  ds.SetField("ValorIss", valorIss);
  ds.SetField("OutrasRetencoes", v.OutrasRetencoes);
  ds.SetField("BaseCalculo", base);
  ds.SetField("Aliquota", aliquota);
  ds.SetField("ValorLiquidoNfse", liquido);
  ds.SetField("ValorIssRetido", issRetido);
  ds.SetField("DescontoCondicionado", v.DescontoCondicionado);
  ds.SetField("DescontoIncondicionado", v.DescontoIncondicionado);
  ds.SetText("Tributacao", prov.TributacaoToStr(s.Tributacao));
  ds.SetField("OutrosDescontos", v.OutrosDescontos);
  ds.SetText("DescricaoTotalRetDemo", retido ? "TOTAL RETENÇÕES" : "TOTAL DEMONSTRATIVO");
  ds.SetText("DescriçãoTributosFederais",
             retido ? "RETENÇÕES DOS TRIBUTOS FEDERAIS" : "DEMONSTRATIVO DOS TRIBUTOS FEDERAIS");
  ds.SetField("ValorCargaTributaria", s.ValorCargaTributaria);
  ds.SetField("PercentualCargaTributaria", s.PercentualCargaTributaria);
  ds.SetText("FonteCargaTributaria", s.FonteCargaTributaria);
  ds.Post();
}

void TRAZeROVaZDANFSeFR::PreencherItens(const TNFSe& N) {
  IRAZeROVaZProvider& prov = Provider();
  TReportDataSet& ds = *DataSet("ItensServico");
  // One record per item. A note without items leaves the set empty, which is what the handler
  // tests when it decides on Memo13.
  for (const TItemServicoCollectionItem& i : N.Servico.ItemServico) {
    ds.Append();
    ds.SetText("DiscriminacaoServico", i.Descricao);
    // Quantities and amounts are defined as strings in this data set, so they are formatted here
    // and not by the template.
    ds.SetText("Quantidade", NumeroParaTextoBR(i.Quantidade));
    ds.SetText("ValorUnitario", DANFeMoeda(i.ValorUnitario));
    ds.SetText("ValorTotal", DANFeMoeda(i.ValorTotal));
    ds.SetText("Tributavel", prov.SimNaoDescricao(i.Tributavel));
    ds.SetText("Unidade", i.Unidade);
    ds.SetText("Aliquota", Dois(i.Aliquota));
    ds.SetText("AliquotaISSST", Dois(i.AliqISSST));
    ds.SetText("ValorISSST", Dois(i.ValorISSST));
    ds.SetText("DescontoIncondicionado", Dois(i.DescontoIncondicionado));
    ds.Post();
  }
}

void TRAZeROVaZDANFSeFR::PreencherParametros(const TNFSe& N) {
  IRAZeROVaZProvider& prov = Provider();
  const TDadosServico& s = N.Servico;
  TReportDataSet& ds = *DataSet("Parametros");
  ds.Append();
  ds.SetText("ExigibilidadeISS", prov.ExigibilidadeISSDescricao(s.ExigibilidadeISS));
  if (Provedor == TnfseProvedor::proEL) {
    ds.SetText("RegimeEspecialTributacao",
               N.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retNenhum
                   ? "Tributação Normal"
                   : prov.RegimeEspecialTributacaoDescricao(N.RegimeEspecialTributacao));
    ds.SetText("OptanteSimplesNacional",
               N.OptanteSimplesNacional == TnfseSimNao::snSim ? "Optante" : "Não Optante");
    // For proEL this field carries the municipality's name; the other branch puts the numeric code
    // in it.
    ds.SetText("CodigoMunicipio", N.Prestador.Endereco.xMunicipio);
    ds.SetText("MunicipioIncidencia", N.NaturezaOperacao == TnfseNaturezaOperacao::no2
                                          ? "Fora do Município"
                                          : "No Município");
    ds.SetText("TipoRecolhimento", IssRetido(N) ? "Retido na Fonte" : "Não Retido");
  } else {
    ds.SetText("RegimeEspecialTributacao",
               prov.RegimeEspecialTributacaoDescricao(N.RegimeEspecialTributacao));
    std::string optante = prov.SimNaoDescricao(N.OptanteSimplesNacional);
    // proAdm has its own wording, which replaces the provider's yes or no description.
    if (Provedor == TnfseProvedor::proAdm)
      optante =
          N.OptanteSimplesNacional == TnfseSimNao::snSim ? "Simples Nacinal / MEI" : "Não Optante";
    ds.SetText("OptanteSimplesNacional", optante);
    // a note that names no way of payment says in words whether the ISS is withheld
    ds.SetText("TipoRecolhimento", !N.TipoRecolhimento.empty() ? N.TipoRecolhimento
                                   : IssRetido(N)              ? "Retido na Fonte"
                                                               : "Não Retido");
    // the national note states the municipality of incidence in its own group
    const int municipio = MunicipioDeIncidencia(N);
    // A municipality of 0 leaves the code blank and prints a dash for the name. The dash also
    // appears for a code the table does not know.
    ds.SetText("CodigoMunicipio", municipio != 0 ? std::to_string(municipio) : "");
    const std::string incidencia = municipio != 0 ? NomeEUF(municipio) : std::string();
    ds.SetText("MunicipioIncidencia", incidencia.empty() ? "—" : incidencia);
  }
  // A code that cannot be read as a number becomes 0 and is looked up like any other. Unlike the
  // incidence above, a municipality not found stays blank here.
  ds.SetText(
      "MunicipioPrestacao",
      NomeEUF(static_cast<int>(LerNumeroInteiro(Trim(s.CodigoMunicipio), false).value_or(0))));
  ds.SetText("OutrasInformacoes", N.OutrasInformacoes);
  ds.SetText("InformacoesComplementares", N.InformacoesComplementares);
  ds.SetText("CodigoObra", N.ConstrucaoCivil.CodigoObra);
  ds.SetText("Art", N.ConstrucaoCivil.Art);
  // The text goes to one field and the loaded image bytes to the other. Without a logo neither is
  // set, and BytesDoLogo is not called.
  if (!Prestador.Logo.empty()) {
    ds.SetText("Imagem", Prestador.Logo);
    ds.SetBlob("LogoCarregado", BytesDoLogo(Prestador.Logo));
  }
  // The field is the inverse of the setting: "0" when the logo is to be expanded, "1" when not.
  // The same setting rules the city hall's logo below.
  ds.SetText("LogoExpandido", ExpandeLogoMarca ? "0" : "1");
  if (!Logo.empty()) {
    ds.SetText("imgPrefeitura", Logo);
    ds.SetBlob("LogoPrefCarregado", BytesDoLogo(Logo));
  }
  ds.SetText("LogoPrefExpandido", ExpandeLogoMarca ? "0" : "1");
  ds.SetText("Nome_Prefeitura", Prefeitura);
  std::string msg;
  if (N.SituacaoNfse == TStatusNFSe::snCancelado)
    msg = Provedor == TnfseProvedor::proEL ? "CANCELADA" : "NFSe CANCELADA";
  // Both notices can apply together and then stand on two lines. Trim removes the line break that
  // would lead the text when the note is not cancelled. Together they take 58 characters, and
  // Mensagem0 is defined with 60.
  if (RAVeZAZa()->Configuracoes().WebServices().AmbienteCodigo() == 2)
    msg = Trim(msg + "\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  ds.SetText("Mensagem0", msg);
  // The default credit line stands in only here; Exportar writes Sistema into the PDF's properties
  // as it is, even when empty.
  ds.SetText("Sistema", Sistema.empty() ? std::string(kCreditoSistemaPadrao) : Sistema);
  ds.SetText("Usuario", Usuario);
  ds.SetText("Site", Site);
  ds.SetText("NaturezaOperacao", prov.NaturezaOperacaoDescricao(N.NaturezaOperacao));
  ds.SetText("IncentivadorCultural", prov.SimNaoDescricao(N.IncentivadorCultural));
  ds.SetField("id_sis_legado", TReportValue(N.id_sis_legado));
  ds.SetField("ValorCredito", N.ValorCredito);
  ds.Post();
}

void TRAZeROVaZDANFSeFR::PreencherTransportadora(const TNFSe& N) {
  const TDadosTransportadora& t = N.Transportadora;
  TReportDataSet& ds = *DataSet("Transportadora");
  // The record is added even for a note without a carrier, so this set holds one row, with
  // whatever the note has, blank or not.
  ds.Append();
  ds.SetText("Cnpj", t.xCpfCnpjTrans);
  ds.SetText("InscicaoEstadual", t.xInscEstTrans);
  ds.SetText("RazaoSocial", t.xNomeTrans);
  ds.SetText("Placa", t.xPlacaTrans);
  ds.SetText("Endereco", t.xEndTrans);
  ds.SetField("CodigoMunicipio", TReportValue(t.cMunTrans));
  ds.SetText("NomeMunicipio", t.xMunTrans);
  ds.SetText("Sigla", t.xUFTrans);
  ds.SetField("BacenPais", TReportValue(t.cPaisTrans));
  ds.SetText("NomePais", t.xPaisTrans);
  // The field is defined as an integer, so templates receive the number of the freight type and
  // not a description.
  ds.SetField("TipoFrete", TReportValue(static_cast<int>(t.vTipoFreteTrans)));
  ds.Post();
}

void TRAZeROVaZDANFSeFR::PreencherCondicaoPagamento(const TNFSe& N) {
  const TCondicaoPagamento& c = N.CondicaoPagamento;
  TReportDataSet& ds = *DataSet("CondicaoPagamento");
  // One summary row with the condition and the number of instalments; the instalments themselves
  // go into a second set.
  ds.Append();
  ds.SetText("Condicao", CondicaoPagamentoToStr(c.Condicao));
  ds.SetText("Parcela", std::to_string(c.QtdParcela));
  ds.Post();
  TReportDataSet& pa = *DataSet("CondicaoPagamentoParcelas");
  // Each instalment brings its own condition, which may differ from the summary's. With no
  // instalments this set stays empty while the summary row is still there.
  for (const TParcelasCollectionItem& p : c.Parcelas) {
    pa.Append();
    pa.SetText("Condicao", CondicaoPagamentoToStr(p.Condicao));
    pa.SetText("Parcela", p.Parcela);
    pa.SetText("DataVencimento", DANFeData(p.DataVencimento));
    pa.SetField("Valor", p.Valor);
    pa.Post();
  }
}
