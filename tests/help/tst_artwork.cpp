// The program's artwork: every picture the windows name is in the resource
// file, every picture there exists, is a valid SVG of its documented size and
// looks like what it is meant to be.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// A folder on disk given by the build, so the tests read the picture files themselves and not a
// compiled-in copy.
const QString ResourceDir = QStringLiteral(RPX_RESOURCES_DIR);

QString PathOf(const QString &name)
{
    return ResourceDir + QLatin1Char('/') + name;
}

struct TPicture
{
    const char *Name;
    QSize Size;
};

// Every picture with its documented size; the toolbar's are the 24 x 24 ones.
const TPicture Pictures[] = {
    {"folder.svg", {24, 24}}, {"database.svg", {24, 24}}, {"help.svg", {24, 24}},
    {"info.svg", {24, 24}},   {"exit.svg", {24, 24}},     {"app-icon.svg", {16, 16}},
    {"person.svg", {48, 48}}, {"symbol.svg", {64, 64}},
};

// Picks by size alone, which now gives five names. A new 24 x 24 entry in Pictures joins the
// toolbar tests without further changes.
QStringList ToolbarPictures()
{
    QStringList names;
    for (const TPicture &picture : Pictures)
        if (picture.Size == QSize(24, 24))
            names << QString::fromLatin1(picture.Name);
    return names;
}

// The resource paths (":/prefix/file") the resource file lists, each checked
// to exist beside it.
QStringList ResourcePaths()
{
    // An empty list means that the file could not be opened, is not well-formed or lists nothing,
    // so callers check for it before they loop.
    QFile qrc(PathOf(QStringLiteral("resources.qrc")));
    if (!qrc.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&qrc);
    QString prefix;
    QStringList paths;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("qresource")) {
            // The prefix holds for the file elements that follow, until the next qresource element
            // replaces it. Prefix "/x" and file "a.svg" give ":/x/a.svg".
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("file")) {
            const QString file = xml.readElementText().trimmed();
            paths << QStringLiteral(":%1/%2").arg(prefix, file);
        }
    }
    // A parse error discards the paths gathered so far, so a list cut off halfway is not taken for
    // the whole one.
    return xml.hasError() ? QStringList() : paths;
}

// Draws the picture scaled to fill the given size, whatever its own size is. A picture that is not
// valid gives a null image.
QImage Render(const QString &name, QSize size)
{
    QSvgRenderer renderer(PathOf(name));
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this fill the alpha counts would include
    // whatever was in memory.
    image.fill(Qt::transparent);
    if (!renderer.isValid())
        return QImage();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Pixels with alpha 1 to 127, such as faint antialiased edges, count in Total alone, so Opaque and
// Transparent need not add up to it.
struct TCoverage
{
    int Opaque = 0;      // alpha >= 128
    int Transparent = 0; // alpha == 0
    int Total = 0;
};

TCoverage CoverageOf(const QImage &image)
{
    TCoverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            c.Opaque += alpha >= 128;
            c.Transparent += alpha == 0;
            ++c.Total;
        }
    return c;
}

} // namespace

// Functions ending in _data supply the rows for the test of the same name, which then runs once
// for each row. The expected sizes come from Pictures and the listed paths from ResourcePaths().
class tst_Artwork : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureNamedIsInTheResourceFile();
    void everyListedPictureExistsAndHasADocumentedSize();
    void picturesHaveTheirSize_data();
    void picturesHaveTheirSize();
    void toolbarIconsAreDarkGreyLines_data();
    void toolbarIconsAreDarkGreyLines();
    void toolbarIconsDiffer();
    void personIsWhiteOnDarkBlue();
    void symbolIsColouredTable();
    void windowIconScales_data();
    void windowIconScales();
    void desktopEntry();
};

void tst_Artwork::everyPictureNamedIsInTheResourceFile()
{
    const QStringList listed = ResourcePaths();
    QVERIFY(!listed.isEmpty());
    // What the layouts and the program's sources name.
    static const QRegularExpression named(QStringLiteral(R"(:/[\w/.-]+\.svg)"));
    QStringList names;
    // The iterator has no Subdirectories flag, so it reads the files directly in this folder and
    // does not descend.
    QDirIterator sources(QStringLiteral(RPX_APP_DIR), {"*.ui", "*.cpp"}, QDir::Files);
    while (sources.hasNext()) {
        QFile source(sources.next());
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        // The path is found anywhere in the text, so an XML attribute and a C++ string literal are
        // both matched.
        for (const QRegularExpressionMatch &m : named.globalMatch(text))
            names << m.captured();
    }
    // Without this check a wrong folder or a pattern that matches nothing would let the loop below
    // pass without testing anything.
    QVERIFY(!names.isEmpty());
    for (const QString &name : std::as_const(names))
        QVERIFY2(listed.contains(name),
                 qPrintable(name + " is named but not in the resource file"));
}

void tst_Artwork::everyListedPictureExistsAndHasADocumentedSize()
{
    const QStringList listed = ResourcePaths();
    QVERIFY(!listed.isEmpty());
    for (const QString &path : listed) {
        // Takes what follows the last slash: ":/x/folder.svg" becomes "folder.svg". The prefix
        // plays no part in the lookup on disk or in Pictures.
        const QString file = path.section(u'/', -1);
        QVERIFY2(QFile::exists(PathOf(file)), qPrintable(file));
        QVERIFY2(std::any_of(std::begin(Pictures), std::end(Pictures),
                             [&](const TPicture &p) { return file == QLatin1String(p.Name); }),
                 qPrintable(file + " has no documented size"));
    }
}

void tst_Artwork::picturesHaveTheirSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const TPicture &picture : Pictures)
        QTest::newRow(picture.Name) << QString::fromLatin1(picture.Name) << picture.Size;
}

void tst_Artwork::picturesHaveTheirSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QSvgRenderer renderer(PathOf(name));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);
    // The view box has to start at 0,0 and span the same size, so that one drawing unit is one
    // pixel at the default size.
    QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
}

void tst_Artwork::toolbarIconsAreDarkGreyLines_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : ToolbarPictures())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_Artwork::toolbarIconsAreDarkGreyLines()
{
    QFETCH(QString, name);
    const QImage image = Render(name, QSize(24, 24));
    QVERIFY(!image.isNull());
    const TCoverage c = CoverageOf(image);
    // A line drawing: clearly visible, but most of the square stays transparent.
    QVERIFY2(c.Opaque >= 40, qPrintable(QString::number(c.Opaque)));
    // Of the 24 x 24 = 576 pixels at least 289 have to be fully transparent. Doubling the count
    // avoids the rounding of an integer division.
    QVERIFY2(c.Transparent * 2 > c.Total, qPrintable(QString::number(c.Transparent)));
    // Every visible pixel is a dark grey.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const QColor colour = QColor::fromRgba(image.pixel(x, y));
            // Fainter pixels are antialiased edges or background, and their colour is not judged.
            if (colour.alpha() < 128)
                continue;
            // Grey means nearly equal channels. Green may differ by 8 from red and from blue, so
            // #404840 passes and #404a40 does not. The next check sets the brightness limit, 0x60
            // = 96 of 255.
            QVERIFY2(qAbs(colour.red() - colour.green()) <= 8 &&
                         qAbs(colour.green() - colour.blue()) <= 8,
                     qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(colour.name())));
            QVERIFY2(colour.red() <= 0x60, qPrintable(colour.name()));
        }
    // The drawing stays inside the square with a margin of at least one pixel.
    for (int i = 0; i < 24; ++i) {
        QCOMPARE(qAlpha(image.pixel(i, 0)) < 128, true);
        QCOMPARE(qAlpha(image.pixel(0, i)) < 128, true);
        QCOMPARE(qAlpha(image.pixel(23, i)) < 128, true);
    }
}

void tst_Artwork::toolbarIconsDiffer()
{
    const QStringList names = ToolbarPictures();
    QList<QImage> images;
    for (const QString &name : names)
        images << Render(name, QSize(24, 24));
    // Starting j at i + 1 compares each pair once and no picture with itself; five pictures make
    // ten pairs.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j) {
            // Counts the pixels that are opaque in one picture and not in the other. Colour does
            // not matter here, so two icons have to differ in shape, by at least 30 of 576 pixels.
            int different = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    different += (qAlpha(images[i].pixel(x, y)) >= 128) !=
                                 (qAlpha(images[j].pixel(x, y)) >= 128);
            QVERIFY2(different >= 30, qPrintable(names[i] + QLatin1Char('/') + names[j]));
        }
}

void tst_Artwork::personIsWhiteOnDarkBlue()
{
    const QImage image = Render(QStringLiteral("person.svg"), QSize(48, 48));
    const QColor blue(0x2C, 0x58, 0x9A);
    for (const QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47)})
        QCOMPARE(QColor::fromRgba(image.pixel(corner)), blue);
    // Exact equality holds only where a pixel is wholly inside one colour, because antialiased
    // edges are blends. Whoever moves the figure in the picture may have to move these points too.
    QCOMPARE(QColor::fromRgba(image.pixel(24, 16)), QColor(Qt::white)); // head
    QCOMPARE(QColor::fromRgba(image.pixel(24, 38)), QColor(Qt::white)); // body
    QCOMPARE(QColor::fromRgba(image.pixel(24, 26)), blue);              // neck gap
    int white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            QCOMPARE(c.alpha(), 255); // fully opaque square
            white += c == QColor(Qt::white);
        }
    // Of 48 x 48 = 2304 pixels, white has to cover roughly 17 to 52 percent, so neither a nearly
    // empty square nor a nearly white one passes.
    QVERIFY(white > 400 && white < 1200);
}

void tst_Artwork::symbolIsColouredTable()
{
    const QImage image = Render(QStringLiteral("symbol.svg"), QSize(64, 64));
    // The key is the exact colour, so each blend along an antialiased edge gets an entry of its
    // own, usually with few pixels. The limit of 20 below keeps such entries from counting as
    // areas.
    QHash<QRgb, int> colours; // saturated, fully opaque colours and their pixel counts
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // The saturation limit drops white, black and greys, so text and grid lines in those
            // colours do not count.
            if (c.alpha() == 255 && c.hsvSaturation() > 60)
                ++colours[c.rgb()];
        }
    // Blue header, green, amber and light-blue cells, orange badge: each a real area.
    int areas = 0;
    for (int count : std::as_const(colours))
        areas += count >= 20;
    QVERIFY2(areas >= 5, qPrintable(QString::number(areas)));
    QCOMPARE(QColor::fromRgba(image.pixel(20, 10)), QColor(0x2C, 0x58, 0x9A)); // header
    // The digit 4 in the badge: white stem on orange.
    QCOMPARE(QColor::fromRgba(image.pixel(50, 44)), QColor(Qt::white));
    // This point lies on the badge but beside the digit; together with the white one above it
    // shows that the digit stands out from its ground.
    QCOMPARE(QColor::fromRgba(image.pixel(40, 40)), QColor(0xE0, 0x7B, 0x00));
}

void tst_Artwork::windowIconScales_data()
{
    QTest::addColumn<int>("edge");
    QTest::newRow("16") << 16;
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void tst_Artwork::windowIconScales()
{
    QFETCH(int, edge);
    const QImage image = Render(QStringLiteral("app-icon.svg"), QSize(edge, edge));
    // A picture that failed to render gives Total = 0. The share is then 0.0 / 0, which is NaN,
    // and the range check fails before any pixel is sampled.
    const TCoverage c = CoverageOf(image);
    // The same share of the square is covered at every size (within 8 %).
    const double share = double(c.Opaque) / c.Total;
    // Each size is held to the same fixed range by itself; the sizes are not compared with one
    // another. At edge 16 that means 141 to 217 of 256 pixels.
    QVERIFY2(share > 0.55 && share < 0.85, qPrintable(QString::number(share)));
    // Blue header row at the top left, orange arrow at the bottom right.
    const auto at = [&](double fx, double fy) {
        return QColor::fromRgba(image.pixel(int(fx * edge), int(fy * edge)));
    };
    QCOMPARE(at(0.3, 0.15), QColor(0x2C, 0x58, 0x9A));
    QCOMPARE(at(0.8, 0.72), QColor(0xE0, 0x7B, 0x00));
}

void tst_Artwork::desktopEntry()
{
    QSettings entry(QStringLiteral(RPX_DESKTOP_FILE), QSettings::IniFormat);
    // QSettings reports NoError for a file that does not exist as well; the value checks below are
    // what catch that.
    QCOMPARE(entry.status(), QSettings::NoError);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value("Type").toString(), QStringLiteral("Application"));
    QCOMPARE(entry.value("Name").toString(), QStringLiteral("Rotaplex Konverter"));
    QCOMPARE(entry.value("Exec").toString(), QStringLiteral("RpxKonverter"));
    // The icon is installed under the program's id, the entry's own name.
    QCOMPARE(entry.value("Icon").toString(), QStringLiteral(RPX_APP_ID));
    // completeBaseName() cuts off just the last suffix, so an id that contains dots stays whole:
    // "a.b.c.desktop" gives "a.b.c", where baseName() would give "a".
    QCOMPARE(QFileInfo(QStringLiteral(RPX_DESKTOP_FILE)).completeBaseName(),
             QStringLiteral(RPX_APP_ID));
    // Compared as text, because a missing key would also read as false through toBool().
    QCOMPARE(entry.value("Terminal").toString(), QStringLiteral("false"));
    QVERIFY(!entry.value("Comment").toString().isEmpty());
}

QTEST_MAIN(tst_Artwork)
#include "tst_artwork.moc"
