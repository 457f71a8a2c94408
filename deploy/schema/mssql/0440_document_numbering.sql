-- Document-numbering rules: one row per Numbering_Flag. A number is prefix + the date in
-- DateFormatString + the serial (padded to NumberLength when Patchery is 1) + postfix.
-- Numbering_Cycle: 0 never restarts; 1, 2, 3 restart yearly, monthly, daily (with a date part)
-- and when the serial outgrows its width; 8 only when it outgrows its width.
IF OBJECT_ID(N'ZQS_APP_Numbering', N'U') IS NULL
CREATE TABLE ZQS_APP_Numbering (
    Numbering_ID INT NOT NULL PRIMARY KEY,
    Numbering_Flag NVARCHAR(50) NOT NULL,
    Numbering_Name NVARCHAR(50),
    Numbering_Desc NVARCHAR(200),
    Numbering_Valid INT NOT NULL DEFAULT 1,
    Numbering_Prefix NVARCHAR(20),
    Numbering_Postfix NVARCHAR(20),
    DateFormatString NVARCHAR(20),
    Numbering_Cycle INT NOT NULL DEFAULT 0,
    LastNumber INT NOT NULL DEFAULT 0,
    NumberLength INT NOT NULL DEFAULT 6,
    Patchery INT NOT NULL DEFAULT 1,
    LastDate DATE,
    ResetDate DATE
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_ZQS_APP_Numbering_Flag' AND object_id = OBJECT_ID(N'ZQS_APP_Numbering'))
CREATE UNIQUE INDEX UX_ZQS_APP_Numbering_Flag ON ZQS_APP_Numbering (Numbering_Flag);
GO
INSERT INTO ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Valid,
       Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery,
       LastDate, ResetDate)
SELECT (SELECT COALESCE(MAX(Numbering_ID), 0) + 1 FROM ZQS_APP_Numbering), N'IN_MAINNO', N'入库单号', N'器材入库单的编号', 1,
       N'RK', N'', N'yymmdd', 3, 0, 4, 1, CAST(GETDATE() AS DATE), CAST(GETDATE() AS DATE)
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_Numbering WHERE Numbering_Flag = N'IN_MAINNO');
GO
INSERT INTO ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Valid,
       Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery,
       LastDate, ResetDate)
SELECT (SELECT COALESCE(MAX(Numbering_ID), 0) + 1 FROM ZQS_APP_Numbering), N'OUT_MAINNO', N'出库单号', N'器材出库单的编号', 1,
       N'CK', N'', N'yymmdd', 3, 0, 4, 1, CAST(GETDATE() AS DATE), CAST(GETDATE() AS DATE)
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_Numbering WHERE Numbering_Flag = N'OUT_MAINNO');
GO
