// The terminal overview of the occupancy summaries.
#include "report/overview.h"

#include <algorithm>
#include <vector>

#include "frame/statement.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/sprache.h"
#include "store/summary.h"

namespace {

// Whole summary rows with the text of their slot and the rank of their
// plan group (so that the server says where the next one begins), by plan
// group, day, location, position, slot start and assignment kind.
std::string UebersichtText(bool neu, bool eine_plg) {
  // The columns come in the order in which Binder reads them: summary row, slot text, rank. The
  // left join keeps summary rows that have no slot entry; their BssTxt is NULL. DENSE_RANK counts
  // from 1 without gaps, which leaves 0 free for "no group yet" in Uebersicht_Lesen. The sorting
  // begins with plan group and day, because the reading loop detects a new group or day by
  // comparing with the row before.
  return "SELECT " + Bsm_SelectListe(neu) +
         ", s.BssTxt, DENSE_RANK() OVER (ORDER BY m.BsmPlg)"
         " FROM {S}.Kvs725Bsm m LEFT JOIN {S}.Kvs720Bss s ON s.BssPlg = m.BsmPlg"
         " AND s.BssEso = m.BsmEso AND s.BssEsa = m.BsmEsa AND s.BssTtp = m.BsmTtp"
         " AND s.BssVon = m.BsmSzv AND s.BssAsw = m.BsmAsw" +
         std::string(eine_plg ? " WHERE m.BsmPlg = {0}" : "") +
         " ORDER BY m.BsmPlg, m.BsmBdt, m.BsmEso, m.BsmEsa, m.BsmSzv, m.BsmAsw";
}
// The column list and the filter are both part of the text, hence four statements. Those with the
// filter need the plan group as parameter {0}; the other two take none.
const Statement kAlleNeu("Uebersicht_Bsm_Open", UebersichtText(true, false));
const Statement kAlleAlt("Uebersicht_Bsm_Open", UebersichtText(false, false));
const Statement kPlgNeu("Uebersicht_Bsm_Plg_Open", UebersichtText(true, true));
const Statement kPlgAlt("Uebersicht_Bsm_Plg_Open", UebersichtText(false, true));

// One row of the result, filled by Binder from left to right.
struct UebersichtZeile {
  BsmSatz m;
  Text<50> Txt;
  // Equal for all rows of a plan group and one higher for the next, so a change of value marks the
  // start of a group.
  int32_t PlgRang;
};

// |neu| must be the value with which the opened statement was built; otherwise Bsm_Lesen expects
// another column list, and the text and the rank are read from the wrong columns.
struct Binder {
  bool neu;
  void operator()(Row& r, UebersichtZeile& z) const {
    Bsm_Lesen(r, z.m, neu);
    r.text(z.Txt);
    r.i32(z.PlgRang);
  }
};

// |s| cleared of control characters and filled with blanks to |breite|
// characters (left-aligned), or right-aligned with |rechts|.
std::string Feld(std::string_view s, std::size_t breite, bool rechts = false) {
  // Cleared first, so that the width is counted on what is really printed.
  std::string t = Klartext(s);
  const std::size_t n = Zeichen_Anzahl(t);
  // Text that is too long is returned whole and pushes the rest of the line to the right; whoever
  // needs a fixed width cuts beforehand, as Zeile does with the slot text.
  if (n >= breite) return t;
  return rechts ? std::string(breite - n, ' ') + t : t + std::string(breite - n, ' ');
}

// The sign takes up a place too: -100 in a column of 5 gets one blank in front.
std::string Zahl(int32_t v, std::size_t breite) { return Feld(std::to_string(v), breite, true); }

// The columns: their titles and least widths; a column is as wide as its
// title in the chosen language, at least.
constexpr const char* kTitel[] = {N_("Tag"),   N_("Ort"),  N_("Stelle"), N_("Dienst"), N_("Zeit"),
                                  N_("Art"),   N_("Soll"), "Min",        "Max",        N_("Ist"),
                                  N_("verf."), N_("m.V."), "Fkt"};
// Taken from the titles. More widths than titles would not compile; a missing width would be 0,
// and Spaltenbreiten would then use the length of the title.
constexpr std::size_t kSpalten = sizeof kTitel / sizeof kTitel[0];
// Zeile addresses the columns by number, b[0] to b[12], so titles, widths and the order there must
// be changed together.
constexpr std::size_t kBreiten[kSpalten] = {14, 5, 6, 20, 11, 3, 4, 4, 4, 4, 5, 5, 5};

using Breiten = std::vector<std::size_t>;

// Needs the language to be chosen already, because it measures the translated titles. "Stelle"
// fits its 6 places exactly; a translation of 9 letters would widen that column to 9 in the
// heading and in all rows.
Breiten Spaltenbreiten() {
  Breiten b(kBreiten, kBreiten + kSpalten);
  for (std::size_t i = 0; i < kSpalten; ++i) b[i] = std::max(b[i], Zeichen_Anzahl(T(kTitel[i])));
  return b;
}

std::string Kopfzeile(const Breiten& b) {
  std::string z;
  // From column 5, "Art", onwards the rows hold right-aligned numbers, so the titles are
  // right-aligned as well.
  for (std::size_t i = 0; i < kSpalten; ++i) z += (i ? " " : "") + Feld(T(kTitel[i]), b[i], i >= 5);
  return z + "  " + T("Klasse") + "\n";
}

// One line for one slot day. The day column stays blank, because Uebersicht_Lesen writes the day
// on a line of its own above its slots.
std::string Zeile(const UebersichtZeile& z, const Breiten& b) {
  const BsmSatz& m = z.m;
  const SlotEinordnung e = Bsm_Einordnen(m);
  const std::string dienst = std::string(m.Bsz.view()) + " " + std::string(z.Txt.view());
  std::string t = Feld("", b[0]) + " " + Feld(m.Eso.view(), b[1]) + " " +
                  Feld(m.Esa.view(), b[2]) + " ";
  // The slot's text is cut to its column.
  std::string d = Klartext(dienst);
  std::string kurz;
  std::size_t n = 0;
  // |i| counts bytes and |n| characters; the loop ends with the text or after b[3] characters.
  for (std::size_t i = 0; i < d.size() && n < b[3]; ++n) {
    std::size_t j = i + 1;
    while (j < d.size() && (static_cast<unsigned char>(d[j]) & 0xC0) == 0x80) ++j;
    kurz += d.substr(i, j - i);
    i = j;
  }
  // Where the slot has no factor, a dash takes the place of the stored Fkt, which would otherwise
  // look like a real value.
  t += Feld(kurz, b[3]) + " " + Feld(Zeitspanne(m.Szv, m.Szb), b[4]) + " " +
       Zahl(m.Asw, b[5]) + " " + Zahl(m.Sol, b[6]) + " " + Zahl(m.Min, b[7]) +
       " " + Zahl(m.Max, b[8]) + " " + Zahl(m.Ist, b[9]) + " " +
       Zahl(e.verfuegbar, b[10]) + " " + Zahl(e.mitVorschlaegen, b[11]) + " " +
       (e.ohneFaktor ? Feld("\u2013", b[12], true) : Zahl(m.Fkt, b[12]));
  // Both marks are filled to two places, so that the arrows and the words behind them line up.
  return t + "  " + Feld(SlotKlasse_Zeichen(e.geschrieben), 2) + "\u2192" +
         Feld(SlotKlasse_Zeichen(e.vorgeschlagen), 2) + " " + Klartext(Einordnung_Text(e)) + "\n";
}

// The closing lines: the count of each class, as written and with the
// proposals, and what the figures mean.
std::string Schluss(std::size_t gesamt, const int32_t geschrieben[kSlotKlassen],
                    const int32_t vorgeschlagen[kSlotKlassen]) {
  // Lists the classes in enum order and keeps those with a count of 0, so that both lists have the
  // same form.
  auto liste = [](const int32_t n[kSlotKlassen]) {
    std::string s;
    for (int32_t i = 0; i < kSlotKlassen; ++i) {
      s += (i ? ", " : "") + std::to_string(n[i]) + " " +
           SlotKlasse_Name(static_cast<SlotKlasse>(i));
    }
    return s;
  };
  // TN picks the singular or plural sentence by |gesamt|. Each row was counted once in either
  // array, so each list adds up to |gesamt|.
  std::string t = "\n" + Satz(TN("{1} Diensttag: wie geschrieben {2}; mit Vorschl\u00e4gen {3}",
                                 "{1} Diensttage: wie geschrieben {2}; mit Vorschl\u00e4gen {3}",
                                 gesamt),
                              {std::to_string(gesamt), liste(geschrieben), liste(vorgeschlagen)}) +
                  "\n";
  // The column title "m.V." does not occur among these figures and is therefore explained on the
  // line after them.
  for (const Kennzahl& k : Kennzahlen()) t += Klartext(std::string(k.name) + ": " + k.satz) + "\n";
  return t + Klartext(T("m.V.: mit Vorschl\u00e4gen.")) + "\n";
}

}  // namespace

// Opens the cursor, then writes group heading, day line and slot line while reading, and the
// counts at the end. |out| is complete only if 0 is returned; after a failed read it can hold the
// rows written so far.
int32_t Uebersicht_Lesen(const std::string& plg, std::string* out) {
  out->clear();
  Cursor c;
  bool neu = true;
  // The callback notes in |neu| which column list it opened with, because Binder needs the same
  // one for reading.
  int32_t rc = Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool n) {
    neu = n;
    if (plg.empty()) return Cursor_Open(c, n ? kAlleNeu : kAlleAlt, {});
    return Cursor_Open(c, n ? kPlgNeu : kPlgAlt, {P(plg)});
  });
  if (rc != kRcOk && rc != kRcInfo) return rc;

  int32_t geschrieben[kSlotKlassen] = {}, vorgeschlagen[kSlotKlassen] = {};
  std::size_t gesamt = 0;
  int32_t plg_rang = 0;
  std::string tag;
  const Breiten b = Spaltenbreiten();
  for (;;) {
    UebersichtZeile z{};
    rc = Cursor_Read(c, &z, Binder{neu});
    if (rc != kRcOk) break;
    // Each group gets its own column heading; the blank line stands between groups, not before the
    // first.
    if (z.PlgRang != plg_rang) {
      *out += (plg_rang == 0 ? "" : "\n") +
              Klartext(Satz(T("Plangruppe {1}"), {z.m.Plg.view()})) + "\n" + Kopfzeile(b);
      plg_rang = z.PlgRang;
      // Without this, a group that begins on the day on which the previous one ended would get no
      // day line.
      tag.clear();
    }
    // The day type is taken from the first row of the day.
    if (tag != z.m.Bdt.view()) {
      tag = std::string(z.m.Bdt.view());
      *out += Feld(Tag_Text(tag), b[0]) + " " +
              Klartext(Satz(T("Tagestyp {1}"), {z.m.Ttp.view()})) + "\n";
    }
    *out += Zeile(z, b);
    // Classified by the same function that Zeile uses, so the closing counts agree with the
    // printed lines.
    const SlotEinordnung e = Bsm_Einordnen(z.m);
    ++geschrieben[static_cast<int32_t>(e.geschrieben)];
    ++vorgeschlagen[static_cast<int32_t>(e.vorgeschlagen)];
    ++gesamt;
  }
  // Closed before the result is looked at, so that a failed read releases the cursor too.
  Cursor_Close(c);
  // kRcNoRow is the regular end of the rows; any other value is an error of the read and goes to
  // the caller.
  if (rc != kRcNoRow) return rc;
  // No rows is a valid result: the text says so, and the call succeeds.
  if (gesamt == 0) {
    *out = Klartext(plg.empty() ? std::string(T("keine Besetzungssummen"))
                                : Satz(T("keine Besetzungssummen der Plangruppe {1}"), {plg})) +
           "\n";
    return kRcOk;
  }
  *out += Schluss(gesamt, geschrieben, vorgeschlagen);
  return kRcOk;
}
