-- The due-fee report reads a subscriber's latest maintenance fee from WHF_LAST_DATE; the fee
-- page reads it along the subscriber's moves and transfers (V_DEZU_YW_YHGL.LAST_SF_DATE). The
-- column now holds the page's date, as the embedded engine's triggers keep it.

-- The subscriber and every subscriber that replaced it (DEZU_YW_YHBGGL, old -> new), ninety-nine
-- changes on at most, as the chain of 1046.
CREATE OR ALTER FUNCTION dbo.FN_DEZU_YW_YHGL_LATER (@YHGL_ID INT)
RETURNS TABLE
AS
RETURN (
    WITH later (ID, DEPTH) AS (
        SELECT @YHGL_ID, 0
        UNION ALL
        SELECT g.YHID_NEW, l.DEPTH + 1
          FROM DEZU_YW_YHBGGL g
          JOIN later l ON g.YHID_OLD = l.ID
         WHERE l.DEPTH < 99
    )
    SELECT DISTINCT ID FROM later
);
GO

CREATE OR ALTER TRIGGER TR_DEZU_YW_SFRECORD_WHF ON DEZU_YW_SFRECORD AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE y SET WHF_LAST_DATE = v.LAST_SF_DATE
      FROM DEZU_YW_YHGL y
      JOIN V_DEZU_YW_YHGL v ON v.YHGL_ID = y.YHGL_ID
     WHERE y.YHGL_ID IN (
        SELECT l.ID FROM (SELECT YHID_SFRECORD AS ID FROM inserted UNION SELECT YHID_SFRECORD FROM deleted) c
         CROSS APPLY dbo.FN_DEZU_YW_YHGL_LATER(c.ID) l);
END;
GO

-- The change record of a move or transfer carries the date to the new subscriber.
CREATE OR ALTER TRIGGER TR_DEZU_YW_YHBGGL_WHF ON DEZU_YW_YHBGGL AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE y SET WHF_LAST_DATE = v.LAST_SF_DATE
      FROM DEZU_YW_YHGL y
      JOIN V_DEZU_YW_YHGL v ON v.YHGL_ID = y.YHGL_ID
     WHERE y.YHGL_ID IN (
        SELECT l.ID FROM (SELECT YHID_NEW AS ID FROM inserted UNION SELECT YHID_NEW FROM deleted) c
         CROSS APPLY dbo.FN_DEZU_YW_YHGL_LATER(c.ID) l);
END;
GO

-- A subscriber row written with a date of its own (a copy of another row) takes the date the
-- fee page reads for it.
CREATE OR ALTER TRIGGER TR_DEZU_YW_YHGL_WHF ON DEZU_YW_YHGL AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE y SET WHF_LAST_DATE = v.LAST_SF_DATE
      FROM DEZU_YW_YHGL y
      JOIN V_DEZU_YW_YHGL v ON v.YHGL_ID = y.YHGL_ID
     WHERE y.YHGL_ID IN (SELECT YHGL_ID FROM inserted WHERE WHF_LAST_DATE IS NOT NULL);
END;
GO

-- Chains made before.
UPDATE y SET WHF_LAST_DATE = v.LAST_SF_DATE
  FROM DEZU_YW_YHGL y
  JOIN V_DEZU_YW_YHGL v ON v.YHGL_ID = y.YHGL_ID
 WHERE y.YHGL_ID IN (SELECT YHID_NEW FROM DEZU_YW_YHBGGL);
GO
