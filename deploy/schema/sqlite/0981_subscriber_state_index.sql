-- Subscribers by state and category: the report counts them from this index alone instead of
-- reading a million subscriber rows.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_YHGL_STATE_YHLB ON DEZU_YW_YHGL (STATE, YHLB, BZ_DATE, YXCS);
