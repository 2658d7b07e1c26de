// The snack bar: at the foot of the window or of the dialog it was raised from, its text plain, gone after
// its time (on a clock moved by hand), one at a time, clear of the dialog's buttons and never in the way.

#include "app/manual_notice_clock.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/notices/app_snack_bar.h"

#include "kit_test.h"
#include "screenshot.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace std::chrono_literals;
using oravela::tests::KitTest;
using oravela::tests::ManualNoticeClock;

namespace {

class SnackBarTest : public KitTest
{
protected:
    SnackBarTest()
    {
        m_scope.overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(m_clock));
        resizeWindow(900, 600);
    }

    // Shown and not yet gone: a bar that left is hidden at once and deleted later.
    AppSnackBar* shown() const { return AppSnackBar::shownOn(m_overlay); }

    ManualNoticeClock m_clock;
};

} // namespace

TEST_F(SnackBarTest, ShowsAtTheWindowsFootWithItsTextAndGoesAfterItsTime)
{
    const std::pair<std::optional<std::chrono::milliseconds>, std::chrono::milliseconds> cases[]
        = { { std::nullopt, 4s }, { 1500ms, 1500ms } };
    for (const auto& [asked, stays] : cases) {
        SCOPED_TRACE(stays.count());
        AppSnackBar* bar = asked ? AppSnackBar::show(m_page, QStringLiteral("Modelo salvo. <b>1</b>"), *asked)
                                 : AppSnackBar::show(m_page, QStringLiteral("Modelo salvo. <b>1</b>"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(shown(), bar);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->message(), u"Modelo salvo. <b>1</b>");
        EXPECT_EQ(bar->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        EXPECT_EQ(bar->accessibleName(), u"Modelo salvo. <b>1</b>") << "screen readers read it";
        // At the foot, centred, 16 px clear of the edges.
        EXPECT_EQ(bar->geometry().bottom() + 1, 600 - 16);
        EXPECT_EQ(bar->geometry().left() + bar->geometry().right() + 1, 900);
        EXPECT_LE(bar->width(), 560);
        EXPECT_FALSE(bar->hasFocus());
        m_clock.advance(stays - 1ms);
        EXPECT_EQ(shown(), bar);
        m_clock.advance(1ms);
        EXPECT_EQ(shown(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SnackBarTest, ANewerBarTakesTheOlderOnesPlaceAndKeepsItsOwnTime)
{
    AppSnackBar::show(m_page, QStringLiteral("Primeiro"));
    m_clock.advance(3s);
    AppSnackBar* second = AppSnackBar::show(m_page, QStringLiteral("Segundo"));
    ASSERT_EQ(shown(), second);
    const QList<AppSnackBar*> bars = m_overlay->findChildren<AppSnackBar*>();
    EXPECT_EQ(std::count_if(bars.begin(), bars.end(), [](const AppSnackBar* bar) { return !bar->isHidden(); }), 1);
    // The first one's time running out takes nothing away.
    m_clock.advance(1s);
    EXPECT_EQ(shown(), second);
    m_clock.advance(3s);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(SnackBarTest, FromADialogItShowsAtTheDialogsFootAboveItsButtonsAndTakesNoClick)
{
    QDialog dialog(&m_window);
    dialog.resize(620, 400);
    auto* column = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QStringLiteral("Modelos de uso"), &dialog);
    column->addWidget(text, 1);
    auto* close = new QPushButton(QStringLiteral("Fechar"), &dialog);
    int closes = 0;
    QObject::connect(close, &QPushButton::clicked, [&closes] { ++closes; });
    column->addWidget(close);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    AppSnackBar* bar = AppSnackBar::show(text, QStringLiteral("Modelo salvo."));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), &dialog);
    EXPECT_EQ(shown(), nullptr) << "not on the window under the dialog";
    const QRect button(close->mapTo(&dialog, QPoint(0, 0)), close->size());
    EXPECT_FALSE(bar->geometry().intersects(button)) << "it rises off the dialog's buttons";
    EXPECT_GE(bar->geometry().top(), 0);
    // Where it does lie over something, that stays under the pointer.
    const QWidget* under = dialog.childAt(bar->geometry().center());
    EXPECT_TRUE(under != bar && !bar->isAncestorOf(under));
    tests::grabToPng(&dialog, "snack_bar_dialog");

    // Once the dialog has closed, a bar goes to the window.
    dialog.hide();
    EXPECT_EQ(AppSnackBar::hostOf(text), m_overlay);
    m_clock.advance(4s);
    EXPECT_EQ(closes, 0);
}

TEST_F(SnackBarTest, FitsTheSmallWindowsAndNeedsAHost)
{
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        AppSnackBar* bar = AppSnackBar::show(
            m_page, QStringLiteral("Obrigado! Sua avaliação chegou para a equipe."), AppSnackBar::defaultDuration);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(bar->geometry()));
        EXPECT_EQ(bar->geometry().bottom() + 1, size.height() - 16);
        tests::grabToPng(&m_window, QStringLiteral("snack_bar_%1").arg(size.width()));
    }
    QWidget orphan;
    EXPECT_EQ(AppSnackBar::show(&orphan, QStringLiteral("Sem onde mostrar")), nullptr);
    EXPECT_EQ(AppSnackBar::show(nullptr, QStringLiteral("Sem contexto")), nullptr);
}
