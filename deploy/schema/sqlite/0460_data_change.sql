-- Corrections made with the data-change tool: one row per changed item of a record, written in
-- the transaction of the change.
CREATE TABLE IF NOT EXISTS Zq_Db_DataChange (
    DataChangeID INTEGER NOT NULL PRIMARY KEY,
    ObjType VARCHAR(50) COLLATE NOCASE,
    ObjID INTEGER,
    BGXM VARCHAR(50) COLLATE NOCASE,
    NR_OLD TEXT,
    NR_NEW TEXT,
    JBR VARCHAR(30) COLLATE NOCASE,
    JB_DATE DATE,
    REMARK VARCHAR(250)
);
CREATE INDEX IF NOT EXISTS IX_Zq_Db_DataChange_Obj ON Zq_Db_DataChange (ObjType, ObjID);
