/*
 * Validates XML in memory against a schema file, loads fixtures and pipes data through shell
 * commands for tests. Schema problems come back as text for the caller to compare, while a bad
 * fixture or command is recorded as a failure of the running test, which then goes on.
 */
#include "dfe/xml/testsupport/ValidacaoSchema.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Receives libxml2's printf-style messages, which may come in pieces, and appends them to the
// string passed as context. A piece longer than 1023 characters is cut.
void Coletar(void* ctx, const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  *static_cast<std::string*>(ctx) += buf;
}

}  // namespace

std::string ErrosSchemaNFe(const std::string& Xml, const std::string& Xsd) {
  const std::string caminho = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/" + Xsd;
  std::string erros;
  std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> pc(
      xmlSchemaNewParserCtxt(caminho.c_str()), xmlSchemaFreeParserCtxt);
  if (!pc) return "esquema não encontrado: " + caminho;
  xmlSchemaSetParserErrors(pc.get(), Coletar, Coletar, &erros);
  std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema(xmlSchemaParse(pc.get()),
                                                            xmlSchemaFree);
  if (!schema) return "esquema inválido: " + erros;
  // The parser's own messages are silenced and network access is barred, so malformed input shows
  // only as a null document.
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), "mensagem.xml", "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return "XML mal formado";
  // Declared after the schema it uses, so it is freed first.
  std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> vc(
      xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
  xmlSchemaSetValidErrors(vc.get(), Coletar, Coletar, &erros);
  const int rc = xmlSchemaValidateDoc(vc.get(), doc.get());
  // The return code decides: warnings collected on the way do not make a valid document fail.
  if (rc == 0) return "";
  return erros.empty() ? "falha de validação " + std::to_string(rc) : erros;
}

std::string LerFixture(const std::string& Nome) {
  std::ifstream f("testdata/" + Nome, std::ios::binary);
  EXPECT_TRUE(f.good()) << "fixture ausente: " << Nome;
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ExecutarFiltro(const std::string& Comando, const std::string& Entrada) {
  namespace fs = std::filesystem;
  // The process id keeps parallel test processes apart; calls within one process share the name
  // and must not overlap.
  const fs::path entrada =
      fs::temp_directory_path() / ("tessaly_filtro_" + std::to_string(getpid()) + ".in");
  {
    std::ofstream f(entrada, std::ios::binary);
    f << Entrada;
  }
  std::string saida;
  // The parentheses give the input to the command as a whole; without them, in a pipeline, it
  // would go to the last program.
  FILE* p = popen(("(" + Comando + ") < '" + entrada.string() + "'").c_str(), "r");
  EXPECT_NE(p, nullptr) << Comando;
  if (p) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << Comando;
  }
  fs::remove(entrada);
  return saida;
}
