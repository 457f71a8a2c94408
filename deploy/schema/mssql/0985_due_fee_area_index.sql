-- 维护费到期用户: the active subscribers in the order of their area and number, with the date
-- of the latest maintenance fee beside them, so the report reads them in its own order.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_DEZU_YW_YHGL_STATE_AREA_NO' AND object_id = OBJECT_ID(N'DEZU_YW_YHGL'))
CREATE INDEX IX_DEZU_YW_YHGL_STATE_AREA_NO ON DEZU_YW_YHGL (STATE, QYID_YHGL, YH_NO, WHF_LAST_DATE);
GO
