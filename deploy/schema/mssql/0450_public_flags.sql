-- Public flags and parameters: one named value per group (Fz_Flag) and flag (PuFlag), the same
-- for every workstation. A flag read before it exists is created with its default.
IF OBJECT_ID(N'Zq_Db_PuFlag', N'U') IS NULL
CREATE TABLE Zq_Db_PuFlag (
    Sys_PuFlag_Id INT NOT NULL PRIMARY KEY,
    PuFlag NVARCHAR(50),
    PuValue NVARCHAR(50),
    Sm_PuFlag NVARCHAR(200),
    CanEdit INT,
    Fz_Flag NVARCHAR(20)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Zq_Db_PuFlag_Flag' AND object_id = OBJECT_ID(N'Zq_Db_PuFlag'))
CREATE INDEX IX_Zq_Db_PuFlag_Flag ON Zq_Db_PuFlag (Fz_Flag, PuFlag);
GO
INSERT INTO Zq_Db_PuFlag (Sys_PuFlag_Id, PuFlag, PuValue, Sm_PuFlag, CanEdit, Fz_Flag)
SELECT (SELECT COALESCE(MAX(Sys_PuFlag_Id), 0) + 1 FROM Zq_Db_PuFlag), N'程序自动挂起时间(分钟)', N'30',
       N'无键盘和鼠标操作多少分钟后锁定程序，0 为不自动锁定', 1, N'参数设置内容'
WHERE NOT EXISTS (SELECT 1 FROM Zq_Db_PuFlag WHERE Fz_Flag = N'参数设置内容' AND PuFlag = N'程序自动挂起时间(分钟)');
GO
