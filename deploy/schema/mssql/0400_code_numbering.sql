-- Code-numbering rules: one row per numbering flag (Bh_flag). strYear, strMonth and strDate
-- hold the period the serial counts in; the length of strYear (2 or 4) is the width of the
-- year in the code. Ls_num is the last serial issued and Now_num is kept equal to it.
IF OBJECT_ID(N'Zq_Db_BhData', N'U') IS NULL
CREATE TABLE Zq_Db_BhData (
    BhData_Id INT NOT NULL PRIMARY KEY,
    Lx INT NOT NULL DEFAULT 0,
    strYear NVARCHAR(4),
    strMonth NVARCHAR(2),
    strDate NVARCHAR(2),
    BHLength INT NOT NULL DEFAULT 0,
    Mc NVARCHAR(50),
    Mcsm NVARCHAR(200),
    Qx NVARCHAR(20),
    Hx NVARCHAR(20),
    Bh_flag NVARCHAR(50),
    Ls_num INT NOT NULL DEFAULT 0,
    Now_num INT NOT NULL DEFAULT 0
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Zq_Db_BhData_Flag' AND object_id = OBJECT_ID(N'Zq_Db_BhData'))
CREATE INDEX IX_Zq_Db_BhData_Flag ON Zq_Db_BhData (Bh_flag);
