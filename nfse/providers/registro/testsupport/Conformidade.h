#pragma once
// The registered providers with their conformance replies (nfse/providers/<folder>/testdata/
// conformidade/<provider>.ini, or <provider>-<version>.ini for a row of one version; the
// national provider's file says the form), and how a component is set on a row and made to run
// the service of one section of it. Shared by the table tests of this folder and the fuzzing
// target over the registry (fuzz/fuzz_provedores.cpp). Header-only, without GoogleTest.

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/registro/RegistroProvedoresNFSe.h"
#include "platform/IniFile.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

namespace conformidade {

namespace fs = std::filesystem;

inline const std::string kUsuario = "usuario.teste";

// The credentials: every character an encoder treats apart.
struct TCredencial {
  const char* Marca;
  std::string Valor;
};
inline const TCredencial kCredenciais[] = {
    {"SENHA", "S3nh@&<1>\"x'"},
    {"FRASE", "frase secreta/2 ção"},
    {"CHAVEACESSO", "Chave-Acesso-9f8e7d6c"},
    {"CHAVEAUTORIZ", "tok.abc/def+ghi="},
};

inline std::string LerTexto(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A registered row with its replies.
struct TLinha {
  TnfseProvedor Provedor;
  std::optional<TVersaoNFSe> Versao;
  std::string Nome;
  fs::path Arquivo;
  TIniFile Ini;
  // the name of the row: the provider's, with the version of a row of one version
  std::string Rotulo() const { return Versao ? Nome + "-" + VersaoNFSeToStr(*Versao) : Nome; }
};

inline std::vector<TLinha> Linhas(const std::string& AFonte) {
  RegistrarProvedoresNFSe();
  std::vector<TLinha> r;
  for (const auto& [provedor, versao] : TRAZeROVaZProviderManager::Registrados()) {
    TLinha l{provedor, versao, ProvedorToStr(provedor), {}, {}};
    // a row of one version may have replies of its own: <provider>-<version>.ini
    std::vector<std::string> nomes = {l.Nome + ".ini"};
    if (versao) nomes.insert(nomes.begin(), l.Nome + "-" + VersaoNFSeToStr(*versao) + ".ini");
    for (const std::string& nome : nomes) {
      for (const auto& d : fs::directory_iterator(AFonte + "/nfse/providers")) {
        fs::path f = d.path() / "testdata" / "conformidade" / nome;
        if (fs::exists(f)) l.Arquivo = f;
      }
      if (!l.Arquivo.empty()) break;
    }
    if (!l.Arquivo.empty()) l.Ini = TIniFile(l.Arquivo.string());
    r.push_back(std::move(l));
  }
  return r;
}

// The service sections of a row; with AMarca, only those whose key AMarca is "S".
inline std::vector<std::string> Secoes(const TLinha& l, const std::string& AMarca = "") {
  std::vector<std::string> r;
  for (const std::string& s : l.Ini.ReadSections()) {
    if (s == "Provedor" || s == "Conformidade" || s == "Tabela") continue;
    const bool marcada = l.Ini.ReadString(s, AMarca, "N") == "S";
    if (AMarca.empty() ? l.Ini.ReadString(s, "Bomba", "N") != "S" : marcada) r.push_back(s);
  }
  return r;
}

inline std::string Escapar(const std::string& AValor, const fs::path& AArquivo) {
  if (AArquivo.extension() == ".xml") return CodificarEntidadesXML(AValor);
  if (AArquivo.extension() == ".json") {
    std::string j = nlohmann::json(AValor).dump();
    return j.substr(1, j.size() - 2);
  }
  return AValor;
}

// 1 GiB of zeros in some 1 MB of gzip members, in Base64.
inline const std::string& Bomba() {
  static const std::string b = [] {
    const std::string membro = CompactarGZip(std::string(1u << 20, '\0'));
    std::string r;
    for (int i = 0; i < 1024; ++i) r += membro;
    return CodificarBase64(r);
  }();
  return b;
}

// A reply file of the row with its marks filled in: {{NUMERO}} the note's number, the
// credentials by their marks (ACredenciais: mark and value; empty: kCredenciais).
inline std::string Preencher(const TLinha& l, const std::string& AArquivo,
                             const std::string& ANumero,
                             const std::vector<TCredencial>& ACredenciais = {}) {
  const fs::path p = l.Arquivo.parent_path() / AArquivo;
  std::string t = LerTexto(p);
  t = SubstituirTexto(t, "{{NUMERO}}", Escapar(ANumero, p));
  const std::vector<TCredencial> credenciais =
      ACredenciais.empty()
          ? std::vector<TCredencial>(std::begin(kCredenciais), std::end(kCredenciais))
          : ACredenciais;
  for (const TCredencial& c : credenciais)
    t = SubstituirTexto(t, std::string("{{") + c.Marca + "}}", Escapar(c.Valor, p));
  if (t.find("{{GZIPB64BOMBA}}") != std::string::npos)
    t = SubstituirTexto(t, "{{GZIPB64BOMBA}}", Bomba());
  for (size_t i; (i = t.find("{{GZIPB64 ")) != std::string::npos;) {
    size_t f = t.find("}}", i);
    const std::string nome = t.substr(i + 10, f - i - 10);
    t.replace(i, f + 2 - i,
              CodificarBase64(CompactarGZip(Preencher(l, nome, ANumero, ACredenciais))));
  }
  return t;
}

// What a component is given besides the row: its certificate and where its copies go.
struct TAmbiente {
  std::string Fonte;     // the source tree (Schemas/)
  std::string Pfx;       // PKCS#12 bytes
  std::string SenhaPfx;  // its password
  std::string Salvar;    // the folder of every copy (with its final "/")
  std::string URL;       // the services' address
  // the credentials (empty: kCredenciais)
  std::vector<TCredencial> Credenciais;
  // one left empty before the provider is made (a provider may read one then)
  std::optional<TCredencialWS> Sem;
};

// The component on the row's provider: every copy saved, every credential set, the
// certificate, homologation, replies from the address (or the caller's OnTransmit). False when
// the row gives no provider.
inline bool Configurar(TRAZeROVaZ& comp, const TLinha& l, const TAmbiente& A) {
  const std::string municipio = l.Ini.ReadString("Provedor", "Municipio", "3550308");
  const std::string versao =
      l.Versao ? VersaoNFSeToStr(*l.Versao) : l.Ini.ReadString("Provedor", "Versao", "1.00");
  TConfiguracoesNFSe& c = comp.Configuracoes();
  c.WebServices().Params() = {"[" + l.Nome + "]",
                              "ProRecepcionar=" + A.URL,
                              "HomRecepcionar=" + A.URL,
                              "ProLinkURL=https://consulta.exemplo/?c=%ChaveAcesso%",
                              "HomLinkURL=https://consulta.exemplo/?c=%ChaveAcesso%",
                              "[" + municipio + "]",
                              "Nome=Cidade",
                              "UF=" + l.Ini.ReadString("Provedor", "UF", "SP"),
                              "Provedor=" + l.Nome,
                              "Versao=" + versao};
  // keys the row's city carries in the services table: [Tabela] of its replies file
  for (const std::string& k : l.Ini.ReadSection("Tabela"))
    c.WebServices().Params().push_back(k + "=" + l.Ini.ReadString("Tabela", k, ""));
  c.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  c.WebServices().SetTimeOut(10000);
  c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  c.Geral().SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  c.Certificados().SetDadosPFX(A.Pfx);
  c.Certificados().SetSenha(A.SenhaPfx);
  c.Arquivos().SetPathSalvar(A.Salvar);
  c.Arquivos().SetPathSchemas(A.Fonte + "/Schemas/NFSe");
  c.Arquivos().SetSalvar(true);
  c.Geral().SetSalvar(true);
  c.WebServices().SetSalvar(true);
  TEmitenteConfNFSe& e = c.Geral().Emitente;
  e.CNPJ = "11222333000181";
  e.InscMun = "12345";
  e.WSUser = kUsuario;
  const std::vector<TCredencial> cr =
      A.Credenciais.empty()
          ? std::vector<TCredencial>(std::begin(kCredenciais), std::end(kCredenciais))
          : A.Credenciais;
  auto valor = [&](const char* marca) {
    for (const TCredencial& k : cr)
      if (std::string(k.Marca) == marca) return k.Valor;
    return std::string();
  };
  e.WSSenha = valor("SENHA");
  e.WSFraseSecr = valor("FRASE");
  e.WSChaveAcesso = valor("CHAVEACESSO");
  e.WSChaveAutoriz = valor("CHAVEAUTORIZ");
  if (A.Sem) e.Credencial(*A.Sem).clear();
  c.Geral().SetCodigoMunicipio(std::stoi(municipio));
  bool ok = false;
  const TVersaoNFSe v = StrToVersaoNFSe(ok, versao);
  if (!comp.Provider() || comp.Provider()->ConfigGeral().Provedor != l.Provedor)
    comp.SetProvedor(l.Provedor, v);
  if (!comp.Provider()) return false;
  comp.Provider()->ConfigSchemas().Validar = false;
  // the loopback servers demand a client certificate, also of a provider that sends none
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Aguardar = [](unsigned) {};
  return true;
}

// The service a section names, for the table and the fuzzing target.
enum class TServico {
  Emite,
  PorChave,
  PorNumero,
  PorRps,
  PorPeriodo,
  TomadoPorPeriodo,
  Situacao,
  Lote,
  DFe,
  Evento,
  ConsultaEvento,
  PorFaixa,
  Cancela,
  Desconhecido
};

inline TServico ServicoDe(const std::string& ANome) {
  static const std::pair<const char*, TServico> nomes[] = {
      {"Emite", TServico::Emite},
      {"ConsultaNFSePorChave", TServico::PorChave},
      {"ConsultaNFSePorNumero", TServico::PorNumero},
      {"ConsultaNFSePorRps", TServico::PorRps},
      {"ConsultaNFSePorPeriodo", TServico::PorPeriodo},
      {"ConsultaNFSeServicoTomadoPorPeriodo", TServico::TomadoPorPeriodo},
      {"ConsultaSituacao", TServico::Situacao},
      {"ConsultaLoteRps", TServico::Lote},
      {"ConsultarDFe", TServico::DFe},
      {"EnviarEvento", TServico::Evento},
      {"ConsultarEvento", TServico::ConsultaEvento},
      {"ConsultaNFSePorFaixa", TServico::PorFaixa},
      {"CancelaNFSe", TServico::Cancela},
  };
  for (const auto& [n, s] : nomes)
    if (ANome == n) return s;
  return TServico::Desconhecido;
}

// The note an emission sends (and a cancellation that needs one holds): [Provedor] Nota=.
inline std::string ArquivoNota(const TLinha& l) {
  return (l.Arquivo.parent_path() / l.Ini.ReadString("Provedor", "Nota", "nota.ini")).string();
}

// What a section's query asks for: the RPS of a query by RPS (its NumeroRps=), the number of a
// query by number (its NumeroNFSe=, else ANumero: the number its reply was filled with), the key
// of a query by key (its Chave=).
inline std::string Pedido(const TLinha& l, const std::string& s, const std::string& ANumero) {
  const TIniFile& i = l.Ini;
  switch (ServicoDe(i.ReadString(s, "Servico", ""))) {
    case TServico::PorRps:
      return i.ReadString(s, "NumeroRps", "");
    case TServico::PorNumero:
      return i.ReadString(s, "NumeroNFSe", ANumero);
    case TServico::PorChave:
      return i.ReadString(s, "Chave", "");
    default:
      return "";
  }
}

// Runs the service of a section (a query by number asks APedido, see Pedido); its reply object,
// none for a service this header does not know.
inline TNFSeWebserviceResponse* Rodar(TRAZeROVaZ& comp, const TLinha& l, const std::string& s,
                                      const std::string& APedido, const TAmbiente& A) {
  const TIniFile& i = l.Ini;
  auto campo = [&](const char* nome) { return i.ReadString(s, nome, ""); };
  TWebServices& w = comp.WebService();
  // a provider whose service wants a login first: [Provedor] Login= names the token reply
  if (const std::string login = i.ReadString("Provedor", "Login", ""); !login.empty()) {
    const auto antes = comp.OnTransmit;
    comp.OnTransmit = [t = Preencher(l, login, "1", A.Credenciais)](
                          const std::string&, const std::string&, const std::string&,
                          const std::string&, std::string& ARetorno, int& AHttp, int&) {
      ARetorno = t;
      AHttp = 200;
    };
    comp.GerarToken();
    comp.OnTransmit = antes;
  }
  // dates as "YYYY-MM-DD"
  auto data = [&](const char* nome) {
    const std::string t = campo(nome);
    return t.size() < 10
               ? TDateTime()
               : TDateTime::EncodeDate(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)),
                                       std::stoi(t.substr(8, 2)));
  };
  switch (ServicoDe(campo("Servico"))) {
    case TServico::Emite:
      comp.NotasFiscais().Clear();
      comp.NotasFiscais().LoadFromIni(ArquivoNota(l));
      comp.Emitir("1", TmodoEnvio::meAutomatico, false);
      return &w.Emite;
    case TServico::PorChave:
      comp.ConsultarNFSePorChave(campo("Chave"));
      return &w.ConsultaNFSe;
    case TServico::PorNumero:
      comp.ConsultarNFSePorNumero(APedido);
      return &w.ConsultaNFSe;
    case TServico::PorRps:
      comp.ConsultarNFSePorRps(campo("NumeroRps"), campo("Serie"), campo("Tipo"),
                               campo("CodigoVerificacao"));
      return &w.ConsultaNFSeporRps;
    case TServico::PorPeriodo:
      comp.ConsultarNFSePorPeriodo(data("DataInicial"), data("DataFinal"));
      return &w.ConsultaNFSe;
    case TServico::TomadoPorPeriodo:
      comp.ConsultarNFSeServicoTomadoPorPeriodo(data("DataInicial"), data("DataFinal"));
      return &w.ConsultaNFSe;
    case TServico::Situacao:
      comp.ConsultarSituacao(campo("Protocolo"), campo("NumeroLote"));
      return &w.ConsultaSituacao;
    case TServico::Lote:
      comp.ConsultarLoteRps(campo("Protocolo"), campo("NumeroLote"));
      return &w.ConsultaLoteRps;
    case TServico::DFe:
      comp.ConsultarDFe(static_cast<int>(i.ReadInteger(s, "NSU", 1)));
      return &w.ConsultarDFe;
    case TServico::Evento: {
      TInfEvento e;
      e.pedRegEvento.chNFSe = campo("Chave");
      e.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
      e.pedRegEvento.cMotivo = 1;
      e.pedRegEvento.xMotivo = "Erro na emissao";
      e.pedRegEvento.nPedRegEvento = 1;
      comp.EnviarEvento(e);
      return &w.EnviarEvento;
    }
    case TServico::ConsultaEvento:
      comp.ConsultarEvento(campo("Chave"));
      return &w.ConsultarEvento;
    case TServico::PorFaixa:
      comp.ConsultarNFSePorFaixa(campo("NumeroInicial"), campo("NumeroFinal"));
      return &w.ConsultaNFSe;
    case TServico::Cancela: {
      // Carregar=S: a provider that cancels only a note it holds gets the note of [Provedor]
      // with the section's number
      if (campo("Carregar") == "S") {
        comp.NotasFiscais().Clear();
        comp.NotasFiscais().LoadFromIni(ArquivoNota(l));
        for (TNotaFiscal& n : comp.NotasFiscais()) n.NFSe().Numero = campo("Numero");
      }
      TInfCancelamento c;
      c.NumeroNFSe = campo("Numero");
      c.ChaveNFSe = campo("Chave");
      c.CodCancelamento = campo("Codigo");
      c.CodVerificacao = campo("CodigoVerificacao");
      c.DataEmissaoNFSe = data("DataEmissao");
      c.MotCancelamento = "Erro na emissao";
      comp.CancelarNFSe(c);
      return &w.CancelaNFSe;
    }
    case TServico::Desconhecido:
      break;
  }
  return nullptr;
}

inline std::string Mensagens(const TNFSeWebserviceResponse& r) {
  std::string t;
  for (int i = 0; i < r.Erros.Count(); ++i)
    t += "erro " + r.Erros[i].Codigo + " " + r.Erros[i].Descricao + "\n";
  for (int i = 0; i < r.Alertas.Count(); ++i)
    t += "alerta " + r.Alertas[i].Codigo + " " + r.Alertas[i].Descricao + "\n";
  return t;
}

// The digits of a number without its leading zeros: "0045" and "45" name the same RPS.
inline std::string SemZeros(const std::string& t) {
  std::string d;
  for (char c : t)
    if (c >= '0' && c <= '9') d += c;
  const size_t i = d.find_first_not_of('0');
  return i == std::string::npos ? std::string() : d.substr(i);
}

}  // namespace conformidade
