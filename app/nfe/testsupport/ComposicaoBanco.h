#pragma once
// Test helper for the composition screens: the registers a composition needs on top of the test
// database (the sale operation active with its CFOP 5.102 and tax codes, the product at 12.50,
// the recipient active in São Paulo, keys past the rows inserted by hand), and the operator's
// gestures on combo boxes and edits.

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "app/nfe/testsupport/NFeBanco.h"

void CadastrosComposicao(TNFeBanco& b);
// Selects the item of `chave` as the operator does (the binding writes on activation).
void Escolhe(QComboBox* c, const std::string& chave);
// Types the text and leaves the edit.
void Digita(QLineEdit* e, const std::string& t);
// The first column of the first row of a query (null when there is none).
TDBValue Coluna(TNFeBanco& b, const std::string& sql);
