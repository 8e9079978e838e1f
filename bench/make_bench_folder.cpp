// Writes a large user folder for measuring rpx-convert by hand:
//   rpx_make_bench_folder DIR [YEARS]
#include "MonthFolderGenerator.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: rpx_make_bench_folder DIR [YEARS]\n");
        return 1;
    }
    const int years = args.size() > 2 ? args[2].toInt() : 100;
    const int lines = GenerateUserFolder(args[1], years);
    std::printf("%d files, %d day lines\n", years * 12, lines);
    return 0;
}
