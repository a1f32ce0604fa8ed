// Ginfes (asynchronous: a batch taken under a protocol, its status and batch queries) and Betha
// 2.02 (synchronous) against a municipality that remembers and behaves as real ones do: it
// processes a batch after the status queries, refuses one at processing, finds a duplicate at
// processing while its query by RPS lags, holds an RPS for another service's note, refuses as
// "already received" with a code of its own; and the transport refusing before anything left,
// with each engine. Each case goes through the emission run and then the list's opening: no note
// the municipality holds ends "0", none is issued twice, every refusal shows the municipality's
// words. And "Liberar RPS" of the list for a note whose RPS the municipality holds for another
// service.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <functional>
#include <tuple>

#include "app/core/unfeocorrencias.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/testsupport/CancelamentoPelaLista.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "app/nfse/testsupport/Operador.h"
#include "app/nfse/uemissaonfseLote.h"
#include "app/nfse/unfse.h"
#include "platform/ui/TMensagem.h"

namespace {

using teste_nfse::TMemoriaAbrasf;
using teste_nfse::TNFSeServidorTeste;
using teste_nfse_telas::MenuDaLista;
using teste_nfse_telas::TLoopbackNFSeDe;
using teste_tela::Espera;

enum class TProvedorLote { Ginfes, Betha202 };
struct TParametroLote {
  TTipoBase Base;
  TProvedorLote Provedor;
};
std::string NomeLote(const ::testing::TestParamInfo<TParametroLote>& i) {
  return i.param.Provedor == TProvedorLote::Ginfes ? "Ginfes" : "Betha202";
}

// The services table adds an "already received" code of the municipality's own.
constexpr const char* kParams = "CodigosJaRecebido:E999";

class LoteTest : public TLoopbackNFSeDe<TParametroLote> {
 protected:
  static void SetUpTestSuite() {
    TLoopbackNFSeDe::SetUpTestSuite();
    semCertificado_ = new TNFSeServidorTeste(false);
  }
  static void TearDownTestSuite() {
    delete semCertificado_;
    semCertificado_ = nullptr;
    TLoopbackNFSeDe::TearDownTestSuite();
  }
  void SetUp() override {
    TLoopbackNFSeDe::SetUp();
    if (IsSkipped()) return;
    Municipio().Limpar();
    if (Ginfes())
      banco->ApontaServicoGinfes(Municipio().Base(), kParams);
    else
      banco->ApontaServicoBetha202(Municipio().Base(), kParams);
  }
  bool Ginfes() const { return GetParam().Provedor == TProvedorLote::Ginfes; }
  // Betha 2.02 sends no client certificate: its municipality asks for none.
  TNFSeServidorTeste& Municipio() { return Ginfes() ? Servidor() : *semCertificado_; }
  std::string Emissao() const {
    return Ginfes() ? "RecepcionarLoteRpsV3" : "RecepcionarLoteRpsSincrono";
  }
  std::string ConsultaLote() const { return Ginfes() ? "ConsultarLoteRpsV3" : "ConsultarLoteRps"; }
  std::string ConsultaRps() const {
    return Ginfes() ? "ConsultarNfsePorRpsV3" : "ConsultarNfsePorRps";
  }
  static void SemEspera(TRAZeROVaZ& c) {
    c.Aguardar = [](unsigned) {};
  }
  // `prepara`, when given, sets the component up further.
  std::vector<TErroNFSe> Emite(int64_t id, const std::function<void(TRAZeROVaZ&)>& prepara = {}) {
    TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
    run.AposConfigurar = [prepara](TRAZeROVaZ& c) {
      SemEspera(c);
      if (prepara) prepara(c);
    };
    return run.Executa({id});
  }
  // The list opened: the notes in doubt settled in the background.
  static void Abre(TfrmNFSe& f) {
    f.AposConfigurar = SemEspera;
    f.show();
    EXPECT_TRUE(Espera([&] { return !f.Consultando(); }));
  }
  // The row of `id` selected, as "situation|status text|number".
  static std::string Linha(TfrmNFSe& f, int64_t id) {
    f.Seleciona(id);
    const int l = f.gridPrincipal->currentRow();
    return f.SituacaoAtual() + "|" + f.gridPrincipal->item(l, 0)->text().toStdString() + "|" +
           f.gridPrincipal->item(l, 5)->text().toStdString();
  }
  std::string NaLista(int64_t id) {
    TfrmNFSe f(*banco->dm);
    Abre(f);
    return Linha(f, id);
  }
  static std::string Textos(const std::vector<TErroNFSe>& erros) {
    std::string s;
    for (const auto& e : erros) s += e.Motivo + "|";
    return s;
  }
  TMensagensGravadas msgs;
  static inline TNFSeServidorTeste* semCertificado_ = nullptr;
};

TEST_P(LoteTest, NoNoteTheMunicipalityHoldsIsReleasedAndEveryRefusalShowsItsWords) {
  struct TCaso {
    const char* nome;
    std::function<void(TMemoriaAbrasf&, const std::string& rps)> municipio;
    char depoisDaEmissao;  // the note's situation after the emission run
    // whether the municipality took the batch under a protocol: Ginfes, Betha 2.02
    bool tomadoGinfes, tomadoBetha;
    std::string mensagem;  // a part of the run's messages
    // what happens at the municipality before the list opens
    std::function<void(TNFSeServidorTeste&)> entao;
    std::string naLista;  // situation|status text|number
    int recebidas;        // times the municipality received the RPS
  };
  const std::string protocolo = "PROT501";
  const TCaso casos[] = {
      {"processado depois das consultas de situação",
       [](TMemoriaAbrasf& m, const std::string&) { m.Adiar = true; }, '4', true, true,
       "e ainda não o processou.", [](TNFSeServidorTeste& m) { m.ProcessarLotes(); },
       "1|Emitida|501", 1},
      {"recusado no processamento",
       [](TMemoriaAbrasf& m, const std::string&) {
         m.RecusaCodigo = "E160";
         m.RecusaMensagem = "Erro de processamento do lote.";
       },
       '0',
       true,
       false,
       "Código  : E160\r\nMensagem: Erro de processamento do lote.",
       {},
       "0|Não emitida|",
       1},
      {"duplicidade achada no processamento, a consulta por RPS atrasada",
       [](TMemoriaAbrasf& m, const std::string& rps) {
         m.DuplicidadeNoProcessamento = true;
         m.RpsAtrasado = true;
         m.NotasPrevias = {{rps + "/A/1", 900, "100.00"}};
       },
       '4', true, false, "ficou em dúvida", [](TNFSeServidorTeste& m) { m.AtrasarRps(false); },
       "1|Emitida|900", 1},
      // the table's code is "already received": its query lagging settles nothing
      {"já recebido com um código da tabela que não é E10, a consulta por RPS atrasada",
       [](TMemoriaAbrasf& m, const std::string& rps) {
         m.CodigoDuplicidade = "E999";
         m.RpsAtrasado = true;
         m.NotasPrevias = {{rps + "/A/1", 900, "100.00"}};
       },
       '4', false, false, "Código  : E999\r\nMensagem: RPS ja informado.",
       [](TNFSeServidorTeste& m) { m.AtrasarRps(false); }, "1|Emitida|900", 1},
      // a code no table names: the query by RPS tells
      {"já recebido com um código que ninguém conhece",
       [](TMemoriaAbrasf& m, const std::string& rps) {
         m.CodigoDuplicidade = "E998";
         m.NotasPrevias = {{rps + "/A/1", 900, "100.00"}};
       },
       '1',
       false,
       false,
       "",
       {},
       "1|Emitida|900",
       1},
      // last: it stays in doubt, and the next case's municipality would forget the note
      {"RPS guardado para outro serviço",
       [](TMemoriaAbrasf& m, const std::string& rps) {
         m.NotasPrevias = {{rps + "/A/1", 900, "250.00"}};
       },
       '4',
       false,
       false,
       "libere-o (\"Liberar RPS\" na lista de NFS-e)",
       {},
       "",
       1},
  };
  int rps = 42;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string numero = std::to_string(rps++);
    TMemoriaAbrasf m;
    m.Dialeto = Ginfes() ? "ginfes" : "betha202";
    c.municipio(m, numero);
    Municipio().Limpar();
    Municipio().LembrarAbrasf(m);
    const int64_t id = banco->NovaNota({{"1", "100", "5"}});
    const std::string erros = Textos(Emite(id));
    EXPECT_EQ(Nota(id, "nfs_rps_reservado"), numero);
    const bool tomado = Ginfes() ? c.tomadoGinfes : c.tomadoBetha;
    EXPECT_EQ(Nota(id, "nfs_emitida || '|' || coalesce(nfs_protocolo, '')"),
              std::string(1, c.depoisDaEmissao) + "|" + (tomado ? protocolo : ""))
        << erros;
    if (!c.mensagem.empty()) EXPECT_NE(erros.find(c.mensagem), std::string::npos) << erros;
    if (c.depoisDaEmissao == '1') EXPECT_EQ(erros, "");
    if (c.entao) c.entao(Municipio());
    const std::string lista = NaLista(id);
    const auto estado = Municipio().Estado();
    const std::string ident = numero + "/A/1";
    if (!c.naLista.empty()) {
      EXPECT_EQ(lista, c.naLista);
    } else {
      // both values, and the note's RPS offered for release
      EXPECT_EQ(lista, "4|Em dúvida: RPS " + numero + " é da NFS-e 900 (250,00); esta: 100,00|");
      EXPECT_EQ(Nota(id, "nfs_rps_ocupado"), "900|250.00");
    }
    if (lista[0] == '1') {
      // the municipality's one note of the RPS
      ASSERT_EQ(estado.Notas.count(ident), 1u);
      EXPECT_EQ(Nota(id, "nfs_numero"), std::to_string(estado.Notas.at(ident).Numero));
    } else if (lista[0] == '0') {
      EXPECT_EQ(estado.Notas.count(ident), 0u) << "a note the municipality holds is not released";
    }
    EXPECT_EQ(estado.Recebidas.count(ident) ? estado.Recebidas.at(ident) : 0, c.recebidas);
    EXPECT_EQ(Municipio().Requisicoes(Emissao()).size(), 1u) << "sent once";
    if (c.depoisDaEmissao == '4' && tomado) {
      // the batch asked by its protocol, and the note by its RPS
      const auto lotes = Municipio().Requisicoes(ConsultaLote());
      ASSERT_FALSE(lotes.empty());
      EXPECT_NE(lotes.back().Corpo.find("Protocolo&gt;" + protocolo + "&lt;"), std::string::npos)
          << lotes.back().Corpo;
      EXPECT_FALSE(Municipio().Requisicoes(ConsultaRps()).empty());
    }
  }
}

// The transport refuses before anything leaves (a server certificate of an unknown root), with
// each HTTP engine the configuration offers: OpenSSL's (libcurl's codes) and the certificate
// store's (its 12xxx codes), over the test's certificate file: the note is not issued and may be
// sent again, never in doubt.
TEST_P(LoteTest, ATransportRefusalBeforeSendingIsNotIssuedWithEachEngine) {
  TMemoriaAbrasf m;
  m.Dialeto = Ginfes() ? "ginfes" : "betha202";
  // the engine and its code of an untrusted root
  const std::tuple<const char*, TSSLHttpLib, const char*> motores[] = {
      {"OpenSSL", TSSLHttpLib::httpOpenSSL, "Erro Interno: 60\r"},
      {"repositório", TSSLHttpLib::httpWinHttp, "Erro Interno: 12045\r"}};
  for (const auto& [nome, motor, codigo] : motores) {
    SCOPED_TRACE(nome);
    Municipio().Limpar();
    Municipio().LembrarAbrasf(m);
    const int64_t id = banco->NovaNota({{"1", "100", "5"}});
    auto emite = [&, motor = motor] {
      return Textos(
          Emite(id, [motor](TRAZeROVaZ& c) { c.Configuracoes().Geral().SetSSLHttpLib(motor); }));
    };
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("outra-ca.pem"));
    const std::string erros = emite();
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
    EXPECT_EQ(Nota(id, "nfs_emitida || coalesce(nfs_pendencia, '-')"), "0-") << erros;
    EXPECT_NE(erros.find(codigo), std::string::npos) << erros;
    EXPECT_TRUE(Municipio().Requisicoes().empty());
    EXPECT_EQ(NaLista(id), "0|Não emitida|");
    // sent again once the transport is mended
    EXPECT_EQ(emite(), "");
    EXPECT_EQ(Nota(id, "nfs_emitida || '|' || nfs_rps"), "1|" + Nota(id, "nfs_rps_reservado"));
  }
}

// The municipality holds the note's RPS for another service's note (a counter restored from a
// backup): the list shows both values and "Liberar RPS" gives the note the next RPS after a
// confirmation naming the municipality's note; the note is issued from the list, the old RPS is
// never sent again, and the note's occurrences record the release.
TEST_P(LoteTest, ReleasingAnRpsHeldForAnotherServiceIssuesTheNoteUnderTheNextOne) {
  TMemoriaAbrasf m;
  m.Dialeto = Ginfes() ? "ginfes" : "betha202";
  m.NotasPrevias = {{"42/A/1", 900, "250.00"}};
  Municipio().LembrarAbrasf(m);
  const int64_t id = banco->NovaNota({{"1", "100", "5"}});
  const std::string ids = std::to_string(id);
  EXPECT_NE(Textos(Emite(id)).find("ficou em dúvida"), std::string::npos);
  ASSERT_EQ(Nota(id, "nfs_emitida || '|' || nfs_rps_reservado || '|' || nfs_rps_ocupado"),
            "4|42|900|250.00");

  TfrmNFSe f(*banco->dm);
  Abre(f);
  EXPECT_EQ(Linha(f, id), "4|Em dúvida: RPS 42 é da NFS-e 900 (250,00); esta: 100,00|");
  EXPECT_TRUE(f.LiberarRps1->isEnabled());
  // the operator says no first: nothing changes
  msgs.Respostas.push_back(TMsgResposta::mrNao);
  EXPECT_EQ(MenuDaLista(f, msgs, f.LiberarRps1), "");
  EXPECT_EQ(Nota(id, "nfs_emitida"), "4");
  const std::string pergunta =
      "A prefeitura guarda para o RPS 42 a NFS-e 900, de 250,00, que não é esta nota (ID " + ids +
      ", de 100,00).\r\rLiberar o RPS 42? A nota mantém seus dados, recebe um novo número de RPS "
      "e pode ser emitida; o RPS 42 não será enviado de novo.";
  ASSERT_FALSE(msgs.Exibidas.empty());
  EXPECT_EQ(msgs.Exibidas.back().Texto, pergunta);
  // and then yes
  msgs.Respostas.push_back(TMsgResposta::mrSim);
  EXPECT_EQ(MenuDaLista(f, msgs, f.LiberarRps1, "nfse-liberar-rps"), "");
  EXPECT_EQ(msgs.Exibidas.back().Texto,
            "O RPS 42 foi liberado. A NFS-e ID " + ids +
                " aguarda envio e será emitida com um novo número de RPS.");
  EXPECT_EQ(f.SituacaoAtual(), "0");
  EXPECT_FALSE(f.LiberarRps1->isEnabled());
  EXPECT_EQ(Nota(id, "coalesce(nfs_rps_reservado, '-') || coalesce(nfs_rps_ocupado, '-')"), "--");

  // emitted from the list: the next RPS
  f.MarcaNota(f.gridPrincipal->currentRow());
  ASSERT_EQ(f.Marcadas(), (std::vector<int64_t>{id}));
  TRoteiro roteiro;
  bool concluida = false;
  f.AoAbrirEmissao = [&](TfrmEmissaoNFSeLote& e) {
    e.PreparaEmissao = [](TEmissaoNFSe& run) { run.AposConfigurar = SemEspera; };
    e.OnConcluido = [&] { concluida = true; };
  };
  roteiro.Quando<TfrmEmissaoNFSeLote>("emissão", [&](TfrmEmissaoNFSeLote& e) {
    operador::Clica(e.btnEmitir);
    if (!Espera([&] { return concluida; })) throw std::runtime_error("a emissão não terminou");
    EXPECT_EQ(e.gridEmissaoNFSe->item(0, 0)->text().toStdString(), "NFS-E AUTORIZADA");
    operador::Clica(e.btnCancelar);
  });
  roteiro.Inicia();
  EXPECT_EQ(teste_nfse_telas::Clica(msgs, f.btnEmitir), "");
  EXPECT_TRUE(roteiro.Completo()) << (roteiro.Falhas.empty() ? "" : roteiro.Falhas[0]);
  EXPECT_EQ(Nota(id, "nfs_emitida || '|' || nfs_rps || '|' || nfs_numero"), "1|43|501");
  auto estado = Municipio().Estado();
  EXPECT_EQ(estado.Recebidas.at("42/A/1"), 1) << "the old RPS went once, before the release";
  EXPECT_EQ(estado.Recebidas.at("43/A/1"), 1);

  // a counter turned back again never gives the released RPS, nor the one a note holds
  banco->Exec("update configuracao_sistema set config_num_rps = '41'");
  const int64_t outra = banco->NovaNota({{"1", "10", "5"}});
  EXPECT_EQ(Textos(Emite(outra)), "");
  EXPECT_EQ(Nota(outra, "nfs_emitida || '|' || nfs_rps"), "1|44");
  estado = Municipio().Estado();
  EXPECT_EQ(estado.Recebidas.at("42/A/1"), 1);
  EXPECT_EQ(estado.Recebidas.at("43/A/1"), 1);

  // the note's occurrences record the release
  f.FiltraDados();
  f.Seleciona(id);
  TRoteiro ocorrencias;
  std::string registrada;
  ocorrencias.Quando<TfrmNFeOcorrencias>("ocorrências", [&](TfrmNFeOcorrencias& o) {
    ASSERT_EQ(o.gridOcorrencias->rowCount(), 1);
    registrada = o.gridOcorrencias->item(0, 0)->text().toStdString();
    operador::Clica(o.btnFechar);
  });
  ocorrencias.Inicia();
  EXPECT_EQ(MenuDaLista(f, msgs, f.Ocorrencias1), "");
  EXPECT_TRUE(ocorrencias.Completo()) << (ocorrencias.Falhas.empty() ? "" : ocorrencias.Falhas[0]);
  const std::string esperada =
      " - RPS 42 (série A) liberado: a prefeitura guarda para ele a NFS-e 900, de 250,00, de "
      "outro serviço (esta nota: 100,00). A nota volta a aguardar envio e recebe um novo RPS; o "
      "RPS 42 não é enviado de novo.";
  ASSERT_GE(registrada.size(), esperada.size());
  EXPECT_EQ(registrada.substr(registrada.size() - esperada.size()), esperada) << registrada;
}

INSTANTIATE_TEST_SUITE_P(
    Provedores, LoteTest,
    ::testing::Values(TParametroLote{TTipoBase::Embutida, TProvedorLote::Ginfes},
                      TParametroLote{TTipoBase::Embutida, TProvedorLote::Betha202}),
    NomeLote);

}  // namespace
