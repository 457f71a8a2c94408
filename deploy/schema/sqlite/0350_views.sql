-- Installed views read by the business dialogs, lookups and module lists.

-- Subscribers with their state text and maintenance-fee position.
--   ZT            the subscriber state as text
--   LAST_SF_DATE  date of the subscriber's latest "收取维护费" fee record (empty when none)
--   LAST_SFYEAR   year of that record: the last year whose maintenance fee was paid
--   YX_DATE       the maintenance fee is valid until the last day of LAST_SFYEAR
--   SF_State      1 = this year's maintenance fee is paid, 0 = it is due
-- The latest date is one seek into IX_DEZU_YW_SFRECORD_YHID per subscriber. A grouped
-- join would aggregate the fee records of every subscriber before answering even a
-- single-subscriber lookup, as SQLite does not push the join key into it. DISTINCT keeps
-- SQLite from flattening the inner query, which would repeat that seek for every column
-- computed from LAST_SF_DATE. It costs nothing: each row carries its key.
CREATE VIEW IF NOT EXISTS V_DEZU_YW_YHGL AS
SELECT
    u.*,
    CAST(substr(u.LAST_SF_DATE, 1, 4) AS INTEGER) AS LAST_SFYEAR,
    substr(u.LAST_SF_DATE, 1, 4) || '-12-31' AS YX_DATE,
    CASE WHEN substr(u.LAST_SF_DATE, 1, 4) >= strftime('%Y', 'now', 'localtime') THEN 1 ELSE 0 END AS SF_State
FROM (
    SELECT DISTINCT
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
          WHERE r.YHID_SFRECORD = y.YHGL_ID AND r.Yw_Type = '收取维护费') AS LAST_SF_DATE
    FROM DEZU_YW_YHGL y
) u;

-- Fee records with their subscriber. Every fee record appears once, also one whose
-- subscriber row is gone, so that counts and sums per date match the settlement stamp.
--   YHGL_ID       the subscriber key (the fee record's YHID_SFRECORD)
--   YH_NO .. QYID_YHGL  the subscriber's number, name, address, telephone, category, area
CREATE VIEW IF NOT EXISTS V_DEZU_YW_SFRECORD AS
SELECT
    r.*,
    r.YHID_SFRECORD AS YHGL_ID,
    y.YH_NO,
    y.YH_NAME,
    y.BZDZ,
    y.LXDH,
    y.YHLB,
    y.QYID_YHGL
FROM DEZU_YW_SFRECORD r
LEFT JOIN DEZU_YW_YHGL y ON y.YHGL_ID = r.YHID_SFRECORD;

-- Change history of a subscriber: one row per change record and subscriber concerned.
--   BGLX      kind of change: 报停, 报停开通, 迁户, 过户, 增减终端, 断线, 消户
--   BG_TABLE  the change table, BG_ID the change record's key in it
--   YHGL_ID   the subscriber the row belongs to
--   GL_YHID   the other subscriber of a move or transfer (the new one on the old
--             subscriber's row and the old one on the new subscriber's row), else 0
--   BG_DATE   application date (reopening date for 报停开通)
--   BG_CS     outlets concerned: suspended, reopened, or the count after an outlet change
--   BG_SM     detail: direction of a move or transfer, outlets before and after, or the
--             kind of disconnection or cancellation
--   SQR, JBR, BG_REMARK  applicant, clerk and remark of the change
--   STATE     the change record's state, BG_ZT as text
-- A suspension record carries its reopening, so it gives a 报停 row and, once reopened,
-- a 报停开通 row.
CREATE VIEW IF NOT EXISTS V_DEZU_YW_YHBG_HIS AS
SELECT '报停' AS BGLX, 'DEZU_YW_BTKTGL' AS BG_TABLE, b.BTKTGL_ID AS BG_ID, b.YHID_BTKT AS YHGL_ID,
       0 AS GL_YHID, b.BT_DATE AS BG_DATE, b.BT_CS AS BG_CS, NULL AS BG_SM,
       NULL AS SQR, b.BT_JBR AS JBR, b.BT_REMARK AS BG_REMARK, b.STATE,
       CASE b.STATE WHEN -3 THEN '报停申请' WHEN -1 THEN '开通申请' WHEN 0 THEN '施工中'
                    WHEN 1 THEN '已完成' ELSE '' END AS BG_ZT
FROM DEZU_YW_BTKTGL b
UNION ALL
SELECT '报停开通', 'DEZU_YW_BTKTGL', b.BTKTGL_ID, b.YHID_BTKT,
       0, b.KT_DATE, b.KT_CS, NULL,
       b.KT_JBR, NULL, b.KT_REMARK, b.STATE,
       CASE b.STATE WHEN -3 THEN '报停申请' WHEN -1 THEN '开通申请' WHEN 0 THEN '施工中'
                    WHEN 1 THEN '已完成' ELSE '' END
FROM DEZU_YW_BTKTGL b
WHERE b.KT_DATE IS NOT NULL
UNION ALL
SELECT g.YWLX, 'DEZU_YW_YHBGGL', g.YHBGGL_ID, g.YHID_OLD,
       g.YHID_NEW, g.SQ_DATE, NULL, CASE g.YWLX WHEN '过户' THEN '转出' ELSE '迁出' END,
       g.SQR, g.JBR, g.BG_REMARK, g.STATE,
       CASE g.STATE WHEN -1 THEN '已申请' WHEN 0 THEN '施工中' WHEN 1 THEN '已完成' ELSE '' END
FROM DEZU_YW_YHBGGL g
UNION ALL
SELECT g.YWLX, 'DEZU_YW_YHBGGL', g.YHBGGL_ID, g.YHID_NEW,
       g.YHID_OLD, g.SQ_DATE, NULL, CASE g.YWLX WHEN '过户' THEN '转入' ELSE '迁入' END,
       g.SQR, g.JBR, g.BG_REMARK, g.STATE,
       CASE g.STATE WHEN -1 THEN '已申请' WHEN 0 THEN '施工中' WHEN 1 THEN '已完成' ELSE '' END
FROM DEZU_YW_YHBGGL g
UNION ALL
SELECT '增减终端', 'DEZU_YW_ZJZDGL', z.ZJZDGL_ID, z.YHID_ZJZDGL,
       0, z.SQ_DATE, z.CS_NEW, ifnull(z.CS_OLD, '') || '→' || ifnull(z.CS_NEW, ''),
       z.SQR, z.JBR, z.REMARK, z.STATE,
       CASE z.STATE WHEN -1 THEN '已申请' WHEN 0 THEN '施工中' WHEN 1 THEN '已完成' ELSE '' END
FROM DEZU_YW_ZJZDGL z
UNION ALL
SELECT '断线', 'DEZU_YW_DXGL', d.DXGL_ID, d.YHID_DXGL,
       0, d.DX_DATE, NULL, d.DXLX,
       d.SQR, d.JBR, d.REMARK, d.STATE,
       CASE d.STATE WHEN -1 THEN '已申请' WHEN 0 THEN '施工中' WHEN 1 THEN '已完成' ELSE '' END
FROM DEZU_YW_DXGL d
UNION ALL
SELECT '消户', 'DEZU_YW_XHGL', x.XHGL_ID, x.YHID_XHGL,
       0, x.SQ_DATE, NULL, x.XHLX,
       x.SQR, x.JBR, x.REMARK, x.STATE,
       CASE x.STATE WHEN -1 THEN '已申请' WHEN 0 THEN '施工中' WHEN 1 THEN '已完成' ELSE '' END
FROM DEZU_YW_XHGL x;

-- Goods with the name of their supplier (GYSName, empty when none is set).
CREATE VIEW IF NOT EXISTS V_DEZU_QC_GOODS AS
SELECT g.*, s.GYSName
FROM DEZU_QC_GOODS g
LEFT JOIN DEZU_QC_GYS s ON s.GYS_ID = g.GysId;

-- Fee standards: one row per item assignment, with the names and details of its
-- business type (YWLB), subscriber category (YHLB) and fee item (XMMC, item class LB,
-- unit JJDW, general amount SFBZ). NEWBZ is the amount charged.
CREATE VIEW IF NOT EXISTS V_DEZU_JB_SFBB_FZ AS
SELECT
    f.*,
    t.YWLB,
    c.YHLB,
    s.XMMC,
    s.LB,
    s.JJDW,
    s.SFBZ
FROM DEZU_JB_YWSFFZGL f
LEFT JOIN DEZU_JB_YWLBGL t ON t.YWLBGL_ID = f.YWLBID_FZ
LEFT JOIN DEZU_JB_YHLBGL c ON c.YHLBGL_ID = f.YHLBID_FZ
LEFT JOIN DEZU_JB_SFBZ s ON s.SFBZ_ID = f.SFBZID_FZ;
