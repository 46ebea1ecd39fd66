// Binding keys: the defaults read exactly as the fixed keys always did, and
// a key taken from another place swaps instead of vanishing, so no key is
// bound twice and no action is left without a key.
#include "app/controls.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pelundario {
namespace {

// Resolves a key name for the tables below. A name that keyFromName doesn't know fails the test
// through EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
// value; the test then goes on with NoKey.
KeyCode key(std::string_view name) {
  const KeyCode code = keyFromName(name);
  EXPECT_NE(code, NoKey) << name;
  return code;
}

// Replaces both slots of one action and leaves the others alone, so the result may hold a key
// twice until the caller also patches the action that lost it, as escapeToLeft does. An empty
// second name means an empty slot; the first must name a real key.
KeyBindings defaultsWith(Action action, std::string_view first, std::string_view second) {
  KeyBindings keys = defaultKeyBindings();
  keys[static_cast<int>(action)] = {key(first), second.empty() ? NoKey : key(second)};
  return keys;
}

TEST(KeyMap, OfTheDefaultBindingsIsTheStandardOne) {
  EXPECT_EQ(keyMapFor(defaultKeyBindings()), KeyMap::standard());
}

TEST(KeyMap, NamesAndPlatformKeysShareTheirPlaces) {
  const struct {
    const char* name;
    platform::Key key;
  } cases[] = {{"Left", platform::Key::Left},
               {"Keypad 0", platform::Key::Keypad0},
               {"Keypad Period", platform::Key::KeypadPeriod},
               {"A", platform::Key::A},
               {"M", platform::Key::M},
               {"Z", platform::Key::Z},
               {"0", platform::Key::Digit0},
               {"Page Down", platform::Key::PageDown},
               {"Right Alt", platform::Key::RightAlt},
               {"Equals", platform::Key::Equals}};
  for (const auto& c : cases) {
    EXPECT_EQ(platformKey(key(c.name)), c.key) << c.name;
    EXPECT_EQ(keyCodeOf(c.key), key(c.name)) << c.name;
  }
  // F1 has no key code, so it can't be bound. In the other direction, platform::Key::Count is the
  // answer for "no key".
  EXPECT_EQ(keyCodeOf(platform::Key::F1), NoKey);
  EXPECT_EQ(platformKey(NoKey), platform::Key::Count);
}

TEST(KeyMap, ARebindMovesWhatTheKeyGives) {
  KeyBindings keys = defaultKeyBindings();
  // A is free in the defaults, so nothing is swapped: it pushes Z out of slot 0, while Space in
  // slot 1 stays and must still give the same button.
  ASSERT_TRUE(bindKey(keys, Action::TurnCounterClockwise, 0, key("A")));
  const KeyMap map = keyMapFor(keys);
  const auto at = [](platform::Key k) { return static_cast<int>(k); };
  EXPECT_EQ(map.buttons[at(platform::Key::A)], ButtonDecide);
  EXPECT_EQ(map.buttons[at(platform::Key::Z)], 0);  // Z was replaced, nothing else held it
  EXPECT_EQ(map.buttons[at(platform::Key::Space)], ButtonDecide);
  EXPECT_EQ(map.mask[at(platform::Key::A)], 0);
}

TEST(BindKey, SwapsAKeyBoundElsewhereAndNeverLosesOne) {
  struct Case {
    const char* what;
    KeyBindings start;
    Action action;
    int slot;
    const char* newKey;
    bool accepted;
    KeyBindings want;
  };
  const KeyBindings defaults = defaultKeyBindings();
  // With its second slot empty, W is the only key Up has, which the refused case below relies on.
  const KeyBindings upOnW = defaultsWith(Action::Up, "W", "");
  // Escape is the only key of Pause. Left gives up Keypad 4 from slot 1 in exchange, so Pause
  // still has a key.
  KeyBindings escapeToLeft = defaultsWith(Action::Left, "Left", "Escape");
  escapeToLeft[static_cast<int>(Action::Pause)] = {key("Keypad 4"), NoKey};
  // Left takes Z into slot 0, and its old key lands in the slot Z came from; Space and Keypad 4
  // don't move.
  KeyBindings leftSwapped = defaultsWith(Action::Left, "Z", "Keypad 4");
  leftSwapped[static_cast<int>(Action::TurnCounterClockwise)] = {key("Left"), key("Space")};
  // The taken key sits in a second slot here, so Escape goes to slot 1 of the turn, not slot 0.
  KeyBindings pauseTaken = defaultsWith(Action::Pause, "Space", "");
  pauseTaken[static_cast<int>(Action::TurnCounterClockwise)] = {key("Z"), key("Escape")};
  const Case cases[] = {
      {"a free key replaces the slot's key", defaults, Action::Up, 0, "W", true,
       defaultsWith(Action::Up, "W", "Keypad 8")},
      {"a free key fills an empty second slot", defaults, Action::Pause, 1, "P", true,
       defaultsWith(Action::Pause, "Escape", "P")},
      {"a key of another action swaps with the slot's key", defaults, Action::Left, 0, "Z", true,
       leftSwapped},
      {"the other action's key moves into the slot, its own goes there", defaults, Action::Pause, 0,
       "Space", true, pauseTaken},
      {"the action's other key swaps within the action", defaults, Action::Down, 1, "Down", true,
       defaultsWith(Action::Down, "Keypad 2", "Down")},
      {"the same key in the same slot changes nothing", defaults, Action::Right, 0, "Right", true,
       defaults},
      {"a second key taken from a one-key action leaves it the key it replaces", defaults,
       Action::Left, 1, "Escape", true, escapeToLeft},
      {"taking an action's only key into an empty slot is refused", upOnW, Action::Pause, 1, "W",
       false, upOnW},
      {"a key that cannot be bound is refused", defaults, Action::Left, 0, "", false, defaults},
      {"a slot past the second is refused", defaults, Action::Left, 2, "W", false, defaults},
  };
  for (const Case& c : cases) {
    KeyBindings keys = c.start;
    // The empty name bypasses key(), which would report it as an unknown name, and passes NoKey to
    // bindKey on purpose.
    const KeyCode code = c.newKey[0] == '\0' ? NoKey : key(c.newKey);
    EXPECT_EQ(bindKey(keys, c.action, c.slot, code), c.accepted) << c.what;
    // Comparing the whole table also shows that a refusal leaves the bindings untouched: refused
    // cases want what they started with.
    EXPECT_EQ(keys, c.want) << c.what;
    // Whatever happened, every action has a key and no key sits twice.
    int seen[256] = {};
    for (const auto& slots : keys) {
      // Only the second slot may be empty; an action's first slot has to hold a key.
      EXPECT_NE(slots[0], NoKey) << c.what;
      for (KeyCode k : slots) {
        if (k != NoKey) {
          // The count is raised before the comparison, so a second sighting gives 2 and fails.
          // NoKey is left out because several empty slots are allowed.
          EXPECT_EQ(++seen[k], 1) << c.what << ": " << keyName(k);
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelundario
