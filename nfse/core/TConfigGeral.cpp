/*
 * Reads a municipality's provider settings from the services table and answers questions about its
 * parameters and credentials. Keys given by the operator are first written into the municipality's
 * section by AplicarChavesInformadas; CarregarEnderecosMunicipio then reads that section and falls
 * back to the provider's. It must run in that order, because loading copies the values out of the
 * table. The special parameters end up as parsed pairs, which the lookup methods search in text
 * order.
 */
#include "nfse/core/TConfigGeral.h"

#include <algorithm>

#include "platform/ZUZaUtil.h"

// Cuts at each "|" and then at the first ":" of the piece. "A:1|B:host:80|C" gives A=1, B=host:80
// and C with no value. Only the ends of the whole text are trimmed, so blanks around an inner "|"
// stay in the key or value.
void TRAZeROVaZConfigParams::SetAsString(const std::string& AValue) {
  FAsString = Trim(AValue);
  FPares.clear();
  // Without this return an empty text would still produce one pair with an empty key.
  if (FAsString.empty()) return;
  size_t ini = 0;
  for (;;) {
    size_t fim = FAsString.find('|', ini);
    std::string peca =
        FAsString.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
    size_t dp = peca.find(':');
    if (dp == std::string::npos)
      FPares.emplace_back(peca, "");
    else
      FPares.emplace_back(peca.substr(0, dp), peca.substr(dp + 1));
    if (fim == std::string::npos) break;
    ini = fim + 1;
  }
}

// Also true for a key without value, which ValorParametro cannot tell from an absent one; use this
// for flags.
bool TRAZeROVaZConfigParams::TemParametro(const std::string& AParam) const {
  std::string p = Trim(AParam);
  for (const auto& [k, v] : FPares)
    if (TextoIgualSemCaixa(k, p)) return true;
  return false;
}

// The argument is compared as given, without the trim that TemParametro applies. When a key is
// repeated, the first pair wins.
std::string TRAZeROVaZConfigParams::ValorParametro(const std::string& AParam) const {
  for (const auto& [k, v] : FPares)
    if (TextoIgualSemCaixa(k, AParam)) return v;
  return "";
}

// With "X:A, B,C", asking X for "b" compares A, then B, and returns true. An absent parameter
// reads as one empty item and gives false.
bool TRAZeROVaZConfigParams::ParamTemValor(const std::string& AParam,
                                           const std::string& AValor) const {
  std::string valor = ValorParametro(AParam);
  size_t ini = 0;
  for (;;) {
    size_t fim = valor.find(',', ini);
    std::string item =
        Trim(valor.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini));
    // Empty items are skipped, so an empty AValor never matches, not even in "A,,B".
    if (!item.empty() && TextoIgualSemCaixa(item, Trim(AValor))) return true;
    if (fim == std::string::npos) return false;
    ini = fim + 1;
  }
}

// The switch has no default, so a credential added to the enum needs its own case here and in
// RotuloCredencialWS; until then both return an empty text.
std::string NomeCredencialWS(TCredencialWS ACredencial) {
  switch (ACredencial) {
    case TCredencialWS::cwUsuario:
      return "WSUser";
    case TCredencialWS::cwSenha:
      return "WSSenha";
    case TCredencialWS::cwFraseSecreta:
      return "WSFraseSecr";
    case TCredencialWS::cwChaveAcesso:
      return "WSChaveAcesso";
    case TCredencialWS::cwChaveAutorizacao:
      return "WSChaveAutoriz";
  }
  return "";
}

std::string RotuloCredencialWS(TCredencialWS ACredencial) {
  switch (ACredencial) {
    case TCredencialWS::cwUsuario:
      return "Usuário do WebService";
    case TCredencialWS::cwSenha:
      return "Senha do WebService";
    case TCredencialWS::cwFraseSecreta:
      return "Frase secreta";
    case TCredencialWS::cwChaveAcesso:
      return "Chave de acesso";
    case TCredencialWS::cwChaveAutorizacao:
      return "Chave de autorização";
  }
  return "";
}

// Written out by hand: a new TServicoCredencial value is left out until it is added here.
std::vector<TServicoCredencial> ServicosSemToken() {
  using S = TServicoCredencial;
  return {S::scEmissao,      S::scConsultaSituacao, S::scConsultaLote,     S::scConsultaRps,
          S::scConsultaNFSe, S::scConsultaFaixa,    S::scConsultaPrestado, S::scConsultaTomado,
          S::scCancelamento, S::scSubstituicao,     S::scEvento,           S::scConsultaEvento,
          S::scConsultaDFe,  S::scParametros};
}

// An empty list means every service, the token request included; a credential the token request
// can do without must list ServicosSemToken() instead.
bool TCredencialProvedor::Precisa(TServicoCredencial AServico) const {
  return Servicos.empty() ||
         std::find(Servicos.begin(), Servicos.end(), AServico) != Servicos.end();
}

TCredencialProvedor Credencial(TCredencialWS ACredencial, const std::string& ARotulo,
                               std::vector<TServicoCredencial> AServicos) {
  // The braces fill TCredencialProvedor in the order its fields are declared, so reordering the
  // struct means reordering this line.
  return {ACredencial, ARotulo.empty() ? RotuloCredencialWS(ACredencial) : ARotulo,
          std::move(AServicos)};
}

void TConfigGeral::LoadParams(const TIniFile& AINI, const std::string& ASession) {
  Params.SetAsString(AINI.ReadString(ASession, "Params", ""));
}

namespace {

// Rewrites all service addresses of one environment. If the section has only ProRecepcionar=U and
// ProCancelarNFSe=C, cancellation gets C and every other service gets U.
void LoadUrl(TWebserviceInfo& W, const TIniFile& ini, const std::string& sec,
             const std::string& pre) {
  // Has to be read before the rest, since ler uses it as the default for absent keys. When it is
  // absent too, those services are left empty.
  W.Recepcionar = ini.ReadString(sec, pre + "Recepcionar", "");
  W.TesteEnvio = W.Recepcionar;
  auto ler = [&](const char* chave) { return ini.ReadString(sec, pre + chave, W.Recepcionar); };
  W.ConsultarSituacao = ler("ConsultarSituacao");
  W.ConsultarLote = ler("ConsultarLote");
  W.ConsultarNFSeRps = ler("ConsultarNFSeRps");
  W.ConsultarNFSe = ler("ConsultarNFSe");
  W.CancelarNFSe = ler("CancelarNFSe");
  W.GerarNFSe = ler("GerarNFSe");
  W.RecepcionarSincrono = ler("RecepcionarSincrono");
  W.SubstituirNFSe = ler("SubstituirNFSe");
  W.AbrirSessao = ler("AbrirSessao");
  W.FecharSessao = ler("FecharSessao");
  W.GerarToken = ler("GerarToken");
  W.EnviarEvento = ler("EnviarEvento");
  W.ConsultarEvento = ler("ConsultarEvento");
  W.ConsultarDFe = ler("ConsultarDFe");
  W.ConsultarParam = ler("ConsultarParam");
  W.ConsultarNFSePorFaixa = ler("ConsultarNFSePorFaixa");
  W.ConsultarNFSeServicoPrestado = ler("ConsultarNFSeServicoPrestado");
  W.ConsultarNFSeServicoTomado = ler("ConsultarNFSeServicoTomado");
}

}  // namespace

void TConfigWebServices::LoadUrlProducao(const TIniFile& AINI, const std::string& ASession) {
  LoadUrl(Producao, AINI, ASession, "Pro");
}
void TConfigWebServices::LoadUrlHomologacao(const TIniFile& AINI, const std::string& ASession) {
  LoadUrl(Homologacao, AINI, ASession, "Hom");
}
// Unlike the service addresses, this and the loaders below have no default from another key: an
// absent key leaves an empty text, which CarregarEnderecosMunicipio takes as the sign to try the
// provider's section.
void TConfigWebServices::LoadLinkUrlProducao(const TIniFile& AINI, const std::string& ASession) {
  Producao.LinkURL = AINI.ReadString(ASession, "ProLinkURL", "");
}
void TConfigWebServices::LoadLinkUrlHomologacao(const TIniFile& AINI, const std::string& ASession) {
  Homologacao.LinkURL = AINI.ReadString(ASession, "HomLinkURL", "");
}
void TConfigWebServices::LoadNameSpaceProducao(const TIniFile& AINI, const std::string& ASession) {
  Producao.NameSpace = AINI.ReadString(ASession, "ProNameSpace", "");
}
void TConfigWebServices::LoadNameSpaceHomologacao(const TIniFile& AINI,
                                                  const std::string& ASession) {
  Homologacao.NameSpace = AINI.ReadString(ASession, "HomNameSpace", "");
}
void TConfigWebServices::LoadXMLNameSpaceProducao(const TIniFile& AINI,
                                                  const std::string& ASession) {
  Producao.XMLNameSpace = AINI.ReadString(ASession, "ProXMLNameSpace", "");
}
void TConfigWebServices::LoadXMLNameSpaceHomologacao(const TIniFile& AINI,
                                                     const std::string& ASession) {
  Homologacao.XMLNameSpace = AINI.ReadString(ASession, "HomXMLNameSpace", "");
}
void TConfigWebServices::LoadSoapActionProducao(const TIniFile& AINI, const std::string& ASession) {
  Producao.SoapAction = AINI.ReadString(ASession, "ProSoapAction", "");
}
void TConfigWebServices::LoadSoapActionHomologacao(const TIniFile& AINI,
                                                   const std::string& ASession) {
  Homologacao.SoapAction = AINI.ReadString(ASession, "HomSoapAction", "");
}

// Works through the pairs in order, and the order counts: ProRecepcionar removes a
// ProConsultarLote applied before it, but one that comes after it is kept.
void AplicarChavesInformadas(TIniFile& AINI, const std::string& ASecao,
                             const std::vector<std::pair<std::string, std::string>>& AChaves) {
  for (const auto& [chave, bruto] : AChaves) {
    const std::string valor = Trim(bruto);
    // A blank value means the operator gave nothing, so the table's own value stays.
    if (valor.empty()) continue;
    // LoadUrl prefers a key that is present over the Recepcionar default, so the table's old
    // per-service addresses must go or they would outlive the new one. The list includes
    // Recepcionar itself, so the write has to follow the deletion. The other environment is not
    // touched.
    for (const char* prefixo : {"Pro", "Hom"})
      if (TextoIgualSemCaixa(chave, std::string(prefixo) + "Recepcionar"))
        for (const char* s : kServicosTabelaNFSe) AINI.DeleteKey(ASecao, std::string(prefixo) + s);
    AINI.WriteString(ASecao, chave, valor);
  }
}

void CarregarEnderecosMunicipio(TConfigWebServices& W, TConfigGeral& G, const TIniFile& ini,
                                const std::string& cidade, const std::string& prov,
                                TnfseProvedor AProvedor) {
  // The first pass overwrites every field, even with an empty text, so nothing from a previously
  // loaded municipality survives and the emptiness tests below can be relied on.
  W.LoadUrlProducao(ini, cidade);
  W.LoadUrlHomologacao(ini, cidade);
  W.LoadLinkUrlProducao(ini, cidade);
  W.LoadLinkUrlHomologacao(ini, cidade);
  W.LoadXMLNameSpaceProducao(ini, cidade);
  W.LoadXMLNameSpaceHomologacao(ini, cidade);
  W.LoadNameSpaceProducao(ini, cidade);
  W.LoadNameSpaceHomologacao(ini, cidade);
  W.LoadSoapActionProducao(ini, cidade);
  W.LoadSoapActionHomologacao(ini, cidade);
  G.LoadParams(ini, cidade);

  const bool nacional = AProvedor == TnfseProvedor::proPadraoNacional;
  // Recepcionar alone decides for the whole environment. A city with ProConsultarLote but no
  // ProRecepcionar loses that address too, because LoadUrlProducao replaces the full set.
  // Production and homologation are decided separately.
  if (W.Producao.Recepcionar.empty() || nacional) W.LoadUrlProducao(ini, prov);
  if (W.Homologacao.Recepcionar.empty() || nacional) W.LoadUrlHomologacao(ini, prov);
  // From here each value falls back on its own, so a city may keep its SOAP action and still take
  // the namespace from the provider.
  if (W.Producao.LinkURL.empty()) W.LoadLinkUrlProducao(ini, prov);
  if (W.Homologacao.LinkURL.empty()) W.LoadLinkUrlHomologacao(ini, prov);
  if (W.Producao.XMLNameSpace.empty()) W.LoadXMLNameSpaceProducao(ini, prov);
  if (W.Homologacao.XMLNameSpace.empty()) W.LoadXMLNameSpaceHomologacao(ini, prov);
  if (W.Producao.NameSpace.empty()) W.LoadNameSpaceProducao(ini, prov);
  if (W.Homologacao.NameSpace.empty()) W.LoadNameSpaceHomologacao(ini, prov);
  if (W.Producao.SoapAction.empty()) W.LoadSoapActionProducao(ini, prov);
  if (W.Homologacao.SoapAction.empty()) W.LoadSoapActionHomologacao(ini, prov);
  // Params are taken whole and never merged: a city with "A:1" hides a provider's "B:2", so the
  // city's text must repeat whatever it still needs.
  if (G.Params.AsString().empty()) G.LoadParams(ini, prov);
}
