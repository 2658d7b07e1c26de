/*
 * Builds the head of the result panel twice from the same inputs, as one row and as two, and shows
 * one of the two at a time. The constructor creates both, and a resize only switches which is
 * visible, so it makes no widgets and loses no state. The inputs are read once, while building; a
 * new period, loading or exporting state therefore takes a new toolbar. Both export buttons call
 * the same callback, and exportButton() hands out the one in the visible layout.
 */
#include "features/financial/widgets/result_panel_toolbar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/financial/widgets/analytics_charts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* toolbarIcon(QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(u"insights", appColors().sage700, 24));
    return icon;
}

QLabel* toolbarText(const QString& text, const QString& role, QWidget* parent)
{
    return makeAnalyticsLabel(text, role, parent);
}

// One line ending in "…" when the narrow row has no room for it.
ElidedLabel* elidedToolbarText(const QString& text, int pixelSize, bool bold, const QColor& color, QWidget* parent)
{
    // ElidedLabel gets its font and colour directly here, whereas toolbarText passes a role name
    // to makeAnalyticsLabel.
    auto* label = new ElidedLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    label->setColor(color);
    return label;
}

} // namespace

ResultPanelToolbar::ResultPanelToolbar(const ResultPanelToolbarInputs& inputs, QWidget* parent)
    : AppSurfaceCard(parent)
{
    setObjectName(QStringLiteral("resultPanelToolbar"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Both builders also set their export button member, so each must have run before
    // exportButton() can return anything but null.
    m_wide = buildWide(inputs);
    m_narrow = buildNarrow(inputs);
    m_wide->setParent(content);
    m_narrow->setParent(content);
    column->addWidget(m_wide);
    column->addWidget(m_narrow);
    // The one-row layout counts as shown until the first resize event compares the real width.
    m_narrow->hide();
    setContent(content);
}

// isHidden() reads the row's own flag, so the answer also holds while the panel itself is not on
// screen; isVisible() would then be false for both layouts.
bool ResultPanelToolbar::isWide() const { return !m_wide->isHidden(); }

// Ask again after a resize: a pointer kept from before may be the button of the layout that is now
// hidden.
QPushButton* ResultPanelToolbar::exportButton() const { return isWide() ? m_wideExport : m_narrowExport; }

void ResultPanelToolbar::resizeEvent(QResizeEvent* event)
{
    AppSurfaceCard::resizeEvent(event);
    // The inner width, without the card's padding and shadow.
    const bool wide = event->size().width() - 34 >= wideFrom;
    // With wideFrom at 620, an outer width of 654 leaves 620 and gives one row; 653 leaves 619 and
    // gives two.
    m_wide->setVisible(wide);
    m_narrow->setVisible(!wide);
}

QWidget* ResultPanelToolbar::buildWide(const ResultPanelToolbarInputs& inputs)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(toolbarIcon(row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = toolbarText(QStringLiteral("Resultado da empresa"), QStringLiteral("subtitle"), row);
    texts->addWidget(title);
    QLabel* caption = toolbarText(
        QStringLiteral("Período de todos os gráficos: ") + inputs.period.longLabel(), QStringLiteral("caption"), row);
    caption->setObjectName(QStringLiteral("resultPanelPeriodCaption"));
    texts->addWidget(caption);
    // The texts take all the spare width, which keeps the spinner, period button and export button
    // at the right end.
    line->addLayout(texts, 1);
    if (inputs.loading) {
        auto* busy = new BusySpinner(18, appColors().sage700, row);
        busy->setObjectName(QStringLiteral("resultPanelBusy"));
        line->addWidget(busy);
    }
    line->addWidget(makeAnalyticsPeriodButton(inputs.period, inputs.onPeriodChanged, false, row));
    m_wideExport
        = makeOutlinedButton(inputs.exporting ? QStringLiteral("Gerando...") : QStringLiteral("Exportar"), row);
    m_wideExport->setObjectName(QStringLiteral("resultPanelExport"));
    m_wideExport->setIcon(themedIcon(u"download", appColors().sage700));
    // While an export runs, the button is disabled as well as relabelled, so a click cannot start
    // a second one.
    m_wideExport->setEnabled(!inputs.exporting);
    // The callback is copied into the lambda because `inputs` is only a reference and may be gone
    // by the time of the click. It must be set: calling an empty std::function throws.
    QObject::connect(m_wideExport, &QPushButton::clicked, this, [onExport = inputs.onExport] { onExport(); });
    line->addWidget(m_wideExport);
    return row;
}

QWidget* ResultPanelToolbar::buildNarrow(const ResultPanelToolbarInputs& inputs)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->addWidget(toolbarIcon(box));
    ElidedLabel* title = elidedToolbarText(QStringLiteral("Resultado da empresa"), 15, true, appColors().ink, box);
    title->setObjectName(QStringLiteral("resultPanelCompactTitle"));
    first->addWidget(title, 1);
    if (inputs.loading)
        first->addWidget(new BusySpinner(18, appColors().sage700, box));
    m_narrowExport = new QPushButton(box);
    m_narrowExport->setObjectName(QStringLiteral("resultPanelExportCompact"));
    m_narrowExport->setIcon(themedIcon(u"download", appColors().sage700));
    m_narrowExport->setToolTip(QStringLiteral("Exportar"));
    // The compact button has no text, so screen readers depend on this name and other users on the
    // tooltip.
    m_narrowExport->setAccessibleName(QStringLiteral("Exportar"));
    m_narrowExport->setFlat(true);
    m_narrowExport->setEnabled(!inputs.exporting);
    QObject::connect(m_narrowExport, &QPushButton::clicked, this, [onExport = inputs.onExport] { onExport(); });
    first->addWidget(m_narrowExport);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(makeAnalyticsPeriodButton(inputs.period, inputs.onPeriodChanged, false, box));
    ElidedLabel* all = elidedToolbarText(QStringLiteral("em todos os gráficos"), 12, false, appColors().inkMuted, box);
    all->setObjectName(QStringLiteral("resultPanelCompactCaption"));
    // The caption holds the stretch, so it is the part that gives way and gets elided when the
    // period button needs the room.
    second->addWidget(all, 1);
    column->addLayout(second);
    return box;
}

} // namespace oravela

#include "moc_result_panel_toolbar.cpp"
