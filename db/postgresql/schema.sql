-- Tables of the configured schema, PostgreSQL.
-- Dates are date, date-times timestamp(0). Texts are varchar so that blank values stay exact.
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
  PlgHzt integer,
  PlgSta integer,
  PlgDat timestamp(0),
  PlgErf varchar(50),
  PlgPdt timestamp(0),
  PlgPlr varchar(50),
  PlgPgm varchar(10),
  PlgUsr varchar(50),
  PlgBeg timestamp(0),
  PlgFts integer,
  PlgQu1 integer,
  PlgAr1 integer,
  PlgRu1 integer,
  PlgMe1 integer,
  PlgAm1 integer,
  PlgRe1 integer,
  PlgQu2 integer,
  PlgAr2 integer,
  PlgRu2 integer,
  PlgMe2 integer,
  PlgAm2 integer,
  PlgRe2 integer,
  PlgQu3 integer,
  PlgAr3 integer,
  PlgRu3 integer,
  PlgMe3 integer,
  PlgAm3 integer,
  PlgRe3 integer,
  PlgOpt integer, -- newer
  PlgOpl integer, -- newer
  CONSTRAINT pk_Kvs701Plg PRIMARY KEY (PlgPlg)
);

-- locations, each of one plan group
CREATE TABLE {S}.Kvs705Eso (
  EsoEso varchar(5) NOT NULL,
  EsoPlg varchar(5),
  EsoTxt varchar(50),
  EsoSta integer,
  EsoDat timestamp(0),
  EsoErf varchar(50),
  EsoPdt timestamp(0),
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
  PgzAzk integer,
  PgzRzk integer,
  PgzSta integer,
  PgzDat timestamp(0),
  PgzErf varchar(50),
  PgzPdt timestamp(0),
  PgzPlr varchar(50),
  CONSTRAINT pk_Kvs712Pgz PRIMARY KEY (PgzPlg, PgzEso, PgzEsa)
);

-- day-type calendar per calendar number and day
CREATE TABLE {S}.Kvs133Ka2 (
  Ka2Num varchar(3) NOT NULL,
  Ka2Dtm date NOT NULL,
  Ka2Ttp varchar(3),
  Ka2Ptp varchar(3),
  Ka2Gwt integer,
  CONSTRAINT pk_Kvs133Ka2 PRIMARY KEY (Ka2Num, Ka2Dtm)
);

-- plan calendar: day type and weight overrides of a plan group
CREATE TABLE {S}.Kvs755Pka (
  PkaPlg varchar(5) NOT NULL,
  PkaNum varchar(3) NOT NULL,
  PkaDtm date NOT NULL,
  PkaTtp varchar(3),
  PkaGwt integer,
  CONSTRAINT pk_Kvs755Pka PRIMARY KEY (PkaPlg, PkaNum, PkaDtm)
);

-- person assignments to a location and position (read only)
CREATE TABLE {S}.Kvs710Pbv (
  PbvPnr varchar(8),
  PbvGvo date,
  PbvGbi date,
  PbvEso varchar(5),
  PbvEsa varchar(5),
  PbvZrm integer,
  PbvAwp integer,
  PbvSst varchar(10)
);
CREATE INDEX ix_Kvs710Pbv_EsoEsa ON {S}.Kvs710Pbv (PbvEso, PbvEsa, PbvPnr);

-- employment periods (read only)
CREATE TABLE {S}.Kvs310Bsv (
  BsvPnr varchar(8),
  BsvGvo date,
  BsvGbi date
);
CREATE INDEX ix_Kvs310Bsv_Pnr ON {S}.Kvs310Bsv (BsvPnr, BsvGvo);

-- working-time model of a person per day (read only)
CREATE TABLE {S}.Kvs329Ztg (
  ZtgPnr varchar(8),
  ZtgVon date,
  ZtgAzt varchar(5),
  ZtgKst varchar(10),
  ZtgAgr varchar(5)
);
CREATE INDEX ix_Kvs329Ztg_PnrVon ON {S}.Kvs329Ztg (ZtgPnr, ZtgVon);

-- working-time models (read only)
CREATE TABLE {S}.Kvs140Azv (
  AzvNum varchar(5),
  AzvSol integer,
  AzvGvo date,
  AzvGbi date,
  AzvKev integer,
  AzvKeb integer,
  AzvGlv integer,
  AzvGlb integer,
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
  PseVon integer,
  PseBis integer
);
CREATE INDEX ix_Kvs143Pse_Num ON {S}.Kvs143Pse (PseNum);

-- daily message codes of a person (read only)
CREATE TABLE {S}.Kvs327Tag (
  TagPnr varchar(8),
  TagTag date,
  TagTgb varchar(3),
  TagHtv varchar(3),
  TagHtn varchar(3)
);
CREATE INDEX ix_Kvs327Tag_PnrTag ON {S}.Kvs327Tag (TagPnr, TagTag);

-- hourly rates (read only)
CREATE TABLE {S}.Kvs708Pss (
  PssKss varchar(10),
  PssGvo date,
  PssGbi date,
  PssWrt double precision
);
CREATE INDEX ix_Kvs708Pss_Kss ON {S}.Kvs708Pss (PssKss, PssGvo);

-- qualifications held by a person (read only)
CREATE TABLE {S}.Kvs716Qzp (
  QzpPnr varchar(8),
  QzpQfk varchar(5),
  QzpVon date,
  QzpBis date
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
  BssVon integer NOT NULL,
  BssBis integer,
  BssTxt varchar(50),
  BssSol integer,
  BssMin integer,
  BssMax integer,
  BssMwt double precision,
  BssVtg integer,
  BssAtg integer,
  BssKgw integer,
  BssKmw integer,
  BssAsw integer NOT NULL,
  CONSTRAINT pk_Kvs720Bss PRIMARY KEY (BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw)
);
CREATE INDEX ix_Kvs720Bss_EsaTtp ON {S}.Kvs720Bss (BssPlg, BssEsa, BssTtp);

-- target overrides of a slot on one day; when several rows match the first counts, so no key
CREATE TABLE {S}.Kvs724Bsa (
  BsaPlg varchar(5),
  BsaEso varchar(5),
  BsaEsa varchar(5),
  BsaTtp varchar(3),
  BsaVon integer,
  BsaAsw integer,
  BsaDtm date,
  BsaSol integer
);
CREATE INDEX ix_Kvs724Bsa_Slot ON {S}.Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm);

-- additional locations of a person (read only)
CREATE TABLE {S}.Kvs711Peo (
  PeoPnr varchar(8),
  PeoEso varchar(5),
  PeoVon date,
  PeoBis date
);
CREATE INDEX ix_Kvs711Peo_Pnr ON {S}.Kvs711Peo (PeoPnr);

-- occupancy summary per slot and day
CREATE TABLE {S}.Kvs725Bsm (
  BsmBdt date NOT NULL,
  BsmEso varchar(5) NOT NULL,
  BsmEsa varchar(5) NOT NULL,
  BsmBsz varchar(3),
  BsmSzv integer NOT NULL,
  BsmSzb integer,
  BsmJhr integer,
  BsmMon integer,
  BsmWoc integer,
  BsmJwc integer,
  BsmTag integer,
  BsmTtp varchar(3),
  BsmSol integer,
  BsmMin integer,
  BsmMax integer,
  BsmIst integer,
  BsmPlg varchar(5) NOT NULL,
  BsmHtg integer,
  BsmHtv integer,
  BsmHtn integer,
  BsmKng integer,
  BsmFkt integer,
  BsmAsw integer NOT NULL,
  BsmSta integer,
  BsmDat timestamp(0),
  BsmErf varchar(50),
  BsmId1 integer,
  BsmId2 integer,
  BsmId3 integer,
  BsmId4 integer,
  BsmId5 integer,
  BsmId6 integer,
  BsmId7 integer,
  BsmId8 integer,
  BsmKor integer,
  BsmKos double precision,
  BsmKo2 double precision,
  BsmOva integer, -- newer
  BsmOve integer, -- newer
  CONSTRAINT pk_Kvs725Bsm PRIMARY KEY (BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw)
);
CREATE INDEX ix_Kvs725Bsm_PlgBdt ON {S}.Kvs725Bsm (BsmPlg, BsmBdt, BsmFkt);

-- plan detail: one row per person, day and slot
CREATE TABLE {S}.Kvs730Bdp (
  BdpPnr varchar(8) NOT NULL,
  BdpBdt date NOT NULL,
  BdpEso varchar(5) NOT NULL,
  BdpEsa varchar(5) NOT NULL,
  BdpBsz varchar(3),
  BdpSzv integer NOT NULL,
  BdpSzb integer,
  BdpJhr integer,
  BdpMon integer,
  BdpWoc integer,
  BdpJwc integer,
  BdpTag integer,
  BdpTtp varchar(3),
  BdpZtv integer,
  BdpZtb integer,
  BdpKst varchar(10),
  BdpFc1 varchar(3),
  BdpFc2 varchar(3),
  BdpFc3 varchar(3),
  BdpOso varchar(5),
  BdpOsa varchar(5),
  BdpOsv integer,
  BdpOsb integer,
  BdpOsz varchar(3),
  BdpPlg varchar(5) NOT NULL,
  BdpAsw integer NOT NULL,
  BdpSts varchar(1),
  BdpFnr integer,
  BdpSta integer,
  BdpDat timestamp(0),
  BdpTxt varchar(60),
  BdpErf varchar(50),
  BdpAzt integer,
  BdpId1 integer,
  BdpId2 integer,
  BdpId3 integer,
  BdpId4 integer,
  BdpId5 integer,
  BdpId6 integer,
  BdpId7 integer,
  BdpId8 integer,
  BdpRnd integer,
  BdpAkt integer NOT NULL,
  BdpBnr integer,
  BdpAwp integer,
  BdpPau integer,
  BdpBzt integer,
  BdpOsw integer,
  BdpKos double precision,
  CONSTRAINT pk_Kvs730Bdp PRIMARY KEY (BdpPlg, BdpEso, BdpEsa, BdpPnr, BdpBdt, BdpSzv, BdpAsw, BdpAkt)
);
CREATE INDEX ix_Kvs730Bdp_PnrBdt ON {S}.Kvs730Bdp (BdpPnr, BdpBdt);
CREATE INDEX ix_Kvs730Bdp_PlgBdt ON {S}.Kvs730Bdp (BdpPlg, BdpBdt);
CREATE INDEX ix_Kvs730Bdp_Slot ON {S}.Kvs730Bdp (BdpPlg, BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw);

-- correction proposals
CREATE TABLE {S}.Kvs735Bdk (
  BdkKey varchar(32) NOT NULL,
  BdkLfd integer NOT NULL,
  BdkPnr varchar(8),
  BdkBdt date,
  BdkEso varchar(5),
  BdkEsa varchar(5),
  BdkSzv integer,
  BdkSzb integer,
  BdkBsz varchar(3),
  BdkJhr integer,
  BdkMon integer,
  BdkWoc integer,
  BdkJwc integer,
  BdkTtp varchar(3),
  BdkTag integer,
  BdkZtv integer,
  BdkZtb integer,
  BdkKst varchar(10),
  BdkFc1 varchar(3),
  BdkFc2 varchar(3),
  BdkFc3 varchar(3),
  BdkOso varchar(5),
  BdkOsa varchar(5),
  BdkOsv integer,
  BdkOsb integer,
  BdkOsz varchar(3),
  BdkPlg varchar(5),
  BdkAsw integer,
  BdkSts varchar(1),
  BdkFnr integer,
  BdkSta integer,
  BdkDat timestamp(0),
  BdkTxt varchar(60),
  BdkErf varchar(50),
  BdkAzt integer,
  BdkId1 integer,
  BdkId2 integer,
  BdkId3 integer,
  BdkId4 integer,
  BdkId5 integer,
  BdkId6 integer,
  BdkId7 integer,
  BdkId8 integer,
  BdkAkt integer,
  BdkRnd integer,
  BdkOsw integer,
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
  ErrDat timestamp(0),
  ErrLfn integer,
  ErrPnr varchar(8),
  ErrEso varchar(5),
  ErrEsa varchar(5),
  ErrKnz varchar(5),
  ErrBdt date,
  ErrZtv integer,
  ErrZtb integer,
  ErrFnr integer,
  ErrErf varchar(50),
  ErrJbd varchar(14),
  ErrJbk varchar(32)
);
CREATE INDEX ix_Kvs746Err_PlgKng ON {S}.Kvs746Err (ErrPlg, ErrKng);
