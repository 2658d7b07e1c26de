/*
 * Shows the place tabs, the kind tabs of the current place and the switch between free and topic
 * templates, and turns taps on them into signals. Data goes round in a loop: a tap is emitted, the
 * owner decides, and setState writes the resulting state back into the bars. While setState
 * writes, m_applying silences the tab handlers, so the owner's own change doesn't come back to it
 * as a tap. Each tab bar also carries the index last written to it, in the property "shownIndex".
 */
#include "features/document_templates/widgets/template_kind_filters.h"

#include "core/widgets/data/app_badge.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/document_templates/models/documents_screen_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

QList<AppTab> placeTabsOf()
{
    QList<AppTab> tabs;
    // The place "agenda" takes its icon by name, in the fourth field; the others take an
    // AppIconKind.
    for (const TemplatePlace& place : templatePlaces())
        tabs.append(place.id == u"agenda"
                ? AppTab { place.label, std::nullopt, nullptr, QStringLiteral("event_available") }
                : AppTab { place.label, AppIconKind::assignmentOutlined });
    return tabs;
}

QList<AppTab> kindTabsOf(const TemplatePlace& place)
{
    QList<AppTab> tabs;
    for (const TemplateKind& kind : place.kinds)
        tabs.append({ kind.label });
    return tabs;
}

} // namespace

TemplateKindFilters::TemplateKindFilters(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("templateKindFilters"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_placeRow = new QHBoxLayout;
    m_placeRow->setSpacing(8);
    m_places = new AppTabBar(placeTabsOf(), this);
    m_places->setObjectName(QStringLiteral("templatePlaceTabs"));
    m_placeRow->addWidget(m_places, 1);
    column->addLayout(m_placeRow);
    // Starts without tabs; the first setState fills it, as m_shownPlace begins at -1 and so
    // differs from a real place index.
    m_kinds = new AppTabBar({}, this);
    m_kinds->setObjectName(QStringLiteral("templateKindTabs"));
    m_kinds->setShowScrollArrows(true);
    column->addWidget(m_kinds);
    m_topic = new AppSegmentedBar({}, AppSegmentedBarOptions { .bottomSpacing = 0 }, this);
    m_topic->setObjectName(QStringLiteral("templateTopicSwitch"));
    column->addWidget(m_topic, 0, Qt::AlignLeft);
    followTabs(m_places, &TemplateKindFilters::placeTapped);
    followTabs(m_kinds, &TemplateKindFilters::kindTapped);
}

// Serves both bars; `tapped` is the signal to emit, passed as a member pointer.
void TemplateKindFilters::followTabs(AppTabBar* bar, void (TemplateKindFilters::*tapped)(int))
{
    // A click on the shown tab changes nothing in the bar but is told all the same.
    connect(bar, &AppTabBar::tabClicked, this, [this, bar, tapped](int index) {
        if (!m_applying && index == bar->currentIndex())
            Q_EMIT(this->*tapped)(index);
    });
    connect(bar, &AppTabBar::currentChanged, this, [this, bar, tapped](int index) {
        // Compares with the index setState last wrote: with 0 written, a change to 2 is told,
        // while a change back to 0 is not. A negative index, a bar with no current tab, is
        // dropped.
        if (!m_applying && index >= 0 && bar->property("shownIndex").toInt() != index)
            Q_EMIT(this->*tapped)(index);
    });
}

void TemplateKindFilters::setState(const DocumentsScreenState& state, const QString& countText, bool narrow)
{
    m_applying = true;
    // The kind tabs are rebuilt just when the place changes, and before the kind index is set,
    // since that index counts within the new place's kinds.
    if (m_shownPlace != state.placeIndex) {
        m_shownPlace = state.placeIndex;
        m_kinds->setTabs(kindTabsOf(state.place()));
    }
    m_places->setCurrentIndex(state.placeIndex);
    m_places->setProperty("shownIndex", state.placeIndex);
    m_kinds->setCurrentIndex(state.kindIndex);
    m_kinds->setProperty("shownIndex", state.kindIndex);
    m_applying = false;
    // A badge with the right text stays; one with another text, or on a wide page, is removed. It
    // is hidden at once because deleteLater waits for the event loop, and the old badge would
    // otherwise show beside its successor.
    if (m_count && (!narrow || m_count->label() != countText)) {
        m_count->hide();
        m_count->deleteLater();
        m_count = nullptr;
    }
    if (narrow && !m_count) {
        m_count = new AppBadge(countText, BadgeTone::sage, {}, this);
        m_count->setObjectName(QStringLiteral("templateNarrowCount"));
        m_placeRow->addWidget(m_count, 0, Qt::AlignVCenter);
    }
    const bool topic = state.topicMode;
    m_topic->setVisible(state.isPrescriptionTab());
    QList<AppSegmentedItem> items {
        { QStringLiteral("Livre"), !topic, [this] { Q_EMIT topicModeChosen(false); }, AppIconKind::edit },
        { QStringLiteral("Tópico"), topic, [this] { Q_EMIT topicModeChosen(true); }, AppIconKind::checklist },
    };
    // The items are made anew from the state on each call, so the tooltips below have to be set
    // again on the new segments.
    m_topic->setItems(items);
    const QList<QWidget*> segments = m_topic->segments();
    if (segments.size() == 2) {
        segments.at(0)->setToolTip(QStringLiteral("Modelos de texto, do formato Livre"));
        segments.at(1)->setToolTip(QStringLiteral("Modelos que preenchem os campos do formato Tópico"));
    }
}

} // namespace oravela

#include "moc_template_kind_filters.cpp"
