#include "platform/power.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>

namespace {

void request(const QString& logind_method, const QString& systemctl_verb) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), logind_method);
    call << false;  // not interactive
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [systemctl_verb](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             QProcess::startDetached(
                                 QStringLiteral("systemctl"),
                                 {systemctl_verb, QStringLiteral("--check-inhibitors=no")});
                         finished->deleteLater();
                     });
}

}  // namespace

void SystemPower::power_off() { request(QStringLiteral("PowerOff"), QStringLiteral("poweroff")); }

void SystemPower::reboot() { request(QStringLiteral("Reboot"), QStringLiteral("reboot")); }
