#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class TextArray;

// The commands of the command server 处理, numbered as clients send them.
enum class RemoteCommand {
    none = 0,
    amp_on = 1,
    amp_off = 2,
    anthem = 3,
    stop = 4,
    music = 5,
    bell_listing = 6,
    shutdown = 7,
    restart = 8,
    timetable_on = 9,
    password_check = 10,
    status = 11,
    timetable_off = 12,
    previous_track = 13,
    next_track = 14,
    radio_on = 15,
    next_station = 16,
    bell_names = 17,
};

// What one chunk of 处理 asks for, read before anything is done. A chunk is one
// message whatever it holds: there is no framing.
struct RemoteMessage {
    // A password message is short; a longer chunk is not one.
    static constexpr qsizetype max_password_message_bytes = 256;

    QString text;  // the chunk as GBK text, up to its first zero byte
    int number = 0;  // the decimal number at the start of the text, else 0
    RemoteCommand command = RemoteCommand::none;  // what the number selects
    // A password check of at most max_password_message_bytes whose text splits
    // at "+" into exactly two parts: the second. A check that splits otherwise,
    // or a longer one, offers nothing and is not answered.
    std::optional<QString> offered_password;
    bool alarm = false;  // the text is "警报"
    bool bell = false;  // the text is an entry of bell_names
    bool weather = false;  // and that entry is "天气预报"
};

RemoteMessage read_remote_message(const QByteArray& chunk, const TextArray& bell_names);

// The two replies of command 17: the bell names without the last three special
// words, then "警报", each followed by "*"; the first reply holds characters
// 1 to 699 and the second characters 699 to 1397 (the 699th in both). A
// character is one whatever its size in GBK, so neither cuts one in two.
QStringList remote_bell_names_replies(const TextArray& bell_names);
