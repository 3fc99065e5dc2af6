// The attributes pick lists and message boxes draw with, chosen once at start-up.
#pragma once

#include <cstdint>

namespace dugout {

struct ColourSet {
  std::uint8_t frame;
  std::uint8_t text;
  std::uint8_t highlight;
  friend bool operator==(const ColourSet&, const ColourSet&) = default;
};

inline constexpr ColourSet kColourDisplaySet{49, 48, 31};
inline constexpr ColourSet kMonochromeDisplaySet{112, 112, 15};

}  // namespace dugout
