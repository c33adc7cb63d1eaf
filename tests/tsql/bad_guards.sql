-- Statements that check_tsql.js must reject, each for its guard.
-- The guard asks for another table than the one created.
IF OBJECT_ID(N'[dorvex].Kvs701Plg', N'U') IS NULL
CREATE TABLE [dorvex].Kvs705Eso (a int)
-- next
CREATE TABLE [dorvex].T (a int)
-- next
CREATE INDEX ix_a ON [dorvex].T (a)
-- next
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_a' AND object_id = OBJECT_ID(N'[dorvex].T'))
CREATE CLUSTERED INDEX ix_b ON [dorvex].T (a)
-- next
-- The quote of the schema name is not doubled inside the string.
IF OBJECT_ID(N'[d'o].T', N'U') IS NULL
CREATE TABLE [d'o].T (a int)
