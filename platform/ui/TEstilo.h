#pragma once
// The program's look: Qt's Fusion style, with combo lists that open under their box (as on a
// Windows desktop) instead of over it with the current entry on the box.

class QStyle;

// A new style for QApplication::setStyle (which takes it).
QStyle* CriaEstiloPrograma();
