#include "Unit_Benutzer.h"
#include "ui_Unit_Benutzer.h"

#include "CommandGuard.h"
#include "DesignLook.h"
#include "DialogKeys.h"
#include "RpxDesktop.h"
#include "Unit_SQL_Utils.h"
#include "Unit_Var.h"
#include "VLMDsgListBox.h"
#include "WaitCursor.h"

#include <QGuiApplication>
#include <QHash>
#include <QListWidgetItem>
#include <QScreen>
#include <QTimer>

namespace {

// The item role that carries the user's TBenutzerData.
constexpr int BenutzerDataRole = Qt::UserRole + 1;

TBenutzerData *DataOf(const QListWidgetItem *item)
{
    return item ? item->data(BenutzerDataRole).value<TBenutzerData *>() : nullptr;
}

// Names that look alike on the screen: blanks around them and the normal
// form of their letters are not seen.
QString SeenName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).trimmed();
}

// The entries' texts: each user's name, and where users look alike by name
// the id behind it ("Größer (BN000004)"), so that two of them can be told
// apart.
QStringList EntryTexts(const QList<TBenutzer> &users)
{
    QHash<QString, int> seen;
    for (const TBenutzer &user : users)
        ++seen[SeenName(user.Name)];
    QStringList texts;
    texts.reserve(users.size());
    for (const TBenutzer &user : users) {
        if (seen.value(SeenName(user.Name)) < 2)
            texts << user.Name;
        else if (SeenName(user.Name).isEmpty())
            texts << QStringLiteral("(%1)").arg(user.BenutzerID);
        else
            texts << QStringLiteral("%1 (%2)").arg(user.Name, user.BenutzerID);
    }
    return texts;
}

} // namespace

TDLG_Benutzer::TDLG_Benutzer(TRpxDesktop &desktop, QWidget *parent)
    : QDialog(parent), FDesktop(desktop), FUi(std::make_unique<Ui::TDLG_Benutzer>())
{
    DesignLook::InitResources();
    FUi->setupUi(this);
    // A fixed frame without system menu and close box: only the two buttons
    // or Esc end the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());

    ApplyLook();

    TVLMDsgListBox *list = FUi->ListBox_Benutzer;
    list->setFont(DesignLook::Font(QStringLiteral("Segoe UI"), 13));
    list->SetBorderColor(0x00B3ADAB);
    list->SetDrawMods(false);
    list->SetListStyle(dsModern);
    list->setAccessibleName(QStringLiteral("Benutzer"));
    // The picture beside the title says nothing the title does not.
    FUi->Image1->setAccessibleName(QStringLiteral("Benutzersymbol"));
    // The preselected user is spoken when the list takes the focus.
    ReportCurrentItemOnFocus(*list);

    connect(FUi->Button_OK, &QPushButton::clicked, this, &TDLG_Benutzer::Button_OKClick);
    connect(FUi->Button_Cancel, &QPushButton::clicked, this, &TDLG_Benutzer::Button_CancelClick);
    // Neither button is ever the default (Enter in the list presses
    // nothing); a focused one still takes Enter.
    PressFocusedButtonsOnEnter(*this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Benutzer::Timer1Timer);
    Timer1->start();

    // Centred on the desktop, not on the main window.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        DesignLook::CentreIn(*this, screen->availableVirtualGeometry());

    RunCommand(FDesktop, parent, [this] { FormCreate(); });
}

void TDLG_Benutzer::ApplyLook()
{
    using namespace DesignLook;
    const QString segoe = QStringLiteral("Segoe UI");
    SetBackground(*this, WindowBackground);
    SetTextColor(*this, clBlack);
    setFont(Font(segoe, 13));
    SetBackground(*FUi->Panel_Top, HeaderBlue);
    SetTextColor(*FUi->Label_Title, clWhite);
    FUi->Label_Title->setFont(Font(segoe, 16));
    FUi->Label_Title->adjustSize();
    SetTextColor(*FUi->Label_Header, clWhite);
    FUi->Label_Header->setFont(Font(segoe, 13));
}

TDLG_Benutzer::~TDLG_Benutzer()
{
    ClearUserList();
}

void TDLG_Benutzer::FormCreate()
{
    FillUserList();
    if (FUi->ListBox_Benutzer->count() > 0) {
        FUi->ListBox_Benutzer->setCurrentRow(0);
        FUi->Label_Header->setText(QStringLiteral("Bitte wählen Sie einen Benutzer"));
    } else {
        FUi->Label_Header->setText(QStringLiteral("Kein Benutzer vorhanden"));
    }
}

void TDLG_Benutzer::FillUserList()
{
    ClearUserList();
    if (!PlanConnection)
        throw ERpxError(QStringLiteral("Es ist keine Datenbank geöffnet"));
    // The users are read first, then listed: an entry's text depends on the
    // others' names. After an error the users read before it are listed.
    QList<TBenutzer> users;
    const auto listUsers = [this, &users] {
        const QStringList texts = EntryTexts(users);
        for (qsizetype i = 0; i < users.size(); ++i) {
            auto *userData = new TBenutzerData(this);
            userData->BenutzerID = users[i].BenutzerID;
            auto *item = new QListWidgetItem(texts[i], FUi->ListBox_Benutzer);
            item->setData(BenutzerDataRole, QVariant::fromValue(userData));
        }
    };
    try {
        TWaitCursor wait;
        ReadUsers(*PlanConnection, [&users](const QString &id, const QString &name) {
            users.append(TBenutzer{id, name});
        });
    } catch (...) {
        listUsers();
        throw;
    }
    listUsers();
    FUi->ListBox_Benutzer->setCurrentRow(0);
}

void TDLG_Benutzer::ClearUserList()
{
    QListWidget *list = FUi->ListBox_Benutzer;
    for (int i = 0; i < list->count(); ++i)
        delete DataOf(list->item(i));
    list->clear();
}

QString TDLG_Benutzer::GetBenutzerID() const
{
    const QListWidget *list = FUi->ListBox_Benutzer;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return QString();
    const TBenutzerData *userData = DataOf(selected.first());
    return userData ? userData->BenutzerID : QString();
}

void TDLG_Benutzer::Button_OKClick()
{
    if (!GetBenutzerID().isEmpty()) {
        accept();
        return;
    }
    FDesktop.MessageDlg(this, QStringLiteral("Bitte wählen Sie einen Benutzer!"),
                        TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
}

void TDLG_Benutzer::Button_CancelClick()
{
    reject();
}

void TDLG_Benutzer::Timer1Timer()
{
    // The only place that enables or disables OK: it follows the selection.
    const bool enabled = !FUi->ListBox_Benutzer->selectedItems().isEmpty();
    if (FUi->Button_OK->isEnabled() != enabled)
        FUi->Button_OK->setEnabled(enabled);
}
