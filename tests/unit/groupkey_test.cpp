/*
 * Checks how a key made of columns joined by NUL characters is taken apart again. One function
 * splits it and demands the exact number of columns, one reads a column as a whole number, and the
 * slot function does both, reading the last two columns as numbers.
 */
#include "frame/groupkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Gruppenschluessel, TakesAKeyApartIntoItsColumns) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the string. The literals are broken before digits because
  // \0 followed by 4 would be read as one octal escape.
  const struct {
    std::string key;
    std::size_t n;
    std::vector<std::string> teile;  // empty: refused
  } cases[] = {
      {"O1\0P1\0" "480\0" "1"s, 4, {"O1", "P1", "480", "1"}},
      {"O1\0\0" "480"s, 3, {"O1", "", "480"}},
      {"O1"s, 1, {"O1"}},
      {""s, 1, {""}},
      {"O1\0P1"s, 3, {}},
      {"O1\0P1\0" "480"s, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::string_view teile[4];
    const bool ok = Gruppenschluessel_Teile(c.key, teile, c.n);
    EXPECT_EQ(ok, !c.teile.empty());
    for (std::size_t i = 0; ok && i < c.n; ++i) EXPECT_EQ(teile[i], c.teile[i]);
  }
}

TEST(Gruppenschluessel, ReadsAWholeNumberOnly) {
  const struct {
    const char* text;
    bool ok;
    int32_t wert;
  } cases[] = {
      {"480", true, 480}, {"-1", true, -1}, {"0", true, 0}, {"2147483647", true, 2147483647},
      {"2147483648", false, 7}, {"48 ", false, 7}, {"4.5", false, 7}, {"", false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The 7 must survive a refused text, so a failed read leaves the caller's value alone.
    int32_t wert = 7;
    EXPECT_EQ(Gruppenschluessel_Zahl(c.text, &wert), c.ok);
    EXPECT_EQ(wert, c.wert);
  }
}

TEST(Gruppenschluessel, ASlotsKeyEndsInItsStartAndKind) {
  using namespace std::string_literals;
  const struct {
    std::string key;
    bool ok;
  } cases[] = {
      {"WT\0" "480\0" "2"s, true}, {"WT\0" "480\0" "x"s, false}, {"WT\0" "480"s, false},
      {"WT\0" "4.5\0" "2"s, false},
  };
  for (const auto& c : cases) {
    std::string_view teil[3];
    int32_t von = 7, asw = 7;
    EXPECT_EQ(Gruppenschluessel_Slot(c.key, teil, 3, &von, &asw), c.ok) << c.key.size();
    if (c.ok) {
      EXPECT_EQ(teil[0], "WT");
      EXPECT_EQ(von, 480);
      EXPECT_EQ(asw, 2);
    }
  }
}
