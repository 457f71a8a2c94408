-- A right code occurs once per system flag: the login looks rights up by their code, so a
-- second row with the same code would grant or deny by chance. The column compares without
-- regard to case, and so does this index. Of rows saved twice before the rule the first
-- stays, and the grants of the others move to it.
UPDATE ZQ_SYS_CZYQXMX SET SNQX = (
    SELECT MIN(firstrow.SN_QX) FROM ZQ_SYS_QX AS firstrow, ZQ_SYS_QX AS granted
    WHERE granted.SN_QX = ZQ_SYS_CZYQXMX.SNQX
      AND firstrow.ZQXTFLAG = granted.ZQXTFLAG AND firstrow.QX_FLAG = granted.QX_FLAG)
WHERE SNQX IN (SELECT later.SN_QX FROM ZQ_SYS_QX AS later, ZQ_SYS_QX AS earlier
               WHERE earlier.ZQXTFLAG = later.ZQXTFLAG AND earlier.QX_FLAG = later.QX_FLAG
                 AND earlier.SN_QX < later.SN_QX);
UPDATE ZQS_APP_ROLE_RIGHT SET RIGHTID = (
    SELECT MIN(firstrow.SN_QX) FROM ZQ_SYS_QX AS firstrow, ZQ_SYS_QX AS granted
    WHERE granted.SN_QX = ZQS_APP_ROLE_RIGHT.RIGHTID
      AND firstrow.ZQXTFLAG = granted.ZQXTFLAG AND firstrow.QX_FLAG = granted.QX_FLAG)
WHERE RIGHTID IN (SELECT later.SN_QX FROM ZQ_SYS_QX AS later, ZQ_SYS_QX AS earlier
                  WHERE earlier.ZQXTFLAG = later.ZQXTFLAG AND earlier.QX_FLAG = later.QX_FLAG
                    AND earlier.SN_QX < later.SN_QX);
DELETE FROM ZQ_SYS_QX WHERE EXISTS (
    SELECT 1 FROM ZQ_SYS_QX AS earlier
    WHERE earlier.ZQXTFLAG = ZQ_SYS_QX.ZQXTFLAG AND earlier.QX_FLAG = ZQ_SYS_QX.QX_FLAG
      AND earlier.SN_QX < ZQ_SYS_QX.SN_QX);
CREATE UNIQUE INDEX IF NOT EXISTS UX_ZQ_SYS_QX_CODE ON ZQ_SYS_QX (ZQXTFLAG, QX_FLAG);
