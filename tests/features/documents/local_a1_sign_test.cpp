// The confirmation before signing with the registered A1 certificate: what it reads from the user, when it
// lets the user sign, and the answer it gives the caller.

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "features/documents/local_a1_sign_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using Validity = LocalA1Certificate::Validity;

// 18 March 2026, 22:30 in a clinic three hours behind UTC: the UTC day is already the 19th.
void setUpA1Clock(ClinicClock& clock)
{
    clock.setOffsetMinutes(-180);
    // Returning a constant keeps the instant still, so cases that differ from it by only half an
    // hour give the same result on every run.
    clock.setInstantSource([] { return QDateTime(QDate(2026, 3, 19), QTime(1, 30), Qt::UTC); });
}

QJsonObject a1User(const QJsonValue& validUntil, bool hasPassword = true)
{
    QJsonObject certificate { { "certificate_cn", "ANA SOUZA:123" }, { "has_password", hasPassword } };
    // An undefined value leaves the key out, while a null one, as in the "no end" case, is stored
    // as an explicit null.
    if (!validUntil.isUndefined())
        certificate.insert("valid_until", validUntil);
    return { { "name", "Ana Souza" }, { "certificate", certificate } };
}

} // namespace

TEST(LocalA1Certificate, ReadsTheValidityOnTheClinicsCalendar)
{
    ClinicClock clock;
    setUpA1Clock(clock);
    const struct
    {
        const char* name;
        QJsonValue validUntil;
        Validity validity;
        // The day as the clinic's calendar shows it: 01:00 UTC on 1 June is 22:00 on 31 May there.
        // It is kept for expired certificates too, and is empty only when there is no end or it
        // can't be read.
        std::optional<QDate> lastDay;
        // The time decides, not the day. At 22:30 on the 18th, an end at 01:00 UTC (22:00 at the
        // clinic) is past and one at 02:00 UTC (23:00) is still ahead, though both fall on the
        // 18th. A bare date ends at its first moment, so "2026-03-18" is already over.
        bool canSign;
    } cases[] = {
        { "no end", QJsonValue(), Validity::noEnd, std::nullopt, true },
        { "a date alone ends as its day begins", "2026-03-18", Validity::expired, QDate(2026, 3, 18), false },
        { "the next day is still ahead", "2026-03-19", Validity::validUntil, QDate(2026, 3, 19), true },
        { "the day before is over", "2026-03-17", Validity::expired, QDate(2026, 3, 17), false },
        { "an instant already past, though still the 18th in UTC terms", "2026-03-19T01:00:00Z", Validity::expired,
            QDate(2026, 3, 18), false },
        { "an instant later tonight", "2026-03-19T02:00:00Z", Validity::validUntil, QDate(2026, 3, 18), true },
        { "shown as the clinic's day", "2026-06-01T01:00:00Z", Validity::validUntil, QDate(2026, 5, 31), true },
        { "unreadable text blocks", "em breve", Validity::unreadable, std::nullopt, false },
        { "a number blocks", 20260318, Validity::unreadable, std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalA1Certificate certificate = LocalA1Certificate::fromUser(a1User(c.validUntil), clock);
        EXPECT_EQ(certificate.validity, c.validity);
        EXPECT_EQ(certificate.lastDay, c.lastDay);
        EXPECT_EQ(certificate.canSign(), c.canSign);
    }
}

TEST(LocalA1Certificate, BlocksForTheFirstReasonThatApplies)
{
    ClinicClock clock;
    setUpA1Clock(clock);
    const struct
    {
        const char* name;
        // No user at all and a user without a certificate lead to the same reason; they differ
        // only in the signer's name.
        std::optional<QJsonObject> user;
        const char* reasonStart; // none: may sign
        // The name is trimmed, " Ana " becoming "Ana", and falls back to "profissional" when there
        // is none, so the dialog has something to show.
        const char* signer;
        const char* certificateName;
    } cases[] = {
        { "no user", std::nullopt, "Você ainda não cadastrou", "profissional", "" },
        { "no certificate", QJsonObject { { "name", " Ana " } }, "Você ainda não cadastrou", "Ana", "" },
        { "expired even with the password", a1User("2026-01-01"), "O certificado cadastrado está expirado", "Ana Souza",
            "ANA SOUZA:123" },
        { "no password kept", a1User("2027-01-01", false), "O certificado cadastrado está sem a senha", "Ana Souza",
            "ANA SOUZA:123" },
        { "ready", a1User("2027-01-01"), nullptr, "Ana Souza", "ANA SOUZA:123" },
        { "no names: the generic one", QJsonObject { { "certificate", QJsonObject { { "has_password", true } } } },
            nullptr, "profissional", "A1 cadastrado" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalA1Certificate certificate = LocalA1Certificate::fromUser(c.user, clock);
        const std::optional<QString> reason = certificate.blockedReason();
        EXPECT_EQ(reason.has_value(), c.reasonStart != nullptr);
        // Both sides are checked because the expectation above does not stop the test on a
        // mismatch, and an absent reason must not be dereferenced.
        if (reason && c.reasonStart) {
            // Only the opening words are compared here; the expired message is checked in full by
            // the dialog test further down.
            EXPECT_TRUE(reason->startsWith(QString::fromUtf8(c.reasonStart))) << reason->toStdString();
        }
        EXPECT_EQ(certificate.signer, QString::fromUtf8(c.signer));
        EXPECT_EQ(certificate.name, QString::fromUtf8(c.certificateName));
    }
}

namespace {

// Opens the real dialog over the test window and keeps its pending answer, so that a test can
// press buttons first and read the result afterwards.
class LocalA1SignTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1024, 700);
    }

    LocalA1SignDialog* open(const QString& title)
    {
        // The call returns a task that finishes only when the dialog closes, so it is stored
        // instead of awaited here; waiting at this point would block before any button could be
        // pressed. `emplace` replaces the previous task, so read its answer before opening another
        // dialog.
        running.emplace(showLocalA1SignDialog(&window(), title));
        return visibleDialog<LocalA1SignDialog>();
    }

    // Empty until `open` runs. Reading the answer moves the task out, after which it must not be
    // used again until the next `open` fills it.
    std::optional<QCoro::Task<bool>> running;
};

} // namespace

TEST_F(LocalA1SignTest, SignsOnlyWithAValidCertificateAndAnswersTrueOnlyForAssinar)
{
    // The demo owner has a certificate valid for more than a year, with its password kept.
    LocalA1SignDialog* dialog = open(QStringLiteral("Atestado"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Ana Souza")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Atestado")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("ANA SOUZA:12345678900")));
    // Only the start is compared, because the date after it depends on the demo data.
    EXPECT_TRUE(dialog->findChild<AppBadge*>(QStringLiteral("localA1Validity"))->label().startsWith(u"Válido até "));
    EXPECT_TRUE(dialog->signButton()->isEnabled());
    QStringList marks;
    for (const QLabel* icon : dialog->findChildren<QLabel*>(QStringLiteral("localA1LineIcon")))
        marks.append(icon->property("iconName").toString());
    // The order matters as well as the names: signer, document, certificate and validity, one icon
    // for each line of the dialog.
    EXPECT_EQ(marks, (QStringList { "person", "description", "verified_user", "event" }));
    settleLayouts();
    grabToPng(dialog, "local_a1_sign");
    ASSERT_TRUE(click(dialog, QStringLiteral("Assinar")));
    // The click only sets the closing in motion; the answer is taken once the task reports that it
    // has finished.
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    EXPECT_TRUE(waitForTask(std::move(*running)));

    // The same user and title again, so that the different answer can come only from the button
    // pressed.
    dialog = open(QStringLiteral("Atestado"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    EXPECT_FALSE(waitForTask(std::move(*running)));
}

TEST_F(LocalA1SignTest, AnExpiredCertificateCannotSign)
{
    // The password is marked as kept, leaving the expiry as the one thing that blocks, and 2020
    // lies far enough back that the test needs no clock of its own.
    changeUser({ { "certificate",
        QJsonObject { { "certificate_name", "Bruno" }, { "valid_until", "2020-01-01" }, { "has_password", true } } } });
    LocalA1SignDialog* dialog = open(QStringLiteral("Receita"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<AppBadge*>(QStringLiteral("localA1Validity"))->label(), u"Expirado");
    EXPECT_TRUE(shows(dialog,
        QStringLiteral(
            "O certificado cadastrado está expirado. Atualize em Meu perfil, no bloco Assinatura digital.")));
    EXPECT_FALSE(dialog->signButton()->isEnabled());
    const auto* blocked = dialog->findChild<QLabel*>(QStringLiteral("localA1Blocked"));
    // Stops the test here if the label is absent, as the next check reads its font through the
    // pointer.
    ASSERT_TRUE(blocked);
    EXPECT_LT(blocked->fontInfo().pixelSize(), dialog->signButton()->fontInfo().pixelSize()) << "in the small style";
    settleLayouts();
    grabToPng(dialog, "local_a1_sign_expired");
    // With signing disabled, the dialog is closed by rejecting it; the waiting caller must still
    // get an answer, and it has to be false.
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    EXPECT_FALSE(waitForTask(std::move(*running)));
}
