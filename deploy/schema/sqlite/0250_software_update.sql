-- Upgrade records: imported upgrade files ("版本定义", with the file in UdBlod), the marker of
-- the newest import ("最新版本") and the workstations that applied it ("更新用户").
CREATE TABLE IF NOT EXISTS Zq_Sys_UpDate (
    ZqUpDateId INTEGER NOT NULL PRIMARY KEY,
    UdType VARCHAR(20) COLLATE NOCASE,
    UdItem VARCHAR(20) COLLATE NOCASE,
    UdItemValue VARCHAR(200) COLLATE NOCASE,
    UdDateTime DATETIME,
    UdBlod BLOB
);
CREATE INDEX IF NOT EXISTS IX_Zq_Sys_UpDate_UdItem ON Zq_Sys_UpDate (UdItem, UdItemValue);
