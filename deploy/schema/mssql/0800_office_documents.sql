-- Office documents and their templates; each row carries its file whole in a blob column.
IF OBJECT_ID(N'Zq_Jb_OfficePara', N'U') IS NULL
CREATE TABLE Zq_Jb_OfficePara (
    OfficeParaId INT NOT NULL PRIMARY KEY,
    opName NVARCHAR(100),
    opType NVARCHAR(50),
    opRemark NVARCHAR(250),
    op_Jbr NVARCHAR(30),
    opData VARBINARY(MAX),
    ParaI1 INT NOT NULL DEFAULT 0,
    ParaI2 INT NOT NULL DEFAULT 0,
    ParaI3 INT NOT NULL DEFAULT 0,
    ParaI4 INT NOT NULL DEFAULT 0,
    ParaI5 INT NOT NULL DEFAULT 0,
    ParaI6 INT NOT NULL DEFAULT 0,
    ParaI7 INT NOT NULL DEFAULT 0
);
GO
IF OBJECT_ID(N'Zq_Jb_OfficeFile', N'U') IS NULL
CREATE TABLE Zq_Jb_OfficeFile (
    OfficeFileId INT NOT NULL PRIMARY KEY,
    oFName NVARCHAR(100),
    oFType NVARCHAR(100),
    ofTypeId INT,
    ofRemark NVARCHAR(250),
    Create_Jbr NVARCHAR(30),
    Create_Date DATE,
    ofData VARBINARY(MAX),
    Edit_Flag INT NOT NULL DEFAULT 0
);
GO
