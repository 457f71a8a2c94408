-- Code-numbering rules: one row per numbering flag (Bh_flag). strYear, strMonth and strDate
-- hold the period the serial counts in; the length of strYear (2 or 4) is the width of the
-- year in the code. Ls_num is the last serial issued and Now_num is kept equal to it.
CREATE TABLE IF NOT EXISTS Zq_Db_BhData (
    BhData_Id INTEGER NOT NULL PRIMARY KEY,
    Lx INTEGER NOT NULL DEFAULT 0,
    strYear VARCHAR(4),
    strMonth VARCHAR(2),
    strDate VARCHAR(2),
    BHLength INTEGER NOT NULL DEFAULT 0,
    Mc VARCHAR(50) COLLATE NOCASE,
    Mcsm VARCHAR(200),
    Qx VARCHAR(20),
    Hx VARCHAR(20),
    Bh_flag VARCHAR(50) COLLATE NOCASE,
    Ls_num INTEGER NOT NULL DEFAULT 0,
    Now_num INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_Zq_Db_BhData_Flag ON Zq_Db_BhData (Bh_flag);
