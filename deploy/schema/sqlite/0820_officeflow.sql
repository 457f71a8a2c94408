-- Office automation: the organisation chart (departments and employees, maintained outside this
-- system), recipients with their read marks, workflow processes, steps, handlers, seals,
-- templates, tasks with their to-do lists, and the information entries.

-- An operator's employee record (OFFICEFLOW_Employee.Employee_ID); 0 or empty = none.
ALTER TABLE ZQ_SYS_CZY ADD COLUMN DepartmentId_Czy INTEGER NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS OFFICEFLOW_Department (
    Department_Id INTEGER NOT NULL PRIMARY KEY,
    dName VARCHAR(100) COLLATE NOCASE,
    ParentId INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_OFFICEFLOW_Department_Parent ON OFFICEFLOW_Department (ParentId);

CREATE TABLE IF NOT EXISTS OFFICEFLOW_Employee (
    Employee_ID INTEGER NOT NULL PRIMARY KEY,
    eNAME VARCHAR(50) COLLATE NOCASE,
    DepartmentId_Employee INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_OFFICEFLOW_Employee_Dept ON OFFICEFLOW_Employee (DepartmentId_Employee);

-- Recipients of messages, notices and news: Read_Flag 0 unread, 1 read.
CREATE TABLE IF NOT EXISTS OA_SendToObjList (
    SendToObjList_Id INTEGER NOT NULL PRIMARY KEY,
    ObjType VARCHAR(20) COLLATE NOCASE,
    ObjId INTEGER,
    ReaderId INTEGER,
    Read_Flag INTEGER NOT NULL DEFAULT 0,
    ReadTime DATETIME
);
CREATE INDEX IF NOT EXISTS IX_OA_SendToObjList_Obj ON OA_SendToObjList (ObjType, ObjId);
CREATE INDEX IF NOT EXISTS IX_OA_SendToObjList_Reader ON OA_SendToObjList (ReaderId);

CREATE TABLE IF NOT EXISTS OA_WF_Process (
    Wf_Process_Id INTEGER NOT NULL PRIMARY KEY,
    pName VARCHAR(100) COLLATE NOCASE,
    pRemark TEXT,
    state INTEGER NOT NULL DEFAULT 0,
    TempFile_Id INTEGER NOT NULL DEFAULT 0
);

-- Steps of a process; Xh orders them (moves write half steps before renumbering).
CREATE TABLE IF NOT EXISTS OA_WF_Process_Actions (
    Process_Actions_Id INTEGER NOT NULL PRIMARY KEY,
    ProcessId INTEGER,
    Xh NUMERIC(10,1),
    aName VARCHAR(100) COLLATE NOCASE,
    OrAnd_Flag VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_OA_WF_Process_Actions_Process ON OA_WF_Process_Actions (ProcessId, Xh);

CREATE TABLE IF NOT EXISTS OA_WF_Process_Actions_Exr (
    Process_Actions_Exr_Id INTEGER NOT NULL PRIMARY KEY,
    ActionsId INTEGER,
    UserId INTEGER
);
CREATE INDEX IF NOT EXISTS IX_OA_WF_Process_Actions_Exr_Action ON OA_WF_Process_Actions_Exr (ActionsId);

CREATE TABLE IF NOT EXISTS Officeflow_Seal (
    App_SealId INTEGER NOT NULL PRIMARY KEY,
    sType VARCHAR(50) COLLATE NOCASE,
    sName VARCHAR(100) COLLATE NOCASE,
    sRemark VARCHAR(250),
    sSeal BLOB
);

CREATE TABLE IF NOT EXISTS Officeflow_FileModel (
    App_FileModelId INTEGER NOT NULL PRIMARY KEY,
    sType VARCHAR(50) COLLATE NOCASE,
    sName VARCHAR(100) COLLATE NOCASE,
    sRemark VARCHAR(250),
    sFile BLOB
);

CREATE TABLE IF NOT EXISTS OA_WF_Task (
    Wf_Task_Id INTEGER NOT NULL PRIMARY KEY,
    tName VARCHAR(200) COLLATE NOCASE,
    Remark TEXT,
    ProcessId INTEGER,
    Sqr VARCHAR(50) COLLATE NOCASE,
    Sq_Date DATE,
    SendJbr_Id INTEGER,
    State INTEGER NOT NULL DEFAULT 0,
    tFile BLOB
);

-- Do_Flag: 0 waiting, 1 current, 2 done, -1 not needed.
CREATE TABLE IF NOT EXISTS OA_WF_Task_TodoList (
    Task_TodoList_Id INTEGER NOT NULL PRIMARY KEY,
    TaskId INTEGER,
    UserId INTEGER,
    ActionId INTEGER,
    DoAction VARCHAR(100) COLLATE NOCASE,
    Do_Flag INTEGER NOT NULL DEFAULT 0,
    DoYj TEXT
);
CREATE INDEX IF NOT EXISTS IX_OA_WF_Task_TodoList_Task ON OA_WF_Task_TodoList (TaskId, ActionId);
CREATE INDEX IF NOT EXISTS IX_OA_WF_Task_TodoList_User ON OA_WF_Task_TodoList (UserId, Do_Flag);

-- One row per handler of each step of the task's process.
CREATE VIEW IF NOT EXISTS V_OA_InitToDoList AS
SELECT t.Wf_Task_Id, e.UserId, a.Process_Actions_Id, a.aName, a.Xh AS xh
FROM OA_WF_Task t
JOIN OA_WF_Process_Actions a ON a.ProcessId = t.ProcessId
JOIN OA_WF_Process_Actions_Exr e ON e.ActionsId = a.Process_Actions_Id;

CREATE TABLE IF NOT EXISTS OA_NbSms (
    NbSms_Id INTEGER NOT NULL PRIMARY KEY,
    JsrInfo VARCHAR(250),
    sTitle VARCHAR(200) COLLATE NOCASE,
    sNr TEXT,
    State INTEGER NOT NULL DEFAULT 0,
    SendJbr_Id INTEGER,
    Send_Time DATETIME
);

CREATE TABLE IF NOT EXISTS OA_Notice (
    Notice_Id INTEGER NOT NULL PRIMARY KEY,
    JsrInfo VARCHAR(250),
    sTitle VARCHAR(200) COLLATE NOCASE,
    nType VARCHAR(50) COLLATE NOCASE,
    sNr TEXT,
    State INTEGER NOT NULL DEFAULT 0,
    SendJbr_Id INTEGER,
    Send_Time DATETIME
);

CREATE TABLE IF NOT EXISTS OA_News (
    News_Id INTEGER NOT NULL PRIMARY KEY,
    JsrInfo VARCHAR(250),
    sTitle VARCHAR(200) COLLATE NOCASE,
    nType VARCHAR(50) COLLATE NOCASE,
    nGjz VARCHAR(50) COLLATE NOCASE,
    sNr TEXT,
    ResultFlag INTEGER NOT NULL DEFAULT 0,
    State INTEGER NOT NULL DEFAULT 0,
    SendJbr_Id INTEGER,
    Send_Time DATETIME
);

CREATE TABLE IF NOT EXISTS OA_Scheme (
    Scheme_Id INTEGER NOT NULL PRIMARY KEY,
    sTitle VARCHAR(200) COLLATE NOCASE,
    sNr TEXT,
    Scheme_Date DATE,
    state INTEGER NOT NULL DEFAULT 0,
    SendJbr_Id INTEGER
);

CREATE TABLE IF NOT EXISTS OA_TxBook (
    TxBook_Id INTEGER NOT NULL PRIMARY KEY,
    sName VARCHAR(50) COLLATE NOCASE,
    tbType VARCHAR(50) COLLATE NOCASE,
    sRemark VARCHAR(250),
    Xb VARCHAR(10) COLLATE NOCASE,
    Zw VARCHAR(50) COLLATE NOCASE,
    Lxdh VARCHAR(50),
    Lxdz VARCHAR(200),
    EMail VARCHAR(100),
    Ssbm VARCHAR(100) COLLATE NOCASE,
    State INTEGER NOT NULL DEFAULT 0,
    SendJbr_Id INTEGER
);
