// The parts of the working-day step that need no database: the person's
// planning range and the daily message codes of a day.
#include "plan/staff.h"

#include <gtest/gtest.h>

#include "store/person.h"

namespace {

TEST(PlanbereichTest, LaterStartAndEarlierEnd) {
  struct Case {
    const char* gvo;
    const char* gbi;
    const char* von;
    const char* bis;
  };
  const Case cases[] = {
      {"20270101", "20271231", "20270301", "20270307"},  // the whole period
      {"20270303", "", "20270303", "20270307"},          // open end: period end
      {"20270303", "20270305", "20270303", "20270305"},  // inside the period
      {"20260101", "20270302", "20270301", "20270302"},  // ends early
      {"20270307", "20270307", "20270307", "20270307"},  // last day only
  };
  for (const Case& c : cases) {
    PnrSatz p{};
    p.Gvo = c.gvo;
    p.Gbi = c.gbi;
    Text<8> von{}, bis{};
    Planbereich_Ermitteln(&p, "20270301", "20270307", &von, &bis);
    EXPECT_EQ(von, c.von) << c.gvo << "-" << c.gbi;
    EXPECT_EQ(bis, c.bis) << c.gvo << "-" << c.gbi;
  }
}

class MeldungenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add(20270302, "K", "", "");
    Add(20270303, "", "", "U");
    Add(20270304, "  ", " X", "   ");  // blanks count as no code
    Add(20270304, "Z", "Z", "Z");      // only the first entry of a day counts
  }
  void Add(int32_t tag, const char* tgb, const char* htv, const char* htn) {
    TagSatz t{};
    t.Tag = tag;
    t.Tgb = tgb;
    t.Htv = htv;
    t.Htn = htn;
    mld_[n_++] = t;
  }
  // Codes of |day| after a new-day reset of the record.
  std::string Codes(const char* day) {
    PnrSatz p{};
    p.Fc1 = "   ";
    p.Fc2 = "   ";
    p.Fc3 = "   ";
    p.Dat = day;
    p.Mld = mld_;
    p.MldAnzahl = n_;
    Tagesmeldungen_Setzen(&p);
    return std::string(p.Fc1.view()) + "|" + std::string(p.Fc2.view()) + "|" +
           std::string(p.Fc3.view());
  }
  TagSatz mld_[4]{};
  int32_t n_ = 0;
};

TEST_F(MeldungenTest, CopiesTheCodesOfTheDay) {
  EXPECT_EQ(Codes("20270301"), "   |   |   ");
  EXPECT_EQ(Codes("20270302"), "K|   |   ");
  EXPECT_EQ(Codes("20270303"), "   |   |U");
  EXPECT_EQ(Codes("20270304"), "   | X|   ");
  EXPECT_EQ(Codes("20270305"), "   |   |   ");
}

}  // namespace
