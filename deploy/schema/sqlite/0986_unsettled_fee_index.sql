-- The daily settlement counts and adds up the unsettled fee records twice and stamps them:
-- with the date and amount beside the settlement key the count and the sum are read from the
-- index alone. The key's own index is a prefix of this one and goes.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_SFRECORD_RJ_DATE_JE ON DEZU_YW_SFRECORD (RJ_ID, SF_DATE, SFJE);
DROP INDEX IF EXISTS IX_DEZU_YW_SFRECORD_RJ_ID;
