#pragma once
// TRotuloResumido: a one-line label for texts of any length (a provider's long refusal in a
// form's footer). It draws as much of its text as its width allows, ending in "…" where it cuts,
// its line breaks as blanks; text() is the whole text (give it as the tool tip too).
// It never asks its window for the width of the whole text, so a long text cannot widen the
// form past the screen.

#include <QLabel>

class TRotuloResumido : public QLabel {
 public:
  explicit TRotuloResumido(QWidget* parent = nullptr);

  // The text as drawn at the label's present width.
  QString Visivel() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
};
