#pragma once
// The user's runtime folder, where the instance lock and the window channel live:
// $XDG_RUNTIME_DIR when it is an absolute path, else "runtime-<user>" in the temporary folder
// (as Qt's RuntimeLocation falls back). It is made when missing, and used only when it is a
// folder of this user that no one else may enter; what stands in the way is said, not guessed
// past, so that the program can start without what needs the folder.

#include <QString>

namespace tavrene {

enum class RuntimeProblem {
    None,
    CannotCreate, // the folder is missing and could not be made (error says why)
    NotAFolder,   // something else has its name
    OtherOwner,   // another user's folder
    OpenToOthers, // others may enter it, and it could not be made private (error says why)
    LockFailed,   // a file in it could not be opened or locked (error says why)
};

struct RuntimeFolder {
    QString path; // empty only when no path could be formed
    RuntimeProblem problem = RuntimeProblem::None;
    int error = 0; // errno of the failed call, where there is one
    bool usable() const { return problem == RuntimeProblem::None && !path.isEmpty(); }
};

// Looks at (and, when missing, makes) the folder; quiet, unlike Qt's lookup.
RuntimeFolder FindRuntimeFolder();

// The folder's path when it can be used, else empty.
QString UsableRuntimeFolder();

} // namespace tavrene
