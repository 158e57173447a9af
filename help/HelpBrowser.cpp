#include "help/HelpBrowser.h"

#include <QHelpEngineCore>
#include <QUrl>

namespace tavrene {

HelpBrowser::HelpBrowser(const QHelpEngineCore* engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Only the help file's own pages: nothing is read from the disk or the network.
    // A page's style sheet may arrive by its bare relative name.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (engine_ != nullptr && url.scheme() == QLatin1String("qthelp"))
        return engine_->fileData(url);
    if (type == QTextDocument::StyleSheetResource || type == QTextDocument::ImageResource)
        return {};
    return QTextBrowser::loadResource(type, name);
}

} // namespace tavrene
