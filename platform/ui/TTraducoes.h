#pragma once
// The system's language and locale, Brazilian Portuguese, whatever the machine's: Qt's own texts
// (the file chooser, the input box, the standard buttons), the month and day names of the
// calendars, and the dates and sizes of the file chooser's columns.
//
// PreparaLocalidadeBrasileira, first thing in main, before the application object: Qt reads the
// machine's locale when that object is made, so the environment says pt_BR for that moment.
// CarregaTraducoesQt, right after the application object: fixes Qt's locale, gives the
// environment back as it was (the programs this one starts see the machine's), keeps the C
// library's numbers in the "C" form (the documents write "4.00", never "4,00"), makes pt_BR the
// widgets' locale and installs Qt's translation, which comes with Qt's translation package in
// Qt's translations folder, with the few texts it lacks (the file chooser's "Folder", "%1 File")
// given beside it; without it the texts stay in English and the program goes on.
// Returns whether Qt's base translation was installed. A second call changes nothing.

void PreparaLocalidadeBrasileira();
bool CarregaTraducoesQt();
