#pragma once
// The date and time formats offered for fixed date texts on labels, with Korean weekday names and
// the 오전/오후 designators; the words 년, 월, 일, 시, 분, 초 come from the message table.

#include <QDateTime>
#include <QString>

inline constexpr int kDateTimeFormatCount = 9;

// `when` in format `index` (0 to 8): 0 "yy-mm-dd", 1 "yyyy년 mm월 dd일 aaaa", 2 "yyyy/mm/dd",
// 3 "yyyy년 mm월 dd일 AMPM hh시 mm분 ss초", 4 "AMPM hh시 mm분 ss초", 5 "hh시 mm분 ss초",
// 6 "mm/dd/yy hh:mm:ss AMPM", 7 "hh:mm:ss AMPM", 8 "hh:mm:ss". Hours count 1 to 12 where a
// designator is shown. Empty for other indexes.
QString FormatDateTime(const QDateTime& when, int index);
