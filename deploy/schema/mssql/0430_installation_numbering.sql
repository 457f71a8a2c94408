-- Numbering rules of the installation dialogs (sys/EntityParams.ini, key 编号标识): the
-- subscriber number (year and a six-digit serial that never restarts) and the construction
-- order number ("SG", year, month and a four-digit serial restarting every month).
-- A rule is added only when its flag is missing.
INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 3, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 6,
       N'用户编号', N'新报装和旧用户登记的用户编号', N'', N'', N'用户编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'用户编号');
GO

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 6, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 4,
       N'施工编号', N'施工申请单的编号', N'SG', N'', N'施工编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'施工编号');
GO
