// The cost of one wrong password check in the budget, with the table already
// holding wrong checks of 1,000, 5,000 and 100,000 hosts (each check from a
// host not seen before, as in a flood from ever new addresses).

#include <benchmark/benchmark.h>

#include "net/wrong_password_budget.h"

namespace {

QHostAddress host(quint32 n) { return QHostAddress(0x0a000000u + n); }

void record_a_new_host(benchmark::State& bench) {
    const auto hosts = static_cast<quint32>(bench.range(0));
    WrongPasswordBudget budget;
    qint64 now_ms = 0;
    for (quint32 n = 0; n < hosts; ++n) budget.record(host(n), false, now_ms++);
    quint32 next = hosts;
    for (auto _ : bench) budget.record(host(next++), false, now_ms++);
    bench.counters["hosts_kept"] = static_cast<double>(budget.hosts());
}
BENCHMARK(record_a_new_host)->Arg(1000)->Arg(5000)->Arg(100000);

}  // namespace
