// The birthdays dialog against the development service (whose demo has birthdays today and later this
// week), and its month and contact rules as tables.

#include "core/routing/app_router.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/utils/plural_text.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patients/models/birthday_months.h"
#include "features/patients/widgets/birthdays_dialog.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

TEST(BirthdayMonths, TabsWrapIntoTheNextYearAndMonthsAreNamedInPortuguese)
{
    EXPECT_EQ(BirthdayMonths::monthAt(12, 0), 12);
    EXPECT_EQ(BirthdayMonths::monthAt(12, 1), 1);
    EXPECT_EQ(BirthdayMonths::monthAt(12, 2), 2);
    EXPECT_EQ(BirthdayMonths::monthAt(11, 2), 1);
    EXPECT_EQ(BirthdayMonths::name(3), u"março");
    EXPECT_EQ(BirthdayMonths::capitalizedName(3), u"Março");
    EXPECT_EQ(BirthdayMonths::mark(3), u"MAR");
    EXPECT_EQ(BirthdayMonths::periodPhrase(true, 3), u"neste mês");
    EXPECT_EQ(BirthdayMonths::periodPhrase(false, 3), u"em março");
    EXPECT_EQ(BirthdayMonths::exportFileName(1), u"aniversariantes_01.csv");
    EXPECT_EQ(BirthdayMonths::exportFileName(11), u"aniversariantes_11.csv");
}

TEST(BirthdayMonths, TodayComesFirstAndContactsReadWithDefaults)
{
    const JsonList patients { QJsonObject { { "id", 1 } }, QJsonObject { { "id", 2 }, { "is_today", true } },
        QJsonObject { { "id", 3 } }, QJsonObject { { "id", 4 }, { "is_today", false } },
        QJsonObject { { "id", 5 }, { "is_today", true } } };
    QList<int> order;
    for (const QJsonObject& patient : BirthdayMonths::todayFirst(patients))
        order.append(patient.value(u"id").toInt());
    EXPECT_EQ(order, (QList<int> { 2, 5, 1, 3, 4 }));

    const struct
    {
        QJsonObject patient;
        const char* day;
        const char* phone;
        QList<BirthdayMonths::ContactLine> lines;
        const char* today;
    } cases[] = {
        { QJsonObject { { "day", 7 }, { "phone", "(11) 90000-0000" }, { "is_today", true } }, "07",
            "+55 (11) 90000-0000", { { "call", "+55 (11) 90000-0000" } }, "Hoje! 🎉" },
        { QJsonObject { { "day", 21 }, { "phone", "555-0100" }, { "phone_country_code", "+1" }, { "email", "a@b.c" } },
            "21", "+1 555-0100", { { "call", "+1 555-0100" }, { "mail", "a@b.c" } }, "" },
        { QJsonObject { { "email", "a@b.c" }, { "is_today", false } }, "--", "", { { "mail", "a@b.c" } }, "" },
        { QJsonObject { { "day", 1 }, { "email", "" } }, "01", "", {}, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BirthdayMonths::dayText(c.patient), QString::fromUtf8(c.day));
        EXPECT_EQ(BirthdayMonths::phoneText(c.patient), QString::fromUtf8(c.phone));
        EXPECT_EQ(BirthdayMonths::contactLines(c.patient), c.lines);
        for (const BirthdayMonths::ContactLine& line : c.lines)
            EXPECT_FALSE(iconPixmap(line.icon, Qt::black, 14).isNull()) << "drawn from the registry";
        EXPECT_EQ(BirthdayMonths::todayMark(c.patient), QString::fromUtf8(c.today));
    }
}

namespace {

class BirthdaysDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1280, 800);
        ASSERT_TRUE(downloads.isValid());
        scope().overrideWith<DownloadsFolder>(downloadsFolderProvider,
            [this](ProviderScope&) { return std::make_unique<DownloadsFolder>(downloads.path()); });
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    }

    BirthdaysDialog* open(std::optional<QDate> today = {})
    {
        session();
        auto* dialog = new BirthdaysDialog(&window(), today);
        dialog->show();
        EXPECT_TRUE(settled(dialog));
        return dialog;
    }

    static bool settled(BirthdaysDialog* dialog)
    {
        return waitUntil([dialog] { return !dialog->state().isLoading(); });
    }

    std::vector<RecordedRequest> listRequests() { return service().requestsTo("GET", "/v1/patients/birthdays"); }

    static QListView* tileList(BirthdaysDialog* dialog)
    {
        return dialog->findChild<QListView*>(QStringLiteral("birthdaysList"));
    }

    // The patients the list shows, top to bottom.
    static JsonList tiles(BirthdaysDialog* dialog)
    {
        JsonList shown;
        const QListView* list = tileList(dialog);
        if (!list || !list->isVisible())
            return shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.append(list->model()->index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject());
        return shown;
    }

    QTemporaryDir downloads;
    RecordingFileOpener opener;
};

} // namespace

TEST_F(BirthdaysDialogTest, ListsThisMonthWithTodaysBirthdaysFirstAndOpensTheRecord)
{
    BirthdaysDialog* dialog = open();
    const int month = 12; // the test clock's month
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(listRequests().back().query.queryItemValue("month"), QString::number(month));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("birthdaysTitle"))->text(),
        "Aniversariantes de " + BirthdayMonths::name(month));

    const JsonList shown = tiles(dialog);
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown.front().value(u"is_today").toBool()) << "the demo has birthdays today";
    EXPECT_EQ(BirthdayMonths::todayMark(shown.front()), QStringLiteral("Hoje! 🎉"));
    EXPECT_TRUE(BirthdayMonths::todayMark(shown.back()).isEmpty());
    EXPECT_FALSE(shown.back().value(u"is_today").toBool());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("birthdaysSubtitle"))->text(),
        countedText(dialog->state().value()->size(), QStringLiteral("paciente faz"), QStringLiteral("pacientes fazem"))
            + QStringLiteral(" aniversário neste mês"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"))->isVisible())
        << "the demo owner may export";
    grabToPng(dialog, "birthdays_dialog_light");

    const QString id = QString::number(shown.front().value(u"id").toInteger());
    QListView* list = tileList(dialog);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isVisible(); }));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/pacientes/" + id + "/prontuario");
}

TEST_F(BirthdaysDialogTest, TheKeyboardReachesATileAndEnterOpensItsRecordOnce)
{
    BirthdaysDialog* dialog = open();
    const JsonList shown = tiles(dialog);
    ASSERT_GE(shown.size(), 2);
    QListView* list = tileList(dialog);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);
    grabToPng(dialog, "birthdays_dialog_keyboard");
    size_t moves = 0;
    QObject::connect(&readProvider(appRouterProvider), &AppRouter::currentChanged, dialog, [&moves] { ++moves; });
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isVisible(); }));
    const QString id = QString::number(shown.at(1).value(u"id").toInteger());
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/pacientes/" + id + "/prontuario");
    EXPECT_EQ(moves, 1u);
}

TEST_F(BirthdaysDialogTest, DecemberTabsAreJanuaryAndFebruaryAndTheExportIsNamedAfterTheMonth)
{
    BirthdaysDialog* dialog = open(QDate(2026, 12, 17));
    ASSERT_EQ(dialog->findChildren<AppTabChip*>(QStringLiteral("birthdaysTab")).size(), 4);
    EXPECT_EQ(dialog->findChildren<AppTabChip*>(QStringLiteral("birthdaysTab")).at(1)->text(), u"Janeiro");
    EXPECT_EQ(dialog->findChildren<AppTabChip*>(QStringLiteral("birthdaysTab")).at(2)->text(), u"Fevereiro");
    EXPECT_FALSE(dialog->findChild<AppChipSelect*>(QStringLiteral("birthdaysMonthList"))->isVisible());

    dialog->findChildren<AppTabChip*>(QStringLiteral("birthdaysTab")).at(1)->click();
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(listRequests().back().query.queryItemValue("month"), "1");
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("birthdaysSubtitle"))->text().endsWith(u"em janeiro"));
    ASSERT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"))->isVisible());
    dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"))->click();
    ASSERT_TRUE(waitUntil([this] { return !opener.opened.isEmpty(); }));
    const auto exports = service().requestsTo("GET", "/v1/patients/birthdays/export");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports.back().query.queryItemValue("month"), "1");
    EXPECT_TRUE(QFile::exists(QDir(downloads.path()).filePath("aniversariantes_01.csv")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.back(), QUrl::fromLocalFile(QDir(downloads.path()).filePath("aniversariantes_01.csv")))
        << "the saved list opens in its application";
    EXPECT_TRUE(notices().isEmpty()) << "the opened file tells where it went";

    dialog->findChildren<AppTabChip*>(QStringLiteral("birthdaysTab")).at(3)->click();
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(listRequests().back().query.queryItemValue("month"), "12") << "the chosen month starts at this one";
    EXPECT_TRUE(dialog->findChild<AppChipSelect*>(QStringLiteral("birthdaysMonthList"))->isVisible());
    EXPECT_EQ(dialog->findChild<AppChipSelect*>(QStringLiteral("birthdaysMonthList"))->value().toInt(), 12);
}

TEST_F(BirthdaysDialogTest, AFailedLoadOffersARetryAndAnEmptyMonthSaysSo)
{
    session();
    service().replace("GET", "/v1/patients/birthdays", FakeAnswer::json(QJsonObject { { "message", "Falhou." } }, 500));
    auto* dialog = new BirthdaysDialog(&window());
    dialog->show();
    ASSERT_TRUE(settled(dialog));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Erro ao carregar aniversariantes")));
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"))->isVisible());

    service().replace("GET", "/v1/patients/birthdays", FakeAnswer::json(QJsonObject { { "patients", QJsonArray() } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(settled(dialog));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhum aniversariante neste mês.")));
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"))->isVisible())
        << "nothing to export";
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(dialog, "birthdays_dialog_empty_dark");
}

// A failed export says so and leaves the list; while the file is made the button takes no press and turns a
// ring in place of its download icon.
TEST_F(BirthdaysDialogTest, AnExportUnderWayTurnsItsRingAndAFailedOneSaysSo)
{
    BirthdaysDialog* dialog = open();
    const JsonList listed = tiles(dialog);
    ASSERT_FALSE(listed.isEmpty());
    auto* exportButton = dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"));
    auto* ring = exportButton->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(ring);

    service().replace("GET", "/v1/patients/birthdays/export", FakeAnswer::json(QJsonObject(), 500));
    exportButton->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não consegui gerar o arquivo. Tente de novo."); }));
    EXPECT_EQ(tiles(dialog), listed);
    EXPECT_TRUE(exportButton->isEnabled());
    EXPECT_FALSE(ring->isBusy());

    service().replace("GET", "/v1/patients/birthdays/export", FakeAnswer::hanging());
    exportButton->click();
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/patients/birthdays/export").size() == 2; }));
    EXPECT_TRUE(ring->isBusy());
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_TRUE(exportButton->isVisible());
    grabToPng(dialog, "birthdays_dialog_exporting");
    dialog->reject();
}

// The month tabs stand in one row on a normal window; on a compact one they keep one line that scrolls
// sideways, the month list included.
TEST_F(BirthdaysDialogTest, TheMonthTabsKeepOneScrollingLineOnACompactWindow)
{
    for (const int width : { 1280, 420 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 800);
        BirthdaysDialog* dialog = open();
        auto* strip = dialog->findChild<FilterStrip*>();
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->isScrolling(), width < 600);
        dialog->findChildren<AppTabChip*>(QStringLiteral("birthdaysTab")).at(3)->click();
        ASSERT_TRUE(settled(dialog));
        auto* months = dialog->findChild<AppChipSelect*>(QStringLiteral("birthdaysMonthList"));
        EXPECT_TRUE(months->isVisible());
        EXPECT_TRUE(strip->isAncestorOf(months));
        grabToPng(dialog, QStringLiteral("birthdays_dialog_tabs_%1").arg(width));
        dialog->reject();
        delete dialog;
    }
}

TEST_F(BirthdaysDialogTest, NoExportWithoutTheExportRight)
{
    session();
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } });
    BirthdaysDialog* dialog = open();
    EXPECT_FALSE(dialog->state().value()->isEmpty());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("birthdaysExport"))->isVisible());
}
