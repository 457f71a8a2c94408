-- Events of the program's logging categories, one row per event.
IF OBJECT_ID(N'ZQS_APP_Log', N'U') IS NULL
CREATE TABLE ZQS_APP_Log (
    log_id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    log_level NVARCHAR(20),
    log_levelCode INT,
    log_msg NVARCHAR(MAX),
    log_starttime DATETIME,
    log_exception NVARCHAR(MAX),
    log_exceptionclass NVARCHAR(100)
);
GO
