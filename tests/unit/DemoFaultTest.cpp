// A demo season that cannot be written whole leaves no season behind: a cut-off one would be
// taken for a real season, and would make the next demo refuse the folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "logic/SeasonFiles.h"
#include "tests/unit/TestSupport.h"

namespace dugout {
namespace {

class DemoFaultTest : public InScratchFolder {};

// Runs the demo command in this process, on string streams. The error text replaces what err held,
// so one string can serve several runs; normal output is dropped.
int Demo(const std::string& folder, std::string& err) {
  std::ostringstream out, errors;
  std::istringstream in;
  const std::vector<std::string> words = {"demo", folder};
  const int status = RunCommand(words, out, errors, in);
  err = errors.str();
  return status;
}

TEST_F(DemoFaultTest, AWriteThatFailsLeavesNoSeasonAndTheDemoCanBeRunAgain) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered; with the hard limit untouched, the old value can be put back
  // without privileges.
  rlimit limited = saved;
  limited.rlim_cur = 512;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // command can report.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string err;
  const int status = Demo("sample", err);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Comes after the limit is restored, so that no write can meet the low limit with the default
  // action in force.
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_EQ(status, kRefused);
  EXPECT_EQ(err,
            "dugout demo: BASESCH.D91: cannot write records 1 to 2096: File size limit exceeded\n");
  EXPECT_FALSE(std::filesystem::exists("sample/BASESCH.D91"));
  EXPECT_FALSE(std::filesystem::exists("sample/BASEDEX.D91"));
  EXPECT_EQ(Demo("sample", err), kDone) << err;
}

TEST_F(DemoFaultTest, ALockFileItCannotOpenIsNamedWithItsFolder) {
  // A directory under the lock file's name makes opening it for writing fail whatever the user's
  // permissions, even for root.
  std::filesystem::create_directories("sample/.dugout.lock");
  std::string err;
  EXPECT_EQ(Demo("sample", err), kRefused);
  EXPECT_EQ(err,
            "dugout demo: sample/.dugout.lock: cannot open the season folder's lock file: Is a "
            "directory\n");
}

}  // namespace
}  // namespace dugout
