#pragma once
// A main window over a settings folder of its own, with a fixed today, started as the program
// starts it.

#include "app/TTavreneForm.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace tavrene::testing {

inline std::unique_ptr<TTavreneForm> OpenMainWindow(const QString& folder, QDate today) {
    StartupEnvironment environment;
    environment.exeDir = folder + QLatin1Char('/');
    environment.clock = [today] { return today; };
    auto form = std::make_unique<TTavreneForm>(environment);
    EXPECT_TRUE(form->FormCreate());
    return form;
}

} // namespace tavrene::testing
