-- Base calendar in the fixed system schema, PostgreSQL.
-- {B} stands for the base calendar schema; the loader replaces it with a quoted identifier.

-- base calendar: one row per day
CREATE TABLE {B}.Kvs133Bak (
  BakDtm date NOT NULL,
  BakJhr integer,
  BakMon integer,
  BakTag integer,
  BakWch integer,
  BakWtg integer,
  BakJtg integer,
  CONSTRAINT pk_Kvs133Bak PRIMARY KEY (BakDtm)
);
