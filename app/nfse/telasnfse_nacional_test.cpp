// The NFS-e road on the national standard (loopback), on the embedded database and on the run's
// server: the batch emission of marked notes into signed DPS, a rejected note, the cancellation
// event from its screen and the DANFSe of the list printed by the real report; and, against a
// service that remembers what it issued, the list settling notes in doubt when it opens and by
// "Consultar NFS-e", refusing to clone or delete them, and a cancellation whose reply was lost;
// the moments the DPS and the event state under any zone of the machine; a withheld-ISS note's
// DANFSe.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <functional>

#include "app/core/acClassUtils.h"
#include "app/core/ucadempresa.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/CancelamentoPelaLista.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "app/nfse/testsupport/Operador.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/uemissaonfseLote.h"
#include "app/nfse/unfse.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "nfse/providers/padraonacional/testsupport/PadraoNacionalTeste.h"
#include "platform/report/ReportPrint.h"
#include "platform/testsupport/FusoDaMaquina.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

using nlohmann::json;
using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::CancelaPelaLista;
using teste_nfse_telas::Clica;
using teste_nfse_telas::DigitaMemo;
using teste_nfse_telas::MenuDaLista;
using teste_nfse_telas::NoXml;
using teste_nfse_telas::TLoopbackNFSe;

// A national access key (50 digits) carrying the note's number.
std::string Chave(const std::string& numero) {
  const std::string n = std::string(13 - numero.size(), '0') + numero;
  return "420540722"
         "11222333000181" +
         n +
         "2612"
         "000000001"
         "7";
}

// The national service's reply to a DPS of that RPS: the NFS-e of that number and key;
// `nota` changes the note before its DPS is written, `nfse` the NFS-e's text after.
TRespostaNFSe Autorizada(const std::string& rps, const std::string& numero,
                         const std::function<void(TNFSe&)>& nota = {},
                         const std::function<void(std::string&)>& nfse = {}) {
  TRAZeROVaZ comp;
  teste_nacional::ConfigurarNacional(comp, "https://127.0.0.1:9/nacional");
  TNFSe n;
  teste_nacional::PreencherNota(2, n);
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "7";
  if (nota) nota(n);
  std::string dps, arquivo;
  comp.Provider()->GerarXml(n, dps, arquivo);
  std::string texto = teste_nacional::MontarNFSe(dps, Chave(numero), numero);
  if (nfse) nfse(texto);
  return TRespostaNFSe::ComJson({{"tipoAmbiente", 2},
                                 {"dataHoraProcessamento", "2026-12-02T10:11:12-03:00"},
                                 {"idDPS", "DPS4205407211222333000181000010000000000000" + rps},
                                 {"chaveAcesso", Chave(numero)},
                                 {"nfseXmlGZipB64", TRespostaNFSe::GzipB64(texto)}},
                                201);
}

// The same for a note of 1234.56 at 5 % whose ISS the taker withholds, issued in Florianópolis:
// base, rate, ISS, withholdings and net value as the national system states them.
TRespostaNFSe AutorizadaComRetencao(const std::string& rps, const std::string& numero) {
  auto nota = [](TNFSe& n) {
    n.Servico.Valores.ValorServicos = TDecimal::FromString("1234.56");
    n.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador;
  };
  auto nfse = [](std::string& x) {
    auto troca = [&x](const std::string& de, const std::string& para) {
      const size_t p = x.find(de);
      ASSERT_NE(p, std::string::npos) << de;
      x.replace(p, de.size(), para);
    };
    troca("<xLocEmi>Sao Paulo</xLocEmi>", "<xLocEmi>Florianópolis</xLocEmi>");
    // the issuer's address, the first of the note
    troca("<cMun>3550308</cMun><UF>SP</UF>", "<cMun>4205407</cMun><UF>SC</UF>");
    troca("<cLocIncid>3550308</cLocIncid><xLocIncid>Sao Paulo</xLocIncid>",
          "<cLocIncid>4205407</cLocIncid><xLocIncid>Florianópolis</xLocIncid>");
    troca(
        "<valores><vBC>1000.00</vBC><pAliqAplic>2.00</pAliqAplic><vISSQN>20.00</vISSQN>"
        "<vTotalRet>0.00</vTotalRet><vLiq>1000.00</vLiq></valores>",
        "<valores><vBC>1234.56</vBC><pAliqAplic>5.00</pAliqAplic><vISSQN>61.73</vISSQN>"
        "<vTotalRet>61.73</vTotalRet><vLiq>1172.83</vLiq></valores>");
  };
  return Autorizada(rps, numero, nota, nfse);
}

// Seconds since 1970 of "YYYY-MM-DDThh:mm:ss±hh:mm"; -1 for a text of another form.
int64_t Instante(const std::string& t) {
  int a = 0, m = 0, d = 0, h = 0, n = 0, s = 0, oh = 0, om = 0;
  char sinal = 0;
  if (t.size() != 25 || std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &a, &m, &d, &h,
                                    &n, &s, &sinal, &oh, &om) != 9)
    return -1;
  const int64_t dias =
      TDateTime::EncodeDate(a, m, d).Milliseconds() / 86400000 - kUnixEpochSerialDay;
  return dias * 86400 + h * 3600 + n * 60 + s - (sinal == '-' ? -1 : 1) * (oh * 3600 + om * 60);
}

class RoteiroNacionalTest : public TLoopbackNFSe {
 protected:
  void SetUp() override {
    TLoopbackNFSe::SetUp();
    if (IsSkipped()) return;
    banco->ApontaServicoNacional(Servidor().Base());
  }
  void TearDown() override {
    FabricaDANFSe = nullptr;
    TLoopbackNFSe::TearDown();
  }
  // The list prints with the real report into PDF files of `pasta`, which the sink names.
  std::shared_ptr<TReportSpoolPrintSink> ImprimeEmArquivos(const teste::TPastaTemporaria& pasta) {
    auto sink = std::make_shared<TReportSpoolPrintSink>(pasta.Texto() + "spool");
    FabricaDANFSe = [sink] {
      auto d = std::make_unique<TRAZeROVaZDANFSeFR>();
      d->FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DANFSe.fr3";
      d->MostraPreview = false;
      d->SetPrintSink(sink);
      return d;
    };
    return sink;
  }
  TMensagensGravadas msgs;
};

TEST_P(RoteiroNacionalTest, TwoMarkedNotesBecomeTwoSignedDpsAndTheRepliesAreStored) {
  const int64_t a = banco->NovaNota({{"2.75", "100", "5"}});
  const int64_t b = banco->NovaNota({{"1", "50", "2", "S"}});
  Servidor().Responder("nacional-emitir", {Autorizada("42", "501"), Autorizada("43", "502")});
  EXPECT_EQ(Motivos(Emite({a, b})), "");

  const auto req = Servidor().Requisicoes("nacional-emitir");
  ASSERT_EQ(req.size(), 2u);
  for (size_t i = 0; i < req.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& dps = req[i].DocumentoNacional;
    EXPECT_EQ(req[i].MembroNacional, "dpsXmlGZipB64");
    EXPECT_EQ(NoXml(dps, {"infDPS", "nDPS"}), std::to_string(42 + i));
    EXPECT_EQ(NoXml(dps, {"infDPS", "serie"}), "7");
    EXPECT_EQ(NoXml(dps, {"infDPS", "tpAmb"}), "2");
    EXPECT_EQ(NoXml(dps, {"prest", "CNPJ"}), "11222333000181");
    EXPECT_EQ(teste_nacional::ValidarNoEsquema(dps, "nacional_v1.00/DPS_v1.00.xsd"), "");
    EXPECT_EQ(teste_nacional::VerificarAssinatura(dps, "infDPS"), "");
  }
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "43");
  const std::tuple<int64_t, const char*, const char*> notas[] = {{a, "501", "42"},
                                                                 {b, "502", "43"}};
  for (const auto& [id, numero, rps] : notas) {
    SCOPED_TRACE(numero);
    EXPECT_EQ(Nota(id, "nfs_emitida || '|' || nfs_numero || '|' || nfs_rps || '|' || nfs_ambiente"),
              std::string("1|") + numero + "|" + rps + "|H");
    EXPECT_EQ(Nota(id, "nfs_data_emissao || ' ' || nfs_hora_emissao"), "2026-12-02 10:11:12.0000");
    const std::string xml = Nota(id, "nfs_xml_nota");
    EXPECT_EQ(NoXml(xml, {"infNFSe", "@Id"}), "NFS" + Chave(numero));
    EXPECT_EQ(NoXml(xml, {"infNFSe", "nNFSe"}), numero);
    EXPECT_EQ(NoXml(xml, {"infDPS", "nDPS"}), rps);
  }
}

TEST_P(RoteiroNacionalTest, ARejectedNoteStaysNotIssuedWithItsErrors) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder(
      "nacional-emitir",
      {TRespostaNFSe::ComJson(
          {{"dataHoraProcessamento", "2026-12-02T10:11:12-03:00"},
           {"erros",
            {{{"Codigo", "E0300"},
              {"Descricao", "Conjunto de dados invalido"},
              {"Complemento", "nDPS"}},
             {{"Codigo", "E0312"}, {"Descricao", "Tomador nao cadastrado"}, {"Complemento", ""}}}}},
          400)});
  // the refusal is checked by the DPS: the service holds none
  Servidor().Responder(
      "nacional-dps",
      {TRespostaNFSe::ComJson(
          {{"erro", {{"codigo", "E2220"}, {"descricao", "DPS nao encontrada"}}}}, 404)});
  EXPECT_EQ(Motivos(Emite({a})),
            std::to_string(a) +
                ": Código  : E0300\r\nMensagem: Conjunto de dados invalido\r\nCorreção: "
                "nDPS\r\n---------|" +
                std::to_string(a) +
                ": Código  : E0312\r\nMensagem: Tomador nao cadastrado\r\nCorreção: "
                "\r\n---------|");
  EXPECT_EQ(Nota(a, "nfs_emitida || '|' || coalesce(nfs_numero, '-') || '|' || nfs_rps_reservado"),
            "0|-|42");
  EXPECT_EQ(banco->Valor("select config_num_rps from configuracao_sistema"), "42");
  const auto req = Servidor().Requisicoes("nacional-emitir");
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(
      teste_nacional::ValidarNoEsquema(req[0].DocumentoNacional, "nacional_v1.00/DPS_v1.00.xsd"),
      "");
  EXPECT_EQ(Servidor().Requisicoes("nacional-dps").size(), 1u);
}

TEST_P(RoteiroNacionalTest, CancellingAnIssuedNoteKeepsItsDateAndTheDanfseShowsBothStates) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder("nacional-emitir", {Autorizada("42", "501")});
  ASSERT_EQ(Motivos(Emite({a})), "");

  teste::TPastaTemporaria pasta;
  auto sink = ImprimeEmArquivos(pasta);
  auto texto = [](const std::string& pdf) {
    return teste_rede::Saida({"pdftotext", "-layout", pdf, "-"});
  };

  TfrmNFSe f(*banco->dm);
  f.show();
  f.Seleciona(a);
  f.ImprimeDANFSe();
  ASSERT_EQ(sink->Written.size(), 1u);
  const std::string emitida = texto(sink->Written[0]);
  EXPECT_NE(emitida.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos)
      << emitida;
  EXPECT_EQ(emitida.find("CANCELADA"), std::string::npos) << emitida;
  // the note read back from its XML keeps its public link: the QR code of the DANFSe
  teste_rede::Saida({"pdftoppm", "-r", "200", "-f", "1", "-l", "1", "-png", "-singlefile",
                     sink->Written[0], pasta.Texto() + "danfse"});
  EXPECT_EQ(teste_rede::Saida({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable",
                               pasta.Texto() + "danfse.png"}),
            "https://consulta.exemplo/?tpc=1&chave=" + Chave("501") + "\n");

  Servidor().Responder(
      "nacional-evento",
      {TRespostaNFSe::ComJson({{"dataHoraProcessamento", "2026-12-03T08:09:10-03:00"}})});
  ASSERT_TRUE(f.btnCancelar->isEnabled());
  CancelaPelaLista(f, msgs, [&](TfrmCancelamentoNFSe& k) {
    k.rbCodigo[0]->click();
    EXPECT_TRUE(k.gbJustificativa->isEnabled());
    EXPECT_EQ(Clica(msgs, k.btnEmitir), "É necessário informar uma justificativa.");
    EXPECT_TRUE(Servidor().Requisicoes("nacional-evento").empty());
    DigitaMemo(k.edtJustificativa, "Valor do servico errado");
    EXPECT_EQ(Clica(msgs, k.btnEmitir), "");
  });
  EXPECT_EQ(Nota(a,
                 "nfs_emitida || '|' || nfs_data_emissao || '|' || nfs_hora_emissao || '|' || "
                 "nfs_data_cancelamento"),
            "2|2026-12-02|10:11:12.0000|2026-12-03 08:09:10.0000");
  const auto req = Servidor().Requisicoes("nacional-evento");
  ASSERT_EQ(req.size(), 1u);
  EXPECT_EQ(req[0].Caminho, "/nacional/nfse/" + Chave("501") + "/eventos");
  const std::string& pedido = req[0].DocumentoNacional;
  EXPECT_EQ(teste_nacional::ValidarNoEsquema(pedido, "nacional_v1.00/pedRegEvento_v1.00.xsd"), "");
  EXPECT_EQ(teste_nacional::VerificarAssinatura(pedido, "infPedReg"), "");
  EXPECT_EQ(NoXml(pedido, {"infPedReg", "chNFSe"}), Chave("501"));
  EXPECT_EQ(NoXml(pedido, {"e101101", "cMotivo"}), "1");
  EXPECT_EQ(NoXml(pedido, {"e101101", "xMotivo"}), "Valor do servico errado");

  f.Seleciona(a);
  f.ImprimeDANFSe();
  ASSERT_EQ(sink->Written.size(), 2u);
  const std::string cancelada = texto(sink->Written[1]);
  EXPECT_NE(cancelada.find("NFSe CANCELADA"), std::string::npos) << cancelada;
  EXPECT_NE(cancelada.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos)
      << cancelada;
}

// Whatever zone the machine runs in, the DPS and the cancellation event state the instant of the
// run, as Brasília's wall clock with its offset (the company is in Santa Catarina): a machine in
// UTC used to write its own wall clock with "-03:00", three hours ahead.
TEST_P(RoteiroNacionalTest, TheDpsAndTheCancellationStateTheRunsInstantWhateverTheMachinesZone) {
  const std::pair<const char*, const char*> zonas[] = {
      {"UTC", "+00:00"}, {"Asia/Tokyo", "+09:00"}, {"America/Sao_Paulo", "-03:00"}};
  int rps = 42;
  for (const auto& [zona, fuso] : zonas) {
    SCOPED_TRACE(zona);
    teste::TFusoDaMaquina maquina(zona);
    ASSERT_EQ(TimeZoneDoSistema(), fuso) << "the zone did not apply (tzdata missing?)";
    const int64_t a = banco->NovaNota({{"1", "100", "5"}});
    const std::string numero = std::to_string(500 + rps);
    Servidor().Responder("nacional-emitir", {Autorizada(std::to_string(rps), numero)});
    const int64_t antes = RelogioUnixSegundos();
    ASSERT_EQ(Motivos(Emite({a})), "");
    const int64_t depois = RelogioUnixSegundos();
    const std::string dhEmi = NoXml(
        Servidor().Requisicoes("nacional-emitir").back().DocumentoNacional, {"infDPS", "dhEmi"});
    EXPECT_EQ(dhEmi.substr(19), "-03:00") << dhEmi;
    EXPECT_GE(Instante(dhEmi), antes) << dhEmi;
    EXPECT_LE(Instante(dhEmi), depois) << dhEmi;

    Servidor().Responder(
        "nacional-evento",
        {TRespostaNFSe::ComJson({{"dataHoraProcessamento", "2026-12-03T08:09:10-03:00"}})});
    TfrmNFSe f(*banco->dm);
    f.show();
    f.Seleciona(a);
    const int64_t antesEvento = RelogioUnixSegundos();
    CancelaPelaLista(f, msgs, [&](TfrmCancelamentoNFSe& k) {
      k.rbCodigo[0]->click();
      DigitaMemo(k.edtJustificativa, "Valor do servico errado");
      EXPECT_EQ(Clica(msgs, k.btnEmitir), "");
    });
    const int64_t depoisEvento = RelogioUnixSegundos();
    const std::string dhEvento =
        NoXml(Servidor().Requisicoes("nacional-evento").back().DocumentoNacional,
              {"infPedReg", "dhEvento"});
    EXPECT_EQ(dhEvento.substr(19), "-03:00") << dhEvento;
    EXPECT_GE(Instante(dhEvento), antesEvento) << dhEvento;
    EXPECT_LE(Instante(dhEvento), depoisEvento) << dhEvento;
    ++rps;
  }
}

// A note whose ISS the taker withholds, issued and printed from the list: the DANFSe shows the
// national system's base, rate, ISS, withheld ISS and net value, the withholding in words, the
// municipality of incidence and the provider's municipality (read back by pdftotext).
TEST_P(RoteiroNacionalTest, AWithheldIssNotePrintsItsFiguresAndWhoWithholds) {
  const int64_t a = banco->NovaNota({{"1", "1234.56", "5", "S"}});
  Servidor().Responder("nacional-emitir", {AutorizadaComRetencao("42", "501")});
  ASSERT_EQ(Motivos(Emite({a})), "");
  const std::string dps = Servidor().Requisicoes("nacional-emitir").at(0).DocumentoNacional;
  EXPECT_EQ(NoXml(dps, {"tribMun", "tpRetISSQN"}), "2");  // the DPS says the taker withholds

  teste::TPastaTemporaria pasta;
  auto sink = ImprimeEmArquivos(pasta);
  TfrmNFSe f(*banco->dm);
  f.show();
  f.Seleciona(a);
  f.ImprimeDANFSe();
  ASSERT_EQ(sink->Written.size(), 1u);
  std::string texto;
  for (char c : teste_rede::Saida({"pdftotext", "-layout", sink->Written[0], "-"}))
    if (c != ' ' || texto.empty() || texto.back() != ' ') texto += c;  // one blank for a run
  // the values' row: services, deductions, base, rate, ISS; then withheld, withheld ISS,
  // discounts, other withholdings, net value
  for (const char* esperado :
       {" 1.234,56 0,00 1.234,56 5,00 61,73", "Retido na Fonte 61,73 0,00 0,00 1.172,83",
        "Florianópolis / SC", "MUNICÍPIO: Florianópolis UF: SC",
        "RETENÇÕES DOS TRIBUTOS FEDERAIS"}) {
    SCOPED_TRACE(esperado);
    EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
  }
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(RoteiroNacionalTest);

class ListaNacionalTest : public RoteiroNacionalTest {
 protected:
  void SetUp() override {
    RoteiroNacionalTest::SetUp();
    if (IsSkipped()) return;
    Servidor().Lembrar();
  }
  std::string Situacao(TfrmNFSe& f, int64_t id) {
    f.Seleciona(id);
    const int l = f.gridPrincipal->currentRow();
    return f.SituacaoAtual() + "|" + f.gridPrincipal->item(l, 0)->text().toStdString() + "|" +
           f.gridPrincipal->item(l, 5)->text().toStdString();
  }
  // The operator's last message box.
  std::string Ultima() const {
    return msgs.Exibidas.empty() ? ""
                                 : msgs.Exibidas.back().Titulo + ": " + msgs.Exibidas.back().Texto;
  }
};

TEST_P(ListaNacionalTest, TheListSettlesNotesInDoubtWhenItOpensAndConsultsByDpsAndKey) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  const int64_t b = banco->NovaNota({{"1", "50", "5"}});
  // the service issues both; their replies are lost, and so are the consultations
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder("nacional-dps", {TRespostaNFSe::Queda()});
  ASSERT_FALSE(Emite({a, b}).empty());
  ASSERT_EQ(Nota(a, "nfs_emitida") + Nota(b, "nfs_emitida"), "44");
  // b as an earlier version of the road left such a note: not issued, its RPS kept
  banco->Exec(
      "update nfs set nfs_emitida = '0', nfs_pendencia = null, nfs_id_dps = null where nfs_id = ?",
      {TDBValue::Integer(b)});
  Servidor().Responder("nacional-dps", {TRespostaNFSe::DaMemoria()});

  TfrmNFSe f(*banco->dm);
  f.show();
  // the list asks the service about the note in doubt, in the background; the toolbar waits
  EXPECT_TRUE(f.Consultando());
  EXPECT_TRUE(f.lblConsultando->isVisible());
  EXPECT_FALSE(f.btnEmitir->isEnabled());
  EXPECT_FALSE(f.btnNovo->isEnabled());
  ASSERT_TRUE(Espera([&] { return !f.Consultando(); }, 60000));
  EXPECT_FALSE(f.lblConsultando->isVisible());
  EXPECT_TRUE(f.btnNovo->isEnabled());
  EXPECT_EQ(Situacao(f, a), "1|Emitida|501");
  EXPECT_EQ(Nota(a, "nfs_chave_acesso"), Servidor().Estado().Notas.at(Nota(a, "nfs_id_dps")).Chave);
  EXPECT_EQ(Situacao(f, b), "0|Não emitida|");

  // the consultation of the note left not issued asks by the DPS of its RPS, and stores it
  EXPECT_EQ(Clica(msgs, f.btnConsultar), "");
  EXPECT_EQ(Ultima(), "Confirmação: Nota Fiscal Autorizada!");
  EXPECT_EQ(Situacao(f, b), "1|Emitida|502");
  EXPECT_EQ(NoXml(Nota(b, "nfs_xml_nota"), {"infNFSe", "nNFSe"}), "502");
  EXPECT_EQ(Servidor().Requisicoes("nacional-dps").back().Caminho,
            "/nacional/dps/DPS4205407211222333000181000070000000000000" + Nota(b, "nfs_rps"));

  // an issued note is asked by its key and its cancellation event
  const size_t porDps = Servidor().Requisicoes("nacional-dps").size();
  f.Seleciona(a);
  EXPECT_EQ(Clica(msgs, f.btnConsultar), "");
  EXPECT_EQ(Ultima(), "Confirmação: Nota Fiscal Autorizada!");
  EXPECT_EQ(Servidor().Requisicoes("nacional-dps").size(), porDps);
  const std::string chave = Nota(a, "nfs_chave_acesso");
  EXPECT_EQ(Servidor().Requisicoes("nacional-nfse").back().Caminho, "/nacional/nfse/" + chave);
  EXPECT_EQ(Servidor().Requisicoes("nacional-eventos").back().Caminho,
            "/nacional/nfse/" + chave + "/eventos/101101");
  // each row holds one note of its own, each sent once
  const auto estado = Servidor().Estado();
  EXPECT_EQ(estado.Notas.size(), 2u);
  for (const auto& [dps, n] : estado.Notas) EXPECT_EQ(n.Recebimentos, 1) << dps;
}

TEST_P(ListaNacionalTest, ACancellationWhoseReplyWasLostIsSettledAndANoteInDoubtIsNotCopied) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  ASSERT_EQ(Motivos(Emite({a})), "");
  const std::string ida = std::to_string(a);
  TfrmNFSe f(*banco->dm);
  f.show();
  EXPECT_FALSE(f.Consultando()) << "nothing in doubt";
  auto cancela = [&](const std::string& esperado) {
    msgs.Respostas.push_back(TMsgResposta::mrSim);
    TRoteiro roteiro;
    roteiro.Quando<TfrmCancelamentoNFSe>("cancelamento", [&](TfrmCancelamentoNFSe& k) {
      operador::Clica(k.rbCodigo[0]);
      DigitaMemo(k.edtJustificativa, "Servico cobrado em duplicidade");
      EXPECT_EQ(Clica(msgs, k.btnEmitir).substr(0, esperado.size()), esperado);
      if (k.isVisible()) operador::Clica(k.btnCancelar);
    });
    roteiro.Inicia();
    f.Seleciona(a);
    operador::Clica(f.btnCancelar);
    EXPECT_TRUE(roteiro.Completo()) << (roteiro.Falhas.empty() ? "" : roteiro.Falhas[0]);
  };

  // the event dropped before the service read it: the note is issued still, and says so
  Servidor().Responder("nacional-evento", {TRespostaNFSe::Queda()});
  cancela("A prefeitura não registrou o cancelamento da NFS-e ID " + ida +
          ": ela continua autorizada. Envie o cancelamento de novo.");
  EXPECT_EQ(Situacao(f, a), "1|Emitida|501");

  // registered, its reply lost, and the consultation lost too: in doubt
  Servidor().Responder("nacional-evento", {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder("nacional-eventos", {TRespostaNFSe::Queda()});
  cancela("O cancelamento da NFS-e ID " + ida +
          " ficou em dúvida: a prefeitura pode tê-lo registrado, e a consulta não o confirmou.");
  EXPECT_EQ(Situacao(f, a), "4|Em dúvida|501");
  EXPECT_EQ(Nota(a, "nfs_pendencia"), "C");
  // neither copied nor deleted while in doubt
  const std::string duvida = "A NFS-e ID " + ida +
                             " está em dúvida: a prefeitura pode tê-la emitido sem que a resposta "
                             "chegasse. Consulte-a (\"Consultar NFS-e\") antes de ";
  EXPECT_EQ(MenuDaLista(f, msgs, f.ClonarNotaFiscal1, "nfse-lista-duvida"), duvida + "cloná-la.");
  ASSERT_TRUE(f.btnExcluir->isEnabled());
  EXPECT_EQ(Clica(msgs, f.btnExcluir), duvida + "excluí-la.");
  EXPECT_EQ(banco->Valor("select count(*) from nfs"), "1");

  // the service answers again: the consultation stores the cancellation it registered
  Servidor().Responder("nacional-eventos", {TRespostaNFSe::DaMemoria()});
  EXPECT_EQ(Clica(msgs, f.btnConsultar), "");
  EXPECT_EQ(Ultima(), "Cancelada: Nota Fiscal Cancelada!");
  EXPECT_EQ(Situacao(f, a), "2|Cancelada|501");
  const auto estado = Servidor().Estado();
  ASSERT_EQ(estado.Eventos.size(), 1u);
  EXPECT_EQ(estado.Eventos[0].Tipo, "101101");
  EXPECT_EQ(Nota(a, "nfs_data_cancelamento || '|' || nfs_protocolo_cancelamento"),
            "2026-12-02 10:11:12.0000|" + estado.Eventos[0].Chave + "101101001");
  teste_tela::Captura(f, "nfse-lista-cancelada-apos-duvida");
}

// A clone of an issued note starts as a new note: emitted from the list with its reply lost and
// its consultation lost too, it is in doubt, and the next opening settles it on its own DPS
// (never the original's key): the service's second note is the clone's.
TEST_P(ListaNacionalTest, ACloneOfAnIssuedNoteWhoseReplyIsLostSettlesOnItsOwnDps) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  ASSERT_EQ(Motivos(Emite({a})), "");
  ASSERT_EQ(Nota(a, "nfs_emitida || '|' || nfs_numero"), "1|501");
  int64_t clone = 0;
  {
    TfrmNFSe f(*banco->dm);
    f.show();
    f.Seleciona(a);
    EXPECT_EQ(MenuDaLista(f, msgs, f.ClonarNotaFiscal1), "");
    clone = f.IdAtual();
    ASSERT_NE(clone, a);
    EXPECT_EQ(Nota(clone,
                   "coalesce(nfs_chave_acesso, '-') || coalesce(nfs_id_dps, '-') || "
                   "coalesce(nfs_pendencia, '-') || coalesce(nfs_xml_nota, '-')"),
              "----");
    // emitted from the list: the service issues it, the reply and the consultation are lost
    Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria(true)});
    Servidor().Responder("nacional-dps", {TRespostaNFSe::Queda()});
    f.MarcaNota(f.gridPrincipal->currentRow());
    ASSERT_EQ(f.Marcadas(), (std::vector<int64_t>{clone}));
    TRoteiro roteiro;
    bool concluida = false;
    f.AoAbrirEmissao = [&](TfrmEmissaoNFSeLote& e) { e.OnConcluido = [&] { concluida = true; }; };
    roteiro.Quando<TfrmEmissaoNFSeLote>("emissão", [&](TfrmEmissaoNFSeLote& e) {
      operador::Clica(e.btnEmitir);
      if (!Espera([&] { return concluida; })) throw std::runtime_error("a emissão não terminou");
      operador::Clica(e.btnCancelar);
    });
    roteiro.Inicia();
    EXPECT_EQ(Clica(msgs, f.btnEmitir), "");
    EXPECT_TRUE(roteiro.Completo()) << (roteiro.Falhas.empty() ? "" : roteiro.Falhas[0]);
    EXPECT_EQ(Situacao(f, clone), "4|Em dúvida|");
  }
  const std::string dps = Nota(clone, "nfs_id_dps");
  EXPECT_NE(dps, Nota(a, "nfs_id_dps"));
  // the service answers again: the next opening asks the clone's own DPS
  Servidor().Responder("nacional-dps", {TRespostaNFSe::DaMemoria()});
  TfrmNFSe f(*banco->dm);
  f.show();
  ASSERT_TRUE(Espera([&] { return !f.Consultando(); }));
  EXPECT_EQ(Situacao(f, clone), "1|Emitida|502");
  EXPECT_EQ(Servidor().Requisicoes("nacional-dps").back().Caminho, "/nacional/dps/" + dps);
  EXPECT_EQ(Nota(clone, "nfs_chave_acesso"), Servidor().Estado().Notas.at(dps).Chave);
  EXPECT_NE(Nota(clone, "nfs_chave_acesso"), Nota(a, "nfs_chave_acesso"));
  EXPECT_EQ(Servidor().Estado().Notas.size(), 2u);
}

// A note in doubt sent through the national standard, and then the company moved (typed in the
// company register) to a municipality that issues through Betha: the list's opening says which
// notes are still settled where they went, settles this one through the national standard and
// cancels it there; Betha is never asked for it.
TEST_P(ListaNacionalTest, ANoteInDoubtIsSettledWhereItWentAfterTheCompanyMoved) {
  const int64_t a = banco->NovaNota({{"1", "100", "5"}});
  Servidor().Responder("nacional-emitir", {TRespostaNFSe::DaMemoria(true)});
  Servidor().Responder("nacional-dps", {TRespostaNFSe::Queda()});
  ASSERT_FALSE(Emite({a}).empty());
  ASSERT_EQ(Nota(a, "nfs_emitida || '|' || nfs_provedor_envio || '|' || nfs_municipio_envio"),
            "4|PadraoNacional|4205407");
  // Itajaí issues through Betha
  {
    std::ofstream t(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                    std::ios::app | std::ios::binary);
    t << "[4208203]\nNome=Itajaí\nUF=SC\nProvedor=Betha\nVersao=2.04\n[Betha]\nProRecepcionar="
      << Servidor().Base() << "/abrasf\nHomRecepcionar=" << Servidor().Base() << "/abrasf\n";
  }
  {
    TfrmCadEmpresa e(*banco->dm);
    e.show();
    ASSERT_TRUE(operador::ExibeAtiva(&e));
    ASSERT_TRUE(e.DataSet().Locate("EMP_ID", {TDBValue::Integer(1)}));
    const QModelIndex i = e.grid->model()->index(e.DataSet().RecNo() - 1, 0);
    QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      e.grid->visualRect(i).center());
    operador::Clica(e.btnAlterar);
    auto* municipio = static_cast<QComboBox*>(e.Controle("edtMunicipio"));
    ASSERT_TRUE(operador::EscolheComMouse(municipio, QString::fromUtf8("Itajaí")));
    const size_t antes = msgs.Exibidas.size();
    operador::Clica(e.btnGravar);
    for (size_t k = antes; k < msgs.Exibidas.size(); ++k)
      EXPECT_NE(msgs.Exibidas[k].Titulo, "Atenção") << msgs.Exibidas[k].Texto;
  }
  ASSERT_EQ(banco->Valor("select m.mi_codigo from empresa e join municipios_ibge m on m.mi_id = "
                         "e.emp_fk_municipio where e.emp_id = 1"),
            "4208203");

  Servidor().Responder("nacional-dps", {TRespostaNFSe::DaMemoria()});
  const size_t antes = msgs.Exibidas.size();
  TfrmNFSe f(*banco->dm);
  f.show();
  ASSERT_TRUE(Espera([&] { return !f.Consultando(); }));
  ASSERT_GT(msgs.Exibidas.size(), antes);
  EXPECT_EQ(msgs.Exibidas[antes].Texto,
            "O município da empresa mudou. Estas NFS-e em dúvida foram enviadas a outro "
            "município e continuam sendo consultadas (e canceladas) lá, com o provedor a que "
            "foram enviadas:\r- NFS-e ID " +
                std::to_string(a) + " (RPS 42): PadraoNacional 1.00, Florianópolis/SC");
  EXPECT_EQ(Situacao(f, a), "1|Emitida|501");
  EXPECT_EQ(Servidor().Requisicoes("nacional-dps").back().Caminho,
            "/nacional/dps/" + Nota(a, "nfs_id_dps"));
  // and cancelled there too
  CancelaPelaLista(f, msgs, [&](TfrmCancelamentoNFSe& k) {
    operador::Clica(k.rbCodigo[0]);
    DigitaMemo(k.edtJustificativa, "Servico cobrado em duplicidade");
    EXPECT_EQ(Clica(msgs, k.btnEmitir), "");
  });
  EXPECT_EQ(Situacao(f, a), "2|Cancelada|501");
  ASSERT_EQ(Servidor().Estado().Eventos.size(), 1u);
  for (const auto& r : Servidor().Requisicoes())
    EXPECT_EQ(r.Caminho.find("/abrasf"), std::string::npos) << r.Servico;
  // a new note goes where the company is now
  const int64_t b = banco->NovaNota({{"1", "10", "5"}});
  Servidor().Responder(
      "RecepcionarLoteRpsSincrono",
      {TRespostaNFSe::ComCorpo(teste_nfse_telas::RespostaEmissao("601", "43", "7"))});
  EXPECT_EQ(Motivos(Emite({b})), "");
  EXPECT_EQ(Nota(b,
                 "nfs_emitida || '|' || nfs_numero || '|' || nfs_provedor_envio || '|' || "
                 "nfs_municipio_envio"),
            "1|601|Betha|4208203");
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(ListaNacionalTest);

}  // namespace
