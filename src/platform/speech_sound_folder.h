#pragma once

#include <QString>

// The folder where the speech engine keeps the sound it plays: one of this
// process's own, "quelv-spoken-XXXXXX" in a parent folder (the temporary folder),
// held by a lock on its file "lock" while the process lives and removed with
// this object. Making one first removes what processes that ended without
// cleaning up left there: folders of that name, of this user, whose lock is free.
class SpeechSoundFolder {
public:
    explicit SpeechSoundFolder(const QString& parent);
    ~SpeechSoundFolder();
    SpeechSoundFolder(const SpeechSoundFolder&) = delete;
    SpeechSoundFolder& operator=(const SpeechSoundFolder&) = delete;

    // False when the folder could not be made.
    bool valid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + u'/' + name; }

private:
    QString path_;
    int lock_ = -1;
};
