// Executing several appointments from the agenda: one patient's services together, other batches one by
// one with the progress bar, its retry of the failed ones and its close. The execution dialogs belong to
// another screen, so a stand-in dialog takes their place: answered "send", it executes on the service.

#include "core/api/appointment/appointment_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/agenda/batch/batch_chip_delegate.h"
#include "features/agenda/batch/batch_chip_model.h"
#include "features/agenda/batch/batch_progress_bar.h"
#include "features/agenda/batch/batch_rules.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/screens/agenda_screen.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QImage>
#include <QJsonArray>
#include <QListView>
#include <QPainter>
#include <QPushButton>

#include <chrono>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QString batchStandInKey = QStringLiteral("execute_stand_in");

// The single execution dialog's stand-in: "send" executes on the service, true/false/dismissed answer
// without a request.
QCoro::Task<bool> batchTestExecuteOne(QWidget* context, QJsonObject appointment)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("executeStandIn"));
    // standIn() compares this property to tell one appointment's dialog from the next. Going
    // through a variant gives the same text for a numeric id and a string id.
    dialog->setProperty("appointmentId", appointment.value("id").toVariant().toString());
    auto asked = runAppDialog(dialog, batchStandInKey);
    const std::optional<QVariant> answer = co_await std::move(asked);
    // A dismissed dialog counts as not executed, just like an explicit false.
    if (!answer)
        co_return false;
    // Any answer but "send" is read as a bool and makes no request, which is why the routing cases
    // can expect executed() to be empty.
    if (answer->toString() != u"send")
        co_return answer->toBool();
    auto task = readProvider(appointmentApiProvider)
                    .executeAppointment(appointment.value("id").toVariant().toString(), QJsonObject {});
    // The result is a plain bool, so the service's message for a refused execution can reach the
    // runner only as an exception leaving this await. That message then becomes the chip's
    // tooltip.
    co_await std::move(task);
    co_return true;
}

QJsonObject batchAppointment(int id, const QJsonValue& patientId, const QString& status = "scheduled")
{
    // The times start from the clinic clock's instant, one hour ahead and half an hour long, so
    // they follow the clock the test installed and not the computer's.
    const QDateTime start = readProvider(clinicClockProvider).currentInstant().addSecs(3600);
    return QJsonObject { { "id", id }, { "patient_id", patientId },
        { "patient_name", QStringLiteral("Paciente %1").arg(id) }, { "service", "Limpeza" }, { "status", status },
        { "professional_name", "Dr. Bruno Lima" }, { "starts_at", start.toString(Qt::ISODate) },
        { "ends_at", start.addSecs(1800).toString(Qt::ISODate) } };
}

// Makes one appointment per patient given, with ids from 901 up in list order: { 5, 5 } gives 901
// and 902, both of patient 5.
JsonList batchOfPatients(std::initializer_list<int> patients)
{
    JsonList list;
    int id = 900;
    for (const int patient : patients)
        list.append(batchAppointment(++id, patient));
    return list;
}

// Fixture whose route handler and seams capture `this` and read the fields at the time of each
// call. A test can therefore change failingIds, servicesAnswer or defineActivities after open()
// and the next call follows the new value.
class AgendaBatchTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Has to come after the base SetUp and before open(), which starts the session and reads
        // the clinic's today through this clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1280, 860);
        // Looks the id up on each request, so clearing failingIds between a run and its retry is
        // enough to let the same appointment succeed.
        service().replace("POST", "/v1/appointments/{id}/execute", [this](const RecordedRequest& r) {
            if (failingIds.contains(r.params.value("id")))
                return FakeAnswer::json(QJsonObject { { "message", "Procedimento sem valor definido" } }, 422);
            return FakeAnswer::json(QJsonObject { { "appointment", QJsonObject { { "status", "completed" } } } });
        });
    }

    // The page with `shown` as its day.
    AgendaScreen* open(const JsonList& shown)
    {
        // Signed in first: the clinic's day, not the computer's, is the one the page asks for.
        session();
        QJsonArray array;
        for (const QJsonObject& appointment : shown)
            array.append(appointment);
        const QString today = readProvider(clinicClockProvider).today().toString(Qt::ISODate);
        // Gives the appointments for today's day view and an empty list for anything else, so
        // stepping to another day shows an empty page. The array and the date are captured by
        // value because the handler is still called after open() returns.
        service().replace("GET", "/v1/appointments", [array, today](const RecordedRequest& r) {
            const bool shown = r.queryValue("date") == today && r.queryValue("view") == "day";
            return FakeAnswer::json(QJsonObject { { "appointments", shown ? array : QJsonArray() } });
        });
        auto* screen = show(new AgendaScreen({}));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); }));
        BatchExecutionSeams seams;
        // The id is noted before the dialog is shown, so `opened` also holds appointments whose
        // dialog was dismissed or whose execution failed.
        seams.executeOne = [this](QWidget* context, QJsonObject appointment, JsonList) {
            opened.append(appointment.value("id").toVariant().toString());
            return batchTestExecuteOne(context, std::move(appointment));
        };
        // Notes how many appointments were handed over together and answers with servicesAnswer,
        // where an empty optional means that no count came back.
        seams.executeServices = [this](QWidget*, JsonList appointments, JsonList) -> QCoro::Task<std::optional<int>> {
            servicesTogether.append(int(appointments.size()));
            co_return servicesAnswer;
        };
        // Keeps the whole batch or nothing, as if the user had defined or left out the activities
        // of all its appointments.
        seams.keepWithDefinedActivity = [this](QWidget*, JsonList appointments) -> QCoro::Task<JsonList> {
            co_return defineActivities ? appointments : JsonList {};
        };
        screen->findChild<BatchRunner*>()->setSeams(std::move(seams));
        return screen;
    }

    // Ids of the execute requests in the order the service received them. Without a route
    // parameter the id comes from the path: splitting /v1/appointments/901/execute at the slashes
    // leaves an empty piece first, so 901 is piece 3.
    QStringList executed()
    {
        QStringList ids;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "POST" && request.path.endsWith("/execute"))
                ids.append(request.params.value("id", request.path.section('/', 3, 3)));
        }
        return ids;
    }

    // Counts all readings of the appointment list since the start, whatever their date, so tests
    // compare it with an earlier count and not with a fixed number.
    size_t reloads() { return service().requestsTo("GET", "/v1/appointments").size(); }

    // Reads the tooltips from the model in row order, so a chip scrolled out of view is included
    // too.
    static QStringList chipTooltips(BatchProgressBar* bar)
    {
        QStringList tips;
        const QAbstractItemModel* chips = bar->findChild<QListView*>("batchChips")->model();
        for (int row = 0; row < chips->rowCount(); ++row)
            tips.append(chips->index(row, 0).data(Qt::ToolTipRole).toString());
        return tips;
    }

    static QAbstractButton* retryOn(BatchProgressBar* bar) { return bar->findChild<QAbstractButton*>("batchRetry"); }

    // Waits for the dialog of this very appointment, since the previous one may still be on
    // screen. Gives null when the wait runs out, so callers assert on the result before using it.
    static AppDialog* standIn(const QString& appointmentId)
    {
        AppDialog* dialog = nullptr;
        const bool shown = waitUntil([&] {
            dialog = visibleDialog<AppDialog>();
            return dialog && dialog->property("appointmentId").toString() == appointmentId;
        });
        return shown ? dialog : nullptr;
    }

    ManualClock clock;
    QStringList failingIds;
    QStringList opened;
    QList<int> servicesTogether;
    std::optional<int> servicesAnswer;
    bool defineActivities = true;
};

} // namespace

// A failed chip's mark is the filled error disc, not its outline: the disc is solid between its centre and
// its rim, where the outline leaves the chip's tint.
TEST(BatchChips, AFailedChipIsMarkedWithTheFilledErrorIcon)
{
    BatchChipModel model;
    model.setItems({ BatchItem { "a1", "Ana", BatchItemStatus::error, QStringLiteral("Falhou") } }, std::nullopt);
    BatchChipDelegate delegate;
    QStyleOptionViewItem option;
    option.font = QFont();
    option.fontMetrics = QFontMetrics(option.font);
    const QModelIndex chip = model.index(0, 0);
    // The size hint depends on the font and its metrics, so both are set first. With the rectangle
    // at the origin, chip coordinates and image pixels are the same.
    option.rect = QRect(QPoint(0, 0), delegate.sizeHint(option, chip));
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, chip);
    painter.end();
    // The 14 px mark sits 8 px in, centred: a point 3 px from its left edge lies inside the disc's ring.
    const QColor seen = image.pixelColor(8 + 3, option.rect.center().y());
    const QColor danger = appColors().danger;
    // The differences of the three colour channels are added up and must stay below 60, which
    // leaves room for a slightly blended pixel.
    EXPECT_LT(std::abs(seen.red() - danger.red()) + std::abs(seen.green() - danger.green())
            + std::abs(seen.blue() - danger.blue()),
        60)
        << seen.name().toStdString();
}

TEST(BatchRules, LabelsAndTheClosingNotice)
{
    EXPECT_EQ(batchItemLabel(QJsonObject { { "patient_name", "Ana" }, { "service", "Limpeza" } }),
        QString::fromUtf8("Ana · Limpeza"));
    // An empty patient name counts as missing, so no separator is left in front of the service.
    EXPECT_EQ(batchItemLabel(QJsonObject { { "patient_name", "" }, { "service", "Limpeza" } }), "Limpeza");
    EXPECT_EQ(batchItemLabel(QJsonObject { { "patient_name", "Ana" } }), "Ana");
    // One executed takes the singular and zero takes the plural; the part about errors appears
    // only when there is one.
    EXPECT_EQ(batchFinishedNotice({ 1, 0, 1 }), "Lote: 1 executado");
    EXPECT_EQ(batchFinishedNotice({ 0, 1, 1 }), QString::fromUtf8("Lote: 0 executados · 1 com erro"));
    // A patient id missing from any appointment means the patients are not known to be one.
    EXPECT_FALSE(batchSharedPatientId({ QJsonObject { { "patient_id", 3 } }, QJsonObject {} }));
    EXPECT_FALSE(batchSharedPatientId({ QJsonObject { { "patient_id", 3 } }, QJsonObject { { "patient_id", 4 } } }));
    // The number 3 and the text "3" are the same patient, because ids are compared as text.
    EXPECT_EQ(batchSharedPatientId({ QJsonObject { { "patient_id", 3 } }, QJsonObject { { "patient_id", "3" } } }),
        QStringLiteral("3"));
}

TEST_F(AgendaBatchTest, APartialFailureKeepsTheBarWithTheFailedOneToRetry)
{
    AgendaScreen* screen = open(batchOfPatients({ 1, 2, 3 }));
    failingIds = { "902" };
    for (int i = 0; i < 3; ++i)
        answers().answerNext(batchStandInKey, QVariant(QStringLiteral("send")));
    const size_t loadsBefore = reloads();
    // The returned task is not waited for. The walk advances while the waits below turn the event
    // loop, and the visible retry button marks its end.
    screen->findChild<BatchRunner*>()->run(screen->state().appointments());

    BatchProgressBar* bar = agendaPart<BatchProgressBar>(screen, "agendaBatchBar");
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible() && retryOn(bar)->isVisible(); }));
    // 901 and 903 succeed and 902 is refused, so 2 of 3 are done and the failed one is counted
    // apart.
    EXPECT_EQ(bar->summaryText(), QString::fromUtf8("Lote: 2/3 concluídos · 1 com erro"));
    EXPECT_EQ(chipTooltips(bar),
        QStringList({ QString::fromUtf8("Concluído com sucesso"), "Procedimento sem valor definido",
            QString::fromUtf8("Concluído com sucesso") }));
    // An execution and the reload after it may reach the service in either order.
    EXPECT_TRUE(waitUntil([&] { return executed().size() >= 3; }));
    EXPECT_EQ(executed(), QStringList({ "901", "902", "903" }));
    ASSERT_TRUE(waitUntil([&] { return reloads() > loadsBefore; })) << "the page reloads after the walk";
    EXPECT_TRUE(notices().isEmpty()) << "the bar reports a failed batch, not a notice";
    grabToPng(&window(), "agenda_batch_partial_failure");

    // Only the failed appointment runs again; its success ends the batch with the notice.
    failingIds.clear();
    // One queued answer is enough, because the retry runs 902 alone. For the same reason the
    // notice below counts 1 executed and not 3.
    answers().answerNext(batchStandInKey, QVariant(QStringLiteral("send")));
    retryOn(bar)->click();
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { "Lote: 1 executado" });
    EXPECT_TRUE(waitUntil([&] { return executed().size() >= 4; }));
    EXPECT_EQ(executed(), QStringList({ "901", "902", "903", "902" }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(screen->findChild<BatchRunner*>()->items().has_value());
}

TEST_F(AgendaBatchTest, ARetryOnAnotherDayReadsTheFailedAppointmentAgain)
{
    AgendaScreen* screen = open(batchOfPatients({ 1, 2 }));
    failingIds = { "901" };
    for (int i = 0; i < 2; ++i)
        answers().answerNext(batchStandInKey, QVariant(QStringLiteral("send")));
    screen->findChild<BatchRunner*>()->run(screen->state().appointments());
    BatchProgressBar* bar = agendaPart<BatchProgressBar>(screen, "agendaBatchBar");
    // Waits for the reload after the walk as well, so that the reading which follows belongs to
    // the step to the next day.
    ASSERT_TRUE(waitUntil([&] { return retryOn(bar)->isVisible() && !screen->state().isFetching(); }));

    screen->state().stepDate(1);
    ASSERT_TRUE(waitUntil([&] { return !screen->state().isFetching() && screen->state().appointments().isEmpty(); }));
    EXPECT_TRUE(bar->isVisible()) << "the results stay while the user looks at another day";
    // The next day's list is empty, so the retry has to read 901 by its id. The answer is held for
    // 3.5 seconds to keep that reading open while the second click lands.
    service().replace("GET", "/v1/appointments/{id}", [](const RecordedRequest& r) {
        return FakeAnswer::json(QJsonObject { { "appointment", batchAppointment(r.params.value("id").toInt(), 1) } })
            .after(std::chrono::milliseconds(3500));
    });
    failingIds.clear();
    answers().answerNext(batchStandInKey, QVariant(QStringLiteral("send")));
    // A double click: the second press lands while the appointment is read and runs nothing more.
    retryOn(bar)->click();
    retryOn(bar)->click();
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { "Lote: 1 executado" });
    // Two clicks give one reading, and the list of executions below shows 901 only once more.
    EXPECT_EQ(service().requestsTo("GET", "/v1/appointments/901").size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return executed().size() >= 3; }));
    EXPECT_EQ(executed(), QStringList({ "901", "902", "901" }));
}

TEST_F(AgendaBatchTest, ClosingTheBarStopsAfterTheOpenDialogAndSaysNothing)
{
    AgendaScreen* screen = open(batchOfPatients({ 1, 2, 3, 4 }));
    screen->findChild<BatchRunner*>()->run(screen->state().appointments());
    AppDialog* first = standIn("901");
    ASSERT_NE(first, nullptr);
    BatchProgressBar* bar = agendaPart<BatchProgressBar>(screen, "agendaBatchBar");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->summaryText(), QString::fromUtf8("Lote: 0/4 concluídos"));
    EXPECT_FALSE(retryOn(bar)->isVisible());
    EXPECT_TRUE(bar->isSpinning()) << "the running item's mark turns while its dialog is open";
    first->closeWith(QStringLiteral("send"));

    AppDialog* second = standIn("902");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(chipTooltips(bar),
        QStringList({ QString::fromUtf8("Concluído com sucesso"), QString::fromUtf8("Em execução"),
            QString::fromUtf8("Aguardando execução"), QString::fromUtf8("Aguardando execução") }));
    grabToPng(&window(), "agenda_batch_running");
    // Closed while 902 is still being asked about: the bar goes at once, the open dialog remains
    // and 903 and 904 must not be opened.
    bar->findChild<QAbstractButton*>("batchClose")->click();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isSpinning()) << "nothing turns once the bar is closed";
    EXPECT_TRUE(second->isVisible()) << "the open dialog stays";
    // Counted just before the second dialog is answered, so the growth awaited below comes after
    // that answer.
    const size_t loadsBefore = reloads();
    second->closeWith(QStringLiteral("send"));

    ASSERT_TRUE(waitUntil([&] { return reloads() > loadsBefore; }));
    ASSERT_TRUE(waitUntil([&] { return !screen->state().isFetching(); }));
    EXPECT_EQ(opened, QStringList({ "901", "902" }));
    EXPECT_TRUE(waitUntil([&] { return executed().size() >= 2; }));
    EXPECT_EQ(executed(), QStringList({ "901", "902" }));
    EXPECT_EQ(visibleDialog<AppDialog>(), nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(notices().isEmpty());
}

namespace {

// One batch with the answers it gets and what it must open and say. The appointments come from a
// function, because building them reads the clock provider, which has its test clock only after
// SetUp, while the cases are created before that.
struct BatchRoutingCase
{
    const char* name;
    std::function<JsonList()> appointments;
    std::vector<std::optional<QVariant>> standInAnswers;
    std::optional<int> servicesAnswer;
    bool defineActivities;
    QStringList opened;
    QList<int> servicesTogether;
    QStringList notices;
};

// Lets the test library print a failing case by its name instead of its raw bytes.
void PrintTo(const BatchRoutingCase& c, std::ostream* out) { *out << c.name; }

class AgendaBatchRoutingTest : public AgendaBatchTest, public testing::WithParamInterface<BatchRoutingCase>
{
};

} // namespace

TEST_P(AgendaBatchRoutingTest, WhatABatchOpensDependsOnWhoAndWhatIsInIt)
{
    const BatchRoutingCase& c = GetParam();
    const JsonList appointments = c.appointments();
    AgendaScreen* screen = open(appointments);
    // Set after open() and before the run; the seams read both fields when they are called.
    servicesAnswer = c.servicesAnswer;
    defineActivities = c.defineActivities;
    for (const auto& answer : c.standInAnswers)
        answers().answerNext(batchStandInKey, answer);
    const size_t loadsBefore = reloads();
    waitForTask(screen->findChild<BatchRunner*>()->run(appointments));
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(servicesTogether, c.servicesTogether);
    EXPECT_EQ(notices(), c.notices);
    EXPECT_FALSE(agendaPart<BatchProgressBar>(screen, "agendaBatchBar")->isVisible());
    // The page must reload exactly when something was opened, either one by one or together. A
    // batch whose appointments all dropped out leaves it alone.
    EXPECT_EQ(reloads() > loadsBefore, !c.opened.isEmpty() || !c.servicesTogether.isEmpty())
        << "a batch that ran reloads the page";
    EXPECT_TRUE(executed().isEmpty());
}

// The case names contain spaces and apostrophes, which a test name may not, so the tests are
// numbered by index and PrintTo shows the name.
INSTANTIATE_TEST_SUITE_P(Cases, AgendaBatchRoutingTest,
    testing::Values(BatchRoutingCase { "one patient's services go together",
                        [] {
                            return batchOfPatients({ 5, 5 });
                        },
                        {}, 2, true, {}, { 2 }, { QString::fromUtf8("2 serviços executados com sucesso") } },
        BatchRoutingCase { "nothing executed together says nothing",
            [] {
                // An answer of 0 gives no notice, yet the services were opened, so the test still
                // expects a reload.
                return batchOfPatients({ 5, 5 });
            },
            {}, 0, true, {}, { 2 }, {} },
        BatchRoutingCase { "patients not recorded go one by one",
            [] {
                // Two null patient ids are not taken as the same patient, so these go through the
                // one-by-one dialog and not the shared one.
                return JsonList { batchAppointment(901, QJsonValue::Null), batchAppointment(902, QJsonValue::Null) };
            },
            { QVariant(true), QVariant(true) }, {}, true, { "901", "902" }, {},
            { QStringLiteral("Lote: 2 executados") } },
        BatchRoutingCase { "finished and id-less appointments never run",
            [] {
                // The fourth appointment has an open status but no id, so it is left out just like
                // the completed, cancelled and missed ones.
                return JsonList { batchAppointment(901, 5, "completed"), batchAppointment(902, 6, "cancelled"),
                    batchAppointment(903, 7, "no_show"),
                    QJsonObject { { "patient_id", 8 }, { "status", "scheduled" } } };
            },
            {}, {}, true, {}, {}, {} },
        BatchRoutingCase { "activities left undefined drop out",
            [] {
                return batchOfPatients({ 5, 6 });
            },
            {}, {}, false, {}, {}, {} },
        BatchRoutingCase { "a single appointment shows no bar", [] { return batchOfPatients({ 5 }); },
            { QVariant(true) }, {}, true, { "901" }, {}, { QStringLiteral("Lote: 1 executado") } },
        BatchRoutingCase { "a single cancelled dialog", [] { return batchOfPatients({ 5 }); }, { std::nullopt }, {},
            true, { "901" }, {}, { QString::fromUtf8("Lote: 0 executados · 1 com erro") } }),
    [](const testing::TestParamInfo<BatchRoutingCase>& info) { return "case" + std::to_string(info.index); });
