#pragma once
// The about box: the program's picture, name, version and rights notice.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavrene {

class TVersionForm : public QDialog {
    Q_OBJECT
  public:
    // Shown centred over owner.
    explicit TVersionForm(QWidget* owner);

    // The program's picture in the application's resources, also its window icon.
    static QString IconResource() { return QStringLiteral(":/tavrene/tavrene-48.png"); }

  private:
    void createControls();
    void OKBtnClick();

    QLabel* Iapp = nullptr;
    QLabel* Lversion = nullptr;
    QLabel* Lcopyright = nullptr;
    QPushButton* OKBtn = nullptr;
};

// The about command: runs the box modally until OK or the close box ends it.
void RunVersionForm(QWidget* owner);

} // namespace tavrene
