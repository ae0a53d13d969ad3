#pragma once

#include <QByteArray>
#include <QString>

// A relay code as the user types it: hex bytes separated by single blanks
// ("A0 01 00 A1"). Each blank-separated part gives one byte from its first and
// last character (a one-character part uses its character twice); a character
// that is no hex digit counts 0, and so does the missing character of an empty
// part. An empty code gives no bytes, and a blank at the very end opens no
// further part.
QByteArray hex_code_to_bytes(const QString& code);
