/*
 * Builds a dialog around a list filled once from the given notes, with a header worded by their
 * number. The copy button and the copy key both end in CopyNotes, which puts the result of
 * CopiedText on the clipboard. What is copied hangs on the list's selection alone, so the
 * constructor makes a row current without selecting it.
 */
#include "ReadingNotesDialog.h"

#include "DesignLook.h"
#include "DialogKeys.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString HeaderText(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("Beim Lesen gab es keine Hinweise.");
    if (count == 1)
        return QStringLiteral("Beim Lesen gab es einen Hinweis:");
    return QStringLiteral("Beim Lesen gab es %1 Hinweise:").arg(count);
}

} // namespace

TReadingNotesDialog::TReadingNotesDialog(const QStringList &notes, QWidget *parent)
    : QDialog(parent)
{
    using namespace DesignLook;
    setObjectName(QStringLiteral("ReadingNotesDialog"));
    setWindowTitle(QStringLiteral("Hinweise beim Lesen"));
    // CustomizeWindowHint drops the default window decorations, so just the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetBackground(*this, WindowBackground);
    SetTextColor(*this, clBlack);
    setFont(Font(QStringLiteral("Segoe UI"), 13));

    auto *header = new QLabel(HeaderText(notes.size()), this);
    header->setObjectName(QStringLiteral("Label_Header"));
    header->setTextFormat(Qt::PlainText);

    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBox_Hinweise"));
    FList->setAccessibleName(QStringLiteral("Hinweise"));
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Wrapping and no eliding belong together: a long note runs over several lines instead of
    // ending in dots.
    FList->setWordWrap(true);
    FList->setTextElideMode(Qt::ElideNone);
    FList->setAutoFillBackground(true);
    FList->addItems(notes);
    // NoUpdate leaves the row unselected. Selecting it would make a copy right after opening take
    // the first note instead of all of them.
    if (FList->count() > 0)
        FList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    header->setBuddy(FList);
    // The first note is spoken with the list when the dialog opens.
    ReportCurrentItemOnFocus(*FList);

    auto *copy = new QPushButton(QStringLiteral("&Kopieren"), this);
    copy->setObjectName(QStringLiteral("Button_Copy"));
    copy->setEnabled(FList->count() > 0);
    auto *close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("Button_Close"));
    close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(header);
    layout->addWidget(FList, 1);
    layout->addLayout(buttons);

    auto *copyKey = new QAction(this);
    copyKey->setShortcut(QKeySequence::Copy);
    // Works wherever the focus is inside the dialog. The shortcut comes before the list's own copy
    // key, which would take just the current line.
    copyKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copyKey);
    connect(copyKey, &QAction::triggered, this, &TReadingNotesDialog::CopyNotes);
    connect(copy, &QPushButton::clicked, this, &TReadingNotesDialog::CopyNotes);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    PressFocusedButtonsOnEnter(*this);

    FList->setFocus();
    resize(640, 320);
}

QString TReadingNotesDialog::CopiedText() const
{
    // In the order of the list, whatever order the lines were selected in.
    QStringList lines;
    // Settled before the loop: with three notes and none selected all three are copied, with the
    // third and then the first selected, the first and third.
    const bool all = FList->selectedItems().isEmpty();
    for (int row = 0; row < FList->count(); ++row) {
        const QListWidgetItem *item = FList->item(row);
        if (all || item->isSelected())
            lines << item->text();
    }
    return lines.join(u'\n');
}

void TReadingNotesDialog::CopyNotes()
{
    // The shortcut stays active when the button is disabled; an empty list must not wipe the
    // clipboard.
    if (FList->count() == 0)
        return;
    QGuiApplication::clipboard()->setText(CopiedText());
}
