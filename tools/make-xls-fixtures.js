// Writes the .xls fixtures of tests/lists/xls/ that come from SheetJS, the JavaScript spreadsheet
// library many web applications export with (written with xlsx 0.18.5; the output is the same on
// every run). Run once by hand when a fixture changes:
//   mkdir /tmp/sj && cd /tmp/sj && npm init -y && npm install xlsx
//   NODE_PATH=/tmp/sj/node_modules node tools/make-xls-fixtures.js tests/lists/xls
// The build and the tests never run it; the files it wrote are committed.
const XLSX = require('xlsx');
const fs = require('fs');
const path = require('path');

const out = process.argv[2] || '.';
const write = (name, sheets, options) => {
    const wb = XLSX.utils.book_new();
    for (const [sheetName, ws] of sheets) XLSX.utils.book_append_sheet(wb, ws, sheetName);
    fs.writeFileSync(path.join(out, name), XLSX.write(wb, {type: 'buffer', ...options}));
};

// Text, a code with a leading zero, numbers, an empty text cell, dates, and in a second sheet
// enough distinct strings that the shared string table runs on into CONTINUE records.
const people = XLSX.utils.aoa_to_sheet([
    ['이름', '우편번호', '금액', '메모', '가입일'],
    ['홍길동', '06236', 12.5, '', new Date(Date.UTC(2024, 2, 1))],
    ['Kim', '01234', -0.25, 'x', new Date(Date.UTC(1999, 11, 31))],
    ['똠방각하', '', 1234567890123, '줄1\n줄2', null],
], {cellDates: true});
for (const cell of ['E2', 'E3']) people[cell].z = 'yyyy-mm-dd';
const list = XLSX.utils.aoa_to_sheet(
    [['번호', '값']].concat(Array.from({length: 600}, (_, i) => [i + 1, `항목 ${i + 1} 가나다라마바사`])));
write('sheetjs-biff8.xls', [['고객', people], ['목록', list]], {bookType: 'biff8', bookSST: true});
write('sheetjs-biff8-labels.xls', [['고객', people]], {bookType: 'biff8', bookSST: false});
const ascii = XLSX.utils.aoa_to_sheet([
    ['Name', 'Zip', 'Amount', 'Memo', 'Joined'],
    ['Hong', '06236', 12.5, '', new Date(Date.UTC(2024, 2, 1))],
    ['Kim', '01234', -0.25, 'x', new Date(Date.UTC(1999, 11, 31))],
], {cellDates: true});
for (const cell of ['E2', 'E3']) ascii[cell].z = 'yyyy-mm-dd';
write('sheetjs-biff5.xls', [['Sheet1', ascii]], {bookType: 'biff5'});

// A workbook small enough that its stream lives in the container's mini stream, holding an
// empty text cell.
write('sheetjs-tiny.xls', [['S', XLSX.utils.aoa_to_sheet([['a', 'b'], ['', 1]])]],
      {bookType: 'biff8'});

// BIFF5 text is in the workbook's code page. SheetJS writes BIFF5 text in Windows Western only,
// so the Korean file is written with ASCII stand-ins of the same byte length, which are then
// replaced by their CP949 bytes, and the code page record is set to 949.
const korean = XLSX.utils.aoa_to_sheet([['NAME', 'AMNT'], ['HHHHHH', 12.5]]);
let bytes = XLSX.write((() => {
    const wb = XLSX.utils.book_new();
    XLSX.utils.book_append_sheet(wb, korean, 'KKKK');
    return wb;
})(), {type: 'buffer', bookType: 'biff5'});
const swap = (from, hex) => {
    const i = bytes.indexOf(Buffer.from(from, 'latin1'));
    if (i < 0) throw new Error('no ' + from);
    Buffer.from(hex, 'hex').copy(bytes, i);
};
swap('NAME', 'c0ccb8a7');      // 이름
swap('AMNT', 'b1ddbed7');      // 금액
swap('HHHHHH', 'c8abb1e6b5bf');  // 홍길동
swap('KKKK', 'b0edb0b4');      // 고객
const codePage = bytes.indexOf(Buffer.from('42000200', 'hex'));
if (codePage < 0) throw new Error('no code page record');
bytes.writeUInt16LE(949, codePage + 4);
fs.writeFileSync(path.join(out, 'sheetjs-biff5-cp949.xls'), bytes);
