/*
 * Turns the bytes of a compiled gettext catalog into a lookup from English to translated text, and
 * works out which languages and paths to try. load reads a file and hands it to parse, which fills
 * storage_ and texts_ together; tr and trFormat then only read them. The keys and pointers in
 * texts_ refer into storage_, so the two must be replaced or cleared as a pair. languageCandidates
 * and catalogPaths touch no catalog state: a caller combines their results and calls load until
 * one succeeds.
 */
#include "app/catalog.h"

#include "app/data_paths.h"
#include "app/settings.h"
#include "gfx/font_text.h"
#include "platform/platform.h"

namespace pelundario {

namespace {

constexpr uint32_t MoMagic = 0x950412de;
constexpr size_t MoHeaderBytes = 28;  // magic, revision, count, two offsets, hash table

struct MoReader {
  const std::vector<uint8_t>& bytes;
  bool swapped;

  bool word(size_t at, uint32_t& out) const {
    // Testing at first keeps the subtraction from wrapping. In 30 bytes, a word at 26 fits and one
    // at 27 does not.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    const uint8_t* p = &bytes[at];
    out = swapped ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                  : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    return true;
  }
  // The string described at table entry i: length and offset, inside the file.
  bool string(uint32_t table, uint32_t i, std::string_view& out) const {
    uint32_t length = 0, offset = 0;
    // Entries take 8 bytes: entry 3 of a table at 28 has its length at 52 and its offset at 56.
    const size_t at = size_t(table) + size_t(i) * 8;
    if (!word(at, length) || !word(at + 4, offset)) return false;
    // Room for the closing NUL is required too, so even an empty text needs an offset below the
    // file's size.
    if (offset > bytes.size() || bytes.size() - offset < size_t(length) + 1) return false;
    out = std::string_view(reinterpret_cast<const char*>(&bytes[offset]), length);
    return true;
  }
};

// "Language: de\n" among the header's lines.
std::string headerLanguage(std::string_view header) {
  constexpr std::string_view Key = "Language:";
  const size_t at = header.find(Key);
  if (at == std::string_view::npos) return {};
  std::string_view rest = header.substr(at + Key.size());
  rest = rest.substr(0, rest.find('\n'));
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.remove_suffix(1);
  return std::string(rest);
}

}  // namespace

bool Catalog::parse(const std::vector<uint8_t>& bytes) {
  // With the whole header present the word calls below cannot fail, so their results go unchecked.
  if (bytes.size() < MoHeaderBytes) return false;
  uint32_t magic = 0;
  MoReader reader{bytes, false};
  reader.word(0, magic);
  // A big-endian file reads as 0xde120495 the first time; the same four bytes are then read again
  // the other way round.
  if (magic != MoMagic) {
    reader.swapped = true;
    reader.word(0, magic);
    if (magic != MoMagic) return false;
  }
  uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  reader.word(4, revision);
  reader.word(8, count);
  reader.word(12, originals);
  reader.word(16, translations);
  // Revision 0 (and minor revisions of 1) share this layout.
  if ((revision >> 16) > 1 || count > MaxStrings) return false;

  // Filled aside, so a bad entry halfway costs the old texts nothing. Originals sit at even
  // indexes, each translation right after.
  std::vector<std::string> storage;
  storage.reserve(size_t(count) * 2);
  std::string language;
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view original, translation;
    if (!reader.string(originals, i, original) || !reader.string(translations, i, translation))
      return false;
    // The entry with an empty original is the catalog's header, not a text to draw.
    if (original.empty()) {
      language = headerLanguage(translation);
      continue;
    }
    // Plural forms and contexts are not used by the game: the first form,
    // without its context, stands for the text.
    original = original.substr(0, original.find('\0'));
    translation = translation.substr(0, translation.find('\0'));
    // Left out, so that tr falls back to English instead of drawing nothing.
    if (translation.empty()) continue;
    storage.emplace_back(original);
    storage.push_back(fontText(translation));
  }
  storage_ = std::move(storage);
  texts_.clear();
  // Views are taken only once storage_ has stopped growing, since a reallocation would leave them
  // dangling. Of two equal originals the first wins.
  for (size_t i = 0; i + 1 < storage_.size(); i += 2) texts_.emplace(storage_[i], &storage_[i + 1]);
  language_ = language;
  ++generation_;
  return true;
}

bool Catalog::load(const std::string& path, std::string& error) {
  // Raises generation_ even if the read then fails; a successful parse raises it again.
  clear();
  std::vector<uint8_t> bytes;
  const platform::ReadResult read = platform::readFile(path, bytes, MaxFileBytes);
  if (read != platform::ReadResult::Ok) {
    error = platform::describeRead(read, path, MaxFileBytes);
    return false;
  }
  if (!parse(bytes)) {
    error = path + " is no message catalog";
    return false;
  }
  return true;
}

void Catalog::clear() {
  texts_.clear();
  storage_.clear();
  language_.clear();
  ++generation_;
}

// A missing text gives back the very pointer passed in, which trFormat relies on. A translated
// pointer lasts only until storage_ is next replaced or cleared.
const char* Catalog::tr(const char* english) const {
  if (texts_.empty()) return english;
  const auto found = texts_.find(std::string_view(english));
  return found == texts_.end() ? english : found->second->c_str();
}

namespace {

// The conversions of a printf format in order ("%d", "%5s"), "%%" left out.
std::vector<std::string_view> conversions(std::string_view format) {
  std::vector<std::string_view> found;
  for (size_t i = format.find('%'); i != std::string_view::npos; i = format.find('%', i)) {
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    size_t end = i + 1;
    // Length modifiers are no end letters, so "%ld" is taken whole. Without an end letter the rest
    // of the format is taken and the search ends.
    while (end < format.size() &&
           std::string_view("diouxXcsfeEgGaApn").find(format[end]) == std::string_view::npos)
      ++end;
    found.push_back(format.substr(i, end + 1 - i));
    i = end + 1;
  }
  return found;
}

}  // namespace

const char* Catalog::trFormat(const char* english) const {
  const char* translated = tr(english);
  if (translated == english) return english;
  // Compared as text, so "%5d" in place of "%d" also falls back to English.
  return conversions(translated) == conversions(english) ? translated : english;
}

std::vector<std::string> catalogPaths(const std::string& dataFolder, const std::string& language) {
  const std::string inTree = "locale/" + language + "/LC_MESSAGES/pelundario.mo";
  std::vector<std::string> paths{dataFile(dataFolder, inTree)};
  constexpr std::string_view Installed = "/share/pelundario";
  if (dataFolder.size() > Installed.size() &&
      dataFolder.compare(dataFolder.size() - Installed.size(), Installed.size(), Installed) == 0) {
    // The 7 keeps "/share/": "/usr/share/pelundario" has 21 characters, less 17 plus 7 leaves
    // "/usr/share/".
    paths.push_back(dataFolder.substr(0, dataFolder.size() - Installed.size() + 7) + inTree);
  }
  return paths;
}

// For "pt-br", "pt_PT", "en", "de" the result is "pt_BR", "pt", "pt_PT": the second "pt" is a
// duplicate, and "en" stops the loop before "de".
std::vector<std::string> languageCandidates(const std::vector<std::string>& wanted) {
  std::vector<std::string> candidates;
  const auto add = [&](const std::string& code) {
    for (const std::string& c : candidates)
      if (c == code) return;
    candidates.push_back(code);
  };
  for (std::string name : wanted) {
    // "pt_BR.UTF-8@euro" -> "pt_BR"; the browser's "pt-BR" -> "pt_BR".
    name = name.substr(0, name.find_first_of(".@"));
    for (char& c : name)
      if (c == '-') c = '_';
    if (name.empty()) continue;
    if (name == "C" || name == "POSIX") break;
    // A browser says "pt_br" as often as "pt_BR".
    const size_t bar = name.find('_');
    if (bar != std::string::npos)
      for (size_t i = bar + 1; i < name.size(); ++i)
        if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
    // Without an underscore bar is npos, so the whole name is lowered.
    for (size_t i = 0; i < name.size() && i != bar; ++i)
      if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    if (!validLanguageCode(name)) continue;
    const std::string language = name.substr(0, bar);
    if (language == "en") break;
    if (bar != std::string::npos) add(name);
    add(language);
  }
  return candidates;
}

}  // namespace pelundario
