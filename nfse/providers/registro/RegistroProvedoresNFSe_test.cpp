#include "nfse/providers/registro/RegistroProvedoresNFSe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/LeitorRecusas.h"
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "platform/IniFile.h"
#include "platform/NomeArquivo.h"
#include "platform/TextFile.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/report/ReportPrint.h"
#include "platform/testsupport/ComparaPdf.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/PicoMemoria.h"
#include "platform/testsupport/SaidaComando.h"

// Every provider the manager registers, through the same tables: its replies come from
// nfse/providers/<folder>/testdata/conformidade/<provider>.ini (or <provider>-<version>.ini for
// a row of one version; see the national provider's for
// the form), so a provider is covered the day it is registered, and a registered provider
// without replies fails here.

namespace {

namespace fs = std::filesystem;

const std::string kFonte = TESSALY_SOURCE_DIR;
const std::string kUsuario = "usuario.teste";

// The credentials: every character an encoder treats apart.
struct TCredencial {
  const char* Marca;
  std::string Valor;
};
const TCredencial kCredenciais[] = {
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

std::vector<TLinha> Linhas() {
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
std::vector<std::string> Secoes(const TLinha& l, const std::string& AMarca = "") {
  std::vector<std::string> r;
  for (const std::string& s : l.Ini.ReadSections()) {
    if (s == "Provedor" || s == "Conformidade" || s == "Tabela") continue;
    const bool marcada = l.Ini.ReadString(s, AMarca, "N") == "S";
    if (AMarca.empty() ? l.Ini.ReadString(s, "Bomba", "N") != "S" : marcada) r.push_back(s);
  }
  return r;
}

std::string Escapar(const std::string& AValor, const fs::path& AArquivo) {
  if (AArquivo.extension() == ".xml") return CodificarEntidadesXML(AValor);
  if (AArquivo.extension() == ".json") {
    std::string j = nlohmann::json(AValor).dump();
    return j.substr(1, j.size() - 2);
  }
  return AValor;
}

// 1 GiB of zeros in some 1 MB of gzip members, in Base64.
const std::string& Bomba() {
  static const std::string b = [] {
    const std::string membro = CompactarGZip(std::string(1u << 20, '\0'));
    std::string r;
    for (int i = 0; i < 1024; ++i) r += membro;
    return CodificarBase64(r);
  }();
  return b;
}

// A reply file of the row with its marks filled in.
std::string Preencher(const TLinha& l, const std::string& AArquivo, const std::string& ANumero) {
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

// The component on the row's provider: every copy saved under ASalvar, every credential set,
// the test PKI's certificate, homologation, replies from AURL (or the test's OnTransmit).
void Configurar(TRAZeROVaZ& comp, const TLinha& l, const std::string& ASalvar,
                const std::string& AURL) {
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
TNFSeWebserviceResponse& Rodar(TRAZeROVaZ& comp, const TLinha& l, const std::string& s) {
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
  TCaixa(const TLinha& l, const std::string& ASub = "", const std::string& AURL = "") {
    Salvar = Pasta.Pasta() / ASub;
    Configurar(Comp, l, Salvar.string() + "/", AURL.empty() ? "https://127.0.0.1:9/nfse" : AURL);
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

std::string Mensagens(const TNFSeWebserviceResponse& r) {
  std::string t;
  for (int i = 0; i < r.Erros.Count(); ++i)
    t += "erro " + r.Erros[i].Codigo + " " + r.Erros[i].Descricao + "\n";
  for (int i = 0; i < r.Alertas.Count(); ++i)
    t += "alerta " + r.Alertas[i].Codigo + " " + r.Alertas[i].Descricao + "\n";
  return t;
}

std::set<std::string> Raiz() {
  std::set<std::string> r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/", ec)) r.insert(e.path().string());
  return r;
}

class ProvedoresRegistrados : public ::testing::Test {
 protected:
  void SetUp() override { TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem")); }
  void TearDown() override { TDFeSSLHttpClass::DefinirArquivoCA(""); }
};

TEST_F(ProvedoresRegistrados, EachHasItsReplies) {
  const std::vector<TLinha> linhas = Linhas();
  EXPECT_FALSE(linhas.empty());
  for (const TLinha& l : linhas) {
    SCOPED_TRACE(l.Nome);
    EXPECT_FALSE(l.Arquivo.empty()) << "provedor registrado sem respostas de conformidade: "
                                       "nfse/providers/<pasta>/testdata/conformidade/"
                                    << l.Nome << ".ini";
    if (l.Arquivo.empty()) continue;
    // a provider whose replies never carry a note ([Provedor] SemNota=S) names no file by one
    if (l.Ini.ReadString("Provedor", "SemNota", "N") == "S") continue;
    EXPECT_FALSE(Secoes(l, "Numero").empty()) << "nenhuma resposta que nomeie uma nota";
  }
}

// A reply naming a note "../../x", "/x", "a/b" or a 300-character number: nothing is written
// outside the save folder (here eight folders down a box, so that climbing out stays visible),
// nor at the root, and the reply reports the value.
TEST_F(ProvedoresRegistrados, ANoteNumberOfAReplyNamesNoFileOutsideTheSaveFolder) {
  const std::vector<std::string> numeros = {"../../x", "/x", "a/b", std::string(300, '7')};
  const std::set<std::string> raiz = Raiz();
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    for (const std::string& secao : Secoes(l, "Numero")) {
      for (const std::string& numero : numeros) {
        SCOPED_TRACE(secao + " " + numero.substr(0, 12));
        TCaixa caixa(l, "a/b/c/d/e/f/g/h");
        caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), numero);
        const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
        int dentro = 0;
        for (const auto& e : fs::recursive_directory_iterator(caixa.Pasta.Pasta())) {
          if (!e.is_regular_file()) continue;
          const std::string rel = e.path().lexically_relative(caixa.Salvar).string();
          EXPECT_FALSE(rel.rfind("..", 0) == 0) << "gravado fora: " << e.path();
          ++dentro;
        }
        EXPECT_GT(dentro, 0) << "nenhuma cópia gravada";
        // The value as an error line shows it (a long one cut), in the reply.
        std::string valor = ValorParaMensagem(numero);
        valor.pop_back();
        if (valor.size() > 3 && valor.compare(valor.size() - 3, 3, "...") == 0)
          valor.resize(valor.size() - 3);
        EXPECT_NE(Mensagens(r).find("Nome de arquivo inválido: " + valor), std::string::npos)
            << Mensagens(r);
      }
    }
  }
  EXPECT_EQ(Raiz(), raiz);
}

// With every credential set and replies that echo them, no copy of any operation holds one in
// any form (Python's encoders give the forms).
TEST_F(ProvedoresRegistrados, NoSavedFileHoldsACredential) {
  std::vector<std::pair<std::string, std::string>> formas;  // credential, form
  std::vector<std::string> segredos = {teste_rede::Pki().SenhaPfx};
  for (const TCredencial& c : kCredenciais) segredos.push_back(c.Valor);
  for (const std::string& s : segredos) {
    const std::string saida =
        teste::SaidaDoComando("python3 " + kFonte + "/nfse/core/testdata/formas_segredo.py " +
                              CodificarBase64(kUsuario) + " " + CodificarBase64(s));
    for (const std::string& linha : DividirLinhas(saida))
      formas.emplace_back(s, DecodificarBase64(linha));
  }
  ASSERT_GT(formas.size(), 5 * 28u);
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    TCaixa caixa(l);
    for (const std::string& secao : Secoes(l)) {
      caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "123");
      Rodar(caixa.Comp, l, secao);
    }
    int arquivos = 0;
    for (const auto& e : fs::recursive_directory_iterator(caixa.Pasta.Pasta())) {
      if (!e.is_regular_file()) continue;
      ++arquivos;
      const std::string conteudo = teste_rede::LerArquivo(e.path().string());
      for (const auto& [segredo, forma] : formas)
        EXPECT_EQ(conteudo.find(forma), std::string::npos)
            << e.path() << " guarda \"" << segredo << "\" como \"" << forma << "\"";
    }
    EXPECT_GE(arquivos, 2 * static_cast<int>(Secoes(l).size()));
  }
}

// The provider's reader refuses a note in an encoding libxml2 does not know and one holding a
// NUL byte, and reads the same note without them.
TEST_F(ProvedoresRegistrados, ReadersRefuseWhatLibxml2Refuses) {
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    TCaixa caixa(l);
    TRAZeROVaZ& comp = caixa.Comp;
    const std::string doc = Preencher(l, l.Ini.ReadString("Provedor", "Documento", ""), "123");
    ASSERT_NE(doc.find('<'), std::string::npos) << "[Provedor] Documento= (a note's XML)";
    teste_nfse::ConferirRecusasDoLeitor(comp, doc, doc.size() / 2);
  }
}

// A 512 MiB reply (the server declares it and streams it) and a reply carrying a decompression
// bomb are refused, within 200 MB of the test's own memory.
TEST_F(ProvedoresRegistrados, HugeRepliesAndBombsAreRefusedInBoundedMemory) {
  teste_rede::TProcessoServidor servidor(teste_rede::ScriptServidorHttps(),
                                         teste_rede::ArgsServidorHttps(teste_rede::Pki()));
  const std::string grande =
      "https://127.0.0.1:" + std::to_string(servidor.Porta) + "/grande/536870912";
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    {
      TCaixa caixa(l, "", grande);
      teste::TPicoMemoria memoria;
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, Secoes(l).front());
      EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
      EXPECT_NE(Mensagens(r).find("Resposta do servidor maior que o limite de 67108864 bytes"),
                std::string::npos)
          << Mensagens(r);
      EXPECT_FALSE(r.Sucesso);
    }
    for (const std::string& secao : Secoes(l, "Bomba")) {
      SCOPED_TRACE(secao);
      TCaixa caixa(l);
      caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "1");
      teste::TPicoMemoria memoria;
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
      EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
      EXPECT_NE(Mensagens(r).find("Conteúdo descompactado maior que o limite"), std::string::npos)
          << Mensagens(r);
      EXPECT_FALSE(r.Sucesso);
    }
  }
}

// --- the conformance table ---------------------------------------------------------------------

// What a row does wrong on the table of replies every provider must judge alike (empty when
// nothing): an empty reply (exactly one error), an HTML error page and a SOAP fault (no success,
// an error line), a reply with a server error line beside the note asked for (no success, the
// server's code kept), and, where the replies file has one, the note of another RPS or key (no
// success: it is not the note asked for). [Conformidade] of the row's replies file names the
// query (Secao), the two replies (ErroENota, OutraNota) and the server's code in the first
// (Codigo).
std::vector<std::string> ProblemasDeConformidade(const TLinha& l) {
  const TIniFile& i = l.Ini;
  const std::string secao = i.ReadString("Conformidade", "Secao", "");
  if (secao.empty()) return {"[Conformidade] sem Secao="};
  struct TCaso {
    std::string Nome, Resposta, Codigo;
  };
  std::vector<TCaso> casos = {
      {"resposta vazia", "", ""},
      {"página HTML", "<html><body><h1>502 Bad Gateway</h1><p>nginx</p></body></html>", ""},
      {"falha SOAP",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Falha interna</faultstring>"
       "</soap:Fault></soap:Body></soap:Envelope>",
       "X999"},
      {"linha de erro e a nota", Preencher(l, i.ReadString("Conformidade", "ErroENota", ""), "555"),
       i.ReadString("Conformidade", "Codigo", "")},
  };
  const std::string outra = i.ReadString("Conformidade", "OutraNota", "");
  if (!outra.empty()) casos.push_back({"outra nota", Preencher(l, outra, "556"), ""});
  std::vector<std::string> problemas;
  for (const TCaso& c : casos) {
    TCaixa caixa(l);
    caixa.Resposta = c.Resposta;
    const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
    const std::string onde = l.Nome + " [" + c.Nome + "]: ";
    if (r.Sucesso) problemas.push_back(onde + "Sucesso\n" + Mensagens(r));
    if (r.Erros.Count() == 0) problemas.push_back(onde + "nenhuma linha de erro");
    if (c.Nome == "resposta vazia" && r.Erros.Count() != 1)
      problemas.push_back(onde + "mais de um erro\n" + Mensagens(r));
    if (!c.Codigo.empty()) {
      bool achou = false;
      for (int k = 0; k < r.Erros.Count(); ++k) achou = achou || r.Erros[k].Codigo == c.Codigo;
      if (!achou) problemas.push_back(onde + "sem o código " + c.Codigo + "\n" + Mensagens(r));
    }
  }
  return problemas;
}

TEST_F(ProvedoresRegistrados, EveryProviderJudgesTheConformanceRepliesAlike) {
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    for (const std::string& p : ProblemasDeConformidade(l)) ADD_FAILURE() << p;
  }
}

// A provider that reports success with an error line of the server (taking it for an alert
// once a note came back) fails the table.
class TGinfesFalho : public TRAVeZAZaProviderGinfes {
 public:
  using TRAVeZAZaProviderGinfes::TRAVeZAZaProviderGinfes;

 protected:
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override {
    TRAVeZAZaProviderGinfes::AnalisarRetornoConsultaNFSeporRps(R);
    if (R.NumeroNota.empty()) return;
    for (const TNFSeEventoCollectionItem& e : R.Erros)
      R.Alertas.Adicionar(e.Codigo, e.Descricao, e.Correcao);
    R.Erros.Clear();
    R.Sucesso = true;
  }
};

TEST_F(ProvedoresRegistrados, TheTableFailsAProviderThatReportsSuccessWithAnErrorLine) {
  std::vector<TLinha> linhas = Linhas();
  auto it = std::find_if(linhas.begin(), linhas.end(),
                         [](const TLinha& l) { return l.Provedor == TnfseProvedor::proGinfes; });
  ASSERT_NE(it, linhas.end());
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGinfes, std::nullopt,
                                       CriarProvider<TGinfesFalho>);
  const std::vector<std::string> problemas = ProblemasDeConformidade(*it);
  RegistrarProvedoresGinfes();
  std::string todos;
  for (const std::string& p : problemas) todos += p + "\n";
  EXPECT_NE(todos.find("Ginfes [linha de erro e a nota]: Sucesso"), std::string::npos) << todos;
  EXPECT_NE(todos.find("Ginfes [outra nota]: Sucesso"), std::string::npos) << todos;
  EXPECT_EQ(todos.find("[resposta vazia]"), std::string::npos) << todos;
}

// --- the ISS rate -------------------------------------------------------------------------------

// The rate elements of a written RPS ("aliq" or "alq" in their local name) with a value that is
// not zero:
// "name=text" pairs in document order, joined by ";"; of a JSON request its members so named.
// A request in a text layout of fixed width: "(texto)" (its own tests check its columns).
std::string AliquotasEscritas(const std::string& AXml) {
  std::string r;
  const std::string t = Trim(AXml);
  auto nome = [](const std::string& n) {
    const std::string m = Minusculas(n);
    return m.find("aliq") != std::string::npos || m.find("alq") != std::string::npos || m == "piss";
  };
  if (!t.empty() && (t[0] == '{' || t[0] == '[')) {
    std::function<void(const nlohmann::json&)> visitar = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
          if (nome(k) && (v.is_number() || v.is_string()) &&
              v.dump().find_first_of("123456789") != std::string::npos)
            r += (r.empty() ? "" : ";") + k + "=" +
                 (v.is_string() ? v.get<std::string>() : v.dump());
          visitar(v);
        }
      } else if (j.is_array()) {
        for (const auto& v : j) visitar(v);
      }
    };
    visitar(nlohmann::json::parse(t));
    return r;
  }
  if (t.empty() || t[0] != '<') return "(texto)";
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  std::function<void(const TZUZaXmlNode&)> visitar = [&](const TZUZaXmlNode& n) {
    if (n.Childrens().Count() == 0) {
      const std::string v = Trim(n.Content());
      if (nome(n.LocalName()) && v.find_first_of("123456789") != std::string::npos)
        r += (r.empty() ? "" : ";") + n.LocalName() + "=" + v;
    }
    for (int i = 0; i < n.Childrens().Count(); ++i) visitar(n.Childrens()[i]);
  };
  if (d.Root()) visitar(*d.Root());
  return r;
}

// The ISS rate a note holds: its own, else the first item's (layouts that carry it per item);
// every rate it holds must be the same.
std::string AliquotaDaNota(const TNFSe& n, std::string& AOutras) {
  std::vector<TDecimal> taxas = {n.Servico.Valores.Aliquota, n.ValoresNfse.Aliquota,
                                 n.Servico.Valores.tribMun.pAliq};
  for (const TItemServicoCollectionItem& i : n.Servico.ItemServico) taxas.push_back(i.Aliquota);
  TDecimal a;
  for (const TDecimal& t : taxas) {
    if (t.IsZero()) continue;
    if (a.IsZero()) a = t;
    if (t != a) AOutras += t.ToString() + " ";
  }
  return a.ToString();
}

// The note read, stored as its file and read from that file again, printed: the DANFSe's text.
std::string ImprimirGuardada(TCaixa& caixa, TNotaFiscal& ANota) {
  // a note read from an issued note's XML is stored as that, else as the RPS it was read from
  const bool nfse = !ANota.XmlNfse().empty();
  const fs::path pasta = caixa.Pasta.Pasta() / "guardada";
  fs::create_directories(pasta);
  const std::string nome = nfse ? "nota-nfse.xml" : "nota-rps.xml";
  ANota.GravarXML(nome, pasta.string(), nfse ? TtpXML::txmlNFSe : TtpXML::txmlRPS);
  TRAZeROVaZ& comp = caixa.Comp;
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().LoadFromFile((pasta / nome).string());
  TRAZeROVaZDANFSeFR danfse;
  danfse.SetRAVeZAZa(&comp);
  danfse.FastFile = kFonte + "/Report/DANFSe.fr3";
  danfse.SetPathPDF((pasta / "pdf").string());
  danfse.MostraPreview = false;
  danfse.SetPrintSink(std::make_shared<TReportSpoolPrintSink>((pasta / "spool").string()));
  comp.NotasFiscais()[0].ImprimirPDF();
  const std::string texto = teste::TextoPdfCompacto(danfse.ArquivoPDF());
  danfse.SetRAVeZAZa(nullptr);
  return texto;
}

// The forms a 5 % rate is written in, per row ("<provider>[ <version>]: <form>"), of
// testdata/aliquotas.txt.
std::map<std::string, std::string> FormasDaAliquota() {
  std::map<std::string, std::string> r;
  std::ifstream f(kFonte + "/nfse/providers/registro/testdata/aliquotas.txt");
  for (std::string linha; std::getline(f, linha);) {
    const size_t p = linha.find(':');
    if (linha.empty() || linha[0] == '#' || p == std::string::npos) continue;
    r[linha.substr(0, p)] = Trim(linha.substr(p + 1));
  }
  return r;
}

// A note of 5 % through every registered provider: its writer writes the rate in the layout's
// form (testdata/aliquotas.txt: each rate element with its text; the ABRASF 1.x layouts a
// fraction, 0.0500; a text layout "(texto)", a layout without an ISS rate nothing; " | não
// lida" for a reader that reads notes only), its reader reads that RPS back as 5, and the
// note, stored and read again, prints "5,00" on the DANFSe. Where the row's issued note
// (Documento) has a Valores group or the rate element, the rate is put there in the same form
// and read, stored and printed the same way: a note the municipality issued holds the
// percentage a note the program issues holds. With TESSALY_GRAVAR_ALIQUOTA set, the forms
// written are listed instead, in the file's form.
TEST_F(ProvedoresRegistrados, AFivePercentRateIsWrittenInTheLayoutsFormReadAndPrintedAsFive) {
  const bool gravar = std::getenv("TESSALY_GRAVAR_ALIQUOTA") != nullptr;
  const std::map<std::string, std::string> formas = FormasDaAliquota();
  const std::regex cinco("(^|[ \\n])5,00([ \\n]|$)"), fracao("(^|[ \\n])0,05([ \\n]|$)");
  auto linha = [&](const TLinha& l) {
    TCaixa caixa(l);
    TRAZeROVaZ& comp = caixa.Comp;
    comp.NotasFiscais().LoadFromIni(
        (l.Arquivo.parent_path() / l.Ini.ReadString("Provedor", "Nota", "nota.ini")).string());
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    TNFSe& n = comp.NotasFiscais()[0].NFSe();
    n.Servico.Valores.ValorServicos = TDecimal(1000);  // an ISS of 50,00: no other "5,00"
    n.Servico.Valores.Aliquota = n.Servico.Valores.tribMun.pAliq = TDecimal(5);
    for (TItemServicoCollectionItem& i : n.Servico.ItemServico) i.Aliquota = TDecimal(5);
    std::string rps, escritas;
    try {
      rps = comp.NotasFiscais()[0].GerarXML();
      escritas = AliquotasEscritas(rps);
      if (escritas.empty() || escritas == "(texto)") {
        // a layout that carries the rate per service item: one item of the whole value
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = n.Servico.Discriminacao;
        i.ItemListaServico = n.Servico.ItemListaServico;
        i.Quantidade = TDecimal(1);
        i.ValorUnitario = i.ValorTotal = i.BaseCalculo = TDecimal(1000);
        i.Aliquota = TDecimal(5);
        i.ValorISS = TDecimal(50);
        const std::string comItem = comp.NotasFiscais()[0].GerarXML();
        if (!AliquotasEscritas(comItem).empty()) {
          rps = comItem;
          escritas = AliquotasEscritas(rps);
        } else {
          n.Servico.ItemServico.Clear();
        }
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return;
    }
    const std::string chave = l.Nome + (l.Versao ? " " + VersaoNFSeToStr(*l.Versao) : "");
    if (gravar) {
      std::printf("%s: %s\n", chave.c_str(), escritas.c_str());
      return;
    }
    const auto f = formas.find(chave);
    ASSERT_NE(f, formas.end()) << chave << ": sem linha em testdata/aliquotas.txt";
    // " | não lida": a reader that reads no values of the layout's RPS (only its notes)
    const std::string marca = " | não lida";
    const bool naoLida = f->second.size() > marca.size() && f->second.ends_with(marca);
    const std::string forma =
        naoLida ? f->second.substr(0, f->second.size() - marca.size()) : f->second;
    EXPECT_EQ(escritas, forma) << rps;

    std::string outras, texto;
    if (!forma.empty() && forma != "(texto)" && !naoLida) {
      comp.NotasFiscais().Clear();
      comp.NotasFiscais().LoadFromString(rps);
      EXPECT_EQ(AliquotaDaNota(comp.NotasFiscais()[0].NFSe(), outras), "5") << rps;
      EXPECT_EQ(outras, "");
      texto = ImprimirGuardada(caixa, comp.NotasFiscais()[0]);
      EXPECT_TRUE(std::regex_search(texto, cinco)) << texto;
      EXPECT_FALSE(std::regex_search(texto, fracao)) << texto;
    }

    // the issued note of the layout with the same rate
    std::string doc = Preencher(l, l.Ini.ReadString("Provedor", "Documento", ""), "123");
    const size_t igual = forma.find('=');
    if (forma.empty() || igual == std::string::npos || forma.find(';') != std::string::npos) return;
    const std::string elemento = forma.substr(0, igual), valor = forma.substr(igual + 1);
    const std::regex comRate("<([A-Za-z0-9_]+:)?" + elemento + ">[^<]*</");
    const std::regex valores("</([A-Za-z0-9_]+:)?Valores>");
    std::smatch m;
    if (std::regex_search(doc, m, comRate)) {
      doc = std::regex_replace(doc, comRate, "<$1" + elemento + ">" + valor + "</");
    } else if (std::regex_search(doc, m, valores)) {
      doc.insert(static_cast<size_t>(m.position(0)),
                 "<" + m[1].str() + elemento + ">" + valor + "</" + m[1].str() + elemento + ">");
    } else {
      return;
    }
    SCOPED_TRACE("nota emitida");
    comp.NotasFiscais().Clear();
    comp.NotasFiscais().LoadFromString(doc);
    outras.clear();
    EXPECT_EQ(AliquotaDaNota(comp.NotasFiscais()[0].NFSe(), outras), "5") << doc;
    EXPECT_EQ(outras, "");
    texto = ImprimirGuardada(caixa, comp.NotasFiscais()[0]);
    EXPECT_TRUE(std::regex_search(texto, cinco)) << texto;
    EXPECT_FALSE(std::regex_search(texto, fracao)) << texto;
  };
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Arquivo.string());
    if (l.Arquivo.empty()) continue;
    try {
      linha(l);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// --- replies written with HTML entities -------------------------------------------------------

// A reply whose message the municipality wrote with HTML entities ("&ccedil;", "&atilde;",
// "&nbsp;": no XML at all) is read, and the operator sees the municipality's code and text; an
// "&" escaped in the message shows once. The reply is [Conformidade] ErroENota of the row's
// replies file with the server's code Codigo: read once as it is, the text of that error line is
// found in the reply (its "&" escaped once, or twice inside a document escaped as text) and
// replaced by texts written as the municipality writes them there, the HTML names escaped as the
// rest of that document or left bare. Replies in JSON carry no XML entities.
TEST_F(ProvedoresRegistrados, AMessageWrittenWithHtmlEntitiesShowsTheMunicipalitysText) {
  const std::string letras =
      "Informa&ccedil;&atilde;o inv&aacute;lida:&nbsp;RPS j&aacute; informado";
  const std::string lidaLetras = "Informação inválida:\xC2\xA0RPS já informado";
  auto escapar = [](const std::string& t, int n) {
    std::string r = t;
    for (int k = 0; k < n; ++k) r = SubstituirTexto(r, "&", "&amp;");
    return r;
  };
  // the letters beyond ASCII as decimal character references ("&#234;"), as some replies write
  auto referencias = [](const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size();) {
      const unsigned char c = static_cast<unsigned char>(t[i]);
      const int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      if (n == 1 || i + n > t.size()) {
        r += t[i++];
        continue;
      }
      unsigned cp = c & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
      r += "&#" + std::to_string(cp) + ";";
      i += n;
    }
    return r;
  };
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Arquivo.string());
    if (l.Arquivo.empty()) continue;
    const std::string arquivo = l.Ini.ReadString("Conformidade", "ErroENota", "");
    if (arquivo.empty() || fs::path(arquivo).extension() == ".json") continue;
    const std::string resposta = Preencher(l, arquivo, "555");
    const std::string codigo = l.Ini.ReadString("Conformidade", "Codigo", "");
    const std::string secao = l.Ini.ReadString("Conformidade", "Secao", "");
    // the server's message as the reply writes it, and how many times its "&" are escaped
    // (a reply whose only text is its code, "S045-Numeração já gravada", has it as the code)
    std::string escrita;
    int nivel = 0;
    bool peloCodigo = false;
    {
      TCaixa caixa(l);
      caixa.Resposta = resposta;
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
      for (int k = 0; k < 2 * r.Erros.Count() && escrita.empty(); ++k) {
        const TNFSeEventoCollectionItem& e = r.Erros[k % r.Erros.Count()];
        if (!codigo.empty() && e.Codigo != codigo) continue;
        const std::string lida = k < r.Erros.Count() ? e.Descricao : e.Codigo;
        peloCodigo = k >= r.Erros.Count();
        // as read (in CDATA); as markup text, its letters as they are or as references; that
        // once more escaped (inside a document escaped as text)
        const std::string marcado = SubstituirTexto(
            SubstituirTexto(SubstituirTexto(lida, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
        const std::vector<std::pair<std::string, int>> formas = {
            {lida, 0},
            {marcado, 1},
            {referencias(marcado), 1},
            {UTF8ParaWin1252(marcado), 1},  // a reply in a single-byte encoding
            {escapar(marcado, 1), 2},
            {escapar(referencias(marcado), 1), 2}};
        for (const auto& [forma, n] : formas)
          if (escrita.empty() && !lida.empty() && resposta.find(forma) != std::string::npos) {
            escrita = forma;
            nivel = n;
          }
      }
      ASSERT_FALSE(escrita.empty())
          << "a mensagem do código " << codigo << " não está escrita na resposta\n"
          << Mensagens(r) << resposta;
    }
    // the XML levels over the message: one, two inside a document escaped as text (a message
    // with an "&" tells it by itself)
    const size_t p = resposta.find(escrita);
    const size_t tag = resposta.rfind('<', p), escapada = resposta.rfind("&lt;", p);
    const int contexto =
        escapada != std::string::npos && (tag == std::string::npos || escapada > tag) ? 2 : 1;
    const int niveis = std::max(nivel, contexto);
    struct TCaso {
      std::string Nome, Texto, Esperado;
    };
    std::vector<TCaso> casos = {
        {"entidades HTML como escritas", escapar(letras, niveis - 1), lidaLetras},
        {"e comercial escapado", escapar("Tom & Filhos", niveis), "Tom & Filhos"},
    };
    if (niveis > 1) casos.push_back({"entidades HTML no documento escapado", letras, lidaLetras});
    for (const TCaso& c : casos) {
      SCOPED_TRACE(c.Nome);
      TCaixa caixa(l);
      caixa.Resposta = SubstituirTexto(resposta, escrita, c.Texto);
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao);
      EXPECT_FALSE(r.Sucesso);
      bool achou = false;
      for (int k = 0; k < r.Erros.Count(); ++k)
        achou = achou ||
                (peloCodigo ? (r.Erros[k].Codigo + " " + r.Erros[k].Descricao).find(c.Esperado) !=
                                  std::string::npos
                            : (codigo.empty() || r.Erros[k].Codigo == codigo) &&
                                  r.Erros[k].Descricao.find(c.Esperado) != std::string::npos);
      EXPECT_TRUE(achou) << "esperado " << codigo << " \"" << c.Esperado << "\"\n"
                         << Mensagens(r) << caixa.Resposta;
      EXPECT_EQ(Mensagens(r).find("&amp;"), std::string::npos) << Mensagens(r);
    }
  }
}

}  // namespace

namespace {

// The schema packages a row's requests are checked against before they go (their folders under
// Schemas/NFSe, ", " between them; "—" when none), and the files it names that are missing. A
// package kept per municipality (Actcon, ISSJoinville: <package>/<IBGE code>/<environment>) is
// named by its package and counts as present when one of its municipalities has the file.
struct TEsquemas {
  std::string Pacotes;
  std::vector<std::string> Faltam;
};
TEsquemas EsquemasDaLinha(const TLinha& l) {
  TCaixa caixa(l);
  TRAZeROVaZ& comp = caixa.Comp;
  bool ok = false;
  comp.SetProvedor(
      l.Provedor,
      l.Versao ? *l.Versao : StrToVersaoNFSe(ok, l.Ini.ReadString("Provedor", "Versao", "1.00")));
  const TConfigSchemas& s = comp.Provider()->ConfigSchemas();
  TEsquemas r;
  if (!s.Validar || l.Provedor == TnfseProvedor::profintelISS) {
    r.Pacotes = "—";
    return r;
  }
  const fs::path raiz = fs::path(kFonte) / "Schemas" / "NFSe";
  const std::regex porMunicipio("^(.*)/[0-9]{7}(/(Homologacao|Producao))?$"),
      porAmbiente("^(.*)/(Homologacao|Producao)$");
  std::set<std::string> pacotes;
  for (const std::string* n : {&s.Recepcionar, &s.GerarNFSe, &s.RecepcionarSincrono,
                               &s.ConsultarSituacao, &s.ConsultarLote, &s.ConsultarNFSeRps,
                               &s.ConsultarNFSe, &s.CancelarNFSe, &s.SubstituirNFSe}) {
    if (n->empty() || *n == "***") continue;
    const fs::path p = fs::path(comp.Configuracoes().Geral().MontarPathSchema
                                    ? comp.Provider()->GetSchemaPath() + *n
                                    : (raiz / *n).string())
                           .lexically_normal();
    std::string pasta = p.parent_path().lexically_relative(raiz).string();
    std::smatch m;
    bool presente = fs::exists(p);
    if (std::regex_match(pasta, m, porMunicipio)) {
      pasta = m[1].str();
      for (const auto& d : fs::recursive_directory_iterator(raiz / pasta))
        presente = presente || (d.is_regular_file() && d.path().filename() == p.filename());
    } else if (std::regex_match(pasta, m, porAmbiente)) {
      pasta = m[1].str();
    }
    pacotes.insert(pasta);
    if (!presente) r.Faltam.push_back(p.string());
  }
  for (const std::string& p : pacotes) r.Pacotes += (r.Pacotes.empty() ? "" : ", ") + p;
  if (r.Pacotes.empty()) r.Pacotes = "—";
  return r;
}

std::string NomeDaLinha(const TLinha& l) {
  return l.Nome + (l.Versao ? " " + VersaoNFSeToStr(*l.Versao) : "");
}

}  // namespace

// A provider that checks its requests against a schema before they go has that schema: a
// missing file fails every request before it is sent.
TEST_F(ProvedoresRegistrados, EveryProviderThatChecksItsRequestsHasItsSchemas) {
  for (const TLinha& l : Linhas()) {
    if (l.Arquivo.empty()) continue;
    SCOPED_TRACE(NomeDaLinha(l));
    for (const std::string& f : EsquemasDaLinha(l).Faltam) ADD_FAILURE() << "falta " << f;
  }
}

namespace {

// The layout family of a row's provider.
std::string LayoutDaLinha(const TLinha& l) {
  TCaixa caixa(l);
  const auto& p = caixa.Comp.Provider();
  if (dynamic_cast<TRAVeZAZaProviderPadraoNacional*>(p.get())) return "national";
  if (dynamic_cast<TRAVeZAZaProviderABRASFv1*>(p.get())) return "ABRASF 1";
  if (dynamic_cast<TRAVeZAZaProviderABRASFv2*>(p.get())) return "ABRASF 2";
  if (dynamic_cast<TRAVeZAZaProviderProprio*>(p.get())) return "own";
  return "own";
}

// The services a row's provider offers: each is called once with inputs of the right form on a
// component whose calls get an empty reply; a service is offered when its request went.
std::string OperacoesDaLinha(const TLinha& l) {
  struct TServico {
    const char* Nome;
    std::function<TNFSeWebserviceResponse&(TRAZeROVaZ&)> Chamar;
  };
  auto carregar = [&l](TRAZeROVaZ& c) {
    c.NotasFiscais().Clear();
    c.NotasFiscais().LoadFromIni(
        (l.Arquivo.parent_path() / l.Ini.ReadString("Provedor", "Nota", "nota.ini")).string());
    for (TNotaFiscal& n : c.NotasFiscais()) n.NFSe().Numero = "1";
  };
  const TDateTime d1 = TDateTime::EncodeDate(2024, 3, 1), d2 = TDateTime::EncodeDate(2024, 3, 31);
  const std::string chave(50, '1');
  const std::vector<TServico> servicos = {
      {"emission",
       [&](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         carregar(c);
         c.Emitir("1", TmodoEnvio::meAutomatico, false);
         return c.WebService().Emite;
       }},
      {"batch status",
       [](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarSituacao("1", "1");
         return c.WebService().ConsultaSituacao;
       }},
      {"batch query",
       [](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarLoteRps("1", "1");
         return c.WebService().ConsultaLoteRps;
       }},
      {"by RPS",
       [](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarNFSePorRps("1", "1", "1", "ABC123");
         return c.WebService().ConsultaNFSeporRps;
       }},
      {"by number",
       [](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarNFSePorNumero("1");
         return c.WebService().ConsultaNFSe;
       }},
      {"by range",
       [](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarNFSePorFaixa("1", "2");
         return c.WebService().ConsultaNFSe;
       }},
      {"by period",
       [&](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarNFSePorPeriodo(d1, d2);
         return c.WebService().ConsultaNFSe;
       }},
      {"by key",
       [&](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarNFSePorChave(chave);
         return c.WebService().ConsultaNFSe;
       }},
      {"cancellation",
       [&](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         carregar(c);
         TInfCancelamento i;
         i.NumeroNFSe = "1";
         i.ChaveNFSe = chave;
         i.CodCancelamento = "1";
         i.CodVerificacao = "ABC123";
         i.MotCancelamento = "Erro na emissao";
         i.SerieNFSe = "1";
         i.DataEmissaoNFSe = d1;
         i.NumeroLote = "1";
         for (TNotaFiscal& n : c.NotasFiscais()) {
           i.NumeroRps = std::atoi(n.NFSe().IdentificacaoRps.Numero.c_str());
           i.SerieRps = n.NFSe().IdentificacaoRps.Serie;
         }
         i.ValorNFSe = TDecimal::FromString("100.00");
         i.CodServ = "0107";
         c.CancelarNFSe(i);
         return c.WebService().CancelaNFSe;
       }},
      {"substitution",
       [&](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         carregar(c);
         c.SubstituirNFSe("1", "1", "1", "Erro na emissao", "1", "ABC123");
         return c.WebService().SubstituiNFSe;
       }},
      {"event",
       [&](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         TInfEvento e;
         e.pedRegEvento.chNFSe = chave;
         e.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
         e.pedRegEvento.cMotivo = 1;
         e.pedRegEvento.xMotivo = "Erro na emissao";
         e.pedRegEvento.nPedRegEvento = 1;
         c.EnviarEvento(e);
         return c.WebService().EnviarEvento;
       }},
      {"DF-e",
       [](TRAZeROVaZ& c) -> TNFSeWebserviceResponse& {
         c.ConsultarDFe(1);
         return c.WebService().ConsultarDFe;
       }},
  };
  std::string r;
  for (const TServico& s : servicos) {
    TCaixa caixa(l);
    // a provider whose services want a login first gets its token reply ([Provedor] Login=)
    if (const std::string login = l.Ini.ReadString("Provedor", "Login", ""); !login.empty()) {
      caixa.Resposta = Preencher(l, login, "1");
      caixa.Comp.GerarToken();
    }
    bool enviado = false;
    caixa.Comp.OnTransmit = [&enviado](const std::string&, const std::string&, const std::string&,
                                       const std::string&, std::string& ARetorno, int& AHttp,
                                       int&) {
      enviado = true;
      ARetorno.clear();
      AHttp = 200;
    };
    std::string texto;
    try {
      texto = Mensagens(s.Chamar(caixa.Comp));
    } catch (const std::exception& e) {
      texto = e.what();
    }
    if (std::getenv("TESSALY_DETALHE_PROVEDORES"))
      std::printf("%s | %s | %d | %s\n", NomeDaLinha(l).c_str(), s.Nome, enviado ? 1 : 0,
                  texto.substr(0, texto.find('\n')).c_str());
    if (enviado) r += (r.empty() ? "" : ", ") + std::string(s.Nome);
  }
  return r.empty() ? "—" : r;
}

// The rows of nfse/providers/PROVEDORES.md: provider -> its cells.
std::map<std::string, std::vector<std::string>> TabelaDeProvedores() {
  std::map<std::string, std::vector<std::string>> tabela;
  std::ifstream f(kFonte + "/nfse/providers/PROVEDORES.md");
  bool dentro = false;
  for (std::string linha; std::getline(f, linha);) {
    if (linha.rfind("| provider |", 0) == 0) dentro = true;
    if (!dentro || linha.rfind("| ", 0) != 0) continue;
    std::vector<std::string> c;
    for (size_t i = 1, j; (j = linha.find(" |", i)) != std::string::npos; i = j + 2)
      c.push_back(SubstituirTexto(Trim(linha.substr(i, j - i)), "`", ""));
    if (c.size() >= 5 && c[0] != "provider" && c[0].find("---") == std::string::npos)
      tabela[c[0]] = c;
  }
  return tabela;
}

}  // namespace

// The table of providers (nfse/providers/PROVEDORES.md, written by
// nfse/providers/registro/provedores.py) names, for each registered row, the schema packages its
// requests are checked against (as the provider is configured) and, where a test compares its
// requests and replies with messages the municipality published, the folder that holds them.
// With TESSALY_DADOS_PROVEDORES=<file> the registry's side of the table is written there (one
// row a line: name, layout, packages, services offered, tab-separated) for the script.
TEST_F(ProvedoresRegistrados, TheProviderTableNamesWhatEachProvidersRequestsAreCheckedAgainst) {
  std::map<std::string, std::vector<std::string>> tabela = TabelaDeProvedores();
  const char* dados = std::getenv("TESSALY_DADOS_PROVEDORES");
  std::ofstream saida;
  if (dados) saida.open(dados);
  for (const TLinha& l : Linhas()) {
    if (l.Arquivo.empty()) continue;
    const std::string nome = NomeDaLinha(l);
    SCOPED_TRACE(nome);
    const std::string pacotes = EsquemasDaLinha(l).Pacotes;
    if (dados) {
      saida << nome << '\t' << LayoutDaLinha(l) << '\t' << pacotes << '\t' << OperacoesDaLinha(l)
            << '\n';
      continue;
    }
    auto t = tabela.find(nome);
    ASSERT_NE(t, tabela.end()) << "PROVEDORES.md: sem a linha de " << nome;
    EXPECT_EQ(t->second[3], pacotes);
    // a folder of published messages named there exists
    std::smatch m;
    if (std::regex_search(t->second[4], m,
                          std::regex("(nfse/providers/[^ ]+/testdata/amostras[^ ]*)")))
      EXPECT_TRUE(fs::is_directory(fs::path(kFonte) / m[1].str())) << m[1].str();
    tabela.erase(t);
  }
  for (const auto& [nome, valores] : tabela)
    if (!dados) ADD_FAILURE() << "PROVEDORES.md: " << nome << " não é um provedor registrado";
}
