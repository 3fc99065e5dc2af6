/*
 * Works out what plays win in units and writes the season and rule reports. Amounts are fractions
 * in 128-bit integers, with 64-bit shortcuts, and fall back to long double when a step would not
 * fit. Games pass through ScoreboardPlays and PlayPrice into a UnitsTally, which counts wins and
 * losses by price and is summed only when Won or ReturnPercent is asked for. RuleGame replaces a
 * game's recorded plays with those of a rule table before the same grading. The text of a single
 * game has its own faster route, which must round exactly as DecimalText does.
 */
#include "logic/Units.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>

#include "logic/NumberForms.h"

namespace dugout {

namespace {

// The largest magnitude that the 64-bit divisions below can take.
constexpr Int128 kMost64 = std::numeric_limits<std::uint64_t>::max();

// a / b for b above 0, by the 64-bit division where both fit (see Gcd).
Int128 Quotient(Int128 a, Int128 b) {
  // The sign is taken off and put back, so the result is cut toward zero as a / b is: -7 / 2 gives
  // -3 either way.
  const bool negative = a < 0;
  const Int128 magnitude = negative ? -a : a;
  if (magnitude > kMost64 || b > kMost64) return a / b;
  const auto quotient =
      static_cast<Int128>(static_cast<std::uint64_t>(magnitude) / static_cast<std::uint64_t>(b));
  return negative ? -quotient : quotient;
}

// Euclid's method. A zero a gives b, so a zero amount reduces to 0/1.
Int128 Gcd(Int128 a, Int128 b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    // Sums over the line list's prices stay within 64 bits, where a division is a fraction of
    // the cost of the 128-bit one. The one division first settles a large denominator against a
    // price's small one at once; the rest goes by halving.
    if (a <= kMost64 && b <= kMost64) {
      // The loop condition keeps y from being zero here.
      const auto x = static_cast<std::uint64_t>(a), y = static_cast<std::uint64_t>(b);
      return static_cast<Int128>(std::gcd(y, x % y));
    }
    const Int128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// The fraction is set to 0/1 so that it stays well formed, but Value reads approx alone once exact
// is false.
Units Approximate(long double value) {
  Units u;
  u.exact = false;
  u.num = 0;
  u.den = 1;
  u.approx = value;
  return u;
}

// Keeps two rules the rest relies on: the denominator is above 0, and the fraction is in lowest
// terms. So 100/110 becomes 10/11 and 3/-6 becomes -1/2. The denominator passed in must not be 0.
Units Reduced(Int128 num, Int128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const Int128 g = Gcd(num, den);
  Units u;
  if (g > 1) {
    num = Quotient(num, g);
    den = Quotient(den, g);
  }
  u.num = num;
  u.den = den;
  return u;
}

// The float exactly, as mantissa * 2^exponent; false when it is no finite number or the result
// would not fit.
bool ExactFloat(float value, Int128& num, Int128& den) {
  if (!std::isfinite(value)) return false;
  int exponent = 0;
  // frexp gives a fraction from 0.5 up to 1, and a float has 24 significant bits, so 24 places
  // make it whole. For 110.5 the mantissa is 14483456 and the exponent -17, and 14483456 / 131072
  // is 110.5 again.
  const float fraction = std::frexp(value, &exponent);
  auto mantissa = static_cast<Int128>(std::ldexp(fraction, 24));
  exponent -= 24;
  // A 24-bit mantissa shifted by at most 99 needs 123 bits, which fits in a signed 128-bit
  // integer.
  if (exponent >= 100) return false;
  if (exponent < -100) return false;
  num = mantissa;
  den = 1;
  if (exponent >= 0) {
    num <<= exponent;
  } else {
    den <<= -exponent;
  }
  return true;
}

}  // namespace

// No zero check is needed, as an exact amount has a denominator above 0.
long double Units::Value() const {
  if (!exact) return approx;
  return static_cast<long double>(num) / static_cast<long double>(den);
}

// The denominator may be negative but not 0.
Units UnitsFraction(long long num, long long den) {
  return Reduced(num, den);
}

namespace {

// num/den plus times * b over their least common denominator, every step checked, left
// unreduced; false (num and den as they were) when a step would not fit.
bool AddOver(Int128& num, Int128& den, const Units& b, long long times) {
  // In 64 bits while everything fits there, as a sum over the line list's prices does: a step
  // then costs a fraction of a 128-bit one.
  constexpr Int128 kLeast = std::numeric_limits<long long>::min(),
                   kMost = std::numeric_limits<long long>::max();
  // Both fractions must fit before they are narrowed; otherwise the 128-bit steps below do the
  // work.
  if (num >= kLeast && num <= kMost && den <= kMost && b.num >= kLeast && b.num <= kMost &&
      b.den <= kMost) {
    const auto n = static_cast<long long>(num), d = static_cast<long long>(den);
    const auto bn = static_cast<long long>(b.num), bd = static_cast<long long>(b.den);
    // For 1/6 + 1/4 the common divisor is 2, the numerators become 1 x 2 and 1 x 3, and the result
    // is 5/12 rather than 10/24.
    const long long g = std::gcd(bd, d % bd);
    long long scaled = 0, left = 0, right = 0, sum = 0, lcm = 0;
    // The checked steps write to locals. When one overflows, num and den are still untouched and
    // the 128-bit path starts from the same values.
    if (!__builtin_mul_overflow(bn, times, &scaled) && !__builtin_mul_overflow(n, bd / g, &left) &&
        !__builtin_mul_overflow(scaled, d / g, &right) &&
        !__builtin_add_overflow(left, right, &sum) && !__builtin_mul_overflow(d / g, bd, &lcm)) {
      num = sum;
      den = lcm;
      return true;
    }
  }
  // The same steps in 128 bits. An overflow here is final and sends the caller to long double.
  const Int128 g = Gcd(den, b.den);
  const Int128 bOver = Quotient(b.den, g), aOver = Quotient(den, g);
  Int128 scaled = 0, left = 0, right = 0, sum = 0, lcm = 0;
  if (__builtin_mul_overflow(b.num, static_cast<Int128>(times), &scaled) ||
      __builtin_mul_overflow(num, bOver, &left) || __builtin_mul_overflow(scaled, aOver, &right) ||
      __builtin_add_overflow(left, right, &sum) || __builtin_mul_overflow(aOver, b.den, &lcm)) {
    return false;
  }
  num = sum;
  den = lcm;
  return true;
}

}  // namespace

// The sum is exact when both terms are and the result fits; otherwise it is approximate, and so is
// whatever is later built on it.
Units operator+(const Units& a, const Units& b) {
  if (a.exact && b.exact) {
    Int128 num = a.num, den = a.den;
    if (AddOver(num, den, b, 1)) return Reduced(num, den);
  }
  return Approximate(a.Value() + b.Value());
}

// Adds times plays of one amount in one step. The running fraction stays unreduced, which saves a
// common divisor for every addition.
void UnitsSum::Add(const Units& amount, long long times) {
  if (exact_ && amount.exact && AddOver(num_, den_, amount, times)) return;
  // On the first term that does not fit, the exact sum so far moves into approx_. This relies on
  // AddOver leaving num_ and den_ alone when it fails. The sum never goes back to exact.
  if (exact_) {
    approx_ = static_cast<long double>(num_) / static_cast<long double>(den_);
    exact_ = false;
  }
  approx_ += amount.Value() * static_cast<long double>(times);
}

Units UnitsSum::Total() const {
  return exact_ ? Reduced(num_, den_) : Approximate(approx_);
}

// Only the numerator is multiplied, so that is the one step that can overflow.
Units operator*(const Units& a, long long count) {
  if (a.exact) {
    Int128 num = 0;
    if (!__builtin_mul_overflow(a.num, static_cast<Int128>(count), &num)) {
      return Reduced(num, a.den);
    }
  }
  return Approximate(a.Value() * static_cast<long double>(count));
}

// The line is the home team's, and a negative sidePlay takes the other side at the opposite price:
// with -150, a play of -1 is priced at +150 and a play of 1 at -150.
float SidePrice(float homeLine, int sidePlay) {
  const float price = sidePlay < 0 ? -homeLine : homeLine;
  // Written as a negated test so that NaN, which fails both comparisons, also gives 100. A line of
  // 50 gives 100 too.
  if (!(price <= -100 || price >= 100)) return 100;  // even money, also for no number at all
  return price;
}

namespace {

// Works the win out from the price itself, without the table. A price of +150 gives 150/100,
// reduced to 3/2, and -110 gives 100/110, reduced to 10/11.
Units WorkedWinAtPrice(float price) {
  Int128 num = 0, den = 1;
  if (!(price <= -100 || price >= 100)) return UnitsFraction(1, 1);
  // An infinite or very large price has no fraction that fits, so the same formulas are used in
  // long double.
  if (!ExactFloat(std::fabs(price), num, den)) {
    const long double p = std::fabs(static_cast<long double>(price));
    return Approximate(price < 0 ? 100 / p : p / 100);
  }
  // An underdog at +P wins P/100; a favourite at -P wins 100/P.
  Int128 scaled = 0;
  // ExactFloat gave the price's magnitude as num / den. Dividing by 100 multiplies the
  // denominator; the favourite's case below turns the fraction over.
  if (price > 0) {
    if (__builtin_mul_overflow(den, static_cast<Int128>(100), &scaled)) {
      return Approximate(static_cast<long double>(price) / 100);
    }
    return Reduced(num, scaled);
  }
  if (__builtin_mul_overflow(den, static_cast<Int128>(100), &scaled)) {
    return Approximate(100 / std::fabs(static_cast<long double>(price)));
  }
  return Reduced(scaled, num);
}

// What a win at each whole price wins, worked out once: summing a tally was otherwise mostly
// this, and a season's risk sums a win at a time.
const std::array<Units, 2 * kMostWholePrice + 1>& WholePriceWins() {
  // A function-local static is filled once, on first use, even when threads race for it. Entry i
  // belongs to price i - kMostWholePrice, so readers add kMostWholePrice back. The entries between
  // -100 and 100 hold 1/1.
  static const std::array<Units, 2 * kMostWholePrice + 1> wins = [] {
    std::array<Units, 2 * kMostWholePrice + 1> table;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
      table[static_cast<std::size_t>(i)] =
          WorkedWinAtPrice(static_cast<float>(i - kMostWholePrice));
    }
    return table;
  }();
  return wins;
}

}  // namespace

// Uses the table for whole prices in its range and the full calculation for others, such as
// -110.5.
Units WinAtPrice(float price) {
  // The range is tested before the cast because converting NaN or a too large float to int is
  // undefined. NaN fails the range test and comes out as even money.
  if (price >= -kMostWholePrice && price <= kMostWholePrice &&
      price == static_cast<float>(static_cast<int>(price))) {
    return WholePriceWins()[static_cast<std::size_t>(static_cast<int>(price) + kMostWholePrice)];
  }
  return WorkedWinAtPrice(price);
}

// Rounds halves to even at the last place, by remainder when the amount is exact. With one place,
// 1/4 is 2.5 tenths and reads "0.2", while 3/4 is 7.5 tenths and reads "0.8". The places must be 0
// or more and few enough for the scale to fit.
std::string DecimalText(const Units& amount, int places) {
  Int128 scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  bool negative = false;
  Int128 scaledUnits = 0;  // the amount in units of the last place, rounded
  Int128 scaled = 0;
  if (amount.exact && !__builtin_mul_overflow(amount.num, scale, &scaled)) {
    negative = scaled < 0;
    const Int128 magnitude = negative ? -scaled : scaled;
    scaledUnits = magnitude / amount.den;
    // Twice the remainder is compared with the denominator to find a half without any floating
    // point. For 10/11 to one place, 100 / 11 is 9 with 1 left, and 2 is below 11, so it reads
    // "0.9".
    const Int128 twiceRest = 2 * (magnitude % amount.den);
    if (twiceRest > amount.den || (twiceRest == amount.den && scaledUnits % 2 != 0)) {
      ++scaledUnits;
    }
  } else {
    const long double value = amount.Value() * static_cast<long double>(scale);
    // Keeps the conversion to a 128-bit integer below within range.
    if (!std::isfinite(value) || std::fabs(value) >= 1e30L) return negative ? "-***" : "***";
    const long double rounded = std::nearbyint(value);  // the default mode rounds halves to even
    negative = rounded < 0;
    scaledUnits = static_cast<Int128>(std::fabs(rounded));
  }
  std::string digits;
  // The test for empty digits writes one "0" for amounts below 1.
  for (Int128 whole = scaledUnits / scale; whole > 0 || digits.empty(); whole /= 10) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
  }
  std::string fraction;
  Int128 rest = scaledUnits % scale;
  // Runs for exactly as many digits as there are places, so zeros after the point are kept: 105
  // hundredths give "1.05".
  for (int i = 0; i < places; ++i, rest /= 10) {
    fraction.insert(fraction.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
  }
  // An amount that rounds to zero loses its sign: -1/30 to one place is "0.0".
  std::string text = (negative && scaledUnits != 0) ? "-" : "";
  return places > 0 ? text + digits + "." + fraction : text + digits;
}

std::string TenthsText(const Units& amount) {
  return DecimalText(amount, 1);
}

// A total is priced the same whatever the game's line.
float PlayPrice(const GameRecord& game, const CategoryPlay& play) {
  return play.side ? SidePrice(game.MoneyLine, game.SidePlay) : kTotalPrice;
}

// Whole prices are counted by direct index, with the same offset as the table of wins. Others go
// into a list searched from the front, which suits a handful of distinct prices.
void PriceCounts::Add(float price) {
  if (price >= -kMostWholePrice && price <= kMostWholePrice &&
      price == static_cast<float>(static_cast<int>(price))) {
    ++atWholePrice[static_cast<std::size_t>(static_cast<int>(price) + kMostWholePrice)];
    return;
  }
  auto found = std::find_if(atOtherPrice.begin(), atOtherPrice.end(),
                            [&](const auto& entry) { return entry.first == price; });
  if (found == atOtherPrice.end()) {
    atOtherPrice.emplace_back(price, 1);
  } else {
    ++found->second;
  }
}

// A push is counted without a price because it wins and loses nothing. An ungraded play leaves the
// tally as it was.
void UnitsTally::Add(Grade grade, float price) {
  switch (grade) {
    case Grade::kWin:
      ++wins;
      winsByPrice.Add(price);
      break;
    case Grade::kLoss:
      ++losses;
      lossesByPrice.Add(price);
      break;
    case Grade::kPush:
      ++pushes;
      break;
    case Grade::kNone:
      break;
  }
}

// Takes one unit off for each loss, whatever its price, then adds each price's win times its
// count. Two wins at -110 and one loss give -1 + 20/11 = 9/11.
Units UnitsTally::Won() const {
  UnitsSum total;
  total.Add(UnitsFraction(-losses, 1));
  winsByPrice.ForEach([&](float price, int count) { total.Add(WinAtPrice(price), count); });
  return total.Total();
}

// A loss's record also holds what a win at that price would have won, since the luck figures need
// the price of both outcomes.
std::vector<PricedRecord> UnitsTally::PricedRecords() const {
  // LuckOf takes plays at one price together, however many records they come in.
  std::vector<PricedRecord> records;
  auto win = [](float price) { return static_cast<double>(WinAtPrice(price).Value()); };
  winsByPrice.ForEach([&](float price, int count) { records.push_back({win(price), count, 0}); });
  lossesByPrice.ForEach([&](float price, int count) { records.push_back({win(price), 0, count}); });
  return records;
}

LuckFigures LuckOf(const UnitsTally& tally) {
  const std::vector<PricedRecord> records = tally.PricedRecords();
  return LuckOf(records);
}

// Winnings of 9/11 on 3 units risked give 900/33, or 27.3 percent to one place. With nothing
// risked it returns a default Units rather than divide by zero.
Units UnitsTally::ReturnPercent() const {
  if (Risked() == 0) return {};
  const Units won = Won();
  if (won.exact) {
    Int128 num = 0, den = 0;
    if (!__builtin_mul_overflow(won.num, static_cast<Int128>(100), &num) &&
        !__builtin_mul_overflow(won.den, static_cast<Int128>(Risked()), &den)) {
      return Reduced(num, den);
    }
  }
  return Approximate(won.Value() * 100 / Risked());
}

// Adds each counted play twice, to its own category and to the board's total. Categories are
// numbered from 1, the board from 0.
void CountUnits(UnitsBoard& board, const GameRecord& game, Selection selection) {
  const CategoryPlays counted = ScoreboardPlays(game, selection);
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
    const float price = PlayPrice(game, play);
    board[static_cast<std::size_t>(play.category - 1)].Add(play.grade, price);
    board.allPlays.Add(play.grade, price);
  }
}

UnitsBoard CountUnitsBoard(std::span<const GameRecord> games, Selection selection) {
  UnitsBoard board;
  for (const GameRecord& game : games) CountUnits(board, game, selection);
  return board;
}

namespace {

// What a winning play at the price wins (WinAtPrice), as num / den small enough for the 64-bit sum
// below; false for an amount the general arithmetic must carry (a price whose float is no short
// fraction).
bool SmallPriceWin(float price, long long& num, long long& den) {
  constexpr long long kMostTerm = 1'000'000;  // two plays' sum then stays far inside 64 bits
  // A whole price, as every price of the line lists is: the fraction straight from it, left
  // unreduced (the rounding below needs no reduced fraction), with no table or 128-bit step.
  if (price >= -kMostTerm && price <= kMostTerm &&
      price == static_cast<float>(static_cast<long long>(price))) {
    const auto whole = static_cast<long long>(price);
    if (whole <= -100) {
      num = 100;
      den = -whole;
    } else if (whole >= 100) {
      num = whole;
      den = 100;
    } else {
      num = den = 1;  // even money
    }
    return true;
  }
  const Units win = WinAtPrice(price);
  // Both terms are bounded so that the narrowing below and the sum in PutSmallPriceUnits cannot
  // overflow. A price of +110.5 passes as 221/200.
  if (!win.exact || win.den > kMostTerm || win.num > kMostTerm || win.num < -kMostTerm) {
    return false;
  }
  num = static_cast<long long>(win.num);
  den = static_cast<long long>(win.den);
  return true;
}

// The sum of a game's plays to kGameUnitsPlaces places as DecimalText gives it, from 64-bit
// fractions, written at `at`: an export formats one a game, and the general 128-bit arithmetic
// made that the export's whole cost. Its end, or nullptr when a play's win is no small fraction
// (SmallPriceWin).
char* PutSmallPriceUnits(char* at, const GameRecord& game, const CategoryPlays& counted) {
  long long num = 0, den = 1;  // at most two plays, each den at most 10^6: no overflow
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
    long long playNum = 0, playDen = 1;
    if (play.grade == Grade::kWin) {
      // Nothing has been written at this point, so the caller can start again at the same place.
      if (!SmallPriceWin(PlayPrice(game, play), playNum, playDen)) {
        return nullptr;
      }
    } else if (play.grade == Grade::kLoss) {
      playNum = -1;
    } else {
      continue;
    }
    // Plain cross-multiplication, with no common divisor. A win at -110 and a loss give 100/110,
    // then (100 - 110)/110 = -10/110.
    num = num * playDen + playNum * den;
    den *= playDen;
  }
  // The factor of 100 and the two digits written after the point are fixed for two places, so a
  // change of that constant must stop the build here.
  static_assert(kGameUnitsPlaces == 2);
  const long long scaled = num * 100;
  const long long magnitude = scaled < 0 ? -scaled : scaled;
  long long hundredths = magnitude / den;
  const long long twiceRest = 2 * (magnitude % den);
  // Halves go to even as in DecimalText, so both routes give the same text. For -10/110, 1000 /
  // 110 is 9 with 10 left, which reads "-0.09".
  if (twiceRest > den || (twiceRest == den && hundredths % 2 != 0)) ++hundredths;
  if (scaled < 0 && hundredths != 0) *at++ = '-';
  // At most 2 * 10^6 units: seven digits before the point.
  at = std::to_chars(at, at + 8, hundredths / 100).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + hundredths % 100 / 10);
  *at++ = static_cast<char>('0' + hundredths % 10);
  // Points just past the last character; no terminating zero is written.
  return at;
}

}  // namespace

// Writes nothing for a game with no counted plays, while a game with only a push reads "0.00". The
// buffer needs room for kMostGameUnitsText characters.
char* PutGameUnits(char* at, const GameRecord& game, const CategoryPlays& counted) {
  if (counted.count == 0) return at;
  if (char* end = PutSmallPriceUnits(at, game, counted)) return end;
  // Summed directly rather than through a tally: two small fractions are exact in any order, and
  // a tally's whole table of prices for every row made the export's cost the tally's.
  Units won = UnitsFraction(0, 1);
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
    if (play.grade == Grade::kWin) {
      won = won + WinAtPrice(PlayPrice(game, play));
    } else if (play.grade == Grade::kLoss) {
      won = won + UnitsFraction(-1, 1);
    }
  }
  const std::string text = DecimalText(won, kGameUnitsPlaces);
  // Cuts the text at the promised limit, so the caller's buffer cannot overflow.
  const std::size_t length = std::min(text.size(), kMostGameUnitsText);
  return std::copy_n(text.data(), length, at);
}

// A small cache in front of PutGameUnits, keyed by the plays' grades and the price of a winning
// side. Whatever can change the text must be part of that key. Totals have one fixed price and a
// losing side costs one unit at any price, so neither adds a price to it.
char* GameUnitsTexts::Put(char* at, const GameRecord& game, const CategoryPlays& counted) {
  if (counted.count == 0) return at;
  // Each play's grade (1..3) in two bits, a side play's apart from a total's.
  std::uint8_t plays = 0;
  bool sideWon = false;
  for (int i = 0; i < counted.count; ++i) {
    const CategoryPlay& play = counted.plays[static_cast<std::size_t>(i)];
    // The shift puts the side play's grade in bits of its own, so a won side with a lost total
    // differs from the reverse.
    plays |= static_cast<std::uint8_t>(static_cast<unsigned>(play.grade) << (play.side ? 2 : 0));
    sideWon = sideWon || (play.side && play.grade == Grade::kWin);
  }
  // The price changes only what a side play wins.
  const auto price =
      sideWon ? std::bit_cast<std::uint32_t>(SidePrice(game.MoneyLine, game.SidePlay)) : 0u;
  // Multiplies in 32 bits, letting it wrap, and takes the top kEntryBits bits as the slot. Each
  // slot holds one text, and a different key that lands there replaces it.
  Entry& entry = entries_[((price ^ plays) * 0x9E3779B1u) >> (32 - kEntryBits)];
  // Both parts of the key are compared, because different keys can share a slot.
  if (entry.plays != plays || entry.price != price) {
    char text[kMostGameUnitsText];
    const auto length = static_cast<std::size_t>(PutGameUnits(text, game, counted) - text);
    // A text too long for an entry goes straight to the caller and leaves the stored entry as it
    // was.
    if (length > sizeof entry.text) return std::copy_n(text, length, at);
    entry.plays = plays;
    entry.price = price;
    entry.length = static_cast<std::uint8_t>(length);
    std::copy_n(text, length, entry.text);
  }
  // Copies the entry's full fixed size whatever the text's length, so the caller must have that
  // much room at the position. The returned end counts only the real characters, and later output
  // overwrites the rest.
  std::memcpy(at, entry.text, sizeof entry.text);
  return at + entry.length;
}

// The text runs from the buffer's start to the returned end, so a game with no counted plays gives
// an empty string.
std::string GameUnitsText(const GameRecord& game) {
  char text[kMostGameUnitsText];
  return std::string(text, PutGameUnits(text, game, ScoreboardPlays(game, Selection::kAll)));
}

namespace {

// The plays ruled for the game, graded and priced.
void GradeRuled(RuledGame& ruled, const GameRecord& game, Selection selection) {
  if (ruled.trace.fired == 0) return;  // no rule, no play
  // Grades a copy in which the rules' plays stand in for the recorded ones. The game's score and
  // money line stay, and the caller's record is not touched.
  GameRecord made = game;
  made.TotalPlay = ruled.plays.TotalPlay;
  made.SidePlay = ruled.plays.SidePlay;
  ruled.graded = ScoreboardPlays(made, selection);
  for (int i = 0; i < ruled.graded.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Priced from the copy, since the side's price depends on which side the rules chose. Entry k
    // belongs to graded play k.
    ruled.prices[k] = PlayPrice(made, ruled.graded.plays[k]);
  }
}

}  // namespace

// The status is set ahead of each check, so an early return leaves the reason the game went no
// further. Team numbers are checked before FactsOf uses them with the tables. A game that cannot
// be evaluated still carries its facts.
RuledGame RuleGame(const GameRecord& game, Selection selection, const Tables& tables,
                   const RuleTable& rules) {
  RuledGame ruled;
  // A game whose DayGame is neither 0 nor 1 is left out of both the day and the night selection.
  if (selection == Selection::kDay && game.DayGame != 1) return ruled;
  if (selection == Selection::kNight && game.DayGame != 0) return ruled;
  ruled.status = RuledGame::kUnknownTeam;
  if (!IsTeamNumber(game.AwayTeam) || !IsTeamNumber(game.HomeTeam)) return ruled;
  ruled.status = RuledGame::kNotEvaluable;
  ruled.facts = FactsOf(game.DayGame, game.AwayTeam, game.HomeTeam, tables);
  if (!IsEvaluable(game.MoneyLine, game.Total)) return ruled;
  ruled.status = RuledGame::kEvaluated;
  ruled.plays = ComputePlays(rules, game.MoneyLine, game.Total, ruled.facts, &ruled.trace);
  GradeRuled(ruled, game, selection);
  return ruled;
}

// Tries another rule table on a game already taken through RuleGame. Status and facts do not
// depend on the rules, so they are carried over; the game and selection must therefore be the same
// as in the first call.
RuledGame RuleGameAgain(const RuledGame& ruled, const GameRecord& game, Selection selection,
                        const RuleTable& rules) {
  RuledGame again;
  again.status = ruled.status;
  again.facts = ruled.facts;
  if (ruled.status != RuledGame::kEvaluated) return again;
  again.plays = ComputePlays(rules, game.MoneyLine, game.Total, ruled.facts, &again.trace);
  GradeRuled(again, game, selection);
  return again;
}

RuleFigures CountRules(std::span<const GameRecord> games, Selection selection, const Tables& tables,
                       const RuleTable& rules) {
  RuleFigures figures;
  for (const GameRecord& game : games) CountRulesGame(figures, game, selection, tables, rules);
  return figures;
}

// Games that were not evaluated leave the figures unchanged, so gamesEvaluated is the number the
// rules were really applied to.
void CountRulesGame(RuleFigures& figures, const GameRecord& game, Selection selection,
                    const Tables& tables, const RuleTable& rules) {
  const RuledGame ruled = RuleGame(game, selection, tables, rules);
  if (ruled.status != RuledGame::kEvaluated) return;
  ++figures.gamesEvaluated;
  // Visits the set bits from the lowest up, as mask & (mask - 1) clears the lowest one. A mask of
  // binary 110 counts rule 1, then rule 2. A rule counts as fired even when the game yields no
  // graded play.
  for (unsigned mask = ruled.trace.fired; mask != 0; mask &= mask - 1) {
    ++figures.fired[static_cast<std::size_t>(std::countr_zero(mask))];
  }
  for (int i = 0; i < ruled.graded.count; ++i) {
    const CategoryPlay& play = ruled.graded.plays[static_cast<std::size_t>(i)];
    // A play is credited to every rule that changed its side or total, so the rules' plays can add
    // up to more than the games' plays.
    const std::uint16_t changed = play.side ? ruled.trace.changedSide : ruled.trace.changedTotal;
    for (unsigned mask = changed; mask != 0; mask &= mask - 1) {
      figures.plays[static_cast<std::size_t>(std::countr_zero(mask))].Add(
          play.grade, ruled.prices[static_cast<std::size_t>(i)]);
    }
  }
}

namespace {

// The report's columns; the screens use the same order.
constexpr int kNameColumn = 1, kPlaysColumn = 31, kWonColumn = 38, kLostColumn = 44,
              kPushColumn = 50, kUnitsColumn = 56, kReturnColumn = 67;

// The first figure is passed in because the units report shows plays there and the rules report
// shows games fired. The widths must match the padded heads in WriteTallyHeads.
void WriteTallyColumns(CursorWriter& out, int first, const UnitsTally& tally) {
  PrintAtColumn(out, kPlaysColumn);
  out.Put(RightAligned(std::to_string(first), 5));
  PrintAtColumn(out, kWonColumn);
  out.Put(RightAligned(std::to_string(tally.wins), 5));
  PrintAtColumn(out, kLostColumn);
  out.Put(RightAligned(std::to_string(tally.losses), 5));
  PrintAtColumn(out, kPushColumn);
  out.Put(RightAligned(std::to_string(tally.pushes), 5));
  PrintAtColumn(out, kUnitsColumn);
  out.Put(RightAligned(TenthsText(tally.Won()), 9));
  PrintAtColumn(out, kReturnColumn);
  out.Put(RightAligned(TenthsText(tally.ReturnPercent()) + "%", 9));
  out.EndLine();
}

// One sentence runs on into kReturnRule, so the two are written as consecutive lines. The -110 is
// spelled out here and does not follow kTotalPrice.
constexpr const char* kMoneyRules =
    "Sides at the money line, totals at -110, one unit a play. A push returns its stake";
constexpr const char* kReturnRule = "and risks nothing: return is units won per unit risked.";

// The luck table's columns, its plays under the units table's: a name of up to 29 characters,
// then the figures, the last ending before column 80.
struct LuckColumn {
  int column, width;
};
constexpr LuckColumn kLuckPlays{31, 5}, kLuckShare{37, 6}, kLuckBreakEven{44, 10},
    kLuckChance{55, 7}, kLuckZ{63, 6}, kLuckRange{70, 10};

// Right-aligns within the column's width, so a figure 10 wide at column 70 ends at 79.
void PutInColumn(CursorWriter& out, const LuckColumn& at, std::string_view text) {
  PrintAtColumn(out, at.column);
  out.Put(RightAligned(text, at.width));
}

// To two places, never "-0.00".
std::string ZText(double z) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(z) < 0.005 ? 0.0 : z);
  return text;
}

// Lets both ends of the range stand without a percent sign, as in "40.1-59.8".
std::string WithoutPercent(std::string text) {
  if (!text.empty() && text.back() == '%') text.pop_back();
  return text;
}

void WriteLuckLine(CursorWriter& out, std::string_view name, const UnitsTally& tally) {
  const LuckCells cells = LuckCellsOf(tally);
  PrintAtColumn(out, kNameColumn);
  out.Put(name);
  PutInColumn(out, kLuckPlays, cells.plays);
  PutInColumn(out, kLuckShare, cells.winShare);
  PutInColumn(out, kLuckBreakEven, cells.breakEven);
  PutInColumn(out, kLuckChance, cells.chance);
  PutInColumn(out, kLuckZ, cells.z);
  PutInColumn(out, kLuckRange, cells.range);
  out.EndLine();
}

void WriteLuckHeads(CursorWriter& out, const char* first) {
  out.Put(first);
  PutInColumn(out, kLuckPlays, "Plays");
  PutInColumn(out, kLuckShare, "Won %");
  PutInColumn(out, kLuckBreakEven, "Break-even");
  PutInColumn(out, kLuckChance, "No edge");
  PutInColumn(out, kLuckZ, "z");
  PutInColumn(out, kLuckRange, "95% range");
  out.EndLine();
}

void WriteLuckNotes(CursorWriter& out) {
  for (const char* line : {
           "Plays: those won and lost. A push risks nothing and is left out of this table.",
           "Break-even: the win share that comes out even at the prices taken, their mean.",
           "No edge: the chance that a bettor with no edge does at least as well: exact",
           "where every play is at one price, else from z, the units won over their spread.",
           "95% range: the win share's 95% Wilson interval, in percent.",
       }) {
    out.Put(line);
    out.EndLine();
  }
}

void WriteLuckTitle(CursorWriter& out, const std::string& title, const char* first) {
  out.EndLine();
  out.Put("Is it real?: " + title);
  out.EndLine();
  out.EndLine();
  WriteLuckHeads(out, first);
}

// "N5 National, night, turf": the rule's name, league and the games its table gives it.
std::string RuleLabel(int rule) {
  // Rules are numbered from 0 with the National League's first, so the index alone tells the
  // league.
  return std::string(RuleName(rule)) + (rule < kNationalRuleCount ? " National, " : " American, ") +
         RuleKindText(rule);
}

std::string CategoryLabel(const LeagueName& league, int kind) {
  return std::string(league.name) + " " + KindName(kind);
}

constexpr const char* kAllPlaysLabel = "All plays";

}  // namespace

// All the texts of a luck line, in the order the table prints them. With no won or lost play there
// is nothing to divide by, so the figures after the count show "-". Where all plays share one
// price the chance is exact, and the word takes the place of z.
LuckCells LuckCellsOf(const UnitsTally& tally) {
  const LuckFigures luck = LuckOf(tally);
  if (luck.plays == 0) return {"0", "-", "-", "-", "-", "-"};
  return {std::to_string(luck.plays),
          ShareText(luck.winShare, 1),
          ShareText(luck.breakEven, 2),
          ShareText(luck.chance, 2),
          luck.onePrice ? "exact" : ZText(luck.z),
          WithoutPercent(ShareText(luck.wilsonLow, 1)) + "-" +
              WithoutPercent(ShareText(luck.wilsonHigh, 1))};
}

// The limit comes first, then the level and the number of rules it rests on, so that a reader can
// follow it.
std::string StandsOutText() {
  return ShareText(StandsOutBelow(kRuleCount), 1) + " (" + ShareText(kLuckLevel, 0) + " / " +
         std::to_string(kRuleCount) + ")";
}

// The fixed heads are padded by hand to the widths of the figures below them, 5 for the counts and
// 9 for units and return; change both together.
void WriteTallyHeads(CursorWriter& out, const char* first, const char* count) {
  out.Put(first);
  PrintAtColumn(out, kPlaysColumn);
  out.Put(RightAligned(count, 5));
  PrintAtColumn(out, kWonColumn);
  out.Put("  Won");
  PrintAtColumn(out, kLostColumn);
  out.Put(" Lost");
  PrintAtColumn(out, kPushColumn);
  out.Put(" Push");
  PrintAtColumn(out, kUnitsColumn);
  out.Put("    Units");
  PrintAtColumn(out, kReturnColumn);
  out.Put("   Return");
  out.EndLine();
}

// The count is separate from the tally because a rule can fire in games where it changed no play.
void WriteTallyLine(CursorWriter& out, std::string_view name, int count, const UnitsTally& tally) {
  PrintAtColumn(out, kNameColumn);
  out.Put(name);
  WriteTallyColumns(out, count, tally);
}

void WriteMoneyNotes(CursorWriter& out) {
  out.Put(kMoneyRules);
  out.EndLine();
  out.Put(kReturnRule);
  out.EndLine();
}

void WriteUnitsReport(CursorWriter& out, const UnitsBoard& board, const std::string& title) {
  out.Put("Season units: " + title);
  out.EndLine();
  out.EndLine();
  WriteTallyHeads(out, "Category", "Plays");
  // One walk serves both tables, so the units and the luck lines come in the same order.
  // CategoryOf counts from 1, hence the subtraction.
  auto eachCategory = [&](auto&& write) {
    for (const LeagueName& league : kLeagueListOrder) {
      for (const int kind : kKindListOrder) {
        write(CategoryLabel(league, kind),
              board[static_cast<std::size_t>(CategoryOf(league.league, kind) - 1)]);
      }
    }
  };
  eachCategory([&](const std::string& label, const UnitsTally& tally) {
    WriteTallyLine(out, label, tally.Plays(), tally);
  });
  // Taken from the board's own total, which CountUnits keeps beside the categories, so nothing is
  // added up here.
  WriteTallyLine(out, kAllPlaysLabel, board.allPlays.Plays(), board.allPlays);
  out.EndLine();
  WriteMoneyNotes(out);

  WriteLuckTitle(out, title, "Category");
  eachCategory(
      [&](const std::string& label, const UnitsTally& tally) { WriteLuckLine(out, label, tally); });
  WriteLuckLine(out, kAllPlaysLabel, board.allPlays);
  out.EndLine();
  WriteLuckNotes(out);
}

// Writes the rules in index order, first with units and then with luck. There is no line for all
// plays, since one play may stand under several rules.
void WriteRulesReport(CursorWriter& out, const RuleFigures& figures, const std::string& title) {
  out.Put("Rule figures: " + title + " (" + std::to_string(figures.gamesEvaluated) +
          " games evaluated)");
  out.EndLine();
  out.EndLine();
  WriteTallyHeads(out, "Rule", "Fired");
  for (int rule = 0; rule < kRuleCount; ++rule) {
    const auto r = static_cast<std::size_t>(rule);
    WriteTallyLine(out, RuleLabel(rule), figures.fired[r], figures.plays[r]);
  }
  out.EndLine();
  out.Put("Fired: games the rule's condition held for, of its league, time of day and park.");
  out.EndLine();
  out.Put("Won, lost, push and units: the plays the rule changed; a play counts for each rule.");
  out.EndLine();
  WriteMoneyNotes(out);

  WriteLuckTitle(out, title, "Rule");
  for (int rule = 0; rule < kRuleCount; ++rule) {
    WriteLuckLine(out, RuleLabel(rule), figures.plays[static_cast<std::size_t>(rule)]);
  }
  out.EndLine();
  WriteLuckNotes(out);
  // The count and the limit both follow kRuleCount, so the sentence stays right when rules are
  // added.
  out.Put("With " + std::to_string(kRuleCount) +
          " rules looked at, a rule's chance must be below about " + StandsOutText());
  out.EndLine();
  out.Put("before its record stands out from luck.");
  out.EndLine();
}

}  // namespace dugout
