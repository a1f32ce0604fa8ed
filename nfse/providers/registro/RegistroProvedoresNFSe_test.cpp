#include "nfse/providers/registro/RegistroProvedoresNFSe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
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
#include "nfse/providers/registro/testsupport/LinhasRegistro.h"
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
using conformidade::kCredenciais;
using conformidade::kUsuario;
using conformidade::Mensagens;
using conformidade::Preencher;
using conformidade::Secoes;
using conformidade::TCredencial;
using conformidade::TLinha;

using teste_registro::kFonte;
using teste_registro::Linhas;
using teste_registro::Rodar;
using teste_registro::TCaixa;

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

// The tests that run every provider through its replies, each in parts of a few providers: a
// part is a test of its own, which the test runs spread over their shards by what it costs.
constexpr int kPartes = 8;
class ProvedoresPorParte : public ProvedoresRegistrados, public ::testing::WithParamInterface<int> {
 protected:
  // The rows of this part: every kPartes-th, from the part's number on.
  std::vector<TLinha> LinhasDaParte() const {
    std::vector<TLinha> todas = Linhas(), parte;
    for (size_t k = static_cast<size_t>(GetParam()); k < todas.size(); k += kPartes)
      parte.push_back(std::move(todas[k]));
    return parte;
  }
};
INSTANTIATE_TEST_SUITE_P(Partes, ProvedoresPorParte, ::testing::Range(0, kPartes));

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
TEST_P(ProvedoresPorParte, ANoteNumberOfAReplyNamesNoFileOutsideTheSaveFolder) {
  const std::vector<std::string> numeros = {"../../x", "/x", "a/b", std::string(300, '7')};
  const std::set<std::string> raiz = Raiz();
  for (const TLinha& l : LinhasDaParte()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    for (const std::string& secao : Secoes(l, "Numero")) {
      for (const std::string& numero : numeros) {
        SCOPED_TRACE(secao + " " + numero.substr(0, 12));
        TCaixa caixa(l, "a/b/c/d/e/f/g/h");
        caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), numero);
        const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao, numero);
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
TEST_P(ProvedoresPorParte, NoSavedFileHoldsACredential) {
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
  for (const TLinha& l : LinhasDaParte()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    TCaixa caixa(l);
    for (const std::string& secao : Secoes(l)) {
      caixa.Resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "123");
      Rodar(caixa.Comp, l, secao, "123");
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

// The certificate of the tests under another password.
std::string PfxComSenha(const std::string& ASenha, const std::string& APasta) {
  const std::string pfx = APasta + "/cliente.pfx";
  EXPECT_EQ(
      teste_rede::Executar(
          {"openssl", "pkcs12", "-export", "-inkey", teste_rede::Pki().P("cliente.key"), "-in",
           teste_rede::Pki().P("cliente.pem"), "-out", pfx, "-passout", "pass:" + ASenha}),
      0);
  return teste_rede::LerArquivo(pfx);
}

// A mask that takes part of a word or number away: "********5", "x********".
std::string MascaraDentroDePalavra(const std::string& ATexto) {
  const std::string m = TRAZeROVaZ::kMascaraSegredo;
  for (size_t i = ATexto.find(m); i != std::string::npos; i = ATexto.find(m, i + 1)) {
    const size_t f = i + m.size();
    const bool antes = i > 0 && std::isalnum(static_cast<unsigned char>(ATexto[i - 1]));
    const bool depois = f < ATexto.size() && std::isalnum(static_cast<unsigned char>(ATexto[f]));
    if (antes || depois) return ATexto.substr(i < 20 ? 0 : i - 20, m.size() + 40);
  }
  return "";
}

// Every credential and the certificate's password set to one secret, short ("1234", "12", "a")
// or long, on every row and service: the saved copies and the notes' stored RPS keep every digit
// of the documents (a mask never stands inside a word or number, and the stored RPS keeps every
// number of five digits or more of the RPS as written, but the secret's), and no saved file
// holds the secret in any of its forms where it stands as a value (nor, a long one, as a word of
// a text: segredo_nos_valores.py, apart from the component's masking).
TEST_P(ProvedoresPorParte, ShortPasswordsMaskNoDigitOfTheDocuments) {
  for (const std::string senha : {"1234", "12", "a", "S3nh@-Longa-987"}) {
    SCOPED_TRACE(senha);
    teste::TPastaTemporaria certificado("nfse_pfx_");
    const std::string pfx = PfxComSenha(senha, certificado.Pasta().string());
    std::vector<TCredencial> credenciais;
    for (const TCredencial& c : kCredenciais) credenciais.push_back({c.Marca, senha});
    std::vector<std::string> formas;
    for (const std::string& l : DividirLinhas(
             teste::SaidaDoComando("python3 " + kFonte + "/nfse/core/testdata/formas_segredo.py " +
                                   CodificarBase64(kUsuario) + " " + CodificarBase64(senha))))
      formas.push_back(DecodificarBase64(l));
    teste::TPastaTemporaria pasta("nfse_senha_");
    for (const TLinha& l : LinhasDaParte()) {
      SCOPED_TRACE(l.Nome);
      if (l.Arquivo.empty()) continue;
      const fs::path linha = pasta.Pasta() / l.Rotulo();
      const std::string salvar = linha.string() + "/";
      TRAZeROVaZ comp;
      ASSERT_TRUE(conformidade::Configurar(
          comp, l, {kFonte, pfx, senha, salvar, "https://127.0.0.1:9/nfse", credenciais, {}}));
      std::string resposta;
      comp.OnTransmit = [&](const std::string&, const std::string&, const std::string&,
                            const std::string&, std::string& ARetorno, int& AHttp, int&) {
        ARetorno = resposta;
        AHttp = 200;
      };
      for (const std::string& secao : Secoes(l)) {
        resposta = Preencher(l, l.Ini.ReadString(secao, "Resposta", ""), "123", credenciais);
        conformidade::Rodar(comp, l, secao, "123",
                            {kFonte, pfx, senha, salvar, "", credenciais, {}});
        for (TNotaFiscal& n : comp.NotasFiscais()) {
          if (n.XmlRps().empty()) continue;
          EXPECT_EQ(MascaraDentroDePalavra(n.XmlRps()), "") << secao;
          // the numbers of the RPS as written (five digits or more, none of the secret's)
          const std::string escrito = n.GerarXMLEnvio();
          for (size_t i = 0; i < escrito.size();) {
            if (!std::isdigit(static_cast<unsigned char>(escrito[i]))) {
              ++i;
              continue;
            }
            size_t f = i;
            while (f < escrito.size() && std::isdigit(static_cast<unsigned char>(escrito[f]))) ++f;
            const std::string numero = escrito.substr(i, f - i);
            i = f;
            if (numero.size() < 5) continue;
            bool doSegredo = false;
            for (const std::string& forma : formas)
              doSegredo = doSegredo || forma.find(numero) != std::string::npos;
            if (!doSegredo)
              EXPECT_NE(n.XmlRps().find(numero), std::string::npos)
                  << secao << ": o RPS guardado perdeu " << numero << "\n"
                  << n.XmlRps();
          }
        }
      }
      int arquivos = 0;
      for (const auto& e : fs::recursive_directory_iterator(linha)) {
        if (!e.is_regular_file()) continue;
        ++arquivos;
        EXPECT_EQ(MascaraDentroDePalavra(teste_rede::LerArquivo(e.path().string())), "")
            << e.path();
      }
      EXPECT_GT(arquivos, 0);
    }
    // every row's folder at once: "<row>/<file>: form"
    EXPECT_EQ(teste::SaidaDoComando("python3 " + kFonte +
                                    "/nfse/providers/registro/testsupport/segredo_nos_valores.py " +
                                    pasta.Texto() + " " + CodificarBase64(kUsuario) + " " +
                                    CodificarBase64(senha)),
              "");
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
TEST_P(ProvedoresPorParte, HugeRepliesAndBombsAreRefusedInBoundedMemory) {
  teste_rede::TProcessoServidor servidor(teste_rede::ScriptServidorHttps(),
                                         teste_rede::ArgsServidorHttps(teste_rede::Pki()));
  const std::string grande =
      "https://127.0.0.1:" + std::to_string(servidor.Porta) + "/grande/536870912";
  for (const TLinha& l : LinhasDaParte()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    {
      TCaixa caixa(l, "", grande);
      teste::TPicoMemoria memoria;
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, Secoes(l).front(), "1");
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
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao, "1");
      EXPECT_LT(memoria.AcimaDoInicioMB(), 200.0);
      EXPECT_NE(Mensagens(r).find("Conteúdo descompactado maior que o limite"), std::string::npos)
          << Mensagens(r);
      EXPECT_FALSE(r.Sucesso);
    }
  }
}

// A plain TCP listener on the loopback: what connects to it is counted, nothing is answered.
class TOuvinteHttp {
 public:
  TOuvinteHttp() {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    EXPECT_EQ(bind(FSocket, reinterpret_cast<sockaddr*>(&a), n), 0);
    EXPECT_EQ(listen(FSocket, 64), 0);
    EXPECT_EQ(getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &n), 0);
    Porta = ntohs(a.sin_port);
    fcntl(FSocket, F_SETFL, fcntl(FSocket, F_GETFL) | O_NONBLOCK);
  }
  ~TOuvinteHttp() { close(FSocket); }
  // the connections made since the last call
  int Conexoes() {
    int n = 0;
    for (int c; (c = accept(FSocket, nullptr, nullptr)) >= 0; ++n) close(c);
    return n;
  }
  int Porta = 0;

 private:
  int FSocket = -1;
};

// A services table beside the program is checked as the providers read it: a byte-order mark, a
// section named by WSDL= in another section, a section line with a comment after it give the
// same sections, keys and values to both. With a plain-http address the table is refused with
// its line, and the plain-http server it names receives nothing; with https it is read the same.
TEST_F(ProvedoresRegistrados, AServicesTableIsCheckedAsTheProvidersReadIt) {
  TOuvinteHttp ouvinte;
  const std::string http = "http://127.0.0.1:" + std::to_string(ouvinte.Porta) + "/nfse";
  teste::TPastaTemporaria pasta("nfse_tabela_");
  const std::string arquivo = pasta.Texto() + "DEZiDOVuDAdudirad.ini";
  struct TForma {
    const char* Nome;
    std::function<std::string(const std::string& cidade, const std::string& provedor,
                              const std::string& url)>
        Tabela;
  };
  // the city's section as the row's replies file gives it
  auto cidade = [](const TLinha& l, const std::string& c) {
    std::string t =
        "[" + c + "]\nNome=Cidade\nUF=" + l.Ini.ReadString("Provedor", "UF", "SP") +
        "\nProvedor=" + l.Nome + "\nVersao=" +
        (l.Versao ? VersaoNFSeToStr(*l.Versao) : l.Ini.ReadString("Provedor", "Versao", "1.00")) +
        "\n";
    for (const std::string& k : l.Ini.ReadSection("Tabela"))
      t += k + "=" + l.Ini.ReadString("Tabela", k, "") + "\n";
    return t;
  };
  for (const TLinha& l : Linhas()) {
    SCOPED_TRACE(l.Nome);
    if (l.Arquivo.empty()) continue;
    const std::string municipio = l.Ini.ReadString("Provedor", "Municipio", "3550308");
    const TForma formas[] = {
        {"marca de ordem de bytes",
         [&](const std::string& c, const std::string& p, const std::string& url) {
           return "\xEF\xBB\xBF[" + p + "]\nProRecepcionar=" + url + "\nHomRecepcionar=" + url +
                  "\n" + c;
         }},
        {"WSDL= noutra seção",
         [&](const std::string& c, const std::string& p, const std::string& url) {
           return c + "WSDL=" + p + "\nSoapAction=" + p + "\n[" + p + "]\nProRecepcionar=" + url +
                  "\nHomRecepcionar=" + url + "\n";
         }},
        {"seção com comentário",
         [&](const std::string& c, const std::string& p, const std::string& url) {
           return c + "WSDL=Auxiliar\n[Auxiliar]\n[" + p + "] ;\nProRecepcionar=" + url +
                  "\nHomRecepcionar=" + url + "\n";
         }},
    };
    TCaixa caixa(l);
    TRAZeROVaZ& comp = caixa.Comp;
    for (const TForma& f : formas) {
      SCOPED_TRACE(f.Nome);
      for (const bool https : {false, true}) {
        const std::string url = https ? "https://127.0.0.1:9/tabela" : http;
        std::ofstream(arquivo, std::ios::binary) << f.Tabela(cidade(l, municipio), l.Nome, url);
        comp.Configuracoes().WebServices().Params().clear();
        comp.Configuracoes().Arquivos().SetIniServicos(arquivo);
        std::string erro;
        try {
          comp.Configuracoes().Geral().SetCodigoMunicipio(std::stoi(municipio));
        } catch (const EZEVaVArException& e) {
          erro = e.what();
        }
        if (https) {
          EXPECT_EQ(erro, "");
          ASSERT_TRUE(comp.Provider());
          EXPECT_EQ(comp.Provider()->ConfigWebServices().Homologacao.Recepcionar, url);
          // a provider made anew: as Configurar leaves it
          comp.Provider()->ConfigSchemas().Validar = false;
          comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
          continue;
        }
        EXPECT_EQ(erro, "Arquivo de serviços " + arquivo +
                            " recusado: endereço de serviço sem https: [" + l.Nome +
                            "] ProRecepcionar=" + http);
        // the service is called all the same: nothing reaches the server
        const auto resposta = comp.OnTransmit;
        comp.OnTransmit = nullptr;
        EXPECT_FALSE(Rodar(comp, l, Secoes(l).front(), "1").Sucesso);
        comp.OnTransmit = resposta;
        EXPECT_EQ(ouvinte.Conexoes(), 0);
      }
    }
  }
}

// --- the conformance table ---------------------------------------------------------------------

// A reply declared in an encoding libxml2 does not know (JSON has no declaration: none).
std::string ComCodificacaoDesconhecida(const std::string& AResposta) {
  const size_t ini = AResposta.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos || AResposta[ini] != '<') return "";
  std::string r = AResposta.substr(ini);
  if (r.rfind("<?xml", 0) == 0) r = r.substr(r.find("?>") + 2);
  return "<?xml version=\"1.0\" encoding=\"X-DESCONHECIDA\"?>" + r;
}

// A case of another note: its name, the section it runs and its reply.
struct TOutraNota {
  std::string Nome, Secao, Resposta;
};

// The replies of a note other than the one asked for that the row's file gives, and what its
// services can meet but the file lacks. A query by RPS can meet a note of another RPS: the
// section gives OutraRps= (and OutraRps2=, ...: a text of its reply and what replaces it,
// "texto|troca", one for each place the layouts carry the RPS) or OutraNota= (files), or it is
// [Conformidade]'s Secao with OutraNota=. A query by number asks 555 and is answered with its
// reply naming 556; one whose reply names no note by {{NUMERO}}, and a query by key, give
// OutraNota=.
std::vector<TOutraNota> OutrasNotas(const TLinha& l, std::vector<std::string>& AFaltas) {
  const TIniFile& i = l.Ini;
  std::vector<TOutraNota> r;
  const std::string conformidade = i.ReadString("Conformidade", "Secao", "");
  for (const std::string& s : Secoes(l)) {
    const conformidade::TServico servico = conformidade::ServicoDe(i.ReadString(s, "Servico", ""));
    const bool comNota = i.ReadString(s, "Numero", "N") == "S";
    const bool porRps = servico == conformidade::TServico::PorRps;
    const bool porNumero = servico == conformidade::TServico::PorNumero;
    const bool porChave = servico == conformidade::TServico::PorChave;
    if (!porRps && !porNumero && !porChave) continue;
    const size_t antes = r.size();
    std::string arquivos = i.ReadString(s, "OutraNota", "");
    if (s == conformidade) arquivos += " " + i.ReadString("Conformidade", "OutraNota", "");
    std::istringstream nomes(arquivos);
    for (std::string f; nomes >> f;) r.push_back({"outra nota " + f, s, Preencher(l, f, "556")});
    const std::string resposta = Preencher(l, i.ReadString(s, "Resposta", ""), "555");
    for (const std::string& k : i.ReadSection(s)) {
      if (k.rfind("OutraRps", 0) != 0) continue;
      const std::string troca = i.ReadString(s, k, "");
      const size_t barra = troca.find('|');
      const std::string de = troca.substr(0, barra);
      if (barra == std::string::npos || resposta.find(de) == std::string::npos) {
        AFaltas.push_back(l.Nome + " [" + s + "] " + k + "=" + troca +
                          ": o texto a trocar não está na resposta");
        continue;
      }
      r.push_back({"outro RPS " + k, s, SubstituirTexto(resposta, de, troca.substr(barra + 1))});
    }
    if (porNumero && comNota)
      r.push_back({"outro número", s, Preencher(l, i.ReadString(s, "Resposta", ""), "556")});
    if (r.size() == antes)
      AFaltas.push_back(
          l.Nome + " [" + s + "]: sem o caso de " +
          (porRps ? std::string("outro RPS (OutraRps=)") : std::string("outra nota (OutraNota=)")));
  }
  return r;
}

// What a row does wrong on the table of replies every provider must judge alike (empty when
// nothing): an empty reply (exactly one error), an HTML error page and a SOAP fault (no success,
// an error line), a reply with a server error line beside the note asked for (no success, the
// server's code kept), the query's reply declared in an encoding libxml2 does not know and with
// a NUL byte (no success, X999 with the reason), and every reply of another note than the one
// asked for its services can meet (OutrasNotas: no success, an error line, no note taken, no
// note number in the reply).
// [Conformidade] of the row's replies file names the query (Secao), the reply with an error line
// (ErroENota) and the server's code in it (Codigo).
std::vector<std::string> ProblemasDeConformidade(const TLinha& l) {
  const TIniFile& i = l.Ini;
  const std::string secao = i.ReadString("Conformidade", "Secao", "");
  if (secao.empty()) return {"[Conformidade] sem Secao="};
  struct TCaso {
    std::string Nome, Secao, Resposta, Codigo, Motivo;
    bool OutraNota = false;
  };
  const std::string resposta = Preencher(l, i.ReadString(secao, "Resposta", ""), "555");
  std::vector<TCaso> casos = {
      {"resposta vazia", secao, "", "", ""},
      {"página HTML", secao, "<html><body><h1>502 Bad Gateway</h1><p>nginx</p></body></html>", "",
       ""},
      {"falha SOAP", secao,
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Falha interna</faultstring>"
       "</soap:Fault></soap:Body></soap:Envelope>",
       "X999", ""},
      {"linha de erro e a nota", secao,
       Preencher(l, i.ReadString("Conformidade", "ErroENota", ""), "555"),
       i.ReadString("Conformidade", "Codigo", ""), ""},
      {"caractere nulo", secao,
       resposta.substr(0, resposta.size() / 2) + std::string(1, '\0') +
           resposta.substr(resposta.size() / 2),
       "X999", "caractere nulo na posição " + std::to_string(resposta.size() / 2 + 1)},
  };
  if (const std::string x = ComCodificacaoDesconhecida(resposta); !x.empty())
    casos.push_back({"codificação desconhecida", secao, x, "X999",
                     "codificação não suportada: \"X-DESCONHECIDA\""});
  std::vector<std::string> problemas;
  for (const TOutraNota& o : OutrasNotas(l, problemas))
    casos.push_back({o.Nome, o.Secao, o.Resposta, "", "", true});
  for (const TCaso& c : casos) {
    TCaixa caixa(l);
    caixa.Resposta = c.Resposta;
    const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, c.Secao, "555");
    const std::string onde = l.Nome + " [" + c.Nome + "]: ";
    if (r.Sucesso) problemas.push_back(onde + "Sucesso\n" + Mensagens(r));
    if (r.Erros.Count() == 0) problemas.push_back(onde + "nenhuma linha de erro");
    if (c.Nome == "resposta vazia" && r.Erros.Count() != 1)
      problemas.push_back(onde + "mais de um erro\n" + Mensagens(r));
    if (!c.Codigo.empty()) {
      bool achou = false;
      for (int k = 0; k < r.Erros.Count(); ++k)
        achou = achou || (r.Erros[k].Codigo == c.Codigo &&
                          r.Erros[k].Descricao.find(c.Motivo) != std::string::npos);
      if (!achou)
        problemas.push_back(onde + "sem o código " + c.Codigo + " " + c.Motivo + "\n" +
                            Mensagens(r));
    }
    // a query starts with no note: it takes none of another, nor its number
    if (c.OutraNota && caixa.Comp.NotasFiscais().Count() > 0)
      problemas.push_back(onde + "a nota da resposta foi carregada");
    if (c.OutraNota && !Trim(r.NumeroNota).empty())
      problemas.push_back(onde + "a resposta guarda o número " + r.NumeroNota);
  }
  return problemas;
}

TEST_P(ProvedoresPorParte, EveryProviderJudgesTheConformanceRepliesAlike) {
  for (const TLinha& l : LinhasDaParte()) {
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
  EXPECT_NE(todos.find("Ginfes [outra nota ginfes-rps-outra-nota.xml]: Sucesso"), std::string::npos)
      << todos;
  EXPECT_EQ(todos.find("[resposta vazia]"), std::string::npos) << todos;
}

// A provider that takes the note of another RPS into the list all the same (past the core's
// check) fails the table.
class TGinfesOutraNota : public TRAVeZAZaProviderGinfes {
 public:
  using TRAVeZAZaProviderGinfes::TRAVeZAZaProviderGinfes;

 protected:
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override {
    TRAVeZAZaProviderGinfes::AnalisarRetornoConsultaNFSeporRps(R);
    for (const TNFSeEventoCollectionItem& e : R.Erros)
      if (e.Codigo == "X203" && !e.Correcao.empty()) {
        RAVeZAZa().NotasFiscais().New();
        return;
      }
  }
};

TEST_F(ProvedoresRegistrados, TheTableFailsAProviderThatTakesANoteNotAskedFor) {
  std::vector<TLinha> linhas = Linhas();
  auto it = std::find_if(linhas.begin(), linhas.end(),
                         [](const TLinha& l) { return l.Provedor == TnfseProvedor::proGinfes; });
  ASSERT_NE(it, linhas.end());
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGinfes, std::nullopt,
                                       CriarProvider<TGinfesOutraNota>);
  const std::vector<std::string> problemas = ProblemasDeConformidade(*it);
  RegistrarProvedoresGinfes();
  std::string todos;
  for (const std::string& p : problemas) todos += p + "\n";
  EXPECT_EQ(todos,
            "Ginfes [outra nota ginfes-rps-outra-nota.xml]: a nota da resposta foi carregada\n");
}

// A row whose file lacks the case of another RPS or of another number its query can meet fails
// the table, whatever its provider does.
TEST_F(ProvedoresRegistrados, TheTableFailsARowWhoseFileLacksACaseOfAnotherNote) {
  struct TCaso {
    TnfseProvedor Provedor;
    const char* Secao;
    const char* Chave;
    std::string Falta;
  } casos[] = {
      {TnfseProvedor::proGinfes, "Conformidade", "OutraNota",
       "Ginfes [ConsultaPorRps]: sem o caso de outro RPS (OutraRps=)"},
      {TnfseProvedor::proSigISS, "Consulta", "Numero",
       "SigISS [Consulta]: sem o caso de outra nota (OutraNota=)"},
  };
  std::vector<TLinha> linhas = Linhas();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Falta);
    auto it = std::find_if(linhas.begin(), linhas.end(),
                           [&](const TLinha& l) { return l.Provedor == c.Provedor; });
    ASSERT_NE(it, linhas.end());
    std::vector<std::string> antes = ProblemasDeConformidade(*it);
    EXPECT_TRUE(antes.empty()) << antes.front();
    TLinha sem = *it;
    ASSERT_TRUE(sem.Ini.ValueExists(c.Secao, c.Chave));
    sem.Ini.DeleteKey(c.Secao, c.Chave);
    const std::vector<std::string> problemas = ProblemasDeConformidade(sem);
    EXPECT_NE(std::find(problemas.begin(), problemas.end(), c.Falta), problemas.end());
  }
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
TEST_P(ProvedoresPorParte, AFivePercentRateIsWrittenInTheLayoutsFormReadAndPrintedAsFive) {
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
  for (const TLinha& l : LinhasDaParte()) {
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
TEST_P(ProvedoresPorParte, AMessageWrittenWithHtmlEntitiesShowsTheMunicipalitysText) {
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
  for (const TLinha& l : LinhasDaParte()) {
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
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao, "555");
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
      const TNFSeWebserviceResponse& r = Rodar(caixa.Comp, l, secao, "555");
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
  return "own";
}

// The services a row's provider offers: each is called once with inputs of the right form on a
// component whose calls get an empty reply; a service is offered when its request went. With
// TESSALY_DETALHE_PROVEDORES set, each call's first message is listed (why one did not go).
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
// The credentials a row's provider asks the operator for, by the labels the configuration shows,
// each with the services it is needed for where not every one; "—" for none.
std::string CredenciaisDaLinha(const TLinha& l) {
  using S = TServicoCredencial;
  static const std::map<S, const char*> nomes = {{S::scEmissao, "emission"},
                                                 {S::scConsultaSituacao, "batch status"},
                                                 {S::scConsultaLote, "batch query"},
                                                 {S::scConsultaRps, "by RPS"},
                                                 {S::scConsultaNFSe, "note queries"},
                                                 {S::scConsultaFaixa, "by range"},
                                                 {S::scConsultaPrestado, "rendered"},
                                                 {S::scConsultaTomado, "taken"},
                                                 {S::scCancelamento, "cancellation"},
                                                 {S::scSubstituicao, "substitution"},
                                                 {S::scToken, "token"},
                                                 {S::scEvento, "event"},
                                                 {S::scConsultaEvento, "events"},
                                                 {S::scConsultaDFe, "DF-e"},
                                                 {S::scParametros, "parameters"}};
  TCaixa caixa(l);
  std::string texto;
  for (const TCredencialProvedor& c : caixa.Comp.Provider()->ConfigGeral().Credenciais) {
    if (!texto.empty()) texto += "; ";
    texto += c.Rotulo;
    if (c.Servicos.empty()) continue;
    // the shorter of the services it is needed for and those it is not
    std::string com, sem;
    size_t nCom = 0, nSem = 0;
    for (const auto& [s, nome] : nomes) {
      const bool precisa = std::find(c.Servicos.begin(), c.Servicos.end(), s) != c.Servicos.end();
      std::string& lista = precisa ? com : sem;
      lista += (lista.empty() ? "" : ", ") + std::string(nome);
      ++(precisa ? nCom : nSem);
    }
    texto += nSem < nCom ? " (all but " + sem + ")" : " (" + com + ")";
  }
  return texto.empty() ? "—" : texto;
}

// With TESSALY_DADOS_PROVEDORES=<file> the registry's side of the table is written there (one
// row a line: name, layout, packages, services offered, credentials, tab-separated) for the
// script. With TESSALY_DADOS_PROVEDORES_PARTE=<i>/<n> too, only the rows of the registry's lines
// k with k % n == i, each after its k and a tab: the script runs the parts side by side (the
// credentials of every row are most of the time) and puts the rows back in the registry's order.
TEST_F(ProvedoresRegistrados, TheProviderTableNamesWhatEachProvidersRequestsAreCheckedAgainst) {
  std::map<std::string, std::vector<std::string>> tabela = TabelaDeProvedores();
  const char* dados = std::getenv("TESSALY_DADOS_PROVEDORES");
  const char* parte = std::getenv("TESSALY_DADOS_PROVEDORES_PARTE");
  size_t esta = 0, partes = 1;
  if (dados && parte) ASSERT_EQ(std::sscanf(parte, "%zu/%zu", &esta, &partes), 2) << parte;
  std::ofstream saida;
  if (dados) saida.open(dados);
  const auto& linhas = Linhas();
  for (size_t k = 0; k < linhas.size(); ++k) {
    const TLinha& l = linhas[k];
    if (l.Arquivo.empty()) continue;
    if (dados && k % partes != esta) continue;
    const std::string nome = NomeDaLinha(l);
    SCOPED_TRACE(nome);
    const std::string pacotes = EsquemasDaLinha(l).Pacotes;
    if (dados) {
      if (parte) saida << k << '\t';
      saida << nome << '\t' << LayoutDaLinha(l) << '\t' << pacotes << '\t' << OperacoesDaLinha(l)
            << '\t' << CredenciaisDaLinha(l) << '\n';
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
