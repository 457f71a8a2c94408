-- Option lists of the combo boxes: one row per list (its name is the Hint of the combo boxes
-- and the section of Config/OptionList.ini) and its items in OptionItem_Order order. An item
-- name is unique within its list.
IF OBJECT_ID(N'ZQS_APP_OptionList', N'U') IS NULL
CREATE TABLE ZQS_APP_OptionList (
    OptionList_ID INT NOT NULL PRIMARY KEY,
    OptionList_Name NVARCHAR(50) NOT NULL,
    OptionList_Desc NVARCHAR(200),
    OptionList_Group NVARCHAR(50),
    OptionList_Level NVARCHAR(20)
);
GO
CREATE UNIQUE INDEX UX_ZQS_APP_OptionList_Name ON ZQS_APP_OptionList (OptionList_Name);
GO
IF OBJECT_ID(N'ZQS_APP_OptionItem', N'U') IS NULL
CREATE TABLE ZQS_APP_OptionItem (
    OptionItem_ID INT NOT NULL PRIMARY KEY,
    OptionList_ID INT NOT NULL,
    OptionItem_Name NVARCHAR(100) NOT NULL,
    OptionItem_Value NVARCHAR(200),
    OptionItem_Order INT NOT NULL DEFAULT 0
);
GO
CREATE UNIQUE INDEX UX_ZQS_APP_OptionItem_Name ON ZQS_APP_OptionItem (OptionList_ID, OptionItem_Name);
GO

-- The lists installed in Config/OptionList.ini, so that the option-list editor starts from them.
INSERT INTO ZQS_APP_OptionList (OptionList_ID, OptionList_Name, OptionList_Desc, OptionList_Group, OptionList_Level) VALUES
    (1, N'项目类别', N'收费项目的类别', N'收费标准', N'系统级'),
    (2, N'计价单位', N'收费标准的计价单位', N'收费标准', N'系统级'),
    (3, N'车型', N'收费项目', N'收费标准', N'系统级'),
    (4, N'计量单位', N'收费项目的计量单位', N'收费标准', N'系统级'),
    (5, N'验收人', N'施工验收人', N'施工管理', N'系统级'),
    (6, N'常用语类型', N'常用语的类别', N'系统设置', N'系统级'),
    (7, N'参数设置类型', N'公共项目标识的分组', N'系统设置', N'系统级'),
    (8, N'断线类型', N'断线的原因', N'变更业务', N'系统级'),
    (9, N'消户类型', N'消户的原因', N'变更业务', N'系统级');
GO
INSERT INTO ZQS_APP_OptionItem (OptionItem_ID, OptionList_ID, OptionItem_Name, OptionItem_Value, OptionItem_Order) VALUES
    (1, 1, N'安装费用', N'', 0),
    (2, 1, N'维护费用', N'', 1),
    (3, 1, N'手续费用', N'', 2),
    (4, 1, N'其他费用', N'', 3),
    (5, 2, N'户', N'', 0),
    (6, 2, N'年', N'', 1),
    (7, 2, N'月', N'', 2),
    (8, 2, N'次', N'', 3),
    (9, 2, N'个', N'', 4),
    (10, 3, N'初装费', N'', 0),
    (11, 3, N'材料费', N'', 1),
    (12, 3, N'维护费', N'', 2),
    (13, 3, N'迁户费', N'', 3),
    (14, 3, N'过户费', N'', 4),
    (15, 3, N'报停手续费', N'', 5),
    (16, 3, N'开通费', N'', 6),
    (17, 3, N'终端调整费', N'', 7),
    (18, 4, N'户', N'', 0),
    (19, 4, N'个', N'', 1),
    (20, 4, N'年', N'', 2),
    (21, 4, N'次', N'', 3),
    (22, 4, N'米', N'', 4),
    (23, 4, N'台', N'', 5),
    (24, 5, N'工程部验收员', N'', 0),
    (25, 5, N'技术部验收员', N'', 1),
    (26, 5, N'施工队长', N'', 2),
    (27, 6, N'用户登记说明用语', N'', 0),
    (28, 6, N'优惠说明用语', N'', 1),
    (29, 6, N'催办用语', N'', 2),
    (30, 6, N'施工催办用语', N'', 3),
    (31, 6, N'施工用语', N'', 4),
    (32, 6, N'派工说明', N'', 5),
    (33, 6, N'回单说明', N'', 6),
    (34, 6, N'验收用语', N'', 7),
    (35, 6, N'验收说明', N'', 8),
    (36, 6, N'审批用语', N'', 9),
    (37, 6, N'审批意见', N'', 10),
    (38, 6, N'打印发票备注用语', N'', 11),
    (39, 6, N'日结说明用语', N'', 12),
    (40, 6, N'报停说明用语', N'', 13),
    (41, 6, N'报停开通用语', N'', 14),
    (42, 6, N'迁户说明用语', N'', 15),
    (43, 6, N'过户说明用语', N'', 16),
    (44, 6, N'增减终端说明用语', N'', 17),
    (45, 6, N'断线说明用语', N'', 18),
    (46, 6, N'消户说明用语', N'', 19),
    (47, 6, N'特种费说明用语', N'', 20),
    (48, 6, N'预收款说明用语', N'', 21),
    (49, 6, N'退款说明用语', N'', 22),
    (50, 6, N'网络巡查说明用语', N'', 23),
    (51, 6, N'采购申请说明', N'', 24),
    (52, 6, N'查封附加说明', N'', 25),
    (53, 6, N'附加说明', N'', 26),
    (54, 6, N'信息内容', N'', 27),
    (55, 6, N'通知内容', N'', 28),
    (56, 6, N'新闻内容', N'', 29),
    (57, 7, N'参数设置内容', N'', 0),
    (58, 7, N'选项参数设置', N'', 1),
    (59, 7, N'帐套用户资料', N'', 2),
    (60, 8, N'欠费断线', N'', 0),
    (61, 8, N'用户申请断线', N'', 1),
    (62, 8, N'违章断线', N'', 2),
    (63, 9, N'用户申请消户', N'', 0),
    (64, 9, N'欠费消户', N'', 1);
GO
