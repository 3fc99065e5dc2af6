// Every screen name the program shows is in the library the build ships, and no activity names a
// screen anywhere but in ui/ScreenNames.h, so a misspelt or missing name fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/unit/FileTestSupport.h"
#include "ui/SCRNDISP.h"
#include "ui/ScreenNames.h"

namespace dugout {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char matters because std::toupper is undefined for negative values other
// than EOF, which a char above 127 can be. The parameter is a copy, so the caller's name keeps its
// case.
std::string Upper(std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

TEST(ScreenNames, EveryNameIsAScreenOfTheBuiltLibrary) {
  LibraryImage library(static_cast<std::size_t>(LibraryWords(DUGOUT_LIBRARY_FILE)) + 1, 0);
  ASSERT_EQ(LoadLibrary(DUGOUT_LIBRARY_FILE, library), 0);
  // Each name is put in capitals before the lookup. A failed lookup stops the test, as the next
  // check dereferences entry, while a failed decode lets the loop go on to the other names.
  for (const char* name : screen::kAll) {
    auto entry = FindScreen(library, Upper(name));
    ASSERT_TRUE(entry) << name << " is not in " << DUGOUT_LIBRARY_FILE;
    EXPECT_TRUE(DecodeScreen(library, *entry)) << name << " is damaged";
  }
}

TEST(ScreenNames, TheListHoldsEveryNameOfTheHeader) {
  const std::string header = FileText(fs::path(DUGOUT_SOURCE_DIR) / "ui/ScreenNames.h");
  // The group captures the text between the quotes. A constant wrapped over two lines or spaced
  // differently is not matched, and the count at the end then disagrees.
  const std::regex constant(R"re(inline constexpr const char\* k\w+ = "([^"]*)";)re");
  int found = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
    const std::string name = (*it)[1];
    ++found;
    EXPECT_TRUE(std::any_of(screen::kAll.begin(), screen::kAll.end(),
                            [&](const char* listed) { return name == listed; }))
        << name << " is missing from screen::kAll";
  }
  // Catches what the loop cannot: an entry of kAll that has no matching constant, or one listed
  // twice.
  EXPECT_EQ(found, static_cast<int>(screen::kAll.size()));
}

TEST(ScreenNames, ActivitiesNameScreensOnlyThroughTheHeader) {
  // The class [^;] also matches line breaks, so a quote in any argument is found even when the
  // call is wrapped, up to the semicolon that ends it.
  const std::regex literal(R"(ShowLibraryScreen\([^;]*")");
  for (const char* folder : {"shell", "season", "stats", "plays", "ui"}) {
    const fs::path dir = fs::path(DUGOUT_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& item : fs::directory_iterator(dir)) {
      if (item.path().extension() != ".cpp") continue;
      const std::string source = FileText(item.path());
      EXPECT_FALSE(std::regex_search(source, literal))
          << item.path() << " shows a screen by a name written in place";
    }
  }
}

}  // namespace
}  // namespace dugout
