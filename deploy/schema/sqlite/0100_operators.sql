-- Operators, their granted rights, the rights catalogue, roles with their rights, the
-- operator log and the software identity. Keys come from the key counters, never from the
-- engine. ZQXTFLAG / SYS_FLAG hold the system flag (Zq_Sys_SoftAbout.SoftFlag) that scopes
-- operators, roles and rights.

-- Software identity; the row with Zx_Flag 0 is the one in use.
CREATE TABLE IF NOT EXISTS Zq_Sys_SoftAbout (
    SoftName VARCHAR(100) COLLATE NOCASE,
    SoftVersion VARCHAR(50),
    SoftFlag VARCHAR(20) COLLATE NOCASE,
    NowUserFlag VARCHAR(20) COLLATE NOCASE,
    Zx_Flag INTEGER NOT NULL DEFAULT 0
);

-- Operators. CZYCLASS is the role number (ZQS_APP_ROLE.ROLE_ID); 0 is the administrator,
-- who holds every right. CZYPASSWORD holds a salted hash (or, from earlier installations,
-- the cipher's stored form until the next login replaces it), so it is wide and compared
-- exactly.
CREATE TABLE IF NOT EXISTS ZQ_SYS_CZY (
    SN_CZY INTEGER NOT NULL PRIMARY KEY,
    ZQXTFLAG VARCHAR(20) COLLATE NOCASE,
    CZYNAME VARCHAR(50) COLLATE NOCASE,
    CZYPASSWORD VARCHAR(200),
    CZYCLASS INTEGER,
    ImeName VARCHAR(30),
    ImeFlag INTEGER NOT NULL DEFAULT 0,
    MySkinId INTEGER
);
CREATE INDEX IF NOT EXISTS IX_ZQ_SYS_CZY_NAME ON ZQ_SYS_CZY (ZQXTFLAG, CZYNAME);

-- Rights granted to an operator: SNCZY = ZQ_SYS_CZY.SN_CZY, SNQX = ZQ_SYS_QX.SN_QX.
CREATE TABLE IF NOT EXISTS ZQ_SYS_CZYQXMX (
    SN_CZYQXMX INTEGER NOT NULL PRIMARY KEY,
    SNCZY INTEGER,
    SNQX INTEGER
);
CREATE INDEX IF NOT EXISTS IX_ZQ_SYS_CZYQXMX_SNCZY ON ZQ_SYS_CZYQXMX (SNCZY);

-- The rights catalogue. QX_FLAG is the code callers ask for; QXCZ 1 means allowed; QxJb is
-- the level 0 to 4.
CREATE TABLE IF NOT EXISTS ZQ_SYS_QX (
    SN_QX INTEGER NOT NULL PRIMARY KEY,
    ZQXTFLAG VARCHAR(20) COLLATE NOCASE,
    QXTYPE VARCHAR(50) COLLATE NOCASE,
    QXMC VARCHAR(100) COLLATE NOCASE,
    GNMS VARCHAR(250),
    QX_FLAG VARCHAR(20) COLLATE NOCASE,
    QXCZ INTEGER NOT NULL DEFAULT 1,
    QxJb INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS IX_ZQ_SYS_QX_FLAG ON ZQ_SYS_QX (QX_FLAG);
CREATE INDEX IF NOT EXISTS IX_ZQ_SYS_QX_TYPE ON ZQ_SYS_QX (ZQXTFLAG, QXTYPE);

-- Roles: templates of rights; an operator carries the number of his role.
CREATE TABLE IF NOT EXISTS ZQS_APP_ROLE (
    ROLE_ID INTEGER NOT NULL PRIMARY KEY,
    SYS_FLAG VARCHAR(20) COLLATE NOCASE,
    ROLE_NAME VARCHAR(50) COLLATE NOCASE,
    REMARK VARCHAR(250)
);

-- Rights of a role: ROLEID = ZQS_APP_ROLE.ROLE_ID, RIGHTID = ZQ_SYS_QX.SN_QX.
CREATE TABLE IF NOT EXISTS ZQS_APP_ROLE_RIGHT (
    ROLE_RIGHTID INTEGER NOT NULL PRIMARY KEY,
    ROLEID INTEGER,
    RIGHTID INTEGER
);
CREATE INDEX IF NOT EXISTS IX_ZQS_APP_ROLE_RIGHT_ROLEID ON ZQS_APP_ROLE_RIGHT (ROLEID);

-- The operator log: one row per login, exit and the like.
CREATE TABLE IF NOT EXISTS Zq_Sys_Log (
    Log_Id INTEGER NOT NULL PRIMARY KEY,
    Lname VARCHAR(50) COLLATE NOCASE,
    Ldate DATE,
    Ltime DATETIME,
    Lsm VARCHAR(250)
);
CREATE INDEX IF NOT EXISTS IX_Zq_Sys_Log_Ldate ON Zq_Sys_Log (Ldate);
