// Printer 1. The DUGOUT_PRINTER setting names a file or device, or, after a "|", a print command
// with its arguments ("|lp -d office"), run directly with the report on its standard input. By
// default reports are appended to PRINTER.TXT in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Console.h"
#include "ui/PrintPositions.h"

namespace dugout {

inline constexpr const char* kDefaultPrintFile = "PRINTER.TXT";

struct PrinterTarget {
  bool isCommand = false;
  std::string path;               // the file or device
  std::vector<std::string> argv;  // the command and its arguments, split on blanks
};

PrinterTarget ParsePrinterSetting(const char* setting);
PrinterTarget PrinterSetting();  // from the environment

// Ready: the file or device can be opened for writing at once, or the command can be found.
// The probe writes nothing.
bool TargetReady(const PrinterTarget& target);
// -1 when printer 1 accepts output, else 0.
int PrinterReady(int printer);

// Delivers a whole report; returns an empty text on success, else what went wrong.
std::string SendToTarget(const PrinterTarget& target, std::string_view report);
std::string SendToPrinter(std::string_view report);

// Returns when printer 1 is ready; holds the user at the "not ready" prompt until then, and
// gives up the activity (LeaveActivity) on Escape.
void AwaitPrinter(Console& console);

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

// Sends a finished report to printer 1. A print that fails is said so, never taken as done:
// "The <report name> was not printed: <why>" on the refusal screen, and the caller goes on.
// True when the report went out.
bool DeliverReport(Console& console, const PrintedReport& report, std::string_view reportName);

}  // namespace dugout
