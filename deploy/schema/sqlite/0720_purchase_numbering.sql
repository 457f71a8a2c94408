-- The number of a purchase application: CG, yymmdd and a four-digit serial restarting every day.
INSERT INTO ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Valid,
       Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery,
       LastDate, ResetDate)
SELECT (SELECT COALESCE(MAX(Numbering_ID), 0) + 1 FROM ZQS_APP_Numbering), 'CG_PLANBH', '采购申请编号',
       '器材采购申请的编号', 1, 'CG', '', 'yymmdd', 3, 0, 4, 1, date('now', 'localtime'), date('now', 'localtime')
WHERE NOT EXISTS (SELECT 1 FROM ZQS_APP_Numbering WHERE Numbering_Flag = 'CG_PLANBH');
