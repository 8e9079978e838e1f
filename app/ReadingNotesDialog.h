#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QStringList>

class QListWidget;

// The key that shows the reading notes, in the main window, the household's
// dialog and the confirmations that name it.
inline QKeySequence ReadingNotesKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

// "Hinweise beim Lesen": the reading notes of the listed folder, one line
// each in the order given, in a list that the keyboard and a screen reader
// reach; Ctrl+C copies the selected lines, or all of them when none is
// selected.
class TReadingNotesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TReadingNotesDialog(const QStringList &notes, QWidget *parent = nullptr);

    QListWidget *NotesList() const { return FList; }
    // The text Ctrl+C puts on the clipboard: the lines, one a line.
    QString CopiedText() const;

public slots:
    void CopyNotes();

private:
    QListWidget *FList = nullptr;
};
