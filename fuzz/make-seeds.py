#!/usr/bin/env python3
"""Writes the hand-made seeds of fuzz/corpus/ (text formats, dBASE, a minimal .xlsx) with the
Python standard library alone, independently of the program's own writers. Run from fuzz/."""
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


# Text markup: alignment digits, style headers, field references, serial codes.
put("text_markup", "plain", "0{&NanumGothic,10,0000,0}홍길동 귀하")
put("text_markup", "styles",
    "2{&NanumGothic,12,1000,255}서울{&Arial,8.5,0110,16711680} Seoul\r\n"
    "1{&NanumMyeongjo,20,0001,0}끝")
put("text_markup", "fields", "0{&NanumGothic,10,0000,0}{#이름} 님 ({#우편번호})\r\n0{#주소}")
put("text_markup", "serial", "0{&NanumGothic,10,0000,0}No. {$00001+1}")
put("text_markup", "open", "0{&NanumGothic,10{#이름{$")

# Delimited text: the first byte chooses the format (low bits: 0 tab, 1 comma, 2 ";";
# 0x10: first row holds names).
rows = "이름\t주소\t우편번호\n홍길동\t서울 종로구\t03154\n김철수\t\"부산,\n해운대\"\t48094\n"
put("delimited_text", "tab-utf8", b"\x10" + rows.encode("utf-8"))
put("delimited_text", "tab-utf8-bom", b"\x10" + b"\xef\xbb\xbf" + rows.encode("utf-8"))
put("delimited_text", "tab-utf16le", b"\x10" + b"\xff\xfe" + rows.encode("utf-16-le"))
put("delimited_text", "tab-utf16be", b"\x00" + b"\xfe\xff" + rows.encode("utf-16-be"))
put("delimited_text", "comma-cp949",
    b"\x11" + rows.replace("\t", ",").replace("\"부산,", "\"부산;").encode("cp949"))
put("delimited_text", "user-semicolon", b"\x02" + "a;\"b\"\"c\";;d\r\n1;2\r\n".encode("utf-8"))

# Postal tables: the table's own layout (Zip0..Zip5) and the published one (8 fields).
own = "03154\t서울\t종로구\t세종로\t\t1∼6\n48094\t부산\t해운대구\t우동\t\t\n"
published = ("ZIPCODE,SIDO,GUGUN,DONG,RI,BLDG,BUNJI,SEQ\n"
             "110-040,서울,종로구,세종로,,,(1∼6동),1\n612-020,부산,해운대구,우동,,,62-(1∼3),2\n")
put("postal_table", "own-utf8.txt", own)
put("postal_table", "own-cp949.txt", own.replace("∼", "~").encode("cp949"))
put("postal_table", "published-utf8.csv", published)
put("postal_table", "published-cp949.csv", published.replace("∼", "~").encode("cp949"))

# The update list.
digest = "sha256:" + "0123456789abcdef" * 4
put("update_list", "SETUP.LST",
    "[Bootstrap]\r\nFile1=@Before.mdb,$(AppPath),,,1/1/2008 0:00:00,10\r\n"
    "[Setup1 Files]\r\n"
    f"File1=@WL.MDB,$(AppPath)\\system,,,7/15/2008 10:30:00,1234,{digest}\r\n"
    "File2=@Tavlo,$(AppPath),,,12/1/2008 9:05:00,99\r\n"
    "File3=@help.html,$(AppPath)\\..\\etc,$(DLLSelfRegister),$(Shared),2/29/2008 23:59,7,1.0\r\n"
    "\r\nFile4=@After.mdb,$(AppPath),,,1/1/2008 0:00:00,10\r\n")

# HTML pages with tables.
put("html", "two-tables.html",
    "<html><head><meta charset=utf-8><title>주소</title></head><body>"
    "<table><tr><th>이름<th>주소</tr><tr><td>홍길동<td>서울 <b>종로구</b></tr>"
    "<tr><td colspan=2>합계</td></tr></table>"
    "<table><caption>둘째</caption><thead><tr><th>a</th></tr></thead>"
    "<tbody><tr><td rowspan=2>1<br>2</td></tr></tbody></table></body></html>")
put("html", "nested.html",
    "<table><tr><td><table><tr><td>안</td></tr></table></td><td>&amp;&lt;&#44032;</td></tr></table>")
put("html", "cp949.html", "<meta charset=euc-kr><table><tr><td>한글</td></tr></table>"
    .encode("cp949"))


# dBASE III: header, field descriptors, records, end mark.
def dbf(fields, records, encoding="cp949"):
    record_size = 1 + sum(f[2] for f in fields)
    header_size = 32 + 32 * len(fields) + 1
    out = struct.pack("<BBBBIHH20x", 0x03, 126, 12, 13, len(records), header_size, record_size)
    for name, kind, width, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width,
                           decimals)
    out += b"\x0d"
    for i, rec in enumerate(records):
        out += b"*" if i == len(records) - 1 and len(records) > 2 else b" "
        for (name, kind, width, decimals), value in zip(fields, rec):
            raw = value.encode(encoding)[:width]
            out += raw.rjust(width) if kind in "NF" else raw.ljust(width)
    return out + b"\x1a"


put("dbase", "address.dbf", dbf(
    [("NAME", "C", 10, 0), ("ZIP", "C", 5, 0), ("AGE", "N", 3, 0), ("PAID", "L", 1, 0),
     ("JOINED", "D", 8, 0), ("SCORE", "N", 6, 2)],
    [["홍길동", "03154", "42", "T", "20080715", "12.50"],
     ["김철수", "48094", "7", "F", "19991231", "-1.00"],
     ["(지움)", "00000", "", "?", "", ""]]))
put("dbase", "empty.dbf", dbf([("A", "C", 1, 0)], []))

# A minimal .xlsx: shared strings, inline strings, numbers, a date style.
ct = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
      'package/2006/content-types"><Default Extension="rels" ContentType="application/'
      'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
      'ContentType="application/xml"/></Types>')
rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
        'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="xl/workbook.xml"/></Relationships>')
wb = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/'
      'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
      'relationships"><sheets><sheet name="주소록" sheetId="1" r:id="rId1"/>'
      '<sheet name="둘째" sheetId="2" r:id="rId2"/></sheets></workbook>')
wbrels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
          'openxmlformats.org/package/2006/relationships">'
          '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
          'relationships/worksheet" Target="worksheets/sheet1.xml"/>'
          '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
          'relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
          '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
          'relationships/sharedStrings" Target="sharedStrings.xml"/>'
          '<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
          'relationships/styles" Target="styles.xml"/></Relationships>')
sst = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/'
       'spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>이름</t></si>'
       '<si><t xml:space="preserve"> 주소 </t></si><si><r><t>홍</t></r><r><rPr><b/></rPr>'
       '<t>길동</t></r></si></sst>')
styles = ('<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats'
          '.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" '
          'formatCode="yyyy-mm-dd"/></numFmts><cellXfs count="2"><xf numFmtId="0"/>'
          '<xf numFmtId="164" applyNumberFormat="1"/></cellXfs></styleSheet>')
sheet1 = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.'
          'org/spreadsheetml/2006/main"><dimension ref="A1:C3"/><sheetData>'
          '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
          '<c r="C1" t="inlineStr"><is><t>가입일</t></is></c></row>'
          '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="str"><v>서울</v></c>'
          '<c r="C2" s="1"><v>39644</v></c></row>'
          '<row r="3"><c r="A3" t="b"><v>1</v></c><c r="C3"><v>1.5E3</v></c></row>'
          '</sheetData></worksheet>')
sheet2 = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.'
          'org/spreadsheetml/2006/main"><sheetData><row><c><v>1</v></c><c t="e"><v>#N/A</v></c>'
          '</row></sheetData></worksheet>')
folder = os.path.join(HERE, "corpus", "xlsx")
os.makedirs(folder, exist_ok=True)
with zipfile.ZipFile(os.path.join(folder, "small.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in [("[Content_Types].xml", ct), ("_rels/.rels", rels),
                       ("xl/workbook.xml", wb), ("xl/_rels/workbook.xml.rels", wbrels),
                       ("xl/sharedStrings.xml", sst), ("xl/styles.xml", styles),
                       ("xl/worksheets/sheet1.xml", sheet1),
                       ("xl/worksheets/sheet2.xml", sheet2)]:
        z.writestr(zipfile.ZipInfo(name, (2008, 7, 15, 10, 30, 0)), text.encode("utf-8"),
                   zipfile.ZIP_DEFLATED)
