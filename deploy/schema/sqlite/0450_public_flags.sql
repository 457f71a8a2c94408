-- Public flags and parameters: one named value per group (Fz_Flag) and flag (PuFlag), the same
-- for every workstation. A flag read before it exists is created with its default.
CREATE TABLE IF NOT EXISTS Zq_Db_PuFlag (
    Sys_PuFlag_Id INTEGER NOT NULL PRIMARY KEY,
    PuFlag VARCHAR(50) COLLATE NOCASE,
    PuValue VARCHAR(50),
    Sm_PuFlag VARCHAR(200),
    CanEdit INTEGER,
    Fz_Flag VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_Zq_Db_PuFlag_Flag ON Zq_Db_PuFlag (Fz_Flag, PuFlag);

-- Idle minutes before the screen lock.
INSERT INTO Zq_Db_PuFlag (Sys_PuFlag_Id, PuFlag, PuValue, Sm_PuFlag, CanEdit, Fz_Flag)
SELECT (SELECT COALESCE(MAX(Sys_PuFlag_Id), 0) + 1 FROM Zq_Db_PuFlag), '程序自动挂起时间(分钟)', '30',
       '无键盘和鼠标操作多少分钟后锁定程序，0 为不自动锁定', 1, '参数设置内容'
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_PuFlag WHERE Fz_Flag = '参数设置内容' AND PuFlag = '程序自动挂起时间(分钟)');
