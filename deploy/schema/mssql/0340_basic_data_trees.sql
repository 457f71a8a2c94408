-- Basic data: subscriber categories, business types, fee items and fee standards, the
-- node trees and the shared configuration-file store.

-- Subscriber categories. IS_USE 1 = in use.
IF OBJECT_ID(N'DEZU_JB_YHLBGL', N'U') IS NULL
CREATE TABLE DEZU_JB_YHLBGL (
    YHLBGL_ID INT NOT NULL PRIMARY KEY,
    YHLB NVARCHAR(20),
    REMARK NVARCHAR(250),
    IS_USE INT NOT NULL DEFAULT 1
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_DEZU_JB_YHLBGL_YHLB' AND object_id = OBJECT_ID(N'DEZU_JB_YHLBGL'))
CREATE UNIQUE INDEX UX_DEZU_JB_YHLBGL_YHLB ON DEZU_JB_YHLBGL (YHLB);
GO

-- Business types: the business words under which fees are collected.
IF OBJECT_ID(N'DEZU_JB_YWLBGL', N'U') IS NULL
CREATE TABLE DEZU_JB_YWLBGL (
    YWLBGL_ID INT NOT NULL PRIMARY KEY,
    YWLB NVARCHAR(20),
    REMARK NVARCHAR(250),
    USE_FLAG INT NOT NULL DEFAULT 1,
    IS_FYQFYHLB INT NOT NULL DEFAULT 1
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_DEZU_JB_YWLBGL_YWLB' AND object_id = OBJECT_ID(N'DEZU_JB_YWLBGL'))
CREATE UNIQUE INDEX UX_DEZU_JB_YWLBGL_YWLB ON DEZU_JB_YWLBGL (YWLB);
GO

-- Fee items with their general standard amount. XMMC is copied into the fee item's
-- 30-character name, JJDW into its 10-character unit.
IF OBJECT_ID(N'DEZU_JB_SFBZ', N'U') IS NULL
CREATE TABLE DEZU_JB_SFBZ (
    SFBZ_ID INT NOT NULL PRIMARY KEY,
    XMMC NVARCHAR(30),
    LB NVARCHAR(30),
    SFBZ DECIMAL(10,2),
    JJDW NVARCHAR(10),
    REMARK NVARCHAR(250),
    USE_FLAG INT NOT NULL DEFAULT 1,
    IS_QFYHLB INT NOT NULL DEFAULT 1,
    JS_FLAG INT NOT NULL DEFAULT 1
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_DEZU_JB_SFBZ_XMMC' AND object_id = OBJECT_ID(N'DEZU_JB_SFBZ'))
CREATE UNIQUE INDEX UX_DEZU_JB_SFBZ_XMMC ON DEZU_JB_SFBZ (XMMC);
GO

-- Fee standard of one item for one business type and one subscriber category. An item
-- is charged at most once per business and category.
IF OBJECT_ID(N'DEZU_JB_YWSFFZGL', N'U') IS NULL
CREATE TABLE DEZU_JB_YWSFFZGL (
    YWSFFZGL_ID INT NOT NULL PRIMARY KEY,
    SFBZID_FZ INT,
    YHLBID_FZ INT,
    YWLBID_FZ INT,
    CXJS_FLAG INT NOT NULL DEFAULT 0,
    NEWBZ DECIMAL(10,2),
    JSGS NVARCHAR(250)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_DEZU_JB_YWSFFZGL' AND object_id = OBJECT_ID(N'DEZU_JB_YWSFFZGL'))
CREATE UNIQUE INDEX UX_DEZU_JB_YWSFFZGL ON DEZU_JB_YWSFFZGL (YWLBID_FZ, YHLBID_FZ, SFBZID_FZ);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_JB_YWSFFZGL_SFBZ' AND object_id = OBJECT_ID(N'DEZU_JB_YWSFFZGL'))
CREATE INDEX IX_DEZU_JB_YWSFFZGL_SFBZ ON DEZU_JB_YWSFFZGL (SFBZID_FZ);
GO

-- Area hierarchy read by the area component. ParentId 0 = top level.
IF OBJECT_ID(N'Jb_AreaTree', N'U') IS NULL
CREATE TABLE Jb_AreaTree (
    meid INT NOT NULL PRIMARY KEY,
    ParentId INT NOT NULL DEFAULT 0,
    NoteName NVARCHAR(100)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Jb_AreaTree_ParentId' AND object_id = OBJECT_ID(N'Jb_AreaTree'))
CREATE INDEX IX_Jb_AreaTree_ParentId ON Jb_AreaTree (ParentId);
GO

-- Node trees, told apart by TreeFlag on their roots. ParentId 0 = root.
IF OBJECT_ID(N'Jb_Tree', N'U') IS NULL
CREATE TABLE Jb_Tree (
    MeId INT NOT NULL PRIMARY KEY,
    ParentId INT NOT NULL DEFAULT 0,
    NoteName NVARCHAR(100),
    sBz NVARCHAR(250),
    TreeFlag NVARCHAR(20)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Jb_Tree_ParentId' AND object_id = OBJECT_ID(N'Jb_Tree'))
CREATE INDEX IX_Jb_Tree_ParentId ON Jb_Tree (ParentId, TreeFlag);
GO

IF OBJECT_ID(N'DEZU_Jb_Tree', N'U') IS NULL
CREATE TABLE DEZU_Jb_Tree (
    MeId INT NOT NULL PRIMARY KEY,
    ParentId INT NOT NULL DEFAULT 0,
    NoteName NVARCHAR(100),
    sBz NVARCHAR(250),
    TreeFlag NVARCHAR(20)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_Jb_Tree_ParentId' AND object_id = OBJECT_ID(N'DEZU_Jb_Tree'))
CREATE INDEX IX_DEZU_Jb_Tree_ParentId ON DEZU_Jb_Tree (ParentId, TreeFlag);
GO

-- Configuration files shared by the workstations, one row per upper-case file name.
IF OBJECT_ID(N'JB_ConfigFile', N'U') IS NULL
CREATE TABLE JB_ConfigFile (
    ID INT NOT NULL PRIMARY KEY,
    FileName NVARCHAR(255),
    LastUpdate DATETIME,
    FileBlob VARBINARY(MAX)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'UX_JB_ConfigFile_FileName' AND object_id = OBJECT_ID(N'JB_ConfigFile'))
CREATE UNIQUE INDEX UX_JB_ConfigFile_FileName ON JB_ConfigFile (FileName);
GO
