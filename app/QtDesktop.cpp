#include "QtDesktop.h"

#include "HelpViewer.h"
#include "MessageDlg.h"
#include "ProgramInfo.h"
#include "texts/ProgramTexts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTreeView>
#include <QWindow>

namespace {

// The program's dialogs are modal to the window that owns them, not to the
// whole application: the help window, a top-level of its own, stays usable
// while a dialog is open. Without an owner nothing of the program is on
// screen yet, and the dialog is modal to the application.
void MakeModalToOwner(QWidget &dialog)
{
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
}

// A box asked for while its owner is still hidden (the main window's start-up
// message) is centred on the screen instead of on the hidden owner's corner.
QWidget *VisibleOwner(QWidget *parent)
{
    return parent && parent->window()->isVisible() ? parent : nullptr;
}

// A start folder that does not exist falls back to the Documents folder, else
// to the home folder; never to the working directory, which says nothing to
// the user.
QString ExistingStartFolder(const QString &folder)
{
    if (QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
        return folder;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QDir::isAbsolutePath(documents) && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// Qt sizes the size, type and date columns for English sample texts; the
// German texts ("SQLite3-Datenbank", "20,0 KiB", "Änderungsdatum") are
// longer. They take the width their texts need, the name column the rest.
void FitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// The read-only Qt dialog shared by the folder picker and the open dialog.
void SetUpFileDialog(QFileDialog &dialog, QFileDialog::FileMode mode, QFileDialog::Options options)
{
    dialog.setFileMode(mode);
    dialog.setOptions(options | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    FitColumns(dialog);
}

// The topic of a message box: the question before a transfer has its own,
// every other message is explained among the messages.
int HelpContextOf(TMsgDlgType type)
{
    return type == TMsgDlgType::mtConfirmation ? HelpContextConfirmation : HelpContextMessages;
}

// The keys the owner's window lends its message boxes (OfferInMessageBoxes).
void LendKeys(QWidget &box, const QWidget *owner)
{
    if (!owner)
        return;
    box.addActions(LentKeys(*owner));
}

// The program's main window, which the help window opens over.
QWidget *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window) && window->isVisible())
            return window;
    return QApplication::activeWindow();
}

// Puts a dialog back in front of the help window, now and once more when the
// window system has put the help window on screen: a window that appears
// goes on top, and takes the keyboard if it was asked to before.
class TKeepInFront : public QObject
{
public:
    TKeepInFront(QWidget &dialog, QWindow &help) : QObject(&help), FDialog(&dialog)
    {
        help.installEventFilter(this);
        Restore();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            Restore();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void Restore()
    {
        if (!FDialog || !FDialog->isVisible())
            return;
        FDialog->raise();
        FDialog->activateWindow();
    }

    QPointer<QWidget> FDialog;
};

void KeepInFront(QWidget &dialog, QWidget &help)
{
    if (QWindow *window = help.windowHandle(); window && !window->isExposed())
        new TKeepInFront(dialog, *window);
    else {
        dialog.raise();
        dialog.activateWindow();
    }
}

} // namespace

TQtDesktop::TQtDesktop() = default;

TQtDesktop::~TQtDesktop() = default;

std::optional<QString> TQtDesktop::SelectDirectory(QWidget *parent, const QString &caption,
                                                   const QString &startFolder)
{
    // Qt's own dialog, so that it looks and behaves the same on every
    // desktop: folders only, read-only (no new-folder button).
    QFileDialog dialog(parent, caption, ExistingStartFolder(startFolder));
    SetUpFileDialog(dialog, QFileDialog::Directory, QFileDialog::ShowDirsOnly);
    if (RunModal(dialog, HelpContextFolder) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TQtDesktop::OpenFile(QWidget *parent, const QString &title,
                                            const QString &initialFolder, const QString &filter)
{
    QFileDialog dialog(parent, title, ExistingStartFolder(initialFolder), filter);
    SetUpFileDialog(dialog, QFileDialog::ExistingFile, {});
    if (RunModal(dialog, HelpContextDatabaseFile) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

TModalResult TQtDesktop::MessageDlg(QWidget *parent, const QString &text, TMsgDlgType type,
                                    TMsgDlgButtons buttons)
{
    const auto box = CreateMessageDialog(VisibleOwner(parent), text, type, buttons);
    LendKeys(*box, parent);
    RunModal(*box, HelpContextOf(type));
    return MessageResult(*box);
}

void TQtDesktop::ShowError(QWidget *parent, const QString &text)
{
    const auto box = CreateErrorBox(VisibleOwner(parent), text);
    LendKeys(*box, parent);
    RunModal(*box, HelpContextMessages);
}

bool TQtDesktop::ExecModal(QDialog &dialog)
{
    return RunModal(dialog, HelpContextOf(dialog, HelpContextMain)) == QDialog::Accepted;
}

int TQtDesktop::RunModal(QDialog &dialog, int helpContext)
{
    MakeModalToOwner(dialog);
    // The owner's own F1 is blocked while the dialog waits; the dialog's
    // opens the topic of what is in front.
    auto *help = new QAction(&dialog);
    help->setShortcuts(QKeySequence::keyBindings(QKeySequence::HelpContents));
    if (!help->shortcuts().contains(QKeySequence(Qt::Key_F1)))
        help->setShortcuts(help->shortcuts() << QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    dialog.addAction(help);
    QObject::connect(help, &QAction::triggered, help,
                     [this, helpContext] { ShowHelpContext(helpContext); });

    QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const int helpBefore = FHelpRequests;
    const int result = dialog.exec();
    ReturnAfterModal(owner, FHelpRequests != helpBefore);
    return result;
}

void TQtDesktop::ReturnAfterModal(QWidget *owner, bool helpAsked)
{
    // A dialog under this one still waits for its answer: it takes the
    // keyboard again.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        modal->activateWindow();
        return;
    }
    // The help asked for while the dialog was in front was left behind it;
    // now nothing waits, and it comes to the front instead of staying buried
    // under the main window.
    if (helpAsked && FHelpViewer && FHelpViewer->isVisible()) {
        FHelpViewer->raise();
        FHelpViewer->activateWindow();
        return;
    }
    // The window the dialog belonged to is active again and its control has
    // the focus, also where no window manager hands it back; otherwise a
    // screen reader hears nothing until the next window opens.
    if (owner && owner->isVisible())
        owner->activateWindow();
    // An open help window stays where it was, over the main window.
    if (FHelpViewer && FHelpViewer->isVisible())
        FHelpViewer->raise();
}

void TQtDesktop::SetHelpFile(const QString &file)
{
    FHelpFile = file;
    FHelpViewer.reset(); // a viewer opens its file once
}

void TQtDesktop::ShowHelpContext(int context)
{
    ++FHelpRequests;
    if (!FHelpViewer)
        FHelpViewer = std::make_unique<THelpViewer>(FHelpFile, ProgramName());
    // The help opens over the middle of the main window, not where the
    // platform would put a new window; a dialog that asked for it stays in
    // front and keeps the keyboard, so the help hides nothing that waits for
    // an answer.
    if (QWidget *main = MainWindow())
        FHelpViewer->PlaceOver(*main);
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    FHelpViewer->ShowHelpContext(context);
    if (modal && modal->isVisible())
        KeepInFront(*modal, *FHelpViewer);
}

void TQtDesktop::CloseHelp()
{
    if (FHelpViewer)
        FHelpViewer->close();
}

QWidget *TQtDesktop::HelpWindow() const
{
    return FHelpViewer.get();
}
