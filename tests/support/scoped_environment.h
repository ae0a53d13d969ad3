/*
 * Saves an environment variable's value and whether it was set, applies the new value or unsets
 * it, and restores the prior state on destruction.
 */
#pragma once

#include <QByteArray>
#include <optional>

// Sets (or, given nothing, unsets) an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value)
        : name_(name), saved_(qgetenv(name)), was_set_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment() {
        if (was_set_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool was_set_;
};
