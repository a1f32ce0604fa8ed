#pragma once
// NovaPaginaNavegador: a page on the browser engine (TPaginaWebEngine), whose library, with the
// hundred libraries under it, is loaded on the first call instead of at every start of the
// program. It is looked for beside the program first, then where the build put it.
// Raises EPaginaWeb ("Navegador não disponível: ...") when the library cannot be loaded.

#include <memory>
#include <string>

#include "platform/web/TPaginaWeb.h"

// `pastaDados`: where the page keeps its cookies and cache; empty keeps nothing.
std::unique_ptr<TPaginaWeb> NovaPaginaNavegador(const std::string& pastaDados = "");

// True once the engine's library is in the process.
bool NavegadorCarregado();
