-- A subscriber made by a move or a transfer keeps the maintenance fee its predecessors paid:
-- the last fee date is looked for on the subscriber and on the subscribers it replaced
-- (DEZU_YW_YHBGGL, new <- old), three changes back, as the embedded engine's view does.
-- Columns as in 0350.
CREATE OR ALTER VIEW V_DEZU_YW_YHGL AS
SELECT
    y.*,
    CASE y.STATE
        WHEN -3 THEN N'待派工'
        WHEN -2 THEN N'待施工'
        WHEN -1 THEN N'施工中'
        WHEN 0 THEN N'待验收'
        WHEN 1 THEN N'正常'
        WHEN 2 THEN N'报停'
        WHEN 3 THEN N'迁户注销'
        WHEN 4 THEN N'过户注销'
        WHEN 5 THEN N'断线注销'
        WHEN 6 THEN N'消户注销'
        WHEN 7 THEN N'消户申请'
        ELSE N'未知'
    END AS ZT,
    m.LAST_SF_DATE,
    YEAR(m.LAST_SF_DATE) AS LAST_SFYEAR,
    CASE WHEN m.LAST_SF_DATE IS NULL THEN NULL
         ELSE DATEFROMPARTS(YEAR(m.LAST_SF_DATE), 12, 31) END AS YX_DATE,
    CASE WHEN YEAR(m.LAST_SF_DATE) >= YEAR(GETDATE()) THEN 1 ELSE 0 END AS SF_State
FROM DEZU_YW_YHGL y
CROSS APPLY (
    SELECT MAX(r.SF_DATE) AS LAST_SF_DATE
    FROM DEZU_YW_SFRECORD r
    WHERE r.Yw_Type = N'收取维护费' AND r.YHID_SFRECORD IN (
        SELECT y.YHGL_ID
        UNION ALL
        SELECT g1.YHID_OLD FROM DEZU_YW_YHBGGL g1 WHERE g1.YHID_NEW = y.YHGL_ID
        UNION ALL
        SELECT g2.YHID_OLD FROM DEZU_YW_YHBGGL g1
          JOIN DEZU_YW_YHBGGL g2 ON g2.YHID_NEW = g1.YHID_OLD WHERE g1.YHID_NEW = y.YHGL_ID
        UNION ALL
        SELECT g3.YHID_OLD FROM DEZU_YW_YHBGGL g1
          JOIN DEZU_YW_YHBGGL g2 ON g2.YHID_NEW = g1.YHID_OLD
          JOIN DEZU_YW_YHBGGL g3 ON g3.YHID_NEW = g2.YHID_OLD WHERE g1.YHID_NEW = y.YHGL_ID)
) m;
GO
