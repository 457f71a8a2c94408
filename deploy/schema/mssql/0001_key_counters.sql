-- Key counters: one row per counted key column, names stored upper-case.
IF OBJECT_ID('Zq_Db_TbIdData') IS NULL
CREATE TABLE Zq_Db_TbIdData (
    TbName VARCHAR(100) NOT NULL,
    IdName VARCHAR(100) NOT NULL,
    CurId INT NOT NULL DEFAULT 0,
    PRIMARY KEY (TbName, IdName)
)
GO

IF OBJECT_ID('ZQS_SYS_ID') IS NULL
CREATE TABLE ZQS_SYS_ID (
    IDName VARCHAR(100) NOT NULL,
    IDTable VARCHAR(100) NOT NULL,
    IDValue INT NOT NULL DEFAULT 0,
    PRIMARY KEY (IDTable, IDName)
)
GO
