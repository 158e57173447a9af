// Tavrene: one running instance, the main window, the message loop.

#include "app/RunApplication.h"
#include "app/SessionEndWatcher.h"
#include "app/TTavreneForm.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineText.h"
#include "cli/StartupText.h"
#include "platform/DisplayAvailability.h"
#include "platform/InstanceNames.h"
#include "platform/SingleInstanceGuard.h"

#include <clocale>
#include <memory>

namespace {
// As a command that could not do what it was asked.
constexpr int kExitNoDisplay = 1;
} // namespace

int main(int argc, char* argv[]) {
    using namespace tavrene;
    // The C library's messages in the user's language too: a failed write names the system's
    // reason in the words of the rest of the line. Numbers keep the C locale's format.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    if (const std::optional<int> exitCode = RunCommandLine(argc, argv)) {
        return *exitCode;
    }
    const QString instanceName = WindowInstanceName();
    SingleInstanceGuard guard(instanceName);
    if (guard.standing() == SingleInstanceGuard::Standing::AnotherRuns) {
        SingleInstanceGuard::AskRunningInstanceToRaise(instanceName);
        return -1;
    }
    if (!WindowSystemAvailable(argc, argv)) {
        PrintErrorLine(NoDisplayLine(UsesJapaneseMessages()));
        return kExitNoDisplay;
    }
    if (guard.standing() == SingleInstanceGuard::Standing::Unguarded) {
        PrintErrorLine(UnguardedStartLine(guard.runtimeFolder(), UsesJapaneseMessages()));
    }
    return RunApplication(argc, argv, [&guard]() -> std::unique_ptr<QWidget> {
        auto form = std::make_unique<TTavreneForm>();
        if (!form->FormCreate()) {
            return nullptr;
        }
        TTavreneForm* window = form.get();
        // Before the channel opens, so that an instance that can be found answers signals too.
        new SessionEndWatcher(window);
        guard.listen(
            window, [window] { window->bringToFront(); },
            [window](QDate day) { window->showDay(day); });
        window->show();
        return form;
    });
}
