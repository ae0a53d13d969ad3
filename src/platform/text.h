#pragma once

#include <QByteArray>
#include <QString>

// Text that crosses the program's edge (files, sockets, web pages, relay replies)
// is GBK; GB18030 reads every GBK byte the same and can also encode any file name.
namespace text {

// Decodes leniently, up to the first zero byte.
QString from_gbk(const QByteArray& bytes);
QByteArray to_gbk(const QString& text);

// A "number": the leading decimal number of the text, truncated toward zero;
// "" or a text without a leading number reads as 0.
int to_number(const QString& text);
// An "integer": the leading whole number of the text; otherwise 0.
int to_integer(const QString& text);
// A "decimal": the leading number of the text with its fraction; otherwise 0.
double to_decimal(const QString& text);

}  // namespace text
