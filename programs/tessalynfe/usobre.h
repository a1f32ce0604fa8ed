#pragma once
// TfrmSobre: the About box: its title, the developer's logo, the program version, web address
// and telephone (installation settings "sobreLogotipo", default "tessaly_nfe.png" beside the
// program, else a drawn emblem; "sobreEnderecoWeb" and "sobreTelefone", empty by default);
// clicking the logo or the address opens the address in the browser.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace tessalynfe {

class TfrmSobre : public QDialog {
 public:
  explicit TfrmSobre(QWidget* parent = nullptr);
  QLabel* lblTitulo = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* lblVersao = nullptr;
  QLabel* lblSite = nullptr;
  QLabel* lblTelefone = nullptr;
  QPushButton* btnOK = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::string site_;
};

}  // namespace tessalynfe
