#pragma once
// A text browser that takes its pages and pictures from a help engine (qthelp:// addresses).

#include <QTextBrowser>

class QHelpEngineCore;

namespace tavrene {

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    HelpBrowser(const QHelpEngineCore* engine, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

  private:
    const QHelpEngineCore* engine_;
};

} // namespace tavrene
