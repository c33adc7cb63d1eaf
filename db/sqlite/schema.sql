-- Tables of the configured schema, SQLite (the schema is an attached database).
-- Dates are stored as text YYYY-MM-DD, date-times as text YYYY-MM-DD HH:MM:SS.
-- {S} stands for the configured schema, {B} for the base calendar schema; the loader
-- replaces both with quoted identifiers and creates the schemas beforehand.
-- The columns of a later release (PlgOpt, PlgOpl, BsmOva, BsmOve) carry a marker
-- comment at the end of their line: dropping exactly those lines gives the older
-- table layout.
-- Only key columns are NOT NULL.

-- plan groups: horizon, calendar, check switches, optimisation settings
CREATE TABLE {S}.Kvs701Plg (
  PlgPlg TEXT NOT NULL,
  PlgTxt TEXT,
  PlgKal TEXT,
  PlgHzt INTEGER,
  PlgSta INTEGER,
  PlgDat TEXT,
  PlgErf TEXT,
  PlgPdt TEXT,
  PlgPlr TEXT,
  PlgPgm TEXT,
  PlgUsr TEXT,
  PlgBeg TEXT,
  PlgFts INTEGER,
  PlgQu1 INTEGER,
  PlgAr1 INTEGER,
  PlgRu1 INTEGER,
  PlgMe1 INTEGER,
  PlgAm1 INTEGER,
  PlgRe1 INTEGER,
  PlgQu2 INTEGER,
  PlgAr2 INTEGER,
  PlgRu2 INTEGER,
  PlgMe2 INTEGER,
  PlgAm2 INTEGER,
  PlgRe2 INTEGER,
  PlgQu3 INTEGER,
  PlgAr3 INTEGER,
  PlgRu3 INTEGER,
  PlgMe3 INTEGER,
  PlgAm3 INTEGER,
  PlgRe3 INTEGER,
  PlgOpt INTEGER, -- newer
  PlgOpl INTEGER, -- newer
  CONSTRAINT pk_Kvs701Plg PRIMARY KEY (PlgPlg)
);

-- locations, each of one plan group
CREATE TABLE {S}.Kvs705Eso (
  EsoEso TEXT NOT NULL,
  EsoPlg TEXT,
  EsoTxt TEXT,
  EsoSta INTEGER,
  EsoDat TEXT,
  EsoErf TEXT,
  EsoPdt TEXT,
  EsoPlr TEXT,
  CONSTRAINT pk_Kvs705Eso PRIMARY KEY (EsoEso)
);

-- group assignments: positions of locations within a plan group
CREATE TABLE {S}.Kvs712Pgz (
  PgzPlg TEXT NOT NULL,
  PgzEso TEXT NOT NULL,
  PgzEsa TEXT NOT NULL,
  PgzTxt TEXT,
  PgzKst TEXT,
  PgzAzk INTEGER,
  PgzRzk INTEGER,
  PgzSta INTEGER,
  PgzDat TEXT,
  PgzErf TEXT,
  PgzPdt TEXT,
  PgzPlr TEXT,
  CONSTRAINT pk_Kvs712Pgz PRIMARY KEY (PgzPlg, PgzEso, PgzEsa)
);

-- day-type calendar per calendar number and day
CREATE TABLE {S}.Kvs133Ka2 (
  Ka2Num TEXT NOT NULL,
  Ka2Dtm TEXT NOT NULL,
  Ka2Ttp TEXT,
  Ka2Ptp TEXT,
  Ka2Gwt INTEGER,
  CONSTRAINT pk_Kvs133Ka2 PRIMARY KEY (Ka2Num, Ka2Dtm)
);

-- plan calendar: day type and weight overrides of a plan group
CREATE TABLE {S}.Kvs755Pka (
  PkaPlg TEXT NOT NULL,
  PkaNum TEXT NOT NULL,
  PkaDtm TEXT NOT NULL,
  PkaTtp TEXT,
  PkaGwt INTEGER,
  CONSTRAINT pk_Kvs755Pka PRIMARY KEY (PkaPlg, PkaNum, PkaDtm)
);

-- person assignments to a location and position (read only)
CREATE TABLE {S}.Kvs710Pbv (
  PbvPnr TEXT,
  PbvGvo TEXT,
  PbvGbi TEXT,
  PbvEso TEXT,
  PbvEsa TEXT,
  PbvZrm INTEGER,
  PbvAwp INTEGER,
  PbvSst TEXT
);
CREATE INDEX {S}.ix_Kvs710Pbv_EsoEsa ON Kvs710Pbv (PbvEso, PbvEsa, PbvPnr);

-- employment periods (read only)
CREATE TABLE {S}.Kvs310Bsv (
  BsvPnr TEXT,
  BsvGvo TEXT,
  BsvGbi TEXT
);
CREATE INDEX {S}.ix_Kvs310Bsv_Pnr ON Kvs310Bsv (BsvPnr, BsvGvo);

-- working-time model of a person per day (read only)
CREATE TABLE {S}.Kvs329Ztg (
  ZtgPnr TEXT,
  ZtgVon TEXT,
  ZtgAzt TEXT,
  ZtgKst TEXT,
  ZtgAgr TEXT
);
CREATE INDEX {S}.ix_Kvs329Ztg_PnrVon ON Kvs329Ztg (ZtgPnr, ZtgVon);

-- working-time models (read only)
CREATE TABLE {S}.Kvs140Azv (
  AzvNum TEXT,
  AzvSol INTEGER,
  AzvGvo TEXT,
  AzvGbi TEXT,
  AzvKev INTEGER,
  AzvKeb INTEGER,
  AzvGlv INTEGER,
  AzvGlb INTEGER,
  AzvPsm TEXT
);
CREATE INDEX {S}.ix_Kvs140Azv_Num ON Kvs140Azv (AzvNum, AzvGvo);

-- substitute working-time models (read only)
CREATE TABLE {S}.Kvs162Ers (
  ErsAgr TEXT,
  ErsAzt TEXT,
  ErsAze TEXT
);
CREATE INDEX {S}.ix_Kvs162Ers_AgrAzt ON Kvs162Ers (ErsAgr, ErsAzt);

-- breaks of a break model (read only)
CREATE TABLE {S}.Kvs143Pse (
  PseNum TEXT,
  PseVon INTEGER,
  PseBis INTEGER
);
CREATE INDEX {S}.ix_Kvs143Pse_Num ON Kvs143Pse (PseNum);

-- daily message codes of a person (read only)
CREATE TABLE {S}.Kvs327Tag (
  TagPnr TEXT,
  TagTag TEXT,
  TagTgb TEXT,
  TagHtv TEXT,
  TagHtn TEXT
);
CREATE INDEX {S}.ix_Kvs327Tag_PnrTag ON Kvs327Tag (TagPnr, TagTag);

-- hourly rates (read only)
CREATE TABLE {S}.Kvs708Pss (
  PssKss TEXT,
  PssGvo TEXT,
  PssGbi TEXT,
  PssWrt REAL
);
CREATE INDEX {S}.ix_Kvs708Pss_Kss ON Kvs708Pss (PssKss, PssGvo);

-- qualifications held by a person (read only)
CREATE TABLE {S}.Kvs716Qzp (
  QzpPnr TEXT,
  QzpQfk TEXT,
  QzpVon TEXT,
  QzpBis TEXT
);
CREATE INDEX {S}.ix_Kvs716Qzp_PnrQfk ON Kvs716Qzp (QzpPnr, QzpQfk);

-- qualifications required for a position (read only)
CREATE TABLE {S}.Kvs717Qea (
  QeaEsa TEXT,
  QeaQfk TEXT
);
CREATE INDEX {S}.ix_Kvs717Qea_Esa ON Kvs717Qea (QeaEsa);

-- requirement slots per plan group, location, position and day type
CREATE TABLE {S}.Kvs720Bss (
  BssPlg TEXT NOT NULL,
  BssEso TEXT NOT NULL,
  BssEsa TEXT NOT NULL,
  BssTtp TEXT NOT NULL,
  BssBsz TEXT,
  BssVon INTEGER NOT NULL,
  BssBis INTEGER,
  BssTxt TEXT,
  BssSol INTEGER,
  BssMin INTEGER,
  BssMax INTEGER,
  BssMwt REAL,
  BssVtg INTEGER,
  BssAtg INTEGER,
  BssKgw INTEGER,
  BssKmw INTEGER,
  BssAsw INTEGER NOT NULL,
  CONSTRAINT pk_Kvs720Bss PRIMARY KEY (BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw)
);
CREATE INDEX {S}.ix_Kvs720Bss_EsaTtp ON Kvs720Bss (BssPlg, BssEsa, BssTtp);

-- target overrides of a slot on one day; when several rows match the first counts, so no key
CREATE TABLE {S}.Kvs724Bsa (
  BsaPlg TEXT,
  BsaEso TEXT,
  BsaEsa TEXT,
  BsaTtp TEXT,
  BsaVon INTEGER,
  BsaAsw INTEGER,
  BsaDtm TEXT,
  BsaSol INTEGER
);
CREATE INDEX {S}.ix_Kvs724Bsa_Slot ON Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm);

-- additional locations of a person (read only)
CREATE TABLE {S}.Kvs711Peo (
  PeoPnr TEXT,
  PeoEso TEXT,
  PeoVon TEXT,
  PeoBis TEXT
);
CREATE INDEX {S}.ix_Kvs711Peo_Pnr ON Kvs711Peo (PeoPnr);

-- occupancy summary per slot and day
CREATE TABLE {S}.Kvs725Bsm (
  BsmBdt TEXT NOT NULL,
  BsmEso TEXT NOT NULL,
  BsmEsa TEXT NOT NULL,
  BsmBsz TEXT,
  BsmSzv INTEGER NOT NULL,
  BsmSzb INTEGER,
  BsmJhr INTEGER,
  BsmMon INTEGER,
  BsmWoc INTEGER,
  BsmJwc INTEGER,
  BsmTag INTEGER,
  BsmTtp TEXT,
  BsmSol INTEGER,
  BsmMin INTEGER,
  BsmMax INTEGER,
  BsmIst INTEGER,
  BsmPlg TEXT NOT NULL,
  BsmHtg INTEGER,
  BsmHtv INTEGER,
  BsmHtn INTEGER,
  BsmKng INTEGER,
  BsmFkt INTEGER,
  BsmAsw INTEGER NOT NULL,
  BsmSta INTEGER,
  BsmDat TEXT,
  BsmErf TEXT,
  BsmId1 INTEGER,
  BsmId2 INTEGER,
  BsmId3 INTEGER,
  BsmId4 INTEGER,
  BsmId5 INTEGER,
  BsmId6 INTEGER,
  BsmId7 INTEGER,
  BsmId8 INTEGER,
  BsmKor INTEGER,
  BsmKos REAL,
  BsmKo2 REAL,
  BsmOva INTEGER, -- newer
  BsmOve INTEGER, -- newer
  CONSTRAINT pk_Kvs725Bsm PRIMARY KEY (BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw)
);
CREATE INDEX {S}.ix_Kvs725Bsm_PlgBdt ON Kvs725Bsm (BsmPlg, BsmBdt, BsmFkt);

-- plan detail: one row per person, day and slot
CREATE TABLE {S}.Kvs730Bdp (
  BdpPnr TEXT NOT NULL,
  BdpBdt TEXT NOT NULL,
  BdpEso TEXT NOT NULL,
  BdpEsa TEXT NOT NULL,
  BdpBsz TEXT,
  BdpSzv INTEGER NOT NULL,
  BdpSzb INTEGER,
  BdpJhr INTEGER,
  BdpMon INTEGER,
  BdpWoc INTEGER,
  BdpJwc INTEGER,
  BdpTag INTEGER,
  BdpTtp TEXT,
  BdpZtv INTEGER,
  BdpZtb INTEGER,
  BdpKst TEXT,
  BdpFc1 TEXT,
  BdpFc2 TEXT,
  BdpFc3 TEXT,
  BdpOso TEXT,
  BdpOsa TEXT,
  BdpOsv INTEGER,
  BdpOsb INTEGER,
  BdpOsz TEXT,
  BdpPlg TEXT NOT NULL,
  BdpAsw INTEGER NOT NULL,
  BdpSts TEXT,
  BdpFnr INTEGER,
  BdpSta INTEGER,
  BdpDat TEXT,
  BdpTxt TEXT,
  BdpErf TEXT,
  BdpAzt INTEGER,
  BdpId1 INTEGER,
  BdpId2 INTEGER,
  BdpId3 INTEGER,
  BdpId4 INTEGER,
  BdpId5 INTEGER,
  BdpId6 INTEGER,
  BdpId7 INTEGER,
  BdpId8 INTEGER,
  BdpRnd INTEGER,
  BdpAkt INTEGER NOT NULL,
  BdpBnr INTEGER,
  BdpAwp INTEGER,
  BdpPau INTEGER,
  BdpBzt INTEGER,
  BdpOsw INTEGER,
  BdpKos REAL,
  CONSTRAINT pk_Kvs730Bdp PRIMARY KEY (BdpPlg, BdpEso, BdpEsa, BdpPnr, BdpBdt, BdpSzv, BdpAsw, BdpAkt)
);
CREATE INDEX {S}.ix_Kvs730Bdp_PnrBdt ON Kvs730Bdp (BdpPnr, BdpBdt);
CREATE INDEX {S}.ix_Kvs730Bdp_PlgBdt ON Kvs730Bdp (BdpPlg, BdpBdt);
CREATE INDEX {S}.ix_Kvs730Bdp_Slot ON Kvs730Bdp (BdpPlg, BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw);

-- correction proposals
CREATE TABLE {S}.Kvs735Bdk (
  BdkKey TEXT NOT NULL,
  BdkLfd INTEGER NOT NULL,
  BdkPnr TEXT,
  BdkBdt TEXT,
  BdkEso TEXT,
  BdkEsa TEXT,
  BdkSzv INTEGER,
  BdkSzb INTEGER,
  BdkBsz TEXT,
  BdkJhr INTEGER,
  BdkMon INTEGER,
  BdkWoc INTEGER,
  BdkJwc INTEGER,
  BdkTtp TEXT,
  BdkTag INTEGER,
  BdkZtv INTEGER,
  BdkZtb INTEGER,
  BdkKst TEXT,
  BdkFc1 TEXT,
  BdkFc2 TEXT,
  BdkFc3 TEXT,
  BdkOso TEXT,
  BdkOsa TEXT,
  BdkOsv INTEGER,
  BdkOsb INTEGER,
  BdkOsz TEXT,
  BdkPlg TEXT,
  BdkAsw INTEGER,
  BdkSts TEXT,
  BdkFnr INTEGER,
  BdkSta INTEGER,
  BdkDat TEXT,
  BdkTxt TEXT,
  BdkErf TEXT,
  BdkAzt INTEGER,
  BdkId1 INTEGER,
  BdkId2 INTEGER,
  BdkId3 INTEGER,
  BdkId4 INTEGER,
  BdkId5 INTEGER,
  BdkId6 INTEGER,
  BdkId7 INTEGER,
  BdkId8 INTEGER,
  BdkAkt INTEGER,
  BdkRnd INTEGER,
  BdkOsw INTEGER,
  BdkZvo TEXT,
  BdkZbi TEXT,
  CONSTRAINT pk_Kvs735Bdk PRIMARY KEY (BdkKey, BdkLfd)
);
CREATE INDEX {S}.ix_Kvs735Bdk_PlgBdt ON Kvs735Bdk (BdkPlg, BdkBdt);
CREATE INDEX {S}.ix_Kvs735Bdk_PnrBdt ON Kvs735Bdk (BdkPnr, BdkBdt);
CREATE INDEX {S}.ix_Kvs735Bdk_From ON Kvs735Bdk (BdkEso, BdkEsa, BdkBdt, BdkSzv);
CREATE INDEX {S}.ix_Kvs735Bdk_To ON Kvs735Bdk (BdkOso, BdkOsa, BdkBdt, BdkOsv);

-- error log for the calling application; no key
CREATE TABLE {S}.Kvs746Err (
  ErrPlg TEXT,
  ErrKng TEXT,
  ErrDat TEXT,
  ErrLfn INTEGER,
  ErrPnr TEXT,
  ErrEso TEXT,
  ErrEsa TEXT,
  ErrKnz TEXT,
  ErrBdt TEXT,
  ErrZtv INTEGER,
  ErrZtb INTEGER,
  ErrFnr INTEGER,
  ErrErf TEXT,
  ErrJbd TEXT,
  ErrJbk TEXT
);
CREATE INDEX {S}.ix_Kvs746Err_PlgKng ON Kvs746Err (ErrPlg, ErrKng);
