-- Rows installed with the system: the software identity, the administrator's role and one
-- administrator. Each row is added only when missing.

INSERT INTO Zq_Sys_SoftAbout (SoftName, SoftVersion, SoftFlag, NowUserFlag, Zx_Flag)
SELECT '有线电视业务管理系统', '1.0', 'ZQ', 'ZQ', 0
WHERE NOT EXISTS (SELECT 1 FROM Zq_Sys_SoftAbout);

-- Role number 0: the administrator, who holds every right without rights rows.
INSERT INTO ZQS_APP_ROLE (ROLE_ID, SYS_FLAG, ROLE_NAME, REMARK)
SELECT 0, 'ZQ', '系统管理员', '拥有全部权限'
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_ROLE WHERE ROLE_ID = 0);

-- The administrator. '*unset*' is no hash and no stored form, so no password matches it;
-- the program replaces it by the hash of the AdminPassword deployment setting the first
-- time it reads the software row.
INSERT INTO ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS, ImeName, ImeFlag, MySkinId)
SELECT (SELECT COALESCE(MAX(SN_CZY), 0) + 1 FROM ZQ_SYS_CZY), 'ZQ', 'admin', '*unset*', 0, '', 0, 3
WHERE NOT EXISTS (SELECT 1 FROM ZQ_SYS_CZY WHERE ZQXTFLAG = 'ZQ' AND CZYCLASS = 0);
