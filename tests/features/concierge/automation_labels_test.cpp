// Flow icons, item status tones and the review link check.

#include "core/widgets/foundation/icon_registry.h"
#include "features/concierge/models/automation_labels.h"

#include <gtest/gtest.h>

using namespace oravela;

// Checks three lookups that need neither a window nor a service: the icon of an automation flow,
// the badge tone of an item's status, and the error text for a review link. Each takes a plain
// string and must also answer for unknown or empty input. The flow test demands a drawable icon
// other than "bolt", because "bolt" is the fallback and would hide a flow without an entry. Keys
// match by exact case, so "Lembrete" gets the bolt although "lembrete" has its own icon.
TEST(AutomationLabels, EveryFlowIconIsDrawnAndAnUnknownFlowHasTheBolt)
{
    const QStringList flows { "lembrete", "confirmacao", "formulario", "pre", "pos", "remarket", "acompanhamento",
        "avaliacao", "reaquecimento", "orcamentos", "termos", "execucao", "agent", "cadastro", "aniversario",
        "documentos" };
    for (const QString& flow : flows) {
        EXPECT_TRUE(hasIcon(automationFlowIcon(flow))) << flow.toStdString();
        EXPECT_NE(automationFlowIcon(flow), QStringLiteral("bolt")) << flow.toStdString();
    }
    // The marks the table names, now that the set holds them.
    EXPECT_EQ(automationFlowIcon(QStringLiteral("confirmacao")), u"event_available");
    EXPECT_EQ(automationFlowIcon(QStringLiteral("reaquecimento")), u"local_fire_department_outlined");
    EXPECT_EQ(automationFlowIcon(QStringLiteral("aniversario")), u"cake");
    EXPECT_EQ(automationFlowIcon(QStringLiteral("Lembrete")), QStringLiteral("bolt"));
    EXPECT_EQ(automationFlowIcon(QString()), QStringLiteral("bolt"));
}

TEST(AutomationLabels, EachStatusHasItsTone)
{
    // "Sent" beside "sent" shows that case matters here too. Unknown and empty statuses share the
    // neutral tone with "paused" and "stale", so neutral alone does not tell that a status is
    // known.
    const struct
    {
        const char* status;
        BadgeTone tone;
    } cases[] = {
        { "sent", BadgeTone::success },
        { "scheduled", BadgeTone::info },
        { "waiting", BadgeTone::gold },
        { "paused", BadgeTone::neutral },
        { "stale", BadgeTone::neutral },
        { "overdue", BadgeTone::danger },
        { "missed", BadgeTone::danger },
        { "failed", BadgeTone::danger },
        { "skipped", BadgeTone::danger },
        { "disabled", BadgeTone::danger },
        { "no_phone", BadgeTone::danger },
        { "Sent", BadgeTone::neutral },
        { "whatever", BadgeTone::neutral },
        { "", BadgeTone::neutral },
    };
    for (const auto& c : cases)
        EXPECT_EQ(automationStatusTone(QString::fromUtf8(c.status)), c.tone) << c.status;
}

TEST(AutomationLabels, AReviewLinkMustBeAWholeWebAddressOrNothing)
{
    // Every refused row expects this same sentence, whatever is wrong with the link. It names
    // https, yet a plain http address is accepted as well.
    const QString refused = QStringLiteral("Cole o link completo, começando com https://");
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        { "", true },
        { "   ", true },
        { "https://g.page/r/clinica/review", true },
        { "  https://g.page/r/clinica/review  ", true },
        { "HTTPS://g.page/r/clinica/review", true },
        { "http://exemplo.com.br/avaliar", true },
        { "abc", false },
        { "g.page/r/clinica/review", false },
        { "ftp://g.page/r/clinica/review", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "https:///review", false },
        { "https://exa mple.com/review", false },
    };
    for (const auto& c : cases) {
        const std::optional<QString> error = reviewLinkError(QString::fromUtf8(c.text));
        EXPECT_EQ(error, c.accepted ? std::nullopt : std::optional<QString>(refused)) << c.text;
    }
}
