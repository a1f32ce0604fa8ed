#include "platform/ui/TTraducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CarregaTraducoesQt() {
  static bool carregada = false;
  if (carregada || !QCoreApplication::instance()) return carregada;
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
  // the application owns the translator: it goes with it
  auto* base = new QTranslator(QCoreApplication::instance());
  if (!base->load(ptBR, "qtbase", "_", pasta) || !QCoreApplication::installTranslator(base)) {
    delete base;
    return false;
  }
  carregada = true;
  return true;
}
