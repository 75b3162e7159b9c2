#pragma once
// The Korean code page CP949 (Windows "Korean", a superset of EUC-KR holding every Hangul
// syllable): the files the program writes for other Korean programs use it, and fixed-width
// columns count its bytes (two for a Korean character).

#include <QByteArray>
#include <QString>

#include <optional>

// Text to CP949 bytes; nothing when a character has no CP949 form.
std::optional<QByteArray> EncodeCp949(const QString& text);
// Text to CP949 bytes with every character that has no CP949 form written as "?".
QByteArray EncodeCp949Lossy(const QString& text);
// CP949 bytes to text; nothing when the bytes are not CP949.
std::optional<QString> DecodeCp949(const QByteArray& bytes);
// The width of `text` in CP949 bytes (a character without a CP949 form counts as its "?").
int Cp949Width(const QString& text);
