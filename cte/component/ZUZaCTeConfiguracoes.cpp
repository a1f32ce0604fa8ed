/*
 * Adds the CT-e settings to the base's general and file groups, copies them, keeps them in an INI
 * file and derives the output folders from them. The factory methods of TConfiguracoesCTe make the
 * base hold these classes, and the overrides that copy, save or load run the base's part first.
 * Loading passes the current value as the default, so a key absent from the file leaves its
 * setting as it was.
 */
#include "cte/component/ZUZaCTeConfiguracoes.h"

#include <filesystem>

#include "dfe/core/ZEVaVAr.h"

namespace cte {

namespace {

// Names the section for the keys below and is also handed to the base constructor; changing it
// would leave settings already saved unread.
constexpr const char* kSessaoCTe = "CTe";

// An ordinal outside 0..ultimo (a file edited by hand) keeps the current value.
int LerOrdinal(const TIniFile& ini, const std::string& chave, int atual, int ultimo) {
  // The range is tested in 64 bits before narrowing, so a huge number is rejected instead of
  // wrapping into a valid ordinal. With ultimo 2, a stored 3 or -1 returns atual.
  const int64_t v = ini.ReadInteger(kSessaoCTe, chave, atual);
  return v < 0 || v > ultimo ? atual : static_cast<int>(v);
}

}  // namespace

// =============================================================================================
// TGeralConfCTe

TGeralConfCTe::TGeralConfCTe(TConfiguracoes* AOwner) : TGeralConf(AOwner) {}

void TGeralConfCTe::Assign(const TGeralConfCTe& Source) {
  TGeralConf::Assign(Source);
  // Goes through the setter so that FModeloDFCodigo is updated together with the model.
  SetModeloDF(Source.FModeloDF);
  FVersaoDF = Source.FVersaoDF;
}

void TGeralConfCTe::SetModeloDF(TModeloCTe AValue) {
  FModeloDF = AValue;
  // The numeric code is derived from the model's text, so moCTeOS gives 67. std::stoi throws on
  // text that does not start with a number, so each model needs a numeric text.
  FModeloDFCodigo = std::stoi(ModeloCTeParaTexto(AValue));
}

void TGeralConfCTe::GravarIni(TIniFile& AIni) const {
  TGeralConf::GravarIni(AIni);
  // The position in the enumeration is stored, not 57, 64 or 67. Reordering the enumerators would
  // change the meaning of files already saved.
  AIni.WriteInteger(kSessaoCTe, "ModeloDF", static_cast<int64_t>(FModeloDF));
  AIni.WriteInteger(kSessaoCTe, "VersaoDF", static_cast<int64_t>(FVersaoDF));
}

void TGeralConfCTe::LerIni(const TIniFile& AIni) {
  TGeralConf::LerIni(AIni);
  // The limit 2 is the last ordinal accepted, here and for VersaoDF. An enumerator added after it
  // would be saved but ignored on loading until the limit is raised.
  SetModeloDF(
      static_cast<TModeloCTe>(LerOrdinal(AIni, "ModeloDF", static_cast<int>(FModeloDF), 2)));
  SetVersaoDF(
      static_cast<TVersaoCTe>(LerOrdinal(AIni, "VersaoDF", static_cast<int>(FVersaoDF), 2)));
}

// =============================================================================================
// TArquivosConfCTe

TArquivosConfCTe::TArquivosConfCTe(TConfiguracoes* AOwner) : TArquivosConf(AOwner) {}

// A new field has to be added here, in GravarIni and in LerIni; left out of one, it is silently
// lost on copying, saving or loading.
void TArquivosConfCTe::Assign(const TArquivosConfCTe& Source) {
  TArquivosConf::Assign(Source);
  FEmissaoPathCTe = Source.FEmissaoPathCTe;
  FSalvarApenasCTeProcessados = Source.FSalvarApenasCTeProcessados;
  FNormatizarMunicipios = Source.FNormatizarMunicipios;
  FPathCTe = Source.FPathCTe;
  FPathInu = Source.FPathInu;
  FPathEvento = Source.FPathEvento;
  FPathArquivoMunicipios = Source.FPathArquivoMunicipios;
}

void TArquivosConfCTe::GravarIni(TIniFile& AIni) const {
  TArquivosConf::GravarIni(AIni);
  AIni.WriteBool(kSessaoCTe, "SalvarApenasCTeProcessados", FSalvarApenasCTeProcessados);
  AIni.WriteBool(kSessaoCTe, "EmissaoPathCTe", FEmissaoPathCTe);
  AIni.WriteBool(kSessaoCTe, "NormatizarMunicipios", FNormatizarMunicipios);
  AIni.WriteString(kSessaoCTe, "PathCTe", FPathCTe);
  AIni.WriteString(kSessaoCTe, "PathInu", FPathInu);
  AIni.WriteString(kSessaoCTe, "PathEvento", FPathEvento);
  AIni.WriteString(kSessaoCTe, "PathArquivoMunicipios", FPathArquivoMunicipios);
}

// The key names must match those of GravarIni exactly, since a misspelt key just keeps the current
// value and reports nothing.
void TArquivosConfCTe::LerIni(const TIniFile& AIni) {
  TArquivosConf::LerIni(AIni);
  FSalvarApenasCTeProcessados =
      AIni.ReadBool(kSessaoCTe, "SalvarApenasCTeProcessados", FSalvarApenasCTeProcessados);
  FEmissaoPathCTe = AIni.ReadBool(kSessaoCTe, "EmissaoPathCTe", FEmissaoPathCTe);
  FNormatizarMunicipios = AIni.ReadBool(kSessaoCTe, "NormatizarMunicipios", FNormatizarMunicipios);
  FPathCTe = AIni.ReadString(kSessaoCTe, "PathCTe", FPathCTe);
  FPathInu = AIni.ReadString(kSessaoCTe, "PathInu", FPathInu);
  FPathEvento = AIni.ReadString(kSessaoCTe, "PathEvento", FPathEvento);
  FPathArquivoMunicipios =
      AIni.ReadString(kSessaoCTe, "PathArquivoMunicipios", FPathArquivoMunicipios);
}

std::string TArquivosConfCTe::GetPathCTe(TDateTime Data, const std::string& CNPJ,
                                         const std::string& IE, int Modelo) {
  std::string literal;
  switch (Modelo) {
    case 0:
      // Model 0 means the configured one: the owning component supplies its prefix, and settings
      // without an owner fall back to "CTe". A model not listed leaves the literal empty.
      literal = fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe() : "CTe";
      break;
    case 57:
      literal = "CTe";
      break;
    case 64:
      literal = "GTVe";
      break;
    case 67:
      literal = "CTeOS";
      break;
    default:
      break;
  }
  return GetPath(FPathCTe, literal, CNPJ, IE, Data, literal);
}

std::string TArquivosConfCTe::GetPathInu(const std::string& CNPJ, const std::string& IE) {
  // There is no date parameter here, so a default-constructed date is passed.
  return GetPath(FPathInu, "Inu", CNPJ, IE, TDateTime(), "");
}

std::string TArquivosConfCTe::GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, TDateTime Data) {
  std::string dir = GetPath(FPathEvento, "Evento", CNPJ, IE, Data, "");
  // With literals on, each event type gets its own subfolder and the result ends in a slash:
  // "/x/Evento" becomes "/x/Evento/", the type's name and "/". With them off, the path is returned
  // just as GetPath gave it.
  if (AdicionarLiteral()) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    dir += TpEventoParaNome(tipoEvento) + "/";
    // Missing parent folders are created too; a failure raises std::filesystem::filesystem_error
    // to the caller.
    if (!std::filesystem::is_directory(dir)) std::filesystem::create_directories(dir);
  }
  return dir;
}

// =============================================================================================
// TConfiguracoesCTe

TConfiguracoesCTe::TConfiguracoesCTe(TZEVaVAr* AOwner) : TConfiguracoes(AOwner, kSessaoCTe) {}

// Copies into the existing groups instead of replacing them, so references already taken to a
// group stay valid and the owner does not change.
void TConfiguracoesCTe::Assign(const TConfiguracoesCTe& Source) {
  Geral().Assign(Source.Geral());
  WebServices().Assign(Source.WebServices());
  Certificados().Assign(Source.Certificados());
  Arquivos().Assign(Source.Arquivos());
  RespTec().Assign(Source.RespTec());
}

std::unique_ptr<TGeralConf> TConfiguracoesCTe::CriarGeral() {
  return std::make_unique<TGeralConfCTe>(this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoesCTe::CriarWebServices() {
  // The base's class is kept, and only the name of the service-address resource is changed before
  // the base receives the object.
  auto ws = TConfiguracoes::CriarWebServices();
  ws->SetResourceName("ZUZaCTeServicos");
  return ws;
}

std::unique_ptr<TArquivosConf> TConfiguracoesCTe::CriarArquivos() {
  // Passing this as owner is what lets GetPathCTe reach the component for model 0.
  return std::make_unique<TArquivosConfCTe>(this);
}

}  // namespace cte
