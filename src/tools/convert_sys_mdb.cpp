// convert_sys_mdb <Access sys.mdb> <new database file>
// Converts an Access (Jet) database file into a database of this system. The
// program runs it as a child process, so that a damaged file that brings libmdb
// down ends only this process. The database password is read from the first
// line of standard input, so it never shows in the process list.

#include "platform/access_conversion.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::cerr << "usage: convert_sys_mdb <Access sys.mdb> <new database file>  "
                     "(password on standard input)\n";
        return 2;
    }
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();

    if (!convert_access_database(arguments[1], arguments[2], QString::fromStdString(line))) {
        std::cerr << "convert_sys_mdb: " << arguments[1].toStdString() << " was not converted\n";
        return 1;
    }
    return 0;
}
