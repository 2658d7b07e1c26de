// The development service: a loopback stand-in for the Oravela service with a demo clinic.
//   oravela-devservice [--port N] [--data DIR] [--state DIR]
// Port 8787 by default; the data folder by default is DataFolder::defaultPath(); what outlasts a restart (the
// surveys answered or put off) goes to the user's data folder of the program unless --state names another.

#include "data_folder.h"
#include "dev_context.h"
#include "dev_service_start.h"
#include "fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Oravela development service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral(
            "Folder of the demo data files (else ORAVELA_DEVSERVICE_DATA, else the clone's devservice/data)."),
        QStringLiteral("dir"), oravela::dev::DataFolder::defaultPath());
    const QCommandLineOption stateOption(QStringLiteral("state"),
        QStringLiteral("Folder where the service keeps what outlasts a restart (the surveys answered or put off)."),
        QStringLiteral("dir"), QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(stateOption);
    parser.process(application);

    oravela::tests::FakeService server;
    server.setRecording(false);
    oravela::dev::DevContext context(server);
    context.setDataDir(parser.value(dataOption));
    context.kept().useFile(QDir(parser.value(stateOption)).filePath(QStringLiteral("kept_answers.json")));
    try {
        if (!oravela::dev::startDevService(context, quint16(parser.value(portOption).toUInt()))) {
            QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        QTextStream(stderr) << "cannot load the demo data: " << error.what() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Oravela development service on " << server.origin().toString() << Qt::endl;
    return QCoreApplication::exec();
}
