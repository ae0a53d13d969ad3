/*
 * Opens an address by passing it to xdg-open through the replaceable start function.
 */
#include "platform/url_opener.h"

#include <QProcess>

bool UrlOpener::start_detached(const QString& program, const QString& argument) {
    return QProcess::startDetached(program, {argument});
}

bool UrlOpener::open_url(const QString& address) const {
    return start(QStringLiteral("xdg-open"), address);
}
