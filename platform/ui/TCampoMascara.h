#pragma once
// Masked edits (CNPJ, CPF, CEP, telephone, CFOP, dates) as an operator expects them: a click
// anywhere past what was typed puts the cursor at the first position still to fill, so digits
// typed next land in the mask instead of falling off its end. A click inside the typed part
// keeps its place (the operator is correcting a digit), and Tab already starts at the first
// blank.

class QLineEdit;
class QString;

// Sets the edit's input mask (Qt's syntax, "99999-999;_") and the click rule above.
void DefineMascara(QLineEdit* e, const QString& mascara);
// The position a click past the typed text goes to: the first one to fill after the last typed
// character (0 when nothing was typed).
int PrimeiraPosicaoLivre(const QLineEdit* e);
