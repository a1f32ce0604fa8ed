// Qt's keyword macro would swallow the document models' "emit" groups.
#undef emit
#include "app/received/TConsultaDistribuicaoDFe.h"

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Qt (included above) defines it again.
#undef emit

#include "app/core/acClassUtils.h"
#include "app/core/uCertificadoA3.h"
#include "app/core/uconfigsistema.h"
#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeWSDistribuicao.h"
#include "cte/component/ZUZaCTeWebServices.h"
#include "cte/model/pcteCTe.h"
#include "cte/model/pcteCTeR.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnDistDFeInt.h"
#include "nfe/component/ZUZaNFeWSDistribuicao.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/data/TClientDataSet.h"

namespace fs = std::filesystem;

namespace {

// The key with which configuration rows of earlier versions enciphered the certificate
// password; read only to move such a password to the installation's own key.
constexpr const char* kChaveSenhaAntiga = "#RoseValid417";

const std::string kAsteriscos41(41, '*');
const std::string kAsteriscos35(35, '*');
const std::string kAsteriscos28(28, '*');

// The CT-e component's national distribution. The run writes its settings on an NF-e component
// (the one IDistribuicaoCTe offers); each request copies them onto the CT-e component, with only
// the given address when there is one and the documents saved in the download folder itself.
class TDistribuicaoCTePadrao : public IDistribuicaoCTe {
 public:
  TZUZaNFe& Componente() override { return FComponente; }
  void DefinirPathDownload(const std::string& pasta) override { FPathDownload = pasta; }
  std::string PathDownload() const override { return FPathDownload; }
  void DefinirURLServico(const std::string& url) override { FURL = url; }
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                const std::string& AultNSU) override {
    std::vector<std::string> tabela;
    if (!FURL.empty())
      tabela = {"[CTe_AN_H]", "CTeDistribuicaoDFe_1.00=" + FURL, "[CTe_AN_P]",
                "CTeDistribuicaoDFe_1.00=" + FURL};
    CopiaConfiguracaoCTe(FComponente, FCTe, tabela);
    // Set after the copy, because CopiaConfiguracaoCTe carries over the save, event and schema
    // paths but not the download one.
    FCTe.Configuracoes().Arquivos().DownloadDFe().PathDownload = FPathDownload;
    return FCTe.DistribuicaoDFePorUltNSU(AcUFAutor, ACNPJCPF, AultNSU);
  }
  const TRetDistDFeInt& retDistDFeInt() const override {
    return FCTe.WebServices().DistribuicaoDFe().retDistDFeInt();
  }

 private:
  TZUZaNFe FComponente;
  cte::TZUZaCTe FCTe;
  std::string FPathDownload;
  std::string FURL;
};

// Reads in binary so the bytes stay as they were saved. A file that cannot be opened gives an
// empty text, which XmlDoDocumento then refuses.
std::string LerArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The downloaded file must be well-formed XML whose document element is one of `raizes`; it
// is parsed without DTD, entities or network.
bool XmlDoDocumento(const std::string& xml, std::initializer_list<const char*> raizes) {
  try {
    TZUZaXmlDocument doc;
    doc.LoadFromXml(xml);
    // Compares the local name, so a namespace prefix on the document element makes no difference.
    // Text that does not parse throws and ends as false.
    const std::string raiz = doc.Root() ? doc.Root()->LocalName() : std::string();
    for (const char* r : raizes)
      if (raiz == r) return true;
  } catch (const std::exception&) {
  }
  return false;
}

// Exactly 44 characters, all digits: the comparison fails if SomenteNumeros had to drop anything.
// The download methods rely on this before they use the key in a file name.
bool ChaveValida(const std::string& chave) {
  return chave.size() == 44 && SomenteNumeros(chave) == chave;
}

// The keys a batch's documents will be looked up by, read together before the batch is worked.
void LerChavesDoLote(TdmDFe& dm, const TdocZipCollection& docs) {
  // An item fills only some of its three groups; the empty keys of the others fail ChaveValida and
  // drop out here.
  std::vector<std::string> chaves;
  for (int i = 0; i < docs.Count(); ++i) {
    const TdocZipCollectionItem& item = docs.GetItem(i);
    for (const std::string* k : {&item.resDFe.chDFe, &item.resEvento.chDFe, &item.procEvento.chDFe})
      if (ChaveValida(*k)) chaves.push_back(*k);
  }
  dm.LerChaves(chaves);
}

// The upper-cased message holds "INATIVO".
bool Inativo(const std::string& msg) {
  std::string m = msg;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented bytes can be.
  for (char& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return m.find("INATIVO") != std::string::npos;
}

std::optional<std::string> SituacaoDocumento(const TresDFe& r) {
  // The flag is tested first because the enum holds some value even when the reply sent no status.
  // Callers skip a document that has no recognised status rather than store a guess.
  if (!r.cSitDFeInformado) return std::nullopt;
  switch (r.cSitDFe) {
    case TSituacaoDFe::snAutorizado:
      return "R";
    case TSituacaoDFe::snDenegado:
      return "D";
    case TSituacaoDFe::snCancelado:
      return "C";
    default:
      return std::nullopt;
  }
}

// An NSU text of the reply; a text that is not one is an error of the batch.
int64_t NSUDoTexto(const std::string& texto, const char* campo) {
  // Throwing keeps a malformed number from being taken as 0, which would send the counter back to
  // the start.
  std::optional<int64_t> v = LerNSU(texto);
  if (!v) throw std::runtime_error(std::string(campo) + " inválido na resposta: " + texto);
  return *v;
}

// The reply's last NSU; 0 when it sent none.
int64_t UltimoNSU(const TRetDistDFeInt& ret) {
  return ret.ultNSU.empty() ? 0 : NSUDoTexto(ret.ultNSU, "ultNSU");
}

}  // namespace

void CopiaConfiguracaoCTe(const TZUZaNFe& de, cte::TZUZaCTe& para,
                          const std::vector<std::string>& tabela) {
  const TConfiguracoesNFe& c = de.Configuracoes();
  cte::TConfiguracoesCTe& p = para.Configuracoes();
  // Kept aside because the Assign below brings the NF-e resource name along; it is put back before
  // the services table is loaded.
  const std::string recurso = p.WebServices().ResourceName();
  p.Geral().Assign(c.Geral());
  p.WebServices().Assign(c.WebServices());
  // the store too: an A3 certificate is found on the token
  if (para.SSL().StoreLocation() != de.SSL().StoreLocation()) {
    // A certificate already loaded came from the old store, so it is dropped before the store
    // changes.
    para.SSL().DescarregarCertificado();
    para.SSL().SetStoreLocation(de.SSL().StoreLocation());
  }
  p.Certificados().Assign(c.Certificados());
  // the CT-e's own table, not the NF-e's the settings carry
  p.WebServices().SetResourceName(recurso);
  // Replaces whatever parameters Assign brought over. An empty table leaves no address override,
  // so one from an earlier request does not linger.
  p.WebServices().Params() = tabela;
  para.CarregarParamsServicos(false);
  // Set after Geral().Assign, which would otherwise leave the NF-e version in place.
  p.Geral().SetVersaoDF(cte::TVersaoCTe::ve400);
  p.Arquivos().SetSalvar(true);
  p.Arquivos().SetPathSalvar(c.Arquivos().PathSalvar());
  p.Arquivos().SetPathEvento(c.Arquivos().PathEvento());
  p.Arquivos().SetPathSchemas(c.Arquivos().PathSchemas());
}

std::unique_ptr<IDistribuicaoCTe> NovaDistribuicaoCTe() {
  return std::make_unique<TDistribuicaoCTePadrao>();
}

// The references dm and progresso are kept, not copied, so both must outlive this object. A null
// cte selects the standard CT-e distribution.
TConsultaDistribuicaoDFe::TConsultaDistribuicaoDFe(TdmDFe& dm, TProgressoDFe& progresso,
                                                   TContextoConsultaDFe contexto,
                                                   std::unique_ptr<IDistribuicaoCTe> cte)
    : FDM(dm),
      FProgresso(progresso),
      FContexto(std::move(contexto)),
      FCTe(cte ? std::move(cte) : NovaDistribuicaoCTe()) {
  // The wait is a replaceable callable: both the pause between batches and the retries of
  // EnviaCiencia go through it.
  Esperar = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

TConsultaDistribuicaoDFe::~TConsultaDistribuicaoDFe() = default;

// The bare form matters: it is compared with the 14 digits at position 6 of an access key and with
// the CNPJ fields of the replies, and it also names the company's folder.
std::string TConsultaDistribuicaoDFe::CNPJ() const {
  return TacUtils::RemoveCarecter(FContexto.CNPJEmpresa, "./-");
}

void TConsultaDistribuicaoDFe::Linhas(int n) {
  for (int i = 0; i < n; ++i) AdicionaLog("");
}

std::string TConsultaDistribuicaoDFe::HoraTexto(const TDateTime& d) {
  int h, m, s, ms;
  d.DecodeTime(h, m, s, ms);
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, m, s);
  return b;
}

// The date part ends with the blank that separates it from the time, as in "05/03/2024 14:07:09".
std::string TConsultaDistribuicaoDFe::DataHoraTexto(const TDateTime& d) {
  int a, me, di;
  d.DecodeDate(a, me, di);
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d ", di, me, a);
  return b + HoraTexto(d);
}

std::string TConsultaDistribuicaoDFe::LinhaInterrupcao() {
  return "Processo interrompido pelo usuário: " + FContexto.NomeUsuario + " - " +
         DataHoraTexto(Agora());
}

// ------------------------------------------------------------------------------- set-up

void TConsultaDistribuicaoDFe::ConfigurarComum(TZUZaNFe& z, const std::string& palavra) {
  // Sets up one component for "NFe" or "CTe", the word that picks the folders. PastaPrograma must
  // end with a separator, because the folder names are appended straight to it.
  const std::string p = FContexto.PastaPrograma;
  const std::string base = p + "DFe/" + CNPJ() + "/" + palavra;
  const std::string schemas = p + "Schemas/" + palavra;
  // Logs, reports and then throws EAbort, so no line after a call to falha runs. The handlers of
  // EAbort add nothing, since the message is already out.
  auto falha = [&](const std::string& msg) {
    AdicionaLog("");
    AdicionaLog("erro...");
    AdicionaLog(msg);
    FProgresso.Falha(msg);
    throw EAbort();
  };
  if (!fs::is_directory(schemas))
    falha(palavra == "NFe" ? "Pasta schema NF-e não localizada."
                           : "Pasta schema CT-e não localizada.");
  // FConfig is read again on each set-up, including those made by EnviaCiencia and the downloads
  // in the middle of a batch. The query loops therefore keep their NSU in a local variable.
  if (!FDM.getConfiguracao(FConfig)) falha("Não foi possível obter a configuração do sistema.");
  // TLS below 1.2 is refused before anything is set (codes 1 to 4: SSL 2, SSL 3, TLS 1.0, 1.1)
  const std::string& tipo = FConfig.SSLType;
  if (tipo == "1" || tipo == "2" || tipo == "3" || tipo == "4")
    falha(
        "Versão de SSL/TLS abaixo de TLS 1.2 não é aceita. Ajuste o tipo SSL na configuração "
        "do sistema.");
  // The empty entry creates the base folder itself. Folders that already exist are not an error.
  for (const char* sub : {"", "/Download", "/Salvar", "/Evento", "/Temp"})
    fs::create_directories(base + sub);

  TConfiguracoesNFe& c = z.Configuracoes();
  // Only "P" selects production; an empty or unknown value falls to homologation.
  c.WebServices().SetAmbiente(FConfig.AmbienteManifesto == "P" ? TpcnTipoAmbiente::taProducao
                                                               : TpcnTipoAmbiente::taHomologacao);
  c.WebServices().SetUF(FConfig.UFSigla);
  c.Arquivos().SetPathSalvar(base + "/Salvar");
  c.Arquivos().DownloadDFe().PathDownload = base + "/Download";
  c.Arquivos().SetPathEvento(base + "/Evento");
  c.Arquivos().SetPathSchemas(schemas);
  c.Geral().SetVersaoDF(TpcnVersaoDF::ve400);
  c.Geral().SetExibirErroSchema(true);
  c.WebServices().SetTimeOut(45000);
  c.WebServices().SetTentativas(10);
  c.WebServices().SetIntervaloTentativas(2000);
  c.WebServices().SetSalvar(true);
  c.Geral().SetSalvar(true);
  c.Geral().SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  c.Geral().SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  c.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  // The Windows libraries set above are the default, and "0" replaces the whole group, so that
  // crypto, HTTP and SSL come from the same library.
  if (FConfig.SSLLib == "0") {
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    c.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  }
  // An empty type, or one not named here, gets TLS 1.2; "0" takes LT_all and "6" takes TLS 1.3.
  // The refused codes "1" to "4" never reach this point.
  TSSLType versao = TSSLType::LT_TLSv1_2;
  if (tipo == "0") versao = TSSLType::LT_all;  // the platform never goes below TLS 1.2
  if (tipo == "6") versao = TSSLType::LT_TLSv1_3;
  c.WebServices().SetSSLType(versao);
  z.SSL().SetSSLType(versao);

  // A certificate on a token is set up by UsarCertificadoA3 alone; the store and PFX settings
  // below are skipped.
  if (FConfig.CertificadoA3) {
    UsarCertificadoA3(z, FConfig.CertificadoDigital, FConfig.PinCertificadoA3);
    return;
  }
  UsarStoreDoUsuario(z);
  if (FConfig.UsaCertBD != "S") {
    // The PFX data is cleared so that the serial number is the only source of the certificate. The
    // branch below does the reverse and clears the serial number.
    c.Certificados().SetDadosPFX("");
    c.Certificados().SetSenha("");
    c.Certificados().SetNumeroSerie(FConfig.CertificadoDigital);
    return;
  }
  c.Certificados().SetNumeroSerie("");
  c.Certificados().SetDadosPFX(FConfig.Certificado);
  // The password is kept under the installation's own key; a row of an earlier version, whose
  // password only the old key opens, is moved to the installation's key here.
  auto decifra = [&](const std::string& chave) {
    // A key that does not fit gives an empty text instead of ending the set-up, so the caller can
    // go on to try the other key.
    try {
      return TacUtils::CriptDecript("D", FConfig.SenhaCertificado, chave);
    } catch (const std::exception&) {
      return std::string();
    }
  };
  const std::string chaveInstalacao = TfrmConfigSistema::ChaveSenhaCertificado();
  std::string senha = FConfig.SenhaCertificado.empty() ? std::string() : decifra(chaveInstalacao);
  // Deciphering without an error does not prove that the key was right, so the test is whether the
  // result opens the PFX. An empty stored password skips this step and is passed on as empty.
  if (!FConfig.SenhaCertificado.empty() && !SenhaPKCS12Confere(FConfig.Certificado, senha)) {
    const std::string antiga = decifra(kChaveSenhaAntiga);
    // The old key's result is adopted, and the stored row rewritten, only when it opens the
    // certificate. Otherwise the stored row stays untouched.
    if (SenhaPKCS12Confere(FConfig.Certificado, antiga)) {
      senha = antiga;
      // an empty password is kept as no password, never as its enciphered text
      FDM.setSenhaCertificado(senha.empty() ? std::string()
                                            : TacUtils::CriptDecript("E", senha, chaveInstalacao));
    }
  }
  c.Certificados().SetSenha(senha);
}

bool TConsultaDistribuicaoDFe::ConfiguraZUZa(TZUZaNFe& iZUZa) {
  ConfigurarComum(iZUZa, "NFe");
  // The hook runs after all settings are in place, so what it changes is not overwritten until the
  // next set-up, which calls it again.
  if (AposConfigurarNFe) AposConfigurarNFe(iZUZa);
  return true;
}

bool TConsultaDistribuicaoDFe::ConfiguraZUZa(IDistribuicaoCTe& iZUZA) {
  ConfigurarComum(iZUZA.Componente(), "CTe");
  // Handed over separately because each request sets the CT-e component's download folder from
  // FPathDownload, not from the settings copied.
  iZUZA.DefinirPathDownload(
      iZUZA.Componente().Configuracoes().Arquivos().DownloadDFe().PathDownload);
  if (AposConfigurarCTe) AposConfigurarCTe(iZUZA);
  return true;
}

// ------------------------------------------------------------------------------- the run

void TConsultaDistribuicaoDFe::Executar() {
  try {
    // An interruption asked for before the run starts skips both queries but still writes the
    // closing lines.
    if (!FProgresso.ConsultaInterrompida) ConsultaDFe();
  } catch (const EAbort&) {
    // the lines are written already
  } catch (const std::exception& e) {
    AdicionaLog("");
    AdicionaLog(std::string("erro. ") + e.what());
    FProgresso.Falha(e.what());
  }
  // The progress object is the caller's and is used again, so a leftover flag would stop the next
  // run before it began.
  FProgresso.ConsultaInterrompida = false;
  Linhas(2);
  AdicionaLog("PROCESSO CONCLUIDO...");
  AdicionaLog("");
  AdicionaLog("************* END-PROC ************");
  AdicionaLog("");
}

void TConsultaDistribuicaoDFe::ConsultaDFe() {
  AdicionaLog("");
  AdicionaLog("iniciando consulta nf-e.");
  AdicionaLog("");
  TDateTime ultima;
  if (FDM.getUltimaConsulta(ultima))
    AdicionaLog("ULTIMA CONSULTA:  " + DataHoraTexto(ultima));
  else
    AdicionaLog("nenhuma consulta registrada.");
  Linhas(2);
  // The set-up stands outside the try below: if it fails, the exception reaches Executar and the
  // CT-e query does not run either. A failure inside getConsultaNFe ends only the NF-e part.
  ConfiguraZUZa(NFeConsulta);
  AdicionaLog(std::string("ambiente nf-e configurado: ") +
              (NFeConsulta.Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao
                   ? "produção"
                   : "homologação"));
  try {
    getConsultaNFe();
  } catch (const EAbort&) {
    // the refusal's own lines say why (a lock of ours is not SEFAZ being out of operation)
  } catch (const std::exception& e) {
    AdicionaLog("");
    AdicionaLog(std::string("sefaz fora de operação. ") + e.what());
    AdicionaLog("");
    FProgresso.Falha(std::string("SEFAZ fora de operação. ") + e.what());
  }
  Linhas(2);
  AdicionaLog("iniciando consulta ct-e.");
  AdicionaLog("");
  // Reads the configuration again, so the CT-e query starts from the NSUCTe stored at this moment.
  ConfiguraZUZa(*FCTe);
  AdicionaLog(
      std::string("ambiente ct-e configurado: ") +
      (FCTe->Componente().Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao
           ? "produção"
           : "homologação"));
  try {
    getConsultaCTe();
  } catch (const EAbort&) {
    // the refusal's own lines say why (a lock of ours is not SEFAZ being out of operation)
  } catch (const std::exception& e) {
    AdicionaLog("");
    AdicionaLog(std::string("sefaz fora de operação. ") + e.what());
    AdicionaLog("");
    FProgresso.Falha(std::string("SEFAZ fora de operação. ") + e.what());
  }
}

void TConsultaDistribuicaoDFe::getConsultaNFe() {
  TDateTime trava;
  // Read once, before the loop; the flag is cleared after the first check passes, so the lock is
  // not tested again for later batches.
  bool travada = FDM.getControleConsulta(trava);
  AdicionaLog("");
  AdicionaLog("nsu nf-e definido: " + std::to_string(FConfig.NSUNFe));
  AdicionaLog("");
  // The query counts up from the stored NSU, and a negative value is taken as 0. Example: from
  // 100, a batch whose documents run from 101 to 150 leaves nsu at 150; with a maximum of 180 the
  // loop asks again from 150, and it ends once nsu reaches 180.
  int64_t nsu = FConfig.NSUNFe > 0 ? FConfig.NSUNFe : 0;
  int64_t maximo = 0;
  bool loteVisto = false;
  Linhas(2);
  const int cUF = SiglaUFParaCodigo(FConfig.UFSigla);
  bool primeiroPedido = true;
  bool nadaNovo = false;
  do {
    if (FProgresso.ConsultaInterrompida) {
      // an interrupted run is not a completed query: the last-query record stays
      AdicionaLog(LinhaInterrupcao());
      AdicionaLog("");
      return;
    }
    if (travada) {
      const TDateTime libera = trava.AddMinutes(60);
      // The limit is inclusive: a lock set at 14:00:00 still refuses at 15:00:00 exactly.
      if (Agora() <= libera) {
        AdicionaLog(kAsteriscos41);
        AdicionaLog("consulta nf-e travada...");
        AdicionaLog("");
        AdicionaLog("realizar uma nova consulta somente após. " + DataHoraTexto(libera));
        AdicionaLog("");
        AdicionaLog(kAsteriscos41);
        FProgresso.Falha("Consulta NF-e travada por consumo indevido: nova consulta somente após " +
                         DataHoraTexto(libera) + ".");
        // EAbort is caught in ConsultaDFe, which adds nothing to the log and goes on to the CT-e
        // query.
        throw EAbort();
      }
      Linhas(2);
      AdicionaLog("zerando hora da consulta");
      Linhas(2);
      travada = false;
    }
    // The wait is tested before the first request only, because later rounds continue the same
    // query. Documents whose XML is pending are still fetched, since they are asked for by key.
    if (primeiroPedido && EmEspera(false)) {
      BuscaXMLPendentes();
      return;
    }
    primeiroPedido = false;
    AdicionaLog("CNPJ DE CONSULTA: " + CNPJ());
    Linhas(2);
    TDistribuicaoDFe& dist = NFeConsulta.WebServices().DistribuicaoDFe();
    try {
      NFeConsulta.DistribuicaoDFePorUltNSU(cUF, CNPJ(), std::to_string(nsu));
    } catch (const std::exception& e) {
      // The component raises for a refusal but keeps the parsed reply, so its cStat tells improper
      // use (656) from a failure of communication.
      if (dist.retDistDFeInt().cStat == 656) {
        const TDateTime agora = Agora();
        Linhas(2);
        AdicionaLog(kAsteriscos35);
        AdicionaLog("consumo indevido. registrando hora. " + DataHoraTexto(agora));
        AdicionaLog("realize uma nova consulta, após uma hora.");
        AdicionaLog(kAsteriscos35);
        Linhas(2);
        FProgresso.Falha(
            "Consumo indevido na consulta NF-e: realize uma nova consulta após uma "
            "hora.");
        try {
          FDM.setControleConsulta(agora);
        } catch (const std::exception&) {
          // the refusal is reported; a lock that could not be written only costs a refusal
        }
        try {
          // Saves the position reached by the batches already confirmed in this run; the refused
          // request itself moved nothing.
          FDM.setNSUConfiguracaoNFe(nsu);
        } catch (const std::exception& e2) {
          AdicionaLog(
              std::string("erro. não foi possivel atualizar nsu na configuração do sistema. ") +
              e2.what());
        }
        FProgresso.Zera();
        // Unlike the return for a communication failure, this still reaches the work after the
        // loop, so the query date is recorded if an earlier batch brought documents.
        break;
      }
      Linhas(2);
      AdicionaLog(kAsteriscos28);
      AdicionaLog(std::string("não foi possível comunicação com a sefaz. ") + e.what());
      AdicionaLog(kAsteriscos28);
      Linhas(2);
      FProgresso.Falha(std::string("Não foi possível a comunicação com a SEFAZ (NF-e). ") +
                       e.what());
      return;
    }
    const TRetDistDFeInt& ret = dist.retDistDFeInt();
    // the batch's documents and its counter are kept together or not at all
    TLoteDFe lote(FDM);
    // A return or throw before ConfirmaLote leaves lote unconfirmed, so neither the rows written
    // nor the counter are kept and the next run asks for the same batch.
    try {
      maximo = NSUDoTexto(ret.maxNSU, "maxNSU");
      Linhas(2);
      AdicionaLog("nsu consultado. " + std::to_string(nsu) +
                  " maximo nsu retornado pela receita: " + std::to_string(maximo));
      Linhas(2);
      if (ret.cStat == 138) {
        loteVisto = true;
        const TdocZipCollection& docs = ret.docZip();
        Linhas(2);
        AdicionaLog("novo lote localizado com o nsu consultado.");
        AdicionaLog("");
        AdicionaLog("quantidade de documentos disponibilizados dentro do nsu: " +
                    std::to_string(docs.Count()));
        Linhas(2);
        FProgresso.DefineMaximo(docs.Count());
        LerChavesDoLote(FDM, docs);
        for (int i = 0; i < docs.Count(); ++i) {
          const TdocZipCollectionItem& item = docs.GetItem(i);
          FProgresso.Avanca();
          // Put back for each document, because ResumoNFe reads this shared state even when no
          // event is sent. A "C" left by the previous document would start a download for one that
          // was never acknowledged.
          FProgresso.SituacaoCiencia = "S";
          AdicionaLog("");
          AdicionaLog("trabalhando documento com nsu: " + std::to_string(nsu));
          AdicionaLog("");
          switch (item.schema) {
            case TSchemaDFe::schresNFe:
            case TSchemaDFe::schprocNFe:
              ResumoNFe(item);
              break;
            case TSchemaDFe::schresEvento:
              ResumoEventoNFe(item);
              break;
            case TSchemaDFe::schprocEventoNFe:
              EventoNFe(item);
              break;
            // Other schemas are not stored, but their NSU still moves the counter below, so they
            // are not asked for again.
            default:
              break;
          }
          if (!item.NSU.empty()) nsu = NSUDoTexto(item.NSU, "NSU");
        }
      }
      // "nothing found" still names the company's last NSU: without taking it a counter below
      // the maximum would ask for the same empty batch for ever
      if (ret.cStat == 137) {
        // max keeps the counter from going back. With nsu at 120 and a reply without ultNSU,
        // UltimoNSU gives 0 and nsu stays at 120.
        nsu = std::max(nsu, UltimoNSU(ret));
        nadaNovo = true;
      }
    } catch (const std::exception& e) {
      if (Inativo(e.what())) {
        AdicionaLog(" ");
        AdicionaLog(std::string("sefaz fora de operação. por favor tente novamente mais tarde. ") +
                    "\r" + e.what());
        AdicionaLog(" ");
        FProgresso.Falha(std::string("SEFAZ fora de operação (NF-e). ") + e.what());
        // Ends the NF-e query quietly, since the message is out already; the batch is dropped just
        // as it is by the throw below.
        return;
      }
      AdicionaLog(
          "erro. ocorreu um erro na rotina de consulta nf-e. Por favor tente novamente mais "
          "tarde.");
      AdicionaLog(e.what());
      FProgresso.Falha(std::string("Erro na consulta NF-e. ") + e.what());
      throw EAbort();
    }
    try {
      // Written while lote is still open, so the counter is confirmed together with the documents
      // it covers.
      FDM.setNSUConfiguracaoNFe(nsu);
    } catch (const std::exception& e) {
      AdicionaLog(std::string("erro. não foi possivel atualizar nsu na configuração do sistema. ") +
                  e.what());
    }
    if (!ConfirmaLote(lote, "NF-e")) return;
    Esperar(50);
    FProgresso.Zera();
    // asked again at once, a service that keeps finding nothing below its maximum would be
    // asked for ever and lock the company out (656): the next query waits the hour
    if (nadaNovo) {
      // Reached only after the batch is confirmed, so the counter moved by an empty reply is
      // already kept.
      RegistraEspera(false);
      break;
    }
  } while (maximo > nsu);
  BuscaXMLPendentes();
  // The last-query date changes only if this run received at least one batch with documents, even
  // when the loop ended early on a 656.
  if (loteVisto) FDM.setDataConsutla();
}

bool TConsultaDistribuicaoDFe::ConfirmaLote(TLoteDFe& lote, const std::string& tipo) {
  try {
    // An exception here is turned into false, and both callers then leave their query at once.
    lote.Confirmar();
    return true;
  } catch (const std::exception& e) {
    // nothing of the batch was kept, its NSU neither: the next run asks for it again, and
    // going on would save a later NSU past the documents lost
    AdicionaLog(std::string("erro. não foi possível gravar o lote no banco de dados. ") + e.what());
    FProgresso.Falha("Erro ao gravar o lote da consulta " + tipo + ". " + e.what());
    return false;
  }
}

bool TConsultaDistribuicaoDFe::EmEspera(bool cte) {
  TDateTime ate;
  // No recorded wait, or one that has run out, lets the query go on. The limit is exclusive: a
  // wait until 15:00:00 allows a query at 15:00:00 exactly.
  if (!FDM.getEsperaConsulta(ate, cte) || !(Agora() < ate)) return false;
  const std::string tipo = cte ? "ct-e" : "nf-e";
  AdicionaLog(kAsteriscos41);
  AdicionaLog("consulta " + tipo + " em espera. a última consulta não localizou documentos novos.");
  AdicionaLog("");
  AdicionaLog("realizar uma nova consulta somente após. " + DataHoraTexto(ate));
  AdicionaLog("");
  AdicionaLog(kAsteriscos41);
  FProgresso.Falha(std::string("Consulta ") + (cte ? "CT-e" : "NF-e") +
                   " em espera: a última consulta não localizou documentos novos; nova consulta "
                   "somente após " +
                   DataHoraTexto(ate) + ".");
  return true;
}

void TConsultaDistribuicaoDFe::RegistraEspera(bool cte) {
  // The hour counts from now, after the reply was handled, and is kept for NF-e and CT-e
  // separately. If it cannot be stored the run only logs it, and the next run will not be held
  // back.
  const TDateTime ate = Agora().AddMinutes(60);
  Linhas(2);
  AdicionaLog(std::string("nenhum documento novo localizado. próxima consulta ") +
              (cte ? "ct-e" : "nf-e") + " somente após. " + DataHoraTexto(ate));
  Linhas(2);
  try {
    FDM.setEsperaConsulta(ate, cte);
  } catch (const std::exception& e) {
    AdicionaLog(std::string("erro. não foi possível registrar a hora da próxima consulta. ") +
                e.what());
  }
}

void TConsultaDistribuicaoDFe::ResumoNFe(const TdocZipCollectionItem& item) {
  const TresDFe& r = item.resDFe;
  const std::string& K = r.chDFe;
  if (K.empty()) return;
  AdicionaLog("documento com chave: " + K);
  AdicionaLog("");
  if (!ChaveValida(K)) {
    AdicionaLog("chave de acesso inválida. documento ignorado.");
    return;
  }
  // A note issued by the company itself is not stored among the received ones.
  if (r.CNPJCPF == CNPJ()) return;
  // Only the full document with its text counts as complete; a summary, or a full one that arrived
  // without text, takes the route of a summary.
  const bool completo = item.schema == TSchemaDFe::schprocNFe && !item.XML.empty();
  // A document already stored is not inserted again, so asking for a batch twice makes no
  // duplicates. The one change still made is to add an XML that was due.
  if (std::optional<int64_t> guardado = FDM.getTemDFe(K)) {
    // the complete NF-e of a summary stored before: its XML joins it
    if (completo && FDM.getXML(*guardado, true)) {
      AdicionaLog("gravando xml...");
      FDM.GravaXMLPendente(*guardado, item.XML);
    }
    return;
  }
  std::optional<std::string> situacao = SituacaoDocumento(r);
  if (!situacao) {
    AdicionaLog("situação do documento não reconhecida. documento ignorado. chave: " + K);
    return;
  }
  AdicionaLog("");
  AdicionaLog("gravando dados df-e no banco de dados.");
  TNovoDFe novo;
  novo.Chave = K;
  novo.DataEmissao = r.dhEmi;
  novo.Valor = r.vNF;
  novo.SituacaoDocumento = *situacao;
  novo.CNPJEmitente = r.CNPJCPF;
  novo.RazaoEmitente = r.xNome;
  novo.TipoDocumento = "N";
  AdicionaLog("");
  AdicionaLog("verificando se envia evento ciência automático");
  AdicionaLog("");
  // A reference into the progress object: EnviaCiencia writes its outcome here, and the lines
  // below choose what to store from it.
  std::string& ciencia = FProgresso.SituacaoCiencia;
  if (FConfig.AutoCiencia == "S") {
    AdicionaLog("configurado para enviar evento ciência da operação automático");
    const bool ok = EnviaCiencia(ciencia, K);
    // Only a confirmed event marks the row as acknowledged. A duplicate ("D") or a late event
    // ("R") also returns true, but the row is stored without the mark.
    if (ok && ciencia == "C") novo.SituacaoManifesto = "C";
    // "E" means that the service does not take the company for the recipient, so nothing is
    // stored, not even a complete XML that came with the item.
    if (ciencia == "E") return;
  } else {
    AdicionaLog("configurado para não enviar evento de ciência automático.");
  }
  // a complete NF-e comes once, at its NSU: kept with its row, or it could only come back by a
  // download; a program stopped in between leaves neither, and the batch is asked again
  if (completo) {
    FDM.InsereDFeComXML(novo, item.XML);
    return;
  }
  // Without a confirmed event no download is tried, and the summary is stored alone. Its XML can
  // still join it if the complete NF-e arrives at a later NSU.
  if (ciencia != "C") {
    FDM.InsereDFe(novo);
    return;
  }
  std::string xml;
  if (getDownloadNFe(xml, K)) {
    AdicionaLog("gravando xml...");
    FDM.InsereDFeComXML(novo, xml);
    return;
  }
  // kept as "XML pendente": the next run fetches it by key
  AdicionaLog("xml pendente. o download será feito na próxima consulta. chave: " + K);
  novo.XMLPendente = true;
  // The id is remembered so that BuscaXMLPendentes, which runs at the end of this same run, leaves
  // the document for the next one instead of repeating a download that has just failed.
  FPendentesDaExecucao.insert(FDM.InsereDFe(novo));
}

void TConsultaDistribuicaoDFe::BuscaXMLPendentes() {
  // a few a run: each is a request of its own to the service
  auto pendentes = FDM.XMLPendentes(20 + static_cast<int>(FPendentesDaExecucao.size()));
  // Documents that failed in this run are taken out. With 3 of them, 23 are read, so up to 20
  // older ones remain even if all 3 were among those read.
  pendentes.erase(
      std::remove_if(pendentes.begin(), pendentes.end(),
                     [&](const auto& p) { return FPendentesDaExecucao.count(p.first); }),
      pendentes.end());
  if (pendentes.empty()) return;
  Linhas(2);
  AdicionaLog("documentos com xml pendente: " + std::to_string(pendentes.size()));
  for (const auto& [id, chave] : pendentes) {
    // Whatever has not been fetched stays pending and is picked up by a later run, as is a
    // document whose download fails.
    if (FProgresso.ConsultaInterrompida) return;
    std::string xml;
    if (!getDownloadNFe(xml, chave)) continue;
    AdicionaLog("gravando xml...");
    FDM.GravaXMLPendente(id, xml);
  }
  Linhas(2);
}

void TConsultaDistribuicaoDFe::ResumoEventoNFe(const TdocZipCollectionItem& item) {
  const std::string& K = item.resEvento.chDFe;
  AdicionaLog("resumo do evento nf-e encontrado. chave nf-e : " + K);
  // Characters 7 to 20 of an access key are the issuer's CNPJ, after two digits of state and four
  // of year and month. The size test comes first because substr throws when the start lies past
  // the end.
  if (K.empty() || (K.size() >= 20 && K.substr(6, 14) == CNPJ())) return;
  AdicionaLog("resumo de evento encontrado. localizando nota no sistema com a chave: " + K);
  AdicionaLog("");
  std::optional<int64_t> id = FDM.getTemDFe(K);
  // Only a cancellation changes anything, and only on a note already stored; other events, and
  // events of unknown notes, are logged and passed over.
  if (id && item.resEvento.tpEvento == TpcnTpEvento::teCancelamento) {
    AdicionaLog("evento de cancelamento. alterando situação da nota no banco dados");
    FDM.setSituacaoDocumento(*id, "C");
  }
}

void TConsultaDistribuicaoDFe::EventoNFe(const TdocZipCollectionItem& item) {
  const TprocEvento& ev = item.procEvento;
  const std::string& K = ev.chDFe;
  AdicionaLog("proc evento nf-e encontrado. chave nf-e : " + K);
  // Unlike the summary, the full event names its recipient, so one meant for another company is
  // dropped before its key is looked up.
  if (ev.RetinfEvento.CNPJDest != CNPJ()) {
    AdicionaLog("Descartando registro. Evento não pertence a empresa.");
    return;
  }
  if (K.empty() || (K.size() >= 20 && K.substr(6, 14) == CNPJ())) return;
  AdicionaLog("novo evento encontrado para nota: " + K);
  AdicionaLog("");
  std::optional<int64_t> id = FDM.getTemDFe(K);
  if (id && ev.RetinfEvento.tpEvento == TpcnTpEvento::teCancelamento) {
    AdicionaLog("evento de cancelamento. alterando situação da nota no banco dados");
    FDM.setSituacaoDocumento(*id, "C");
  }
}

void TConsultaDistribuicaoDFe::getConsultaCTe() {
  FProgresso.Zera();
  FProgresso.DefineMaximo(100);
  AdicionaLog("");
  AdicionaLog("nsu ct-e definido: " + std::to_string(FConfig.NSUCTe));
  AdicionaLog("");
  int64_t nsu = FConfig.NSUCTe > 0 ? FConfig.NSUCTe : 0;
  int64_t maximo = 0;
  bool loteVisto = false;
  Linhas(2);
  const int cUF = SiglaUFParaCodigo(FConfig.UFSigla);
  TDateTime trava;
  // The true argument selects the CT-e's own lock, so an NF-e refusal does not stop this query. It
  // is tested once before the loop, and a refusal here returns instead of raising EAbort.
  if (FDM.getControleConsulta(trava, true) && Agora() <= trava.AddMinutes(60)) {
    AdicionaLog(kAsteriscos41);
    AdicionaLog("consulta ct-e travada...");
    AdicionaLog("");
    AdicionaLog("realizar uma nova consulta somente após. " + DataHoraTexto(trava.AddMinutes(60)));
    AdicionaLog("");
    AdicionaLog(kAsteriscos41);
    FProgresso.Falha("Consulta CT-e travada por consumo indevido: nova consulta somente após " +
                     DataHoraTexto(trava.AddMinutes(60)) + ".");
    return;
  }
  if (EmEspera(true)) return;
  bool nadaNovo = false;
  do {
    if (FProgresso.ConsultaInterrompida) {
      // an interrupted run is not a completed query: the last-query record stays
      AdicionaLog(LinhaInterrupcao());
      AdicionaLog("");
      return;
    }
    AdicionaLog("CNPJ DE CONSULTA: " + CNPJ());
    Linhas(2);
    try {
      FCTe->DistribuicaoDFePorUltNSU(cUF, CNPJ(), std::to_string(nsu));
    } catch (const std::exception& e) {
      // As in the NF-e query, the reply kept by the component separates a refusal from a
      // communication failure. Both end the query; only the refusal sets the lock.
      if (FCTe->retDistDFeInt().cStat == 656) {
        // a refusal for improper use, not "nothing found": locked as the NF-e query is
        const TDateTime agora = Agora();
        AdicionaLog(kAsteriscos35);
        AdicionaLog("consumo indevido na consulta ct-e. registrando hora. " + DataHoraTexto(agora));
        AdicionaLog("realize uma nova consulta, após uma hora.");
        AdicionaLog(kAsteriscos35);
        FProgresso.Falha(
            "Consumo indevido na consulta CT-e: realize uma nova consulta após uma "
            "hora.");
        try {
          FDM.setControleConsulta(agora, true);
        } catch (const std::exception&) {
          // the refusal is reported; a lock that could not be written only costs a refusal
        }
      } else {
        AdicionaLog(e.what());
        FProgresso.Falha(std::string("Não foi possível a comunicação com a SEFAZ (CT-e). ") +
                         e.what());
      }
      return;
    }
    const TRetDistDFeInt& ret = FCTe->retDistDFeInt();
    TLoteDFe lote(FDM);
    const TdocZipCollection& docs = ret.docZip();
    FProgresso.DefineMaximo(docs.Count());
    // A maxNSU that cannot be read throws out of this method to the handler in ConsultaDFe, and
    // the batch stays unconfirmed.
    maximo = NSUDoTexto(ret.maxNSU, "maxNSU");
    AdicionaLog("nsu consultado. " + std::to_string(nsu) + " maximo nsu. " +
                std::to_string(maximo));
    // as for NF-e: an empty batch still moves the counter to the reply's last NSU
    if (ret.cStat == 137) {
      nsu = std::max(nsu, UltimoNSU(ret));
      nadaNovo = true;
    }
    if (ret.cStat == 138) {
      AdicionaLog("novo documento localizado com o nsu consultado.");
      LerChavesDoLote(FDM, docs);
      for (int i = 0; i < docs.Count(); ++i) {
        if (FProgresso.ConsultaInterrompida) {
          AdicionaLog(LinhaInterrupcao());
          // Leaves the documents loop but not the method, so what was already worked is confirmed.
          // If the stop comes after 10 of 50 documents, the NSU of the tenth is saved and the next
          // run asks from there.
          break;
        }
        const TdocZipCollectionItem& item = docs.GetItem(i);
        FProgresso.Avanca();
        // Other schemas, and items without a key, store nothing and do not count as a batch seen;
        // their NSU still moves the counter.
        if ((item.schema == TSchemaDFe::schresCTe || item.schema == TSchemaDFe::schprocCTe) &&
            !item.resDFe.chDFe.empty()) {
          loteVisto = true;
          ResumoCTe(item);
        }
        if (!item.NSU.empty()) nsu = NSUDoTexto(item.NSU, "NSU");
      }
    }
    try {
      FDM.setNSUConfiguracaoCTe(nsu);
    } catch (const std::exception& e) {
      AdicionaLog(std::string("erro. não foi possivel atualizar nsu na configuração do sistema. ") +
                  e.what());
    }
    if (!ConfirmaLote(lote, "CT-e")) return;
    if (nadaNovo) {
      RegistraEspera(true);
      break;
    }
    // Ends an interrupted query after its partial batch is confirmed, without recording the query
    // date. When nothing is left to ask for, the loop ends in the normal way instead.
    if (FProgresso.ConsultaInterrompida && maximo > nsu) {
      AdicionaLog(LinhaInterrupcao());
      return;
    }
  } while (maximo > nsu);
  if (loteVisto) FDM.setDataConsutla();
}

void TConsultaDistribuicaoDFe::ResumoCTe(const TdocZipCollectionItem& item) {
  const TresDFe& r = item.resDFe;
  const std::string& K = r.chDFe;
  AdicionaLog("");
  AdicionaLog("resumo ct-e encontrado. " + K);
  if (!ChaveValida(K)) {
    AdicionaLog("chave de acesso inválida. documento ignorado.");
    return;
  }
  if (FDM.getTemDFe(K)) return;
  std::optional<std::string> situacao = SituacaoDocumento(r);
  if (!situacao) {
    AdicionaLog("situação do documento não reconhecida. documento ignorado. chave: " + K);
    return;
  }
  AdicionaLog("");
  AdicionaLog("gravando dados df-e no banco de dados.");
  TNovoDFe novo;
  novo.Chave = K;
  novo.DataEmissao = r.dhEmi;
  novo.Valor = r.vNF;
  novo.SituacaoDocumento = *situacao;
  novo.CNPJEmitente = r.CNPJCPF;
  novo.RazaoEmitente = r.xNome;
  novo.TipoDocumento = "C";
  // Provisional: getDownloadCTe changes it when the XML shows that the company is the one paying
  // for the transport.
  novo.TomadorCTe = "N";
  // The row must exist before the download step, because getDownloadCTe finds it by key to record
  // the payer.
  const int64_t id = FDM.InsereDFe(novo);
  // For a cancelled CT-e only the summary row is kept, and no XML is looked for.
  if (r.cSitDFe == TSituacaoDFe::snCancelado) return;
  std::string xml;
  if (getDownloadCTe(xml, K)) {
    AdicionaLog("gravando xml...");
    if (FDM.getXML(id, true)) FDM.InsereXML(id, xml);
  }
}

// ------------------------------------------------------------------ awareness and download

bool TConsultaDistribuicaoDFe::EnviaCiencia(std::string& SituacaoCiencia,
                                            const std::string& chave) {
  // Sends the awareness event in up to four tries and reports the outcome twice: SituacaoCiencia
  // gets the letter, and the result is true for "C" (accepted), "D" (duplicate) and "R" (too
  // late). "E" (not the recipient) and "S" (refused) return false. Another try is made only when
  // no reply decided the matter, as after an exception or a code not listed below.
  bool resultado = false;
  for (int tentativa = 1; tentativa <= 4; ++tentativa) {
    // No wait before the first try; the pause only separates repeated ones.
    if (tentativa > 1) Esperar(IntervaloCiencia);
    ConfiguraZUZa(NFeEventos);
    AdicionaLog("");
    AdicionaLog("configurando dados para envio da ciência da operação. chave nf-e: " + chave);
    bool decidido = false;
    bool recusa656 = false;
    try {
      TInfEventoCollection& eventos = NFeEventos.EventoNFe().Evento;
      // The collection lives in NFeEventos across calls, so without this an earlier event would be
      // sent again along with the new one.
      eventos.Clear();
      TInfEvento& ev = eventos.New().InfEvento;
      ev.tpAmb = NFeEventos.Configuracoes().WebServices().Ambiente();
      ev.chNFe = chave;
      ev.CNPJ = CNPJ();
      // One minute back, so that a local clock running slightly ahead does not date the event in
      // the service's future.
      ev.dhEvento = Agora().AddMinutes(-1);
      ev.tpEvento = TpcnTpEvento::teManifDestCiencia;
      ev.cOrgao(91);
      AdicionaLog("enviando evento. " + chave);
      NFeEventos.EnviarEvento(1);
      AdicionaLog("");
      AdicionaLog("sucesso");
      AdicionaLog(
          "evento ciência da operação enviado com sucesso! aguardando o retorno da receita. " +
          chave);
      AdicionaLog("");
      const TRetInfEventoCollection& rets =
          NFeEventos.WebServices().EnvEvento().EventoRetorno().retEvento;
      for (int i = 0; i < rets.Count(); ++i) {
        const TRetInfEvento& r = rets.GetItem(i).RetInfEvento;
        const int s = r.cStat;
        const std::string cs = std::to_string(s);
        if (s == 128 || s == 135 || s == 136) {
          AdicionaLog("retorno: ciência confirmada. [cstat " + cs + " ]");
          SituacaoCiencia = "C";
          resultado = true;
          decidido = true;
        } else if (s == 573 || s == 655) {
          AdicionaLog("retorno: duplicidade evento. [cstat " + cs + " ]");
          SituacaoCiencia = "D";
          resultado = true;
          decidido = true;
        } else if (s == 596) {
          AdicionaLog(
              "evento de ciência da operação, enviado fora do prazo. Para fazer download da NF-e, "
              "será necessário enviar evento de confirmação da operação!");
          SituacaoCiencia = "R";
          resultado = true;
          decidido = true;
        } else if (s == 575) {
          AdicionaLog(
              "o autor do evento, não é o mesmo do destinatário da NF-e. Excluindo registro.");
          SituacaoCiencia = "E";
          resultado = false;
          decidido = true;
        } else if ((s >= 489 && s <= 572) || s == 574 || (s >= 576 && s <= 595) ||
                   (s >= 597 && s <= 654) || s == 657 || s == 658) {
          // The ranges above cover 489 to 658 except 573, 575, 596, 655 and 656, which have
          // branches of their own. These codes are final for this run: "S" is also the value set
          // before each document, so ResumoNFe stores the summary without the mark.
          AdicionaLog("falha na tentativa de enviar o evento ciência da operação!");
          AdicionaLog("retorno [cstat " + cs + " ]" + r.xMotivo);
          AdicionaLog("");
          SituacaoCiencia = "S";
          resultado = false;
          decidido = true;
        } else if (s == 656) {
          // Only noted here; the stop comes after the loop, and a decided outcome takes precedence
          // over it.
          recusa656 = true;
        }
      }
    } catch (const std::exception& e) {
      AdicionaLog("erro ao enviando evento. " + chave + " - " + e.what());
      resultado = false;
    }
    if (decidido) return resultado;
    if (recusa656) {
      // another try within the hour would only be refused again
      AdicionaLog("consumo indevido no evento de ciência. nova tentativa somente após uma hora.");
      return false;
    }
  }
  // Reached after four undecided tries, with the result still false and SituacaoCiencia as the
  // caller left it.
  return resultado;
}

bool TConsultaDistribuicaoDFe::getDownloadNFe(std::string& stream, const std::string& chave) {
  AdicionaLog("");
  AdicionaLog("configurando dados para download do arquivo xml. chave nf-e. " + chave);
  if (!ChaveValida(chave)) return false;
  ConfiguraZUZa(NFeDownload);
  // The request's own result is not read here: finding this file in the download folder afterwards
  // is the sign that the service released the document.
  const std::string arquivo =
      CaminhoNaPasta(NFeDownload.Configuracoes().Arquivos().DownloadDFe().PathDownload,
                     NomeArquivoSeguro(chave) + "-nfe.xml");
  int tentativa = 1;
  while (tentativa <= 3) {
    AdicionaLog("VERIFICANDO LIBERAÇÃO DO DOWNLOAD PELA RECEITA FEDERAL.");
    AdicionaLog("");
    try {
      NFeDownload.DistribuicaoDFePorChaveNFe(SiglaUFParaCodigo(FContexto.UFEmpresa), CNPJ(), chave);
    } catch (const std::exception& e) {
      // A failed request ends the download at once; only a request that succeeded without
      // producing the file is repeated, up to three times. The counter goes up before it is
      // logged, so the first failure shows 2.
      ++tentativa;
      if (Inativo(e.what())) {
        AdicionaLog(" ");
        AdicionaLog("SEFAZ FORA DE OPERAÇÃO. TENTE NOVAMENTE MAIS TARDE.");
        AdicionaLog(" ");
      } else {
        AdicionaLog(std::string("erro. não foi possível fazer download do arquivo xml nf-e. ") +
                    e.what());
      }
      AdicionaLog("Chave: " + chave);
      AdicionaLog("tentativa download: " + std::to_string(tentativa));
      return false;
    }
    if (fs::exists(arquivo)) {
      std::string xml = LerArquivo(arquivo);
      // A file may exist and still not be the NF-e, so its document element is checked before
      // stream is filled. On failure the caller's stream stays as it was.
      if (!XmlDoDocumento(xml, {"nfeProc", "NFe"})) {
        AdicionaLog("erro. arquivo xml nf-e inválido. Chave: " + chave);
        return false;
      }
      AdicionaLog("download realizado com sucesso.");
      AdicionaLog("");
      stream = std::move(xml);
      return true;
    }
    ++tentativa;
    AdicionaLog("erro...");
    AdicionaLog("download não liberado, iniciando nova tentativa: " + std::to_string(tentativa));
    AdicionaLog("");
  }
  return false;
}

bool TConsultaDistribuicaoDFe::getDownloadCTe(std::string& stream, const std::string& chave) {
  // Set up first because PathDownload is filled by the set-up. This reads the configuration again
  // but does not touch the nsu of the loop in getConsultaCTe.
  ConfiguraZUZa(*FCTe);
  AdicionaLog("configurando dados para download do arquivo xml. chave ct-e. " + chave);
  if (!ChaveValida(chave)) return false;
  const std::string arquivo =
      CaminhoNaPasta(FCTe->PathDownload(), NomeArquivoSeguro(chave) + "-cte.xml");
  int tentativa = 1;
  try {
    while (tentativa <= 3) {
      AdicionaLog("COMUNICANDO COM A SEFAZ - AGUARDANDO RETORNO DA SEFAZ");
      // No request is made here: the file is the one that the distribution request saved in the
      // download folder. If it is absent, the checks run out and the method returns false.
      if (!fs::exists(arquivo)) {
        ++tentativa;
        continue;
      }
      AdicionaLog("tentativa download = " + std::to_string(tentativa));
      std::string xml = LerArquivo(arquivo);
      std::optional<int64_t> id = FDM.getTemDFe(chave);
      if (id) {
        // the hardened parser of the document layer (no DTD, entities or network)
        cte::TCTe doc;
        cte::TCTeR leitor(doc);
        // Arquivo takes the XML text itself, not a path.
        leitor.Leitor.Arquivo = xml;
        leitor.LerXml();
        const std::string empresa = CNPJ();
        // Gives "S" when the payer's CNPJ is the company's and "N" otherwise. If toma03 names the
        // recipient, doc.dest.CNPJCPF is what gets compared.
        auto tomador = [&](const std::string& cnpj) { return cnpj == empresa ? "S" : "N"; };
        std::string valor;
        switch (doc.ide.toma03.Toma) {
          case cte::TpcteTomador::tmRemetente:
            valor = tomador(doc.rem.CNPJCPF);
            break;
          case cte::TpcteTomador::tmExpedidor:
            valor = tomador(doc.exped.CNPJCPF);
            break;
          case cte::TpcteTomador::tmRecebedor:
            valor = tomador(doc.receb.CNPJCPF);
            break;
          case cte::TpcteTomador::tmDestinatario:
            valor = tomador(doc.dest.CNPJCPF);
            break;
          default:
            break;
        }
        // A payer who is none of the four parties comes in toma4 with a CNPJ of its own, and this
        // takes the place of what toma03 gave.
        if (doc.ide.toma4.toma == cte::TpcteTomador::tmOutros)
          valor = tomador(doc.ide.toma4.CNPJCPF);
        // If no payer was identified, the row keeps the "N" written by ResumoCTe.
        if (!valor.empty()) FDM.setTomadorCTe(*id, valor);
      }
      // Filled only after the XML was read without error; a parse failure goes to the handler
      // below, which returns false, so that XML is not stored.
      stream = std::move(xml);
      return true;
    }
    return false;
  } catch (const std::exception& e) {
    AdicionaLog(std::string("erro. não foi possível fazer download do arquivo xml ct-e. ") +
                e.what());
    AdicionaLog("Chave: " + chave);
    AdicionaLog("tentativa download: " + std::to_string(tentativa));
    return false;
  }
}

// Runs the whole query on a thread of its own, with a connection opened and closed there.
// progresso is captured by reference and must outlive the thread, and the caller must join or
// detach the thread returned, since destroying a joinable std::thread ends the program.
std::thread IniciarConsultaDFe(std::function<std::unique_ptr<TDBConnection>()> abrirConexao,
                               TProgressoDFe& progresso, TContextoConsultaDFe contexto,
                               QObject* contextoTela, std::function<void()> aoTerminar,
                               std::function<void(TConsultaDistribuicaoDFe&)> preparar) {
  // Cleared before the thread starts, not inside it, so a stop asked for right after this call
  // returns is not wiped out.
  progresso.ConsultaInterrompida = false;
  return std::thread([abrirConexao = std::move(abrirConexao), &progresso,
                      contexto = std::move(contexto), contextoTela,
                      aoTerminar = std::move(aoTerminar), preparar = std::move(preparar)]() {
    try {
      // Inside the try because an exception leaving a thread's function ends the program; a
      // connection that cannot be opened is thus reported like other failures.
      std::unique_ptr<TDBConnection> conexao = abrirConexao();
      TdmDFe dm(*conexao, contexto.IdEmpresa);
      TConsultaDistribuicaoDFe run(dm, progresso, contexto);
      if (preparar) preparar(run);
      run.Executar();
    } catch (const std::exception& e) {
      progresso.AdicionaLog("");
      progresso.AdicionaLog(std::string("erro. ") + e.what());
      progresso.Falha(e.what());
    }
    // By now the run, its data module and the connection are destroyed. aoTerminar runs in the
    // thread of contextoTela while this one blocks, so that thread must be processing events; it
    // must not join this thread before aoTerminar has returned, or each would wait for the other.
    if (aoTerminar)
      QMetaObject::invokeMethod(contextoTela, aoTerminar, Qt::BlockingQueuedConnection);
  });
}
