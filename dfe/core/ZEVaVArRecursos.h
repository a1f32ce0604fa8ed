#pragma once
// Data compiled into the program (the service address tables, the IBGE municipality list),
// looked up by name without regard to case. The DF-e core carries its own; other libraries add
// theirs with RegistrarRecurso before first use.

#include <string>
#include <string_view>

// The whole content of the named resource; empty when the program carries none of that name.
std::string LerRecursoEmbutido(const std::string& Nome);
// Adds or replaces a resource; the bytes must live as long as the program.
void RegistrarRecurso(const std::string& Nome, std::string_view Dados);
