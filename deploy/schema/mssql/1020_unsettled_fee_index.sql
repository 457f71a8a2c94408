-- Daily settlement: the unsettled fee records (RJ_ID empty) up to a date, with their amounts,
-- read from one index; it also finds the records of one settlement.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SFRECORD_RJ_DATE' AND object_id = OBJECT_ID(N'DEZU_YW_SFRECORD'))
CREATE INDEX IX_DEZU_YW_SFRECORD_RJ_DATE ON DEZU_YW_SFRECORD (RJ_ID, SF_DATE) INCLUDE (SFJE);
GO

IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SFRECORD_RJ_ID' AND object_id = OBJECT_ID(N'DEZU_YW_SFRECORD'))
DROP INDEX IX_DEZU_YW_SFRECORD_RJ_ID ON DEZU_YW_SFRECORD;
GO
