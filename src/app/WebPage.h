#pragma once
// Opens an address in the web browser the desktop has registered. Failures are ignored.

#include <QString>

bool OpenWebPage(const QString& address);
