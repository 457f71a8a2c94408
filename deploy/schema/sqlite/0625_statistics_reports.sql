-- The statistics groups and reports installed with the system (ItemType 1): the report tree
-- ZqTjbb/TjTv_ZQ.tv is written from them, and each report's name keys its statements in
-- ZqTjbb/TJBB.ini and its template ZqTjbb/<name>.fr3. Each row is added only when missing.
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) FROM Zq_Sys_Parameter) + v.column1, v.column2, 1, v.column3, v.column4, NULL, 1
FROM (VALUES
    (1, 1, '收费统计', NULL),
    (2, 1, '收费收入统计', '收费统计'),
    (3, 2, '维护费到期用户', '收费统计'),
    (4, 2, '用户统计', NULL),
    (5, 1, '月度报装统计', '用户统计'),
    (6, 2, '用户状态类别统计', '用户统计'),
    (7, 3, '施工统计', NULL),
    (8, 1, '施工单状态统计', '施工统计')
) v
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter p WHERE p.ItemType = 1 AND p.ItemName = v.column3
    AND (p.ItemSection = v.column4 OR (p.ItemSection IS NULL AND v.column4 IS NULL)));
