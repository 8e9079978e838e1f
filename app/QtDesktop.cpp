#include "QtDesktop.h"

#include "HelpViewer.h"
#include "MessageDlg.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

TQtDesktop::TQtDesktop() = default;

TQtDesktop::~TQtDesktop() = default;

std::optional<QString> TQtDesktop::SelectDirectory(QWidget *parent, const QString &caption,
                                                   const QString &startFolder)
{
    // Qt's own dialog, so that it looks and behaves the same on every
    // desktop: folders only, read-only (no new-folder button).
    QFileDialog dialog(parent, caption, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly |
                      QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TQtDesktop::OpenFile(QWidget *parent, const QString &title,
                                            const QString &initialFolder, const QString &filter)
{
    QFileDialog dialog(parent, title, initialFolder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOptions(QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

TModalResult TQtDesktop::MessageDlg(QWidget *parent, const QString &text, TMsgDlgType type,
                                    TMsgDlgButtons buttons)
{
    const auto box = CreateMessageDialog(parent, text, type, buttons);
    box->exec();
    return MessageResult(*box);
}

void TQtDesktop::ShowError(QWidget *parent, const QString &text)
{
    CreateErrorBox(parent, text)->exec();
}

bool TQtDesktop::ExecModal(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void TQtDesktop::SetHelpFile(const QString &file)
{
    FHelpFile = file;
    FHelpViewer.reset(); // a viewer opens its file once
}

void TQtDesktop::ShowHelpContext(int context)
{
    if (!FHelpViewer)
        FHelpViewer = std::make_unique<THelpViewer>(FHelpFile);
    FHelpViewer->ShowHelpContext(context);
}
