-- Numbering rules of the installation dialogs (sys/EntityParams.ini, key 编号标识): the
-- subscriber number (year and a six-digit serial that never restarts) and the construction
-- order number ("SG", year, month and a four-digit serial restarting every month).
-- A rule is added only when its flag is missing.
INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 3, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 6, '用户编号', '新报装和旧用户登记的用户编号',
       '', '', '用户编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '用户编号');

INSERT INTO Zq_Db_BhData (BhData_Id, Lx, strYear, strMonth, strDate, BHLength, Mc, Mcsm, Qx, Hx, Bh_flag, Ls_num, Now_num)
SELECT (SELECT COALESCE(MAX(BhData_Id), 0) + 1 FROM Zq_Db_BhData), 6, strftime('%Y', 'now', 'localtime'),
       strftime('%m', 'now', 'localtime'), strftime('%d', 'now', 'localtime'), 4, '施工编号', '施工申请单的编号',
       'SG', '', '施工编号', 0, 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_BhData WHERE Bh_flag = '施工编号');
