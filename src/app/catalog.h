// The game's own texts in the player's language: a GNU gettext catalog (a
// compiled .mo file from po/) read through the game's file layer, so the
// window, the headless run and the browser read it alike. English, the
// language of the sources, needs no catalog: a text the catalog lacks is
// drawn as it is written. The design's own texts are never looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelundario {

// Marks a text for the template (xgettext --keyword=trNoop) where it sits
// in a table; it is looked up with Catalog::tr where it is drawn.
constexpr const char* trNoop(const char* english) {
  return english;
}

class Catalog {
 public:
  // A real catalog has a few hundred texts; far more is no file of ours.
  static constexpr size_t MaxFileBytes = 1024 * 1024;  // bytes
  static constexpr uint32_t MaxStrings = 4096;

  // Takes the texts of a .mo file (either byte order), each translation
  // turned into the font's letters. False, leaving the catalog as it was,
  // for anything that is not a sound .mo file.
  bool parse(const std::vector<uint8_t>& bytes);
  // Reads path (at most MaxFileBytes). False when there is none or it is
  // damaged; the catalog is then empty.
  bool load(const std::string& path, std::string& error);
  void clear();

  // The translation of english in the font's letters, or english itself.
  // Looks up without allocating, so a screen may ask every frame.
  const char* tr(const char* english) const;
  // The same for a printf format: the translation only when it holds the
  // same conversions in the same order, so no catalog can make a format
  // read what its caller does not pass.
  const char* trFormat(const char* english) const;
  bool empty() const { return texts_.empty(); }
  // Changes with every load or clear, so what was made of the texts can
  // tell when to make it again.
  uint32_t generation() const { return generation_; }
  // The catalog's language as its header names it ("de"); empty for none.
  const std::string& language() const { return language_; }

 private:
  std::vector<std::string> storage_;  // originals and translations
  std::unordered_map<std::string_view, const std::string*> texts_;
  std::string language_;
  uint32_t generation_ = 0;
};

// Where the catalog of language is, below the game's data: beside img/ in
// a game folder or the browser's data ("<data>/locale/de/LC_MESSAGES/
// pelundario.mo"), and for an installed game in the system's tree beside
// share/pelundario ("<prefix>/share/locale/de/LC_MESSAGES/pelundario.mo").
std::vector<std::string> catalogPaths(const std::string& dataFolder, const std::string& language);

// The catalogs to try, in order, for the languages wanted (locale names
// such as "pt_BR.UTF-8@euro", or a settings value): each language with its
// country ("pt_BR"), then alone ("pt"). English ("en", "C", "POSIX") ends
// the list, since it needs none; so does a name that could be a path.
std::vector<std::string> languageCandidates(const std::vector<std::string>& wanted);

}  // namespace pelundario
