/*
 * Prefills the ticket with which a clinic asks for its old data to be brought in, and defines the
 * provider that hands out the ticket launcher.
 */
#include "features/team_chat/support_ticket_launcher.h"

namespace oravela {

namespace {

// The help centre's guide to exporting the data of the program used before.
const QString oldSystemBackupHelpUrl
    = QStringLiteral("https://ajuda.oravela.com.br/primeiros-passos/trazer-dados-de-outro-sistema");

} // namespace

SupportTicketStart oldSystemBackupTicketStart()
{
    // Joined with newlines, this gives three lines, the last two ending in a label for the user to
    // fill in.
    const QStringList lines { QStringLiteral("Quero trazer os pacientes do sistema que eu usava antes."),
        QStringLiteral("Sistema: "), QStringLiteral("Link do backup (Google Drive, WeTransfer ou outro): ") };
    SupportTicketStart start;
    start.initialSubject = QStringLiteral("Trazer os dados do sistema anterior");
    start.initialDescription = lines.join(u'\n');
    start.initialCategory = QStringLiteral("question");
    start.helpUrl = oldSystemBackupHelpUrl;
    start.helpLabel = QStringLiteral("Como tirar o backup no seu sistema (passo a passo)");
    return start;
}

// The launcher starts with no open function, so isAvailable() is false until install() is given
// one.
const Provider<SupportTicketLauncher> supportTicketLauncherProvider { "supportTicketLauncherProvider",
    [](ProviderScope&) { return std::make_unique<SupportTicketLauncher>(); } };

} // namespace oravela
