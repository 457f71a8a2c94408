-- An invoice voided (YX_FLAG 0) stays with its number, which is never issued again; who voided
-- it and when are kept beside it.
ALTER TABLE DEZU_YW_FPGL ADD COLUMN ZF_JBR VARCHAR(30) COLLATE NOCASE;
ALTER TABLE DEZU_YW_FPGL ADD COLUMN ZF_DATE DATETIME;
