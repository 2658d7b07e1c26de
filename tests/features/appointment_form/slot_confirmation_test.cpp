// The slot asked about before a save, against the development service: a free slot passes unasked, a busy
// one is put to the user, and a check that failed is asked about too but marks nothing.

#include "core/api/appointment/appointment_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/appointment_form/slot_confirmation.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class SlotConfirmationTest : public ScreenTest
{
protected:
    // A live demo appointment of the week, as the payload of a booking over it.
    QJsonObject busyPayload()
    {
        const QDate today = readProvider(clinicClockProvider).today();
        const JsonList week = waitForTask(api().appointments().getAppointments(today, "week"));
        for (const QJsonObject& appointment : week) {
            const QString status = appointment.value("status").toString();
            if (status != "cancelled" && status != "no_show")
                return { { "starts_at", appointment.value("starts_at") }, { "ends_at", appointment.value("ends_at") },
                    { "professional_name", appointment.value("professional_name") } };
        }
        ADD_FAILURE() << "the demo week has no live appointment";
        return {};
    }

    static QJsonObject freePayload()
    {
        return { { "starts_at", "2020-01-01T03:00:00-03:00" }, { "ends_at", "2020-01-01T03:30:00-03:00" },
            { "professional_name", "Dra. Ana Souza" } };
    }

    std::optional<QJsonObject> confirm(const QJsonObject& payload)
    {
        return waitForTask(confirmAgendaSlot(&window(), payload));
    }
};

} // namespace

TEST_F(SlotConfirmationTest, BookingOverConflictsMarksOnlyTheConfirmedBooking)
{
    session();
    EXPECT_EQ(confirm(freePayload()), freePayload()) << "a free slot passes unchanged, without a question";

    answers().answerNext(confirmDialogKey, false);
    EXPECT_FALSE(confirm(busyPayload())) << "going back stops the save";

    answers().answerNext(confirmDialogKey, true);
    const auto marked = confirm(busyPayload());
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->value("ignore_conflicts").toBool());
    EXPECT_FALSE(marked->value("confirmed_warnings").toArray().isEmpty());

    // A check that failed is put to the user, and the booking goes without any override.
    service().replace("GET", "/v1/agenda/availability", FakeAnswer::json(QJsonObject {}, 500));
    answers().answerNext(confirmDialogKey, true);
    const auto unchecked = confirm(busyPayload());
    ASSERT_TRUE(unchecked);
    EXPECT_FALSE(unchecked->contains("ignore_conflicts"));
    answers().answerNext(confirmDialogKey, false);
    EXPECT_FALSE(confirm(freePayload()));
}

// The agenda's own question, as the user meets it: the busy calendar before the title, the line of what is in
// the way, the closing line set apart in small text, 560 wide on a wide window.
TEST_F(SlotConfirmationTest, TheAgendasQuestionNamesWhatIsInTheWayUnderABusyCalendar)
{
    session();
    resizeWindow(1366, 768);
    service().replace("GET", "/v1/agenda/availability",
        FakeAnswer::json(QJsonObject { { "available", false }, { "conflicts", QJsonArray { QJsonObject {} } } }));
    auto asked = confirmAgendaSlot(&window(), freePayload());
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    settleLayouts();
    grabToPng(dialog, "agenda_slot_question");
    auto* title = dialog->findChild<AppDialogTitle*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QString::fromUtf8("Este horário já está ocupado"));
    bool iconShown = false;
    for (const QLabel* label : title->findChildren<QLabel*>())
        iconShown = iconShown || (label->isVisible() && !label->pixmap().isNull());
    EXPECT_TRUE(iconShown);
    EXPECT_EQ(dialog->findChild<QLabel*>("confirmMessage")->text(),
        QString::fromUtf8("Já existe um agendamento neste horário:\n• Agendamento (Paciente)"));
    const QLabel* note = dialog->findChild<QLabel*>("confirmNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(
        note->text(), QString::fromUtf8("Você pode agendar assim mesmo. A confirmação fica registrada na auditoria."));
    EXPECT_EQ(dialog->width(), 560);
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar mesmo assim")));
    const std::optional<QJsonObject> marked = waitForTask(std::move(asked));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->value("confirmed_warnings").toArray(), QJsonArray { "Agendamento (Paciente)" });
    EXPECT_EQ(marked->value("ignore_conflicts"), true);
}
