#include "core/remote_password.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(RemotePassword, ATypedPasswordIsStoredAsASaltedHash) {
    const QString stored = remote_password_to_store(u"密码123"_s, u"old"_s);
    EXPECT_TRUE(stored.startsWith(u"$pbkdf2-sha256$"_s));
    EXPECT_FALSE(stored.contains(u"密码123"_s));
    EXPECT_FALSE(stored.contains(u'='));  // safe as an INI value
    EXPECT_TRUE(remote_password_matches(stored, u"密码123"_s));
    for (const QString& wrong : {u""_s, u"密码12"_s, u"密码1234"_s, u"old"_s})
        EXPECT_FALSE(remote_password_matches(stored, wrong)) << wrong.toStdString();

    // A fresh salt each time: the same password never gives the same text.
    const QString again = remote_password_to_store(u"密码123"_s, QString());
    EXPECT_NE(again, stored);
    EXPECT_TRUE(remote_password_matches(again, u"密码123"_s));
}

TEST(RemotePassword, NothingTypedKeepsTheStoredPassword) {
    const QString hash = remote_password_to_store(u"abc"_s, QString());
    EXPECT_EQ(remote_password_to_store(QString(), hash), hash);
    EXPECT_EQ(remote_password_to_store(QString(), QString()), QString());

    // A plain password from an older installation is kept, as its hash.
    const QString legacy = remote_password_to_store(QString(), u"1234"_s);
    EXPECT_TRUE(legacy.startsWith(u"$pbkdf2-sha256$"_s));
    EXPECT_TRUE(remote_password_matches(legacy, u"1234"_s));
}

TEST(RemotePassword, StoredTextsAndWhatTheyMatch) {
    const struct {
        QString stored;
        QString given;
        bool matches;
    } cases[] = {
        {u"1234"_s, u"1234"_s, true},  // plain, until the next save
        {u"1234"_s, u"123"_s, false},
        {u"1234"_s, u"12345"_s, false},
        {u"Abc"_s, u"abc"_s, false},
        {u""_s, u""_s, false},  // no password: every check fails
        {u""_s, u"x"_s, false},
        // Damaged hashes match nothing but their own text.
        {u"$pbkdf2-sha256$0$AAAA$AAAA"_s, u""_s, false},
        {u"$pbkdf2-sha256$99999999$AAAA$AAAA"_s, u"x"_s, false},
        {u"$pbkdf2-sha256$x$AAAA$AAAA"_s, u"$pbkdf2-sha256$x$AAAA$AAAA"_s, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remote_password_matches(c.stored, c.given), c.matches)
            << c.stored.toStdString() << " / " << c.given.toStdString();
}
