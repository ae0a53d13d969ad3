#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The media player 播放器1 as the program drives it: the members of the original
// player control that the program uses, and nothing else. The real one plays
// through libmpv; tests drive scripted ones.
//
// Every medium the player takes (a new URL, a start, a stop or close that ends
// it) gets a new ticket; the signals carry the ticket of the medium they are
// about, so whoever started something can tell its own medium from a later one.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // Numbered as the original control numbers its play states.
    enum class PlayState {
        undefined = 0,
        stopped = 1,  // stopped, or played to its end
        paused = 2,
        playing = 3,
        buffering = 6,
        transitioning = 9,  // opening the medium
        ready = 10,         // opened, not playing (also: could not start)
    };
    Q_ENUM(PlayState)

    using QObject::QObject;

    // Sets the URL and plays it: how every medium is started. Returns its ticket.
    quint64 start(const QString& url) {
        set_url(url);
        play();
        return ticket_;
    }
    quint64 ticket() const { return ticket_; }

    // The medium to play: a file path or a stream address. Starts nothing by itself.
    virtual void set_url(const QString& url) = 0;
    virtual QString url() const = 0;

    virtual void play() = 0;  // start or resume what the URL names
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;  // ends the medium and frees it

    virtual PlayState play_state() const = 0;
    // The player's own status text ("正在播放", "已停止" …), for whoever shows it.
    QString status() const { return status_text(play_state()); }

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
    // disturbing what the player holds. The answer comes later: reading it may
    // take a while, and the caller's thread goes on meanwhile.
    virtual QCoro::Task<QString> duration_of(QString address) = 0;

    // The status text the original control shows for a play state.
    static QString status_text(PlayState state);

Q_SIGNALS:
    void state_changed(quint64 ticket, MediaPlayer::PlayState state);
    // The medium played to its end (the player is then stopped).
    void medium_ended(quint64 ticket);
    // The medium could not be opened or broke off (the player is then ready).
    void start_failed(quint64 ticket);

protected:
    // A new medium: what the player held before is no longer what signals speak of.
    void take_new_ticket() { ++ticket_; }

private:
    quint64 ticket_ = 0;
};
