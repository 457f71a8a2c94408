-- Numbering rules of the other-business dialogs (sys/EntityParams.ini, key 编号标识): a
-- prefix, year, month, day and a three-digit serial restarting every day.
-- A rule is added only when its flag is missing.
INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 3,
       N'优惠编号', N'优惠申请的编号', N'YH', N'', N'优惠编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'优惠编号');
GO

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 3,
       N'预收款编号', N'预收款的收款编号', N'YS', N'', N'预收款编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'预收款编号');
GO

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 3,
       N'特种费编号', N'特种费的编号', N'TZ', N'', N'特种费编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'特种费编号');
GO

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 3,
       N'巡检编号', N'网络巡检的调查编号', N'XC', N'', N'巡检编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'巡检编号');
GO

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, CONVERT(VARCHAR(4), GETDATE(), 112),
       SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 5, 2), SUBSTRING(CONVERT(VARCHAR(8), GETDATE(), 112), 7, 2), 3,
       N'退款编号', N'退款的编号', N'TK', N'', N'退款编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = N'退款编号');
GO
