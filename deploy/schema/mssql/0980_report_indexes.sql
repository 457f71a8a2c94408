-- Statistics reports and the unaccepted-installation list at a million subscribers.

-- Fee income by day and clerk: the period, the clerk and the amount are read from the index alone.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_SFRECORD_DATE_JBR_JE' AND object_id = OBJECT_ID(N'DEZU_YW_SFRECORD'))
CREATE INDEX IX_DEZU_YW_SFRECORD_DATE_JBR_JE ON DEZU_YW_SFRECORD (SF_DATE, SF_JBR, SFJE);
GO

-- The date of each subscriber's latest maintenance fee, kept in the subscriber row by the fee
-- records' trigger, so the due-fee report finds its subscribers through an index.
IF COL_LENGTH(N'DEZU_YW_YHGL', N'WHF_LAST_DATE') IS NULL
ALTER TABLE DEZU_YW_YHGL ADD WHF_LAST_DATE DATE NULL;
GO

UPDATE y SET WHF_LAST_DATE = (
    SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
     WHERE r.YHID_SFRECORD = y.YHGL_ID AND r.Yw_Type = N'收取维护费')
  FROM DEZU_YW_YHGL y;
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_YHGL_STATE_WHF' AND object_id = OBJECT_ID(N'DEZU_YW_YHGL'))
CREATE INDEX IX_DEZU_YW_YHGL_STATE_WHF ON DEZU_YW_YHGL (STATE, WHF_LAST_DATE);
GO

IF OBJECT_ID(N'TR_DEZU_YW_SFRECORD_WHF', N'TR') IS NOT NULL
DROP TRIGGER TR_DEZU_YW_SFRECORD_WHF;
GO

CREATE TRIGGER TR_DEZU_YW_SFRECORD_WHF ON DEZU_YW_SFRECORD AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE y SET WHF_LAST_DATE = (
        SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
         WHERE r.YHID_SFRECORD = y.YHGL_ID AND r.Yw_Type = N'收取维护费')
      FROM DEZU_YW_YHGL y
     WHERE y.YHGL_ID IN (SELECT YHID_SFRECORD FROM inserted UNION SELECT YHID_SFRECORD FROM deleted);
END;
GO

IF OBJECT_ID(N'TR_DEZU_YW_YHGL_WHF', N'TR') IS NOT NULL
DROP TRIGGER TR_DEZU_YW_YHGL_WHF;
GO

-- A subscriber row written with a date of its own (a copy of another row) takes the date of
-- its own fee records.
CREATE TRIGGER TR_DEZU_YW_YHGL_WHF ON DEZU_YW_YHGL AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE y SET WHF_LAST_DATE = (
        SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
         WHERE r.YHID_SFRECORD = y.YHGL_ID AND r.Yw_Type = N'收取维护费')
      FROM DEZU_YW_YHGL y
     WHERE y.YHGL_ID IN (SELECT YHGL_ID FROM inserted WHERE WHF_LAST_DATE IS NOT NULL);
END;
GO

-- 派工未验收资料: the subscribers not yet accepted, newest first, from an index of their keys.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_YHGL_UNACCEPTED' AND object_id = OBJECT_ID(N'DEZU_YW_YHGL'))
CREATE INDEX IX_DEZU_YW_YHGL_UNACCEPTED ON DEZU_YW_YHGL (YHGL_ID) WHERE STATE IN (-3, -2, -1, 0);
GO
