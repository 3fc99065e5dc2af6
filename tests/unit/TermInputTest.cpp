#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logic/Cp437.h"
#include "ui/TermInput.h"

namespace dugout {
namespace {

using namespace std::literals;

// A prefix and a number, appended rather than through "literal" + temporary, which GCC 12 at -O3
// misreads as an overlapping copy.
std::string Numbered(const char* prefix, int number) {
  std::string word = prefix;
  word += std::to_string(number);
  return word;
}

// One event as a short readable word, so a failing case shows what came out.
std::string Describe(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kQuit:
      return "quit";
    case InputEvent::Kind::kKey:
      if (IsExtendedKey(e.key)) return Numbered("x", ScanCode(e.key));
      if (e.key.size() == 1) {
        unsigned char c = static_cast<unsigned char>(e.key[0]);
        if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
        return Numbered("#", c);
      }
      return "bad-key(" + std::to_string(e.key.size()) + ")";
    case InputEvent::Kind::kPointer: {
      const PointerEvent& p = e.pointer;
      const char* kind = p.kind == PointerEvent::Kind::kPress     ? "press"
                         : p.kind == PointerEvent::Kind::kRelease ? "release"
                                                                  : "motion";
      return std::string(kind) + std::to_string(p.button) + "@" + std::to_string(p.row) + "," +
             std::to_string(p.column);
    }
  }
  return "?";
}

std::string Drain(TermInputParser& parser) {
  std::string out;
  while (auto e = parser.Next()) {
    if (!out.empty()) out += ' ';
    out += Describe(*e);
  }
  return out;
}

// Feeds the pieces in turn, then declares the input idle, as the backend does after its wait.
std::string Parse(const std::vector<std::string>& pieces) {
  TermInputParser parser;
  std::string out;
  for (const std::string& piece : pieces) {
    parser.Feed(piece);
    std::string got = Drain(parser);
    if (!got.empty()) out += (out.empty() ? "" : " ") + got;
  }
  parser.FlushIncomplete();
  std::string last = Drain(parser);
  if (!last.empty()) out += (out.empty() ? "" : " ") + last;
  EXPECT_FALSE(parser.HasIncomplete());
  return out;
}

struct Case {
  std::string_view bytes;
  const char* events;
};

const Case kCases[] = {
    {"a", "a"},
    {"Zz9~ ", "Z z 9 ~ #32"},
    {"\r", "#13"},
    {"\n", "#13"},
    {"\x7f", "#8"},
    {"\b", "#8"},
    {"\t", "#9"},
    {"\x01\x11\x1a", "#1 #17 #26"},  // Ctrl-A, Ctrl-Q, Ctrl-Z
    {"\x00"sv, ""},
    {"\x1b", "#27"},
    {"\x1b\x1b", "#27 #27"},
    {"\x1bx", "#27 x"},
    {"\x1b\r", "#27 #13"},
    // Cursor keys: CSI and SS3 forms, with and without modifiers.
    {"\x1b[A\x1b[B\x1b[C\x1b[D", "x72 x80 x77 x75"},
    {"\x1bOA\x1bOB\x1bOC\x1bOD", "x72 x80 x77 x75"},
    {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[1;8D", "x72 x80 x77 x75"},
    {"\x1bO5A", "x72"},
    // Home and End in every common form.
    {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF", "x71 x79 x71 x79 x71 x79 x71 x79"},
    {"\x1b[1;5H\x1b[4;2~", "x71 x79"},
    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "x82 x83 x73 x81"},
    {"\x1b[3;5~", "x83"},
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", "x59 x60 x61 x62"},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", "x59 x60 x61 x62"},
    {"\x1b[1;2P\x1b[1;5S", "x59 x62"},
    {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     "x63 x64 x65 x66 x67 x68 x133 x134"},
    {"\x1b[[A\x1b[[E", "x59 x63"},  // Linux console
    {"\x1b[Z", "x15"},
    {"\x1bOM\x1bOp\x1bOy\x1bOk", "#13 0 9 +"},
    // Unknown sequences vanish whole, whatever their shape.
    {"\x1b[99~a", "a"},
    {"\x1b[?1;2cb", "b"},
    {"\x1b[>0;276;0cc", "c"},
    {"\x1b[200~d", "d"},
    {"\x1b[1 qe", "e"},
    {"\x1bOzf", "f"},
    {"\x1b[Ig\x1b[Oh", "g h"},
    {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20Ai", "i"},
    // A sequence interrupted by a key is dropped; the key is not.
    {"\x1b[1\r", "#13"},
    {"\x1b[1;\x1b[A", "x72"},
    {"\x1bO\x1b", "#27"},
    // Pointer reports: buttons renumbered, motion, release, modifiers ignored.
    {"\x1b[<0;10;5M\x1b[<0;10;5m", "press0@5,10 release0@5,10"},
    {"\x1b[<2;1;1M\x1b[<1;80;25M", "press1@1,1 press2@25,80"},
    {"\x1b[<32;11;6M\x1b[<34;12;7M", "motion0@6,11 motion1@7,12"},
    // The wheel: a notch up is bit 3, down bit 4, a press alone whatever the modifiers; a release
    // after it, sideways notches and buttons beyond the wheel are dropped.
    {"\x1b[<64;3;4M\x1b[<65;5;6Ma", "press3@4,3 press4@6,5 a"},
    {"\x1b[<80;3;4M\x1b[<77;3;4M", "press3@4,3 press4@4,3"},
    {"\x1b[<64;3;4m\x1b[<66;3;4M\x1b[<67;3;4M\x1b[<96;3;4M\x1b[<128;3;4Mb", "b"},
    // The pre-SGR encoding: a notch between a press and its release leaves the release to the
    // button pressed.
    {"\x1b[M\"!!\x1b[M`!!\x1b[Ma\"#\x1b[M#!!", "press1@1,1 press3@1,1 press4@3,2 release1@1,1"},
    {"\x1b[<4;2;3M\x1b[<24;2;3m", "press0@3,2 release0@3,2"},
    {"\x1b[<0;300;120M", "press0@120,300"},
    {"\x1b[<0;5Mj", "j"},
    {"\x1b[M !!\x1b[M#\"#", "press0@1,1 release0@3,2"},  // the pre-SGR encoding
    // UTF-8 through the code page; what it lacks is dropped, and so is broken UTF-8.
    {"\xc3\xa9\xc3\x91\xe2\x95\x94\xe2\x96\x91", "#130 #165 #201 #176"},
    {"\xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80k", "#255 k"},
    {"\xc3l\xe2\x95m\x80\xffn", "l m n"},
    {"\xc0\xa9\xe0\x80\xa9o", "o"},  // overlong forms
};

TEST(TermInputTest, TranslatesWholeInput) {
  for (const Case& c : kCases) {
    std::string bytes(c.bytes);
    EXPECT_EQ(Parse({bytes}), c.events) << "input: " << testing::PrintToString(bytes);
  }
}

TEST(TermInputTest, SequencesSplitAnywhereGiveTheSameEvents) {
  for (const Case& c : kCases) {
    std::string bytes(c.bytes);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      EXPECT_EQ(Parse({bytes.substr(0, cut), bytes.substr(cut)}), c.events)
          << "input: " << testing::PrintToString(bytes) << " cut at " << cut;
    }
    std::vector<std::string> single;
    for (char b : bytes) single.emplace_back(1, b);
    EXPECT_EQ(Parse(single), c.events) << "input byte by byte: " << testing::PrintToString(bytes);
  }
}

TEST(TermInputTest, EscapeWaitsUntilFlushed) {
  TermInputParser parser;
  parser.Feed("\x1b");
  EXPECT_TRUE(parser.HasIncomplete());
  EXPECT_FALSE(parser.Next());
  parser.FlushIncomplete();
  EXPECT_EQ(Drain(parser), "#27");
  EXPECT_FALSE(parser.HasIncomplete());

  // A sequence the idle flush cut short is gone; the bytes after it are plain keys again.
  parser.Feed("\x1b[1;");
  EXPECT_TRUE(parser.HasIncomplete());
  parser.FlushIncomplete();
  EXPECT_EQ(Drain(parser), "");
  parser.Feed("q");
  EXPECT_EQ(Drain(parser), "q");
}

TEST(TermInputTest, EightBitLocaleReadsLatin1) {
  TermInputParser parser(false);
  parser.Feed("\xe9\xd1\x85\xa4");  // é Ñ, a C1 control, ¤ which the code page lacks
  EXPECT_EQ(Drain(parser), "#130 #165");
}

// Random bytes, weighted towards the ones sequences are made of.
std::string RandomBytes(std::mt19937& rng, int length) {
  static constexpr char kAlphabet[] = "\x1b\x1b\x1b[[O<;;0123456789MmA~\xc3\xe2\x80\x95";
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> any(0, 255);
  std::uniform_int_distribution<int> fromAlphabet(0, sizeof kAlphabet - 2);
  std::string out;
  for (int i = 0; i < length; ++i) {
    out += pick(rng) == 0 ? static_cast<char>(any(rng)) : kAlphabet[fromAlphabet(rng)];
  }
  return out;
}

TEST(TermInputTest, RandomBytesGiveOnlyWellFormedEvents) {
  std::mt19937 rng(437);
  for (int round = 0; round < 3000; ++round) {
    TermInputParser parser;
    parser.Feed(RandomBytes(rng, 1 + round % 40));
    parser.FlushIncomplete();
    EXPECT_FALSE(parser.HasIncomplete());
    while (auto e = parser.Next()) {
      if (e->kind == InputEvent::Kind::kKey) {
        bool plain = e->key.size() == 1 && e->key[0] != 0;
        ASSERT_TRUE(plain || (IsExtendedKey(e->key) && ScanCode(e->key) != 0)) << Describe(*e);
      } else {
        ASSERT_EQ(e->kind, InputEvent::Kind::kPointer);
        ASSERT_TRUE(e->pointer.button >= 0 && e->pointer.button <= 2) << Describe(*e);
      }
    }
  }
}

// Escape sequences of random content between marker letters: whatever the sequences are, the
// letters come out in order and nothing else comes out as a plain letter.
TEST(TermInputTest, NoLetterLeaksFromInsideASequence) {
  std::mt19937 rng(1991);
  std::uniform_int_distribution<int> paramByte(0x30, 0x3F), finalByte(0x40, 0x7E), count(0, 6),
      coin(0, 1);
  for (int round = 0; round < 500; ++round) {
    std::string input, markers;
    for (int i = 0; i < 8; ++i) {
      input += coin(rng) ? "\x1b[" : "\x1bO";
      // At least one parameter byte: the bare ESC [ M and ESC [ [ prefixes read on past their
      // final byte by design.
      input += static_cast<char>(paramByte(rng));
      for (int n = count(rng); n > 0; --n) input += static_cast<char>(paramByte(rng));
      input += static_cast<char>(finalByte(rng));
      char marker = static_cast<char>('a' + i + round % 18);
      input += marker;
      markers += marker;
    }
    TermInputParser parser;
    std::uniform_int_distribution<std::size_t> cut(0, input.size());
    std::size_t at = cut(rng);
    parser.Feed(input.substr(0, at));
    parser.Feed(input.substr(at));
    parser.FlushIncomplete();
    std::string letters;
    while (auto e = parser.Next()) {
      if (e->kind == InputEvent::Kind::kKey && e->key.size() == 1 && e->key[0] >= 'a' &&
          e->key[0] <= 'z') {
        letters += e->key[0];
      }
    }
    ASSERT_EQ(letters, markers) << testing::PrintToString(input);
  }
}

TEST(Cp437Test, GlyphsAndTheirReverse) {
  struct Glyph {
    int code;
    char32_t unicode;
  };
  const Glyph kGlyphsToCheck[] = {
      {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {7, U'•'},   {8, U'◘'},   {10, U'◙'},
      {13, U'♪'},  {15, U'☼'},  {16, U'►'},  {18, U'↕'},  {19, U'‼'},  {22, U'▬'},
      {24, U'↑'},  {27, U'←'},  {28, U'∟'},  {31, U'▼'},  {65, U'A'},  {127, U'⌂'},
      {128, U'Ç'}, {158, U'₧'}, {169, U'⌐'}, {176, U'░'}, {179, U'│'}, {186, U'║'},
      {196, U'─'}, {201, U'╔'}, {205, U'═'}, {219, U'█'}, {223, U'▀'}, {224, U'α'},
      {225, U'ß'}, {230, U'µ'}, {249, U'∙'}, {250, U'·'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Glyph& g : kGlyphsToCheck) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(g.code)), g.unicode) << g.code;
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');

  // Every code but 0 (drawn like a space) has its own glyph and comes back from it.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'\0'), 0);
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_EQ(UnicodeToCp437(U'\r'), 13);
  EXPECT_EQ(UnicodeToCp437(U'β'), 225);
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'ø'), std::nullopt);
}

TEST(Cp437Test, StandInsAndLineDrawing) {
  const char* const kStandIns[] = {
      "\x80"
      "C",
      "\x82"
      "e",
      "\x8e"
      "A",
      "\x99"
      "O",
      "\xa4"
      "n",
      "\xa5"
      "N",
      "\x18"
      "^",
      "\x19"
      "v",
      "\x1a"
      ">",
      "\x1b"
      "<",
      "\x1e"
      "^",
      "\x1f"
      "v",
      "\xb0"
      "#",
      "\xdb"
      "#",
      "\x07"
      "*",
      "\xf9"
      "*",
      "\xc4"
      "-",
      "\xcd"
      "-",
      "\xb3"
      "|",
      "\xba"
      "|",
      "\xc9"
      "+",
      "\x01"
      "?",
      "\x7f"
      "?",
      "\xff"
      " ",
      "A"
      "A",
  };
  for (const char* s : kStandIns) {
    EXPECT_EQ(AsciiStandIn(static_cast<std::uint8_t>(s[0])), s[1]) << int(std::uint8_t(s[0]));
  }
  for (int code = 0; code < 256; ++code) {
    char c = AsciiStandIn(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 32 && c < 127) << code;
  }

  const char* const kAcs[] = {
      "\xda"
      "l",
      "\xc9"
      "l",
      "\xbf"
      "k",
      "\xbb"
      "k",
      "\xc0"
      "m",
      "\xc8"
      "m",
      "\xd9"
      "j",
      "\xbc"
      "j",
      "\xc4"
      "q",
      "\xcd"
      "q",
      "\xb3"
      "x",
      "\xba"
      "x",
      "\xc3"
      "t",
      "\xcc"
      "t",
      "\xb4"
      "u",
      "\xb9"
      "u",
      "\xc2"
      "w",
      "\xcb"
      "w",
      "\xc1"
      "v",
      "\xca"
      "v",
      "\xc5"
      "n",
      "\xce"
      "n",
      "\xb0"
      "h",
      "\xb1"
      "a",
      "\xb2"
      "a",
      "\xdb"
      "0",
      "\x18"
      "-",
      "\x19"
      ".",
  };
  for (const char* s : kAcs) {
    EXPECT_EQ(AcsLetter(static_cast<std::uint8_t>(s[0])), s[1]) << int(std::uint8_t(s[0]));
  }
  EXPECT_EQ(AcsLetter('A'), 0);
  EXPECT_EQ(AcsLetter(0x82), 0);

  // Every code the Unicode table draws as a line or corner has a line-drawing letter.
  for (int code = 0; code < 256; ++code) {
    char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (u >= 0x2500 && u <= 0x256C) {
      EXPECT_NE(AcsLetter(static_cast<std::uint8_t>(code)), 0) << code;
    }
  }
}

}  // namespace
}  // namespace dugout
