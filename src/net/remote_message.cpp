/*
 * Turns one chunk received on 处理 into a RemoteMessage, and builds the two replies that list the
 * bell names. read_remote_message decodes the chunk from GBK and takes its leading number as a
 * command only when it lies from 1 to 17. It reads an offered password only from a short password
 * check, and it flags the alarm word, a bell name and the weather bell. remote_bell_names_replies
 * joins the names and cuts the result by character, not by byte.
 */
#include "net/remote_message.h"

#include "core/text_array.h"
#include "platform/text.h"

namespace {

constexpr int first_command = 1;
constexpr int last_command = 17;
constexpr int reply_characters = 699;
// The special words "放音乐", "语音朗读" and "播电台" end the bell names.
constexpr int unlisted_words = 3;

const QString alarm_word = QStringLiteral("警报");
const QString weather_word = QStringLiteral("天气预报");

// `count` characters from character `first` on (both from 0), counting a
// character outside the basic plane as one.
QString characters(const QList<uint>& text, qsizetype first, qsizetype count) {
    // mid works on whole UCS-4 code points, so a character outside the basic plane is never split
    // into half a surrogate pair.
    const QList<uint> part = text.mid(first, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

}  // namespace

RemoteMessage read_remote_message(const QByteArray& chunk, const TextArray& bell_names) {
    RemoteMessage message;
    message.text = text::from_gbk(chunk);
    message.number = text::to_number(message.text);
    if (message.number >= first_command && message.number <= last_command)
        message.command = static_cast<RemoteCommand>(message.number);
    if (message.command == RemoteCommand::password_check &&
        chunk.size() <= RemoteMessage::max_password_message_bytes) {
        // "10+abc" splits into "10" and "abc", offering "abc"; "10+a+b" gives three parts and
        // offers nothing.
        const QStringList parts = message.text.split(u'+');
        if (parts.size() == 2) message.offered_password = parts[1];
    }
    message.alarm = message.text == alarm_word;
    message.bell = bell_names.items().contains(message.text);
    // The weather word counts only when it is also one of the bell names.
    message.weather = message.bell && message.text == weather_word;
    return message;
}

QStringList remote_bell_names_replies(const TextArray& bell_names) {
    QString names;
    // Takes items 1 through size minus unlisted_words; with a size of 10, that is items 1 to 7.
    for (int i = 1; i <= bell_names.size() - unlisted_words; ++i) names += bell_names.at(i) + u'*';
    names += alarm_word + u'*';
    const QList<uint> text = names.toUcs4();
    // The second reply starts at index 698, the last index of the first reply, so that character
    // is sent twice; a shorter text gives a shorter or empty second reply.
    return {characters(text, 0, reply_characters),
            characters(text, reply_characters - 1, reply_characters)};
}
