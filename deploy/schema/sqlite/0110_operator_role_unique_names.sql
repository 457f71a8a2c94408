-- An operator name and a role name occur once per system flag; the columns compare without
-- regard to case, and so do these indexes.
CREATE UNIQUE INDEX IF NOT EXISTS UX_ZQ_SYS_CZY_NAME ON ZQ_SYS_CZY (ZQXTFLAG, CZYNAME);
CREATE UNIQUE INDEX IF NOT EXISTS UX_ZQS_APP_ROLE_NAME ON ZQS_APP_ROLE (SYS_FLAG, ROLE_NAME);
