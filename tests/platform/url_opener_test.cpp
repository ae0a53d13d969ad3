/*
 * Checks how programs and addresses are started: the argument goes to the program as one word
 * without a shell, a missing program is reported as a failure, and an address is passed to
 * xdg-open through the replaceable start function.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/temp_dir.h"
#include "support/wait_for.h"

// The argument reaches the program whole: blanks and shell characters are no
// words or commands of their own.
TEST(UrlOpener, StartsTheProgramWithItsOneArgumentAndNoShell) {
    TempDir dir;
    const QString made = dir.file(QStringLiteral("a b;touch c&d $(x).txt"));
    ASSERT_TRUE(UrlOpener::start_detached(QStringLiteral("touch"), made));
    EXPECT_TRUE(wait_for([&] { return QFileInfo::exists(made); }));
    // Had a shell split the text, touch would also have made a and c.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("c"))));
}

TEST(UrlOpener, AProgramThatIsNotThereIsNotStarted) {
    EXPECT_FALSE(UrlOpener::start_detached(QStringLiteral("/nonexistent/quelv-opener"),
                                           QStringLiteral("x")));
}

TEST(UrlOpener, AnAddressGoesToTheDesktopsOpener) {
    UrlOpener opener;
    QStringList started;
    // Replacing start records what would be launched instead of launching it.
    opener.start = [&](const QString& program, const QString& argument) {
        started << program << argument;
        return true;
    };
    EXPECT_TRUE(opener.open_url(QStringLiteral("https://example.org/voices?a=1&b=2")));
    EXPECT_EQ(started, (QStringList{"xdg-open", "https://example.org/voices?a=1&b=2"}));
}
