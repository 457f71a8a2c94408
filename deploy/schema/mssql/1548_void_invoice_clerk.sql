-- An invoice voided (YX_FLAG 0) stays with its number, which is never issued again; who voided
-- it and when are kept beside it.
IF COL_LENGTH(N'DEZU_YW_FPGL', N'ZF_JBR') IS NULL
ALTER TABLE DEZU_YW_FPGL ADD ZF_JBR NVARCHAR(30);
GO
IF COL_LENGTH(N'DEZU_YW_FPGL', N'ZF_DATE') IS NULL
ALTER TABLE DEZU_YW_FPGL ADD ZF_DATE DATETIME;
GO
