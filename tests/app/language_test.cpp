// The game in other languages: which catalog a locale or a setting picks,
// reading a compiled catalog (and refusing a damaged one), the headless
// run that speaks English on every machine, and every language's texts
// within their places on every screen that shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/screens/demo_game.h"
#include "app/run/headless_run.h"
#include "app/run/online_versus.h"
#include "app/screens/key_hints.h"
#include "app/screens/name_editor.h"
#include "app/screens/overlay_texts.h"
#include "app/screens/screen_texts.h"
#include "app/screens/versus_setup.h"
#include "game/versus_screen.h"
#include "game_dir.h"
#include "gfx/font_text.h"
#include "platform/platform.h"
#include "support/null_display.h"

namespace pelundario::testing {
namespace {

using Strings = std::vector<std::string>;

class SilentBox final : public platform::MessageBox {
 public:
  void show(const char*) override {}
};

Strings builtLanguages() {
  Strings languages;
  std::stringstream list(PELUNDARIO_LANGUAGES);
  for (std::string lang; std::getline(list, lang, ',');) languages.push_back(lang);
  return languages;
}

TEST(LanguageChoice, TheLocaleNamesTheCatalogsToTry) {
  struct Case {
    Strings wanted;
    Strings candidates;
  };
  const Case Cases[] = {
      {{}, {}},
      {{"de_DE.UTF-8"}, {"de_DE", "de"}},
      {{"pt_BR.UTF-8@latin"}, {"pt_BR", "pt"}},
      {{"pt-br"}, {"pt_BR", "pt"}},  // as a browser writes it
      {{"fr", "it_IT"}, {"fr", "it_IT", "it"}},
      {{"C"}, {}},
      {{"POSIX", "de"}, {}},
      {{"en_GB.UTF-8", "de"}, {}},  // English first: no catalog at all
      {{"es", "en", "de"}, {"es"}},
      {{"../../etc/x", "it"}, {"it"}},  // never a path
      {{"", "de_AT", "de"}, {"de_AT", "de"}},
  };
  for (const Case& c : Cases) {
    EXPECT_EQ(languageCandidates(c.wanted), c.candidates) << ::testing::PrintToString(c.wanted);
  }
}

std::vector<uint8_t> builtCatalog(const std::string& lang) {
  std::vector<uint8_t> bytes;
  const std::string path =
      std::string(PELUNDARIO_BINARY_DIR) + "/game/locale/" + lang + "/LC_MESSAGES/pelundario.mo";
  EXPECT_EQ(platform::readFile(path, bytes, Catalog::MaxFileBytes), platform::ReadResult::Ok)
      << path;
  return bytes;
}

// A format from a catalog is used only with the conversions of the English.
TEST(CatalogFile, AFormatKeepsItsConversions) {
  struct Case {
    const char* english;
    const char* translation;
    bool taken;
  };
  const Case Cases[] = {
      {"LEVEL %d", "NIVEL %d", true},  {"LEVEL %d", "%d NIVEL", true},
      {"LEVEL %d", "NIVEL %s", false}, {"LEVEL %d", "NIVEL %d %d", false},
      {"LEVEL %d", "NIVEL", false},    {"LEVEL %d", "100%% NIVEL %d", true},
      {"LEVEL %d", "NIVEL %n", false}, {"SCORE:%d", "PUNKTE:%5d", false},
  };
  for (const Case& c : Cases) {
    // A one-text catalog in the .mo layout: header, tables, then the texts.
    const std::string original = c.english, translation = c.translation;
    std::vector<uint8_t> mo(28, 0);
    const auto word = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) mo[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    word(0, 0x950412de);
    word(8, 1);
    word(12, 28);
    word(16, 36);
    mo.resize(44 + original.size() + translation.size() + 2, 0);
    word(28, static_cast<uint32_t>(original.size()));
    word(32, 44);
    word(36, static_cast<uint32_t>(translation.size()));
    word(40, static_cast<uint32_t>(45 + original.size()));
    std::copy(original.begin(), original.end(), mo.begin() + 44);
    std::copy(translation.begin(), translation.end(), mo.begin() + 45 + original.size());
    Catalog catalog;
    ASSERT_TRUE(catalog.parse(mo)) << c.translation;
    EXPECT_STREQ(catalog.tr(c.english), c.translation);
    EXPECT_STREQ(catalog.trFormat(c.english), c.taken ? c.translation : c.english) << c.translation;
  }
}

TEST(CatalogFile, TranslationsComeInTheFontsLettersAndDamageIsRefused) {
  Catalog spanish;
  ASSERT_TRUE(spanish.parse(builtCatalog("es")));
  EXPECT_EQ(spanish.language(), "es");
  // "¡NUEVO RÉCORD!": the font's ¡ and a plain capital for the É.
  EXPECT_STREQ(spanish.tr("NEW RECORD"), "\xa1NUEVO RECORD!");
  EXPECT_STREQ(spanish.tr("no such text"), "no such text");
  const Catalog english;
  EXPECT_STREQ(english.tr("NEW RECORD"), "NEW RECORD");

  const std::vector<uint8_t> good = builtCatalog("de");
  auto damaged = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const std::vector<std::vector<uint8_t>> Damaged = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 20),  // cut inside the header
      std::vector<uint8_t>(good.begin(), good.end() - 3),     // the last text cut
      damaged(0, 0x00),                                       // no magic
      damaged(11, 0x7f),                                      // billions of texts
      damaged(15, 0x7f),                                      // the table far outside
      damaged(7, 0x05),                                       // an unknown revision
  };
  for (size_t i = 0; i < Damaged.size(); ++i) {
    Catalog kept = spanish;
    EXPECT_FALSE(kept.parse(Damaged[i])) << "case " << i;
    EXPECT_STREQ(kept.tr("NEW RECORD"), "\xa1NUEVO RECORD!") << "case " << i << " changed it";
  }
}

GameSettings withLanguage(const std::string& language, Strings locales = {}) {
  GameSettings s;
  s.settings.language = language;
  s.locales = std::move(locales);
  return s;
}

// A headless run has no locale: English, whatever the machine says, unless
// its settings name a language; a window follows its locale, and the
// options' language goes over it at once.
TEST(LanguageChoice, HeadlessRunsSpeakEnglishUnlessTheirSettingsSayOtherwise) {
  GameDir dir;
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  {
    HeadlessRun plain(Replay{});
    EXPECT_TRUE(plain.game().catalog().empty());
  }
  ::unsetenv("LC_ALL");
  struct Case {
    std::string setting;
    Strings locales;
    const char* newRecord;
  };
  const Case Cases[] = {
      {"de", {}, "NEUER REKORD"},
      {"", {"fr_FR.UTF-8"}, "NOUVEAU RECORD"},
      {"", {"xx_XX", "it"}, "NUOVO RECORD"},
      {"", {"en_US.UTF-8", "it"}, "NEW RECORD"},
      {"pt", {"de_DE"}, "NOVO RECORDE"},
      {"zz", {"de_DE"}, "NEW RECORD"},  // no such catalog: English, not the locale
  };
  for (const Case& c : Cases) {
    HeadlessRun run(Replay{}, nullptr, {}, nullptr, withLanguage(c.setting, c.locales));
    EXPECT_STREQ(run.game().catalog().tr("NEW RECORD"), c.newRecord) << c.setting;
  }
  HeadlessRun run(Replay{}, nullptr, {}, nullptr, withLanguage("", {"de"}));
  Settings spanish = run.game().settings();
  spanish.language = "es";
  run.game().applySettings(spanish);
  EXPECT_STREQ(run.game().catalog().tr("NAME"), "NOMBRE");
}

// Every catalog the build makes, and English, with the longest texts each
// screen can show: ten-letter names, the largest values a table can hold,
// the highest level, a date. Every text keeps to its place, and every letter
// of every translation is one the font draws.
TEST(TextsFit, EveryLanguageKeepsToItsPlaces) {
  GameDir dir;
  test::NullDisplay display;
  Screen screen(display);
  platform::FileWriter writer;
  SilentBox box;
  RankingTable ranking(screen, writer, box, "");
  ranking.loadRanking();
  const ResultNote longest{"WWWWWWWWWW", 6, "2027-12-31"};
  for (int i = 0; i < RankingListSize; ++i) {
    ranking.insertResult(GameMode::Endless, INT32_MAX - i, longest);
    ranking.insertResult(GameMode::TwoMinutes, INT32_MAX - i, longest);
    ranking.insertResult(GameMode::ScoreAttack, 86399 - i, longest);
  }
  Strings languages = builtLanguages();
  languages.insert(languages.begin(), "");  // English
  ASSERT_GT(languages.size(), 5u);
  for (const std::string& lang : languages) {
    SCOPED_TRACE(lang.empty() ? "en" : lang);
    Catalog catalog;
    if (!lang.empty()) {
      ASSERT_TRUE(catalog.parse(builtCatalog(lang)));
    }
    for (int level : {1, 6}) {
      std::vector<OverlayText> overlay = titleTexts(catalog, level);
      for (const OverlayText& t : playTexts(catalog)) overlay.push_back(t);
      for (const OverlayText& t : overlay) {
        const int right = t.x + lettersWidth(t.text, t.style);
        EXPECT_GE(t.x, std::max(0, t.areaLeft)) << t.text;
        EXPECT_LE(right, std::min(640, t.areaRight)) << t.text;
        EXPECT_LE(t.y + letters::lineHeight(t.style), t.areaBottom) << t.text;
        EXPECT_EQ(t.text.find('?'), std::string::npos) << t.text << ": a letter the font lacks";
      }
    }
    std::vector<ScreenText> texts = newRecordTexts(catalog, longest.name);
    for (GameMode mode : {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack}) {
      for (ScreenText& t : namesPageTexts(catalog, ranking, mode)) texts.push_back(t);
    }
    // The versus picture: each side's words within its own board, the pause
    // between the two; scores of seven digits, stones of two.
    for (int side = 0; side < VersusPlayers; ++side) {
      const VersusSideLayout& layout = VersusLayouts[side];
      const int left = layout.board.board.x, right = left + 8 * 32;
      char text[64];
      std::snprintf(text, sizeof text, catalog.trFormat("SCORE:%d"), 1234567);
      texts.push_back({text, layout.board.scoreLine.x, layout.board.scoreLine.y, left, right});
      std::snprintf(text, sizeof text, catalog.trFormat("STONES:%d"), 99);
      texts.push_back({text, layout.stones.x, layout.stones.y, left, right});
      for (const char* word : {"WIN", "LOSE", "DRAW"}) {
        const std::string label = catalog.tr(word);
        const int width = static_cast<int>(label.size()) * FontCellSize;
        texts.push_back({label, layout.label.x - width / 2, layout.label.y, left, right});
      }
    }
    texts.push_back({catalog.tr("PAUSE"), VersusPauseText.x, VersusPauseText.y, 256, 384});
    // The title's key line, with the keys the game starts with, uncut.
    const std::vector<std::string> items = titleHintItems(Settings{}.keys, catalog);
    const std::string line = hintLine(items);
    EXPECT_EQ(fittedLetters(line, LetterStyle::Hint, 640 - 16), line) << line;
    EXPECT_EQ(line.find('?'), std::string::npos) << line;
    // The language's own name, as the options' language row shows it.
    const std::string own = catalog.tr("ENGLISH");
    EXPECT_EQ(fittedLetters(own, LetterStyle::Hint,
                            options_layout::ValueRight - options_layout::ValueX - 2),
              own);
    if (!lang.empty()) {
      EXPECT_NE(own, "ENGLISH") << "no name of its own";
    }
    NameEditor editor;
    editor.open(longest.name);
    for (const OverlayText& t : editor.wordTexts(catalog)) {
      EXPECT_GE(t.x, t.areaLeft) << t.text;
      EXPECT_LE(t.x + lettersWidth(t.text, t.style), t.areaRight) << t.text;
    }
    // The versus setup's words, online ones with them, and the online
    // match's panel headings (400 px wide, framed).
    std::vector<OverlayText> setupWords = VersusSetup::wordTexts(catalog);
    for (const char* heading : {"ONLINE MATCH ENDED", "WAITING FOR A PLAYER", "JOINING"}) {
      const std::string text = catalog.tr(heading);
      setupWords.push_back({text, LetterStyle::Label, 320 - lettersWidth(text, LetterStyle::Label) / 2,
                            144, 132, 508});
    }
    // The reasons an online match ended early, in its panel's message line.
    for (const char* message : onlineEndMessages()) {
      const std::string text = catalog.tr(message);
      if (!lang.empty()) EXPECT_NE(text, message) << "not translated";
      for (const std::string& line : onlineMessageLines(text).lines) {
        const LetterStyle style = onlineMessageLines(text).style;
        setupWords.push_back({line, style, 320 - lettersWidth(line, style) / 2, 180,
                              320 - OnlineMessageWidth / 2, 320 + OnlineMessageWidth / 2});
      }
    }
    // The mark of the player's own board, centred under its count-in.
    const std::string you = catalog.tr("YOU");
    setupWords.push_back({you, LetterStyle::Label, 128 - lettersWidth(you, LetterStyle::Label) / 2,
                          204, 0, 256});
    for (const OverlayText& t : setupWords) {
      EXPECT_GE(t.x, t.areaLeft) << t.text;
      EXPECT_LE(t.x + lettersWidth(t.text, t.style), t.areaRight) << t.text;
      EXPECT_EQ(t.text.find('?'), std::string::npos) << t.text << ": a letter the font lacks";
    }
    const std::string demo = catalog.tr(DemoLabel);
    texts.push_back({demo, SoloLayout.demoLabel.x, SoloLayout.demoLabel.y, 336, 640});
    for (const ScreenText& t : texts) {
      EXPECT_GE(t.x, std::max(0, t.areaLeft)) << t.text;
      EXPECT_LE(t.right(), std::min(640, t.areaRight)) << t.text;
      EXPECT_EQ(t.text.find('?'), std::string::npos) << t.text << ": a letter the font lacks";
    }
  }
}

}  // namespace
}  // namespace pelundario::testing
