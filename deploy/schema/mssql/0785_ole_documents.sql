-- Documents with an attached file, kept byte for byte in OleBlob.
IF OBJECT_ID(N'Jb_OleData', N'U') IS NULL
CREATE TABLE Jb_OleData (
    Ole_Id INT NOT NULL PRIMARY KEY,
    OleName NVARCHAR(100),
    Ole_Type NVARCHAR(50),
    Jbr NVARCHAR(30),
    Jb_date DATE,
    OleSm NVARCHAR(250),
    Zx_Flag INT NOT NULL DEFAULT 0,
    Extension NVARCHAR(20),
    OleBlob VARBINARY(MAX)
);
GO
