/*
 * Holds a component's settings in five parts under one TConfiguracoes root, moves them to and from
 * an INI file, and keeps the owner's TDFeSSL facade in step with them. The root creates the parts
 * on first access and hands them its section name and secret key. Connection, proxy and
 * certificate setters store a value and pass it on to the facade when an owner exists; reading the
 * INI goes through the same setters. The service address table comes from a shared built-in copy
 * or from a replacement file that is checked before it is taken. GetPath turns the folder switches
 * into the directory where a document is saved.
 */
#include "dfe/core/ZEVaVArConfiguracoes.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "dfe/core/PastasDoLote.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArRecursos.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/internal/ZEVaVArSegredo.h"
#include "dfe/core/internal/ZEVaVArTexto.h"

using namespace zevavar_interno;

namespace {

// Folds only A to Z and leaves other bytes as they are, so UTF-8 sequences survive and the locale
// has no say. The section index is built and searched with this same function; both sides must
// keep using one folding or lookups miss.
std::string MinusculasAscii(std::string_view v) {
  std::string r(v);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Section shared by all components that use the same file. Settings of one component go to the
// section SessaoIni() names.
constexpr const char* kSessaoDFe = "DFe";
constexpr const char* kSessaoProxy = "Proxy";

// Ordinals read from a file: a value outside the enumeration keeps the current one.
template <typename E>
E LerOrdinal(const TIniFile& ini, const std::string& sessao, const std::string& chave, E atual,
             int ultimo) {
  // The current ordinal is the default, so an absent key changes nothing. The test is made on 64
  // bits before the cast: with ultimo 3, a 4 or a 4294967296 in the file keeps atual instead of
  // wrapping into the range.
  int64_t v = ini.ReadInteger(sessao, chave, static_cast<int64_t>(atual));
  if (v < 0 || v > ultimo) return atual;
  return static_cast<E>(v);
}

template <typename E>
int64_t Ordinal(E e) {
  return static_cast<int64_t>(e);
}

// One-time key of a password held in memory: the time of day as hhnnsszzz.
std::string ChaveDoMomento() {
  using namespace std::chrono;
  auto agora = system_clock::now();
  std::time_t t = system_clock::to_time_t(agora);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Milliseconds come from the epoch count because std::tm stops at seconds. At 14:05:09 and 42 ms
  // the key is "140509042", nine digits that fit the buffer with their terminator.
  int ms = static_cast<int>(duration_cast<milliseconds>(agora.time_since_epoch()).count() % 1000);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

// Null when the settings stand alone, without a component. The setters then only store the value,
// and nothing in these settings forwards it to a facade later.
TDFeSSL* SSLDe(TConfiguracoes* c) {
  if (!c || !c->Owner()) return nullptr;
  return &c->Owner()->SSL();
}

// The three back ends each preset stands for; any other combination is libCustom.
struct TPresetSSL {
  TSSLLib Lib;
  TSSLCryptLib Crypt;
  TSSLHttpLib Http;
  TSSLXmlSignLib XmlSign;
};
// No two rows hold the same three back ends (the two Capicom rows differ in the HTTP one), so a
// combination leads to one preset at most. Keep it so when adding a row, because AtualizarSSLLib
// takes the first match.
constexpr TPresetSSL kPresetsSSL[] = {
    {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
    {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL,
     TSSLXmlSignLib::xsLibXml2},
    {TSSLLib::libCapicom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet,
     TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libCapicomDelphiSoap, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy,
     TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp,
     TSSLXmlSignLib::xsLibXml2},
};

}  // namespace

// =============================================================================================
// TGeralConf

TGeralConf::TGeralConf(TConfiguracoes* AOwner) : fpConfiguracoes(AOwner) {}

// The facade is asked first: if it raises, the field and the preset keep their old values and
// still describe what is in use. The two setters below follow the same order, and SetSSLLib relies
// on it when it has to recover.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib AValue) {
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetSSLCryptLib(AValue);
  FSSLCryptLib = AValue;
  AtualizarSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib AValue) {
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetSSLHttpLib(AValue);
  FSSLHttpLib = AValue;
  AtualizarSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetSSLXmlSignLib(AValue);
  FSSLXmlSignLib = AValue;
  AtualizarSSLLib();
}

// Applies a preset by setting its three back ends in turn. libWinCrypt, for example, sets
// cryWinCrypt, httpWinHttp and xsLibXml2. The flag keeps the three setters from working out a
// preset from the half-changed combinations in between.
void TGeralConf::SetSSLLib(TSSLLib AValue) {
  FAtualizandoSSLLib = true;
  try {
    // libCustom has no row: it keeps the three choices as they are
    for (const auto& p : kPresetsSSL)
      if (p.Lib == AValue) {
        SetSSLCryptLib(p.Crypt);
        SetSSLHttpLib(p.Http);
        SetSSLXmlSignLib(p.XmlSign);
        break;
      }
  } catch (...) {
    // a back end the facade refuses leaves the preset to what the three choices now are
    FAtualizandoSSLLib = false;
    // The flag has to be down by now, since AtualizarSSLLib returns at once while it is up. If the
    // signature back end was accepted for neither the old nor the new preset, the row search
    // decides; a mixed trio ends as libCustom.
    AtualizarSSLLib();
    throw;
  }
  FAtualizandoSSLLib = false;
  FSSLLib = AValue;
}

// Derives the preset from the three choices. With cryOpenSSL, httpOpenSSL and xsLibXml2 it is
// libOpenSSL; changing only the HTTP one to httpWinHttp matches no row and gives libCustom.
void TGeralConf::AtualizarSSLLib() {
  if (FAtualizandoSSLLib) return;
  for (const auto& p : kPresetsSSL)
    if (FSSLCryptLib == p.Crypt && FSSLHttpLib == p.Http && FSSLXmlSignLib == p.XmlSign) {
      FSSLLib = p.Lib;
      return;
    }
  FSSLLib = TSSLLib::libCustom;
}

// Expects the converter to give a numeric text, as std::stoi raises on anything else. The result
// is that code, not the enumeration ordinal GravarIni stores.
int TGeralConf::FormaEmissaoCodigo() const {
  return std::stoi(TipoEmissaoParaCodigo(FFormaEmissao));
}

// A format with none of these markers would print the same text for every alert, so the default is
// returned in its place. The stored text is not changed, and GravarIni writes it as it was set.
std::string TGeralConf::FormatoAlerta() const {
  for (const char* marcador : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (FFormatoAlerta.find(marcador) != std::string::npos) return FFormatoAlerta;
  return FormatoAlertaPadrao;
}

// The three back ends go through the setters, so this component's own facade follows them and
// FSSLLib is worked out again instead of copied. They come first: if the facade refuses one, the
// options below are left untouched.
void TGeralConf::Assign(const TGeralConf& Source) {
  SetSSLCryptLib(Source.SSLCryptLib());
  SetSSLHttpLib(Source.SSLHttpLib());
  SetSSLXmlSignLib(Source.SSLXmlSignLib());
  SetFormaEmissao(Source.FormaEmissao());
  FSalvar = Source.FSalvar;
  FExibirErroSchema = Source.FExibirErroSchema;
  FFormatoAlerta = Source.FFormatoAlerta;
  FRetirarAcentos = Source.FRetirarAcentos;
  FRetirarEspacos = Source.FRetirarEspacos;
  FIdentarXML = Source.FIdentarXML;
  FValidarDigest = Source.FValidarDigest;
}

// Enumerations are stored as ordinals, so reordering their members would change the meaning of
// files already written. The preset itself is not stored, because LerIni rebuilds it from the
// three back ends.
void TGeralConf::GravarIni(TIniFile& AIni) const {
  AIni.WriteInteger(kSessaoDFe, "SSLCryptLib", Ordinal(FSSLCryptLib));
  AIni.WriteInteger(kSessaoDFe, "SSLHttpLib", Ordinal(FSSLHttpLib));
  AIni.WriteInteger(kSessaoDFe, "SSLXmlSignLib", Ordinal(FSSLXmlSignLib));
  const std::string& s = fpConfiguracoes->SessaoIni();
  // With no section of its own, a component writes just the shared back ends.
  if (s.empty()) return;
  AIni.WriteInteger(s, "FormaEmissao", Ordinal(FFormaEmissao));
  AIni.WriteBool(s, "SalvarGer", FSalvar);
  AIni.WriteBool(s, "ExibirErroSchema", FExibirErroSchema);
  AIni.WriteString(s, "FormatoAlerta", FFormatoAlerta);
  AIni.WriteBool(s, "RetirarAcentos", FRetirarAcentos);
  AIni.WriteBool(s, "RetirarEspacos", FRetirarEspacos);
  AIni.WriteBool(s, "IdentarXML", FIdentarXML);
  AIni.WriteBool(s, "ValidarDigest", FValidarDigest);
}

// The current value is the default of each key, so a partial file changes only what it names. The
// last argument of LerOrdinal is the highest ordinal accepted: an enumeration member added beyond
// it would be written by GravarIni and ignored here.
void TGeralConf::LerIni(const TIniFile& AIni) {
  SetSSLCryptLib(LerOrdinal(AIni, kSessaoDFe, "SSLCryptLib", FSSLCryptLib, 3));
  SetSSLHttpLib(LerOrdinal(AIni, kSessaoDFe, "SSLHttpLib", FSSLHttpLib, 4));
  SetSSLXmlSignLib(LerOrdinal(AIni, kSessaoDFe, "SSLXmlSignLib", FSSLXmlSignLib, 4));
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  SetFormaEmissao(LerOrdinal(AIni, s, "FormaEmissao", FFormaEmissao, 8));
  SetSalvar(AIni.ReadBool(s, "SalvarGer", FSalvar));
  SetExibirErroSchema(AIni.ReadBool(s, "ExibirErroSchema", FExibirErroSchema));
  SetFormatoAlerta(AIni.ReadString(s, "FormatoAlerta", FFormatoAlerta));
  SetRetirarAcentos(AIni.ReadBool(s, "RetirarAcentos", FRetirarAcentos));
  SetRetirarEspacos(AIni.ReadBool(s, "RetirarEspacos", FRetirarEspacos));
  SetIdentarXML(AIni.ReadBool(s, "IdentarXML", FIdentarXML));
  SetValidarDigest(AIni.ReadBool(s, "ValidarDigest", FValidarDigest));
}

// =============================================================================================
// TWebServicesConf

TWebServicesConf::TWebServicesConf(TConfiguracoes* AOwner)
    : fpConfiguracoes(AOwner), FTimeZoneConf(std::make_unique<TTimeZoneConf>()) {}

TWebServicesConf::~TWebServicesConf() = default;

// An unknown abbreviation is ignored without an error and the previous state stays. FUF and
// FUFCodigo are set together, after the test, so the code keeps matching the abbreviation.
void TWebServicesConf::SetUF(const std::string& AValue) {
  int codigo = SiglaUFParaCodigo(AValue);
  // 90/91 are codes of the national environment, not states
  if (codigo <= 0 || codigo >= 90) return;
  FUF = AValue;
  FUFCodigo = codigo;
}

int TWebServicesConf::AmbienteCodigo() const {
  return std::stoi(TipoAmbienteParaCodigo(FAmbiente));
}

// An equal value returns before the facade is touched, so setting the same host again does not
// overwrite one given directly to the facade. The field is stored before the facade is called. The
// setters down to SetSSLType work the same way.
void TWebServicesConf::SetProxyHost(const std::string& AValue) {
  if (AValue == FProxyHost) return;
  FProxyHost = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetProxyHost(AValue);
}

void TWebServicesConf::SetProxyPort(const std::string& AValue) {
  if (AValue == FProxyPort) return;
  FProxyPort = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetProxyPort(AValue);
}

void TWebServicesConf::SetProxyUser(const std::string& AValue) {
  if (AValue == FProxyUser) return;
  FProxyUser = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetProxyUser(AValue);
}

void TWebServicesConf::SetProxyPass(const std::string& AValue) {
  if (AValue == FProxyPass) return;
  FProxyPass = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetProxyPass(AValue);
}

void TWebServicesConf::SetTimeOut(int AValue) {
  if (AValue == FTimeOut) return;
  FTimeOut = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetTimeOut(AValue);
}

void TWebServicesConf::SetTimeOutPorThread(bool AValue) {
  if (AValue == FTimeOutPorThread) return;
  FTimeOutPorThread = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetTimeOutPorThread(AValue);
}

void TWebServicesConf::SetSSLType(TSSLType AValue) {
  if (AValue == FSSLType) return;
  FSSLType = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetSSLType(AValue);
}

// Values the facade also holds go through their setters, so that this component's facade receives
// them; the others are copied straight.
void TWebServicesConf::Assign(const TWebServicesConf& Source) {
  SetUF(Source.FUF);
  FAmbiente = Source.FAmbiente;
  FVisualizar = Source.FVisualizar;
  SetProxyHost(Source.FProxyHost);
  SetProxyPort(Source.FProxyPort);
  SetProxyUser(Source.FProxyUser);
  SetProxyPass(Source.FProxyPass);
  FAguardarConsultaRet = Source.FAguardarConsultaRet;
  FTentativas = Source.FTentativas;
  FIntervaloTentativas = Source.FIntervaloTentativas;
  FAjustaAguardaConsultaRet = Source.FAjustaAguardaConsultaRet;
  FSalvar = Source.FSalvar;
  SetTimeOut(Source.FTimeOut);
  SetTimeOutPorThread(Source.FTimeOutPorThread);
  SetSSLType(Source.FSSLType);
  FQuebradeLinha = Source.FQuebradeLinha;
  // Copies the contents, not the pointer: each settings object owns its time zone object.
  FTimeZoneConf->Assign(*Source.FTimeZoneConf);
  FResourceName = Source.FResourceName;
  // The two table members are copied as a pair, because the table in use is in one or the other.
  // The built-in one is shared by pointer, so its lines are not duplicated.
  FParams = Source.FParams;
  FParamsEmbutidos = Source.FParamsEmbutidos;
}

// Gives a table the caller may change. While the component uses the shared built-in table, its
// lines are first copied into FParams, since an edit in place would reach every component that
// shares it. From then on the component has its own copy.
std::vector<std::string>& TWebServicesConf::Params() {
  if (FParamsEmbutidos) {
    // Copy before the reset: this pointer may be the last one holding the table, if the cache has
    // already dropped it.
    FParams = FParamsEmbutidos->Linhas;
    FParamsEmbutidos.reset();
  }
  return FParams;
}

// Loads the wanted sections into AIni. With the built-in table the index gives their line ranges,
// so a lookup of a few sections does not parse thousands of lines. A table of the component's own
// has no index and is passed whole, as is any table when no section is named.
void TWebServicesConf::LerSecoesParams(TIniFile& AIni,
                                       const std::vector<std::string>& ASecoes) const {
  if (!FParamsEmbutidos || ASecoes.empty()) {
    AIni.SetStrings(Params(), ASecoes);
    return;
  }
  // the sections' lines in the table's order, each one once (a name given twice, or a section
  // written twice in the table, reads as SetStrings reads it)
  std::vector<std::pair<std::size_t, std::size_t>> trechos;
  for (const std::string& s : ASecoes) {
    // The index keys are in lower case, so the name is folded the same way. A section the table
    // lacks adds no lines and raises nothing here.
    const auto i = FParamsEmbutidos->Secoes.find(MinusculasAscii(s));
    if (i != FParamsEmbutidos->Secoes.end())
      trechos.insert(trechos.end(), i->second.begin(), i->second.end());
  }
  // Ranges (40,52), (10,18), (40,52) become (10,18), (40,52). Sorting has to come first, as
  // std::unique drops only neighbours that are equal. Ranges cannot overlap in part, because the
  // index cuts the table at the section lines.
  std::sort(trechos.begin(), trechos.end());
  trechos.erase(std::unique(trechos.begin(), trechos.end()), trechos.end());
  std::vector<std::string> linhas;
  for (const auto& [de, ate] : trechos)
    linhas.insert(linhas.end(), FParamsEmbutidos->Linhas.begin() + static_cast<std::ptrdiff_t>(de),
                  FParamsEmbutidos->Linhas.begin() + static_cast<std::ptrdiff_t>(ate));
  AIni.SetStrings(linhas, ASecoes);
}

void TWebServicesConf::GravarIni(TIniFile& AIni) const {
  AIni.WriteString(kSessaoDFe, "UF", FUF);
  AIni.WriteString(kSessaoProxy, "Servidor", FProxyHost);
  AIni.WriteString(kSessaoProxy, "Porta", FProxyPort);
  AIni.WriteString(kSessaoProxy, "Usuario", FProxyUser);
  // Without a ChaveCryptINI the password is not kept in the file at all.
  if (!fpConfiguracoes->ChaveCryptINI().empty() && !FProxyPass.empty()) {
    // An empty result means there is nothing protected to store, so no key is written rather than
    // the password in clear.
    std::string gravado = fpConfiguracoes->CifrarSegredoINI(FProxyPass);
    if (!gravado.empty()) AIni.WriteString(kSessaoProxy, "Senha", gravado);
  }
  AIni.WriteInteger(kSessaoDFe, "TimeZone.Modo", Ordinal(FTimeZoneConf->ModoDeteccao()));
  AIni.WriteString(kSessaoDFe, "TimeZone.Str", FTimeZoneConf->TimeZoneStr());
  const std::string& s = fpConfiguracoes->SessaoIni();
  // Without a section of its own the component stops here, after the state, proxy and time zone
  // that all components share.
  if (s.empty()) return;
  AIni.WriteInteger(s, "Ambiente", Ordinal(FAmbiente));
  AIni.WriteBool(s, "Visualizar", FVisualizar);
  AIni.WriteInteger(s, "AguardarConsultaRet", FAguardarConsultaRet);
  AIni.WriteInteger(s, "Tentativas", FTentativas);
  AIni.WriteInteger(s, "IntervaloTentativas", FIntervaloTentativas);
  AIni.WriteBool(s, "AjustaAguardaConsultaRet", FAjustaAguardaConsultaRet);
  AIni.WriteBool(s, "SalvarWS", FSalvar);
  AIni.WriteInteger(s, "Timeout", FTimeOut);
  AIni.WriteBool(s, "TimeoutPorThread", FTimeOutPorThread);
  AIni.WriteInteger(s, "SSLType", Ordinal(FSSLType));
  AIni.WriteString(s, "QuebradeLinha", FQuebradeLinha);
}

void TWebServicesConf::LerIni(const TIniFile& AIni) {
  SetUF(AIni.ReadString(kSessaoDFe, "UF", FUF));
  // The host has to be read before Senha: when ChaveCryptINI is blank, an older password is
  // deciphered under FProxyHost, which must by then be the one of this file.
  SetProxyHost(AIni.ReadString(kSessaoProxy, "Servidor", FProxyHost));
  SetProxyPort(AIni.ReadString(kSessaoProxy, "Porta", FProxyPort));
  SetProxyUser(AIni.ReadString(kSessaoProxy, "Usuario", FProxyUser));
  std::string gravado = AIni.ReadString(kSessaoProxy, "Senha", "");
  if (!gravado.empty()) {
    std::string senha;
    // The protected form is tried first. A text that carries kPrefixoSegredo but does not open
    // leaves the current password alone; treating it as the older form would put meaningless bytes
    // in its place.
    if (fpConfiguracoes->DecifrarSegredoINI(gravado, senha)) {
      SetProxyPass(senha);
    } else if (gravado.rfind(kPrefixoSegredo, 0) != 0 && DecodificarBase64(gravado, senha)) {
      // the older form: Base64 of the XOR cipher under ChaveCryptINI, or under the proxy host
      std::string chave = Trim(fpConfiguracoes->ChaveCryptINI()).empty()
                              ? FProxyHost
                              : fpConfiguracoes->ChaveCryptINI();
      // XOR under the same key undoes itself, so the function that enciphers also deciphers.
      SetProxyPass(CifraXOR(senha, chave));
    }
  }
  FTimeZoneConf->SetModoDeteccao(
      LerOrdinal(AIni, kSessaoDFe, "TimeZone.Modo", FTimeZoneConf->ModoDeteccao(), 2));
  FTimeZoneConf->SetTimeZoneStr(
      AIni.ReadString(kSessaoDFe, "TimeZone.Str", FTimeZoneConf->TimeZoneStr()));
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  SetAmbiente(LerOrdinal(AIni, s, "Ambiente", FAmbiente, 1));
  SetVisualizar(AIni.ReadBool(s, "Visualizar", FVisualizar));
  int64_t aguardar = AIni.ReadInteger(s, "AguardarConsultaRet", FAguardarConsultaRet);
  // Checked on 64 bits before narrowing: 4294967296 would otherwise turn into 0. A value out of
  // range keeps the current one.
  if (aguardar >= 0 && aguardar <= UINT32_MAX)
    SetAguardarConsultaRet(static_cast<unsigned>(aguardar));
  int64_t tentativas = AIni.ReadInteger(s, "Tentativas", FTentativas);
  SetTentativas(tentativas > INT32_MAX ? FTentativas : static_cast<int>(tentativas));
  int64_t intervalo = AIni.ReadInteger(s, "IntervaloTentativas", FIntervaloTentativas);
  // Unlike the wait above, a negative interval is taken as 0 (so -5 gives 0), while one too large
  // for 32 bits is ignored.
  if (intervalo <= UINT32_MAX)
    SetIntervaloTentativas(intervalo < 0 ? 0 : static_cast<unsigned>(intervalo));
  SetAjustaAguardaConsultaRet(
      AIni.ReadBool(s, "AjustaAguardaConsultaRet", FAjustaAguardaConsultaRet));
  SetSalvar(AIni.ReadBool(s, "SalvarWS", FSalvar));
  int64_t timeout = AIni.ReadInteger(s, "Timeout", FTimeOut);
  if (timeout >= INT32_MIN && timeout <= INT32_MAX) SetTimeOut(static_cast<int>(timeout));
  SetTimeOutPorThread(AIni.ReadBool(s, "TimeoutPorThread", FTimeOutPorThread));
  SetSSLType(LerOrdinal(AIni, s, "SSLType", FSSLType, 7));
  SetQuebradeLinha(AIni.ReadString(s, "QuebradeLinha", FQuebradeLinha));
}

// Gives the text of the replacement table, or an empty text when the name is blank, the file is
// absent or unreadable, or it holds nothing but blanks. LerParams takes each of these cases as
// "use the built-in table", so none of them is an error.
std::string TWebServicesConf::LerTextoIniServicos() {
  std::string nome = Trim(fpConfiguracoes->Arquivos().IniServicos());
  std::string texto;
  if (nome.empty() || !std::filesystem::is_regular_file(nome) || !LerArquivo(nome, texto))
    return "";
  return Trim(ParaUTF8(texto));  // a table saved in Windows-1252 is taken as such
}

std::string TWebServicesConf::LerTextoRecurso() { return LerRecursoEmbutido(FResourceName); }

namespace {

// The built-in table of a resource, split and indexed once per process: every component reads
// it, and it is some thousands of lines.
std::shared_ptr<const TWebServicesConf::TParamsEmbutidos> ParamsEmbutidos(
    const std::string& ARecurso, const std::string& ATexto) {
  // Held through the whole parse, so that components starting together on several threads wait for
  // one result instead of each splitting the table.
  static std::mutex trava;
  static std::vector<
      std::pair<std::string, std::shared_ptr<const TWebServicesConf::TParamsEmbutidos>>>
      lidos;
  std::lock_guard<std::mutex> l(trava);
  // a resource registered again with another text (the tests do) is read again
  for (const auto& [nome, p] : lidos)
    if (nome == ARecurso && p->Texto == ATexto) return p;
  // Filled in here and handed out as a pointer to const. Nobody may change it afterwards, because
  // the components read it without taking the lock.
  auto p = std::make_shared<TWebServicesConf::TParamsEmbutidos>();
  p->Texto = ATexto;
  p->Linhas = DividirLinhas(ATexto);
  // a section runs from its "[name]" line to the next one, its name as TIniFile reads it (the
  // same blanks trimmed, ASCII case folded)
  auto apara = [](std::string_view v) {
    std::size_t b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t' || v[b] == '\r')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r')) --e;
    return v.substr(b, e - b);
  };
  // Walks the lines keeping the open section and the line it began at. With section lines at 0 and
  // 5 in a table of 9 lines, the ranges are 0 to 5 and 5 to 9, the end not included. Lines before
  // the first section belong to none.
  std::string atual;
  std::size_t inicio = 0;
  bool aberta = false;
  auto fecha = [&](std::size_t fim) {
    // A section written twice keeps both ranges under one name, so the second does not hide the
    // first.
    if (aberta) p->Secoes[atual].emplace_back(inicio, fim);
  };
  for (std::size_t i = 0; i < p->Linhas.size(); ++i) {
    std::string_view v = p->Linhas[i];
    // A byte-order mark would stand before the "[" of the first line, and that section would be
    // missed.
    if (i == 0 && v.substr(0, 3) == "\xEF\xBB\xBF") v.remove_prefix(3);
    const std::string_view t = apara(v);
    if (t.empty() || t[0] != '[') continue;
    // Closes the previous section while atual and inicio still describe it; they are replaced just
    // below.
    fecha(i);
    // Text after the bracket is dropped: "[NFe_SP_P] nota" has its "]" at 9, so the eight
    // characters between are taken and give "nfe_sp_p". Without a "]" the rest of the line is the
    // name.
    const std::size_t f = t.find(']');
    atual = MinusculasAscii(
        apara(t.substr(1, f == std::string_view::npos ? std::string_view::npos : f - 1)));
    inicio = i;
    aberta = true;
  }
  // The last section has no section line after it to close it.
  fecha(p->Linhas.size());
  // Keeps up to eight tables and drops the one stored earliest. A component still using a dropped
  // table is not affected, as its shared pointer keeps it alive.
  if (lidos.size() >= 8) lidos.erase(lidos.begin());
  lidos.emplace_back(ARecurso, p);
  return p;
}

// The built-in table as TIniFile reads it, with the sections its WSDL and SoapAction keys name
// (upper case): read once for each text, as a table is some thousands of lines and every
// component that reads a replacement compares with it.
struct TTabelaEmbutida {
  TIniFile Ini;
  // Names taken from the values of those keys. EnderecoSemHttps starts from this set when it
  // decides which sections are not checked for addresses.
  std::set<std::string> Auxiliares;
  std::set<std::string> Secoes;  // every section, upper case
};

// The text itself is the cache key, so a changed resource leads to a new entry and not to an old
// answer. The parse runs under the lock, and callers share a result they cannot change.
std::shared_ptr<const TTabelaEmbutida> TabelaEmbutida(const std::string& ATexto) {
  static std::mutex trava;
  static std::vector<std::pair<std::string, std::shared_ptr<const TTabelaEmbutida>>> lidas;
  std::lock_guard<std::mutex> l(trava);
  for (const auto& [texto, tabela] : lidas)
    if (texto == ATexto) return tabela;
  auto t = std::make_shared<TTabelaEmbutida>();
  t->Ini.SetText(ATexto);
  for (const std::string& s : t->Ini.ReadSections()) {
    // Upper case here must match the Maiusculas used on the names in EnderecoSemHttps, where these
    // sets are searched.
    t->Secoes.insert(Maiusculas(s));
    for (const std::string& k : t->Ini.ReadSection(s))
      if (IgualSemCaixa(k, "WSDL") || IgualSemCaixa(k, "SoapAction"))
        t->Auxiliares.insert(Maiusculas(t->Ini.ReadString(s, k, "")));
  }
  if (lidas.size() >= 8) lidas.erase(lidas.begin());
  lidas.emplace_back(ATexto, t);
  return t;
}

// The first service address of a replacement table that is not https ("[section] key=value"),
// empty when there is none. The table is read as TIniFile reads it for the services (the same
// sections, keys and values: a byte-order mark, a section line with a comment after it, a key
// repeated), so what is checked is what a service will use. Printed pages (URL-...) may be plain
// http, and so may the namespaces and actions of the sections WSDL and SoapAction keys name
// (never a section a service reads addresses from, see below). An empty value is no address,
// and a plain-http address the built-in table itself holds at the same section and key (one a
// provider publishes so) is taken: a copy of the built-in table is always accepted.
std::string EnderecoSemHttps(const std::vector<std::string>& linhas,
                             const TTabelaEmbutida& AEmbutida) {
  const TIniFile& embutido = AEmbutida.Ini;
  TIniFile tabela;
  tabela.SetStrings(linhas);
  // The sections of namespaces and actions: named by a WSDL or SoapAction key of either table,
  // but never one a service reads addresses from: one a Usar key sends a service to, the
  // provider a city names, a section with such keys of its own (a service's, a city's), or one
  // the built-in table has for another use.
  std::set<std::string> auxiliares = AEmbutida.Auxiliares, enderecos;
  for (const std::string& s : tabela.ReadSections())
    for (const std::string& k : tabela.ReadSection(s)) {
      const std::string valor = Maiusculas(tabela.ReadString(s, k, ""));
      if (IgualSemCaixa(k, "WSDL") || IgualSemCaixa(k, "SoapAction")) {
        if (!AEmbutida.Secoes.count(valor)) auxiliares.insert(valor);
        // A section with a WSDL or SoapAction key belongs to a service, so its own addresses have
        // to be checked even if another key names it as auxiliary.
        enderecos.insert(Maiusculas(s));
      } else if (IgualSemCaixa(k, "Usar") || IgualSemCaixa(k, "Provedor")) {
        enderecos.insert(valor);
        enderecos.insert(Maiusculas(s));
      }
    }
  // Being a source of addresses wins. A section named by both a WSDL key and a Usar key is in both
  // sets and is removed here, so the loop below does check it.
  for (const std::string& s : enderecos) auxiliares.erase(s);
  for (const std::string& secao : tabela.ReadSections()) {
    if (auxiliares.count(Maiusculas(secao))) continue;
    for (const std::string& chave : tabela.ReadSection(secao)) {
      const std::string k = Maiusculas(chave);
      // Usar, WSDL and SoapAction hold names of sections, not addresses. Keys are compared in
      // upper case, as their spelling in the file may vary.
      if (k == "USAR" || k == "WSDL" || k == "SOAPACTION" || k.rfind("URL-", 0) == 0) continue;
      // the municipality entries of the NFS-e table: name, state, provider, version, parameters,
      // and the namespaces, actions and printed-page links of a provider
      if (k == "NOME" || k == "UF" || k == "PROVEDOR" || k == "VERSAO" || k == "PARAMS") continue;
      // Tests the end of the key, so a prefix does not matter: "ProLinkURL" becomes "PROLINKURL"
      // and ends in "LINKURL". The size test comes first because the subtraction would wrap on a
      // key shorter than the ending.
      auto termina = [&k](const char* fim) {
        const std::string f(fim);
        return k.size() >= f.size() && k.compare(k.size() - f.size(), f.size(), f) == 0;
      };
      if (termina("NAMESPACE") || termina("SOAPACTION") || termina("LINKURL")) continue;
      // the value a service reads: the first of a repeated key
      const std::string valor = tabela.ReadString(secao, chave, "");
      if (valor.empty() || Minusculas(valor).rfind("https://", 0) == 0) continue;
      // The value must equal the built-in one exactly, under the same section and key; the same
      // address moved to another key is refused.
      if (embutido.ValueExists(secao, chave) && embutido.ReadString(secao, chave, "") == valor)
        continue;
      return "[" + secao + "] " + chave + "=" + valor;
    }
  }
  return "";
}

}  // namespace

// Chooses the table and leaves it in one place: FParamsEmbutidos for the shared built-in one,
// FParams for a replacement. The other member is emptied, and Params() and LerSecoesParams depend
// on that to know which to read.
void TWebServicesConf::LerParams() {
  std::string texto = LerTextoIniServicos();
  if (texto.empty()) {
    FParams.clear();
    FParamsEmbutidos = ParamsEmbutidos(FResourceName, LerTextoRecurso());
    return;
  }
  // A table beside the program replaces the built-in one: a document must never be sent in the
  // clear because a file was edited, and the operator must be able to see that it is in use.
  const std::string arquivo = Trim(fpConfiguracoes->Arquivos().IniServicos());
  std::vector<std::string> linhas = DividirLinhas(texto);
  // The check runs before any member changes, so a refused file raises and the component keeps the
  // table it had.
  const std::string recusado = EnderecoSemHttps(linhas, *TabelaEmbutida(LerTextoRecurso()));
  if (!recusado.empty())
    throw EZEVaVArException("Arquivo de serviços " + arquivo +
                            " recusado: endereço de serviço sem https: " + recusado);
  // Settings without a component have no log and install the table silently. The handler's answer
  // in tratado is not used: the line informs and does not ask for permission.
  if (TZEVaVAr* dono = fpConfiguracoes->Owner()) {
    bool tratado = false;
    dono->FazerLog("Usando o arquivo de serviços " + arquivo + " em vez da tabela embutida",
                   tratado);
  }
  // The table is swapped last, after the check and the log, so an exception from either leaves the
  // previous one in place.
  FParamsEmbutidos.reset();
  FParams = std::move(linhas);
}

// =============================================================================================
// TCertificadosConf

TCertificadosConf::TCertificadosConf(TConfiguracoes* AOwner) : fpConfiguracoes(AOwner) {}

// Same pattern as the proxy setters: an equal value stops before the facade, and a new one is
// stored and then forwarded.
void TCertificadosConf::SetURLPFX(const std::string& AValue) {
  if (AValue == FURLPFX) return;
  FURLPFX = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetURLPFX(AValue);
}

void TCertificadosConf::SetArquivoPFX(const std::string& AValue) {
  if (AValue == FArquivoPFX) return;
  FArquivoPFX = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetArquivoPFX(AValue);
}

void TCertificadosConf::SetDadosPFX(const std::string& AValue) {
  if (AValue == FDadosPFX) return;
  FDadosPFX = AValue;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetDadosPFX(AValue);
}

// Stores and forwards the serial without blanks and in upper case: "1a 2b 3c" becomes "1A2B3C".
// The early return compares the text as given, so the spaced form is normalised and forwarded
// again on each call.
void TCertificadosConf::SetNumeroSerie(const std::string& AValue) {
  if (AValue == FNumeroSerie) return;
  std::string v = Maiusculas(Trim(SubstituirTodos(AValue, " ", "")));
  FNumeroSerie = v;
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetNumeroSerie(v);
}

// The password is kept in memory XORed with FK, and applying the same key again gives it back.
// FSenha and FK therefore have to change together.
std::string TCertificadosConf::Senha() const { return CifraXOR(FSenha, FK); }

// To see whether the password changed, the new one is enciphered under the current key and
// compared, without deciphering the stored one. Before the first call there is no key, so even an
// empty password goes through. Each change draws a new FK, and the facade receives the clear text.
void TCertificadosConf::SetSenha(const std::string& AValue) {
  if (!FK.empty() && CifraXOR(AValue, FK) == FSenha) return;
  FK = ChaveDoMomento();
  FSenha = CifraXOR(AValue, FK);
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetSenha(AValue);
}

// The default folder is worked out on each call and not stored, so FPastaACs stays empty and the
// INI file does not pin the folder. Settings without an owner return the empty text.
std::string TCertificadosConf::PastaACs() const {
  if (FPastaACs.empty() && fpConfiguracoes && fpConfiguracoes->Owner())
    return ComDelimitador(PastaAplicacao() + "ACs");
  return FPastaACs;
}

void TCertificadosConf::SetPastaACs(const std::string& AValue) {
  const std::string t = Trim(AValue);
  FPastaACs = t.empty() ? t : ComDelimitador(t);
  // Forwards the resolved folder: after a blank value the facade gets the default one, not an
  // empty text.
  if (TDFeSSL* ssl = SSLDe(fpConfiguracoes)) ssl->SetPastaACs(PastaACs());
}

void TCertificadosConf::Assign(const TCertificadosConf& Source) {
  SetURLPFX(Source.FURLPFX);
  SetArquivoPFX(Source.FArquivoPFX);
  SetDadosPFX(Source.FDadosPFX);
  SetNumeroSerie(Source.FNumeroSerie);
  // FSenha cannot be copied as it is, because it is tied to the key of Source. The clear text is
  // taken and enciphered again under a key of this object.
  SetSenha(Source.Senha());
  FVerificarValidade = Source.FVerificarValidade;
  SetPastaACs(Source.FPastaACs);
}

void TCertificadosConf::GravarIni(TIniFile& AIni) const {
  AIni.WriteString(kSessaoDFe, "URLPFX", FURLPFX);
  AIni.WriteString(kSessaoDFe, "ArquivoPFX", FArquivoPFX);
  // The certificate is binary, and its zero bytes or line breaks would not survive as an INI
  // value; Base64 keeps it on one line.
  AIni.WriteString(kSessaoDFe, "DadosPFX", CodificarBase64(FDadosPFX));
  AIni.WriteString(kSessaoDFe, "NumeroSerie", FNumeroSerie);
  // Taken in clear because FK exists only in memory: the file needs the password protected under
  // ChaveCryptINI, which a later run can supply again.
  std::string senha = Senha();
  if (!fpConfiguracoes->ChaveCryptINI().empty() && !senha.empty()) {
    std::string gravado = fpConfiguracoes->CifrarSegredoINI(senha);
    if (!gravado.empty()) AIni.WriteString(kSessaoDFe, "Senha", gravado);
  }
  AIni.WriteBool(kSessaoDFe, "VerificarValidade", FVerificarValidade);
  AIni.WriteString(kSessaoDFe, "PastaACs", FPastaACs);
}

void TCertificadosConf::LerIni(const TIniFile& AIni) {
  SetURLPFX(AIni.ReadString(kSessaoDFe, "URLPFX", FURLPFX));
  SetArquivoPFX(AIni.ReadString(kSessaoDFe, "ArquivoPFX", FArquivoPFX));
  std::string dados;
  // With the key absent, the current data goes through Base64 and back unchanged, and SetDadosPFX
  // then finds nothing new. Text that is not valid Base64 leaves the current certificate in place.
  if (DecodificarBase64(AIni.ReadString(kSessaoDFe, "DadosPFX", CodificarBase64(FDadosPFX)), dados))
    SetDadosPFX(dados);
  SetNumeroSerie(AIni.ReadString(kSessaoDFe, "NumeroSerie", FNumeroSerie));
  std::string gravado = AIni.ReadString(kSessaoDFe, "Senha", "");
  if (!gravado.empty()) {
    std::string senha;
    // Same sequence as the proxy password: the protected form, then the older one only for text
    // without kPrefixoSegredo. If neither reads it, the current password stays.
    if (fpConfiguracoes->DecifrarSegredoINI(gravado, senha)) {
      SetSenha(senha);
    } else if (gravado.rfind(kPrefixoSegredo, 0) != 0 && DecodificarBase64(gravado, senha)) {
      // the older form: Base64, XOR-enciphered under ChaveCryptINI when one is set
      const std::string& chave = fpConfiguracoes->ChaveCryptINI();
      // Without ChaveCryptINI the decoded bytes are the password itself; there is no second key to
      // try, as the host is for the proxy password.
      SetSenha(chave.empty() ? senha : CifraXOR(senha, chave));
    }
  }
  SetVerificarValidade(AIni.ReadBool(kSessaoDFe, "VerificarValidade", FVerificarValidade));
  SetPastaACs(AIni.ReadString(kSessaoDFe, "PastaACs", FPastaACs));
}

// =============================================================================================
// TOrdenacaoPath, TArquivosConf

std::string TOrdenacaoPathItem::GetDisplayName() const {
  switch (Item) {
    case TTagOrdenacaoPath::opNenhum:
      return "(nenhum)";
    case TTagOrdenacaoPath::opCNPJ:
      return "CNPJ";
    case TTagOrdenacaoPath::opModelo:
      return "Modelo";
    case TTagOrdenacaoPath::opData:
      return "Data";
    case TTagOrdenacaoPath::opLiteral:
      return "Literal";
    case TTagOrdenacaoPath::opIE:
      return "";
  }
  return "";
}

// Replaces the list instead of adding to it, keeping the order of the items, which is the order of
// the folders. Source must be another object, since the list is cleared before it is read.
void TOrdenacaoPath::Assign(const TOrdenacaoPath& Source) {
  Clear();
  for (int i = 0; i < Source.Count(); ++i) New().Assign(Source[i]);
}

TArquivosConf::TArquivosConf(TConfiguracoes* AOwner) : fpConfiguracoes(AOwner) {}

// Default folders are worked out only for settings that belong to a component; elsewhere a blank
// path stays blank.
bool TArquivosConf::PodeUsarPadrao() const { return fpConfiguracoes && fpConfiguracoes->Owner(); }

// The getter fills the field it reads: the first call on a blank path stores the default, and
// later calls and GravarIni then use it as if it had been set. A program folder "/app/" gives
// "/app/Docs/".
std::string TArquivosConf::PathSalvar() const {
  if (FPathSalvar.empty() && PodeUsarPadrao()) FPathSalvar = PastaAplicacao() + "Docs";
  FPathSalvar = ComDelimitador(Trim(FPathSalvar));
  return FPathSalvar;
}

void TArquivosConf::SetPathSalvar(const std::string& AValue) {
  FPathSalvar = ComDelimitador(Trim(AValue));
}

std::string TArquivosConf::PathSchemas() const {
  if (FPathSchemas.empty() && PodeUsarPadrao()) FPathSchemas = PastaAplicacao() + "Schemas";
  FPathSchemas = ComDelimitador(Trim(FPathSchemas));
  return FPathSchemas;
}

void TArquivosConf::SetPathSchemas(const std::string& AValue) {
  FPathSchemas = ComDelimitador(Trim(AValue));
}

// The default name is built from ResourceName on the first read and then kept, so a resource name
// set later does not change it. Set the resource name before anything asks for this file.
std::string TArquivosConf::IniServicos() const {
  if (FIniServicos.empty() && PodeUsarPadrao())
    FIniServicos = PastaAplicacao() + fpConfiguracoes->WebServices().ResourceName() + ".ini";
  return FIniServicos;
}

// Day folders live inside month folders. Turning months off turns days off, and turning days on
// below turns months on, so the setters never leave a day without its month.
void TArquivosConf::SetSepararPorMes(bool AValue) {
  FSepararPorMes = AValue;
  if (!AValue) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool AValue) {
  FSepararPorDia = AValue;
  if (AValue) FSepararPorMes = true;
}

// Paths are copied from the fields, not through the getters, so one still blank in Source stays
// blank here and gets its default from this object's own owner.
void TArquivosConf::Assign(const TArquivosConf& Source) {
  FPathSalvar = Source.FPathSalvar;
  FPathSchemas = Source.FPathSchemas;
  FIniServicos = Source.FIniServicos;
  FSalvar = Source.FSalvar;
  FAdicionarLiteral = Source.FAdicionarLiteral;
  FSepararPorCNPJ = Source.FSepararPorCNPJ;
  FSepararPorIE = Source.FSepararPorIE;
  FSepararPorModelo = Source.FSepararPorModelo;
  FSepararPorAno = Source.FSepararPorAno;
  FSepararPorMes = Source.FSepararPorMes;
  FSepararPorDia = Source.FSepararPorDia;
  FOrdenacaoPath.Assign(Source.FOrdenacaoPath);
  FDownloadDFe.Assign(Source.FDownloadDFe);
}

// The paths go through the getters, so defaults are written as explicit folders. Without a section
// nothing is written, and the order held in FOrdenacaoPath is not part of the file.
void TArquivosConf::GravarIni(TIniFile& AIni) const {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteString(s, "PathSalvar", PathSalvar());
  AIni.WriteString(s, "PathSchemas", PathSchemas());
  AIni.WriteString(s, "IniServicos", IniServicos());
  AIni.WriteBool(s, "SalvarArq", FSalvar);
  AIni.WriteBool(s, "AdicionarLiteral", FAdicionarLiteral);
  AIni.WriteBool(s, "SepararPorCNPJ", FSepararPorCNPJ);
  AIni.WriteBool(s, "SepararPorIE", FSepararPorIE);
  AIni.WriteBool(s, "SepararPorModelo", FSepararPorModelo);
  AIni.WriteBool(s, "SepararPorAno", FSepararPorAno);
  AIni.WriteBool(s, "SepararPorMes", FSepararPorMes);
  AIni.WriteBool(s, "SepararPorDia", FSepararPorDia);
  AIni.WriteString(s, "Download.PathDownload", FDownloadDFe.PathDownload);
  AIni.WriteBool(s, "Download.SepararPorNome", FDownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const TIniFile& AIni) {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  SetPathSalvar(AIni.ReadString(s, "PathSalvar", PathSalvar()));
  SetPathSchemas(AIni.ReadString(s, "PathSchemas", PathSchemas()));
  SetIniServicos(AIni.ReadString(s, "IniServicos", IniServicos()));
  SetSalvar(AIni.ReadBool(s, "SalvarArq", FSalvar));
  SetAdicionarLiteral(AIni.ReadBool(s, "AdicionarLiteral", FAdicionarLiteral));
  SetSepararPorCNPJ(AIni.ReadBool(s, "SepararPorCNPJ", FSepararPorCNPJ));
  SetSepararPorIE(AIni.ReadBool(s, "SepararPorIE", FSepararPorIE));
  SetSepararPorModelo(AIni.ReadBool(s, "SepararPorModelo", FSepararPorModelo));
  SetSepararPorAno(AIni.ReadBool(s, "SepararPorAno", FSepararPorAno));
  // Months before days: a file with SepararPorMes off and SepararPorDia on ends with both on,
  // because the day setter switches the month back on. In the other order both would end off.
  SetSepararPorMes(AIni.ReadBool(s, "SepararPorMes", FSepararPorMes));
  SetSepararPorDia(AIni.ReadBool(s, "SepararPorDia", FSepararPorDia));
  FDownloadDFe.PathDownload =
      AIni.ReadString(s, "Download.PathDownload", FDownloadDFe.PathDownload);
  FDownloadDFe.SepararPorNome =
      AIni.ReadBool(s, "Download.SepararPorNome", FDownloadDFe.SepararPorNome);
}

// Builds the directory for a document by adding one folder for each item of the order, starting
// from APath or PathSalvar. From "/docs/", with model "NFe", year and month folders and the
// literal "Can", a document of March 2031 goes to "/docs/NFe/2031/03/Can/". The result ends with a
// delimiter, so callers can append a file name directly.
std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral,
                                   const std::string& CNPJ, const std::string& IE, TDateTime Data,
                                   const std::string& ModeloDescr) {
  std::string dir = Trim(APath).empty() ? PathSalvar() : Trim(APath);
  // An empty part adds no folder, so a missing IE or model shortens the path instead of leaving a
  // blank level in it.
  auto acrescentar = [&dir](const std::string& sub) {
    if (!sub.empty()) dir = ComDelimitador(dir) + sub;
  };

  // An order already listed wins over the switches; only an empty list is filled from them, in the
  // sequence below. The list stays in FOrdenacaoPath, so later calls use the same order.
  if (FOrdenacaoPath.Count() == 0) {
    if (FSepararPorCNPJ) FOrdenacaoPath.New().Item = TTagOrdenacaoPath::opCNPJ;
    if (FSepararPorIE) FOrdenacaoPath.New().Item = TTagOrdenacaoPath::opIE;
    if (FSepararPorModelo) FOrdenacaoPath.New().Item = TTagOrdenacaoPath::opModelo;
    if (FSepararPorAno || FSepararPorMes || FSepararPorDia)
      FOrdenacaoPath.New().Item = TTagOrdenacaoPath::opData;
    if (FAdicionarLiteral) FOrdenacaoPath.New().Item = TTagOrdenacaoPath::opLiteral;
  }

  for (int i = 0; i < FOrdenacaoPath.Count(); ++i) {
    switch (FOrdenacaoPath[i].Item) {
      case TTagOrdenacaoPath::opCNPJ: {
        std::string doc = SomenteNumeros(CNPJ);
        // With no CNPJ given, the one of the certificate is used. This can make the facade load
        // the certificate, which is why a failure there is caught and does not stop the save.
        if (doc.empty() && PodeUsarPadrao()) {
          try {
            doc = SomenteNumeros(fpConfiguracoes->Owner()->SSL().CertCNPJ());
          } catch (const EZEVaVArException&) {
            doc.clear();  // no certificate at hand: no CNPJ folder
          }
        }
        acrescentar(doc);
        break;
      }
      case TTagOrdenacaoPath::opIE:
        acrescentar(SomenteNumeros(IE));
        break;
      case TTagOrdenacaoPath::opModelo: {
        std::string modelo = ModeloDescr;
        // Downloads pass no model and so get the folder name of the component's own document kind.
        if (modelo.empty() && PodeUsarPadrao())
          modelo = fpConfiguracoes->Owner()->GetNomeModeloDFe();
        acrescentar(modelo);
        break;
      }
      case TTagOrdenacaoPath::opData: {
        TDateTime d = Data.IsZero() ? TDateTime::Now() : Data;  // machine clock: a folder name
        char ano[8], mes[4], dia[4];
        std::snprintf(ano, sizeof ano, "%04d", d.Year());
        std::snprintf(mes, sizeof mes, "%02d", d.Month());
        std::snprintf(dia, sizeof dia, "%02d", d.Day());
        if (FSepararPorAno) acrescentar(ano);
        if (FSepararPorMes) {
          // Without a year folder the month carries the year: March 2031 gives "203103" instead of
          // "03", so the same month of different years does not share a folder.
          acrescentar(FSepararPorAno ? std::string(mes) : std::string(ano) + mes);
          if (FSepararPorDia) acrescentar(dia);
        }
        break;
      }
      case TTagOrdenacaoPath::opLiteral: {
        if (ALiteral.empty()) break;
        // A path that already ends with the literal does not get it twice: "/docs/NFe/" with "NFe"
        // stays as it is. The final slashes are removed from a copy so that the comparison reaches
        // the name.
        std::string semBarra = dir;
        while (!semBarra.empty() && semBarra.back() == '/') semBarra.pop_back();
        if (semBarra.size() >= ALiteral.size() &&
            semBarra.compare(semBarra.size() - ALiteral.size(), ALiteral.size(), ALiteral) == 0)
          break;
        acrescentar(ALiteral);
        break;
      }
      case TTagOrdenacaoPath::opNenhum:
        break;
    }
  }

  dir = ComDelimitador(dir);
  // Asking for the path also has this effect on disk, so call GetPath when about to save and not
  // merely to show a folder.
  if (!dir.empty()) TPastasDoLote::Garantir(dir);
  return dir;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& CNPJ,
                                           const std::string& IE, TDateTime Data) {
  // The first download settles the folder: a blank PathDownload takes PathSalvar of that moment
  // and keeps it, so a later change of PathSalvar does not move the downloads.
  if (FDownloadDFe.PathDownload.empty()) FDownloadDFe.PathDownload = PathSalvar();
  std::string base = FDownloadDFe.PathDownload;
  std::string nome = ApenasLetrasEDigitos(xNome);
  // The name is reduced first so that it forms one folder level; if nothing is left of it, the
  // level is left out.
  if (FDownloadDFe.SepararPorNome && !nome.empty()) base = ComDelimitador(base) + nome;
  return GetPath(base, "Down", CNPJ, IE, Data, "");
}

// Follows GetPathDownload with "Evento" as the literal, then adds a folder for the kind of event.
// Both literal levels depend on FAdicionarLiteral when the order comes from the switches.
std::string TArquivosConf::GetPathDownloadEvento(TpcnTpEvento tipoEvento, const std::string& xNome,
                                                 const std::string& CNPJ, const std::string& IE,
                                                 TDateTime Data) {
  if (FDownloadDFe.PathDownload.empty()) FDownloadDFe.PathDownload = PathSalvar();
  std::string base = FDownloadDFe.PathDownload;
  std::string nome = ApenasLetrasEDigitos(xNome);
  if (FDownloadDFe.SepararPorNome && !nome.empty()) base = ComDelimitador(base) + nome;
  std::string dir = GetPath(base, "Evento", CNPJ, IE, Data, "");
  if (FAdicionarLiteral) {
    // GetPath returned a path with its delimiter, so the name can be joined directly. The new
    // level needs its own Garantir, as GetPath handled only the folder above it.
    dir = ComDelimitador(dir + TpEventoParaNome(tipoEvento));
    TPastasDoLote::Garantir(dir);
  }
  return dir;
}

// =============================================================================================
// TRespTecConf

TRespTecConf::TRespTecConf(TConfiguracoes* AOwner) : fpConfiguracoes(AOwner) {}

void TRespTecConf::Assign(const TRespTecConf& Source) {
  FIdCSRT = Source.FIdCSRT;
  FCSRT = Source.FCSRT;
}

void TRespTecConf::GravarIni(TIniFile& AIni) const {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteInteger(s, "IdCSRT", FIdCSRT);
  // The code itself only ever goes to the file protected, and only when asked by ChaveCryptINI.
  if (!fpConfiguracoes->ChaveCryptINI().empty() && !FCSRT.empty()) {
    std::string gravado = fpConfiguracoes->CifrarSegredoINI(FCSRT);
    if (!gravado.empty()) AIni.WriteString(s, "CSRT", gravado);
  }
}

void TRespTecConf::LerIni(const TIniFile& AIni) {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  int64_t id = AIni.ReadInteger(s, "IdCSRT", FIdCSRT);
  // An identifier that does not fit an int keeps the current one instead of being cut.
  if (id >= INT32_MIN && id <= INT32_MAX) SetIdCSRT(static_cast<int>(id));
  std::string gravado = AIni.ReadString(s, "CSRT", "");
  if (gravado.empty()) return;
  std::string csrt;
  // A protected text that does not open is not stored: taking it as plain would make the
  // enciphered text itself the code.
  if (fpConfiguracoes->DecifrarSegredoINI(gravado, csrt))
    SetCSRT(csrt);
  else if (gravado.rfind(kPrefixoSegredo, 0) != 0)
    SetCSRT(gravado);  // files of the older form hold it plain
}

// =============================================================================================
// TConfiguracoes

TConfiguracoes::TConfiguracoes(TZEVaVAr* AOwner) : FPOwner(AOwner) {}

TConfiguracoes::TConfiguracoes(TZEVaVAr* AOwner, const std::string& ASessaoIni)
    : FPOwner(AOwner), FSessaoIni(ASessaoIni) {}

// The parts hold a plain pointer back to this object, so they are released here, while its other
// members still exist.
TConfiguracoes::~TConfiguracoes() {
  FPGeral.reset();
  FPWebServices.reset();
  FPCertificados.reset();
  FPArquivos.reset();
  FPRespTec.reset();
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeral() {
  return std::make_unique<TGeralConf>(this);
}
std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServices() {
  return std::make_unique<TWebServicesConf>(this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificados() {
  return std::make_unique<TCertificadosConf>(this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivos() {
  return std::make_unique<TArquivosConf>(this);
}
std::unique_ptr<TRespTecConf> TConfiguracoes::CriarRespTec() {
  return std::make_unique<TRespTecConf>(this);
}

// Creates the five parts together on the first access, and FPGeral marks that it has been done. A
// part's constructor must not call Geral() or the other accessors, as the set is still incomplete.
// Nothing locks here, so the first access should come from one thread.
void TConfiguracoes::CriarPartes() const {
  if (FPGeral) return;
  // The accessors are const but the parts keep a pointer through which they may change the root,
  // hence the cast.
  auto* self = const_cast<TConfiguracoes*>(this);
  FPGeral = self->CriarGeral();
  FPWebServices = self->CriarWebServices();
  FPCertificados = self->CriarCertificados();
  FPArquivos = self->CriarArquivos();
  FPRespTec = self->CriarRespTec();
}

TGeralConf& TConfiguracoes::Geral() const {
  CriarPartes();
  return *FPGeral;
}
TWebServicesConf& TConfiguracoes::WebServices() const {
  CriarPartes();
  return *FPWebServices;
}
TCertificadosConf& TConfiguracoes::Certificados() const {
  CriarPartes();
  return *FPCertificados;
}
TArquivosConf& TConfiguracoes::Arquivos() const {
  CriarPartes();
  return *FPArquivos;
}
TRespTecConf& TConfiguracoes::RespTec() const {
  CriarPartes();
  return *FPRespTec;
}

// Copies the parts only. The owner, the section name and ChaveCryptINI remain those of this
// object, and the setters used by the parts update its own facade.
void TConfiguracoes::Assign(const TConfiguracoes& Source) {
  Geral().Assign(Source.Geral());
  WebServices().Assign(Source.WebServices());
  Certificados().Assign(Source.Certificados());
  Arquivos().Assign(Source.Arquivos());
  RespTec().Assign(Source.RespTec());
}

// ChaveCryptINI has to be set before this call: without it the proxy password, the certificate
// password and the CSRT are left out.
void TConfiguracoes::GravarIni(TIniFile& AIni) const {
  Geral().GravarIni(AIni);
  WebServices().GravarIni(AIni);
  Certificados().GravarIni(AIni);
  Arquivos().GravarIni(AIni);
  RespTec().GravarIni(AIni);
}

// ChaveCryptINI has to be set before reading too, because protected secrets and the older XOR form
// are both opened with it.
void TConfiguracoes::LerIni(const TIniFile& AIni) {
  Geral().LerIni(AIni);
  WebServices().LerIni(AIni);
  Certificados().LerIni(AIni);
  Arquivos().LerIni(AIni);
  RespTec().LerIni(AIni);
}

// Takes the address table from a named file. Unlike the LerParams of TWebServicesConf, a missing
// file raises instead of falling back to the built-in table. The file is read first, so a failure
// leaves the current table in use.
void TConfiguracoes::LerParams(const std::string& NomeArq) {
  std::string texto;
  if (!std::filesystem::is_regular_file(NomeArq) || !LerArquivo(NomeArq, texto))
    throw EZEVaVArException("Arquivo de Parâmetro não encontrado: " + NomeArq);
  // Params() lets go of the shared built-in table, so the assignment changes only this component's
  // copy.
  WebServices().Params() = DividirLinhas(texto);
}

std::string TConfiguracoes::ArquivoChaveINI() const {
  return FArquivoChaveINI.empty() ? ArquivoChavePadrao() : FArquivoChaveINI;
}

// The empty answer is the signal the GravarIni methods test before writing: no key, no entry in
// the file.
std::string TConfiguracoes::CifrarSegredoINI(const std::string& Segredo) const {
  if (FChaveCryptINI.empty()) return "";
  return CifrarSegredo(Segredo, ArquivoChaveINI(), FChaveCryptINI);
}

// Returning false does not raise: the LerIni methods then try the older form, or keep the current
// value when the text carries kPrefixoSegredo.
bool TConfiguracoes::DecifrarSegredoINI(const std::string& Gravado, std::string& Segredo) const {
  return DecifrarSegredo(Gravado, ArquivoChaveINI(), FChaveCryptINI, Segredo);
}
