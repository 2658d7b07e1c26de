#include "features/clinical_notes/widgets/history_with_notes.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/medical_records/medical_record_state.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

constexpr int splitFromWidth = 900;

// The width the part has whichever way its page's scroll bar goes: judged on the width the bar leaves, the split
// (taller) would call the bar, the bar would call the tabs (shorter), whose page drops the bar again.
int widthWithoutScrollBar(const QWidget* part, int width)
{
    for (const QWidget* up = part->parentWidget(); up; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            const QScrollBar* bar = area->verticalScrollBar();
            return bar && bar->isVisible() ? width + bar->width() : width;
        }
    }
    return width;
}

} // namespace

HistoryWithNotes::HistoryWithNotes(
    MedicalRecordPanelContext record, const std::function<QWidget*(QWidget*)>& makeHistory, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_split(new QSplitter(Qt::Horizontal, this))
    , m_history(makeHistory(m_split))
{
    setObjectName(QStringLiteral("historyWithNotes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* sheet = new AppIconButton(AppIconKind::description, QStringLiteral("Ver expandido em planilha"), this);
    sheet->setIconName(QStringLiteral("open_in_full"));
    sheet->setObjectName(QStringLiteral("openEvolutionSheet"));
    connect(sheet, &AppIconButton::clicked, this, [this] { openSheet(); });
    bar->addWidget(sheet);
    column->addLayout(bar);
    m_split->setObjectName(QStringLiteral("historyNoteSplit"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_history);
    // Only those who may write notes get the composer; everyone may read the sheet.
    if (m_record.rights.canCompose()) {
        const auto makeComposer = [this](QWidget* slot) { return createNewNoteCard(m_record, true, slot); };
        m_side = createHistoryComposerSlot(m_record, m_history, makeComposer, m_split);
        m_split->addWidget(m_side);
        column->addWidget(buildNarrowPages(), 1);
        // Made after the history and the composer: narrow, Tab reaches the two tabs above them first.
        chainTabOrder({ sheet, m_tabs->tabBar(), m_sideScroll });
    }
    m_split->setStretchFactor(0, 2);
    m_split->setStretchFactor(1, 3);
    connect(m_split, &QSplitter::splitterMoved, this, &HistoryWithNotes::keepHistoryShare);
    column->addWidget(m_split, 1);
}

QWidget* HistoryWithNotes::buildNarrowPages()
{
    m_narrowPages = new QWidget(this);
    m_narrowPages->setObjectName(QStringLiteral("historyNoteTabs"));
    m_narrowPages->hide();
    auto* column = new QVBoxLayout(m_narrowPages);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs = new AppTabBar({ { QStringLiteral("Nova anotação") }, { QStringLiteral("Registros") } }, m_narrowPages);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(m_narrowPages);
    m_sideScroll = new QScrollArea(m_pages);
    m_sideScroll->setWidgetResizable(true);
    m_sideScroll->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_sideScroll);
    m_historyPage = new QWidget(m_pages);
    (new QVBoxLayout(m_historyPage))->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_historyPage);
    column->addWidget(m_pages, 1);
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // An entry opened large shows on the first tab, where its card replaces the composer.
    if (auto* slot = qobject_cast<QStackedWidget*>(m_side)) {
        connect(slot, &QStackedWidget::currentChanged, this, [this](int index) {
            if (index > 0)
                m_tabs->setCurrentIndex(0);
        });
    }
    connect(m_record.state, &Notifier::changed, this, &HistoryWithNotes::refreshTabLabels);
    refreshTabLabels();
    return m_narrowPages;
}

void HistoryWithNotes::refreshTabLabels()
{
    const int count = clinicalHistoryEntryCount(*m_record.state);
    const int current = m_tabs->currentIndex();
    m_tabs->setTabs({ { QStringLiteral("Nova anotação") },
        { count > 0 ? QStringLiteral("Registros (%1)").arg(count) : QStringLiteral("Registros") } });
    m_tabs->setCurrentIndex(current);
}

void HistoryWithNotes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Once the layout pass that resized it is over: switching inside it changed the heights that pass was fitting,
    // which resized this again from within, until the stack ran out.
    if (m_widthQueued)
        return;
    m_widthQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_widthQueued = false;
            applyWidth(widthWithoutScrollBar(this, width()));
            shareSplitOnce();
        },
        Qt::QueuedConnection);
}

void HistoryWithNotes::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Built and sized before its page showed, the split takes its first shares once it is on screen.
    QMetaObject::invokeMethod(
        this, [this] { shareSplitOnce(); }, Qt::QueuedConnection);
}

// The same history and composer move between the split and the tabs, so nothing typed is lost.
void HistoryWithNotes::applyWidth(int width)
{
    const bool narrow = m_side && width < splitFromWidth;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    if (narrow) {
        m_historyPage->layout()->addWidget(m_history);
        m_sideScroll->setWidget(m_side);
    } else {
        m_sideScroll->takeWidget();
        m_split->insertWidget(0, m_history);
        m_split->insertWidget(1, m_side);
    }
    m_split->setVisible(!narrow);
    m_narrowPages->setVisible(narrow);
}

// The split opens two parts to three, as far as the composer's least width allows: left to their hints, the
// composer's wide toolbar squeezed the list to a column that cut its own search and cards. Later the user's
// drag rules.
void HistoryWithNotes::shareSplitOnce()
{
    if (m_splitShared || !m_side || m_narrow || !m_split->isVisible() || m_split->width() <= 0)
        return;
    m_splitShared = true;
    const int room = m_split->width() - m_split->handleWidth();
    const int composer = std::max(room * 3 / 5, m_side->minimumSizeHint().width());
    m_split->setSizes({ std::max(0, room - composer), composer });
}

// A drag leaves the history between a fifth and a half of the split, so neither pane is squeezed out.
void HistoryWithNotes::keepHistoryShare()
{
    const QList<int> sizes = m_split->sizes();
    if (sizes.size() < 2)
        return;
    const int room = sizes.at(0) + sizes.at(1);
    const int history = std::clamp(sizes.at(0), room / 5, std::max(room / 5, room / 2));
    if (room > 0 && history != sizes.at(0))
        m_split->setSizes({ history, room - history });
}

QCoro::Task<> HistoryWithNotes::openSheet()
{
    QPointer<HistoryWithNotes> self(this);
    const std::optional<EvolutionSheetAction> chosen = co_await showEvolutionSheet(this, m_record.state->patientId());
    if (!self)
        co_return;
    // Notes may have been archived there: the action goes to the lists as they are now.
    m_record.state->reload();
    if (!chosen)
        co_return;
    auto* waiting = new QObject(this);
    connect(m_record.state, &Notifier::changed, waiting, [this, waiting, action = *chosen] {
        if (m_record.state->sources().isLoading())
            return;
        waiting->deleteLater();
        runSheetAction(action);
    });
}

QCoro::Task<> HistoryWithNotes::runSheetAction(EvolutionSheetAction chosen)
{
    QPointer<HistoryWithNotes> self(this);
    std::optional<QJsonObject> listed;
    for (const QJsonObject& record : m_record.state->records()) {
        if (jsonIdAsString(record.value(u"id")) == chosen.recordId)
            listed = record;
    }
    const bool inHistory = listed.has_value();
    if (!listed) {
        // An archived note is read on its own.
        try {
            QCoro::Task<QJsonObject> fetch
                = readProvider(medicalRecordApiProvider).getMedicalRecord(m_record.state->patientId(), chosen.recordId);
            auto awaitedListed = co_await std::move(fetch);
            listed = std::move(awaitedListed);
        } catch (...) {
            if (self)
                AppNotice::error(this,
                    errorNotice(QStringLiteral("Não foi possível carregar o registro"), std::current_exception()));
            co_return;
        }
        if (!self)
            co_return;
    }
    // Only a listed entry can be focused; one read on its own exists but is archived (one that is gone failed
    // above).
    if (chosen.action == u"focus") {
        if (inHistory)
            m_record.state->focusRecord(*listed);
        else
            AppNotice::warning(this,
                QStringLiteral("Evolução arquivada: ela não aparece no histórico. Desarquive na planilha para "
                               "mostrá-la aqui."));
        co_return;
    }
    m_record.state->requestRecordAction(chosen.action, *listed);
}

} // namespace oravela

#include "moc_history_with_notes.cpp"
