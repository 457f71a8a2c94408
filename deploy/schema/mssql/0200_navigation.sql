-- Navigation groups and items (ItemType 0) and statistics groups and reports (ItemType 1),
-- maintained by the navigation-item editor; per-role navigation layouts. Keys come from the
-- key counters, never from the engine.
IF OBJECT_ID(N'Zq_Sys_Parameter', N'U') IS NULL
CREATE TABLE Zq_Sys_Parameter (
    pId INT NOT NULL PRIMARY KEY,
    iXh INT,
    ItemType INT NOT NULL DEFAULT 0,
    ItemName NVARCHAR(50),
    ItemSection NVARCHAR(50),
    ItemValue INT,
    UseFlag INT NOT NULL DEFAULT 1,
    HhbFlag INT NOT NULL DEFAULT 0,
    BzbFlag INT NOT NULL DEFAULT 0,
    JbbFlag INT NOT NULL DEFAULT 0
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Zq_Sys_Parameter_Section' AND object_id = OBJECT_ID(N'Zq_Sys_Parameter'))
CREATE INDEX IX_Zq_Sys_Parameter_Section ON Zq_Sys_Parameter (ItemType, ItemSection);

-- One row per item placed in a role's group; a group exists only through its items.
IF OBJECT_ID(N'Zq_Sys_Parameter_Role', N'U') IS NULL
CREATE TABLE Zq_Sys_Parameter_Role (
    prId INT NOT NULL PRIMARY KEY,
    prType INT NOT NULL DEFAULT 0,
    prXh INT,
    RoleId INT,
    ItemGroup NVARCHAR(50),
    sItem NVARCHAR(50)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Zq_Sys_Parameter_Role_RoleId' AND object_id = OBJECT_ID(N'Zq_Sys_Parameter_Role'))
CREATE INDEX IX_Zq_Sys_Parameter_Role_RoleId ON Zq_Sys_Parameter_Role (RoleId, prType);

-- The navigation of every business module installed with the system. An item's caption is
-- the module command its plug-in is handed; each row is added only when missing.
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'用户业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'用户业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'新报装用户', N'用户业务', 8, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'新报装用户' AND ItemSection = N'用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'派工未验收资料', N'用户业务', 11, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'派工未验收资料' AND ItemSection = N'用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'派工管理', N'用户业务', 3, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'派工管理' AND ItemSection = N'用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, N'施工待验收资料', N'用户业务', 15, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'施工待验收资料' AND ItemSection = N'用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, N'用户档案管理', N'用户业务', 1, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'用户档案管理' AND ItemSection = N'用户业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'变更业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'变更业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'报停管理', N'变更业务', 16, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'报停管理' AND ItemSection = N'变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'迁户管理', N'变更业务', 17, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'迁户管理' AND ItemSection = N'变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'过户管理', N'变更业务', 25, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'过户管理' AND ItemSection = N'变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, N'增减终端', N'变更业务', 22, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'增减终端' AND ItemSection = N'变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, N'断线管理', N'变更业务', 30, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'断线管理' AND ItemSection = N'变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 6, 0, N'消户管理', N'变更业务', 31, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'消户管理' AND ItemSection = N'变更业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'收费业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'收费业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'今日收费资料', N'收费业务', 2, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'今日收费资料' AND ItemSection = N'收费业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'日结资料', N'收费业务', 10, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'日结资料' AND ItemSection = N'收费业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'发票管理', N'收费业务', 24, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'发票管理' AND ItemSection = N'收费业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, N'其他业务', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'其他业务' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'优惠申请', N'其他业务', 26, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'优惠申请' AND ItemSection = N'其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'预收款管理', N'其他业务', 18, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'预收款管理' AND ItemSection = N'其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'特种费管理', N'其他业务', 34, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'特种费管理' AND ItemSection = N'其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, N'网络巡检管理', N'其他业务', 38, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'网络巡检管理' AND ItemSection = N'其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, N'退款管理', N'其他业务', 42, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'退款管理' AND ItemSection = N'其他业务');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, N'业务审批', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'业务审批' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'优惠业务审批', N'业务审批', 7, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'优惠业务审批' AND ItemSection = N'业务审批');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'特种费业务审批', N'业务审批', 23, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'特种费业务审批' AND ItemSection = N'业务审批');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'器材采购审批', N'业务审批', 39, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材采购审批' AND ItemSection = N'业务审批');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 6, 0, N'网络维护', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'网络维护' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'网络线路管理', N'网络维护', 6, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'网络线路管理' AND ItemSection = N'网络维护');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'故障投诉管理', N'网络维护', 19, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'故障投诉管理' AND ItemSection = N'网络维护');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'语音管理服务', N'网络维护', 14, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'语音管理服务' AND ItemSection = N'网络维护');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 7, 0, N'器材管理', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材管理' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'供应商管理', N'器材管理', 9, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'供应商管理' AND ItemSection = N'器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'器材采购管理', N'器材管理', 12, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材采购管理' AND ItemSection = N'器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 3, 0, N'器材入库管理', N'器材管理', 4, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材入库管理' AND ItemSection = N'器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 4, 0, N'器材领料管理', N'器材管理', 20, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材领料管理' AND ItemSection = N'器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 5, 0, N'器材其他业务管理', N'器材管理', 28, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材其他业务管理' AND ItemSection = N'器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 6, 0, N'器材库存管理', N'器材管理', 36, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'器材库存管理' AND ItemSection = N'器材管理');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 8, 0, N'查询统计', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'查询统计' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'资料查询管理', N'查询统计', 13, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'资料查询管理' AND ItemSection = N'查询统计');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'统计报表管理', N'查询统计', 5, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'统计报表管理' AND ItemSection = N'查询统计');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 9, 0, N'基本资料', NULL, NULL, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'基本资料' AND ItemSection IS NULL);
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 1, 0, N'用户类别管理', N'基本资料', 33, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'用户类别管理' AND ItemSection = N'基本资料');
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) + 1 FROM Zq_Sys_Parameter), 2, 0, N'收费标准管理', N'基本资料', 50, 1
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter WHERE ItemType = 0 AND ItemName = N'收费标准管理' AND ItemSection = N'基本资料');
