-- Numbering rules of the other-business dialogs (sys/EntityParams.ini, key 编号标识): a
-- prefix, year, month, day and a three-digit serial restarting every day.
-- A rule is added only when its flag is missing.
INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 3, '优惠编号', '优惠申请的编号',
       'YH', '', '优惠编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '优惠编号');

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 3, '预收款编号', '预收款的收款编号',
       'YS', '', '预收款编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '预收款编号');

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 3, '特种费编号', '特种费的编号',
       'TZ', '', '特种费编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '特种费编号');

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 3, '巡检编号', '网络巡检的调查编号',
       'XC', '', '巡检编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '巡检编号');

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 7, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 3, '退款编号', '退款的编号',
       'TK', '', '退款编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '退款编号');
