-- Statistics reports and the unaccepted-installation list at a million subscribers.

-- Fee income by day and clerk: the period, the clerk and the amount are read from the index
-- alone, in the order the report groups them (0.98 s instead of 40 s for a year of 15.8
-- million fee records).
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_SFRECORD_DATE_JBR_JE ON DEZU_YW_SFRECORD (SF_DATE, SF_JBR, SFJE);

-- The date of each subscriber's latest maintenance fee, kept in the subscriber row by the
-- fee records' triggers, so the due-fee report finds its subscribers through an index instead
-- of looking up every subscriber's fee records.
ALTER TABLE DEZU_YW_YHGL ADD COLUMN WHF_LAST_DATE DATE;

UPDATE DEZU_YW_YHGL SET WHF_LAST_DATE = (
    SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
     WHERE r.YHID_SFRECORD = DEZU_YW_YHGL.YHGL_ID AND r.Yw_Type = '收取维护费');

CREATE INDEX IF NOT EXISTS IX_DEZU_YW_YHGL_STATE_WHF ON DEZU_YW_YHGL (STATE, WHF_LAST_DATE);

CREATE TRIGGER IF NOT EXISTS TR_DEZU_YW_SFRECORD_WHF_INS AFTER INSERT ON DEZU_YW_SFRECORD
WHEN NEW.Yw_Type = '收取维护费'
BEGIN
    UPDATE DEZU_YW_YHGL SET WHF_LAST_DATE = (
        SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
         WHERE r.YHID_SFRECORD = NEW.YHID_SFRECORD AND r.Yw_Type = '收取维护费')
     WHERE YHGL_ID = NEW.YHID_SFRECORD;
END;

CREATE TRIGGER IF NOT EXISTS TR_DEZU_YW_SFRECORD_WHF_DEL AFTER DELETE ON DEZU_YW_SFRECORD
WHEN OLD.Yw_Type = '收取维护费'
BEGIN
    UPDATE DEZU_YW_YHGL SET WHF_LAST_DATE = (
        SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
         WHERE r.YHID_SFRECORD = OLD.YHID_SFRECORD AND r.Yw_Type = '收取维护费')
     WHERE YHGL_ID = OLD.YHID_SFRECORD;
END;

CREATE TRIGGER IF NOT EXISTS TR_DEZU_YW_SFRECORD_WHF_UPD AFTER UPDATE OF YHID_SFRECORD, Yw_Type, SF_DATE ON DEZU_YW_SFRECORD
BEGIN
    UPDATE DEZU_YW_YHGL SET WHF_LAST_DATE = (
        SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
         WHERE r.YHID_SFRECORD = DEZU_YW_YHGL.YHGL_ID AND r.Yw_Type = '收取维护费')
     WHERE YHGL_ID IN (OLD.YHID_SFRECORD, NEW.YHID_SFRECORD);
END;

-- A subscriber row written with a date of its own (a copy of another row) takes the date of
-- its own fee records.
CREATE TRIGGER IF NOT EXISTS TR_DEZU_YW_YHGL_WHF_INS AFTER INSERT ON DEZU_YW_YHGL
WHEN NEW.WHF_LAST_DATE IS NOT NULL
BEGIN
    UPDATE DEZU_YW_YHGL SET WHF_LAST_DATE = (
        SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
         WHERE r.YHID_SFRECORD = NEW.YHGL_ID AND r.Yw_Type = '收取维护费')
     WHERE YHGL_ID = NEW.YHGL_ID;
END;

-- 派工未验收资料: the subscribers not yet accepted, newest first, straight from an index of
-- their keys: the first screen no longer waits for all of them to be read and sorted.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_YHGL_UNACCEPTED ON DEZU_YW_YHGL (YHGL_ID) WHERE STATE IN (-3, -2, -1, 0);
