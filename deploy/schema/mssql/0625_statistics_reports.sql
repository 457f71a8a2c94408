-- The statistics groups and reports installed with the system (ItemType 1): the report tree
-- ZqTjbb/TjTv_ZQ.tv is written from them, and each report's name keys its statements in
-- ZqTjbb/TJBB.ini and its template ZqTjbb/<name>.fr3. Each row is added only when missing.
INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, UseFlag)
SELECT (SELECT COALESCE(MAX(pId), 0) FROM Zq_Sys_Parameter) + v.n, v.iXh, 1, v.ItemName, v.ItemSection, NULL, 1
FROM (VALUES
    (1, 1, N'收费统计', NULL),
    (2, 1, N'收费收入统计', N'收费统计'),
    (3, 2, N'维护费到期用户', N'收费统计'),
    (4, 2, N'用户统计', NULL),
    (5, 1, N'月度报装统计', N'用户统计'),
    (6, 2, N'用户状态类别统计', N'用户统计'),
    (7, 3, N'施工统计', NULL),
    (8, 1, N'施工单状态统计', N'施工统计')
) AS v (n, iXh, ItemName, ItemSection)
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_Parameter p WHERE p.ItemType = 1 AND p.ItemName = v.ItemName
    AND (p.ItemSection = v.ItemSection OR (p.ItemSection IS NULL AND v.ItemSection IS NULL)));
