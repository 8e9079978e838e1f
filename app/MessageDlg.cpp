#include "MessageDlg.h"

#include "DesignLook.h"
#include "ProgramTexts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QString CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtError:
        return QStringLiteral("Fehler");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Informationen");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Bestätigen");
    }
    return {};
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

std::unique_ptr<QMessageBox> CreateMessageDialog(QWidget *parent, const QString &text,
                                                 TMsgDlgType type, TMsgDlgButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(parent);
    // The windows' font: in the platform's default font at 12 pixels the
    // dots of "Ü" melt into one faint line.
    box->setFont(DesignLook::Font(QStringLiteral("Segoe UI"), 13));
    box->setWindowTitle(CaptionOf(type));
    box->setIcon(IconOf(type));
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    if (buttons == TMsgDlgButtons::mbOK) {
        QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
    } else {
        QPushButton *yes = box->addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton *no = box->addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        box->setDefaultButton(yes);
        box->setEscapeButton(no);
    }
    return box;
}

std::unique_ptr<QMessageBox> CreateErrorBox(QWidget *parent, const QString &text)
{
    auto box = CreateMessageDialog(parent, text, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    box->setWindowTitle(ProgramName());
    return box;
}

TModalResult MessageResult(const QMessageBox &box)
{
    const auto *clicked = box.clickedButton();
    if (!clicked)
        return TModalResult::mrCancel;
    switch (box.buttonRole(const_cast<QAbstractButton *>(clicked))) {
    case QMessageBox::AcceptRole:
        return TModalResult::mrOk;
    case QMessageBox::YesRole:
        return TModalResult::mrYes;
    case QMessageBox::NoRole:
        return TModalResult::mrNo;
    default:
        return TModalResult::mrCancel;
    }
}
