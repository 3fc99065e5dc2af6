#include "ui/VERTMENU.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace dugout {

namespace {

constexpr char kLine = '\xC4';  // a separator's line; items starting with it cannot be chosen
constexpr char kShade = '\xB2';
constexpr char kThumb = 8;
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr std::uint8_t kShadowAttr = attr::kShadow;

// Button numbers as MousePresses takes them; the state's bit 1 is the left button.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kLeftBit = 1;

// A notch of the wheel moves the highlight as three presses of an arrow key would, but stops at
// the first and the last item: the highlight is what Enter takes and always stays in view, so
// scrolling the view is moving the choice; three is the notch of terminals and desktops alike;
// and it works the same in a list that fits its box, where only the highlight can move.
constexpr int kItemsPerNotch = 3;

constexpr int kRepeatDelayTicks = 6;
constexpr int kRepeatEveryTicks = 2;

bool IsLine(const std::string& item) {
  return !item.empty() && item[0] == kLine;
}

using Spot = PointerCell;

// Where a held button repeats a step.
enum class Zone { kNone, kUpArrow, kDownArrow, kTopBorder, kBottomBorder };

class PickSession {
 public:
  PickSession(Console& console, std::vector<std::string>& items, int choice, int width, int bottom,
              const ColourSet& colours, const KeyText& alsoEnds)
      : console_(console),
        items_(items),
        choice_(choice),
        width_(std::max(width, 0)),
        bottom_(bottom),
        colours_(colours),
        barAttr_(ScrollBarAttribute(colours.frame)),
        alsoEnds_(alsoEnds) {}

  PickResult Run();

 private:
  const std::string& Text(int item) const { return items_[static_cast<std::size_t>(item - 1)]; }
  bool Selectable(int item) const { return item >= 1 && item <= n_ && !IsLine(Text(item)); }
  int NextSelectable(int from) const;
  int PreviousSelectable(int from) const;
  // item itself, or the nearest item after it (else before it) that can be chosen; 0 if none.
  int SelectableNear(int item) const {
    if (Selectable(item)) return item;
    const int next = NextSelectable(item);
    return next != 0 ? next : PreviousSelectable(item);
  }
  int RowOf(int item) const { return g_.first + item - top_ - 1; }

  void Start();
  void DrawBox();
  void DrawRows();
  void SetWindow(int top);
  void SetChoice(int item);
  void ShowChoice();
  void End(char key) { End(KeyText(1, key)); }
  void End(const KeyText& key) {
    key_ = key;
    ended_ = true;
  }
  void Finish();

  void OnKey(const KeyText& key);
  void Up();
  void Down();
  void PageUp();
  void PageDown();
  void Search(unsigned char code);
  void Wheel(int notches);

  bool PointerTurn(const std::string& saved);
  bool InsideBox(Spot at) const;
  bool OnItemRow(Spot at) const {
    return at.row >= g_.first && at.row <= g_.last && at.column > g_.left && at.column < g_.right;
  }
  Zone ZoneAt(Spot at) const;
  void Press(Spot at);
  void Follow(Spot at);
  void Hold(Spot at);
  void Release(Spot at);
  void Step(Zone zone);
  void DragTo(int row);
  void FreePointer();
  std::int64_t Deadline();

  Console& console_;
  std::vector<std::string>& items_;
  int choice_;
  int width_;
  int bottom_;
  ColourSet colours_;
  std::uint8_t barAttr_;
  KeyText alsoEnds_;

  int screenRows_ = 25;
  int n_ = 0;
  PickGeometry g_{};
  CellImage under_;
  int top_ = 0;
  int highlightRow_ = 0;
  int thumbRow_ = 0;
  bool ended_ = false;
  KeyText key_;

  // Pointer state of the current capture.
  bool captured_ = false;
  bool tracking_ = false;
  bool dragging_ = false;
  int dragRow_ = 0;
  Spot lastSpot_;
  Zone zone_ = Zone::kNone;
  std::int64_t nextRepeat_ = 0;
  // Releases on items, for double clicks.
  ItemClicks clicks_;
};

int PickSession::NextSelectable(int from) const {
  for (int item = std::max(from, 1); item <= n_; ++item) {
    if (Selectable(item)) return item;
  }
  return 0;
}

int PickSession::PreviousSelectable(int from) const {
  for (int item = std::min(from, n_); item >= 1; --item) {
    if (Selectable(item)) return item;
  }
  return 0;
}

// --- Drawing -------------------------------------------------------------------------------------

void PickSession::Start() {
  // Presses belong to the list they were made in: one made at a screen before this list (a right
  // click at a question, a click on the menu) must neither end it nor choose in it.
  console_.MouseForgetPresses();
  // The cursor shows only where the user types.
  console_.HideCursor();
  screenRows_ = console_.VideoState().rows;
  console_.MouseRange(1, 1, screenRows_, kScreenColumns);
  n_ = ShownItemCount(items_);
  g_ = ComputePickGeometry(console_.CursorRow(), console_.CursorColumn(), n_, width_, bottom_,
                           screenRows_);
  under_ = console_.SaveRect(g_.top, g_.left, g_.last + 2, g_.right + 2);

  if (choice_ < 1 || choice_ > n_) choice_ = n_ > 0 ? 1 : 0;
  if (choice_ > g_.visible) top_ = choice_ - g_.visible;

  console_.MouseHide();
  DrawBox();
  console_.MouseShow();
  ShowChoice();
}

void PickSession::DrawBox() {
  const std::string rule(static_cast<std::size_t>(width_ + 2), '\xCD');
  console_.PrintAt("\xC9" + rule + "\xBB", g_.top, g_.left, colours_.frame);
  for (int k = 0; k < g_.visible; ++k) {
    std::string& item = items_[static_cast<std::size_t>(top_ + k)];
    if (item == "-") item.assign(static_cast<std::size_t>(width_), kLine);
    const int row = g_.first + k;
    console_.PrintAt("\xBA ", row, g_.left, colours_.frame);
    std::string field = item.substr(0, static_cast<std::size_t>(width_ + 1));
    field.resize(static_cast<std::size_t>(width_ + 1), ' ');
    console_.PrintAt(field, row, g_.left + 2, colours_.text);
    if (!g_.scrolls) console_.PrintAt("\xBA", row, g_.right, colours_.frame);
  }
  if (g_.scrolls) {
    for (int row = g_.first + 1; row < g_.last; ++row) {
      console_.PrintAt(std::string(1, kShade), row, g_.right, barAttr_);
    }
    // With a single item row the up arrow wins, as it does for the pointer.
    console_.PrintAt(std::string(1, kDownArrow), g_.last, g_.right, barAttr_);
    console_.PrintAt(std::string(1, kUpArrow), g_.first, g_.right, barAttr_);
  }
  console_.PrintAt("\xC8" + rule + "\xBC", g_.last + 1, g_.left, colours_.frame);
  console_.PaintBox(g_.first, g_.right + 1, g_.last + 1, g_.right + 2, kShadowAttr);
  console_.PaintBox(g_.last + 2, g_.left + 2, g_.last + 2, g_.right + 2, kShadowAttr);
}

// Rewrites the whole item field, the column after the width included, so that a shorter item
// never keeps the tail of the longer one it replaces.
void PickSession::DrawRows() {
  // The cursor cannot stand below the screen, so a box hanging off it keeps its rows unwritten.
  if (g_.visible <= 0 || g_.first > screenRows_) return;
  console_.PlaceCursor(g_.first, g_.left + 2);
  console_.PrintList(std::span<const std::string>(items_).subspan(
                         static_cast<std::size_t>(top_), static_cast<std::size_t>(g_.visible)),
                     1, width_ + 1, kKeepColours);
}

void PickSession::SetWindow(int top) {
  top = std::clamp(top, 0, std::max(n_ - g_.visible, 0));
  if (top == top_) return;
  top_ = top;
  DrawRows();
}

void PickSession::SetChoice(int item) {
  if (item < 1 || item > n_) return;
  choice_ = item;
  if (choice_ < top_ + 1) {
    SetWindow(choice_ - 1);
  } else if (choice_ > top_ + g_.visible) {
    SetWindow(choice_ - g_.visible);
  }
  ShowChoice();
}

void PickSession::ShowChoice() {
  if (n_ == 0) return;
  if (highlightRow_ != 0) {
    console_.PaintBox(highlightRow_, g_.left + 1, highlightRow_, g_.right - 1, colours_.text);
  }
  highlightRow_ = RowOf(choice_);
  console_.PaintBox(highlightRow_, g_.left + 1, highlightRow_, g_.right - 1, colours_.highlight);
  if (g_.scrolls) {
    const int thumb = ThumbRow(g_, n_, choice_);
    if (thumbRow_ != 0 && thumbRow_ != thumb) {
      console_.PrintAt(std::string(1, kShade), thumbRow_, g_.right, barAttr_);
    }
    thumbRow_ = thumb;
    if (thumbRow_ != 0) {
      console_.PrintAt(std::string(1, kThumb), thumbRow_, g_.right, colours_.frame);
    }
  }
  console_.PlaceCursor(highlightRow_, g_.left + 2);
}

void PickSession::Finish() {
  console_.RestoreRect(g_.top, g_.left, g_.last + 2, g_.right + 2, under_);
  // A list ended by a key while the button was held must not leave the pointer confined.
  FreePointer();
}

// --- Keys ----------------------------------------------------------------------------------------

void PickSession::OnKey(const KeyText& key) {
  if (IsKey(key, kEnter) || IsKey(key, kEscape) || (!alsoEnds_.empty() && key == alsoEnds_)) {
    End(key);
    return;
  }
  if (n_ == 0) return;
  if (IsExtendedKey(key)) {
    switch (ScanCode(key)) {
      case scan::kUp:
        Up();
        break;
      case scan::kDown:
        Down();
        break;
      case scan::kPgUp:
        PageUp();
        break;
      case scan::kPgDn:
        PageDown();
        break;
      case scan::kHome:
        SetWindow(0);
        SetChoice(1);
        break;
      case scan::kEnd:
        SetWindow(n_ - g_.visible);
        SetChoice(n_);
        break;
      default:
        break;
    }
    return;
  }
  if (key.size() == 1) Search(static_cast<unsigned char>(key[0]));
}

void PickSession::Up() {
  int item = PreviousSelectable(choice_ - 1);
  if (item == 0 && !g_.scrolls) item = PreviousSelectable(n_);
  if (item != 0) SetChoice(item);
}

void PickSession::Down() {
  int item = NextSelectable(choice_ + 1);
  if (item == 0 && !g_.scrolls) item = NextSelectable(1);
  if (item != 0) SetChoice(item);
}

// Paging keeps the highlight on its screen row; should that row hold a separator, the highlight
// moves on to the nearest item that can be chosen.
void PickSession::PageUp() {
  if (top_ == 0) return;
  const int offset = choice_ - top_;
  SetWindow(top_ - g_.visible);
  SetChoice(SelectableNear(top_ + offset));
}

void PickSession::PageDown() {
  const int offset = choice_ - top_;
  SetWindow(top_ + 2 * g_.visible < n_ ? top_ + g_.visible : n_ - g_.visible);
  SetChoice(SelectableNear(top_ + offset));
}

void PickSession::Search(unsigned char code) {
  if (code < 33 || code > 122) return;
  const char upper = static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code);
  const char lower = static_cast<char>(code >= 'A' && code <= 'Z' ? code + 32 : code);
  // A letter finds an item by the first character it shows: lists that indent their items with
  // blanks (the team names of corrections, the money lines and totals) are searched as they read.
  auto matches = [&](int item) {
    const std::string& text = Text(item);
    const std::size_t shown = text.find_first_not_of(' ');
    return shown != std::string::npos && (text[shown] == upper || text[shown] == lower);
  };
  for (int item = choice_ + 1; item <= n_; ++item) {
    if (matches(item)) return SetChoice(item);
  }
  if (choice_ == 1) return;
  for (int item = 1; item <= choice_; ++item) {
    if (matches(item)) return SetChoice(item);
  }
}

// The notches of one turn add up, up against down.
void PickSession::Wheel(int notches) {
  int item = choice_;
  for (int step = 0; step < std::abs(notches) * kItemsPerNotch; ++step) {
    const int next = notches > 0 ? NextSelectable(item + 1) : PreviousSelectable(item - 1);
    if (next == 0) break;
    item = next;
  }
  if (item != choice_) SetChoice(item);
}

// --- Pointer -------------------------------------------------------------------------------------

bool PickSession::InsideBox(Spot at) const {
  if (at.row < g_.top || at.row > g_.last + 1) return false;
  if (at.column <= g_.left) return false;
  return at.column < g_.right || (g_.scrolls && at.column == g_.right);
}

Zone PickSession::ZoneAt(Spot at) const {
  if (!g_.scrolls || tracking_) return Zone::kNone;
  if (at.column == g_.right && at.row == g_.first) return Zone::kUpArrow;
  if (at.column == g_.right && at.row == g_.last) return Zone::kDownArrow;
  if (at.row == g_.top) return Zone::kTopBorder;
  if (at.row == g_.last + 1) return Zone::kBottomBorder;
  return Zone::kNone;
}

// Returns whether presses were taken, so that the loop looks again before it sleeps.
bool PickSession::PointerTurn(const std::string& saved) {
  // The wheel first: a notch is acted on whatever the buttons do in the same turn.
  const int down = console_.MousePresses(Pointer::kWheelDownButton).count;
  const int up = console_.MousePresses(Pointer::kWheelUpButton).count;
  if (n_ > 0 && down != up) Wheel(down - up);
  const PointerPresses right = console_.MousePresses(kRightButton);
  const PointerPresses left = console_.MousePresses(kLeftButton);
  PointerState now = console_.MouseState();
  // The press count, not the button held, ends the list: a right click may be over before the
  // list looks, and a button still held from before the list opened was never counted here.
  if (right.count > 0) {
    End(kEscape);
    return true;
  }
  if (left.count > 0) {
    const Spot press = CellAt(left.x, left.y);
    if (!InsideBox(press)) {
      // Put the device back as it was before this turn's events, then drop the press for good.
      if (!saved.empty()) console_.MouseRestoreState(saved);
      console_.MousePresses(kLeftButton);
      return true;
    }
    // Presses that came together with their releases: each one is a whole click at the spot of
    // the last, which is all the device tells.
    if (captured_) Release(press);
    for (int k = 1; k < left.count && !ended_; ++k) {
      Press(press);
      if (!ended_) Release(press);
    }
    if (ended_) return true;
    Press(press);
    // The capture confines the pointer, which may already have moved on from the press.
    now = console_.MouseState();
  }
  if (captured_ && !ended_) {
    const Spot at = CellAt(now.x, now.y);
    if ((now.buttons & kLeftBit) != 0) {
      Hold(at);
    } else {
      Release(at);
    }
  }
  return left.count > 0 || down > 0 || up > 0;
}

void PickSession::Press(Spot at) {
  captured_ = true;
  tracking_ = false;
  dragging_ = false;
  zone_ = Zone::kNone;
  console_.MouseRange(g_.top, g_.left + 1, g_.last + 1, g_.scrolls ? g_.right : g_.right - 1);
  if (g_.scrolls && at.column == g_.right && at.row > g_.first && at.row < g_.last) {
    tracking_ = true;
    if (at.row == thumbRow_) {
      dragging_ = true;
      dragRow_ = at.row;
      console_.MouseRange(g_.first + 1, g_.right, g_.last - 1, g_.right);
    }
  }
  lastSpot_ = Spot{};
  Hold(at);
}

// The choice follows the pointer over the items, and the thumb follows it along the bar.
void PickSession::Follow(Spot at) {
  if (at == lastSpot_) return;
  lastSpot_ = at;
  if (dragging_) {
    if (at.row != dragRow_) {
      dragRow_ = at.row;
      DragTo(at.row);
    }
  } else if (OnItemRow(at)) {
    const int item = top_ + at.row - g_.first + 1;
    if (Selectable(item)) SetChoice(item);
  }
}

void PickSession::Hold(Spot at) {
  Follow(at);
  const Zone zone = ZoneAt(at);
  const std::int64_t tick = console_.ElapsedTicks();
  if (zone != zone_) {
    zone_ = zone;
    if (zone_ != Zone::kNone) {
      Step(zone_);
      nextRepeat_ = tick + kRepeatDelayTicks;
    }
  } else if (zone_ != Zone::kNone && tick >= nextRepeat_) {
    Step(zone_);
    nextRepeat_ += kRepeatEveryTicks;
  }
}

void PickSession::Release(Spot at) {
  const std::int64_t tick = console_.ElapsedTicks();
  // A button held up to a repeat's moment earns that repeat, even when the release is the first
  // thing the list hears of afterwards.
  if (zone_ != Zone::kNone && ZoneAt(at) == zone_ && tick >= nextRepeat_) Step(zone_);
  Follow(at);
  if (tracking_) {
    if (thumbRow_ != 0 && at.row > thumbRow_) {
      PageDown();
    } else if (thumbRow_ != 0 && at.row < thumbRow_) {
      PageUp();
    }
  } else if (OnItemRow(at)) {
    if (const int first = clicks_.Click(choice_, tick); first != 0) {
      if (Selectable(first)) choice_ = first;
      End(kEnter);
    }
  }
  FreePointer();
}

void PickSession::Step(Zone zone) {
  switch (zone) {
    case Zone::kUpArrow:
      if (choice_ > top_ + 2) SetChoice(top_ + 2);
      Up();
      break;
    case Zone::kDownArrow:
      if (choice_ < top_ + g_.visible - 1) SetChoice(top_ + g_.visible - 1);
      Down();
      break;
    case Zone::kTopBorder:
      Up();
      break;
    case Zone::kBottomBorder:
      Down();
      break;
    case Zone::kNone:
      break;
  }
}

void PickSession::DragTo(int row) {
  // With fewer than four item rows the bar has at most one row between its arrows: the thumb
  // cannot move, and the share of the list per row is undefined.
  const int span = g_.visible - 3;
  if (span <= 0) return;
  int item = std::clamp((row - g_.first - 1) * (n_ - 1) / span + 1, 1, n_);
  item = SelectableNear(item);
  if (item == 0) return;
  SetWindow(std::min(item - 1, n_ - g_.visible));
  SetChoice(item);
}

void PickSession::FreePointer() {
  console_.MouseRange(1, 1, screenRows_, kScreenColumns);
  captured_ = false;
  tracking_ = false;
  dragging_ = false;
  zone_ = Zone::kNone;
}

std::int64_t PickSession::Deadline() {
  return zone_ == Zone::kNone ? kForever : console_.TickStartMicros(nextRepeat_);
}

PickResult PickSession::Run() {
  Start();
  std::string saved(static_cast<std::size_t>(console_.MouseStateSize()), '\0');
  auto save = [&] {
    if (!saved.empty()) console_.MouseSaveState(saved);
  };
  save();
  while (!ended_) {
    bool busy = false;
    const KeyText key = console_.ReadKey();
    if (!key.empty()) {
      OnKey(key);
      busy = true;
    }
    if (!ended_) busy = PointerTurn(saved) || busy;
    // The state a turn may fall back to is taken before its events can arrive, and the wait
    // below already takes in the first of them.
    save();
    // Keys may already wait in the console's buffer, so sleep only after a quiet turn.
    if (!ended_ && !busy) console_.WaitForInput(Deadline());
  }
  Finish();
  return {choice_, key_};
}

}  // namespace

int ShownItemCount(const std::vector<std::string>& items) {
  for (std::size_t k = items.size(); k > 0; --k) {
    if (!items[k - 1].empty()) return static_cast<int>(k);
  }
  return 0;
}

PickGeometry ComputePickGeometry(int cursorRow, int cursorColumn, int itemCount, int width,
                                 int bottom, int screenRows) {
  PickGeometry g{};
  g.bottom = bottom == 0 ? screenRows - 1 : std::min(bottom, screenRows - 1);
  g.top = cursorRow;
  g.left = cursorColumn;
  g.first = g.top + 1;
  g.right = g.left + std::max(width, 0) + 3;
  const int n = std::max(itemCount, 0);
  if (g.first + n - 1 < g.bottom) {
    g.last = g.first + n - 1;
  } else {
    // A box opened too low for its room still shows one item row rather than none.
    g.last = std::max(g.bottom - 1, g.first);
  }
  g.visible = g.last - g.first + 1;
  g.scrolls = n > g.visible;
  return g;
}

std::uint8_t ScrollBarAttribute(std::uint8_t frame) {
  return static_cast<std::uint8_t>(((frame >> 4) & 0x0F) | ((frame & 0x07) << 4));
}

int ThumbRow(const PickGeometry& geometry, int itemCount, int choice) {
  if (!geometry.scrolls || geometry.visible < 3 || itemCount < 2) return 0;
  return geometry.first + 1 + choice * (geometry.visible - 3) / (itemCount - 1);
}

PickResult PickList(Console& console, std::vector<std::string>& items, int choice, int width,
                    int bottom, const ColourSet& colours, const KeyText& alsoEnds) {
  PickSession session(console, items, choice, width, bottom, colours, alsoEnds);
  return session.Run();
}

}  // namespace dugout
