// Geometry of every screen: each form of the registry below is opened offscreen at the size it
// opens with, every page of its tab widgets in turn, and checked as an operator would look at
// it: no label, button, check box or combo box narrower or lower than its text (a clipped or
// elided caption), no tab caption cut and no scroll arrows on a tab bar, no visible control
// outside the window or outside the widget that holds it, and the window no larger than a
// common 1366 x 768 screen.
//
// A new form joins by adding one row to Telas(): its name and a factory that builds it over
// the test's database and working context (TAmbiente), with its data as the operator would
// open it. Nothing else is needed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uconfigbase.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/core/ulogin.h"
#include "app/core/uselempresa.h"
#include "app/core/utrocasenha.h"
#include "app/nfe/ucancelandonfe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uinutilizacao.h"
#include "app/nfe/unfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "programs/tessalynfe/uprincipal.h"
#include "programs/tessalynfe/usobre.h"

namespace fs = std::filesystem;

namespace {

// What a form needs: a program folder with its settings, the suite's database connected, a
// company selected and a user loaded.
class TAmbiente {
 public:
  TAmbiente() {
    TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "t.fdb");
    TacUtils::escreveKey(dm_.NomeValorCaminho(), (pasta.Folder() / "t.fdb").string());
    TacUtils::escreveKey(TacUsuario::kSenhaInicial, "inicial-1");
    TacUtils::escreveKey("sobreEnderecoWeb", "https://www.korvalis.example/tessaly");
    TacUtils::escreveKey("sobreTelefone", "(11) 4000-1234");
    if (!dm_.VerificaConexaoBancoDados()) throw std::runtime_error("sem banco");
    TacUsuario::CriaUsuarioPadrao(dm_.FDConexao);
    // long texts, as real companies have
    TSQLQuery::Exec(dm_.FDConexao,
                    "insert into empresa (emp_id, emp_cnpj, emp_razao, emp_fantasia, emp_situacao) "
                    "values (5, '12345678000195', ?, ?, 'A')",
                    {TDBValue::Text("Comércio de Máquinas e Equipamentos Paulista Ltda"),
                     TDBValue::Text("Máquinas Paulista")});
    dm = &dm_;
    idEmpresa = dm_.idEmpresa = "5";
    tituloEmpresa = MontaTituloEmpresa("Comércio de Máquinas e Equipamentos Paulista Ltda",
                                       "Máquinas Paulista");
    usuario = std::make_unique<TacUsuario>(dm_.FDConexao, "1");
  }
  ~TAmbiente() {
    usuario.reset();
    dm = nullptr;
    LimpaContexto();
  }
  Tdm& Dm() { return dm_; }

  TSuiteFolder pasta;
  Tdm dm_{"TessalyNFe"};
  std::unique_ptr<TacUsuario> usuario;
};

// The cancellation screen over the management screen that opens it.
struct TGerenciaAberta {
  std::unique_ptr<TfrmNFe> tela;
};
class TCancelamentoSobreGerencia : private TGerenciaAberta, public TfrmCancelandoNFe {
 public:
  explicit TCancelamentoSobreGerencia(Tdm& dm)
      : TGerenciaAberta{std::make_unique<TfrmNFe>(dm)}, TfrmCancelandoNFe(*tela) {}
};

// The processing window with one row (the data module outlives the window).
struct TDadosProcessamento {
  explicit TDadosProcessamento(Tdm& dm) : nfe_(dm) {
    nfe_.cdsNFErro.Append();
    nfe_.cdsNFErro.FieldByName("Numero").SetAsString("123456");
    nfe_.cdsNFErro.FieldByName("Serie").SetAsString("1");
    nfe_.cdsNFErro.FieldByName("Motivo").SetAsString(
        "Cancelamento enviado com sucesso. Envento vinculado a NF-e.");
    nfe_.cdsNFErro.Post();
  }
  TdmNFe nfe_;
};
class TProcessamentoComLinha : private TDadosProcessamento, public TfrmProcessamentoNFe {
 public:
  explicit TProcessamentoComLinha(Tdm& dm) : TDadosProcessamento(dm) { Mostra(nfe_.cdsNFErro); }
};

struct TTela {
  const char* nome;
  std::function<std::unique_ptr<QWidget>(TAmbiente&)> cria;
};

const std::vector<TTela>& Telas() {
  static const std::vector<TTela> telas = {
      {"TfrmLogin", [](TAmbiente& a) { return std::make_unique<TfrmLogin>(a.Dm().FDConexao); }},
      {"TfrmTrocaSenha",
       [](TAmbiente& a) { return std::make_unique<TfrmTrocaSenha>(*a.usuario, "inicial-1"); }},
      {"TfrmSelEmpresa",
       [](TAmbiente& a) { return std::make_unique<TfrmSelEmpresa>(a.Dm().cdsSelEmpresa); }},
      {"TfrmConfigSistema (nova configuração)",
       [](TAmbiente& a) {
         Tdm& dm = a.Dm();
         if (dm.CarregaConfiguracao()) {
           dm.cdsConfig.Edit();
         } else {
           dm.cdsConfig.Append();
           dm.cdsConfig.FieldByName("CONFIG_FK_EMPRESA").SetAsString(idEmpresa);
         }
         return std::make_unique<TfrmConfigSistema>(dm);
       }},
      {"TfrmConfigBase", [](TAmbiente& a) { return std::make_unique<TfrmConfigBase>(a.Dm()); }},
      {"TfrmSobre", [](TAmbiente&) { return std::make_unique<tessalynfe::TfrmSobre>(); }},
      {"TfrmNFe", [](TAmbiente& a) { return std::make_unique<TfrmNFe>(a.Dm()); }},
      {"TfrmCancelandoNFe",
       [](TAmbiente& a) { return std::make_unique<TCancelamentoSobreGerencia>(a.Dm()); }},
      {"TfrmProcessamentoNFe",
       [](TAmbiente& a) { return std::make_unique<TProcessamentoComLinha>(a.Dm()); }},
      {"TfrmInutilizacao", [](TAmbiente& a) { return std::make_unique<TfrmInutilizacao>(a.Dm()); }},
      {"TfrmPrincipal",
       [](TAmbiente&) {
         auto f = std::make_unique<tessalynfe::TfrmPrincipal>();
         f->IniciaAoMostrar = false;
         return f;
       }},
  };
  return telas;
}

std::string Nome(const QWidget* w) {
  std::string n = w->objectName().toStdString();
  std::string texto;
  if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text().toStdString();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text().toStdString();
  return std::string(w->metaObject()->className()) + (n.empty() ? "" : " " + n) +
         (texto.empty() ? "" : " \"" + texto + "\"");
}

// Inside a scroll area's viewport or a compound widget's own parts, placement is the
// container's business.
bool ParteInterna(const QWidget* w, const QWidget* janela) {
  for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QLineEdit*>(p))
      return true;
  return false;
}

void ConfereVisiveis(QWidget* janela, std::vector<std::string>& problemas) {
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(janela) || ParteInterna(w, janela)) continue;
    const QRect naJanela(w->mapTo(janela, QPoint(0, 0)), w->size());
    if (!janela->rect().contains(naJanela))
      problemas.push_back(Nome(w) + " fora da janela");
    else if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
      problemas.push_back(Nome(w) + " fora de " + Nome(w->parentWidget()));
    auto* label = qobject_cast<QLabel*>(w);
    const bool texto = (label && !label->text().isEmpty() && !label->wordWrap()) ||
                       qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
    if (texto && !qobject_cast<QToolButton*>(w)) {
      const QSize quer = w->sizeHint();
      if (w->width() < quer.width() || w->height() < quer.height())
        problemas.push_back(Nome(w) + " cortado: " + std::to_string(w->width()) + "x" +
                            std::to_string(w->height()) + " para " + std::to_string(quer.width()) +
                            "x" + std::to_string(quer.height()));
    }
    if (auto* barra = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < barra->count(); ++i) {
        const QRect aba = barra->tabRect(i);
        const int largura = barra->fontMetrics().horizontalAdvance(barra->tabText(i));
        if (!barra->rect().contains(aba) || aba.width() < largura)
          problemas.push_back("aba \"" + barra->tabText(i).toStdString() + "\" cortada");
      }
      for (QToolButton* seta : barra->findChildren<QToolButton*>())
        if (seta->isVisible()) problemas.push_back("setas de rolagem na barra de abas");
    }
  }
}

std::vector<std::string> Confere(QWidget* janela) {
  std::vector<std::string> problemas;
  if (!janela->isMaximized() && (janela->width() > 1366 || janela->height() > 768))
    problemas.push_back("janela maior que 1366x768: " + std::to_string(janela->width()) + "x" +
                        std::to_string(janela->height()));
  ConfereVisiveis(janela, problemas);
  // every page of every tab widget
  for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
    for (int i = 0; i < abas->count(); ++i) {
      abas->setCurrentIndex(i);
      QCoreApplication::processEvents();
      ConfereVisiveis(janela, problemas);
    }
    abas->setCurrentIndex(0);
  }
  std::sort(problemas.begin(), problemas.end());
  problemas.erase(std::unique(problemas.begin(), problemas.end()), problemas.end());
  return problemas;
}

}  // namespace

TEST(Telas, EveryFormShowsEveryControlAtTheSizeItOpensWith) {
  for (const TTela& tela : Telas()) {
    SCOPED_TRACE(tela.nome);
    TMensagensGravadas msgs;
    TAmbiente ambiente;
    std::unique_ptr<QWidget> f = tela.cria(ambiente);
    f->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Confere(f.get()), std::vector<std::string>{});
    f->close();
  }
}

TEST(Telas, CompanyListShowsCnpjAndCompanyNameWhole) {
  TMensagensGravadas msgs;
  TAmbiente ambiente;
  TfrmSelEmpresa f(ambiente.Dm().cdsSelEmpresa);
  f.show();
  QCoreApplication::processEvents();
  auto* modelo = f.gridSelEmpresa->model();
  ASSERT_EQ(modelo->rowCount(), 1);
  for (int coluna : {0, 1}) {
    const QString texto = modelo->index(0, coluna).data().toString();
    EXPECT_GE(f.gridSelEmpresa->columnWidth(coluna),
              f.gridSelEmpresa->fontMetrics().horizontalAdvance(texto))
        << texto.toStdString();
  }
  EXPECT_LE(f.gridSelEmpresa->horizontalHeader()->length(), f.gridSelEmpresa->viewport()->width())
      << "no horizontal scrolling for the first two columns";
}

TEST(Telas, DatabaseLocationTakesALongPathAndTheAboutBoxShowsTheDeveloper) {
  TMensagensGravadas msgs;
  TAmbiente ambiente;
  TfrmConfigBase base(ambiente.Dm());
  base.show();
  QCoreApplication::processEvents();
  const QString caminho = "/home/operador/TessalyNFe/Base/TessalyNFe.fdb";
  EXPECT_GE(base.edtArquivo->width(), base.edtArquivo->fontMetrics().horizontalAdvance(caminho));

  tessalynfe::TfrmSobre sobre;
  sobre.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(sobre.lblTitulo->text().toStdString(), "Tessaly NF-e");
  EXPECT_FALSE(sobre.imgLogo->pixmap().isNull());
  EXPECT_EQ(sobre.lblSite->text().toStdString(),
            "<a href=\"#\">https://www.korvalis.example/tessaly</a>");
  EXPECT_EQ(sobre.lblTelefone->text().toStdString(), "(11) 4000-1234");
  EXPECT_EQ(sobre.lblVersao->text().toStdString(), "Versão: [ 3.00 ]");
}
