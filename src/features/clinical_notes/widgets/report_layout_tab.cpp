/*
 * Edits the on/off options of every report layout, kept in m_layouts as one JSON map of options
 * per layout key. The controls are built once and reused: showLayout() fills them from the layout
 * of the current tab and emits optionsShown. A click goes the other way, through setOption(),
 * which changes m_layouts and then calls showLayout() again. fetch() replaces the whole map, while
 * send() sends the current layout alone, so edits to another layout stay in memory until its tab
 * is shown and saved.
 */
#include "features/clinical_notes/widgets/report_layout_tab.h"

#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/clinical_notes/models/report_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

ReportLayoutTab::ReportLayoutTab(QWidget* parent)
    : RecordSettingsTab(parent)
{
    setObjectName(QStringLiteral("reportLayoutTab"));
    QList<AppTab> tabs;
    for (const auto& [key, label] : report_layout::layouts())
        tabs.append({ label });
    // Tabs are added in the order of report_layout::layouts(), and currentLayout() relies on that
    // to turn a tab index back into a key.
    m_layoutTabs = new AppTabBar(tabs, this);
    m_layoutTabs->setShowScrollArrows(false);
    connect(m_layoutTabs, &AppTabBar::currentChanged, this, &ReportLayoutTab::showLayout);
    form()->addWidget(m_layoutTabs);
    buildSections();
    // Comes last because showLayout() needs the tab bar and the registered controls once the
    // layouts arrive.
    load();
}

void ReportLayoutTab::buildSections()
{
    for (const ReportLayoutSection& section : report_layout::sections()) {
        auto* title = new QLabel(section.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setProperty("textRole", QStringLiteral("subtitle"));
        form()->addWidget(title);
        // A section without a part key gets no switch, and its boxes are then never disabled.
        if (!section.partKey.isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("Mostrar esta parte"), this), 1);
            auto* part = new AppSwitch(this);
            part->setObjectName(section.partKey);
            // The key is captured by value, since the section is only a loop reference while the
            // switch outlives the loop.
            connect(part, &AppSwitch::toggled, this, [this, key = section.partKey](bool on) { setOption(key, on); });
            row->addWidget(part);
            form()->addLayout(row);
            m_parts.insert(section.partKey, part);
        }
        for (const ReportLayoutOption& option : section.options) {
            auto* box = new QCheckBox(option.label, this);
            box->setObjectName(option.key);
            if (!option.hint.isEmpty())
                box->setToolTip(option.hint);
            connect(box, &QCheckBox::toggled, this, [this, key = option.key](bool on) { setOption(key, on); });
            form()->addWidget(box);
            if (!option.hint.isEmpty()) {
                auto* hint = new QLabel(option.hint, this);
                hint->setTextFormat(Qt::PlainText);
                hint->setObjectName(option.key + u"Hint");
                hint->setProperty("textRole", QStringLiteral("muted"));
                hint->setWordWrap(true);
                // Under the label it explains, past the box.
                const int indent = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                    + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
                hint->setContentsMargins(indent, 0, 0, 0);
                form()->addWidget(hint);
            }
            m_boxes.insert(option.key, box);
            // Remembers which switch governs the box, so showLayout() can enable or disable it.
            m_partOf.insert(option.key, section.partKey);
        }
    }
}

void ReportLayoutTab::addBelowOptions(QWidget* widget)
{
    form()->addSpacing(12);
    form()->addWidget(widget);
}

QString ReportLayoutTab::currentLayout() const
{
    // With no current tab the index is -1 and the first layout is used. An index past the end
    // gives an empty key, for which currentOptions() is an empty map.
    return report_layout::layouts().value(std::max(0, m_layoutTabs->currentIndex())).first;
}

void ReportLayoutTab::setOption(const QString& key, bool on)
{
    QJsonObject options = currentOptions();
    // A key that is missing is not equal to false, so switching it off explicitly is still stored.
    if (options.value(key) == QJsonValue(on))
        return;
    options.insert(key, on);
    // QJsonObject hands out copies, so the edited map has to be put back under its layout.
    m_layouts.insert(currentLayout(), options);
    // Refreshes everything and not just this control, because a part's switch also decides whether
    // its boxes are enabled.
    showLayout();
}

void ReportLayoutTab::showLayout()
{
    const QJsonObject options = currentOptions();
    // Only true is on; a part switched off keeps its options' values, shown disabled.
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        // Without the blocker, filling the controls would emit toggled and come back through
        // setOption(): a box going from on to a missing key would write false into the layout
        // merely being shown.
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(options.value(it.key()) == QJsonValue(true));
    }
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(options.value(it.key()) == QJsonValue(true));
        const QString part = m_partOf.value(it.key());
        it.value()->setEnabled(part.isEmpty() || options.value(part) == QJsonValue(true));
    }
    Q_EMIT optionsShown(options);
}

QCoro::Task<> ReportLayoutTab::fetch()
{
    // The tab may be destroyed while the answer is awaited. The check of the answer uses locals
    // only; members are touched after the pointer has been tested.
    QPointer<ReportLayoutTab> self(this);
    const QJsonObject answer = co_await readProvider(treatmentPlanApiProvider).getTreatmentPlanReportOptions();
    // A layout that cannot be read would show all off, and its save would overwrite what is stored.
    for (const QJsonValue& options : answer) {
        if (!options.isObject())
            throw ResponseTypeError(QStringLiteral("report-options: a layout is not a map"));
    }
    if (!self)
        co_return;
    m_layouts = answer;
    showLayout();
}

QCoro::Task<> ReportLayoutTab::send()
{
    // Key and options are taken together before the wait, so a tab switch during the save cannot
    // pair one layout's key with another's options.
    const QString layout = currentLayout();
    const QJsonObject options = currentOptions();
    co_await readProvider(treatmentPlanApiProvider).saveTreatmentPlanReportOptions(layout, options);
}

QString ReportLayoutTab::savedNotice() const { return QStringLiteral("Layout do relatório salvo."); }

} // namespace oravela

#include "moc_report_layout_tab.cpp"
