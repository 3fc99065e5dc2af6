// The real binary's backtest typed at a shell: its figures side by side, its two parts by date,
// the season files only read, and its refusals of bad usage and bad variant lines, the latter
// also while a full-screen copy holds the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/SeasonBytes.h"
#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

// The figures' rows: the name in 30 columns, then each side's plays, won, lost, push, units,
// return and luck in 6, 5, 5, 5, 9, 9 and 9 columns, three blanks between the sides.
constexpr const char* kAllWhole =
    "All plays                          5    5    0    0      4.5    90.9%    3.94%        6"
    "    5    1    0      3.5    59.1%   13.33%";
constexpr const char* kAllBefore =
    "All plays                          1    1    0    0      0.9    90.9%   52.38%        2"
    "    1    1    0     -0.1    -4.5%   77.32%";
constexpr const char* kAllFrom =
    "All plays                          4    4    0    0      3.6    90.9%    7.53%        4"
    "    4    0    0      3.6    90.9%    7.53%";

class BacktestE2E : public ::testing::Test {
 protected:
  TmuxSession tmux{std::string("backtest-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  Bytes games, index;

  // 04-08-1991: PIT at PHI at night twice, -160 on 7.5 (6 runs) and -178 on 6.5 (8 runs): N3's
  // strong under as the tables stand takes the first, won; the variant's -180 takes the second
  // too, lost. 04-09-1991: NYY at MIN at night, 110 on 8.5 (8 runs): a strong under won either
  // way; CHC at CIN by day, -110 on 7 (8 runs, CIN won): a strong over and the home side, both
  // won; BOS at NYY by day, -130 on 9.5 (9 runs): A7's under, won, stored without its play.
  // Every win at -110: 0.909 units.
  void SetUp() override {
    for (const Bytes& game :
         {Le({9, 2, 8, 4, -1600, 75, 0, 1, -2, 0, 0}), Le({9, 5, 8, 3, -1780, 65, 0, 1, 0, 0, 0}),
          Le({22, 3, 21, 5, 1100, 85, 0, 2, -8, 0, 0}), Le({2, 2, 3, 6, -1100, 70, 1, 2, 3, 1, 0}),
          Le({14, 4, 22, 5, -1300, 95, 1, 2, 0, 0, 0})}) {
      games.insert(games.end(), game.begin(), game.end());
    }
    index = Le({1, 2, 3, 3});
    WriteFile(tmux.Folder() / "BASESCH.D91", games);
    WriteFile(tmux.Folder() / "BASEDEX.D91", index);
    std::ofstream(tmux.Folder() / "tighter.txt") << "# N3 on longer favourites, A3 left out\n"
                                                    "N3 line -180 -140\n"
                                                    "\n"
                                                    "a3 off   # the same as A6\n";
  }

  struct Result {
    std::string out, err;
    int status = -1;
  };
  // The binary with the words, in the season folder.
  Result Backtest(const std::string& words) const {
    const std::string folder = Quote(tmux.Folder().string());
    const std::string status = e2e::Run("cd " + folder + " && " + std::string(DUGOUT_BINARY) +
                                        " backtest " + words + " >out.txt 2>err.txt; echo $?");
    Result result;
    result.status = std::stoi(status);
    result.out = Slurp("out.txt");
    result.err = Slurp("err.txt");
    return result;
  }
  std::string Slurp(const char* name) const {
    const Bytes bytes = ReadFile(tmux.Folder() / name);
    return std::string(bytes.begin(), bytes.end());
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }
  static bool Has(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(BacktestE2E, TheTablesAndTheVariantSideBySideWithTheSeasonOnlyRead) {
  const Result run = Backtest("tighter.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GT(lines.size(), 8u) << run.out;
  EXPECT_EQ(lines[0], "Backtest of tighter.txt: DAY & NIGHT, 2 changes to the rule tables");
  EXPECT_EQ(lines[1],
            "N3 as the tables stand: night, turf; line above -175 and below -140; totals 6.5 or "
            "7.5");
  EXPECT_EQ(lines[2],
            "N3 in the variant:      night, turf; line above -180 and below -140; totals 6.5 or "
            "7.5");
  EXPECT_EQ(lines[3], "A3 as the tables stand: night, turf; line above 100");
  EXPECT_EQ(lines[4], "A3 in the variant:      night, turf; line above 100; off");
  EXPECT_EQ(lines[6],
            "The whole season (5 games evaluated; 1 game's stored plays differ from the rules' "
            "plays now)");
  EXPECT_TRUE(Has(run.out, kAllWhole)) << run.out;
  EXPECT_TRUE(Has(run.out,
                  "N3 National, night, turf           1    1    0    0      0.9    90.9%   52.38%"
                  "        2    1    1    0     -0.1    -4.5%   77.32%"))
      << run.out;
  EXPECT_TRUE(Has(run.out,
                  "A3 American, night, turf           1    1    0    0      0.9    90.9%   52.38%"
                  "        0    0    0    0      0.0     0.0%        -"))
      << run.out;
  EXPECT_NE(run.out.find("a rule needs about 0.3% (5% / 15)"), std::string::npos) << run.out;

  // Only read: the files as they were, and no lock file left in the folder.
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASESCH.D91"), games);
  EXPECT_EQ(ReadFile(tmux.Folder() / "BASEDEX.D91"), index);
  EXPECT_FALSE(std::filesystem::exists(tmux.Folder() / ".dugout.lock"));

  // An empty variant: both sides the tables'.
  std::ofstream(tmux.Folder() / "none.txt") << "# nothing changed\n";
  const Result empty = Backtest("none.txt");
  ASSERT_EQ(empty.status, 0) << empty.err;
  EXPECT_TRUE(
      Has(empty.out, "The variant changes no rule: both sides are the tables as they stand."));
  EXPECT_TRUE(Has(empty.out,
                  "All plays                          5    5    0    0      4.5    90.9%    3.94%"
                  "        5    5    0    0      4.5    90.9%    3.94%"))
      << empty.out;

  // Night games alone: the first date's two and NYY at MIN.
  const Result night = Backtest("tighter.txt night");
  ASSERT_EQ(night.status, 0) << night.err;
  EXPECT_EQ(Lines(night.out)[0], "Backtest of tighter.txt: NIGHT, 2 changes to the rule tables");
  EXPECT_TRUE(Has(night.out,
                  "All plays                          2    2    0    0      1.8    90.9%   27.44%"
                  "        3    2    1    0      0.8    27.3%   53.57%"))
      << night.out;
}

// The split date's own games are of the second part; the two parts add up to the whole.
TEST_F(BacktestE2E, SplitGivesTheGamesBeforeTheDateAndFromItOn) {
  const Result run = Backtest("tighter.txt --split 04-09-1991");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string out = run.out;
  const auto before = out.find("Games before 04-09-1991 (2 games evaluated; 0 games' stored");
  const auto from = out.find("Games from 04-09-1991 on (3 games evaluated; 1 game's stored");
  ASSERT_NE(before, std::string::npos) << out;
  ASSERT_NE(from, std::string::npos) << out;
  EXPECT_LT(before, from);
  EXPECT_NE(out.substr(before, from - before).find(kAllBefore), std::string::npos) << out;
  EXPECT_NE(out.substr(from).find(kAllFrom), std::string::npos) << out;
  EXPECT_EQ(out.find("The whole season"), std::string::npos);
  // 1 + 4 plays and 2 + 4 are the whole's 5 and 6; 0.9 + 3.6 units its 4.5 (0.909 + 3.636).
  const Result whole = Backtest("tighter.txt");
  EXPECT_TRUE(Has(whole.out, kAllWhole));
  // A date before the first game's: everything from it on.
  const Result early = Backtest("tighter.txt --split=04-08-1991");
  EXPECT_NE(early.out.find("Games before 04-08-1991 (0 games evaluated"), std::string::npos)
      << early.out;
  EXPECT_NE(early.out.find("Games from 04-08-1991 on (5 games evaluated"), std::string::npos);
}

TEST_F(BacktestE2E, BadUsageAndBadLinesAreRefusedAndNothingRuns) {
  std::ofstream(tmux.Folder() / "bad.txt") << "# two bad lines and a good one\n"
                                              "N3 line -140 -180\n"
                                              "N3 off\n"
                                              "Q7 off\n";
  const std::string usage = "usage: dugout backtest VARIANT [--split DATE] [all|day|night]";
  const struct {
    const char* words;
    int status;
    std::string err;
  } cases[] = {
      {"bad.txt", 2,
       "bad.txt:2: no line is above -140 and below -180: the first bound must be the lower\n"
       "bad.txt:4: 'Q7' is no rule: the rules are N1 to N7 and A1 to A8\n"
       "dugout backtest: bad.txt: nothing run (2 lines refused)\n"},
      {"", 2, "dugout backtest: missing VARIANT; " + usage + "\n"},
      {"tighter.txt dusk", 2, "dugout backtest: unknown selection dusk; " + usage + "\n"},
      {"tighter.txt day extra", 2, "dugout backtest: unknown argument extra; " + usage + "\n"},
      {"tighter.txt --units", 2, "dugout backtest: unknown option --units; " + usage + "\n"},
      {"tighter.txt --split", 2, "dugout backtest: --split needs a date; " + usage + "\n"},
      {"tighter.txt --split 13-45-1991", 2, "dugout backtest: --split 13-45-1991: not a date\n"},
      {"tighter.txt --split 01-02-1991", 2,
       "dugout backtest: --split 01-02-1991: not a date of the season (04-08-1991 to "
       "11-19-1991)\n"},
      {"tighter.txt --split 04-09-1991 --split 04-10-1991", 2,
       "dugout backtest: --split is given twice; " + usage + "\n"},
      {"nothere.txt", 1,
       "dugout backtest: nothere.txt: cannot be read: No such file or directory\n"},
      {".", 1, "dugout backtest: .: a folder, not a file\n"},
      {"/dev/zero", 1,
       "dugout backtest: /dev/zero: more than 65536 bytes: a variant is a few lines, one change a "
       "line\n"},
  };
  for (const auto& c : cases) {
    const Result run = Backtest(c.words);
    EXPECT_EQ(run.status, c.status) << c.words;
    EXPECT_EQ(run.err, c.err) << c.words;
    EXPECT_EQ(run.out, "") << c.words;
  }
  const Result help = Backtest("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("       dugout backtest VARIANT [--split DATE] [all|day|night]\n"),
            std::string::npos)
      << help.out;

  // While the full-screen program works on the folder, a bad line is still told as such, and a
  // good variant is refused in one line.
  tmux.StartProgram("", std::string("DUGOUT_DATA=") + DUGOUT_SHARE_DIR);
  ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
  EXPECT_EQ(Backtest("bad.txt").status, 2);
  const Result locked = Backtest("tighter.txt");
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(locked.err, "dugout backtest: Another dugout is working on this season folder.\n");
  EXPECT_EQ(locked.out, "");
}

}  // namespace
}  // namespace dugout::e2e
