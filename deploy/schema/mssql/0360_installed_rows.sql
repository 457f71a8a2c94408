-- Rows installed with the system, so that a new installation can register a subscriber
-- and collect fees at once. A row is added only when missing, and new keys follow the
-- largest key present (n numbers the rows of a list), as the key counters expect.

-- Business types: the seven business words under which fees are collected.
WITH v (n, YWLB, REMARK) AS (SELECT * FROM (VALUES
    (1, N'报装', N'新用户报装'),
    (2, N'收取维护费', N'年度收视维护费'),
    (3, N'迁户', N'迁移报装地址'),
    (4, N'过户', N'变更户主'),
    (5, N'报停', N'暂停收视'),
    (6, N'报停开通', N'报停后恢复收视'),
    (7, N'增减终端', N'增加或减少终端插数')
) AS t (n, YWLB, REMARK))
INSERT INTO DEZU_JB_YWLBGL (YWLBGL_ID, YWLB, REMARK, USE_FLAG, IS_FYQFYHLB)
SELECT (SELECT COALESCE(MAX(YWLBGL_ID), 0) FROM DEZU_JB_YWLBGL) + v.n, v.YWLB, v.REMARK, 1, 1
FROM v WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_YWLBGL t WHERE t.YWLB = v.YWLB);
GO

-- Subscriber categories. "一般户" is the registration dialog's default.
WITH v (n, YHLB, REMARK) AS (SELECT * FROM (VALUES
    (1, N'一般户', N'普通居民用户'),
    (2, N'低保户', N'享受低保的居民用户'),
    (3, N'单位户', N'机关、企事业单位'),
    (4, N'宾馆酒店', N'宾馆、酒店等经营场所')
) AS t (n, YHLB, REMARK))
INSERT INTO DEZU_JB_YHLBGL (YHLBGL_ID, YHLB, REMARK, IS_USE)
SELECT (SELECT COALESCE(MAX(YHLBGL_ID), 0) FROM DEZU_JB_YHLBGL) + v.n, v.YHLB, v.REMARK, 1
FROM v WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_YHLBGL c WHERE c.YHLB = v.YHLB);
GO

-- Fee items with their general standard amount in yuan. Fixed amounts, no formula.
WITH v (n, XMMC, LB, SFBZ, JJDW, REMARK) AS (SELECT * FROM (VALUES
    (1, N'初装费', N'安装费用', 300.00, N'户', N'新装入网费'),
    (2, N'材料费', N'安装费用', 50.00, N'户', N'入户线材及分支器'),
    (3, N'维护费', N'维护费用', 180.00, N'年', N'每年收视维护费'),
    (4, N'迁户费', N'手续费用', 50.00, N'次', N'迁移施工费'),
    (5, N'过户费', N'手续费用', 20.00, N'次', N'过户手续费'),
    (6, N'报停手续费', N'手续费用', 10.00, N'次', N'报停手续费'),
    (7, N'开通费', N'手续费用', 20.00, N'次', N'报停开通施工费'),
    (8, N'终端调整费', N'手续费用', 30.00, N'次', N'增减终端施工费')
) AS t (n, XMMC, LB, SFBZ, JJDW, REMARK))
INSERT INTO DEZU_JB_SFBZ (SFBZ_ID, XMMC, LB, SFBZ, JJDW, REMARK, USE_FLAG, IS_QFYHLB, JS_FLAG)
SELECT (SELECT COALESCE(MAX(SFBZ_ID), 0) FROM DEZU_JB_SFBZ) + v.n, v.XMMC, v.LB, v.SFBZ, v.JJDW, v.REMARK, 1, 1, 0
FROM v WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_SFBZ s WHERE s.XMMC = v.XMMC);
GO

-- Fee standards: what each business costs each category (amount charged in yuan).
WITH v (n, YWLB, YHLB, XMMC, NEWBZ) AS (SELECT * FROM (VALUES
    (1, N'报装', N'一般户', N'初装费', 300.00),
    (2, N'报装', N'低保户', N'初装费', 150.00),
    (3, N'报装', N'单位户', N'初装费', 400.00),
    (4, N'报装', N'宾馆酒店', N'初装费', 500.00),
    (5, N'报装', N'一般户', N'材料费', 50.00),
    (6, N'报装', N'低保户', N'材料费', 50.00),
    (7, N'报装', N'单位户', N'材料费', 50.00),
    (8, N'报装', N'宾馆酒店', N'材料费', 50.00),
    (9, N'收取维护费', N'一般户', N'维护费', 180.00),
    (10, N'收取维护费', N'低保户', N'维护费', 90.00),
    (11, N'收取维护费', N'单位户', N'维护费', 240.00),
    (12, N'收取维护费', N'宾馆酒店', N'维护费', 360.00),
    (13, N'迁户', N'一般户', N'迁户费', 50.00),
    (14, N'迁户', N'低保户', N'迁户费', 25.00),
    (15, N'迁户', N'单位户', N'迁户费', 50.00),
    (16, N'迁户', N'宾馆酒店', N'迁户费', 50.00),
    (17, N'过户', N'一般户', N'过户费', 20.00),
    (18, N'过户', N'低保户', N'过户费', 10.00),
    (19, N'过户', N'单位户', N'过户费', 20.00),
    (20, N'过户', N'宾馆酒店', N'过户费', 20.00),
    (21, N'报停', N'一般户', N'报停手续费', 10.00),
    (22, N'报停', N'低保户', N'报停手续费', 5.00),
    (23, N'报停', N'单位户', N'报停手续费', 10.00),
    (24, N'报停', N'宾馆酒店', N'报停手续费', 10.00),
    (25, N'报停开通', N'一般户', N'开通费', 20.00),
    (26, N'报停开通', N'低保户', N'开通费', 10.00),
    (27, N'报停开通', N'单位户', N'开通费', 20.00),
    (28, N'报停开通', N'宾馆酒店', N'开通费', 20.00),
    (29, N'增减终端', N'一般户', N'终端调整费', 30.00),
    (30, N'增减终端', N'低保户', N'终端调整费', 15.00),
    (31, N'增减终端', N'单位户', N'终端调整费', 30.00),
    (32, N'增减终端', N'宾馆酒店', N'终端调整费', 30.00)
) AS t (n, YWLB, YHLB, XMMC, NEWBZ))
INSERT INTO DEZU_JB_YWSFFZGL (YWSFFZGL_ID, SFBZID_FZ, YHLBID_FZ, YWLBID_FZ, CXJS_FLAG, NEWBZ, JSGS)
SELECT (SELECT COALESCE(MAX(YWSFFZGL_ID), 0) FROM DEZU_JB_YWSFFZGL) + v.n,
       s.SFBZ_ID, c.YHLBGL_ID, t.YWLBGL_ID, 0, v.NEWBZ, N''
FROM v
JOIN DEZU_JB_YWLBGL t ON t.YWLB = v.YWLB
JOIN DEZU_JB_YHLBGL c ON c.YHLB = v.YHLB
JOIN DEZU_JB_SFBZ s ON s.XMMC = v.XMMC
WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_YWSFFZGL f WHERE f.YWLBID_FZ = t.YWLBGL_ID
                  AND f.YHLBID_FZ = c.YHLBGL_ID AND f.SFBZID_FZ = s.SFBZ_ID);
GO

-- Root of the service-area tree that the registration dialogs choose from.
INSERT INTO DEZU_Jb_Tree (MeId, ParentId, NoteName, sBz, TreeFlag)
SELECT (SELECT COALESCE(MAX(MeId), 0) + 1 FROM DEZU_Jb_Tree), 0, N'本市', N'服务区域', N'AREA'
WHERE NOT EXISTS (SELECT 1 FROM DEZU_Jb_Tree WHERE ParentId = 0 AND TreeFlag = N'AREA');
GO
INSERT INTO Jb_AreaTree (meid, ParentId, NoteName)
SELECT (SELECT COALESCE(MAX(meid), 0) + 1 FROM Jb_AreaTree), 0, N'本市'
WHERE NOT EXISTS (SELECT 1 FROM Jb_AreaTree WHERE ParentId = 0);
GO
