// A service registered once, its code typed in the register as the operator does, issues through
// the national standard, Betha 2.02 and Ginfes with the code each layout expects (the national
// code, the sub-item without and with its point; each request against its golden file), on the
// embedded database and on the run's server. The register says which form the company's
// provider takes, offers the codes of that form and refuses one it cannot take; a note whose
// service has such a code is refused naming the service before anything is claimed or sent; a
// row saved before keeps working.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "app/core/acClassUtils.h"
#include "app/nfse/testsupport/LoopbackNFSe.h"
#include "app/nfse/testsupport/Operador.h"
#include "app/nfse/ucadServico.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/betha/Betha.Provider.h"
#include "platform/ZUZaUtil.h"
#include "platform/ui/testsupport/Operador.h"

namespace {

using teste_nfse::TNFSeServidorTeste;
using teste_nfse::TRespostaNFSe;
using teste_nfse_telas::Clica;
using teste_nfse_telas::NoXml;
using teste_nfse_telas::TLoopbackNFSe;

const char* const kNacional =
    "código de tributação nacional de 6 dígitos (item, subitem e desdobro; ex.: 010501)";

// A request's text with the entities of an escaped message undone.
std::string SemEscape(std::string t) {
  for (const auto& [de, para] : {std::pair<const char*, const char*>{"&lt;", "<"},
                                 {"&gt;", ">"},
                                 {"&quot;", "\""},
                                 {"&amp;", "&"}})
    t = SubstituirTexto(t, de, para);
  return t;
}

// The request against its golden file in testdata/golden/, `corpo` as its body with the dates
// and times the clock gives left out (TESSALY_GRAVAR_GOLDEN writes the file).
void ConfereGolden(teste_nfse::TRequisicaoNFSe r, const std::string& corpo,
                   const std::string& nome) {
  static const std::regex kData(
      R"(\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})?)?)");
  r.Corpo = std::regex_replace(corpo, kData, "(data)");
  teste_nfse::ConferirGolden(
      r, std::string(TESSALY_SOURCE_DIR) + "/app/nfse/testdata/golden/" + nome + ".txt");
}

class CodigoServicoTest : public TLoopbackNFSe {
 protected:
  // Betha 2.02 sends no client certificate: a service that asks for none
  static void SetUpTestSuite() {
    TLoopbackNFSe::SetUpTestSuite();
    semCertificado_ = new TNFSeServidorTeste(false);
  }
  static void TearDownTestSuite() {
    delete semCertificado_;
    semCertificado_ = nullptr;
    TLoopbackNFSe::TearDownTestSuite();
  }
  void SetUp() override {
    TLoopbackNFSe::SetUp();
    if (IsSkipped()) return;
    semCertificado_->Limpar();
    banco->ApontaServicoNacional(Servidor().Base());
    Servidor().Lembrar();
  }
  // The services table giving Florianópolis the real Betha 2.02, at the service without
  // certificate.
  void ApontaBetha202() {
    teste_nfse_telas::RemoveProviderTeste();
    RegistrarProvedoresBetha();
    std::ofstream f(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                    std::ios::binary);
    f << "[Betha]\nProRecepcionar=" << semCertificado_->Base()
      << "/betha\nHomRecepcionar=" << semCertificado_->Base() << "/betha\n["
      << teste_nfse_telas::kMunicipio
      << "]\nNome=Florianópolis\nUF=SC\nProvedor=Betha\nVersao=2.02\n";
  }
  QLineEdit* Edit(TfrmCadServico& f, const char* nome) {
    return qobject_cast<QLineEdit*>(f.Controle(nome));
  }
  // The codes the register offers for what is typed.
  static std::vector<std::string> Oferecidos(QLineEdit* e, const std::string& digitado) {
    QCompleter* c = e->completer();
    std::vector<std::string> r;
    if (!c) return r;
    c->setCompletionPrefix(QString::fromStdString(digitado));
    for (int i = 0; c->setCurrentRow(i); ++i) r.push_back(c->currentCompletion().toStdString());
    return r;
  }
  std::string Registrados(int64_t id) {
    return Nota(id, "nfs_emitida || '|' || coalesce(nfs_rps_reservado, '-')");
  }

  TMensagensGravadas msgs;
  static inline TNFSeServidorTeste* semCertificado_ = nullptr;
};

TEST_P(CodigoServicoTest, OneServiceIssuesThroughEachProviderWithTheCodeItExpects) {
  // typed once, under the national standard
  {
    TfrmCadServico f(*banco->dm);
    ASSERT_TRUE(operador::ExibeAtiva(&f));
    ASSERT_NE(f.lblFormaCodigo, nullptr);
    EXPECT_EQ(
        f.lblFormaCodigo->text().toStdString(),
        std::string("O provedor de NFS-e da empresa (PadraoNacional) recebe o ") + kNacional + ".");
    EXPECT_EQ(Clica(msgs, f.btnNovo), "");
    teste_nfse_telas::Digita(Edit(f, "edtCodigo"), "CONS");
    teste_nfse_telas::Digita(Edit(f, "edtDescricao"), "CONSULTORIA EM SISTEMAS");
    teste_nfse_telas::Digita(Edit(f, "edtAliqISS"), "5");
    // the national form's codes are offered by their sub-item, to be completed
    EXPECT_EQ(Oferecidos(Edit(f, "edtCodTributacao"), "0105"), std::vector<std::string>{"0105"});
    teste_nfse_telas::Digita(Edit(f, "edtCodTributacao"), "01.05");
    EXPECT_EQ(Clica(msgs, f.btnGravar),
              std::string("O serviço CONS - CONSULTORIA EM SISTEMAS tem o código de serviço "
                          "\"01.05\", mas o provedor PadraoNacional pede o ") +
                  kNacional + ". Corrija o código no Cadastro de Serviços.");
    EXPECT_EQ(banco->Valor("select count(*) from servico where serv_codigo = 'CONS'"), "0");
    teste_nfse_telas::Digita(Edit(f, "edtCodTributacao"), "01.05.01");
    EXPECT_EQ(Clica(msgs, f.btnGravar), "");
  }
  // kept as the six digits
  EXPECT_EQ(banco->Valor("select serv_cod_tributacao_municipio from servico where serv_codigo = "
                         "'CONS'"),
            "010501");
  const int64_t servico =
      std::stoll(banco->Valor("select serv_id from servico where serv_codigo = 'CONS'"));
  const teste_nfse_telas::TLinhaTeste linha{"1", "100", "5", "N", servico};

  // the national standard: the national code
  const int64_t nacional = banco->NovaNota({linha});
  EXPECT_EQ(Motivos(Emite({nacional})), "");
  EXPECT_EQ(Nota(nacional, "nfs_emitida"), "1");
  const auto dps = Servidor().Requisicoes("nacional-emitir");
  ASSERT_EQ(dps.size(), 1u);
  EXPECT_EQ(NoXml(dps[0].DocumentoNacional, {"cServ", "cTribNac"}), "010501");
  ConfereGolden(dps[0], dps[0].DocumentoNacional, "codigo-servico-nacional");

  // Betha 2.02: the sub-item, written without its point
  ApontaBetha202();
  {
    TfrmCadServico f(*banco->dm);
    EXPECT_EQ(f.lblFormaCodigo->text().toStdString(),
              "O provedor de NFS-e da empresa (Betha) recebe o item da lista de serviços da LC "
              "116 (ex.: 01.05); um código de tributação nacional (ex.: 010501) é convertido no "
              "seu item.");
    const auto itens = Oferecidos(Edit(f, "edtCodTributacao"), "01.0");
    EXPECT_EQ(itens.size(), 9u);
    EXPECT_EQ(itens.empty() ? "" : itens.front(), "01.01");
  }
  std::string resposta =
      teste_rede::LerArquivo(std::string(TESSALY_SOURCE_DIR) +
                             "/nfse/providers/betha/testdata/conformidade/betha202-sincrono.xml");
  resposta = SubstituirTexto(resposta, "{{NUMERO}}", "602");
  resposta =
      SubstituirTexto(resposta, "&lt;Numero&gt;45&lt;/Numero&gt;&lt;Serie&gt;1&lt;/Serie&gt;",
                      "&lt;Numero&gt;43&lt;/Numero&gt;&lt;Serie&gt;7&lt;/Serie&gt;");
  semCertificado_->Responder("*", {TRespostaNFSe::ComEnvelope(resposta)});
  const int64_t betha = banco->NovaNota({linha});
  EXPECT_EQ(Motivos(Emite({betha})), "");
  EXPECT_EQ(Nota(betha, "nfs_emitida || '|' || nfs_numero"), "1|602");
  const auto lotes = semCertificado_->Requisicoes();
  ASSERT_FALSE(lotes.empty());
  EXPECT_NE(SemEscape(lotes[0].Corpo).find("<ItemListaServico>0105</ItemListaServico>"),
            std::string::npos)
      << lotes[0].Corpo;
  ConfereGolden(lotes[0], lotes[0].Corpo, "codigo-servico-betha202");

  // Ginfes: the sub-item with its point
  banco->ApontaServicoGinfes(Servidor().Base());
  Servidor().LembrarGinfes();
  const int64_t ginfes = banco->NovaNota({linha});
  EXPECT_EQ(Motivos(Emite({ginfes})), "");
  EXPECT_EQ(Nota(ginfes, "nfs_emitida"), "1");
  const auto ginfesLotes = Servidor().Requisicoes("RecepcionarLoteRpsV3");
  ASSERT_EQ(ginfesLotes.size(), 1u);
  EXPECT_NE(SemEscape(ginfesLotes[0].Corpo).find("ItemListaServico>01.05</"), std::string::npos)
      << ginfesLotes[0].Corpo;
  ConfereGolden(ginfesLotes[0], ginfesLotes[0].Corpo, "codigo-servico-ginfes");
}

TEST_P(CodigoServicoTest, AnItemCodeForTheNationalStandardIsRefusedBeforeAnythingIsSent) {
  // the inactive service keeps the item it was saved with ("01.07")
  const int64_t id = banco->NovaNota({{"1", "50", "2", "N", 2}});
  EXPECT_EQ(Motivos(Emite({id})),
            std::to_string(id) + ": A NFS-e ID " + std::to_string(id) +
                " não foi enviada. O serviço OLD - SUPORTE ANTIGO tem o código de serviço "
                "\"01.07\", mas o provedor PadraoNacional pede o " +
                kNacional + ". Corrija o código no Cadastro de Serviços.|");
  EXPECT_EQ(Registrados(id), "0|-");
  EXPECT_TRUE(Servidor().Requisicoes().empty());

  // the row saved before is edited without its code being questioned; a new code is
  TfrmCadServico f(*banco->dm);
  ASSERT_TRUE(operador::ExibeAtiva(&f));
  ASSERT_TRUE(f.DataSet().Locate("SERV_ID", {TDBValue::Integer(2)}));
  EXPECT_EQ(Clica(msgs, f.btnAlterar), "");
  teste_nfse_telas::Digita(Edit(f, "edtDescricao"), "SUPORTE ANTIGO II");
  EXPECT_EQ(Clica(msgs, f.btnGravar), "");
  EXPECT_EQ(banco->Valor("select serv_descricao || '|' || serv_cod_tributacao_municipio from "
                         "servico where serv_id = 2"),
            "SUPORTE ANTIGO II|01.07");
  EXPECT_EQ(Clica(msgs, f.btnAlterar), "");
  teste_nfse_telas::Digita(Edit(f, "edtCodTributacao"), "1.07");
  EXPECT_NE(Clica(msgs, f.btnGravar), "");
  teste_nfse_telas::Digita(Edit(f, "edtCodTributacao"), "010701");
  EXPECT_EQ(Clica(msgs, f.btnGravar), "");
  EXPECT_EQ(Motivos(Emite({id})), "");
  EXPECT_EQ(Nota(id, "nfs_emitida"), "1");
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(CodigoServicoTest);

}  // namespace
