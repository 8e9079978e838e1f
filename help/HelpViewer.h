#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include <memory>

class QHelpEngine;
class QHelpEngineCore;
class QTemporaryDir;

// The name of the compiled help file.
QString HelpFileName();

// Where the program finds its help file, given the program's folder: beside
// the program (the build tree, or a folder copied as a whole), else where an
// installation puts it, ../share/rotaplex-konverter/ seen from the program's
// folder. The first of the two that exists; when neither does, the one beside
// the program, the place named in the message about the missing file.
QString HelpFileLocation(const QString &programFolder);

// "Die Hilfedatei wurde nicht gefunden!": the start-up message, and what the
// help window shows when it cannot open the help file.
QString MissingHelpFileText();

// The page area of the help window: a text browser that takes every
// qthelp:// page, style sheet and picture from the help engine.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THelpBrowser(QWidget *parent = nullptr);

    void SetHelpEngine(QHelpEngineCore *engine);
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QPointer<QHelpEngineCore> FEngine;
};

// The help window: a non-modal top-level window with the contents on the left
// and the topic on the right. It opens the help file given at construction
// the first time a topic is asked for; the help engine's collection lives in
// a temporary folder of its own, never beside the program. Its title names
// the program it helps with, as the caller names it.
class THelpViewer : public QWidget
{
    Q_OBJECT

public:
    THelpViewer(const QString &helpFile, const QString &programName, QWidget *parent = nullptr);
    ~THelpViewer() override;

    // Shows the topic mapped to the context number ("context-<n>") and brings
    // the window to the front. When the help file cannot be opened the window
    // shows "Die Hilfedatei wurde nicht gefunden!" with the file's path
    // instead, and the result is false; a context without a topic shows
    // nothing new and gives false too.
    bool ShowHelpContext(int context);

    // Shows the page at a qthelp:// address of the opened help file.
    bool ShowPage(const QUrl &url);

    // Centres the window over `window`, within that window's screen, unless
    // it is on screen already: there the user may have moved it.
    void PlaceOver(const QWidget &window);

    QString HelpFile() const { return FHelpFile; }
    THelpBrowser *Browser() const { return FBrowser; }
    QWidget *ContentsWidget() const;
    QHelpEngine *HelpEngine() const { return FEngine.get(); }

private:
    bool OpenHelpFile();
    void ShowMissingFile();
    void BringToFront();
    void SyncContents(const QUrl &url);

    QString FHelpFile;
    std::unique_ptr<QTemporaryDir> FCollectionDir;
    std::unique_ptr<QHelpEngine> FEngine;
    THelpBrowser *FBrowser = nullptr;
    class QSplitter *FSplitter = nullptr;
    class QAction *FBackAction = nullptr;
    class QAction *FForwardAction = nullptr;
    class QAction *FHomeAction = nullptr;
    QUrl FHomeUrl;
};
