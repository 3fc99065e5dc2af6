// The team stat review on the scripted terminal: where each figure lands, in which colours, and
// which keys lead where.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "activities/App.h"
#include "activities/StatReview.h"
#include "logic/TeamStats.h"
#include "tests/unit/TestSupport.h"
#include "ui/Flow.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

const KeyText kEnterKey(1, kEnter), kEscapeKey(1, kEscape);

class StatReviewScenario : public InScratchFolder {
 protected:
  // ball2.dat: team o's total in block b is b x 100 + o tenths whatever the park, so each cell
  // names its block and visitor. ball1.dat: team t's field c in block b is b x 100 + c + 1,
  // except team 13's home percentage in block 4, 100.0, which does not fit "##.#".
  void SetUp() override {
    InScratchFolder::SetUp();
    WriteStatsFile(kTotalsFileName, kPairRecordLength, 130,
                   [](int n, int) { return ((n - 1) / 26 + 1) * 100 + (n - 1) % 26 + 1; });
    WriteStatsFile(kSituationFileName, kSituationRecordLength, 104, [](int n, int c) {
      return n == SituationRecordNumber(4, 13) && c == 0 ? 1000 : ((n - 1) / 26 + 1) * 100 + c + 1;
    });
  }

  // Runs the review from the given pick choice; true when it was left with Escape.
  bool Run(int pickChoice, std::initializer_list<KeyText> keys) {
    backend_ = std::make_unique<ScriptedBackend>();
    console_ = std::make_unique<Console>(*backend_);
    for (const KeyText& key : keys) backend_->Key(key);
    App app{.console = *console_, .tables = FixedTables()};
    app.library = library_;
    app.pickChoice = pickChoice;
    bool left = false;
    try {
      RunTeamStatReview(app);
    } catch (const LeaveActivity&) {
      left = true;
    }
    EXPECT_TRUE(backend_->ScriptDone());
    return left;
  }
  std::string Text(int row, int column, int length) const {
    return console_->RowText(row).substr(static_cast<std::size_t>(column - 1),
                                         static_cast<std::size_t>(length));
  }
  int AttrAt(int row, int column) const { return CellAttr(console_->At(row, column)); }

  std::unique_ptr<ScriptedBackend> backend_;
  std::unique_ptr<Console> console_;
};

// Escape in the pick takes the highlighted team, the last National League one; Escape on the
// review leaves for the menu.
TEST_F(StatReviewScenario, ANationalLeagueTeamGetsTwelveOpponentsFromColumnSixteen) {
  ASSERT_TRUE(Run(12, {kEscapeKey, kEscapeKey}));
  EXPECT_EQ(Text(2, 13, 20), "San Francisco Giants");
  EXPECT_EQ(Text(3, 13, 10), "NL - West ");
  EXPECT_EQ(Text(3, 30, 6), "Grass ");
  EXPECT_EQ(AttrAt(2, 13), 15);
  // Rows 8, 10, 12 are blocks 3, 4, 5; opponents 1..12 five columns apart.
  EXPECT_EQ(Text(8, 16, 4), "30.1");
  EXPECT_EQ(Text(8, 71, 4), "31.2");
  EXPECT_EQ(Text(12, 66, 4), "51.1");
  EXPECT_EQ(Text(8, 75, 4), "    ");  // no thirteenth value
  EXPECT_EQ(AttrAt(8, 16), 63);       // bright white on cyan
  // Rows 19, 21, 23 are blocks 2, 3, 4: home, road, day, night, grass, turf.
  EXPECT_EQ(Text(19, 16, 4), "20.1");
  EXPECT_EQ(Text(21, 66, 4), "30.6");
  EXPECT_EQ(Text(23, 36, 4), "40.3");
  EXPECT_EQ(AttrAt(23, 36), 79);  // bright white on red
  EXPECT_EQ(Text(4, 2, 78), std::string(78, ' ')) << "sound files get no notice";
}

// Enter on a review picks again; the list opens on the team just reviewed.
TEST_F(StatReviewScenario, AnAmericanLeagueTeamGetsFourteenFromColumnTenItsOwnFirst) {
  ASSERT_TRUE(Run(13, {kEnterKey, kEnterKey, kEnterKey, kEscapeKey}));
  EXPECT_EQ(Text(2, 13, 17), "Baltimore Orioles");
  EXPECT_EQ(Text(3, 13, 10), "AL - East ");
  EXPECT_EQ(Text(8, 10, 4), "31.3");
  EXPECT_EQ(Text(8, 75, 4), "32.6");
  EXPECT_EQ(Text(10, 40, 4), "41.9");
  EXPECT_EQ(Text(23, 16, 6), "%100.0");  // too wide for "##.#": shown whole, marked
  EXPECT_EQ(Text(23, 26, 4), "40.2");
  EXPECT_EQ(Text(4, 2, 78), std::string(78, ' ')) << "100.0 is a real percentage";
}

// The figures of a damaged file are shown as they read, with one line above them that says what
// is wrong with each file.
TEST_F(StatReviewScenario, ADamagedFileIsToldInOneLineAboveItsFigures) {
  {
    // Team 8's total at team 1's park in block 3 (record 60, field 1) made -0.1 runs.
    std::fstream file(kTotalsFileName, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(59 * static_cast<std::streamoff>(kPairRecordLength));
    file.put('\xFF').put('\xFF');
  }
  // Blocks 1..3 only: team 1's block 4 (record 79) is gone.
  std::filesystem::resize_file(kSituationFileName, 78 * kSituationRecordLength);
  ASSERT_TRUE(Run(1, {kEnterKey, kEscapeKey}));
  EXPECT_EQ(Text(8, 51, 4), "-0.1");
  EXPECT_EQ(Text(21, 16, 4), "30.1");
  EXPECT_EQ(Text(23, 16, 4), " 0.0");
  const std::string notice = " ball1.dat: short: 936 of 1248 bytes; also damaged: ball2.dat ";
  EXPECT_EQ(Text(4, 2, static_cast<int>(notice.size())), notice);
  EXPECT_EQ(AttrAt(4, 2), 79);
  EXPECT_EQ(AttrAt(4, 1 + static_cast<int>(notice.size())), 79);
  EXPECT_EQ(AttrAt(4, 2 + static_cast<int>(notice.size())), 7);
}

TEST_F(StatReviewScenario, MissingFilesShowZerosAndAreNotCreated) {
  std::filesystem::remove(kTotalsFileName);
  std::filesystem::remove(kSituationFileName);
  ASSERT_TRUE(Run(1, {kEnterKey, kEscapeKey}));
  EXPECT_EQ(Text(8, 16, 4), " 0.0");
  EXPECT_EQ(Text(19, 66, 4), " 0.0");
  EXPECT_EQ(Text(4, 3, 45), "ball1.dat: not found; also damaged: ball2.dat");
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

}  // namespace
}  // namespace dugout
