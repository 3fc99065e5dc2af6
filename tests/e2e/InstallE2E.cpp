// The program installed with `cmake --install` to prefixes other than the configured one, started
// from a folder that has nothing to do with it: it finds its shipped files beside itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/Tmux.h"

namespace dugout::e2e {
namespace {

namespace fs = std::filesystem;

// Installs the build into `prefix`; gives the installer's output when it fails.
std::string Install(const fs::path& prefix) {
  return Run(Quote(DUGOUT_CMAKE) + " --install " + Quote(DUGOUT_BUILD_DIR) + " --prefix " +
             Quote(prefix.string()) + " >/dev/null 2>&1 && echo installed");
}

TEST(InstallE2E, TwoPrefixesEachRunFromAnUnrelatedFolder) {
  TmuxSession tmux("install");
  const fs::path unrelated = tmux.Folder() / "season folder";
  fs::create_directories(unrelated);
  // One prefix with a blank in it, one shaped like a system's.
  for (const fs::path& prefix : {tmux.Folder() / "first prefix", tmux.Folder() / "second/usr"}) {
    SCOPED_TRACE(prefix.string());
    ASSERT_EQ(Install(prefix), "installed\n");
    const fs::path program = prefix / "bin/dugout";
    for (const fs::path& file :
         {program, prefix / "bin/tslib", prefix / "share/dugout/baseS91.TSL",
          prefix / "share/dugout/ball1.dat", prefix / "share/dugout/ball2.dat",
          prefix / "share/dugout/ball3.dat", prefix / "share/doc/dugout/copyright"}) {
      EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/dugout.1.gz") ||
                fs::is_regular_file(prefix / "share/man/man1/dugout.1"));

    EXPECT_EQ(e2e::Run("cd " + Quote(unrelated.string()) + " && env -u DUGOUT_DATA " +
                       Quote(program.string()) + " --version"),
              std::string("dugout ") + DUGOUT_VERSION + "\n");

    tmux.Line("cd " + Quote(unrelated.string()) + " && env -u DUGOUT_DATA " +
              Quote(program.string()) + "; echo \"status=$?\"");
    ASSERT_TRUE(tmux.WaitForText("Team Stat Review")) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitForText("Corrections")) << tmux.Screen();
    tmux.Keys("Right Enter");  // Right reaches END
    ASSERT_TRUE(tmux.WaitForText("status=0")) << tmux.Screen();
    tmux.Line("clear");
    ASSERT_TRUE(tmux.WaitForGone("status=0"));
  }

  // With the first prefix's data folder moved away, the program says it looked there: the folder
  // it found the files in before was the one beside it, not a compiled-in one.
  if (fs::exists(fs::path(DUGOUT_DATA_DIR) / "baseS91.TSL")) {
    GTEST_SKIP() << "a screen library is installed in " << DUGOUT_DATA_DIR
                 << ": the program would start from there";
  }
  const fs::path prefix = tmux.Folder() / "first prefix";
  fs::rename(prefix / "share/dugout", prefix / "share/moved");
  tmux.Line("cd " + Quote(unrelated.string()) + " && env -u DUGOUT_DATA " +
            Quote((prefix / "bin/dugout").string()) + "; echo \"status=$?\"");
  ASSERT_TRUE(tmux.WaitForText("status=1")) << tmux.Screen();
  std::string screen;
  for (const std::string& row : tmux.Rows()) screen += row;  // the line wraps at 80 columns
  EXPECT_NE(screen.find("in " + (prefix / "share/dugout").string()), std::string::npos) << screen;
}

}  // namespace
}  // namespace dugout::e2e
