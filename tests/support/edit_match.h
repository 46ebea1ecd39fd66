// Changes some variables of a match at once, as a test sets up a position.
#pragma once

#include "game/match.h"

namespace pelundario::test {

template <class Change>
void editMatch(Match& match, Change change) {
  MatchVariables v = match.vars();
  change(v);
  match.restore(v);
}

}  // namespace pelundario::test
