#pragma once
// Tells when what a path names has changed: the file rewritten, replaced by another (as a whole
// file is saved, by a rename over it) or, for a link, pointed elsewhere; also when it appears
// or goes. The folder holding it is watched, since a rename over a file ends a watch on the
// file itself; other changes in that folder only cost a look at the path.

#include <QObject>
#include <QString>

class QFileSystemWatcher;

namespace tavrene {

// What is compared: the path's own entry (a link included) and what it leads to.
struct PathIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 size = 0;
    QString target; // a link's target, empty for anything else
    quint64 finalInode = 0;
    qint64 finalModifiedNs = 0;
    friend bool operator==(const PathIdentity&, const PathIdentity&) = default;
};

PathIdentity IdentityOf(const QString& path);

class PathWatch : public QObject {
    Q_OBJECT
  public:
    PathWatch(const QString& path, QObject* parent);

  signals:
    void changed();

  private:
    void look();

    QString path_;
    PathIdentity seen_;
    QFileSystemWatcher* watcher_;
};

} // namespace tavrene
