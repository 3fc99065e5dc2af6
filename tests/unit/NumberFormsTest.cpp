/*
 * Checks the exact text that numbers become on screen, blanks and signs included, and the rounding
 * of halves. Free-form text, picture-formatted text, column alignment and rounding each have a
 * table of inputs and expected results. The leading and trailing blanks in the expected strings
 * are part of the result, so they must not be tidied away.
 */
#include <gtest/gtest.h>

#include "logic/NumberForms.h"

namespace dugout {
namespace {

struct FormCase {
  float value;
  const char* numberText;
  const char* plainNumber;
};

TEST(NumberForms, NumberTextAndPlainNumber) {
  // A number that is not negative gets a blank where the minus would stand, and negative zero
  // counts as zero. No 0 is written before the point, and a third stops at seven digits.
  // PlainNumber gives the same text with one blank after it.
  const FormCase cases[] = {
      {5.0f, " 5", " 5 "},
      {5.5f, " 5.5", " 5.5 "},
      {-220.0f, "-220", "-220 "},
      {7.0f, " 7", " 7 "},
      {8.5f, " 8.5", " 8.5 "},
      {-150.0f, "-150", "-150 "},
      {0.5f, " .5", " .5 "},
      {-0.5f, "-.5", "-.5 "},
      {0.0f, " 0", " 0 "},
      {-0.0f, " 0", " 0 "},
      {120.0f, " 120", " 120 "},
      {52.3f, " 52.3", " 52.3 "},
      {1.0f / 3.0f, " .3333333", " .3333333 "},
      {1234567.0f, " 1234567", " 1234567 "},
      {99.0f, " 99", " 99 "},
      {14.0f, " 14", " 14 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.numberText) << c.value;
    EXPECT_EQ(PlainNumber(c.value), c.plainNumber) << c.value;
  }
}

struct PictureCase {
  double value;
  const char* picture;
  const char* expected;
};

TEST(NumberForms, PictureForms) {
  // The sign uses up a place: -5.0 fills "##.#", while -10.0 needs five characters and comes out
  // whole behind a "%". A zero is written before the point only where the picture has a place for
  // it, so 0.3 gives " 0.3" but ".##" gives ".25". A value that rounds to zero, such as -0.04,
  // loses its minus.
  const PictureCase cases[] = {
      {0.3, "##.#", " 0.3"},     {-5.0, "##.#", "-5.0"},       {100.0, "##.#", "%100.0"},
      {99.9, "##.#", "99.9"},    {52.3f, "##.#", "52.3"},      {0.0, "##.#", " 0.0"},
      {-0.04, "##.#", " 0.0"},   {7, "####", "   7"},          {12345, "####", "%12345"},
      {69.9, "###.#", " 69.9"},  {100, "###.#", "100.0"},      {0.25, ".##", ".25"},
      {-10.0, "##.#", "%-10.0"}, {1000.0f, "##.#", "%1000.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureNumber(c.value, c.picture), c.expected) << c.value << " " << c.picture;
  }
  EXPECT_EQ(TenthsField(0.3f), " 0.3");
  EXPECT_EQ(TenthsField(100.0f), "%100.0");
}

TEST(NumberForms, ColumnsFillToTheWidthAndKeepALongerTextWhole) {
  const struct {
    const char* text;
    int width;
    const char* left;
    const char* right;
    const char* inField;  // with "*" for a text too wide
  } cases[] = {
      {"7", 4, "7   ", "   7", "   7"},
      {"1234", 4, "1234", "1234", "1234"},
      {"12345", 4, "12345", "12345", "   *"},
      {"", 3, "   ", "   ", "   "},
      {"ab", 0, "ab", "ab", "*"},
      {"-0.7", 5, "-0.7 ", " -0.7", " -0.7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    EXPECT_EQ(LeftAligned(c.text, c.width), c.left);
    EXPECT_EQ(RightAligned(c.text, c.width), c.right);
    EXPECT_EQ(RightAlignedInField(c.text, c.width, "*"), c.inField);
  }
  // A marker as wide as the field fills it completely.
  EXPECT_EQ(RightAlignedInField("123456", 5, "*****"), "*****");
}

}  // namespace
}  // namespace dugout

namespace dugout {
namespace {

TEST(NumberForms, RoundHalfEven) {
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; 2.5001 is no tie and gives 3.
  const double cases[][2] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},  {-1.5, -2},
                             {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {85.0, 85}, {-1299.9999, -1300}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace dugout
