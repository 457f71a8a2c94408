-- Installed views read by the business dialogs, lookups and module lists. Each view is
-- one statement and therefore one batch of its own.

-- Subscribers with their state text and maintenance-fee position.
--   ZT            the subscriber state as text
--   LAST_SF_DATE  date of the subscriber's latest "收取维护费" fee record (NULL when none)
--   LAST_SFYEAR   year of that record: the last year whose maintenance fee was paid
--   YX_DATE       the maintenance fee is valid until the last day of LAST_SFYEAR
--   SF_State      1 = this year's maintenance fee is paid, 0 = it is due
-- The grouped join is answered per subscriber through IX_DEZU_YW_SFRECORD_YHID when the
-- query selects few subscribers, and as one aggregate when it lists many.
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
LEFT JOIN (
    SELECT r.YHID_SFRECORD, MAX(r.SF_DATE) AS LAST_SF_DATE
    FROM DEZU_YW_SFRECORD r
    WHERE r.Yw_Type = N'收取维护费'
    GROUP BY r.YHID_SFRECORD
) m ON m.YHID_SFRECORD = y.YHGL_ID;
GO

-- Fee records with their subscriber. Every fee record appears once, also one whose
-- subscriber row is gone, so that counts and sums per date match the settlement stamp.
--   YHGL_ID       the subscriber key (the fee record's YHID_SFRECORD)
--   YH_NO .. QYID_YHGL  the subscriber's number, name, address, telephone, category, area
CREATE OR ALTER VIEW V_DEZU_YW_SFRECORD AS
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
GO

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
CREATE OR ALTER VIEW V_DEZU_YW_YHBG_HIS AS
SELECT CAST(N'报停' AS NVARCHAR(10)) AS BGLX, CAST(N'DEZU_YW_BTKTGL' AS NVARCHAR(20)) AS BG_TABLE,
       b.BTKTGL_ID AS BG_ID, b.YHID_BTKT AS YHGL_ID, 0 AS GL_YHID, b.BT_DATE AS BG_DATE,
       b.BT_CS AS BG_CS, CAST(NULL AS NVARCHAR(50)) AS BG_SM,
       CAST(NULL AS NVARCHAR(50)) AS SQR, CAST(b.BT_JBR AS NVARCHAR(50)) AS JBR,
       b.BT_REMARK AS BG_REMARK, b.STATE,
       CASE b.STATE WHEN -3 THEN N'报停申请' WHEN -1 THEN N'开通申请' WHEN 0 THEN N'施工中'
                    WHEN 1 THEN N'已完成' ELSE N'' END AS BG_ZT
FROM DEZU_YW_BTKTGL b
UNION ALL
SELECT N'报停开通', N'DEZU_YW_BTKTGL', b.BTKTGL_ID, b.YHID_BTKT, 0, b.KT_DATE,
       b.KT_CS, CAST(NULL AS NVARCHAR(50)),
       b.KT_JBR, CAST(NULL AS NVARCHAR(50)), b.KT_REMARK, b.STATE,
       CASE b.STATE WHEN -3 THEN N'报停申请' WHEN -1 THEN N'开通申请' WHEN 0 THEN N'施工中'
                    WHEN 1 THEN N'已完成' ELSE N'' END
FROM DEZU_YW_BTKTGL b
WHERE b.KT_DATE IS NOT NULL
UNION ALL
SELECT g.YWLX, N'DEZU_YW_YHBGGL', g.YHBGGL_ID, g.YHID_OLD, g.YHID_NEW, g.SQ_DATE,
       CAST(NULL AS INT), CASE g.YWLX WHEN N'过户' THEN N'转出' ELSE N'迁出' END,
       g.SQR, g.JBR, g.BG_REMARK, g.STATE,
       CASE g.STATE WHEN -1 THEN N'已申请' WHEN 0 THEN N'施工中' WHEN 1 THEN N'已完成' ELSE N'' END
FROM DEZU_YW_YHBGGL g
UNION ALL
SELECT g.YWLX, N'DEZU_YW_YHBGGL', g.YHBGGL_ID, g.YHID_NEW, g.YHID_OLD, g.SQ_DATE,
       CAST(NULL AS INT), CASE g.YWLX WHEN N'过户' THEN N'转入' ELSE N'迁入' END,
       g.SQR, g.JBR, g.BG_REMARK, g.STATE,
       CASE g.STATE WHEN -1 THEN N'已申请' WHEN 0 THEN N'施工中' WHEN 1 THEN N'已完成' ELSE N'' END
FROM DEZU_YW_YHBGGL g
UNION ALL
SELECT N'增减终端', N'DEZU_YW_ZJZDGL', z.ZJZDGL_ID, z.YHID_ZJZDGL, 0, z.SQ_DATE,
       z.CS_NEW, CONCAT(z.CS_OLD, N'→', z.CS_NEW),
       z.SQR, z.JBR, z.REMARK, z.STATE,
       CASE z.STATE WHEN -1 THEN N'已申请' WHEN 0 THEN N'施工中' WHEN 1 THEN N'已完成' ELSE N'' END
FROM DEZU_YW_ZJZDGL z
UNION ALL
SELECT N'断线', N'DEZU_YW_DXGL', d.DXGL_ID, d.YHID_DXGL, 0, d.DX_DATE,
       CAST(NULL AS INT), d.DXLX,
       d.SQR, d.JBR, d.REMARK, d.STATE,
       CASE d.STATE WHEN -1 THEN N'已申请' WHEN 0 THEN N'施工中' WHEN 1 THEN N'已完成' ELSE N'' END
FROM DEZU_YW_DXGL d
UNION ALL
SELECT N'消户', N'DEZU_YW_XHGL', x.XHGL_ID, x.YHID_XHGL, 0, x.SQ_DATE,
       CAST(NULL AS INT), x.XHLX,
       x.SQR, x.JBR, x.REMARK, x.STATE,
       CASE x.STATE WHEN -1 THEN N'已申请' WHEN 0 THEN N'施工中' WHEN 1 THEN N'已完成' ELSE N'' END
FROM DEZU_YW_XHGL x;
GO

-- Goods with the name of their supplier (GYSName, NULL when none is set).
CREATE OR ALTER VIEW V_DEZU_QC_GOODS AS
SELECT g.*, s.GYSName
FROM DEZU_QC_GOODS g
LEFT JOIN DEZU_QC_GYS s ON s.GYS_ID = g.GysId;
GO

-- Fee standards: one row per item assignment, with the names and details of its
-- business type (YWLB), subscriber category (YHLB) and fee item (XMMC, item class LB,
-- unit JJDW, general amount SFBZ). NEWBZ is the amount charged.
CREATE OR ALTER VIEW V_DEZU_JB_SFBB_FZ AS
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
GO
