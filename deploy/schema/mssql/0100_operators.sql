-- Operators, their granted rights, the rights catalogue, roles with their rights, the
-- operator log and the software identity. Keys come from the key counters, never from the
-- engine. ZQXTFLAG / SYS_FLAG hold the system flag (Zq_Sys_SoftAbout.SoftFlag) that scopes
-- operators, roles and rights.

-- Software identity; the row with Zx_Flag 0 is the one in use.
IF OBJECT_ID(N'Zq_Sys_SoftAbout', N'U') IS NULL
CREATE TABLE Zq_Sys_SoftAbout (
    SoftName NVARCHAR(100),
    SoftVersion NVARCHAR(50),
    SoftFlag NVARCHAR(20),
    NowUserFlag NVARCHAR(20),
    Zx_Flag INT NOT NULL DEFAULT 0
);

-- Operators. CZYCLASS is the role number (ZQS_APP_ROLE.ROLE_ID); 0 is the administrator,
-- who holds every right. CZYPASSWORD holds a salted hash (or, from earlier installations,
-- the cipher's stored form until the next login replaces it), so it is wide and compared
-- exactly.
IF OBJECT_ID(N'ZQ_SYS_CZY', N'U') IS NULL
CREATE TABLE ZQ_SYS_CZY (
    SN_CZY INT NOT NULL PRIMARY KEY,
    ZQXTFLAG NVARCHAR(20),
    CZYNAME NVARCHAR(50),
    CZYPASSWORD VARCHAR(200),
    CZYCLASS INT,
    ImeName NVARCHAR(30),
    ImeFlag INT NOT NULL DEFAULT 0,
    MySkinId INT
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_ZQ_SYS_CZY_NAME' AND object_id = OBJECT_ID(N'ZQ_SYS_CZY'))
CREATE INDEX IX_ZQ_SYS_CZY_NAME ON ZQ_SYS_CZY (ZQXTFLAG, CZYNAME);
-- A database of an earlier installation has a column too narrow for a hash.
IF COL_LENGTH(N'ZQ_SYS_CZY', N'CZYPASSWORD') < 200
ALTER TABLE ZQ_SYS_CZY ALTER COLUMN CZYPASSWORD VARCHAR(200) NULL;

-- Rights granted to an operator: SNCZY = ZQ_SYS_CZY.SN_CZY, SNQX = ZQ_SYS_QX.SN_QX.
IF OBJECT_ID(N'ZQ_SYS_CZYQXMX', N'U') IS NULL
CREATE TABLE ZQ_SYS_CZYQXMX (
    SN_CZYQXMX INT NOT NULL PRIMARY KEY,
    SNCZY INT,
    SNQX INT
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_ZQ_SYS_CZYQXMX_SNCZY' AND object_id = OBJECT_ID(N'ZQ_SYS_CZYQXMX'))
CREATE INDEX IX_ZQ_SYS_CZYQXMX_SNCZY ON ZQ_SYS_CZYQXMX (SNCZY);

-- The rights catalogue. QX_FLAG is the code callers ask for; QXCZ 1 means allowed; QxJb is
-- the level 0 to 4.
IF OBJECT_ID(N'ZQ_SYS_QX', N'U') IS NULL
CREATE TABLE ZQ_SYS_QX (
    SN_QX INT NOT NULL PRIMARY KEY,
    ZQXTFLAG NVARCHAR(20),
    QXTYPE NVARCHAR(50),
    QXMC NVARCHAR(100),
    GNMS NVARCHAR(250),
    QX_FLAG NVARCHAR(20),
    QXCZ INT NOT NULL DEFAULT 1,
    QxJb INT NOT NULL DEFAULT 1
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_ZQ_SYS_QX_FLAG' AND object_id = OBJECT_ID(N'ZQ_SYS_QX'))
CREATE INDEX IX_ZQ_SYS_QX_FLAG ON ZQ_SYS_QX (QX_FLAG);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_ZQ_SYS_QX_TYPE' AND object_id = OBJECT_ID(N'ZQ_SYS_QX'))
CREATE INDEX IX_ZQ_SYS_QX_TYPE ON ZQ_SYS_QX (ZQXTFLAG, QXTYPE);

-- Roles: templates of rights; an operator carries the number of his role.
IF OBJECT_ID(N'ZQS_APP_ROLE', N'U') IS NULL
CREATE TABLE ZQS_APP_ROLE (
    ROLE_ID INT NOT NULL PRIMARY KEY,
    SYS_FLAG NVARCHAR(20),
    ROLE_NAME NVARCHAR(50),
    REMARK NVARCHAR(250)
);

-- Rights of a role: ROLEID = ZQS_APP_ROLE.ROLE_ID, RIGHTID = ZQ_SYS_QX.SN_QX.
IF OBJECT_ID(N'ZQS_APP_ROLE_RIGHT', N'U') IS NULL
CREATE TABLE ZQS_APP_ROLE_RIGHT (
    ROLE_RIGHTID INT NOT NULL PRIMARY KEY,
    ROLEID INT,
    RIGHTID INT
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_ZQS_APP_ROLE_RIGHT_ROLEID' AND object_id = OBJECT_ID(N'ZQS_APP_ROLE_RIGHT'))
CREATE INDEX IX_ZQS_APP_ROLE_RIGHT_ROLEID ON ZQS_APP_ROLE_RIGHT (ROLEID);

-- The operator log: one row per login, exit and the like.
IF OBJECT_ID(N'Zq_Sys_Log', N'U') IS NULL
CREATE TABLE Zq_Sys_Log (
    Log_Id INT NOT NULL PRIMARY KEY,
    Lname NVARCHAR(50),
    Ldate DATE,
    Ltime DATETIME,
    Lsm NVARCHAR(250)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_Zq_Sys_Log_Ldate' AND object_id = OBJECT_ID(N'Zq_Sys_Log'))
CREATE INDEX IX_Zq_Sys_Log_Ldate ON Zq_Sys_Log (Ldate);
