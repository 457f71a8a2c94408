-- Corrections made with the data-change tool: one row per changed item of a record, written in
-- the transaction of the change.
IF OBJECT_ID(N'Zq_Db_DataChange', N'U') IS NULL
CREATE TABLE Zq_Db_DataChange (
    DataChangeID INT NOT NULL PRIMARY KEY,
    ObjType NVARCHAR(50),
    ObjID INT,
    BGXM NVARCHAR(50),
    NR_OLD NVARCHAR(MAX),
    NR_NEW NVARCHAR(MAX),
    JBR NVARCHAR(30),
    JB_DATE DATE,
    REMARK NVARCHAR(250)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Zq_Db_DataChange_Obj' AND object_id = OBJECT_ID(N'Zq_Db_DataChange'))
CREATE INDEX IX_Zq_Db_DataChange_Obj ON Zq_Db_DataChange (ObjType, ObjID);
GO
