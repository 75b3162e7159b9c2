/*
 * Builds the road-name postal text used by the tests: the 26-column header, single pipe-separated
 * rows made from their meaningful fields, the invented table of 21 rows, a UTF-8 to CP949
 * conversion and a whole-file write. RoadLine fills the columns the finder does not need with
 * fixed values. It makes each row's building id unique from a counter that runs for the whole
 * process, so InventedRoadRows gives different building ids each time it is called.
 */
#include "RoadFixtures.h"

#include <QFile>

#include <iconv.h>

// Column names are separated by | and end with a line feed. RoadLine emits its fields in this
// order, so column 0 is the code, 7 the road code, 8 the road, 10 the underground flag, 11 and 12
// the building numbers, and 13 the building id.
QByteArray RoadHeaderLine() {
    return "우편번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명코드|도로명|도로명영문|"
           "지하여부|건물번호본번|건물번호부번|건물관리번호|다량배달처명|시군구용건물명|법정동코드|"
           "법정동명|리명|행정동명|산여부|지번본번|읍면동일련번호|지번부번|구우편번호|"
           "우편번호일련번호\n";
}

QByteArray RoadLine(const char* zip, const char* sido, const char* sigungu, const char* eupmyeon,
                    const char* roadCode, const char* road, int underground, int main, int sub,
                    const char* buildingName, const char* dongCode, const char* dong,
                    const char* ri, int san, int lotMain, int lotSub) {
    // Counts calls across the whole process and is never reset.
    static int serial = 0;
    ++serial;
    // A 10-digit dongCode plus the serial padded to 15 digits gives the 25 digits the importer
    // requires. With dongCode 1114010300 and serial 3, the id is 1114010300000000000000003.
    const QByteArray buildingId =
        QByteArray(dongCode) + QByteArray::number(serial).rightJustified(15, '0');
    // English names are x, but the district and 읍면 ones stay empty when their Korean names are
    // empty. dong fills both the 법정동 and 행정동 name columns, the 다량배달처 column is empty, and columns
    // 22, 24 and 25 hold fixed values.
    QList<QByteArray> f{zip,
                        sido,
                        "x",
                        sigungu,
                        *sigungu ? "x" : "",
                        eupmyeon,
                        *eupmyeon ? "x" : "",
                        roadCode,
                        road,
                        "x",
                        QByteArray::number(underground),
                        QByteArray::number(main),
                        QByteArray::number(sub),
                        buildingId,
                        "",
                        buildingName,
                        dongCode,
                        dong,
                        ri,
                        dong,
                        QByteArray::number(san),
                        QByteArray::number(lotMain),
                        "01",
                        QByteArray::number(lotSub),
                        "100100",
                        "001"};
    // Joined with | and ended by a line feed; lineWith in the import tests splits this form apart
    // again.
    return f.join('|') + '\n';
}

QByteArray InventedRoadRows() {
    // INVENTED ROWS (see the header): made up for the tests, not addresses.
    QByteArray t = RoadHeaderLine();
    const char* seoul = "서울특별시";
    t += RoadLine("04524", seoul, "중구", "", "111402005001", "세종대로", 0, 110, 0, "",
                  "1114010300", "태평로1가", "", 0, 31, 0);
    t += RoadLine("04525", seoul, "중구", "", "111402005001", "세종대로", 0, 110, 5, "",
                  "1114010300", "태평로1가", "", 0, 31, 2);
    t += RoadLine("04526", seoul, "중구", "", "111402005001", "세종대로", 1, 12, 0, "",
                  "1114010300", "태평로1가", "", 0, 60, 0);
    t += RoadLine("04527", seoul, "중구", "", "111402005023", "세종대로23길", 0, 54, 0, "",
                  "1114010400", "태평로2가", "", 0, 70, 1);
    t += RoadLine("04528", seoul, "중구", "", "111403102001", "을지로", 0, 100, 0, "을지빌딩",
                  "1114011000", "을지로1가", "", 0, 12, 0);
    t += RoadLine("04529", seoul, "중구", "", "111404103017", "다산로", 0, 32, 0, "남산타운아파트",
                  "1114016200", "신당동", "", 0, 432, 1041);
    t += RoadLine("04530", seoul, "중구", "", "111404105001", "퇴계로", 0, 50, 0, "", "1114011500",
                  "회현동1가", "", 1, 1, 2);
    t += RoadLine("04531", seoul, "중구", "", "111404106001", "중앙로", 0, 7, 0, "", "1114011600",
                  "회현동2가", "", 0, 5, 0);
    t += RoadLine("48940", "부산광역시", "중구", "", "261104106001", "중앙로", 0, 7, 0, "",
                  "2611010100", "중앙동1가", "", 0, 10, 0);
    t += RoadLine("48941", "부산광역시", "중구", "", "261104106001", "중앙로", 0, 9, 0, "",
                  "2611010100", "중앙동1가", "", 0, 12, 0);
    t += RoadLine("61470", "광주광역시", "동구", "", "291104106001", "중앙로", 0, 7, 0, "",
                  "2911010100", "충장로1가", "", 0, 3, 0);
    t += RoadLine("12750", "경기도", "광주시", "", "416104106001", "중앙로", 0, 7, 0, "",
                  "4161010100", "경안동", "", 0, 7, 0);
    // Rows in 읍면 areas carry the 읍면 name and a 리, and the 법정동 name column repeats the 읍면.
    t += RoadLine("25110", "강원특별자치도", "홍천군", "홍천읍", "517203100001", "홍천로", 0, 100,
                  0, "", "5172025021", "홍천읍", "희망리", 0, 100, 0);
    t += RoadLine("25111", "강원특별자치도", "홍천군", "홍천읍", "517203100001", "홍천로", 0, 100,
                  2, "", "5172025021", "홍천읍", "희망리", 0, 100, 2);
    t += RoadLine("25150", "강원특별자치도", "홍천군", "서석면", "517203200001", "구룡령로", 0,
                  5000, 3, "", "5172035022", "서석면", "풍암리", 1, 45, 3);
    // These two rows keep the former name 전라북도, which the finder tests also reach through 전북특별자치도.
    t += RoadLine("56410", "전라북도", "고창군", "고창읍", "357903100001", "중앙로", 0, 1, 0, "",
                  "3579025021", "고창읍", "읍내리", 0, 200, 1);
    t += RoadLine("56420", "전라북도", "고창군", "무장면", "357903200001", "무장로", 0, 20, 0, "",
                  "3579037021", "무장면", "성내리", 1, 7, 0);
    t += RoadLine("13529", "경기도", "성남시 분당구", "", "411354100001", "판교역로", 0, 166, 0,
                  "판교센터", "4113510900", "백현동", "", 0, 532, 0);
    t += RoadLine("13530", "경기도", "성남시 분당구", "", "411354100001", "판교역로", 0, 146, 0,
                  "봇들마을7단지아파트", "4113511000", "삼평동", "", 0, 625, 0);
    t += RoadLine("06134", seoul, "강남구", "", "116803122001", "강남대로94길", 0, 15, 0, "",
                  "1168010100", "역삼동", "", 0, 825, 0);
    // There is no 시군구 here, so its English column is also left empty.
    t += RoadLine("30100", "세종특별자치시", "", "", "361104100001", "한누리대로", 0, 2130, 0,
                  "세종시청", "3611011000", "보람동", "", 0, 600, 0);
    return t;
}

QByteArray ToCp949(const QByteArray& in) {
    iconv_t cd = iconv_open("CP949", "UTF-8");
    // CP949 needs at most two bytes where UTF-8 uses one to three, so twice the input plus some
    // slack is room enough.
    QByteArray out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    // Converts in one call; the output is then cut to the bytes iconv wrote.
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.truncate(dst - out.data());
    return out;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when the file opened, was emptied and took every byte.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
