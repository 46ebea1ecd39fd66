// The man pages say what the programs do: every option of --help is in the
// page and no other, the pages' exit statuses are --help's, and each status
// is the one the program really returns in the case its entry names.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_dir.h"

namespace pelundario::testing {
namespace {

namespace fs = std::filesystem;

const std::string Game = std::string(PELUNDARIO_BINARY_DIR) + "/game/pelundario";
const std::string Mml = std::string(PELUNDARIO_BINARY_DIR) + "/tools/pelundario-mml";
const std::string ManDir = std::string(PELUNDARIO_SOURCE_DIR) + "/dist/man/";

// A final newline adds no empty last line, but blank lines inside the text come back as empty
// strings, and helpStatuses relies on those to find the end of its list.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The exit status is -1 when the shell did not exit normally, so it can never equal an expected
// status; out holds standard output only.
struct Ran {
  int status;
  std::string out;
};
// The command goes through the shell, so callers append arguments as plain text. Output passes
// through one temporary file named after the process id: calls from different processes keep
// apart, but two calls at once within this process would overwrite each other.
Ran run(const std::string& command) {
  const std::string outPath = "/tmp/pelundario-man-" + std::to_string(::getpid());
  const int status = std::system((command + " >" + outPath + " 2>/dev/null").c_str());
  // Read the file before it is removed below; the next call uses the same path.
  Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(outPath)};
  fs::remove(outPath);
  return r;
}

// A page's section, from its .SH line to the next.
std::vector<std::string> section(const std::string& page, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& line : lines(page)) {
    // rfind with position 0 is a prefix test. Each heading sets the flag anew, so the wanted
    // section ends at the next heading, and a name that is not in the page gives an empty list.
    if (line.rfind(".SH ", 0) == 0) {
      in = line == ".SH " + name;
      continue;
    }
    if (in) out.push_back(line);
  }
  return out;
}

// Roff text as it reads: macros' words kept, escapes resolved, spaces single.
std::string plain(const std::string& text) {
  // Callers pass one line at a time, since the macro is removed only at the start. For example,
  // ".B \-\-help" first becomes ".B --help" and then "--help". The last step drops the quotes
  // around macro arguments.
  std::string s = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  s = std::regex_replace(s, std::regex(R"(^\.[A-Z]+ ?)"), "");
  s = std::regex_replace(s, std::regex(R"(\")"), "");
  return s;
}

std::string squeezed(std::string s) {
  // Once every run of white space is a single space, at most one can remain at each end, so one
  // check per end is enough.
  s = std::regex_replace(s, std::regex(R"(\s+)"), " ");
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The page's EXIT STATUS entries: ".TP", ".B N", then the text.
std::map<int, std::string> pageStatuses(const std::string& page) {
  std::map<int, std::string> out;
  // -1 means that no entry is open, so text before the first status is ignored.
  int current = -1;
  const std::vector<std::string> body = section(page, "EXIT STATUS");
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == ".TP" && i + 1 < body.size() && body[i + 1].rfind(".B ", 0) == 0) {
      current = std::stoi(body[i + 1].substr(3));
      // Creates the entry even if no text follows, so that a bare status still counts in the
      // comparison with the help.
      out[current];
      // Skips the ".B N" line just read; otherwise the next turn would take it for another macro
      // and close the entry.
      ++i;
    } else if (body[i].rfind(".", 0) == 0) {
      current = -1;
    } else if (current >= 0) {
      out[current] = squeezed(out[current] + " " + plain(body[i]));
    }
  }
  return out;
}

// --help's "Exit status:" lines: "  N  text", continued by deeper lines.
std::map<int, std::string> helpStatuses(const std::string& help) {
  std::map<int, std::string> out;
  bool in = false;
  int current = -1;
  // Two spaces, one digit and two spaces put the text in column five, which is why a continuation
  // line is known by its five leading spaces.
  const std::regex entry(R"(^  (\d)  (.*)$)");
  for (const std::string& line : lines(help)) {
    std::smatch m;
    if (line == "Exit status:") {
      in = true;
    } else if (in && std::regex_match(line, m, entry)) {
      current = std::stoi(m[1]);
      out[current] = m[2];
    } else if (in && current >= 0 && line.rfind("     ", 0) == 0) {
      out[current] = squeezed(out[current] + " " + line);
    } else {
      in = in && !line.empty();
      // A blank line ends the whole list, while another line that does not fit only closes the
      // current entry, and a later status can still open a new one.
      current = -1;
    }
  }
  return out;
}

TEST(ManPages, TheGamesPageHasEveryOptionOfItsHelpAndNoOther) {
  const Ran help = run(Game + " --help");
  ASSERT_EQ(help.status, 0);
  std::set<std::string> helpOptions;
  const std::regex option(R"(^  (--[a-z]+))");
  for (const std::string& line : lines(help.out)) {
    std::smatch m;
    // Only an option that starts a line after two spaces counts, not one mentioned in a
    // description. The name is read up to the first character that is not a lowercase letter, as
    // in the page's pattern below, so both sides are cut alike.
    if (std::regex_search(line, m, option)) helpOptions.insert(m[1]);
  }
  ASSERT_GE(helpOptions.size(), 10u) << help.out;

  // The option an entry is about: the line after each .TP.
  const std::vector<std::string> options = section(readText(ManDir + "pelundario.6"), "OPTIONS");
  std::set<std::string> pageOptions;
  const std::regex named(R"(--[a-z]+)");
  for (size_t i = 0; i + 1 < options.size(); ++i) {
    if (options[i] != ".TP") continue;
    const std::string head = plain(options[i + 1]);
    // One heading may name several options, and each is collected. The iterator refers into head,
    // so the string must be a variable that outlives the loop.
    for (auto it = std::sregex_iterator(head.begin(), head.end(), named);
         it != std::sregex_iterator(); ++it) {
      pageOptions.insert(it->str());
    }
  }
  EXPECT_EQ(pageOptions, helpOptions);
}

TEST(ManPages, TheGamesPageNamesItsShellKeys) {
  const std::string controls = [] {
    std::string all;
    // The lines are joined with spaces and without their macros, so a key is found whether it
    // stands in running text or on a font macro's line.
    for (const std::string& l : section(readText(ManDir + "pelundario.6"), "CONTROLS"))
      all += plain(l) + " ";
    return all;
  }();
  const std::string help = run(Game + " --help").out;
  for (const char* key : {"F11", "Alt+Enter", "Ctrl+Q", "Backspace", "Escape"}) {
    EXPECT_NE(controls.find(key), std::string::npos) << key << " is not in the man page";
    EXPECT_NE(help.find(key), std::string::npos) << key << " is not in --help";
  }
}

TEST(ManPages, ExitStatusesAreTheHelpsAndTheGamesOwn) {
  const std::map<int, std::string> page = pageStatuses(readText(ManDir + "pelundario.6"));
  const std::map<int, std::string> help = helpStatuses(run(Game + " --help").out);
  // Stops here if the page did not yield three entries; the lookup of status 1 at the end would
  // throw without its entry.
  ASSERT_EQ(page.size(), 3u);
  // Compares the numbers and the wording, so a change to an entry's text must be made in both the
  // page and the help.
  EXPECT_EQ(page, help);

  GameDir dir;
  // The stream is a temporary, closed at the end of this statement, so the replay is fully written
  // before the game runs.
  std::ofstream("ok.replay") << "10 0 0\n";
  struct Case {
    const char* args;
    int status;
    const char* says;  // what the status's entry must name
  };
  const Case cases[] = {
      {"--headless --replay ok.replay", 0, "normal end"},
      {"--bogus", 2, "bad options"},
      {"--headless --replay missing.replay", 2, "unreadable replay"},
      {"--headless --replay ok.replay --trace no/such/folder/t.jsonl", 2,
       "output file that cannot be created"},
      {"--headless --replay ok.replay --screenshot no/such/folder/s.bmp", 2,
       "output file that cannot be created"},
  };
  // Each case ties the program's real status to the page's entry for that number. As the page
  // equals the help, this holds the help's wording to it too.
  for (const Case& c : cases) {
    EXPECT_EQ(run(Game + " " + c.args).status, c.status) << c.args;
    ASSERT_TRUE(page.count(c.status)) << c.status;
    EXPECT_NE(page.at(c.status).find(c.says), std::string::npos)
        << c.args << ": " << page.at(c.status);
  }
  // No data anywhere is the Layout tests' to run; its entry says so.
  EXPECT_NE(page.at(1).find("data cannot be found"), std::string::npos);
}

TEST(ManPages, TheMusicToolsPageHasEverySubcommandWithItsOptions) {
  const Ran help = run(Mml + " --help");
  ASSERT_EQ(help.status, 0);
  using Forms = std::map<std::string, std::set<std::string>>;  // subcommand: its options
  // A hyphen counts only at the start, after white space or after an opening bracket: "in-file [-o
  // out]" gives just "-o". A lone "-" is taken as an option as well.
  const std::regex optionToken(R"((^|\s|\[)(-[-a-z]*))");
  const auto optionsIn = [&](const std::string& text) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), optionToken);
         it != std::sregex_iterator(); ++it) {
      // Group 2 leaves out the space or bracket that the match also took in.
      found.insert((*it)[2]);
    }
    return found;
  };
  Forms helpForms;
  const std::regex usage(R"(^  pelundario-mml ([a-z]+)(.*)$)");
  for (const std::string& line : lines(help.out)) {
    std::smatch m;
    if (std::regex_match(line, m, usage)) helpForms[m[1]] = optionsIn(m[2]);
  }
  ASSERT_EQ(helpForms.size(), 6u) << help.out;

  const std::string page = readText(ManDir + "pelundario-mml.1");
  Forms pageForms;
  std::string form;
  // Files the form gathered so far under its subcommand and empties it for the next. Squeezing
  // removes the space put before the first line, which the anchored pattern would not accept; text
  // that is no command form is dropped.
  const auto close = [&] {
    std::smatch m;
    const std::regex head(R"(^pelundario-mml ([a-z]+)(.*)$)");
    const std::string text = squeezed(form);
    if (std::regex_match(text, m, head)) pageForms[m[1]] = optionsIn(m[2]);
    form.clear();
  };
  for (const std::string& line : section(page, "SYNOPSIS")) {
    if (line == ".br") {
      close();
    } else {
      form += " " + plain(line);
    }
  }
  // The last form has no ".br" after it, so it must be closed here or its subcommand would be
  // absent from pageForms.
  close();
  EXPECT_EQ(pageForms, helpForms);

  const std::map<int, std::string> statuses = pageStatuses(page);
  EXPECT_EQ(statuses, helpStatuses(help.out));
  // The page and the help agree by now; these runs check that statuses 2 and 0 are what the tool
  // returns for a missing file and for a success.
  EXPECT_EQ(run(Mml + " info /no/such/song.mml").status, 2);
  EXPECT_NE(statuses.at(2).find("missing file"), std::string::npos);
  EXPECT_EQ(run(Mml + " compile c").status, 0);
  EXPECT_NE(statuses.at(0).find("success"), std::string::npos);
}

}  // namespace
}  // namespace pelundario::testing
