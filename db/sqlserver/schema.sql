-- Tables of the configured schema, SQL Server.
-- Dates and date-times are datetime columns. Texts are varchar so that blank values stay exact.
-- {S} stands for the configured schema, {B} for the base calendar schema; the loader
-- replaces both with quoted identifiers and creates the schemas beforehand.
-- The columns of a later release (PlgOpt, PlgOpl, BsmOva, BsmOve) carry a marker
-- comment at the end of their line: dropping exactly those lines gives the older
-- table layout.
-- Only key columns are NOT NULL.

-- plan groups: horizon, calendar, check switches, optimisation settings
CREATE TABLE {S}.Kvs701Plg (
  PlgPlg varchar(5) NOT NULL,
  PlgTxt varchar(50),
  PlgKal varchar(3),
  PlgHzt int,
  PlgSta int,
  PlgDat datetime,
  PlgErf varchar(50),
  PlgPdt datetime,
  PlgPlr varchar(50),
  PlgPgm varchar(10),
  PlgUsr varchar(50),
  PlgBeg datetime,
  PlgFts int,
  PlgQu1 int,
  PlgAr1 int,
  PlgRu1 int,
  PlgMe1 int,
  PlgAm1 int,
  PlgRe1 int,
  PlgQu2 int,
  PlgAr2 int,
  PlgRu2 int,
  PlgMe2 int,
  PlgAm2 int,
  PlgRe2 int,
  PlgQu3 int,
  PlgAr3 int,
  PlgRu3 int,
  PlgMe3 int,
  PlgAm3 int,
  PlgRe3 int,
  PlgOpt int, -- newer
  PlgOpl int, -- newer
  CONSTRAINT pk_Kvs701Plg PRIMARY KEY (PlgPlg)
);

-- locations, each of one plan group
CREATE TABLE {S}.Kvs705Eso (
  EsoEso varchar(5) NOT NULL,
  EsoPlg varchar(5),
  EsoTxt varchar(50),
  EsoSta int,
  EsoDat datetime,
  EsoErf varchar(50),
  EsoPdt datetime,
  EsoPlr varchar(50),
  CONSTRAINT pk_Kvs705Eso PRIMARY KEY (EsoEso)
);

-- group assignments: positions of locations within a plan group
CREATE TABLE {S}.Kvs712Pgz (
  PgzPlg varchar(5) NOT NULL,
  PgzEso varchar(5) NOT NULL,
  PgzEsa varchar(5) NOT NULL,
  PgzTxt varchar(50),
  PgzKst varchar(10),
  PgzAzk int,
  PgzRzk int,
  PgzSta int,
  PgzDat datetime,
  PgzErf varchar(50),
  PgzPdt datetime,
  PgzPlr varchar(50),
  CONSTRAINT pk_Kvs712Pgz PRIMARY KEY (PgzPlg, PgzEso, PgzEsa)
);

-- day-type calendar per calendar number and day
CREATE TABLE {S}.Kvs133Ka2 (
  Ka2Num varchar(3) NOT NULL,
  Ka2Dtm datetime NOT NULL,
  Ka2Ttp varchar(3),
  Ka2Ptp varchar(3),
  Ka2Gwt int,
  CONSTRAINT pk_Kvs133Ka2 PRIMARY KEY (Ka2Num, Ka2Dtm)
);

-- plan calendar: day type and weight overrides of a plan group
CREATE TABLE {S}.Kvs755Pka (
  PkaPlg varchar(5) NOT NULL,
  PkaNum varchar(3) NOT NULL,
  PkaDtm datetime NOT NULL,
  PkaTtp varchar(3),
  PkaGwt int,
  CONSTRAINT pk_Kvs755Pka PRIMARY KEY (PkaPlg, PkaNum, PkaDtm)
);

-- person assignments to a location and position (read only)
CREATE TABLE {S}.Kvs710Pbv (
  PbvPnr varchar(8),
  PbvGvo datetime,
  PbvGbi datetime,
  PbvEso varchar(5),
  PbvEsa varchar(5),
  PbvZrm int,
  PbvAwp int,
  PbvSst varchar(10)
);
CREATE INDEX ix_Kvs710Pbv_EsoEsa ON {S}.Kvs710Pbv (PbvEso, PbvEsa, PbvPnr);

-- employment periods (read only)
CREATE TABLE {S}.Kvs310Bsv (
  BsvPnr varchar(8),
  BsvGvo datetime,
  BsvGbi datetime
);
CREATE INDEX ix_Kvs310Bsv_Pnr ON {S}.Kvs310Bsv (BsvPnr, BsvGvo);

-- working-time model of a person per day (read only)
CREATE TABLE {S}.Kvs329Ztg (
  ZtgPnr varchar(8),
  ZtgVon datetime,
  ZtgAzt varchar(5),
  ZtgKst varchar(10),
  ZtgAgr varchar(5)
);
CREATE INDEX ix_Kvs329Ztg_PnrVon ON {S}.Kvs329Ztg (ZtgPnr, ZtgVon);

-- working-time models (read only)
CREATE TABLE {S}.Kvs140Azv (
  AzvNum varchar(5),
  AzvSol int,
  AzvGvo datetime,
  AzvGbi datetime,
  AzvKev int,
  AzvKeb int,
  AzvGlv int,
  AzvGlb int,
  AzvPsm varchar(5)
);
CREATE INDEX ix_Kvs140Azv_Num ON {S}.Kvs140Azv (AzvNum, AzvGvo);

-- substitute working-time models (read only)
CREATE TABLE {S}.Kvs162Ers (
  ErsAgr varchar(5),
  ErsAzt varchar(5),
  ErsAze varchar(5)
);
CREATE INDEX ix_Kvs162Ers_AgrAzt ON {S}.Kvs162Ers (ErsAgr, ErsAzt);

-- breaks of a break model (read only)
CREATE TABLE {S}.Kvs143Pse (
  PseNum varchar(5),
  PseVon int,
  PseBis int
);
CREATE INDEX ix_Kvs143Pse_Num ON {S}.Kvs143Pse (PseNum);

-- daily message codes of a person (read only)
CREATE TABLE {S}.Kvs327Tag (
  TagPnr varchar(8),
  TagTag datetime,
  TagTgb varchar(3),
  TagHtv varchar(3),
  TagHtn varchar(3)
);
CREATE INDEX ix_Kvs327Tag_PnrTag ON {S}.Kvs327Tag (TagPnr, TagTag);

-- hourly rates (read only)
CREATE TABLE {S}.Kvs708Pss (
  PssKss varchar(10),
  PssGvo datetime,
  PssGbi datetime,
  PssWrt float
);
CREATE INDEX ix_Kvs708Pss_Kss ON {S}.Kvs708Pss (PssKss, PssGvo);

-- qualifications held by a person (read only)
CREATE TABLE {S}.Kvs716Qzp (
  QzpPnr varchar(8),
  QzpQfk varchar(5),
  QzpVon datetime,
  QzpBis datetime
);
CREATE INDEX ix_Kvs716Qzp_PnrQfk ON {S}.Kvs716Qzp (QzpPnr, QzpQfk);

-- qualifications required for a position (read only)
CREATE TABLE {S}.Kvs717Qea (
  QeaEsa varchar(5),
  QeaQfk varchar(5)
);
CREATE INDEX ix_Kvs717Qea_Esa ON {S}.Kvs717Qea (QeaEsa);

-- requirement slots per plan group, location, position and day type
CREATE TABLE {S}.Kvs720Bss (
  BssPlg varchar(5) NOT NULL,
  BssEso varchar(5) NOT NULL,
  BssEsa varchar(5) NOT NULL,
  BssTtp varchar(3) NOT NULL,
  BssBsz varchar(3),
  BssVon int NOT NULL,
  BssBis int,
  BssTxt varchar(50),
  BssSol int,
  BssMin int,
  BssMax int,
  BssMwt float,
  BssVtg int,
  BssAtg int,
  BssKgw int,
  BssKmw int,
  BssAsw int NOT NULL,
  CONSTRAINT pk_Kvs720Bss PRIMARY KEY (BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw)
);
CREATE INDEX ix_Kvs720Bss_EsaTtp ON {S}.Kvs720Bss (BssPlg, BssEsa, BssTtp);

-- target overrides of a slot on one day; when several rows match the first counts, so no key
CREATE TABLE {S}.Kvs724Bsa (
  BsaPlg varchar(5),
  BsaEso varchar(5),
  BsaEsa varchar(5),
  BsaTtp varchar(3),
  BsaVon int,
  BsaAsw int,
  BsaDtm datetime,
  BsaSol int
);
CREATE INDEX ix_Kvs724Bsa_Slot ON {S}.Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm);

-- additional locations of a person (read only)
CREATE TABLE {S}.Kvs711Peo (
  PeoPnr varchar(8),
  PeoEso varchar(5),
  PeoVon datetime,
  PeoBis datetime
);
CREATE INDEX ix_Kvs711Peo_Pnr ON {S}.Kvs711Peo (PeoPnr);

-- occupancy summary per slot and day
CREATE TABLE {S}.Kvs725Bsm (
  BsmBdt datetime NOT NULL,
  BsmEso varchar(5) NOT NULL,
  BsmEsa varchar(5) NOT NULL,
  BsmBsz varchar(3),
  BsmSzv int NOT NULL,
  BsmSzb int,
  BsmJhr int,
  BsmMon int,
  BsmWoc int,
  BsmJwc int,
  BsmTag int,
  BsmTtp varchar(3),
  BsmSol int,
  BsmMin int,
  BsmMax int,
  BsmIst int,
  BsmPlg varchar(5) NOT NULL,
  BsmHtg int,
  BsmHtv int,
  BsmHtn int,
  BsmKng int,
  BsmFkt int,
  BsmAsw int NOT NULL,
  BsmSta int,
  BsmDat datetime,
  BsmErf varchar(50),
  BsmId1 int,
  BsmId2 int,
  BsmId3 int,
  BsmId4 int,
  BsmId5 int,
  BsmId6 int,
  BsmId7 int,
  BsmId8 int,
  BsmKor int,
  BsmKos float,
  BsmKo2 float,
  BsmOva int, -- newer
  BsmOve int, -- newer
  CONSTRAINT pk_Kvs725Bsm PRIMARY KEY (BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw)
);
CREATE INDEX ix_Kvs725Bsm_PlgBdt ON {S}.Kvs725Bsm (BsmPlg, BsmBdt, BsmFkt);

-- plan detail: one row per person, day and slot
CREATE TABLE {S}.Kvs730Bdp (
  BdpPnr varchar(8) NOT NULL,
  BdpBdt datetime NOT NULL,
  BdpEso varchar(5) NOT NULL,
  BdpEsa varchar(5) NOT NULL,
  BdpBsz varchar(3),
  BdpSzv int NOT NULL,
  BdpSzb int,
  BdpJhr int,
  BdpMon int,
  BdpWoc int,
  BdpJwc int,
  BdpTag int,
  BdpTtp varchar(3),
  BdpZtv int,
  BdpZtb int,
  BdpKst varchar(10),
  BdpFc1 varchar(3),
  BdpFc2 varchar(3),
  BdpFc3 varchar(3),
  BdpOso varchar(5),
  BdpOsa varchar(5),
  BdpOsv int,
  BdpOsb int,
  BdpOsz varchar(3),
  BdpPlg varchar(5) NOT NULL,
  BdpAsw int NOT NULL,
  BdpSts varchar(1),
  BdpFnr int,
  BdpSta int,
  BdpDat datetime,
  BdpTxt varchar(60),
  BdpErf varchar(50),
  BdpAzt int,
  BdpId1 int,
  BdpId2 int,
  BdpId3 int,
  BdpId4 int,
  BdpId5 int,
  BdpId6 int,
  BdpId7 int,
  BdpId8 int,
  BdpRnd int,
  BdpAkt int NOT NULL,
  BdpBnr int,
  BdpAwp int,
  BdpPau int,
  BdpBzt int,
  BdpOsw int,
  BdpKos float,
  CONSTRAINT pk_Kvs730Bdp PRIMARY KEY (BdpPlg, BdpEso, BdpEsa, BdpPnr, BdpBdt, BdpSzv, BdpAsw, BdpAkt)
);
CREATE INDEX ix_Kvs730Bdp_PnrBdt ON {S}.Kvs730Bdp (BdpPnr, BdpBdt);
CREATE INDEX ix_Kvs730Bdp_PlgBdt ON {S}.Kvs730Bdp (BdpPlg, BdpBdt);
CREATE INDEX ix_Kvs730Bdp_Slot ON {S}.Kvs730Bdp (BdpPlg, BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw);

-- correction proposals
CREATE TABLE {S}.Kvs735Bdk (
  BdkKey varchar(32) NOT NULL,
  BdkLfd int NOT NULL,
  BdkPnr varchar(8),
  BdkBdt datetime,
  BdkEso varchar(5),
  BdkEsa varchar(5),
  BdkSzv int,
  BdkSzb int,
  BdkBsz varchar(3),
  BdkJhr int,
  BdkMon int,
  BdkWoc int,
  BdkJwc int,
  BdkTtp varchar(3),
  BdkTag int,
  BdkZtv int,
  BdkZtb int,
  BdkKst varchar(10),
  BdkFc1 varchar(3),
  BdkFc2 varchar(3),
  BdkFc3 varchar(3),
  BdkOso varchar(5),
  BdkOsa varchar(5),
  BdkOsv int,
  BdkOsb int,
  BdkOsz varchar(3),
  BdkPlg varchar(5),
  BdkAsw int,
  BdkSts varchar(1),
  BdkFnr int,
  BdkSta int,
  BdkDat datetime,
  BdkTxt varchar(60),
  BdkErf varchar(50),
  BdkAzt int,
  BdkId1 int,
  BdkId2 int,
  BdkId3 int,
  BdkId4 int,
  BdkId5 int,
  BdkId6 int,
  BdkId7 int,
  BdkId8 int,
  BdkAkt int,
  BdkRnd int,
  BdkOsw int,
  BdkZvo varchar(8),
  BdkZbi varchar(8),
  CONSTRAINT pk_Kvs735Bdk PRIMARY KEY (BdkKey, BdkLfd)
);
CREATE INDEX ix_Kvs735Bdk_PlgBdt ON {S}.Kvs735Bdk (BdkPlg, BdkBdt);
CREATE INDEX ix_Kvs735Bdk_PnrBdt ON {S}.Kvs735Bdk (BdkPnr, BdkBdt);
CREATE INDEX ix_Kvs735Bdk_From ON {S}.Kvs735Bdk (BdkEso, BdkEsa, BdkBdt, BdkSzv);
CREATE INDEX ix_Kvs735Bdk_To ON {S}.Kvs735Bdk (BdkOso, BdkOsa, BdkBdt, BdkOsv);

-- error log for the calling application; no key
CREATE TABLE {S}.Kvs746Err (
  ErrPlg varchar(5),
  ErrKng varchar(5),
  ErrDat datetime,
  ErrLfn int,
  ErrPnr varchar(8),
  ErrEso varchar(5),
  ErrEsa varchar(5),
  ErrKnz varchar(5),
  ErrBdt datetime,
  ErrZtv int,
  ErrZtb int,
  ErrFnr int,
  ErrErf varchar(50),
  ErrJbd varchar(14),
  ErrJbk varchar(32)
);
CREATE INDEX ix_Kvs746Err_PlgKng ON {S}.Kvs746Err (ErrPlg, ErrKng);
