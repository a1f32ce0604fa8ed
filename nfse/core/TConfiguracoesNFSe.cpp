/*
 * Turns a municipality code into a name, state, version and provider from the services table, and
 * loads, saves and copies the general settings and folders around it. SetCodigoMunicipio runs the
 * lookup, which fills the fields and then has the owning component choose its provider; copying
 * and loading both go through it, so either can raise EZEVaVArException. Saving and loading share
 * the session name and the same key tables, so the two must stay in step. Folder paths come from
 * the base path builder.
 */
#include "nfse/core/TConfiguracoesNFSe.h"

#include <filesystem>
#include <set>
#include <utility>

#include "dfe/core/PastasDoLote.h"
#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArRecursos.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZWebservice.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

// The built-in resources of this folder, generated at build time from resources/.
struct TRecursoEmbutidoGerado {
  const char* Nome;
  const unsigned char* Dados;
  std::size_t Tamanho;
};
// Ends with an entry whose Nome is null; the loop below relies on that mark, as no count is given.
extern const TRecursoEmbutidoGerado kRecursosNFSeCore[];

void RegistrarTabelaServicosNFSe() {
  for (const TRecursoEmbutidoGerado* r = kRecursosNFSeCore; r->Nome; ++r)
    RegistrarRecurso(r->Nome,
                     std::string_view(reinterpret_cast<const char*>(r->Dados), r->Tamanho));
}

// =============================================================================================
// TConfiguracoesNFSe

TConfiguracoesNFSe::TConfiguracoesNFSe(TZEVaVAr* AOwner) : TConfiguracoes(AOwner) {
  RegistrarTabelaServicosNFSe();
  SetSessaoIni("NFSe");
  WebServices().SetResourceName(NomeTabelaServicos);
}

// Geral() and Arquivos() in the header cast the base's objects to the NFS-e types without a check,
// so this method and the next must go on returning those types or ones derived from them.
std::unique_ptr<TGeralConf> TConfiguracoesNFSe::CriarGeral() {
  return std::make_unique<TGeralConfNFSe>(this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFSe::CriarArquivos() {
  return std::make_unique<TArquivosConfNFSe>(this);
}

void TConfiguracoesNFSe::Assign(const TConfiguracoes& Source) {
  Geral().Assign(Source.Geral());
  WebServices().Assign(Source.WebServices());
  Certificados().Assign(Source.Certificados());
  Arquivos().Assign(Source.Arquivos());
}

bool EnderecoNFSeAceito(const std::string& AURL) {
  const std::string u = Trim(AURL);
  if (u.empty()) return true;
  // substr cuts short when the text has fewer than 8 characters, so a brief input just fails the
  // comparison. With https the table is not consulted.
  if (TextoIgualSemCaixa(u.substr(0, 8), "https://")) return UrlAbsoluta(u);
  static const std::set<std::string> embutidos = [] {
    RegistrarTabelaServicosNFSe();
    std::set<std::string> r;
    for (const std::string& l :
         DividirLinhas(LerRecursoEmbutido(TConfiguracoesNFSe::NomeTabelaServicos))) {
      const std::size_t igual = l.find('=');
      // Takes what follows the first '=' of each line that does not start with ';', so an address
      // with its own '=' in the query stays whole. A line with an '=' has at least one character,
      // so l[0] exists.
      if (igual != std::string::npos && l[0] != ';') r.insert(Trim(l.substr(igual + 1)));
    }
    return r;
  }();
  // The set also holds names, states and other values of the table; UrlAbsoluta keeps a text such
  // as a city name from passing.
  return UrlAbsoluta(u) && embutidos.count(u) > 0;
}

// =============================================================================================
// TEmitenteConfNFSe

std::string& TEmitenteConfNFSe::Credencial(TCredencialWS ACredencial) {
  return const_cast<std::string&>(std::as_const(*this).Credencial(ACredencial));
}

const std::string& TEmitenteConfNFSe::Credencial(TCredencialWS ACredencial) const {
  switch (ACredencial) {
    case TCredencialWS::cwSenha:
      return WSSenha;
    case TCredencialWS::cwFraseSecreta:
      return WSFraseSecr;
    case TCredencialWS::cwChaveAcesso:
      return WSChaveAcesso;
    case TCredencialWS::cwChaveAutorizacao:
      return WSChaveAutoriz;
    case TCredencialWS::cwUsuario:
      // Leaves the switch for the return below, which also serves a value outside the enumeration,
      // so every path returns a member.
      break;
  }
  return WSUser;
}

// =============================================================================================
// TGeralConfNFSe

TGeralConfNFSe::TGeralConfNFSe(TConfiguracoes* AOwner) : TGeralConf(AOwner) {}

TRAZeROVaZ* TGeralConfNFSe::Componente() const {
  // Null when the owner is not a TRAZeROVaZ; the lookup then does nothing.
  return dynamic_cast<TRAZeROVaZ*>(fpConfiguracoes->Owner());
}

void TGeralConfNFSe::SetCodigoMunicipio(int AValue) {
  FCodigoMunicipio = AValue;
  // Code 0 only clears the stored number: the names, version and provider of the last lookup stay.
  if (AValue != 0) LerParamsMunicipio();
}

void TGeralConfNFSe::LerParamsMunicipio() {
  TRAZeROVaZ* comp = Componente();
  if (!comp) return;
  comp->LerCidades();
  const std::string codigo = std::to_string(FCodigoMunicipio);
  fpConfiguracoes->WebServices().LerSecoesParams(FIniParams, {codigo});

  FxMunicipio = FIniParams.ReadString(codigo, "Nome", "");
  FxUF = FIniParams.ReadString(codigo, "UF", "");
  FxProvedor = FIniParams.ReadString(codigo, "Provedor", "");
  bool ok = false;
  FVersao = StrToVersaoNFSe(ok, FIniParams.ReadString(codigo, "Versao", "1.00"));

  // A known city with an empty provider stops here, as 1000004 does in the tests. A code outside
  // the table has no name either, so it passes this check and is refused by the later one.
  if (!FxMunicipio.empty() && FxProvedor.empty() && LayoutNFSe == TLayoutNFSe::lnfsProvedor)
    throw EZEVaVArException("CodIBGE/Município: [" + codigo + "/" + FxMunicipio +
                            "] não está associado a nenhum Provedor.");

  // A provider name that StrToProvedor does not know, such as NaoExiste in the tests, gives
  // proNenhum and ends in the same error as an unknown code.
  FProvedor = FxProvedor.empty() ? TnfseProvedor::proNenhum : StrToProvedor(FxProvedor);
  // Placed before the check for proNenhum, so that even a code missing from the table is accepted
  // under the national layout; name and state stay as the table gave them.
  if (LayoutNFSe == TLayoutNFSe::lnfsPadraoNacionalv1) {
    FxProvedor = "PadraoNacional";
    FVersao = TVersaoNFSe::ve100;
    FProvedor = TnfseProvedor::proPadraoNacional;
  }
  if (FProvedor == TnfseProvedor::proNenhum)
    throw EZEVaVArException("Código do Município [" + codigo + "] não Encontrado.");

  // Runs only once provider and version are settled. It may leave no provider, when no class is
  // registered for it, and FLayout then keeps its earlier value.
  comp->SetProvider();
  if (comp->Provider()) FLayout = comp->Provider()->ConfigGeral().Layout;
}

void TGeralConfNFSe::Assign(const TGeralConf& Source) {
  TGeralConf::Assign(Source);
  const auto* s = dynamic_cast<const TGeralConfNFSe*>(&Source);
  // A source of another type has given only its base settings.
  if (!s) return;
  FVersao = s->FVersao;
  FxProvedor = s->FxProvedor;
  FxMunicipio = s->FxMunicipio;
  FxUF = s->FxUF;
  // the provider the lookup makes reads them
  LocalCredenciais = s->LocalCredenciais;
  ChavesInformadas = s->ChavesInformadas;
  // A code other than 0 runs the lookup here, which can raise and can rewrite version, provider,
  // names and layout; the copies of FLayout and FProvedor below then put the source's values in
  // place.
  SetCodigoMunicipio(s->FCodigoMunicipio);
  CNPJPrefeitura = s->CNPJPrefeitura;
  ConsultaLoteAposEnvio = s->ConsultaLoteAposEnvio;
  ConsultaAposCancelar = s->ConsultaAposCancelar;
  MontarPathSchema = s->MontarPathSchema;
  FLayout = s->FLayout;
  LayoutNFSe = s->LayoutNFSe;
  Assinaturas = s->Assinaturas;
  FProvedor = s->FProvedor;
  Emitente.Assign(s->Emitente);
}

namespace {

struct TCampoTexto {
  const char* Chave;
  std::string TEmitenteConfNFSe::*Campo;
};

// Saved as plain text. A row added here is both written and read, since GravarIni and LerIni walk
// the same array.
constexpr TCampoTexto kEmitente[] = {
    {"Emitente.CNPJ", &TEmitenteConfNFSe::CNPJ},
    {"Emitente.InscMun", &TEmitenteConfNFSe::InscMun},
    {"Emitente.RazSocial", &TEmitenteConfNFSe::RazSocial},
    {"Emitente.WSUser", &TEmitenteConfNFSe::WSUser},
};

// Kept apart from kEmitente because these values pass through the cipher; a row moved to the other
// array would be saved readable.
constexpr TCampoTexto kCredenciais[] = {
    {"Emitente.WSSenha", &TEmitenteConfNFSe::WSSenha},
    {"Emitente.WSFraseSecr", &TEmitenteConfNFSe::WSFraseSecr},
    {"Emitente.WSChaveAcesso", &TEmitenteConfNFSe::WSChaveAcesso},
    {"Emitente.WSChaveAutoriz", &TEmitenteConfNFSe::WSChaveAutoriz},
};

struct TCampoDados {
  const char* Chave;
  std::string TDadosEmitente::*Campo;
};

constexpr TCampoDados kDados[] = {
    {"Emitente.Dados.NomeFantasia", &TDadosEmitente::NomeFantasia},
    {"Emitente.Dados.InscricaoEstadual", &TDadosEmitente::InscricaoEstadual},
    {"Emitente.Dados.Endereco", &TDadosEmitente::Endereco},
    {"Emitente.Dados.Numero", &TDadosEmitente::Numero},
    {"Emitente.Dados.CEP", &TDadosEmitente::CEP},
    {"Emitente.Dados.Bairro", &TDadosEmitente::Bairro},
    {"Emitente.Dados.Complemento", &TDadosEmitente::Complemento},
    {"Emitente.Dados.Municipio", &TDadosEmitente::Municipio},
    {"Emitente.Dados.UF", &TDadosEmitente::UF},
    {"Emitente.Dados.CodigoMunicipio", &TDadosEmitente::CodigoMunicipio},
    {"Emitente.Dados.Telefone", &TDadosEmitente::Telefone},
    {"Emitente.Dados.Email", &TDadosEmitente::Email},
};

}  // namespace

void TGeralConfNFSe::GravarIni(TIniFile& AIni) const {
  TGeralConf::GravarIni(AIni);
  const std::string& s = fpConfiguracoes->SessaoIni();
  AIni.WriteInteger(s, "CodigoMunicipio", FCodigoMunicipio);
  AIni.WriteString(s, "CNPJPrefeitura", CNPJPrefeitura);
  AIni.WriteBool(s, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
  AIni.WriteBool(s, "ConsultaAposCancelar", ConsultaAposCancelar);
  AIni.WriteBool(s, "MontarPathSchema", MontarPathSchema);
  // Enumerations are saved as numbers, so changing the order of their values changes what saved
  // files mean.
  AIni.WriteInteger(s, "LayoutNFSe", static_cast<int>(LayoutNFSe));
  AIni.WriteInteger(s, "Assinaturas", static_cast<int>(Assinaturas));
  for (const auto& c : kEmitente) AIni.WriteString(s, c.Chave, Emitente.*c.Campo);
  // Never in the clear: without ChaveCryptINI (or a usable key file) the keys are left out.
  for (const auto& c : kCredenciais) {
    const std::string& valor = Emitente.*c.Campo;
    // An empty credential is not written either, and loading a file without the key leaves the
    // member untouched.
    if (valor.empty() || fpConfiguracoes->ChaveCryptINI().empty()) continue;
    std::string gravado = fpConfiguracoes->CifrarSegredoINI(valor);
    if (!gravado.empty()) AIni.WriteString(s, c.Chave, gravado);
  }
  for (const auto& c : kDados) AIni.WriteString(s, c.Chave, Emitente.DadosEmitente.*c.Campo);
}

void TGeralConfNFSe::LerIni(const TIniFile& AIni) {
  TGeralConf::LerIni(AIni);
  const std::string& s = fpConfiguracoes->SessaoIni();
  // The lookup runs as soon as the code is read, with the layout in force before loading.
  SetCodigoMunicipio(static_cast<int>(AIni.ReadInteger(s, "CodigoMunicipio", FCodigoMunicipio)));
  CNPJPrefeitura = AIni.ReadString(s, "CNPJPrefeitura", CNPJPrefeitura);
  ConsultaLoteAposEnvio = AIni.ReadBool(s, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
  ConsultaAposCancelar = AIni.ReadBool(s, "ConsultaAposCancelar", ConsultaAposCancelar);
  MontarPathSchema = AIni.ReadBool(s, "MontarPathSchema", MontarPathSchema);
  int64_t layout = AIni.ReadInteger(s, "LayoutNFSe", static_cast<int>(LayoutNFSe));
  // Checked before the cast: a number below 0 or above the last accepted value, say -1, leaves the
  // present layout.
  if (layout >= 0 && layout <= static_cast<int>(TLayoutNFSe::lnfsPadraoNacionalv1))
    LayoutNFSe = static_cast<TLayoutNFSe>(layout);
  int64_t assinaturas = AIni.ReadInteger(s, "Assinaturas", static_cast<int>(Assinaturas));
  if (assinaturas >= 0 && assinaturas <= static_cast<int>(TAssinaturas::taNaoAssinar))
    Assinaturas = static_cast<TAssinaturas>(assinaturas);
  for (const auto& c : kEmitente)
    Emitente.*c.Campo = AIni.ReadString(s, c.Chave, Emitente.*c.Campo);
  for (const auto& c : kCredenciais) {
    // The default is empty rather than the present value, which is plain text and must not go
    // through the deciphering. valor is a scratch copy, so a failed deciphering leaves the
    // credential as it was.
    std::string gravado = AIni.ReadString(s, c.Chave, "");
    std::string valor;
    if (!gravado.empty() && fpConfiguracoes->DecifrarSegredoINI(gravado, valor))
      Emitente.*c.Campo = valor;
  }
  for (const auto& c : kDados)
    Emitente.DadosEmitente.*c.Campo = AIni.ReadString(s, c.Chave, Emitente.DadosEmitente.*c.Campo);
}

// =============================================================================================
// TArquivosConfNFSe

void TArquivosConfNFSe::Assign(const TArquivosConf& Source) {
  TArquivosConf::Assign(Source);
  const auto* s = dynamic_cast<const TArquivosConfNFSe*>(&Source);
  if (!s) return;
  EmissaoPathNFSe = s->EmissaoPathNFSe;
  PathGer = s->PathGer;
  PathRPS = s->PathRPS;
  PathNFSe = s->PathNFSe;
  PathCan = s->PathCan;
  NomeLongoNFSe = s->NomeLongoNFSe;
  // Through the setter, so that the provider in use gets the flag as well.
  SetTabServicosExt(s->FTabServicosExt);
}

void TArquivosConfNFSe::GravarIni(TIniFile& AIni) const {
  TArquivosConf::GravarIni(AIni);
  const std::string& s = fpConfiguracoes->SessaoIni();
  AIni.WriteBool(s, "EmissaoPathNFSe", EmissaoPathNFSe);
  AIni.WriteString(s, "PathGer", PathGer);
  AIni.WriteString(s, "PathRps", PathRPS);
  AIni.WriteString(s, "PathNFSe", PathNFSe);
  AIni.WriteString(s, "PathCan", PathCan);
  AIni.WriteBool(s, "NomeLongoNFSe", NomeLongoNFSe);
  AIni.WriteBool(s, "TabServicosExt", FTabServicosExt);
}

void TArquivosConfNFSe::LerIni(const TIniFile& AIni) {
  TArquivosConf::LerIni(AIni);
  const std::string& s = fpConfiguracoes->SessaoIni();
  EmissaoPathNFSe = AIni.ReadBool(s, "EmissaoPathNFSe", EmissaoPathNFSe);
  PathGer = AIni.ReadString(s, "PathGer", PathGer);
  PathRPS = AIni.ReadString(s, "PathRps", PathRPS);
  PathNFSe = AIni.ReadString(s, "PathNFSe", PathNFSe);
  PathCan = AIni.ReadString(s, "PathCan", PathCan);
  NomeLongoNFSe = AIni.ReadBool(s, "NomeLongoNFSe", NomeLongoNFSe);
  SetTabServicosExt(AIni.ReadBool(s, "TabServicosExt", FTabServicosExt));
}

void TArquivosConfNFSe::SetTabServicosExt(bool AValue) {
  FTabServicosExt = AValue;
  auto* comp = dynamic_cast<TRAZeROVaZ*>(fpConfiguracoes->Owner());
  if (comp && comp->Provider()) comp->Provider()->ConfigGeral().TabServicosExt = AValue;
}

// Chooses between the kind's own folder and a subfolder of the general one. With PathGer "/ger"
// and no literal or other parts added, an empty PathRPS gives "/ger/" + "Recibos" + "/".
std::string TArquivosConfNFSe::PastaDoTipo(const std::string& Propria, const std::string& Literal,
                                           TDateTime Data, const std::string& CNPJ,
                                           const std::string& IE) {
  if (!Trim(Propria).empty()) return GetPath(Propria, Literal, CNPJ, IE, Data);
  std::string dir = GetPathGer(Data, CNPJ, IE) + Literal + "/";
  // GetPathGer has dealt only with the parent, so the added subfolder has to be created here.
  TPastasDoLote::Garantir(dir);
  return dir;
}

std::string TArquivosConfNFSe::GetPathGer(TDateTime Data, const std::string& CNPJ,
                                          const std::string& IE) {
  return GetPath(PathGer, "NFSe", CNPJ, IE, Data);
}

std::string TArquivosConfNFSe::GetPathRPS(TDateTime Data, const std::string& CNPJ,
                                          const std::string& IE) {
  return PastaDoTipo(PathRPS, "Recibos", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathNFSe(TDateTime Data, const std::string& CNPJ,
                                           const std::string& IE) {
  return PastaDoTipo(PathNFSe, "Notas", Data, CNPJ, IE);
}

std::string TArquivosConfNFSe::GetPathCan(TDateTime Data, const std::string& CNPJ,
                                          const std::string& IE) {
  return PastaDoTipo(PathCan, "Can", Data, CNPJ, IE);
}

// Events share PathCan with cancellations: when it is set, both are built on that folder; when it
// is empty, events go to Eventos and cancellations to Can.
std::string TArquivosConfNFSe::GetPathEvento(TDateTime Data, const std::string& CNPJ,
                                             const std::string& IE) {
  return PastaDoTipo(PathCan, "Eventos", Data, CNPJ, IE);
}
