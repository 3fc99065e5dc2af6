// The name of every library screen the program shows, in one place: a name the library lacks is
// found by a unit test against the built library, not by a user at a blank screen.
#pragma once

#include <array>

namespace dugout::screen {

inline constexpr const char* kMainMenu = "comp";
// Schedule building.
inline constexpr const char* kBuildDates = "over16";
inline constexpr const char* kNewDate = "over17";
inline constexpr const char* kScheduleEntry = "overl11";
inline constexpr const char* kInterLeague = "overlay9";
inline constexpr const char* kDayOrNight = "over12";
inline constexpr const char* kConfirmGame = "over14";
// The well of the date list in pick mode, over each activity's own date screen.
inline constexpr const char* kPickDates = "over19";
// Line input.
inline constexpr const char* kLineInputDates = "over20";
inline constexpr const char* kMoneyLine = "over21";
inline constexpr const char* kTotal = "over22";
// Predictions.
inline constexpr const char* kPredictionDates = "over23";
// Score update.
inline constexpr const char* kScoreDates = "over27";
inline constexpr const char* kScores = "over24";
// Team stat review.
inline constexpr const char* kReviewPick = "pick";
inline constexpr const char* kNationalReview = "nltms";
inline constexpr const char* kAmericanReview = "altms";
// Team match-up.
inline constexpr const char* kMatchupPick = "build";
inline constexpr const char* kMatchupDayOrNight = "overlay4";
inline constexpr const char* kMatchup = "basebal2";
inline constexpr const char* kSummaryChoice = "overlay";
inline constexpr const char* kSummaryPrint = "overlay2";
inline constexpr const char* kSummary = "overlay3";
// Results review.
inline constexpr const char* kReviewMenu = "REVIEW1";
inline constexpr const char* kReviewDates = "over29";
inline constexpr const char* kCounting = "moment1";
inline constexpr const char* kScoreboard = "scorebrd";
inline constexpr const char* kScoreboardUnits = "scoreunt";
inline constexpr const char* kScoreboardRules = "scorerul";
// Is it real?, of the kinds of play and of the rules, and the season's risk.
inline constexpr const char* kPlaysLuck = "realplay";
inline constexpr const char* kRulesLuck = "realrule";
inline constexpr const char* kSeasonRisk = "scorersk";
inline constexpr const char* kWhatIf = "whatif";
// Corrections.
inline constexpr const char* kCorrectionDates = "over28";
// Match-up history: the two team picks.
inline constexpr const char* kHistoryFirstTeam = "picka";
inline constexpr const char* kHistorySecondTeam = "pickh";

// Every name above; a new name goes into both places (a test reads this file to check).
inline constexpr std::array kAll = {
    kMainMenu,          kBuildDates,      kNewDate,
    kScheduleEntry,     kInterLeague,     kDayOrNight,
    kConfirmGame,       kPickDates,       kLineInputDates,
    kMoneyLine,         kTotal,           kPredictionDates,
    kScoreDates,        kScores,          kReviewPick,
    kNationalReview,    kAmericanReview,  kMatchupPick,
    kMatchupDayOrNight, kMatchup,         kSummaryChoice,
    kSummaryPrint,      kSummary,         kReviewMenu,
    kReviewDates,       kCounting,        kScoreboard,
    kScoreboardUnits,   kScoreboardRules, kHistoryFirstTeam,
    kHistorySecondTeam, kCorrectionDates, kPlaysLuck,
    kRulesLuck,         kSeasonRisk,      kWhatIf,
};

}  // namespace dugout::screen
