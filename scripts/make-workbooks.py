#!/usr/bin/python3
"""Writes the sample workbooks delivered with the program and the workbooks the import tests
read, with tools other than the program's own readers (xlwt, openpyxl, Python's zipfile).

    scripts/make-workbooks.py            # both
Needs Debian's python3-xlwt and python3-openpyxl. The output is committed; run this again
only to change it.
"""
import datetime
import io
import os
import struct
import zipfile

import openpyxl
import xlwt
from openpyxl.utils.datetime import CALENDAR_MAC_1904
from xlwt import CompoundDoc

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "samples")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "workbooks")

# The first rows name the columns the delivered import mappings expect (the captions of
# cfg_import), so a workbook laid out like these needs no matching by hand.
GOODS_COLUMNS = ["商品编号", "商品名称", "商品类型", "条码", "规格型号", "品牌", "单位", "预售单价",
                 "进货单价", "库存数量", "产地", "保修期", "供应商", "备注"]
GOODS_ROWS = [
    ["000101", "双门冰箱", "冰箱", "6901234567890", "BCD-218", "海尔", "台", 2999, 2400, 5, "青岛", "三年",
     "青岛海尔商贸", ""],
    ["000102", "滚筒洗衣机", "洗衣机", "6901234567891", "XQG80", "美的", "台", 2599.5, 2080, 3, "佛山", "一年",
     "", "展示机"],
    ["", "壁挂空调", "空调", "", "KFR-35GW", "格力", "套", 3299, 2650, 8, "珠海", "六年", "珠海格力电器", ""],
    ["", "燃气热水器", "热水器", "", "JSQ24", "万和", "台", 1599, 1200, 2, "顺德", "两年", "", "编号空着，导入时自动编号"],
]
CLIENT_COLUMNS = ["单号", "顾客姓名", "固定电话", "移动电话", "家庭地址", "区域", "购买地点", "购买时间",
                  "服务类型", "销售人员", "发票号码", "派工要求", "顾客意见"]
CLIENT_ROWS = [
    ["", "张伟", "010-62345678", "13800138000", "海淀区学院路38号", "海淀区", "国美/中关村店",
     datetime.date(2024, 3, 8), "安装", "王芳", "FP20240308001", "上午送货", ""],
    ["", "李娜", "", "13912345678", "朝阳区望京西路9号", "朝阳区", "苏宁/望京店",
     datetime.date(2024, 3, 9), "送货", "刘强", "", "", "满意"],
    ["", "王磊", "010-87654321", "", "丰台区方庄路2号", "丰台区", "国美/方庄店",
     datetime.date(2024, 3, 10), "安装", "王芳", "FP20240310007", "需带支架", ""],
]


def xls_sheet(book, name, columns, rows):
    sheet = book.add_sheet(name)
    bold = xlwt.easyxf("font: bold on")
    dated = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    for c, title in enumerate(columns):
        sheet.write(0, c, title, bold)
        sheet.col(c).width = 256 * 14
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                sheet.write(r, c, value, dated)
            elif value != "":
                sheet.write(r, c, value)
    return sheet


def samples():
    os.makedirs(SAMPLES, exist_ok=True)
    book = xlwt.Workbook(encoding="utf-8")
    xls_sheet(book, "商品资料", GOODS_COLUMNS, GOODS_ROWS)
    book.save(os.path.join(SAMPLES, "sample1.xls"))
    book = xlwt.Workbook(encoding="utf-8")
    xls_sheet(book, "顾客资料", CLIENT_COLUMNS, CLIENT_ROWS)
    book.save(os.path.join(SAMPLES, "sample2.xls"))


# One set of values of every kind, written by each tool; the tests know what each cell reads as.
TYPED_COLUMNS = ["编号", "名称", "数量", "单价", "日期", "时间", "合格", "备注"]


def typed_xls(path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("商品")
    day = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    chinese_day = xlwt.easyxf(num_format_str='yyyy"年"m"月"d"日"')
    stamp = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    for c, title in enumerate(TYPED_COLUMNS):
        sheet.write(0, c, title)
    sheet.write(1, 0, "000001")
    sheet.write(1, 1, "海尔冰箱")
    sheet.write(1, 2, 3)
    sheet.write(1, 3, 2999.5)
    sheet.write(1, 4, datetime.date(2024, 5, 1), day)
    sheet.write(1, 5, datetime.datetime(2024, 5, 1, 13, 30, 5), stamp)
    sheet.write(1, 6, True)
    sheet.write(1, 7, "含,逗号")
    # row 2 stays empty
    sheet.write(3, 0, 13800138000)
    sheet.write(3, 1, "美的\n空调")
    sheet.write(3, 2, 0)
    sheet.write(3, 3, -1.25)
    sheet.write(3, 4, datetime.date(1999, 12, 31), chinese_day)
    sheet.write(3, 6, False)
    sheet.write_merge(4, 5, 1, 1, "合并")
    sheet.write(4, 0, "A5")
    sheet.write(5, 0, "A6")
    book.add_sheet("空表")
    third = book.add_sheet("第三页")
    third.write(0, 0, "只有标题")
    book.save(path)
    return book


def password_xls(path):
    """The typed workbook with a FILEPASS record, as Excel writes one for a password: the
    records after it would be encrypted."""
    book = xlwt.Workbook(encoding="utf-8")
    book.add_sheet("加密").write(0, 0, "secret")
    stream = book.get_biff_data()
    # The first record is the workbook's BOF: its length is in bytes 2-3.
    bof_end = 4 + struct.unpack("<H", stream[2:4])[0]
    # RC4 encryption header (version 1.1) with made-up salt and verifier.
    body = struct.pack("<HHH", 1, 1, 1) + bytes(range(16)) + bytes(16) + bytes(16)
    filepass = struct.pack("<HH", 0x002F, len(body)) + body
    stream = stream[:bof_end] + filepass + stream[bof_end:]
    # The BOUNDSHEET records hold absolute stream offsets of the sheets: move them along.
    out = bytearray(stream)
    pos = 0
    while pos + 4 <= len(out):
        rtype, size = struct.unpack("<HH", out[pos:pos + 4])
        if rtype == 0x0085:
            (offset,) = struct.unpack("<I", out[pos + 4:pos + 8])
            out[pos + 4:pos + 8] = struct.pack("<I", offset + len(filepass))
        pos += 4 + size
    CompoundDoc.XlsDoc().save(path, bytes(out))


def typed_xlsx(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "商品"
    sheet.append(TYPED_COLUMNS)
    sheet.append(["000001", "海尔冰箱", 3, 2999.5, datetime.date(2024, 5, 1),
                  datetime.datetime(2024, 5, 1, 13, 30, 5), True, "含,逗号"])
    sheet.append([])
    sheet.append([13800138000, "美的\n空调", 0, -1.25, datetime.date(1999, 12, 31), None, False, None])
    sheet["E2"].number_format = "yyyy-mm-dd"
    sheet["F2"].number_format = "yyyy-mm-dd hh:mm:ss"
    sheet["E4"].number_format = 'yyyy"年"m"月"d"日"'
    sheet["D2"].number_format = "#,##0.00"
    sheet["A5"] = "A5"
    sheet["A6"] = "A6"
    sheet["B5"] = "合并"
    sheet.merge_cells("B5:B6")
    sheet["H5"] = "横向合并"
    sheet.merge_cells("H5:I5")
    book.create_sheet("空表")
    book.create_sheet("第三页")["A1"] = "只有标题"
    book.save(path)

    mac = openpyxl.Workbook()
    mac.epoch = CALENDAR_MAC_1904
    ws = mac.active
    ws.title = "Mac"
    ws.append(["日期"])
    ws.append([datetime.date(2024, 5, 1)])
    ws["A2"].number_format = "yyyy-mm-dd"
    mac.save(os.path.join(FIXTURES, "mac1904.xlsx"))


def inline_xlsx(path):
    """A workbook written by hand the way other programs write theirs: inline and rich strings,
    formula text, errors, ISO dates, rows and cells without references, parts in other places."""
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/>'
        '</Relationships>',
        "book/_rels/main.xml.rels": '<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="s2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/sheets/second.xml"/>'
        '<Relationship Id="s1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/first.xml"/>'
        '<Relationship Id="st" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>'
        '</Relationships>',
        "book/main.xml": '<?xml version="1.0" encoding="UTF-8"?>'
        '<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<x:sheets><x:sheet name="第一" sheetId="7" r:id="s1"/><x:sheet name="Second" sheetId="3" r:id="s2"/></x:sheets>'
        '</x:workbook>',
        "book/strings.xml": '<?xml version="1.0" encoding="UTF-8"?>'
        '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">'
        '<si><t xml:space="preserve"> 名称 </t></si>'
        '<si><r><rPr><b/></rPr><t>东</t></r><r><t>芝</t></r><rPh sb="0" eb="1"><t>とう</t></rPh></si>'
        '</sst>',
        "book/sheets/first.xml": '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row><c t="inlineStr"><is><t>编号</t></is></c><c t="s"><v>0</v></c><c t="inlineStr"><is><t>公式</t></is></c>'
        '<c t="inlineStr"><is><t>错误</t></is></c><c t="inlineStr"><is><t>日期</t></is></c></row>'
        '<row><c t="inlineStr"><is><r><t>A</t></r><r><t>-17</t></r></is></c><c t="s"><v>1</v></c>'
        '<c t="str"><f>CONCAT("a","b")</f><v>ab</v></c><c t="e"><v>#N/A</v></c><c t="d"><v>2024-02-29T00:00:00</v></c></row>'
        '<row r="5"><c r="B5" t="inlineStr"><is><t>行_x000D_尾</t></is></c><c r="D5"><v>1.5E3</v></c></row>'
        '</sheetData></worksheet>',
        "book/sheets/second.xml": '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>',
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text.encode("utf-8"))


def csv_files():
    text = ('编号,名称,备注\r\n'
            '000001,"冰箱, 双门","他说""好"""\r\n'
            '\r\n'
            '000002,"洗衣\n机",\r\n'
            '000003,空调')
    with open(os.path.join(FIXTURES, "utf8-bom.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.encode("utf-8"))
    with open(os.path.join(FIXTURES, "gbk.csv"), "wb") as f:
        f.write(text.encode("gbk"))


def main():
    samples()
    os.makedirs(FIXTURES, exist_ok=True)
    typed_xls(os.path.join(FIXTURES, "xlwt-types.xls"))
    password_xls(os.path.join(FIXTURES, "xlwt-password.xls"))
    typed_xlsx(os.path.join(FIXTURES, "openpyxl-types.xlsx"))
    inline_xlsx(os.path.join(FIXTURES, "hand-inline.xlsx"))
    csv_files()


if __name__ == "__main__":
    main()
