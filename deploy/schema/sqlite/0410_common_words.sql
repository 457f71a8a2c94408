-- The phrase table behind the phrase picker: phrases by category, in the order of
-- CommonWord_Order. A category is the Hint of the memos that offer it.
CREATE TABLE IF NOT EXISTS ZQS_APP_CommonWord (
    CommonWord_ID INTEGER NOT NULL PRIMARY KEY,
    CommonWord_Type VARCHAR(50) COLLATE NOCASE,
    CommonWord VARCHAR(250),
    CommonWord_Order INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS IX_ZQS_APP_CommonWord_Type ON ZQS_APP_CommonWord (CommonWord_Type, CommonWord_Order);

-- Phrases installed with the system, one or more for every category the business dialogs
-- offer, so that each category shows in the phrase manager. A phrase is added only when its
-- category does not hold it yet; new keys follow the largest key present.
INSERT INTO ZQS_APP_CommonWord (CommonWord_ID, CommonWord_Type, CommonWord, CommonWord_Order)
SELECT (SELECT COALESCE(MAX(CommonWord_ID), 0) FROM ZQS_APP_CommonWord) + v.column1, v.column2, v.column3, v.column4
FROM (VALUES
    (1, '优惠说明用语', '按优惠政策办理', 1),
    (2, '优惠说明用语', '低保户减免部分费用', 2),
    (3, '信息内容', '请各部门按时上报本月工作情况', 1),
    (4, '催办用语', '请尽快安排施工', 1),
    (5, '催办用语', '用户多次来电催促，请优先处理', 2),
    (6, '回单说明', '已按要求完成，用户签字确认', 1),
    (7, '增减终端说明用语', '用户申请增加终端', 1),
    (8, '增减终端说明用语', '用户申请减少终端', 2),
    (9, '审批意见', '同意', 1),
    (10, '审批意见', '不同意', 2),
    (11, '审批用语', '同意，请按规定办理', 1),
    (12, '审批用语', '材料不全，请补充后再报', 2),
    (13, '打印发票备注用语', '已收讫', 1),
    (14, '报停开通用语', '用户申请恢复收视', 1),
    (15, '报停说明用语', '用户外出，申请暂停收视', 1),
    (16, '断线说明用语', '欠费断线', 1),
    (17, '断线说明用语', '用户申请断线', 2),
    (18, '日结说明用语', '当日收费已核对无误', 1),
    (19, '新闻内容', '公司召开年度工作会议', 1),
    (20, '施工催办用语', '请施工队尽快完工', 1),
    (21, '施工用语', '按标准施工，注意安全', 1),
    (22, '查封附加说明', '违规私接，予以查封', 1),
    (23, '派工说明', '请按时到达用户处施工', 1),
    (24, '消户说明用语', '用户申请注销', 1),
    (25, '特种费说明用语', '按特种费标准收取', 1),
    (26, '用户登记说明用语', '新建小区用户报装', 1),
    (27, '网络巡查说明用语', '线路正常', 1),
    (28, '网络巡查说明用语', '发现线路老化，需要更换', 2),
    (29, '迁户说明用语', '用户搬迁，申请迁移', 1),
    (30, '过户说明用语', '房屋出售，变更户主', 1),
    (31, '退款说明用语', '多收费用退还用户', 1),
    (32, '通知内容', '请全体员工准时参加会议', 1),
    (33, '采购申请说明', '库存不足，申请采购', 1),
    (34, '附加说明', '无', 1),
    (35, '预收款说明用语', '用户预交收视维护费', 1),
    (36, '验收用语', '验收合格', 1),
    (37, '验收用语', '验收不合格，限期整改', 2),
    (38, '验收说明', '施工质量符合标准', 1)
) AS v
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_CommonWord c WHERE c.CommonWord_Type = v.column2 AND c.CommonWord = v.column3);
