-- Office automation: the organisation chart (departments and employees, maintained outside this
-- system), recipients with their read marks, workflow processes, steps, handlers, seals,
-- templates, tasks with their to-do lists, and the information entries.
-- An operator's employee record (OFFICEFLOW_Employee.Employee_ID); 0 or empty = none.
IF COL_LENGTH(N'ZQ_SYS_CZY', N'DepartmentId_Czy') IS NULL
ALTER TABLE ZQ_SYS_CZY ADD DepartmentId_Czy INT NOT NULL DEFAULT 0;
GO
IF OBJECT_ID(N'OFFICEFLOW_Department', N'U') IS NULL
CREATE TABLE OFFICEFLOW_Department (
    Department_Id INT NOT NULL PRIMARY KEY,
    dName NVARCHAR(100),
    ParentId INT NOT NULL DEFAULT 0
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OFFICEFLOW_Department_Parent' AND object_id = OBJECT_ID(N'OFFICEFLOW_Department'))
CREATE INDEX IX_OFFICEFLOW_Department_Parent ON OFFICEFLOW_Department (ParentId);
GO
IF OBJECT_ID(N'OFFICEFLOW_Employee', N'U') IS NULL
CREATE TABLE OFFICEFLOW_Employee (
    Employee_ID INT NOT NULL PRIMARY KEY,
    eNAME NVARCHAR(50),
    DepartmentId_Employee INT NOT NULL DEFAULT 0
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OFFICEFLOW_Employee_Dept' AND object_id = OBJECT_ID(N'OFFICEFLOW_Employee'))
CREATE INDEX IX_OFFICEFLOW_Employee_Dept ON OFFICEFLOW_Employee (DepartmentId_Employee);
GO
-- Recipients of messages, notices and news: Read_Flag 0 unread, 1 read.
IF OBJECT_ID(N'OA_SendToObjList', N'U') IS NULL
CREATE TABLE OA_SendToObjList (
    SendToObjList_Id INT NOT NULL PRIMARY KEY,
    ObjType NVARCHAR(20),
    ObjId INT,
    ReaderId INT,
    Read_Flag INT NOT NULL DEFAULT 0,
    ReadTime DATETIME
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OA_SendToObjList_Obj' AND object_id = OBJECT_ID(N'OA_SendToObjList'))
CREATE INDEX IX_OA_SendToObjList_Obj ON OA_SendToObjList (ObjType, ObjId);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OA_SendToObjList_Reader' AND object_id = OBJECT_ID(N'OA_SendToObjList'))
CREATE INDEX IX_OA_SendToObjList_Reader ON OA_SendToObjList (ReaderId);
GO
IF OBJECT_ID(N'OA_WF_Process', N'U') IS NULL
CREATE TABLE OA_WF_Process (
    Wf_Process_Id INT NOT NULL PRIMARY KEY,
    pName NVARCHAR(100),
    pRemark NVARCHAR(MAX),
    state INT NOT NULL DEFAULT 0,
    TempFile_Id INT NOT NULL DEFAULT 0
);
GO
-- Steps of a process; Xh orders them (moves write half steps before renumbering).
IF OBJECT_ID(N'OA_WF_Process_Actions', N'U') IS NULL
CREATE TABLE OA_WF_Process_Actions (
    Process_Actions_Id INT NOT NULL PRIMARY KEY,
    ProcessId INT,
    Xh NUMERIC(10,1),
    aName NVARCHAR(100),
    OrAnd_Flag NVARCHAR(4)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OA_WF_Process_Actions_Process' AND object_id = OBJECT_ID(N'OA_WF_Process_Actions'))
CREATE INDEX IX_OA_WF_Process_Actions_Process ON OA_WF_Process_Actions (ProcessId, Xh);
GO
IF OBJECT_ID(N'OA_WF_Process_Actions_Exr', N'U') IS NULL
CREATE TABLE OA_WF_Process_Actions_Exr (
    Process_Actions_Exr_Id INT NOT NULL PRIMARY KEY,
    ActionsId INT,
    UserId INT
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OA_WF_Process_Actions_Exr_Action' AND object_id = OBJECT_ID(N'OA_WF_Process_Actions_Exr'))
CREATE INDEX IX_OA_WF_Process_Actions_Exr_Action ON OA_WF_Process_Actions_Exr (ActionsId);
GO
IF OBJECT_ID(N'Officeflow_Seal', N'U') IS NULL
CREATE TABLE Officeflow_Seal (
    App_SealId INT NOT NULL PRIMARY KEY,
    sType NVARCHAR(50),
    sName NVARCHAR(100),
    sRemark NVARCHAR(250),
    sSeal VARBINARY(MAX)
);
GO
IF OBJECT_ID(N'Officeflow_FileModel', N'U') IS NULL
CREATE TABLE Officeflow_FileModel (
    App_FileModelId INT NOT NULL PRIMARY KEY,
    sType NVARCHAR(50),
    sName NVARCHAR(100),
    sRemark NVARCHAR(250),
    sFile VARBINARY(MAX)
);
GO
IF OBJECT_ID(N'OA_WF_Task', N'U') IS NULL
CREATE TABLE OA_WF_Task (
    Wf_Task_Id INT NOT NULL PRIMARY KEY,
    tName NVARCHAR(200),
    Remark NVARCHAR(MAX),
    ProcessId INT,
    Sqr NVARCHAR(50),
    Sq_Date DATE,
    SendJbr_Id INT,
    State INT NOT NULL DEFAULT 0,
    tFile VARBINARY(MAX)
);
GO
-- Do_Flag: 0 waiting, 1 current, 2 done, -1 not needed.
IF OBJECT_ID(N'OA_WF_Task_TodoList', N'U') IS NULL
CREATE TABLE OA_WF_Task_TodoList (
    Task_TodoList_Id INT NOT NULL PRIMARY KEY,
    TaskId INT,
    UserId INT,
    ActionId INT,
    DoAction NVARCHAR(100),
    Do_Flag INT NOT NULL DEFAULT 0,
    DoYj NVARCHAR(MAX)
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OA_WF_Task_TodoList_Task' AND object_id = OBJECT_ID(N'OA_WF_Task_TodoList'))
CREATE INDEX IX_OA_WF_Task_TodoList_Task ON OA_WF_Task_TodoList (TaskId, ActionId);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_OA_WF_Task_TodoList_User' AND object_id = OBJECT_ID(N'OA_WF_Task_TodoList'))
CREATE INDEX IX_OA_WF_Task_TodoList_User ON OA_WF_Task_TodoList (UserId, Do_Flag);
GO
-- One row per handler of each step of the task's process.
CREATE OR ALTER VIEW V_OA_InitToDoList AS
SELECT t.Wf_Task_Id, e.UserId, a.Process_Actions_Id, a.aName, a.Xh AS xh
FROM OA_WF_Task t
JOIN OA_WF_Process_Actions a ON a.ProcessId = t.ProcessId
JOIN OA_WF_Process_Actions_Exr e ON e.ActionsId = a.Process_Actions_Id;
GO
IF OBJECT_ID(N'OA_NbSms', N'U') IS NULL
CREATE TABLE OA_NbSms (
    NbSms_Id INT NOT NULL PRIMARY KEY,
    JsrInfo NVARCHAR(250),
    sTitle NVARCHAR(200),
    sNr NVARCHAR(MAX),
    State INT NOT NULL DEFAULT 0,
    SendJbr_Id INT,
    Send_Time DATETIME
);
GO
IF OBJECT_ID(N'OA_Notice', N'U') IS NULL
CREATE TABLE OA_Notice (
    Notice_Id INT NOT NULL PRIMARY KEY,
    JsrInfo NVARCHAR(250),
    sTitle NVARCHAR(200),
    nType NVARCHAR(50),
    sNr NVARCHAR(MAX),
    State INT NOT NULL DEFAULT 0,
    SendJbr_Id INT,
    Send_Time DATETIME
);
GO
IF OBJECT_ID(N'OA_News', N'U') IS NULL
CREATE TABLE OA_News (
    News_Id INT NOT NULL PRIMARY KEY,
    JsrInfo NVARCHAR(250),
    sTitle NVARCHAR(200),
    nType NVARCHAR(50),
    nGjz NVARCHAR(50),
    sNr NVARCHAR(MAX),
    ResultFlag INT NOT NULL DEFAULT 0,
    State INT NOT NULL DEFAULT 0,
    SendJbr_Id INT,
    Send_Time DATETIME
);
GO
IF OBJECT_ID(N'OA_Scheme', N'U') IS NULL
CREATE TABLE OA_Scheme (
    Scheme_Id INT NOT NULL PRIMARY KEY,
    sTitle NVARCHAR(200),
    sNr NVARCHAR(MAX),
    Scheme_Date DATE,
    state INT NOT NULL DEFAULT 0,
    SendJbr_Id INT
);
GO
IF OBJECT_ID(N'OA_TxBook', N'U') IS NULL
CREATE TABLE OA_TxBook (
    TxBook_Id INT NOT NULL PRIMARY KEY,
    sName NVARCHAR(50),
    tbType NVARCHAR(50),
    sRemark NVARCHAR(250),
    Xb NVARCHAR(10),
    Zw NVARCHAR(50),
    Lxdh NVARCHAR(50),
    Lxdz NVARCHAR(200),
    EMail NVARCHAR(100),
    Ssbm NVARCHAR(100),
    State INT NOT NULL DEFAULT 0,
    SendJbr_Id INT
);
GO
