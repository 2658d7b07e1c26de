// A card's wrapped text measures as a plain wrapped label does, at every width and after its text or font
// changes, whatever it was asked before, and in every shape the page gives it.

#include "core/theme/app_colors.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"
#include "features/dashboard/widgets/dashboard_chart_view.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

TEST_F(ScreenTest, ACardTextMeasuresAsAWrappedLabel)
{
    const QString longText
        = QString::fromUtf8("Consultas por dia nos últimos catorze dias, com as faltas e os cancelamentos");
    auto* host = new QWidget;
    show(host);
    const QList<int> widths { 900, 40, 0, 640, 120, 260, 2000, 300, 75 };
    for (const QString& text : { QStringLiteral("Agenda"), longText, QString() }) {
        for (const bool title : { false, true }) {
            SCOPED_TRACE(QString(text + (title ? u" / title" : u" / text")).toStdString());
            QLabel* card = title ? dashboardTitle(text, host) : dashboardText(text, host);
            QLabel plain(text, host);
            plain.setTextFormat(Qt::PlainText);
            plain.setWordWrap(true);
            plain.setFont(card->font());
            EXPECT_EQ(card->sizeHint(), plain.sizeHint());
            EXPECT_EQ(card->minimumSizeHint(), plain.minimumSizeHint());
            for (const int width : widths)
                EXPECT_EQ(card->heightForWidth(width), plain.heightForWidth(width)) << width;
            // What it knew of the old text and font does not answer for the new ones.
            QFont larger = card->font();
            larger.setPixelSize(26);
            for (QLabel* label : { card, &plain }) {
                label->setFont(larger);
                label->setText(text + u" e mais");
            }
            for (const int width : widths)
                EXPECT_EQ(card->heightForWidth(width), plain.heightForWidth(width)) << width;
            EXPECT_EQ(card->sizeHint(), plain.sizeHint());
            EXPECT_EQ(card->minimumSizeHint(), plain.minimumSizeHint());
        }
    }
}

// A card text keeps a plain wrapped label's hints in every shape the page gives it: aligned, capped in width,
// with a margin or a minimum size (measured by the label then), after a style sheet.
TEST_F(ScreenTest, ACardTextKeepsAWrappedLabelsHintsInEveryShape)
{
    struct Shape
    {
        const char* name;
        std::function<void(QLabel*)> apply;
    };
    const QList<Shape> shapes {
        { "bare", [](QLabel*) {} },
        { "centred", [](QLabel* label) { label->setAlignment(Qt::AlignCenter); } },
        { "capped", [](QLabel* label) { label->setMaximumWidth(150); } },
        { "margin", [](QLabel* label) { label->setMargin(6); } },
        { "minimum", [](QLabel* label) { label->setMinimumSize(40, 30); } },
        { "indent", [](QLabel* label) { label->setIndent(9); } },
        { "sheet",
            [](QLabel* label) { label->setStyleSheet(QStringLiteral("QLabel { font-size: 19px; padding: 2px; }")); } },
    };
    auto* host = new QWidget;
    show(host);
    const QString text = QString::fromUtf8("Consultas por dia nos últimos catorze dias, com as faltas");
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        QLabel* card = dashboardMuted(text, host);
        QLabel plain(text, host);
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        plain.setFont(card->font());
        for (QLabel* label : { card, &plain })
            shape.apply(label);
        EXPECT_EQ(card->sizeHint(), plain.sizeHint());
        EXPECT_EQ(card->minimumSizeHint(), plain.minimumSizeHint());
        for (const int width : { 500, 90, 0, 310, 150, 2000 })
            EXPECT_EQ(card->heightForWidth(width), plain.heightForWidth(width)) << width;
    }
}

// The status ring parts its slices with a thin line of the background; a ring of one slice stays whole.
TEST_F(ScreenTest, StatusSlicesArePartedByAGap)
{
    const auto item = [](int count) { return QJsonObject { { "label", "x" }, { "count", count }, { "status", "s" } }; };
    struct Case
    {
        const char* name;
        JsonList series;
        bool parted;
    };
    const Case cases[] = { { "two halves", { item(1), item(1) }, true }, { "one slice", { item(2), item(0) }, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = new DashboardChartView(
            DashboardChartView::Kind::status, c.series, [](const QString&) {}, nullptr);
        show(view);
        const QImage image = view->grab().toImage();
        const QColor background = view->palette().color(QPalette::Window);
        // The ring's centre is that of the left three fifths; both halves meet at the top and at the bottom.
        const int x = view->width() * 3 / 10;
        const int middle = view->height() / 2;
        for (const int y : { middle - 50, middle + 50 })
            EXPECT_EQ(image.pixelColor(x, y) == background, c.parted) << y;
        EXPECT_EQ(image.pixelColor(x + 8, middle - 50), QColor(0x2D, 0x44, 0x38));
        // The pointer is a hand over the ring, not over its hole or beside it.
        const std::pair<QPoint, Qt::CursorShape> pointers[] = { { QPoint(x + 8, middle - 50), Qt::PointingHandCursor },
            { QPoint(x, middle), Qt::ArrowCursor }, { QPoint(2, 2), Qt::ArrowCursor } };
        for (const auto& [at, shape] : pointers) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
            EXPECT_EQ(view->cursor().shape(), shape) << at.x() << "," << at.y();
        }
        if (c.parted) {
            EXPECT_EQ(image.pixelColor(x - 8, middle - 50), QColor(0xB8, 0x88, 0x4D));
            grabToPng(view, QStringLiteral("dashboard_status_ring"));
        }
        delete view;
    }
}

// The receivables chart's legend opens its row: a filled dot of each bar's colour before its label.
TEST_F(ScreenTest, TheReceivablesLegendShowsFilledDotsBeforeTheirLabels)
{
    const JsonList series { QJsonObject {
        { "label", "jan" }, { "paid_cents", 125000 }, { "pending_cents", 50000 }, { "month", "2026-01" } } };
    auto* view = new DashboardChartView(
        DashboardChartView::Kind::financial, series, [](const QString&) {}, nullptr);
    view->resize(420, 240);
    show(view);
    const QImage image = view->grab().toImage();
    grabToPng(view, QStringLiteral("dashboard_receivables_chart"));
    EXPECT_EQ(image.pixelColor(5, 8), appColors().sage800);
    delete view;
}

// The keyboard reaches every part of a chart that leads somewhere: arrows step through them in order, Enter
// or Space opens the one it is on; an empty chart is no Tab stop.
TEST_F(ScreenTest, TheKeyboardStepsThroughAChartsPartsAndOpensOne)
{
    const struct
    {
        const char* name;
        DashboardChartView::Kind kind;
        JsonList series;
        QList<int> keys;
        QString route; // what the last key opened; empty when nothing opened
    } cases[] = {
        { "bars, the second day", DashboardChartView::Kind::appointments,
            { QJsonObject { { "label", "01/03" }, { "count", 2 }, { "date", "2025-03-01" } },
                QJsonObject { { "label", "02/03" }, { "count", 3 }, { "date", "2025-03-02" } } },
            { Qt::Key_Right, Qt::Key_Right, Qt::Key_Return }, QStringLiteral("/agenda?date=2025-03-02&view=day") },
        { "a step back from the start lands on the last", DashboardChartView::Kind::appointments,
            { QJsonObject { { "label", "01/03" }, { "count", 2 }, { "date", "2025-03-01" } },
                QJsonObject { { "label", "02/03" }, { "count", 3 }, { "date", "2025-03-02" } } },
            { Qt::Key_Left, Qt::Key_Space }, QStringLiteral("/agenda?date=2025-03-02&view=day") },
        { "receivables, the open bar", DashboardChartView::Kind::financial,
            { QJsonObject {
                { "label", "jan" }, { "paid_cents", 125000 }, { "pending_cents", 50000 }, { "month", "2025-01" } } },
            { Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter }, QStringLiteral("/financeiro?month=2025-01&type=income") },
        { "new patients, a month", DashboardChartView::Kind::patients,
            { QJsonObject { { "label", "fev" }, { "count", 4 }, { "month", "2024-02" } } },
            { Qt::Key_Right, Qt::Key_Return },
            QStringLiteral("/pacientes?created_from=2024-02-01&created_to=2024-02-29&sort=created_at&order=desc") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString opened;
        auto* view = new DashboardChartView(
            c.kind, c.series, [&opened](const QString& route) { opened = route; }, nullptr);
        view->resize(420, 240);
        show(view);
        EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([view] { return view->hasFocus(); }));
        view->repaint();
        for (const int key : c.keys) {
            if (key == c.keys.back() && c.kind == DashboardChartView::Kind::financial) {
                // The ring shows once the keyboard moved the focus, as a Tab press would have.
                view->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                grabToPng(view, QStringLiteral("dashboard_chart_keyboard"));
            }
            QTest::keyClick(view, Qt::Key(key));
        }
        EXPECT_EQ(opened, c.route);
        delete view;
    }
    auto* empty = new DashboardChartView(
        DashboardChartView::Kind::appointments, { QJsonObject { { "label", "01/03" }, { "count", 0 } } },
        [](const QString&) {}, nullptr);
    EXPECT_EQ(empty->focusPolicy(), Qt::NoFocus);
    delete empty;
}
