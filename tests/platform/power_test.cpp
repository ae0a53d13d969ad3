// The machine's power through logind on a private D-Bus bus of the test's own
// (a real dbus-daemon), and systemctl replaced by a recording stand-in: nothing
// here can switch the machine off.
#include "platform/power.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

#include "support/temp_dir.h"
#include "support/wait_for.h"

namespace {

// logind's manager as far as power goes: it notes each request, and answers it
// or refuses it with an error.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogind(bool refuses) : refuses_(refuses) {}
    QStringList requests;

public Q_SLOTS:
    void PowerOff(bool interactive) { note(QStringLiteral("PowerOff"), interactive); }
    void Reboot(bool interactive) { note(QStringLiteral("Reboot"), interactive); }

private:
    void note(const QString& method, bool interactive) {
        requests << method + (interactive ? QStringLiteral(" interactive") : QString());
        if (refuses_) sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed"));
    }

    bool refuses_;
};

// A message bus of its own, on a socket in a temporary folder.
class PrivateBus {
public:
    PrivateBus() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) return;
        const QString socket = dir_.file(QStringLiteral("bus"));
        dir_.write(QStringLiteral("bus.conf"),
                   "<busconfig><type>session</type><listen>unix:path=" + socket.toUtf8() +
                       "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                       "<allow own=\"*\"/></policy></busconfig>");
        // The daemon prints its address once it listens; the socket file alone
        // shows up before that.
        daemon_.start(program,
                      {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                       QStringLiteral("--config-file=") + dir_.file(QStringLiteral("bus.conf"))});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000))
            address_ = QStringLiteral("unix:path=") + socket;
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
        daemon_.kill();
        daemon_.waitForFinished();
    }

    QString address() const { return address_; }

    // Puts `logind` on the bus under logind's name and path.
    bool serve(FakeLogind& logind) {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("logind"));
        return bus.registerService(QStringLiteral("org.freedesktop.login1")) &&
               bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                  QDBusConnection::ExportAllSlots);
    }

private:
    TempDir dir_;
    QProcess daemon_;
    QString address_;
};

struct PowerCase {
    const char* name;
    std::function<void(Power&)> request;
    const char* logind_method;
    const char* systemctl_verb;
};

const PowerCase power_cases[] = {
    {"power off", [](Power& power) { power.power_off(); }, "PowerOff", "poweroff"},
    {"reboot", [](Power& power) { power.reboot(); }, "Reboot", "reboot"},
};

QStringList systemctl(const char* verb) {
    return {QString::fromLatin1(verb), QStringLiteral("--check-inhibitors=no")};
}

TEST(SystemPower, WithoutAReachableBusSystemctlIsAsked) {
    TempDir dir;
    for (const PowerCase& c : power_cases) {
        SCOPED_TRACE(c.name);
        QList<QStringList> asked;
        SystemPower power(QStringLiteral("unix:path=") + dir.file(QStringLiteral("no-bus")),
                          [&asked](const QStringList& arguments) { asked << arguments; });
        c.request(power);
        EXPECT_TRUE(wait_for([&] { return !asked.isEmpty(); }, 1000));
        EXPECT_EQ(asked, QList<QStringList>{systemctl(c.systemctl_verb)});
    }
}

// logind refusing, or not on the bus at all, is an error answer: systemctl is
// asked the same. A request logind takes goes no further.
TEST(SystemPower, SystemctlIsAskedOnlyWhenLogindAnswersWithAnError) {
    enum class Logind { absent, refuses, takes_it };
    for (const Logind logind : {Logind::absent, Logind::refuses, Logind::takes_it}) {
        for (const PowerCase& c : power_cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(static_cast<int>(logind));
            PrivateBus bus;
            if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run";
            FakeLogind fake(logind == Logind::refuses);
            if (logind != Logind::absent) ASSERT_TRUE(bus.serve(fake));
            QList<QStringList> asked;
            SystemPower power(bus.address(),
                              [&asked](const QStringList& arguments) { asked << arguments; });
            c.request(power);
            if (logind == Logind::takes_it) {
                ASSERT_TRUE(wait_for([&] { return !fake.requests.isEmpty(); }));
                wait_for([] { return false; }, 200);  // an error would have come by now
                EXPECT_TRUE(asked.isEmpty());
            } else {
                ASSERT_TRUE(wait_for([&] { return !asked.isEmpty(); }));
                EXPECT_EQ(asked, QList<QStringList>{systemctl(c.systemctl_verb)});
            }
            const QStringList expected_requests{QString::fromLatin1(c.logind_method)};
            EXPECT_EQ(fake.requests, logind == Logind::absent ? QStringList() : expected_requests);
        }
    }
}

}  // namespace

#include "power_test.moc"
