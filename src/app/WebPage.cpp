/*
 * Turns a typed address into a URL and hands valid ones to the desktop.
 */
#include "app/WebPage.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWebPage(const QString& address) {
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}
