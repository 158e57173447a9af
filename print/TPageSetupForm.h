#pragma once
// The page setup dialog: left and top margins in millimetres with one decimal, the print scale
// in percent, and a button that picks another printer.

#include <QDialog>
#include <QtGlobal>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrene {

class UpDown;

class TPageSetupForm : public QDialog {
    Q_OBJECT
  public:
    // Runs the printer chooser and, when the user confirms, re-reads the printer's metrics
    // (which updates the lower limits given below); true when a printer was chosen.
    using PrinterChooser = std::function<bool(QWidget* parent)>;

    // The values are the owner's; margins and scale are written on OK only, the lower limits
    // are read whenever a limit is needed.
    TPageSetupForm(QWidget* owner, std::int32_t& printScale, const std::int32_t& minMarginLeft,
                   const std::int32_t& minMarginTop, std::int32_t& marginLeft,
                   std::int32_t& marginTop, PrinterChooser choosePrinter);

    void ApplyPageSetup();
    void ChangePrinter();

  private:
    void createControls();
    void connectHandlers();
    void FormCreate();
    void initMargin(QLineEdit* edit, UpDown* upDown, std::int32_t opening, std::int32_t lower);
    void marginClick(QLineEdit* edit, UpDown* upDown, qint16 positionBefore, std::int32_t lower);
    void raiseMinimum(UpDown* upDown, std::int32_t lower);
    void EscaleChange(const QString& text);

    std::int32_t& scale_;
    const std::int32_t& minMarginLeft_;
    const std::int32_t& minMarginTop_;
    std::int32_t& marginLeft_;
    std::int32_t& marginTop_;
    const std::int32_t openingLeft_;
    const std::int32_t openingTop_;
    std::int32_t scaleCopy_;
    PrinterChooser choosePrinter_;
    qint16 leftPositionBeforeClick_ = 0;
    qint16 topPositionBeforeClick_ = 0;

    QPushButton* BTNok = nullptr;
    QPushButton* BTNcancel = nullptr;
    QPushButton* BTNprinter = nullptr;
    QLineEdit* LEtopmargin = nullptr;
    UpDown* UDtopmargin = nullptr;
    QLineEdit* LEleftmargin = nullptr;
    UpDown* UDleftmargin = nullptr;
    QLineEdit* Escale = nullptr;
    UpDown* UDscale = nullptr;
};

} // namespace tavrene
