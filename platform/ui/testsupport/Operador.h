#pragma once
// Test helpers: the operator's hands. Text goes in key by key (QTest::keyClicks) into the real
// widget, a choice is made with the mouse in the combo's open list, and a field is left with the
// Tab key, so that masks, validators, focus handlers and "exit" events run as they run for a
// person. The widget's window must be shown and active for focus to move (ExibeAtiva).

#include <QString>

class QAbstractButton;
class QAbstractSpinBox;
class QAction;
class QMenu;
class QPoint;
class QComboBox;
class QDate;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace operador {

// Shows the window of `w` and waits until it is the active window (focus moves only there).
bool ExibeAtiva(QWidget* w);
// Enters the edit as with Tab (its text selected), types `texto` key by key over it and, when
// `sai`, leaves it with Tab.
void Digita(QLineEdit* e, const QString& texto, bool sai = true);
// Enters the number box as with Tab (its text selected), types `texto` over it and leaves it
// with Tab.
void Digita(QAbstractSpinBox* e, const QString& texto);
// Enters the date edit as with Tab and types the date's digits part after part (the edit moves
// to the next part as one is full), then leaves it with Tab. True when the edit shows `d`.
bool DigitaData(QDateEdit* e, const QDate& d);
// Types `texto` key by key where the focus goes to `w` (a memo, say), adding to what it holds;
// a letter with no key of its own ("ã") comes as its text only.
void Teclas(QWidget* w, const QString& texto);
// Replaces what `w` (a memo) holds as the operator does: Ctrl+A, Delete, then the keys of `texto`.
void Reescreve(QWidget* w, const QString& texto);
// Clicks the tab of that title. False when the widget has none, or the click did not show it.
bool ClicaAba(QTabWidget* t, const QString& titulo);
// Clicks, from the outermost, the tabs of the pages that hold `w`, as the operator goes to a
// field on another page. False when a click did not show its page.
bool MostraAba(QWidget* w);
// Opens the combo's list with a click and clicks the first entry whose text starts with `texto`
// (or, failing that, contains it). False when no entry matches (the list is closed again) or
// the click did not choose it.
bool EscolheComMouse(QComboBox* c, const QString& texto);
// A left click in the middle of the button (on the box of a check box or radio button).
void Clica(QAbstractButton* b);
// The right button at `ponto` of `w` (the context menu's request), then a click on `acao` of the
// `menu` that opened. False when the menu did not open.
bool EscolheNoMenuDeContexto(QWidget* w, const QPoint& ponto, QMenu* menu, QAction* acao);
// A left click near the right-hand end of the edit (the empty part of a masked field).
void ClicaNaDireita(QLineEdit* e);
// One key pressed and released on the widget that has the focus (or on `w` when given).
void Tecla(int tecla, QWidget* w = nullptr);

}  // namespace operador
