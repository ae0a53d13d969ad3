// make_sys_mdb <new sys.mdb> <script.sql>
// Creates a new database file from an SQL script. The database password is read
// from the first line of standard input, so it never shows in the process list.

#include "platform/database_script.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::cerr << "usage: make_sys_mdb <new sys.mdb> <script.sql>  (password on standard input)\n";
        return 2;
    }
    QFile script(arguments[2]);
    if (!script.open(QIODevice::ReadOnly)) {
        std::cerr << "make_sys_mdb: cannot read " << arguments[2].toStdString() << '\n';
        return 1;
    }
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();

    QString error;
    if (!create_database_from_script(arguments[1], QString::fromStdString(line),
                                     QString::fromUtf8(script.readAll()), error)) {
        std::cerr << "make_sys_mdb: " << error.toStdString() << '\n';
        return 1;
    }
    return 0;
}
