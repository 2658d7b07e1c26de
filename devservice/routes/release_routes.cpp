#include "routes/routes.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString demoReleaseVersion = QStringLiteral("99.0.0");
const QString demoReleaseFile = QStringLiteral("Oravela-99.0.0-full.nupkg");

QByteArray demoReleasePackage()
{
    return QByteArrayLiteral("Demo package of Oravela 99.0.0 for the update stand-in.\n");
}

} // namespace

// The release site under "/releases/win": a feed with one full release and its package, whose hash and
// size match, so the updater can be followed up to the update program on this machine.
void registerReleaseRoutes(DevContext& context)
{
    context.server().on("GET", QStringLiteral("/releases/win/releases.win.json"), [](const RecordedRequest&) {
        const QByteArray package = demoReleasePackage();
        const QJsonObject asset { { "Type", "Full" }, { "Version", demoReleaseVersion },
            { "FileName", demoReleaseFile },
            { "SHA256", QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()) },
            { "Size", package.size() }, { "NotesMarkdown", "Versão de demonstração." } };
        return FakeAnswer::json(QJsonObject { { "Assets", QJsonArray { asset } } });
    });
    context.server().on("GET", QStringLiteral("/releases/win/") + demoReleaseFile,
        [](const RecordedRequest&) { return FakeAnswer::text(demoReleasePackage(), 200, "application/octet-stream"); });
}

} // namespace oravela::dev
