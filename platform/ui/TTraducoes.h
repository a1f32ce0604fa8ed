#pragma once
// CarregaTraducoesQt: Qt's own texts (the file chooser, the input box, the standard buttons) in
// Brazilian Portuguese, the system's language. The translations come with Qt's translation
// package, in Qt's translations folder; without it they stay in English and the program goes on.
// Returns whether Qt's base translation was installed. Called once, after the application object
// is made; a second call changes nothing.

bool CarregaTraducoesQt();
