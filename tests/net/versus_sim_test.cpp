// The real versus match played online: both sides over a bad link confirm,
// frame by frame, the match one machine computes from both players' inputs.
#include "net/versus_sim.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/memory_link.h"
#include "net/online_match.h"

namespace pelundario {
namespace {

// Plays one match over a simulated link with a session at each end, then feeds the inputs that
// side 0 confirmed to a lone simulation and compares checksums frame by frame. Each side's confirm
// observer fills its own SideRun, so sums[f] and inputs[f] describe the same confirmed frame. A
// second test changes single fields of the state, because the comparison can reveal only
// differences that the checksum covers.
struct SideRun {
  std::vector<uint64_t> sums;
  std::vector<std::pair<NetInput, NetInput>> inputs;
  int maxScore = 0;
};

// Both sessions and the offline replay must begin from this same state, or their checksums could
// not be compared.
VersusSim started() {
  VersusSim sim;
  sim.match.start(99);
  return sim;
}

TEST(VersusOnline, BothSidesConfirmTheMatchOneMachinePlays) {
  MemoryLink link({60, 15, 3}, 11);
  const HelloPacket hello{NetProtocolVersion, "1.0.0", versusRulesHash(), 2};
  OnlineMatch<VersusSim> a(link.end(0), hello, started(), NetSide::Left);
  OnlineMatch<VersusSim> b(link.end(1), hello, started(), NetSide::Right);
  SideRun runs[2];
  for (int i = 0; i < 2; ++i) {
    OnlineMatch<VersusSim>& m = i == 0 ? a : b;
    // The init-capture binds a reference to this side's element of runs, so it stays valid after
    // the loop variable i is gone.
    m.setConfirmObserver([&run = runs[i]](uint32_t, const VersusSim& after, NetInput l, NetInput r) {
      run.sums.push_back(after.checksum());
      run.inputs.push_back({l, r});
      for (int side = 0; side < 2; ++side)
        run.maxScore = std::max(run.maxScore, after.match.board(side).puzzle.match().vars().score);
    });
  }
  a.start(0);
  b.start(0);
  uint32_t sampled[2] = {0, 0};
  for (uint32_t k = 0; k < 3600; ++k) {
    // Whole-number time at 60 steps per 1000 units: k = 1, 2, 3 gives 16, 33, 50.
    const uint32_t now = k * 50 / 3;
    link.setTime(now);
    // The script index moves on only if the tick advanced, so a stalled side offers the same input
    // again and skips none.
    if (a.tick(now, scriptedVersusInput(0, sampled[0])).advanced) ++sampled[0];
    if (b.tick(now, scriptedVersusInput(1, sampled[1])).advanced) ++sampled[1];
  }
  ASSERT_FALSE(a.ended()) << a.peer().endMessage();
  ASSERT_FALSE(b.ended()) << b.peer().endMessage();
  ASSERT_GT(runs[0].sums.size(), 3000u);
  EXPECT_GT(a.stats().rollbacks, 0u);
  EXPECT_GT(runs[0].maxScore, 0);  // pieces were eaten: the match really played

  VersusSim offline = started();
  for (size_t f = 0; f < runs[0].inputs.size(); ++f) {
    offline.advance(runs[0].inputs[f].first, runs[0].inputs[f].second);
    ASSERT_EQ(offline.checksum(), runs[0].sums[f]) << "frame " << f;
    // The sides may have confirmed different numbers of frames, so b is compared only as far as it
    // got.
    if (f < runs[1].sums.size()) ASSERT_EQ(runs[1].sums[f], runs[0].sums[f]) << "frame " << f;
  }
}

TEST(VersusOnline, TheChecksumSeesEveryPartOfTheMatch) {
  const VersusSim base = started();
  std::vector<VersusSim> changed(5, base);
  changed[0].match.board(1).waitingStones += 1;
  changed[1].match.board(0).roundsWon += 1;
  changed[2].inputs[1].previousButtons = ButtonDecide;
  changed[3].match.board(0).puzzle.generator().state += 1;
  changed[4].match.board(1).puzzle.match().addPoints(10);
  for (size_t i = 0; i < changed.size(); ++i) EXPECT_NE(changed[i].checksum(), base.checksum()) << i;
  VersusSim copy = base;
  EXPECT_EQ(copy.checksum(), base.checksum());
  copy.advance({}, {});
  EXPECT_NE(copy.checksum(), base.checksum());
  EXPECT_EQ(versusRulesHash(), versusRulesHash());
}

}  // namespace
}  // namespace pelundario
