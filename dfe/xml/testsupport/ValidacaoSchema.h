#pragma once
// Test helpers of the message tests: the official schemas checked through libxml2, fixtures and
// the outside encoders that make compressed payloads independently of our code.

#include <string>

// Empty when the XML validates against the schema file (a name under the shared nfe schemas),
// otherwise libxml2's messages.
std::string ErrosSchemaNFe(const std::string& Xml, const std::string& Xsd);
// The bytes of testdata/<Nome>.
std::string LerFixture(const std::string& Nome);
// Runs a shell command with `Entrada` on its standard input and gives its standard output;
// fails the test when it does not exit with 0.
std::string ExecutarFiltro(const std::string& Comando, const std::string& Entrada);
