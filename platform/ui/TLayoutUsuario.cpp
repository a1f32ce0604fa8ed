/*
 * Stores small choices and grid layouts in INI files, opening the file anew on each call.
 * SalvaGrade and CarregaGrade share the "Colunas" section, where the header text is the key, so a
 * column whose title changes no longer finds its entry.
 */
#include "platform/ui/TLayoutUsuario.h"

#include <QHeaderView>
#include <QTableView>
#include <filesystem>

#include "platform/IniFile.h"

namespace {
std::string Pasta(const std::string& p) {
  // An empty folder stays empty, giving the relative "usr.ini" and not "/usr.ini".
  if (p.empty() || p.back() == '/') return p;
  return p + "/";
}
std::string Titulo(const QTableView& g, int col) {
  return g.model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}
}  // namespace

std::string TLayoutUsuario::ArquivoUsrIni(const std::string& pastaPrograma) {
  return Pasta(pastaPrograma) + "usr.ini";
}

std::string TLayoutUsuario::PastaConfTela(const std::string& pastaPrograma) {
  std::string p = Pasta(pastaPrograma) + "conf_tela/";
  std::error_code ec;
  // The error code keeps this call from throwing when the folder cannot be created; the path is
  // returned either way.
  std::filesystem::create_directories(p, ec);
  return p;
}

bool TLayoutUsuario::LeBool(const std::string& arquivo, const std::string& secao,
                            const std::string& chave, bool padrao) {
  return TIniFile(arquivo).ReadBool(secao, chave, padrao);
}

void TLayoutUsuario::EscreveBool(const std::string& arquivo, const std::string& secao,
                                 const std::string& chave, bool valor) {
  TIniFile ini(arquivo);
  ini.WriteBool(secao, chave, valor);
  ini.UpdateFile();
}

void TLayoutUsuario::SalvaGrade(const QTableView& grade, const std::string& arquivo) {
  if (!grade.model()) return;
  TIniFile ini(arquivo);
  // Cleared first, so columns the grid no longer has leave no entry behind.
  ini.EraseSection("Colunas");
  const QHeaderView* h = grade.horizontalHeader();
  // A column shown third and 120 pixels wide is stored as "2,120".
  for (int c = 0; c < grade.model()->columnCount(); ++c)
    ini.WriteString("Colunas", Titulo(grade, c),
                    std::to_string(h->visualIndex(c)) + "," + std::to_string(h->sectionSize(c)));
  ini.UpdateFile();
}

void TLayoutUsuario::CarregaGrade(QTableView& grade, const std::string& arquivo) {
  if (!grade.model() || !std::filesystem::exists(arquivo)) return;
  TIniFile ini(arquivo);
  QHeaderView* h = grade.horizontalHeader();
  for (int c = 0; c < grade.model()->columnCount(); ++c) {
    std::string v = ini.ReadString("Colunas", Titulo(grade, c), "");
    size_t virg = v.find(',');
    if (virg == std::string::npos) continue;
    bool okPos = false, okLarg = false;
    int pos = QString::fromStdString(v.substr(0, virg)).toInt(&okPos);
    int larg = QString::fromStdString(v.substr(virg + 1)).toInt(&okLarg);
    // Width and position are checked apart, so one bad number does not discard the other. A hidden
    // column was saved with width 0 and is skipped here.
    if (okLarg && larg > 0) h->resizeSection(c, larg);
    // moveSection takes visual positions, and earlier moves may have shifted this column, so its
    // place is read again each time.
    if (okPos && pos >= 0 && pos < h->count()) h->moveSection(h->visualIndex(c), pos);
  }
}
