-- The daily settlement counts and adds up the unsettled fee records: the date and amount
-- beside the settlement key let it read them from the index alone.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SFRECORD_RJ_DATE_JE' AND object_id = OBJECT_ID(N'DEZU_YW_SFRECORD'))
CREATE INDEX IX_DEZU_YW_SFRECORD_RJ_DATE_JE ON DEZU_YW_SFRECORD (RJ_ID, SF_DATE, SFJE);
GO
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SFRECORD_RJ_ID' AND object_id = OBJECT_ID(N'DEZU_YW_SFRECORD'))
DROP INDEX IX_DEZU_YW_SFRECORD_RJ_ID ON DEZU_YW_SFRECORD;
GO
