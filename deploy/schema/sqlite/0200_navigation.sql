-- Navigation groups and items (ItemType 0) and statistics groups and reports (ItemType 1),
-- maintained by the navigation-item editor; per-role navigation layouts. Keys come from the
-- key counters, never from the engine.
CREATE TABLE IF NOT EXISTS Zq_Sys_Parameter (
    pId INTEGER NOT NULL PRIMARY KEY,
    iXh INTEGER,
    ItemType INTEGER NOT NULL DEFAULT 0,
    ItemName VARCHAR(50) COLLATE NOCASE,
    ItemSection VARCHAR(50) COLLATE NOCASE,
    ItemValue INTEGER,
    UseFlag INTEGER NOT NULL DEFAULT 1,
    HhbFlag INTEGER NOT NULL DEFAULT 0,
    BzbFlag INTEGER NOT NULL DEFAULT 0,
    JbbFlag INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_Zq_Sys_Parameter_Section ON Zq_Sys_Parameter (ItemType, ItemSection);

-- One row per item placed in a role's group; a group exists only through its items.
CREATE TABLE IF NOT EXISTS Zq_Sys_Parameter_Role (
    prId INTEGER NOT NULL PRIMARY KEY,
    prType INTEGER NOT NULL DEFAULT 0,
    prXh INTEGER,
    RoleId INTEGER,
    ItemGroup VARCHAR(50) COLLATE NOCASE,
    sItem VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_Zq_Sys_Parameter_Role_RoleId ON Zq_Sys_Parameter_Role (RoleId, prType);

-- The navigation of every business module installed with the system. An item's caption is
-- the module command its plug-in is handed; each row is added only when missing.
-- Columns of the list: position, iXh, ItemName, ItemSection, ItemValue.
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) FROM Zq_Sys_Parameter) + v.column1, v.column2, 0, v.column3, v.column4, v.column5, 1
FROM (VALUES
    (1, 1, '用户业务', NULL, NULL),
    (2, 1, '新报装用户', '用户业务', 8),
    (3, 2, '派工未验收资料', '用户业务', 11),
    (4, 3, '派工管理', '用户业务', 3),
    (5, 4, '施工待验收资料', '用户业务', 15),
    (6, 5, '用户档案管理', '用户业务', 1),
    (7, 2, '变更业务', NULL, NULL),
    (8, 1, '报停管理', '变更业务', 16),
    (9, 2, '迁户管理', '变更业务', 17),
    (10, 3, '过户管理', '变更业务', 25),
    (11, 4, '增减终端', '变更业务', 22),
    (12, 5, '断线管理', '变更业务', 30),
    (13, 6, '消户管理', '变更业务', 31),
    (14, 3, '收费业务', NULL, NULL),
    (15, 1, '今日收费资料', '收费业务', 2),
    (16, 2, '日结资料', '收费业务', 10),
    (17, 3, '发票管理', '收费业务', 24),
    (18, 4, '其他业务', NULL, NULL),
    (19, 1, '优惠申请', '其他业务', 26),
    (20, 2, '预收款管理', '其他业务', 18),
    (21, 3, '特种费管理', '其他业务', 34),
    (22, 4, '网络巡检管理', '其他业务', 38),
    (23, 5, '退款管理', '其他业务', 42),
    (24, 5, '业务审批', NULL, NULL),
    (25, 1, '优惠业务审批', '业务审批', 7),
    (26, 2, '特种费业务审批', '业务审批', 23),
    (27, 3, '器材采购审批', '业务审批', 39),
    (28, 6, '网络维护', NULL, NULL),
    (29, 1, '网络线路管理', '网络维护', 6),
    (30, 2, '故障投诉管理', '网络维护', 19),
    (31, 3, '语音管理服务', '网络维护', 14),
    (32, 7, '器材管理', NULL, NULL),
    (33, 1, '供应商管理', '器材管理', 9),
    (34, 2, '器材采购管理', '器材管理', 12),
    (35, 3, '器材入库管理', '器材管理', 4),
    (36, 4, '器材领料管理', '器材管理', 20),
    (37, 5, '器材其他业务管理', '器材管理', 28),
    (38, 6, '器材库存管理', '器材管理', 36),
    (39, 8, '查询统计', NULL, NULL),
    (40, 1, '资料查询管理', '查询统计', 13),
    (41, 2, '统计报表管理', '查询统计', 5),
    (42, 9, '基本资料', NULL, NULL),
    (43, 1, '用户类别管理', '基本资料', 33),
    (44, 2, '收费标准管理', '基本资料', 50)
) AS v
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter p WHERE p.ItemType = 0 AND p.ItemName = v.column3
    AND p.ItemSection IS v.column4);
