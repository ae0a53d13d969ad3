#pragma once

#include <QString>
#include <functional>

// Web pages opened in the desktop's browser. One program is started with one
// argument, detached and without a shell, so an address is never read as a
// command. The start is replaceable so that tests see the request without
// starting anything.
struct UrlOpener {
    // Starts `program` with `argument` as its only argument and does not wait for
    // it; false when it could not be started.
    static bool start_detached(const QString& program, const QString& argument);

    std::function<bool(const QString& program, const QString& argument)> start = start_detached;

    // The address in the user's web browser, through the desktop's own opener.
    bool open_url(const QString& address) const;
};
