/*
 * Shows earlier executions as a list beside, or on narrow widths above, the details of the
 * selected one. List rows and details both come from executionHistoryRecord, fed with the history
 * and the members known so far. m_index ties them together: list row n stands for history entry n,
 * and select keeps index, highlight and details in step. With an empty history just a message is
 * built, and the later entry points setMembers and resizeEvent check for that.
 */
#include "features/execution/widgets/execution_history_page.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "features/execution/models/execution_history_record.h"
#include "features/execution/widgets/execution_dosage_box.h"
#include "features/execution/widgets/execution_history_row_delegate.h"
#include "features/execution/widgets/execution_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>

namespace oravela {

namespace {

// Page width at which the list moves beside the record: 640 is side by side, 639 is stacked.
constexpr int historyWideFrom = 640;

void clearHistoryLines(QVBoxLayout* layout)
{
    // takeAt hands over the layout item but not its widget, so both are deleted. For the closing
    // stretch widget() is null, which delete accepts.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QLabel* historySection(const QString& title, const QString& text, QWidget* parent, QVBoxLayout* layout)
{
    layout->addWidget(executionLabel(title + u':', QStringLiteral("caption"), parent));
    QLabel* body = executionLabel(text, QString(), parent);
    layout->addWidget(body);
    return body;
}

} // namespace

ExecutionHistoryPage::ExecutionHistoryPage(JsonList history, QWidget* parent)
    : QWidget(parent)
    , m_history(std::move(history))
{
    setObjectName(QStringLiteral("executionHistoryPage"));
    auto* outer = new QVBoxLayout(this);
    if (m_history.isEmpty()) {
        QLabel* empty = executionLabel(
            QString::fromUtf8("Sem histórico de execuções anteriores."), QStringLiteral("muted"), this);
        empty->setAlignment(Qt::AlignCenter);
        outer->addWidget(empty);
        // The list, split and record are not created in this case.
        return;
    }
    m_split = new QBoxLayout(QBoxLayout::LeftToRight);
    outer->addLayout(m_split, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("executionHistoryList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setItemDelegate(new ExecutionHistoryRowDelegate(m_list));
    m_split->addWidget(m_list);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("executionHistoryDivider"));
    m_divider->setStyleSheet(
        QStringLiteral("QFrame#executionHistoryDivider { background: %1; }").arg(appColors().borderSoft.name()));
    m_divider->setFixedWidth(1);
    m_split->addWidget(m_divider);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_record = new QWidget(scroll);
    m_lines = new QVBoxLayout(m_record);
    m_lines->setContentsMargins(12, 0, 0, 0);
    scroll->setWidget(m_record);
    m_split->addWidget(scroll, 1);
    fillList();
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports -1 when it has no current row; that must not be clamped to the first
        // entry.
        if (row >= 0)
            select(row);
    });
    m_list->setCurrentRow(0);
    // Called directly because setCurrentRow emits no change when fillList has already made that
    // row current.
    showRecord();
}

// May come after the page is built: titles, meta lines and details are made again with the new
// members, and the selected entry stays selected.
void ExecutionHistoryPage::setMembers(JsonList members)
{
    m_members = std::move(members);
    if (!m_list)
        return;
    fillList();
    showRecord();
}

void ExecutionHistoryPage::select(int index)
{
    // With five entries, 9 becomes 4 and -2 becomes 0. The history must not be empty, as there
    // would be no valid index.
    m_index = std::clamp(index, 0, int(m_history.size()) - 1);
    // The highlighted row is the shown one, also when the index asked for was out of range.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(m_index);
    showRecord();
}

void ExecutionHistoryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_split)
        return;
    const bool wide = event->size().width() >= historyWideFrom;
    m_split->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedSize sets minimum and maximum alike, so the minimum is lowered again afterwards.
    // Wide, this leaves the list 260 px across with a free height; stacked, 160 px high with a
    // free width. The divider keeps its 1 px thickness the same way.
    m_list->setFixedSize(wide ? QSize(260, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 160));
    m_list->setMinimumSize(wide ? QSize(260, 0) : QSize(0, 160));
    m_divider->setFixedSize(wide ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    m_divider->setMinimumSize(1, 1);
}

void ExecutionHistoryPage::fillList()
{
    // Clearing and refilling move the current row; unblocked, those signals would reach select and
    // overwrite m_index before it is restored below.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const QJsonObject& entry : m_history) {
        const ExecutionHistoryRecord record = executionHistoryRecord(entry, m_history, m_members);
        auto* item = new QListWidgetItem(record.title);
        item->setData(ExecutionHistoryRowDelegate::subtitleRole, record.meta);
        item->setToolTip(record.title);
        m_list->addItem(item);
    }
    m_list->setCurrentRow(m_index);
}

void ExecutionHistoryPage::showRecord()
{
    // The previous lines are deleted at once, so the new ones start in an empty layout.
    clearHistoryLines(m_lines);
    const ExecutionHistoryRecord record = executionHistoryRecord(m_history.at(m_index), m_history, m_members);
    m_lines->addWidget(executionLabel(record.title, QStringLiteral("subtitle"), m_record));
    if (!record.meta.isEmpty())
        m_lines->addWidget(executionLabel(record.meta, QStringLiteral("muted"), m_record));
    if (!record.dosage.isEmpty())
        m_lines->addWidget(new ExecutionDosageBox(record.dosage, record.latestDose, m_record));
    for (const auto& [title, text] : record.sections)
        historySection(title, text, m_record, m_lines);
    if (!record.extraProcedures.isEmpty()) {
        m_lines->addWidget(
            executionLabel(QStringLiteral("Procedimentos adicionais:"), QStringLiteral("caption"), m_record));
        // The badges sit in a widget of their own, so they wrap as a group and go away with it at
        // the next clearing.
        auto* badges = new QWidget(m_record);
        auto* flow = new FlowLayout(badges);
        for (const QString& name : record.extraProcedures)
            flow->addWidget(new AppBadge(name, BadgeTone::neutral, {}, badges));
        m_lines->addWidget(badges);
    }
    if (!record.justification.isEmpty())
        historySection(QStringLiteral("Justificativa"), record.justification, m_record, m_lines);
    if (record.unwritten)
        m_lines->addWidget(
            executionLabel(QStringLiteral("Execução sem registro escrito."), QStringLiteral("muted"), m_record));
    // Takes up the spare height, so a short record stays at the top.
    m_lines->addStretch(1);
}

} // namespace oravela
