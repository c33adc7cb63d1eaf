// Rows written in batches.  Inside a unit of work an insert, or an update
// of one row by its key, whose caller can wait for its answer is queued
// instead of run; the queued rows of a table go to the server as multi-row
// INSERTs (INSERT ... VALUES (...), (...)) or UPDATEs (the rows' values a
// VALUES list joined by the key, Dialect_StapelUpdate), as many rows a
// statement as the server takes (Dialect_StapelZeilen), when
//   - a statement names the table (reads see the rows),
//   - the unit commits or ends, and
//   - a run-log line is written (the log keeps the order of events).
// The table's write counter moves when a row is queued, so that every kept
// copy of the table is voided or takes the row in as for a single insert.
//
// Each row carries the single insert that writes it alone and a completion
// that gets that insert's result.  When all batches succeed, every
// completion gets 0.  When one fails, the rows of its table from that
// batch on, and the queued rows of the other tables, are sent again: the
// rows of a failed batch one by one (under a savepoint where the server
// needs one), in the order in which they were queued, each completion run
// right after its row's insert, so that a duplicate key or a value too wide
// is answered and logged as by the single insert at that place.  A batch
// of updates that touched fewer rows than it has fails alike, and all of
// its statement's rows go one by one (see Aktualisieren in batch.cpp).
//
// Outside a unit (DORVEXRUN_COMMIT=statement), or with batches switched
// off, a row is inserted at once and its completion runs before
// Stapel_Einreihen returns.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frame/statement.h"

// The single insert of a queued row, given the row's parameters.
using StapelEinzeln = int32_t (*)(Params params);
// What the caller does with the insert's result.
using StapelFertig = std::function<void(int32_t rc)>;

// Queues one row of |st| (an INSERT of one row, its values {0}..{n-1}), or
// inserts it at once when rows are not queued now (Stapel_Aktiv).
void Stapel_Einreihen(const Statement& st, Params params, StapelEinzeln einzeln,
                      StapelFertig fertig);

// Whether a row of |st| would be queued now: a unit is open, batches are on
// and |st| has not met a failure its caller could not foresee.
bool Stapel_Aktiv(const Statement& st);
// The same for a row of |params|.
bool Stapel_Nimmt(const Statement& st, Params params);

// After a queued row of |st| failed where its caller had taken its success
// for granted: its rows are inserted one by one for the rest of the run
// (of the process, until Stapel_Schalten).
void Stapel_NichtMehr(const Statement& st);

// Sends the queued rows of the tables that |st| names (all of them when a
// batch fails); for the statement layer, before |st| runs.
void Stapel_VorAnweisung(const Statement& st);

// Sends every queued row.
void Stapel_Abschicken();

// Forgets the queued rows without sending them (the run ends, its open
// unit is rolled back).
void Stapel_Verwerfen();

// Rows queued and not yet sent.
std::size_t Stapel_Offen();

// Batches on or off (on by default), for the tests and the benchmark that
// compare both; every statement may be queued again.
void Stapel_Schalten(bool an);

// The neutral text of the INSERT of |rows| rows of |st| (its VALUES list
// repeated, each row's parameters after the previous row's), or of its
// UPDATE on |d| (Dialect_StapelUpdate, its rows' parameters of |arten|).
std::string Stapel_Text(const Statement& st, std::size_t rows, Dialect d,
                        const std::vector<ColumnKind>& arten = {});

// The batch statements made so far (named "<insert>[<rows>]"), for the
// benchmark's statistics.
const std::vector<const Statement*>& Stapel_Anweisungen();

// Rows of |st| one statement takes on |d|.
std::size_t Stapel_ZeilenJe(const Statement& st, Dialect d);
