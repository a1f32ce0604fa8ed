/*
 * Keeps the NF-e settings in memory, moves them to and from the NFe section of an ini file, and
 * works out the folders where notes, events and voidings are stored. TConfiguracoesNFe is the
 * root: its Criar methods supply the sections, and its Assign copies them one by one. In the
 * general and file sections, Assign, GravarIni and LerIni call the base method first and then
 * handle the NF-e fields. LerIni passes the current value as the default for each key, so a file
 * holding only some keys is laid over the settings already loaded.
 */
#include "nfe/component/ZUZaNFeConfiguracoes.h"

#include <cstdlib>
#include <filesystem>

#include "dfe/core/ZEVaVAr.h"
#include "platform/ZUZaUtil.h"

namespace {

constexpr const char* kSessaoNFe = "NFe";

// An ordinal outside the enumeration keeps the current value.
template <typename E>
E LerOrdinal(const TIniFile& ini, const std::string& chave, E atual, int ultimo) {
  int64_t v = ini.ReadInteger(kSessaoNFe, chave, static_cast<int64_t>(atual));
  // The range test runs on the 64-bit number before the cast, so a huge value cannot wrap into a
  // valid ordinal. The bound is inclusive: with ultimo 1, a stored 2 is ignored. When an
  // enumeration gains a value, raise the bound in LerIni too, or GravarIni will write an ordinal
  // that is dropped on reading.
  if (v < 0 || v > ultimo) return atual;
  return static_cast<E>(v);
}

template <typename E>
int64_t Ordinal(E e) {
  return static_cast<int64_t>(e);
}

// An empty folder stays empty, because adding the slash would turn it into the file system root.
// "a" gives "a/", and "a/" is returned unchanged.
std::string ComBarra(const std::string& pasta) {
  if (pasta.empty() || pasta.back() == '/') return pasta;
  return pasta + "/";
}

}  // namespace

// =============================================================================================
// TGeralConfNFe

TGeralConfNFe::TGeralConfNFe(TConfiguracoes* AOwner) : TGeralConf(AOwner) {}

void TGeralConfNFe::Assign(const TGeralConfNFe& Source) {
  TGeralConf::Assign(Source);
  // Goes through the setter so that the numeric model code is copied along with the enumeration.
  SetModeloDF(Source.FModeloDF);
  FVersaoDF = Source.FVersaoDF;
  FAtualizarXMLCancelado = Source.FAtualizarXMLCancelado;
  FIdCSC = Source.FIdCSC;
  FCSC = Source.FCSC;
  FVersaoQRCode = Source.FVersaoQRCode;
  FCamposFatObrigatorios = Source.FCamposFatObrigatorios;
  FMotivoComoRecebido = Source.FMotivoComoRecebido;
  FForcarGerarTagRejeicao938 = Source.FForcarGerarTagRejeicao938;
  FForcarGerarTagRejeicao906 = Source.FForcarGerarTagRejeicao906;
}

// Keeps the enumeration and its numeric code in step; writing FModeloDF directly would leave the
// old 55 or 65 behind.
void TGeralConfNFe::SetModeloDF(TpcnModeloDF AValue) {
  FModeloDF = AValue;
  FModeloDFCodigo = AValue == TpcnModeloDF::moNFCe ? 65 : 55;
}

// Normalises the identifier to at least six digits: " 1 " becomes "000001", "0000012" becomes
// "000012", and "1234567" stays as it is. Text that is not purely digits, or has more than 18 of
// them, becomes "000000".
void TGeralConfNFe::SetIdCSC(const std::string& AValue) {
  if (AValue == FIdCSC) return;
  std::string t = Trim(AValue);
  long long n = 0;
  // Eighteen digits always fit in a 64-bit integer, so strtoll cannot overflow.
  bool numero = !t.empty() && t.size() <= 18;
  for (char c : t) numero = numero && c >= '0' && c <= '9';
  if (numero) n = std::strtoll(t.c_str(), nullptr, 10);
  std::string s = std::to_string(n);
  FIdCSC = s.size() < 6 ? std::string(6 - s.size(), '0') + s : s;
}

void TGeralConfNFe::SetCSC(const std::string& AValue) {
  if (AValue == FCSC) return;
  FCSC = Trim(AValue);
}

void TGeralConfNFe::GravarIni(TIniFile& AIni) const {
  TGeralConf::GravarIni(AIni);
  // Enumerations are stored as ordinals, so reordering their values would change the meaning of
  // files already saved.
  AIni.WriteInteger(kSessaoNFe, "ModeloDF", Ordinal(FModeloDF));
  AIni.WriteInteger(kSessaoNFe, "VersaoDF", Ordinal(FVersaoDF));
  AIni.WriteBool(kSessaoNFe, "AtualizarXMLCancelado", FAtualizarXMLCancelado);
  AIni.WriteString(kSessaoNFe, "IdCSC", FIdCSC);
  // The CSC is a secret shared with the tax authority: it never goes to the file.
  AIni.WriteInteger(kSessaoNFe, "VersaoQRCode", Ordinal(FVersaoQRCode));
  AIni.WriteBool(kSessaoNFe, "CamposFatObrigatorios", FCamposFatObrigatorios);
  // This key does not resemble its field name; LerIni uses the same text, and the two must change
  // together.
  AIni.WriteInteger(kSessaoNFe, "TagNT2018005", Ordinal(FForcarGerarTagRejeicao938));
  AIni.WriteInteger(kSessaoNFe, "ForcarGerarTagRejeicao906", Ordinal(FForcarGerarTagRejeicao906));
}

void TGeralConfNFe::LerIni(const TIniFile& AIni) {
  TGeralConf::LerIni(AIni);
  SetModeloDF(LerOrdinal(AIni, "ModeloDF", FModeloDF, 1));
  SetVersaoDF(LerOrdinal(AIni, "VersaoDF", FVersaoDF, 3));
  FAtualizarXMLCancelado =
      AIni.ReadBool(kSessaoNFe, "AtualizarXMLCancelado", FAtualizarXMLCancelado);
  SetIdCSC(AIni.ReadString(kSessaoNFe, "IdCSC", FIdCSC));
  // GravarIni does not write this key, so it is read only when the file has it; otherwise the CSC
  // in memory stays.
  if (AIni.ValueExists(kSessaoNFe, "CSC")) SetCSC(AIni.ReadString(kSessaoNFe, "CSC", FCSC));
  FVersaoQRCode = LerOrdinal(AIni, "VersaoQRCode", FVersaoQRCode, 2);
  FCamposFatObrigatorios =
      AIni.ReadBool(kSessaoNFe, "CamposFatObrigatorios", FCamposFatObrigatorios);
  FForcarGerarTagRejeicao938 = LerOrdinal(AIni, "TagNT2018005", FForcarGerarTagRejeicao938, 3);
  FForcarGerarTagRejeicao906 =
      LerOrdinal(AIni, "ForcarGerarTagRejeicao906", FForcarGerarTagRejeicao906, 3);
}

// =============================================================================================
// TArquivosConfNFe

TArquivosConfNFe::TArquivosConfNFe(TConfiguracoes* AOwner) : TArquivosConf(AOwner) {}

void TArquivosConfNFe::Assign(const TArquivosConfNFe& Source) {
  TArquivosConf::Assign(Source);
  FEmissaoPathNFe = Source.FEmissaoPathNFe;
  FSalvarEvento = Source.FSalvarEvento;
  FSalvarApenasNFeProcessadas = Source.FSalvarApenasNFeProcessadas;
  FNormatizarMunicipios = Source.FNormatizarMunicipios;
  FPathNFe = Source.FPathNFe;
  FPathInu = Source.FPathInu;
  FPathEvento = Source.FPathEvento;
  FPathArquivoMunicipios = Source.FPathArquivoMunicipios;
}

void TArquivosConfNFe::GravarIni(TIniFile& AIni) const {
  TArquivosConf::GravarIni(AIni);
  AIni.WriteBool(kSessaoNFe, "EmissaoPathNFe", FEmissaoPathNFe);
  AIni.WriteBool(kSessaoNFe, "SalvarEvento", FSalvarEvento);
  AIni.WriteBool(kSessaoNFe, "SalvarApenasNFeProcessadas", FSalvarApenasNFeProcessadas);
  AIni.WriteBool(kSessaoNFe, "NormatizarMunicipios", FNormatizarMunicipios);
  AIni.WriteString(kSessaoNFe, "PathNFe", FPathNFe);
  AIni.WriteString(kSessaoNFe, "PathInu", FPathInu);
  AIni.WriteString(kSessaoNFe, "PathEvento", FPathEvento);
  AIni.WriteString(kSessaoNFe, "PathArquivoMunicipios", FPathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(const TIniFile& AIni) {
  TArquivosConf::LerIni(AIni);
  FEmissaoPathNFe = AIni.ReadBool(kSessaoNFe, "EmissaoPathNFe", FEmissaoPathNFe);
  FSalvarEvento = AIni.ReadBool(kSessaoNFe, "SalvarEvento", FSalvarEvento);
  FSalvarApenasNFeProcessadas =
      AIni.ReadBool(kSessaoNFe, "SalvarApenasNFeProcessadas", FSalvarApenasNFeProcessadas);
  FNormatizarMunicipios = AIni.ReadBool(kSessaoNFe, "NormatizarMunicipios", FNormatizarMunicipios);
  FPathNFe = AIni.ReadString(kSessaoNFe, "PathNFe", FPathNFe);
  FPathInu = AIni.ReadString(kSessaoNFe, "PathInu", FPathInu);
  FPathEvento = AIni.ReadString(kSessaoNFe, "PathEvento", FPathEvento);
  FPathArquivoMunicipios =
      AIni.ReadString(kSessaoNFe, "PathArquivoMunicipios", FPathArquivoMunicipios);
}

// Model 0 means the component's current model, with "NFe" used when the configuration has no
// owner. Any number other than 0, 55 or 65 leaves the model name empty in both places where
// GetPath receives it.
std::string TArquivosConfNFe::GetPathNFe(TDateTime Data, const std::string& CNPJ,
                                         const std::string& IE, int Modelo) {
  std::string modelo;
  switch (Modelo) {
    case 0:
      modelo = fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe() : "NFe";
      break;
    case 55:
      modelo = "NFe";
      break;
    case 65:
      modelo = "NFCe";
      break;
    default:
      break;
  }
  return GetPath(FPathNFe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfNFe::GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, TDateTime Data) {
  std::string dir = GetPath(FPathEvento, "Evento", CNPJ, IE, Data, "");
  if (AdicionarLiteral()) {
    // The inner call separates the base folder from the event name and the outer one ends the
    // result with a slash: "x/Evento" becomes "x/Evento/<name>/".
    dir = ComBarra(ComBarra(dir) + TpEventoParaNome(tipoEvento));
    // The event subfolder is added after GetPath has returned, so it has to be created here.
    // create_directories also makes missing parents and throws if it fails.
    if (!std::filesystem::is_directory(dir)) std::filesystem::create_directories(dir);
  }
  return dir;
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ, const std::string& IE) {
  return GetPath(FPathInu, "Inu", CNPJ, IE, TDateTime(), "");
}

// =============================================================================================
// TConfiguracoesNFe

TConfiguracoesNFe::TConfiguracoesNFe(TZEVaVAr* AOwner) : TConfiguracoes(AOwner, kSessaoNFe) {}

// A section added to the configuration must be listed here too, or a copy keeps its old values for
// it.
void TConfiguracoesNFe::Assign(const TConfiguracoesNFe& Source) {
  Geral().Assign(Source.Geral());
  WebServices().Assign(Source.WebServices());
  Certificados().Assign(Source.Certificados());
  Arquivos().Assign(Source.Arquivos());
  RespTec().Assign(Source.RespTec());
}

std::unique_ptr<TGeralConf> TConfiguracoesNFe::CriarGeral() {
  return std::make_unique<TGeralConfNFe>(this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoesNFe::CriarWebServices() {
  auto ws = TConfiguracoes::CriarWebServices();
  // Web services need no NF-e subclass: the base section is kept and only pointed at the NF-e
  // service resource.
  ws->SetResourceName("ZUZaNFeServicos");
  return ws;
}

// The section receives this configuration, through which GetPathNFe reaches the component to ask
// for its model name.
std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CriarArquivos() {
  return std::make_unique<TArquivosConfNFe>(this);
}
