-- The business log: notes kept against a business record (type and key of the record).
CREATE TABLE IF NOT EXISTS Jb_YwLog (
    YwLogId INTEGER NOT NULL PRIMARY KEY,
    YwLogType VARCHAR(50) COLLATE NOCASE,
    YwLogType_Id INTEGER,
    YwLogCaption VARCHAR(100),
    Bz_YwLog TEXT,
    Jbr_YwLog VARCHAR(50) COLLATE NOCASE,
    JbDate_YwLog DATE
);
CREATE INDEX IF NOT EXISTS IX_Jb_YwLog_Type ON Jb_YwLog (YwLogType, YwLogType_Id);
