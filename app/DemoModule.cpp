/*
 * Runs a simulator program as a child process and waits for the first line of its output, which
 * names the device. It then marks that device simulated, selects it in the port box and triggers
 * the open_comm command. A single-shot timer bounds the wait for that line. A failed start, an
 * early exit or an empty name all go through fail, which shows at most one error box per object.
 * stop ends the child with terminate, then kill, and also runs from the destructor.
 */
#include "app/DemoModule.h"

#ifdef __linux__
#include <sys/prctl.h>

#include <csignal>
#endif

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/CommandTable.h"
#include "app/LinkController.h"
#include "app/PortSelector.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "app/UiText.h"
#include "base/MessageKeys.h"

namespace lumtar {

namespace {

constexpr int kStopWaitMs = 2000;
const QString kSimulatorName = QStringLiteral("lumtar-sim");

}  // namespace

DemoModule::DemoModule(Tokno& window, QObject* parent) : QObject(parent), window_(window)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef __linux__
    // Also when this program is killed, the simulator goes with it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    connect(&process_, &QProcess::readyReadStandardOutput, this, &DemoModule::readOutput);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("%1 (%2)").arg(process_.program(), process_.errorString()));
    });
    // An exit after a device was named is ignored; before that it counts as a failure.
    connect(&process_, &QProcess::finished, this, [this] {
        if (device_.isEmpty())
            fail(QStringLiteral("%1 ended before it named its device").arg(process_.program()));
    });
    startTimeout_.setSingleShot(true);
    startTimeout_.setInterval(kStartTimeoutMs);
    // Ten seconds without a complete first line is a failure, and the child is ended.
    connect(&startTimeout_, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("%1 named no device").arg(process_.program()));
        stop();
    });
}

DemoModule::~DemoModule()
{
    stop();
}

QString DemoModule::findSimulator()
{
    // A file next to the executable is preferred over the PATH search.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(kSimulatorName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(kSimulatorName);
}

void DemoModule::start(const QString& program)
{
    if (program.isEmpty()) {
        fail(QStringLiteral("%1 was found neither beside this program nor on the PATH").arg(kSimulatorName));
        return;
    }
    // The timer starts before the process, so the timeout also covers a slow start.
    startTimeout_.start();
    process_.start(program, {});
}

void DemoModule::stop()
{
    startTimeout_.stop();
    if (process_.state() == QProcess::NotRunning)
        return;
    // terminate asks the child to end; if it is still running after two seconds, kill forces it
    // and waits up to two seconds more. Both waits block the calling thread.
    process_.terminate();
    if (!process_.waitForFinished(kStopWaitMs)) {
        process_.kill();
        process_.waitForFinished(kStopWaitMs);
    }
}

// The first line is the device; whatever the simulator says later is not needed.
void DemoModule::readOutput()
{
    // Output can arrive in chunks; a chunk without a newline is kept and joined with the next one
    // until a full line exists.
    output_ += process_.readAllStandardOutput();
    if (!device_.isEmpty()) {
        output_.clear();
        return;
    }
    const qsizetype end = output_.indexOf('\n');
    if (end < 0)
        return;
    // Trimmed after decoding, so a trailing carriage return or spaces do not become part of the
    // device name.
    device_ = QString::fromLocal8Bit(output_.left(end)).trimmed();
    output_.clear();
    startTimeout_.stop();
    if (device_.isEmpty()) {
        fail(QStringLiteral("%1 named no device").arg(process_.program()));
        stop();
        return;
    }
    LinkController& link = window_.link();
    link.markSimulated(device_);
    // A link the user has opened meanwhile stays as it is.
    if (link.hasWorker() || link.closing())
        return;
    window_.ports().scan()->setChecked(false);
    window_.ports().preselect(device_);
    window_.commands().action("open_comm")->trigger();
}

void DemoModule::fail(const QString& reason)
{
    // Only the first failure is shown. After a timeout, stop ends the child, and the finished
    // signal that follows calls fail again silently.
    if (failed_)
        return;
    failed_ = true;
    window_.prompter().message(&window_, Prompter::Icon::Error, uiText(window_.catalogue(), ids::kErrorTitle),
                               uiText(window_.catalogue(), ids::kCannotStartSim) + reason);
}

}  // namespace lumtar
