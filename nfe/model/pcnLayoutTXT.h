#pragma once
// The record layout of the pipe-separated NF-e TXT files, versions 1.10, 2.00, 3.10 and 4.00: the
// only definition of that layout in the system. The TXT reader (TNFeRTXT) finds every field of a
// record by its name in it; the XML writer's TXT twin fills its placeholders.
//
// Each line of the description is a level key in angle brackets ("<B01>"), a blank and the
// record's template: the record identifier, then "|" + field name + "¨" for every field, in
// order. Everything is in upper case. Nothing here raises.

#include <string>
#include <string_view>

// The description of layout `versao` ("1.10", "2.00", "3.10" or "4.00", compared exactly), one
// line per record, each ending in a line break; the empty text for any other version.
std::string MontarLayoutTXT(std::string_view versao);
