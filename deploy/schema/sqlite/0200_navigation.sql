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
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '用户业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '用户业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '新报装用户', '用户业务', 8, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '新报装用户' AND ItemSection = '用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '派工未验收资料', '用户业务', 11, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '派工未验收资料' AND ItemSection = '用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '派工管理', '用户业务', 3, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '派工管理' AND ItemSection = '用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, '施工待验收资料', '用户业务', 15, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '施工待验收资料' AND ItemSection = '用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, '用户档案管理', '用户业务', 1, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '用户档案管理' AND ItemSection = '用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '变更业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '变更业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '报停管理', '变更业务', 16, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '报停管理' AND ItemSection = '变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '迁户管理', '变更业务', 17, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '迁户管理' AND ItemSection = '变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '过户管理', '变更业务', 25, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '过户管理' AND ItemSection = '变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, '增减终端', '变更业务', 22, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '增减终端' AND ItemSection = '变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, '断线管理', '变更业务', 30, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '断线管理' AND ItemSection = '变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 6, 0, '消户管理', '变更业务', 31, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '消户管理' AND ItemSection = '变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '收费业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '收费业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '今日收费资料', '收费业务', 2, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '今日收费资料' AND ItemSection = '收费业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '日结资料', '收费业务', 10, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '日结资料' AND ItemSection = '收费业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '发票管理', '收费业务', 24, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '发票管理' AND ItemSection = '收费业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, '其他业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '其他业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '优惠申请', '其他业务', 26, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '优惠申请' AND ItemSection = '其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '预收款管理', '其他业务', 18, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '预收款管理' AND ItemSection = '其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '特种费管理', '其他业务', 34, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '特种费管理' AND ItemSection = '其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, '网络巡检管理', '其他业务', 38, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '网络巡检管理' AND ItemSection = '其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, '退款管理', '其他业务', 42, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '退款管理' AND ItemSection = '其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, '业务审批', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '业务审批' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '优惠业务审批', '业务审批', 7, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '优惠业务审批' AND ItemSection = '业务审批');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '特种费业务审批', '业务审批', 23, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '特种费业务审批' AND ItemSection = '业务审批');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '器材采购审批', '业务审批', 39, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材采购审批' AND ItemSection = '业务审批');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 6, 0, '网络维护', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '网络维护' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '网络线路管理', '网络维护', 6, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '网络线路管理' AND ItemSection = '网络维护');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '故障投诉管理', '网络维护', 19, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '故障投诉管理' AND ItemSection = '网络维护');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '语音管理服务', '网络维护', 14, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '语音管理服务' AND ItemSection = '网络维护');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 7, 0, '器材管理', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材管理' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '供应商管理', '器材管理', 9, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '供应商管理' AND ItemSection = '器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '器材采购管理', '器材管理', 12, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材采购管理' AND ItemSection = '器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, '器材入库管理', '器材管理', 4, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材入库管理' AND ItemSection = '器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, '器材领料管理', '器材管理', 20, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材领料管理' AND ItemSection = '器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, '器材其他业务管理', '器材管理', 28, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材其他业务管理' AND ItemSection = '器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 6, 0, '器材库存管理', '器材管理', 36, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '器材库存管理' AND ItemSection = '器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 8, 0, '查询统计', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '查询统计' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '资料查询管理', '查询统计', 13, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '资料查询管理' AND ItemSection = '查询统计');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '统计报表管理', '查询统计', 5, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '统计报表管理' AND ItemSection = '查询统计');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 9, 0, '基本资料', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '基本资料' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, '用户类别管理', '基本资料', 33, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '用户类别管理' AND ItemSection = '基本资料');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, '收费标准管理', '基本资料', 50, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = '收费标准管理' AND ItemSection = '基本资料');
