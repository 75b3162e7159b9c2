#pragma once
// The numbered message table and its lookup. Every text the program composes at run time comes
// from here or is quoted where it is shown.

#include <QString>

// Text of message `number` (1001..9999, Korean block 11001..19999) with "$/$" turned into a line
// break and "!1".."!3" replaced by the given values. A missing entry gives an empty text.
QString wlGetText(int number, const QString& value1 = {}, const QString& value2 = {},
                  const QString& value3 = {});

// The stored text of a table id (e.g. 12301), trailing spaces kept; empty when missing.
QString StoredMessage(int id);
bool MessageExists(int id);
int MessageCount();

// The language module. The program ships one language (Korean, index 0).
namespace Language {
void Startup();
void SaveAtExit();
int CurrentIndex();
bool OtherLanguageAvailable();
QString SwitchCaption();
}  // namespace Language
