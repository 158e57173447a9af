#pragma once
// What the print tests share: a built month, modal dialogs driven from a timer, collected
// error messages and the frame found on a printed sheet.

#include "BuiltMonth.h"
#include "render/PageRenderer.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tavrene::test {

// Collects what ShowErrorMessage would show, for the lifetime of the object.
class CollectedMessages {
  public:
    CollectedMessages();
    ~CollectedMessages();
    const QStringList& texts() const { return texts_; }

  private:
    QStringList texts_;
};

// Once a modal window of type T is up, hands it to act (from the event loop). Windows of
// other types that come up in the meantime are passed over.
void WhenModal(const std::function<bool(QWidget*)>& isWanted,
               const std::function<void(QWidget*)>& act);

template <typename T> void WhenModalOf(const std::function<void(T*)>& act) {
    WhenModal([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
              [act](QWidget* w) { act(dynamic_cast<T*>(w)); });
}

// The frame of a printed page: the top-left of the first row holding a dark run at least
// minRun pixels long, and that run's length.
struct FoundFrame {
    bool found = false;
    QPoint topLeft;
    int width = 0;
};
FoundFrame FindFrame(const QImage& image, int minRun = 1000);

// The standard output of a command-line tool run on a file (pdftotext, pdffonts, pdfinfo);
// empty when it fails.
QString ToolOutput(const QString& program, QStringList arguments);

// Rasterises a PDF's first page at the resolution with pdftoppm, only its top height pixels
// when height is above 0; a null image on failure.
QImage RasterisePdf(const QString& pdfPath, int dpi, int height = 0);

} // namespace tavrene::test
