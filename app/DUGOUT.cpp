#include "app/DUGOUT.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "activities/Corrections.h"
#include "activities/LineInput.h"
#include "activities/Matchup.h"
#include "activities/Predictions.h"
#include "activities/Review.h"
#include "activities/Schedule.h"
#include "activities/ScoreUpdate.h"
#include "activities/StatReview.h"
#include "activities/StatScreens.h"
#include "logic/DataFiles.h"
#include "logic/Files.h"
#include "logic/SeasonFiles.h"
#include "ui/Flow.h"
#include "ui/MenuColumn.h"
#include "ui/Printer.h"
#include "ui/Refusal.h"
#include "ui/ScreenNames.h"

namespace dugout {

namespace {

// The season lives in the current folder, as its files always have.
constexpr const char* kSeasonFolder = ".";

// The files of the season folder and the shipped files where this run reads them (the
// statistics files wherever they would be found, even before they are there): a report printed
// into any of them would damage what the program depends on. The screen library is added once it
// is found.
ProtectedFiles SeasonOwnFiles() {
  ProtectedFiles files;
  for (const char* name : {kDateIndexFileName, kGameFileName, kSeasonLockFileName}) {
    files.push_back(std::string(kSeasonFolder) + "/" + name);
  }
  const StatisticsPaths statistics = FindStatisticsFiles();
  for (const std::string& path :
       {statistics.situations, statistics.totals, statistics.headToHead}) {
    files.push_back(path);
  }
  return files;
}

enum Choice {
  kTeamStatReview = 1,
  kTeamMatchup = 2,
  kSchedule = 3,
  kLineInput = 4,
  kPredictions = 5,
  kScoreUpdate = 6,
  kReview = 7,
  kCorrections = 8
};

// Activities land one by one; until then a choice returns straight to the menu.
void RunActivity(App& app, int choice) {
  switch (choice) {
    // The two statistics activities never return: each ends by leaving for the menu.
    case kTeamStatReview:
      RunTeamStatReview(app);
    case kTeamMatchup:
      RunTeamMatchup(app);
    case kSchedule:
      RunSchedule(app);
      break;
    case kLineInput:
      RunLineInput(app);
      break;
    case kPredictions:
      RunPredictions(app);
      break;
    case kScoreUpdate:
      RunScoreUpdate(app);
      break;
    case kReview:
      RunReview(app);
      break;
    case kCorrections:
      RunCorrections(app);
      break;
    default:
      break;
  }
}

// The line that ends start-up when the library cannot be used; empty when it is loaded. A file
// that is nowhere says where it was looked for; one that is there but unusable is not a library.
std::string LoadScreenLibrary(App& app) {
  const char* configured = std::getenv("DUGOUT_DATA");
  const std::vector<std::string> installed = InstalledDataFolders();
  std::optional<std::string> path = LocateDataFile(kLibraryFileName, configured, installed);
  if (!path) return DataFileMissingLine(kLibraryFileName, configured, installed);
  app.seasonFiles.push_back(*path);
  int words = LibraryWords(*path);
  app.library.assign(static_cast<std::size_t>(words) + 1, 0);
  if (LoadLibrary(*path, app.library) == 0) return {};
  return std::string(kLibraryFileName) + " is not a Tessera compatable library.";
}

}  // namespace

bool HasMonochromeSwitch(std::string_view commandLine) {
  std::string upper(commandLine);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find("/B") != std::string::npos;
}

bool IsColourDisplay(int displayKind) {
  switch (displayKind) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
      return true;
    default:
      return false;
  }
}

ColourSet ChooseColourSet(int displayKind, bool monochromeSwitch) {
  return IsColourDisplay(displayKind) && !monochromeSwitch ? kColourDisplaySet
                                                           : kMonochromeDisplaySet;
}

int ShowMainMenu(App& app) {
  Console& console = app.console;
  console.ClearScreen();
  console.SetTextAttribute(attr::kNormal);
  ShowLibraryScreen(console, app.library, screen::kMainMenu);
  // The key that ended the menu is not looked at: every key but the arrows starts the item.
  return MenuColumn(console, BoxedMenuItems(app.tables.menuTexts), kBoxedMenuLayout).item;
}

int RunDugout(Console& console, std::string_view commandLine) {
  App app{.console = console, .tables = FixedTables()};
  console.MouseReset();  // the pointer stays hidden until a pick list shows it
  app.colours = ChooseColourSet(console.DisplayKind(), HasMonochromeSwitch(commandLine));
  console.ClearScreen();
  std::optional<SeasonLock> lock;
  try {
    lock.emplace(kSeasonFolder);
  } catch (const SeasonFileError& refused) {
    console.PrintLine(refused.what());
    console.Present();
    return 1;
  }
  app.seasonFiles = SeasonOwnFiles();
  if (std::string failure = LoadScreenLibrary(app); !failure.empty()) {
    console.PlaceCursor(1, 1);
    console.PrintLine(failure);
    console.Present();
    return 1;
  }

  while (true) {
    int choice = 0;
    try {
      choice = ShowMainMenu(app);
    } catch (const MissingScreen& missing) {
      // Without its menu the program has nothing to offer: it ends with the line, as it does
      // without a library.
      app.season.CloseAll();
      console.SetTextAttribute(attr::kNormal);
      console.ClearScreen();
      console.PrintLine(missing.what());
      console.Present();
      return 1;
    }
    if (choice == kEndChoice) break;
    try {
      RunActivity(app, choice);
    } catch (const LeaveActivity&) {
      // Back to the menu from any depth.
    } catch (const SeasonFileError& failure) {
      // A file that cannot be read or written ends the activity with its one line; whatever was
      // stored before stays as it was.
      ShowRefusal(console, {failure.what()});
    } catch (const MissingScreen& missing) {
      ShowRefusal(console, {missing.what()});
    }
  }
  app.season.CloseAll();
  console.SetTextAttribute(attr::kNormal);
  console.ClearScreen();
  console.Present();
  return 0;
}

}  // namespace dugout
