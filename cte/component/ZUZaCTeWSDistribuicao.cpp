/*
 * Asks the national distribution service for the CT-e documents and events of one CNPJ or CPF and
 * files what comes back. The public operations fill the query fields of the service object through
 * ExecutarDistribuicaoDFe and run it, and the overrides supply the address, the action and the
 * request. TratarResposta then reads the reply and, for each processed document, builds a name,
 * checks the signature and saves the text when saving is on. Names, refusals, signature outcomes
 * and the parsed reply stay in the service object until Clear empties them.
 */
#include "cte/component/ZUZaCTeWSDistribuicao.h"

#include "cte/component/ZUZaCTe.h"
#include "cte/component/internal/CTeAssinaturaRecebida.h"
#include "cte/component/internal/CTeEventosTexto.h"
#include "cte/component/internal/CTeWSTexto.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnDistDFeInt.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"

namespace cte {

using ctews::kQuebra;

namespace {

// False covers more than events: a summary gives false too, so the caller tests for
// schprocEventoCTe separately.
bool DocumentoCTe(TSchemaDFe s) {
  return s == TSchemaDFe::schprocCTe || s == TSchemaDFe::schprocCTeOS ||
         s == TSchemaDFe::schprocGTVe;
}

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TZUZaCTe* AOwner) : TCTeWebService(AOwner) {
  // the reply's event codes are the CT-e family's
  RegistrarConversorTpEventoCTe();
  FPRepetivel = true;  // a query: asked again, the same documents come back
  Clear();
}

// Resets the reply and the lists but leaves cUFAutor, CNPJCPF, ultNSU, NSU and chCTe alone, so
// query fields set beforehand survive it.
void TDistribuicaoDFe::Clear() {
  TCTeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeDistDFeInt;
  FPLayout = TLayOutCTe::LayCTeDistDFeInt;
  FPArqEnv = "con-dist-dfe";
  FPArqResp = "dist-dfe";
  FPBodyElement = "cteDistDFeInteresse";
  FPHeaderElement.clear();
  // The new reader drops the whole previous reply; a reference taken earlier from retDistDFeInt()
  // dangles after this.
  FretDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");
  FNomeArq.clear();
  FListaArqs.clear();
  FDocumentos.clear();
  FRecusados.clear();
}

void TDistribuicaoDFe::PrepararServico() {
  TCTeWebService::PrepararServico();
  FPBodyElement = "cteDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  TConfiguracoesCTe& c = ConfiguracoesCTe();
  // always the national environment, whatever the state or the emission form
  double versao = VersaoCTeParaNumero(c.Geral().VersaoDF());
  // versao goes in as the configured layout version and comes back as that of the service found,
  // so FPVersaoServico is formed only afterwards: with 4.00 configured the request still says
  // 1.00.
  CTe().TZEVaVAr::LerServicoDeParams(CTe().GetNomeModeloDFe(), "AN", c.WebServices().Ambiente(),
                                     LayOutCTeParaServico(TLayOutCTe::LayCTeDistDFeInt), versao,
                                     FPURL);
  FPVersaoServico = ctews::Versao00(versao);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + "CTeDistribuicaoDFe";
  FPSoapAction = FPServico + "/cteDistDFeInteresse";
}

// Needs FPVersaoServico, so DefinirURL has to run first. The generator pads the numbers to 15
// digits: NSU "123" leaves as 000000000000123.
void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt dist(FPVersaoServico, std::string("xmlns=\"") + TZUZaCTe::kNameSpaceCTe + "\"",
                   "cteDadosMsg", "consChCTe", "chCTe", true);
  dist.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  dist.cUFAutor = cUFAutor;
  dist.CNPJCPF = Trim(CNPJCPF);
  dist.ultNSU = Trim(ultNSU);
  dist.NSU = Trim(NSU);
  dist.Chave = Trim(chCTe);
  AplicarOpcoesGerador(dist.Gerador.Opcoes);
  dist.GerarXML();
  FPDadosMsg = dist.Gerador.ArquivoFormatoXML;
}

std::string TDistribuicaoDFe::NomeDoDocumento(const TdocZipCollectionItem& d) const {
  const bool documento = DocumentoCTe(d.schema);
  // A key that fails its check becomes empty text and is refused below like a missing one.
  const std::string id = documento ? (ctews::ChaveConferida(d.resDFe.chDFe) ? d.resDFe.chDFe : "")
                                   : ctews::DigitosDoIdEvento(d.procEvento.Id);
  if (!NomeArquivoValido(id)) return "";
  return NomeArquivoSeguro(id) + (documento ? "-cte.xml" : "-procEventoCTe.xml");
}

// Each item is handled on its own: a refused name or a failed signature adds a line to the message
// but neither stops the loop nor changes the result.
bool TDistribuicaoDFe::TratarResposta() {
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "cteDistDFeInteresseResult"));
  ExigirRetorno();
  // The reader decodes each field and each document once; the reply is read as it came (a
  // second reading with its entities resolved would decode them twice).
  FretDistDFeInt->Leitor.Arquivo = FPRetWS;
  FretDistDFeInt->LerXml();

  TArquivosConfCTe& arq = ConfiguracoesCTe().Arquivos();
  TdocZipCollection& docs = FretDistDFeInt->docZip();
  for (int i = 0; i < docs.Count(); ++i) {
    TdocZipCollectionItem& d = docs.GetItem(i);
    // Cleared for every item, so NomeArq() describes the last item of the reply: a batch that ends
    // in a summary leaves it empty.
    FNomeArq.clear();
    if (d.XML.empty()) continue;
    const bool documento = DocumentoCTe(d.schema);
    if (!documento && d.schema != TSchemaDFe::schprocEventoCTe) continue;  // summaries
    const std::string nome = NomeDoDocumento(d);
    if (nome.empty()) {
      FRecusados.push_back("NSU " + d.NSU + ": " +
                           (documento ? "chave de acesso inválida" : "Id do evento inválido") +
                           ", documento não gravado");
      continue;
    }
    FNomeArq = nome;
    d.NomeArq = nome;
    // Listed before any writing, so ListaArqs tells what was named, not what is on disk.
    FListaArqs.push_back(nome);
    TDocumentoRecebido doc;
    doc.NSU = d.NSU;
    doc.NomeArq = nome;
    if (documento) {
      // The signed element's name varies with the schema, while the signed part is infCte in all
      // three.
      const std::string raiz = d.schema == TSchemaDFe::schprocCTeOS  ? "CTeOS"
                               : d.schema == TSchemaDFe::schprocGTVe ? "GTVe"
                                                                     : "CTe";
      doc.AssinaturaValida =
          ctews::ConferirAssinaturaRecebida(CTe().SSL(), d.XML, raiz, "infCte", doc.MsgAssinatura);
    } else {
      doc.AssinaturaValida = ctews::ConferirAssinaturaRecebida(CTe().SSL(), d.XML, "eventoCTe",
                                                               "infEvento", doc.MsgAssinatura);
    }
    // Added only once the outcome is filled in, because the vector keeps a copy.
    FDocumentos.push_back(doc);

    TDateTime data = TDateTime::Now();  // machine clock: a folder name
    if (arq.EmissaoPathCTe()) {
      // An item without an emission date falls back on the event's date: with month folders, an
      // event of 2026-11-11 goes under 202611.
      data = d.resDFe.dhEmi;
      if (data.IsZero()) data = d.procEvento.dhEvento;
    }
    const std::string pasta =
        documento ? arq.GetPathDownload(d.resDFe.xNome, d.resDFe.CNPJCPF, d.resDFe.IE, data)
                  : arq.GetPathDownloadEvento(d.procEvento.tpEvento, d.resDFe.xNome,
                                              d.procEvento.CNPJ, d.resDFe.IE, data);
    if (arq.Salvar()) CTe().Gravar(nome, d.XML, pasta);
  }

  // A true result can still carry refusals and signature failures here, so Msg is worth reading
  // after success too.
  FPMsg = FretDistDFeInt->xMotivo;
  for (const auto& r : FRecusados) FPMsg += kQuebra + r;
  for (const auto& doc : FDocumentos)
    if (!doc.AssinaturaValida)
      FPMsg += kQuebra + doc.NomeArq + ": assinatura não confere (" + doc.MsgAssinatura + ")";
  return FretDistDFeInt->cStat == 137 || FretDistDFeInt->cStat == 138;
}

std::string TDistribuicaoDFe::TextoLog() { return TextoLogDistribuicaoDFe(*FretDistDFeInt); }

std::string TDistribuicaoDFe::TextoErro(const std::exception& /*E*/) {
  return TextoErroDistribuicaoDFe();
}

// ---------------------------------------------------------------------------------------------
// The component's operations

bool TZUZaCTe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF,
                               const std::string& AultNSU, const std::string& ANSU,
                               const std::string& AchNFe) {
  // Raised before the service object is touched, so no request leaves and the previous reply stays
  // as it was.
  if (!AchNFe.empty())
    GerarException("Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, ANSU);
}

bool TZUZaCTe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                        const std::string& AultNSU) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "");
}

bool TZUZaCTe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                     const std::string& ANSU) {
  return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU);
}

bool TZUZaCTe::DistribuicaoDFePorChaveCTe(int /*AcUFAutor*/, const std::string& /*ACNPJCPF*/,
                                          const std::string& /*AchCTe*/) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
}

// The service object is reused between calls and Clear keeps the query fields, so all five are
// written each time; otherwise an NSU from an earlier call would go out with a new ultNSU.
bool TZUZaCTe::ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF,
                                       const std::string& AultNSU, const std::string& ANSU) {
  TDistribuicaoDFe& d = WebServices().DistribuicaoDFe();
  d.cUFAutor = AcUFAutor;
  d.CNPJCPF = ACNPJCPF;
  d.ultNSU = AultNSU;
  d.NSU = ANSU;
  d.chCTe.clear();
  const bool ok = d.Executar();
  // A refusal becomes an exception with the reply's reason, and the parsed reply can still be read
  // from the service object.
  if (!ok) GerarException(d.Msg());
  return ok;
}

}  // namespace cte
