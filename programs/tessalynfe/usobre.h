#pragma once
// TfrmSobre: the About box: the program version, the developer's logo, web address and
// telephone (installation settings "sobreEnderecoWeb" and "sobreTelefone", empty by default);
// clicking the address opens it in the browser.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmSobre : public QDialog {
 public:
  explicit TfrmSobre(QWidget* parent = nullptr);
  QLabel* lblVersao = nullptr;
  QLabel* lblSite = nullptr;
  QLabel* lblTelefone = nullptr;
  QPushButton* btnOK = nullptr;
};
