#pragma once

#include "RpxDesktop.h"

#include <memory>

class QDialog;
class THelpViewer;

// The real dialogs, message boxes and help of the program.
class TQtDesktop : public TRpxDesktop
{
public:
    TQtDesktop();
    ~TQtDesktop() override;

    std::optional<QString> SelectDirectory(QWidget *parent, const QString &caption,
                                           const QString &startFolder) override;
    std::optional<QString> OpenFile(QWidget *parent, const QString &title,
                                    const QString &initialFolder, const QString &filter) override;
    TModalResult MessageDlg(QWidget *parent, const QString &text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override;
    void ShowError(QWidget *parent, const QString &text) override;
    bool ExecModal(QDialog &dialog) override;
    void SetHelpFile(const QString &file) override;
    void ShowHelpContext(int context) override;
    void CloseHelp() override;

    // The help window once help has been asked for, else null.
    QWidget *HelpWindow() const;

private:
    // Runs a dialog or box of the program modally: F1 shows the help topic
    // `helpContext`, and when it closes the keyboard goes back to the window
    // that waits, or to the help when it was asked for meanwhile.
    int RunModal(QDialog &dialog, int helpContext);
    void ReturnAfterModal(QWidget *owner, bool helpAsked);

    QString FHelpFile;
    std::unique_ptr<THelpViewer> FHelpViewer;
    // How often help was asked for, to tell whether a dialog asked for it.
    int FHelpRequests = 0;
};
