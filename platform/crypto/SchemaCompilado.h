#pragma once
// A quick acceptance test for documents against an XSD, compiled once from the schema files: the
// content models, attributes, simple types (length, enumeration, white space and pattern facets),
// xs:ID uniqueness and the simple unique constraints the fiscal schemas use.
//
// It only ever says "certainly valid". Whatever it does not handle, or any doubt (a value whose
// white space the type would normalise, a character outside ASCII under a pattern with \d, a URI
// or Base64 text off the plain forms, an invalid document), is "do not know", and the caller asks
// libxml2's validator, which then gives the verdict and the message as before. So a document is
// never taken as valid here unless libxml2 takes it as valid too.

#include <libxml/tree.h>

#include <memory>
#include <string>

class TSchemaCompilado;

// Compiles the schema file with its includes and imports; null when it uses a construct the
// compiler does not handle (then every document goes to libxml2).
std::shared_ptr<const TSchemaCompilado> CompilarSchema(const std::string& arquivo,
                                                       std::string* motivo = nullptr);

// true when the document is certainly valid against the schema; false means "do not know".
bool DocumentoCertamenteValido(const TSchemaCompilado& schema, xmlDocPtr doc);

class TXmlLeve;
// The same over the light reading of a text (platform/crypto/XmlLeve.h).
bool DocumentoCertamenteValido(const TSchemaCompilado& schema, const TXmlLeve& doc);

// The pattern facet on its own (tests): 1 matches, 0 does not, -1 pattern not handled or no
// verdict for this value.
int CasarPadraoXsd(const std::string& padrao, const std::string& valor);
