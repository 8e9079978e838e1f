#pragma once

#include <QDialog>

#include <memory>

class TRpxDesktop;

namespace Ui {
class TDLG_Info;
}

// The information dialog: name, version, liability notice, help link, the
// our e-mail and web addresses and the copyright notice.
class TDLG_Info : public QDialog
{
    Q_OBJECT

public:
    explicit TDLG_Info(TRpxDesktop &desktop, QWidget *parent = nullptr);
    ~TDLG_Info() override;

private slots:
    void Label_Help_LinkClick();
    void btnOKClick();
    // A link's address that the desktop could not open, shown to copy.
    void LinkFailed(const QString &target);

private:
    void FormCreate();
    void ApplyLook();
    void AlignLinks();

    TRpxDesktop &FDesktop;
    std::unique_ptr<Ui::TDLG_Info> FUi;
};
