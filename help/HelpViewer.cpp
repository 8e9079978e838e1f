/*
 * Finds the compiled help file and shows its topics in a window with a contents tree beside a text
 * browser. The window starts without a help engine; OpenHelpFile creates one when a topic or page
 * is first asked for and hands it to the browser, which then loads pages, style sheets and
 * pictures through it. ShowHelpContext and ShowPage check that the engine has data for an address
 * before sending the browser there. A change of the browser's source leads to SyncContents, which
 * selects the matching entry in the tree.
 */
#include "HelpViewer.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpLink>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString HelpScheme = QStringLiteral("qthelp");

bool IsExternal(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

// A screen reader reads the help as a window of the program, not as an
// unnamed filler.
QAccessibleInterface *HelpWindowAccessible(const QString &className, QObject *object)
{
    // Qt asks the factory about base class names too, so only the viewer's own name is answered;
    // null leaves the object to Qt's other factories.
    if (className == QLatin1String("THelpViewer"))
        if (auto *viewer = qobject_cast<THelpViewer *>(object))
            return new QAccessibleWidget(viewer, QAccessible::Window);
    return nullptr;
}

} // namespace

QString HelpFileName()
{
    return QStringLiteral("RpxKonverter.qch");
}

QString HelpFileLocation(const QString &programFolder)
{
    const QDir folder(programFolder);
    // cleanPath folds the ".." of the installed path, so bin/../share becomes share.
    QString beside = QDir::cleanPath(folder.filePath(HelpFileName()));
    // The installed layout: bin/ and share/ side by side under one prefix.
    QString installed = QDir::cleanPath(
        folder.filePath(QStringLiteral(RPX_HELP_DIR_FROM_PROGRAM "/") + HelpFileName()));
    // QFileInfo::exists follows a symbolic link to its target.
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
        return installed;
    return beside;
}

QString MissingHelpFileText()
{
    return QStringLiteral("Die Hilfedatei wurde nicht gefunden!");
}

// --- THelpBrowser ----------------------------------------------------------

THelpBrowser::THelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    setOpenExternalLinks(false); // external links are handled in doSetSource
}

void THelpBrowser::SetHelpEngine(QHelpEngineCore *engine)
{
    FEngine = engine;
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    QUrl url = name;
    if (url.isRelative())
        url = source().resolved(url);
    if (url.scheme() != HelpScheme)
        return QTextBrowser::loadResource(type, name);
    if (!FEngine)
        return QVariant();
    const QByteArray bytes = FEngine->fileData(url);
    // The engine returns empty bytes for an unknown file, so a file without content counts as not
    // found too.
    if (bytes.isEmpty())
        return QVariant();
    switch (type) {
    case QTextDocument::HtmlResource:
    case QTextDocument::StyleSheetResource:
    case QTextDocument::MarkdownResource:
        return QString::fromUtf8(bytes); // the pages and the style sheet are UTF-8
    default:
        return bytes; // pictures: the document decodes the bytes itself
    }
}

void THelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // Returning before the base class keeps the current page and the history as they are.
    if (IsExternal(name)) {
        QDesktopServices::openUrl(name);
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

// --- THelpViewer -----------------------------------------------------------

THelpViewer::THelpViewer(const QString &helpFile, const QString &programName, QWidget *parent)
    : QWidget(parent, Qt::Window), FHelpFile(helpFile)
{
    setWindowTitle(programName + QStringLiteral(" - Hilfe"));
    setObjectName(QStringLiteral("HelpViewer"));
    // The static initialiser runs once per process, so a second help window does not install the
    // factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(HelpWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    // An open help window never keeps the program running: it closes with
    // the main window.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FBackAction = toolBar->addAction(QStringLiteral("Zurück"));
    FForwardAction = toolBar->addAction(QStringLiteral("Vor"));
    FHomeAction = toolBar->addAction(QStringLiteral("Startseite"));
    FBackAction->setShortcut(QKeySequence::Back);
    FForwardAction->setShortcut(QKeySequence::Forward);
    // Back and forward follow the browser's history signals connected below; the home action waits
    // until ShowHelpContext has found a topic.
    FBackAction->setEnabled(false);
    FForwardAction->setEnabled(false);
    FHomeAction->setEnabled(false);

    FBrowser = new THelpBrowser(this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->addWidget(FBrowser);
    FSplitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(FSplitter, 1);

    connect(FBackAction, &QAction::triggered, FBrowser, &QTextBrowser::backward);
    connect(FForwardAction, &QAction::triggered, FBrowser, &QTextBrowser::forward);
    connect(FHomeAction, &QAction::triggered, this, [this] {
        if (FHomeUrl.isValid())
            FBrowser->setSource(FHomeUrl);
    });
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBackAction, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForwardAction, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpViewer::SyncContents);

    // Esc and Ctrl+W close the window, wherever its focus is.
    auto *closeAction = new QAction(this);
    closeAction->setObjectName(QStringLiteral("Action_Close"));
    // Platform bindings are added only if not yet listed: where Close means Ctrl+F4 and Ctrl+W,
    // only Ctrl+F4 is appended.
    QList<QKeySequence> closeKeys{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Close))
        if (!closeKeys.contains(key))
            closeKeys.append(key);
    closeAction->setShortcuts(closeKeys);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no tool bar or menu, and its shortcuts work only once it belongs to a
    // widget.
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    resize(880, 620);
}

THelpViewer::~THelpViewer()
{
    // The contents view shows the engine's model: remove it before the engine.
    delete ContentsWidget();
    // The browser is a child widget and outlives this body; without an engine its qthelp loads
    // return nothing.
    FBrowser->SetHelpEngine(nullptr);
    // The engine goes before the folder, because its collection file lies in there and an open
    // file can keep the folder from being removed.
    FEngine.reset();
    FCollectionDir.reset();
}

QWidget *THelpViewer::ContentsWidget() const
{
    return FEngine ? FEngine->contentWidget() : nullptr;
}

// The members are set only after every step that can fail. A failure therefore leaves the window
// without an engine, and the next request tries again from the start.
bool THelpViewer::OpenHelpFile()
{
    if (FEngine)
        return true;

    const QFileInfo info(FHelpFile);
    if (!info.isFile())
        return false;
    const QString helpFile = info.absoluteFilePath();
    if (QHelpEngineCore::namespaceName(helpFile).isEmpty())
        return false; // not a compiled help file

    auto collectionDir = std::make_unique<QTemporaryDir>(
        QDir::temp().filePath(QStringLiteral("rpxkonverter-hilfe-XXXXXX")));
    if (!collectionDir->isValid())
        return false;

    // Declared after the folder, so on an early return the engine is destroyed first here too.
    auto engine =
        std::make_unique<QHelpEngine>(collectionDir->filePath(QStringLiteral("RpxKonverter.qhc")));
    // Must come before setupData, which opens the collection.
    engine->setReadOnly(false); // the collection is created and written here
    if (!engine->setupData())
        return false;
    if (!engine->registerDocumentation(helpFile))
        return false;

    FCollectionDir = std::move(collectionDir);
    FEngine = std::move(engine);
    FBrowser->SetHelpEngine(FEngine.get());

    auto *contents = FEngine->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setHeaderHidden(true);
    contents->setRootIsDecorated(true);
    connect(contents, &QHelpContentWidget::linkActivated, this,
            [this](const QUrl &url) { ShowPage(url); });
    // One click on an entry opens its page, as in a web page's contents.
    connect(contents, &QHelpContentWidget::clicked, this, [this](const QModelIndex &index) {
        if (const QHelpContentItem *item = FEngine->contentModel()->contentItemAt(index))
            ShowPage(item->url());
    });
    // The contents model is filled in the background; an entry looked up before this signal may
    // not be there yet, so the selection is made again here.
    connect(FEngine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        if (auto *w = FEngine->contentWidget())
            w->expandAll();
        SyncContents(FBrowser->source());
    });
    FSplitter->insertWidget(0, contents);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    // 250 + 630 is the 880 the constructor gives the window; the stretch factors let the page take
    // the width gained later.
    FSplitter->setSizes({250, 630});
    return true;
}

bool THelpViewer::ShowHelpContext(int context)
{
    if (!OpenHelpFile()) {
        ShowMissingFile();
        return false;
    }
    // Context 12 looks up the identifier "context-12"; the first link wins if several pages carry
    // it.
    const QList<QHelpLink> links =
        FEngine->documentsForIdentifier(QStringLiteral("context-%1").arg(context));
    if (links.isEmpty())
        return false;
    const QUrl url = links.first().url;
    if (FEngine->fileData(url).isEmpty())
        return false;

    // Set only here, so the home action returns to the last topic asked for by context, not to a
    // page opened through ShowPage.
    FHomeUrl = url;
    FHomeAction->setEnabled(true);
    FBrowser->setSource(url);
    // Selects the entry even if the reader has moved through the tree without opening a page.
    SyncContents(url);
    BringToFront();
    return true;
}

// Both texts are escaped, since a path may hold "&" or "<", which setHtml would read as markup.
void THelpViewer::ShowMissingFile()
{
    // The window says it itself; the main window adds no message of its own.
    FBrowser->setHtml(QStringLiteral("<p><b>%1</b></p><p>%2</p>")
                          .arg(MissingHelpFileText().toHtmlEscaped(),
                               QDir::toNativeSeparators(FHelpFile).toHtmlEscaped()));
    BringToFront();
}

void THelpViewer::PlaceOver(const QWidget &window)
{
    if (isVisible())
        return;
    const QWidget &anchor = *window.window();
    // Before the first show the own frame is unknown; the anchor's (the same
    // window manager's) stands in for it.
    const QRect anchorFrame = anchor.frameGeometry();
    const QRect anchorInner = anchor.geometry();
    const QMargins frame(
        anchorInner.left() - anchorFrame.left(), anchorInner.top() - anchorFrame.top(),
        anchorFrame.right() - anchorInner.right(), anchorFrame.bottom() - anchorInner.bottom());
    // With a frame of 8 left, right and below and 31 above, 880 x 620 grows to 896 x 659.
    QRect outer(QPoint(0, 0), size().grownBy(frame));
    outer.moveCenter(anchorFrame.center());
    if (const QScreen *screen = anchor.screen()) {
        const QRect area = screen->availableGeometry();
        // Within the screen, the top left corner first, where the title is.
        outer.moveRight(qMin(outer.right(), area.right()));
        outer.moveBottom(qMin(outer.bottom(), area.bottom()));
        // On an area from 0 to 799, a frame 896 wide moved to the right edge starts at -96; this
        // step brings it back to 0, and the right side hangs over instead.
        outer.moveLeft(qMax(outer.left(), area.left()));
        outer.moveTop(qMax(outer.top(), area.top()));
    }
    // move() places the frame's corner, not the inner area's, hence the outer rectangle.
    move(outer.topLeft());
}

void THelpViewer::BringToFront()
{
    // show() alone would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Unlike ShowHelpContext, this neither raises the window nor reports a missing file in it; the
// caller gets only false.
bool THelpViewer::ShowPage(const QUrl &url)
{
    if (!OpenHelpFile())
        return false;
    const QUrl target = url.isRelative() ? FBrowser->source().resolved(url) : url;
    if (target.scheme() != HelpScheme || FEngine->fileData(target).isEmpty())
        return false;
    // A click after the activation of the same entry adds no history step.
    if (target != FBrowser->source())
        FBrowser->setSource(target);
    return true;
}

void THelpViewer::SyncContents(const QUrl &url)
{
    auto *contents = FEngine ? FEngine->contentWidget() : nullptr;
    if (!contents || !url.isValid())
        return;
    // The tree is searched by page, so p.html#part selects the entry of p.html.
    QUrl page = url;
    page.setFragment(QString());
    const QModelIndex index = contents->indexOf(page);
    // A page without an entry leaves the selection alone. Setting the current index emits neither
    // clicked nor linkActivated, so this does not lead back into ShowPage.
    if (index.isValid()) {
        contents->setCurrentIndex(index);
        contents->scrollTo(index);
    }
}
