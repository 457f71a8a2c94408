-- The business log: notes kept against a business record (type and key of the record).
IF OBJECT_ID(N'Jb_YwLog', N'U') IS NULL
CREATE TABLE Jb_YwLog (
    YwLogId INT NOT NULL PRIMARY KEY,
    YwLogType NVARCHAR(50),
    YwLogType_Id INT,
    YwLogCaption NVARCHAR(100),
    Bz_YwLog NVARCHAR(MAX),
    Jbr_YwLog NVARCHAR(50),
    JbDate_YwLog DATE
);
GO
CREATE INDEX IX_Jb_YwLog_Type ON Jb_YwLog (YwLogType, YwLogType_Id);
GO
