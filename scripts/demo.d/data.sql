-- Demo data: one hospital plan group with three locations.  Dates are
-- filled in by scripts/demo: @TODAY@ is today, @END@ the last day with
-- working-time assignments, @HOLIDAY@ a public holiday, @EVE@ a day that
-- the plan group plans like a Saturday, @MSG@ a day with a daily message.

INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, PlgQu1, PlgAr1, PlgRu1, PlgMe1, PlgAm1, PlgRe1, PlgOpt, PlgOpl)
  VALUES ('KN', 'Klinik Nord', '001', 2, 1, 1, 1, 1, 1, 0, 0, 1, 2);

INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ('STA', 'KN', 'Station A (Innere)', 1);
INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ('STB', 'KN', 'Station B (Chirurgie)', 1);
INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ('AMB', 'KN', 'Ambulanz', 1);

INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta) VALUES ('KN', 'STA', 'PFL', 'Pflege Station A', '4711', 10, 11, 1);
INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta) VALUES ('KN', 'STB', 'PFL', 'Pflege Station B', '4712', 10, 11, 1);
-- Nobody is assigned to the helpers of station B yet (error 1111).
INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta) VALUES ('KN', 'STB', 'HLF', 'Hilfskraefte Station B', '4712', 10, 11, 1);
INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta) VALUES ('KN', 'AMB', 'EMP', 'Empfang Ambulanz', '4720', 10, 11, 1);

-- Day types of calendar 001: weekdays WT, Saturdays SA, Sundays and public holidays SO.
INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt)
  SELECT '001', BakDtm,
         CASE WHEN BakWtg = 6 THEN 'SA' WHEN BakWtg = 7 THEN 'SO' ELSE 'WT' END,
         CASE WHEN BakWtg = 6 THEN 'SA' WHEN BakWtg = 7 THEN 'SO' ELSE 'WT' END, 100
  FROM {B}.Kvs133Bak;
UPDATE {S}.Kvs133Ka2 SET Ka2Ttp = 'FT', Ka2Ptp = 'SO' WHERE Ka2Num = '001' AND Ka2Dtm = '@HOLIDAY@';
-- The plan group plans one eve like a Saturday.
INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) VALUES ('KN', '001', '@EVE@', 'SA', 80);

-- Working-time models (minutes since midnight) and their breaks.
INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm) VALUES ('FRUEH', 480, '2020-01-01', NULL, 360, 840, 420, 900, 'P30');
INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm) VALUES ('SPAET', 480, '2020-01-01', NULL, 840, 1320, 780, 1260, 'P30');
INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm) VALUES ('NACHT', 480, '2020-01-01', NULL, 1320, 360, 1320, 360, 'PN');
INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm) VALUES ('TAG', 480, '2020-01-01', NULL, 480, 960, 480, 960, 'P30');
INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm) VALUES ('FREI', 0, '2020-01-01', NULL, 0, 0, 0, 0, NULL);
INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('P30', 720, 750);
INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PN', 120, 150);

-- Staff: assignment kind 1 (one best slot a day) and 2 (every fitting slot).
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('1001', '2024-01-01', NULL, 'STA', 'PFL', 1, 1, 'PFLEGE');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('1002', '2024-01-01', NULL, 'STA', 'PFL', 1, 1, 'PFLEGE');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('1003', '2024-01-01', NULL, 'STA', 'PFL', 2, 1, 'PFLEGE');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('1004', '2024-01-01', NULL, 'STA', 'PFL', 1, 1, '');
-- A float nurse on late shifts: in the weeks when 1002 works late too, station
-- A's late shift is over-occupied and its early shift short, so the
-- optimisation proposes moving one of them.
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('1005', '2024-01-01', NULL, 'STA', 'PFL', 1, 1, 'PFLEGE');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('2001', '2024-01-01', NULL, 'STB', 'PFL', 1, 1, 'PFLEGE');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('2002', '2024-01-01', NULL, 'STB', 'PFL', 1, 1, 'PFLEGE');
-- A new nurse without working-time assignments yet (error 1411).
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('2003', '@TODAY@', NULL, 'STB', 'PFL', 1, 1, 'PFLEGE');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('3001', '2024-01-01', NULL, 'AMB', 'EMP', 1, 2, 'EMPFANG');
INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('3002', '2024-01-01', NULL, 'AMB', 'EMP', 1, 2, 'EMPFANG');
INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('1001', '2015-04-01', NULL);
INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('2001', '2018-10-01', NULL);
-- Nurse 2002 of station B also works on station A for a while.
INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('2002', 'STA', '@TODAY@', '@END@');

-- Hourly rates.
INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES ('PFLEGE', '2020-01-01', NULL, 24.5);
INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES ('EMPFANG', '2020-01-01', NULL, 19.75);

-- Working days: rotating early, late and night shifts, free at weekends for some.
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '1001', BakDtm, CASE WHEN BakWtg <= 5 THEN 'FRUEH' ELSE 'FREI' END, '4711', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '1002', BakDtm, CASE WHEN BakWch % 2 = 0 THEN 'SPAET' ELSE 'FRUEH' END, '4711', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '1003', BakDtm, CASE WHEN BakWtg <= 5 THEN 'SPAET' ELSE 'FRUEH' END, '4711', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '1004', BakDtm, 'NACHT', '4711', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '1005', BakDtm, CASE WHEN BakWtg <= 5 THEN 'SPAET' ELSE 'FREI' END, '4711', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '2001', BakDtm, CASE WHEN BakWtg <= 5 THEN 'FRUEH' ELSE 'SPAET' END, '4712', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '2002', BakDtm, 'SPAET', '4712', 'G1' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '3001', BakDtm, CASE WHEN BakWtg <= 5 THEN 'TAG' ELSE 'FREI' END, '4720', 'G2' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';
INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)
  SELECT '3002', BakDtm, CASE WHEN BakWtg <= 5 THEN 'FRUEH' ELSE 'FREI' END, '4720', 'G2' FROM {B}.Kvs133Bak WHERE BakDtm BETWEEN '@TODAY@' AND '@END@';

-- A day of leave for 1001, a half day for 2001.
INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) VALUES ('1001', '@MSG@', 'URL', NULL, NULL);
INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) VALUES ('2001', '@MSG@', NULL, NULL, 'ARZ');

-- Requirement slots per location, position and day type.
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'WT', 'F', 360, 840, 'Fruehdienst', 2, 1, 3, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'WT', 'S', 840, 1320, 'Spaetdienst', 2, 1, 3, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'WT', 'N', 1320, 360, 'Nachtdienst', 1, 1, 2, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'SA', 'F', 360, 840, 'Fruehdienst', 1, 1, 2, 0, 0, 27, 1, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'SA', 'N', 1320, 360, 'Nachtdienst', 1, 1, 1, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'SO', 'T', 420, 1140, 'Tagdienst', 1, 1, 2, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STA', 'PFL', 'SO', 'N', 1320, 360, 'Nachtdienst', 1, 1, 1, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STB', 'PFL', 'WT', 'F', 360, 840, 'Fruehdienst', 1, 1, 2, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STB', 'PFL', 'WT', 'S', 840, 1320, 'Spaetdienst', 1, 1, 2, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STB', 'PFL', 'SA', 'S', 840, 1320, 'Spaetdienst', 1, 1, 1, 0, 0, 27, 0, 0, 1);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'STB', 'PFL', 'SO', 'S', 840, 1320, 'Spaetdienst', 1, 1, 1, 0, 0, 27, 0, 0, 1);
-- The reception is staffed in two blocks; its persons take every fitting block.
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'AMB', 'EMP', 'WT', 'V', 420, 720, 'Vormittag', 1, 1, 2, 0, 0, 27, 0, 0, 2);
INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('KN', 'AMB', 'EMP', 'WT', 'M', 720, 960, 'Nachmittag', 1, 1, 2, 0, 0, 27, 0, 0, 2);
