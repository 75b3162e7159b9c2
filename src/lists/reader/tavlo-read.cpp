// tavlo-read: the helper that reads Access and Paradox files for the program in a process of its
// own (see lists/ContainedReader.h for why).

#include "lists/ContainedReader.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return ContainedReader::RunHelper(arguments, stdout);
}
