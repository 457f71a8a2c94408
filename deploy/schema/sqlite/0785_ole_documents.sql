-- Documents with an attached file, kept byte for byte in OleBlob.
CREATE TABLE IF NOT EXISTS Jb_OleData (
    Ole_Id INTEGER NOT NULL PRIMARY KEY,
    OleName VARCHAR(100) COLLATE NOCASE,
    Ole_Type VARCHAR(50) COLLATE NOCASE,
    Jbr VARCHAR(30) COLLATE NOCASE,
    Jb_date DATE,
    OleSm VARCHAR(250),
    Zx_Flag INTEGER NOT NULL DEFAULT 0,
    Extension VARCHAR(20) COLLATE NOCASE,
    OleBlob BLOB
);
