#pragma once

#include "RpxDesktop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop as a test script: every answer is queued beforehand, every
// dialog, message and help request is written to a log.
class TScriptedDesktop : public TRpxDesktop
{
public:
    struct TMessage
    {
        QString Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    };

    // Answers, taken from the front; an empty queue answers "cancelled".
    QList<std::optional<QString>> FolderAnswers;
    QList<std::optional<QString>> FileAnswers;
    QList<TModalResult> MessageAnswers;
    // What the user does in a dialog of the program; returns accepted. By
    // default the dialog is cancelled.
    std::function<bool(QDialog &)> OnModal;
    // What the user does while a message box waits, before its answer: the
    // box's owner and its text.
    std::function<void(QWidget *, const QString &)> OnMessage;

    // The log.
    QStringList FolderStarts;
    QStringList FolderCaptions;
    QStringList FileRequests; // title | folder | filter
    QList<TMessage> Messages;
    QStringList Errors;
    QList<int> HelpContexts;
    QString HelpFile;
    int HelpClosings = 0;
    QStringList ModalDialogs; // object names, in order

    std::optional<QString> SelectDirectory(QWidget *, const QString &caption,
                                           const QString &startFolder) override
    {
        FolderCaptions << caption;
        FolderStarts << startFolder;
        return FolderAnswers.isEmpty() ? std::nullopt : FolderAnswers.takeFirst();
    }

    std::optional<QString> OpenFile(QWidget *, const QString &title, const QString &initialFolder,
                                    const QString &filter) override
    {
        FileRequests << title + u'|' + initialFolder + u'|' + filter;
        return FileAnswers.isEmpty() ? std::nullopt : FileAnswers.takeFirst();
    }

    TModalResult MessageDlg(QWidget *parent, const QString &text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override
    {
        Messages.append({text, type, buttons});
        if (OnMessage)
            OnMessage(parent, text);
        if (buttons == TMsgDlgButtons::mbOK)
            return TModalResult::mrOk;
        return MessageAnswers.isEmpty() ? TModalResult::mrNo : MessageAnswers.takeFirst();
    }

    void ShowError(QWidget *, const QString &text) override { Errors << text; }

    bool ExecModal(QDialog &dialog) override
    {
        ModalDialogs << dialog.objectName();
        return OnModal ? OnModal(dialog) : false;
    }

    void SetHelpFile(const QString &file) override { HelpFile = file; }
    void ShowHelpContext(int context) override { HelpContexts << context; }

    void CloseHelp() override { ++HelpClosings; }

    // Where the program runs from: the test program's folder unless a test
    // gives one of its own.
    QString ProgramDir = QCoreApplication::applicationDirPath();
    QString ProgramFolder() const override { return ProgramDir; }

    // A key pressed in a message box of `owner`: the action its window lends
    // the box for `key` runs, as in the program's own boxes. False when the
    // window lends no action for the key.
    static bool PressInMessageBox(QWidget *owner, const QKeySequence &key)
    {
        if (!owner)
            return false;
        for (QAction *action : LentKeys(*owner)) {
            if (action->shortcut() == key && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessage &m : Messages)
            texts << m.Text;
        return texts;
    }
};
