// The birthdays dialog against the development service (whose demo has birthdays today and later this
// week), and its month and contact rules as tables.

#include "core/routing/app_router.h"
#include "core/storage/downloads_folder.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patients/models/birthday_months.h"
#include "features/patients/widgets/birthday_tile.h"
#include "features/patients/widgets/birthdays_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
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
    } cases[] = {
        { QJsonObject { { "day", 7 }, { "phone", "(11) 90000-0000" } }, "07", "+55 (11) 90000-0000" },
        { QJsonObject { { "day", 21 }, { "phone", "555-0100" }, { "phone_country_code", "+1" } }, "21", "+1 555-0100" },
        { QJsonObject { { "email", "a@b.c" } }, "--", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BirthdayMonths::dayText(c.patient), QString::fromUtf8(c.day));
        EXPECT_EQ(BirthdayMonths::phoneText(c.patient), QString::fromUtf8(c.phone));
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

    static QList<BirthdayTile*> tiles(BirthdaysDialog* dialog)
    {
        QList<BirthdayTile*> shown;
        for (BirthdayTile* tile : dialog->findChildren<BirthdayTile*>()) {
            if (tile->isVisibleTo(dialog))
                shown.append(tile);
        }
        std::sort(shown.begin(), shown.end(), [](BirthdayTile* a, BirthdayTile* b) { return a->y() < b->y(); });
        return shown;
    }

    QTemporaryDir downloads;
};

} // namespace

TEST_F(BirthdaysDialogTest, ListsThisMonthWithTodaysBirthdaysFirstAndOpensTheRecord)
{
    BirthdaysDialog* dialog = open();
    const int month = 12; // the test clock's month
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(listRequests().back().query.queryItemValue("month"), QString::number(month));
    EXPECT_EQ(dialog->titleLabel()->text(), "Aniversariantes de " + BirthdayMonths::name(month));

    const QList<BirthdayTile*> shown = tiles(dialog);
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown.front()->patient().value(u"is_today").toBool()) << "the demo has birthdays today";
    ASSERT_TRUE(shown.front()->findChild<AppBadge*>());
    EXPECT_EQ(shown.front()->findChild<AppBadge*>()->label(), QStringLiteral("Hoje! 🎉"));
    EXPECT_FALSE(shown.back()->findChild<AppBadge*>());
    EXPECT_FALSE(shown.back()->patient().value(u"is_today").toBool());
    EXPECT_EQ(dialog->subtitleLabel()->text(),
        QStringLiteral("%1 paciente(s) fazem aniversário neste mês").arg(dialog->state().value()->size()));
    EXPECT_TRUE(dialog->exportButton()->isVisible()) << "the demo owner may export";
    grabToPng(dialog, "birthdays_dialog_light");

    const QString id = QString::number(shown.front()->patient().value(u"id").toInteger());
    QTest::mouseClick(shown.front(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isVisible(); }));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/pacientes/" + id + "/prontuario");
}

TEST_F(BirthdaysDialogTest, DecemberTabsAreJanuaryAndFebruaryAndTheExportIsNamedAfterTheMonth)
{
    BirthdaysDialog* dialog = open(QDate(2026, 12, 17));
    ASSERT_EQ(dialog->tabs().size(), 4);
    EXPECT_EQ(dialog->tabs().at(1)->text(), u"Janeiro");
    EXPECT_EQ(dialog->tabs().at(2)->text(), u"Fevereiro");
    EXPECT_FALSE(dialog->monthList()->isVisible());

    dialog->tabs().at(1)->click();
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(listRequests().back().query.queryItemValue("month"), "1");
    EXPECT_TRUE(dialog->subtitleLabel()->text().endsWith(u"em janeiro"));
    ASSERT_TRUE(dialog->exportButton()->isVisible());
    dialog->exportButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    const auto exports = service().requestsTo("GET", "/v1/patients/birthdays/export");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports.back().query.queryItemValue("month"), "1");
    EXPECT_TRUE(QFile::exists(QDir(downloads.path()).filePath("aniversariantes_01.csv")));

    dialog->tabs().at(3)->click();
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(listRequests().back().query.queryItemValue("month"), "12") << "the chosen month starts at this one";
    EXPECT_TRUE(dialog->monthList()->isVisible());
    EXPECT_EQ(dialog->monthList()->value().toInt(), 12);
}

TEST_F(BirthdaysDialogTest, AFailedLoadOffersARetryAndAnEmptyMonthSaysSo)
{
    session();
    service().replace("GET", "/v1/patients/birthdays", FakeAnswer::json(QJsonObject { { "message", "Falhou." } }, 500));
    auto* dialog = new BirthdaysDialog(&window());
    dialog->show();
    ASSERT_TRUE(settled(dialog));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Erro ao carregar aniversariantes")));
    EXPECT_FALSE(dialog->exportButton()->isVisible());

    service().replace("GET", "/v1/patients/birthdays", FakeAnswer::json(QJsonObject { { "patients", QJsonArray() } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(settled(dialog));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhum aniversariante neste mês.")));
    EXPECT_FALSE(dialog->exportButton()->isVisible()) << "nothing to export";
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(dialog, "birthdays_dialog_empty_dark");
}

TEST_F(BirthdaysDialogTest, NoExportWithoutTheExportRight)
{
    session();
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } });
    BirthdaysDialog* dialog = open();
    EXPECT_FALSE(dialog->state().value()->isEmpty());
    EXPECT_FALSE(dialog->exportButton()->isVisible());
}
