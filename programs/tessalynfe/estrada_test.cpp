// The main road of a new installation, walked through the real main window as an operator walks
// it, in one run: the database created from the scripts, the login with the initial password and
// its change, "Cadastrar Empresa", the configuration (certificate picked from the store, e-mail
// of XML and DANFE, backup on close), the registers, an invoice composed and emitted (Bahia:
// synchronous), its DANFE, XML and e-mail, a correction letter, the cancellation, a voided range,
// a TXT import and its transmission, a second company in São Paulo whose emission takes the
// asynchronous road, and the close with its backup. SEFAZ and the mail server are processes on
// 127.0.0.1; every file the road produces goes through an outside referee (xmllint, xmlsec1,
// pdftotext, zbarimg, Python's e-mail parser). When a step fails, its screen is saved under
// estrada-capturas/ of the build.
// The second road starts the same way and walks the received documents: the distribution of NF-e
// and CT-e, the list, the awareness events and their downloads, DANFE and DACTE, the XML saved to
// a folder and the CT-e disagreement; its service-invoice half registers the company's activity,
// a service and a taker, composes a service invoice whose taker withholds the ISS, emits it
// through the national standard (a loopback of its REST service), prints its DANFSe and cancels
// it.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/core/testsupport/CEPFalso.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uContaEmail.h"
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
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfe/ucadcartacorrecao.h"
#include "app/nfe/ucadnfe.h"
#include "app/nfe/ucancelandonfe.h"
#include "app/nfe/ucartacorrecao.h"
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
#include "app/nfse/testsupport/CancelamentoPelaLista.h"
#include "app/nfse/uCancelamentoNFSe.h"
#include "app/nfse/ucadServico.h"
#include "app/nfse/ucadnotaservico.h"
#include "app/nfse/unfse.h"
#include "app/nfse/userviconfse.h"
#include "app/received/TConsultaDistribuicaoDFe.h"
#include "app/received/testsupport/DocumentosTeste.h"
#include "app/received/uconsultadfe.h"
#include "app/received/udfe.h"
#include "app/received/udmdfe.h"
#include "app/received/uenviaevento.h"
#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeConhecimentos.h"
#include "cte/component/ZUZaCTeDACTEFR.h"
#include "cte/component/testsupport/CTeEventosFixtures.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/crypto/CertStore.h"
#include "platform/data/TSQLQuery.h"
#include "platform/net/TConfiancaTLS.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TFiguras.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TTraducoes.h"
#include "platform/ui/TfrmFundo.h"
#include "platform/ui/testsupport/Operador.h"
#include "programs/tessalynfe/testsupport/EstradaNFSe.h"
#include "programs/tessalynfe/uprincipal.h"

namespace {

namespace fs = std::filesystem;
using teste_emissao::Chave;
using teste_emissao::kCNPJ;
using teste_emissao::kCodigo;
using teste_emissao::kNs;
using teste_emissao::Ler;
using teste_emissao::Prepara;
using teste_emissao::ProtNFe;
using teste_emissao::RetConsReci;
using teste_emissao::RetEnviNFe;
using teste_emissao::RetEnviNFe103;
using teste_rede::Pki;
using teste_sefaz::TRespostaSefaz;

const std::string kCNPJSP = "11222333000262";  // a branch of the certificate's company

// A command's exit status and its output (both streams).
int Roda(const QString& programa, const QStringList& args, std::string& saida) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programa, args);
  if (!p.waitForFinished(120000)) return -1;
  saida = p.readAll().toStdString();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// `esquema` under Schemas/NFe, or under another family's folder when it names one ("CTe/...").
std::string Xsd(const fs::path& arquivo, const char* esquema) {
  std::string saida;
  const QString e = QString(esquema).contains('/')
                        ? QString(TESSALY_SOURCE_DIR "/Schemas/") + esquema
                        : QString(TESSALY_SOURCE_DIR "/Schemas/NFe/") + esquema;
  const int rc =
      Roda("xmllint",
           {"--noout", "--nonet", "--schema", e, QString::fromStdString(arquivo.string())}, saida);
  return rc == 0 ? "" : saida;
}

std::string Assinatura(const fs::path& arquivo, const char* no) {
  std::string saida;
  const int rc =
      Roda("xmlsec1",
           {"--verify", "--id-attr:Id", no, "--trusted-pem",
            QString::fromStdString(Pki().P("ca.pem")), QString::fromStdString(arquivo.string())},
           saida);
  return rc == 0 ? "" : saida;
}

// What zbarimg reads of the symbols of one kind ("code128", "qrcode") on the PDF's first page,
// drawn at 200 dpi into `pasta`.
std::string Simbolos(const fs::path& pdf, const fs::path& pasta, const std::string& tipo) {
  const fs::path png = pasta / pdf.stem();
  std::string saida, codigos;
  EXPECT_EQ(Roda("pdftoppm",
                 {"-r", "200", "-f", "1", "-l", "1", "-png", "-singlefile",
                  QString::fromStdString(pdf.string()), QString::fromStdString(png.string())},
                 saida),
            0)
      << saida;
  EXPECT_EQ(Roda("zbarimg",
                 {"-q", "--raw", "-Sdisable", QString::fromStdString("-S" + tipo + ".enable"),
                  QString::fromStdString(png.string() + ".png")},
                 codigos),
            0)
      << codigos;
  fs::remove(png.string() + ".png");
  return codigos;
}

// The files under `pasta` whose names end with `fim`.
std::vector<fs::path> Arquivos(const fs::path& pasta, const std::string& fim) {
  std::vector<fs::path> r;
  std::error_code ec;
  if (!fs::exists(pasta, ec)) return r;
  for (const auto& e : fs::recursive_directory_iterator(pasta, ec)) {
    const std::string n = e.path().filename().string();
    if (e.is_regular_file() && n.size() >= fim.size() &&
        n.compare(n.size() - fim.size(), fim.size(), fim) == 0)
      r.push_back(e.path());
  }
  std::sort(r.begin(), r.end());
  return r;
}

// Every file below `pasta`, one a line (for a failure's message).
std::string Listagem(const fs::path& pasta) {
  std::string r;
  for (const auto& f : Arquivos(pasta, "")) r += fs::relative(f, pasta).string() + "\n";
  return r;
}

// The operator's hands: text typed key by key and the field left with Tab, choices made with the
// mouse in the open list (platform/ui/testsupport/Operador.h).
void Digita(QLineEdit* e, const std::string& t) {
  ASSERT_NE(e, nullptr);
  operador::Digita(e, QString::fromStdString(t));
}
void Digita(TfrmCadastro& f, const char* controle, const std::string& t) {
  auto* e = qobject_cast<QLineEdit*>(f.Controle(controle));
  ASSERT_NE(e, nullptr) << controle;
  Digita(e, t);
}
// A check box the operator ticks (a click, unless it is ticked already).
void Marca(QAbstractButton* b) {
  ASSERT_NE(b, nullptr);
  if (!b->isChecked()) operador::Clica(b);
  ASSERT_TRUE(b->isChecked()) << b->objectName().toStdString();
}
// Chooses the item whose text starts with (or, failing that, contains) `texto`.
void Escolhe(QComboBox* c, const std::string& texto) {
  ASSERT_NE(c, nullptr);
  const QString t = QString::fromStdString(texto);
  int i = -1;
  for (int k = 0; k < c->count() && i < 0; ++k)
    if (c->itemText(k).startsWith(t)) i = k;
  for (int k = 0; k < c->count() && i < 0; ++k)
    if (c->itemText(k).contains(t)) i = k;
  if (i < 0) i = c->findData(t);  // or the item of that key
  ASSERT_GE(i, 0) << c->objectName().toStdString() << ": " << texto;
  ASSERT_TRUE(operador::EscolheComMouse(c, c->itemText(i))) << texto;
  ASSERT_EQ(c->currentIndex(), i) << c->objectName().toStdString() << ": " << texto;
}
// The postal-code lookup the click started, answered in the background.
void EsperaCEP() {
  ASSERT_TRUE(teste_tela::Espera([] { return TZUZaCEP::BuscasEmAndamento() == 0; }, 30000));
}
void Escolhe(TfrmCadastro& f, const char* controle, const std::string& texto) {
  auto* c = qobject_cast<QComboBox*>(f.Controle(controle));
  ASSERT_NE(c, nullptr) << controle;
  Escolhe(c, texto);
}
// Why a run of screens did not complete.
std::string Motivo(const TRoteiro& r) {
  return r.Falhas.empty() ? "passos restantes" : r.Falhas.front();
}

// The grid's column of that title, or -1.
int Coluna(QTableView& g, const QString& titulo) {
  QAbstractItemModel* m = g.model();
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == titulo) return c;
  return -1;
}
// What the grid shows in a row under that title.
std::string Celula(QTableView& g, int linha, const QString& titulo) {
  const int c = Coluna(g, titulo);
  if (c < 0) return "sem coluna " + titulo.toStdString();
  return g.model()->data(g.model()->index(linha, c)).toString().toStdString();
}

// The colour of the status dot the management grid shows on its current row.
std::string CorSituacao(QTableView& g) {
  QAbstractItemModel* m = g.model();
  const int col = Coluna(g, "Situação");
  if (col < 0) return "sem coluna Situação";
  const QIcon i = m->data(m->index(g.currentIndex().row(), col), Qt::DecorationRole).value<QIcon>();
  // a point of the disc away from its mark
  return i.pixmap(16, 16).toImage().pixelColor(8, 3).name().toStdString();
}

// Whether a cell of the imported-invoice grid shows the style's picture `figura` where that grid
// puts it (20 pixels in, 2 down): those pixels equal the picture painted on the cell's own
// background, give or take the blending.
bool MostraFigura(QTableView& g, int linha, const QString& titulo, QStyle::StandardPixmap figura) {
  const QRect r = g.visualRect(g.model()->index(linha, Coluna(g, titulo)));
  const QImage celula = g.viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
  QImage ref = celula.copy();
  const QRect lugar(20, 2, 16, 16);
  {
    QPainter p(&ref);
    p.fillRect(lugar, celula.pixelColor(2, celula.height() / 2));
    QApplication::style()->standardIcon(figura).paint(&p, lugar);
  }
  int diferentes = 0, desenhados = 0;
  for (int y = lugar.top(); y <= lugar.bottom() && y < celula.height(); ++y)
    for (int x = lugar.left(); x <= lugar.right() && x < celula.width(); ++x) {
      const QColor a = celula.pixelColor(x, y), b = ref.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
              std::abs(a.blue() - b.blue()) >
          24)
        ++diferentes;
      if (b != celula.pixelColor(2, celula.height() / 2)) ++desenhados;
    }
  return desenhados > 20 && diferentes == 0;
}

// The manifest situation whose picture the received-documents grid paints on row `linha` (45
// pixels in, 2 down), or "?" when it is none of them.
std::string FiguraManifesto(QTableView& g, int linha) {
  const QRect r = g.visualRect(g.model()->index(linha, Coluna(g, "Situação Manifesto")));
  const QImage celula = g.viewport()->grab(r).toImage().convertToFormat(QImage::Format_ARGB32);
  for (const char* letra : {"S", "C", "F", "D", "N", "O"}) {
    const QImage f =
        TFiguras::SituacaoManifesto(letra).toImage().convertToFormat(QImage::Format_ARGB32);
    int iguais = 0, opacos = 0;
    for (int y = 0; y < f.height() && y + 2 < celula.height(); ++y)
      for (int x = 0; x < f.width() && x + 45 < celula.width(); ++x) {
        const QColor a = f.pixelColor(x, y);
        if (a.alpha() < 255) continue;
        ++opacos;
        const QColor b = celula.pixelColor(x + 45, y + 2);
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                std::abs(a.blue() - b.blue()) <=
            24)
          ++iguais;
      }
    if (opacos > 20 && iguais == opacos) return letra;
  }
  return "?";
}

std::string CorDaFigura(const std::string& situacao) {
  return TFiguras::SituacaoNFe(situacao).toImage().pixelColor(8, 3).name().toStdString();
}

// Answers a modal window of type T with `f` each time one becomes active, while it lives
// (windows that may or may not open, such as the processing list).
template <class T>
class TAtende {
 public:
  explicit TAtende(std::function<void(T&)> f) : f_(std::move(f)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
      if (!w || w == ultimo_) return;
      ultimo_ = w;
      ++Vezes;
      f_(*w);
    });
    timer_.start(20);
  }
  int Vezes = 0;

 private:
  std::function<void(T&)> f_;
  QTimer timer_;
  T* ultimo_ = nullptr;
};

// A letter or cancellation reply (retEnvEvento with one retEvento).
std::string RetEnvEvento(const std::string& chave, int cOrgao, const std::string& tpEvento,
                         const std::string& xEvento, int cStat, const std::string& xMotivo,
                         const std::string& nProt) {
  const std::string orgao = "<cOrgao>" + std::to_string(cOrgao) + "</cOrgao>";
  return "<retEnvEvento " + kNs +
         " versao=\"1.00\"><idLote>1</idLote><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>" +
         orgao +
         "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo><retEvento "
         "versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>" +
         orgao + "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" + tpEvento + "</tpEvento><xEvento>" +
         xEvento +
         "</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-10T11:00:00-03:00"
         "</dhRegEvento><nProt>" +
         nProt + "</nProt></infEvento></retEvento></retEnvEvento>";
}

std::string RetInutNFe(int ini, int fim) {
  return "<retInutNFe " + kNs +
         " versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>102"
         "</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>29</cUF><ano>26</ano>"
         "<CNPJ>" +
         kCNPJ + "</CNPJ><mod>55</mod><serie>1</serie><nNFIni>" + std::to_string(ini) +
         "</nNFIni><nNFFin>" + std::to_string(fim) +
         "</nNFFin><dhRecbto>2026-12-10T11:30:00-03:00</dhRecbto><nProt>129260000000077</nProt>"
         "</infInut></retInutNFe>";
}

class Estrada : public ::testing::Test {
 protected:
  void SetUp() override {
    LimpaContexto();
    TAplicacao::Reinicia();
    // as the program's start does: Qt's own dialogs (the file chooser) in Portuguese
    ASSERT_TRUE(CarregaTraducoesQt());
    capturas_ = fs::path(TESSALY_BINARY_DIR) / "estrada-capturas";
    fs::remove_all(capturas_);
    const fs::path p = pasta_.Folder();
    // the installation: the program folder with its scripts, schemas, report templates and the
    // e-mail program beside the main one
    fs::create_directories(p / "Script");
    for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
      if (e.path().extension() == ".sql")
        fs::copy_file(e.path(), p / "Script" / e.path().filename());
    fs::create_directories(p / "Schemas");
    fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Schemas/NFe", p / "Schemas/NFe");
    fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Schemas/CTe", p / "Schemas/CTe");
    fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Schemas/NFSe", p / "Schemas/NFSe");
    fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Report", p / "Report");
    fs::create_symlink(LUMEPORT_EXE, p / "Lumeport");
    // the e-mail program reads the same settings file (its default place under this folder)
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((p / "config").string()));
    // the test certificate in the user's store, with its key
    fs::create_directories(p / "store/My");
    std::ofstream(p / "store/My/empresa.pem") << teste_rede::LerArquivo(Pki().P("cliente.pem"))
                                              << teste_rede::LerArquivo(Pki().P("cliente.key"));
    TCertStore::DefinirPasta((p / "store").string());
    // the ICP-Brasil chain is installed beside the program (and this test, which sits there too);
    // the loopback SEFAZ's authority is trusted once the configuration names it
    EXPECT_EQ(TConfiancaTLS::CadeiaInstalada(),
              (fs::path(TESSALYNFE_EXE).parent_path() / "icp-brasil/icp-brasil.pem").string());
    EXPECT_EQ(TConfiancaTLS::Conteudo(TConfiancaTLS::CadeiaInstalada()).size(), 176u);
    TDFeSSLHttpClass::DefinirArquivoCA("");
    // the mail server
    caixa_ = p / "caixa";
    fs::create_directories(caixa_);
    smtp_ = std::make_unique<teste_rede::TProcessoServidor>(
        std::string(TESSALY_SOURCE_DIR) + "/dfe/core/testdata/servidor_smtp.py",
        std::vector<std::string>{"--cert", Pki().P("servidor.pem"), "--key",
                                 Pki().P("servidor.key"), "--dir", caixa_.string()});
    cep_.Enderecos["40015970"] = {{"40015970", "Avenida", "Avenida Sete de Setembro", "", "Centro",
                                   "Salvador", "BA", "2927408"}};
    cep_.Enderecos["01310100"] = {{"01310100", "Avenida", "Avenida Paulista", "", "Bela Vista",
                                   "São Paulo", "SP", "3550308"}};
    cep_.Enderecos["40140110"] = {
        {"40140110", "Rua", "Rua Marquês de Caravelas", "", "Barra", "Salvador", "BA", "2927408"}};
    cep_.Enderecos["04538132"] = {{"04538132", "Avenida", "Avenida Brigadeiro Faria Lima", "",
                                   "Itaim Bibi", "São Paulo", "SP", "3550308"}};
    fs::create_directories(p / "copias-xml");
    fs::create_directories(p / "copias-danfe");
    fs::create_directories(p / "backup");
  }
  void TearDown() override {
    frmFundo = nullptr;
    fundo_.reset();
    principal_.reset();
    delete dm;
    dm = nullptr;
    LimpaContexto();
    TCertStore::DefinirPasta("");
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Saves the window when the step has failed (once per window and step).
  void Confere(QWidget& w, const std::string& passo) {
    if (!HasFailure()) return;
    fs::create_directories(capturas_);
    const fs::path f = capturas_ / (passo + ".png");
    if (!fs::exists(f)) w.grab().save(QString::fromStdString(f.string()));
  }
  // "Gravar" on a register: its list shows again (else the messages say why), then "Fechar".
  void GravaEFecha(TfrmCadastro& f, const std::string& passo) {
    const size_t antes = msgs_.Exibidas.size();
    operador::Clica(f.btnGravar);
    EXPECT_TRUE(f.tsLista->isVisible()) << Mensagens(antes);
    Confere(f, passo);
    operador::Clica(f.btnFechar);
  }
  // A main-window step: its screens answered by `r`, then `acao` triggered.
  void Menu(const std::string& passo, QAction* acao, TRoteiro& r) {
    ASSERT_TRUE(acao->isEnabled()) << passo;
    r.Inicia();
    acao->trigger();
    Confere(*principal_, passo + "-principal");
    ASSERT_TRUE(r.Completo()) << passo << ": " << Motivo(r);
  }
  std::string Valor(const std::string& sql, const std::vector<TDBValue>& v = {}) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm->FDConexao, sql, v, campos, linhas);
    return linhas.empty() || linhas[0][0].IsNull() ? "" : linhas[0][0].AsString();
  }
  // An amount of the database with two decimals.
  std::string Dinheiro(const std::string& sql) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm->FDConexao, sql, {}, campos, linhas);
    return linhas.empty() ? "" : linhas[0][0].AsDecimal().Format(2);
  }
  std::string UltimaMensagem() const {
    return msgs_.Exibidas.empty() ? "" : msgs_.Exibidas.back().Texto;
  }
  std::string Mensagens(size_t desde) const {
    std::string t;
    for (size_t i = desde; i < msgs_.Exibidas.size(); ++i) t += "[" + msgs_.Exibidas[i].Texto + "]";
    return t;
  }

  // A screen whose menu entry another change enables: from the menu once the entry is
  // enabled, else as the entry opens it (the correction letters, the imported invoices).
  template <class T>
  void AbreTela(const std::string& passo, QAction* acao, TRoteiro& r) {
    if (acao->isEnabled()) return Menu(passo, acao, r);
    r.Inicia();
    ExecutaSobreFundo([] {
      T f(*dm);
      f.exec();
    });
    ASSERT_TRUE(r.Completo()) << Motivo(r);
  }

  // --- steps ---

  // The start-up of a new installation: the database from the scripts, login, change of
  // password, the first company (Bahia) registered through "Cadastrar Empresa".
  void Instala() {
    const fs::path p = pasta_.Folder();
    ASSERT_TRUE(tessalynfe::PreparaBasePadrao());
    ASSERT_TRUE(fs::exists(p / "Base/TessalyNFe.fdb"));
    principal_ = std::make_unique<tessalynfe::TfrmPrincipal>();
    principal_->IniciaAoMostrar = false;
    fundo_ = std::make_unique<TfrmFundo>(principal_.get());
    frmFundo = fundo_.get();
    std::string senhaInicial;
    TRoteiro inicio;
    inicio
        .Quando<TfrmLogin>("login",
                           [&](TfrmLogin& l) {
                             senhaInicial = TacUtils::leKey(TacUsuario::kSenhaInicial, "");
                             EXPECT_FALSE(senhaInicial.empty());
                             Digita(l.edtLogin, "ADMIN");
                             Digita(l.edtSenha, senhaInicial);
                             Confere(l, "login");
                             l.btnConfirmar->click();
                           })
        .Quando<TfrmTrocaSenha>("troca de senha",
                                [&](TfrmTrocaSenha& t) {
                                  Digita(t.edtNovaSenha, "Estrada#2026");
                                  Digita(t.edtConfirmaSenha, "Estrada#2026");
                                  Confere(t, "troca-de-senha");
                                  t.btnGravar->click();
                                })
        .Quando<TfrmSelEmpresa>("seleção sem empresa",
                                [&](TfrmSelEmpresa& s) {
                                  EXPECT_FALSE(s.btnSelecionar->isEnabled());
                                  s.btnCadastrarEmpresa->click();
                                  EXPECT_EQ(s.gridSelEmpresa->model()->rowCount(), 1);
                                  Confere(s, "selecao-de-empresa");
                                  s.btnSelecionar->click();
                                })
        .Quando<TfrmCadEmpresa>("cadastro de empresa", [&](TfrmCadEmpresa& c) {
          CadastraEmpresa(c, "Marcenaria Baiana Ltda", "Marcenaria Baiana", kCNPJ, "12345663",
                          "40015970", "120");
        });
    inicio.Inicia();
    ASSERT_TRUE(principal_->Inicia()) << UltimaMensagem();
    ASSERT_TRUE(inicio.Completo()) << Motivo(inicio);
    EXPECT_EQ(principal_->windowTitle().toStdString(),
              "Tessaly NF-e  - [ Marcenaria Baiana Ltda ] | [ Marcenaria Baiana ]");
    EXPECT_EQ(TacUtils::leKey(TacUsuario::kSenhaInicial, "<apagada>"), "<apagada>");
    EXPECT_EQ(ufEmpresa, "BA");
    EXPECT_TRUE(principal_->acGerenciarNFe->isEnabled());
  }

  void CadastraEmpresa(TfrmCadEmpresa& c, const std::string& razao, const std::string& fantasia,
                       const std::string& cnpj, const std::string& ie, const std::string& cep,
                       const std::string& numero) {
    operador::Clica(c.btnNovo);
    Digita(c, "edtRazao", razao);
    Digita(c, "edtNomeFantasia", fantasia);
    // the masks fill as the keys come: the cursor stays where the operator types
    Digita(c, "edtCNPJ", cnpj);
    EXPECT_EQ(c.TextoControle("edtCNPJ"), cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." +
                                              cnpj.substr(5, 3) + "/" + cnpj.substr(8, 4) + "-" +
                                              cnpj.substr(12, 2));
    Digita(c, "edtTelefone", "7130001234");
    Digita(c, "edtCEP", cep);
    EXPECT_EQ(c.TextoControle("edtCEP"), cep.substr(0, 5) + "-" + cep.substr(5));
    operador::Clica(c.btnBuscaEndereco);
    EsperaCEP();
    EXPECT_FALSE(c.TextoControle("edtLogradouro").empty());
    Digita(c, "edtIE", ie);
    Digita(c, "edtNumero", numero);
    Escolhe(c, "edtTributacao", "Regime Normal");
    const size_t antes = msgs_.Exibidas.size();
    operador::Clica(c.btnGravar);
    EXPECT_TRUE(c.tsLista->isVisible()) << Mensagens(antes);
    // the list shows the company just saved, its CNPJ whole
    QTableView& lista = *c.grid;
    ASSERT_GE(lista.currentIndex().row(), 0);
    const int coluna = Coluna(lista, "CNPJ");
    ASSERT_GE(coluna, 0);
    const QModelIndex celula = lista.model()->index(lista.currentIndex().row(), coluna);
    EXPECT_EQ(lista.model()->data(celula).toString().toStdString(), cnpj);
    EXPECT_GE(lista.columnWidth(coluna),
              lista.fontMetrics().horizontalAdvance(lista.model()->data(celula).toString()));
    Confere(c, "empresa-" + fantasia);
    operador::Clica(c.btnFechar);
  }

  // The configuration of the selected company as the operator fills it.
  void Configura(const std::string& uf, const std::string& ultimoNumero) {
    TRoteiro r;
    r.Quando<TfrmConfigSistema>("configuração", [&](TfrmConfigSistema& f) {
      // the certificate from the store
      TRoteiro seletor;
      std::vector<std::string> assuntos;
      seletor.Quando<TfrmSelecionaCertificado>("certificados", [&](TfrmSelecionaCertificado& s) {
        for (int l = 0; l < s.gridCertificados->rowCount(); ++l)
          assuntos.push_back(s.gridCertificados->item(l, 0)->text().toStdString());
        QTest::mouseClick(
            s.gridCertificados->viewport(), Qt::LeftButton, {},
            s.gridCertificados->visualItemRect(s.gridCertificados->item(0, 0)).center());
        s.btnOK->click();
      });
      seletor.Inicia();
      f.btnSelecionarCertificado->click();
      EXPECT_TRUE(seletor.Completo());
      EXPECT_EQ(assuntos, std::vector<std::string>{"EMPRESA TESTE LTDA:11222333000181"});
      EXPECT_FALSE(f.edtCertificadoDigital->text().isEmpty());
      Escolhe(f.cbAmbiente, "Homologação");
      Escolhe(f.cbUFWebService, uf);
      Escolhe(f.cbSSLLib, "Repositório de certificados");
      // the test servers' authority, as an operator adds one newer than the installed chain
      Digita(f.edtCertificadosConfiaveis, Pki().P("ca.pem"));
      Digita(f.edtUltimoNumeroNFe, ultimoNumero);
      Digita(f.edtSerieNFe, "1");
      Escolhe(f.cbTipoDanfe, "Retrato");
      // imported invoices take the company's own numbering
      Escolhe(f.cbNumNFImport, "Seguir o último número de nota emitida");
      for (QCheckBox* c :
           {f.chkEnvioAutomaticoXML, f.chkEnvioDanfe, f.chkEnvioXMLCancelado, f.chkEnvioCCXML})
        Marca(c);
      Digita(f.edtLocalXML, (pasta_.Folder() / "copias-xml").string());
      f.btnIncluirXML->click();
      Digita(f.edtLocalDanfe, (pasta_.Folder() / "copias-danfe").string());
      f.btnIncluirDanfe->click();
      Digita(f.edtSMTP, "127.0.0.1");
      Digita(f.edtSMTPPorta, std::to_string(smtp_->Porta));
      Digita(f.edtContaEmail, "nfe@empresa.com.br");
      Digita(f.edtNomeUsuario, "usuario");
      Digita(f.edtSenhaEmail, "segredo");
      Escolhe(f.cbRequerAutent, "SIM");
      Escolhe(f.cbRequerCript, "TLS");
      Marca(f.chkCopiaSeguranca);
      Digita(f.edtLocalCopiaSeg, (pasta_.Folder() / "backup").string());
      Digita(f.edtEmailContabilidade, "contador@escritorio.com.br");
      const size_t antes = msgs_.Exibidas.size();
      f.btnGravar->click();
      EXPECT_FALSE(f.isVisible()) << Mensagens(antes);
      Confere(f, "configuracao-" + uf);
      if (f.isVisible()) f.reject();
    });
    Menu("configuracao-" + uf, principal_->acConfiguracao, r);
    const std::string emp = idEmpresa;
    EXPECT_EQ(Valor("select u.uf_sigla from configuracao_sistema c join uf u on u.uf_id = "
                    "c.config_fk_uf_web_service where c.config_fk_empresa = " +
                    emp),
              uf);
    EXPECT_NE(Valor("select config_certificado_digital from configuracao_sistema where "
                    "config_fk_empresa = " +
                    emp),
              "");
    EXPECT_EQ(Valor("select config_envio_automatico_xml || config_envio_danfe || "
                    "config_copia_seguranca || config_num_nf_import from configuracao_sistema "
                    "where config_fk_empresa = " +
                    emp),
              "SSSS");
    // the account's password is kept enciphered
    const std::string senha = Valor(
        "select configemail_senha from configuracao_conta_email where "
        "configemail_fk_config = " +
        emp);
    EXPECT_NE(senha, "");
    EXPECT_NE(senha, "segredo");
  }

  // The invoices' recipient (the service invoice's taker) through its menu entry: a wrong CNPJ
  // refused first.
  void CadastraDestinatario(const std::string& sufixo, const std::string& cnpjDestinatario,
                            const std::string& cepDestinatario, const std::string& uf) {
    TRoteiro dest;
    dest.Quando<TfrmCadDestinatario>("destinatário", [&](TfrmCadDestinatario& f) {
      f.btnNovo->click();
      // a CNPJ with a wrong check digit is refused first
      std::string errado = cnpjDestinatario;
      errado.back() = errado.back() == '9' ? '0' : static_cast<char>(errado.back() + 1);
      Digita(f, "edtCNPJ", errado);
      Escolhe(f, "edtIndicadorIE", "Não Contribuinte");
      Digita(f, "edtRazao", "Móveis Horizonte Comércio Ltda");
      Digita(f, "edtNomeFantasia", "Horizonte" + sufixo);
      Digita(f, "edtCEP", cepDestinatario);
      operador::Clica(f.btnBuscarEndereco);
      EsperaCEP();
      Digita(f, "edtNumero", "250");
      Digita(f, "edtEmail", "compras@horizonte.com.br");
      size_t antes = msgs_.Exibidas.size();
      f.btnGravar->click();
      EXPECT_EQ(Mensagens(antes), "[O CNPJ informado é inválido!\rPor favor verifique!]");
      EXPECT_FALSE(f.tsLista->isVisible());
      Digita(f, "edtCNPJ", cnpjDestinatario);
      EXPECT_EQ(f.TextoControle("edtUF"), uf);
      antes = msgs_.Exibidas.size();
      f.btnGravar->click();
      EXPECT_TRUE(f.tsLista->isVisible()) << Mensagens(antes);
      Confere(f, "destinatario" + sufixo);
      f.btnFechar->click();
    });
    Menu("destinatario" + sufixo, principal_->acCadDestinatario, dest);
    EXPECT_EQ(Valor("select count(*) from destinatario where dest_fk_empresa = " + idEmpresa +
                    " and dest_situacao = 'A'"),
              "1");
  }

  // The registers an invoice needs, through their menu entries.
  void Cadastros(const std::string& sufixo, const std::string& cnpjDestinatario,
                 const std::string& cepDestinatario, const std::string& uf, bool ncmNovo) {
    TRoteiro ncm;
    ncm.Quando<TfrmCadNCM>("NCM", [&](TfrmCadNCM& f) {
      f.btnNovo->click();
      Digita(f, "edtDescricao", "Outros móveis de madeira");
      Digita(f, "edtCodigo", "9403.60.00");
      const size_t antes = msgs_.Exibidas.size();
      f.btnGravar->click();
      EXPECT_TRUE(f.tsLista->isVisible()) << Mensagens(antes);
      Confere(f, "ncm" + sufixo);
      f.btnFechar->click();
    });
    // the NCM list is shared by every company
    if (ncmNovo) {
      ASSERT_NO_FATAL_FAILURE(Menu("ncm" + sufixo, principal_->acCadNCM, ncm));
    }

    ASSERT_NO_FATAL_FAILURE(CadastraDestinatario(sufixo, cnpjDestinatario, cepDestinatario, uf));

    TRoteiro prod;
    prod.Quando<TfrmCadProdutos>("produtos", [&](TfrmCadProdutos& f) {
      for (const auto& [codigo, descricao, valor] :
           {std::tuple<std::string, std::string, std::string>{"MES-01", "Mesa de jantar", "850.00"},
            {"CAD-02", "Cadeira estofada", "189.90"}}) {
        f.btnNovo->click();
        Digita(f, "edtCodProduto", codigo);
        Digita(f, "edtDescricaoProduto", descricao);
        Escolhe(f, "edtNCM", "9403");
        Escolhe(f, "edtOrigemMercadoria", "0 -");
        Escolhe(f, "edtUnidade", "UN");
        Digita(f, "edtValorUnitario", valor);
        const size_t antes = msgs_.Exibidas.size();
        f.btnGravar->click();
        EXPECT_TRUE(f.tsLista->isVisible()) << codigo << Mensagens(antes);
      }
      Confere(f, "produtos" + sufixo);
      f.btnFechar->click();
    });
    Menu("produtos" + sufixo, principal_->acCadProdutos, prod);
    EXPECT_EQ(Valor("select count(*) from produtos where prod_fk_empresa = " + idEmpresa), "2");

    TRoteiro of;
    of.Quando<TfrmCadOperacaoFiscal>("operação fiscal", [&](TfrmCadOperacaoFiscal& f) {
      f.btnNovo->click();
      Escolhe(f, "edttipoOperacao", "Saída");
      Digita(f, "edtDescricao", "Venda de mercadoria");
      Escolhe(f, "edtFinalidadeNFe", "1");
      operador::Clica(f.rbConsumidorFinal);
      Escolhe(f, "edtSTBICMS", "00");
      Digita(f, "edtICMSAliquota", uf == "BA" ? "20.5" : "18");
      Escolhe(f, "edtSTBIPI", "53");
      Escolhe(f, "edtEnquadramentoIPI", "999");
      Escolhe(f, "edtSTBPIS", "01");
      Digita(f, "edtPISAliquota", "1.65");
      Escolhe(f, "edtSTBCOFINS", "01");
      Digita(f, "edtCOFINSAliquota", "7.6");
      Digita(f.edtCFOP, "5102");  // the mask puts the dot
      EXPECT_EQ(f.edtCFOP->text().toStdString(), "5.102");
      f.btnAdicionarCFOP->click();
      const size_t antes = msgs_.Exibidas.size();
      f.btnGravar->click();
      EXPECT_TRUE(f.tsLista->isVisible()) << Mensagens(antes);
      Confere(f, "operacao" + sufixo);
      f.btnFechar->click();
    });
    Menu("operacao" + sufixo, principal_->acCadOperacaoFiscal, of);
    EXPECT_EQ(Valor("select count(*) from operacao_fiscal o join operacao_fiscal_cfop c on "
                    "c.ofcfop_fk_of = o.of_id where o.of_fk_empresa = " +
                    idEmpresa),
              "1");
  }

  // Composes the invoice in the management grid: two items, freight, a payment. Its id.
  int64_t Compoe(TfrmNFe& t, const std::string& passo) {
    const std::string antes = Valor("select coalesce(max(nf_id), 0) from nf");
    TRoteiro r;
    r.Quando<TfrmCadNFe>("cabeçalho", [&](TfrmCadNFe& f) {
      Escolhe(f.edtOperacao, "Venda de mercadoria");
      // the recipient clicked in the open list stays chosen and fills the header
      Escolhe(f.edtComboDestinatario, "Móveis Horizonte");
      EXPECT_EQ(f.edtRazao->text().toStdString(), "Móveis Horizonte Comércio Ltda");
      operador::Clica(f.btnOK);
      EXPECT_TRUE(f.Estagio2());
      f.btnIncluir->click();
      f.btnIncluir->click();
      EXPECT_FALSE(f.edtValorFrete->isReadOnly());
      Digita(f.edtValorFrete, "45,00");  // the Brazilian way
      Escolhe(f.edtFreteConta, "Emitente");
      Confere(f, passo + "-composicao");
      f.btnResumoNFe->click();
    });
    for (const auto& item : {std::pair<std::string, std::string>{"MES-01", "1"}, {"CAD-02", "4"}}) {
      const std::string codigo = item.first, quantidade = item.second;
      r.Quando<TfrmProdutoNFe>("item " + codigo, [&, codigo, quantidade](TfrmProdutoNFe& p) {
        Digita(p.edtProduto, codigo);
        // the product found, Tab led to the quantity
        EXPECT_EQ(QApplication::focusWidget(), p.edtQuantidade);
        Digita(p.edtQuantidade, quantidade);
        EXPECT_EQ(p.edtValorUnitario->text().toStdString(),
                  codigo == "MES-01" ? "850,00" : "189,90");
        Confere(p, passo + "-item-" + codigo);
        const size_t antes = msgs_.Exibidas.size();
        operador::Clica(p.btnOK);
        EXPECT_FALSE(p.isVisible()) << Mensagens(antes);
      });
    }
    r.Quando<TfrmResumoNFe>("resumo", [&](TfrmResumoNFe& s) {
       EXPECT_EQ(s.edtProdutos->text().toStdString(), "1.609,60");
       EXPECT_EQ(s.edtTotalNF->text().toStdString(), "1.654,60");
       s.btnIncluirPagamento->click();
       Confere(s, passo + "-resumo");
       s.btnGravar->click();
     }).Quando<TfrmInfoPagamento>("pagamento", [&](TfrmInfoPagamento& p) {
      EXPECT_EQ(p.edtValorPagamento->text().toStdString(), "1.654,60");
      Escolhe(p.edtFormaPagamento, "15");
      Confere(p, passo + "-pagamento");
      p.btnOK->click();
    });
    r.Inicia();
    const size_t m = msgs_.Exibidas.size();
    t.btnNovo->click();
    EXPECT_TRUE(r.Completo()) << Motivo(r) << Mensagens(m);
    const std::string id = Valor("select max(nf_id) from nf");
    EXPECT_NE(id, antes);
    if (id == antes || id.empty()) return -1;
    const std::string w = " where nf_id = " + id;
    EXPECT_EQ(Valor("select count(*) from nf_produto" + w.substr(0, 7) + "nfprod_fk_nf = " + id),
              "2");
    EXPECT_EQ(Dinheiro("select nf_valor_frete from nf" + w), "45.00");
    EXPECT_EQ(Dinheiro("select nf_valor_total_nf from nf" + w), "1654.60");
    EXPECT_EQ(Dinheiro("select nfpag_valor_pagamento from nf_pagamento where nfpag_fk_nf = " + id),
              "1654.60");
    EXPECT_EQ(Valor("select nf_emitida from nf" + w), "0");
    return std::stoll(id);
  }

  // Marks the invoice and emits it through the emission screen; `prepara` scripts SEFAZ.
  void Emite(TfrmNFe& t, int64_t id, const std::string& passo,
             std::function<void(int nNF)> responde) {
    t.FiltraDados();
    ASSERT_TRUE(t.Seleciona(id));
    const int linha = t.gridPrincipal->currentIndex().row();
    t.gridPrincipalCellClick(linha, 1);
    ASSERT_EQ(t.Marcadas(), (std::set<int64_t>{id}));
    TRoteiro r;
    std::string situacao;
    r.Quando<TfrmEmitirNFe>("emissão", [&](TfrmEmitirNFe& f) {
      situacao = Transmite(f, passo + "-emissao", responde);
    });
    r.Inicia();
    t.btnEmitir->click();
    EXPECT_TRUE(r.Completo()) << Motivo(r);
    EXPECT_EQ(situacao, "NF-E AUTORIZADA");
  }

  // Runs the emission (or transmission) screen in its normal type against the loopback SEFAZ,
  // `responde` scripting the reply once the number is known; the status its grid then shows.
  std::string Transmite(TfrmEmitirNFe& f, const std::string& passo,
                        std::function<void(int nNF)> responde) {
    f.PreparaEmissao = [this, responde](TEmissaoNFe& run) {
      Prepara(run, sefaz_);
      run.CodigoNumerico = [responde](int nNF) {
        responde(nNF);
        return kCodigo;
      };
    };
    EXPECT_EQ(f.cbTipoEmissao->currentText().toStdString(), "Normal");
    const size_t m = msgs_.Exibidas.size();
    f.btnEmitir->click();
    EXPECT_TRUE(Espera([&] { return f.Concluida(); }, 120000));
    EXPECT_EQ(Mensagens(m), "[Processo concluído.\rNF-e enviada com sucesso.]");
    const std::string situacao = f.gridEmissaoNFe->item(0, 0)->text().toStdString();
    for (const auto& e : f.Erros()) ADD_FAILURE() << e.Motivo;
    Confere(f, passo);
    f.btnFechar->click();
    return situacao;
  }

  // The authorised XML of `chave` in the copy folder: valid, signed, and the text that the query
  // `gravado` reads from the database.
  void ConfereXmlAutorizado(const std::string& chave, const std::string& gravado) {
    const auto xmls = Arquivos(pasta_.Folder() / "copias-xml", chave + "-NF-e.xml");
    ASSERT_EQ(xmls.size(), 1u) << Listagem(pasta_.Folder());
    EXPECT_EQ(Xsd(xmls[0], "procNFe_v4.00.xsd"), "");
    EXPECT_EQ(Assinatura(xmls[0], "infNFe"), "");
    EXPECT_EQ(Valor(gravado), Ler(xmls[0]));
  }

  // A DANFE's text holds each of `textos` and its barcode the access key.
  void ConfereDanfe(const fs::path& pdf, const std::string& chave,
                    const std::vector<std::string>& textos) {
    std::string texto, codigos;
    ASSERT_EQ(Roda("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"}, texto), 0);
    for (const auto& t : textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    codigos = Simbolos(pdf, pasta_.Folder(), "code128");
    EXPECT_NE(codigos.find(chave), std::string::npos) << codigos;
  }

  // The e-mails the server received so far, each checked by Python's e-mail parser: one line per
  // message, "to|subject|attachment,attachment".
  std::vector<std::string> Emails() {
    std::vector<std::string> r;
    QStringList args = {"-c",
                        "import sys, email, email.policy\n"
                        "for f in sys.argv[1:]:\n"
                        "  m = email.message_from_binary_file(open(f, 'rb'), "
                        "policy=email.policy.default)\n"
                        "  names = sorted(p.get_filename() for p in m.iter_attachments())\n"
                        "  for p in m.iter_attachments(): assert len(p.get_content()) > 0\n"
                        "  print(m['To'] + '|' + m['Subject'] + '|' + ','.join(names))\n"};
    const auto emls = Arquivos(caixa_, ".eml");
    if (emls.empty()) return r;
    for (const auto& eml : emls) args << QString::fromStdString(eml.string());
    // one interpreter for them all: a start of it costs seconds on a busy machine
    std::string saida;
    const int rc = Roda("python3", args, saida);
    EXPECT_EQ(rc, 0) << saida;
    for (const QString& l : QString::fromStdString(saida).split('\n', Qt::SkipEmptyParts))
      r.push_back(l.toStdString());
    EXPECT_EQ(r.size(), emls.size()) << saida;
    return r;
  }

  // The messages whose attachments carry `chave`, sorted, once `n` of them have come (the other
  // steps' messages may still be arriving).
  std::vector<std::string> EmailsDaChave(const std::string& chave, size_t n) {
    std::vector<std::string> r;
    size_t vistas = 0;
    Espera(
        [&] {
          // a message's envelope is written after it
          const size_t chegadas = Arquivos(caixa_, ".env").size();
          if (chegadas == vistas) return false;
          vistas = chegadas;
          r.clear();
          for (const auto& e : Emails())
            if (e.find(chave) != std::string::npos) r.push_back(e);
          return r.size() >= n;
        },
        120000);
    std::sort(r.begin(), r.end());
    return r;
  }

  TSuiteFolder pasta_;
  TMensagensGravadas msgs_;
  TCEPFalso cep_;
  teste_sefaz::TSefazTeste sefaz_;
  std::unique_ptr<teste_rede::TProcessoServidor> smtp_;
  fs::path caixa_, capturas_;
  std::unique_ptr<tessalynfe::TfrmPrincipal> principal_;
  std::unique_ptr<TfrmFundo> fundo_;
};

TEST_F(Estrada, FromANewInstallationThroughTheInvoiceRoadToTheBackupOnClose) {
  const fs::path p = pasta_.Folder();
  ASSERT_NO_FATAL_FAILURE(Instala());
  const std::string idBA = idEmpresa;

  // --- configuration and registers
  ASSERT_NO_FATAL_FAILURE(Configura("BA", "0"));
  ASSERT_NO_FATAL_FAILURE(Cadastros("", "11444777000161", "40140110", "BA", true));
  ASSERT_FALSE(HasFailure());

  // --- composition and emission (BA: synchronous, 100 in the reply to the batch)
  int64_t idNF = -1;
  std::string chave;
  TRoteiro gerencia;
  gerencia.Quando<TfrmNFe>("gerenciamento", [&](TfrmNFe& t) {
    t.AposConfigurandoZuza = [this](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(sefaz_, z); };
    idNF = Compoe(t, "ba");
    if (idNF < 0) return;
    Emite(t, idNF, "ba", [this, &chave](int nNF) {
      chave = Chave(nNF, 1, 29);
      sefaz_.Responder("enviNFe",
                       {TRespostaSefaz::ComCorpo(RetEnviNFe(
                           104, "Lote processado",
                           ProtNFe(chave, 100, "Autorizado o uso da NF-e", "129260000000001")))});
    });
    t.FiltraDados();
    ASSERT_TRUE(t.Seleciona(idNF));
    // the status is a dot: green for an authorised invoice
    EXPECT_EQ(CorSituacao(*t.gridPrincipal), CorDaFigura("1"));
    Confere(t, "ba-gerenciamento");
    t.btnFechar->click();
  });
  Menu("ba-emissao", principal_->acGerenciarNFe, gerencia);
  ASSERT_GT(idNF, 0);
  const std::string id = std::to_string(idNF);
  EXPECT_EQ(Valor("select nf_emitida || '|' || nf_numero || '|' || nf_serie || '|' || "
                  "nf_protocolo_autorizacao from nf where nf_id = " +
                  id),
            "1|1|1|129260000000001");
  EXPECT_EQ(Valor("select nf_chave_nfe from nf where nf_id = " + id), chave);
  const auto envios = sefaz_.Requisicoes("enviNFe");
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_NE(envios[0].Corpo.find("<indSinc>1</indSinc>"), std::string::npos);

  // the authorised XML in the copy folder, valid, signed and the one stored
  ASSERT_NO_FATAL_FAILURE(
      ConfereXmlAutorizado(chave, "select nf_xml_autorizado from nf where nf_id = " + id));
  // the DANFE: its text and its barcode
  const auto pdfs = Arquivos(p / "copias-danfe", ".pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  // in homologation the descriptions give way to the warning; the codes stay
  ASSERT_NO_FATAL_FAILURE(ConfereDanfe(
      pdfs[0], chave,
      {"DANFE", "Marcenaria Baiana Ltda", "129260000000001", "MES-01", "CAD-02", "1.654,60"}));
  // Lumeport's message at the mail server: to the recipient and the accountant, XML and DANFE
  ASSERT_TRUE(Espera([&] { return Arquivos(caixa_, ".eml").size() >= 2; }, 120000))
      << Arquivos(caixa_, ".eml").size();
  {
    const auto recebidas = Emails();
    ASSERT_EQ(recebidas.size(), 2u);
    const std::string resto = "|Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º 1|" + chave +
                              "NF-e.xml," + chave + "NFe.pdf";
    EXPECT_EQ(recebidas, (std::vector<std::string>{"contador@escritorio.com.br" + resto,
                                                   "compras@horizonte.com.br" + resto}));
  }
  ASSERT_FALSE(HasFailure());

  // --- correction letter (135)
  const size_t emailsAntes = Arquivos(caixa_, ".eml").size();
  TRoteiro carta;
  carta.Quando<TfrmCartaCorrecao>("carta de correção", [&](TfrmCartaCorrecao& f) {
    f.AposConfigurar = [this](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(sefaz_, z); };
    TRoteiro nova;
    nova.Quando<TfrmCadCorrecao>("nova carta", [&](TfrmCadCorrecao& d) {
      d.SetOrigem(TfrmCadCorrecao::orManual);
      Digita(d.edtNumero, "1");
      Digita(d.edtChave, chave);
      operador::Teclas(d.edtCorrecao, "Cor das cadeiras: tabaco, não marfim");
      Confere(d, "carta-nova");
      d.btnGravar->click();
    });
    nova.Inicia();
    f.btnNovo->click();
    EXPECT_TRUE(nova.Completo()) << Motivo(nova);
    sefaz_.Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(
                                      chave, 29, "110110", "Carta de Correcao", 135,
                                      "Evento registrado e vinculado a NF-e", "129260000000002"))});
    operador::Clica(f.rbTodos);  // every situation: the list again
    ASSERT_TRUE(f.dmNFe()->cdsCartaCorrecao.Locate("NFCC_CHAVE_NFE", {TDBValue::Text(chave)}));
    f.AtualizaBotoes();
    const size_t m = msgs_.Exibidas.size();
    f.btnEnviarCarta->click();
    EXPECT_EQ(Mensagens(m),
              "[Evento Registrado e Homologado com Sucesso no SEFAZ][Sucesso...\rRequisição para "
              "envio de e-mail.]");
    Confere(f, "carta");
    f.btnFechar->click();
  });
  AbreTela<TfrmCartaCorrecao>("carta", principal_->acCartaCorrecao, carta);
  EXPECT_EQ(Valor("select nfcc_situacao || '|' || nfcc_protocolo || '|' || nfcc_seq_evento from "
                  "nf_carta_correcao where nfcc_chave_nfe = ?",
                  {TDBValue::Text(chave)}),
            "P|129260000000002|1");
  {
    const fs::path x = p / "carta.xml";
    std::ofstream(x) << Valor("select nfcc_xml from nf_carta_correcao");
    EXPECT_EQ(Xsd(x, "procCCeNFe_v1.00.xsd"), "");
    EXPECT_EQ(Assinatura(x, "infEvento"), "");
  }
  const auto envCarta = sefaz_.Requisicoes("envEvento");
  ASSERT_EQ(envCarta.size(), 1u);
  EXPECT_NE(envCarta[0].Corpo.find("<tpEvento>110110</tpEvento>"), std::string::npos);
  EXPECT_TRUE(Espera([&] { return Arquivos(caixa_, ".eml").size() > emailsAntes; }, 120000));
  ASSERT_FALSE(HasFailure());

  // --- cancellation (135)
  TRoteiro cancela;
  cancela.Quando<TfrmNFe>("gerenciamento", [&](TfrmNFe& t) {
    t.AposConfigurandoZuza = [this](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(sefaz_, z); };
    t.FiltraDados();
    ASSERT_TRUE(t.Seleciona(idNF));
    sefaz_.Responder("envEvento", {TRespostaSefaz::ComCorpo(RetEnvEvento(
                                      chave, 29, "110111", "Cancelamento", 135,
                                      "Evento registrado e vinculado a NF-e", "129260000000003"))});
    TRoteiro r;
    r.Quando<TfrmCancelandoNFe>("cancelamento", [&](TfrmCancelandoNFe& c) {
      EXPECT_EQ(c.edtNumero->text().toStdString(), "1");
      operador::Teclas(c.memJustificativa, "Pedido desfeito pelo cliente antes da entrega");
      Confere(c, "cancelamento");
      c.btnEmitir->click();
    });
    TAtende<TfrmProcessamentoNFe> processamento([&](TfrmProcessamentoNFe& pr) {
      QAbstractItemModel* m = pr.grid->model();
      EXPECT_EQ(m->rowCount(), 1);
      if (m->rowCount() > 0) {
        EXPECT_EQ(m->data(m->index(0, 2)).toString().toStdString(),
                  "Cancelamento enviado com sucesso. Evento vinculado à NF-e.");
      }
      pr.accept();
    });
    r.Inicia();
    msgs_.Respostas.push_back(TMsgResposta::mrSim);
    const size_t m0 = msgs_.Exibidas.size();
    t.btnCancelar->click();
    EXPECT_TRUE(r.Completo()) << Motivo(r) << Mensagens(m0);
    EXPECT_EQ(processamento.Vezes, 1);
    t.FiltraDados();
    ASSERT_TRUE(t.Seleciona(idNF));
    EXPECT_EQ(CorSituacao(*t.gridPrincipal), CorDaFigura("2"));  // red: cancelled
    Confere(t, "cancelamento-gerenciamento");
    t.btnFechar->click();
  });
  Menu("cancelamento", principal_->acGerenciarNFe, cancela);
  EXPECT_EQ(
      Valor("select nf_emitida || '|' || nf_protocolo_cancelamento from nf where nf_id = " + id),
      "2|129260000000003");
  {
    const auto canc = Arquivos(p / "copias-xml", chave + "-CancelamentoNF-e.xml");
    ASSERT_EQ(canc.size(), 1u);
    EXPECT_EQ(Xsd(canc[0], "procEventoCancNFe_v1.00.xsd"), "");
    EXPECT_EQ(Assinatura(canc[0], "infEvento"), "");
  }
  ASSERT_FALSE(HasFailure());

  // --- numbers 2..4 were skipped (a printer failure): the operator moves the counter past
  // them first, as only numbers the company passed may be voided
  TRoteiro contador;
  contador.Quando<TfrmConfigSistema>("último número", [&](TfrmConfigSistema& f) {
    EXPECT_EQ(f.edtUltimoNumeroNFe->text().toStdString(), "1");
    Digita(f.edtUltimoNumeroNFe, "4");
    const size_t antes = msgs_.Exibidas.size();
    f.btnGravar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagens(antes);
    Confere(f, "ultimo-numero");
    if (f.isVisible()) f.reject();
  });
  Menu("ultimo-numero", principal_->acConfiguracao, contador);
  ASSERT_EQ(Valor("select config_ultimo_numero_nfe from configuracao_sistema where "
                  "config_fk_empresa = " +
                  idBA),
            "4");

  // --- voiding of a range (102)
  TRoteiro inut;
  inut.Quando<TfrmInutilizacao>("inutilização", [&](TfrmInutilizacao& f) {
    f.AposConfigurandoZuza = [this](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(sefaz_, z); };
    sefaz_.Responder("inutNFe", {TRespostaSefaz::ComCorpo(RetInutNFe(2, 4))});
    f.btnNovo->click();
    Digita(f.edtNumeracaoInicial, "2");
    Digita(f.edtNumeracaoFinal, "4");
    Digita(f.edtSerie, "1");
    operador::Teclas(f.memJustificativa, "Numeracao pulada por falha de impressora");
    const size_t m = msgs_.Exibidas.size();
    f.btnGravar->click();
    EXPECT_EQ(Mensagens(m), "[Inutilizacao de numero homologado]");
    EXPECT_EQ(f.gridInutilizacao->model()->rowCount(), 1);
    Confere(f, "inutilizacao");
    f.reject();
  });
  Menu("inutilizacao", principal_->acInutilizacao, inut);
  EXPECT_EQ(Valor("select nfinut_numero_inicial || '-' || nfinut_numero_final || '|' || "
                  "nfinut_protocolo_recebimento from nf_inutilizacao where nfinut_fk_empresa = " +
                  idBA),
            "2-4|129260000000077");
  {
    const auto inuts = Arquivos(p / "copias-xml", "-InutilizacaoNF-e.xml");
    ASSERT_EQ(inuts.size(), 1u);
    EXPECT_EQ(Xsd(inuts[0], "procInutNFe_v4.00.xsd"), "");
    EXPECT_EQ(Assinatura(inuts[0], "infInut"), "");
  }
  ASSERT_FALSE(HasFailure());

  // --- import of a TXT file the company's shop system wrote, then its transmission from the
  // same screen: the configuration renumbers it (the file's own number is 1) and SEFAZ
  // authorises it
  std::string idImp, chaveImp;
  TRoteiro importa;
  importa.Quando<TfrmGerArqNFe>("arquivos NF-e", [&](TfrmGerArqNFe& g) {
    TRoteiro r;
    r.Quando<TfrmImportandoNFe>("importando", [&](TfrmImportandoNFe& i) {
      // the file chosen with "...": its path typed into the chooser, then "Abrir"
      const std::string arquivo =
          std::string(TESSALY_SOURCE_DIR) + "/programs/tessalynfe/testdata/nota_erp.txt";
      {
        TRespostasDialogos seletor;
        seletor.Respostas = {"Abrir"};
        seletor.AoExibir = [&](QDialog& d) {
          QLineEdit* nome = d.findChild<QLineEdit*>("fileNameEdit");
          ASSERT_NE(nome, nullptr);
          operador::Teclas(nome, QString::fromStdString(arquivo));
          // the suggestions the typing opened are closed with Escape before "Abrir"
          if (QCompleter* c = nome->completer(); c && c->popup()->isVisible())
            QTest::keyClick(c->popup(), Qt::Key_Escape);
          // on a machine whose locale is C, the columns and their dates in Portuguese
          auto* m = d.findChild<QFileSystemModel*>();
          ASSERT_NE(m, nullptr);
          EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString().toStdString(),
                    "Data de modificação");
          const QModelIndex data = m->index(QString::fromStdString(arquivo), 3);
          EXPECT_TRUE(Espera([&] { return !m->data(data).toString().isEmpty(); }, 5000));
          EXPECT_EQ(m->data(data).toString(),
                    QLocale(QLocale::Portuguese, QLocale::Brazil)
                        .toString(QFileInfo(QString::fromStdString(arquivo)).lastModified(),
                                  QLocale::ShortFormat));
          Confere(d, "importacao-seletor");
        };
        i.btnSelecionar->click();
        EXPECT_EQ(seletor.Exibidos, std::vector<std::string>{"Selecione a NF-e"});
        for (const std::string& f : seletor.Falhas) ADD_FAILURE() << f;
      }
      EXPECT_EQ(i.Arquivos, std::vector<std::string>{arquivo});
      i.btnImportar->click();
      EXPECT_EQ(i.TotalImportadas(), 1);
      EXPECT_EQ(i.TotalNaoImportadas(), 0);
      for (const auto& recusa : i.Recusas()) ADD_FAILURE() << recusa;
      Confere(i, "importacao");
      i.btnFechar->click();
    });
    r.Inicia();
    g.btnImportar->click();
    EXPECT_TRUE(r.Completo()) << Motivo(r);
    g.FiltraDados();
    QTableView& grade = *g.gridPrincipal;
    ASSERT_EQ(grade.model()->rowCount(), 1);
    idImp = Celula(grade, 0, "ID");
    EXPECT_EQ(Celula(grade, 0, "Número NF-e"), "");  // numbered when it is transmitted
    EXPECT_EQ(Celula(grade, 0, "Razão do Destinatário"), "FULANO DE TAL");
    EXPECT_TRUE(MostraFigura(grade, 0, "Situação", QStyle::SP_FileIcon));  // not issued
    Confere(g, "arquivos-nfe");

    // the operator ticks the row's box and clicks "Emitir NF-e"
    const QModelIndex marca = grade.model()->index(0, Coluna(grade, "Selecione"));
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, grade.visualRect(marca).center());
    sefaz_.Limpar();
    TRoteiro t;
    std::string situacao;
    t.Quando<TfrmTransmitirNFe>("transmissão", [&](TfrmTransmitirNFe& f) {
      EXPECT_EQ(f.windowTitle().toStdString(), "Transmitir NF-e");
      EXPECT_EQ(f.IdsNF(), std::vector<int64_t>{std::stoll(idImp)});
      situacao = Transmite(f, "transmissao", [this, &chaveImp](int nNF) {
        chaveImp = Chave(nNF, 1, 29);
        // imported invoices go by receipt and polling, also in BA
        sefaz_.Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
        sefaz_.Responder(
            "consReciNFe",
            {TRespostaSefaz::ComCorpo(RetConsReci(
                104, "Lote processado",
                ProtNFe(chaveImp, 100, "Autorizado o uso da NF-e", "129260000000005")))});
      });
    });
    t.Inicia();
    g.btnEmitir->click();
    EXPECT_TRUE(t.Completo()) << Motivo(t);
    EXPECT_EQ(situacao, "EMITIDA");
    // back in the list: the row issued, with its number, key and protocol
    ASSERT_EQ(grade.model()->rowCount(), 1);
    EXPECT_EQ(Celula(grade, 0, "Número NF-e"), "5");
    EXPECT_EQ(Celula(grade, 0, "Chave NF-e"), chaveImp);
    EXPECT_EQ(Celula(grade, 0, "Protocolo de Autorização"), "129260000000005");
    // the status is a picture: the tick of an issued invoice, no longer the blank page
    EXPECT_TRUE(MostraFigura(grade, 0, "Situação", QStyle::SP_DialogApplyButton));
    EXPECT_FALSE(MostraFigura(grade, 0, "Situação", QStyle::SP_FileIcon));
    EXPECT_TRUE(g.btnImprimirDanfe->isEnabled());
    EXPECT_TRUE(g.btnCancelar->isEnabled());
    teste_tela::Captura(g, "arquivos-nfe-transmitida");
    Confere(g, "arquivos-nfe-transmitida");
    g.btnFechar->click();
  });
  AbreTela<TfrmGerArqNFe>("arquivos-nfe", principal_->acGerenciarArquivoNFe, importa);
  ASSERT_FALSE(idImp.empty());
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Valor("select count(*) from import_nf where impnf_fk_empresa = " + idBA), "1");
  EXPECT_EQ(Valor("select impnf_situacao || '|' || impnf_numero || '|' || impnf_serie || '|' || "
                  "impnf_chave_nfe || '|' || impnf_protocolo_autorizacao || '|' || "
                  "impnf_tipo_emissao || impnf_ambiente from import_nf where impnf_id = " +
                  idImp),
            "1|5|1|" + chaveImp + "|129260000000005|1H");
  EXPECT_EQ(Valor("select config_ultimo_numero_nfe from configuracao_sistema where "
                  "config_fk_empresa = " +
                  idBA),
            "5");
  {
    const auto envios = sefaz_.Requisicoes("enviNFe");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_NE(envios[0].Corpo.find("<serie>1</serie><nNF>5</nNF>"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ConfereXmlAutorizado(
        chaveImp, "select impnf_xml_autorizado from import_nf where impnf_id = " + idImp));
    const auto pdfs = Arquivos(p / "copias-danfe", chaveImp + "-nfe.pdf");
    ASSERT_EQ(pdfs.size(), 1u) << Listagem(p);
    ASSERT_NO_FATAL_FAILURE(
        ConfereDanfe(pdfs[0], chaveImp,
                     {"DANFE", "Marcenaria Baiana Ltda", "129260000000005", "BQ-03", "150,00"}));
  }
  ASSERT_FALSE(HasFailure());

  // --- a second company, in São Paulo: the asynchronous road (103, then 104 with 100)
  TRoteiro novaEmpresa;
  novaEmpresa.Quando<TfrmCadEmpresa>("segunda empresa", [&](TfrmCadEmpresa& c) {
    CadastraEmpresa(c, "Marcenaria Paulista Ltda", "Marcenaria Paulista", kCNPJSP, "110042490114",
                    "04538132", "3000");
  });
  Menu("empresa-sp", principal_->acCadempresa, novaEmpresa);
  TRoteiro muda;
  muda.Quando<TfrmSelEmpresa>("mudar de empresa", [&](TfrmSelEmpresa& s) {
    QAbstractItemModel* m = s.gridSelEmpresa->model();
    ASSERT_EQ(m->rowCount(), 2);
    int linha = -1;
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->data(m->index(r, c)).toString() == "Marcenaria Paulista Ltda") linha = r;
    ASSERT_GE(linha, 0);
    QTest::mouseClick(s.gridSelEmpresa->viewport(), Qt::LeftButton, {},
                      s.gridSelEmpresa->visualRect(m->index(linha, 0)).center());
    ASSERT_EQ(s.gridSelEmpresa->currentIndex().row(), linha);
    Confere(s, "mudar-de-empresa");
    s.btnSelecionar->click();
  });
  Menu("mudar-de-empresa", principal_->acMudaEmpresa, muda);
  EXPECT_EQ(principal_->windowTitle().toStdString(),
            "Tessaly NF-e  - [ Marcenaria Paulista Ltda ] | [ Marcenaria Paulista ]");
  ASSERT_EQ(ufEmpresa, "SP");
  ASSERT_NO_FATAL_FAILURE(Configura("SP", "41"));
  ASSERT_NO_FATAL_FAILURE(Cadastros("-sp", "11444777000161", "01310100", "SP", false));
  ASSERT_FALSE(HasFailure());
  int64_t idSP = -1;
  std::string chaveSP;
  sefaz_.Limpar();
  TRoteiro gerenciaSP;
  gerenciaSP.Quando<TfrmNFe>("gerenciamento", [&](TfrmNFe& t) {
    t.AposConfigurandoZuza = [this](TZUZaNFe& z) { teste_sefaz::ApontarEnderecos(sefaz_, z); };
    idSP = Compoe(t, "sp");
    if (idSP < 0) return;
    Emite(t, idSP, "sp", [this, &chaveSP](int nNF) {
      chaveSP = Chave(nNF, 1, 35, kCNPJSP);
      sefaz_.Responder("enviNFe", {TRespostaSefaz::ComCorpo(RetEnviNFe103())});
      sefaz_.Responder("consReciNFe",
                       {TRespostaSefaz::ComCorpo(RetConsReci(
                           104, "Lote processado",
                           ProtNFe(chaveSP, 100, "Autorizado o uso da NF-e", "135260000000042")))});
    });
    Confere(t, "sp-gerenciamento");
    t.btnFechar->click();
  });
  Menu("sp-emissao", principal_->acGerenciarNFe, gerenciaSP);
  ASSERT_GT(idSP, 0);
  EXPECT_EQ(Valor("select nf_emitida || '|' || nf_numero || '|' || nf_chave_nfe || '|' || "
                  "nf_protocolo_autorizacao from nf where nf_id = " +
                  std::to_string(idSP)),
            "1|42|" + chaveSP + "|135260000000042");
  const auto enviSP = sefaz_.Requisicoes("enviNFe");
  ASSERT_EQ(enviSP.size(), 1u);
  EXPECT_NE(enviSP[0].Corpo.find("<indSinc>0</indSinc>"), std::string::npos);
  EXPECT_EQ(sefaz_.Requisicoes("consReciNFe").size(), 1u);
  ASSERT_NO_FATAL_FAILURE(ConfereXmlAutorizado(
      chaveSP, "select nf_xml_autorizado from nf where nf_id = " + std::to_string(idSP)));
  ASSERT_FALSE(HasFailure());

  // --- the close takes the backup into the configured folder
  EXPECT_TRUE(Arquivos(p / "backup", "").empty());
  principal_->close();
  const auto copias = Arquivos(p / "backup", "");
  ASSERT_EQ(copias.size(), 1u);
  EXPECT_GT(fs::file_size(copias[0]), 100000u);

  // --- Lumeport's messages of the imported and the São Paulo invoices, which it sent while the
  // road went on; waited for, so that no e-mail program outlives the installation
  {
    const std::string resto = "|Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º 5|" +
                              chaveImp + "NF-e.xml," + chaveImp + "NFe.pdf";
    // to the accountant and to the address the file gave
    EXPECT_EQ(EmailsDaChave(chaveImp, 2),
              (std::vector<std::string>{"contador@escritorio.com.br" + resto,
                                        "fulano@teste.com.br" + resto}));
  }
  {
    const std::string resto = "|Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º 42|" +
                              chaveSP + "NF-e.xml," + chaveSP + "NFe.pdf";
    EXPECT_EQ(EmailsDaChave(chaveSP, 2),
              (std::vector<std::string>{"compras@horizonte.com.br" + resto,
                                        "contador@escritorio.com.br" + resto}));
  }
}

// --- the second road: what other companies issued to the company, downloaded and manifested

const std::string kFornecedor = "12345678000195";      // the supplier of the NF-e
const std::string kTransportadora = "44555666000172";  // the carrier of the CT-e
const std::string kChaveFixa = "35200112345678000195550010000000011876543210";

// A full NF-e of the supplier to the company (programs/tessalynfe/testdata), under key `chave`.
std::string NFeRecebida(const std::string& chave) {
  std::string x =
      Ler(fs::path(TESSALY_SOURCE_DIR) / "programs/tessalynfe/testdata/recebida_nfeProc.xml");
  for (size_t i = x.find(kChaveFixa); i != std::string::npos; i = x.find(kChaveFixa, i))
    x.replace(i, kChaveFixa.size(), chave);
  return x.substr(x.find("<nfeProc"));
}

std::string ResNFe(const std::string& chave) {
  return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + chave +
         "</chNFe><CNPJ>" + kFornecedor +
         "</CNPJ><xNome>Madeireira Fornecedora Ltda</xNome><IE>123456789110</IE><dhEmi>"
         "2026-12-14T09:30:00-03:00</dhEmi><tpNF>1</tpNF><vNF>155.00</vNF><digVal>"
         "q8Zp2mJ6C1b0Wg3wN5mH2kQ0f3s=</digVal><dhRecbto>2026-12-14T09:31:05-03:00</dhRecbto>"
         "<nProt>135260000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

std::string ResCancelamento(const std::string& chave) {
  return "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>35"
         "</cOrgao><CNPJ>" +
         kFornecedor + "</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-12-14T11:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>"
         "2026-12-14T11:00:02-03:00</dhRecbto><nProt>135260000000009</nProt></resEvento>";
}

// What the event screen says when its run is over, whatever each row's outcome.
const std::string kEnvioConcluido =
    "[Processo de envio concluído. \rCaso tenha registro com erro, visualize clicando 2x no "
    "registro.]";

// The envEvento element of an event request.
std::string EnvEvento(const std::string& corpo) {
  const size_t a = corpo.find("<envEvento"), b = corpo.find("</envEvento>");
  if (a == std::string::npos || b == std::string::npos) return corpo;
  return corpo.substr(a, b + 12 - a);
}

TEST_F(Estrada, ReceivedDocumentsFromTheDistributionToTheCTeDisagreement) {
  const fs::path p = pasta_.Folder();
  ASSERT_NO_FATAL_FAILURE(Instala());
  ASSERT_NO_FATAL_FAILURE(Configura("BA", "0"));
  // the manifest in homologation, as the operator sets it on the configuration
  TRoteiro manifesto;
  manifesto.Quando<TfrmConfigSistema>("ambiente do manifesto", [&](TfrmConfigSistema& f) {
    Escolhe(f.cbAmbienteManifesto, "Homologação");
    const size_t antes = msgs_.Exibidas.size();
    f.btnGravar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagens(antes);
    Confere(f, "ambiente-manifesto");
    if (f.isVisible()) f.reject();
  });
  Menu("ambiente-manifesto", principal_->acConfiguracao, manifesto);
  ASSERT_FALSE(HasFailure());

  using teste_recebidos::Chave;
  const std::string k1 = Chave("55", kFornecedor, 301), k2 = Chave("55", kFornecedor, 302),
                    k3 = Chave("55", kFornecedor, 303), k4 = Chave("55", kFornecedor, 304);
  const std::string cte =
      Ler(fs::path(TESSALY_SOURCE_DIR) / "programs/tessalynfe/testdata/recebido_cteProc.xml");
  const std::string kCTe = "35240144555666000172570010000010011102030400";
  // NF-e: two summaries, a full document, a summary cancelled by its event; CT-e: one in full
  sefaz_.Responder("distDFeInt",
                   {teste_sefaz::TDistribuicaoSefaz(138, "000000000000005", "000000000000005")
                        .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(k1))
                        .Doc("000000000000002", "resNFe_v1.01.xsd", ResNFe(k2))
                        .Doc("000000000000003", "procNFe_v4.00.xsd", NFeRecebida(k3))
                        .Doc("000000000000004", "resNFe_v1.01.xsd", ResNFe(k4))
                        .Doc("000000000000005", "resEvento_v1.01.xsd", ResCancelamento(k4))
                        .Resposta()});
  sefaz_.Responder(
      "cte:distDFeInt",
      {teste_sefaz::TDistribuicaoSefaz(138, "000000000000001", "000000000000001")
           .Doc("000000000000001", "procCTe_v4.00.xsd", cte.substr(cte.find("<cteProc")))
           .Resposta()});

  // the screen's steps; a failed one leaves the screen closed for the next
  auto manifesta = [&](TfrmDFe& f) {
    f.PreparaRun = [this](TConsultaDistribuicaoDFe& run) {
      run.Esperar = [](int) {};
      run.IntervaloCiencia = 0;
      run.AposConfigurarNFe = [this](TZUZaNFe& z) {
        teste_sefaz::ApontarEnderecos(sefaz_, z);
        z.Configuracoes().WebServices().SetTentativas(1);
        z.Configuracoes().WebServices().SetIntervaloTentativas(0);
      };
      run.AposConfigurarCTe = [this](IDistribuicaoCTe& c) {
        c.DefinirURLServico(sefaz_.Base() + "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
      };
    };
    ASSERT_TRUE(Espera([&] { return !f.Ocupado(); }, 60000));
    // --- "Iniciar Consulta"
    std::string log;
    TRoteiro consulta;
    consulta.Quando<TfrmConsultaDFe>("consulta", [&](TfrmConsultaDFe& t) {
      operador::Clica(t.btnConsultarDFe);
      EXPECT_TRUE(Espera([&] { return !t.Executando(); }, 120000));
      EXPECT_TRUE(Espera([&] { return !t.Timer1->isActive(); }, 30000));
      log = t.MemoConsulta->toPlainText().toStdString();
      Confere(t, "dfe-consulta");
      operador::Clica(t.btnFechar);
    });
    consulta.Inicia();
    // the button is back once the list's reading has handed its rows over
    ASSERT_TRUE(Espera([&] { return f.btnConsultarDFe->isEnabled(); }, 60000));
    const size_t antesConsulta = msgs_.Exibidas.size();
    operador::Clica(f.btnConsultarDFe);
    EXPECT_TRUE(consulta.Completo())
        << Motivo(consulta) << " mensagens: " << Mensagens(antesConsulta)
        << " janela ativa: " << (f.isActiveWindow() ? "a lista" : "outra");
    // the list read again by itself at the run's end
    ASSERT_TRUE(Espera([&] { return !f.Ocupado(); }, 60000));
    const std::string fim = "PROCESSO CONCLUIDO...\n\n************* END-PROC ************\n";
    ASSERT_GT(log.size(), fim.size()) << log;
    EXPECT_EQ(log.substr(log.size() - fim.size()), fim) << log;
    // both types in the list, the CT-e where the company takes the service
    operador::Clica(f.cbkTipoDocCTe);
    ASSERT_TRUE(f.cbkSomenteTomadorServico->isEnabled());
    operador::Clica(f.cbkSomenteTomadorServico);
    operador::Clica(f.btnAtualizar);
    ASSERT_TRUE(Espera([&] { return !f.Ocupado(); }, 60000));
    QTableView& g = *f.gridPrincipal;
    // each row: its type, key, situation and taker, and the picture of its manifest
    auto linhas = [&] {
      std::string r;
      for (int l = 0; l < g.model()->rowCount(); ++l)
        r += Celula(g, l, "Tipo de DF-e") + "|" + Celula(g, l, "Chave DF-e") + "|" +
             Celula(g, l, "Situação DF-e") + "|" + Celula(g, l, "Tomador Serviço CT-e") + "|" +
             FiguraManifesto(g, l) + "\n";
      return r;
    };
    EXPECT_EQ(linhas(), "NF-e|" + k1 + "|Regular|---|S\nNF-e|" + k2 + "|Regular|---|S\nNF-e|" + k3 +
                            "|Regular|---|S\nNF-e|" + k4 + "|Cancelada|---|S\nCT-e|" + kCTe +
                            "|Regular|SIM|S\n");
    Confere(f, "dfe-lista");
    ASSERT_FALSE(HasFailure());

    // --- "Ciência da Operação" on the first two: accepted, then their XML downloaded
    sefaz_.Responder("envEvento",
                     {teste_recebidos::RetEvento(135, k1), teste_recebidos::RetEvento(135, k2)});
    sefaz_.Responder("distDFeInt",
                     {teste_sefaz::TDistribuicaoSefaz(138, "000000000000000", "000000000000000")
                          .Doc("000000000000000", "procNFe_v4.00.xsd", NFeRecebida(k1))
                          .Resposta(),
                      teste_sefaz::TDistribuicaoSefaz(138, "000000000000000", "000000000000000")
                          .Doc("000000000000000", "procNFe_v4.00.xsd", NFeRecebida(k2))
                          .Resposta()});
    auto clica = [&](int linha) {
      const QModelIndex i = g.model()->index(linha, Coluna(g, "Selecione"));
      g.scrollTo(i);
      QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(i).center());
    };
    clica(0);
    clica(1);
    std::string status;
    TRoteiro ciencia;
    ciencia.Quando<TfrmEnviaEvento>("ciência", [&](TfrmEnviaEvento& t) {
      EXPECT_EQ(t.lblTituloEvento->text(), "Enviando Evento: [ Ciência da Operação ] ");
      operador::Clica(t.btnManifestar);
      EXPECT_TRUE(Espera([&] { return !t.Ocupado(); }, 120000));
      TClientDataSet& w = f.dmDFe()->cdsManifestar;
      for (w.First(); !w.Eof(); w.Next()) status += w.FieldByName("MTF_STATUS").AsString() + "\n";
      Confere(t, "dfe-ciencia");
      operador::Clica(t.btnFechar);
    });
    ciencia.Inicia();
    const size_t m0 = msgs_.Exibidas.size();
    f.CinciadaOperao1->trigger();
    EXPECT_TRUE(ciencia.Completo()) << Motivo(ciencia);
    EXPECT_EQ(status, "sucesso. evento registrado...\nsucesso. evento registrado...\n");
    EXPECT_EQ(Mensagens(m0), kEnvioConcluido);
    ASSERT_TRUE(Espera([&] { return !f.Ocupado(); }, 60000));
    EXPECT_EQ(linhas(), "NF-e|" + k1 + "|Regular|---|C\nNF-e|" + k2 + "|Regular|---|C\nNF-e|" + k3 +
                            "|Regular|---|S\nNF-e|" + k4 + "|Cancelada|---|S\nCT-e|" + kCTe +
                            "|Regular|SIM|S\n");
    Confere(f, "dfe-lista-ciencia");
    ASSERT_FALSE(HasFailure());

    // --- the DANFE of the first and the DACTE, through the print hand-off as PDF
    f.Imprime = [&](bool ehCTe) {
      if (ehCTe) {
        f.Dacte->SetPathPDF((p / "impressos").string());
        f.Dacte->ImprimirDACTePDF(&f.CTeDacte->Conhecimentos()[0].CTe());
      } else {
        f.Danfe->SetPathPDF((p / "impressos").string());
        f.Danfe->ImprimirDANFEPDF(&f.NFeDanfe->NotasFiscais()[0].NFe());
      }
    };
    for (int linha : {0, 4}) {
      const QModelIndex i = g.model()->index(linha, Coluna(g, "Chave DF-e"));
      QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(i).center());
      const size_t m = msgs_.Exibidas.size();
      operador::Clica(f.btnDanfeDacte);
      EXPECT_EQ(Mensagens(m), "") << linha;
    }
    // --- the XML of the marked rows saved to a folder
    fs::create_directories(p / "recebidos");
    f.EscolhePasta = [&] { return (p / "recebidos").string(); };
    clica(0);
    clica(1);
    clica(2);
    clica(4);
    const size_t m1 = msgs_.Exibidas.size();
    operador::Clica(f.btnGravarXMLLocal);
    ASSERT_TRUE(Espera([&] { return !f.Ocupado(); }, 60000));
    EXPECT_EQ(Mensagens(m1),
              "[Arquivo(s) XML gravado com sucesso!\r4 arquivo(s) XML gravado(s) em " +
                  (p / "recebidos").string() + ":\r" + k1 + "-NFe.XML\r" + k2 + "-NFe.XML\r" + k3 +
                  "-NFe.XML\r" + kCTe + "-CTe.XML]");
    ASSERT_FALSE(HasFailure());

    // --- the CT-e disagreement, on the CT-e alone (a refresh clears the marks)
    operador::Clica(f.btnAtualizar);
    ASSERT_TRUE(Espera([&] { return !f.Ocupado(); }, 60000));
    clica(4);
    std::string statusCTe, erroCTe;
    TRoteiro desacordo;
    desacordo.Quando<TfrmEnviaEvento>("desacordo", [&](TfrmEnviaEvento& t) {
      operador::Teclas(t.edtJustificativa, "Carga entregue avariada no destino");
      operador::Clica(t.btnManifestar);
      EXPECT_TRUE(Espera([&] { return !t.Ocupado(); }, 120000));
      TClientDataSet& w = f.dmDFe()->cdsManifestar;
      w.First();
      statusCTe = w.FieldByName("MTF_STATUS").AsString();
      for (t.cdsErro.First(); !t.cdsErro.Eof(); t.cdsErro.Next())
        erroCTe += t.cdsErro.FieldByName("Mesagem").AsString();
      Confere(t, "dfe-desacordo");
      operador::Clica(t.btnFechar);
    });
    desacordo.Inicia();
    // the CT-e event service of the program, at the loopback SEFAZ's address
    const std::vector<std::string> tabelaCTe =
        teste_sefaz::TSefazTeste::TabelaDeServicos(sefaz_.Base(), "ZUZaCTeServicos");
    const auto eventoAntes = NovoEventoCTe;
    NovoEventoCTe = [tabelaCTe] { return NovoEventoCTeZUZa(tabelaCTe); };
    struct TVolta {
      std::function<std::unique_ptr<IEventoCTe>()> antes;
      ~TVolta() { NovoEventoCTe = antes; }
    } volta{eventoAntes};
    sefaz_.Responder("eventoCTe", {TRespostaSefaz::ComCorpo(teste_cte_eventos::RetEventoCTe(
                                      kCTe, 135, "Evento registrado e vinculado a CT-e"))});
    const size_t m2 = msgs_.Exibidas.size();
    f.DesacordoCTe1->trigger();
    EXPECT_TRUE(desacordo.Completo()) << Motivo(desacordo);
    EXPECT_EQ(statusCTe, "sucesso. evento registrado...");
    EXPECT_EQ(erroCTe, "");
    EXPECT_EQ(Mensagens(m2), kEnvioConcluido);
    Confere(f, "dfe-fim");
  };
  TRoteiro dfe;
  dfe.Quando<TfrmDFe>("manifesto do destinatário", [&](TfrmDFe& f) {
    manifesta(f);
    Espera([&] { return !f.Ocupado(); }, 60000);
    operador::Clica(f.btnFechar);
  });
  Menu("manifesto", principal_->acDFeManifesto, dfe);
  ASSERT_FALSE(HasFailure());

  // --- what is stored: the documents, the counters, the XML and the manifest
  const std::string emp = idEmpresa;
  EXPECT_EQ(Valor("select config_nsu_nfe || '|' || config_nsu_cte from configuracao_sistema "
                  "where config_fk_empresa = " +
                  emp),
            "5|1");
  std::vector<std::string> esperado = {k1 + "|R|C", k2 + "|R|C", k3 + "|R|S", k4 + "|C|S",
                                       kCTe + "|R|O"};
  {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm->FDConexao,
                     "select dfe_chave || '|' || dfe_situacao_documento || '|' || "
                     "dfe_situacao_manifesto from dfe_manifesto where dfe_fk_empresa = " +
                         emp + " order by dfe_id",
                     {}, campos, linhas);
    std::vector<std::string> r;
    for (const auto& l : linhas) r.push_back(l[0].AsString());
    EXPECT_EQ(r, esperado);
  }
  EXPECT_EQ(Valor("select count(*) from dfe_eventos"), "3");
  EXPECT_EQ(Valor("select count(*) from dfe_xml"), "4");
  // the files saved are the documents stored; the first distribution asked from NSU zero
  for (const std::string& k : {k1, k3})
    EXPECT_EQ(Ler(p / "recebidos" / (k + "-NFe.XML")),
              Valor("select x.dfexml_arquivo from dfe_xml x join dfe_manifesto d on d.dfe_id = "
                    "x.dfexml_fk_dfe where d.dfe_chave = ?",
                    {TDBValue::Text(k)}))
        << k;
  {
    const auto pedidos = sefaz_.Requisicoes("distDFeInt");
    ASSERT_EQ(pedidos.size(), 3u);  // the batch, then the two downloads by key
    EXPECT_NE(pedidos[0].Corpo.find("<ultNSU>000000000000000</ultNSU>"), std::string::npos);
    EXPECT_NE(pedidos[1].Corpo.find("<chNFe>" + k1 + "</chNFe>"), std::string::npos);
    EXPECT_NE(pedidos[2].Corpo.find("<chNFe>" + k2 + "</chNFe>"), std::string::npos);
  }
  // every XML written: valid; the awareness events we signed: valid and verified
  for (const auto& [nome, esquema] :
       {std::pair<std::string, const char*>{k1 + "-NFe.XML", "procNFe_v4.00.xsd"},
        {k2 + "-NFe.XML", "procNFe_v4.00.xsd"},
        {k3 + "-NFe.XML", "procNFe_v4.00.xsd"},
        {kCTe + "-CTe.XML", "CTe/procCTe_v4.00.xsd"}})
    EXPECT_EQ(Xsd(p / "recebidos" / nome, esquema), "") << nome;
  const auto eventos = sefaz_.Requisicoes("envEvento");
  ASSERT_EQ(eventos.size(), 2u);
  for (size_t i = 0; i < eventos.size(); ++i) {
    const fs::path x = p / ("ciencia-" + std::to_string(i) + ".xml");
    std::ofstream(x) << EnvEvento(eventos[i].Corpo);
    EXPECT_NE(eventos[i].Corpo.find("<tpEvento>210210</tpEvento>"), std::string::npos);
    EXPECT_EQ(Xsd(x, "envConfRecebto_v1.00.xsd"), "");
    EXPECT_EQ(Assinatura(x, "infEvento"), "");
  }
  // the CT-e disagreement we signed
  const auto desacordos = sefaz_.Requisicoes("eventoCTe");
  ASSERT_EQ(desacordos.size(), 1u);
  {
    const std::string& corpo = desacordos[0].Corpo;
    const size_t ini = corpo.find("<eventoCTe");
    const size_t fim = corpo.rfind("</eventoCTe>");
    ASSERT_TRUE(ini != std::string::npos && fim != std::string::npos) << corpo;
    const fs::path x = p / "desacordo.xml";
    std::ofstream(x) << corpo.substr(ini, fim + 12 - ini);
    EXPECT_NE(corpo.find("<tpEvento>610110</tpEvento>"), std::string::npos);
    EXPECT_EQ(Xsd(x, "CTe/eventoCTe_v4.00.xsd"), "");
    EXPECT_EQ(Assinatura(x, "infEvento"), "");
  }
  // the DANFE and the DACTE: their texts and barcodes
  const auto pdfs = Arquivos(p / "impressos", ".pdf");
  ASSERT_EQ(pdfs.size(), 2u) << Listagem(p / "impressos");
  for (const auto& pdf : pdfs) {
    if (pdf.filename().string().find(k1) != std::string::npos)
      ASSERT_NO_FATAL_FAILURE(ConfereDanfe(pdf, k1, {"DANFE", "EMPRESA TESTE LTDA"}));
    else
      ASSERT_NO_FATAL_FAILURE(ConfereDanfe(pdf, kCTe, {"DACTE"}));
  }
}

// --- the second road's service invoice: national standard, Salvador

const std::string kSalvador = "2927408";
// the national key of note 501 (50 digits) and the DPS of RPS 42 (series left empty)
const std::string kChaveNFSe = kSalvador + "22" + kCNPJ + "0000000000501" + "2612000000001" + "7";
const std::string kIdDPS = "DPS" + kSalvador + "2" + kCNPJ + "00000" + "000000000000042";
// the public link of the national tests' services table
const std::string kLinkNFSe = "https://consulta.exemplo/?tpc=1&chave=";

// What the national service makes of the DPS it received: note 501 around it, signed by the
// service.
std::string NFSeDoServico() {
  const std::string id = "NFS" + kChaveNFSe;
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infNFSe Id=\"" + id +
         "\"><xLocEmi>Salvador</xLocEmi><xLocPrestacao>Salvador</xLocPrestacao><nNFSe>501"
         "</nNFSe><cLocIncid>" +
         kSalvador +
         "</cLocIncid><xLocIncid>Salvador</xLocIncid><xTribNac>Elaboracao de programas de "
         "computadores</xTribNac><verAplic>SefinNac 1.0</verAplic><ambGer>2</ambGer><tpEmis>1"
         "</tpEmis><procEmi>1</procEmi><cStat>100</cStat><dhProc>2026-12-16T10:21:00-03:00"
         "</dhProc><nDFSe>987</nDFSe><emit><CNPJ>" +
         kCNPJ +
         "</CNPJ><IM>12345</IM><xNome>Marcenaria Baiana Ltda</xNome><enderNac><xLgr>Avenida Sete "
         "de Setembro</xLgr><nro>120</nro><xBairro>Centro</xBairro><cMun>" +
         kSalvador +
         "</cMun><UF>BA</UF><CEP>40015970</CEP></enderNac></emit><valores><vBC>1200.00</vBC>"
         "<pAliqAplic>5.00</pAliqAplic><vISSQN>60.00</vISSQN><vTotalRet>60.00</vTotalRet><vLiq>"
         "1140.00</vLiq></valores>" +
         teste_estrada::kDPS +
         "</infNFSe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference "
         "URI=\"#" +
         id +
         "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/"
         "xmldsig#enveloped-signature\"/><Transform Algorithm=\"http://www.w3.org/TR/2001/"
         "REC-xml-c14n-20010315\"/></Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/"
         "09/xmldsig#sha1\"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo>"
         "<X509Data><X509Certificate/></X509Data></KeyInfo></Signature></NFSe>";
}

// The text of a PDF and what the QR code of its first page says.
std::pair<std::string, std::string> TextoEQR(const fs::path& pdf, const fs::path& pasta) {
  std::string texto;
  EXPECT_EQ(Roda("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"}, texto), 0);
  std::string qr = Simbolos(pdf, pasta, "qrcode");
  while (!qr.empty() && (qr.back() == '\n' || qr.back() == '\r')) qr.pop_back();
  // the symbol is the last line; what comes before it is the tool's talk on stderr
  return {texto, qr.substr(qr.rfind('\n') + 1)};
}

// The service invoice's road through the main window, national or municipal.
class EstradaNFSe : public Estrada {
 protected:
  // The company's municipal registration and activity (its address moved to `cep`, when one is
  // given, which moves it to that municipality, with its state registration `ie` there), the NFS-e
  // settings (homologation, the last RPS 41, the series `serie`), the service (its code as the
  // municipality lists it) and the taker.
  void CadastrosNFSe(const std::string& cep, const std::string& ie,
                     const std::string& codigoServico = "010501", const std::string& serie = "",
                     const std::vector<std::string>& credenciais = {},
                     const std::string& cnae = "") {
    TRoteiro empresa;
    empresa.Quando<TfrmCadEmpresa>("empresa para a NFS-e", [&](TfrmCadEmpresa& c) {
      ASSERT_GE(c.grid->currentIndex().row(), 0);
      operador::Clica(c.btnAlterar);
      if (!cep.empty()) {
        Digita(c, "edtCEP", cep);
        operador::Clica(c.btnBuscaEndereco);
        EsperaCEP();
        Digita(c, "edtIE", ie);
      }
      Digita(c, "edtIM", "12345");
      if (!cnae.empty()) Digita(c, "edtCnae", cnae);
      ASSERT_TRUE(operador::ClicaAba(c.pgcDados, "Atividade Empresa - Emissão NFS-e"));
      Digita(c.edtCodAtividade, "001");
      Digita(c.edtDescricaoAtividade, "Desenvolvimento de sistemas");
      operador::Clica(c.btnIncluirAtividade);
      GravaEFecha(c, "nfse-empresa");
    });
    Menu("nfse-empresa", principal_->acCadempresa, empresa);
    EXPECT_EQ(Valor("select e.emp_im || '|' || a.empativ_cod_atividade || '|' || "
                    "a.empativ_descricao from empresa e join empresa_atividades a on "
                    "a.empativ_fk_empresa = e.emp_id where e.emp_id = " +
                    idEmpresa),
              "12345|001|Desenvolvimento de sistemas");

    TRoteiro config;
    config.Quando<TfrmConfigSistema>("configuração da NFS-e", [&](TfrmConfigSistema& f) {
      Escolhe(f.cbAmbienteNFSe, "Homologação");
      Digita(f.edtNumRPS, "41");
      if (!serie.empty()) Digita(f.edtSerieRPS, serie);
      // the web-service fields the municipality's provider asks for, on the page's tab
      if (!credenciais.empty()) ASSERT_TRUE(operador::ClicaAba(f.pgcConfiguracao, "NFS-e"));
      for (size_t i = 0; i < credenciais.size(); ++i) {
        if (credenciais[i].empty()) continue;
        ASSERT_TRUE(f.edtWSNFSe.at(i)->isVisible()) << i;
        Digita(f.edtWSNFSe[i], credenciais[i]);
      }
      const size_t antes = msgs_.Exibidas.size();
      operador::Clica(f.btnGravar);
      EXPECT_FALSE(f.isVisible()) << Mensagens(antes);
      Confere(f, "nfse-configuracao");
      if (f.isVisible()) f.reject();
    });
    Menu("nfse-configuracao", principal_->acConfiguracao, config);
    EXPECT_EQ(Valor("select config_ambiente_nfse || '|' || config_num_rps || '|' || "
                    "coalesce(config_serie_nfse, '') from configuracao_sistema where "
                    "config_fk_empresa = " +
                    idEmpresa),
              "H|41|" + serie);

    TRoteiro servico;
    servico.Quando<TfrmCadServico>("serviço", [&](TfrmCadServico& f) {
      operador::Clica(f.btnNovo);
      Digita(f, "edtCodigo", "DEV");
      Digita(f, "edtDescricao", "Desenvolvimento de sistemas sob encomenda");
      Digita(f, "edtValorUnitario", "1200");
      Digita(f, "edtAliqISS", "5");
      Digita(f, "edtCodTributacao", codigoServico);
      GravaEFecha(f, "nfse-servico");
    });
    Menu("nfse-servico", principal_->acCadServicos, servico);
    EXPECT_EQ(Valor("select serv_codigo || '|' || serv_valor_unitario || '|' || serv_iss_aliquota "
                    "|| '|' || serv_cod_tributacao_municipio || '|' || serv_situacao from servico "
                    "where serv_fk_empresa = " +
                    idEmpresa),
              "DEV|1200.00|5.0000|" + codigoServico + "|A");
    ASSERT_NO_FATAL_FAILURE(CadastraDestinatario("", "11444777000161", "40140110", "BA"));
  }

  // "Novo" on the list: the taker, the taxation, the description and the service (on its own
  // tab, or as the one line of a provider that takes a list), withheld by the taker. Its id.
  int64_t ComponhaNota(TfrmNFSe& f, const std::string& provedor, const std::string& municipio) {
    TRoteiro nota;
    nota.Quando<TfrmCadNotaServico>("nota de serviço", [&](TfrmCadNotaServico& e) {
      EXPECT_EQ(e.lblProvedor->text().toStdString(), "Provedor: " + provedor);
      operador::Teclas(e.edtPesquisaDestinatario, "Horizonte");
      Escolhe(e.edtComboDestinatario, "Móveis Horizonte");
      EXPECT_EQ(e.edtRazaoSocial->text().toStdString(), "Móveis Horizonte Comércio Ltda");
      Escolhe(e.edtTributacao, "TRIBUTAÇÃO NO MUNICIPIO");
      EXPECT_EQ(e.edtMuincipioNFSe->currentText().toStdString(), municipio);
      EXPECT_EQ(e.edtAtividade->currentText().toStdString(), "001 - Desenvolvimento de sistemas");
      ASSERT_TRUE(operador::ClicaAba(e.pgcServicos, "Detalhamento Serviço"));
      operador::Teclas(e.memoDetalhamento, "Desenvolvimento do modulo de estoque");
      if (e.ListaDeServicos()) {
        ASSERT_TRUE(operador::ClicaAba(e.pgcServicos, "Lista de Serviço"));
        TRoteiro linha;
        linha.Quando<TfrmServicoNFSe>("linha", [&](TfrmServicoNFSe& l) {
          Escolhe(l.edtServico, "DEV");
          Digita(l.edtQuantidade, "1");
          operador::Clica(l.chkIssDevido);
          Confere(l, "nfse-linha");
          operador::Clica(l.btnOK);
        });
        linha.Inicia();
        operador::Clica(e.btnIncluir);
        EXPECT_TRUE(linha.Completo()) << Motivo(linha);
      } else {
        ASSERT_TRUE(operador::ClicaAba(e.pgcServicos, "Serviço / Impostos"));
        Escolhe(e.edtServico, "Desenvolvimento de sistemas");
        EXPECT_EQ(e.edtValorServico->text().toStdString(), "1.200,00");
        EXPECT_EQ(e.edtValorISS->text().toStdString(), "60,00");
        operador::Clica(e.chkIssDevido);
        EXPECT_TRUE(e.chkIssDevido->isChecked());
      }
      Confere(e, "nfse-nota");
      const size_t antes = msgs_.Exibidas.size();
      operador::Clica(e.btnResumoNFe);
      EXPECT_FALSE(e.isVisible()) << Mensagens(antes);
    });
    nota.Inicia();
    operador::Clica(f.btnNovo);
    EXPECT_TRUE(nota.Completo()) << Motivo(nota);
    const int64_t id = std::stoll(Valor("select coalesce(max(nfs_id), 0) from nfs"));
    EXPECT_GT(id, 0);
    EXPECT_EQ(Valor("select nfs_emitida || '|' || nfs_valor_total_nfs || '|' || nfs_iss_valor || "
                    "'|' || nfs_detalhamento_serv from nfs where nfs_id = ?",
                    {TDBValue::Integer(id)}),
              "0|1200.00|60.00000|Desenvolvimento do modulo de estoque");
    EXPECT_EQ(Valor("select nfserv_valor_total || '|' || nfserv_iss_devido from nfs_servicos "
                    "where nfserv_fk_nfs = ?",
                    {TDBValue::Integer(id)}),
              "1200.00|S");
    return id;
  }

  // The note marked on the list and emitted through the batch screen: its row's status; the
  // row's errors into `erros`.
  std::string MarcaEEmite(TfrmNFSe& f, int64_t id, std::vector<std::string>& erros) {
    EXPECT_TRUE(f.FiltraDados());
    f.Seleciona(id);
    const int linha = f.gridPrincipal->currentRow();
    if (linha < 0 || f.IdAtual() != id) {
      ADD_FAILURE() << "a nota " << id << " não está na lista";
      return "";
    }
    QTest::mouseClick(f.gridPrincipal->viewport(), Qt::LeftButton, {},
                      f.gridPrincipal->visualItemRect(f.gridPrincipal->item(linha, 1)).center());
    EXPECT_EQ(f.Marcadas(), std::vector<int64_t>{id});
    EXPECT_EQ(f.gridPrincipal->item(linha, 7)->text().toStdString(), "1.200,00");
    return teste_estrada::EmiteMarcadas(f, id, erros,
                                        [&](QWidget& e) { Confere(e, "nfse-emissao"); });
  }

  // The note issued, its DANFSe, its cancellation, the DANFSe again, and the list closed.
  void EmiteImprimeCancela(TfrmNFSe& f, int64_t id) {
    std::vector<std::string> erros;
    EXPECT_EQ(MarcaEEmite(f, id, erros), "NFS-E AUTORIZADA");
    for (const std::string& e : erros) ADD_FAILURE() << e;
    f.Seleciona(id);
    EXPECT_EQ(f.SituacaoAtual(), "1");
    Confere(f, "nfse-lista");
    if (HasFailure()) return;
    ImprimeCancelaImprime(f, id);
    operador::Clica(f.btnFechar);
  }

  // The DANFSe, the cancellation from the list, the DANFSe again.
  void ImprimeCancelaImprime(TfrmNFSe& f, int64_t id) {
    QAction* danfse = f.PopImprimir->findChild<QAction*>("NotaFiscal1");
    ASSERT_NE(danfse, nullptr);
    f.Seleciona(id);
    size_t m = msgs_.Exibidas.size();
    danfse->trigger();
    EXPECT_EQ(Mensagens(m), "");
    teste_nfse_telas::CancelaPelaLista(f, msgs_, [&](TfrmCancelamentoNFSe& k) {
      operador::Clica(k.rbCodigo[0]);
      // a provider that takes no reason says so instead of a box that drops what is typed
      if (k.gbJustificativa->isVisible())
        operador::Teclas(k.edtJustificativa, "Servico cobrado em duplicidade");
      else
        EXPECT_NE(k.lblSemJustificativa->text().toStdString().find("não recebe justificativa"),
                  std::string::npos);
      // the note's protocol and series said, also where the municipality gives none
      const std::string dados = k.lblDados->text().toStdString();
      const std::string protocolo = Valor(
          "select coalesce(nfs_protocolo, '') from nfs where nfs_id = ?", {TDBValue::Integer(id)});
      const std::string serie = Valor("select coalesce(nfs_serie, '') from nfs where nfs_id = ?",
                                      {TDBValue::Integer(id)});
      EXPECT_NE(
          dados.find("Protocolo: " + (protocolo.empty() ? "— (emissão sem protocolo)" : protocolo)),
          std::string::npos)
          << dados;
      EXPECT_NE(dados.find("Série NFS-e: " +
                           (serie.empty() ? "— (a prefeitura não numera por série)" : serie)),
                std::string::npos)
          << dados;
      Confere(k, "nfse-cancelamento");
      operador::Clica(k.btnEmitir);
    });
    f.Seleciona(id);
    EXPECT_EQ(f.SituacaoAtual(), "2");
    m = msgs_.Exibidas.size();
    danfse->trigger();
    EXPECT_EQ(Mensagens(m), "");
    Confere(f, "nfse-cancelada");
  }
};

TEST_F(EstradaNFSe, ServiceInvoiceFromTheServiceRegisterToItsCancellation) {
  const fs::path p = pasta_.Folder();
  ASSERT_NO_FATAL_FAILURE(Instala());
  ASSERT_NO_FATAL_FAILURE(Configura("BA", "0"));
  teste_estrada::TServicoNacional nacional;
  nacional.Tabela(kSalvador, "Salvador", "BA");
  ASSERT_NO_FATAL_FAILURE(CadastrosNFSe("", ""));
  ASSERT_FALSE(HasFailure());

  // the DANFSe of the program, printed to PDF files instead of the printer
  teste_estrada::TDANFSeEmArquivo danfses((p / "danfse").string());
  nacional.Autoriza(kIdDPS, kChaveNFSe, NFSeDoServico(), "2026-12-16T10:21:00-03:00");
  nacional.RegistraEventos("2026-12-17T08:09:10-03:00");

  int64_t id = 0;
  TRoteiro lista;
  lista.Quando<TfrmNFSe>("NFS-e", [&](TfrmNFSe& f) {
    id = ComponhaNota(f, "PadraoNacional", "Salvador");
    ASSERT_GT(id, 0);
    // the calendar of "De" opens in Portuguese
    {
      // a click on its arrow, at the right end of the box
      QTest::mouseClick(f.edtDe, Qt::LeftButton, {},
                        QPoint(f.edtDe->width() - 6, f.edtDe->height() / 2));
      QCalendarWidget* c = f.edtDe->calendarWidget();
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(Espera([&] { return c->isVisible(); }, 5000));
      auto* mes = c->findChild<QToolButton*>("qt_calendar_monthbutton");
      ASSERT_NE(mes, nullptr);
      EXPECT_EQ(mes->text().toStdString(), QLocale(QLocale::Portuguese, QLocale::Brazil)
                                               .standaloneMonthName(f.edtDe->date().month())
                                               .toStdString());
      EXPECT_EQ(c->locale().name().toStdString(), "pt_BR");
      QTest::keyClick(c->window(), Qt::Key_Escape);
    }
    EmiteImprimeCancela(f, id);
  });
  Menu("nfse", principal_->acNFSe, lista);
  ASSERT_FALSE(HasFailure());

  // --- what is stored: the note issued and cancelled, the RPS counter
  EXPECT_EQ(Valor("select nfs_emitida || '|' || nfs_numero || '|' || nfs_rps || '|' || "
                  "nfs_ambiente || '|' || nfs_data_cancelamento from nfs where nfs_id = ?",
                  {TDBValue::Integer(id)}),
            "2|501|42|H|2026-12-17 08:09:10.0000");
  EXPECT_EQ(Valor("select config_num_rps from configuracao_sistema where config_fk_empresa = " +
                  idEmpresa),
            "42");

  // the DPS we sent: valid, signed, the service withheld by the taker
  const auto emitidas = nacional.Pedidos("nacional-emitir");
  ASSERT_EQ(emitidas.size(), 1u);
  const std::string& dps = emitidas[0].Documento;
  std::ofstream(p / "dps.xml", std::ios::binary) << dps;
  EXPECT_EQ(Xsd(p / "dps.xml", "NFSe/nacional_v1.00/DPS_v1.00.xsd"), "");
  EXPECT_EQ(Assinatura(p / "dps.xml", "infDPS"), "");
  for (const std::string& t :
       {"<infDPS Id=\"" + kIdDPS + "\"", std::string("<nDPS>42</nDPS>"),
        "<cLocEmi>" + kSalvador + "</cLocEmi>", "<prest><CNPJ>" + kCNPJ + "</CNPJ><IM>12345</IM>",
        std::string("<toma><CNPJ>99999999000191</CNPJ>"),
        std::string("<cTribNac>010501</cTribNac>"), std::string("<cTribMun>001</cTribMun>"),
        std::string("<xDescServ>Desenvolvimento do modulo de estoque</xDescServ>"),
        std::string("<vServ>1200.00</vServ>"), std::string("<tpRetISSQN>2</tpRetISSQN>")})
    EXPECT_NE(dps.find(t), std::string::npos) << t << "\n" << dps;
  // the note the service returned, stored as it came: valid, our DPS inside it
  const std::string xmlNota =
      Valor("select nfs_xml_nota from nfs where nfs_id = ?", {TDBValue::Integer(id)});
  std::ofstream(p / "nfse.xml", std::ios::binary) << xmlNota;
  EXPECT_EQ(Xsd(p / "nfse.xml", "NFSe/nacional_v1.00/NFSe_v1.00.xsd"), "");
  EXPECT_EQ(Assinatura(p / "nfse.xml", "infDPS"), "");
  EXPECT_NE(xmlNota.find("<nNFSe>501</nNFSe>"), std::string::npos) << xmlNota;
  // the cancellation event we sent
  const auto eventos = nacional.Pedidos("nacional-evento");
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_EQ(eventos[0].Caminho, "/nacional/nfse/" + kChaveNFSe + "/eventos");
  std::ofstream(p / "evento.xml", std::ios::binary) << eventos[0].Documento;
  EXPECT_EQ(Xsd(p / "evento.xml", "NFSe/nacional_v1.00/pedRegEvento_v1.00.xsd"), "");
  EXPECT_EQ(Assinatura(p / "evento.xml", "infPedReg"), "");
  for (const std::string& t :
       {"<chNFSe>" + kChaveNFSe + "</chNFSe>", std::string("<cMotivo>1</cMotivo>"),
        std::string("<xMotivo>Servico cobrado em duplicidade</xMotivo>")})
    EXPECT_NE(eventos[0].Documento.find(t), std::string::npos) << t;

  // the two DANFSe: before and after the cancellation, their QR code the note's public link
  const std::vector<std::string> pdfs = danfses.Impressos();
  ASSERT_EQ(pdfs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto [texto, qr] = TextoEQR(pdfs[i], p);
    EXPECT_NE(texto.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Marcenaria Baiana Ltda"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("CANCELADA") != std::string::npos, i == 1) << texto;
    EXPECT_EQ(qr, kLinkNFSe + kChaveNFSe);
    // the withheld ISS as the national system stated it: base, rate, ISS, withheld ISS, net
    // value, the withholding in words, where the ISS is due and the provider's municipality
    std::string t;
    for (char c : texto)
      if (c != ' ' || t.empty() || t.back() != ' ') t += c;  // one blank for a run
    for (const char* esperado :
         {" 1.200,00 0,00 1.200,00 5,00 60,00", "Retido na Fonte 60,00 0,00 0,00 1.140,00",
          "Salvador / BA", "MUNICÍPIO: Salvador UF: BA"})
      EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
  }
}

// --- the third road: a service invoice in a municipality of each provider family

// A municipality of a provider family. Its loopback service answers from the files of
// testdata/terceira/<Nome>/: "<service>.<call>.xml" the reply in the request's envelope,
// "<service>.<call>.env.xml" the whole body. Each family's first emission is refused (the ABRASF
// ones' refusal checked by the query by RPS, which holds none); the second becomes note 501
// (verification code "CV501"), cancelled at 2026-12-17 08:09:10.
struct TCidadeNFSe {
  std::string Nome, Codigo, Municipio, UF, CEP, Logradouro, Bairro, IE;
  std::string Provedor, Versao, Caminho;
  std::string CodigoServico;        // the service's code as the municipality lists it
  std::vector<std::string> Recusa;  // the errors the refusal leaves on the note's row
  // the emission's message element, its schema under Schemas/ (empty: the layout has none here)
  // and the element its signature references (empty: not signed)
  std::string Mensagem, Esquema, Assinado;
  bool CertificadoCliente;  // whether the provider's calls carry the client certificate
  // the moment the municipality's reply gives the cancellation (empty: it gives none)
  std::string Cancelamento;
  // what the NFS-e page of the configuration asks for the provider, in the order of its fields
  // (user, password, ...; empty: not asked)
  std::vector<std::string> Credenciais;
  // the company's CNAE, typed into its register (empty: none), which the DANFSe prints although
  // the municipality's note does not carry it
  std::string Cnae = "";
};

std::ostream& operator<<(std::ostream& o, const TCidadeNFSe& c) { return o << c.Nome; }

// An error of the service as the batch screen lists it.
std::string ErroDoServico(const std::string& codigo, const std::string& mensagem) {
  return "Código  : " + codigo + "\r\nMensagem: " + mensagem + "\r\nCorreção: \r\n---------";
}

const TCidadeNFSe kCidadesNFSe[] = {
    // ABRASF 1.x, the batch received and then queried
    {"Ginfes",
     "3518800",
     "Guarulhos",
     "SP",
     "07010000",
     "Rua Dom Pedro II",
     "Centro",
     "110042490114",
     "Ginfes",
     "1.00",
     "/ginfes",
     "01.05",
     {ErroDoServico("E160", "Arquivo em desacordo com o XML Schema.")},
     "EnviarLoteRpsEnvio",
     "NFSe/Ginfes/1.00/servico_enviar_lote_rps_envio_v03.xsd",
     "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd:LoteRps",
     true,
     "2026-12-17T08:09:10",
     {},
     "6201501"},
    // ABRASF 2.x
    {"Betha",
     "2917607",
     "Jaguaquara",
     "BA",
     "45345000",
     "Rua Rui Barbosa",
     "Centro",
     "12345663",
     "Betha",
     "2.02",
     "/betha",
     "01.05",
     {ErroDoServico("E1", "Erro de teste."),
      ErroDoServico("X202", "Lista de NFSe não encontrada! (ListaNfse)")},
     "EnviarLoteRpsSincronoEnvio",
     "NFSe/Betha/2.02/nfse_v202.xsd",
     "http://www.betha.com.br/e-nota-contribuinte-ws:InfDeclaracaoPrestacaoServico,"
     "http://www.betha.com.br/e-nota-contribuinte-ws:LoteRps",
     false,
     "2026-12-17T08:09:10",
     {},
     "6201501"},
    // a session opened and closed around each batch
    {"EL",
     "2933307",
     "Vitória da Conquista",
     "BA",
     "45020000",
     "Rua Francisco Santos",
     "Centro",
     "12345663",
     "EL",
     "1.00",
     "/el",
     "01.05",
     {ErroDoServico("", "Erro de teste.")},
     "LoteRps",
     "",
     "",
     false,
     "2026-12-16T10:21:00",
     {"", "S3nh@-EL&1"}},
    // signature strings
    {"ISSSaoPaulo",
     "3550308",
     "São Paulo",
     "SP",
     "01310100",
     "Avenida Paulista",
     "Bela Vista",
     "110042490114",
     "ISSSaoPaulo",
     "1.00",
     "/sp",
     "02800",
     {ErroDoServico("1206", "Erro de teste.")},
     "PedidoEnvioLoteRPS",
     "NFSe/ISSSaoPaulo/1.00/PedidoEnvioLoteRPS_v01.xsd",
     "PedidoEnvioLoteRPS",
     true,
     "",
     {}},
    // a multipart upload of its own layout
    {"IPM",
     "4101408",
     "Apucarana",
     "PR",
     "86800000",
     "Rua Ponta Grossa",
     "Centro",
     "1234567850",
     "IPM",
     "1.01",
     "/ipm/upload",
     "0105",
     {ErroDoServico("00035", "Erro de teste.")},
     "nfse",
     "",
     "",
     false,
     "",
     {"11222333000181", "S3nh@-IPM<2>"}},
};

fs::path PastaTerceira(const TCidadeNFSe& c) {
  return fs::path(TESSALY_SOURCE_DIR) / "programs/tessalynfe/testdata/terceira" / c.Nome;
}

// The message `elemento` a request carries (escaped, in CDATA or as it is), with its own
// namespace declarations; empty when it carries none.
std::string MensagemDoPedido(std::string corpo, const std::string& elemento) {
  if (corpo.find("&lt;") != std::string::npos) {
    std::string t;
    for (size_t i = 0; i < corpo.size();) {
      static const std::pair<const char*, char> kEntidades[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
      bool feito = false;
      for (const auto& [e, c] : kEntidades)
        if (corpo.compare(i, std::strlen(e), e) == 0) {
          t += c;
          i += std::strlen(e);
          feito = true;
          break;
        }
      if (!feito) t += corpo[i++];
    }
    corpo = t;
  }
  const std::regex abre("<([A-Za-z0-9_.-]+:)?" + elemento + "[ >]");
  std::smatch m;
  if (!std::regex_search(corpo, m, abre)) return "";
  const std::string fecha = "</" + m[1].str() + elemento + ">";
  const size_t ini = static_cast<size_t>(m.position(0));
  const size_t fim = corpo.find(fecha, ini);
  return fim == std::string::npos ? "" : corpo.substr(ini, fim + fecha.size() - ini);
}

// The services the loopback service was asked for, in order (what a failed step had reached).
std::string Recebidos(const teste_estrada::TServicoMunicipal& s) {
  std::string t = "pedidos:";
  for (const auto& p : s.Pedidos()) t += " " + p.Servico;
  return t;
}

class TerceiraEstrada : public EstradaNFSe, public ::testing::WithParamInterface<TCidadeNFSe> {};

TEST_P(TerceiraEstrada, ServiceInvoiceInAMunicipalityOfTheProvider) {
  const TCidadeNFSe& c = GetParam();
  const fs::path p = pasta_.Folder();
  cep_.Enderecos[c.CEP] = {{c.CEP, "Rua", c.Logradouro, "", c.Bairro, c.Municipio, c.UF, c.Codigo}};
  ASSERT_NO_FATAL_FAILURE(Instala());
  ASSERT_NO_FATAL_FAILURE(Configura("BA", "0"));
  teste_estrada::TServicoMunicipal servico(c.CertificadoCliente);
  servico.Tabela(c.Codigo, c.Municipio, c.UF, c.Provedor, c.Versao, c.Caminho);
  // the provider's answers, by service and call
  std::map<std::string, std::vector<std::pair<std::string, bool>>> respostas;
  for (const auto& e : fs::directory_iterator(PastaTerceira(c))) {
    const std::string n = e.path().filename().string();
    if (n.rfind("pedido-", 0) == 0 || n[0] == '.') continue;
    const size_t ponto = n.find('.');
    respostas[n.substr(0, ponto)].emplace_back(n, n.find(".env.xml") != std::string::npos);
  }
  for (auto& [nome, lista] : respostas) {
    std::sort(lista.begin(), lista.end());
    std::vector<std::string> textos;
    for (const auto& [arquivo, envelope] : lista) {
      (void)envelope;
      textos.push_back(teste_rede::LerArquivo((PastaTerceira(c) / arquivo).string()));
    }
    servico.Responde(nome, textos, lista.front().second);
  }
  ASSERT_NO_FATAL_FAILURE(CadastrosNFSe(c.CEP, c.IE, c.CodigoServico, "1", c.Credenciais, c.Cnae));
  EXPECT_EQ(Valor("select m.mi_codigo from empresa e join municipios_ibge m on m.mi_id = "
                  "e.emp_fk_municipio where e.emp_id = " +
                  idEmpresa),
            c.Codigo);
  ASSERT_FALSE(HasFailure());

  teste_estrada::TDANFSeEmArquivo danfses((p / "danfse").string());
  int64_t id = 0;
  TRoteiro lista;
  lista.Quando<TfrmNFSe>("NFS-e", [&](TfrmNFSe& f) {
    id = ComponhaNota(f, c.Provedor, c.Municipio);
    ASSERT_GT(id, 0);
    // refused: the note stays to be sent, the service's error on its row
    std::vector<std::string> erros;
    EXPECT_EQ(MarcaEEmite(f, id, erros), "ERRO");
    EXPECT_EQ(erros, c.Recusa) << Recebidos(servico);
    f.Seleciona(id);
    EXPECT_EQ(f.SituacaoAtual(), "0");
    EXPECT_EQ(Valor("select nfs_emitida || '|' || coalesce(nfs_numero, '') from nfs where "
                    "nfs_id = ?",
                    {TDBValue::Integer(id)}),
              "0|");
    Confere(f, "nfse-recusada");
    ASSERT_FALSE(HasFailure());
    // sent again: issued
    EmiteImprimeCancela(f, id);
  });
  Menu("nfse", principal_->acNFSe, lista);
  ASSERT_FALSE(HasFailure());

  // stored: issued with its number, verification code and note, then cancelled at the moment
  // the municipality gave
  EXPECT_EQ(Valor("select nfs_emitida || '|' || nfs_numero || '|' || nfs_codigo_verificacao || "
                  "'|' || nfs_rps || '|' || nfs_ambiente from nfs where nfs_id = ?",
                  {TDBValue::Integer(id)}),
            "2|501|CV501|42|H");
  const std::string cancelamento =
      Valor("select nfs_data_cancelamento from nfs where nfs_id = ?", {TDBValue::Integer(id)});
  if (c.Cancelamento.empty())
    EXPECT_NE(cancelamento, "");
  else
    EXPECT_EQ(cancelamento, c.Cancelamento);
  EXPECT_NE(
      Valor("select nfs_xml_nota from nfs where nfs_id = ?", {TDBValue::Integer(id)}).find("501"),
      std::string::npos);

  // every request as the provider's golden one for this note; the emission valid and signed
  const auto pedidos = servico.Pedidos();
  ASSERT_FALSE(pedidos.empty());
  for (size_t k = 0; k < pedidos.size(); ++k) {
    SCOPED_TRACE(pedidos[k].Servico);
    char nome[16];
    std::snprintf(nome, sizeof nome, "%02zu", k + 1);
    EXPECT_EQ(teste_estrada::ConfereGolden(
                  pedidos[k], (PastaTerceira(c) /
                               ("pedido-" + std::string(nome) + "-" + pedidos[k].Servico + ".txt"))
                                  .string()),
              "");
    const std::string m = MensagemDoPedido(pedidos[k].Corpo, c.Mensagem);
    if (m.empty()) continue;
    if (!c.Esquema.empty()) EXPECT_EQ(teste_estrada::ValidaEsquema(m, c.Esquema), "");
    if (!c.Assinado.empty()) EXPECT_EQ(teste_estrada::VerificaAssinatura(m, c.Assinado), "");
  }

  // the two DANFSe: before and after the cancellation
  const std::vector<std::string> pdfs = danfses.Impressos();
  ASSERT_EQ(pdfs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::string texto;
    EXPECT_EQ(Roda("pdftotext", {"-layout", QString::fromStdString(pdfs[i]), "-"}, texto), 0);
    EXPECT_NE(texto.find("Marcenaria Baiana Ltda"), std::string::npos) << texto;
    EXPECT_NE(texto.find("501"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("CANCELADA") != std::string::npos, i == 1) << texto;
    if (c.Cnae.empty()) continue;
    // the ABRASF note as the operator reads it: the rate in percent, where the ISS is due (the
    // note's own municipality: it states none), the numbers unpadded, the moment of emission,
    // the company's CNAE, and without a QR code the verification code instead of an empty box
    std::string t;
    for (char ch : texto)
      if (ch != ' ' || t.empty() || t.back() != ' ') t += ch;  // one blank for a run
    EXPECT_TRUE(std::regex_search(t, std::regex("(^|[ \\n])5,00([ \\n]|$)"))) << t;
    EXPECT_FALSE(std::regex_search(t, std::regex("(^|[ \\n])0,05([ \\n]|$)"))) << t;
    EXPECT_NE(t.find(c.Municipio + " / " + c.UF), std::string::npos) << t;
    EXPECT_EQ(t.find("SEM INCIDENCIA"), std::string::npos) << t;
    EXPECT_EQ(t.find("0000."), std::string::npos) << t;
    EXPECT_NE(t.find("RPS Nº 42 "), std::string::npos) << t;
    EXPECT_NE(t.find("16/12/2026 10:21:00"), std::string::npos) << t;
    EXPECT_NE(t.find("CNAE: " + c.Cnae), std::string::npos) << t;
    EXPECT_EQ(t.find("autenticidade pelo"), std::string::npos) << t;
    EXPECT_NE(t.find("verificação"), std::string::npos) << t;
    // and no picture drawn at all: pdfimages lists its two title lines only
    std::string imagens;
    EXPECT_EQ(Roda("pdfimages", {"-list", QString::fromStdString(pdfs[i])}, imagens), 0);
    EXPECT_EQ(std::count(imagens.begin(), imagens.end(), '\n'), 2) << imagens;
  }
}

INSTANTIATE_TEST_SUITE_P(Familias, TerceiraEstrada, ::testing::ValuesIn(kCidadesNFSe),
                         [](const auto& i) { return i.param.Nome; });

}  // namespace
