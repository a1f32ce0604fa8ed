// Every dialog of the main road on the operator's screen, 1366 x 768 (the test program's
// offscreen screen; under Xvfb, its own CTest entry's): each one opens inside the screen and
// every control it shows, on every page of its tabs and at each stage, lies inside it too, also
// after the dialog grew (the composition's second stage), and where the login, the main window
// and combo lists open. With TESSALY_CAPTURAS set to a
// folder, each state is saved there as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadNCM.h"
#include "app/core/ucaddestinatario.h"
#include "app/core/ucadempresa.h"
#include "app/core/ucadoperacaofiscal.h"
#include "app/core/ucadprodutos.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/core/ulogin.h"
#include "app/core/uselempresa.h"
#include "app/core/utrocasenha.h"
#include "app/nfe/testsupport/ComposicaoBanco.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfe/ucadcartacorrecao.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/ucancelandonfe.h"
#include "app/nfe/ucartacorrecao.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/uemitirNfe.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/uimportandonfe.h"
#include "app/nfe/uinfopagamento.h"
#include "app/nfe/uinutilizacao.h"
#include "app/nfe/unfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "app/nfe/uprodutosnfe.h"
#include "app/nfe/uresumonfe.h"
#include "app/nfe/utransmitirnfe.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/ucadnotaservico.h"
#include "app/nfse/uemissaonfseLote.h"
#include "app/nfse/unfse.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TAjusteTela.h"
#include "platform/ui/TDialogoArquivo.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TRotuloResumido.h"
#include "platform/ui/testsupport/Operador.h"
#include "programs/tessalynfe/uprincipal.h"

namespace {

std::string Nome(const QWidget* w) {
  const std::string n = w->objectName().toStdString();
  return n.empty() ? w->metaObject()->className() : n;
}
std::string Texto(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// Whether `w` lies inside a scrolled view, whose viewport shows only a part of it by design.
bool DentroDeRolagem(const QWidget* w, const QWidget* janela) {
  for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

class Geometria : public ::testing::Test {
 protected:
  void SetUp() override {
    const QSize tela = QGuiApplication::primaryScreen()->size();
    if (tela != QSize(1366, 768))
      GTEST_SKIP() << "a tela tem " << tela.width() << "x" << tela.height();
    AjustaJanelasATela();  // as the main window does when it is made
    CadastrosComposicao(b);
    tituloEmpresa = MontaTituloEmpresa("Marcenaria Baiana Ltda", "Marcenaria Baiana");
  }

  // Shows the window (when it is not yet shown), lets it settle and checks it and every control
  // it shows lie inside the screen; `estado` names the state in the failure and the picture.
  void Confere(QWidget& janela, const std::string& estado) {
    if (!janela.isVisible()) janela.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QRect tela = janela.screen()->availableGeometry();
    EXPECT_TRUE(tela.contains(janela.frameGeometry()))
        << estado << ": janela em " << Texto(janela.frameGeometry());
    for (const QWidget* w : janela.findChildren<QWidget*>()) {
      if (w->isWindow() || !w->isVisibleTo(&janela) || DentroDeRolagem(w, &janela)) continue;
      const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
      EXPECT_TRUE(tela.contains(g)) << estado << ": " << Nome(w) << " em " << Texto(g);
    }
    // no column title or value cut ("ata de Vencimento", a CNPJ shown as "11…")
    for (QTableView* g : janela.findChildren<QTableView*>()) {
      if (!g->isVisibleTo(&janela) || !g->model()) continue;
      const QAbstractItemView* vista = g;  // the table's own override is protected
      for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (g->isColumnHidden(c)) continue;
        const int precisa = std::min(
            320, std::max(g->horizontalHeader()->sectionSizeHint(c), vista->sizeHintForColumn(c)));
        EXPECT_GE(g->columnWidth(c), precisa)
            << estado << ": " << Nome(g) << " coluna "
            << g->model()->headerData(c, Qt::Horizontal).toString().toStdString();
      }
    }
    teste_tela::Captura(janela, "tela-" + estado);
    ++conferidos_;
  }
  // Every page of every tab widget of the window, in turn.
  void ConfereAbas(QWidget& janela, const std::string& estado) {
    Confere(janela, estado);
    for (QTabWidget* abas : janela.findChildren<QTabWidget*>()) {
      if (!abas->isVisibleTo(&janela)) continue;
      const int atual = abas->currentIndex();
      for (int i = 0; i < abas->count(); ++i) {
        if (!abas->isTabVisible(i) || i == atual) continue;
        abas->setCurrentIndex(i);
        Confere(janela, estado + "-" + Nome(abas) + "-" + std::to_string(i));
      }
      abas->setCurrentIndex(atual);
    }
  }
  // A register: its list, then its data tab with "Novo".
  void Registro(TfrmCadastro& f, const std::string& nome) {
    Confere(f, nome + "-lista");
    f.btnNovo->click();
    ConfereAbas(f, nome + "-dados");
    f.btnCancelar->click();
    f.close();
  }

  TNFeBanco b;
  TMensagensGravadas msgs;
  int conferidos_ = 0;
};

TEST_F(Geometria, EveryDialogOfTheRoadFitsTheScreen) {
  Tdm& dm = *b.dm;
  {
    TfrmLogin f(dm.FDConexao);
    Confere(f, "login");
  }
  {
    TacUsuario u(dm.FDConexao);
    TfrmTrocaSenha f(u, "");
    Confere(f, "troca-de-senha");
  }
  {
    dm.cdsSelEmpresa.Close();
    dm.cdsSelEmpresa.SetCommandText("select e.* from empresa e");
    dm.cdsSelEmpresa.Open();
    TfrmSelEmpresa f(dm.cdsSelEmpresa);
    Confere(f, "selecao-de-empresa");
  }
  {
    TfrmCadEmpresa f(dm);
    Registro(f, "empresa");
  }
  {
    TfrmConfigSistema f(dm);
    ConfereAbas(f, "configuracao");
  }
  {
    TfrmSelecionaCertificado f({{"EMPRESA TESTE LTDA:11222333000181", "11222333000181", "AC TESTE",
                                 "31/12/2027", "0A0B"}});
    Confere(f, "certificados");
  }
  {
    // none found: the picker says where it looked
    TfrmSelecionaCertificado f({}, nullptr,
                               "Nenhum certificado encontrado na pasta "
                               "\"/home/operador/.tessaly/certificados/My\" nem no arquivo "
                               "\"certificado-da-empresa.pfx\" (confira a senha do certificado).");
    Confere(f, "certificados-nenhum");
    EXPECT_TRUE(f.lblNenhum->isVisible());
  }
  {
    TfrmCadNCM f(dm);
    Registro(f, "ncm");
  }
  {
    TfrmCadDestinatario f(dm);
    Registro(f, "destinatario");
  }
  {
    TfrmCadProdutos f(dm);
    Registro(f, "produtos");
  }
  {
    TfrmCadOperacaoFiscal f(dm);
    Registro(f, "operacao-fiscal");
  }

  // the management screen and what it opens
  TfrmNFe gerencia(dm);
  Confere(gerencia, "gerenciamento");
  TRoteiro r;
  r.Quando<TfrmCadNFe>("composição", [&](TfrmCadNFe& f) {
    ConfereAbas(f, "composicao-1");
    Escolhe(f.edtOperacao, "1");
    Escolhe(f.edtComboDestinatario, "1");
    f.btnOKClick();
    ASSERT_TRUE(f.Estagio2());
    ConfereAbas(f, "composicao-2");
    f.btnIncluirClick();
    f.btnResumoNFeClick();
  });
  r.Quando<TfrmProdutoNFe>("item", [&](TfrmProdutoNFe& p) {
    ConfereAbas(p, "item");
    Digita(p.edtProduto, "001");
    ConfereAbas(p, "item-produto");
    p.btnCancelarClick();
  });
  r.Quando<TfrmResumoNFe>("resumo", [&](TfrmResumoNFe& s) {
    ConfereAbas(s, "resumo");
    s.btnVoltarClick();
  });
  r.Quando<TfrmCadNFe>("fim da composição", [&](TfrmCadNFe& f) { f.btnFecharClick(); });
  r.Inicia();
  {
    TfrmCadNFe f(dm, *b.dmNFe);
    f.ChamaForm("I");
  }
  ASSERT_TRUE(r.Completo()) << (r.Falhas.empty() ? "passos restantes" : r.Falhas.front());
  // the list with the invoice just composed: its CNPJ and every other value whole
  ASSERT_TRUE(operador::ExibeAtiva(&gerencia));
  EXPECT_TRUE(operador::DigitaData(gerencia.edtDe, QDate(2000, 1, 1)));
  EXPECT_TRUE(operador::DigitaData(gerencia.edtAte, QDate(2100, 1, 1)));
  operador::Clica(gerencia.btnAtualizar);
  EXPECT_GE(gerencia.gridPrincipal->model()->rowCount(), 1);
  Confere(gerencia, "gerenciamento-com-nota");
  b.dmNFe->CarregaNF("1");
  b.dmNFe->CarregaPagamentosNF("1");
  {
    TClientDataSet& p = b.dmNFe->cdsPagamento;
    p.Edit();
    TfrmInfoPagamento f(*b.dmNFe);
    Confere(f, "pagamento");
    f.btnCancelarClick();
  }
  {
    TfrmEmitirNFe f(dm, {1});
    Confere(f, "emissao");
  }
  {
    TfrmCancelandoNFe f(gerencia);
    Confere(f, "cancelamento");
  }
  {
    TfrmProcessamentoNFe f;
    Confere(f, "processamento");
  }
  {
    TfrmCartaCorrecao f(dm);
    Confere(f, "carta-de-correcao");
    f.ModoEspera(true);
    Confere(f, "carta-de-correcao-enviando");
    f.ModoEspera(false);
    TfrmCadCorrecao nova(f.dmNFe()->cdsCartaCorrecao);
    Confere(nova, "carta-nova");
  }
  {
    TfrmInutilizacao f(dm);
    Confere(f, "inutilizacao");
  }
  {
    TfrmGerArqNFe f(dm);
    Confere(f, "arquivos-nfe");
    TfrmImportandoNFe i(dm);
    Confere(i, "importacao");
    // the DANFE's save dialog, as "Salvar Danfe" opens it, on a documents folder of this test
    const std::filesystem::path config = b.pasta.Folder() / "config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"" << (b.pasta.Folder() / "Documentos").string() << "\"\n";
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    TRespostasDialogos dialogos;
    dialogos.AoExibir = [&](QDialog& d) { Confere(d, "salvar-danfe"); };
    PerguntaSalvarArquivo(&f, "Salvar DANFE em PDF", "Arquivo PDF (*.pdf)", "pdf",
                          "35261211222333000181550010000001231000001238-NFe.pdf");
    EXPECT_EQ(dialogos.Exibidos, std::vector<std::string>{"Salvar DANFE em PDF"});
    qunsetenv("XDG_CONFIG_HOME");
    TfrmTransmitirNFe t(dm, {});
    Confere(t, "transmissao");
  }
  gerencia.close();
  {
    tessalynfe::TfrmPrincipal p;
    p.IniciaAoMostrar = false;
    Confere(p, "principal");
  }
  EXPECT_GT(conferidos_, 40);
}

// The login opens in the middle of the screen, the main window fills it with its menu in view,
// and a combo's list drops down under its box (the program's style), not over it.
TEST_F(Geometria, WindowsAndListsOpenWhereADesktopProgramOpensThem) {
  const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
  {
    TfrmLogin f(b.dm->FDConexao);
    f.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QPoint centro = f.frameGeometry().center();
    EXPECT_LE(std::abs(centro.x() - tela.center().x()), 2) << Texto(f.frameGeometry());
    EXPECT_LE(std::abs(centro.y() - tela.center().y()), 2) << Texto(f.frameGeometry());
  }
  {
    tessalynfe::TfrmPrincipal p;
    p.IniciaAoMostrar = false;
    p.MostraNaTela();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(p.isMaximized() || p.frameGeometry() == tela) << Texto(p.frameGeometry());
    EXPECT_TRUE(tela.contains(p.frameGeometry())) << Texto(p.frameGeometry());
    EXPECT_GE(p.geometry().width(), tela.width() - 16) << Texto(p.geometry());
    EXPECT_GE(p.geometry().height(), tela.height() - 48) << Texto(p.geometry());
    QMenuBar* menu = p.menuBar();
    ASSERT_TRUE(menu->isVisible());
    const QRect m(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    EXPECT_TRUE(tela.contains(m)) << Texto(m);
    EXPECT_GT(m.height(), 10);
  }
  {
    TfrmCadOperacaoFiscal f(*b.dm);
    f.show();
    f.btnNovo->click();
    auto* c = f.findChild<QComboBox*>("edttipoOperacao");
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QTest::mouseClick(c, Qt::LeftButton);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QWidget* lista = c->view()->window();
    ASSERT_TRUE(lista->isVisible());
    const int baseDaCaixa = c->mapToGlobal(QPoint(0, c->height())).y();
    EXPECT_GE(lista->geometry().top(), baseDaCaixa - 2)
        << "lista em " << Texto(lista->geometry()) << ", caixa até " << baseDaCaixa;
    c->hidePopup();
    f.btnCancelar->click();
  }
}

// The service invoices' screens fit the screen in every state of the note form: a municipality
// without a provider (its long refusal in the footer, cut to one line with the whole text in its
// tool tip) and one with a provider; each screen opens in the middle of the one it came from.
TEST_F(Geometria, TheServiceInvoiceScreensFitAndOpenOverTheirParent) {
  Tdm& dm = *b.dm;
  {
    tessalynfe::TfrmPrincipal p;  // registers the providers the program carries
    p.IniciaAoMostrar = false;
  }
  // the services table beside the program, as each case has it; the shipped one back at the end
  // (this unit holds the NF-e model: the NFS-e's names of the same classes stay out of it)
  const std::string tabela = TacUtils::PathEXE() + "DEZiDOVuDAdudirad.ini";
  struct TRestaura {
    std::string arquivo, antes;
    bool existia;
    ~TRestaura() {
      if (existia)
        std::ofstream(arquivo, std::ios::binary) << antes;
      else
        std::filesystem::remove(arquivo);
    }
  } restaura{tabela, "", std::filesystem::exists(tabela)};
  if (restaura.existia) {
    std::ifstream f(tabela, std::ios::binary);
    restaura.antes.assign(std::istreambuf_iterator<char>(f), {});
  }
  auto tabelaCom = [&](const std::string& provedor) {
    std::ofstream(tabela, std::ios::binary)
        << "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=" << provedor << "\nVersao=2.02\n";
  };
  // a certificate named: the provider is what decides
  TSQLQuery::Exec(dm.FDConexao,
                  "update configuracao_sistema set config_certificado_digital = '0A0B', "
                  "config_usa_cert_bd = 'N'",
                  {});
  auto noMeio = [](const QWidget& w, const QWidget& dono, const std::string& estado) {
    const QPoint a = w.frameGeometry().center(), c = dono.frameGeometry().center();
    EXPECT_LE(std::abs(a.x() - c.x()), 2)
        << estado << ": " << Texto(w.frameGeometry()) << " sobre " << Texto(dono.frameGeometry());
    EXPECT_LE(std::abs(a.y() - c.y()), 2) << estado << ": " << Texto(w.frameGeometry());
  };
  tabelaCom("");
  TfrmNFSe lista(dm);
  Confere(lista, "nfse-lista-sem-provedor");
  for (const std::string provedor : {"", "Betha"}) {
    tabelaCom(provedor);
    const std::string estado = "nfse-nota-" + (provedor.empty() ? "sem-provedor" : provedor);
    TfrmCadNotaServico f(dm, &lista);
    f.Prepara("I");
    ConfereAbas(f, estado);
    noMeio(f, lista, estado);
    const std::string rodape = f.lblProvedor->text().toStdString();
    if (provedor.empty()) {
      EXPECT_EQ(rodape.rfind("Provedor: Não é possível emitir NFS-e", 0), 0u) << rodape;
      EXPECT_NE(f.lblProvedor->Visivel(), f.lblProvedor->text()) << "cut to the form's width";
      EXPECT_TRUE(f.lblProvedor->Visivel().endsWith(QString::fromUtf8("…")));
      EXPECT_NE(f.lblProvedor->toolTip().toStdString().find("O que fazer"), std::string::npos);
    } else {
      EXPECT_EQ(rodape, "Provedor: " + provedor);
      EXPECT_EQ(f.lblProvedor->Visivel(), f.lblProvedor->text());
    }
    // RESUMO and Fechar at the footer's right, inside the form
    EXPECT_TRUE(f.rect().contains(
        f.btnFechar->geometry().translated(f.btnFechar->parentWidget()->mapTo(&f, QPoint(0, 0)))));
    f.close();
  }
  {
    TfrmEmissaoNFSeLote f(dm, {}, &lista);
    Confere(f, "nfse-emissao");
    noMeio(f, lista, "nfse-emissao");
  }
  lista.close();
}

// A dialog that grows while it is shown is moved back inside the screen, and one made taller
// than the screen is cut to it.
TEST_F(Geometria, AWindowThatGrowsIsKeptInsideTheScreen) {
  QDialog d;
  d.resize(600, 300);
  d.show();
  d.move(400, 400);
  QApplication::processEvents();
  d.resize(844, 696);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QRect tela = d.screen()->availableGeometry();
  EXPECT_TRUE(tela.contains(d.frameGeometry())) << Texto(d.frameGeometry());
  EXPECT_EQ(d.size(), QSize(844, 696));
  d.resize(900, 2000);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(tela.contains(d.frameGeometry())) << Texto(d.frameGeometry());
}

}  // namespace
