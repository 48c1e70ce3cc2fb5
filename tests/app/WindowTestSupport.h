#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <optional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/ConfigDocument.h"
#include "app/FileDialogs.h"
#include "app/LinkController.h"
#include "app/PortSelector.h"
#include "app/Prompter.h"
#include "app/StatusPanels.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "base/Catalogue.h"
#include "config/ConfigImage.h"

namespace lumtar::test {

// Answers each dialog with the next prepared name (empty: cancelled) and keeps the requests.
class ScriptedDialogs : public FileDialogs {
public:
    struct Shown {
        bool save;
        Request request;
    };

    QString openFile(QWidget*, const Request& request) override { return answer(false, request); }
    QString saveFile(QWidget*, const Request& request) override { return answer(true, request); }

    QStringList answers;
    std::vector<Shown> shown;

private:
    QString answer(bool save, const Request& request)
    {
        shown.push_back({save, request});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};


inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when every byte went into the file.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline bool writeAll(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    return writeAll(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

// Answers questions without a modal loop and keeps every box it was asked to show; may act
// while a question is up.
class RecordingPrompter : public Prompter {
public:
    using Prompter::Prompter;

    struct Box {
        Icon icon;
        QString title;
        QString text;
    };

    void message(QWidget*, Icon icon, const QString& title, const QString& text) override
    {
        messages.push_back({icon, title, text});
    }
    bool question(QWidget*, Icon icon, const QString& title, const QString& text) override
    {
        questions.push_back({icon, title, text});
        if (whileAsking)
            whileAsking();
        return answer;
    }

    std::optional<QString> text(QWidget*, const QString& title, const QString& label, const QString& initial) override
    {
        texts.push_back({Icon::Question, title, label + QLatin1Char('|') + initial});
        return textAnswer;
    }

    // How many message boxes with this title and text were shown.
    int timesTold(const QString& title, const QString& text) const
    {
        int count = 0;
        for (const Box& box : messages)
            count += box.title == title && box.text == text ? 1 : 0;
        return count;
    }
    QStringList questionTitles() const
    {
        QStringList titles;
        for (const Box& box : questions)
            titles.push_back(box.title);
        return titles;
    }

    QList<Box> messages;
    QList<Box> questions;
    QList<Box> texts;  // text dialogues: title, and the label and initial text joined by "|"
    bool answer = true;
    std::optional<QString> textAnswer;
    std::function<void()> whileAsking;
};

// A window test's state: each test runs in its own working directory holding copies of the
// data files, with a fresh catalogue, prompter and window. The test's init() and cleanup()
// call enter() and leave().
class WindowFixture {
protected:
    static constexpr int kEstablished = 165;

    std::unique_ptr<QTemporaryDir> dir_;
    QString previous_;
    std::unique_ptr<Catalogue> catalogue_;
    std::unique_ptr<RecordingPrompter> prompter_;
    std::unique_ptr<Tokno> window_;

    // Files are named by their place in the source tree; each keeps its name in the directory.
    void enter(std::initializer_list<const char*> dataFiles)
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        previous_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
        for (const char* source : dataFiles) {
            const QString from = QStringLiteral(LUMTAR_SOURCE_DIR "/") + QString::fromLatin1(source);
            const QString to = dir_->filePath(QFileInfo(from).fileName());
            QFile::remove(to);
            QVERIFY(QFile::copy(from, to));
        }
        catalogue_ = std::make_unique<Catalogue>();
        prompter_ = std::make_unique<RecordingPrompter>(*catalogue_);
        // The program's settings of a test go to Qt's test folder, and start empty.
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
        // So does the user's data folder, where the language of an installed start is kept.
        qputenv("XDG_DATA_HOME", dir_->filePath(QStringLiteral("user-data")).toLocal8Bit());
    }

    // The shipped catalogue and SMS centres, a started window, the English texts.
    void startInEnglish()
    {
        enter({"data/smscenter.txt", "base/Lumtar.sil"});
        if (QTest::currentTestFailed())
            return;
        start();
        window_->switchLanguage(2);
    }

    void leave()
    {
        window_.reset();
        prompter_.reset();
        catalogue_.reset();
        QDir::setCurrent(previous_);
        dir_.reset();
    }

    // The old window goes before the new one reads the data files.
    Tokno& start(Tokno::Options options = {})
    {
        window_.reset();
        window_ = std::make_unique<Tokno>(*catalogue_, *prompter_, options);
        return *window_;
    }

    QString path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
    QAction* command(const char* name) const { return window_->commands().action(name); }
    void trigger(const char* name) const { command(name)->trigger(); }
    QString text(int ids) const { return uiText(*catalogue_, ids); }
    QString panel(int index) const { return window_->status().text(index); }
    LinkController& link() const { return window_->link(); }
    ConfigImage& image() const { return window_->document().image(); }

    // Opens the device the way a user does and waits for the session.
    void openSession(const std::string& device, int timeoutMs)
    {
        window_->ports().scan()->setChecked(false);
        window_->ports().ports()->setEditText(QString::fromStdString(device));
        trigger("open_comm");
        QVERIFY(link().portOpen());
        QTRY_VERIFY_WITH_TIMEOUT(link().sessionActive() && panel(0).startsWith(text(kEstablished)), timeoutMs);
    }
};

}  // namespace lumtar::test
