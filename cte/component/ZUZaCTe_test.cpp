/*
 * Checks how the component picks service addresses, QR code texts, schemas and contingency keys
 * from its configuration, and when a service table on disk may replace the built-in one. The
 * address test derives its expected rows from the published lists with a Python program, and the
 * QR test has openssl verify a signature, so both tools must be on the path. Data and schemas are
 * read from the source tree. The fixture's component is set to layout 4.00; the replacement-table
 * test creates its own for each case, because the table belongs to the component.
 */
#include "cte/component/ZUZaCTe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cte/model/testsupport/CTeEscritorCasos.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"

namespace cte {
namespace {

// Source root given by the build, so the data and schemas are found whatever the working directory
// is.
const std::string kFonte = TESSALY_SOURCE_DIR;

// A component on the built-in table (no replacement file beside the test program).
class TZUZaCTeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c.Configuracoes().Arquivos().SetIniServicos("");
    c.Configuracoes().Arquivos().SetPathSchemas(kFonte + "/Schemas/CTe");
    c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
    c.Configuracoes().Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  }
  TZUZaCTe c;
};

// Normal and FS-DA emission stay with the state, and an explicit SVC form names its authoriser
// whatever the state is. Under EPEC the state decides: 35, 26, 50 and 51 go to SVC-RS, while 43
// and 12 go to SVC-SP.
TEST_F(TZUZaCTeTest, SecaoDoEstadoPelaFormaDeEmissao) {
  using E = TpcnTipoEmissao;
  const struct {
    const char* name;
    E forma;
    int uf;
    const char* secao;
  } casos[] = {
      {"normal", E::teNormal, 43, "RS"},
      {"FS-DA fica no estado", E::teFSDA, 35, "SP"},
      {"SVC-RS", E::teSVCRS, 35, "SVC-RS"},
      {"SVC-SP", E::teSVCSP, 43, "SVC-SP"},
      {"SVC-AN", E::teSVCAN, 35, "SVC-AN"},
      {"EPEC de Sao Paulo", E::teDPEC, 35, "SVC-RS"},
      {"EPEC de Pernambuco", E::teDPEC, 26, "SVC-RS"},
      {"EPEC de Mato Grosso do Sul", E::teDPEC, 50, "SVC-RS"},
      {"EPEC de Mato Grosso", E::teDPEC, 51, "SVC-RS"},
      {"EPEC do Rio Grande do Sul", E::teDPEC, 43, "SVC-SP"},
      {"EPEC do Acre", E::teDPEC, 12, "SVC-SP"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // The cases hold numeric codes but the configuration takes the letters, so 43 is set as "RS".
    c.Configuracoes().WebServices().SetUF(CodigoParaSiglaUF(k.uf));
    c.Configuracoes().Geral().SetFormaEmissao(k.forma);
    EXPECT_EQ(c.ObterSecaoUF(), k.secao);
  }
}

// Every state of every model finds each service at the authoriser the published lists give it,
// as a few lines of Python read those lists; a contingency section finds the virtual authoriser.
TEST_F(TZUZaCTeTest, TabelaDeEnderecosConfereComAsListasPublicadas) {
  // Prints one row per service: model, state, environment letter, service, address, namespace and
  // action, joined by "|". A model without a map of its own uses that of model 57, SVC-RS and
  // SVC-SP are looked up as SVRS and SVSP, and a service with an empty address is left out.
  const std::string programa =
      "import json, sys, xml.etree.ElementTree as ET\n"
      "d = sys.argv[1]\n"
      "aut = json.load(open(d + \"/autorizadores.json\"))\n"
      "ufs = [u for u in aut[\"57\"] if len(u) == 2 and u != \"AN\"]\n"
      "for mod, nome, rec in ((\"57\", \"CTe\", \"CTeRecepcaoSinc\"), (\"67\", \"CTeOS\", "
      "\"CTeRecepcaoOS\"), (\"64\", \"GTVe\", \"CTeRecepcaoGTVe\")):\n"
      "  ws = {u.findtext(\"sigla\"): u for u in ET.parse(d + \"/wscte_4.00_mod\" + mod + "
      "\".xml\").getroot()}\n"
      "  mapa = aut.get(mod, aut[\"57\"])\n"
      "  for uf in sorted(ufs) + [\"SVC-RS\", \"SVC-SP\"]:\n"
      "    a = {\"SVC-RS\": \"SVRS\", \"SVC-SP\": \"SVSP\"}.get(uf) or mapa[uf]\n"
      "    for amb, letra in ((\"producao\", \"P\"), (\"homologacao\", \"H\")):\n"
      "      for tag, serv in ((\"CteStatusServico\", \"CTeStatusServico\"), "
      "(\"CteConsultaProtocolo\", \"CTeConsultaProtocolo\"), (\"CteRecepcaoEvento\", "
      "\"RecepcaoEvento\"), (\"CteRecepcao\", rec)):\n"
      "        el = ws[a].find(amb).find(tag)\n"
      "        if not (el.text or \"\").strip(): continue\n"
      "        ns = \"http://www.portalfiscal.inf.br/cte/wsdl/\" + el.get(\"operation\")\n"
      "        print(\"|\".join((nome, uf, letra, serv, el.text.strip(), ns, ns + \"/\" + "
      "el.get(\"method\"))))\n";
  // The program is passed to the shell inside single quotes, so it must not contain one; its own
  // strings use double quotes for that reason.
  const std::string saida =
      teste::SaidaDoComando("python3 -S -c '" + programa + "' '" + kFonte + "/data/sefaz/cte'");
  std::vector<std::string> esperado, obtido;
  for (std::size_t p = 0; p < saida.size();) {
    // Without a final line break, find returns npos and substr takes the rest; with one, the loop
    // ends at the end of the text and adds no empty row.
    const std::size_t f = saida.find('\n', p);
    esperado.push_back(saida.substr(p, f - p));
    p = f == std::string::npos ? saida.size() : f + 1;
  }
  // 29 sections of 3 models in 2 environments, 4 services each, but for the two that Mato Grosso
  // do Sul does not offer (CT-e OS reception in homologation, GTV-e reception in production)
  ASSERT_EQ(esperado.size(), 3u * 29 * 2 * 4 - 2) << saida;
  for (const std::string& linha : esperado) {
    std::vector<std::string> campo;
    // The last field has no separator after it, so it is stored before the loop breaks.
    for (std::size_t p = 0;;) {
      const std::size_t f = linha.find('|', p);
      campo.push_back(linha.substr(p, f - p));
      if (f == std::string::npos) break;
      p = f + 1;
    }
    // Set again for every row, because the lookup takes the version by reference.
    double versao = 4.00;
    std::string url, ns, acao;
    // This overload receives model, state and environment as arguments, so the rows can cover all
    // of them without changing the configuration.
    c.LerServicoDeParams(
        campo[0], campo[1],
        campo[2] == "P" ? TpcnTipoAmbiente::taProducao : TpcnTipoAmbiente::taHomologacao, campo[3],
        versao, url, ns, acao);
    // Rebuilt in the program's format, so a difference shows up as a whole readable row.
    obtido.push_back(campo[0] + "|" + campo[1] + "|" + campo[2] + "|" + campo[3] + "|" + url + "|" +
                     ns + "|" + acao);
  }
  EXPECT_EQ(obtido, esperado);
}

// Uses the shorter overload, which takes model, state, environment and emission form from the
// configuration; the same state therefore leads to different addresses as model and form change.
TEST_F(TZUZaCTeTest, ServicoDoModeloEstadoEFormaConfigurados) {
  TConfiguracoesCTe& conf = c.Configuracoes();
  conf.WebServices().SetUF("AC");
  conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  const struct {
    const char* name;
    TModeloCTe modelo;
    TpcnTipoEmissao forma;
    TLayOutCTe servico;
    const char* url;
  } casos[] = {
      {"status do Acre, servido pela SVRS", TModeloCTe::moCTe, TpcnTipoEmissao::teNormal,
       TLayOutCTe::LayCTeStatusServico,
       "https://cte-homologacao.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},
      {"recepcao da CT-e OS em SVC-SP", TModeloCTe::moCTeOS, TpcnTipoEmissao::teSVCSP,
       TLayOutCTe::LayCTeRecepcaoOS,
       "https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoOSV4.asmx"},
      {"recepcao da GTV-e", TModeloCTe::moGTVe, TpcnTipoEmissao::teNormal,
       TLayOutCTe::LayCTeRecepcaoGTVe,
       "https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoGTVeV4/CTeRecepcaoGTVeV4.asmx"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // Both are set in every round, so no case depends on the one before it.
    conf.Geral().SetModeloDF(k.modelo);
    conf.Geral().SetFormaEmissao(k.forma);
    // Starts at zero and must come back as 4.00, which shows that the lookup fills it in.
    double versao = 0;
    std::string url;
    c.LerServicoDeParams(k.servico, versao, url);
    EXPECT_EQ(url, k.url);
    EXPECT_DOUBLE_EQ(versao, 4.00);
  }
  // The loop ends on the GTV-e model, so the model and form are put back before the version is
  // read as text.
  conf.Geral().SetModeloDF(TModeloCTe::moCTe);
  conf.Geral().SetFormaEmissao(TpcnTipoEmissao::teNormal);
  EXPECT_EQ(c.LerVersaoDeParams(TLayOutCTe::LayCTeStatusServico), "4.00");
  // a service the authoriser does not offer, and the CT-e's missing SVC-AN, are errors that
  // name the table
  conf.WebServices().SetUF("MS");
  conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  conf.Geral().SetModeloDF(TModeloCTe::moGTVe);
  try {
    double v = 0;
    std::string u;
    c.LerServicoDeParams(TLayOutCTe::LayCTeRecepcaoGTVe, v, u);
    // Reached only if nothing was raised; it prints the address that was wrongly found.
    ADD_FAILURE() << u;
  } catch (const EZEVaVArException& e) {
    // The section name is built from model, state and environment letter, here GTVe, MS and P.
    EXPECT_STREQ(e.what(),
                 "URL para o serviço \"CTeRecepcaoGTVe\" não encontrada na sessão "
                 "\"GTVe_MS_P\" no arquivo \"ZUZaCTeServicos\"");
  }
  conf.Geral().SetModeloDF(TModeloCTe::moCTe);
  conf.WebServices().SetUF("AC");
  conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
  // Here the whole section is absent, which gives a different message from that of a missing
  // service.
  conf.Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCAN);
  double versao = 0;
  std::string url;
  try {
    c.LerServicoDeParams(TLayOutCTe::LayCTeStatusServico, versao, url);
    ADD_FAILURE() << url;
  } catch (const EZEVaVArException& e) {
    EXPECT_STREQ(e.what(),
                 "Sessão \"CTe_SVC-AN_H\", não encontrada no arquivo \"ZUZaCTeServicos\"");
  }
}

// The QR text is as printed (its ampersand plain: the writer escapes it into the document); in
// EPEC and FS-DA it carries the key signed with the company's certificate, which openssl checks.
TEST_F(TZUZaCTeTest, QRCodeComEnderecoDaTabelaEAssinaturaNaContingencia) {
  // A 44-digit access key; the same text appears in the address and is the data that gets signed.
  const std::string chave = "35240111222333000181570010000001231102030404";
  // Asked for before any certificate is configured: normal emission has no sign parameter and
  // needs none.
  EXPECT_EQ(
      c.GetURLQRCode(35, TpcnTipoAmbiente::taHomologacao, TpcnTipoEmissao::teNormal, chave),
      "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + chave + "&tpAmb=2");
  c.Configuracoes().Certificados().SetArquivoPFX(teste::Certificados().EmpresaPfx);
  c.Configuracoes().Certificados().SetSenha(teste::Certificados().Senha);
  const std::string fsda =
      c.GetURLQRCode(35, TpcnTipoAmbiente::taProducao, TpcnTipoEmissao::teFSDA, chave);
  const std::string prefixo =
      "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=" + chave + "&tpAmb=1&sign=";
  // Stops the test on a mismatch, because the signature is taken as whatever follows this prefix.
  ASSERT_EQ(fsda.substr(0, prefixo.size()), prefixo);
  teste::TPastaTemporaria pasta("cte_qr_");
  const std::string d = pasta.Texto();
  // Written in binary and without a line break, since the signature covers exactly the key's
  // characters and one more byte would make the check fail.
  std::ofstream(d + "chave.txt", std::ios::binary) << chave;
  // The text after "sign=" is decoded as it stands, so it has to be plain base64 without URL
  // escapes.
  std::ofstream(d + "sign.b64", std::ios::binary) << fsda.substr(prefixo.size()) << "\n";
  // Decodes the signature, takes the public key out of the company's certificate and verifies the
  // SHA-1 signature over the key. The steps are joined by "&&", so a failing one leaves no
  // "Verified OK" to compare.
  const std::string saida = teste::SaidaDoComando(
      "cd '" + d + "' && openssl base64 -d -A -in sign.b64 -out sign.bin && openssl x509 -in '" +
      teste::Certificados().EmpresaCrt +
      "' -pubkey -noout > pub.pem && openssl dgst -sha1 -verify pub.pem -signature sign.bin "
      "chave.txt 2>&1");
  EXPECT_EQ(saida, "Verified OK\n");
}

// The schema follows from the document's content, and for events from the type inside it. Anything
// unrecognised gives schErro instead of an exception.
TEST_F(TZUZaCTeTest, EsquemasDoDocumentoDoModalEDoEvento) {
  EXPECT_EQ(c.IdentificaSchema("<CTe><infCte versao=\"4.00\">"), TSchemaCTe::schCTe);
  // The configured model is switched before a CT-e OS document is identified.
  c.Configuracoes().Geral().SetModeloDF(TModeloCTe::moCTeOS);
  EXPECT_EQ(c.IdentificaSchema("<CTeOS><infCte versao=\"4.00\">"), TSchemaCTe::schCTeOS);
  EXPECT_EQ(c.IdentificaSchema("<inutCTe><infInut>"), TSchemaCTe::schInutCTe);
  // The spaces around 610110 are deliberate: the event type has to be recognised in spite of them.
  EXPECT_EQ(c.IdentificaSchema("<eventoCTe><infEvento><tpEvento> 610110 </tpEvento>"),
            TSchemaCTe::schEventoCTe);
  // A well-formed event with an unknown type is treated like an unknown root element.
  EXPECT_EQ(c.IdentificaSchema("<eventoCTe><infEvento><tpEvento>999999</tpEvento>"),
            TSchemaCTe::schErro);
  EXPECT_EQ(c.IdentificaSchema("<outro/>"), TSchemaCTe::schErro);
  EXPECT_EQ(c.IdentificaSchemaEvento("<eventoCTe><infEvento><tpEvento>110111</tpEvento>"),
            TSchemaCTe::schErro);
  // The modal is recognised by the element inside infModal, and rodoOS has a schema of its own,
  // for the road modal of the CT-e OS.
  EXPECT_EQ(c.IdentificaSchemaModal("<infModal versaoModal=\"4.00\"><rodoOS><TAF>1</TAF></rodoOS>"
                                    "</infModal>"),
            TSchemaCTe::schcteModalRodoviarioOS);
  EXPECT_EQ(c.IdentificaSchemaModal("<infModal versaoModal=\"4.00\"><multimodal/></infModal>"),
            TSchemaCTe::schErro);
  c.Configuracoes().Arquivos().SetPathSchemas(kFonte + "/Schemas/CTe");
  // The number 4 becomes "4.00" in the file name, and the ferrov element selects the rail schema.
  const std::string modal = c.GerarNomeArqSchemaModal(
      "<infModal versaoModal=\"4.00\"><ferrov><tpTraf>0</tpTraf></ferrov></infModal>", 4);
  EXPECT_EQ(modal, kFonte + "/Schemas/CTe/cteModalFerroviario_v4.00.xsd");
  // No versaoModal attribute and a version of zero: the result is an empty name, not an error.
  EXPECT_EQ(c.GerarNomeArqSchemaModal("<infModal><ferrov/></infModal>", 0), "");
  EXPECT_EQ(c.GerarNomeArqSchemaEvento(TSchemaCTe::schevPrestDesacordo, 4),
            kFonte + "/Schemas/CTe/evPrestDesacordo_v4.00.xsd");
  // the schema search ignores letter case: CTe is cte_v4.00.xsd
  c.Configuracoes().Geral().SetModeloDF(TModeloCTe::moCTe);
  EXPECT_EQ(c.GerarNomeArqSchema(TLayOutCTe::LayCTeRecepcaoSinc, 4),
            kFonte + "/Schemas/CTe/cte_v4.00.xsd");
  EXPECT_EQ(c.GerarNomeArqSchema(TLayOutCTe::LayCTeStatusServico, 4),
            kFonte + "/Schemas/CTe/consStatServCTe_v4.00.xsd");
}

// Tries every code from 0 to 999, so a code wrongly added to a group is caught as well as one left
// out.
TEST_F(TZUZaCTeTest, CodigosDeSituacao) {
  std::set<int> confirmados, processados, cancelados;
  for (int s = 0; s < 1000; ++s) {
    if (c.cStatConfirmado(s)) confirmados.insert(s);
    if (c.cStatProcessado(s)) processados.insert(s);
    if (c.cStatCancelado(s)) cancelados.insert(s);
  }
  // The confirmed codes are also processed ones; 110, 301 and 302 are processed without being
  // confirmed, and the cancelled codes belong to neither group.
  EXPECT_EQ(confirmados, (std::set<int>{100, 150}));
  EXPECT_EQ(processados, (std::set<int>{100, 110, 150, 301, 302}));
  EXPECT_EQ(cancelados, (std::set<int>{101, 151, 155}));
}

// The component's method must give the same key as the free function, 36 characters long.
TEST_F(TZUZaCTeTest, ChaveDeContingenciaComTomadorInvalidoEhErro) {
  TCTe d;
  PreencherCTeRodoviario(d, 4);
  EXPECT_EQ(c.GerarChaveContingencia(d), GerarChaveContingencia(d));
  EXPECT_EQ(c.GerarChaveContingencia(d).size(), 36u);
  // The cast puts in a value that the key generation does not accept; it has to raise, not build a
  // key around it.
  d.ide.toma03.Toma = static_cast<TpcteTomador>(7);
  try {
    c.GerarChaveContingencia(d);
    ADD_FAILURE();
  } catch (const RORIvUDuRezuzavev& e) {
    EXPECT_STREQ(e.what(),
                 "Tomador do serviço inválido: não é possível gerar a chave de contingência do "
                 "CT-e.");
  }
}

// A table beside the program replaces the built-in one only when every service address in it is
// https; its use is logged.
TEST(ZUZaCTeTabelaSubstituta, SoComHttpsEComRegistro) {
  teste::TPastaTemporaria pasta("cte_tabela_");
  const std::string arquivo = pasta.Texto() + "ZUZaCTeServicos.ini";
  // Each row has either an address or an error text, the other being empty. The accepted table
  // shows that plain http is allowed for the QR page and inside a section of namespaces, since
  // neither is a service address.
  const struct {
    const char* name;
    std::string texto;
    std::string url, erro;
  } casos[] = {
      {"https: usada",
       "[CTe_SP_H]\nCTeStatusServico_4.00=https://sefaz.exemplo/status\nWSDL=WSDL_CTe_H\n"
       "URL-QRCode=http://pagina.exemplo/qr\n[WSDL_CTe_H]\nCTeStatusServico_4.00=http://ns/x\n",
       "https://sefaz.exemplo/status", ""},
      // only the built-in table's WSDL and SoapAction keys name sections of namespaces
      {"secao de namespaces da propria tabela: recusada",
       "[CTe_SP_H]\nCTeStatusServico_4.00=https://sefaz.exemplo/status\nWSDL=CTe_SP_P\n"
       "[CTe_SP_P]\nCTeStatusServico_4.00=http://sefaz.exemplo/status\n",
       "",
       "Arquivo de serviços " + arquivo +
           " recusado: endereço de serviço sem https: [CTe_SP_P] "
           "CTeStatusServico_4.00=http://sefaz.exemplo/status"},
      // a section Usar sends a service to holds addresses, whatever else names it
      {"Usar para uma secao de namespaces: recusada",
       "[CTe_SP_H]\nUsar=WSDL_CTe_H\n[WSDL_CTe_H]\nCTeStatusServico_4.00=http://sefaz.exemplo/s\n",
       "",
       "Arquivo de serviços " + arquivo +
           " recusado: endereço de serviço sem https: [WSDL_CTe_H] "
           "CTeStatusServico_4.00=http://sefaz.exemplo/s"},
      {"endereco http: recusada", "[CTe_SP_H]\nCTeStatusServico_4.00=http://sefaz.exemplo/status\n",
       "",
       "Arquivo de serviços " + arquivo +
           " recusado: endereço de serviço sem https: [CTe_SP_H] "
           "CTeStatusServico_4.00=http://sefaz.exemplo/status"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the component reads it, and opening it again truncates the previous case's text.
    std::ofstream(arquivo, std::ios::binary) << k.texto;
    // A new component for each case, so a table loaded for an earlier one cannot answer.
    TZUZaCTe c;
    std::vector<std::string> log;
    // Attached before the lookup, so that a message logged while the table is loaded is captured.
    c.OnGerarLog = [&log](const std::string& m, bool&) { log.push_back(m); };
    c.Configuracoes().Arquivos().SetIniServicos(arquivo);
    c.Configuracoes().Arquivos().SetPathSchemas(kFonte + "/Schemas/CTe");
    c.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve400);
    c.Configuracoes().WebServices().SetUF("SP");
    c.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    double versao = 0;
    std::string url;
    try {
      c.LerServicoDeParams(TLayOutCTe::LayCTeStatusServico, versao, url);
      EXPECT_EQ(url, k.url);
      // Exactly one entry is expected, naming the file in use.
      EXPECT_EQ(log, std::vector<std::string>{"Usando o arquivo de serviços " + arquivo +
                                              " em vez da tabela embutida"});
      // Fails when a table that should have been refused was accepted, because such a row has a
      // text here.
      EXPECT_EQ(k.erro, "");
    } catch (const EZEVaVArException& e) {
      // The whole text is compared, so the message must name the file, the section and the
      // offending line. An exception in the accepted case fails here too, as its expected text is
      // empty.
      EXPECT_EQ(e.what(), k.erro);
    }
  }
}

}  // namespace
}  // namespace cte
