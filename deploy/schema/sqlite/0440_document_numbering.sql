-- Document-numbering rules: one row per Numbering_Flag. A number is prefix + the date in
-- DateFormatString + the serial (padded to NumberLength when Patchery is 1) + postfix.
-- Numbering_Cycle: 0 never restarts; 1, 2, 3 restart yearly, monthly, daily (with a date part)
-- and when the serial outgrows its width; 8 only when it outgrows its width.
CREATE TABLE IF NOT EXISTS ZQS_APP_Numbering (
    Numbering_ID INTEGER NOT NULL PRIMARY KEY,
    Numbering_Flag VARCHAR(50) NOT NULL COLLATE NOCASE,
    Numbering_Name VARCHAR(50) COLLATE NOCASE,
    Numbering_Desc VARCHAR(200),
    Numbering_Valid INTEGER NOT NULL DEFAULT 1,
    Numbering_Prefix VARCHAR(20),
    Numbering_Postfix VARCHAR(20),
    DateFormatString VARCHAR(20),
    Numbering_Cycle INTEGER NOT NULL DEFAULT 0,
    LastNumber INTEGER NOT NULL DEFAULT 0,
    NumberLength INTEGER NOT NULL DEFAULT 6,
    Patchery INTEGER NOT NULL DEFAULT 1,
    LastDate DATE,
    ResetDate DATE
);
-- A rule is found by its flag: two rules of one flag could never both be issued.
CREATE UNIQUE INDEX IF NOT EXISTS UX_ZQS_APP_Numbering_Flag ON ZQS_APP_Numbering (Numbering_Flag);

-- The stock-in and stock-out document numbers: prefix, yymmdd and a four-digit serial
-- restarting every day.
INSERT INTO ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Valid,
       Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery,
       LastDate, ResetDate)
SELECT (SELECT COALESCE(MAX(Numbering_ID), 0) + 1 FROM ZQS_APP_Numbering), 'IN_MAINNO', '入库单号', '器材入库单的编号', 1,
       'RK', '', 'yymmdd', 3, 0, 4, 1, date('now', 'localtime'), date('now', 'localtime')
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_Numbering WHERE Numbering_Flag = 'IN_MAINNO');

INSERT INTO ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Valid,
       Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery,
       LastDate, ResetDate)
SELECT (SELECT COALESCE(MAX(Numbering_ID), 0) + 1 FROM ZQS_APP_Numbering), 'OUT_MAINNO', '出库单号', '器材出库单的编号', 1,
       'CK', '', 'yymmdd', 3, 0, 4, 1, date('now', 'localtime'), date('now', 'localtime')
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_Numbering WHERE Numbering_Flag = 'OUT_MAINNO');
