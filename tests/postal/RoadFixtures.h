#pragma once
// Road-name postal files for the tests, in the post office's 26-column layout.
//
// INVENTED ROWS: the codes, numbers, lots and building names below were made up for the tests;
// the place names are used only so that the finder's rules can be shown. They are not addresses
// and must not be shipped as data.

#include <QByteArray>
#include <QString>

// The header line of the published files.
QByteArray RoadHeaderLine();
// The invented rows (with the header), as UTF-8 text.
QByteArray InventedRoadRows();
// One line of the layout from its meaningful fields; the English names, 행정동, serials and the
// building number are filled in.
QByteArray RoadLine(const char* zip, const char* sido, const char* sigungu, const char* eupmyeon,
                    const char* roadCode, const char* road, int underground, int main, int sub,
                    const char* buildingName, const char* dongCode, const char* dong,
                    const char* ri, int san, int lotMain, int lotSub);
// Text to CP949 bytes.
QByteArray ToCp949(const QByteArray& utf8);
bool WriteBytes(const QString& path, const QByteArray& bytes);
