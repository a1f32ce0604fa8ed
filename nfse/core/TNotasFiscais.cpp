/*
 * Loads, generates, saves, prints, mails and finds the service notes of a component, leaving XML
 * parsing and building to the selected provider. A note holds its data in FNFSe and, beside it,
 * the texts FXmlRps, FXmlNfse and FXmlEspelho. Saving and mailing prefer those stored texts, so
 * after a change to the data GerarXML must run again before the RPS text reflects it. Loading runs
 * the other way: a batch is cut into single notes, and LoadFromString adds a note to the list and
 * parses into it.
 */
#include "nfse/core/TNotasFiscais.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nfse/core/TRAZeROVaZ.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"

namespace {
// A note's file name from its number and series: refused when they cannot name a file.
std::string NomeDoArquivo(const std::string& AId, const std::string& ASufixo) {
  try {
    return NomeArquivoSeguro(AId) + ASufixo;
  } catch (const ENomeArquivoInvalido& e) {
    throw ERAVeZAZaException(e.what());
  }
}
}  // namespace

IRAZeROVaZProvider& TNotaFiscal::Provider() const {
  if (!FRAVeZAZa->Provider()) throw ERAVeZAZaException("Nenhum provedor selecionado");
  return *FRAVeZAZa->Provider();
}

// The provider fills FNFSe directly and reports through tipo which document it recognised; that
// decides which stored text is replaced. If it leaves tipo alone, the text counts as an RPS. The
// text is stored even when the result is false.
bool TNotaFiscal::LerXML(const std::string& AXML) {
  IRAZeROVaZProvider& p = Provider();
  TtpXML tipo = TtpXML::txmlRPS;
  std::string tratado;
  bool ok = p.LerXML(AXML, FNFSe, tipo, tratado, FAlertasLeitura);
  switch (tipo) {
    case TtpXML::txmlNFSe:
      FXmlNfse = tratado;
      break;
    case TtpXML::txmlEspelho:
      FXmlEspelho = tratado;
      break;
    default:
      FXmlRps = tratado;
  }
  return ok;
}

// Parsing comes first because LerXML may store the provider's treated text in FXmlNfse; the
// assignment afterwards puts back the value exactly as given. If parsing throws, FXmlNfse keeps
// its former content.
void TNotaFiscal::SetXmlNfse(const std::string& AValue) {
  LerXML(AValue);
  FXmlNfse = AValue;
}

// Returns the XML as the provider built it, while the copy kept in the note first passes through
// SemSegredos. Code that needs the text to send must use the return value, not FXmlRps.
std::string TNotaFiscal::GerarXMLEnvio(bool AGuardar) {
  IRAZeROVaZProvider& p = Provider();
  std::string xml;
  p.GerarXml(FNFSe, xml, FAlertas);
  if (AGuardar) FXmlRps = FRAVeZAZa->SemSegredos(xml);
  return xml;
}

// Returns the stored copy, not the string that GerarXMLEnvio returns.
std::string TNotaFiscal::GerarXML() {
  GerarXMLEnvio();
  return FXmlRps;
}

// Runs before every print of a single note, so the printing component follows the current
// configuration. Environment code 1 marks production, any other code does not.
void TNotaFiscal::PrepararDANFSe() {
  TRAZeROVaZDANFSeClass* d = FRAVeZAZa->DANFSE();
  if (!d) throw ERAVeZAZaException("Componente DANFSE não associado.");
  d->Provedor = FRAVeZAZa->Configuracoes().Geral().Provedor();
  d->Producao = FRAVeZAZa->Configuracoes().WebServices().AmbienteCodigo() == 1 ? TnfseSimNao::snSim
                                                                               : TnfseSimNao::snNao;
}

void TNotaFiscal::Imprimir() {
  PrepararDANFSe();
  FRAVeZAZa->DANFSE()->ImprimirDANFSe(&FNFSe);
}

void TNotaFiscal::ImprimirPDF() {
  PrepararDANFSe();
  FRAVeZAZa->DANFSE()->ImprimirDANFSePDF(&FNFSe);
}

void TNotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                              const std::vector<std::string>* sMensagem, bool EnviaPDF,
                              const std::vector<std::string>* sCC,
                              const std::vector<std::string>* Anexos,
                              const std::vector<std::string>* sReplyTo, bool ManterPDFSalvo) {
  // Both components are checked before any XML or PDF is produced, so a refusal here leaves
  // nothing to clean up.
  if (!FRAVeZAZa->MAIL()) throw ERAVeZAZaException("Componente VUDiDezu não associado");
  // Asked for the DANFSe and sent without it would be a failure reported as success.
  if (EnviaPDF && !FRAVeZAZa->DANFSE())
    throw ERAVeZAZaException("Componente DANFSE não associado.");
  // A copy, so that adding the PDF does not change the caller's list.
  std::vector<std::string> anexos;
  if (Anexos) anexos = *Anexos;
  std::ostringstream xml;
  GravarStream(xml);
  std::string pdf;
  if (EnviaPDF) {
    ImprimirPDF();
    pdf = FRAVeZAZa->DANFSE()->ArquivoPDF();
    if (pdf.empty()) throw ERAVeZAZaException("Falha ao gerar o PDF do DANFSe.");
    anexos.push_back(pdf);
  }
  const std::string texto = xml.str();
  // Called after success and after failure. The error_code overload keeps a failed removal from
  // throwing, which in the catch block would replace the sending error.
  auto apagar = [&] {
    std::error_code ec;
    if (!pdf.empty() && !ManterPDFSalvo) std::filesystem::remove(pdf, ec);
  };
  try {
    // The attachment name is worked out inside the try, so a number refused as a file name also
    // gets the PDF removed. The XML travels as text and needs no file on disk.
    FRAVeZAZa->EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &texto,
                           NomeDoArquivo(FRAVeZAZa->GetNumID(&FNFSe), "-nfse.xml"), sReplyTo,
                           nullptr);
  } catch (...) {
    apagar();
    throw;
  }
  apagar();
}

void TNotasFiscais::GerarNFSe() {
  for (TNotaFiscal& n : *this) n.GerarXML();
}

void TNotasFiscais::Imprimir() {
  if (!FRAVeZAZa->DANFSE()) throw ERAVeZAZaException("Componente DANFSE não associado.");
  // Hands over no note: nullptr stands where TNotaFiscal::Imprimir passes its own.
  FRAVeZAZa->DANFSE()->ImprimirDANFSe(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
  if (!FRAVeZAZa->DANFSE()) throw ERAVeZAZaException("Componente DANFSE não associado.");
  FRAVeZAZa->DANFSE()->ImprimirDANFSePDF(nullptr);
}

// Fills in whichever part is missing. Name "a.xml" with folder "/notas" gives "/notas/a.xml"; an
// empty name is built from the note's number with "-rps.xml", and a blank folder comes from the
// configuration.
std::string TNotaFiscal::CalcularNomeArquivoCompleto(const std::string& NomeArquivo,
                                                     const std::string& PathArquivo) {
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    std::string id = FRAVeZAZa->GetNumID(&FNFSe);
    if (id.empty()) throw ERAVeZAZaException("ID Inválido. Impossível Salvar XML");
    nome = NomeDoArquivo(id, "-rps.xml");
  }
  std::string pasta = Trim(PathArquivo);
  if (pasta.empty()) {
    TArquivosConfNFSe& a = FRAVeZAZa->Configuracoes().Arquivos();
    const TIdentificacao& p = FNFSe.Prestador.IdentificacaoPrestador;
    // machine clock: a folder name
    pasta = a.GetPathRPS(a.EmissaoPathNFSe ? FNFSe.DataEmissaoRps : TDateTime::Now(), p.CpfCnpj,
                         p.InscricaoEstadual);
  }
  // The empty check matters: adding a slash to an empty folder would turn a relative name into one
  // at the root.
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta + nome;
}

bool TNotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo,
                            TtpXML aTipo) {
  if (FXmlRps.empty()) GerarXML();
  // A folder inside caminho wins over pasta: "/a/b.xml" is written to /a whatever pasta says,
  // while "b.xml" goes to pasta.
  auto gravar = [this](const std::string& caminho, const std::string& pasta,
                       const std::string& texto) {
    std::filesystem::path p(caminho);
    try {
      return FRAVeZAZa->GravarCopia(p.has_parent_path() ? p.parent_path().string() : pasta,
                                    p.filename().string(), texto);
    } catch (const ENomeArquivoInvalido& e) {
      throw ERAVeZAZaException(e.what());
    }
  };
  if (aTipo == TtpXML::txmlNFSe) {
    std::string nome = NomeArquivo;
    if (nome.empty()) nome = NomeDoArquivo(FRAVeZAZa->GetNumID(&FNFSe), "-nfse.xml");
    // Adds the extension when there is none: "nota" becomes "nota.xml", but "nota.v1" stays, since
    // ".v1" counts as one.
    if (std::filesystem::path(nome).extension().empty()) nome += ".xml";
    NomeArq = nome;
    return gravar(nome, PathArquivo, FXmlNfse);
  }
  // NomeArqRps receives the full path, unlike NomeArq above, which keeps the name without
  // PathArquivo. It is set before writing, so it stays set if the write fails.
  NomeArqRps = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return gravar(NomeArqRps, "", FXmlRps);
}

// Takes the first text available: the stored NFSe, then the stored RPS, then one generated on the
// spot.
bool TNotaFiscal::GravarStream(std::ostream& AStream) {
  std::string xml = FXmlNfse;
  if (xml.empty()) xml = FXmlRps;
  if (xml.empty()) {
    // The provider writes into copies: the note's texts and alerts stay as they were.
    std::string alertas;
    Provider().GerarXml(FNFSe, xml, alertas);
    xml = FRAVeZAZa->SemSegredos(xml);
  }
  AStream << xml;
  return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The number without its leading zeros ("007" is "7", "0" and "" are "").
std::string SemZerosEsquerda(const std::string& n) {
  std::string t = Trim(n);
  size_t i = t.find_first_not_of('0');
  return i == std::string::npos ? "" : t.substr(i);
}

// Binary mode keeps the bytes and line ends as they are on disk. A file that cannot be opened
// gives an empty string.
std::string LerArquivoInteiro(const std::string& arq) {
  std::ifstream f(arq, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// Returns the first match in list order, still owned by the list, or nullptr. A blank series or an
// absent type matches any, and "007" finds "7".
TNotaFiscal* TNotasFiscais::FindByRps(const std::string& ANumRPS, const std::string& ASerie,
                                      std::optional<TTipoRPS> ATipo) {
  const std::string num = SemZerosEsquerda(ANumRPS);
  // Zero and blank both lose all their characters in SemZerosEsquerda, so the original text
  // decides: "000" is a valid search that finds "0", while a blank one finds nothing. The loop
  // applies the same test to the notes.
  if (num.empty() && Trim(ANumRPS).empty()) return nullptr;
  for (TNotaFiscal& n : *this) {
    const TIdentificacaoRps& r = n.NFSe().IdentificacaoRps;
    if (SemZerosEsquerda(r.Numero) != num || Trim(r.Numero).empty()) continue;
    if (!Trim(ASerie).empty() && Trim(r.Serie) != Trim(ASerie)) continue;
    if (ATipo && r.Tipo != *ATipo) continue;
    return &n;
  }
  return nullptr;
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const std::string& ANumNFSe) {
  if (Trim(ANumNFSe).empty()) return nullptr;
  const std::string num = SemZerosEsquerda(ANumNFSe);
  for (TNotaFiscal& n : *this)
    if (!Trim(n.NFSe().Numero).empty() && SemZerosEsquerda(n.NFSe().Numero) == num) return &n;
  return nullptr;
}

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFSe) {
  TNotaFiscal& n = New();
  n.LerXML(AXMLString);
  if (AGerarNFSe) n.GerarXML();
  return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFSe) {
  // The order matters: seekg does nothing on a stream in a failed state, so the flags are cleared
  // first. Reading then starts at the beginning, wherever the caller had stopped.
  AStream.clear();
  AStream.seekg(0);
  std::ostringstream s;
  s << AStream.rdbuf();
  return LoadFromString(s.str(), AGerarNFSe);
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe) {
  // Remembers the count so that the path is given to newly added notes and earlier ones keep
  // theirs.
  int antes = Count();
  if (!LoadFromString(LerArquivoInteiro(CaminhoArquivo), AGerarNFSe)) return false;
  for (int i = antes; i < Count(); ++i) {
    if (CaminhoArquivo.find("-rps.xml") != std::string::npos)
      Items(i).NomeArqRps = CaminhoArquivo;
    else
      Items(i).NomeArq = CaminhoArquivo;
  }
  return true;
}

bool TNotasFiscais::LoadFromLoteNfse(const std::string& CaminhoArquivo) {
  // Order is priority: the first name found in the text wins, not the one that appears earliest.
  // CompNfse stands before Nfse so that a wrapper is cut whole instead of at the inner closing
  // tag.
  static const char* const kTags[] = {
      "CompNfse",     "ComplNfse",  "NFS-e", "Nfse",       "nfse",
      "Nota",         "NFe",        "tbnfd", "nfs",        "nfeRpsNotaFiscal",
      "notasFiscais", "notaFiscal", "NOTA",  "NOTA_FISCAL"};
  std::error_code ec;
  // The argument may be a path or the XML itself. The length limit keeps long XML away from the
  // file system, and the error_code overload turns a failed query into "not a file".
  bool arquivo =
      CaminhoArquivo.size() < 4096 && std::filesystem::is_regular_file(CaminhoArquivo, ec);
  std::string xml = arquivo ? LerArquivoInteiro(CaminhoArquivo) : CaminhoArquivo;
  // The search below wants "<Nfse>" with no attributes, so a tag carrying just these declarations
  // would otherwise be missed.
  xml = SubstituirTexto(xml, " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"", "");
  xml = SubstituirTexto(xml, " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"", "");

  for (const char* t : kTags) {
    size_t i = xml.find(std::string("<") + t + ">");
    if (i != std::string::npos) {
      xml = xml.substr(i);
      break;
    }
  }
  int antes = Count();
  bool ok = false;
  // Cuts one note per turn, up to and including its closing tag.
  // "<Nota>1</Nota><Nota>2</Nota></Lote>" gives two notes; the remaining "</Lote>" matches no name
  // and ends the loop. With no closing tag at all, ok stays false.
  for (;;) {
    size_t fim = std::string::npos;
    std::string fecha;
    for (const char* t : kTags) {
      fecha = std::string("</") + t + ">";
      fim = xml.find(fecha);
      if (fim != std::string::npos) break;
    }
    if (fim == std::string::npos) break;
    ok = LoadFromString(xml.substr(0, fim + fecha.size()), false);
    xml = Trim(xml.substr(fim + fecha.size()));
  }
  if (ok) {
    for (int i = antes; i < Count(); ++i) {
      TNotaFiscal& n = Items(i);
      if (CaminhoArquivo.find("-rps.xml") != std::string::npos)
        n.NomeArqRps = CaminhoArquivo;
      else if (arquivo)
        n.NomeArq = CaminhoArquivo;
      else if (const std::string id = FRAVeZAZa->GetNumID(&n.NFSe()); NomeArquivoValido(id))
        n.NomeArq = NomeArquivoSeguro(id) + "-nfse.xml";  // a number that names no file: none
    }
  }
  return ok;
}

// A path ending in a slash, such as "/out/", has an empty file name, so each note is named from
// its own number inside /out. The first failed write stops the loop, and the files already written
// remain.
bool TNotasFiscais::GravarXML(const std::string& PathNomeArquivo) {
  std::filesystem::path p(PathNomeArquivo);
  for (TNotaFiscal& n : *this)
    if (!n.GravarXML(p.filename().string(), p.parent_path().string(), TtpXML::txmlNFSe))
      return false;
  return true;
}
