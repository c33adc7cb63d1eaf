// Persons and working time: person assignments Kvs710Pbv, employment
// periods Kvs310Bsv, working-time assignments Kvs329Ztg with models
// Kvs140Azv, substitute models Kvs162Ers, breaks Kvs143Pse, daily messages
// Kvs327Tag, hourly rates Kvs708Pss, qualifications Kvs716Qzp / Kvs717Qea.
// Return codes: 0 row read, 100 no (further) row, otherwise the error
// number; cursor reads give -1 when the cursor is not open.
#pragma once

#include <string>
#include <vector>

#include <cstdint>

#include "frame/text.h"

struct TagSatz {
  int32_t Tag;  // YYYYMMDD
  Text<3> Tgb, Htv, Htn;
};

struct PnrSatz {
  Text<8> Pnr;
  Text<5> Eso;
  Text<5> Esa;
  Text<8> Gvo;
  Text<8> Gbi;
  Text<10> Kst;
  Text<8> Dat;
  Text<3> Ttp;
  Text<5> Azt;
  int32_t Azk;
  int32_t Rzk;
  int32_t Zrm;
  int32_t Kev, Keb, Glv, Glb;
  int32_t ZtVon, ZtBis;
  Text<3> Fc1, Fc2, Fc3;
  Text<5> Plg;
  int32_t Fnr;
  int32_t Awp;
  Text<3> Ptp;
  Text<14> VorEnde;
  Text<14> NchBeginn;
  Text<10> Sst;
  double Wrt;
  int32_t TagAzt;
  int32_t Id1, Id2, Id3, Id4, Id5, Id6, Id7, Id8;
  int32_t Mfb;
  int32_t BsvVon, BsvBis;
  int32_t KorrAnzahl;     // KorrTage: correction days, ascending
  int32_t* KorrTage;
  int32_t MldAnzahl;      // Mld: daily messages, ascending by day
  TagSatz* Mld;
};

// Mode 1 new person (releases both lists, clears everything, codes "   "),
// mode 2 new day (clears the day's fields), other modes change nothing.
void PnrSatz_Init(PnrSatz* rec, int32_t mode);

// Assignments of location |eso| and position |esa| valid in von..bis that
// plan creation may plan (PbvAwp not 3), by person; open-ended: empty Gbi.
int32_t Pbv_EsoEsa_Open(const char* eso, const char* esa, const char* von, const char* bis);
int32_t Pbv_EsoEsa_Read(PnrSatz* rec);
int32_t Pbv_EsoEsa_Close();
// The assignment of Pnr valid on Dat: Zrm, Eso, Esa, Awp and Sst; 100
// leaves the record.
int32_t Pbv_PnrTag_Read(PnrSatz* rec);

// Employment period of Pnr on Dat into BsvVon/BsvBis (20991231 when open);
// 0, 100 with the cache unchanged, or the error (a failed fetch gives -1).
int32_t getBsvGvoGbi(PnrSatz* rec);
// While the caches are in use: the person whose days von..bis (YYYYMMDD)
// getBsvGvoGbi is asked next; the first of them it is asked reads the
// periods of all of them at once.
void Bsv_PersonBereich(const char* pnr, const char* von, const char* bis);

// Working days of |pnr| in von..bis whose model has a target, with the day
// types of plan group |plg|.  The read also sets ZtVon/ZtBis by Zrm, Fnr 0
// and the plan calendar's day type into Ptp; a failed plan calendar read
// is the read's result, the row's fields are stored all the same.
int32_t Ztg_AbzPnr_Open(const char* plg, const char* pnr, const char* von, const char* bis);
int32_t Ztg_AbzPnr_Read(PnrSatz* rec);
int32_t Ztg_AbzPnr_Close();
// The working day Dat of Pnr in plan group Plg, whatever the target; no
// working time for assignment kind 3.  0, 100 (record unchanged) or error.
int32_t Ztg_AbzTag_Read(PnrSatz* rec);

// Substitute models of the person's day; the read sets the time frames,
// ZtVon/ZtBis by Zrm and Fnr 0.
int32_t Ers_AzePnr_Open(const PnrSatz* rec, const char* day);
int32_t Ers_AzePnr_Read(PnrSatz* rec);
int32_t Ers_AzePnr_Close();

// Breaks of working-time model |model|, one (from, to) per read.
int32_t Pse_PsmCur_Open(const char* model);
int32_t Pse_PsmCur_Read(int32_t* von, int32_t* bis);
int32_t Pse_PsmCur_Close();

// Daily messages with at least one code of |pnr| in von..bis: 0 with
// |count|, 100 with |count| unchanged, or the error.
int32_t CountTagesmeldungen(const char* pnr, const char* von, const char* bis, int32_t* count);
// The same messages by day; a NULL code reads as an empty code.
int32_t Tag_GetTagesmeldungen_Open(const char* pnr, const char* von, const char* bis);
int32_t Tag_GetTagesmeldungen_Read(TagSatz* rec);
int32_t Tag_GetTagesmeldungen_Close();

// Hourly rate of key Sst on Dat into Wrt (NULL rate 0.0); 100 leaves Wrt;
// a failed fetch gives -1.
int32_t Pss_KssDat_Read(PnrSatz* rec);
// 0 when Pnr holds |qualification| on |day|, 100 when not, else the error.
int32_t Qzp_PnrQfk_Read(const PnrSatz* rec, const char* qualification, const char* day);
// The counts over a person's days von..bis that tell which of its lists
// need reading: days with a plan row of status |sts| (as Bdp_ReadKorrTage
// finds them, counted by row), daily messages (as CountTagesmeldungen) and
// additional locations valid on one of the days; and the employment period
// that getBsvGvoGbi finds for the day von (BsvVon/BsvBis as there, when
// BsvGefunden).  0 with all of them, or the error with |out| unchanged.
struct PersonZahlen {
  int32_t Korrektur, Meldungen, Zusatzorte;
  bool BsvGefunden;
  int32_t BsvVon, BsvBis;
};
// |vorgelesen|: answered from the piece of Person_EinheitVorlesen where it
// holds the person.
int32_t Person_Zahlen_Read(const char* pnr, const char* von, const char* bis, const char* sts,
                           bool vorgelesen, PersonZahlen* out);

// While the caches are in use: the person whose qualifications on the days
// von..bis (YYYYMMDD) are asked next.  For each qualification one read finds
// whether the person holds it on all of those days or on none; only in
// between are the days read, all of them at once.
void Qzp_PersonBereich(const char* pnr, const char* von, const char* bis);
// Qualifications that position |esa| requires, one code per read.
int32_t Qea_Qlf2Esa_Open(const char* esa);
int32_t Qea_Qlf2Esa_Read(Text<5>* qualification);
int32_t Qea_Qlf2Esa_Close();

// While the caches are in use: reads the assignment, the working time and
// the substitute models of the day (Pbv_PnrTag_Read, Ztg_AbzTag_Read,
// Ers_AzePnr_Open) for every person with a plan row in an over-occupied
// slot of plan group |plg| on |day| (those the optimisation examines) in
// three reads, and keeps them as those reads would.  For the optimisation,
// which writes none of these tables.
void Person_TagVorlesen(const char* plg, const char* day);

// The planning range of a person's assignment gvo..gbi (YYYYMMDD, an empty
// gbi open) within von..bis: the later start, the earlier end; dates
// compare as text.
void Person_Planbereich(const char* gvo, const char* gbi, const char* von, const char* bis,
                        Text<8>* range_von, Text<8>* range_bis);

// How many persons a piece of Person_EinheitVorlesen covers.
int Person_EinheitStueck();
// The piece's persons as a derived table "u" (column PbvPnr): group
// assignment {1}/{2} planned over {d3}..{d4}, from person {5} on.
const std::string& Person_EinheitStueck_Sql();

// While the caches are in use: the working days (Ztg_AbzPnr), daily
// messages (Tag_GetTagesmeldungen), counts (Person_Zahlen_Read, status
// |sts|, of a person planned over all of von..bis) and, with |quali|, the
// answers of Qzp_PersonBereich for the qualifications position |esa| asks
// for, of the persons of group assignment eso/esa planned over von..bis,
// of a piece of them from person |pnr| on (in the order of Pbv_EsoEsa),
// read in one read each and kept until the next piece; a person the piece
// misses reads its own.  The piece's persons, as the server tells them
// apart, go to |personen|.
void Person_EinheitVorlesen(const char* plg, const char* eso, const char* esa, const char* von,
                            const char* bis, const char* pnr, const char* sts, bool quali,
                            std::vector<std::string>* personen);

// The plan rows were written since the counter of Kvs730Bdp stood at
// |vorher|, all of them rows of a person of the piece whose counts are no
// longer asked: the other persons' counts stay.
void Person_EinheitNachziehen(uint32_t vorher);
