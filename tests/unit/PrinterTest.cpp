#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/Flow.h"
#include "ui/Printer.h"
#include "ui/ScriptedBackend.h"

namespace dugout {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("dugout-printer-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    ::unsetenv("DUGOUT_PRINTER");
    std::filesystem::remove_all(folder_);
  }
  std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path folder_;
};

TEST_F(PrinterTest, SettingForms) {
  PrinterTarget byDefault = ParsePrinterSetting(nullptr);
  EXPECT_FALSE(byDefault.isCommand);
  EXPECT_EQ(byDefault.path, "PRINTER.TXT");
  EXPECT_EQ(ParsePrinterSetting("/dev/lp0").path, "/dev/lp0");
  PrinterTarget command = ParsePrinterSetting("|lp  -d office");
  EXPECT_TRUE(command.isCommand);
  EXPECT_EQ(command.argv, (std::vector<std::string>{"lp", "-d", "office"}));
}

TEST_F(PrinterTest, FileTargetAppendsAndTheProbeWritesNothing) {
  auto path = folder_ / "out.txt";
  PrinterTarget target = ParsePrinterSetting(path.c_str());
  EXPECT_TRUE(TargetReady(target));
  EXPECT_FALSE(std::filesystem::exists(path)) << "the probe creates nothing";
  EXPECT_EQ(SendToTarget(target, "one\n"), "");
  EXPECT_TRUE(TargetReady(target));
  EXPECT_EQ(SendToTarget(target, "two\f"), "");
  EXPECT_EQ(Slurp(path), "one\ntwo\f");
}

TEST_F(PrinterTest, UnreachableTargetsAreNotReadyAndFailuresAreReported) {
  PrinterTarget missingFolder = ParsePrinterSetting((folder_ / "no/such/dir/p.txt").c_str());
  EXPECT_FALSE(TargetReady(missingFolder));
  EXPECT_NE(SendToTarget(missingFolder, "x"), "");
  PrinterTarget missingCommand = ParsePrinterSetting("|no-such-print-command-here");
  EXPECT_FALSE(TargetReady(missingCommand));
  EXPECT_NE(SendToTarget(missingCommand, "x"), "");
  PrinterTarget failing = ParsePrinterSetting("|false");
  EXPECT_TRUE(TargetReady(failing));
  EXPECT_NE(SendToTarget(failing, "x"), "") << "a failing command is never taken as printed";
}

TEST_F(PrinterTest, CommandTargetGetsTheReportOnItsInputWithoutAShell) {
  auto out = folder_ / "copy.txt";
  // No shell: the ";" reaches tee as a file name instead of running a second command.
  std::string setting = "|tee " + out.string() + " ;touch";
  PrinterTarget target = ParsePrinterSetting(setting.c_str());
  ASSERT_TRUE(TargetReady(target));
  EXPECT_EQ(SendToTarget(target, "BASEBALL PLAYS\n"), "");
  EXPECT_EQ(Slurp(out), "BASEBALL PLAYS\n");
  EXPECT_TRUE(std::filesystem::exists(";touch"));
  std::filesystem::remove(";touch");
}

TEST_F(PrinterTest, AwaitPrinterReturnsAtOnceWhenReady) {
  ::setenv("DUGOUT_PRINTER", (folder_ / "p.txt").c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  console.PrintAt("keep", 1, 1, 31);
  AwaitPrinter(console);
  EXPECT_EQ(console.RowText(1).substr(0, 4), "keep");
  EXPECT_EQ(backend.Bells(), 0);
}

TEST_F(PrinterTest, AwaitPrinterHoldsTheUserUntilReadyOrEscape) {
  auto blocked = folder_ / "blocked";
  std::filesystem::create_directories(blocked);
  ::setenv("DUGOUT_PRINTER", (blocked / "sub" / "p.txt").c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  backend.Type("x").Key(KeyText(1, kEscape));
  EXPECT_THROW(AwaitPrinter(console), LeaveActivity);
  EXPECT_EQ(console.RowText(10).substr(9, 58),
            "Printer not ready - press any key to resume, Esc to cancel");
  EXPECT_EQ(backend.Bells(), 4) << "the alert plays at each showing of the prompt";
}

TEST_F(PrinterTest, DeliveredReportIsSilentAndAFailedOneIsNamedOnTheRefusalScreen) {
  PrintedReport report;
  report.PrintLine("MATCH-UP");
  ::setenv("DUGOUT_PRINTER", (folder_ / "p.txt").c_str(), 1);
  ScriptedBackend backend;
  Console console(backend);
  console.PrintAt("keep", 1, 1, 31);
  DeliverReport(console, report, "match-up summary");
  EXPECT_EQ(Slurp(folder_ / "p.txt"), "MATCH-UP\n");
  EXPECT_EQ(console.RowText(1).substr(0, 4), "keep");
  EXPECT_EQ(backend.Bells(), 0);

  ::setenv("DUGOUT_PRINTER", "|false", 1);
  backend.Key(KeyText(1, kEnter));
  DeliverReport(console, report, "match-up summary");
  EXPECT_EQ(console.RowText(1),
            "The match-up summary was not printed: print command false failed with status 1  ");
  EXPECT_EQ(console.RowText(2).substr(0, 25), "Enter to return to Menu? ");
  EXPECT_EQ(backend.Bells(), 2);
  EXPECT_TRUE(backend.ScriptDone());
}

TEST(PrintedReport, UsesTheSamePrintPositionsAsTheScreen) {
  PrintedReport report;
  report.Put("ABC");
  PrintAtColumn(report, 7);
  report.Put("X");
  NextZone(report);
  report.Put("Z");
  report.EndLine();
  report.FormFeed();
  EXPECT_EQ(report.Text(), "ABC   X       Z\n\f");  // Z in column 15
}

}  // namespace
}  // namespace dugout
