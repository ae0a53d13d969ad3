// The command server's reading of a chunk, and the bell-name replies over names
// taken from the input.

#include "core/text_array.h"
#include "net/remote_message.h"
#include "platform/text.h"

#include <cstddef>
#include <cstdint>

// The same bytes, split on '*' and decoded from GBK, give the bell names the chunk is read
// against; a read that finds weather without a bell, or a password outside password_check, traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray chunk(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TextArray bell_names;
    for (const QByteArray& name : chunk.split('*')) bell_names.append(text::from_gbk(name));
    const RemoteMessage message = read_remote_message(chunk, bell_names);
    if (message.weather && !message.bell) __builtin_trap();
    if (message.offered_password && message.command != RemoteCommand::password_check) __builtin_trap();
    const QStringList replies = remote_bell_names_replies(bell_names);
    // Requires exactly two replies, each at most 1398 characters (2 × 699).
    if (replies.size() != 2 || replies[0].size() > 2 * 699 || replies[1].size() > 2 * 699)
        __builtin_trap();
    return 0;
}
