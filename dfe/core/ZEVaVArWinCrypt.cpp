/*
 * Loads a certificate from PKCS#12 data, a system store or a PKCS#11 token, reads its details, and
 * hashes, signs and verifies with it through OpenSSL. AbrirStore fills FpStore, a loading method
 * picks FpCertContext from a store, and PreencherDadosCertificado reads the details; for a token
 * certificate still without a key it goes on to DefinirPIN, which replaces the context with one
 * that has the key. CalcHash and ValidarHash work on that context. Tables shared by the whole
 * process, under one mutex, record which PINs were accepted or refused, so DescarregarCertificado
 * must run to give back the hold on a token login.
 */
#include "dfe/core/ZEVaVArWinCrypt.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/crypto/OpenSSLUtil.h"
#include "platform/crypto/TokenPKCS11.h"
#include "platform/crypto/XmlDSig.h"

namespace {

// Codes the store services answer with, as the messages show them.
constexpr unsigned kCryptENoKeyProperty = 0x8009200B;
constexpr unsigned kNteBadAlgid = 0x80090008;

// Eight upper-case hexadecimal digits without prefix: 0x80090008 gives 80090008. Some callers put
// a $ in front.
std::string Codigo(unsigned c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", c);
  return buf;
}

// Replaces the OpenSSL short names that differ from those wanted in the text, such as ST, which
// becomes S. An unknown type gives an empty string and not OpenSSL's UNDEF, which tells NomeX500
// to write the numeric OID.
std::string NomeCurto(int nid) {
  switch (nid) {
    case NID_stateOrProvinceName:
      return "S";
    case NID_pkcs9_emailAddress:
      return "E";
    case NID_serialNumber:
      return "SERIALNUMBER";
    case NID_localityName:
      return "L";
    case NID_undef:
      return "";
    default:
      break;
  }
  const char* sn = OBJ_nid2sn(nid);
  return sn != nullptr ? sn : "";
}

// X.500 text: short names, pairs separated by a comma and a blank, values quoted where needed.
std::string NomeX500(X509_NAME* nome) {
  std::string out;
  // Entries keep the order they have in the certificate; they are not reversed.
  for (int i = 0; i < X509_NAME_entry_count(nome); ++i) {
    X509_NAME_ENTRY* e = X509_NAME_get_entry(nome, i);
    ASN1_OBJECT* obj = X509_NAME_ENTRY_get_object(e);
    std::string chave = NomeCurto(OBJ_obj2nid(obj));
    if (chave.empty()) {
      char buf[128];
      // The final 1 asks for the dotted number even when OpenSSL knows a name, giving for example
      // OID.1.2.3.4.
      OBJ_obj2txt(buf, sizeof buf, obj, 1);
      chave = std::string("OID.") + buf;
    }
    unsigned char* utf8 = nullptr;
    // A negative length means the conversion failed: the value becomes empty, and the free below
    // accepts the pointer that is still null.
    int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    std::string v = n > 0 ? std::string(reinterpret_cast<char*>(utf8), static_cast<size_t>(n)) : "";
    OPENSSL_free(utf8);
    bool aspas = v.find_first_of(",+=\"\n<>#;") != std::string::npos ||
                 (!v.empty() && (v.front() == ' ' || v.back() == ' '));
    if (aspas) {
      std::string q = "\"";
      // A quote inside the value is doubled and the whole is put in quotes: A "B" becomes "A
      // ""B""".
      for (char c : v) q += c == '"' ? std::string("\"\"") : std::string(1, c);
      v = q + "\"";
    }
    if (!out.empty()) out += ", ";
    out += chave + "=" + v;
  }
  return out;
}

// Trims blanks and control characters at both ends. The cast to unsigned matters: accented UTF-8
// bytes would be negative as plain char and would be cut as if they were blanks.
std::string Aparado(const std::string& v) {
  size_t a = 0, b = v.size();
  while (a < b && static_cast<unsigned char>(v[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(v[b - 1]) <= ' ') --b;
  return v.substr(a, b - a);
}

// The value of the subject-alternative-name entry of the other-name kind with that OID.
std::string OutroNome(X509* cert, const char* oid) {
  // The decoded list belongs to this function and is freed before the last return; a null list, as
  // for a certificate without the extension, gives an empty string.
  GENERAL_NAMES* nomes =
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (nomes == nullptr) return {};
  std::string out;
  // Ends at the first entry that gives some text; a matching entry that is blank after trimming
  // does not stop the search.
  for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && out.empty(); ++i) {
    GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
    if (g->type != GEN_OTHERNAME) continue;
    char buf[64];
    OBJ_obj2txt(buf, sizeof buf, g->d.otherName->type_id, 1);
    if (std::string(buf) != oid) continue;
    ASN1_TYPE* v = g->d.otherName->value;
    if (v == nullptr) continue;
    // The types listed are read as raw bytes. An entry of another type is passed over.
    if (v->type == V_ASN1_OCTET_STRING || v->type == V_ASN1_UTF8STRING ||
        v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_IA5STRING) {
      const ASN1_STRING* s = v->value.asn1_string;
      std::string bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                        static_cast<size_t>(ASN1_STRING_length(s)));
      // Text after a zero byte is dropped, so padding of that kind does not reach the caller.
      size_t zero = bytes.find('\0');
      if (zero != std::string::npos) bytes.resize(zero);
      out = Aparado(bytes);
    }
  }
  GENERAL_NAMES_free(nomes);
  return out;
}

// A null result stands for an algorithm that is not available; IniciarDigest turns it into the
// error message.
const EVP_MD* AlgoritmoDoDigest(TSSLDgst d) {
  switch (d) {
    case TSSLDgst::dgstMD2:
      return nullptr;  // no provider here has MD2
    case TSSLDgst::dgstMD4:
      return EVP_get_digestbyname("md4");
    case TSSLDgst::dgstMD5:
      return EVP_md5();
    case TSSLDgst::dgstSHA:
    case TSSLDgst::dgstSHA1:
      return EVP_sha1();
    case TSSLDgst::dgstSHA256:
      return EVP_sha256();
    case TSSLDgst::dgstSHA512:
      return EVP_sha512();
    case TSSLDgst::dgstRMD160:
      break;
  }
  return nullptr;
}

// The store's provider has no RIPEMD-160.
void RecusarRMD160(TSSLDgst Digest, const std::string& classe) {
  if (Digest == TSSLDgst::dgstRMD160)
    throw EZEVaVArException("Digest " + TSSLDgstToStr(Digest) + " não suportado em " + classe);
}

// A digest context ready to be fed; raises what the provider says of an algorithm it lacks.
EVP_MD_CTXPtr IniciarDigest(TSSLDgst Digest) {
  const EVP_MD* md = AlgoritmoDoDigest(Digest);
  EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
  // Both cases are needed: an algorithm may have no entry at all, or be known by name and still be
  // refused when the context is initialised.
  if (md == nullptr || EVP_DigestInit(ctx.get(), md) != 1) {
    // OpenSSL keeps its errors in a queue per thread; emptying it stops a later call from finding
    // this one.
    ERR_clear_error();
    throw EZEVaVArException("O Provedor de Criptografia não suporta o algoritmo: " +
                            TSSLDgstToStr(Digest) + " , erro: $" + Codigo(kNteBadAlgid));
  }
  return ctx;
}

// Token certificates whose PIN this process presented, with the number of loaded back ends
// holding their key: the PIN is presented once, and the login ends when the last one unloads.
std::mutex g_pinsMutex;
// Keyed by serial number. An entry exists while its count is at least 1, so presence alone means
// that the PIN was accepted.
std::map<std::string, int> g_pinsDefinidos;

// Tells DefinirPIN whether the key can be asked for without presenting the PIN again.
bool PinDefinido(const std::string& serie) {
  std::lock_guard<std::mutex> lock(g_pinsMutex);
  return g_pinsDefinidos.count(serie) != 0;
}

// Must be matched by one SoltarPin with the same serial; the back end remembers it in FpSeriePin
// for that purpose.
void ContarPin(const std::string& serie) {
  std::lock_guard<std::mutex> lock(g_pinsMutex);
  ++g_pinsDefinidos[serie];
}

// True when this was the last holder: the login may end.
bool SoltarPin(const std::string& serie) {
  std::lock_guard<std::mutex> lock(g_pinsMutex);
  auto it = g_pinsDefinidos.find(serie);
  // With two holders the first release takes the count from 2 to 1 and returns false; the second
  // reaches 0, removes the entry and returns true. An unknown serial returns false.
  if (it == g_pinsDefinidos.end() || --it->second > 0) return false;
  g_pinsDefinidos.erase(it);
  return true;
}

// The PIN a token refused, per certificate, as a digest (kept in memory only): the configuration
// gives the same PIN at every set-up, and presenting it again would block the card.
std::map<std::string, std::string> g_pinsRecusados;

// The zero byte between the parts keeps pairs apart: serial 12 with PIN 34 and serial 123 with PIN
// 4 would otherwise give the same digest. Takes no lock, so the functions that hold the mutex may
// call it.
std::string DigestDoPin(const std::string& serie, const std::string& pin) {
  std::string d;
  CalcularDigest(THashDSig::SHA256, serie + '\0' + pin, d);
  return d;
}

// True for exactly the PIN last refused for this serial; a different PIN is let through to the
// card.
bool PinRecusado(const std::string& serie, const std::string& pin) {
  std::lock_guard<std::mutex> lock(g_pinsMutex);
  auto it = g_pinsRecusados.find(serie);
  return it != g_pinsRecusados.end() && it->second == DigestDoPin(serie, pin);
}

// Keeps one refused PIN per certificate, the latest. With recusado false the entry is removed, so
// an accepted PIN ends an earlier refusal.
void RecusarPin(const std::string& serie, const std::string& pin, bool recusado) {
  std::lock_guard<std::mutex> lock(g_pinsMutex);
  if (recusado)
    g_pinsRecusados[serie] = DigestDoPin(serie, pin);
  else
    g_pinsRecusados.erase(serie);
}

// The smart-card store: the certificates of the tokens the PKCS#11 module shows.
std::unique_ptr<TCertStore> StoreDoToken() {
  std::vector<TCertContextPtr> certs;
  unsigned long codigo = 0;
  // The code is shown just for results without a message of their own; the two cases with a known
  // cause name the module in use instead.
  switch (pkcs11::ListarCertificados(certs, codigo)) {
    case TResultadoToken::Ok:
      break;
    case TResultadoToken::ModuloIndisponivel:
      throw EZEVaVArException("Módulo PKCS#11 de token ou cartão não encontrado ou inválido: " +
                              pkcs11::Modulo());
    case TResultadoToken::SemToken:
      throw EZEVaVArException("Nenhum token ou cartão inteligente encontrado. Módulo PKCS#11: " +
                              pkcs11::Modulo());
    default:
      throw EZEVaVArException("Falha ao ler os certificados do token ou cartão. Erro: " +
                              Codigo(static_cast<unsigned>(codigo)));
  }
  std::unique_ptr<TCertStore> store = TCertStore::Memoria();
  // Moves the certificates into a store in memory, so that the rest of the class handles a token
  // like any other store.
  for (auto& c : certs) store->Adicionar(std::move(c));
  return store;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void PFXDataToCertContextWinApi(const std::string& AData, const std::string& APass,
                                std::unique_ptr<TCertStore>& AStore, TCertContextPtr& AContext) {
  // The format and the password are checked before the import so that each gets its own message.
  // AStore and AContext are assigned at the very end: when this raises, the caller's store and
  // context are as they were.
  if (!EhPKCS12(AData))
    throw EZEVaVArException("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
  if (!SenhaPKCS12Confere(AData, APass))
    throw EZEVaVArException("PFXDataToCertContextWinApi: Senha informada está errada");
  std::unique_ptr<TCertStore> store = TCertStore::ImportarPFX(AData, APass);
  if (!store)
    throw EZEVaVArException("PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: " +
                            Codigo(0x80092002));
  TCertContextPtr ctx;
  // Takes the first certificate that has a private key, passing over chain certificates that came
  // in the same file.
  for (const auto& c : store->Certificados())
    if (c->Chave) {
      ctx = c;
      break;
    }
  if (!ctx)
    throw EZEVaVArException(
        "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
  AStore = std::move(store);
  AContext = std::move(ctx);
}

std::string ExportCertStoreToPFXData(const TCertContext& AContext, const std::string& APass) {
  // Two conditions: the key must be loaded, and it must be marked as exportable.
  if (!AContext.Chave || !AContext.ChaveExportavel)
    throw EZEVaVArExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
  std::unique_ptr<TCertStore> store = TCertStore::Memoria();
  // Works on copies, because the temporary store owns what is added to it and destroys it on
  // return, while AContext stays in use.
  store->Adicionar(CriarCertContext(DuplicarX509(AContext.Certificado.get()),
                                    DuplicarChave(AContext.Chave.get()), {}, true));
  // chain certificates go after the certificate itself
  for (const auto& c : AContext.Cadeia)
    store->Adicionar(CriarCertContext(DuplicarX509(c.get()), nullptr, {}, false));
  TCertStore::TErroExportacao erro;
  std::string pfx = store->ExportarPFX(APass, erro);
  // Looked at before the general failure, since an empty password has its own message and would
  // otherwise be reported as an export error.
  if (erro == TCertStore::TErroExportacao::SenhaVazia)
    throw EZEVaVArException(
        "ExportCertStoreToPFXData: Senha não informada, a Chave Privada não é exportada sem senha");
  if (pfx.empty())
    throw EZEVaVArException("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: " +
                            Codigo(0x80090020));
  return pfx;
}

void GetProviderInfo(const TCertContext& AContext, int& ProviderType, std::string& ContainerName,
                     std::string& ProviderName) {
  // An empty container name is taken as no provider information; the three outputs are then left
  // untouched.
  if (AContext.Container.empty())
    throw EZEVaVArException("GetProviderInfo: Erro obtendo CERT_KEY_PROV_INFO_PROP_ID");
  ProviderType = AContext.TipoProvedor;
  ContainerName = AContext.Container;
  ProviderName = AContext.Provedor;
}

// Fills ADados from the certificate alone, without asking a token for anything. With DetectarTipo
// false, as for lists and public certificates, Tipo stays as Clear leaves it.
void PreencherDadosDoContexto(const TCertContext& AContext, TDadosCertificado& ADados,
                              bool DetectarTipo) {
  X509* cert = AContext.Certificado.get();
  ADados.Clear();
  // a token certificate is A3 before its PIN gives the key
  if (DetectarTipo && (AContext.Chave || AContext.ChaveEmHardware))
    ADados.Tipo =
        AContext.ChaveEmHardware ? TSSLTipoCertificado::tpcA3 : TSSLTipoCertificado::tpcA1;
  ADados.NumeroSerie = AContext.NumeroSerie();
  ADados.ThumbPrint = ThumbprintSHA1(cert);
  // Has to come before the test of CNPJ: the alternative names are searched only if that field is
  // still empty once the subject is set.
  ADados.SetSubjectName(NomeX500(X509_get_subject_name(cert)));
  if (ADados.CNPJ.empty()) {
    // This ICP-Brasil entry holds the company's CNPJ; at most its first 14 characters are kept.
    std::string cnpj = OutroNome(cert, "2.16.76.1.3.3").substr(0, 14);
    if (cnpj.empty()) {
      std::string titular = OutroNome(cert, "2.16.76.1.3.1");
      // The entry for the holder begins with an eight-digit birth date followed by the 11 digits
      // of the CPF. So 0101198012345678901 gives 12345678901, which is stored in the CNPJ field.
      // Text of eight characters or fewer gives nothing.
      if (titular.size() > 8) cnpj = titular.substr(8, 11);
    }
    ADados.CNPJ = cnpj;
  }
  ADados.DataVenc = DataDoAsn1(X509_get0_notAfter(cert));
  ADados.SetIssuerName(NomeX500(X509_get_issuer_name(cert)));
  ADados.DERBase64 = Base64Codificar(DERDoCertificado(cert));
}

// ---------------------------------------------------------------------------------------------

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { Clear(); }

// Gives back the PIN hold and the token login even when nobody unloaded the certificate.
TDFeWinCrypt::~TDFeWinCrypt() { TDFeWinCrypt::DescarregarCertificado(); }

void TDFeWinCrypt::AbrirStore() {
  // An open store is kept until it is unloaded, so a change of location or store name has no
  // effect before DescarregarCertificado.
  if (FpStore) return;
  if (FpDFeSSL.StoreLocation() == TSSLStoreLocation::slSmartCard) {
    FpStore = StoreDoToken();
    return;
  }
  // Smart cards were dealt with above; a location other than the local machine falls back to the
  // current user.
  TLocalStore local = FpDFeSSL.StoreLocation() == TSSLStoreLocation::slLocalMachine
                          ? TLocalStore::LocalMachine
                          : TLocalStore::CurrentUser;
  std::string senha = FpDFeSSL.Senha();
  FpStore = TCertStore::AbrirSistema(local, FpDFeSSL.StoreName(), senha);
  // The local copy of the password is wiped as soon as the store has been opened.
  LimparSegredo(senha);
  if (!FpStore)
    throw EZEVaVArException(
        "TDFeWinCrypt. Erro ao abrir StoreName: " + FpDFeSSL.StoreName() +
        " Location: " + std::to_string(static_cast<int>(FpDFeSSL.StoreLocation())));
}

// The pointer still belongs to this object and ends with the loaded certificate, so callers must
// not free it or keep it after an unload.
void* TDFeWinCrypt::GetCertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return FpCertContext.get();
}

std::string TDFeWinCrypt::GetCertPFXData() {
  // The result is kept until the certificate is unloaded. PFX data given in the configuration is
  // returned as it is; without it the loaded certificate is exported under the configured
  // password.
  if (FpPFXData.empty()) {
    CarregarCertificadoSeNecessario();
    if (!FpDFeSSL.DadosPFX().empty()) {
      FpPFXData = FpDFeSSL.DadosPFX();
    } else {
      std::string senha = FpDFeSSL.Senha();
      try {
        FpPFXData = ExportCertStoreToPFXData(*FpCertContext, senha);
      } catch (...) {
        // The wipe is repeated here because an export that raises would skip the one after the
        // block.
        LimparSegredo(senha);
        throw;
      }
      LimparSegredo(senha);
    }
  }
  return FpPFXData;
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
  AbrirStore();
  std::string senha = FpDFeSSL.Senha();
  std::unique_ptr<TCertStore> store;
  TCertContextPtr ctx;
  try {
    PFXDataToCertContextWinApi(FpDFeSSL.DadosPFX(), senha, store, ctx);
  } catch (...) {
    LimparSegredo(senha);
    throw;
  }
  LimparSegredo(senha);
  // Reached only when the import worked, so a bad file or password leaves the current context in
  // place. From here on FpStore holds the contents of the PFX and no longer the system store.
  FpStore = std::move(store);
  FpCertContext = std::move(ctx);
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  AbrirStore();
  for (const auto& c : FpStore->Certificados())
    if (c->NumeroSerie() == FpDFeSSL.NumeroSerie()) {
      FpCertContext = c;
      return;
    }
  throw EZEVaVArException("Certificado Série: \"" + FpDFeSSL.NumeroSerie() + "\", não encontrado!");
}

void TDFeWinCrypt::PreencherDadosCertificado() {
  if (!FpCertContext) throw EZEVaVArException("Certificado Digital não Carregado!");
  // Goes first because it sets Tipo, tested next, and NumeroSerie, under which DefinirPIN records
  // the PIN.
  PreencherDadosDoContexto(*FpCertContext, FpDadosCertificado, true);
  if (FpDadosCertificado.Tipo == TSSLTipoCertificado::tpcA3 && !FpCertContext->Chave &&
      pkcs11::DoToken(*FpCertContext))
    DefinirPIN();
  // Not reached when DefinirPIN raises. A token without a PIN does get here: its details count as
  // read although there is no key yet.
  FpCertificadoLido = true;
}

// Obtains the key of a token certificate while presenting a PIN as seldom as possible. An accepted
// PIN is not sent again while a back end holds it, and one already refused is answered from
// memory. No card or no key is no error here; the context stays without a key and CalcHash raises
// when a signature is wanted.
void TDFeWinCrypt::DefinirPIN() {
  const std::string serie = FpDadosCertificado.NumeroSerie;
  const bool jaDefinido = PinDefinido(serie);
  // With the login already made, an empty PIN is passed, which also keeps the record of refusals
  // below from changing.
  std::string pin = jaDefinido ? std::string() : FpDFeSSL.Senha();
  EVP_PKEYPtr chave;
  unsigned long codigo = 0;
  const bool apresentou = !pin.empty();
  // A PIN known to be refused becomes PinErrado here without reaching the card, so it uses up none
  // of the attempts left.
  TResultadoToken r = apresentou && PinRecusado(serie, pin)
                          ? TResultadoToken::PinErrado
                          : pkcs11::ChavePrivada(*FpCertContext, pin, chave, codigo);
  // These two results alone say something about the PIN; a missing card or a module error must not
  // mark it as wrong or clear an earlier refusal.
  if (apresentou && (r == TResultadoToken::Ok || r == TResultadoToken::PinErrado))
    RecusarPin(serie, pin, r == TResultadoToken::PinErrado);
  // Done before the switch, so the copy is wiped on the returns and raises as well.
  LimparSegredo(pin);
  std::string erro;
  switch (r) {
    case TResultadoToken::Ok:
      break;
    case TResultadoToken::SemToken:  // a card taken out: signing says so later
    case TResultadoToken::SemChave:  // no PIN given yet, or a certificate without key
      return;
    case TResultadoToken::PinErrado:
      erro = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";
      break;
    case TResultadoToken::PinBloqueado:
      erro =
          "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN "
          "foi atingido";
      break;
    default:
      erro = "Falha ao Definir PIN do Certificado. Erro: " + Codigo(static_cast<unsigned>(codigo));
      break;
  }
  if (!erro.empty()) {
    // a wrong PIN is not presented again: repeated attempts would block the card
    FpDFeSSL.SetSenha("");
    throw EZEVaVArException(erro);
  }
  // Builds a new context instead of adding the key to the present one, which the store may share;
  // the certificate is duplicated because the new context owns its own.
  TCertContextPtr comChave =
      CriarCertContext(DuplicarX509(FpCertContext->Certificado.get()), std::move(chave), {}, false);
  // Without these fields the new context would no longer pass for a token certificate: Tipo would
  // be read as A1, and the device needed for the logout would be lost.
  comChave->ChaveEmHardware = true;
  comChave->Dispositivo = FpCertContext->Dispositivo;
  comChave->Provedor = FpCertContext->Provedor;
  comChave->TipoProvedor = FpCertContext->TipoProvedor;
  FpCertContext = std::move(comChave);
  // Counted only once the key is in place; FpSeriePin makes DescarregarCertificado give back
  // exactly this one hold.
  ContarPin(serie);
  FpSeriePin = serie;
}

std::string TDFeWinCrypt::Versao() { return "crypt32.dll " + VersaoCertStore(); }

// With Assina true the result is the signature over the digest, otherwise the digest itself, both
// as raw bytes. The stream goes through in blocks, so its size does not decide the memory used.
std::string TDFeWinCrypt::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  RecusarRMD160(Digest, NomeClasse());
  EVP_PKEY* chave = nullptr;
  if (Assina) {
    CarregarCertificadoSeNecessario();
    if (!FpCertContext)
      throw EZEVaVArException("Certificado não pode ser carregado po MS CryptoAPI");
    // Separates a token whose PIN step ended without a key from a certificate that has none,
    // because the user can put the first right.
    if (!FpCertContext->Chave && FpCertContext->ChaveEmHardware)
      throw EZEVaVArException(
          "Chave privada do Certificado A3 não disponível: informe o PIN e verifique se o token "
          "ou cartão está conectado");
    if (!FpCertContext->Chave)
      throw EZEVaVArException("Falha em obter Provedor de Criptografia do Certificado. Erro: " +
                              Codigo(kCryptENoKeyProperty) + " , erro: $" +
                              Codigo(kCryptENoKeyProperty));
    // Borrowed from FpCertContext, which must stay loaded until the signature is done.
    chave = FpCertContext->Chave.get();
  }
  EVP_MD_CTXPtr ctx = IniciarDigest(Digest);
  LerBlocos(AStream, [&](const char* p, size_t n) { EVP_DigestUpdate(ctx.get(), p, n); });
  if (Assina) {
    std::string sig;
    if (!AssinarFinal(ctx.get(), chave, sig)) {
      ERR_clear_error();
      throw EZEVaVArException("CryptSignHash , erro: $" + Codigo(0x80090006));
    }
    return sig;
  }
  return DigestFinal(ctx.get());
}

bool TDFeWinCrypt::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                               bool Assinado) {
  RecusarRMD160(Digest, NomeClasse());
  // Loads only when there is no context at all, so a certificate set by CarregarCertificadoPublico
  // is used as it is; checking a signature needs no private key.
  if (Assinado && !FpCertContext) CarregarCertificado();
  EVP_MD_CTXPtr ctx = IniciarDigest(Digest);
  LerBlocos(AStream, [&](const char* p, size_t n) { EVP_DigestUpdate(ctx.get(), p, n); });
  if (Assinado) return VerificarFinal(ctx.get(), FpCertContext->Certificado.get(), Hash);
  // Without Assinado, Hash must be the raw digest bytes, the form CalcHash returns, and not
  // hexadecimal or Base64 text.
  return Hash == DigestFinal(ctx.get());
}

void TDFeWinCrypt::DescarregarCertificado() {
  if (!FpSeriePin.empty()) {
    // SoltarPin comes first in the condition so that the count drops in any case. The logout needs
    // the context, so it must happen before the reset below.
    if (SoltarPin(FpSeriePin) && FpCertContext) pkcs11::Sair(*FpCertContext);
    // Clearing the serial makes a second unload harmless, such as the one from the destructor; the
    // hold would otherwise be given back twice.
    FpSeriePin.clear();
  }
  FpCertContext.reset();
  FpStore.reset();
  LimparSegredo(FpPFXData);
  TDFeSSLCryptClass::DescarregarCertificado();
}

std::string TDFeWinCrypt::SelecionarCertificado() {
  // Drops an open store first, so that the choice is made from the store configured now and not
  // from an earlier one or a PFX.
  DescarregarCertificado();
  AbrirStore();
  std::string serie;
  if (TCertContextPtr c = FpStore->Selecionar("Selecione um Certificado",
                                              "Selecione o Certificado que deseja utilizar:"))
    serie = c->NumeroSerie();
  // The serial was copied as text, so the store can go; the chosen certificate is then loaded
  // afresh by number. If the user cancels, nothing is loaded and the result is empty.
  DescarregarCertificado();
  if (!serie.empty()) {
    FpDFeSSL.SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

void TDFeWinCrypt::LerCertificadosStore() {
  FpListaCertificados.Clear();
  // Remembers whether the store was opened just for this list; one that was already open belongs
  // to a loaded certificate and must stay. If that came from a PFX, the list shows the contents of
  // the PFX.
  bool abriu = !FpStore;
  AbrirStore();
  for (const auto& c : FpStore->Certificados())
    PreencherDadosDoContexto(*c, FpListaCertificados.New(), false);
  if (abriu) FpStore.reset();
}

// Loads a certificate without a key, enough for ValidarHash but not for signing. Returns false for
// bad Base64, for bytes that are no certificate and for an empty subject; the certificate loaded
// before is gone in each of these cases.
bool TDFeWinCrypt::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  std::string der;
  if (!Base64Decodificar(DadosX509Base64, der)) return false;
  X509Ptr cert = CertificadoDoDER(der);
  if (!cert) return false;
  FpCertContext = CriarCertContext(std::move(cert), nullptr, {}, false);
  PreencherDadosDoContexto(*FpCertContext, FpDadosCertificado, false);
  return !FpDadosCertificado.SubjectName().empty();
}
