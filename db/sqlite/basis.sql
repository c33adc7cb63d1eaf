-- Base calendar in the fixed system schema, SQLite (an attached database).
-- {B} stands for the base calendar schema; the loader replaces it with a quoted identifier.

-- base calendar: one row per day
CREATE TABLE {B}.Kvs133Bak (
  BakDtm TEXT NOT NULL,
  BakJhr INTEGER,
  BakMon INTEGER,
  BakTag INTEGER,
  BakWch INTEGER,
  BakWtg INTEGER,
  BakJtg INTEGER,
  CONSTRAINT pk_Kvs133Bak PRIMARY KEY (BakDtm)
);
