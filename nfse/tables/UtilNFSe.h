#pragma once
// Text helpers of the NFS-e side: the long identifier that names a note's files, and the
// extraction of one element from an XML text. No state; any thread may call them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

// The long identifier: the state code in 2 digits, the issue date's year (two digits) and month,
// the document as given, the model in 2 digits and the number in 15 digits, without separators
// (37 characters with a CNPJ). A value that its field cannot hold is refused instead of cut, so
// two notes never share a name: ENFSeConversaoException when the state code or the model lies
// outside 0..99, the number outside 0..999999999999999, or the document holds anything but ASCII
// letters and digits (it becomes part of a file name). The time of day plays no part; the zero
// date (30 December 1899) gives "9912".
std::string MontarNomeLongoNFSe(std::int32_t CodigoUF, std::string_view Documento,
                                std::int32_t Modelo, const TDateTime& DataEmissao,
                                std::int64_t Numero);

// One element of an XML text, by its name: with `IncluirTags` the element itself, from the "<" of
// its start tag through the ">" of its end tag; without, its content (the text between the two
// tags, as written). The first element of that name decides; a longer name that begins with it
// ("NumeroLote" for "Numero") never matches, nor does a tag inside a comment, CDATA section or
// attribute value; an element of the same name nested inside it belongs to its content; an empty
// element ("<Numero/>") has empty content. The name is compared exactly and only without a
// namespace prefix; when no such element is found and `UsarPrefixo` is set, the search is done
// again for the first prefixed element of that name ("ns2:Numero"), ignoring ASCII letter case in
// that second search. An element whose end tag is missing counts as not found. The empty text when
// nothing is found. Never raises; the text need not be well-formed XML.
std::string ExtrairConteudoTag(std::string_view Xml, std::string_view Tag, bool IncluirTags,
                               bool UsarPrefixo);
