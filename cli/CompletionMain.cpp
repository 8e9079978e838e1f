// Writes rpx-convert's bash completion from its command table:
//   rpx-convert-completion SKELETON OUTPUT
#include "BashCompletion.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("Aufruf: rpx-convert-completion GERÜST AUSGABE\n", stderr);
        return 1;
    }
    QFile skeleton(QFile::decodeName(argv[1]));
    if (!skeleton.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(skeleton.errorString()));
        return 1;
    }
    // QSaveFile collects the text in a temporary file and puts it in the place of OUTPUT only in
    // commit(), so a failed open or write leaves an existing OUTPUT as it was.
    QSaveFile output(QFile::decodeName(argv[2]));
    // Evaluated left to right and left at the first failure, so commit() is reached only after a
    // write without error.
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(BashCompletion(QString::fromUtf8(skeleton.readAll())).toUtf8()) < 0 ||
        !output.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
