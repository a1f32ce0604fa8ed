/*
 * Asks the distribution service for documents and files what comes back. TratarResposta parses the
 * reply, gives each document a name built from its checked access key, chooses a folder, and hands
 * the whole list to GravarArquivosDaResposta. Documents whose key fails are noted in Recusados and
 * do not stop the rest. ListaArqs and Recusados only grow while a reply is read, so Clear must run
 * between batches.
 */
#include "nfe/component/ZUZaNFeWSDistribuicao.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dfe/core/PastasDoLote.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnDistDFeInt.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"

namespace {

using nfews::kQuebra;

// 44 digits and the right check digit: the only text a downloaded file is named from.
bool ChaveConferida(const std::string& chave) {
  // Length and digits are checked first, so that the substr and chave[43] below stay in range and
  // the last character can be turned into a number.
  if (chave.size() != 44) return false;
  for (char c : chave)
    if (c < '0' || c > '9') return false;
  int digito = -1;
  if (!CalcularDigitoChaveAcesso(digito, chave.substr(0, 43))) return false;
  return digito == chave[43] - '0';
}

// Pads to two digits and never cuts: 1 gives "01", 12 gives "12", 123 gives "123".
std::string Seq2(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%.2d", n);
  return b;
}

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TZUZaNFe* AOwner) : TNFeWebService(AOwner) {
  FPRepetivel = true;  // a query: asked again, the same documents come back
  Clear();
}

// The query fields (chNFe, NSU, ultNSU, CNPJCPF, cUFAutor) are left as they are.
void TDistribuicaoDFe::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stDistDFeInt;
  FPLayout = TLayOut::LayDistDFeInt;
  FPArqEnv = "con-dist-dfe";
  FPArqResp = "dist-dfe";
  FPBodyElement = "nfeDistDFeInteresse";
  FPHeaderElement.clear();
  FretDistDFeInt = std::make_unique<TRetDistDFeInt>("NFe");
  ListaArqs.clear();
  Recusados.clear();
}

void TDistribuicaoDFe::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  TConfiguracoesNFe& c = ConfiguracoesNFe();
  double versao = VersaoDFParaNumero(c.Geral().VersaoDF());
  // The lookup always uses "AN" in place of a state, and takes the model from chNFe, so that field
  // must be set before this runs.
  NFe().TZEVaVAr::LerServicoDeParams(
      ModeloDFParaPrefixo(ModeloDFDaChave(chNFe)), "AN", c.WebServices().Ambiente(),
      LayOutParaServico(TLayOut::LayDistDFeInt), versao, FPURL, FPServico, FPSoapAction);
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", versao);
  FPVersaoServico = b;
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + "NFeDistribuicaoDFe";
  FPSoapAction = FPServico + "/nfeDistDFeInteresse";
}

// Needs FPVersaoServico from DefinirURL. The identifiers are trimmed here, while the members keep
// the text as given.
void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt dist(FPVersaoServico, std::string("xmlns=\"") + TZUZaNFe::kNameSpaceNFe + "\"",
                   "nfeDadosMsg", "consChNFe", "chNFe", true);
  dist.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  dist.cUFAutor = cUFAutor;
  dist.CNPJCPF = Trim(CNPJCPF);
  dist.ultNSU = Trim(ultNSU);
  dist.NSU = Trim(NSU);
  dist.Chave = Trim(chNFe);
  AplicarOpcoesGerador(dist.Gerador.Opcoes);
  dist.GerarXML();
  FPDadosMsg = dist.Gerador.ArquivoFormatoXML;
}

bool TDistribuicaoDFe::TratarResposta() {
  LocalizarRetorno({"nfeDistDFeInteresseResult", "nfeResultMsg"});
  ExigirRetorno();
  // The reader decodes each document on its own; the reply is read once, as it came.
  FretDistDFeInt->Leitor.Arquivo = FPRetWS;
  FretDistDFeInt->LerXml();

  TArquivosConfNFe& arq = ConfiguracoesNFe().Arquivos();
  // The list built below points into these documents' XML, so the collection must not be changed
  // or replaced until the files are written.
  TdocZipCollection& docs = FretDistDFeInt->docZip();
  // path and document of each file, written once the reply is read
  std::vector<std::pair<std::string, const std::string*>> arquivos;
  TPastasDoLote pastas;
  for (int i = 0; i < docs.Count(); ++i) {
    TdocZipCollectionItem& d = docs.GetItem(i);
    // Emptied on each turn, so after the loop it names the last document, or is empty if that one
    // was skipped or refused.
    NomeArq.clear();
    // A document without XML is passed over without an entry in Recusados.
    if (d.XML.empty()) continue;
    std::string chave;
    std::string nome;
    switch (d.schema) {
      case TSchemaDFe::schresNFe:
        chave = d.resDFe.chDFe;
        if (ChaveConferida(chave)) nome = chave + "-resNFe.xml";
        break;
      case TSchemaDFe::schresEvento:
        chave = d.resEvento.chDFe;
        // Six-digit type, 44-digit key and two-digit sequence make 52 digits; the suffix is added
        // after SomenteNumeros so that it is not filtered too.
        if (ChaveConferida(chave))
          nome = SomenteNumeros(TpEventoParaCodigo(d.resEvento.tpEvento) + chave +
                                Seq2(d.resEvento.nSeqEvento)) +
                 "-resEventoNFe.xml";
        break;
      case TSchemaDFe::schprocNFe:
        chave = d.resDFe.chDFe;
        if (ChaveConferida(chave)) nome = chave + "-nfe.xml";
        break;
      case TSchemaDFe::schprocEventoNFe: {
        // "ID" + six-digit type + key + two-digit sequence, nothing else.
        const std::string& id = d.procEvento.Id;
        // The key starts at 8, after "ID" and the type; 8 + 44 + 2 gives the 54 required. The size
        // is tested first because substr throws when the start lies past the end.
        chave = id.size() == 54 ? id.substr(8, 44) : id;
        // Comparing the text after "ID" with its digits-only form rejects separators or letters
        // anywhere in it, which the key check alone would miss in the type and sequence.
        bool ok = id.size() == 54 && id.compare(0, 2, "ID") == 0 &&
                  SomenteNumeros(id.substr(2)) == id.substr(2) && ChaveConferida(chave);
        if (ok) nome = id.substr(2) + "-procEventoNFe.xml";
        break;
      }
      default:
        // Other schemas are neither written nor listed, and do not count as refused.
        continue;
    }
    if (nome.empty() || !NomeArquivoValido(nome)) {
      Recusados.push_back("NSU " + d.NSU + ": chave de acesso inválida, documento não gravado");
      continue;
    }
    NomeArq = nome;
    d.NomeArq = nome;
    ListaArqs.push_back(nome);

    TDateTime data = TDateTime::Now();  // machine clock: a folder name
    // With this option on, the first date that is set wins: the document's emission, then the
    // summary event's, then the full event's.
    if (arq.EmissaoPathNFe()) {
      data = d.resDFe.dhEmi;
      if (data.IsZero()) data = d.resEvento.dhEvento;
      if (data.IsZero()) data = d.procEvento.dhEvento;
    }
    bool evento = d.schema == TSchemaDFe::schresEvento || d.schema == TSchemaDFe::schprocEventoNFe;
    std::string pasta;
    if (d.schema == TSchemaDFe::schresEvento)
      pasta = arq.GetPathDownloadEvento(d.resEvento.tpEvento, d.resDFe.xNome, d.resEvento.CNPJCPF,
                                        d.resDFe.IE, data);
    else if (d.schema == TSchemaDFe::schprocEventoNFe)
      pasta = arq.GetPathDownloadEvento(d.procEvento.tpEvento, d.resDFe.xNome, d.procEvento.CNPJ,
                                        d.resDFe.IE, data);
    else
      pasta = arq.GetPathDownload(d.resDFe.xNome, d.resDFe.CNPJCPF, d.resDFe.IE, data);
    // Events need both switches, other documents only Salvar. The name is already in ListaArqs
    // either way, so a listed file need not exist on disk. Folder and name are joined as they
    // stand, so the folder must end with its separator.
    if (arq.Salvar() && (!evento || arq.SalvarEvento()))
      arquivos.emplace_back(pasta + nome, &d.XML);
  }
  GravarArquivosDaResposta(arquivos);

  FPMsg = FretDistDFeInt->xMotivo;
  for (const auto& r : Recusados) FPMsg += kQuebra + r;
  // Refused documents add lines to FPMsg but do not alter the result, which rests on cStat alone.
  return FretDistDFeInt->cStat == 137 || FretDistDFeInt->cStat == 138;
}

void TDistribuicaoDFe::GravarArquivosDaResposta(
    const std::vector<std::pair<std::string, const std::string*>>& arquivos) {
  // A document that came before (a batch asked again after a run that could not finish it) is
  // not written again over the very same bytes: replacing a file costs the file system a flush.
  std::string atual;
  for (const auto& [caminho, xml] : arquivos) {
    // Compared in the form that is written, not as the raw XML text, or equal files could look
    // different.
    const std::string bytes = TZEVaVAr::BytesXml(*xml);
    std::error_code ec;
    // The size test avoids reading files that cannot match. A missing file sets ec instead of
    // throwing, and falls through to the write.
    if (std::filesystem::file_size(caminho, ec) == bytes.size() && !ec) {
      std::ifstream f(caminho, std::ios::binary);
      atual.assign(bytes.size(), '\0');
      // A short or failed read counts as different, so the file is written again. The stream
      // closes at the end of this block, before the write.
      if (f.read(atual.data(), static_cast<std::streamsize>(atual.size())) && atual == bytes)
        continue;
    }
    NFe().GravarArquivo(caminho, bytes);
  }
}

std::string TDistribuicaoDFe::TextoLog() { return TextoLogDistribuicaoDFe(*FretDistDFeInt); }

std::string TDistribuicaoDFe::TextoErro(const std::exception& /*E*/) {
  return TextoErroDistribuicaoDFe();
}
