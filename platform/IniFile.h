#pragma once
// TIniFile: an INI text held in memory (sections in square brackets, "key=value" lines, ";"
// comments), optionally tied to a file. Section and key names match without regard to ASCII case;
// the first of duplicated keys wins; order of sections and keys is kept as read or written.
// Nothing touches the disk until UpdateFile, which replaces the file as a whole (written beside
// it and renamed, so a failed write never leaves half a file). A name or value that would break
// the line format (line breaks; "=" or "]" in names) raises EIniFileError and changes nothing.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class EIniFileError : public std::runtime_error {
 public:
  explicit EIniFileError(const std::string& msg) : std::runtime_error(msg) {}
};

class TIniFile {
 public:
  TIniFile() = default;
  // Loads the file when it exists; a missing file gives an empty INI tied to that name.
  explicit TIniFile(const std::string& FileName);

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& FileName) { FFileName = FileName; }

  // Replaces the whole content by the INI text given (lines separated by LF or CR LF).
  void SetText(const std::string& Text);
  void SetStrings(const std::vector<std::string>& Lines);
  // The same, keeping only the sections named (matched as section names are): two sections of a
  // table of thousands cost a scan of its lines, not a copy of them all.
  void SetStrings(const std::vector<std::string>& Lines, const std::vector<std::string>& Sections);
  std::string GetText() const;
  void Clear();

  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default) const;
  // Integers read as decimal text; anything else gives Default.
  int64_t ReadInteger(const std::string& Section, const std::string& Ident, int64_t Default) const;
  // "1"/"0" and "true"/"false" (any case); any other non-zero integer counts as true.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;

  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, int64_t Value);
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);  // "1" / "0"

  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;
  std::vector<std::string> ReadSections() const;
  // Key names of the section in file order (empty when the section does not exist).
  std::vector<std::string> ReadSection(const std::string& Section) const;
  void EraseSection(const std::string& Section);
  void DeleteKey(const std::string& Section, const std::string& Ident);

  // Writes the text to FileName; raises EIniFileError when there is no name or the write fails.
  void UpdateFile() const;

 private:
  struct TEntry {
    std::string Name;
    std::string Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Entries;
  };
  const TSection* Find(const std::string& Section) const;
  TSection* Find(const std::string& Section);
  TSection& FindOrAdd(const std::string& Section);

  std::string FFileName;
  std::vector<TSection> FSections;
  // Position of each section by its name in lower case: a table of thousands of sections (the
  // NFS-e services table) is read in linear time.
  std::unordered_map<std::string, std::size_t> FIndice;
};
