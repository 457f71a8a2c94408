# Writes import.xls, the workbook of the spreadsheet-import test.
# Made with Debian's python3-xlwt:  /usr/bin/python3 make_import_xls.py
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
dates = xlwt.easyxf(num_format_str="yyyy-mm-dd")

goods = book.add_sheet("器材资料")
headings = ["器材编号", "器材名称", "器材类别", "规格型号", "库存数量", "单价",
            "用途", "存放位置", "购置日期", "保修日期", "附加说明"]
rows = [
    ["QC001", "放大器", "设备", "AMP-860", 12, 350.5, "干线", "一号库",
     datetime.date(2024, 3, 5), datetime.date(2026, 3, 5), "含'引号"],
    ["QC002", "分支器", "器件", "FZ-4", "", "", "分配", "二号库", "", "2025-1-9", ""],
    [1003, "同轴电缆", "线材", "SYWV-75-5", "很多", 2.8, "入户", "", "", "", "$备注"],
]
for c, text in enumerate(headings):
    goods.write(0, c, text)
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row):
        if isinstance(value, datetime.date):
            goods.write(r, c, value, dates)
        else:
            goods.write(r, c, value)

# Lacks the column "联系电话": the import must refuse it before writing.
suppliers = book.add_sheet("供应商资料")
for c, text in enumerate(["供应商名称", "传真", "联系地址", "联系人"]):
    suppliers.write(0, c, text)
suppliers.write(1, 0, "广电器材公司")

# Holds one category twice: the second insert fails, so nothing of the sheet may stay.
categories = book.add_sheet("用户类别")
for r, row in enumerate([["用户类别", "备注"], ["商业用户", "新"], ["商业用户", "重复"]]):
    for c, value in enumerate(row):
        categories.write(r, c, value)

book.save("import.xls")
