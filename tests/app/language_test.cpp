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
#include "app/demo_game.h"
#include "app/headless_run.h"
#include "app/screen_texts.h"
#include "app/title_texts.h"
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
    if (!lang.empty()) ASSERT_TRUE(catalog.parse(builtCatalog(lang)));
    for (int level : {1, 6}) {
      for (const TitleText& t : titleTexts(catalog, level)) {
        const int right = t.x + letterWidth(t.text, t.size);
        EXPECT_GE(t.x, std::max(0, t.areaLeft)) << t.text;
        EXPECT_LE(right, std::min(640, t.areaRight)) << t.text;
        EXPECT_EQ(t.text.find('?'), std::string::npos) << t.text << ": a letter the font lacks";
      }
    }
    std::vector<ScreenText> texts = newRecordTexts(catalog, longest.name);
    for (GameMode mode : {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack}) {
      for (ScreenText& t : namesPageTexts(catalog, ranking, mode)) texts.push_back(t);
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
