-- Upgrade records: imported upgrade files ("版本定义", with the file in UdBlod), the marker of
-- the newest import ("最新版本") and the workstations that applied it ("更新用户").
CREATE TABLE Zq_Sys_UpDate (
    ZqUpDateId INT NOT NULL PRIMARY KEY,
    UdType NVARCHAR(20),
    UdItem NVARCHAR(20),
    UdItemValue NVARCHAR(200),
    UdDateTime DATETIME,
    UdBlod VARBINARY(MAX)
)
GO
CREATE INDEX IX_Zq_Sys_UpDate_UdItem ON Zq_Sys_UpDate (UdItem, UdItemValue)
GO
