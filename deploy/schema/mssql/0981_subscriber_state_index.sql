-- Subscribers by state and category: the report counts them from this index alone.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_YHGL_STATE_YHLB' AND object_id = OBJECT_ID(N'DEZU_YW_YHGL'))
CREATE INDEX IX_DEZU_YW_YHGL_STATE_YHLB ON DEZU_YW_YHGL (STATE, YHLB, BZ_DATE, YXCS);
GO
