-- Base calendar in the fixed system schema, SQL Server.
-- {B} stands for the base calendar schema; the loader replaces it with a quoted identifier.

-- base calendar: one row per day
CREATE TABLE {B}.Kvs133Bak (
  BakDtm datetime NOT NULL,
  BakJhr int,
  BakMon int,
  BakTag int,
  BakWch int,
  BakWtg int,
  BakJtg int,
  CONSTRAINT pk_Kvs133Bak PRIMARY KEY (BakDtm)
);
