// Fuzzes the reading of the command line into the run request
// (Fill_PrmSatz) and the period check (Planzeitraum_OK).
//
// Input: up to 12 NUL-separated arguments, argument 0 first; the count is
// the number of pieces.  The request is checked against what must hold for
// any command line, and the period check is run once with the clock's date
// and once with a date taken from argument 1.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/driver.h"
#include "frame/run.h"
#include "fuzz/fuzz_check.h"
#include "util/timeutil.h"

namespace {

constexpr int kMaxArgs = 12;

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A key argument leaves no blank and never the all-zero key.
void CheckKey(const Text<5>& key) {
  FUZZ_CHECK(key.view().find(' ') == std::string_view::npos);
  FUZZ_CHECK(key.view() != "00000");
}

void CheckPeriod(const PrmSatz& prm) {
  const int32_t ok = Planzeitraum_OK(&prm);
  FUZZ_CHECK(ok == 0 || ok == 1);
  if (ok == 0) return;
  const bool von_offen = prm.PrmVon == "00000000";
  const bool bis_offen = prm.PrmBis == "00000000";
  // An admissible period holds real dates only, in order, not before today.
  FUZZ_CHECK(von_offen || Datum_Gueltig(prm.PrmVon.c_str()));
  FUZZ_CHECK(bis_offen || Datum_Gueltig(prm.PrmBis.c_str()));
  const std::string_view heute = prm.PrmDat.view().substr(0, 8);
  if (!von_offen) FUZZ_CHECK(prm.PrmVon.view() >= heute);
  if (!bis_offen) FUZZ_CHECK(prm.PrmBis.view() >= heute);
  if (!von_offen && !bis_offen) FUZZ_CHECK(prm.PrmBis.view() >= prm.PrmVon.view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each argument is its own allocation, so that reading past one is seen.
  std::vector<std::string> args;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (static_cast<int>(args.size()) < kMaxArgs) {
    const std::size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  PrmSatz prm;
  std::memset(&prm, 0x5a, sizeof prm);  // whatever was there before is cleared
  Fill_PrmSatz(argc, argv.data(), &prm);

  FUZZ_CHECK(prm.PrmErf.view().find(' ') == std::string_view::npos);
  CheckKey(prm.PrmPlg);
  CheckKey(prm.PrmEso);
  CheckKey(prm.PrmEsa);
  FUZZ_CHECK(prm.PrmPlanVon.empty() && prm.PrmPlanBis.empty());
  const int32_t opt = argc > 11 && args[11] == "PLAN_OPTIM"   ? 1
                      : argc > 11 && args[11] == "AUTO_OPTIM" ? 2
                      : argc > 11 && args[11] == "FLOW_OPTIM" ? kPrmOptFluss
                                                              : 0;
  FUZZ_CHECK(prm.PrmOpt == opt);
  FUZZ_CHECK(prm.PrmDat.size() == 14 && AllDigits(prm.PrmDat.view()));
  if (argc <= 2) FUZZ_CHECK(prm.PrmErf.empty());
  if (argc <= 3) FUZZ_CHECK(prm.PrmVon.empty());
  if (argc <= 10) FUZZ_CHECK(prm.PrmEsa.empty());

  CheckPeriod(prm);
  if (argc > 1) {
    prm.PrmDat.assign(args[1]);
    CheckPeriod(prm);
  }
  return 0;
}
