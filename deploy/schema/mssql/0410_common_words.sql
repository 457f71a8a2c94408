-- The phrase table behind the phrase picker: phrases by category, in the order of
-- CommonWord_Order. A category is the Hint of the memos that offer it.
IF OBJECT_ID(N'ZQS_APP_CommonWord', N'U') IS NULL
CREATE TABLE ZQS_APP_CommonWord (
    CommonWord_ID INT NOT NULL PRIMARY KEY,
    CommonWord_Type NVARCHAR(50),
    CommonWord NVARCHAR(250),
    CommonWord_Order INT NOT NULL DEFAULT 1
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_ZQS_APP_CommonWord_Type' AND object_id = OBJECT_ID(N'ZQS_APP_CommonWord'))
CREATE INDEX IX_ZQS_APP_CommonWord_Type ON ZQS_APP_CommonWord (CommonWord_Type, CommonWord_Order);

-- Phrases installed with the system, one or more for every category the business dialogs
-- offer, so that each category shows in the phrase manager. A phrase is added only when its
-- category does not hold it yet; new keys follow the largest key present.
WITH v (n, CommonWord_Type, CommonWord, CommonWord_Order) AS (SELECT * FROM (VALUES
    (1, N'优惠说明用语', N'按优惠政策办理', 1),
    (2, N'优惠说明用语', N'低保户减免部分费用', 2),
    (3, N'信息内容', N'请各部门按时上报本月工作情况', 1),
    (4, N'催办用语', N'请尽快安排施工', 1),
    (5, N'催办用语', N'用户多次来电催促，请优先处理', 2),
    (6, N'回单说明', N'已按要求完成，用户签字确认', 1),
    (7, N'增减终端说明用语', N'用户申请增加终端', 1),
    (8, N'增减终端说明用语', N'用户申请减少终端', 2),
    (9, N'审批意见', N'同意', 1),
    (10, N'审批意见', N'不同意', 2),
    (11, N'审批用语', N'同意，请按规定办理', 1),
    (12, N'审批用语', N'材料不全，请补充后再报', 2),
    (13, N'打印发票备注用语', N'已收讫', 1),
    (14, N'报停开通用语', N'用户申请恢复收视', 1),
    (15, N'报停说明用语', N'用户外出，申请暂停收视', 1),
    (16, N'断线说明用语', N'欠费断线', 1),
    (17, N'断线说明用语', N'用户申请断线', 2),
    (18, N'日结说明用语', N'当日收费已核对无误', 1),
    (19, N'新闻内容', N'公司召开年度工作会议', 1),
    (20, N'施工催办用语', N'请施工队尽快完工', 1),
    (21, N'施工用语', N'按标准施工，注意安全', 1),
    (22, N'查封附加说明', N'违规私接，予以查封', 1),
    (23, N'派工说明', N'请按时到达用户处施工', 1),
    (24, N'消户说明用语', N'用户申请注销', 1),
    (25, N'特种费说明用语', N'按特种费标准收取', 1),
    (26, N'用户登记说明用语', N'新建小区用户报装', 1),
    (27, N'网络巡查说明用语', N'线路正常', 1),
    (28, N'网络巡查说明用语', N'发现线路老化，需要更换', 2),
    (29, N'迁户说明用语', N'用户搬迁，申请迁移', 1),
    (30, N'过户说明用语', N'房屋出售，变更户主', 1),
    (31, N'退款说明用语', N'多收费用退还用户', 1),
    (32, N'通知内容', N'请全体员工准时参加会议', 1),
    (33, N'采购申请说明', N'库存不足，申请采购', 1),
    (34, N'附加说明', N'无', 1),
    (35, N'预收款说明用语', N'用户预交收视维护费', 1),
    (36, N'验收用语', N'验收合格', 1),
    (37, N'验收用语', N'验收不合格，限期整改', 2),
    (38, N'验收说明', N'施工质量符合标准', 1)
) AS t (n, CommonWord_Type, CommonWord, CommonWord_Order))
INSERT INTO ZQS_APP_CommonWord (CommonWord_ID, CommonWord_Type, CommonWord, CommonWord_Order)
SELECT (SELECT COALESCE(MAX(CommonWord_ID), 0) FROM ZQS_APP_CommonWord) + v.n, v.CommonWord_Type, v.CommonWord, v.CommonWord_Order
FROM v WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_CommonWord c WHERE c.CommonWord_Type = v.CommonWord_Type AND c.CommonWord = v.CommonWord);
