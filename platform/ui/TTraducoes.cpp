#include "platform/ui/TTraducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace {

// LC_ALL as the machine had it before PreparaLocalidadeBrasileira, to be given back.
struct TAmbienteAnterior {
  bool Preparado = false, Definido = false;
  QByteArray Valor;
} anterior;

// What Qt's translation of this Qt version lacks: the file chooser's kinds of entry ("Folder",
// "%1 File") come from a context it does not carry yet. Asked before Qt's own (installed after
// it); anything else it leaves to that one.
class TTraducoesComplementares : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char* /*desambiguacao*/,
                    int /*n*/) const override {
    if (!contexto || !texto || qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* en;
      const char* pt;
    } kTabela[] = {{"Folder", "Pasta"},  {"File Folder", "Pasta de arquivos"},
                   {"File", "Arquivo"},  {"%1 File", "Arquivo %1"},
                   {"Drive", "Unidade"}, {"Shortcut", "Atalho"},
                   {"Alias", "Apelido"}, {"Unknown", "Desconhecido"}};
    for (const auto& t : kTabela)
      if (qstrcmp(texto, t.en) == 0) return QString::fromUtf8(t.pt);
    return {};
  }
};

}  // namespace

void PreparaLocalidadeBrasileira() {
  if (anterior.Preparado) return;
  anterior.Preparado = true;
  anterior.Definido = qEnvironmentVariableIsSet("LC_ALL");
  anterior.Valor = qgetenv("LC_ALL");
  qputenv("LC_ALL", "pt_BR.UTF-8");
}

bool CarregaTraducoesQt() {
  static bool carregada = false, localidade = false;
  if (!QCoreApplication::instance()) return carregada;
  if (!localidade) {
    localidade = true;
    (void)QLocale::system();  // read while the environment says pt_BR; Qt keeps it
    if (anterior.Preparado) {
      if (anterior.Definido)
        qputenv("LC_ALL", anterior.Valor);
      else
        qunsetenv("LC_ALL");
    }
    // the application object took the machine's C locale; numbers keep their dot
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  }
  if (carregada) return carregada;
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
  // the application owns the translator: it goes with it
  auto* base = new QTranslator(QCoreApplication::instance());
  if (!base->load(ptBR, "qtbase", "_", pasta) || !QCoreApplication::installTranslator(base)) {
    delete base;
    return false;
  }
  // what it lacks, asked first
  QCoreApplication::installTranslator(new TTraducoesComplementares(QCoreApplication::instance()));
  carregada = true;
  return true;
}
