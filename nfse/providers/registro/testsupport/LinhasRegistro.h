#pragma once
// The rows of the table tests over every registered provider: each (provider, version) the
// manager registers with its replies (nfse/providers/<folder>/testdata/conformidade/<provider>.ini,
// or <provider>-<version>.ini for a row of one version; the national provider's says the form),
// the component set on a row, and the run of one section of its replies. Header-only.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/registro/RegistroProvedoresNFSe.h"
#include "platform/IniFile.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace teste_registro {

namespace fs = std::filesystem;

inline const std::string kFonte = TESSALY_SOURCE_DIR;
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

// A registered row with its replies.
struct TLinha {
  TnfseProvedor Provedor;
  std::optional<TVersaoNFSe> Versao;
  std::string Nome;
  fs::path Arquivo;
  TIniFile Ini;
};

inline std::vector<TLinha> Linhas() {
  RegistrarProvedoresNFSe();
  std::vector<TLinha> r;
  for (const auto& [provedor, versao] : TRAZeROVaZProviderManager::Registrados()) {
    TLinha l{provedor, versao, ProvedorToStr(provedor), {}, {}};
    // a row of one version may have replies of its own: <provider>-<version>.ini
    std::vector<std::string> nomes = {l.Nome + ".ini"};
    if (versao) nomes.insert(nomes.begin(), l.Nome + "-" + VersaoNFSeToStr(*versao) + ".ini");
    for (const std::string& nome : nomes) {
      for (const auto& d : fs::directory_iterator(kFonte + "/nfse/providers")) {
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

// A reply file of the row with its marks filled in.
inline std::string Preencher(const TLinha& l, const std::string& AArquivo,
                             const std::string& ANumero) {
  const fs::path p = l.Arquivo.parent_path() / AArquivo;
  std::string t = teste_rede::LerArquivo(p.string());
  t = SubstituirTexto(t, "{{NUMERO}}", Escapar(ANumero, p));
  for (const TCredencial& c : kCredenciais)
    t = SubstituirTexto(t, std::string("{{") + c.Marca + "}}", Escapar(c.Valor, p));
  if (t.find("{{GZIPB64BOMBA}}") != std::string::npos)
    t = SubstituirTexto(t, "{{GZIPB64BOMBA}}", Bomba());
  for (size_t i; (i = t.find("{{GZIPB64 ")) != std::string::npos;) {
    size_t f = t.find("}}", i);
    const std::string nome = t.substr(i + 10, f - i - 10);
    t.replace(i, f + 2 - i, CodificarBase64(CompactarGZip(Preencher(l, nome, ANumero))));
  }
  return t;
}

// The component on the row's provider: every copy saved under ASalvar, every credential set
// (but ASem, left empty before the provider is made, as a provider may read one then), the test
// PKI's certificate, homologation, replies from AURL (or the test's OnTransmit).
inline void Configurar(TRAZeROVaZ& comp, const TLinha& l, const std::string& ASalvar,
                       const std::string& AURL, std::optional<TCredencialWS> ASem = std::nullopt) {
  const std::string municipio = l.Ini.ReadString("Provedor", "Municipio", "3550308");
  const std::string versao =
      l.Versao ? VersaoNFSeToStr(*l.Versao) : l.Ini.ReadString("Provedor", "Versao", "1.00");
  TConfiguracoesNFSe& c = comp.Configuracoes();
  c.WebServices().Params() = {"[" + l.Nome + "]",
                              "ProRecepcionar=" + AURL,
                              "HomRecepcionar=" + AURL,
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
  c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
  c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
  c.Arquivos().SetPathSalvar(ASalvar);
  c.Arquivos().SetPathSchemas(kFonte + "/Schemas/NFSe");
  c.Arquivos().SetSalvar(true);
  c.Geral().SetSalvar(true);
  c.WebServices().SetSalvar(true);
  TEmitenteConfNFSe& e = c.Geral().Emitente;
  e.CNPJ = "11222333000181";
  e.InscMun = "12345";
  e.WSUser = kUsuario;
  e.WSSenha = kCredenciais[0].Valor;
  e.WSFraseSecr = kCredenciais[1].Valor;
  e.WSChaveAcesso = kCredenciais[2].Valor;
  e.WSChaveAutoriz = kCredenciais[3].Valor;
  if (ASem) e.Credencial(*ASem).clear();
  c.Geral().SetCodigoMunicipio(std::stoi(municipio));
  bool ok = false;
  const TVersaoNFSe v = StrToVersaoNFSe(ok, versao);
  if (!comp.Provider() || comp.Provider()->ConfigGeral().Provedor != l.Provedor)
    comp.SetProvedor(l.Provedor, v);
  ASSERT_NE(comp.Provider(), nullptr);
  comp.Provider()->ConfigSchemas().Validar = false;
  // the loopback servers demand a client certificate, also of a provider that sends none
  comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  comp.Aguardar = [](unsigned) {};
}

// Runs the service of a section; its reply object.
inline TNFSeWebserviceResponse& Rodar(TRAZeROVaZ& comp, const TLinha& l, const std::string& s) {
  const TIniFile& i = l.Ini;
  auto campo = [&](const char* nome) { return i.ReadString(s, nome, ""); };
  const std::string servico = campo("Servico");
  TWebServices& w = comp.WebService();
  // a provider whose service wants a login first: [Provedor] Login= names the token reply
  if (const std::string login = i.ReadString("Provedor", "Login", ""); !login.empty()) {
    const auto antes = comp.OnTransmit;
    comp.OnTransmit = [t = Preencher(l, login, "1")](const std::string&, const std::string&,
                                                     const std::string&, const std::string&,
                                                     std::string& ARetorno, int& AHttp, int&) {
      ARetorno = t;
      AHttp = 200;
    };
    comp.GerarToken();
    comp.OnTransmit = antes;
  }
  if (servico == "Emite") {
    comp.NotasFiscais().Clear();
    comp.NotasFiscais().LoadFromIni(
        (l.Arquivo.parent_path() / i.ReadString("Provedor", "Nota", "nota.ini")).string());
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    return w.Emite;
  }
  if (servico == "ConsultaNFSePorChave") {
    comp.ConsultarNFSePorChave(campo("Chave"));
    return w.ConsultaNFSe;
  }
  if (servico == "ConsultaNFSePorNumero") {
    comp.ConsultarNFSePorNumero(campo("Numero"));
    return w.ConsultaNFSe;
  }
  if (servico == "ConsultaNFSePorRps") {
    comp.ConsultarNFSePorRps(campo("NumeroRps"), campo("Serie"), campo("Tipo"),
                             campo("CodigoVerificacao"));
    return w.ConsultaNFSeporRps;
  }
  // dates as "YYYY-MM-DD"
  auto data = [&](const char* nome) {
    const std::string t = campo(nome);
    return t.size() < 10
               ? TDateTime()
               : TDateTime::EncodeDate(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)),
                                       std::stoi(t.substr(8, 2)));
  };
  if (servico == "ConsultaNFSePorPeriodo") {
    comp.ConsultarNFSePorPeriodo(data("DataInicial"), data("DataFinal"));
    return w.ConsultaNFSe;
  }
  if (servico == "ConsultaNFSeServicoTomadoPorPeriodo") {
    comp.ConsultarNFSeServicoTomadoPorPeriodo(data("DataInicial"), data("DataFinal"));
    return w.ConsultaNFSe;
  }
  if (servico == "ConsultaSituacao") {
    comp.ConsultarSituacao(campo("Protocolo"), campo("NumeroLote"));
    return w.ConsultaSituacao;
  }
  if (servico == "ConsultaLoteRps") {
    comp.ConsultarLoteRps(campo("Protocolo"), campo("NumeroLote"));
    return w.ConsultaLoteRps;
  }
  if (servico == "ConsultarDFe") {
    comp.ConsultarDFe(static_cast<int>(i.ReadInteger(s, "NSU", 1)));
    return w.ConsultarDFe;
  }
  if (servico == "EnviarEvento") {
    TInfEvento e;
    e.pedRegEvento.chNFSe = campo("Chave");
    e.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    e.pedRegEvento.cMotivo = 1;
    e.pedRegEvento.xMotivo = "Erro na emissao";
    e.pedRegEvento.nPedRegEvento = 1;
    comp.EnviarEvento(e);
    return w.EnviarEvento;
  }
  if (servico == "ConsultarEvento") {
    comp.ConsultarEvento(campo("Chave"));
    return w.ConsultarEvento;
  }
  if (servico == "ConsultaNFSePorFaixa") {
    comp.ConsultarNFSePorFaixa(campo("NumeroInicial"), campo("NumeroFinal"));
    return w.ConsultaNFSe;
  }
  if (servico == "CancelaNFSe") {
    // Carregar=S: a provider that cancels only a note it holds gets the note of [Provedor]
    // with the section's number
    if (campo("Carregar") == "S") {
      comp.NotasFiscais().Clear();
      comp.NotasFiscais().LoadFromIni(
          (l.Arquivo.parent_path() / i.ReadString("Provedor", "Nota", "nota.ini")).string());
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
    return w.CancelaNFSe;
  }
  ADD_FAILURE() << l.Arquivo << " [" << s << "]: serviço desconhecido \"" << servico << "\"";
  return w.Emite;
}

// A component on the row's provider in a box of its own, saving under ASub of the box. Without
// an address it answers every call with Resposta; with one, the server there answers.
struct TCaixa {
  TCaixa(const TLinha& l, const std::string& ASub = "", const std::string& AURL = "",
         std::optional<TCredencialWS> ASem = std::nullopt) {
    Salvar = Pasta.Pasta() / ASub;
    Configurar(Comp, l, Salvar.string() + "/", AURL.empty() ? "https://127.0.0.1:9/nfse" : AURL,
               ASem);
    if (AURL.empty())
      Comp.OnTransmit = [this](const std::string&, const std::string&, const std::string&,
                               const std::string&, std::string& ARetorno, int& AHttp, int&) {
        ARetorno = Resposta;
        AHttp = 200;
      };
  }
  teste::TPastaTemporaria Pasta;
  fs::path Salvar;
  TRAZeROVaZ Comp;
  std::string Resposta;
};

inline std::string Mensagens(const TNFSeWebserviceResponse& r) {
  std::string t;
  for (int i = 0; i < r.Erros.Count(); ++i)
    t += "erro " + r.Erros[i].Codigo + " " + r.Erros[i].Descricao + "\n";
  for (int i = 0; i < r.Alertas.Count(); ++i)
    t += "alerta " + r.Alertas[i].Codigo + " " + r.Alertas[i].Descricao + "\n";
  return t;
}

}  // namespace teste_registro
