-- Rows installed with the system, so that a new installation can register a subscriber
-- and collect fees at once. A row is added only when missing, and new keys follow the
-- largest key present (n numbers the rows of a list), as the key counters expect.

-- Business types: the seven business words under which fees are collected.
WITH v (n, YWLB, REMARK) AS (VALUES
    (1, '报装', '新用户报装'),
    (2, '收取维护费', '年度收视维护费'),
    (3, '迁户', '迁移报装地址'),
    (4, '过户', '变更户主'),
    (5, '报停', '暂停收视'),
    (6, '报停开通', '报停后恢复收视'),
    (7, '增减终端', '增加或减少终端插数')
)
INSERT INTO DEZU_JB_YWLBGL (YWLBGL_ID, YWLB, REMARK, USE_FLAG, IS_FYQFYHLB)
SELECT (SELECT COALESCE(MAX(YWLBGL_ID), 0) FROM DEZU_JB_YWLBGL) + v.n, v.YWLB, v.REMARK, 1, 1
FROM v WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_YWLBGL t WHERE t.YWLB = v.YWLB);

-- Subscriber categories. "一般户" is the registration dialog's default.
WITH v (n, YHLB, REMARK) AS (VALUES
    (1, '一般户', '普通居民用户'),
    (2, '低保户', '享受低保的居民用户'),
    (3, '单位户', '机关、企事业单位'),
    (4, '宾馆酒店', '宾馆、酒店等经营场所')
)
INSERT INTO DEZU_JB_YHLBGL (YHLBGL_ID, YHLB, REMARK, IS_USE)
SELECT (SELECT COALESCE(MAX(YHLBGL_ID), 0) FROM DEZU_JB_YHLBGL) + v.n, v.YHLB, v.REMARK, 1
FROM v WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_YHLBGL c WHERE c.YHLB = v.YHLB);

-- Fee items with their general standard amount in yuan. Fixed amounts, no formula.
WITH v (n, XMMC, LB, SFBZ, JJDW, REMARK) AS (VALUES
    (1, '初装费', '安装费用', 300.00, '户', '新装入网费'),
    (2, '材料费', '安装费用', 50.00, '户', '入户线材及分支器'),
    (3, '维护费', '维护费用', 180.00, '年', '每年收视维护费'),
    (4, '迁户费', '手续费用', 50.00, '次', '迁移施工费'),
    (5, '过户费', '手续费用', 20.00, '次', '过户手续费'),
    (6, '报停手续费', '手续费用', 10.00, '次', '报停手续费'),
    (7, '开通费', '手续费用', 20.00, '次', '报停开通施工费'),
    (8, '终端调整费', '手续费用', 30.00, '次', '增减终端施工费')
)
INSERT INTO DEZU_JB_SFBZ (SFBZ_ID, XMMC, LB, SFBZ, JJDW, REMARK, USE_FLAG, IS_QFYHLB, JS_FLAG)
SELECT (SELECT COALESCE(MAX(SFBZ_ID), 0) FROM DEZU_JB_SFBZ) + v.n, v.XMMC, v.LB, v.SFBZ, v.JJDW, v.REMARK, 1, 1, 0
FROM v WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_SFBZ s WHERE s.XMMC = v.XMMC);

-- Fee standards: what each business costs each category (amount charged in yuan).
WITH v (n, YWLB, YHLB, XMMC, NEWBZ) AS (VALUES
    (1, '报装', '一般户', '初装费', 300.00),
    (2, '报装', '低保户', '初装费', 150.00),
    (3, '报装', '单位户', '初装费', 400.00),
    (4, '报装', '宾馆酒店', '初装费', 500.00),
    (5, '报装', '一般户', '材料费', 50.00),
    (6, '报装', '低保户', '材料费', 50.00),
    (7, '报装', '单位户', '材料费', 50.00),
    (8, '报装', '宾馆酒店', '材料费', 50.00),
    (9, '收取维护费', '一般户', '维护费', 180.00),
    (10, '收取维护费', '低保户', '维护费', 90.00),
    (11, '收取维护费', '单位户', '维护费', 240.00),
    (12, '收取维护费', '宾馆酒店', '维护费', 360.00),
    (13, '迁户', '一般户', '迁户费', 50.00),
    (14, '迁户', '低保户', '迁户费', 25.00),
    (15, '迁户', '单位户', '迁户费', 50.00),
    (16, '迁户', '宾馆酒店', '迁户费', 50.00),
    (17, '过户', '一般户', '过户费', 20.00),
    (18, '过户', '低保户', '过户费', 10.00),
    (19, '过户', '单位户', '过户费', 20.00),
    (20, '过户', '宾馆酒店', '过户费', 20.00),
    (21, '报停', '一般户', '报停手续费', 10.00),
    (22, '报停', '低保户', '报停手续费', 5.00),
    (23, '报停', '单位户', '报停手续费', 10.00),
    (24, '报停', '宾馆酒店', '报停手续费', 10.00),
    (25, '报停开通', '一般户', '开通费', 20.00),
    (26, '报停开通', '低保户', '开通费', 10.00),
    (27, '报停开通', '单位户', '开通费', 20.00),
    (28, '报停开通', '宾馆酒店', '开通费', 20.00),
    (29, '增减终端', '一般户', '终端调整费', 30.00),
    (30, '增减终端', '低保户', '终端调整费', 15.00),
    (31, '增减终端', '单位户', '终端调整费', 30.00),
    (32, '增减终端', '宾馆酒店', '终端调整费', 30.00)
)
INSERT INTO DEZU_JB_YWSFFZGL (YWSFFZGL_ID, SFBZID_FZ, YHLBID_FZ, YWLBID_FZ, CXJS_FLAG, NEWBZ, JSGS)
SELECT (SELECT COALESCE(MAX(YWSFFZGL_ID), 0) FROM DEZU_JB_YWSFFZGL) + v.n,
       s.SFBZ_ID, c.YHLBGL_ID, t.YWLBGL_ID, 0, v.NEWBZ, ''
FROM v
JOIN DEZU_JB_YWLBGL t ON t.YWLB = v.YWLB
JOIN DEZU_JB_YHLBGL c ON c.YHLB = v.YHLB
JOIN DEZU_JB_SFBZ s ON s.XMMC = v.XMMC
WHERE NOT EXISTS (SELECT 1 FROM DEZU_JB_YWSFFZGL f WHERE f.YWLBID_FZ = t.YWLBGL_ID
                  AND f.YHLBID_FZ = c.YHLBGL_ID AND f.SFBZID_FZ = s.SFBZ_ID);

-- Root of the service-area tree that the registration dialogs choose from.
INSERT INTO DEZU_Jb_Tree (MeId, ParentId, NoteName, sBz, TreeFlag)
SELECT (SELECT COALESCE(MAX(MeId), 0) + 1 FROM DEZU_Jb_Tree), 0, '本市', '服务区域', 'AREA'
WHERE NOT EXISTS (SELECT 1 FROM DEZU_Jb_Tree WHERE ParentId = 0 AND TreeFlag = 'AREA');
INSERT INTO Jb_AreaTree (meid, ParentId, NoteName)
SELECT (SELECT COALESCE(MAX(meid), 0) + 1 FROM Jb_AreaTree), 0, '本市'
WHERE NOT EXISTS (SELECT 1 FROM Jb_AreaTree WHERE ParentId = 0);
