/*
 * Parses a map file into records of folder, id and line number. The bytes are split at line feeds
 * first and decoded piece by piece, so that a decoding error can be pinned to its line. The first
 * fault throws, and no partial list is returned.
 */
#include "household/FolderMap.h"

#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringDecoder>

namespace {

[[noreturn]] void Refuse(const QString &message)
{
    throw ERpxError(message + u'\n' + NothingWrittenText());
}

// The line's text, or none when it is not UTF-8: a map saved in the
// editor's Windows default would otherwise name folders that do not exist.
std::optional<QString> Utf8Line(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QList<TFolderMapLine> ReadFolderMap(const QString &mapFile)
{
    QFile file(mapFile);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(MapFileUnreadableText(mapFile, file.errorString()));
    QByteArray content = file.readAll();
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    QList<TFolderMapLine> lines;
    const QByteArrayList rawLines = content.split('\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        // Blank and comment lines count too, so the number matches the one an editor shows.
        const int number = int(i) + 1;
        const std::optional<QString> decoded = Utf8Line(rawLines[i]);
        if (!decoded)
            Refuse(MapFileNotUtf8Text(mapFile, number));
        QString text = *decoded;
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(u'#'))
            continue;
        // "A;B;7" gives folder "A;B" and id "7". Without a semicolon the folder stays empty, so
        // the line is refused just as ";7" is.
        const qsizetype separator = text.lastIndexOf(u';');
        const QString folder = separator < 0 ? QString() : text.left(separator);
        if (folder.trimmed().isEmpty())
            Refuse(MapLineFormText(mapFile, number));
        lines.append({folder, text.mid(separator + 1).trimmed(), number});
    }
    return lines;
}
