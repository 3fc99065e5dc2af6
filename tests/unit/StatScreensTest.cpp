// The statistics screens leave every place the program prints a value blank, in the background
// the value is printed on, so that no value lands on a label or a frame and each blends with its
// panel. Widths are the widest each value gets: 21-character team names, "%100.0".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activities/StatScreens.h"
#include "tests/unit/TestSupport.h"
#include "ui/ScreenSource.h"

namespace dugout {
namespace {

struct Place {
  int row, column, width, background;
};

std::vector<Place> Grid(const std::vector<int>& rows, int firstColumn, int step, int count,
                        int width, int background) {
  std::vector<Place> places;
  for (int row : rows)
    for (int i = 0; i < count; ++i)
      places.push_back({row, firstColumn + step * i, width, background});
  return places;
}

void ExpectBlankWells(const std::string& name, const std::vector<Place>& places) {
  const ScreenSource screen =
      ReadScreenSource(std::filesystem::path(DUGOUT_SOURCE_DIR) / "screens" / (name + ".scr"));
  for (const Place& place : places) {
    for (int column = place.column; column < place.column + place.width; ++column) {
      ASSERT_TRUE(place.row >= screen.top && place.row <= screen.bottom && column >= screen.left &&
                  column <= screen.right)
          << name << " " << place.row << "," << column << " lies outside the screen";
      const Cell cell = screen.At(place.row, column);
      EXPECT_EQ(CellChar(cell), ' ') << name << " " << place.row << "," << column;
      EXPECT_EQ((CellAttr(cell) >> 4) & 7, place.background)
          << name << " " << place.row << "," << column;
    }
    // A label right after the widest value would read as part of it ("NightSurface"); a frame
    // may close a field.
    const int after = place.column + place.width;
    if (after <= screen.right) {
      EXPECT_FALSE(std::isalnum(CellChar(screen.At(place.row, after))))
          << name << " " << place.row << "," << after << " touches the value before it";
    }
  }
}

constexpr int kBlack = 0, kBlue = 1, kCyan = 3, kRed = 4;

TEST(StatScreens, ReviewValuesLandOnBlankCellsOfTheirPanels) {
  for (const auto& [name, first, count] :
       {std::tuple{"nltms", 16, 12}, std::tuple{"altms", 10, 14}}) {
    std::vector<Place> places = {{2, 13, 21, kBlack}, {3, 13, 10, kBlack}, {3, 30, 11, kBlack}};
    for (const Place& p : Grid({8, 10, 12}, first, 5, count, 4, kCyan)) places.push_back(p);
    for (const Place& p : Grid({19, 21, 23}, 16, 10, 6, 6, kRed)) places.push_back(p);
    places.push_back({4, 2, 78, kBlack});  // a damaged file's notice
    ExpectBlankWells(name, places);
  }
}

TEST(StatScreens, MatchupValuesLandOnBlankCellsOfTheirPanels) {
  ExpectBlankWells("build", {{5, 56, 18, kBlue}, {8, 55, 21, kBlue}, {12, 55, 21, kRed}});
  ExpectBlankWells("overlay4", {{5, 36, 15, kBlue}});
  std::vector<Place> matchup = {
      {3, 31, 5, kBlack}, {3, 44, 11, kBlack}, {3, 62, 10, kBlack}, {7, 18, 5, kRed},
      {7, 26, 5, kRed},   {7, 40, 5, kRed},    {7, 47, 5, kRed},    {7, 67, 6, kBlue},
      {9, 67, 6, kBlue},  {23, 16, 5, kBlue},  {23, 25, 5, kBlue},  {23, 44, 6, kBlue},
      {23, 56, 6, kBlue}, {22, 71, 4, kRed},   {2, 2, 78, kBlack},
  };
  for (const Place& p : Grid({9, 10, 11, 13}, 12, 7, 6, 6, kBlue)) matchup.push_back(p);
  for (const Place& p : Grid({19, 20, 21}, 17, 7, 2, 5, kBlue)) matchup.push_back(p);
  for (const Place& p : Grid({19, 20, 21}, 44, 12, 2, 6, kBlue)) matchup.push_back(p);
  for (const Place& p : Grid({18, 19, 20}, 71, 0, 1, 4, kRed)) matchup.push_back(p);
  ExpectBlankWells("basebal2", matchup);
  ExpectBlankWells("overlay3", {{16, 42, 21, kBlue},
                                {17, 42, 21, kBlue},
                                {16, 66, 7, kBlue},
                                {17, 66, 7, kBlue},
                                {20, 54, 6, kBlue},
                                {21, 42, 5, kBlue},
                                {22, 42, 11, kBlue}});
}

class StatisticsNoticeLine : public InScratchFolder {
 protected:
  // A sound file of the kind's whole length, less cut bytes from its end.
  static void WriteFile(const std::string& path, std::size_t length, std::size_t cut = 0) {
    std::ofstream(path, std::ios::binary) << std::string(length - cut, '\0');
  }
};

TEST_F(StatisticsNoticeLine, NamesTheFirstDamagedFileAndWhatIsWrongThenTheOthers) {
  std::filesystem::create_directory("sub");
  WriteFile("sub/ball1.dat", 1248);
  WriteFile("sub/ball2.dat", 3640);
  WriteFile("sub/ball3.dat", 5824);
  const std::vector<std::string> files = {"sub/ball1.dat", "sub/ball2.dat", "sub/ball3.dat"};
  EXPECT_EQ(StatisticsNotice(files), "");

  WriteFile("sub/ball1.dat", 1248, 12);
  EXPECT_EQ(StatisticsNotice(files), "sub/ball1.dat: short: 1236 of 1248 bytes");
  // 40 characters fit in 40; in 39 the bare names do, and in 20 the line is cut.
  EXPECT_EQ(StatisticsNotice(files, 40), "sub/ball1.dat: short: 1236 of 1248 bytes");
  EXPECT_EQ(StatisticsNotice(files, 39), "ball1.dat: short: 1236 of 1248 bytes");
  EXPECT_EQ(StatisticsNotice(files, 20), "ball1.dat: short:...");

  std::filesystem::remove("sub/ball3.dat");
  WriteFile("sub/ball2.dat", 3640, 1);
  EXPECT_EQ(StatisticsNotice(files),
            "ball1.dat: short: 1236 of 1248 bytes; also damaged: ball2.dat, ball3.dat");
  // Cut, the first file's faults give way before the other names, until those leave no room.
  EXPECT_EQ(StatisticsNotice(files, 60),
            "ball1.dat: short: 123...; also damaged: ball2.dat, ball3.dat");
  EXPECT_EQ(StatisticsNotice(files, 39), "ball1.dat: short: 1236 of 1248 bytes...");
  // Only the files the screen shows count.
  EXPECT_EQ(StatisticsNotice({"sub/ball3.dat"}), "sub/ball3.dat: not found");
}

}  // namespace
}  // namespace dugout
