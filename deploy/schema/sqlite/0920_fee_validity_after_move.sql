-- A subscriber made by a move or a transfer keeps the maintenance fee its predecessors paid:
-- the last fee date is looked for on the subscriber and on the subscribers it replaced
-- (DEZU_YW_YHBGGL, new <- old), three changes back. Each step seeks by index, so a lookup of
-- one subscriber stays a seek (no recursive query, which the engine would materialize).
-- Columns and their meaning are those of 0510.
DROP VIEW IF EXISTS V_DEZU_YW_YHGL;

CREATE VIEW V_DEZU_YW_YHGL AS
SELECT
    u.*,
    CAST(substr(u.LAST_SF_DATE, 1, 4) AS INTEGER) AS LAST_SFYEAR,
    substr(u.LAST_SF_DATE, 1, 4) || '-12-31' AS YX_DATE,
    CASE WHEN substr(u.LAST_SF_DATE, 1, 4) >= strftime('%Y', 'now', 'localtime') THEN 1 ELSE 0 END AS SF_State
FROM (
    SELECT
        y.*,
        CASE y.STATE
            WHEN -3 THEN '待派工'
            WHEN -2 THEN '待施工'
            WHEN -1 THEN '施工中'
            WHEN 0 THEN '待验收'
            WHEN 1 THEN '正常'
            WHEN 2 THEN '报停'
            WHEN 3 THEN '迁户注销'
            WHEN 4 THEN '过户注销'
            WHEN 5 THEN '断线注销'
            WHEN 6 THEN '消户注销'
            WHEN 7 THEN '消户申请'
            ELSE '未知'
        END AS ZT,
        (SELECT MAX(r.SF_DATE) FROM DEZU_YW_SFRECORD r
          WHERE r.Yw_Type = '收取维护费' AND r.YHID_SFRECORD IN (
              SELECT y0.YHGL_ID FROM DEZU_YW_YHGL y0 WHERE y0.YHGL_ID = y.YHGL_ID
              UNION ALL
              SELECT g1.YHID_OLD FROM DEZU_YW_YHBGGL g1 WHERE g1.YHID_NEW = y.YHGL_ID
              UNION ALL
              SELECT g2.YHID_OLD FROM DEZU_YW_YHBGGL g1
                JOIN DEZU_YW_YHBGGL g2 ON g2.YHID_NEW = g1.YHID_OLD WHERE g1.YHID_NEW = y.YHGL_ID
              UNION ALL
              SELECT g3.YHID_OLD FROM DEZU_YW_YHBGGL g1
                JOIN DEZU_YW_YHBGGL g2 ON g2.YHID_NEW = g1.YHID_OLD
                JOIN DEZU_YW_YHBGGL g3 ON g3.YHID_NEW = g2.YHID_OLD WHERE g1.YHID_NEW = y.YHGL_ID)) AS LAST_SF_DATE
    FROM DEZU_YW_YHGL y
) u;
