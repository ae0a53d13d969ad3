#pragma once

#include <QObject>
#include <QString>

// The media player 播放器1 as the program drives it: the members of the original
// player control that the program uses, and nothing else. The real one plays
// through libmpv; tests drive scripted ones.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // Play states, numbered as the original control numbers them.
    static constexpr int state_undefined = 0;
    static constexpr int state_stopped = 1;
    static constexpr int state_paused = 2;
    static constexpr int state_playing = 3;
    static constexpr int state_buffering = 6;
    static constexpr int state_media_ended = 8;
    static constexpr int state_transitioning = 9;  // opening the medium
    static constexpr int state_ready = 10;  // opened, not playing (also: could not start)

    // The two status texts the program compares with.
    static QString ready_status() { return QStringLiteral("准备就绪"); }
    static QString stopped_status() { return QStringLiteral("已停止"); }

    using QObject::QObject;

    // The medium to play: a file path or a stream address. Starts nothing by itself.
    virtual void set_url(const QString& url) = 0;
    virtual QString url() const = 0;

    virtual void play() = 0;  // start or resume what the URL names
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;  // ends the medium and frees it

    virtual int play_state() const = 0;
    // The player's own status text; the program compares it with "准备就绪" and "已停止".
    virtual QString status() const = 0;

    virtual double current_position() const = 0;  // seconds
    virtual void set_current_position(double seconds) = 0;
    virtual QString current_position_string() const = 0;  // "00:00" form

    // currentMedia: whether there is one, and its item "Duration" (seconds, maybe
    // with a fraction; "" when the medium has none).
    virtual bool has_current_media() const = 0;
    virtual QString current_media_duration() const = 0;

    virtual void set_volume(int volume) = 0;  // 0..100
    virtual void set_mute(bool mute) = 0;

    virtual bool full_screen() const = 0;
    virtual void set_full_screen(bool on) = 0;

    // A new media item made from an address: its "Duration" text, read without
    // disturbing what the player holds.
    virtual QString duration_of(const QString& address) = 0;
};
