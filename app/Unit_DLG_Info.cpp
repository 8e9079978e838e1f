#include "Unit_DLG_Info.h"
#include "ui_Unit_DLG_Info.h"

#include "CommandGuard.h"
#include "DesignLook.h"
#include "DialogKeys.h"
#include "ProgramInfo.h"
#include "RpxDesktop.h"
#include "VLMLinkLabel.h"
#include "VLMLinkSettings.h"
#include "VLMMailLabel.h"
#include "VLMUrlLabel.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

TDLG_Info::TDLG_Info(TRpxDesktop &desktop, QWidget *parent)
    : QDialog(parent), FDesktop(desktop), FUi(std::make_unique<Ui::TDLG_Info>())
{
    DesignLook::InitResources();
    FUi->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ApplyLook();
    // Centred on the screen, not on the main window.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        DesignLook::CentreIn(*this, screen->availableGeometry());

    // The links show our addresses from the same settings the labels default
    // to, so the two can never disagree.
    const QString mail = QString::fromLatin1(VLMLinkSettings::MailAddress);
    const QString web = QString::fromLatin1(VLMLinkSettings::WebAddress);
    FUi->Label_Mail_Link->setText(mail);
    FUi->Label_Mail_Link->SetMailAdress(QStringLiteral("mailto:") + mail);
    FUi->Label_Mail_Link->setToolTip(QStringLiteral("Nachricht an Velmora..."));
    FUi->Label_VLM_Link->setText(web);
    FUi->Label_VLM_Link->SetUrl(web);
    FUi->Label_VLM_Link->setToolTip(QStringLiteral("Velmora-Online..."));

    FUi->Image_Symbol->setAccessibleName(QStringLiteral("Programmsymbol"));
    AlignLinks();
    // Where no browser or mail program is set up, the address is shown to
    // copy instead.
    connect(FUi->Label_Mail_Link, &TVLMClickLabel::OpenFailed, this, &TDLG_Info::LinkFailed);
    connect(FUi->Label_VLM_Link, &TVLMClickLabel::OpenFailed, this, &TDLG_Info::LinkFailed);

    FUi->Label_Help_Link->SetOnClick([this](QObject *) { Label_Help_LinkClick(); });
    connect(FUi->btnOK, &QPushButton::clicked, this, &TDLG_Info::btnOKClick);
    PressFocusedButtonsOnEnter(*this);
    // The links take the focus by Tab; the dialog opens on OK, so that Enter
    // closes it as Esc does.
    FUi->btnOK->setFocus();

    RunCommand(FDesktop, parent, [this] { FormCreate(); });
}

TDLG_Info::~TDLG_Info() = default;

void TDLG_Info::ApplyLook()
{
    using namespace DesignLook;
    SetBackground(*this, WindowBackground);
    SetTextColor(*this, clBlack);
    setFont(Font(QStringLiteral("Arial"), 13));
    FUi->Label_AppName->setFont(Font(QStringLiteral("Arial"), 24));
    SetTextColor(*FUi->Label_AppName, HeaderBlue);
    FUi->Label_Copyright->setFont(Font(QStringLiteral("Arial"), 12));
}

void TDLG_Info::FormCreate()
{
    FUi->Label_AppName->setText(ProgramName());
    FUi->Label_AppVersion->setText(ProgramVersionText());
    FUi->Label_Copyright->setText(CopyrightNotice());
}

void TDLG_Info::Label_Help_LinkClick()
{
    FDesktop.ShowHelpContext(HelpContextMain);
}

void TDLG_Info::btnOKClick()
{
    // Closing a modal dialog ends it as cancelled; the caller ignores it.
    reject();
}

void TDLG_Info::AlignLinks()
{
    // Both links start one column, right of the wider of their labels, and
    // each sits on its label's line in the label's height: at any scale and
    // in any font their texts then begin and stand level with each other.
    const QLabel *labels[] = {FUi->Label_Mail, FUi->Label_Internet};
    int column = 0;
    for (const QLabel *label : labels) {
        const int textEnd = label->x() + label->contentsRect().left() +
                            label->fontMetrics().horizontalAdvance(label->text());
        // One pixel clear of the label, as the web link has always stood.
        column = qMax(column, qMax(label->x() + label->width(), textEnd) + 1);
    }
    const std::pair<const QLabel *, QLabel *> lines[] = {
        {FUi->Label_Mail, FUi->Label_Mail_Link}, {FUi->Label_Internet, FUi->Label_VLM_Link}};
    for (const auto &[label, link] : lines) {
        link->setAlignment(label->alignment());
        link->setGeometry(column, label->y(), link->width(), label->height());
    }
}

void TDLG_Info::LinkFailed(const QString &target)
{
    // The box's text can be selected and copied; the address stands alone on
    // the last line.
    const QLatin1String mailto("mailto:");
    const bool mail = target.startsWith(mailto);
    const QString text = mail ? QStringLiteral("Die E-Mail-Adresse kann nicht geöffnet werden: "
                                               "Es ist kein E-Mail-Programm eingerichtet.")
                              : QStringLiteral("Die Internetadresse kann nicht geöffnet werden: "
                                               "Es ist kein Browser eingerichtet.");
    const QString address = mail ? target.mid(mailto.size()) : target;
    FDesktop.MessageDlg(this, text + QStringLiteral("\r\nDie Adresse zum Kopieren:\r\n") + address,
                        TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
}
