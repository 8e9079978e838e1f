/*
 * Builds the program's message boxes and turns the button that ended one into a TModalResult. The
 * two halves meet only in a dynamic property: CreateMessageDialog stores a result on each button,
 * and MessageResult reads it back from the clicked one. The box is returned without being shown,
 * so the caller runs it and asks for the result while the box still exists.
 */
#include "MessageDlg.h"

#include "DesignLook.h"
#include "texts/ProgramTexts.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr const char *ResultProperty = "rpxModalResult";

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
    // Reached only by a value outside the cases above; without a default label, compilers can warn
    // when a new type has no caption.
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
    // Qt's default guesses the format, and a text containing something like "<b>" could then be
    // shown as markup.
    box->setTextFormat(Qt::PlainText);
    // A path or an address in the text can be selected and copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Each button carries the result it stands for.
    const auto add = [&box](const QString &caption, QMessageBox::ButtonRole role,
                            TModalResult result) {
        QPushButton *button = box->addButton(caption, role);
        // For buttons added by caption, the return value of exec() is opaque, so the result
        // travels on the button itself.
        button->setProperty(ResultProperty, int(result));
        return button;
    };
    switch (buttons) {
    case TMsgDlgButtons::mbOK: {
        QPushButton *ok = add(QStringLiteral("OK"), QMessageBox::AcceptRole, TModalResult::mrOk);
        box->setDefaultButton(ok);
        // Escape and the window's close count as a click on this button, so both yield mrOk here.
        box->setEscapeButton(ok);
        break;
    }
    case TMsgDlgButtons::mbYesNo:
    case TMsgDlgButtons::mbYesNoDefaultNo: {
        QPushButton *yes = add(QStringLiteral("&Ja"), QMessageBox::YesRole, TModalResult::mrYes);
        QPushButton *no = add(QStringLiteral("&Nein"), QMessageBox::NoRole, TModalResult::mrNo);
        // Only Enter's choice differs between the two sets; Escape means mrNo in both.
        box->setDefaultButton(buttons == TMsgDlgButtons::mbYesNo ? yes : no);
        box->setEscapeButton(no);
        break;
    }
    case TMsgDlgButtons::mbMissingAllNo:
    case TMsgDlgButtons::mbMissingAllNoDefaultNo: {
        // Both in one role, so that they stand in this order on every
        // platform's button layout.
        QPushButton *missing =
            add(QStringLiteral("Nur &fehlende"), QMessageBox::YesRole, TModalResult::mrMissing);
        // Neither default nor escape button, so mrAll takes a deliberate choice.
        add(QStringLiteral("&Alle"), QMessageBox::YesRole, TModalResult::mrAll);
        QPushButton *no = add(QStringLiteral("&Nein"), QMessageBox::NoRole, TModalResult::mrNo);
        box->setDefaultButton(buttons == TMsgDlgButtons::mbMissingAllNo ? missing : no);
        box->setEscapeButton(no);
        break;
    }
    }
    return box;
}

std::unique_ptr<QMessageBox> CreateErrorBox(QWidget *parent, const QString &text)
{
    auto box = CreateMessageDialog(parent, text, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    // Replaces the caption "Fehler" that the type has set.
    box->setWindowTitle(ProgramName());
    return box;
}

TModalResult MessageResult(const QMessageBox &box)
{
    const QAbstractButton *clicked = box.clickedButton();
    // No button is recorded before the box has run, or when code closed it.
    if (!clicked)
        return TModalResult::mrCancel;
    const QVariant result = clicked->property(ResultProperty);
    // Without the check, a button lacking the property would convert to 0 and pass as whatever
    // result has that value.
    return result.isValid() ? TModalResult(result.toInt()) : TModalResult::mrCancel;
}
