#pragma once

#include <QDialog>

#include <memory>

class QTimer;
class TRpxDesktop;

namespace Ui {
class TDLG_Benutzer;
}

// The modal dialog in which the user picks the target user of the transfer
// from the users of the open successor database (PlanConnection).
class TDLG_Benutzer : public QDialog
{
    Q_OBJECT

public:
    // Reads the users at once; an error while reading is shown through
    // `desktop` and the dialog is still created.
    explicit TDLG_Benutzer(TRpxDesktop &desktop, QWidget *parent = nullptr);
    ~TDLG_Benutzer() override;

    // The selected user's id; empty when nothing is selected.
    QString GetBenutzerID() const;

private slots:
    void Button_OKClick();
    void Button_CancelClick();
    void Timer1Timer();

private:
    void FormCreate();
    void ApplyLook();
    void FillUserList();
    void ClearUserList();

    TRpxDesktop &FDesktop;
    std::unique_ptr<Ui::TDLG_Benutzer> FUi;
    QTimer *Timer1 = nullptr;
};
