// The synthetic data set of the planning benchmark, sized by persons, days
// and locations, and the single write floor it is measured against.
//
// One plan group "B" with the check switches of both levels on and the
// optimisation at plan group level; |locations| locations of 5 positions
// each (one group assignment per position); 4 to 6 slots per position and
// day type (workdays, Saturday, Sunday; one holiday from the plan
// calendar), kinds 1 and 2, some weighted by the calendar, a few target
// overrides; persons of kind 1 (rotating early, late and night shifts) and
// of kind 2 (day models placed into several slots) spread evenly over the
// positions, five working days a week; breaks, hourly rates changing in the
// period, daily messages on 5 % of the person-days, additional locations,
// required and held qualifications, employment periods with a gap,
// substitute models, a few persons starting, leaving or without working
// days.  Everything follows from the sizes: the same sizes give the same
// rows.
#pragma once

#include <cstdint>
#include <string>

struct BenchGroesse {
  int32_t persons = 500;
  int32_t days = 28;
  int32_t locations = 10;
  // Scarce qualifications: each position asks for one of its own, which
  // the persons of that position hold and one in six of the next one.
  bool knapp = false;
};

// The first day of the benchmark's period (a Monday).
inline constexpr const char* kBenchVon = "20270301";
// The plan group of the data set.
inline constexpr const char* kBenchPlg = "B";

// The last day of the period of |days| days from kBenchVon (YYYYMMDD).
std::string Bench_Bis(int32_t days);

// Writes the data set into the tables of the configured schema (DbSchema),
// which must be empty; the base calendar must cover the period.  Returns
// false with |error| set when a statement fails.
bool Bench_Daten(const BenchGroesse& g, std::string* error);

// The single floor: |plan_rows| plan detail rows and |summary_rows| summary
// rows written into the configured schema with the program's own inserts,
// one execution per row, each committed on its own.  Returns false when an
// insert fails.
bool Bench_Boden(int64_t plan_rows, int64_t summary_rows, int32_t days, std::string* error);
