#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/DemoModule.h"
#include "app/Prompter.h"
#include "app/Tokno.h"
#include "base/Catalogue.h"
#include "base/DataFolders.h"

namespace {

constexpr int kBadUsage = 2;

struct Arguments {
    lumtar::Tokno::Options options;
    bool demo = false;
    QString simulator;  // empty: looked for beside the program, then on the PATH
};

// The installed manual: beside the program's bin folder (a package unpacked under another prefix
// keeps its manual), then where the build was configured to install it. A program run from its
// build tree shows the source tree's first, so that a change to the manual is seen without
// installing it.
QStringList manualFolders()
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    const QString beside = QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(LUMTAR_MANUAL_DIR_FROM_PROGRAM));
    QStringList installed{beside};
    if (beside != QStringLiteral(LUMTAR_MANUAL_DIR))
        installed << QStringLiteral(LUMTAR_MANUAL_DIR);
    const QString buildTree = QDir(QStringLiteral(LUMTAR_BINARY_DIR)).canonicalPath();
    if (!buildTree.isEmpty() && program.startsWith(buildTree + QLatin1Char('/')))
        installed.prepend(QStringLiteral(LUMTAR_SOURCE_MANUAL_DIR));
    return installed;
}

// Reads the command line; false with a printed reason when it is not usable.
bool parseArguments(const QApplication& app, Arguments* arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lumtar GSM: configuration of Vexa GSM modules"));
    parser.addHelpOption();
    const QCommandLineOption language(QStringLiteral("lang"),
                                      QStringLiteral("Language 1..7 (1 Polish, 2 English, 3 Italian, 4 German, "
                                                     "5 Czech, 6 Swedish, 7 Slovak) instead of the stored one."),
                                      QStringLiteral("N"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Work with a simulated module."));
    const QCommandLineOption simulator(QStringLiteral("sim"),
                                       QStringLiteral("The simulator program for --demo (default: lumtar-sim "
                                                      "beside this program, else on the PATH)."),
                                       QStringLiteral("PATH"));
    parser.addOption(language);
    parser.addOption(demo);
    parser.addOption(simulator);
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("The firmware update server (default: LUMTAR_UPDATE_SERVER, "
                                                   "else the build's)."),
                                    QStringLiteral("URL"));
    parser.addOption(server);
    parser.addPositionalArgument(QStringLiteral("port"), QStringLiteral("Serial device to preselect."),
                                 QStringLiteral("[port]"));
    parser.process(app);

    if (parser.isSet(language)) {
        bool number = false;
        const int value = parser.value(language).toInt(&number);
        if (!number || value < 1 || value > 7) {
            std::fprintf(stderr, "lumtar: --lang takes a number from 1 to 7\n");
            return false;
        }
        arguments->options.language = value;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        std::fprintf(stderr, "lumtar: give at most one port\n");
        return false;
    }
    if (!positional.isEmpty())
        arguments->options.port = positional.front();
    arguments->options.data_dir = lumtar::installed_data_folder();
    arguments->options.manual_dirs = manualFolders();
    arguments->demo = parser.isSet(demo);
    arguments->simulator = parser.value(simulator);
    // The core takes the server's address from the environment; the option overrides it.
    if (parser.isSet(server))
        qputenv("LUMTAR_UPDATE_SERVER", parser.value(server).toUtf8());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lumtar"));
    QApplication::setApplicationName(QStringLiteral("Lumtar GSM"));
    QApplication::setApplicationVersion(QStringLiteral(LUMTAR_VERSION));
    // The desktop entry's name ties the window to its menu entry and icon; the built-in copy of
    // the icon serves a program that is not installed.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMTAR_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lumtar.svg")));

    Arguments arguments;
    if (!parseArguments(app, &arguments))
        return kBadUsage;
    try {
        lumtar::Catalogue catalogue;
        lumtar::Prompter prompter(catalogue);
        lumtar::Tokno window(catalogue, prompter, arguments.options);
        window.show();
        std::unique_ptr<lumtar::DemoModule> demo;
        if (arguments.demo) {
            demo = std::make_unique<lumtar::DemoModule>(window);
            demo->start(arguments.simulator.isEmpty() ? lumtar::DemoModule::findSimulator() : arguments.simulator);
        }
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Lumtar GSM"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
