/*
 * Parses INI text into an ordered list of sections, answers reads and writes from memory, and
 * saves the result as a whole file. Loading runs from the constructor through SetText to
 * SetStrings, which fills FSections and, beside it, FIndice, the map from lower-case section name
 * to position. Lookups find the section through that map and then scan its entries in order, so
 * the two containers must change together. Comments, blank lines and lines outside a section are
 * not stored, so GetText, and with it UpdateFile, writes the text without them.
 */
#include "platform/IniFile.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// Only ASCII letters are folded; other bytes must be equal, so accented letters in different case
// do not match. Keys are compared here and sections through Lower, so both must fold the same way.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// ASCII letters in lower case, as SameText compares them.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Loading ends a section name at the first "]" and a key at the first "=", so a name holding one
// would come back cut. A name of blanks alone is refused as empty.
void CheckName(const std::string& what, const std::string& name) {
  if (Trim(name).empty() || name.find_first_of("\r\n=[]") != std::string::npos)
    throw EIniFileError("Nome de " + what + " inválido para arquivo INI: \"" + name + "\"");
}

// "=" is allowed in a value because loading splits at the first one; a line break would turn the
// rest of the value into a line of its own.
void CheckValue(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos)
    throw EIniFileError("Valor com quebra de linha não pode ser gravado em arquivo INI");
}

}  // namespace

TIniFile::TIniFile(const std::string& FileName) : FFileName(FileName) {
  std::ifstream in(FileName, std::ios::binary);
  // The name is already stored, so UpdateFile can create the file later.
  if (!in) return;
  std::ostringstream ss;
  ss << in.rdbuf();
  SetText(ss.str());
}

// The CR of a CR LF pair stays on the line and is trimmed by SetStrings. A final LF adds no empty
// line: "a\nb\n" gives two lines.
void TIniFile::SetText(const std::string& Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= Text.size()) {
    std::size_t nl = Text.find('\n', start);
    if (nl == std::string::npos) {
      if (start < Text.size()) lines.push_back(Text.substr(start));
      break;
    }
    lines.push_back(Text.substr(start, nl - start));
    start = nl + 1;
  }
  SetStrings(lines);
}

void TIniFile::Clear() {
  FSections.clear();
  // The positions in the map refer to FSections and mean nothing once it is emptied.
  FIndice.clear();
}

void TIniFile::SetStrings(const std::vector<std::string>& Lines) { SetStrings(Lines, {}); }

void TIniFile::SetStrings(const std::vector<std::string>& Lines,
                          const std::vector<std::string>& Sections) {
  Clear();
  std::vector<std::string> wanted;
  for (const std::string& s : Sections) wanted.push_back(Lower(s));
  // Works on views, so text is copied just for the entries that are kept.
  auto trim = [](std::string_view v) {
    std::size_t b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t' || v[b] == '\r')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r')) --e;
    return v.substr(b, e - b);
  };
  // Points into FSections, which grows only in FindOrAdd; the pointer is set again from that same
  // call, so it does not dangle when the vector reallocates.
  TSection* current = nullptr;
  bool first = true;
  for (const std::string& whole : Lines) {
    std::string_view line = whole;
    if (first) {
      // A UTF-8 byte-order mark is not part of the first name.
      if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      first = false;
    }
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      // Text after "]" is ignored, and without a "]" the rest of the line is the name. For
      // "[Geral] x", close is 6 and five characters are taken.
      std::size_t close = line.find(']');
      std::string name(trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      const bool keep =
          wanted.empty() || std::find(wanted.begin(), wanted.end(), Lower(name)) != wanted.end();
      // A section header that appears again continues the earlier section instead of starting a
      // second one.
      current = keep ? &FindOrAdd(name) : nullptr;
      continue;
    }
    if (!current) continue;  // lines before the first section (or of one not kept) are skipped
    // "url=a=b" gives the key "url" and the value "a=b". A line without "=" becomes a key with an
    // empty value.
    std::size_t eq = line.find('=');
    std::string_view name = trim(eq == std::string_view::npos ? line : line.substr(0, eq));
    std::string_view value =
        eq == std::string_view::npos ? std::string_view() : trim(line.substr(eq + 1));
    if (name.empty()) continue;
    // Repeated keys are all stored; lookups stop at the first.
    current->Entries.push_back({std::string(name), std::string(value)});
  }
}

std::string TIniFile::GetText() const {
  std::string out;
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    // The blank line between sections is skipped on loading, so it does not alter the content.
    if (i > 0) out += "\n";
    out += "[" + FSections[i].Name + "]\n";
    for (const auto& e : FSections[i].Entries) out += e.Name + "=" + e.Value + "\n";
  }
  return out;
}

const TIniFile::TSection* TIniFile::Find(const std::string& Section) const {
  auto it = FIndice.find(Lower(Section));
  return it == FIndice.end() ? nullptr : &FSections[it->second];
}

// The pointer holds until a section is added or erased, since either may move the others.
TIniFile::TSection* TIniFile::Find(const std::string& Section) {
  auto it = FIndice.find(Lower(Section));
  return it == FIndice.end() ? nullptr : &FSections[it->second];
}

TIniFile::TSection& TIniFile::FindOrAdd(const std::string& Section) {
  if (TSection* s = Find(Section)) return *s;
  // The size before the push is the position the new section will get, so this must come before
  // push_back.
  FIndice.emplace(Lower(Section), FSections.size());
  FSections.push_back({Section, {}});
  return FSections.back();
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
  if (const TSection* s = Find(Section))
    for (const auto& e : s->Entries)
      if (SameText(e.Name, Ident)) return e.Value;
  return Default;
}

int64_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                              int64_t Default) const {
  std::string v = ReadString(Section, Ident, "");
  if (v.empty()) return Default;
  int64_t out = 0;
  const char* b = v.data();
  const char* e = v.data() + v.size();
  // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  // The whole text must be consumed: "12abc" stops at "a" and gives Default, as does a number
  // beyond 64 bits.
  if (ec != std::errc() || p != e) return Default;
  return out;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
  std::string v = ReadString(Section, Ident, "");
  if (v.empty()) return Default;
  if (SameText(v, "true")) return true;
  if (SameText(v, "false")) return false;
  // Default goes along as 1 or 0, so text that is no integer comes back as Default.
  int64_t n = ReadInteger(Section, Ident, Default ? 1 : 0);
  return n != 0;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
  // All checks run before FindOrAdd, so a refused write does not leave an empty new section
  // behind.
  CheckName("sessão", Section);
  CheckName("chave", Ident);
  CheckValue(Value);
  TSection& s = FindOrAdd(Trim(Section));
  for (auto& e : s.Entries)
    if (SameText(e.Name, Ident)) {
      // Loading strips outer blanks, so trimming here keeps memory equal to what a reload would
      // give.
      e.Value = Trim(Value);
      return;
    }
  s.Entries.push_back({Trim(Ident), Trim(Value)});
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int64_t Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& Section) const { return Find(Section) != nullptr; }

// A key with an empty value counts as existing, although ReadInteger and ReadBool give Default for
// it.
bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  if (const TSection* s = Find(Section))
    for (const auto& e : s->Entries)
      if (SameText(e.Name, Ident)) return true;
  return false;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> out;
  for (const auto& s : FSections) out.push_back(s.Name);
  return out;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& Section) const {
  std::vector<std::string> out;
  if (const TSection* s = Find(Section))
    for (const auto& e : s->Entries) out.push_back(e.Name);
  return out;
}

void TIniFile::EraseSection(const std::string& Section) {
  auto it = FIndice.find(Lower(Section));
  if (it == FIndice.end()) return;
  FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(it->second));
  // Sections after the erased one move down by one, so the map is rebuilt: with four sections,
  // erasing position 1 turns 2 and 3 into 1 and 2.
  FIndice.clear();
  for (std::size_t i = 0; i < FSections.size(); ++i) FIndice.emplace(Lower(FSections[i].Name), i);
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  if (TSection* s = Find(Section))
    for (auto it = s->Entries.begin(); it != s->Entries.end(); ++it)
      if (SameText(it->Name, Ident)) {
        s->Entries.erase(it);
        // Erasing invalidates the iterator, so the loop must end here.
        return;
      }
}

void TIniFile::UpdateFile() const {
  if (FFileName.empty()) throw EIniFileError("Arquivo INI sem nome");
  // The process id separates processes and the atomic counter separates calls within one, so
  // simultaneous saves do not share a temporary file.
  static std::atomic<unsigned> seq{0};
  std::string tmp = FFileName + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++seq);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw EIniFileError("Não foi possível gravar o arquivo INI: " + FFileName);
    out << GetText();
    // Buffered data is pushed out before the check, so a full disk shows up here and not in the
    // destructor, where it would go unnoticed. The block then closes the file before the rename.
    out.flush();
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      throw EIniFileError("Não foi possível gravar o arquivo INI: " + FFileName);
    }
  }
  if (std::rename(tmp.c_str(), FFileName.c_str()) != 0) {
    // Saved first because std::remove may overwrite errno.
    int err = errno;
    std::remove(tmp.c_str());
    throw EIniFileError("Não foi possível gravar o arquivo INI: " + FFileName + " (" +
                        std::strerror(err) + ")");
  }
}
