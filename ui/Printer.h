// Printer 1. The DUGOUT_PRINTER setting names a file or device, or, after a "|", a print command
// with its arguments ("|lp -d office"), run directly with the report on its standard input. By
// default reports are appended to PRINTER.TXT in the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logic/PrintPositions.h"
#include "ui/Console.h"
#include "ui/Refusal.h"

namespace dugout {

inline constexpr const char* kDefaultPrintFile = "PRINTER.TXT";

struct PrinterTarget {
  bool isCommand = false;
  std::string path;               // the file or device
  std::vector<std::string> argv;  // the command and its arguments, as SplitCommandWords gives them
  std::string problem;            // why the setting itself cannot be used; empty when it can
};

// A print command split into words the way a POSIX shell splits them, without running one: blanks
// (space, tab, newline) separate words; '...' keeps everything inside as it is; "..." keeps
// everything but \" \\ \$ \` and backslash-newline, which lose their backslash; outside quotes a
// backslash keeps the next character as it is. Nothing is expanded or interpreted: $NAME, *, ~, ;
// and | reach the command as written. A quote left open makes the whole text unusable.
struct CommandWords {
  std::vector<std::string> words;
  std::string problem;  // empty when the text splits
};
CommandWords SplitCommandWords(std::string_view text);

PrinterTarget ParsePrinterSetting(const char* setting);
PrinterTarget PrinterSetting();  // from the environment

// Where a report goes, in the words the user set it with: the print command's name ("lp" for
// "|lp -d office"), or the file or device as named ("PRINTER.TXT", "/dev/lp0").
std::string TargetName(const PrinterTarget& target);

// "The play sheet went to PRINTER.TXT" in at most width columns: a destination too long for them
// keeps its end, the file's own name, after "...".
std::string PrintedWhere(std::string_view reportName, std::string_view targetName,
                         std::size_t width);
// The same for the printer as the environment sets it.
std::string PrintedWhereLine(std::string_view reportName, std::size_t width);

// Files no report may ever be printed into, by path: the season's own files, which a setting
// naming one of them would damage. Each is compared by device and inode when a print is
// prepared, so another spelling of the name or a link to the file is caught as well. A print
// command is refused when one of its arguments names one of them, by its name in any case or as
// a link to it (tee -a BASESCH.D91, dd of=./BASESCH.D91): what the command does with an
// argument cannot be known.
using ProtectedFiles = std::vector<std::string>;

// Why printer 1 cannot take a report now, in a few words naming the file, folder or command
// ("/tmp/out is a directory"); empty when it can: the file or device opens for writing at once (a
// missing file: its folder takes new files), or the command can be found. The probe writes
// nothing.
std::string TargetProblem(const PrinterTarget& target, const ProtectedFiles& seasonFiles);
// -1 when printer 1 accepts output, else 0.
int PrinterReady(int printer, const ProtectedFiles& seasonFiles);

// Kept informed while a report goes out and the target makes the program wait (a print command
// that has not ended, a device or pipe that takes no more for now).
class PrintWatch {
 public:
  virtual ~PrintWatch() = default;
  // Waits a moment, at most kPrintPollMicros, and says whether to keep waiting; false cancels
  // the print. It may throw to end the program: a print command still running is ended first.
  virtual bool KeepWaiting() = 0;
};
inline constexpr std::int64_t kPrintPollMicros = 10'000;
// How long a print command gets to end after being asked before it is killed.
inline constexpr std::int64_t kPrintEndGraceMicros = 500'000;
inline constexpr const char* kPrintCancelled = "cancelled";

// Delivers a whole report; returns an empty text on success, else what went wrong
// (kPrintCancelled when the watch cancelled it). A command that is cancelled, or still runs when
// the watch throws, is ended with its whole process group.
std::string SendToTarget(const PrinterTarget& target, std::string_view report,
                         const ProtectedFiles& seasonFiles, PrintWatch& watch);
// The same, waiting as long as the target takes.
std::string SendToTarget(const PrinterTarget& target, std::string_view report,
                         const ProtectedFiles& seasonFiles = {});

// Returns when printer 1 is ready; holds the user at the "not ready" prompt, with the reason
// below it, until then, and gives up the activity (LeaveActivity) on Escape.
void AwaitPrinter(Console& console, const ProtectedFiles& seasonFiles);

// A printed report being composed line by line with the same print positions as the screen.
class PrintedReport : public CursorWriter {
 public:
  void Put(std::string_view text) override;
  int Column() const override { return column_; }
  void EndLine() override;
  void PrintLine(std::string_view text) {
    Put(text);
    EndLine();
  }
  void FormFeed() {
    text_ += '\f';
    column_ = 1;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  int column_ = 1;
};

// How long a print may take before the screen says it is printing; a quick one shows nothing.
inline constexpr std::int64_t kPrintingNoticeMicros = 300'000;

// Sends a finished report to printer 1. While the print makes the user wait, the bottom row says
// "Printing the <report name> ... Esc cancels" in the help band, and Escape cancels; the row is
// given back afterwards. A print that fails or is cancelled is said so, never taken as done:
// "The <report name> was not printed: <why>" on the refusal screen, whose prompt names what Enter
// goes on to, and the caller goes on. True when the report went out: the caller then says where
// (PrintedWhereLine) in the way its screen has room for.
bool DeliverReport(Console& console, const PrintedReport& report, std::string_view reportName,
                   const ProtectedFiles& seasonFiles,
                   std::string_view afterFailure = kReturnToMenuPrompt);

}  // namespace dugout
