#pragma once

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>

// Lets a coroutine wait for an operation that reports once through a callback:
//   CallbackResult<bool> probe(
//       [&](auto done) { probe_host(host, limits, scheduler, context, std::move(done)); });
//   const bool reachable = co_await probe;
// An operation that never reports (its context gone) never resumes the coroutine.
template <typename T>
class CallbackResult {
public:
    using Done = std::function<void(T)>;
    explicit CallbackResult(std::function<void(Done)> start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }
    // An operation that reports at once does not suspend the coroutine at all.
    bool await_suspend(std::coroutine_handle<> waiting) {
        start_([this, waiting](T value) {
            value_ = std::move(value);
            if (suspended_) waiting.resume();
        });
        suspended_ = !value_.has_value();
        return suspended_;
    }
    T await_resume() { return std::move(*value_); }

private:
    std::function<void(Done)> start_;
    std::optional<T> value_;
    bool suspended_ = false;
};
