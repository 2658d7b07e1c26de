// The development service: a loopback stand-in for the Oravela service with a demo clinic.
//   oravela-devservice [--port N]     (default 8787)

#include "dev_context.h"
#include "fake_service.h"
#include "routes/routes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Oravela development service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    parser.addOption(portOption);
    parser.process(application);

    oravela::tests::FakeService server;
    server.setRecording(false);
    oravela::dev::DevContext context(server);
    oravela::dev::registerAllRoutes(context);
    if (!server.start(quint16(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << "Oravela development service on " << server.origin().toString() << Qt::endl;
    return QCoreApplication::exec();
}
