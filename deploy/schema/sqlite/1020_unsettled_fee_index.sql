-- Daily settlement: the fee records not yet settled are a few thousand among millions. Their
-- count and sums are read from an index of those records alone, and the stamp takes them out of
-- it; the settlements' own index holds no entry for an unsettled record.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_SFRECORD_UNSETTLED ON DEZU_YW_SFRECORD (SF_DATE, SFJE, RJ_ID) WHERE RJ_ID IS NULL;
DROP INDEX IF EXISTS IX_DEZU_YW_SFRECORD_RJ_ID;
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_SFRECORD_RJ_ID ON DEZU_YW_SFRECORD (RJ_ID) WHERE RJ_ID IS NOT NULL;
