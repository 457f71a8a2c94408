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
SELECT (SELECT COALESCE(MAX(pId), 0) FROM Zq_Sys_Parameter) + v.n, v.iXh, 0, v.ItemName, v.ItemSection, v.ItemValue, 1
FROM (VALUES
    (1, 1, N'用户业务', NULL, NULL),
    (2, 1, N'新报装用户', N'用户业务', 8),
    (3, 2, N'派工未验收资料', N'用户业务', 11),
    (4, 3, N'派工管理', N'用户业务', 3),
    (5, 4, N'施工待验收资料', N'用户业务', 15),
    (6, 5, N'用户档案管理', N'用户业务', 1),
    (7, 2, N'变更业务', NULL, NULL),
    (8, 1, N'报停管理', N'变更业务', 16),
    (9, 2, N'迁户管理', N'变更业务', 17),
    (10, 3, N'过户管理', N'变更业务', 25),
    (11, 4, N'增减终端', N'变更业务', 22),
    (12, 5, N'断线管理', N'变更业务', 30),
    (13, 6, N'消户管理', N'变更业务', 31),
    (14, 3, N'收费业务', NULL, NULL),
    (15, 1, N'今日收费资料', N'收费业务', 2),
    (16, 2, N'日结资料', N'收费业务', 10),
    (17, 3, N'发票管理', N'收费业务', 24),
    (18, 4, N'其他业务', NULL, NULL),
    (19, 1, N'优惠申请', N'其他业务', 26),
    (20, 2, N'预收款管理', N'其他业务', 18),
    (21, 3, N'特种费管理', N'其他业务', 34),
    (22, 4, N'网络巡检管理', N'其他业务', 38),
    (23, 5, N'退款管理', N'其他业务', 42),
    (24, 5, N'业务审批', NULL, NULL),
    (25, 1, N'优惠业务审批', N'业务审批', 7),
    (26, 2, N'特种费业务审批', N'业务审批', 23),
    (27, 3, N'器材采购审批', N'业务审批', 39),
    (28, 6, N'网络维护', NULL, NULL),
    (29, 1, N'网络线路管理', N'网络维护', 6),
    (30, 2, N'故障投诉管理', N'网络维护', 19),
    (31, 3, N'语音管理服务', N'网络维护', 14),
    (32, 7, N'器材管理', NULL, NULL),
    (33, 1, N'供应商管理', N'器材管理', 9),
    (34, 2, N'器材采购管理', N'器材管理', 12),
    (35, 3, N'器材入库管理', N'器材管理', 4),
    (36, 4, N'器材领料管理', N'器材管理', 20),
    (37, 5, N'器材其他业务管理', N'器材管理', 28),
    (38, 6, N'器材库存管理', N'器材管理', 36),
    (39, 8, N'查询统计', NULL, NULL),
    (40, 1, N'资料查询管理', N'查询统计', 13),
    (41, 2, N'统计报表管理', N'查询统计', 5),
    (42, 9, N'基本资料', NULL, NULL),
    (43, 1, N'用户类别管理', N'基本资料', 33),
    (44, 2, N'收费标准管理', N'基本资料', 50)
) AS v (n, iXh, ItemName, ItemSection, ItemValue)
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter p WHERE p.ItemType = 0 AND p.ItemName = v.ItemName
    AND (p.ItemSection = v.ItemSection OR (p.ItemSection IS NULL AND v.ItemSection IS NULL)));
