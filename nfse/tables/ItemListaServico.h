#pragma once
// Descriptions of the sub-items of the national list of services (LC 116, in the wording of
// LC 157/2016), by the code that NFS-e documents carry as digits: NN.SS is NN * 100 + SS ("101"
// for 1.01, "1401" for 14.01).
//
// The built-in list (208 codes, generated from data/lc116 and checked at build time) keeps no
// state. The outside list, "TabServicos.txt" of the program's folder, is the user's: it is only
// read, and kept in memory until the file's modification time or size changes. Any thread may call
// either.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The description of the sub-item; the empty text for a code that is none. The code is read as a
// whole decimal number (leading zeros do not count: "0101" is 101); a text that is not only
// digits ("1.01", "", " 101") is no code.
std::string ItemListaServicoDescricao(std::string_view code);

// Every sub-item of the built-in list, in code order: "NN.SS" and its description.
std::vector<std::pair<std::string, std::string>> ItensListaServico();

// The description of the sub-item in the user's table "TabServicos.txt" of the folder of the
// program's executable (the overload with `pasta`: of that folder).
//
// The file is read as text (a byte-order mark selects UTF-8 or UTF-16; without one UTF-8, or
// Windows-1252 when the bytes are not UTF-8), line by line. A line is an entry for the code when
// its first token (after leading blanks, up to a blank or one of "-;:|=,") is the code, or writes
// the same sub-item ("0101", "101", "01.01" and "1.01" are one sub-item); a code that only appears
// later in a line does not count. The description is the rest of the line without the separator
// and the blanks around it. The first entry with a non-empty description wins.
//
// The empty text when the code is empty, the file does not exist or no line is an entry for the
// code. A file that exists but cannot be read raises ETextFile (platform/TextFile.h).
std::string ItemListaServicoDescricaoExt(std::string_view code);
std::string ItemListaServicoDescricaoExt(std::string_view code, const std::string& pasta);
