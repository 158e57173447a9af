#pragma once
// A temporary folder with a settings file in it, and a settings record far from every default.

#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrene {

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path() const { return SettingsFilePath(dir_.path()); }

    void write(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Loads the file into a record that starts out far from every default and reset value.
    AppSettings load(bool* ok = nullptr) const {
        AppSettings settings = Scrambled();
        const bool result = LoadSettings(path(), settings);
        if (ok != nullptr)
            *ok = result;
        return settings;
    }

    static AppSettings Scrambled() {
        AppSettings s;
        s.form = {-7, -8, 9, 10};
        s.SettingFormLeft = 11;
        s.SettingFormTop = 12;
        s.options = {0, 0, 1, 1, 1, 0, 1, 0x0A5A, 1, 1};
        s.ShownYear = 2033;
        s.ShownMonth = 7;
        s.preview = {13, 14, 15, 16};
        s.MarginLeft = 17;
        s.MarginTop = 18;
        s.Zoom = 250;
        s.ZoomFit = 1;
        s.Maximized = 1;
        s.calendars = {{"/home/u/.calendars/work", 0}, {"/home/u/予定.ics", 1}};
        return s;
    }

    QStringList filesInDir() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir_;
};

} // namespace tavrene
