-- 维护费到期用户: the active subscribers in the order of their area and number, with the date
-- of the latest maintenance fee beside them, so the report reads them in its own order and
-- shows the first page without sorting every due subscriber first.
CREATE INDEX IF NOT EXISTS IX_DEZU_YW_YHGL_STATE_AREA_NO ON DEZU_YW_YHGL (STATE, QYID_YHGL, YH_NO, WHF_LAST_DATE);
