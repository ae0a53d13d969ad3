/*
 * Sends logind's PowerOff or Reboot over D-Bus without waiting for the answer, and falls back to
 * the matching systemctl verb when no bus connects or the reply is an error. A private connection
 * to a given address is closed at once on failure, or else when the reply arrives.
 */
#include "platform/power.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>

SystemPower::SystemPower(QString bus_address, Fallback fallback)
    : bus_address_(std::move(bus_address)), fallback_(std::move(fallback)) {}

void SystemPower::power_off() { request(QStringLiteral("PowerOff"), QStringLiteral("poweroff")); }

void SystemPower::reboot() { request(QStringLiteral("Reboot"), QStringLiteral("reboot")); }

void SystemPower::run_systemctl(const QStringList& arguments) {
    QProcess::startDetached(QStringLiteral("systemctl"), arguments);
}

void SystemPower::request(const QString& logind_method, const QString& systemctl_verb) {
    const QStringList systemctl_arguments{systemctl_verb, QStringLiteral("--check-inhibitors=no")};
    // A bus named by its address is connected for this one request.
    const QString connection_name =
        bus_address_.isEmpty() ? QString() : QStringLiteral("power ") + bus_address_;
    // The reply handler keeps a copy of this too, so a private connection stays open until the
    // answer comes; on the system bus it does nothing.
    const auto done_with_bus = [connection_name] {
        if (!connection_name.isEmpty()) QDBusConnection::disconnectFromBus(connection_name);
    };
    QDBusConnection bus = connection_name.isEmpty()
                              ? QDBusConnection::systemBus()
                              : QDBusConnection::connectToBus(bus_address_, connection_name);
    // Without a bus no answer would ever come.
    if (!bus.isConnected()) {
        done_with_bus();
        fallback_(systemctl_arguments);
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), logind_method);
    call << false;  // not interactive
    // The watcher is not owned by anything; the handler deletes it later, whether the call
    // succeeded or failed.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallback = fallback_, systemctl_arguments,
                      done_with_bus](QDBusPendingCallWatcher* finished) {
                         done_with_bus();
                         // A successful reply leaves the rest to logind; only an error runs
                         // systemctl, which also skips inhibitors.
                         if (finished->isError()) fallback(systemctl_arguments);
                         finished->deleteLater();
                     });
}
