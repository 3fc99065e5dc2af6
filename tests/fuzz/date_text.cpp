// Date text as the user types it and day serials as files and arithmetic give them. Any text is
// a date or the error serial; a date's text converts back to the same serial; every serial, the
// whole int range, has a weekday and a date text (or the "%" one). The first four bytes, read as
// an int, are the serial tried as it is.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "logic/DATE2DAY.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace dugout;

namespace {

constexpr int kLastConvertible = 31368;  // 11-17-2065, SerialToDate's last date
const std::string kNoDate(10, '%');

void AnySerial(int serial) {
  const int weekday = SerialWeekday(serial);
  FUZZ_CHECK(weekday >= 1 && weekday <= 7);
  FUZZ_CHECK(WeekdayName(weekday).size() == 3);
  WeekdayName(serial);
  const std::string date = SerialToDate(serial);
  FUZZ_CHECK(date.size() == 10);
  if (date != kNoDate) FUZZ_CHECK(DateToSerial(date) == serial);
  FUZZ_CHECK(SeasonDayDate(serial).size() == 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int serial = DateToSerial(text);
  FUZZ_CHECK(DATE2DAY(text) == SerialWeekday(serial));
  const int day = SeasonDayNumber(text);
  if (serial == kErrorSerial) {
    FUZZ_CHECK(day == kErrorSerial);
  } else {
    FUZZ_CHECK(serial >= -29219 && serial <= 31412);
    const std::string date = SerialToDate(serial);
    if (serial <= kLastConvertible) {
      FUZZ_CHECK(DateToSerial(date) == serial);
    } else {
      FUZZ_CHECK(date == kNoDate);
    }
    if (day != kErrorSerial) FUZZ_CHECK(SeasonDayDate(day) == date);
  }
  AnySerial(serial);

  if (size >= sizeof(int)) {
    int raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    AnySerial(raw);
  }
  return 0;
}
