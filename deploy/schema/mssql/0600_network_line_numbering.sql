-- The number of a network-line job: XL, yymmdd and a four-digit serial restarting every day.
INSERT INTO ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Valid,
       Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery,
       LastDate, ResetDate)
SELECT (SELECT COALESCE(MAX(Numbering_ID), 0) + 1 FROM ZQS_APP_Numbering), N'WLXL_CLBH', N'网络线路处理编号',
       N'网络线路派工单的处理编号', 1, N'XL', N'', N'yymmdd', 3, 0, 4, 1, CAST(GETDATE() AS DATE), CAST(GETDATE() AS DATE)
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_Numbering WHERE Numbering_Flag = N'WLXL_CLBH');
GO
