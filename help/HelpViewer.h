#pragma once
// The help window: a contents list beside the pages of a compiled help file (.qch). A help file
// that is missing or cannot be read is said so in the window itself.

#include <QMainWindow>
#include <QTemporaryDir>
#include <QUrl>

class QHelpEngine;
class QSplitter;

namespace tavrene {

class HelpBrowser;

class HelpViewer : public QMainWindow {
    Q_OBJECT
  public:
    explicit HelpViewer(const QString& helpFile, QWidget* parent = nullptr);

    // Whether the help file was opened; when not, the window shows why.
    bool hasHelp() const { return startPage_.isValid(); }
    HelpBrowser* browser() const { return browser_; }

  private:
    void createControls();
    // The address of the help file's start page, or an empty address when it cannot be read.
    QUrl openHelpFile(const QString& helpFile);
    void showContents();
    void showProblem(const QString& title, const QString& text, const QString& helpFile);

    // The help engine's own collection is written here, never beside the program.
    QTemporaryDir collectionDir_;
    QHelpEngine* engine_ = nullptr;
    QSplitter* splitter_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QUrl startPage_;
};

} // namespace tavrene
