// An alert group's painted row against the same group built of labels in a row layout, as the card once
// built it: wrapped titles and summaries, a count pill, a missing summary; same sizes, same pixels.

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/dashboard/widgets/dashboard_alert_row.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"
#include "features/dashboard/widgets/dashboard_pill.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "widget_driver.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The count pill as the style sheet drew it, the look the painted pills keep.
QLabel* sheetPill(const QString& text, const QColor& textColor, const QColor& fill, QWidget* parent)
{
    QLabel* pill = makeWrappedLabel(text, parent);
    pill->setWordWrap(false);
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 1px 8px; "
                                       "font-weight: 600; }")
                            .arg(textColor.name(), fill.name(QColor::HexArgb)));
    return pill;
}

// The tinted box the row has always painted under its labels.
class LabelAlertRow final : public QWidget
{
public:
    LabelAlertRow(const DashboardAlertRow::Content& content, QWidget* parent)
        : QWidget(parent)
        , m_color(content.color)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(12);
        layout->addWidget(dashboardIcon(content.iconName, content.color, 20, this));
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        QLabel* title = dashboardText(content.title, this);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        text->addWidget(title);
        if (!content.summary.isEmpty())
            text->addWidget(dashboardMuted(content.summary, this));
        layout->addLayout(text, 1);
        if (!content.count.isEmpty())
            layout->addWidget(sheetPill(content.count, content.color, withOpacity(content.color, 0.12), this));
        layout->addWidget(dashboardIcon(QStringLiteral("chevron_right"), appColors().inkMuted, 18, this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(m_color, 0.2), 1));
        painter.setBrush(withOpacity(m_color, 0.06));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    QColor m_color;
};

// The row drawn over an opaque card colour: a tint's rounding shows only over what lies beneath it.
QImage dashboardRowImage(QWidget* row, int width, const QColor& under)
{
    row->resize(width, row->heightForWidth(width));
    // A pixmap, as the window's own frames and grabs are drawn.
    QPixmap pixmap(row->size());
    pixmap.fill(under);
    row->render(&pixmap);
    return pixmap.toImage();
}

} // namespace

TEST_F(ScreenTest, AnAlertRowIsPaintedAndMeasuredAsItsLabelsWere)
{
    const QString longTitle = QString::fromUtf8("Pacientes com retorno marcado que ainda não confirmaram a presença");
    const QString longSummary
        = QString::fromUtf8("Consultas de hoje e de amanhã sem resposta ao lembrete enviado pelo WhatsApp da clínica");
    const struct
    {
        QString title;
        QString summary;
        QString count;
        QColor color;
    } cases[] = {
        { QStringLiteral("Cobranças vencidas"), QStringLiteral("3 cobranças"), {}, appColors().gold600 },
        { longTitle, longSummary, QStringLiteral("12"), appColors().gold600 },
        { longTitle, {}, {}, QColor(0x5A, 0x7A, 0x9B) },
        { QStringLiteral("Estoque"), {}, QStringLiteral("1"), QColor(0xC4, 0x5C, 0x4C) },
        { QStringLiteral("Rascunhos"), QStringLiteral("Evoluções"), QStringLiteral("7"), QColor(0x5A, 0x7A, 0x9B) },
        // A colour mixed by the theme, finer than eight bits a channel.
        { QStringLiteral("Estoque"), QStringLiteral("2 itens"), QStringLiteral("2"),
            QColor::fromRgbF(0.83f, 0.613f, 0.371f) },
        { {}, longSummary, {}, appColors().gold600 },
    };
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    show(host);
    for (const auto& one : cases) {
        const DashboardAlertRow::Content content { one.color, QStringLiteral("event"), one.title, one.summary,
            one.count };
        auto* labels = new LabelAlertRow(content, host);
        auto* painted = new DashboardAlertRow(content, host);
        column->addWidget(labels);
        column->addWidget(painted);
        settleLayouts();
        SCOPED_TRACE(QString(one.title + u" / " + one.summary + u" / " + one.count).toStdString());
        EXPECT_EQ(painted->sizeHint(), labels->sizeHint());
        EXPECT_EQ(painted->minimumSizeHint(), labels->minimumSizeHint());
        for (const int width : { 220, 360, 640 }) {
            SCOPED_TRACE(width);
            EXPECT_EQ(painted->heightForWidth(width), labels->heightForWidth(width));
            // The light and the dark card colours.
            for (const QColor& under : { QColor(0xFF, 0xFF, 0xFF), QColor(0x20, 0x22, 0x1C) })
                EXPECT_EQ(dashboardRowImage(painted, width, under), dashboardRowImage(labels, width, under));
        }
        EXPECT_EQ(painted->accessibleName(), one.title);
        EXPECT_EQ(painted->accessibleDescription(), one.summary);
        // Measures kept from the old font are not reused under a larger one.
        const int before = painted->heightForWidth(360);
        QFont larger = painted->font();
        larger.setPixelSize(22);
        painted->setFont(larger);
        DashboardAlertRow fresh(content, host);
        fresh.setFont(larger);
        EXPECT_GT(painted->heightForWidth(360), before);
        EXPECT_EQ(painted->heightForWidth(360), fresh.heightForWidth(360));
        EXPECT_EQ(painted->sizeHint(), fresh.sizeHint());
        EXPECT_EQ(painted->minimumSizeHint(), fresh.minimumSizeHint());
    }
}

TEST_F(ScreenTest, AnAlertRowIsReachedByTabAndClickedAsAWhole)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    QList<DashboardAlertRow*> rows;
    for (const char* title : { "Estoque", "Agenda" }) {
        rows << new DashboardAlertRow({ appColors().gold600, QStringLiteral("event"), QString::fromLatin1(title),
                                          QStringLiteral("2 itens"), QStringLiteral("2") },
            host);
        column->addWidget(rows.back());
    }
    show(host);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    settleLayouts();
    const QList<QWidget*> stops = tabStops(&window());
    EXPECT_TRUE(stops.contains(rows[0]) && stops.contains(rows[1]));
    QSignalSpy clicked(rows[1], &DashboardAlertRow::clicked);
    // The count and the chevron are part of the group: a click on either opens it too.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() - 46, rows[1]->height() / 2));
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() - 20, rows[1]->height() / 2));
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() / 2, 6));
    EXPECT_EQ(clicked.count(), 3);
}

// The alerts card's count, painted, beside a 32 px button as in the card's header: the size and the pixels of the
// pill the sheet drew, in both card colours.
TEST_F(ScreenTest, APaintedCountPillLooksAsTheSheetsPillInItsRow)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    show(host);
    for (const QString& text : { QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("128") }) {
        SCOPED_TRACE(text.toStdString());
        QWidget* pills[2] {};
        for (int painted = 0; painted < 2; ++painted) {
            auto* row = new QWidget(host);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addStretch(1);
            pills[painted] = painted
                ? static_cast<QWidget*>(new DashboardPill(text, appColors().gold700, appColors().gold50, row))
                : sheetPill(text, appColors().gold700, appColors().gold50, row);
            layout->addWidget(pills[painted]);
            auto* button = new QWidget(row);
            button->setFixedSize(32, 32);
            layout->addWidget(button);
            column->addWidget(row);
        }
        settleLayouts();
        EXPECT_EQ(pills[1]->sizeHint(), pills[0]->sizeHint());
        EXPECT_EQ(pills[1]->minimumSizeHint(), pills[0]->minimumSizeHint());
        ASSERT_EQ(pills[1]->size(), pills[0]->size());
        EXPECT_EQ(pills[1]->accessibleName(), text);
        for (const QColor& under : { QColor(0xFF, 0xFF, 0xFF), QColor(0x20, 0x22, 0x1C) }) {
            QImage images[2];
            // The rows, as a window draws the pill: drawn alone, a styled label fills its whole box.
            for (int i = 0; i < 2; ++i) {
                QWidget* row = pills[i]->parentWidget();
                QPixmap pixmap(row->size());
                pixmap.fill(under);
                row->render(&pixmap);
                images[i] = pixmap.toImage();
            }
            EXPECT_EQ(images[1], images[0]);
        }
    }
}
